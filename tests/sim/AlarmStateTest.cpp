// The clock alarms at chosen minutes and dates.

#include "sim/AlarmState.h"

#include <gtest/gtest.h>

#include <memory>

using namespace px3;

namespace {

// Days are numbered Monday 1 through Sunday 7, the same numbering that setDays and
// WeeklyAlarmState take.
enum Day { Mon = 1, Tue, Wed, Thu, Fri, Sat, Sun };

// Converts a clock time to its minute of the day; for example, at(17, 0) is 17 * 60 = 1020.
int at(int h, int m)
{
    return h * 60 + m;
}

struct Channel
{
    // A negative minute disables that event. weekly() stores max(-1, 0) = 0 as its time, so a
    // setter never receives -1.
    int on = -1; // minute, -1 for no ON time
    int off = -1;
    std::initializer_list<int> days;
};

// Fills one channel of weekly alarm 1 (weeklyAlarms[0]) for each Channel, in the order given. The
// first entry goes to channel 0, the second to channel 1.
std::unique_ptr<Work> weekly(std::initializer_list<Channel> channels)
{
    auto w = std::make_unique<Work>();
    int i = 0;
    for (const Channel &c : channels) {
        WeeklyAlarmRecord &r = w->weeklyAlarms[0][static_cast<std::size_t>(i++)];
        r.setOnEnabled(c.on >= 0);
        r.setOnTime(std::max(c.on, 0));
        r.setOffEnabled(c.off >= 0);
        r.setOffTime(std::max(c.off, 0));
        for (int d : c.days)
            r.setDays(d, 1);
    }
    return w;
}

struct Probe
{
    int day;
    int minute;
    bool on;
};

// Every probe reads alarm number 1, the last argument. The failure message names the day and
// minute that disagreed.
void expectStates(const Work &w, std::initializer_list<Probe> probes)
{
    for (const Probe &p : probes)
        EXPECT_EQ(WeeklyAlarmState(w, p.minute, p.day, 1), p.on) << "day " << p.day << " minute " << p.minute;
}

// ON at 08:00 counts as on, but OFF at 17:00 is already off. Each weekday is therefore on over the
// half-open range [480, 1020) minutes.
TEST(WeeklyAlarm, OfficeHours)
{
    const auto w = weekly({{at(8, 0), at(17, 0), {Mon, Tue, Wed, Thu, Fri}}});
    expectStates(*w, {{Mon, at(8, 0), true},
                      {Mon, at(16, 59), true},
                      {Mon, at(17, 0), false},
                      {Mon, at(7, 59), false},
                      {Sat, at(12, 0), false},
                      {Sun, at(23, 59), false},
                      {Fri, at(16, 59), true}});
}

TEST(WeeklyAlarm, EventsAcrossChannelsAndTheWeekEnd)
{
    // ON events only: always on.
    expectStates(*weekly({{at(10, 0), -1, {Mon}}}), {{Sun, at(9, 0), true}, {Mon, at(9, 59), true}});
    // Sunday 22:00 ON, Monday 06:00 OFF, in two channels.
    expectStates(*weekly({{at(22, 0), -1, {Sun}}, {-1, at(6, 0), {Mon}}}),
                 {{Sun, at(22, 0), true}, {Mon, at(5, 59), true}, {Mon, at(6, 0), false}, {Sun, at(21, 59), false}});
    // Monday 00:00 ON, Sunday 23:59 OFF.
    expectStates(*weekly({{at(0, 0), -1, {Mon}}, {-1, at(23, 59), {Sun}}}),
                 {{Mon, 0, true}, {Sun, at(23, 58), true}, {Sun, at(23, 59), false}});
    // ON and OFF at the same minute: OFF.
    expectStates(*weekly({{at(12, 0), at(12, 0), {Wed}}}), {{Wed, at(12, 0), false}, {Thu, 0, false}});
    // No ON time at all: always off; an alarm number out of range is off.
    expectStates(*weekly({{-1, at(12, 0), {Wed}}}), {{Wed, at(11, 0), false}});
    // Channel 0 is on for the whole week here, so the two false results below can only come from
    // the alarm numbers 9 and 0 being rejected.
    const auto w = weekly({{at(1, 0), -1, {Mon}}});
    EXPECT_FALSE(WeeklyAlarmState(*w, 0, Mon, 9));
    EXPECT_FALSE(WeeklyAlarmState(*w, 0, Mon, 0));
}

// A zero day, month or year in a yearly record matches every value of that part, so one record can
// repeat yearly, monthly, or stay on from a date onward.
TEST(YearlyAlarm, OpenDatePartsMatchEveryValue)
{
    auto w = std::make_unique<Work>();
    // Runs from June 15 to September 15 in every year. The OFF day itself still reads on
    // (2030-09-15 is true), so the yearly range includes both ends, unlike a weekly OFF minute.
    YearlyAlarmRecord &summer = w->yearlyAlarms[0][0];
    summer.setOnDay(15);
    summer.setOnMonth(6);
    summer.setOffDay(15);
    summer.setOffMonth(9);
    YearlyAlarmRecord &from2012 = w->yearlyAlarms[1][0];
    // Years are stored as offsets from 2008, so 4 is 2012. With no OFF date this stays on from
    // 2012-01-01 through 2099.
    from2012.setOnYear(4);
    YearlyAlarmRecord &monthly = w->yearlyAlarms[2][0];
    // Day parts only: on from the 1st through the 10th of any month, so May 10 is on and May 11 is
    // off.
    monthly.setOnDay(1);
    monthly.setOffDay(10);
    struct Date
    {
        int alarm, year, month, day;
        bool on;
    };
    // Alarm 4 has no record filled in, so its date reads off.
    for (const Date &d : {Date{1, 2012, 6, 14, false}, Date{1, 2012, 6, 15, true}, Date{1, 2030, 9, 15, true},
                          Date{1, 2012, 9, 16, false}, Date{2, 2011, 12, 31, false}, Date{2, 2012, 1, 1, true},
                          Date{2, 2099, 12, 31, true}, Date{3, 2020, 5, 10, true}, Date{3, 2020, 5, 11, false},
                          Date{4, 2020, 5, 11, false}})
        EXPECT_EQ(YearlyAlarmState(*w, d.alarm, d.year - 2008, d.month, d.day), d.on)
            << "RTCYA" << d.alarm << " " << d.year << "-" << d.month << "-" << d.day;
}

} // namespace
