#pragma once

// The tooltips of the ladder grid and its menus, in the work's language: a
// contact or coil cell names its operand, its kind, its mode or coil type and
// the operand's ladder comment; a link names its arms; a coil-type entry
// says what the coil does.

#include "model/Ladder.h"
#include "model/Operands.h"

#include <QString>
#include <QStringList>

namespace px3 {

struct Work;

// Empty for an empty cell.
QString contactToolTip(const Work &work, const ContactCell &cell, Language lang);
QString coilToolTip(const Work &work, const CoilCell &cell, Language lang);
// "Link: left, right, down"; empty for code 0 (no link) and codes outside 0..11.
QString linkToolTip(std::int32_t code, Language lang);
// What a coil of the kind does with the type ("Set, latch: ON while the line
// has power, and it stays ON until a RESET coil switches it off").
QString coilTypeToolTip(std::int32_t coilKind, std::int32_t type, Language lang);

} // namespace px3
