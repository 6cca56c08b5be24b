#pragma once

// px3 check: the syntax check as Simulation and Download run it, then the
// warnings list.

#include "model/Work.h"

#include <iosfwd>

namespace px3cli {

// Prints the first syntax fault (its message text, then the cell for a wiring
// fault) and returns 1, or prints the warnings list and returns 0.
int runCheckCommand(const px3::Work &work, px3::Language lang, std::ostream &out);

} // namespace px3cli
