#pragma once

// Older work versions: the Ver 1.1 import and the check behind Save As Ver. 2.2.

#include "model/Operands.h"
#include "model/Work.h"

#include <span>
#include <string>

namespace px3 {

// Imports a 25760-byte Ver 1.1 file into `work`, which the caller has reset to
// a new work. False when the file is damaged or foreign (message 66); the work
// then stays the new work.
bool importVer11(std::span<const Byte> file, Work &work);

// What the work uses that a version 514 file cannot hold, as the text shown
// after message 244 (empty when the work fits).
std::string CheckVer2_3(const Work &work, Language lang);

} // namespace px3
