// The engine's behaviour, case by case: a small work and a simulate script
// whose expect lines say what must happen, played by the same interpreter
// the command line uses.

#include "Fixture.h"

#include <functional>

using namespace px3;
using namespace simtest;

namespace {

// One scenario. It has a name, a callback that fills a fresh work with records and rungs, and the
// simulate script that is played against that work.
struct Case
{
    // Serves as both the printed parameter and the test-name suffix returned by name(), so each
    // must be unique within its suite and usable as a gtest test name.
    const char *name;
    // Called once per test on the work returned by newWork(), so no case sees records or rungs
    // left by another.
    std::function<void(Work &)> build;
    // Newline-separated commands such as set, press, release, tick, wait, analog, clock and
    // expect; the scripts below add remarks after #, both on command lines and on lines of their
    // own.
    std::string script;
};

// Lets gtest print a failing parameter by its name rather than as a dump of the struct's bytes.
std::ostream &operator<<(std::ostream &os, const Case &c)
{
    return os << c.name;
}

// Value-parameterised fixture with no state of its own; every case in the four tables runs through
// the single TEST_P below.
class Scenario : public ::testing::TestWithParam<Case>
{
};

TEST_P(Scenario, MeetsItsExpectations)
{
    auto w = newWork();
    GetParam().build(*w);
    // The returned Played carries the run's outcome and the text output gathered while the script
    // played.
    const Played r = play(*w, GetParam().script);
    // The streamed message is only evaluated when the assertion fails, that is when error is set,
    // so dereferencing error there only happens when it holds a value; a script that could not run
    // stops the test before any expectation is counted.
    ASSERT_FALSE(r.outcome.error) << "line " << r.outcome.error->line << ": " << r.outcome.error->message;
    // failedExpects counts expect lines whose value did not match; printing the whole output shows
    // which ones.
    EXPECT_EQ(r.outcome.failedExpects, 0) << r.output;
}

// Name generator for INSTANTIATE_TEST_SUITE_P, giving test names such as
// Scan/Scenario.MeetsItsExpectations/RisingEdgeLatches.
std::string name(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// Unscoped, so the enumerators are the integers 0 through 11 in declaration order.
enum TimerMode { A, B, C, D, E, F, G, H, I, J, K, L };

// Configures timer record n in place; tB defaults to 0 for the cases that give only tA.
void timer(Work &w, int n, TimerMode mode, int unit, int tA, int tB = 0)
{
    // w.timer(n) returns a reference, so the setters below change the work's own record.
    TimerRecord &t = w.timer(n);
    t.setFunction(mode);
    t.setUnit(unit);
    t.setTA(tA);
    t.setTB(tB);
}

// Yields n press/release pairs of the named input, one pulse each; for example, pulses("DIn1", 2)
// makes two pulses of DIn1.
std::string pulses(std::string_view name, int n)
{
    return repeat(n, "press " + std::string(name) + "\nrelease " + std::string(name) + "\n");
}

// --- scan, contacts, coils, power-on reset ----------------------------------------

const Case ScanCases[] = {
    {"RisingEdgeLatches",
     [](Work &w) {
         // In the script, the ^ contact fires when DIn1 is pressed, and the :set coil keeps Aux1
         // on after the release.
         rung(w, 1, "^DIn1", "Aux1:set");
         // Copies the latched Aux1 onto DQ1, so DQ1 is still expected on after DIn1 is released.
         rung(w, 2, "Aux1", "DQ1");
     },
     "wait 0.5s\n"
     "press DIn1\n"
     "expect Aux1 1\n"
     "release DIn1\n"
     "expect DQ1 1\n"},
    {"EdgesReadZeroWhilePowerOnReset",
     [](Work &w) {
         // Ticks 2 + 3 = 5 pass before PowerONRst is expected off; until then, pressing and
         // releasing DIn1 and DIn2 latches nothing.
         rung(w, 1, "^DIn1", "Aux1:set");
         // The _ contact only latches Aux2 once DIn2 is released after the reset period.
         rung(w, 2, "_DIn2", "Aux2:set");
         // The script expects the single DIn1 press to fire this edge as well as rung 1's.
         rung(w, 3, "^DInFlt1", "Aux3:set");
     },
     "tick 2\n"
     "press DIn1\nrelease DIn1\npress DIn2\nrelease DIn2\n"
     "expect Aux1 0\nexpect Aux2 0\nexpect Aux3 0\n"
     "tick 3\n"
     "expect PowerONRst 0\n"
     "press DIn1\n"
     "expect Aux1 1\nexpect Aux3 1\n"
     "release DIn1\npress DIn2\nrelease DIn2\n"
     "expect Aux2 1\n"},
    {"PowerOnResetEdges",
     [](Work &w) {
         // The falling edge of PowerONRst comes after the fifth tick; the script expects Cnt1 at
         // exactly 1 then, and still 1 ten seconds later.
         rung(w, 1, "_PowerONRst", "Cnt1");
         // PowerONRst is already on at the first pass, so this rising edge is never taken.
         rung(w, 2, "^PowerONRst", "Aux1:set");
         // Mirrors the flag: DQ1 is expected on through four ticks and off after the fifth.
         rung(w, 3, "PowerONRst", "DQ1");
     },
     "expect DQ1 1\n"
     "tick 4\n"
     "expect DQ1 1\nexpect Cnt1.value 0\n"
     "tick\n"
     "expect DQ1 0\n"
     "expect Cnt1.value 1  # the falling edge conducted once\n"
     "wait 10s\n"
     "expect Cnt1.value 1\n"
     "expect Aux1 0        # a rising edge is never seen\n"},
    {"ToggleIgnoresThePoweredFirstPass", [](Work &w) { rung(w, 1, "!DIn1", "DQ1:toggle"); },
     "expect DQ1 0\n"
     "set DIn1 1\nset DIn1 0\n"
     "expect DQ1 1\n"
     "set DIn1 1\nset DIn1 0\n"
     "expect DQ1 0\n"},
    {"ResetWinsOverSet",
     [](Work &w) {
         // With DIn1 and DIn2 both on, DQ1 is 0. Once DIn2 drops with DIn1 still on, DQ1 returns
         // to 1, so the plain set acts on level.
         rung(w, 1, "DIn1", "DQ1:set");
         rung(w, 2, "DIn2", "DQ1:reset");
         // The setp/resetp pair acts on edges: after a reset, DIn3 must go 0 and then 1 again
         // before DQ2 comes back.
         rung(w, 3, "DIn3", "DQ2:setp");
         rung(w, 4, "DIn4", "DQ2:resetp");
     },
     "set DIn1 1\nexpect DQ1 1\n"
     "set DIn2 1\nexpect DQ1 0\n"
     "set DIn1 0\nset DIn1 1\nexpect DQ1 0\n"
     "set DIn2 0\nexpect DQ1 1\n"
     "set DIn3 1\nexpect DQ2 1\n"
     "set DIn4 1\nexpect DQ2 0\n"
     "set DIn4 0\nexpect DQ2 0  # SET held, but no new edge\n"
     "set DIn3 0\nset DIn3 1\nexpect DQ2 1\n"},
    {"Inverter",
     [](Work &w) {
         // Nothing stands to the left of Inv, and DQ1 is expected 0 whether DIn1 is off or on.
         rung(w, 1, "Inv", "DQ1");
         // DQ2 follows the opposite of DIn1: 1 while DIn1 is 0, and 0 once it is 1.
         rung(w, 2, "DIn1 Inv", "DQ2");
     },
     "expect DQ1 0  # its left is the rail\n"
     "expect DQ2 1\n"
     "set DIn1 1\n"
     "expect DQ2 0\n"
     "expect DQ1 0\n"},
    {"VerticalLinkChainPoweredAsAWhole",
     [](Work &w) {
         rung(w, 1, "DIn1", "DQ1");
         rung(w, 2, "DIn2", "DQ2");
         rung(w, 3, "DIn3", "DQ3");
         // The three link cells join rows 1 to 3 after their contacts. Setting DIn3 alone powers
         // DQ1, DQ2 and DQ3, and so does setting DIn1 alone.
         w.ladder.link(1, 1) = 2; // T opening down
         w.ladder.link(1, 2) = 7; // cross
         w.ladder.link(1, 3) = 3; // T opening up
     },
     "set DIn3 1\n"
     "expect DQ1 1\nexpect DQ2 1\nexpect DQ3 1\n"
     "set DIn3 0\nexpect DQ1 0\n"
     "set DIn1 1\nexpect DQ3 1\n"},
    {"ForcedOutputsStayUntilACoilWrites",
     [](Work &w) {
         // No coil writes DQ5, so a value set by the script stays over later ticks and keeps
         // feeding Aux1.
         rung(w, 1, "DQ5", "Aux1");
         // DQ1 has a level coil, so a forced 1 is overwritten by DIn1's 0 in the same pass.
         rung(w, 2, "DIn1", "DQ1");
         // Aux7 has no coil either, so it drives DQ2 for as long as the script keeps it set.
         rung(w, 3, "Aux7", "DQ2");
     },
     "set DQ5 1\nexpect Aux1 1\n"
     "tick 3\nexpect DQ5 1\n"
     "set DQ1 1\nexpect DQ1 0  # its level coil writes it back\n"
     "set Aux7 1\nexpect DQ2 1\n"
     "set Aux7 0\nexpect DQ2 0\n"},
    {"SelfInvertingLineStopsAfter15Passes",
     [](Work &w) {
         // Aux1 flips on every pass, so the scan never settles. The script expects Scan.passes to
         // stop at 15, and rung 2 still drives DQ2 within that cap.
         rung(w, 1, "!Aux1", "Aux1");
         rung(w, 2, "DIn2", "DQ2");
     },
     "expect Scan.passes 15\n"
     "press DIn2\n"
     "expect Scan.passes 15\n"
     "expect DQ2 1\n"},
};
// Registers the scan cases under the Scan prefix, using name() for the suffixes.
INSTANTIATE_TEST_SUITE_P(Scan, Scenario, ::testing::ValuesIn(ScanCases), name);

// --- timers --------------------------------------------------------------------------

const Case TimerCases[] = {
    {"ModeA",
     [](Work &w) {
         // Unit 1 with tA 10: after 9 ticks the value is expected to be 1, and Tmr1 comes on at
         // the tenth, so the value drops by one per tick.
         timer(w, 1, A, 1, 10);
         timer(w, 2, A, 1, 0);
         timer(w, 3, A, 0, 5); // 0.05 s
         // Dropping DIn1 puts Tmr1 back to value 10 and off. A restart after a partial run of 5
         // ticks again needs the full 10.
         rung(w, 1, "DIn1", "Tmr1:start");
         // Reset while START is on turns Tmr1 off at once.
         rung(w, 2, "DIn2", "Tmr1:reset");
         rung(w, 3, "DIn3", "Tmr2:start");
         rung(w, 4, "DIn4", "Tmr3:start");
     },
     "set DIn1 1\n"
     "tick 9\nexpect Tmr1 0\nexpect Tmr1.value 1\n"
     "tick\nexpect Tmr1 1\n"
     "set DIn1 0\nexpect Tmr1 0\nexpect Tmr1.value 10\n"
     "set DIn1 1\ntick 5\nset DIn1 0\nset DIn1 1  # starts again from tA\n"
     "tick 9\nexpect Tmr1 0\ntick\nexpect Tmr1 1\n"
     "set DIn2 1\nexpect Tmr1 0\n"
     "set DIn3 1\nexpect Tmr2 0\ntick\nexpect Tmr2 1  # tA = 0 runs out at the next tick\n"
     "set DIn4 1\nexpect Tmr3 0\ntick\nexpect Tmr3 1  # 5 - 10 <= 0 at the first tick\n"},
    {"FirstPassStartsAButNotB",
     [](Work &w) {
         // The "-" rungs start Tmr1 and Tmr2 from the first pass. Tmr1 is expected on after 10
         // ticks, while Tmr2 stays off even after 5 s.
         timer(w, 1, A, 1, 10);
         timer(w, 2, B, 1, 10);
         // A single DIn2 pulse keeps Tmr3 running to 10 ticks. A second pulse while it is on
         // leaves it on, and after a reset a new pulse times the full 10 ticks again.
         timer(w, 3, B, 1, 10);
         rung(w, 1, "-", "Tmr1:start");
         rung(w, 2, "-", "Tmr2:start");
         rung(w, 3, "DIn2", "Tmr3:start");
         rung(w, 4, "DIn3", "Tmr3:reset");
     },
     "tick 10\nexpect Tmr1 1\nexpect Tmr2 0\n"
     "wait 5s\nexpect Tmr2 0\n"
     "set DIn2 1\nset DIn2 0\n"
     "tick 10\nexpect Tmr3 1\n"
     "set DIn2 1\nset DIn2 0\nexpect Tmr3 1\n"
     "set DIn3 1\nexpect Tmr3 0\n"
     "set DIn3 0\nset DIn2 1\nset DIn2 0\ntick 9\nexpect Tmr3 0\ntick\nexpect Tmr3 1\n"},
    {"GateFreezes",
     [](Work &w) {
         // Trace: 20 - 5 ticks gives 15, and 10 gated ticks leave 15. After the gate opens, 14
         // ticks leave 1 and the 15th turns Tmr1 on.
         timer(w, 1, A, 1, 20);
         rung(w, 1, "DIn1", "Tmr1:start");
         rung(w, 2, "DIn2", "Tmr1:gate");
     },
     "set DIn1 1\ntick 5\nexpect Tmr1.value 15\n"
     "set DIn2 1\ntick 10\nexpect Tmr1.value 15\n"
     "set DIn2 0\ntick 14\nexpect Tmr1 0\ntick\nexpect Tmr1 1\n"},
    {"ModeCRetriggersModeDDoesNot",
     [](Work &w) {
         // Both come on with START. A new START edge after 5 ticks is expected to restart Tmr1
         // only: Tmr2 is off 10 ticks after the first edge, and Tmr1 is off 5 + 5 ticks after the
         // second.
         timer(w, 1, C, 1, 10);
         timer(w, 2, D, 1, 10);
         rung(w, 1, "DIn1", "Tmr1:start");
         rung(w, 2, "DIn1", "Tmr2:start");
     },
     "set DIn1 1\nexpect Tmr1 1\nexpect Tmr2 1\n"
     "tick 5\nset DIn1 0\nset DIn1 1\n"
     "tick 5\nexpect Tmr2 0\nexpect Tmr1 1\n"
     "tick 4\nexpect Tmr1 1\ntick\nexpect Tmr1 0\n"},
    {"ModeEIgnoresItsInputs",
     [](Work &w) {
         // No START rung: Tmr3 is expected on after 30 ticks, and its reset rung leaves it on.
         timer(w, 3, E, 1, 30);
         rung(w, 1, "DIn1", "Tmr3:reset");
     },
     "tick 29\nexpect Tmr3 0\ntick\nexpect Tmr3 1\n"
     "set DIn1 1\nexpect Tmr3 1\n"},
    {"ModeF",
     [](Work &w) {
         // Tmr1 is on with START and stays on for 9 ticks after START falls, going off at the
         // tenth. A held RESET keeps it off until RESET drops.
         timer(w, 1, F, 1, 10);
         rung(w, 1, "DIn1", "Tmr1:start");
         rung(w, 2, "DIn2", "Tmr1:reset");
     },
     "set DIn1 1\nexpect Tmr1 1\n"
     "set DIn1 0\ntick 9\nexpect Tmr1 1\ntick\nexpect Tmr1 0\n"
     "set DIn1 1\nset DIn2 1\nexpect Tmr1 0  # RESET keeps it off while START is on\n"
     "set DIn2 0\nexpect Tmr1 1\n"},
    {"ModeG",
     [](Work &w) {
         // Tmr1 is off while START is on and comes on at the fall for 10 ticks. A new START after
         // 3 ticks turns it off.
         timer(w, 1, G, 1, 10);
         rung(w, 1, "DIn1", "Tmr1:start");
     },
     "set DIn1 1\nexpect Tmr1 0\n"
     "set DIn1 0\nexpect Tmr1 1\ntick 9\nexpect Tmr1 1\ntick\nexpect Tmr1 0\n"
     "set DIn1 1\nset DIn1 0\ntick 3\nset DIn1 1\nexpect Tmr1 0\n"},
    {"ModeH",
     [](Work &w) {
         // Tmr1 is on with START and stays on for 10 ticks after START falls at tick 5, so 15
         // ticks in all.
         timer(w, 1, H, 1, 10);
         rung(w, 1, "DIn1", "Tmr1:start");
     },
     "set DIn1 1\nexpect Tmr1 1\n"
     "tick 5\nset DIn1 0\nexpect Tmr1 1\n"
     "tick 9\nexpect Tmr1 1\ntick\nexpect Tmr1 0\n"},
    {"ModeIFlashesWhileStartIsOn",
     [](Work &w) {
         // Tmr1 (tA 3, tB 0) is on for ticks 0 to 3, off until 6, and on again at 6. Tmr2 (tA 2,
         // tB 4) is off at tick 3 and on at tick 6.
         timer(w, 1, I, 1, 3, 0);
         timer(w, 2, I, 1, 2, 4);
         rung(w, 1, "DIn1", "Tmr1:start");
         rung(w, 2, "DIn2", "Tmr2:start");
     },
     "set DIn1 1\nset DIn2 1\nexpect Tmr1 1\n"
     "tick 2\nexpect Tmr1 1\n"
     "tick\nexpect Tmr1 0\nexpect Tmr2 0\n"
     "tick 2\nexpect Tmr1 0\n"
     "tick\nexpect Tmr1 1  # tB = 0: OFF as long as ON\nexpect Tmr2 1\n"
     "set DIn1 0\nexpect Tmr1 0\ntick 10\nexpect Tmr1 0\n"},
    {"ModeJFlashesUntilReset",
     [](Work &w) {
         // One pulse gives a flash of 2 ticks on and 4 off, with the 2 + 3 + 1 = 6th tick on
         // again. RESET stops it for the next 20 ticks.
         timer(w, 1, J, 1, 2, 4);
         rung(w, 1, "DIn1", "Tmr1:start");
         rung(w, 2, "DIn2", "Tmr1:reset");
     },
     "set DIn1 1\nset DIn1 0\nexpect Tmr1 1\n"
     "tick 2\nexpect Tmr1 0\ntick 3\nexpect Tmr1 0\ntick\nexpect Tmr1 1\n"
     "set DIn2 1\nexpect Tmr1 0\ntick 20\nexpect Tmr1 0\n"},
    {"ModeKDelayedPulse",
     [](Work &w) {
         // After the pulse, Tmr1 is off for 5 ticks, then on for 3 (off after 5 + 2 + 1 ticks).
         // Pulses during the delay or while on change nothing.
         timer(w, 1, K, 1, 5, 3);
         rung(w, 1, "DIn1", "Tmr1:start");
     },
     "set DIn1 1\nset DIn1 0\nexpect Tmr1 0\n"
     "tick 4\nset DIn1 1\nset DIn1 0  # ignored while the delay runs\n"
     "tick\nexpect Tmr1 1\ntick 2\nexpect Tmr1 1\n"
     "set DIn1 1\nset DIn1 0  # ignored while ON\n"
     "tick\nexpect Tmr1 0\ntick 10\nexpect Tmr1 0\n"},
    {"ModeLThreeScenarios",
     [](Work &w) {
         // Three timers, each with tA 50 and tB 30 and started by its own DIn. DIn3 comes on after
         // 4.9 s plus one tick, so 50 ticks of tA last 5 s here.
         for (int n = 1; n <= 3; ++n) {
             timer(w, n, L, 1, 50, 30);
             rung(w, n, "DIn" + std::to_string(n), "Tmr" + std::to_string(n) + ":start");
         }
     },
     "# START on for 1 s: the 4 s left of tA exceed tB, Tx never comes on\n"
     "set DIn1 1\nwait 1s\nset DIn1 0\nwait 10s\nexpect Tmr1 0\nexpect Tmr1.value 50\n"
     "# START on for 3 s: Tx on 2 s after START fell, off 3 s after it fell\n"
     "set DIn2 1\nwait 3s\nset DIn2 0\n"
     "wait 1.9s\nexpect Tmr2 0\ntick\nexpect Tmr2 1\n"
     "wait 0.9s\nexpect Tmr2 1\ntick\nexpect Tmr2 0\n"
     "# START on longer than tA: on after tA, off tB after START fell\n"
     "set DIn3 1\nwait 4.9s\nexpect Tmr3 0\ntick\nexpect Tmr3 1\n"
     "wait 2s\nset DIn3 0\nwait 2.9s\nexpect Tmr3 1\ntick\nexpect Tmr3 0\n"},
    {"PulseUnits",
     [](Work &w) {
         // Unit 7 makes Tmr1 and Tmr2 count TmrTick1 pulses. Three pulses made within one tick
         // take the value 5 to 4 after one tick and to 2 after two more; later ticks with no
         // pulses leave it at 2.
         timer(w, 1, A, 7, 5); // TmrTick1
         timer(w, 2, A, 7, 5);
         // Unit 5 counts FstCnt1 pulses. One pulse takes tA 2 to 1, ticks alone leave it there,
         // and the next 15 presses bring Tmr3 on.
         timer(w, 3, A, 5, 2); // FstCnt1
         // Each DIn3 pulse in the script drives this coil and so makes one TmrTick1 pulse.
         rung(w, 1, "DIn3", "TmrTick1");
         rung(w, 2, "-", "Tmr1:start");
         rung(w, 3, "-", "Tmr2:start");
         rung(w, 4, "-", "Tmr3:start");
         // Counts FstCnt1 pulses: 14 presses of DIn1 leave Cnt1 at 0, and the fifteenth makes it
         // 1.
         rung(w, 5, "FstCnt1", "Cnt1");
     },
     "# three TmrTick1 pulses within one tick are spent one a tick, by every timer\n" + pulses("DIn3", 3)
         + "expect Tmr1.value 5\n"
           "tick\nexpect Tmr1.value 4\nexpect Tmr2.value 4\n"
           "tick 2\nexpect Tmr1.value 2\n"
           "tick 3\nexpect Tmr1.value 2\n"
           "# FstCnt1 pulses once every 15 presses of DIn1\n"
         + pulses("DIn1", 14) + "expect Cnt1.value 0\n" + pulses("DIn1", 1)
         + "expect Cnt1.value 1\n"
           "tick\nexpect Tmr3.value 1\ntick 5\nexpect Tmr3.value 1\n"
         + pulses("DIn1", 15) + "tick\nexpect Tmr3 1\n"},
};
// Registers the timer cases under the Timers prefix.
INSTANTIATE_TEST_SUITE_P(Timers, Scenario, ::testing::ValuesIn(TimerCases), name);

// --- counters and comparators ------------------------------------------------------------

const Case CounterCases[] = {
    {"UpAndDown",
     [](Work &w) {
         // Up counting to preset 3: Cnt1 is off at value 2, on at 3, and still on at 4, where the
         // count keeps going past the preset. DIn2 resets it to 0 and off.
         w.counter(1).setPreset(3);
         // Type 1 starts Cnt2 at its preset 2 and counts down. Three pulses leave 0 with Cnt2 on,
         // and a reset puts the value back to 2 and off.
         w.counter(2).setType(1);
         w.counter(2).setPreset(2);
         rung(w, 1, "DIn1", "Cnt1");
         rung(w, 2, "DIn2", "Cnt1:reset");
         rung(w, 3, "DIn3", "Cnt2");
         rung(w, 4, "DIn4", "Cnt2:reset");
     },
     pulses("DIn1", 2) + "expect Cnt1.value 2\nexpect Cnt1 0\n" + pulses("DIn1", 1) + "expect Cnt1 1\n"
         + pulses("DIn1", 1)
         + "expect Cnt1.value 4\nexpect Cnt1 1\n"
           "press DIn2\nexpect Cnt1.value 0\nexpect Cnt1 0\nrelease DIn2\n"
           "expect Cnt2.value 2\nexpect Cnt2 0\n"
         + pulses("DIn3", 3)
         + "expect Cnt2.value 0\nexpect Cnt2 1\n"
           "press DIn4\nexpect Cnt2.value 2\nexpect Cnt2 0\n"},
    {"EdgeCases",
     [](Work &w) {
         // Cnt3 has no rung at all.
         w.counter(3).setPreset(0);
         // A rung that conducts from the first pass never counts.
         rung(w, 1, "-", "Cnt4");
         rung(w, 2, "DIn5", "Cnt5");
         // DIn6 on Cnt5's dir reverses it: 3 pulses up, then one pulse with DIn6 on brings it to
         // 2.
         rung(w, 3, "DIn6", "Cnt5:dir");
         // Type 1 starts Cnt6 at 65535, and rung 4 keeps its dir on. One DIn7 pulse leaves it at
         // 65535.
         w.counter(6).setType(1);
         w.counter(6).setPreset(65535);
         rung(w, 4, "-", "Cnt6:dir");
         rung(w, 5, "DIn7", "Cnt6");
         // The same DIn8 drives both the count and the reset of Cnt7 in one pass.
         rung(w, 6, "DIn8", "Cnt7");
         rung(w, 7, "DIn8", "Cnt7:reset");
     },
     "expect Cnt3 1        # preset 0: on from the first pass\n"
     "expect Cnt4.value 0  # Count IN on at the start is no edge\n"
     "wait 2s\nexpect Cnt4.value 0\n"
         + pulses("DIn5", 3) + "expect Cnt5.value 3\nset DIn6 1\n" + pulses("DIn5", 1) + "expect Cnt5.value 2\n"
         + pulses("DIn7", 1)
         + "expect Cnt6.value 65535  # no wrap\n"
           "press DIn8\nexpect Cnt7.value 0  # the count comes first, the reset wins\n"},
    {"CounterComparators",
     [](Work &w) {
         w.counter(1).setPreset(0);
         rung(w, 1, "DIn1", "Cnt1");
         // Comparator n sits at index n - 1 and uses preset slot n, each set to 3. The
         // expectations trace Cnt1.value against 3: at 2 only !=, < and <= hold; at 3, >=, = and
         // <= hold; at 4, >, >= and != hold.
         for (int n = 1; n <= 6; ++n) {
             CounterComparatorRecord &k = w.counterComparators[static_cast<std::size_t>(n - 1)];
             k.setOperator(n - 1); // >, >=, =, !=, <, <=
             k.setParameterB(2);   // its own preset
             k.setParamBNo(n);
             k.setPreset(3);
         }
         CounterComparatorRecord &k7 = w.counterComparators[6];
         // With offset -5, Cnt1 at 4 gives -1, which is not 0, so CntCmp7 is 0; at 5 it gives 0,
         // which equals CntPrst1, so it is 1.
         k7.setOffset(-5);
         k7.setOperator(2);
         k7.setParameterB(1); // CntPrst1 = 0
         CounterComparatorRecord &k8 = w.counterComparators[7];
         // Reading 0 against CntPrst1 = 0 with operator 2 is expected to give CntCmp8 1.
         k8.setParamANo(99); // no such counter: reads 0
         k8.setOperator(2);
         k8.setParameterB(1);
         CounterComparatorRecord &k9 = w.counterComparators[8];
         k9.setParameterA(7); // no such type: reads 0
         // Reading 0 with operator 4 against preset slot 9 is expected to give CntCmp9 1.
         k9.setOperator(4);
         k9.setParameterB(2);
         k9.setParamBNo(9); // preset 10
     },
     pulses("DIn1", 2)
         + "expect CntCmp1 0\nexpect CntCmp2 0\nexpect CntCmp3 0\nexpect CntCmp4 1\nexpect CntCmp5 1\n"
           "expect CntCmp6 1\n"
         + pulses("DIn1", 1)
         + "expect CntCmp1 0\nexpect CntCmp2 1\nexpect CntCmp3 1\nexpect CntCmp4 0\nexpect CntCmp5 0\n"
           "expect CntCmp6 1\n"
         + pulses("DIn1", 1)
         + "expect CntCmp1 1\nexpect CntCmp2 1\nexpect CntCmp3 0\nexpect CntCmp4 1\nexpect CntCmp5 0\n"
           "expect CntCmp6 0\nexpect CntCmp7 0\n"
         + pulses("DIn1", 1) + "expect CntCmp7 1  # (5 - 5) = 0\nexpect CntCmp8 1\nexpect CntCmp9 1\n"},
    {"AnalogHysteresis",
     [](Work &w) {
         // The values trace the switching points: 109 stays off, 110 (100 + 10) turns on, 101
         // keeps it on, and 100 turns it off.
         AnalogComparatorRecord &a = w.analogComparators[0];
         a.setOperator(6); // (+) Hys: PTC1 against AnCmpPrst1 = 100, AnCmpHys1 = 10
         a.setParameterB(2);
         a.setPreset(100);
         a.setHysteresis(10);
         // The mirror image: 45 stays off, 40 (50 - 10) turns on, 49 keeps it on, and 50 turns it
         // off.
         AnalogComparatorRecord &b = w.analogComparators[1];
         b.setOperator(7); // (-) Hys against AnCmpPrst2 = 50, AnCmpHys2 = 10
         b.setParameterB(2);
         b.setParamBNo(2);
         b.setAnCmpHysNo(2);
         b.setPreset(50);
         b.setHysteresis(10);
     },
     "analog PTC1 95\nexpect AnCmp1 0\nanalog PTC1 109\nexpect AnCmp1 0\n"
     "analog PTC1 110\nexpect AnCmp1 1\nanalog PTC1 101\nexpect AnCmp1 1\n"
     "analog PTC1 100\nexpect AnCmp1 0\n"
     "analog PTC1 45\nexpect AnCmp2 0\nanalog PTC1 40\nexpect AnCmp2 1\n"
     "analog PTC1 49\nexpect AnCmp2 1\nanalog PTC1 50\nexpect AnCmp2 0\n"},
    {"AnalogFilter",
     [](Work &w) {
         AnalogComparatorRecord &a = w.analogComparators[2];
         a.setParamANo(2); // PTC2 > AnCmpPrst3 = 30
         a.setParameterB(2);
         a.setParamBNo(3);
         a.setPreset(30);
         // PTC2 above 30 for 15 ticks turns AnCmp3 on, and below 30 for 5 ticks turns it off.
         // Dropping back after 10 of the 15 ticks leaves it off 10 ticks later.
         a.setFtON(15);
         a.setFtOFF(5);
     },
     "analog PTC2 31\nexpect AnCmp3 0\ntick 14\nexpect AnCmp3 0\ntick\nexpect AnCmp3 1\n"
     "analog PTC2 29\ntick 4\nexpect AnCmp3 1\ntick\nexpect AnCmp3 0\n"
     "analog PTC2 31\ntick 10\nanalog PTC2 29  # back before the ON filter ran out\n"
     "tick 10\nexpect AnCmp3 0\n"},
    {"AnalogReadings",
     [](Work &w) {
         // Sets comparator n to compare analog input `input` for equality against its own preset
         // slot n, so it is 1 only when the scaled reading equals `preset`.
         const auto equalsPreset = [&w](int n, int input, int preset) {
             AnalogComparatorRecord &a = w.analogComparators[static_cast<std::size_t>(n - 1)];
             a.setParameterA(1);
             a.setParamANo(input);
             a.setOperator(2);
             a.setParameterB(2);
             a.setParamBNo(n);
             a.setPreset(preset);
         };
         // The expected values fit a straight line from reading0V to reading10V over analog values
         // 0 to 100: 37 gives -100 + 400 * 37 / 100 = 48.
         w.analogInputs[0].setReading0V(-100);
         w.analogInputs[0].setReading10V(300);
         // A falling scale: 25 gives 1000 - 1000 * 25 / 100 = 750, while 26 gives 740, so AnCmp5
         // goes off.
         w.analogInputs[1].setReading0V(1000);
         w.analogInputs[1].setReading10V(0);
         // Value 1 gives -999 * 1 / 100 = -9.99.
         w.analogInputs[3].setReading0V(0);
         w.analogInputs[3].setReading10V(-999);
         equalsPreset(4, 1, 48);
         equalsPreset(5, 2, 750);
         equalsPreset(6, 3, 100); // default scale at the start position 1.0 V
         equalsPreset(7, 4, -9);  // -999 / 100 truncates towards zero
     },
     "expect AnCmp6 1\n"
     "analog AnIn1 37\nexpect AnCmp4 1\n"
     "analog AnIn2 25\nexpect AnCmp5 1\nanalog AnIn2 26\nexpect AnCmp5 0\n"
     "analog AnIn4 1\nexpect AnCmp7 1\n"},
};
// Registers the counter and comparator cases under the Counters prefix.
INSTANTIATE_TEST_SUITE_P(Counters, Scenario, ::testing::ValuesIn(CounterCases), name);

// --- state machines ----------------------------------------------------------------------

const Case MachineCases[] = {
    {"Priorities",
     [](Work &w) {
         StateMachineBlock &sm = w.stateMachines;
         // State 1 has two transitions. With In1 and In2 both on when the machine is enabled, the
         // script expects state 3.
         StateRecord &s1 = sm.state(MachineA, 1);
         s1.setC1Condition(2); // In1 ON -> 3
         s1.setC1Next(3);
         s1.setC2Condition(3); // In2 ON -> 4
         s1.setC2Next(4);
         StateRecord &s3 = sm.state(MachineA, 3);
         // On entry to state 3, SmA.timer is expected to read 20, and state 5 comes after 20
         // ticks.
         s3.setC1Condition(1); // Tmr -> 5 after 2.0 s
         s3.setC1Next(5);
         s3.setTSet(20);
         StateRecord &s5 = sm.state(MachineA, 5);
         s5.setC1Condition(4); // In3 rising -> 6
         s5.setC1Status(2);
         s5.setC1Next(6);
         // Q1 lasts one pass in state 5. That is still enough for Cnt1 to count once and for rung
         // 9's rising edge to latch Aux1.
         s5.setQ(1, 2); // PLS
         // Q2 is on in state 5 and off once state 6 is reached.
         s5.setQ(2, 1); // ON
         // Reset beats jump and works while disabled. With jump still on, releasing reset leaves
         // state 2.
         rung(w, 1, "DIn1", "SmARst");
         rung(w, 2, "DIn2", "SmAJmp");
         rung(w, 3, "DIn6", "SmAEn");
         rung(w, 4, "DIn3", "SmAIn1");
         rung(w, 5, "DIn4", "SmAIn2");
         rung(w, 6, "DIn5", "SmAIn3");
         rung(w, 7, "SmAQ1", "Cnt1");
         rung(w, 8, "SmAQ2", "DQ2");
         rung(w, 9, "^SmAQ1", "Aux1:set");
     },
     "set DIn2 1\nexpect SmA.state 1  # disabled: the jump does nothing\nset DIn2 0\n"
     "set DIn3 1\nset DIn4 1\nexpect SmA.state 1\n"
     "set DIn6 1\nexpect SmA.state 3  # C1 and C2 hold: C1 wins\nexpect SmA.timer 20\n"
     "tick 19\nexpect SmA.state 3\ntick\nexpect SmA.state 5\n"
     "expect SmAQ1 0       # the PLS output lasted one pass\n"
     "expect Cnt1.value 1\nexpect Aux1 1\nexpect SmAQ2 1\nexpect DQ2 1\n"
     "set DIn5 1\nexpect SmA.state 6\nexpect SmAQ2 0\n"
     "set DIn1 1\nset DIn2 1\nexpect SmA.state 1  # reset over jump\n"
     "set DIn1 0\nexpect SmA.state 2\nset DIn2 0\n"
     "set DIn6 0\nset DIn1 1\nexpect SmA.state 1  # reset works while disabled\n"},
    {"EdgesTimerTicksAndBadNextStates",
     [](Work &w) {
         StateMachineBlock &sm = w.stateMachines;
         StateRecord &b1 = sm.state(MachineB, 1);
         // In1 is on from the first pass, so this rising-edge transition never fires.
         b1.setC1Condition(2); // In1 rising -> 5
         b1.setC1Status(2);
         b1.setC1Next(5);
         // With In2 on, the script expects machine B to stay in state 1.
         b1.setC2Condition(3); // In2 ON -> 49, which does not exist
         b1.setC2Next(49);
         StateRecord &a1 = sm.state(MachineA, 1);
         a1.setC1Condition(1); // Tmr -> 2, counting TmrTick2 pulses
         a1.setC1Next(2);
         a1.setTSet(2);
         // Unit 8 counts TmrTick2 pulses. One pulse and a tick take the timer from 2 to 1, five
         // ticks without pulses leave it at 1, and the next pulse moves to state 2.
         a1.setUnit(8);
         rung(w, 1, "-", "SmBEn");
         rung(w, 2, "-", "SmBIn1");
         rung(w, 3, "DIn1", "SmBIn2");
         rung(w, 4, "-", "SmAEn");
         rung(w, 5, "DIn2", "TmrTick2");
     },
     "wait 2s\nexpect SmB.state 1  # In1 on from the start is no edge\n"
     "set DIn1 1\nexpect SmB.state 1\n"
     "expect SmA.state 1\nexpect SmA.timer 2\n"
     "press DIn2\nrelease DIn2\ntick\nexpect SmA.timer 1\nexpect SmA.state 1\n"
     "tick 5\nexpect SmA.timer 1\n"
     "press DIn2\nrelease DIn2\ntick\nexpect SmA.state 2\n"},
};
// Registers the state machine cases under the Machines prefix.
INSTANTIATE_TEST_SUITE_P(Machines, Scenario, ::testing::ValuesIn(MachineCases), name);

// --- the LCD and the panel's inputs ---------------------------------------------------------

const Case PanelCases[] = {
    {"WelcomeThenIoStates",
     [](Work &w) {
         // Screen 0's first subscreen is shown from the start. Backlight 2 flashes on for 3 ticks
         // and off for 2: off at ticks 3 and 4, on at 5.
         SubScreenRecord &welcome = w.runTimeScreens[0][0];
         welcome.setLine1("HELLO");
         welcome.setLine2("WORLD");
         welcome.setBackLight(2);
         w.screenSettings.setFlashOnTime(3);
         w.screenSettings.setFlashOffTime(2);
         // The welcome screen gives way after 2 + 1 + 1 + 1 + 24 + 1 = 30 ticks. The rows then
         // show I/O states with X for on, and a trailing * switches rows every 5 ticks.
         rung(w, 1, "DIn3", "DQ1");
     },
     "expect LCD.screen 0\nexpect LCD.row1 \"HELLO\"\nexpect LCD.row2 \"WORLD\"\n"
     "expect LCD.backlight 1\ntick 2\nexpect LCD.backlight 1\n"
     "tick\nexpect LCD.backlight 0\ntick\nexpect LCD.backlight 0\ntick\nexpect LCD.backlight 1\n"
     "tick 24\nexpect LCD.screen 0\ntick\nexpect LCD.screen -1\n"
     "expect LCD.row1 \"I00000000000000\"\nexpect LCD.row2 \"Q0000000000 run*\"\n"
     "tick 4\nexpect LCD.row2 \"Q0000000000 run*\"\n"
     "tick\nexpect LCD.row1 \"I00000000000000*\"\nexpect LCD.row2 \"Q0000000000 run\"\n"
     "set DIn3 1\nexpect LCD.row1 \"I00X00000000000*\"\nexpect LCD.row2 \"QX000000000 run\"\n"
     "tick 5\nexpect LCD.row1 \"I00X00000000000\"\nexpect LCD.row2 \"QX000000000 run*\"\n"},
    {"HighestScreenWins",
     [](Work &w) {
         // Screen 7 waits out the welcome: 5 ticks + 2.4 s + 1 tick = 30 ticks. Of the two
         // requested screens, 7 beats 3; dropping DIn2 gives 3 at the next tick, and no request
         // gives -1.
         rung(w, 1, "DIn1", "Scr3");
         rung(w, 2, "DIn2", "Scr7");
     },
     "tick 5\nset DIn2 1\nexpect LCD.screen 0  # the welcome cycle keeps the LCD\n"
     "wait 2.4s\nexpect LCD.screen 0\ntick\nexpect LCD.screen 7\n"
     "expect LCD.row1 \"7. Ekran\"\nexpect LCD.row2 \"7. Screen\"\n"
     "set DIn1 1\ntick\nexpect LCD.screen 7\n"
     "set DIn2 0\nexpect LCD.screen 7  # chosen at the next tick\ntick\nexpect LCD.screen 3\n"
     "set DIn1 0\ntick\nexpect LCD.screen -1\n"},
    {"TimedScreenLoops",
     [](Work &w) {
         // Pressed at 3.5 s, FIRST shows until 5.5 s and SECOND until 6.5 s. The second loop's
         // FIRST runs to 8.5 s and its SECOND to 9.5 s, after which Scr5 is 0 and the LCD returns
         // to -1.
         SubScreenRecord &s1 = w.runTimeScreens[5][0];
         s1.setLine1("FIRST");
         s1.setDuration(2);
         s1.setNumberOfLoops(2);
         SubScreenRecord &s2 = w.runTimeScreens[5][1];
         s2.setActive(1);
         s2.setLine1("SECOND");
         s2.setDuration(1);
         // Scr5 stays on after DIn1 is released until both loops end.
         rung(w, 1, "DIn1", "Scr5:timed");
     },
     "wait 3.5s\nexpect LCD.screen -1\n"
     "press DIn1  # mid-second: the screen's seconds count from here\n"
     "release DIn1\nexpect Scr5 1\nexpect LCD.screen -1\n"
     "tick\nexpect LCD.screen 5\nexpect LCD.row1 \"FIRST\"\n"
     "wait 1.8s\nexpect LCD.row1 \"FIRST\"\ntick\nexpect LCD.row1 \"SECOND\"\n"
     "tick 9\nexpect LCD.row1 \"SECOND\"\ntick\nexpect LCD.row1 \"FIRST\"\n"
     "wait 2.9s\nexpect LCD.screen 5\nexpect LCD.row1 \"SECOND\"\n"
     "tick\nexpect LCD.screen -1\nexpect Scr5 0\n"},
    {"PasswordConfigurationAndClock",
     [](Work &w) {
         // Index 1 drives CfgFlg2, so DQ2 is expected 1 and DQ3 0.
         w.configurationFlags[1].setValue(1);
         WeeklyAlarmRecord &office = w.weeklyAlarms[0][0];
         office.setOnEnabled(1);
         // Times are minutes of the day: 480 is 08:00 and 1020 is 17:00. Per the clock lines,
         // RTCWA1 is on from 08:00 to 16:59, and off on a day outside the five set.
         office.setOnTime(8 * 60);
         office.setOffEnabled(1);
         office.setOffTime(17 * 60);
         for (int d = 1; d <= 5; ++d)
             office.setDays(d, 1);
         WeeklyAlarmRecord &onOnly = w.weeklyAlarms[1][0];
         onOnly.setOnEnabled(1);
         onOnly.setOnTime(600);
         onOnly.setDays(1, 1);
         YearlyAlarmRecord &summer = w.yearlyAlarms[0][0];
         // The script expects RTCYA1 on at the start of the off day itself, off the next day, and
         // off the minute before the on day.
         summer.setOnDay(15);
         summer.setOnMonth(6);
         summer.setOffDay(15);
         summer.setOffMonth(9);
         // One press of Pswd1 keeps DQ1 on for two ticks.
         rung(w, 1, "Pswd1", "DQ1");
         rung(w, 2, "CfgFlg2", "DQ2");
         rung(w, 3, "CfgFlg1", "DQ3");
         rung(w, 4, "RTCWA1", "Aux1");
         rung(w, 5, "RTCWA2", "Aux3");
     },
     "expect DQ2 1\nexpect DQ3 0\n"
     "expect Aux3 1  # ON events only: on from the start\n"
     "press Pswd1\nexpect DQ1 1\ntick\nexpect DQ1 1\ntick\nexpect DQ1 0\n"
     "clock 2024-01-01 07:59\nexpect RTCWA1 0\n"
     "clock 2024-01-01 08:00\nexpect RTCWA1 1\nexpect Aux1 1\n"
     "clock 2024-01-05 16:59\nexpect RTCWA1 1\n"
     "clock 2024-01-05 17:00\nexpect RTCWA1 0\n"
     "clock 2024-01-06 12:00\nexpect RTCWA1 0\n"
     "clock 2012-09-15 00:00\nexpect RTCYA1 1\n"
     "clock 2012-09-16 00:00\nexpect RTCYA1 0\n"
     "clock 2012-06-14 23:59\nexpect RTCYA1 0\n"},
    {"EveryPressCountsForTheFastCounter", [](Work &w) { rung(w, 1, "FstCnt1", "Cnt1"); },
     // One press unticked, then 14 clicks on the ticked box; the 15th press
     // switches DIn1 off and still makes the pulse.
     "press DIn1\nrelease DIn1\n" + repeat(6, "set DIn1 1\nset DIn1 0\n")
         + "set DIn1 1\nexpect Cnt1.value 0\nset DIn1 0\nexpect DIn1 0\nexpect Cnt1.value 1\n"},
};
// Registers the panel cases under the Panel prefix.
INSTANTIATE_TEST_SUITE_P(Panel, Scenario, ::testing::ValuesIn(PanelCases), name);

} // namespace
