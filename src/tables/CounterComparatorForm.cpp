/*
 * Describes the two pages of the counter comparator window. Under the first page's grid it shows a
 * format line, the condition of the current comparator and a range line. Column lambdas read and
 * write CounterComparatorRecord through comparatorAt, and every edit goes through a rule that
 * returns an EditResult. The condition label follows the grid's current row through recordChanged,
 * and UpdateLanguage refreshes the message texts and then the condition.
 */
#include "CounterComparatorForm.h"

#include "model/ComparatorRules.h"
#include "model/CounterRules.h"

#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace px3 {

namespace {

// Generic over const and non-const Work, so reads and commits share it.
const auto comparatorAt = [](auto &w, int n) -> auto &
{
    return w.counterComparators[slotOf(n, CounterComparatorCount)];
};

ParameterColumn typeColumn(Bilingual header, ComparatorSide side)
{
    // One builder serves both operand sides. side picks whether operand A or B is read, chosen and
    // coloured, from ComparatorParameterCount fixed choices.
    ParameterColumn c = choiceColumn(
        header, 62, fixedCount(ComparatorParameterCount), &counterComparatorTypeName,
        [side](const Work &w, int n) { return counterComparatorType(comparatorAt(w, n), side); },
        [side](Work &w, int n, std::int32_t type) {
            return chooseCounterComparatorType(comparatorAt(w, n), side, type);
        });
    // The tint follows the operand type shown in the cell, through comparatorTypeColour.
    c.colour = [side](const Work &w, int n) {
        return comparatorTypeColour(counterComparatorType(comparatorAt(w, n), side));
    };
    return c;
}

ParameterColumn numberColumn(Bilingual header, ComparatorSide side)
{
    return numberListColumn(
        header, 62,
        [side](const Work &w, int n) {
            // The length of the number list depends on the type chosen on the same side, so
            // changing Parameter A can change how many numbers Param.A No offers.
            return counterComparatorNumberCount(counterComparatorType(comparatorAt(w, n), side));
        },
        [side](const Work &w, int n) { return counterComparatorNumber(comparatorAt(w, n), side); },
        [side](Work &w, int n, std::int32_t number) {
            return chooseCounterComparatorNumber(comparatorAt(w, n), side, number);
        });
}

ParameterColumn presetColumn(Bilingual header, PresetField f)
{
    // f picks one of three fields; any value other than Value and MinSet reads MaxSet.
    const auto value = [f](const Work &w, int n) {
        const CounterComparatorRecord &r = comparatorAt(w, n);
        return f == PresetField::Value ? r.Preset() : f == PresetField::MinSet ? r.MinSet() : r.MaxSet();
    };
    return {
        .header = header,
        .width = 60,
        .editor = CellEditor::Masked,
        .text = [value](const Work &w, int n, Language) { return QString::number(value(w, n)); },
        .mask = [](const Work &, int) { return std::string(CounterEditMask); },
        .editText = [value](const Work &w, int n) { return utf8ToQString(maskedEditText(CounterEditMask, value(w, n))); },
        .commit = [f](Work &w, int n, const QVariant &entry) {
            // f is passed on so the rule stores the text in the same field the edit text came
            // from.
            return enterCounterComparatorPresetText(comparatorAt(w, n), f, entry.toString().toStdString());
        },
    };
}

} // namespace

ParameterTableSpec CounterComparatorForm::tablePage()
{
    // Only this column uses OffsetEditMask, and its tint comes from the offset value through
    // offsetColour.
    ParameterColumn offset{.header = {"Offset", "Offset"}, .width = 50, .editor = CellEditor::Masked};
    offset.text = [](const Work &w, int n, Language) { return QString::number(comparatorAt(w, n).Offset()); };
    offset.colour = [](const Work &w, int n) { return offsetColour(comparatorAt(w, n).Offset()); };
    offset.mask = [](const Work &, int) { return std::string(OffsetEditMask); };
    offset.editText = [](const Work &w, int n) {
        return utf8ToQString(maskedEditText(OffsetEditMask, comparatorAt(w, n).Offset()));
    };
    offset.commit = [](Work &w, int n, const QVariant &entry) {
        return enterCounterComparatorOffsetText(comparatorAt(w, n), entry.toString().toStdString());
    };

    ParameterColumn op = choiceColumn(
        {"Operator", "Operatör"}, 50, fixedCount(CounterCompareOperatorCount), &comparatorOperatorName,
        [](const Work &w, int n) { return comparatorAt(w, n).Operator(); },
        [](Work &w, int n, std::int32_t o) { return chooseCounterComparatorOperator(comparatorAt(w, n), o); });
    op.colour = [](const Work &w, int n) { return comparatorOperatorColour(comparatorAt(w, n).Operator()); };

    // Each page carries its own grid name and tab message, since the form is built from two specs.
    ParameterTableSpec page{.rowCount = CounterComparatorCount,
                            .tabMessage = 151,
                            .gridName = QStringLiteral("CounterComparatorStringGrid")};
    page.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 55, QStringLiteral("CntCmp"))},
        {ParameterA, typeColumn({"Parameter A", "Parametre A"}, ComparatorSide::A)},
        {ParamANo, numberColumn({"Param.A No", "Param.A No"}, ComparatorSide::A)},
        {Offset, offset},
        {Operator, op},
        {ParameterB, typeColumn({"Parameter B", "Parametre B"}, ComparatorSide::B)},
        {ParamBNo, numberColumn({"Param.B No", "Param.B No"}, ComparatorSide::B)},
        {LadderComment, ladderCommentColumn(comparatorAt)},
        {LC, lcColumn(comparatorAt)},
        {Comment, commentColumn(comparatorAt, 280)},
    });
    return page;
}

ParameterTableSpec CounterComparatorForm::presetPage()
{
    // The preset page's note is PresetComment, a field separate from the first page's comment. It
    // is kept as CP1254 bytes, converted to UTF-8 for display and editing, and converted back on
    // commit.
    ParameterColumn comment{.header = {"Comment", "Notlar"}, .width = 280, .editor = CellEditor::Text};
    comment.text = [](const Work &w, int n, Language) {
        return utf8ToQString(cp1254ToUtf8(comparatorAt(w, n).PresetComment()));
    };
    comment.editText = [](const Work &w, int n) {
        return utf8ToQString(cp1254ToUtf8(comparatorAt(w, n).PresetComment()));
    };
    // The editor limits entries to CommentCapacity characters.
    comment.maxLength = int(CommentCapacity);
    comment.commit = [](Work &w, int n, const QVariant &entry) {
        comparatorAt(w, n).setPresetComment(utf8ToCp1254(entry.toString().toStdString()));
        // Storing a note has no rule to check, so this edit always reports done.
        return EditResult::done();
    };
    ParameterTableSpec page{.rowCount = CounterComparatorCount,
                            .tabMessage = 152,
                            .gridName = QStringLiteral("CounterComparatorPresetStringGrid")};
    page.setColumns<PresetColumn>({
        {PresetColumn::No, nameColumn({"No", "No"}, 75, QStringLiteral("CntCmpPrst"))},
        {PresetColumn::Preset, presetColumn({"Preset", "Preset"}, PresetField::Value)},
        {PresetColumn::MinSet, presetColumn({"Min.SET", "Min.SET"}, PresetField::MinSet)},
        {PresetColumn::MaxSet, presetColumn({"Max.SET", "Maks.SET"}, PresetField::MaxSet)},
        {PresetColumn::Comment, comment},
    });
    return page;
}

CounterComparatorForm::CounterComparatorForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, {tablePage(), presetPage()}, 149, QStringLiteral("CounterComparatorForm"), parent)
{
    // The three labels are parented to the form and stacked under the first page's grid in the
    // order format, condition, range. Plain text keeps message and condition strings from being
    // read as rich text.
    m_format = new QLabel(this);
    m_condition = new QLabel(this);
    m_condition->setObjectName(QStringLiteral("ConditionLabel"));
    m_range = new QLabel(this);
    for (QLabel *l : {m_format, m_condition, m_range}) {
        l->setTextFormat(Qt::PlainText);
        pageArea(0)->addWidget(l);
    }
    UpdateLanguage();
}

void CounterComparatorForm::UpdateLanguage()
{
    ParameterForm::UpdateLanguage();
    // UpdateLanguage can run before the constructor has created the labels; it then does only the
    // base work.
    if (!m_format)
        return;
    m_format->setText(utf8ToQString(messageText(150, language())));
    m_range->setText(utf8ToQString(messageText(155, language())));
    // The condition text is language dependent, so it is rebuilt as well.
    recordChanged();
}

void CounterComparatorForm::recordChanged()
{
    if (!m_condition)
        return;
    const QModelIndex current = grid(0)->currentIndex();
    // n is 1-based: the third row gives n = 3. With no current cell, n is 0 and the label is
    // cleared.
    const int n = current.isValid() ? current.row() + 1 : 0;
    m_condition->setText(n > 0 ? utf8ToQString(counterComparatorCondition(
                                     work().counterComparators[slotOf(n, CounterComparatorCount)], n, language()))
                               : QString());
}

} // namespace px3
