#pragma once

// The clock alarms' rules as their editors apply them: the weekly ON/OFF
// time entry, which cells can change, the yearly date-part lists, and the
// month and weekday names the editors and calendars write.

#include "Alarms.h"
#include "Operands.h"
#include "ParameterRules.h"

#include <string>
#include <string_view>

namespace px3 {

inline constexpr int MinutesPerDay = 1440;
// Years of the yearly alarms: stored as year - 2008, 1..91.
inline constexpr int AlarmFirstYear = 2009;
inline constexpr int AlarmLastYear = 2099;
inline constexpr int AlarmYearBase = 2008;

// "January".."December", "Monday".."Sunday"; empty out of range.
std::string_view monthName(int month, Language lang);
std::string_view weekdayName(int day, Language lang);

// The time cells' edit mask, HH:MM.
inline constexpr std::string_view AlarmTimeMask = "!99:99;0;0";
// "08:00": minutes after midnight as HH:MM.
std::string alarmTimeText(std::int32_t minutes);

enum class AlarmTimeField { On, Off };

// Leaving a time cell: the four digits read as HHMM; minutes of 60 or more
// and times of 24:00 and later are refused with message 9, otherwise the
// minutes after midnight are stored (23:59 is 1439).
EditResult enterAlarmTime(WeeklyAlarmChannelRecord &r, AlarmTimeField f, std::string_view editText);
// A time cell can be edited while its ON or OFF is enabled.
bool alarmTimeEditable(const WeeklyAlarmChannelRecord &r, AlarmTimeField f);
// A weekday flips only while the channel has an ON or an OFF time enabled.
bool alarmDaysEditable(const WeeklyAlarmChannelRecord &r);
EditResult toggleAlarmDay(WeeklyAlarmChannelRecord &r, int day);
// The ON and OFF cells flip the time's enable flag.
EditResult toggleAlarmEnabled(WeeklyAlarmChannelRecord &r, AlarmTimeField f);
// The LCD Prog. cell of either alarm kind flips whether the panel may change it.
EditResult toggleAlarmLcdProg(WeeklyAlarmChannelRecord &r);
EditResult toggleAlarmLcdProg(YearlyAlarmChannelRecord &r);

// The yearly date parts' lists: "------" (0), then days 1..31, months by
// name, or the years 2009..2099; a stored index selects the item.
enum class DatePart { Day, Month, Year };
int datePartItemCount(DatePart part);
std::string datePartText(DatePart part, std::int32_t index, Language lang);
// Choosing item `index` of the list stores it.
EditResult chooseDatePart(YearlyAlarmChannelRecord &r, bool on, DatePart part, int index);
std::int32_t datePart(const YearlyAlarmChannelRecord &r, bool on, DatePart part);

} // namespace px3
