#pragma once

// The ladder diagram pages: 24 lines a page, every cell's picture of the
// work's symbol set drawn as vectors, operand labels, ladder comments, the
// line comments and the left power rail.

#include "model/Work.h"

namespace px3 {

class PrintSession;

inline constexpr int LadderLinesPerPage = 24;

// Lines startRow .. endRow (1..256, startRow <= endRow), starting on the
// current page of a running job and starting a new page for every further 24 lines.
void PrintLadderDiagram(PrintSession &session, const Work &work, int startRow, int endRow);

// How many pages that takes.
int ladderPageCount(int startRow, int endRow);

} // namespace px3
