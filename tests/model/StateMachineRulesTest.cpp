// The state machine designer's rules without a window: cell texts and
// colours, list choices, output cycling, the time editors with their
// messages, and Insert State / Delete State with the renumbering of
// transitions and of the menu designer's state numbers.

#include "model/StateMachineRules.h"
#include "model/Work.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace px3;

namespace {

// Tests the state machine designer's rules on single StateRecords, on a StateMachineBlock and, for
// Insert State and Delete State, on a whole Work. Each edit returns an EditResult with a stored
// flag, an optional message, and further reports for the menu designer; a refused edit leaves the
// record as it was. Insert and delete shift the states of one machine, renumber the next-state
// fields that named a moved state, and renumber menu lines whose parameter type names that
// machine, with one report per list that changed. The time editor cases are table-driven, sharing
// setup lambdas that put the record into a known unit or set of limits before the text is entered.
StateRecord newState(int n)
{
    StateRecord s;
    // The tests rely on reset(n) defaults: each transition leads to n + 1 (48 wraps to 1), tSet is
    // 10 tenths, the limits are 0 and 9999, and the unit is tenths of a second.
    s.reset(n);
    return s;
}

// ---- Cells ---------------------------------------------------------------------

TEST(StateCells, ConditionStatusAndNextFollowTheCondition)
{
    // With no condition, the condition, status and next cells all show "---" and neither status
    // nor next can be edited.
    StateRecord s = newState(5);
    constexpr Language En = Language::English, Tr = Language::Turkish;
    EXPECT_EQ(stateCellText(s, StateField::C1, En), "---");
    EXPECT_EQ(stateCellText(s, StateField::C1Status, En), "---");
    EXPECT_EQ(stateCellText(s, StateField::C1Next, En), "---");
    EXPECT_FALSE(stateFieldEditable(s, StateField::C1Status));
    EXPECT_FALSE(stateFieldEditable(s, StateField::C1Next));

    // The timer has no status; its next state shows.
    s.setC1Condition(TimerCondition);
    // A timer condition has a next state but no status.
    EXPECT_EQ(stateCellText(s, StateField::C1, En), "Tmr");
    EXPECT_EQ(stateCellText(s, StateField::C1Status, En), "---");
    EXPECT_EQ(stateCellText(s, StateField::C1Next, En), "6. State");
    EXPECT_EQ(stateCellText(s, StateField::C1Next, Tr), "6. Durum");
    EXPECT_FALSE(stateFieldEditable(s, StateField::C1Status));
    EXPECT_TRUE(stateFieldEditable(s, StateField::C1Next));

    s.setC2Condition(LastInputCondition);
    s.setC2Status(StatusRising);
    EXPECT_EQ(stateCellText(s, StateField::C2, En), "In16");
    EXPECT_EQ(stateCellText(s, StateField::C2Status, En), "Ris.Edge");
    EXPECT_EQ(stateCellText(s, StateField::C2Status, Tr), "Yük.Ken.");
    s.setC2Status(StatusFalling);
    EXPECT_EQ(stateCellText(s, StateField::C2Status, Tr), "Düş.Ken.");
    EXPECT_TRUE(stateFieldEditable(s, StateField::C2Status));

    // Codes outside the lists (a foreign file) show as numbers, in red.
    s.setC2Condition(30);
    // Code 30 is not in the condition list, so it shows as its number and is marked red.
    EXPECT_EQ(stateCellText(s, StateField::C2, En), "30");
    EXPECT_EQ(stateCellColour(s, 5, StateField::C2), CellColour::Red);
}

TEST(StateCells, NextStateColours)
{
    struct Case
    {
        int state;
        std::int32_t next;
        CellColour colour;
        const char *text;
    };
    // Black marks the default step to the next state (48 steps to 1), blue a jump, and red a loop
    // to itself or a number outside 1 to 48.
    const Case cases[] = {
        {5, 6, CellColour::Black, "6. State"},  // the following state
        {5, 5, CellColour::Red, "5. State"},    // the state itself
        {5, 9, CellColour::Blue, "9. State"},   // a jump
        {48, 1, CellColour::Black, "1. State"}, // the last wraps to the first
        {48, 2, CellColour::Blue, "2. State"},  //
        {47, 49, CellColour::Red, "49. State"}, // no state at all
        {3, 0, CellColour::Red, "0. State"},    //
        {3, -7, CellColour::Red, "-7. State"},  //
    };
    for (const Case &c : cases) {
        StateRecord s = newState(c.state);
        s.setC1Condition(TimerCondition);
        s.setC1Next(c.next);
        EXPECT_EQ(stateCellColour(s, c.state, StateField::C1Next), c.colour) << c.state << " -> " << c.next;
        EXPECT_EQ(stateCellText(s, StateField::C1Next, Language::English), c.text);
        // Without a condition the number is not shown, nor marked.
        s.setC1Condition(NoCondition);
        // Once the condition is cleared, even a bad number is not marked.
        EXPECT_EQ(stateCellColour(s, c.state, StateField::C1Next), CellColour::Black);
    }
}

TEST(StateCells, RowsUnitsAndLimits)
{
    // Rows 1 and 2 carry their fixed roles in the name, and row 2 is drawn red.
    EXPECT_EQ(stateRowName(1), "1 (Rst)");
    EXPECT_EQ(stateRowName(2), "2 (Jmp)");
    EXPECT_EQ(stateRowName(3), "3");
    EXPECT_EQ(stateRowColour(2), CellColour::Red);
    EXPECT_EQ(stateRowColour(3), CellColour::Black);

    StateRecord s = newState(4);
    // tSet is kept in tenths with the default unit, so 10 shows as "001.0".
    EXPECT_EQ(stateCellText(s, StateField::TSet, Language::English), "001.0");
    EXPECT_EQ(stateCellText(s, StateField::Unit, Language::Turkish), "1/10 san.");
    for (StateField f : {StateField::Unit, StateField::TMin, StateField::TMax})
        EXPECT_EQ(stateCellColour(s, 4, f), CellColour::Black);
    // Both limits start at their defaults of 0 and 9999 and show black; moved to 1 and 9998, both
    // turn red.
    s.setTMin(1);
    s.setTMax(9998);
    EXPECT_EQ(stateCellColour(s, 4, StateField::TMin), CellColour::Red);
    EXPECT_EQ(stateCellColour(s, 4, StateField::TMax), CellColour::Red);
    // Unit 7 is marked red, and the change of unit sets tMax to that unit's maximum of 65535.
    ASSERT_TRUE(chooseStateUnit(s, 7).stored);
    EXPECT_EQ(stateCellColour(s, 4, StateField::Unit), CellColour::Red);
    EXPECT_EQ(stateCellText(s, StateField::TMax, Language::English), "65535");
}

// ---- Outputs ---------------------------------------------------------------------

TEST(StateOutputs, CycleOffOnPulseAndTheResetStateStaysOff)
{
    StateRecord s = newState(5);
    // Each click moves one output through OFF, ON, PLS and back to OFF; the colour follows the
    // state.
    const std::vector<std::pair<const char *, CellColour>> cycle
        = {{"OFF", CellColour::Grey}, {"ON", CellColour::Red}, {"PLS", CellColour::Blue}, {"OFF", CellColour::Grey}};
    for (const auto &[text, colour] : cycle) {
        EXPECT_EQ(stateOutputText(s, 16), text);
        EXPECT_EQ(stateOutputColour(s, 16), colour);
        ASSERT_TRUE(cycleStateOutput(s, 5, 16).stored);
    }
    EXPECT_EQ(s.Q(1), OutputOff) << "only the clicked output changes";

    // A value no list offers reads as on (red) and the next click clears it.
    s.setQ(3, 7);
    // An output code outside the cycle shows its number in red and counts as on, so one click
    // returns it to OFF.
    EXPECT_EQ(stateOutputText(s, 3), "7");
    EXPECT_EQ(stateOutputColour(s, 3), CellColour::Red);
    ASSERT_TRUE(cycleStateOutput(s, 5, 3).stored);
    EXPECT_EQ(s.Q(3), OutputOff);

    StateRecord reset = newState(1);
    // State 1 is the reset state, so its outputs cannot be switched on: the click is refused with
    // information message 139.
    const EditResult r = cycleStateOutput(reset, 1, 4);
    EXPECT_FALSE(r.stored);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->number, 139);
    EXPECT_EQ(r.message->kind, MsgInformation);
    EXPECT_EQ(reset.Q(4), OutputOff);
}

// ---- Lists -----------------------------------------------------------------------

TEST(StateLists, ChoicesStoreAndInvalidOnesChangeNothing)
{
    StateRecord s = newState(5);
    // A status needs an input condition and a next state needs any condition, so both are refused
    // on a fresh state.
    EXPECT_FALSE(chooseStateStatus(s, 1, StatusOff).stored) << "no status without an input condition";
    EXPECT_FALSE(chooseStateNext(s, 1, 9).stored) << "no next state without a condition";
    ASSERT_TRUE(chooseStateCondition(s, 1, FirstInputCondition + 2).stored);
    ASSERT_TRUE(chooseStateStatus(s, 1, StatusOff).stored);
    ASSERT_TRUE(chooseStateNext(s, 1, 48).stored);
    EXPECT_EQ(stateCellText(s, StateField::C1, Language::English), "In3");
    EXPECT_EQ(s.C1Status(), StatusOff);
    EXPECT_EQ(s.C1Next(), 48);
    // Next states must lie in 1 to 48; the refused numbers leave the stored 48 in place.
    for (std::int32_t bad : {0, 49})
        EXPECT_FALSE(chooseStateNext(s, 1, bad).stored) << bad;
    // ConditionChoiceCount and StateStatusCount are the first values past each list.
    EXPECT_FALSE(chooseStateCondition(s, 2, ConditionChoiceCount).stored);
    EXPECT_FALSE(chooseStateStatus(s, 1, StateStatusCount).stored);
    EXPECT_EQ(s.C1Next(), 48);
    EXPECT_EQ(s.C2Condition(), NoCondition);

    StateMachineBlock block;
    block.reset();
    ASSERT_TRUE(chooseMachineRetentive(block, MachineB, 1).stored);
    EXPECT_EQ(block.Retentive(MachineB), 1);
    EXPECT_EQ(block.Retentive(MachineA), 0);
    // Choosing the value already held is not counted as an edit, and 2 is outside the list.
    EXPECT_FALSE(chooseMachineRetentive(block, MachineB, 1).stored) << "the same item is no edit";
    EXPECT_FALSE(chooseMachineRetentive(block, MachineB, 2).stored);
}

// ---- Time editors -------------------------------------------------------------------

struct TimeCase
{
    const char *name;
    // Runs on the fresh state 7 before the text is entered; it may be null.
    std::function<void(StateRecord &)> setup;
    StateField field;
    std::string_view text; // as the edit box holds it
    int message;           // -1: none
    int kind;
    bool stored;
    // The three times as stored after the entry, in the unit's own steps.
    std::int32_t tSet, tMin, tMax; // afterwards
};

class StateTimeEntry : public ::testing::TestWithParam<TimeCase>
{
};

TEST_P(StateTimeEntry, StoresOrRefuses)
{
    const TimeCase &c = GetParam();
    StateRecord s = newState(7);
    // Cases with no setup start from the reset defaults.
    if (c.setup)
        c.setup(s);
    const EditResult r = enterStateTimeText(s, c.field, c.text);
    EXPECT_EQ(r.stored, c.stored);
    if (c.message < 0) {
        EXPECT_FALSE(r.message);
    } else {
        ASSERT_TRUE(r.message);
        EXPECT_EQ(r.message->number, c.message);
        EXPECT_EQ(r.message->kind, c.kind);
    }
    EXPECT_EQ(s.tSet(), c.tSet);
    EXPECT_EQ(s.tMin(), c.tMin);
    EXPECT_EQ(s.tMax(), c.tMax);
}

// Unit 2 is minutes:seconds, stored as whole seconds with a maximum of 5999 (99:59).
const auto minSec = [](StateRecord &s) { chooseStateUnit(s, 2); };
// In tenths these are a 2.0 minimum, a 50.0 maximum and a 10.0 set time.
const auto limits = [](StateRecord &s) {
    s.setTMin(20);
    s.setTMax(500);
    s.setTSet(100);
};

const TimeCase TimeCases[] = {
    {"TSetStored", nullptr, StateField::TSet, "012.5", -1, 0, true, 125, 0, 9999},
    {"BlanksAreZero", nullptr, StateField::TSet, "   . ", -1, 0, true, 0, 0, 9999},
    {"TSetBelowMin", limits, StateField::TSet, "001.9", 115, MsgError, false, 100, 20, 500},
    {"TSetAboveMax", limits, StateField::TSet, "050.1", 115, MsgError, false, 100, 20, 500},
    {"MinAboveMax", limits, StateField::TMin, "050.1", 116, MsgError, false, 100, 20, 500},
    {"MinRaisesTSet", limits, StateField::TMin, "020.0", 119, MsgWarning, true, 200, 200, 500},
    {"MinBelowTSetQuiet", limits, StateField::TMin, "001.0", -1, 0, true, 100, 10, 500},
    {"MaxBelowMin", limits, StateField::TMax, "001.9", 117, MsgError, false, 100, 20, 500},
    {"MaxLowersTSet", limits, StateField::TMax, "005.0", 120, MsgWarning, true, 50, 20, 50},
    {"SixtySecondsRefused", minSec, StateField::TSet, "01:60", 9, MsgError, false, 0, 0, 5999},
    {"MinSecStoredAsSeconds", minSec, StateField::TMax, "01:30", -1, 0, true, 0, 0, 90},
    {"MaxAboveUnitMaximum", minSec, StateField::TMax, "99:60", 9, MsgError, false, 0, 0, 5999},
};
INSTANTIATE_TEST_SUITE_P(State, StateTimeEntry, ::testing::ValuesIn(TimeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StateTimes, MaximumRangeNamesTheUnitMaximum)
{
    StateRecord s = newState(7);
    // Unit 3 is hours:minutes with a maximum of 5999 (99:59); 10000 is past it, so the refusal
    // names 99:59 and tMax keeps the unit maximum.
    chooseStateUnit(s, 3);
    // 100:00 hours:minutes is past 99:59.
    const EditResult r = enterStateTime(s, StateField::TMax, 10000);
    ASSERT_FALSE(r.stored);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->text(Language::English), "Valid range: t.Min ... 99:59. Enter a new value...");
    EXPECT_EQ(r.message->text(Language::Turkish), "Geçerli aralık: t.Min ... 99:59. Yeni bir değer girin...");
    EXPECT_EQ(s.tMax(), 5999);
}

TEST(StateTimes, ANewUnitResetsTheTimesAndTheSameUnitNothing)
{
    StateRecord s = newState(7);
    s.setTMin(5);
    s.setTSet(50);
    s.setTMax(100);
    // Unit 1 is the reset default, so choosing it again is refused and the times are kept.
    EXPECT_FALSE(chooseStateUnit(s, 1).stored);
    EXPECT_EQ(s.tSet(), 50);
    // A new unit clears tSet and tMin and sets tMax to that unit's maximum: 9999 for unit 4 and
    // 65535 for unit 8.
    ASSERT_TRUE(chooseStateUnit(s, 4).stored);
    EXPECT_EQ(s.Unit(), 4);
    EXPECT_EQ(s.tSet(), 0);
    EXPECT_EQ(s.tMin(), 0);
    EXPECT_EQ(s.tMax(), 9999);
    ASSERT_TRUE(chooseStateUnit(s, 8).stored);
    EXPECT_EQ(s.tMax(), 65535);
    EXPECT_FALSE(chooseStateUnit(s, TimeUnitCount).stored);
}

// ---- Insert State / Delete State -------------------------------------------------------

class StateCommands : public ::testing::Test
{
protected:
    // Initialize_All gives both machines and every menu line their defaults before each test.
    StateCommands() { work.Initialize_All(); }

    // The accessors take 1-based state, level and line numbers and convert them for the
    // containers.
    StateRecord &a(int n) { return work.stateMachines.state(MachineA, n); }
    StateRecord &b(int n) { return work.stateMachines.state(MachineB, n); }
    MenuLineRecord &menuLine(int level, int line) { return work.menuLines[level - 1][line - 1]; }
    void setMenuLine(int level, int line, std::int32_t type, std::int32_t no)
    {
        menuLine(level, line).setParameterType(type);
        menuLine(level, line).setParameterNo(no);
    }
    // Turns every further report into its text in one language, keeping the order, so the whole
    // list can be compared.
    static std::vector<std::string> texts(const std::vector<EditMessage> &reports, Language lang)
    {
        std::vector<std::string> out;
        for (const EditMessage &m : reports)
            out.push_back(m.text(lang));
        return out;
    }

    Work work;
};

TEST_F(StateCommands, InsertAtRow10MovesStatesAndRenumbers)
{
    a(10).setComment("ten");
    a(20).setC1Condition(TimerCondition);
    a(20).setC1Next(15);
    a(3).setC2Condition(FirstInputCondition);
    a(3).setC2Next(9); // below the row: unchanged
    a(47).setComment("forty-seven");
    b(20).setC1Condition(TimerCondition);
    b(20).setC1Next(15); // the other machine: unchanged
    setMenuLine(1, 1, MenuTypeStateA, 48);
    setMenuLine(1, 2, MenuTypeStateA, 12);
    setMenuLine(2, 5, MenuTypeStateA, 5);
    setMenuLine(3, 7, MenuTypeStateB, 12);
    setMenuLine(3, 8, MenuTypeStateA, 10);

    // States 10 to 47 move down one row and the old 48 is dropped. Next fields naming 10 to 47 in
    // machine A go up by one, so 15 becomes 16. Lower numbers and machine B stay as they were.
    const EditResult r = insertState(work, MachineA, 10);
    ASSERT_TRUE(r.stored);
    EXPECT_EQ(a(11).Comment(), "ten");
    EXPECT_EQ(a(48).Comment(), "forty-seven") << "the old state 48 is dropped";
    EXPECT_EQ(a(21).C1Next(), 16) << "the transition to 15 follows its state";
    EXPECT_EQ(a(3).C2Next(), 9);
    EXPECT_EQ(b(20).C1Next(), 15);
    // A new state at the row, leading to the one after it.
    EXPECT_EQ(a(10).Comment(), "");
    EXPECT_EQ(a(10).C1Condition(), NoCondition);
    // The new row is a reset(10) state, so it leads to 11.
    EXPECT_EQ(a(10).C1Next(), 11);
    EXPECT_EQ(a(10).tSet(), 10);
    // State 9's unset transition follows the old state 10 too.
    EXPECT_EQ(a(9).C1Next(), 11);

    // A menu number of 48 would become 49, so it stays and gets a warning. 12 and 10 go up, 5 is
    // below the row, and the machine B line is untouched.
    EXPECT_EQ(menuLine(1, 1).ParameterNo(), 48) << "49 cannot be stored";
    EXPECT_EQ(menuLine(1, 2).ParameterNo(), 13);
    EXPECT_EQ(menuLine(2, 5).ParameterNo(), 5);
    EXPECT_EQ(menuLine(3, 7).ParameterNo(), 12);
    EXPECT_EQ(menuLine(3, 8).ParameterNo(), 11) << "the row's own number moves with its state";
    // List 2 saw no change, so it has no report; list 1 reports both its update and its failure.
    EXPECT_EQ(texts(r.further, Language::English),
              (std::vector<std::string>{
                  "Menu Designer; 1.List, Parametre no's are updated for \"SmA;t.Set\".",
                  "Menu Designer; 1.List, \"Parametre no\" could not be updated for \"SmA;t.Set\" Parameter no:48",
                  "Menu Designer; 3.List, Parametre no's are updated for \"SmA;t.Set\".",
              }));
    EXPECT_EQ(r.further[0].kind, MsgInformation);
    EXPECT_EQ(r.further[1].kind, MsgWarning);
}

TEST_F(StateCommands, InsertIsRefusedWhileATransitionLeadsToTheLastState)
{
    b(30).setC2Condition(TimerCondition);
    b(30).setC2Next(48);
    b(30).setComment("kept");
    // A set transition to 48 would name the dropped state, so the insert is refused with message
    // 130 before anything moves or any report is made.
    const EditResult r = insertState(work, MachineB, 10);
    EXPECT_FALSE(r.stored);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->number, 130);
    EXPECT_TRUE(r.further.empty());
    EXPECT_EQ(b(30).Comment(), "kept");
    // Machine A has no such transition.
    EXPECT_TRUE(insertState(work, MachineA, 10).stored);
}

TEST_F(StateCommands, InsertNeverLeavesANextStateOf49)
{
    // A new state at row 48 leads to state 1 as the defaults do; state 47's
    // unset transitions to the dropped state lead to the new one.
    a(48).setComment("dropped");
    // At row 48 nothing moves; the new state's default next of 49 wraps to 1.
    ASSERT_TRUE(insertState(work, MachineA, 48).stored);
    EXPECT_EQ(a(48).Comment(), "");
    EXPECT_EQ(a(48).C1Next(), 1);
    EXPECT_EQ(a(48).C2Next(), 1);
    EXPECT_EQ(a(47).C1Next(), 48);
    // Elsewhere the old state 47 becomes 48 and its unset transitions wrap.
    a(47).setComment("moves");
    // The old 47 moves to 48, and its unset next of 48 would become 49, so it wraps to 1; the loop
    // checks that no transition anywhere is left out of range.
    ASSERT_TRUE(insertState(work, MachineA, 5).stored);
    EXPECT_EQ(a(48).Comment(), "moves");
    EXPECT_EQ(a(48).C1Next(), 1);
    for (int n = 1; n <= StateCount; ++n) {
        EXPECT_TRUE(validStateNumber(a(n).C1Next())) << n;
        EXPECT_TRUE(validStateNumber(a(n).C2Next())) << n;
    }
    // Numbers that name no state (a foreign file) are left as they are.
    a(20).setC1Next(0);
    a(21).setC1Next(49);
    ASSERT_TRUE(insertState(work, MachineA, 5).stored);
    EXPECT_EQ(a(21).C1Next(), 0);
    EXPECT_EQ(a(22).C1Next(), 49);
}

TEST_F(StateCommands, DeleteRow5IsRefusedWhileState9JumpsTo5)
{
    a(9).setC2Condition(FirstInputCondition);
    a(9).setC2Next(5);
    a(5).setComment("five");
    // A set transition into the row to be deleted blocks the delete with error 126, and state 5
    // keeps its comment.
    const EditResult r = deleteState(work, MachineA, 5);
    EXPECT_FALSE(r.stored);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->number, 126);
    EXPECT_EQ(r.message->kind, MsgError);
    EXPECT_EQ(a(5).Comment(), "five");

    // An unset transition does not hold the state.
    a(9).setC2Condition(NoCondition);
    EXPECT_TRUE(deleteState(work, MachineA, 5).stored);
}

TEST_F(StateCommands, DeleteMovesStatesUpAndRenumbers)
{
    b(6).setComment("six");
    b(20).setC1Condition(TimerCondition);
    b(20).setC1Next(15);
    b(30).setC2Condition(TimerCondition);
    b(30).setC2Next(3);
    b(48).setComment("last");
    setMenuLine(2, 1, MenuTypeStateB, 5);
    setMenuLine(2, 2, MenuTypeStateB, 48);
    setMenuLine(2, 3, MenuTypeStateA, 48);

    // States 6 to 48 move up one row and a fresh reset(48) state fills row 48. Next numbers above
    // 5 drop by one, so 15 becomes 14, while 3 stays.
    const EditResult r = deleteState(work, MachineB, 5);
    ASSERT_TRUE(r.stored);
    EXPECT_EQ(b(5).Comment(), "six");
    EXPECT_EQ(b(19).C1Next(), 14);
    EXPECT_EQ(b(29).C2Next(), 3);
    EXPECT_EQ(b(47).Comment(), "last");
    EXPECT_EQ(b(48).Comment(), "");
    EXPECT_EQ(b(48).C1Next(), 1);
    EXPECT_EQ(b(4).C1Next(), 5) << "the unset default to 5 now names the old state 6";

    // A menu line naming the deleted state keeps 5 and gets a warning. B's 48 becomes 47, and the
    // line for machine A is untouched.
    EXPECT_EQ(menuLine(2, 1).ParameterNo(), 5) << "the deleted state's number cannot be kept";
    EXPECT_EQ(menuLine(2, 2).ParameterNo(), 47);
    EXPECT_EQ(menuLine(2, 3).ParameterNo(), 48);
    EXPECT_EQ(texts(r.further, Language::Turkish),
              (std::vector<std::string>{
                  "Menü Tasarımı; 2.Liste, \"SmB;t.Set\" için parametre numaraları güncellendi.",
                  "Menü Tasarımı; 2.Liste, \"SmB;t.Set\" için \"Parametre no\" güncellenemedi. Parametre no:5",
              }));
}

TEST_F(StateCommands, RowsOneAndTwoStay)
{
    // Rows 1 and 2 are fixed and 0 and 49 are not states, so neither command accepts any of them.
    for (int row : {0, 1, 2, 49}) {
        EXPECT_FALSE(insertState(work, MachineA, row).stored) << row;
        EXPECT_FALSE(deleteState(work, MachineA, row).stored) << row;
    }
    // Row 1 is refused without a message.
    EXPECT_FALSE(insertState(work, MachineA, 1).message);
}

TEST(StateQuestions, WordOrderOfEachLanguage)
{
    // Only the start of the longer texts is compared, so the check covers where each language puts
    // the row number and the fixed 48.
    const auto head = [](const std::string &s, std::string_view prefix) { return s.substr(0, prefix.size()); };
    EXPECT_EQ(insertStateQuestion(10, Language::English),
              "A new state will be inserted at line 10 and the state at line 48 will be deleted. All state lines "
              "will be renumbered, \"next state\" indexes and Parameter no's at Menu Designer Lists will be updated "
              "accordingly. Do you want to continue?");
    constexpr std::string_view InsertTr = "10. satıra yeni bir durum eklenecek ve 48. satırdaki durum silinecek.";
    EXPECT_EQ(head(insertStateQuestion(10, Language::Turkish), InsertTr), InsertTr);
    constexpr std::string_view DeleteEn = "The state at line 7 will be deleted and a new state at line 48 will be";
    EXPECT_EQ(head(deleteStateQuestion(7, Language::English), DeleteEn), DeleteEn);
    constexpr std::string_view DeleteTr = "7. satırdaki durum silinecek ve 48. satıra yeni bir durum eklenecek.";
    EXPECT_EQ(head(deleteStateQuestion(7, Language::Turkish), DeleteTr), DeleteTr);
}

} // namespace
