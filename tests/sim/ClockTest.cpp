// The running clock: minutes counted from the setting, roll-over of day,
// month and year, the alarms that follow it and the LCD that shows it.

#include "Fixture.h"

using namespace px3;
using namespace simtest;

namespace {

// Each Timer1Timer call is one tick, so a simulated minute is this many calls.
constexpr int TicksPerMinute = 60 * TicksPerSecond;

// Formats the clock as YYYY-MM-DD HH:MM from minuteOfDay; for example, 1439 gives 23:59.
std::string dateText(const SimClock &c)
{
    char s[32];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.minuteOfDay / 60,
                  c.minuteOfDay % 60);
    return s;
}

TEST(RunningClock, RollsOverDayMonthAndYear)
{
    struct Case
    {
        SimClock from;
        int minutes;
        const char *to;
        int weekday;
    };
    // Weekday is 1 for Monday; 2024-01-01 is a Monday, so the next day reads 2. In the last case,
    // 23:00 plus 61 minutes crosses both the day and the year and lands at 2025-01-01 00:01.
    const Case cases[] = {
        {{2024, 1, 1, 1439}, 1, "2024-01-02 00:00", 2},  // midnight
        {{2023, 4, 30, 1439}, 1, "2023-05-01 00:00", 1}, // a 30-day month
        {{2024, 2, 28, 1439}, 1, "2024-02-29 00:00", 4}, // leap year
        {{2024, 2, 29, 1439}, 1, "2024-03-01 00:00", 5},
        {{2023, 2, 28, 1439}, 1, "2023-03-01 00:00", 3},
        {{2023, 12, 31, 1439}, 1, "2024-01-01 00:00", 1}, // year end
        {{2024, 3, 10, 720}, 1440, "2024-03-11 12:00", 1},
        {{2024, 12, 31, 1380}, 61, "2025-01-01 00:01", 3},
    };
    const auto w = newWork();
    for (const Case &c : cases) {
        // Each case uses a new Simulation so no second count carries from one case into the next.
        // Setting the clock after start() makes the case begin on a whole minute.
        Simulation sim(*w);
        sim.setClockRunning(true);
        sim.start();
        sim.setClock(c.from.year, c.from.month, c.from.day, c.from.minuteOfDay);
        for (int i = 0; i < c.minutes * TicksPerMinute; ++i)
            sim.Timer1Timer();
        EXPECT_EQ(dateText(sim.clock()), c.to) << dateText(c.from) << " + " << c.minutes;
        EXPECT_EQ(sim.weekday(), c.weekday) << c.to;
        EXPECT_TRUE(sim.clockRunning());
    }
}

TEST(RunningClock, StopsAtTheLastMinuteTheSlidersOffer)
{
    const auto w = newWork();
    Simulation sim(*w);
    sim.setClockRunning(true);
    sim.start();
    // 23:58 plus three minutes would pass the end of 2099. The clock stops at 23:59 and clears its
    // running flag instead of rolling into 2100.
    sim.setClock(2099, 12, 31, 1438);
    for (int i = 0; i < 3 * TicksPerMinute; ++i)
        sim.Timer1Timer();
    EXPECT_EQ(dateText(sim.clock()), "2099-12-31 23:59");
    EXPECT_FALSE(sim.clockRunning());
}

TEST(RunningClock, CountsEachMinuteFromWhenItWasSetOrStarted)
{
    const auto w = newWork();
    Simulation sim(*w);
    sim.start();
    const auto run = [&sim](int ticks) {
        for (int i = 0; i < ticks; ++i)
            sim.Timer1Timer();
    };
    // The clock stays held until setClockRunning(true), so a full minute of ticks leaves both the
    // minute and the second unchanged.
    sim.setClock(2024, 5, 6, 600);
    run(TicksPerMinute);
    EXPECT_EQ(sim.clock().minuteOfDay, 600) << "held by default";
    EXPECT_EQ(sim.clockSecond(), 0);

    sim.setClockRunning(true);
    // The minute turns only on the TicksPerMinute-th tick after running starts. One tick short,
    // the second reads 59 and the minute is still 600.
    run(TicksPerMinute - 1);
    EXPECT_EQ(sim.clock().minuteOfDay, 600);
    EXPECT_EQ(sim.clockSecond(), 59);
    run(1);
    EXPECT_EQ(sim.clock().minuteOfDay, 601);

    run(TicksPerMinute / 2);
    sim.setClockRunning(true); // already running: the minute goes on
    // Halfway through a minute, a new setting throws away the partial seconds. 700 therefore needs
    // a full minute of ticks to become 701.
    sim.setClock(2024, 5, 6, 700); // a new setting starts a whole minute
    EXPECT_TRUE(sim.clockRunning()) << "setting keeps it running";
    run(TicksPerMinute - 1);
    EXPECT_EQ(sim.clock().minuteOfDay, 700);
    run(1);
    EXPECT_EQ(sim.clock().minuteOfDay, 701);

    run(TicksPerMinute / 2);
    // Holding freezes the minute and resets the second to 0, even half a minute in.
    sim.setClockRunning(false);
    run(2 * TicksPerMinute);
    EXPECT_EQ(sim.clock().minuteOfDay, 701);
    EXPECT_EQ(sim.clockSecond(), 0);

    sim.setClockRunning(true);
    // A restart keeps the running choice and counts the first minute from the restart, not from
    // the earlier setting.
    sim.InitializeSimulation(); // a new start keeps the choice and counts from there
    sim.start();
    EXPECT_TRUE(sim.clockRunning());
    run(TicksPerMinute - 1);
    EXPECT_EQ(sim.clock().minuteOfDay, 701);
    run(1);
    EXPECT_EQ(sim.clock().minuteOfDay, 702);
}

// The alarms follow a running clock minute by minute, as when the sliders move.
struct AlarmCase
{
    const char *name;
    void (*setup)(Work &);
    const char *script;
};

// This fixture exists so TEST_P can take one AlarmCase per instance.
class RunningClockAlarms : public ::testing::TestWithParam<AlarmCase>
{
};

// Each case wires weekly alarm 1 to Aux1 and yearly alarm 1 to Aux2, then plays its script. A
// failure prints the script error message if there is one, otherwise the script's output.
TEST_P(RunningClockAlarms, FollowTheClock)
{
    const AlarmCase &c = GetParam();
    auto w = newWork();
    c.setup(*w);
    rung(*w, 1, "RTCWA1", "Aux1");
    rung(*w, 2, "RTCYA1", "Aux2");
    const Played r = play(*w, c.script);
    EXPECT_TRUE(r.outcome.ok()) << (r.outcome.error ? r.outcome.error->message : r.output);
}

// Sets channel 0 of weekly alarm 1 to a single day (1 Monday ... 7 Sunday) with both events
// enabled.
void weekly(Work &w, int day, int on, int off)
{
    WeeklyAlarmRecord &ch = w.weeklyAlarms[0][0];
    ch.setDays(day, 1);
    ch.setOnEnabled(1);
    ch.setOnTime(on);
    ch.setOffEnabled(1);
    ch.setOffTime(off);
}

// In the first case, 2024-01-07 is a Sunday. 239 minutes after 22:00 is Monday 01:59. Monday 02:00
// does not switch off because the OFF event belongs to Sunday. After 8639 more minutes (six days
// less one) it is Sunday 01:59, and one minute later the OFF event applies. In the working-days
// case the counts go on from 5: 5 + 261 = 266. The 365-day wait from Monday 2024-01-01 ends at
// Tuesday December 31 00:00, after Monday the 30th's OFF.
const AlarmCase AlarmCases[] = {
    {"AcrossMidnightAndTheWeekEnd",
     // Sunday 22:00 on, Sunday 02:00 off: on over Sunday night into Monday.
     [](Work &w) { weekly(w, 7, 22 * 60, 2 * 60); },
     "clock 2024-01-07 21:59\nclock run\nexpect Aux1 0\nwait 59.9s\nexpect Aux1 0\ntick\nexpect Aux1 1\n"
     "wait 239m\nexpect Aux1 1   # Monday 01:59\nwait 1m\nexpect Aux1 1   # the off event is on Sunday\n"
     "wait 8639m\nexpect Aux1 1   # Sunday 01:59\nwait 1m\nexpect Aux1 0\n"},
    {"OnAtTheStartOfTheWeek", [](Work &w) { weekly(w, 1, 0, 6 * 60); },
     "clock 2024-01-07 23:59\nclock run\nexpect Aux1 0\nwait 1m\nexpect Aux1 1\nwait 6h\nexpect Aux1 0\n"},
    {"EdgesOfAnAlarmCountWorkingDays",
     [](Work &w) {
         WeeklyAlarmRecord &ch = w.weeklyAlarms[0][0];
         for (int d = 1; d <= 5; ++d)
             ch.setDays(d, 1);
         ch.setOnEnabled(1);
         ch.setOnTime(8 * 60);
         ch.setOffEnabled(1);
         ch.setOffTime(17 * 60);
         // Rising and falling edges of alarm 1 each count one, so every working day adds one to
         // each counter.
         rung(w, 3, "^RTCWA1", "Cnt1:count");
         rung(w, 4, "_RTCWA1", "Cnt2:count");
     },
     "clock 2024-01-07 12:00\nclock run\nwait 7d\nexpect Cnt1.value 5\nexpect Cnt2.value 5\n"
     // A year in one wait: 2024 up to Monday, December 30 has 261 working days.
     "clock 2024-01-01 00:00\nwait 365d\nexpect Cnt1.value 266\nexpect Cnt2.value 266\n"},
    {"AcrossTheYearEnd",
     [](Work &w) {
         YearlyAlarmRecord &ch = w.yearlyAlarms[0][0];
         // 16 is the year offset from 2008. With no OFF date, Aux2 stays on from the first minute
         // of 2024.
         ch.setOnYear(16); // 2024
         ch.setOnMonth(1);
         ch.setOnDay(1);
     },
     "clock 2023-12-31 23:59\nclock run\nexpect Aux2 0\nwait 1m\nexpect Aux2 1\n"},
    {"EveryFirstOfMarchAfterALeapDay",
     [](Work &w) {
         YearlyAlarmRecord &ch = w.yearlyAlarms[0][0];
         // ON and OFF are both March 1 with no year, so only March 1 reads on. The walk crosses
         // February 29, then March 1, then March 2, and a held clock then stays on March 2.
         ch.setOnMonth(3);
         ch.setOnDay(1);
         ch.setOffMonth(3);
         ch.setOffDay(1);
     },
     "clock 2024-02-28 23:59\nclock run\nwait 1m\nexpect Aux2 0   # February 29\nwait 1d\nexpect Aux2 1\n"
     "wait 1d\nexpect Aux2 0\nclock hold\nwait 1d\nexpect Aux2 0\n"},
};

// Each instance is named after its case so a failure shows which script failed.
INSTANTIATE_TEST_SUITE_P(Clock, RunningClockAlarms, ::testing::ValuesIn(AlarmCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RunningClock, LcdShowsItsTimeAndDateWhileItRuns)
{
    // Parameter type 19 shows the time and 20 shows the date. Screen 1's first sub-screen puts it
    // at row 1 column 1, and rung 1's "-" keeps Scr1 shown.
    for (const int type : {19, 20}) {
        auto w = newWork();
        SubScreenRecord &sub = w->runTimeScreens[1][0];
        sub.setLine1("");
        sub.setLine2("");
        sub.setParameterType(type);
        sub.setRow(1);
        sub.setColumn(1);
        rung(*w, 1, "-", "Scr1");
        Simulation sim(*w);
        sim.setClockRunning(true);
        sim.start();
        sim.setHostTime({2012, 3, 5, 7, 8, 9});
        sim.setClock(2024, 2, 29, 1439);
        // One minute plus 35 ticks from 2024-02-29 23:59 crosses the leap day into March 1. The 35
        // ticks show as 3 seconds, and the date is written day/month/year.
        for (int i = 0; i < TicksPerMinute + 35; ++i)
            sim.Timer1Timer();
        ASSERT_EQ(sim.activeScreen(), 1);
        EXPECT_EQ(sim.lcd().row(1), type == 19 ? "00:00:03        " : "01/03/2024      ");
        // With the clock held, the LCD shows the host time set above instead of the simulated
        // clock.
        sim.setClockRunning(false);
        EXPECT_EQ(sim.lcd().row(1), type == 19 ? "07:08:09        " : "05/03/2012      ") << "held: the owner's time";
    }
}

TEST(RunningClock, ScriptsSwitchItAndWaitDays)
{
    const auto w = newWork();
    Simulation sim(*w);
    sim.start();
    std::ostringstream out;
    ScriptRunner runner(sim, out);
    // The run keyword is accepted in any case. A new setting restarts the minute, so 1.5 minutes
    // after 12:00 reads 12:01.
    EXPECT_TRUE(runner.run("clock 2024-01-01 00:00\nclock RUN\nwait 2d\nclock 2024-06-01 12:00\nwait 1.5m\n").ok());
    EXPECT_EQ(dateText(sim.clock()), "2024-06-01 12:01");
    EXPECT_TRUE(runner.run("clock hold\nwait 1h\n").ok());
    EXPECT_EQ(dateText(sim.clock()), "2024-06-01 12:01");
    const ScriptOutcome bad = runner.run("clock go\n");
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->message, "clock needs YYYY-MM-DD HH:MM with a year of 2009..2099, run or hold");
    // A wait this long cannot be counted in ticks, and the runner reports it as an error.
    ASSERT_TRUE(runner.run("wait 99999999999999d\n").error) << "too long to count";
}

} // namespace
