#pragma once

// px3 xref: every operand the work uses and where, or one operand's uses.

#include "model/Work.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace px3cli {

// Prints the cross-reference (or only `operand`'s entry) and returns 0; an
// operand name that names no operand is a usage error (2, message on err).
int runXrefCommand(const px3::Work &work, const std::optional<std::string> &operand, px3::Language lang,
                   std::ostream &out, std::ostream &err);

} // namespace px3cli
