// The script language itself and the timing diagram it can record.

#include "Fixture.h"

#include "sim/TimingRecorder.h"
#include "sim/Vcd.h"

using namespace px3;
using namespace simtest;

namespace {

std::unique_ptr<Work> lampWork()
{
    auto w = newWork();
    w->runTimeScreens[0][0].setLine1("READY");
    w->timer(1).setTA(15);
    rung(*w, 1, "DIn1", "Tmr1:start");
    rung(*w, 2, "Tmr1", "DQ1");
    return w;
}

TEST(Script, FailedExpectsAreReportedAndTheRunGoesOn)
{
    const auto w = lampWork();
    const Played r = play(*w, "set DIn1 1\n"
                              "expect DQ1 1\n"
                              "wait 1.5s   # the timer runs out\n"
                              "expect DQ1 1\n"
                              "expect LCD.row1 \"nothing\"\n"
                              "print DQ1 Tmr1.value dq1\n");
    // A failed expect is counted and reported, not raised as an error, so the later print still
    // runs.
    EXPECT_FALSE(r.outcome.error);
    EXPECT_EQ(r.outcome.failedExpects, 2);
    EXPECT_EQ(r.output, "line 2: expected DQ1=1, got 0\n"
                        "line 5: expected LCD.row1=\"nothing\", got \"READY           \"\n"
                        "t=1.5 DQ1=1 Tmr1.value=0 dq1=1\n");
}

TEST(Script, DurationsAreWholeTicks)
{
    const auto w = newWork();
    struct Wait
    {
        const char *text;
        int ticks;
    };
    // Each tick is 100 ms: 2.5 s gives 25 ticks, 2 m gives 1200, 1 h gives 36000, and ".5s" needs
    // no leading digit.
    for (const Wait &c :
         {Wait{"2.5s", 25}, Wait{"300ms", 3}, Wait{"2m", 1200}, Wait{"0.1s", 1}, Wait{"1h", 36000}, Wait{".5s", 5}}) {
        // play builds a fresh simulation for each case, so every wait is measured from t=0.
        const Played r = play(*w, std::string("wait ") + c.text + "\nprint DIn1\n");
        ASSERT_FALSE(r.outcome.error) << c.text;
        EXPECT_EQ(r.output, "t=" + simulatedTime(c.ticks) + " DIn1=0\n") << c.text;
    }
}

TEST(Script, MistakesStopTheRunAtTheirLine)
{
    const auto w = lampWork();
    struct Bad
    {
        const char *line;
        const char *message;
    };
    // 150 ms is refused because it is not a whole tenth of a second, and a bare 5 is refused
    // because it has no unit.
    const Bad cases[] = {
        {"jump DIn1", "unknown command 'jump'"},
        {"press DIn99", "unknown name 'DIn99'"},
        {"set Tmr1 1", "'Tmr1' cannot be set (DIn, Key, DQ and Aux can)"},
        {"set DIn1 2", "set takes 0 or 1, not '2'"},
        {"press DQ1", "'DQ1' has no button to press (DIn, Key and Pswd have)"},
        {"wait 150ms", "'150ms' is no duration in whole tenths of a second (2.5s, 300ms, 2m, 1h, 1d)"},
        {"wait 5", "'5' is no duration in whole tenths of a second (2.5s, 300ms, 2m, 1h, 1d)"},
        {"tick -1", "tick needs a count of 0 or more, not '-1'"},
        {"analog PTC1 151", "a PTC temperature is -50..150 degrees, not '151'"},
        {"analog AnIn5 3", "unknown analog input 'AnIn5' (PTC1, PTC2, AnIn1..AnIn4)"},
        {"clock 2008-01-01 00:00", "clock needs YYYY-MM-DD HH:MM with a year of 2009..2099, run or hold"},
        {"clock 2012-01-01 24:00", "clock needs YYYY-MM-DD HH:MM with a year of 2009..2099, run or hold"},
        {"expect DQ1 on", "DQ1 is compared with a number, not 'on'"},
        {"expect LCD.row1 HELLO", "LCD.row1 is compared with a quoted text"},
        {"expect LCD.row1 \"HELLO", "unterminated quoted text"},
        {"print", "print needs at least one name"},
    };
    for (const Bad &c : cases) {
        const Played r = play(*w, std::string("# a comment\n\nset DIn1 1\n") + c.line + "\nprint DQ1\n");
        ASSERT_TRUE(r.outcome.error) << c.line;
        EXPECT_EQ(r.outcome.error->line, 4) << c.line;
        EXPECT_EQ(r.outcome.error->message, c.message);
        EXPECT_EQ(r.output, "") << "nothing after the faulty line runs";
    }
}

TEST(Script, HashInsideQuotesIsNoComment)
{
    auto w = newWork();
    w->runTimeScreens[0][0].setLine1("A#B");
    // The literal is split so that C is not read as a further hex digit of the escape.
    w->runTimeScreens[0][0].setLine2("\xB0"
                                     "C"); // degree sign in code page 1254
    // The # inside the quotes belongs to the text, while the # after the closing quote starts a
    // comment.
    const Played r = play(*w, "expect LCD.row1 \"A#B\" # the welcome line\nexpect LCD.row2 \"°C\"\n");
    EXPECT_TRUE(r.outcome.ok()) << r.output;
}

TEST(Script, NamesIgnoreCase)
{
    // Lookups ignore case and return the canonical spelling; Tmr33 and Scr0 give no probe at all.
    ASSERT_TRUE(parseProbe("din5"));
    EXPECT_EQ(parseProbe("din5")->name, "DIn5");
    EXPECT_EQ(parseProbe("POWERONRST")->name, "PowerONRst");
    EXPECT_EQ(parseProbe("smaen")->kind, ProbeKind::MachineInputBit);
    EXPECT_EQ(parseProbe("SmAIn3")->number, 7);
    EXPECT_FALSE(parseProbe("Tmr33"));
    EXPECT_FALSE(parseProbe("Scr0"));
}

// The timing diagram of the lamp work as px3 simulate writes it for a script.
struct LampDiagram
{
    // These are in the order the writer assigns its VCD identifiers, from ! onward.
    std::vector<std::string> names; // of the signals, in order
    std::string text;
};

// One sample before the script records the values at #0, and the step observer records one after
// every script step.
LampDiagram lampDiagram(const std::string &script)
{
    const auto w = lampWork();
    Simulation sim(*w);
    sim.start();
    std::ostringstream vcd;
    VcdWriter writer(vcd, timingProbes(*w));
    writer.writeHeader("lamp");
    writer.sample(sim);
    std::ostringstream out;
    ScriptRunner runner(sim, out);
    runner.setStepObserver([&] { writer.sample(sim); });
    EXPECT_TRUE(runner.run(script).ok());
    LampDiagram d;
    for (const Probe &p : writer.probes())
        d.names.push_back(p.name);
    d.text = vcd.str();
    return d;
}

TEST(Vcd, RecordsUsedOperandsAndValuesAsTheyChange)
{
    const LampDiagram d = lampDiagram("set DIn1 1\nwait 1.5s\nset DIn1 0\n");
    // timingProbes takes the operands the ladder uses plus the LCD screen and backlight.
    EXPECT_EQ(d.names, (std::vector<std::string>{"DIn1", "DQ1", "Tmr1", "Tmr1.value", "LCD.screen", "LCD.backlight"}));

    const std::string &text = d.text;
    EXPECT_NE(text.find("$timescale 1us $end\n$scope module lamp $end\n"), std::string::npos);
    EXPECT_NE(text.find("$var wire 1 ! DIn1 $end\n"), std::string::npos);
    EXPECT_NE(text.find("$var integer 32 $ Tmr1_value $end\n"), std::string::npos);
    // The dump gives DIn1, DQ1 and Tmr1 as 0, Tmr1.value as binary 1111 (15), the screen as 0 and
    // the backlight as 1.
    EXPECT_NE(text.find("$enddefinitions $end\n#0\n$dumpvars\n0!\n0\"\n0#\nb1111 $\nb0 %\n1&\n$end\n"),
              std::string::npos)
        << text;
    // DIn1 one step after the start; the timer ticks down from 100 ms and
    // runs out at 1.5 s; DIn1 falls one step after that tick.
    EXPECT_NE(text.find("$end\n#1\n1!\n#100000\nb1110 $\n"), std::string::npos) << text;
    // The timescale is 1 us, so the fifteenth 100 ms tick lands at #1500000; DQ1 and Tmr1 rise
    // there, and the reset of DIn1 one step later drops them and reloads the value to 15.
    EXPECT_NE(text.find("#1500000\n1\"\n1#\nb0 $\n#1500001\n0!\n0\"\n0#\nb1111 $\n"), std::string::npos) << text;
    // The welcome screen gives way to the I/O states screen at 3 s: not reached.
    EXPECT_EQ(text.find("#3000000"), std::string::npos);
}

// Inputs between two ticks stand one step apart, in the order of the script,
// so a press and a release in one tick still show as a pulse.
TEST(Vcd, EveryInputOfATickHasItsOwnInstant)
{
    // After the first tick, the three inputs take the instants 100001, 100002 and 100003.
    const std::string text = lampDiagram("wait 0.1s\npress DIn1\nrelease DIn1\npress DIn1\nwait 0.1s\n").text;
    const std::size_t press = text.find("#100001\n1!\n");
    const std::size_t release = text.find("#100002\n0!\n");
    const std::size_t again = text.find("#100003\n1!\n");
    const std::size_t nextTick = text.find("#200000\n");
    ASSERT_NE(press, std::string::npos) << text;
    ASSERT_NE(release, std::string::npos) << text;
    ASSERT_NE(again, std::string::npos) << text;
    ASSERT_NE(nextTick, std::string::npos) << text;
    EXPECT_TRUE(press < release && release < again && again < nextTick) << text;
}

// The timing view keeps only changes; written out, they give the very
// diagram the live writer gives, inputs within a tick included.
TEST(TimingRecorder, KeepsChangesAndWritesTheSameDiagram)
{
    const auto w = lampWork();
    Simulation sim(*w);
    sim.start();
    std::ostringstream live;
    VcdWriter writer(live, timingProbes(*w));
    writer.writeHeader("lamp");
    TimingRecorder recorder;
    // Every probe from timingProbes is new the first time it is added.
    for (const Probe &p : timingProbes(*w))
        EXPECT_TRUE(recorder.add(p));
    // dq1 resolves to DQ1, so duplicates are detected by canonical name, not by the text typed.
    EXPECT_FALSE(recorder.add(*parseProbe("dq1"))) << "a trace is there once";
    const auto sample = [&] {
        writer.sample(sim);
        recorder.sample(sim);
    };
    // This first sample gives both outputs their #0 values, before any step runs.
    sample();
    std::ostringstream out;
    ScriptRunner runner(sim, out);
    runner.setStepObserver(sample);
    // The press, release and set all fall between the ticks at 2 s and 2.1 s, so they take 2000001
    // to 2000003, and DQ1 comes on 15 ticks later at 3.5 s.
    ASSERT_TRUE(runner.run("wait 2s\npress DIn1\nrelease DIn1\nset DIn1 1\nwait 1m\nset DIn1 0\nwait 3s\n").ok());

    std::ostringstream recorded;
    recorder.writeVcd(recorded, "lamp");
    EXPECT_EQ(recorded.str(), live.str());

    // DQ1: off, on 1.5 s after DIn1 came on for good, off with it.
    const std::size_t dq1 = 1;
    ASSERT_EQ(recorder.probe(dq1).name, "DQ1");
    // DQ1 has three changes: its initial off, on at 3.5 s, and off when DIn1 is cleared after the
    // minute.
    EXPECT_EQ(recorder.changes(dq1).size(), 3u);
    // DIn1 set for good: the third input after the tick at 2 s.
    const std::int64_t setAt = recorder.changes(0)[3].time;
    // Index 0 is the initial value, 1 the press, 2 the release, and 3 the set.
    EXPECT_EQ(setAt, 2'000'003);
    EXPECT_EQ(recorder.valueAt(dq1, 3'499'999), 0);
    EXPECT_EQ(recorder.valueAt(dq1, 3'500'000), 1);
    // The three seconds after DIn1 is cleared leave DQ1 off at the last recorded time.
    EXPECT_EQ(recorder.valueAt(dq1, recorder.lastTime()), 0);
    EXPECT_EQ(recorder.changes(0).size(), 5u) << "DIn1: the press and release within one tick count";

    // Removing trace 0 moves the later traces down by one.
    recorder.remove(0);
    EXPECT_EQ(recorder.probe(0).name, "DQ1");
    recorder.clear();
    // A first time of -1 shows that no change is recorded any more.
    EXPECT_EQ(recorder.firstTime(), -1);
    EXPECT_TRUE(recorder.changes(0).empty());
}

} // namespace
