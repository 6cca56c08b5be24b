#pragma once

// Texts are stored in the work as single bytes of Windows code page 1254
// (Turkish); the rest of the program speaks UTF-8. These convert at the edges.

#include <string>
#include <string_view>

namespace px3 {

std::string cp1254ToUtf8(std::string_view cp1254);

// Characters that code page 1254 cannot hold become '?'.
std::string utf8ToCp1254(std::string_view utf8);

// Number of characters (code points) of a UTF-8 text, which is the number of
// bytes it takes in code page 1254.
std::size_t utf8Length(std::string_view utf8);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string &out, char32_t codePoint);

// Decodes the code point at s[i] and moves i past it; malformed input yields
// U+FFFD and advances one byte.
char32_t nextCodePoint(std::string_view s, std::size_t &i);

// The text with control characters (C0, DEL, C1) and malformed bytes written
// as \xNN, for printing untrusted text on a terminal.
std::string escapeControls(std::string_view text);

} // namespace px3
