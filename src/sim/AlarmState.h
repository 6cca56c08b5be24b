#pragma once

// The state of a clock alarm at a given time: the simulation's RTCWA/RTCYA
// contacts and the alarm editors' calendars both ask here.

#include "model/Work.h"

namespace px3 {

// Weekly alarm n (1..8) at `minute` (0..1439) of weekday `day` (1 Monday ..
// 7 Sunday): the alarm follows its most recent ON or OFF event over the
// week, the events of all four channels together; an ON and an OFF at the
// same minute give OFF. An alarm number out of range is OFF.
bool WeeklyAlarmState(const Work &work, int minute, int day, int n);

// Yearly alarm n (1..8), channel 1, on the date yearIndex (year - 2008),
// month, day. A date part stored as 0 matches every value in its place.
bool YearlyAlarmState(const Work &work, int n, int yearIndex, int month, int day);

} // namespace px3
