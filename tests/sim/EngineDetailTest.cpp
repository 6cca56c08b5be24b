// What scripts cannot reach: the edge rule itself, the arrays the grid draws
// from, works from foreign files, the LCD's value formats and the clock.

#include "Fixture.h"

#include "sim/UsedOperands.h"
#include "sim/Vcd.h"

#include "../device/RandomWorks.h"

#include <random>
#include <tuple>

using namespace px3;
using namespace simtest;

namespace {

TEST(EdgeBit, AnEdgeLastsOneUpdateAndAsksForOneMorePass)
{
    // track() reports whether any of the edge bits changed. A rising or falling flag lasts exactly
    // one track() call.
    EdgeBit b;
    EXPECT_FALSE(b.track());
    b.state = 1;
    EXPECT_TRUE(b.track());
    EXPECT_EQ(b.rising, 1);
    EXPECT_TRUE(b.track()); // the edge is cleared, and that is a change too
    EXPECT_EQ(b.rising, 0);
    EXPECT_FALSE(b.track());
    b.state = 0;
    EXPECT_TRUE(b.track());
    EXPECT_EQ(b.falling, 1);
    EXPECT_EQ(b.rising, 0);
}

TEST(Grid, PowerAndOperandStatesFollowTheCells)
{
    auto w = newWork();
    rung(*w, 1, "DIn1 !DIn2 ^DIn3", "DQ1");
    Simulation sim(*w);
    sim.start();
    // DIn1 off: no power past column 1; the closed DIn2 still reports its operand off.
    EXPECT_EQ(sim.power(0, 1), 1);
    EXPECT_EQ(sim.power(1, 1), 0);
    // operandState reports the operand itself, regardless of whether the contact is normally open
    // or closed.
    EXPECT_EQ(sim.operandState(2, 1), 0);
    sim.pressInput(1);
    EXPECT_EQ(sim.power(1, 1), 1);
    EXPECT_EQ(sim.power(2, 1), 1); // normally closed on an off input conducts
    // ^DIn3 conducts only on a rising edge of DIn3, which has not happened, so column 3 passes no
    // power.
    EXPECT_EQ(sim.power(3, 1), 0); // the edge contact reads 0
    sim.pressInput(2);
    // Pressing DIn2 turns its operand on, and the normally closed contact then cuts power at
    // column 2.
    EXPECT_EQ(sim.operandState(2, 1), 1);
    EXPECT_EQ(sim.power(2, 1), 0);
    // Out of the grid: nothing, no fault.
    EXPECT_EQ(sim.power(6, 1), 0);
    EXPECT_EQ(sim.power(1, 0), 0);
    EXPECT_EQ(sim.operandState(0, 1), 0);
    EXPECT_EQ(sim.operandState(1, 257), 0);
}

TEST(Inputs, UntickedButtonsFollowTheMouseTickedOnesToggle)
{
    auto w = newWork();
    Simulation sim(*w);
    sim.start();
    // Without the permanent tick, an input is on only while it is held down.
    sim.pressInput(3);
    EXPECT_EQ(sim.operand(Kind::DIn, 3).state, 1);
    sim.releaseInput(3);
    EXPECT_EQ(sim.operand(Kind::DIn, 3).state, 0);
    // With the permanent tick, each press toggles the input and a release does nothing, so a
    // second press turns it off.
    sim.setInputPermanent(3, true);
    sim.pressInput(3);
    sim.releaseInput(3);
    EXPECT_EQ(sim.operand(Kind::DIn, 3).state, 1);
    sim.pressInput(3);
    EXPECT_EQ(sim.operand(Kind::DIn, 3).state, 0);
    sim.setKeyPermanent(2, true);
    sim.pressKey(2);
    sim.releaseKey(2);
    EXPECT_EQ(sim.operand(Kind::Key, 2).state, 1);
}

TEST(Inputs, FilterDelaysTheFilteredInput)
{
    auto w = newWork();
    // The filter times are in hundredths of a second, so FtON 25 holds the filtered input off for
    // a few ticks after the raw input turns on.
    w->discreteInputs[0].setFtON(25); // 0.25 s
    w->discreteInputs[0].setFtOFF(5);
    Simulation sim(*w);
    sim.start();
    sim.pressInput(1);
    EXPECT_EQ(sim.operand(Kind::DInFlt, 1).state, 0);
    // While raw and filtered differ, each scan asks for another pass, so a single update runs the
    // full MaxScanPasses.
    EXPECT_EQ(sim.lastScanPasses(), MaxScanPasses); // raw and filtered differ: the scan keeps going
    sim.Timer1Timer();
    sim.Timer1Timer();
    EXPECT_EQ(sim.operand(Kind::DInFlt, 1).state, 0);
    // The filtered input follows on the third tick after the press. With FtOFF 5 it drops on the
    // first tick after the release.
    sim.Timer1Timer();
    EXPECT_EQ(sim.operand(Kind::DInFlt, 1).state, 1);
    sim.releaseInput(1);
    EXPECT_EQ(sim.operand(Kind::DInFlt, 1).state, 1);
    sim.Timer1Timer();
    EXPECT_EQ(sim.operand(Kind::DInFlt, 1).state, 0);
}

TEST(Clock, DayIsKeptWithinTheMonthAndWeekdaysAreTrue)
{
    auto w = newWork();
    Simulation sim(*w);
    sim.setClock(2012, 2, 29, 0);
    EXPECT_EQ(sim.clock().day, 29);
    // The day is clamped to the month's length: 2013 is not a leap year, so February 30 becomes
    // 28.
    sim.setClock(2013, 2, 30, 0);
    EXPECT_EQ(sim.clock().day, 28);
    // Every part is clamped to its range. Year 1990 becomes 2009, month 13 becomes 12, day 0
    // becomes 1, and minute 5000 becomes 1439.
    sim.setClock(1990, 13, 0, 5000);
    EXPECT_EQ(sim.clock().year, 2009);
    EXPECT_EQ(sim.clock().month, 12);
    EXPECT_EQ(sim.clock().day, 1);
    EXPECT_EQ(sim.clock().minuteOfDay, 1439);
    struct Day
    {
        int y, m, d, weekday;
    };
    // weekdayOf uses 1 for Monday through 7 for Sunday; 2016-03-06 is a Sunday.
    for (const Day &c :
         {Day{2009, 1, 1, 4}, Day{2024, 1, 1, 1}, Day{2012, 2, 29, 3}, Day{2099, 12, 31, 4}, Day{2016, 3, 6, 7}})
        EXPECT_EQ(weekdayOf(c.y, c.m, c.d), c.weekday) << c.y << "-" << c.m << "-" << c.d;
}

// A foreign file may name any kind, number, mode, link code or table value.
// None of it may index out of bounds (the sanitizer build checks), and
// nothing it names may read as on or drive an output.
TEST(ForeignWork, OperandsOutOfRangeReadZeroAndDriveNothing)
{
    auto w = newWork();
    // Contacts with unknown kinds, numbers past each kind's count, negative fields and an unknown
    // mode on a real operand.
    const ContactCell junk[] = {{99, 1, 0},        {Kind::DIn, 0, 0}, {Kind::DIn, 29, 1}, {Kind::Aux, 49, 1},
                                {Kind::Scr, 1, 1}, {Kind::Sys, 8, 1}, {-3, -3, -3},       {Kind::DQ, 1, 7}};
    const CoilCell coils[] = {{Kind::DQ, 21, 0},  {Kind::Aux, 0, 0},  {Kind::Tmr, 33, 0},   {Kind::Tmr, 1, 5},
                              {Kind::Cnt, 1, -1}, {Kind::Scr, 33, 0}, {Kind::SmAIn, 21, 0}, {Kind::TmrTick, 3, 0},
                              {42, 1, 0},         {Kind::DQ, 2, 9},   {Kind::DIn, 1, 0}};
    int line = 1;
    for (const ContactCell &c : junk) {
        for (int col = 1; col <= ContactColumns; ++col) {
            w->ladder.contact(col, line) = col == 1 ? ContactCell{Kind::Link, 0, 0} : c;
            w->ladder.link(col, line) = col % 2 ? 12 : -1;
        }
        // The coils cycle through the list, so line n gets coils[(n - 1) % 11].
        w->ladder.coil(line) = coils[static_cast<std::size_t>(line - 1) % std::size(coils)];
        ++line;
    }
    // This line starts Tmr3 from DIn1, so its out-of-range times below really run during the loop.
    rung(*w, line++, "DIn1", "Tmr3:start");
    // Lines whose power is on for sure, with coils that name nothing.
    for (const CoilCell &c : coils) {
        rung(*w, line, "-", "DQ1");
        w->ladder.coil(line++) = c;
    }
    // Out-of-range values for table fields: timer unit and function, extreme 32-bit times,
    // negative presets, comparator numbers and operators, filters, state machine settings, flash
    // times and backlight.
    w->timer(2).setUnit(99);
    w->timer(2).setFunction(42);
    w->timer(3).setFunction(11);
    w->timer(3).setTA(-2147483647 - 1);
    w->timer(3).setTB(2147483647);
    w->counter(1).setPreset(-5);
    w->counter(2).setType(1);
    w->counter(2).setPreset(1 << 30);
    w->counterComparators[0].setParamANo(1000);
    w->counterComparators[0].setOffset(2147483647);
    w->analogComparators[0].setAnCmpHysNo(0);
    w->analogComparators[0].setOperator(6);
    w->analogComparators[0].setFtON(-7);
    w->analogInputs[0].setReading10V(2147483647);
    w->fastCounters[0].setPreset(-2147483647 - 1);
    w->stateMachines.state(MachineA, 1).setC1Condition(1);
    w->stateMachines.state(MachineA, 1).setC1Next(0);
    w->stateMachines.state(MachineA, 1).setTSet(-5);
    w->stateMachines.state(MachineA, 1).setUnit(-1);
    w->screenSettings.setFlashOnTime(0);
    w->screenSettings.setFlashOffTime(-4);
    w->screenSettings.setIOScreenBackLight(9);
    for (auto &screen : w->runTimeScreens) {
        for (auto &sub : screen) {
            // Each sub-screen gets a different parameter type (1, 6, 11, ...), so the LCD tries
            // many value formats, most of them out of range.
            sub.setParameterType(1 + static_cast<int>(&sub - screen.data()) * 5);
            sub.setParameterNo(1000);
            sub.setRow(-3);
            sub.setColumn(2147483647);
            sub.setDuration(-1);
            sub.setNumberOfLoops(-9);
            sub.setActive(7);
        }
    }
    w->weeklyAlarms[0][0].setOnEnabled(1);
    w->weeklyAlarms[0][0].setDays(1, 1);
    w->weeklyAlarms[0][0].setOnTime(2147483647);
    w->yearlyAlarms[0][0].setOnYear(2147483647);

    Simulation sim(*w);
    sim.start();
    // Fifty press, release and tick cycles give Tmr3 start edges. Reading the LCD on each tick
    // exercises every sub-screen's formatting.
    for (int i = 0; i < 50; ++i) {
        sim.pressInput(1);
        sim.releaseInput(1);
        sim.Timer1Timer();
        (void)sim.lcd();
    }
    sim.setClock(2024, 1, 1, 600);

    for (int n = 1; n <= DiscreteOutputCount; ++n)
        EXPECT_EQ(sim.operand(Kind::DQ, n).state, 0) << "DQ" << n;
    for (int n = 1; n <= AuxiliaryCount; ++n)
        EXPECT_EQ(sim.operand(Kind::Aux, n).state, 0) << "Aux" << n;
    EXPECT_EQ(sim.operand(99, 1).state, 0);
    EXPECT_EQ(sim.operand(Kind::DIn, 29).state, 0);
    EXPECT_EQ(sim.operand(Kind::Scr, 1).state, 0);
    EXPECT_EQ(sim.operand(Kind::Inverter, 0).state, 0);
    // A link always reads on, which is why the junk lines start with one: their power then depends
    // only on the junk contacts.
    EXPECT_EQ(sim.operand(Kind::Link, 0).state, 1);
    // State 1's condition points at next state 0, and the machine must stay in state 1 instead of
    // moving there.
    EXPECT_EQ(sim.machine(MachineA).state, 1); // a next state of 0 is never entered
    for (int n = 1; n < ScreenCount; ++n)
        EXPECT_EQ(sim.screen(n).shown, 0) << "Scr" << n;
    // Junk contacts on lines 1..8 pass no power to their coils.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(sim.power(ContactColumns, n), 0) << "line " << n;
}

// --- passing over quiet blocks changes nothing -------------------------------------------

void setTimer(Work &w, int n, int mode, int unit, int tA, int tB)
{
    // The timer mode is stored as the record's function field.
    TimerRecord &t = w.timer(n);
    t.setFunction(mode);
    t.setUnit(unit);
    t.setTA(tA);
    t.setTB(tB);
}

// A work of random lines over a few operands of every kind, so that blocks
// feed each other, with random tables.
std::unique_ptr<Work> randomWork(std::mt19937 &gen)
{
    auto w = newWork();
    const auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    struct Range
    {
        std::int32_t kind;
        int count;
        bool edges;
    };
    const Range contacts[]
        = {{Kind::DIn, 6, true},    {Kind::DInFlt, 6, true},   {Kind::DQ, 6, true},     {Kind::Aux, 10, true},
           {Kind::Tmr, 6, true},    {Kind::Cnt, 6, true},      {Kind::CntCmp, 6, true}, {Kind::AnCmp, 4, true},
           {Kind::SmAQ, 4, true},   {Kind::SmBQ, 4, true},     {Kind::Key, 3, true},    {Kind::KeyFlt, 3, true},
           {Kind::FstCnt, 2, true}, {Kind::Pswd, 2, false},    {Kind::Sys, 1, true},    {Kind::RTCWA, 2, false},
           {Kind::Link, 0, false},  {Kind::Inverter, 0, false}};
    const Range coils[]
        = {{Kind::DQ, 6, false},  {Kind::Aux, 10, false},   {Kind::Tmr, 6, false},    {Kind::Cnt, 6, false},
           {Kind::Scr, 6, false}, {Kind::SmAIn, 20, false}, {Kind::SmBIn, 20, false}, {Kind::TmrTick, 2, false}};
    for (int n = 1; n <= MaxLadderLines; ++n) {
        for (int c = 1; c <= ContactColumns; ++c) {
            const Range &r = contacts[static_cast<std::size_t>(pick(0, std::size(contacts) - 1))];
            // Kinds with edges take modes 0..3. Numbered kinds without edges take 0..1. Link and
            // Inverter have number 0 and mode 0.
            ContactCell cell{r.kind, r.count ? pick(1, r.count) : 0, r.edges ? pick(0, 3) : r.count ? pick(0, 1) : 0};
            w->ladder.contact(c, n) = pick(0, 5) ? cell : ContactCell{Kind::Link, 0, 0};
            w->ladder.link(c, n) = 1;
        }
        const Range &r = coils[static_cast<std::size_t>(pick(0, std::size(coils) - 1))];
        // Timers and counters get one of 3 coil functions; outputs, auxiliaries and screens one of
        // 6; the other kinds only 0.
        const int types = r.kind == Kind::Tmr || r.kind == Kind::Cnt                         ? 3
                          : r.kind == Kind::DQ || r.kind == Kind::Aux || r.kind == Kind::Scr ? 6
                                                                                             : 1;
        w->ladder.coil(n) = {r.kind, pick(1, r.count), pick(0, types - 1)};
        // With odd 1 in 8 per line, the column links take codes 2 and 3 on the line above and this
        // line, joining the two lines at a random column.
        if (n > 1 && pick(0, 7) == 0) {
            const int c = pick(1, ContactColumns);
            w->ladder.link(c, n - 1) = 2;
            w->ladder.link(c, n) = 3;
        }
    }
    for (int n = 1; n <= TimerCount; ++n) {
        const int units[] = {0, 1, 2, 5, 6, 7, 8};
        // Each timer gets a random function 0..11, one of the listed units, and small TA and TB
        // values so it finishes within the run.
        setTimer(*w, n, pick(0, 11), units[pick(0, 6)], pick(0, 30), pick(0, 20));
    }
    for (int n = 1; n <= CounterCount; ++n) {
        w->counter(n).setType(pick(0, 1));
        w->counter(n).setPreset(pick(0, 5));
    }
    for (auto &k : w->counterComparators) {
        k.setParameterA(pick(0, 2));
        k.setParamANo(pick(1, 6));
        k.setOffset(pick(-3, 3));
        k.setOperator(pick(0, 5));
        k.setParameterB(pick(0, 2));
        k.setParamBNo(pick(1, 6));
        k.setPreset(pick(0, 5));
    }
    for (auto &a : w->analogComparators) {
        a.setParameterA(pick(0, 2));
        a.setParamANo(pick(1, 2));
        a.setOperator(pick(0, 7));
        a.setParameterB(pick(0, 2));
        a.setParamBNo(pick(1, 2));
        a.setAnCmpHysNo(pick(1, 4));
        a.setFtON(pick(0, 5));
        a.setFtOFF(pick(0, 5));
        a.setPreset(pick(0, 100));
        a.setHysteresis(pick(1, 20));
    }
    for (int m : {MachineA, MachineB}) {
        for (int st = 1; st <= StateCount; ++st) {
            StateRecord &s = w->stateMachines.state(m, st);
            s.setC1Condition(pick(0, 6));
            s.setC1Status(pick(0, 3));
            s.setC1Next(pick(1, 6));
            s.setC2Condition(pick(0, 6));
            s.setC2Status(pick(0, 3));
            s.setC2Next(pick(1, 6));
            for (int q = 1; q <= 4; ++q)
                s.setQ(q, pick(0, 2));
            s.setTSet(pick(0, 20));
            // The state machine timer unit is either 1 or one of 5..8.
            s.setUnit(pick(0, 1) ? 1 : pick(5, 8));
        }
    }
    for (int s = 0; s <= 6; ++s) {
        for (int k = 0; k < SubScreenCount; ++k) {
            SubScreenRecord &sub = w->runTimeScreens[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
            sub.setActive(k == 0 ? 1 : pick(0, 1));
            sub.setDuration(pick(1, 3));
            sub.setNumberOfLoops(pick(1, 3));
            sub.setBackLight(pick(0, 3));
            sub.setParameterType(pick(0, 18));
        }
    }
    for (auto &in : w->discreteInputs) {
        in.setFtON(static_cast<Byte>(pick(0, 30)));
        in.setFtOFF(static_cast<Byte>(pick(0, 30)));
    }
    w->fastCounters[0].setPreset(pick(1, 3));
    w->fastCounters[1].setPreset(pick(1, 3));
    // Alarm 1 is on Mondays from 10:00 to 11:40. The setClock action puts the clock on Monday
    // 2024-01-01 at 10:00 to 10:50, inside that range.
    w->weeklyAlarms[0][0].setOnEnabled(1);
    w->weeklyAlarms[0][0].setOnTime(600);
    w->weeklyAlarms[0][0].setDays(1, 1);
    w->weeklyAlarms[0][0].setOffEnabled(1);
    w->weeklyAlarms[0][0].setOffTime(700);
    return w;
}

void expectSameState(const Simulation &a, const Simulation &b, const std::string &where)
{
    // Every compared EdgeBit is reduced to its four fields so one ASSERT_EQ covers state and
    // edges.
    const auto bits = [](const EdgeBit &e) { return std::array{e.state, e.previous, e.rising, e.falling}; };
    // Walks every contact kind up to its highest number, then powers including the rail column,
    // operand states, and the run state of timers, counters, machines, screens and analog
    // comparators. It ends with the LCD and the pass count. ASSERT returns at the first
    // difference, and callers check HasFatalFailure.
    for (const ContactKindInfo &k : contactKinds())
        for (int n = 1; n <= k.maxNumber; ++n)
            ASSERT_EQ(bits(a.operand(k.code, n)), bits(b.operand(k.code, n))) << contactLabel(k.code, n) << where;
    for (int c = 0; c <= ContactColumns; ++c)
        for (int n = 1; n <= MaxLadderLines; ++n)
            ASSERT_EQ(a.power(c, n), b.power(c, n)) << "power " << c << "," << n << where;
    for (int c = 1; c <= ContactColumns; ++c)
        for (int n = 1; n <= MaxLadderLines; ++n)
            ASSERT_EQ(a.operandState(c, n), b.operandState(c, n)) << "state " << c << "," << n << where;
    for (int n = 1; n <= TimerCount; ++n) {
        const TimerRun &x = a.timer(n);
        const TimerRun &y = b.timer(n);
        ASSERT_EQ(std::tuple(x.value, x.running, x.tickCountdown, x.pendingOff),
                  std::tuple(y.value, y.running, y.tickCountdown, y.pendingOff))
            << "Tmr" << n << where;
    }
    for (int n = 1; n <= CounterCount; ++n)
        ASSERT_EQ(std::pair(a.counter(n).value, a.counter(n).hasCounted),
                  std::pair(b.counter(n).value, b.counter(n).hasCounted))
            << "Cnt" << n << where;
    for (int m : {MachineA, MachineB})
        ASSERT_EQ(std::tuple(a.machine(m).state, a.machine(m).timerValue, a.machine(m).passesSinceEntry),
                  std::tuple(b.machine(m).state, b.machine(m).timerValue, b.machine(m).passesSinceEntry))
            << "machine " << m << where;
    for (int n = 0; n < ScreenCount; ++n)
        ASSERT_EQ(
            std::tuple(a.screen(n).shown, a.screen(n).subScreen, a.screen(n).secondsLeft, bits(a.screen(n).active)),
            std::tuple(b.screen(n).shown, b.screen(n).subScreen, b.screen(n).secondsLeft, bits(b.screen(n).active)))
            << "Scr" << n << where;
    for (int n = 1; n <= AnalogComparatorCount; ++n)
        ASSERT_EQ(bits(a.analogComparatorRaw(n)), bits(b.analogComparatorRaw(n))) << "AnCmp raw " << n << where;
    ASSERT_EQ(a.lcd(), b.lcd()) << where;
    ASSERT_EQ(a.lastScanPasses(), b.lastScanPasses()) << where;
}

TEST(QuietBlocks, SkippingThemGivesTheSameRun)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 gen(seed);
        const auto w = randomWork(gen);
        Simulation fast(*w);
        Simulation full(*w);
        // Both simulations run the same work and get the same random actions. Only full evaluates
        // blocks whose inputs have not changed.
        full.setSkipQuietBlocks(false);
        fast.start();
        full.start();
        expectSameState(fast, full, " at the start");
        for (int step = 0; step < 1000; ++step) {
            // Actions 9 to 19 (11 of 20) are plain ticks. The rest press or release inputs, press
            // keys 1..3 and passwords 1..2, click outputs, set PTC 1..2 and analogs 1..4, or move
            // the clock.
            const int action = std::uniform_int_distribution<int>(0, 19)(gen);
            const int n = std::uniform_int_distribution<int>(1, 6)(gen);
            for (Simulation *sim : {&fast, &full}) {
                switch (action) {
                case 0:
                    sim->pressInput(n);
                    break;
                case 1:
                    sim->releaseInput(n);
                    break;
                case 2:
                    sim->pressKey(n % 3 + 1);
                    sim->releaseKey(n % 3 + 1);
                    break;
                case 3:
                    sim->clickOutput(n);
                    break;
                case 4:
                    sim->clickAuxiliary(n);
                    break;
                case 5:
                    sim->pressPassword(n % 2 + 1);
                    break;
                case 6:
                    sim->setPtc(n % 2 + 1, 10 * n);
                    break;
                case 7:
                    sim->setAnalogPosition(n % 4 + 1, 15 * n);
                    break;
                case 8:
                    sim->setClock(2024, 1, 1, 590 + 10 * n);
                    break;
                default:
                    sim->Timer1Timer();
                    break;
                }
            }
            expectSameState(fast, full, " in work " + std::to_string(seed) + " after step " + std::to_string(step));
            // One difference makes every later step differ too, so the test stops at the first
            // fatal failure.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

// --- idle skipping against ticking one by one ----------------------------------------------

// A work of a few lines that goes quiet between its alarms: clock alarms with
// events at the ends of days, weeks and years start timers of every unit and
// drive outputs, counters, screens and a state machine; screens cycle and
// flash.
std::unique_ptr<Work> quietWork(std::mt19937 &gen)
{
    auto w = newWork();
    const auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    const char *contacts[]
        = {"RTCWA1", "RTCWA2", "RTCYA1", "RTCYA2", "Tmr1", "Tmr2",  "Tmr3",  "DIn1",   "DIn2",      "DInFlt1",
           "Key1",   "Aux1",   "Aux2",   "DQ1",    "Cnt1", "SmAQ1", "Pswd1", "AnCmp1", "PowerONRst"};
    const char *coils[] = {"Tmr1",       "Tmr1:reset", "Tmr2",  "Tmr2:gate", "Tmr3",    "DQ1",        "DQ2:toggle",
                           "Aux1:set",   "Aux1:reset", "Aux2",  "Aux48",     "Cnt1",    "Cnt1:reset", "Scr1",
                           "Scr2:timed", "Scr3:set",   "SmAEn", "SmAIn5",    "TmrTick1"};
    // The empty prefix appears twice, so plain contacts are twice as likely as the "!", "^" or "_"
    // forms.
    const char *prefixes[] = {"", "", "!", "^", "_"};
    // Builds 3 to 10 lines of 1 to 3 random contacts each, driving a random coil.
    const int lines = pick(3, 10);
    for (int n = 1; n <= lines; ++n) {
        std::string cs;
        for (int c = pick(1, 3); c > 0; --c)
            cs += std::string(prefixes[pick(0, 4)]) + contacts[pick(0, std::size(contacts) - 1)] + " ";
        rung(*w, n, cs, coils[pick(0, std::size(coils) - 1)]);
    }
    // Timers of every unit, the pulse units fed by TmrTick1.
    const int units[] = {UnitHundredths, UnitMinSec, UnitHrMin, UnitHours, FirstPulseUnit + 2};
    for (int n = 1; n <= 3; ++n)
        setTimer(*w, n, pick(0, 11), units[pick(0, 4)], pick(0, 40), pick(0, 40));
    w->counter(1).setPreset(pick(1, 3));
    w->discreteInputs[0].setFtON(static_cast<Byte>(pick(0, 60)));
    w->discreteInputs[0].setFtOFF(static_cast<Byte>(pick(0, 60)));
    w->keys[0].setFtON(static_cast<Byte>(pick(0, 30)));
    // Comparator 1 compares PTC1 with a preset of 40. The script's PTC1 settings of 60 and 20 fall
    // on either side of it.
    w->analogComparators[0].setParameterA(AnCmpPTC);
    w->analogComparators[0].setParamANo(1);
    w->analogComparators[0].setParameterB(AnCmpPrst);
    w->analogComparators[0].setParamBNo(1);
    w->analogComparators[0].setPreset(40);
    w->analogComparators[0].setFtON(pick(0, 30));
    w->analogComparators[0].setFtOFF(pick(0, 30));
    for (int st = 1; st <= 3; ++st) {
        StateRecord &s = w->stateMachines.state(MachineA, st);
        s.setC1Condition(pick(0, 1)); // the timer or In1
        s.setC1Status(pick(0, 3));
        // States 1, 2 and 3 lead to each other in a cycle (1 to 2 to 3 to 1), so machine A never
        // stays still.
        s.setC1Next(st % 3 + 1);
        s.setQ(1, pick(0, 2));
        s.setUnit(pick(0, 1) ? UnitMinSec : UnitHrMin);
        s.setTSet(pick(0, 5));
    }
    for (int s = 0; s <= 3; ++s) {
        for (int k = 0; k < SubScreenCount; ++k) {
            SubScreenRecord &sub = w->runTimeScreens[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
            sub.setActive(k == 0 ? 1 : pick(0, 1));
            sub.setDuration(pick(0, 4));
            sub.setNumberOfLoops(pick(1, 3));
            sub.setBackLight(pick(0, 3));
            sub.setParameterType(pick(0, 20));
            sub.setParameterNo(1);
        }
    }
    w->screenSettings.setFlashOnTime(pick(1, 25));
    w->screenSettings.setFlashOffTime(pick(1, 25));
    w->screenSettings.setIOScreenBackLight(pick(0, 2));
    // Events at the turns of the day and the week, and a random one.
    const int times[] = {0, 1, 1438, 1439, 720, pick(0, 1439)};
    for (int a = 0; a < 2; ++a) {
        for (int c = 0; c < pick(1, 3); ++c) {
            WeeklyAlarmRecord &ch = w->weeklyAlarms[static_cast<std::size_t>(a)][static_cast<std::size_t>(c)];
            ch.setOnEnabled(pick(0, 3) > 0);
            ch.setOffEnabled(pick(0, 3) > 0);
            ch.setOnTime(times[pick(0, 5)]);
            ch.setOffTime(times[pick(0, 5)]);
            for (int d = 1; d <= WeekDayCount; ++d)
                ch.setDays(d, pick(0, 1));
        }
    }
    // Dates at the turns of months and years.
    for (int a = 0; a < 2; ++a) {
        YearlyAlarmRecord &y = w->yearlyAlarms[static_cast<std::size_t>(a)][0];
        // Day 0, month 0 and year 0 match any value. Days 28, 29 and 31 fall at month ends, and
        // years 15..17 are 2023..2025.
        const int days[] = {0, 1, 31, 29, 28};
        y.setOnDay(days[pick(0, 4)]);
        y.setOnMonth(pick(0, 1) ? 1 : pick(0, 12));
        y.setOnYear(pick(0, 1) ? 0 : pick(15, 17));
        y.setOffDay(days[pick(0, 4)]);
        y.setOffMonth(pick(0, 1) ? 12 : pick(0, 12));
        y.setOffYear(pick(0, 1) ? 0 : pick(15, 17));
    }
    return w;
}

// A script of inputs, clock moves and waits, stopping at the turns of days,
// weeks and years with the clock running.
std::vector<std::string> quietScript(std::mt19937 &gen, int commands, int maxMinutes)
{
    const auto pick = [&gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    // Each setting starts just before a turn of day, month or year. 2099-12-31 23:30 also reaches
    // the minute where the running clock stops.
    const char *clocks[] = {"clock 2023-12-31 23:40", "clock 2024-02-28 23:50", "clock 2024-12-31 23:58",
                            "clock 2025-06-01 11:55", "clock 2099-12-31 23:30", "clock 2016-12-31 23:59"};
    const char *inputs[]
        = {"press DIn1",  "release DIn1",   "set DIn2 1",     "set DIn2 0", "press Key1", "release Key1",
           "press Pswd1", "analog PTC1 60", "analog PTC1 20", "set Aux2 1", "tick 3"};
    // The clock runs from the first command, so the waits move real alarm events.
    std::vector<std::string> s{"clock run", clocks[pick(0, 5)]};
    for (int i = 0; i < commands; ++i) {
        // Of ten choices, four are minute waits, one a short wait in seconds, one a clock setting
        // and one a run or hold (run three times in four). Two are input changes and one prints
        // values.
        switch (pick(0, 9)) {
        case 0:
            s.emplace_back(clocks[pick(0, 5)]);
            break;
        case 1:
            s.emplace_back(pick(0, 3) ? "clock run" : "clock hold");
            break;
        case 2:
        case 3:
            s.emplace_back(inputs[pick(0, std::size(inputs) - 1)]);
            break;
        case 4:
            s.push_back("wait " + std::to_string(pick(1, 90)) + "s");
            break;
        case 5:
            s.push_back("print LCD.row1 LCD.row2 LCD.backlight Scan.passes Tmr1.value SmA.state");
            break;
        default:
            s.push_back("wait " + std::to_string(pick(1, maxMinutes)) + "m");
            break;
        }
    }
    return s;
}

// Adds the tick and scan counts, clock, flash and divider state, and every countdown to the state
// comparison. These are the values that skipping idle ticks must reproduce exactly.
void expectSameRun(const Simulation &a, const Simulation &b, const std::string &where)
{
    expectSameState(a, b, where);
    if (::testing::Test::HasFatalFailure())
        return;
    const SimClock &x = a.clock();
    const SimClock &y = b.clock();
    ASSERT_EQ(std::tuple(a.ticks(), a.scanCount(), x.year, x.month, x.day, x.minuteOfDay, a.clockTicks(),
                         a.clockRunning(), a.flashPhase(), a.flashCountdown(), a.secondDivider(), a.activeScreen()),
              std::tuple(b.ticks(), b.scanCount(), y.year, y.month, y.day, y.minuteOfDay, b.clockTicks(),
                         b.clockRunning(), b.flashPhase(), b.flashCountdown(), b.secondDivider(), b.activeScreen()))
        << where;
    for (int n = 1; n <= DiscreteInputCount; ++n)
        ASSERT_EQ(a.inputFilterCountdown(n), b.inputFilterCountdown(n)) << "DIn" << n << where;
    for (int n = 1; n <= AnalogComparatorCount; ++n)
        ASSERT_EQ(a.analogComparatorCountdown(n), b.analogComparatorCountdown(n)) << "AnCmp" << n << where;
    for (int n = 1; n <= TimerCount; ++n)
        ASSERT_EQ(a.timer(n).tickCountdown, b.timer(n).tickCountdown) << "Tmr" << n << where;
    for (int m : {MachineA, MachineB})
        ASSERT_EQ(a.machine(m).tickCountdown, b.machine(m).tickCountdown) << "machine " << m << where;
}

// Plays a script on two runs of one work, command by command: one with every
// shortcut (quiet blocks and idle ticks skipped), one evaluating every block
// and ticking one tick at a time. States, LCDs, printed lines and the timing
// diagrams must agree. Returns the ticks the shortcut run jumped in one go.
std::int64_t crossCheck(const Work &w, const std::vector<std::string> &script, const std::string &name)
{
    Simulation fast(w);
    Simulation full(w);
    full.setSkipQuietBlocks(false);
    full.setSkipIdleTicks(false);
    std::ostringstream fastOut, fullOut, fastVcd, fullVcd;
    VcdWriter fastDiagram(fastVcd, timingProbes(w));
    VcdWriter fullDiagram(fullVcd, timingProbes(w));
    ScriptRunner fastRunner(fast, fastOut);
    ScriptRunner fullRunner(full, fullOut);
    std::int64_t jumped = 0;
    std::int64_t before = 0;
    // The observer runs after every step of the fast runner. A step that moved more than one tick
    // was a jump, and its ticks are added to the total.
    fastRunner.setStepObserver([&] {
        if (fast.ticks() - before > 1)
            jumped += fast.ticks() - before;
        before = fast.ticks();
        fastDiagram.sample(fast);
    });
    fullRunner.setStepObserver([&] { fullDiagram.sample(full); });
    fast.start();
    full.start();
    // Both timing diagrams take a sample of the starting state, so their first values can be
    // compared too.
    fastDiagram.sample(fast);
    fullDiagram.sample(full);
    for (std::size_t i = 0; i < script.size(); ++i) {
        // Resets the jump baseline at each command, so ticks from the previous command are not
        // counted again.
        before = fast.ticks();
        EXPECT_TRUE(fastRunner.run(script[i]).ok()) << script[i];
        EXPECT_TRUE(fullRunner.run(script[i]).ok()) << script[i];
        expectSameRun(fast, full, " in " + name + " after '" + script[i] + "' (command " + std::to_string(i) + ")");
        if (::testing::Test::HasFatalFailure())
            return jumped;
    }
    // The printed lines and the timing diagrams are compared once at the end, after every command
    // has matched state by state.
    EXPECT_EQ(fastOut.str(), fullOut.str()) << name;
    EXPECT_EQ(fastVcd.str(), fullVcd.str()) << name;
    return jumped;
}

TEST(IdleSkipping, GivesTheSameRunAsTickingOneByOne)
{
    std::int64_t jumped = 0;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        std::mt19937 gen(seed);
        const auto w = quietWork(gen);
        // Quiet works get 30 commands with waits of up to 25 minutes. Only these add to the jump
        // total.
        jumped += crossCheck(*w, quietScript(gen, 30, 25), "quiet work " + std::to_string(seed));
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // Works an editor makes, full of blocks that keep each other busy.
    for (unsigned seed = 1; seed <= 2; ++seed) {
        std::mt19937 gen(seed);
        const auto w = test::RandomWork(seed).make();
        // Busy works get 10 commands and waits of at most 2 minutes, which keeps the
        // one-tick-at-a-time run short.
        crossCheck(*w, quietScript(gen, 10, 2), "random work " + std::to_string(seed));
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // The shortcut was taken, or the comparison proves nothing.
    EXPECT_GT(jumped, 300'000);
}

// A held clock with nothing moving: a wait of a year is one jump; with the
// clock running, the minutes in which no alarm moves are jumped over too.
TEST(IdleSkipping, JumpsToTheNextEvent)
{
    auto w = newWork();
    rung(*w, 1, "RTCWA1", "Tmr1");
    rung(*w, 2, "Tmr1", "DQ1");
    setTimer(*w, 1, ModeA, UnitMinSec, 30, 0); // 30 s after the alarm comes on
    WeeklyAlarmRecord &a = w->weeklyAlarms[0][0];
    a.setOnEnabled(1);
    a.setOnTime(6 * 60);
    a.setOffEnabled(1);
    a.setOffTime(7 * 60);
    a.setDays(3, 1); // Wednesdays
    Simulation sim(*w);
    sim.start();
    for (int i = 0; i < 40; ++i) // the welcome screen's cycle
        sim.Timer1Timer();
    sim.setClock(2024, 1, 1, 0); // a Monday
    // With the clock held and no input changing, advance() can jump the whole request at once and
    // returns every tick it was asked for.
    EXPECT_EQ(sim.advance(1'000'000), 1'000'000) << "a held clock: nothing ever happens";
    sim.setClockRunning(true);
    sim.setClock(2024, 1, 1, 0);
    // One settling scan and then 600 ticks reach 00:01 plus one tick, with 600 ticks to the minute
    // as these numbers assume.
    sim.Timer1Timer(); // a scan of the settled state
    for (int i = 0; i < 600; ++i)
        sim.Timer1Timer();
    // 00:01 and one tick into the minute: up to the tick before the one
    // that makes it Wednesday 06:00, 3239 minutes on.
    const std::int64_t toAlarm = 599 + 600LL * (2 * 1440 + 6 * 60 - 1 - 1) - 1;
    // Monday 00:00 to Wednesday 06:00 is 2 × 1440 + 360 = 3240 minutes. From one tick past 00:01,
    // that leaves 3239 minutes less one tick to the alarm's tick, and one tick fewer to the tick
    // before it. 599 + 600 × 3238 − 1 = 1,943,398.
    EXPECT_EQ(sim.advance(100'000'000), toAlarm);
    EXPECT_EQ(sim.clock().minuteOfDay, 5 * 60 + 59);
    EXPECT_EQ(sim.weekday(), 3);
    // The one remaining tick turns the minute to 06:00, switches the alarm on and starts Tmr1.
    sim.advance(1);
    EXPECT_EQ(sim.operand(Kind::RTCWA, 1).state, 1);
    EXPECT_TRUE(sim.timer(1).running);
    // While the timer runs, jumps end at its steps.
    EXPECT_LE(sim.advance(1000), 10);
}

TEST(UsedOperands, ListsValidOperandsOnly)
{
    auto w = newWork();
    rung(*w, 1, "DIn3 !Tmr2", "SmAEn");
    // DIn40 is past the input count, so it must not be listed even though it sits on a used line.
    w->ladder.contact(3, 1) = {Kind::DIn, 40, 0};
    const UsedOperands used = findUsedOperands(w->ladder);
    EXPECT_TRUE(used.contact(Kind::DIn, 3));
    EXPECT_TRUE(used.contact(Kind::Tmr, 2));
    // The SmAEn coil is recorded as SmAIn number 4.
    EXPECT_TRUE(used.coil(Kind::SmAIn, 4));
    EXPECT_FALSE(used.anyContact(Kind::Link));
    EXPECT_FALSE(used.contact(Kind::DIn, 40));
    EXPECT_FALSE(used.anyCoil(Kind::DQ));
}

// --- what the LCD writes for each kind of value -------------------------------------------

struct LcdCase
{
    // row1 holds both LCD rows joined by "|", 16 characters each, in cp1254. row and column place
    // the value on the screen.
    const char *name;
    std::int32_t type;
    std::int32_t number;
    std::function<void(Work &)> setup;
    const char *row1; // cp1254
    int row = 1;
    int column = 1;
};

class LcdValue : public ::testing::TestWithParam<LcdCase>
{
};

// Each case shows one value on screen 1's first sub-screen with both fixed lines empty. The host
// time is fixed so the clock cases are stable.
TEST_P(LcdValue, IsWrittenInItsFormat)
{
    const LcdCase &c = GetParam();
    auto w = newWork();
    SubScreenRecord &sub = w->runTimeScreens[1][0];
    sub.setLine1("");
    sub.setLine2("");
    sub.setParameterType(c.type);
    sub.setParameterNo(c.number);
    sub.setRow(c.row);
    sub.setColumn(c.column);
    rung(*w, 1, "-", "Scr1");
    if (c.setup)
        c.setup(*w);
    Simulation sim(*w);
    sim.start();
    sim.setHostTime({2012, 3, 5, 7, 8, 9});
    // After 30 ticks screen 1 is the active screen, which the ASSERT below confirms before the LCD
    // is read.
    for (int i = 0; i < 30; ++i) // the welcome screen's cycle
        sim.Timer1Timer();
    ASSERT_EQ(sim.activeScreen(), 1);
    const LcdImage lcd = sim.lcd();
    EXPECT_EQ(lcd.row(1) + "|" + lcd.row(2), c.row1);
}

// Gives timer 1 a unit and a TA preset, for the LCD cases that show a timer.
void tA(Work &w, int unit, int value)
{
    w.timer(1).setUnit(unit);
    w.timer(1).setTA(value);
}

// The width of each value follows its unit. Hundredths 123 becomes " 1.23" with one leading zero
// blanked. Min:sec 90 becomes "01:30" with its zeros kept. Hours pad to four characters and pulses
// to five.
const LcdCase LcdCases[] = {
    {"TimerRunning", 1, 1,
     [](Work &w) {
         tA(w, 1, 123);
         rung(w, 2, "-", "Tmr1:start");
     },
     "  9.3           |                "},
    {"HundredthsBlankOneZero", 2, 1, [](Work &w) { tA(w, 0, 123); }, " 1.23           |                "},
    {"MinSecKeepsZeros", 2, 1, [](Work &w) { tA(w, 2, 90); }, "01:30           |                "},
    {"HoursBlankThreeZeros", 2, 1, [](Work &w) { tA(w, 4, 5); }, "   5            |                "},
    {"PulsesBlankFourZeros", 2, 1, [](Work &w) { tA(w, 5, 7); }, "    7           |                "},
    {"TimeLeft", 4, 1,
     [](Work &w) {
         tA(w, 1, 50);
         rung(w, 2, "-", "Tmr1:start");
     },
     "  3.0           |                "},
    {"CounterPreset", 7, 1, [](Work &w) { w.counter(1).setPreset(42); }, "   42           |                "},
    {"PtcReading", 16, 1, nullptr,
     " 25\xB0"
     "C           |                "},
    {"PtcOtherNumber", 16, 3, nullptr,
     "###\xB0"
     "C           |                "},
    {"AnalogReadingOneDecimal", 17, 1, [](Work &w) { w.analogInputs[0].setLcdFormat(1); },
     " 10.0           |                "},
    {"ComparatorPresetNegative", 18, 1,
     [](Work &w) {
         w.analogComparators[0].setPreset(-5);
         w.analogComparators[0].setPresetLcdFormat(2);
     },
     "-0.05           |                "},
    {"Date", 20, 0, nullptr, "05/03/2012      |                "},
    {"TimeOfDay", 19, 0, nullptr, "07:08:09        |                "},
    {"RunsOnIntoRowTwo", 9, 1, [](Work &w) { w.counterComparators[0].setPreset(12345); },
     "              12|345             ", 1, 15},
    {"DroppedPastTheEnd", 9, 1, [](Work &w) { w.counterComparators[0].setPreset(12345); },
     "                |             123", 2, 14},
    {"NumberOutOfRangeWritesNothing", 6, 99, nullptr, "                |                "},
};
INSTANTIATE_TEST_SUITE_P(Lcd, LcdValue, ::testing::ValuesIn(LcdCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LcdFormatValue, DecimalsAndSign)
{
    // The first argument is the number of decimals, and the result is padded to five characters:
    // −999 becomes " -999", and 1000 with two decimals becomes "10.00".
    EXPECT_EQ(lcdFormatValue(0, -999), " -999");
    EXPECT_EQ(lcdFormatValue(2, 1000), "10.00");
}

// A foreign file's presets run saturated to what an editor could enter: a
// time to its unit's range, a counter comparator's offset to -9999..9999.
TEST(ForeignValues, PresetsRunSaturatedToTheirRanges)
{
    struct Case
    {
        std::int32_t unit, stored, runs;
    };
    // Unit 42 is unknown and saturates to 0..65535. Minutes and seconds stop at 5999, which is
    // 59:59.
    const Case cases[] = {
        {UnitTenths, 2147483647, 9999}, {UnitTenths, -5, 0},      {UnitMinSec, 6000, 5999},
        {UnitFstCnt1, 70000, 65535},    {42, -2147483647 - 1, 0}, {42, 2147483647, 65535},
    };
    for (const Case &c : cases) {
        auto w = newWork();
        // Timer 1 and machine A's first state get the same unit and stored value, and both must
        // run the same saturated value.
        setTimer(*w, 1, ModeA, c.unit, c.stored, 0);
        StateRecord &state = w->stateMachines.state(MachineA, 1);
        state.setUnit(c.unit);
        state.setTSet(c.stored);
        Simulation sim(*w);
        sim.start();
        EXPECT_EQ(sim.timer(1).value, c.runs) << c.unit << " " << c.stored;
        EXPECT_EQ(sim.machine(MachineA).timerValue, c.runs) << c.unit << " " << c.stored;
    }

    auto w = newWork();
    CounterComparatorRecord &cmp = w->counterComparators[0];
    cmp.setParameterA(CntCmpCnt); // Cnt1, 0
    cmp.setOffset(2147483647);
    cmp.setOperator(OpGreaterEqual);
    cmp.setParameterB(CntCmpPrst);
    cmp.setPreset(10000);
    Simulation sim(*w);
    sim.start();
    EXPECT_EQ(sim.operand(Kind::CntCmp, 1).state, 0); // 0 + 9999 < 10000
    w->counterComparators[0].setOffset(-2147483647 - 1);
    w->counterComparators[0].setOperator(OpLessEqual);
    w->counterComparators[0].setPreset(0);
    // A new Simulation is built after the comparator is changed, and it must read the new offset
    // and operator.
    Simulation low(*w);
    low.start();
    EXPECT_EQ(low.operand(Kind::CntCmp, 1).state, 1); // 0 - 9999 <= 0
}

} // namespace
