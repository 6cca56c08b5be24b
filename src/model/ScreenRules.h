#pragma once

// The run-time screen editor's rules: which sub-screens take part in a
// screen's cycle, how typed lines, parameters, positions and times are
// stored, the cell texts of the sub-screen grid and the preview of a
// sub-screen. Screens are numbered 0 (welcome) .. 32, sub-screens 1..4.

#include "Lcd.h"
#include "ParameterRules.h"
#include "Work.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace px3 {

inline constexpr std::string_view ScreenDurationMask = "!999;0;0";
inline constexpr std::string_view ScreenLoopsMask = "!999;0;0";
inline constexpr std::string_view FlashTimeMask = "!9.9;0;0";
inline constexpr std::int32_t ScreenDurationMaximum = 240;
inline constexpr std::int32_t ScreenLoopsMaximum = 250;

enum class SubScreenField {
    Active,
    Line1,
    Line2,
    Parameter,
    ParameterNo,
    Row,
    Column,
    Duration,
    BackLight,
    Comment,
};

using Screen = std::array<SubScreenRecord, SubScreenCount>;

// How many numbers the type's list offers: 32 (timers, counters, counter
// comparators), 2 (PTC), 4 (analog inputs), 16 (analog comparators), 0 for
// the types without a number.
int screenParameterNumberCount(std::int32_t type);

// The placeholder of a stored sub-screen's value.
std::string screenPlaceholder(const Work &w, const SubScreenRecord &sub);

// "OFF", "ON", "Flashing", "Aux48"; the I/O screen's list has no Flashing.
inline constexpr int BackLightCount = 4;
std::string_view backLightText(std::int32_t backLight, Language lang);
inline constexpr int IOScreenBackLightCount = 3;
std::string_view ioScreenBackLightText(std::int32_t backLight, Language lang);

std::string subScreenCellText(const Work &w, int screen, int sub, SubScreenField f, Language lang);
// Red: an active sub-screen's Active cell, a backlight other than ON.
bool subScreenFieldRed(const Work &w, int screen, int sub, SubScreenField f);
// What a double click may edit: the welcome screen takes no parameter and no
// backlight; a value's number and position only when it has them.
bool subScreenFieldEditable(const Work &w, int screen, int sub, SubScreenField f);

// A sub-screen joins the cycle only after the one before it; switching one
// off switches off those after it; sub-screen 1 always stays on.
EditResult toggleSubScreenActive(Screen &screen, int sub);
// The number of sub-screens in the cycle: active ones counted from 1 on.
int activeSubScreenCount(const Screen &screen);

// A line box shows what it will store: every double quote typed is the
// degree sign. UTF-8 in, UTF-8 out.
std::string withDegreeSigns(std::string_view utf8);
// Stores line 1 or 2 (degree signs in place of double quotes).
EditResult enterScreenLine(SubScreenRecord &sub, int line, std::string_view utf8);

// List choices. A type other than the stored one starts at number 1. After
// the type, number, row or column is stored, a value at row 2 that would run
// past column 16 is moved left so that it ends there.
EditResult chooseScreenParameterType(Work &w, int screen, int sub, std::int32_t type);
EditResult chooseScreenParameterNo(Work &w, int screen, int sub, std::int32_t number);
EditResult chooseScreenRow(Work &w, int screen, int sub, std::int32_t row);
EditResult chooseScreenColumn(Work &w, int screen, int sub, std::int32_t column);
EditResult chooseScreenBackLight(SubScreenRecord &sub, std::int32_t backLight);

// 1..240 seconds, else 87.
EditResult enterScreenDuration(SubScreenRecord &sub, std::string_view editText);
// Sub-screen 1's loops: 1..250, else 99.
EditResult enterScreenLoops(Screen &screen, std::string_view editText);
// Tenths of a second, 2..20, else 95; `on` picks the ON or the OFF phase.
EditResult enterFlashTime(ScreenSettings &s, bool on, std::string_view editText);
EditResult chooseIOScreenBackLight(ScreenSettings &s, std::int32_t backLight);
// The ladder comment of the coil Scrn sits in sub-screen 1.
EditResult chooseScreenLadderCommentShown(Screen &screen, bool shown);

// Loops times the durations of the sub-screens in the cycle, in seconds.
std::int64_t screenTotalSeconds(const Screen &screen);
// "01:10": minutes two digits at least, then seconds.
std::string minutesSecondsText(std::int64_t seconds);
// "Total Duration: 01:10 min:sec".
std::string screenTotalText(const Screen &screen, Language lang);

// "Screen No: 5  -  Scr5", or "Welcome Screen".
std::string screenTitle(int screen, Language lang);
// "Screen No: 5    -    2. Sub Screen".
std::string subScreenTitle(int screen, int sub, Language lang);

// The preview of a sub-screen: its lines with the value's placeholder over
// them, and the positions the placeholder covers.
struct LcdPreview
{
    LcdBuffer text{};
    std::bitset<LcdPositions> marked;
};
LcdPreview subScreenPreview(const Work &w, int screen, int sub);
// The same for a record not (yet) in the work: a line still being typed.
LcdPreview subScreenPreview(const Work &w, const SubScreenRecord &sub);

} // namespace px3
