#pragma once

// The controller's two-line LCD as the tool sees it: 32 character positions
// (row 1 is 0..15, row 2 16..31), the byte each code page 1254 character
// becomes on the display, the character the display then shows, and the
// placeholders the editors put where a screen or menu line shows a value.

#include "Bytes.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace px3 {

struct Work;

inline constexpr int LcdColumns = 16;
inline constexpr int LcdPositions = 32;
inline constexpr char DegreeSign = '\xB0'; // code page 1254

// 32 characters of code page 1254.
using LcdBuffer = std::array<char, LcdPositions>;

// Line 1 at positions 0..15 and line 2 at 16..31, blanks behind each; what
// a line holds beyond 16 characters is not shown.
LcdBuffer lcdLines(std::string_view line1, std::string_view line2);

// Writes `value` over the buffer from position (row - 1) * 16 + column - 1
// on, as the controller writes a live value: row 1 runs on into row 2 and
// what falls past position 32 (or before position 1) is dropped. Returns the
// positions written.
std::bitset<LcdPositions> placeOnLcd(LcdBuffer &buffer, std::int32_t row, std::int32_t column,
                                     std::string_view value);

// The display byte of one code page 1254 character: the Turkish letters to
// the display's own characters (custom ones at 0..7, ö and the degree sign
// from its character ROM, İ as i), other printable ASCII unchanged, every
// other byte a blank.
Byte lcdCharacterCode(char cp1254);
// 16 display bytes of a line, padded with blanks: what the image carries.
std::array<Byte, LcdColumns> lcdText(std::string_view cp1254);

// The character the display draws for a display byte (U+0020 for a blank).
char32_t lcdGlyph(Byte code);
// False when the display cannot show the character as typed: it turns into
// a blank or into another sign of the character ROM (\ ~ DEL, symbols outside
// ASCII). Turkish letters it shows in a close form (İ as i, Ü as ü) count
// as shown.
bool lcdShows(char cp1254);

// The placeholder of a run-time screen value: "#####", the timer's unit
// format, "###°C", "##:##:##", "##/##/####"; empty for type 0 and unknown
// types. Types and numbers as the screens store them.
std::string screenPlaceholder(const Work &work, std::int32_t type, std::int32_t number);
// The placeholder of a menu line's value: the timer's or state's unit format,
// "#####", the comparator's preset or hysteresis format, "###", "####".
std::string menuPlaceholder(const Work &work, std::int32_t type, std::int32_t number);

// The column that keeps a value on the display: at row 2 a value of
// `length` characters starting past 17 - length would be cut off, so it
// starts there; anywhere else the column stays.
std::int32_t columnWithinDisplay(std::int32_t row, std::int32_t column, std::size_t length);

} // namespace px3
