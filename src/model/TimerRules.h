#pragma once

// The timer table's rules as the timer editor applies them: the time units
// (names, stored ranges, edit masks, display forms), the twelve modes with
// their names and descriptions, which cells differ from their defaults, and
// what leaving each editor stores or refuses.

#include "ParameterRules.h"
#include "Timers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace px3 {

struct TimeUnitInfo
{
    Bilingual name;              // as the Unit column and its list show it
    std::string_view editMask;   // of the in-place editor
    std::string_view formatText; // how other tables describe a value of the unit
    std::int32_t maximum;        // highest stored value
};

// Units 0..8. A unit outside that range (only a foreign file holds one) gets
// a description of its own: its number as name, five plain digits, 65535.
const TimeUnitInfo &timeUnitInfo(std::int32_t unit);
inline std::int32_t timeUnitMaximum(std::int32_t unit)
{
    return timeUnitInfo(unit).maximum;
}
std::string timeUnitName(std::int32_t unit, Language lang);

// How a time value is written: as the grid, the simulation panel and the
// printout write it, or as the controller's LCD shows it, where leading zeros
// are blanks (one for 1/100 s, two for 1/10 s, three for hours, four for the
// pulse units; Min:Sec and Hr:Min keep theirs).
enum class TimeForm { Digits, Lcd };

// A stored time: 12.34, 123.4, MM:SS, HH:MM, four digits, five digits for
// pulse units. A unit no editor offers writes the plain number; a value wider
// than its unit's form keeps its leading digits in front; a negative one (a
// foreign file) gets a minus sign in front.
std::string timeValueText(std::int32_t unit, std::int32_t value, TimeForm form = TimeForm::Digits);
// The same form with every digit a dash: what the tB columns show in modes
// that do not use tB ("--:--", "----", "-----").
std::string timeDashText(std::int32_t unit);

// The digits an editor of the unit shows for a stored value (Min:Sec 90 is
// 130), and the stored value of digits read from it: std::nullopt when the
// seconds or minutes are 60 or more ("Wrong time value...").
std::int64_t timeEditDigits(std::int32_t unit, std::int32_t value);
std::optional<std::int32_t> timeFromEditDigits(std::int32_t unit, std::int32_t digits);

// "A:ON delay" ... ; a mode outside 0..11 is named by its number.
std::string timerModeName(std::int32_t mode, Language lang);
std::string timerModeDescription(std::int32_t mode, Language lang);
// Modes I..L run a second time tB.
inline bool timerModeUsesTB(std::int32_t mode)
{
    return mode >= ModeI && mode <= ModeL;
}

enum class TimerField {
    Function,
    Retentive,
    TA,
    TB,
    Unit,
    TAMin,
    TAMax,
    TBMin,
    TBMax,
    LadderComment,
    LadderCommentShown,
    Comment,
};

inline bool isTimerTimeField(TimerField f)
{
    return f == TimerField::TA || f == TimerField::TB || f == TimerField::TAMin || f == TimerField::TAMax
           || f == TimerField::TBMin || f == TimerField::TBMax;
}
inline bool isTimerTBField(TimerField f)
{
    return f == TimerField::TB || f == TimerField::TBMin || f == TimerField::TBMax;
}

// The stored value of a time field.
std::int32_t timerTime(const TimerRecord &t, TimerField f);

// The cell text of a field in the timer grid (dashes for the tB fields of
// modes A..H, "No"/"Yes" for Retentive and LC, names for Function and Unit).
std::string timerCellText(const TimerRecord &t, TimerField f, Language lang);

// True when the cell is drawn in red: Retentive Yes, a pulse unit, a limit
// narrower than the unit allows (tB limits in modes I..L only), LC on.
bool timerFieldNonDefault(const TimerRecord &t, TimerField f);

// The tB fields can be edited in modes I..L only; the others always.
bool timerFieldEditable(const TimerRecord &t, TimerField f);

// A time with the limits the front-panel menu may set it within, as a
// timer's tA and tB and a state's t.SET keep them, and the messages their
// editors raise.
struct LimitedTime
{
    std::int32_t value = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};
enum class LimitedPart { Value, Minimum, Maximum };
struct LimitMessages
{
    int valueRange;   // the value outside minimum..maximum
    int minimumRange; // the minimum outside 0..maximum
    int maximumHead;  // the maximum outside minimum..unit maximum: head,
    int maximumTail;  // the unit maximum in display form, tail
    int raised;       // warning: a new minimum raised the value
    int lowered;      // warning: a new maximum lowered the value
};

// Leaving the editor of one part: the digits (in the unit's edit form) are
// converted, refused with 9 for a minute or second of 60 or more, checked
// against the part's range and stored; a new limit pulls the value in.
EditResult enterLimitedTime(LimitedTime &t, LimitedPart part, std::int32_t unit, std::int32_t digits,
                            const LimitMessages &messages);

// Leaving a time editor whose digits were read with maskedEntryValue: the
// value is converted from the unit's digit form, checked against its range
// and stored; a new limit that leaves tA or tB outside it pulls them in with
// a warning (79, 80, 83, 84). Refusals: 9 for a minute or second of 60 or
// more, 75/81 for tA/tB outside their limits, 76/82 for a minimum above its
// maximum, 77/85 + unit maximum + 78 for a maximum outside minimum..unit maximum.
EditResult enterTimerTime(TimerRecord &t, TimerField f, std::int32_t digits);
// The same from the editor's text, read with the unit's edit mask.
EditResult enterTimerTimeText(TimerRecord &t, TimerField f, std::string_view editText);

// Choosing a mode from the list stores it.
EditResult chooseTimerMode(TimerRecord &t, std::int32_t mode);
// Choosing a different unit sets it and resets tA, tB and both minima to 0
// and both maxima to the new unit's maximum; the same unit changes nothing.
EditResult chooseTimerUnit(TimerRecord &t, std::int32_t unit);

} // namespace px3
