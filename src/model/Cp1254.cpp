/*
 * Converts text between the single-byte cp1254 code page kept in records and UTF-8, and it also
 * counts and escapes UTF-8. Bytes below 0x80 pass through unchanged in both directions. The high
 * half is looked up in HighHalf one way and in a reverse map built from it the other way.
 * nextCodePoint is the shared decoder: each caller steps an index through the text with it, and
 * each malformed byte becomes U+FFFD.
 */
#include "Cp1254.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace px3 {

namespace {

// Unicode code points of bytes 0x80..0xFF; 0 marks a byte the code page leaves undefined.
constexpr std::array<char32_t, 128> HighHalf = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x0000, 0x0000,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x0000, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,};

} // namespace

// Encodes one code point in 1 to 4 bytes by range; e.g. 0xE9 is below 0x800, so it becomes 0xC3
// (0xC0 | 0xE9 >> 6) and then 0xA9 (0x80 | 0xE9 & 0x3F).
void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the sequence that starts at s[i] and moves i past it; i must be below s.size(). A bad
// lead byte, or a missing or wrong continuation byte, yields U+FFFD and advances i by one byte
// only, so the next byte is tried afresh as a lead.
char32_t nextCodePoint(std::string_view s, std::size_t &i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) -> int {
        // Gives the low six bits of the k-th byte after the lead, or -1 when that byte is past the
        // end or not of the form 10xxxxxx.
        if (i + k >= s.size())
            return -1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int n = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        n = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= n; ++k) {
        const int c = cont(k);
        if (c < 0) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | static_cast<char32_t>(c);
    }
    i += n + 1;
    return cp;
}

namespace {

const std::unordered_map<char32_t, char> &reverseTable()
{
    // Built once on first use. Bytes marked 0 in HighHalf are left out, so no code point maps back
    // to an undefined byte.
    static const std::unordered_map<char32_t, char> table = [] {
        std::unordered_map<char32_t, char> t;
        for (int b = 0; b < 128; ++b)
            if (HighHalf[b] != 0)
                t.emplace(HighHalf[b], static_cast<char>(0x80 + b));
        return t;
    }();
    return table;
}

} // namespace

std::string cp1254ToUtf8(std::string_view cp1254)
{
    std::string out;
    // This is only a hint, since a high byte can expand to three UTF-8 bytes.
    out.reserve(cp1254.size() * 2);
    for (char ch : cp1254) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else
            appendUtf8(out, HighHalf[b - 0x80] != 0 ? HighHalf[b - 0x80] : 0xFFFD);
    }
    return out;
}

std::string utf8ToCp1254(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    const auto &rev = reverseTable();
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, i);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto it = rev.find(cp);
        // Any code point with no cp1254 byte is stored as '?', and so is the U+FFFD that
        // nextCodePoint returns for malformed input.
        out += it != rev.end() ? it->second : '?';
    }
    return out;
}

std::size_t utf8Length(std::string_view utf8)
{
    std::size_t n = 0;
    // Counts code points, with each malformed byte counting as one.
    for (std::size_t i = 0; i < utf8.size();) {
        nextCodePoint(utf8, i);
        ++n;
    }
    return n;
}

std::string escapeControls(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t cp = nextCodePoint(text, i);
        // A U+FFFD counts as malformed unless the bytes consumed are exactly that literal, so a
        // real replacement character in the text is kept.
        const bool malformed = cp == 0xFFFD && text.substr(start, i - start) != "\xEF\xBF\xBD";
        // C0 controls, DEL and 0x80..0x9F are written as \x plus two hex digits per byte; e.g. a
        // tab (0x09) becomes \x09.
        if (malformed || cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            // Every byte of it, so that nothing a terminal acts on gets through.
            for (std::size_t k = start; k < i; ++k) {
                const auto b = static_cast<unsigned char>(text[k]);
                out += "\\x";
                out += Hex[b >> 4];
                out += Hex[b & 0xF];
            }
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

} // namespace px3
