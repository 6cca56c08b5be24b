#pragma once

// The editing rules of the ladder grid that need no widget: the Shift line
// drawing, the contact and coil searches and the clearing of a block. Cells are
// grid positions: column 0..12 (2c-1 contact c, 2c link c, 11 coil, 12 line
// comment), row 1..256 = line; column 0 and row 0 are the fixed cells.

#include "model/Ladder.h"

#include <optional>

namespace px3 {

struct GridCell
{
    int column = 0;
    int row = 0;
    bool operator==(const GridCell &) const = default;
};

inline constexpr int CoilGridColumn = 11;
inline constexpr int CommentGridColumn = 12;

// One selection change with the line drawing mode on: the walk from p2 over p1
// to now becomes a chain of links. Empty contacts stepped into horizontally
// become Link contacts; the coil is never changed.
void drawLineStep(LadderDiagram &ladder, GridCell now, GridCell p1, GridCell p2);

// The next cell after `current` (reading order: contacts 1..5 of a line, then
// the next line, 256 wrapping to 1) whose contact has this kind and number; a
// sole match is found again from itself. Nothing when no cell matches.
std::optional<GridCell> findNextContact(const LadderDiagram &ladder, GridCell current, std::int32_t kind,
                                        std::int32_t number);
// The next line after the current row whose coil has this kind and number
// (the current line last), as its coil cell.
std::optional<GridCell> findNextCoil(const LadderDiagram &ladder, GridCell current, std::int32_t kind,
                                     std::int32_t number);

// The Delete key over the block of columns left..right, rows top..bottom:
// contacts emptied (their links kept), links 0, coils emptied, comments
// emptied; line numbers skipped.
void clearBlock(LadderDiagram &ladder, GridCell topLeft, GridCell bottomRight);

} // namespace px3
