/*
 * Builds the analog comparator window as three ParameterForm pages over a Work's analogComparators
 * records. One page holds the comparison itself, and two pages share a layout for preset and
 * hysteresis values. Each column is a set of lambdas that find record n through comparatorAt,
 * format its fields and pass edits to the comparator rule functions, returning their EditResult.
 * Labels under the pages show the selected row's condition and the value ranges. On close, a
 * warning is added when CheckAnCmpLCDFormats reports a problem.
 */
#include "AnalogComparatorForm.h"

#include "model/AnCmpFormats.h"
#include "model/ComparatorRules.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace px3 {

namespace {

const auto comparatorAt = [](auto &w, int n) -> auto &
{
    return w.analogComparators[slotOf(n, AnalogComparatorCount)];
};

ParameterColumn typeColumn(Bilingual header, ComparatorSide side)
{
    // Starts from a generic choice column over ComparatorParameterCount type names and replaces
    // only its colour, so the colour follows the type chosen on this side.
    ParameterColumn c = choiceColumn(
        header, 62, fixedCount(ComparatorParameterCount), &analogComparatorTypeName,
        [side](const Work &w, int n) { return analogComparatorType(comparatorAt(w, n), side); },
        [side](Work &w, int n, std::int32_t type) { return chooseAnalogComparatorType(comparatorAt(w, n), side, type); });
    c.colour = [side](const Work &w, int n) {
        return comparatorTypeColour(analogComparatorType(comparatorAt(w, n), side));
    };
    return c;
}

// 1..2 for a PTC, 1..4 for an analog input, 1..16 for a preset.
ParameterColumn numberColumn(Bilingual header, ComparatorSide side)
{
    // The list length is asked per row from the current type, so changing Parameter A or B changes
    // which numbers the next column offers.
    return numberListColumn(
        header, 62,
        [side](const Work &w, int n) {
            return analogComparatorNumberCount(analogComparatorType(comparatorAt(w, n), side));
        },
        [side](const Work &w, int n) { return analogComparatorNumber(comparatorAt(w, n), side); },
        [side](Work &w, int n, std::int32_t number) {
            return chooseAnalogComparatorNumber(comparatorAt(w, n), side, number);
        });
}

ParameterColumn filterColumn(Bilingual header, bool on)
{
    const auto value = [on](const Work &w, int n) {
        return on ? comparatorAt(w, n).FtON() : comparatorAt(w, n).FtOFF();
    };
    return {
        .header = header,
        .width = 55,
        .editor = CellEditor::Masked,
        .text = [value](const Work &w, int n, Language) { return utf8ToQString(comparatorFilterText(value(w, n))); },
        .colour = [value](const Work &w, int n) { return redWhen(value(w, n) != 0); },
        .mask = [](const Work &, int) { return std::string(FilterEditMask); },
        .editText = [value](const Work &w, int n) { return utf8ToQString(comparatorFilterText(value(w, n))); },
        .commit = [on](Work &w, int n, const QVariant &entry) {
            // The whole masked text goes to enterComparatorFilterText together with the ON or OFF
            // side.
            return enterComparatorFilterText(comparatorAt(w, n), on, entry.toString().toStdString());
        },
    };
}

// Preset or hysteresis n: its value, Min.SET and Max.SET.
std::int32_t storedValue(const AnalogComparatorRecord &r, bool hysteresis, PresetField f)
{
    // Value and MinSet return inside the switch; MaxSet, and any value the switch doesn't list,
    // falls through to the final return.
    switch (f) {
    case PresetField::Value:
        return hysteresis ? r.Hysteresis() : r.Preset();
    case PresetField::MinSet:
        return hysteresis ? r.HysteresisMinSet() : r.PresetMinSet();
    case PresetField::MaxSet:
        break;
    }
    return hysteresis ? r.HysteresisMaxSet() : r.PresetMaxSet();
}

ParameterColumn valueColumn(Bilingual header, bool hysteresis, PresetField f)
{
    // The mask is fixed when the column is built: hysteresis values and preset values use
    // different masks.
    const std::string_view mask = hysteresis ? HysteresisEditMask : AnalogPresetEditMask;
    return {
        .header = header,
        .width = 60,
        .editor = CellEditor::Masked,
        .text = [hysteresis, f](const Work &w, int n, Language) {
            // The cell shows the plain number; only the editor text is shaped by the mask.
            return QString::number(storedValue(comparatorAt(w, n), hysteresis, f));
        },
        .mask = [mask](const Work &, int) { return std::string(mask); },
        .editText = [mask, hysteresis, f](const Work &w, int n) {
            return utf8ToQString(maskedEditText(mask, storedValue(comparatorAt(w, n), hysteresis, f)));
        },
        .commit = [hysteresis, f](Work &w, int n, const QVariant &entry) {
            const std::string text = entry.toString().toStdString();
            // The chosen entry function also receives the field, so it knows which of the three
            // values is being entered.
            return hysteresis ? enterHysteresisText(comparatorAt(w, n), f, text)
                              : enterAnalogPresetText(comparatorAt(w, n), f, text);
        },
    };
}

ParameterColumn lcdFormatColumn(bool hysteresis)
{
    return choiceColumn(
        {"LCD Format", "LCD Format"}, 65, fixedCount(LcdFormatCount), &lcdFormatName,
        [hysteresis](const Work &w, int n) {
            const AnalogComparatorRecord &r = comparatorAt(w, n);
            return hysteresis ? r.HysteresisLcdFormat() : r.PresetLcdFormat();
        },
        [hysteresis](Work &w, int n, std::int32_t choice) {
            AnalogComparatorRecord &r = comparatorAt(w, n);
            // chooseLcdFormat works on a plain integer, so the current format is copied out,
            // changed, and written back to the same field it was read from.
            std::int32_t f = hysteresis ? r.HysteresisLcdFormat() : r.PresetLcdFormat();
            const EditResult result = chooseLcdFormat(f, choice);
            if (hysteresis)
                r.setHysteresisLcdFormat(f);
            else
                r.setPresetLcdFormat(f);
            return result;
        });
}

ParameterColumn valueCommentColumn(bool hysteresis)
{
    const auto comment = [hysteresis](const Work &w, int n) {
        const AnalogComparatorRecord &r = comparatorAt(w, n);
        // Comments are stored in code page 1254 and converted to and from UTF-8 at the grid.
        return utf8ToQString(cp1254ToUtf8(hysteresis ? r.HysteresisComment() : r.PresetComment()));
    };
    return {
        .header = {"Comment", "Notlar"},
        .width = 280,
        .editor = CellEditor::Text,
        .text = [comment](const Work &w, int n, Language) { return comment(w, n); },
        .editText = comment,
        .maxLength = int(CommentCapacity),
        .commit = [hysteresis](Work &w, int n, const QVariant &entry) {
            const std::string text = utf8ToCp1254(entry.toString().toStdString());
            if (hysteresis)
                comparatorAt(w, n).setHysteresisComment(text);
            else
                comparatorAt(w, n).setPresetComment(text);
            // Always reports success; the editor's maxLength limits the length.
            return EditResult::done();
        },
    };
}

} // namespace

ParameterTableSpec AnalogComparatorForm::tablePage()
{
    ParameterColumn op = choiceColumn(
        {"Operator", "Operatör"}, 50, fixedCount(AnalogCompareOperatorCount), &comparatorOperatorName,
        [](const Work &w, int n) { return comparatorAt(w, n).Operator(); },
        [](Work &w, int n, std::int32_t o) { return chooseAnalogComparatorOperator(comparatorAt(w, n), o); });
    // The operator cell's colour comes from the operator itself.
    op.colour = [](const Work &w, int n) { return comparatorOperatorColour(comparatorAt(w, n).Operator()); };

    // "AnCmpHys3" and a list of 1..16 for the hysteresis operators, "---" and no editor otherwise.
    ParameterColumn hys = numberListColumn(
        {"AnCmpHys No", "AnCmpHys No"}, 75, fixedCount(AnalogComparatorCount),
        [](const Work &w, int n) { return comparatorAt(w, n).AnCmpHysNo(); },
        [](Work &w, int n, std::int32_t number) { return chooseHysteresisNumber(comparatorAt(w, n), number); });
    // The stock number text is replaced by hysteresisNumberText for this column.
    hys.text = [](const Work &w, int n, Language) { return utf8ToQString(hysteresisNumberText(comparatorAt(w, n))); };
    // Editable only while the row's operator is a hysteresis operator, so changing the operator
    // locks or unlocks this cell.
    hys.editable = [](const Work &w, int n) { return isHysteresisOperator(comparatorAt(w, n).Operator()); };

    ParameterTableSpec page{.rowCount = AnalogComparatorCount,
                            .tabMessage = 151,
                            .gridName = QStringLiteral("AnalogComparatorStringGrid")};
    page.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 55, QStringLiteral("AnCmp"))},
        {ParameterA, typeColumn({"Parameter A", "Parametre A"}, ComparatorSide::A)},
        {ParamANo, numberColumn({"Param.A No", "Param.A No"}, ComparatorSide::A)},
        {Operator, op},
        {ParameterB, typeColumn({"Parameter B", "Parametre B"}, ComparatorSide::B)},
        {ParamBNo, numberColumn({"Param.B No", "Param.B No"}, ComparatorSide::B)},
        {AnCmpHysNo, hys},
        {FtON, filterColumn({"FtON(sec)", "FtON(sn)"}, true)},
        {FtOFF, filterColumn({"FtOFF(sec)", "FtOFF(sn)"}, false)},
        {LadderComment, ladderCommentColumn(comparatorAt)},
        {LC, lcColumn(comparatorAt)},
        {Comment, commentColumn(comparatorAt, 280)},
    });
    page.rowMarked = [](const Work &w, int n) {
        // n is checked against 1..AnalogComparatorCount before the marks are indexed with n - 1,
        // so an out-of-range row is never marked.
        return n >= 1 && n <= AnalogComparatorCount && anCmpLcdFormatMarks(w)[std::size_t(n - 1)];
    };
    return page;
}

ParameterTableSpec AnalogComparatorForm::valuePage(bool hysteresis)
{
    ParameterTableSpec page{.rowCount = AnalogComparatorCount,
                            .tabMessage = hysteresis ? 175 : 152,
                            .gridName = hysteresis ? QStringLiteral("AnalogComparatorHysStringGrid")
                                                   : QStringLiteral("AnalogComparatorPresetStringGrid")};
    using C = ValueColumn;
    // Both value pages share the ValueColumn layout; only the name prefix, the header of the first
    // value column, the masks and the stored fields differ.
    page.setColumns<C>({
        {C::No, nameColumn({"No", "No"}, 75, hysteresis ? QStringLiteral("AnCmpHys") : QStringLiteral("AnCmpPrst"))},
        {C::Value, valueColumn(hysteresis ? Bilingual{"Hysteresis", "Histeresiz"} : Bilingual{"Preset", "Preset"},
                               hysteresis, PresetField::Value)},
        {C::MinSet, valueColumn({"Min.SET", "Min.SET"}, hysteresis, PresetField::MinSet)},
        {C::MaxSet, valueColumn({"Max.SET", "Maks.SET"}, hysteresis, PresetField::MaxSet)},
        {C::LcdFormat, lcdFormatColumn(hysteresis)},
        {C::Comment, valueCommentColumn(hysteresis)},
    });
    return page;
}

AnalogComparatorForm::AnalogComparatorForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, {tablePage(), valuePage(false), valuePage(true)}, 171,
                    QStringLiteral("AnalogComparatorForm"), parent)
{
    m_condition = new QLabel(this);
    m_condition->setObjectName(QStringLiteral("ConditionLabel"));
    // Room for the two lines of a hysteresis operator, so the grid keeps its height.
    m_condition->setMinimumHeight(2 * m_condition->fontMetrics().lineSpacing());
    m_condition->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_presetRange = new QLabel(this);
    m_hysteresisRange = new QLabel(this);
    for (QLabel *l : {m_condition, m_presetRange, m_hysteresisRange})
        l->setTextFormat(Qt::PlainText);
    pageArea(TablePage)->addWidget(m_condition);
    pageArea(PresetPage)->addWidget(m_presetRange);
    pageArea(HysteresisPage)->addWidget(m_hysteresisRange);

    // Runs on close over the whole work. When CheckAnCmpLCDFormats returns true, one warning
    // (message 185) is returned; otherwise the list is empty.
    setOnClose([](const Work &w) {
        std::vector<EditMessage> messages;
        if (CheckAnCmpLCDFormats(w)) {
            EditMessage inconsistent;
            inconsistent.number = 185;
            inconsistent.kind = MsgWarning;
            messages.push_back(inconsistent);
        }
        return messages;
    });
    // Called once all three labels exist, so the range texts and the condition are filled in
    // immediately.
    UpdateLanguage();
}

void AnalogComparatorForm::UpdateLanguage()
{
    ParameterForm::UpdateLanguage();
    // The guard covers calls made before the constructor body has created the labels.
    if (!m_condition)
        return;
    m_presetRange->setText(utf8ToQString(messageText(182, language())));
    m_hysteresisRange->setText(utf8ToQString(messageText(181, language())));
    // The condition lines depend on the language too, so they are rebuilt.
    recordChanged();
}

void AnalogComparatorForm::recordChanged()
{
    if (!m_condition)
        return;
    const QModelIndex current = grid(TablePage)->currentIndex();
    // Rows map to 1-based comparator numbers, so row 0 is comparator 1. With no current cell, n
    // stays 0 and the label is cleared.
    const int n = current.isValid() ? current.row() + 1 : 0;
    QStringList lines;
    if (n > 0)
        for (const std::string &line : analogComparatorConditions(comparatorAt(work(), n), n, language()))
            lines << utf8ToQString(line);
    // Each condition returned for the record becomes one line of the label.
    m_condition->setText(lines.join(QLatin1Char('\n')));
}

} // namespace px3
