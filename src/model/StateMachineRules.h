#pragma once

// The state machine designer's rules: the texts and colours of the state
// table's cells, what each list choice and each time editor stores or
// refuses, and Insert State / Delete State with the renumbering of the
// transitions and of the menu lines that name a state. The window only
// shows these; the tests call them directly.

#include "ParameterRules.h"
#include "StateMachines.h"
#include "TimerRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px3 {

struct Work;

enum class StateField {
    C1,
    C1Status,
    C1Next,
    C2,
    C2Status,
    C2Next,
    TSet,
    Unit,
    TMin,
    TMax,
    Comment,
};

// 1 or 2 for the fields of C1 or C2; 0 for the others.
int stateFieldCondition(StateField f);
inline bool isStateTimeField(StateField f)
{
    return f == StateField::TSet || f == StateField::TMin || f == StateField::TMax;
}

// List texts: "---", "Tmr", "In1".."In16"; "ON", "OFF", "Ris.Edge",
// "Fal.Edge"; "OFF", "ON", "PLS". A code outside its list (a foreign file)
// is written as its number.
std::string stateConditionName(std::int32_t condition);
std::string stateStatusName(std::int32_t status, Language lang);
std::string stateOutputName(std::int32_t value);

// The name column: "1 (Rst)", "2 (Jmp)", "3" ...; the first two in red.
std::string stateRowName(int n);
CellColour stateRowColour(int n);

// Cell text of state n's field: the status only for an input condition,
// the next state ("5. State") only for a set condition, "---" otherwise;
// times in the unit's display form.
std::string stateCellText(const StateRecord &s, StateField f, Language lang);
// Red: a next state that is the state itself or no state at all (0, 49), a
// pulse unit, t.Min above 0, t.Max below the unit maximum, a code outside
// its list; blue: a next state other than the following one.
CellColour stateCellColour(const StateRecord &s, int n, StateField f);
// Status only with an input condition, Next only with a set condition.
bool stateFieldEditable(const StateRecord &s, StateField f);

// Output q (1..16) of a state: "OFF" grey, "ON" red, "PLS" blue.
std::string stateOutputText(const StateRecord &s, int q);
CellColour stateOutputColour(const StateRecord &s, int q);

// Choosing from the condition, status and next-state lists of C1 or C2
// (`which` 1 or 2): the index is stored, a next state as its number 1..48.
EditResult chooseStateCondition(StateRecord &s, int which, std::int32_t condition);
EditResult chooseStateStatus(StateRecord &s, int which, std::int32_t status);
EditResult chooseStateNext(StateRecord &s, int which, std::int32_t next);

// A double click on output q of state n: OFF -> ON -> PLS -> OFF (a value
// outside the three becomes OFF). State 1 is the reset state: message 139
// and nothing changes.
EditResult cycleStateOutput(StateRecord &s, int n, int q);

// Leaving the t.SET, t.Min or t.Max editor (digits read with the unit's
// mask): 9 for a minute or second of 60 or more; t.SET must lie in
// t.Min..t.Max (115); t.Min in 0..t.Max (116), raising t.SET with warning
// 119; t.Max in t.Min..unit maximum (117 + maximum + 118), lowering t.SET
// with warning 120.
EditResult enterStateTime(StateRecord &s, StateField f, std::int32_t digits);
EditResult enterStateTimeText(StateRecord &s, StateField f, std::string_view editText);
std::int32_t stateTime(const StateRecord &s, StateField f);

// A different unit resets t.SET and t.Min to 0 and t.Max to the unit maximum.
EditResult chooseStateUnit(StateRecord &s, std::int32_t unit);

// The Retentive radio group: item 0 "No", 1 "Yes".
EditResult chooseMachineRetentive(StateMachineBlock &block, int machine, int item);

// ---- Insert State / Delete State ------------------------------------------------

// Rows 1 (reset) and 2 (jump) stay; states 3..48 can be inserted or deleted.
inline constexpr int FirstMovableState = 3;
inline bool stateRowMovable(int row)
{
    return row >= FirstMovableState && row <= StateCount;
}

// The refusal of an insert at `row` (130: a set transition leads to the
// last state, which the insert drops) or of a delete (126: a set transition
// leads to the row's state); nothing when the command may go on.
std::optional<EditMessage> insertStateRefusal(const StateMachineBlock &block, int machine, int row);
std::optional<EditMessage> deleteStateRefusal(const StateMachineBlock &block, int machine, int row);

// The confirmation asked before the command (warning, Yes/No), in the
// language's own word order.
std::string insertStateQuestion(int row, Language lang);
std::string deleteStateQuestion(int row, Language lang);

// What a command did comes back as an edit's result: refused (the work
// unchanged, message 126 or 130) or stored, with the menu designer's
// reports in `further`, up to two per menu list (141 + list + 142/144 when
// numbers changed, 141 + list + 143/145 + number when some could not be).

// Insert State at `row`: states row..47 move down one place (state 48 is
// dropped), every next state >= row grows by one, a new default state takes
// the row, and the menu lines' "SmA; t.Set" (or "SmB; t.Set") numbers >= row
// grow by one; 49 cannot be stored and is reported. A next state of an
// unset condition that would pass 48 wraps to 1, as the defaults do.
EditResult insertState(Work &work, int machine, int row);
// Delete State at `row`: states row+1..48 move up one place, a new default
// state 48 leads to state 1, next states above row shrink by one, and menu
// numbers above row shrink by one; a menu number equal to row is reported.
EditResult deleteState(Work &work, int machine, int row);

// The menu line parameter types that name a state of machine A or B.
inline constexpr std::int32_t MenuTypeStateA = 4;
inline constexpr std::int32_t MenuTypeStateB = 5;

} // namespace px3
