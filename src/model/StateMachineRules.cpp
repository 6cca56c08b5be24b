/*
 * Supplies the state machine editor's rules: the texts and colours of a state's cells, the edits
 * of its conditions, outputs and times, and inserting or deleting a state row. Each state holds
 * two conditions, and small helpers pick condition 1 or 2 by the `which` number so that both share
 * one code path. Inserting and deleting shift the machine's states and renumber every transition
 * past the row. They then renumber the menu lines of the machine's type, returning those reports
 * in the result's `further` list. Both are refused first when a set transition would lose its
 * target.
 */
#include "StateMachineRules.h"

#include "Work.h"

#include <array>
#include <functional>

namespace px3 {

namespace {

// Indexed by the stored status 0..3. stateStatusName shows values outside that range as numbers.
constexpr std::array<Bilingual, StateStatusCount> StatusNames = {{
    {"ON", "ON"},
    {"OFF", "OFF"},
    {"Ris.Edge", "Yük.Ken."},
    {"Fal.Edge", "Düş.Ken."},
}};
constexpr std::array<std::string_view, StateOutputValueCount> OutputNames = {"OFF", "ON", "PLS"};

// The six message numbers that enterLimitedTime reports for the state times.
constexpr LimitMessages StateTimeMessages{115, 116, 117, 118, 119, 120};

bool knownCondition(std::int32_t c)
{
    return c >= 0 && c < ConditionChoiceCount;
}
bool inputCondition(std::int32_t c)
{
    return c >= FirstInputCondition && c <= LastInputCondition;
}

// Any `which` other than 1 reads condition 2. The public edits check that it is 1 or 2 first.
std::int32_t condition(const StateRecord &s, int which)
{
    return which == 1 ? s.C1Condition() : s.C2Condition();
}
std::int32_t status(const StateRecord &s, int which)
{
    return which == 1 ? s.C1Status() : s.C2Status();
}
std::int32_t next(const StateRecord &s, int which)
{
    return which == 1 ? s.C1Next() : s.C2Next();
}
void setNext(StateRecord &s, int which, std::int32_t v)
{
    which == 1 ? s.setC1Next(v) : s.setC2Next(v);
}

// Whether any set transition of the machine leads to `target`.
bool anyTransitionTo(const StateMachineBlock &block, int machine, int target)
{
    for (int n = 1; n <= StateCount; ++n) {
        const StateRecord &s = block.state(machine, n);
        for (int which = 1; which <= StateConditionCount; ++which)
            if (condition(s, which) != NoCondition && next(s, which) == target)
                return true;
    }
    return false;
}

// Applies a renumbering rule to the menu lines of the machine's type, list
// by list, and reports each list: `rule` gives the new number, or nothing
// when the number cannot be kept; `reported` is the number a failure names.
std::vector<EditMessage> renumberMenuLines(Work &work, int machine,
                                           const std::function<std::optional<std::int32_t>(std::int32_t)> &rule,
                                           int reported)
{
    // Machines A and B have separate menu line types and message numbers.
    const std::int32_t type = machine == MachineA ? MenuTypeStateA : MenuTypeStateB;
    const int updated = machine == MachineA ? 142 : 144;
    const int failed = machine == MachineA ? 143 : 145;
    std::vector<EditMessage> reports;
    for (int level = 1; level <= MenuLevelCount; ++level) {
        bool changed = false;
        bool notUpdated = false;
        for (MenuLineRecord &line : work.menuLines[static_cast<std::size_t>(level - 1)]) {
            // A number that names no state (a foreign file) is left alone.
            if (line.ParameterType() != type || !validStateNumber(line.ParameterNo()))
                continue;
            // Example for an insert at row 5: number 7 becomes 8, number 3 stays, and the last
            // state's number gives nothing, which flags the list.
            const std::optional<std::int32_t> number = rule(line.ParameterNo());
            if (!number) {
                notUpdated = true;
            } else if (*number != line.ParameterNo()) {
                line.setParameterNo(*number);
                changed = true;
            }
        }
        // Each list yields at most two reports, each carrying the list's level as text. An
        // information report means a line changed, and a warning means a line could not be kept.
        const std::string list = std::to_string(level);
        if (changed)
            reports.push_back({141, MsgInformation, list, updated});
        if (notUpdated)
            reports.push_back({141, MsgWarning, list, failed, 1, std::to_string(reported)});
    }
    return reports;
}

} // namespace

int stateFieldCondition(StateField f)
{
    switch (f) {
    case StateField::C1:
    case StateField::C1Status:
    case StateField::C1Next:
        return 1;
    case StateField::C2:
    case StateField::C2Status:
    case StateField::C2Next:
        return 2;
    default:
        return 0;
    }
}

std::string stateConditionName(std::int32_t c)
{
    if (c == NoCondition)
        return "---";
    if (c == TimerCondition)
        return "Tmr";
    // Example: FirstInputCondition + 2 gives "In3". A condition of no known kind shows as its
    // number.
    if (inputCondition(c))
        return "In" + std::to_string(c - FirstInputCondition + 1);
    return std::to_string(c);
}

std::string stateStatusName(std::int32_t status, Language lang)
{
    if (status < 0 || status >= StateStatusCount)
        return std::to_string(status);
    return std::string(StatusNames[static_cast<std::size_t>(status)](lang));
}

std::string stateOutputName(std::int32_t value)
{
    if (value < 0 || value >= StateOutputValueCount)
        return std::to_string(value);
    return std::string(OutputNames[static_cast<std::size_t>(value)]);
}

std::string stateRowName(int n)
{
    std::string s = std::to_string(n);
    // Rows 1 and 2 get these marks, and stateRowColour also paints them red.
    if (n == 1)
        s += " (Rst)";
    else if (n == 2)
        s += " (Jmp)";
    return s;
}

CellColour stateRowColour(int n)
{
    return n == 1 || n == 2 ? CellColour::Red : CellColour::Black;
}

std::int32_t stateTime(const StateRecord &s, StateField f)
{
    switch (f) {
    case StateField::TSet:
        return s.tSet();
    case StateField::TMin:
        return s.tMin();
    case StateField::TMax:
        return s.tMax();
    default:
        // Only the three time fields have a value. Any other field trips the check and reads as 0.
        PX3_CHECK(false && "not a time field");
        return 0;
    }
}

std::string stateCellText(const StateRecord &s, StateField f, Language lang)
{
    const int which = stateFieldCondition(f);
    switch (f) {
    case StateField::C1:
    case StateField::C2:
        return stateConditionName(condition(s, which));
    case StateField::C1Status:
    case StateField::C2Status:
        // A status applies only to an input condition, so other conditions show "---".
        return inputCondition(condition(s, which)) ? stateStatusName(status(s, which), lang) : "---";
    case StateField::C1Next:
    case StateField::C2Next:
        if (condition(s, which) == NoCondition)
            return "---";
        return std::to_string(next(s, which)) + messageText(114, lang);
    case StateField::Unit:
        return timeUnitName(s.Unit(), lang);
    case StateField::Comment:
        return cp1254ToUtf8(s.Comment());
    default:
        return timeValueText(s.Unit(), stateTime(s, f));
    }
}

CellColour stateCellColour(const StateRecord &s, int n, StateField f)
{
    const int which = stateFieldCondition(f);
    switch (f) {
    case StateField::C1:
    case StateField::C2:
        return knownCondition(condition(s, which)) ? CellColour::Black : CellColour::Red;
    case StateField::C1Status:
    case StateField::C2Status: {
        const std::int32_t st = status(s, which);
        // Only an input condition's status is checked. A stale status behind another condition
        // stays black.
        return inputCondition(condition(s, which)) && (st < 0 || st >= StateStatusCount) ? CellColour::Red
                                                                                         : CellColour::Black;
    }
    case StateField::C1Next:
    case StateField::C2Next: {
        if (condition(s, which) == NoCondition)
            return CellColour::Black;
        const std::int32_t to = next(s, which);
        // A transition to its own state or to no state is red, one to the following state is
        // black, and any other (a jump) is blue.
        if (to == n || !validStateNumber(to))
            return CellColour::Red;
        return to == followingState(n) ? CellColour::Black : CellColour::Blue;
    }
    case StateField::Unit:
        // A pulse unit is painted red, like an unknown one.
        return isPulseUnit(s.Unit()) || !isKnownTimeUnit(s.Unit()) ? CellColour::Red : CellColour::Black;
    case StateField::TMin:
        // TMin above 0 and TMax below the unit's maximum are red because they narrow the unit's
        // full range, which chooseStateUnit sets.
        return s.tMin() > 0 ? CellColour::Red : CellColour::Black;
    case StateField::TMax:
        return s.tMax() < timeUnitMaximum(s.Unit()) ? CellColour::Red : CellColour::Black;
    default:
        return CellColour::Black;
    }
}

bool stateFieldEditable(const StateRecord &s, StateField f)
{
    switch (f) {
    case StateField::C1Status:
    case StateField::C2Status:
        return inputCondition(condition(s, stateFieldCondition(f)));
    case StateField::C1Next:
    case StateField::C2Next:
        return condition(s, stateFieldCondition(f)) != NoCondition;
    default:
        return true;
    }
}

std::string stateOutputText(const StateRecord &s, int q)
{
    return stateOutputName(s.Q(q));
}

CellColour stateOutputColour(const StateRecord &s, int q)
{
    switch (s.Q(q)) {
    case OutputOff:
        return CellColour::Grey;
    case OutputPulse:
        return CellColour::Blue;
    default:
        // ON and any unknown value are red.
        return CellColour::Red;
    }
}

EditResult chooseStateCondition(StateRecord &s, int which, std::int32_t c)
{
    if (!knownCondition(c) || (which != 1 && which != 2))
        return EditResult::ignored();
    // Changing the condition keeps the status and the next number as they are.
    which == 1 ? s.setC1Condition(c) : s.setC2Condition(c);
    return EditResult::done();
}

EditResult chooseStateStatus(StateRecord &s, int which, std::int32_t st)
{
    if (st < 0 || st >= StateStatusCount || (which != 1 && which != 2) || !inputCondition(condition(s, which)))
        return EditResult::ignored();
    which == 1 ? s.setC1Status(st) : s.setC2Status(st);
    return EditResult::done();
}

EditResult chooseStateNext(StateRecord &s, int which, std::int32_t to)
{
    if (!validStateNumber(to) || (which != 1 && which != 2) || condition(s, which) == NoCondition)
        return EditResult::ignored();
    setNext(s, which, to);
    return EditResult::done();
}

EditResult cycleStateOutput(StateRecord &s, int n, int q)
{
    if (q < 1 || q > MachineOutputCount)
        return EditResult::ignored();
    // State 1 keeps its outputs, and the refusal carries message 139 as information.
    if (n == 1)
        return EditResult::refused(EditMessage{139, MsgInformation, {}, -1});
    // The cycle runs OFF, ON, PLS, OFF, and an unknown value restarts at OFF.
    switch (s.Q(q)) {
    case OutputOff:
        s.setQ(q, OutputOn);
        break;
    case OutputOn:
        s.setQ(q, OutputPulse);
        break;
    default:
        s.setQ(q, OutputOff);
        break;
    }
    return EditResult::done();
}

EditResult enterStateTime(StateRecord &s, StateField f, std::int32_t digits)
{
    if (!isStateTimeField(f))
        return EditResult::ignored();
    LimitedTime time{s.tSet(), s.tMin(), s.tMax()};
    const LimitedPart part = f == StateField::TSet   ? LimitedPart::Value
                             : f == StateField::TMin ? LimitedPart::Minimum
                                                     : LimitedPart::Maximum;
    // The three times go in together so the limits can be checked against each other. They are
    // written back only when the entry is stored, so a refused entry leaves the state unchanged.
    EditResult result = enterLimitedTime(time, part, s.Unit(), digits, StateTimeMessages);
    if (result.stored) {
        s.setTSet(time.value);
        s.setTMin(time.minimum);
        s.setTMax(time.maximum);
    }
    return result;
}

EditResult enterStateTimeText(StateRecord &s, StateField f, std::string_view editText)
{
    // The unit's edit mask turns the typed text into the digits that enterStateTime expects.
    return enterStateTime(s, f, maskedEntryValue(timeUnitInfo(s.Unit()).editMask, editText));
}

EditResult chooseStateUnit(StateRecord &s, std::int32_t unit)
{
    // Choosing the same unit is ignored, so the times are not reset. A new unit clears the set
    // time and the minimum and opens the maximum to the unit's full range, which leaves TMin and
    // TMax black.
    if (!isKnownTimeUnit(unit) || unit == s.Unit())
        return EditResult::ignored();
    s.setUnit(unit);
    s.setTSet(0);
    s.setTMin(0);
    s.setTMax(timeUnitMaximum(unit));
    return EditResult::done();
}

EditResult chooseMachineRetentive(StateMachineBlock &block, int machine, int item)
{
    if (item != 0 && item != 1)
        return EditResult::ignored();
    // An unchanged choice is ignored and reports no edit.
    if (block.Retentive(machine) == item)
        return EditResult::ignored();
    block.setRetentive(machine, item);
    return EditResult::done();
}

std::optional<EditMessage> insertStateRefusal(const StateMachineBlock &block, int machine, int)
{
    // Inserting pushes the last state, StateCount, out of the table, so a set transition to it
    // refuses the insert with 130.
    if (anyTransitionTo(block, machine, StateCount))
        return EditMessage{130, MsgError, {}, -1};
    return std::nullopt;
}

std::optional<EditMessage> deleteStateRefusal(const StateMachineBlock &block, int machine, int row)
{
    // A set transition to the deleted row would lose its target, so 126 refuses the delete.
    if (anyTransitionTo(block, machine, row))
        return EditMessage{126, MsgError, {}, -1};
    return std::nullopt;
}

std::string insertStateQuestion(int row, Language lang)
{
    const std::string y = std::to_string(row);
    const std::string last = std::to_string(StateCount);
    // In Turkish the row number comes before the message's first part. The parts are the same in
    // both orders.
    if (lang == Language::Turkish)
        return y + messageText(123, lang) + last + messageText(124, lang) + messageText(125, lang);
    return messageText(123, lang) + y + messageText(124, lang) + last + messageText(125, lang);
}

std::string deleteStateQuestion(int row, Language lang)
{
    const std::string y = std::to_string(row);
    const std::string last = std::to_string(StateCount);
    if (lang == Language::Turkish)
        return y + messageText(127, lang) + last + messageText(128, lang) + messageText(129, lang);
    return messageText(127, lang) + y + messageText(128, lang) + last + messageText(129, lang);
}

EditResult insertState(Work &work, int machine, int row)
{
    if (!stateRowMovable(row))
        return EditResult::ignored();
    StateMachineBlock &block = work.stateMachines;
    if (const std::optional<EditMessage> refusal = insertStateRefusal(block, machine, row))
        return EditResult::refused(*refusal);

    // Copying runs from the top down, so each state is copied before it is overwritten, and the
    // old last state is dropped.
    for (int n = StateCount; n > row; --n)
        block.state(machine, n) = block.state(machine, n - 1);
    for (int n = 1; n <= StateCount; ++n) {
        StateRecord &s = block.state(machine, n);
        for (int which = 1; which <= StateConditionCount; ++which) {
            // A number that names no state is left as it is. Only unset
            // transitions lead to the dropped state 48 (the refusal above):
            // they lead to the following state, as a new state's do.
            const std::int32_t to = next(s, which);
            // Example for an insert at 5: a transition to 7 becomes 8, and one to 4 stays. The old
            // state still in slot `row` is renumbered too, but it is reset just below.
            if (validStateNumber(to) && to >= row)
                setNext(s, which, to == StateCount ? followingState(n) : to + 1);
        }
    }
    // The new state takes the defaults of its row.
    block.state(machine, row).reset(row);

    const auto rule = [row](std::int32_t no) -> std::optional<std::int32_t> {
        if (no < row)
            return no;
        return no < StateCount ? std::optional(no + 1) : std::nullopt;
    };
    EditResult result = EditResult::done();
    // Menu lines that name the last state cannot follow it, and their lists get a warning naming
    // StateCount.
    result.further = renumberMenuLines(work, machine, rule, StateCount);
    return result;
}

EditResult deleteState(Work &work, int machine, int row)
{
    if (!stateRowMovable(row))
        return EditResult::ignored();
    StateMachineBlock &block = work.stateMachines;
    if (const std::optional<EditMessage> refusal = deleteStateRefusal(block, machine, row))
        return EditResult::refused(*refusal);

    // The states above the row move down one, and the freed last slot is reset.
    for (int n = row; n < StateCount; ++n)
        block.state(machine, n) = block.state(machine, n + 1);
    block.state(machine, StateCount).reset(StateCount);
    // The last state was just reset, so it needs no renumbering.
    for (int n = 1; n < StateCount; ++n) {
        StateRecord &s = block.state(machine, n);
        for (int which = 1; which <= StateConditionCount; ++which)
            if (validStateNumber(next(s, which)) && next(s, which) > row)
                setNext(s, which, next(s, which) - 1);
    }

    const auto rule = [row](std::int32_t no) -> std::optional<std::int32_t> {
        if (no == row)
            return std::nullopt;
        return no > row ? no - 1 : no;
    };
    EditResult result = EditResult::done();
    // Menu lines that name the deleted state are flagged, and the warning names that row.
    result.further = renumberMenuLines(work, machine, rule, row);
    return result;
}

} // namespace px3
