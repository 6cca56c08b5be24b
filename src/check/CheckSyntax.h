#pragma once

// The syntax check that guards simulation and download: fourteen rules tested
// in a fixed order; the first one that fails is the one reported.

#include "model/Messages.h"
#include "model/Work.h"

#include <functional>
#include <optional>
#include <string>

namespace px3 {

// A cell of the ladder grid: row = line 1..256, grid column 1..11 (contact
// column c is 2c - 1, link column c is 2c, the coil is 11).
struct FaultCell
{
    int line = 0;
    int gridColumn = 0;
    bool operator==(const FaultCell &) const = default;
};

constexpr int contactGridColumn(int column)
{
    return 2 * column - 1;
}
constexpr int linkGridColumn(int column)
{
    return 2 * column;
}
inline constexpr int coilGridColumn = 11;

struct SyntaxFault
{
    int rule = 0;                 // 1..14
    int messageNumber = 0;        // 2, 4, 5 (wiring), 35, 56, 57 (coil usage), 185 (LCD formats)
    int kind = MsgError;          // MsgWarning for rule 14
    std::optional<FaultCell> cell; // wiring faults only: the cell the grid selects
    std::string operand;          // coil usage faults: "DQ3", "Tmr5", "SmAEn", ...
    int input = -1;               // rules 9 and 10: the timer or counter input 0..2

    // The text the dialog shows, composed in `lang`.
    std::string text(Language lang) const;
};

// The first fault of the work in rule order, or nothing when it passes. Pure.
std::optional<SyntaxFault> findSyntaxFault(const Work &work);

// What the Simulation button and Download run. On a fault: selects the faulty
// cell first (wiring faults, through `selectCell`, which also repaints), then
// shows the one message in the dialogs' language and returns false. Returns
// true, showing nothing, when the work passes.
bool CheckSyntax(const Work &work, Dialogs &dialogs, const std::function<void(const FaultCell &)> &selectCell = {});

} // namespace px3
