/*
 * Builds and reads a 32-position picture of the controller's LCD: lcdLines and placeOnLcd fill an
 * LcdBuffer of code page 1254 text, lcdCharacterCode and lcdText turn that text into display
 * bytes, lcdGlyph turns a display byte into the character drawn, and lcdShows judges from the
 * display byte whether a typed character survives. screenPlaceholder and menuPlaceholder read
 * units and decimal formats from the Work tables to give the '#' pattern an editor shows in place
 * of a live value; a number outside its table falls back to format 0.
 */
#include "Lcd.h"

#include "TimerRules.h"
#include "Work.h"

#include <algorithm>

namespace px3 {

namespace {

bool inRange(std::int32_t n, int count)
{
    return n >= 1 && n <= count;
}

std::string timerFormat(const Work &w, std::int32_t n)
{
    // A timer number outside 1..TimerCount takes the format of unit 0.
    return std::string(timeUnitInfo(inRange(n, TimerCount) ? w.timers[std::size_t(n - 1)].Unit() : 0).formatText);
}

// Analog values in the LCD format 0, 1 or 2 decimals.
std::string decimalFormat(std::int32_t format, int digits)
{
    // The width is always digits + 1: with 4 digits, format 1 gives "###.#", format 2 "##.##", and
    // format 0 or any other value "#####".
    std::string s(std::size_t(digits), '#');
    if (format == 1 || format == 2)
        s.insert(s.size() - std::size_t(format), ".");
    else
        s += '#';
    return s;
}

} // namespace

LcdBuffer lcdLines(std::string_view line1, std::string_view line2)
{
    LcdBuffer b;
    b.fill(' ');
    // Copying at most 16 characters cuts a longer line, and the blanks from fill stay behind a
    // shorter one.
    std::copy_n(line1.begin(), std::min<std::size_t>(line1.size(), LcdColumns), b.begin());
    std::copy_n(line2.begin(), std::min<std::size_t>(line2.size(), LcdColumns), b.begin() + LcdColumns);
    return b;
}

std::bitset<LcdPositions> placeOnLcd(LcdBuffer &buffer, std::int32_t row, std::int32_t column,
                                     std::string_view value)
{
    std::bitset<LcdPositions> written;
    // 64-bit arithmetic keeps extreme row or column values from overflowing; row 2, column 5 gives
    // 16 + 4 = 20.
    const std::int64_t at = (std::int64_t(row) - 1) * LcdColumns + column - 1;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::int64_t p = at + std::int64_t(i);
        // Each position is checked on its own, so a value starting before position 0 still writes
        // the part that falls on the display.
        if (p >= 0 && p < LcdPositions) {
            buffer[std::size_t(p)] = value[i];
            written.set(std::size_t(p));
        }
    }
    return written;
}

Byte lcdCharacterCode(char cp1254)
{
    const Byte c = static_cast<Byte>(cp1254);
    switch (c) {
    case 0xB0: return 0xDF; // degree sign
    case 0xC7: return 0x04; // Ç
    case 0xD0: return 0x00; // Ğ
    case 0xD6: case 0xF6: return 0xEF; // Ö ö
    case 0xDC: case 0xFC: return 0x07; // Ü ü
    case 0xDD: return 0x69; // İ
    case 0xDE: return 0x02; // Ş
    case 0xE7: return 0x05; // ç
    case 0xF0: return 0x01; // ğ
    case 0xFD: return 0x06; // ı
    case 0xFE: return 0x03; // ş
    // Bytes below 0x20 and unlisted bytes from 0x80 up become a blank.
    default: return c < 0x20 || c >= 0x80 ? Byte(0x20) : c;
    }
}

std::array<Byte, LcdColumns> lcdText(std::string_view cp1254)
{
    std::array<Byte, LcdColumns> out;
    out.fill(0x20);
    const std::size_t n = std::min<std::size_t>(cp1254.size(), out.size());
    for (std::size_t i = 0; i < n; ++i)
        out[i] = lcdCharacterCode(cp1254[i]);
    return out;
}

char32_t lcdGlyph(Byte code)
{
    // The custom characters the controller loads, then the character ROM.
    static constexpr char32_t Custom[8] = {U'Ğ', U'ğ', U'Ş', U'ş', U'Ç', U'ç', U'ı', U'ü'};
    // Codes 0..7 index the custom table directly.
    if (code < 8)
        return Custom[code];
    switch (code) {
    case 0x5C: return U'¥';
    case 0x7E: return U'→';
    case 0x7F: return U'←';
    case 0xDF: return U'°';
    case 0xEF: return U'ö';
    // Codes outside 0x20..0x7E that are not listed draw as a blank.
    default: return code >= 0x20 && code < 0x7F ? char32_t(code) : U' ';
    }
}

bool lcdShows(char cp1254)
{
    const Byte c = static_cast<Byte>(cp1254);
    // A blank maps to 0x20 too, so it has to be accepted before the blank test below.
    if (c == ' ')
        return true;
    const Byte code = lcdCharacterCode(cp1254);
    // True only when both the typed byte and its code are 0x80 or above: 0xB0 gives 0xDF and
    // passes, '~' gives 0x7E from a byte below 0x80 and fails, and an unlisted upper byte gives
    // 0x20 and fails.
    if (code == 0x20 || code == 0x5C || code >= 0x7E)
        return code >= 0x80 && c >= 0x80; // ö and the degree sign come from the ROM
    return true;
}

std::string screenPlaceholder(const Work &w, std::int32_t type, std::int32_t n)
{
    // Screen types 1..5 all take the timer unit's format.
    if (type >= 1 && type <= 5)
        return timerFormat(w, n);
    if (type >= 6 && type <= 15)
        return "#####";
    switch (type) {
    case 16:
        return std::string("###") + DegreeSign + "C";
    case 17:
        return decimalFormat(inRange(n, AnalogInputCount) ? w.analogInputs[std::size_t(n - 1)].LcdFormat() : 0, 4);
    case 18:
        return decimalFormat(
            inRange(n, AnalogComparatorCount) ? w.analogComparators[std::size_t(n - 1)].PresetLcdFormat() : 0, 4);
    case 19:
        return "##:##:##";
    case 20:
        return "##/##/####";
    default:
        return {};
    }
}

std::string menuPlaceholder(const Work &w, std::int32_t type, std::int32_t n)
{
    switch (type) {
    case 0:
    case 1:
        return timerFormat(w, n);
    case 2:
    case 3:
    case 9:
        return "#####";
    case 4:
    case 5: {
        const int machine = type == 4 ? MachineA : MachineB;
        // The state's own time unit picks the format, unit 0 when the state number is outside
        // 1..StateCount.
        const std::int32_t unit = inRange(n, StateCount) ? w.stateMachines.state(machine, n).Unit() : 0;
        return std::string(timeUnitInfo(unit).formatText);
    }
    case 6:
        return decimalFormat(
            inRange(n, AnalogComparatorCount) ? w.analogComparators[std::size_t(n - 1)].PresetLcdFormat() : 0, 4);
    case 7:
        return decimalFormat(
            inRange(n, AnalogComparatorCount) ? w.analogComparators[std::size_t(n - 1)].HysteresisLcdFormat() : 0, 3);
    case 8:
        return "###";
    case 10:
        return decimalFormat(inRange(n, AnalogInputCount) ? w.analogInputs[std::size_t(n - 1)].LcdFormat() : 0, 4);
    case 11:
        return "####";
    default:
        return {};
    }
}

std::int32_t columnWithinDisplay(std::int32_t row, std::int32_t column, std::size_t length)
{
    const std::int64_t last = std::int64_t(column) + std::int64_t(length) - 1;
    // Row 2, column 14, length 5 ends at 18, past 16, so it starts at 16 + 1 - 5 = 12; a length
    // over 16 starts at 1. Row 1 is left alone because it runs on into row 2.
    if (row == 2 && length > 0 && last > LcdColumns)
        return std::int32_t(LcdColumns + 1 - std::int64_t(std::min<std::size_t>(length, LcdColumns)));
    return column;
}

} // namespace px3
