// The warnings check: which entries each rule adds and in what order, the
// texts with their placeholders, and the list the warnings window shows.

#include "check/CheckWarnings.h"

#include "Fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

using namespace px3;
using namespace checkfixture;

namespace px3 {
// This overload sits in namespace px3 so that gtest finds it by argument-dependent lookup. A
// failing comparison of warning lists then prints each item as {entry, number} instead of raw
// bytes.
void PrintTo(const WarningItem &w, std::ostream *os)
{
    *os << '{' << w.entry << ", " << w.number;
    // The mode is printed only when it is non-zero. Items built from two values print as {entry,
    // number}, and timer-mode items such as {11, 1, 'B'} also show the quoted letter.
    if (w.mode)
        *os << ", '" << w.mode << '\'';
    *os << '}';
}
} // namespace px3

namespace {

// These enumerators reach Uses::drives as plain integers, so their position is the coil or input
// code. Inserting a value in the middle shifts every later one and changes the cases that use
// them.
enum CoilType { Level, ToggleOrTimed, SetLatch, ResetLatch, SetPulse, ResetPulse };
enum TimerInput { Start, Reset, Gate };
enum CounterInput { Count, ResetIn, Direction };
// The modes count from zero and go to setFunction. The expected entries report the mode as its
// letter: ModeL on timer 6 gives {10, 6, 'L'}.
enum TimerMode { ModeA, ModeB, ModeC, ModeD, ModeE, ModeF, ModeG, ModeH, ModeI, ModeJ, ModeK, ModeL };
// Only these explicit values matter here. They are the Sys contact numbers a case reads to show
// that an error flag is handled.
enum SysFlag { ErrRetention = 2, ErrPTC1 = 3, ErrPTC2 = 4, ErrCommG1 = 6, ErrRTC = 7 };
// These are condition values for testState. In1 + k is read as input k + 1, as the MachineA
// comments use it (In1 + 2 is In3, In1 + 1 is In2).
constexpr std::int32_t Tmr = 1, In1 = 2; // state conditions "Tmr" and In1

// Each case has a name that becomes the test suffix, a builder that fills a fresh Work, and the
// exact list findWarnings must return, order included.
struct WarningCase
{
    const char *name;
    std::function<void(Work &, Uses &)> build;
    std::vector<WarningItem> expected;
};

// Only the name is printed, so gtest does not try to dump the std::function and the vector for
// each parameter.
void PrintTo(const WarningCase &c, std::ostream *os)
{
    *os << c.name;
}

class Warnings : public ::testing::TestWithParam<WarningCase>
{
};

// Every case starts from newWork(), so nothing carries over between cases. The whole vector is
// compared, so an extra, missing or reordered entry fails.
TEST_P(Warnings, EntriesInOrder)
{
    auto w = newWork();
    // Uses is bound to the same Work the builder receives. Direct setters on w and reads or drives
    // through u therefore land in one Work.
    Uses uses(*w);
    GetParam().build(*w, uses);
    EXPECT_EQ(findWarnings(*w), GetParam().expected);
}

// Sets both exits of one state: condition C1 leads to next1 and condition C2 to next2. Left out,
// the second exit gets condition 0 and next state 1.
void testState(Work &w, int machine, int state, std::int32_t c1, std::int32_t next1, std::int32_t c2 = 0,
               std::int32_t next2 = 1)
{
    StateRecord &s = w.stateMachines.state(machine, state);
    s.setC1Condition(c1);
    s.setC1Next(next1);
    s.setC2Condition(c2);
    s.setC2Next(next2);
}

const WarningCase WarningCases[] = {
    {"NewWork", [](Work &, Uses &) {}, {}},
    {"DqReadAndOnlySet", [](Work &, Uses &u) { u.reads(Kind::DQ, 3).drives(Kind::DQ, 3, SetLatch); }, {{2, 3}}},
    {"DqReadNotDriven", [](Work &, Uses &u) { u.reads(Kind::DQ, 10); }, {{1, 10}}},
    {"DqOnlyResetPulseAndToggleAlone",
     [](Work &, Uses &u) { u.drives(Kind::DQ, 5, ResetPulse).drives(Kind::DQ, 6, ToggleOrTimed); },
     {{3, 5}}},
    {"DqSetPulseWithResetLatch",
     [](Work &, Uses &u) { u.drives(Kind::DQ, 5, SetPulse).drives(Kind::DQ, 5, ResetLatch); },
     {}},
    {"Aux48LightsTheIoScreen",
     [](Work &w, Uses &u) {
         // With this IO screen backlight setting, the driven but unread Aux48 draws no entry.
         // Aux47, used the same way, still gives entry 5, as Aux48 does in Aux48DrivenForNothing.
         w.screenSettings.setIOScreenBackLight(2);
         u.drives(Kind::Aux, 48).drives(Kind::Aux, 47);
     },
     {{5, 47}}},
    {"Aux48LightsTheWelcomeScreen",
     [](Work &w, Uses &u) {
         // Setting backlight 3 on run-time screen [0][3] likewise leaves the lone Aux48 coil
         // without an entry.
         w.runTimeScreens[0][3].setBackLight(3);
         u.drives(Kind::Aux, 48);
     },
     {}},
    {"Aux48DrivenForNothing", [](Work &, Uses &u) { u.drives(Kind::Aux, 48); }, {{5, 48}}},
    {"AuxLatches",
     [](Work &, Uses &u) {
         // Aux1 is only read and gives entry 4. Aux2 is read and driven only by SetPulse and gives
         // 6. Aux3 is read and driven only by ResetLatch and gives 7.
         u.reads(Kind::Aux, 1).reads(Kind::Aux, 2).drives(Kind::Aux, 2, SetPulse).reads(Kind::Aux, 3);
         u.drives(Kind::Aux, 3, ResetLatch);
     },
     {{4, 1}, {6, 2}, {7, 3}}},
    {"ModeEWithStart",
     [](Work &w, Uses &u) {
         // Timer 4 is read and driven at Start. Timer 5 is driven at Start and Reset but never
         // read. Both get entry 14, only timer 5 also gets 15, and neither entry carries a mode
         // letter.
         w.timer(4).setFunction(ModeE);
         w.timer(5).setFunction(ModeE);
         u.reads(Kind::Tmr, 4).drives(Kind::Tmr, 4, Start).drives(Kind::Tmr, 5, Start).drives(Kind::Tmr, 5, Reset);
     },
     {{14, 4}, {14, 5}, {15, 5}}},
    {"ModeBJWithMissingInputs",
     [](Work &w, Uses &u) {
         // Timer 1 in ModeB is driven only at Gate and gets entry 11, whose text (see
         // warningText(11, …)) names both START and RESET as unused. The ModeJ timers get 12 or 13
         // depending on which input is driven besides Gate.
         w.timer(1).setFunction(ModeB);
         w.timer(2).setFunction(ModeJ);
         w.timer(3).setFunction(ModeJ);
         u.reads(Kind::Tmr, 1).drives(Kind::Tmr, 1, Gate);
         u.reads(Kind::Tmr, 2).drives(Kind::Tmr, 2, Reset).drives(Kind::Tmr, 2, Gate);
         u.reads(Kind::Tmr, 3).drives(Kind::Tmr, 3, Start).drives(Kind::Tmr, 3, Gate);
     },
     {{11, 1, 'B'}, {12, 2, 'J'}, {13, 3, 'J'}}},
    {"OtherModesNeedStart",
     [](Work &w, Uses &u) {
         // Entry 10 is the START-unused text. Timers 6 and 7 are read but have no Start input.
         // Timer 8 keeps the function newWork gave it and has Start, so it draws nothing.
         w.timer(6).setFunction(ModeL);
         w.timer(7).setFunction(ModeC);
         u.reads(Kind::Tmr, 6).drives(Kind::Tmr, 6, Reset);
         u.reads(Kind::Tmr, 7).drives(Kind::Tmr, 7, Gate);
         u.reads(Kind::Tmr, 8).drives(Kind::Tmr, 8, Start).drives(Kind::Tmr, 8, Gate);
     },
     {{10, 6, 'L'}, {10, 7, 'C'}}},
    {"TimerReadOrDrivenOnly",
     [](Work &w, Uses &u) {
         // Timer 1, only read, gives 8. Timer 3, only driven, gives 9. Timer 2 is driven only at
         // Gate under ModeE and is never read, yet draws no entry.
         w.timer(2).setFunction(ModeE);
         u.reads(Kind::Tmr, 1).drives(Kind::Tmr, 2, Gate).drives(Kind::Tmr, 3, Start);
     },
     {{8, 1}, {9, 3}}},
    {"Counters",
     [](Work &, Uses &u) {
         // Counter 1 is driven only at Direction and never read, giving entries 17 and 18. The
         // list runs by counter number, so {16, 4} comes last although its entry number is the
         // lowest.
         u.drives(Kind::Cnt, 1, Direction);
         u.reads(Kind::Cnt, 2).drives(Kind::Cnt, 2, ResetIn);
         u.reads(Kind::Cnt, 3).drives(Kind::Cnt, 3, Count);
         u.reads(Kind::Cnt, 4);
         u.reads(Kind::Cnt, 5).drives(Kind::Cnt, 5, Count).drives(Kind::Cnt, 5, ResetIn);
     },
     {{17, 1}, {18, 1}, {19, 2}, {20, 3}, {16, 4}}},
    {"ScreenCoils",
     [](Work &, Uses &u) {
         // Screen coil 1 with only SetPulse gives 21, and screen coil 2 with only ResetLatch gives
         // 22. Coil 3, with ToggleOrTimed and ResetPulse, gives nothing.
         u.drives(Kind::Scr, 1, SetPulse).drives(Kind::Scr, 2, ResetLatch);
         u.drives(Kind::Scr, 3, ToggleOrTimed).drives(Kind::Scr, 3, ResetPulse);
     },
     {{21, 1}, {22, 2}}},
    {"MachineUnusedIsNotChecked",
     [](Work &w, Uses &) {
         // Neither machine has a coil or contact in use. The states given conditions and units
         // here are therefore never examined.
         testState(w, MachineA, 1, 0, 2);
         w.stateMachines.state(MachineB, 3).setUnit(8);
     },
     {}},
    {"MachineAWithoutEnableAndFirstState", [](Work &, Uses &u) { u.reads(Kind::SmAQ, 16); }, {{35, 1}, {33, 1}}},
    {"MachineA",
     [](Work &w, Uses &u) {
         // State 1 goes to 2 on Tmr, and states 2 and 4 loop to themselves on C1. State 5 is
         // reached from state 4's C2 exit but never set up. States 3 and 5 get entry 27, the
         // state-that-jumps-nowhere text from warningText(27, …).
         u.drives(Kind::SmAIn, 4);
         testState(w, MachineA, 1, Tmr, 2);
         testState(w, MachineA, 2, In1, 2, Tmr, 3);         // loops on C1; In1 has no coil
         testState(w, MachineA, 4, In1 + 2, 4, In1 + 1, 5); // In3 has a coil, In2 has none
         u.drives(Kind::SmAIn, 7);
         // State 3 is reached from state 2's C2 exit and holds only a unit. It gets 27 just like
         // the unconfigured state 5.
         w.stateMachines.state(MachineA, 3).setUnit(7); // state 3 is reached and stays
     },
     {{23, 2}, {23, 4}, {27, 3}, {27, 5}, {29, 2}, {30, 4}, {37, 1}}},
    {"MachineBEntries",
     [](Work &w, Uses &u) {
         // Machine B has input coil 1 and a single state whose two exits both return to state 1,
         // one of them on condition In1 + 15.
         u.drives(Kind::SmBIn, 1);
         testState(w, MachineB, 1, In1 + 15, 1, Tmr, 1);
     },
     {{36, 1}, {25, 1}, {26, 1}, {31, 1}}},
    {"TimerTickUnitOfAnUnusedTimer",
     [](Work &w, Uses &u) {
         // Two timers get units without being used, and one TmrTick coil is driven. Only a single
         // entry, {37, 2}, results.
         w.timer(5).setUnit(8);
         w.timer(9).setUnit(7);
         u.drives(Kind::TmrTick, 1);
     },
     {{37, 2}}},
    {"PtcSensorFaults",
     [](Work &w, Uses &u) {
         // AnCmp4 is set up but never read, so it adds nothing. Reading ErrCommG1 does not remove
         // the PTC entries 38 and 39.
         w.analogComparators[1].setParameterB(0); // AnCmp2: PTC1 against PTC1
         w.analogComparators[2].setParamBNo(2);   // AnCmp3: PTC1 against PTC2
         w.analogComparators[3].setParamANo(2);   // AnCmp4 not read
         u.reads(Kind::AnCmp, 2).reads(Kind::AnCmp, 3).reads(Kind::Sys, ErrCommG1);
     },
     {{38, 2}, {38, 3}, {39, 3}}},
    {"PtcFaultsHandled",
     [](Work &w, Uses &u) {
         w.analogComparators[2].setParamBNo(2);
         // This is the AnCmp3 setup from PtcSensorFaults, but with ErrPTC1 and ErrPTC2 read as
         // well, and it leaves the list empty.
         u.reads(Kind::AnCmp, 3).reads(Kind::Sys, ErrPTC1).reads(Kind::Sys, ErrPTC2).reads(Kind::Sys, ErrCommG1);
     },
     {}},
    {"ClockAlarms", [](Work &, Uses &u) { u.reads(Kind::RTCYA, 8); }, {{43, 0}}},
    {"ClockAlarmsHandled", [](Work &, Uses &u) { u.reads(Kind::RTCWA, 1).reads(Kind::Sys, ErrRTC); }, {}},
    {"RetentiveTimer", [](Work &w, Uses &) { w.timer(32).setRetentive(1); }, {{41, 0}}},
    {"RetentiveMachineHandled",
     [](Work &w, Uses &u) {
         // A retentive machine B still gives entry 40 even with ErrRetention read. The other
         // retentive cases give 41 instead.
         w.stateMachines.setRetentive(MachineB, 1);
         u.reads(Kind::Sys, ErrRetention);
     },
     {{40, 0}}},
    {"RetentiveAuxAndCounter",
     [](Work &w, Uses &) {
         // Two retentive kinds produce a single {41, 0}. The entry is added once, with number 0,
         // however many items are retentive.
         w.auxiliaries[47].setRetentive(1);
         w.counters[0].setRetentive(1);
     },
     {{41, 0}}},
    {"FilteredInputIsNotExtension", [](Work &, Uses &u) { u.reads(Kind::DInFlt, 20).reads(Kind::DIn, 14); }, {}},
    {"ExtensionInput", [](Work &, Uses &u) { u.reads(Kind::DIn, 20); }, {{42, 0}}},
    {"ExtensionOutputCoil",
     [](Work &, Uses &u) { u.drives(Kind::DQ, 11, ToggleOrTimed).drives(Kind::DQ, 10); },
     {{42, 0}}},
    {"ExtensionAnalogInput",
     [](Work &w, Uses &u) {
         // Only AnCmp1 is read, and its parameter settings give one {42, 0}. AnCmp2's parameter B
         // settings add nothing because that comparator is not read.
         w.analogComparators[0].setParameterA(1);
         w.analogComparators[0].setParamANo(3);
         w.analogComparators[0].setParameterB(1);
         w.analogComparators[1].setParameterB(1);
         w.analogComparators[1].setParamBNo(4); // not read
         u.reads(Kind::AnCmp, 1);
     },
     {{42, 0}}},
    {"ExtensionHandled", [](Work &, Uses &u) { u.reads(Kind::DIn, 15).reads(Kind::Sys, ErrCommG1); }, {}},
    {"StepsInOrder",
     [](Work &w, Uses &u) {
         // One case per rule family, issued in mixed order. The expected order is DQ, Aux, timers,
         // counters, screens, machines, units, clock, retention, then extension, whatever order
         // the calls came in.
         u.reads(Kind::DIn, 28).reads(Kind::RTCWA, 2).reads(Kind::Cnt, 1).reads(Kind::Tmr, 1);
         u.reads(Kind::Aux, 1).reads(Kind::DQ, 1).drives(Kind::Scr, 1, SetLatch).reads(Kind::SmBQ, 1);
         u.drives(Kind::SmBIn, 4);
         w.timer(1).setUnit(7);
         w.timer(2).setRetentive(1);
     },
     {{1, 1}, {4, 1}, {8, 1}, {16, 1}, {21, 1}, {34, 1}, {37, 1}, {43, 0}, {41, 0}, {42, 0}}},
    // Values a foreign file may hold: nothing out of range is read or named.
    {"ForeignValues",
     [](Work &w, Uses &u) {
         // None of these draws an entry: function 40, unit -3, conditions 99 and -1, next states
         // 1000 and -7, DQ21, Aux49, screen coil type 17 and AnCmp0. The only entry is 9, for
         // timer 1, which is driven and never read.
         w.timer(1).setFunction(40);
         w.timer(1).setUnit(-3);
         testState(w, MachineA, 1, 99, 1000, -1, -7);
         u.drives(Kind::Tmr, 1, Gate).reads(Kind::SmAQ, 1).drives(Kind::SmAIn, 4);
         u.reads(Kind::DQ, 21).drives(Kind::Aux, 49).drives(Kind::Scr, 2, 17).reads(Kind::AnCmp, 0);
     },
     {{9, 1}}},
};

// Each case's name becomes the test suffix, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(WarningsCheck, Warnings, ::testing::ValuesIn(WarningCases),
                         [](const auto &info) { return std::string(info.param.name); });

// warningText puts the number, and the mode letter if one is given, into the text in the chosen
// language. Entries 0 and 44 give an empty string.
TEST(WarningsCheck, TextsReplaceNumberAndMode)
{
    EXPECT_EQ(warningText(10, 12, Language::English, 'K'), "Timer (Tmr12) (Function K) START input is not used...");
    EXPECT_EQ(warningText(11, 3, Language::Turkish, 'B'),
              "Zaman Rölesi (Tmr3) (Fonksiyon B), START ve RESET girişleri kullanılmamış...");
    EXPECT_EQ(warningText(38, 16, Language::English),
              "PTC1 is used as a parameter of Analog Comparator 16, but ErrPTC1 is not used in diagram, please handle "
              "PTC sensor reading error or failure cases...");
    EXPECT_EQ(warningText(27, 48, Language::Turkish), "Durum Makinesi A; 48.Durum, başka bir duruma atlamıyor...");
    EXPECT_EQ(warningText(1, 7, Language::English),
              "Discrete Output (DQ7) is used in \"Contact\" section but not in \"Coil\" section...");
    EXPECT_TRUE(warningText(40, 0, Language::English).starts_with("\"Retention\" is active. Please consider"));
    EXPECT_TRUE(warningText(41, 0, Language::Turkish).starts_with("\"Retention\""));
    EXPECT_NE(warningText(41, 0, Language::Turkish), warningText(41, 0, Language::English));
    EXPECT_EQ(warningText(0, 1, Language::English), "");
    EXPECT_EQ(warningText(44, 1, Language::English), "");
}

TEST(WarningsCheck, ListAsTheWindowShowsIt)
{
    auto w = newWork();
    // Even an empty Work yields two lines: the total, then an empty separator.
    WarningList none = CheckWarnings(*w, Language::English);
    EXPECT_FALSE(none.warningsExist());
    EXPECT_EQ(none.lines(), (std::vector<std::string>{"Total 0 Warning(s)...", ""}));

    // With LanguageFlag set to 1, the one-argument CheckWarnings produces Turkish texts, so the
    // language is taken from the Work.
    w->LanguageFlag = 1;
    // DQ2, only read, gives entry 1. Counter 9 is counted and read but has no reset input. text()
    // joins the header, a blank line and the entries numbered from 1, separated by newlines.
    Uses(*w).reads(Kind::DQ, 2).drives(Kind::Cnt, 9, Count).reads(Kind::Cnt, 9);
    const WarningList tr = CheckWarnings(*w);
    EXPECT_TRUE(tr.warningsExist());
    EXPECT_EQ(tr.count(), 2);
    EXPECT_EQ(tr.text(), "Toplam 2 uyarı...\n"
                         "\n"
                         "1. Sayısal Çıkış (DQ2), \"kontak\" kısmında var, \"çıkış\" kısmında yok...\n"
                         "2. Sayıcı (Cnt9) RESET girişi kullanılmamış...");

    // Clearing starts the numbering again.
    WarningList list = tr;
    // clear empties only this copy, not tr. After add and finish, the total reads 1 and numbering
    // starts again at 1.
    list.clear();
    EXPECT_FALSE(list.warningsExist());
    list.add(43, 0, Language::English);
    list.finish(Language::English);
    EXPECT_EQ(list.lines(),
              (std::vector<std::string>{"Total 1 Warning(s)...", "",
                                        "1. RTCWA and/or RTCYA contacts are used, but ErrRTC is not used..."}));
}

TEST(WarningsCheck, RtcUsage)
{
    auto w = newWork();
    // On a new Work none of the three flags is set.
    RtcUsage u = CheckRTCUsage(*w);
    EXPECT_FALSE(u.weeklyAlarms || u.yearlyAlarms || u.errRtc);

    // Of the clock-alarm uses here, only the RTCYA3 read counts as an alarm use.
    Uses(*w).reads(Kind::RTCYA, 3).reads(Kind::Sys, ErrRTC).reads(Kind::RTCWA, 9).drives(Kind::RTCWA, 1);
    u = CheckRTCUsage(*w);
    EXPECT_FALSE(u.weeklyAlarms); // RTCWA9 does not exist, and alarms are never coils
    EXPECT_TRUE(u.yearlyAlarms);
    EXPECT_TRUE(u.errRtc);
}

} // namespace
