/*
 * Describes the timer grid as columns of callbacks and shows the current timer's mode under it as
 * a name, a description and a diagram. Each callback takes the Work and a record number n and
 * reaches the record through timerAt. field gives the text and colouring, timeColumn adds masked
 * editing, and the list and toggle columns add their items and commits. recordChanged refreshes
 * the three widgets.
 */
#include "TimerForm.h"

#include "TimerModeDiagram.h"
#include "model/TimerRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace px3 {

namespace {

// Generic, so it serves both the const Work of the text callbacks and the mutable Work of the
// commits; returning a reference lets a commit change the record held in w.timers itself.
const auto timerAt = [](auto &w, int n) -> auto &
{
    return w.timers[slotOf(n, TimerCount)];
};

// A column showing one field of the timer record through the core's rules.
ParameterColumn field(Bilingual header, int width, TimerField f, CellEditor editor)
{
    ParameterColumn c{.header = header, .width = width, .editor = editor};
    c.text = [f](const Work &w, int n, Language l) { return utf8ToQString(timerCellText(timerAt(w, n), f, l)); };
    c.colour = [f](const Work &w, int n) { return redWhen(timerFieldNonDefault(timerAt(w, n), f)); };
    return c;
}

// Editable only where the core allows it; the mask is read from the record's current unit at each
// edit, so a Unit change reshapes the box.
ParameterColumn timeColumn(Bilingual header, TimerField f)
{
    ParameterColumn c = field(header, 39, f, CellEditor::Masked);
    c.editable = [f](const Work &w, int n) { return timerFieldEditable(timerAt(w, n), f); };
    c.mask = [](const Work &w, int n) { return std::string(timeUnitInfo(timerAt(w, n).Unit()).editMask); };
    c.editText = [f](const Work &w, int n) {
        const TimerRecord &t = timerAt(w, n);
        return utf8ToQString(timeValueText(t.Unit(), timerTime(t, f)));
    };
    // Whether the text is stored, and the result returned, are left to enterTimerTimeText.
    c.commit = [f](Work &w, int n, const QVariant &entry) {
        return enterTimerTimeText(timerAt(w, n), f, entry.toString().toStdString());
    };
    return c;
}

} // namespace

ParameterTableSpec TimerForm::tableSpec()
{
    ParameterColumn function = field({"Function", "Fonksiyon"}, 200, TimerField::Function, CellEditor::List);
    // The list row index equals the mode number, which commit passes to chooseTimerMode and
    // current reads back from Function().
    function.items = [](const Work &, int, Language l) {
        QStringList names;
        for (int m = 0; m < TimerModeCount; ++m)
            names << utf8ToQString(timerModeName(m, l));
        return names;
    };
    function.current = [](const Work &w, int n) { return timerAt(w, n).Function(); };
    function.commit
        = [](Work &w, int n, const QVariant &entry) { return chooseTimerMode(timerAt(w, n), entry.toInt()); };

    ParameterColumn retentive = field({"Retentive", "Rezerv"}, 50, TimerField::Retentive, CellEditor::Toggle);
    // The toggle ignores the entry, flips the stored value and always reports done.
    retentive.commit = [](Work &w, int n, const QVariant &) {
        TimerRecord &t = timerAt(w, n);
        t.setRetentive(toggled(t.Retentive()));
        return EditResult::done();
    };

    ParameterColumn unit = field({"Unit", "Birim"}, 60, TimerField::Unit, CellEditor::List);
    unit.items = [](const Work &, int, Language l) {
        QStringList names;
        for (int u = 0; u < TimeUnitCount; ++u)
            names << utf8ToQString(timeUnitName(u, l));
        return names;
    };
    unit.current = [](const Work &w, int n) { return timerAt(w, n).Unit(); };
    unit.commit = [](Work &w, int n, const QVariant &entry) { return chooseTimerUnit(timerAt(w, n), entry.toInt()); };

    ParameterTableSpec table{.rowCount = TimerCount};
    table.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 35, QStringLiteral("Tmr"))},
        {Function, function},
        {Retentive, retentive},
        {TA, timeColumn({"tA", "tA"}, TimerField::TA)},
        {TB, timeColumn({"tB", "tB"}, TimerField::TB)},
        {Unit, unit},
        {TAMin, timeColumn({"tA.Min.", "tA.Min."}, TimerField::TAMin)},
        {TAMax, timeColumn({"tA.Max.", "tA.Mak."}, TimerField::TAMax)},
        {TBMin, timeColumn({"tB.Min.", "tB.Min."}, TimerField::TBMin)},
        {TBMax, timeColumn({"tB.Max.", "tB.Mak."}, TimerField::TBMax)},
        {LadderComment, ladderCommentColumn(timerAt)},
        {LC, lcColumn(timerAt)},
        {Comment, commentColumn(timerAt, 247)},
    });
    return table;
}

TimerForm::TimerForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(), 26, QStringLiteral("TimerForm"), QStringLiteral("TimerStringGrid"), parent)
{
    m_modeName = new QLabel(this);
    m_modeName->setObjectName(QStringLiteral("ModeNameLabel"));
    QFont bold = m_modeName->font();
    bold.setBold(true);
    m_modeName->setFont(bold);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("DescriptionLabel"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so the core's description is never read as rich-text markup.
    m_description->setTextFormat(Qt::PlainText);

    m_diagram = new TimerModeDiagram(this);
    // Fixed at its hint so the layout cannot stretch it.
    m_diagram->setFixedSize(m_diagram->sizeHint());

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_modeName);
    texts->addWidget(m_description, 1);
    auto *row = new QHBoxLayout;
    row->addLayout(texts, 1);
    row->addWidget(m_diagram);
    bottomArea()->addLayout(row);

    UpdateLanguage();
}

void TimerForm::UpdateLanguage()
{
    // Base first, then the mode texts and diagram follow the new language.
    ParameterForm::UpdateLanguage();
    recordChanged();
}

void TimerForm::recordChanged()
{
    // Called by the base class before this window's own widgets exist.
    if (!m_diagram)
        return;
    // A record number of 0 or less means no current timer: mode -1 draws nothing and the labels
    // are cleared, so the name and description functions only ever see real timers.
    const int n = currentRecord();
    const int mode = n > 0 ? work().timers[slotOf(n, TimerCount)].Function() : -1;
    const Language lang = language();
    m_modeName->setText(n > 0 ? utf8ToQString(timerModeName(mode, lang)) : QString());
    m_description->setText(n > 0 ? utf8ToQString(timerModeDescription(mode, lang)) : QString());
    // setLanguage always repaints, so a language change redraws the diagram even when setMode
    // returns early for an unchanged mode.
    m_diagram->setLanguage(lang);
    m_diagram->setMode(mode);
}

} // namespace px3
