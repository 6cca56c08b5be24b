#pragma once

// The rules of the plain bit operands' tables (discrete inputs and outputs,
// auxiliaries, F keys, system, configuration and special password flags) as
// their editors apply them: filter times, passwords, the 0/1 settings and the
// LC cell of the filtered inputs.

#include "IoTables.h"
#include "ParameterRules.h"

#include <string>
#include <string_view>

namespace px3 {

// Filter times are hundredths of a second, 0.00 .. 2.50 s.
inline constexpr int MaxFilterTime = 250;
// The filter cells' edit mask: one digit, a point and two digits.
inline constexpr std::string_view FilterTimeMask = "9.99;0;0";

// "0.05", "0.25", "2.50": a stored filter byte as the grid writes it.
std::string filterTimeText(int hundredths);

enum class FilterField { FtON, FtOFF };

// Leaving a filter cell: the box's text read with FilterTimeMask (blanks are
// zeros, so "1 5" is 1.05 s); above 2.50 s it is refused with message 68.
EditResult enterFilterTime(FilteredInputRecord &r, FilterField f, std::string_view editText);

// The LC cell of an input or key flips, either way, only while the record
// has a ladder comment to show.
EditResult toggleFilteredInputLc(FilteredInputRecord &r);

// Retentive (auxiliaries) and Value (configuration flags) flip without condition.
EditResult toggleFlagSetting(FlagNoteRecord &r);
// "OFF"/"ON" of a configuration flag's power-on value, the same in both languages.
std::string_view flagValueText(std::int32_t value);

// A typed password as it is stored: blanks become '0', it is padded on the
// left with '0' to four characters, and upper-cased ("b" gives "000B").
std::string normalizedPassword(std::string_view typed);
// What the password box shows while typing: the normalized text, its last
// four characters when a fifth is typed ("000B" then "c" shows "00BC").
std::string passwordBoxText(std::string_view typed);
// The characters of a normalized password outside 0..9 and A..F.
int passwordBadCharacters(std::string_view typed);
// Leaving the password box: the normalized text is stored when it is all
// hexadecimal; otherwise it is refused with message 108, repeated once per
// offending character, and the record keeps its password. A text longer
// than four characters is refused with it once.
EditResult enterPassword(PasswordFlagRecord &r, std::string_view typed);
// Red in the grid: a password holding any character other than '0'.
bool passwordNonDefault(const PasswordFlagRecord &r);

// The system flags shown (records 1..7, named by systemFlagName); the
// records after them are kept untouched.
inline constexpr int ShownSystemFlagCount = 7;

// The clock's daylight-saving modes (messages 240, 241) and time zones
// (messages 237, 238, 239, 245, 246) by stored index.
inline constexpr int DaylightSavingModeCount = 2;
inline constexpr int TimeZoneCount = 5;
int daylightSavingMessage(int index);
int timeZoneMessage(int index);

} // namespace px3
