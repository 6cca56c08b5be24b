#pragma once

// The Ladder Comment (LC) a contact or coil cell shows: every operand table
// carries one per operand with its show flag; this finds the record of an
// operand so the grid and the printout read the same place.

#include "Work.h"

#include <cstdint>
#include <optional>
#include <string>

namespace px3 {

// The operand's ladder comment (code page 1254) when its LC flag is 1;
// nothing for an operand without one (Link, Inverter, empty, out of range).
// Alarms show the comment of their channel 1, screens that of sub-screen 1.
// With Any, the comment whether its flag shows it or not (nothing when it is
// empty): what a cell's tooltip tells.
enum class LadderCommentFilter { Shown, Any };
std::optional<std::string> contactLadderComment(const Work &w, std::int32_t kind, std::int32_t number,
                                                LadderCommentFilter filter = LadderCommentFilter::Shown);
std::optional<std::string> coilLadderComment(const Work &w, std::int32_t kind, std::int32_t number,
                                             LadderCommentFilter filter = LadderCommentFilter::Shown);

} // namespace px3
