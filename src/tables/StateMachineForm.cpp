/*
 * Builds the state machine window, with three tabs per machine: its state table, its inputs and
 * its outputs. Column builders wrap each state field so that text, colour and editability come
 * from the state machine rules, and edits go to their choose, enter, insert and delete calls on
 * the Work. The constructor hands the six pages to `ParameterForm` in a fixed order, which the
 * `TableA` and `TableB` page indices used with `pageArea` rely on. Each table tab also has a
 * Retentive radio group and, under its grid, plain-text rule labels that `UpdateLanguage` refills.
 */
#include "StateMachineForm.h"

#include "model/StateMachineRules.h"

#include <QLabel>
#include <QVBoxLayout>

namespace px3 {

namespace {

// Captions by machine: the tabs (table, inputs, outputs) and the Retentive group.
constexpr std::array<std::array<Bilingual, 3>, 2> TabCaptions = {{
    {{{"Sm_A Table", "Sm_A Tablosu"}, {"Sm_A Inputs", "Sm_A Girişler"}, {"Sm_A Outputs", "Sm_A Çıkışlar"}}},
    {{{"Sm_B Table", "Sm_B Tablosu"}, {"Sm_B Inputs", "Sm_B Girişler"}, {"Sm_B Outputs", "Sm_B Çıkışlar"}}},
}};
// Indexed by machine number, like `TabCaptions`.
constexpr std::array<Bilingual, 2> RetentiveTitles = {{
    {"State Machine A; Retentive:", "Durum Makinesi A; Rezerv:"},
    {"State Machine B; Retentive:", "Durum Makinesi B; Rezerv:"},
}};
// Output q, counted from 1, takes entry q-1, so the list must hold one name per machine output.
constexpr std::array<std::string_view, MachineOutputCount> OutputHeaders = {
    "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9", "Q10", "Q11", "Q12", "Q13", "Q14", "Q15", "Q16"};

// The returned generic lambda works on both const and mutable Work and reaches state n of the
// captured machine.
auto stateAt(int machine)
{
    return [machine](auto &w, int n) -> auto & { return w.stateMachines.state(machine, n); };
}

// Converts the texts for indices 0..count-1; a count of 0 gives an empty list.
QStringList texts(int count, const std::function<std::string(int)> &text)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << utf8ToQString(text(i));
    return list;
}

// A column of a state field, shown, coloured and opened by the rules.
ParameterColumn ruled(ParameterColumn c, int machine, StateField f)
{
    // Keeps c's header, width and editor, and overwrites its text, colour and editable callbacks;
    // the colour rule is also given the row number n.
    const auto at = stateAt(machine);
    c.text = [at, f](const Work &w, int n, Language l) { return utf8ToQString(stateCellText(at(w, n), f, l)); };
    c.colour = [at, f](const Work &w, int n) { return stateCellColour(at(w, n), n, f); };
    c.editable = [at, f](const Work &w, int n) { return stateFieldEditable(at(w, n), f); };
    return c;
}

ParameterColumn fieldColumn(int machine, Bilingual header, int width, StateField f, CellEditor editor)
{
    return ruled({.header = header, .width = width, .editor = editor}, machine, f);
}

ParameterColumn conditionColumn(int machine, int which)
{
    const auto at = stateAt(machine);
    // The list has `ConditionChoiceCount` entries named by `stateConditionName`. `which == 1`
    // selects C1, and any other value selects C2.
    return ruled(choiceColumn(
                     which == 1 ? Bilingual{"C1", "C1"} : Bilingual{"C2", "C2"}, 25, fixedCount(ConditionChoiceCount),
                     stateConditionName,
                     [at, which](const Work &w, int n) {
                         return which == 1 ? at(w, n).C1Condition() : at(w, n).C2Condition();
                     },
                     [at, which](Work &w, int n, std::int32_t c) { return chooseStateCondition(at(w, n), which, c); }),
                 machine, which == 1 ? StateField::C1 : StateField::C2);
}

ParameterColumn statusColumn(int machine, int which)
{
    const auto at = stateAt(machine);
    ParameterColumn c = fieldColumn(machine,
                                    which == 1 ? Bilingual{"C1 Status", "C1 Durum"} : Bilingual{"C2 Status", "C2 Durum"},
                                    50, which == 1 ? StateField::C1Status : StateField::C2Status, CellEditor::List);
    // One entry per status from 0 to StateStatusCount-1.
    c.items = [](const Work &, int, Language l) {
        return texts(StateStatusCount, [l](int s) { return stateStatusName(s, l); });
    };
    c.current = [at, which](const Work &w, int n) {
        const StateRecord &s = at(w, n);
        const std::int32_t status = which == 1 ? s.C1Status() : s.C2Status();
        // A stored status outside the list, for example -1 or StateStatusCount, opens the list
        // with nothing chosen.
        return status >= 0 && status < StateStatusCount ? int(status) : -1;
    };
    c.commit = [at, which](Work &w, int n, const QVariant &entry) {
        return chooseStateStatus(at(w, n), which, entry.toInt());
    };
    return c;
}

// A number that names no state (0, 49) opens the list with nothing chosen.
ParameterColumn nextColumn(int machine, int which)
{
    const auto at = stateAt(machine);
    // Offers `StateCount` numbers and stores the choice through `chooseStateNext`.
    return ruled(numberListColumn(
                     which == 1 ? Bilingual{"C1 Next", "C1 Sonraki"} : Bilingual{"C2 Next", "C2 Sonraki"}, 55,
                     fixedCount(StateCount),
                     [at, which](const Work &w, int n) { return which == 1 ? at(w, n).C1Next() : at(w, n).C2Next(); },
                     [at, which](Work &w, int n, std::int32_t to) { return chooseStateNext(at(w, n), which, to); }),
                 machine, which == 1 ? StateField::C1Next : StateField::C2Next);
}

ParameterColumn outputColumn(int machine, int q)
{
    const auto at = stateAt(machine);
    // The caption comes from q-1, so q = 1 gives "Q1"; q must lie in 1..MachineOutputCount.
    const std::string_view name = OutputHeaders[std::size_t(q - 1)];
    // The toggle ignores the entry and cycles the output through `cycleStateOutput`, which also
    // receives the row number.
    return {
        .header = {name, name},
        .width = 23,
        .editor = CellEditor::Toggle,
        .text = [at, q](const Work &w, int n, Language) { return utf8ToQString(stateOutputText(at(w, n), q)); },
        .colour = [at, q](const Work &w, int n) { return stateOutputColour(at(w, n), q); },
        .commit = [at, q](Work &w, int n, const QVariant &) { return cycleStateOutput(at(w, n), n, q); },
    };
}

ParameterColumn timeColumn(int machine, Bilingual header, StateField f)
{
    const auto at = stateAt(machine);
    ParameterColumn c = fieldColumn(machine, header, 39, f, CellEditor::Masked);
    // The mask follows the row's time unit, so changing Unit changes how the three time fields are
    // typed, and editText formats with that same unit.
    c.mask = [at](const Work &w, int n) { return std::string(timeUnitInfo(at(w, n).Unit()).editMask); };
    c.editText = [at, f](const Work &w, int n) {
        const StateRecord &s = at(w, n);
        return utf8ToQString(timeValueText(s.Unit(), stateTime(s, f)));
    };
    c.commit = [at, f](Work &w, int n, const QVariant &entry) {
        return enterStateTimeText(at(w, n), f, entry.toString().toStdString());
    };
    return c;
}

ParameterColumn unitColumn(int machine)
{
    const auto at = stateAt(machine);
    ParameterColumn c = fieldColumn(machine, {"Unit", "Birim"}, 60, StateField::Unit, CellEditor::List);
    c.items = [](const Work &, int, Language l) {
        return texts(TimeUnitCount, [l](int u) { return timeUnitName(u, l); });
    };
    c.current = [at](const Work &w, int n) {
        const std::int32_t unit = at(w, n).Unit();
        // An unknown stored unit selects nothing in the list.
        return isKnownTimeUnit(unit) ? int(unit) : -1;
    };
    c.commit = [at](Work &w, int n, const QVariant &entry) { return chooseStateUnit(at(w, n), entry.toInt()); };
    return c;
}

// The state number: Insert State or Delete State on rows 3..48, asked
// before and refused by the rules.
ParameterColumn stateNoColumn(int machine)
{
    // The list offers two actions, messages 121 and 122. `current` is always -1, so neither action
    // is preselected.
    ParameterColumn c{.header = {"State No", "Durum No"}, .width = 52, .editor = CellEditor::List};
    c.text = [](const Work &, int n, Language) { return utf8ToQString(stateRowName(n)); };
    c.colour = [](const Work &, int n) { return stateRowColour(n); };
    c.editable = [](const Work &, int n) { return stateRowMovable(n); };
    c.items = [](const Work &, int, Language l) {
        return QStringList{utf8ToQString(messageText(121, l)), utf8ToQString(messageText(122, l))};
    };
    c.current = [](const Work &, int) { return -1; };
    c.question = [machine](const Work &w, int n, const QVariant &entry,
                           Language l) -> std::optional<std::string> {
        // Rows that cannot move, or an action the rules refuse, get no question. Any entry other
        // than InsertState is handled as a delete here.
        if (!stateRowMovable(n))
            return std::nullopt;
        if (entry.toInt() == StateMachineForm::InsertState) {
            if (insertStateRefusal(w.stateMachines, machine, n))
                return std::nullopt;
            return insertStateQuestion(n, l);
        }
        if (deleteStateRefusal(w.stateMachines, machine, n))
            return std::nullopt;
        return deleteStateQuestion(n, l);
    };
    c.commit = [machine](Work &w, int n, const QVariant &entry) {
        // Only the two action indices change anything; any other entry is ignored.
        switch (entry.toInt()) {
        case StateMachineForm::InsertState:
            return insertState(w, machine, n);
        case StateMachineForm::DeleteState:
            return deleteState(w, machine, n);
        default:
            return EditResult::ignored();
        }
    };
    return c;
}

QString machineLetter(int machine)
{
    // Any machine other than `MachineA` reads as "B".
    return machine == MachineA ? QStringLiteral("A") : QStringLiteral("B");
}

template <typename At> ParameterTableSpec notesPage(int machine, int rows, int tab, const QString &what,
                                                    std::function<std::string(int)> name, At at)
{
    // Row names come from `name(n)`. The grid name joins the machine letter and `what`, so machine
    // A's inputs become "SmAInputsStringGrid", and `tab` picks caption 1 for inputs or 2 for
    // outputs.
    ParameterColumn no{.header = {"No", "No"}, .width = 48};
    no.text = [name](const Work &, int n, Language) { return utf8ToQString(name(n)); };
    ParameterTableSpec page{.rowCount = rows,
                            .tab = TabCaptions[std::size_t(machine)][std::size_t(tab)],
                            .gridName = QStringLiteral("Sm") + machineLetter(machine) + what + QStringLiteral("StringGrid"),
                            .index = machine};
    using C = StateMachineForm::NoteColumn;
    page.setColumns<C>({
        {C::No, no},
        {C::LadderComment, ladderCommentColumn(at)},
        {C::LC, lcColumn(at)},
        {C::Comment, commentColumn(at, 280)},
    });
    return page;
}

// Six message numbers per machine, used in order for the rule labels by index, with message 140
// shared by both machines.
constexpr std::array<std::array<int, 6>, 2> RuleMessages = {{
    {133, 134, 135, 140, 156, 158},
    {136, 137, 138, 140, 157, 159},
}};

} // namespace

ParameterTableSpec StateMachineForm::tablePage(int m)
{
    // One row per state, with the table caption (entry 0) of machine m.
    ParameterTableSpec page{.rowCount = StateCount,
                            .tab = TabCaptions[std::size_t(m)][0],
                            .gridName = QStringLiteral("Sm") + machineLetter(m) + QStringLiteral("TableStringGrid"),
                            .index = m};
    page.setColumns<Column>({
        {StateNo, stateNoColumn(m)},
        {C1, conditionColumn(m, 1)},
        {C1Status, statusColumn(m, 1)},
        {C1Next, nextColumn(m, 1)},
        {C2, conditionColumn(m, 2)},
        {C2Status, statusColumn(m, 2)},
        {C2Next, nextColumn(m, 2)},
        {Q1, outputColumn(m, 1)},
        {Q2, outputColumn(m, 2)},
        {Q3, outputColumn(m, 3)},
        {Q4, outputColumn(m, 4)},
        {Q5, outputColumn(m, 5)},
        {Q6, outputColumn(m, 6)},
        {Q7, outputColumn(m, 7)},
        {Q8, outputColumn(m, 8)},
        {Q9, outputColumn(m, 9)},
        {Q10, outputColumn(m, 10)},
        {Q11, outputColumn(m, 11)},
        {Q12, outputColumn(m, 12)},
        {Q13, outputColumn(m, 13)},
        {Q14, outputColumn(m, 14)},
        {Q15, outputColumn(m, 15)},
        {Q16, outputColumn(m, 16)},
        {TSet, timeColumn(m, {"t.SET", "t.SET"}, StateField::TSet)},
        {Unit, unitColumn(m)},
        {TMin, timeColumn(m, {"t.Min.", "t.Min."}, StateField::TMin)},
        {TMax, timeColumn(m, {"t.Max.", "t.Maks."}, StateField::TMax)},
        {Comment, commentColumn(stateAt(m), 112)},
    });
    // `current` passes the stored Retentive value on as the radio index, and the group turns red
    // whenever that value is nonzero.
    page.controls = {ParameterControl{
        .kind = ParameterControl::Kind::RadioGroup,
        .objectName = QStringLiteral("Retentive") + machineLetter(m) + QStringLiteral("RadioGroup"),
        .title = RetentiveTitles[std::size_t(m)],
        .items = [](Language l) {
            return QStringList{utf8ToQString(yesNoText(false, l)), utf8ToQString(yesNoText(true, l))};
        },
        .current = [m](const Work &w) { return int(w.stateMachines.Retentive(m)); },
        .mask = {},
        .commit = [m](Work &w, const QVariant &entry) {
            return chooseMachineRetentive(w.stateMachines, m, entry.toInt());
        },
        .colour = [m](const Work &w) { return redWhen(w.stateMachines.Retentive(m) != 0); },
    }};
    return page;
}

ParameterTableSpec StateMachineForm::inputsPage(int m)
{
    // Inputs are labelled as coils of the machine's input kind, and outputs, in `outputsPage`, as
    // contacts of its output kind.
    const std::int32_t kind = m == MachineA ? Kind::SmAIn : Kind::SmBIn;
    return notesPage(m, MachineInputCount, 1, QStringLiteral("Inputs"),
                     [kind](int n) { return coilLabel(kind, n); },
                     [m](auto &w, int n) { return noteRow(w.stateMachines.inputs(m), n); });
}

ParameterTableSpec StateMachineForm::outputsPage(int m)
{
    const std::int32_t kind = m == MachineA ? Kind::SmAQ : Kind::SmBQ;
    return notesPage(m, MachineOutputCount, 2, QStringLiteral("Outputs"),
                     [kind](int n) { return contactLabel(kind, n); },
                     [m](auto &w, int n) { return noteRow(w.stateMachines.outputs(m), n); });
}

// Machine A's three pages come first, then machine B's, in table, inputs, outputs order.
StateMachineForm::StateMachineForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context,
                    {tablePage(MachineA), inputsPage(MachineA), outputsPage(MachineA), tablePage(MachineB),
                     inputsPage(MachineB), outputsPage(MachineB)},
                    113, QStringLiteral("StateMachineForm"), parent)
{
    for (int m = 0; m < StateMachineCount; ++m) {
        // The rule labels sit under each machine's table grid, in plain text so that message
        // characters are never read as markup.
        QVBoxLayout *area = pageArea(m == MachineA ? TableA : TableB);
        for (QLabel *&label : m_rules[std::size_t(m)]) {
            label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            area->addWidget(label);
        }
    }
    UpdateLanguage();
}

void StateMachineForm::UpdateLanguage()
{
    ParameterForm::UpdateLanguage();
    // Skips null label slots; each message is looked up again in the current language.
    for (std::size_t m = 0; m < m_rules.size(); ++m)
        for (std::size_t i = 0; i < m_rules[m].size(); ++i)
            if (m_rules[m][i])
                m_rules[m][i]->setText(utf8ToQString(messageText(RuleMessages[m][i], language())));
}

} // namespace px3
