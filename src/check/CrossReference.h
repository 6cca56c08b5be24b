#pragma once

// The cross-reference of a work: every operand it uses and every place that
// names it (ladder contacts and coils, the timer and counter comparator
// tables, run-time screens, SET menu lines, state machines), with the two
// marks a technician looks for first: a coil driven from more than one line
// and a contact nothing drives.

#include "model/Work.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px3 {

// An operand as the ladder names it. SmAIn/SmBIn coils share their kind code
// with the SmAQ/SmBQ contacts, so `machineInput` tells them apart.
struct OperandId
{
    std::int32_t kind = 0;
    std::int32_t number = 0;
    bool machineInput = false;

    std::string name() const; // DQ3, PowerONRst, SmAEn, SmAQ2
    auto operator<=>(const OperandId &) const = default;
};

// An operand name as the grid writes it (case ignored); nothing for a name
// that is no operand.
std::optional<OperandId> parseOperandName(std::string_view name);

enum class XrefPlace { Contact, Coil, Table, Screen, MenuLine, StateMachine };

// The tables that name another operand than their own record.
enum class XrefTable { Timers, CounterComparators };

// What a state machine's state does with an operand.
enum class XrefStateUse { Condition, Output, Unit };

// One place naming an operand. The fields used depend on the place:
// Contact: line, column 1..5, detail = contact mode;
// Coil: line, detail = coil type;
// Table: table, record (1-based), detail = the record's field (see text);
// Screen: record = screen 1..32, sub = sub-screen 1..4, detail = parameter
//   type, or -1 for the backlight;
// MenuLine: record = level 1..3, sub = line 1..32, detail = parameter type;
// StateMachine: record = machine (MachineA/B), sub = state 1..48, stateUse.
struct XrefUse
{
    XrefPlace place = XrefPlace::Contact;
    int line = 0;
    int column = 0;
    XrefTable table = XrefTable::Timers;
    int record = 0;
    int sub = 0;
    int detail = 0;
    XrefStateUse stateUse = XrefStateUse::Condition;
    bool operator==(const XrefUse &) const = default;
};

struct XrefEntry
{
    OperandId operand;
    std::vector<XrefUse> uses; // ladder first (by line, column), then the rest
    // The same coil (kind, number and coil type) on more than one line.
    bool multipleDrivers = false;
    // Read by a contact while no coil drives it (outputs, auxiliaries, timers
    // and counters only: inputs, flags and comparators are driven by the device).
    bool neverDriven = false;
};

// Entries in operand order (kind code, machine inputs after the outputs of
// the same code, number). Only operands with at least one use are listed.
std::vector<XrefEntry> crossReference(const Work &work);

// One line describing where a use of `operand` is: "line 12, column 3,
// contact, normally closed", "screen 5.2, Tmr; tA", "state machine A, state 7,
// output ON".
std::string xrefUseText(const OperandId &operand, const XrefUse &use, Language lang);

// The marks of an entry, joined by "; " (empty when unmarked).
std::string xrefMarksText(const XrefEntry &entry, Language lang);

} // namespace px3
