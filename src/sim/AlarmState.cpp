#include "AlarmState.h"

#include <cstdint>

namespace px3 {

namespace {

constexpr std::int64_t MinutesPerDay = 1440;
constexpr std::int64_t MinutesPerWeek = 7 * MinutesPerDay;

// How recently an event at minute-of-week e happened, seen from minute t:
// the largest value (a full week) for an event at t itself; an event later
// in the week than t happened in the previous week.
std::int64_t recency(std::int64_t t, std::int64_t e)
{
    std::int64_t ago = (t - e) % MinutesPerWeek;
    if (ago < 0)
        ago += MinutesPerWeek;
    return MinutesPerWeek - ago;
}

} // namespace

bool WeeklyAlarmState(const Work &work, int minute, int day, int n)
{
    if (n < 1 || n > AlarmCount)
        return false;
    // 64-bit: stored times come from the file unchecked.
    const std::int64_t t = (static_cast<std::int64_t>(day) - 1) * MinutesPerDay + minute;
    std::int64_t lastOn = -1;
    std::int64_t lastOff = -1;
    for (int d = 1; d <= WeekDayCount; ++d) {
        for (const WeeklyAlarmRecord &ch : work.weeklyAlarms[static_cast<std::size_t>(n - 1)]) {
            if (ch.Days(d) != 1)
                continue;
            const std::int64_t dayStart = (d - 1) * MinutesPerDay;
            if (ch.OffEnabled() == 1) {
                const std::int64_t r = recency(t, dayStart + ch.OffTime());
                if (r >= lastOff)
                    lastOff = r;
            }
            if (ch.OnEnabled() == 1) {
                const std::int64_t r = recency(t, dayStart + ch.OnTime());
                if (r >= lastOn)
                    lastOn = r;
            }
        }
    }
    if (lastOff == -1)
        return lastOn != -1;
    return lastOn > lastOff;
}

bool YearlyAlarmState(const Work &work, int n, int yearIndex, int month, int day)
{
    if (n < 1 || n > AlarmCount)
        return false;
    const YearlyAlarmRecord &ch = work.yearlyAlarms[static_cast<std::size_t>(n - 1)][0];
    const auto date = [](std::int64_t y, std::int64_t m, std::int64_t d) { return y * 10000 + m * 100 + d; };
    const std::int64_t onDate = date(ch.OnYear(), ch.OnMonth(), ch.OnDay());
    const std::int64_t offDate = date(ch.OffYear(), ch.OffMonth(), ch.OffDay());
    // Open parts of the stored date take no part in the comparison.
    const std::int64_t onNow = date(ch.OnYear() ? yearIndex : 0, ch.OnMonth() ? month : 0, ch.OnDay() ? day : 0);
    const std::int64_t offNow = date(ch.OffYear() ? yearIndex : 0, ch.OffMonth() ? month : 0, ch.OffDay() ? day : 0);
    return onDate != 0 && onNow >= onDate && !(offDate != 0 && offNow > offDate);
}

} // namespace px3
