// The syntax check: rule order, the cell a wiring fault selects, the coil
// combination rules, the composed texts and the LCD format rule.

#include "model/AnCmpFormats.h"
#include "check/CheckSyntax.h"
#include "storage/FakeDialogs.h"

#include "Fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

using namespace px3;
using namespace checkfixture;

namespace {

constexpr int Last = MaxLadderLines;

// One wiring case: a builder that damages an empty diagram, and the rule, message number and cell
// expected for the first fault. In a cell, contact column c is grid column 2c-1, link column l is
// grid column 2l, and the coil is grid column 11. For example, link column 3 is grid column 6, and
// contact column 3 is grid column 5.
struct WiringCase
{
    const char *name;
    std::function<void(LadderDiagram &)> build;
    int rule;
    int message;
    FaultCell cell;
};

// Makes gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const WiringCase &c, std::ostream *os)
{
    *os << c.name;
}

class Wiring : public ::testing::TestWithParam<WiringCase>
{
};

// Only the first fault is checked. Every wiring fault must be an error and must carry a cell to
// select.
TEST_P(Wiring, FirstFaultAndItsCell)
{
    auto w = newWork();
    GetParam().build(w->ladder);
    const auto fault = findSyntaxFault(*w);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->rule, GetParam().rule);
    EXPECT_EQ(fault->messageNumber, GetParam().message);
    EXPECT_EQ(fault->kind, MsgError);
    ASSERT_TRUE(fault->cell);
    EXPECT_EQ(*fault->cell, GetParam().cell);
}

// A doubled DQ coil on a good line: a later rule that must never win over a wiring fault.
void doubledDq(LadderDiagram &d)
{
    seriesLine(d, 100, {contact(Kind::DIn, 1)}, coil(Kind::DQ, 1));
    seriesLine(d, 101, {contact(Kind::DIn, 2)}, coil(Kind::DQ, 1));
}

// The first case holds faults for rules 1, 4 and 7 at once, and rule 1 must win even though its
// line is built last.
const WiringCase WiringCases[] = {
    {"UpArmOnLine1BeatsEverything",
     [](LadderDiagram &d) {
         d.contact(2, 7) = contact(Kind::DIn, 1); // a rule 4 fault
         doubledDq(d);
         d.SetLink(3, 1, 6);
     },
     1,
     4,
     {1, 6}},
    {"DownArmOnLastLine", [](LadderDiagram &d) { d.SetLink(2, Last, 9); }, 1, 5, {Last, 4}},
    {"ColumnsBeforeLines",
     [](LadderDiagram &d) {
         d.SetLink(2, 1, 4);    // up arm on line 1 in column 2
         d.SetLink(1, Last, 2); // down arm on the last line in column 1
     },
     1,
     5,
     {Last, 2}},
    {"UpArmWithNothingAbove",
     [](LadderDiagram &d) {
         d.SetLink(1, 20, 1);
         d.SetLink(1, 21, 10);
     },
     2,
     2,
     {21, 2}},
    {"RuleOrderBeforeColumnOrder",
     [](LadderDiagram &d) {
         // Rule 2 in column 2 is reported over rule 3 in column 1, so every rule runs over all
         // columns before the next rule is tried.
         d.SetLink(1, 50, 9); // rule 3 fault in column 1
         d.SetLink(1, 51, 1);
         d.SetLink(2, 60, 10); // rule 2 fault in column 2
     },
     2,
     2,
     {60, 4}},
    {"VerticalLinkOverPlainLinkFailsAtItself",
     [](LadderDiagram &d) {
         d.SetLink(3, 9, 9);  // right and down
         d.SetLink(3, 10, 6); // up and down
         d.SetLink(3, 11, 1); // no up arm
     },
     3,
     2,
     {10, 6}},
    {"ContactWithoutLinkOnItsRight",
     [](LadderDiagram &d) {
         // Links are set in columns 1 and 2 but not in 3, so the contact in column 3, at grid
         // column 5, is the one with no right link. The doubled DQ coil shows that rule 4 comes
         // before the coil rules.
         d.contact(1, 5) = contact(Kind::DIn, 1);
         d.contact(2, 5) = contact(Kind::DIn, 2);
         d.contact(3, 5) = contact(Kind::DIn, 3);
         d.SetLink(1, 5, 1);
         d.SetLink(2, 5, 1);
         doubledDq(d);
     },
     4,
     2,
     {5, 5}},
    {"ContactWithoutLinkOnItsLeft",
     [](LadderDiagram &d) {
         // The Inverter in column 2 has its right link, but link column 1 is empty, so the fault
         // is at grid column 3.
         d.contact(2, 5) = contact(Kind::Inverter, 0);
         d.SetLink(2, 5, 1);
     },
     4,
     2,
     {5, 3}},
    {"LoneContactInColumnOne", [](LadderDiagram &d) { d.contact(1, 5) = contact(Kind::DIn, 1); }, 4, 2, {5, 1}},
    {"LinkIntoEmptyContactCell",
     [](LadderDiagram &d) {
         // Link column 1 leads into contact column 2, which is empty, so the fault is the link at
         // grid column 2 and not the contact.
         d.contact(1, 30) = contact(Kind::DIn, 1);
         d.SetLink(1, 30, 1);
     },
     5,
     2,
     {30, 2}},
    {"LinkFromEmptyContactCell", [](LadderDiagram &d) { d.SetLink(4, 30, 1); }, 5, 2, {30, 8}},
    {"LastLinkWithoutCoil",
     [](LadderDiagram &d) {
         // The line is complete up to its last link in column 5 (grid column 10), and then its
         // coil is removed.
         seriesLine(d, 40, {contact(Kind::DIn, 1)}, coil(Kind::DQ, 1));
         d.DeleteCoil(40);
     },
     5,
     2,
     {40, 10}},
    {"CoilWithoutLastLink", [](LadderDiagram &d) { d.coil(50) = coil(Kind::DQ, 2); }, 6, 2, {50, 11}},
};

// The name generator uses each case's name, so names must be unique and usable as gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(SyntaxCheck, Wiring, ::testing::ValuesIn(WiringCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct CoilCase
{
    const char *name;
    std::vector<CoilCell> coils;
    const char *operand; // nullptr: the work passes
    int rule;
};

void PrintTo(const CoilCase &c, std::ostream *os)
{
    *os << c.name;
}

class CoilUsage : public ::testing::TestWithParam<CoilCase>
{
};

TEST_P(CoilUsage, CombinationRules)
{
    auto w = newWork();
    int line = 1;
    for (const CoilCell &c : GetParam().coils)
        seriesLine(w->ladder, line++, {contact(Kind::DIn, 1)}, c);
    const auto fault = findSyntaxFault(*w);
    if (!GetParam().operand) {
        // gtest evaluates the streamed text only when the expectation fails, which is when a fault
        // exists, so dereferencing fault here is reached only in that case.
        EXPECT_FALSE(fault) << fault->text(Language::English);
        return;
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->rule, GetParam().rule);
    EXPECT_EQ(fault->operand, GetParam().operand);
    // Coil combination faults name an operand and never select a cell.
    EXPECT_FALSE(fault->cell);
}

// These name coil type values 0 through 5 as the DQ, Aux and Scr cases below use them.
enum CoilType { Level, ToggleOrTimed, SetLatch, ResetLatch, SetPulse, ResetPulse };

const CoilCase CoilCases[] = {
    {"DqSetAndResetLatch", {coil(Kind::DQ, 3, SetLatch), coil(Kind::DQ, 3, ResetLatch)}, nullptr, 0},
    {"DqSetLatchAndSetPulse",
     {coil(Kind::DQ, 3, SetLatch), coil(Kind::DQ, 3, ResetLatch), coil(Kind::DQ, 3, SetPulse)},
     "DQ3",
     7},
    {"DqTwoLevelCoils", {coil(Kind::DQ, 20), coil(Kind::DQ, 20)}, "DQ20", 7},
    {"DqLevelWithAnyOther", {coil(Kind::DQ, 1), coil(Kind::DQ, 1, ResetPulse)}, "DQ1", 7},
    {"DqToggleWithReset", {coil(Kind::DQ, 4, ToggleOrTimed), coil(Kind::DQ, 4, ResetLatch)}, "DQ4", 7},
    {"DqSetLatchWithResetPulse", {coil(Kind::DQ, 4, SetLatch), coil(Kind::DQ, 4, ResetPulse)}, nullptr, 0},
    {"DqResetLatchWithResetPulse", {coil(Kind::DQ, 4, ResetLatch), coil(Kind::DQ, 4, ResetPulse)}, "DQ4", 7},
    {"AuxLikeDq", {coil(Kind::Aux, 48, SetPulse), coil(Kind::Aux, 48, SetPulse)}, "Aux48", 8},
    {"ScrTimedWithResetLatch", {coil(Kind::Scr, 2, ToggleOrTimed), coil(Kind::Scr, 2, ResetLatch)}, nullptr, 0},
    {"ScrTimedWithResetPulse", {coil(Kind::Scr, 2, ToggleOrTimed), coil(Kind::Scr, 2, ResetPulse)}, nullptr, 0},
    {"ScrTimedWithSet", {coil(Kind::Scr, 2, ToggleOrTimed), coil(Kind::Scr, 2, SetPulse)}, "Scr2", 11},
    {"ScrLevelWithReset", {coil(Kind::Scr, 32), coil(Kind::Scr, 32, ResetLatch)}, "Scr32", 11},
    {"TimerStartAndReset", {coil(Kind::Tmr, 5, 0), coil(Kind::Tmr, 5, 1), coil(Kind::Tmr, 5, 2)}, nullptr, 0},
    {"TimerTwoGates", {coil(Kind::Tmr, 5, 2), coil(Kind::Tmr, 5, 2)}, "Tmr5", 9},
    {"CounterTwoDirections", {coil(Kind::Cnt, 32, 2), coil(Kind::Cnt, 32, 2)}, "Cnt32", 10},
    {"MachineEnableTwice", {coil(Kind::SmAIn, 4), coil(Kind::SmAIn, 4)}, "SmAEn", 12},
    {"MachineBInputTwice", {coil(Kind::SmBIn, 7), coil(Kind::SmBIn, 7)}, "SmBIn3", 12},
    {"TimerTickTwice", {coil(Kind::TmrTick, 2), coil(Kind::TmrTick, 2)}, "TmrTick2", 13},
    {"KindsInRuleOrder", {coil(Kind::Aux, 1), coil(Kind::Aux, 1), coil(Kind::DQ, 20), coil(Kind::DQ, 20)}, "DQ20", 7},
    {"LowerNumberFirst", {coil(Kind::Scr, 9), coil(Kind::Scr, 9), coil(Kind::Scr, 8), coil(Kind::Scr, 8)}, "Scr8", 11},
    // Out of range in a foreign file: drives nothing, so nothing is doubled.
    {"ForeignOperandsIgnored",
     {coil(Kind::DQ, 21), coil(Kind::DQ, 21), coil(Kind::DQ, 2, 9), coil(Kind::DQ, 2, 9), coil(Kind::Tmr, 1, -1),
      coil(Kind::Tmr, 1, -1), coil(99, 1), coil(99, 1)},
     nullptr,
     0},
};

// This uses the same naming scheme as the wiring cases.
INSTANTIATE_TEST_SUITE_P(SyntaxCheck, CoilUsage, ::testing::ValuesIn(CoilCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SyntaxCheck, ComposedTextsInBothLanguages)
{
    auto w = newWork();
    seriesLine(w->ladder, 1, {}, coil(Kind::Tmr, 5, 0));
    seriesLine(w->ladder, 2, {}, coil(Kind::Tmr, 5, 0));
    auto fault = findSyntaxFault(*w);
    ASSERT_TRUE(fault);
    // In English the text is the operand, the coil type's name with "(timer)", and a fixed
    // sentence; in Turkish it is the operand, the type name and message 56.
    EXPECT_EQ(fault->text(Language::English), "Tmr5, START (timer) input is used more then once.");
    EXPECT_EQ(fault->text(Language::Turkish), "Tmr5, Başlat - START" + messageText(56, Language::Turkish));

    // The chained assignment replaces both timer coils with the same counter reset coil. The
    // lines' contacts and links are kept, so they still pass the wiring rules.
    w->ladder.coil(1) = w->ladder.coil(2) = coil(Kind::Cnt, 7, 1);
    fault = findSyntaxFault(*w);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->text(Language::English), "Cnt7, Reset IN (counter) input is used more then once.");
    EXPECT_EQ(fault->text(Language::Turkish), "Cnt7, RESET Girişi" + messageText(57, Language::Turkish));

    w->ladder.coil(1) = w->ladder.coil(2) = coil(Kind::DQ, 3);
    fault = findSyntaxFault(*w);
    ASSERT_TRUE(fault);
    EXPECT_EQ(
        fault->text(Language::English),
        "DQ3, can not be used more then once as an output coil. Refer to user manual for output coil usage rules.");
    // A doubled DQ coil has no type name in its text: the operand is followed directly by message
    // 35.
    EXPECT_EQ(fault->text(Language::Turkish), "DQ3" + messageText(35, Language::Turkish));

    w->ladder.InitializeLadder();
    w->ladder.coil(9) = coil(Kind::DQ, 1);
    fault = findSyntaxFault(*w);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->text(Language::English), "Missing Link...");
    EXPECT_EQ(fault->text(Language::Turkish), messageText(2, Language::Turkish));
}

// The comparator records' LCD formats: A and B alike, and for the hysteresis
// operators the hysteresis too.
TEST(SyntaxCheck, AnalogComparatorLcdFormats)
{
    auto w = newWork();
    // A new work's formats agree, and an empty diagram passes every rule.
    EXPECT_FALSE(CheckAnCmpLCDFormats(*w));
    EXPECT_FALSE(findSyntaxFault(*w)); // the empty diagram passes

    // AnIn1 and the preset of record 2 both get format 1, while the hysteresis of record 3 gets
    // format 0. With operator 0 the hysteresis is not compared, so A against B still agrees.
    w->analogInputs[0].setLcdFormat(1);
    w->analogComparators[1].setPresetLcdFormat(1);
    w->analogComparators[2].setHysteresisLcdFormat(0);
    AnalogComparatorRecord &r = w->analogComparators[4]; // AnCmp5
    r.setParameterA(AnCmpAnIn);
    r.setParamANo(1);
    r.setParameterB(AnCmpPrst);
    r.setParamBNo(2);
    r.setAnCmpHysNo(3);
    r.setOperator(0);
    EXPECT_FALSE(CheckAnCmpLCDFormats(*w));

    // A hysteresis operator brings in the format 0 hysteresis, which disagrees with format 1. Only
    // row 4, that is AnCmp5, is marked, and the fault is warning 185 of rule 14 with no cell.
    r.setOperator(OpPlusHys);
    AnCmpRowMarks expected{};
    expected[4] = true;
    EXPECT_EQ(anCmpLcdFormatMarks(*w), expected);
    const auto fault = findSyntaxFault(*w);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->rule, 14);
    EXPECT_EQ(fault->messageNumber, 185);
    EXPECT_EQ(fault->kind, MsgWarning);
    EXPECT_FALSE(fault->cell);

    // Giving the hysteresis format 1 as well makes all three agree again.
    w->analogComparators[2].setHysteresisLcdFormat(1);
    EXPECT_FALSE(CheckAnCmpLCDFormats(*w));

    // A PTC reads whole degrees.
    r.setOperator(OpMinusHys);
    r.setParameterB(AnCmpPTC);
    // Operand A still has format 1, which differs from the PTC's whole degrees, so the mismatch is
    // reported.
    EXPECT_TRUE(CheckAnCmpLCDFormats(*w));

    // Numbers out of range in a foreign file read as format 0, never out of bounds.
    r.setParamANo(99);
    r.setAnCmpHysNo(-4);
    // A number of 99 and a hysteresis number of -4 are both read as format 0, which matches the
    // PTC, so no mismatch is found.
    EXPECT_FALSE(CheckAnCmpLCDFormats(*w));
    r.setParameterA(AnCmpPrst);
    r.setParamANo(2); // format 1 against PTC and a hysteresis read as 0
    // A now reads preset 2 with format 1, so it disagrees again with both the PTC and the
    // hysteresis.
    EXPECT_TRUE(CheckAnCmpLCDFormats(*w));
}

TEST(SyntaxCheck, CheckSyntaxSelectsTheCellBeforeTheMessage)
{
    auto w = newWork();
    FakeDialogs dialogs;
    dialogs.lang = Language::Turkish;
    std::vector<std::string> events;
    // The callback asserts that no dialog has been shown yet, so CheckSyntax must select the cell
    // before it shows the message.
    const auto select = [&](const FaultCell &c) {
        EXPECT_TRUE(dialogs.shown.empty());
        events.push_back("select " + std::to_string(c.line) + "," + std::to_string(c.gridColumn));
    };

    seriesLine(w->ladder, 3, {contact(Kind::DIn, 1)}, coil(Kind::DQ, 1));
    // A passing work returns true, shows nothing and selects nothing.
    EXPECT_TRUE(CheckSyntax(*w, dialogs, select));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(events.empty());

    // Removing link column 2 leaves the Link contact in column 2 without a right link.
    w->ladder.SetLink(2, 3, 0);
    EXPECT_FALSE(CheckSyntax(*w, dialogs, select));
    EXPECT_EQ(events, std::vector<std::string>{"select 3,3"}); // the contact in column 2 lacks its right link
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, messageText(2, Language::Turkish));
    EXPECT_EQ(dialogs.shown[0].kind, MsgError);
    EXPECT_EQ(dialogs.shown[0].buttons, BtnOk);

    // The LCD format rule warns and selects nothing.
    w->ladder.SetLink(2, 3, 1);
    // Record 0's operand A now reads AnIn4, which has format 2, so the record's formats disagree
    // and rule 14 fires. The wiring was restored just before, so this is the only fault.
    w->analogInputs[3].setLcdFormat(2);
    w->analogComparators[0].setParameterA(AnCmpAnIn);
    w->analogComparators[0].setParamANo(4);
    events.clear();
    dialogs.shown.clear();
    // CheckSyntax is called once without a select callback and once with one. Each call returns
    // false even though the fault is only a warning, and each shows one dialog, which is why two
    // dialogs are expected. The callback is never invoked.
    EXPECT_FALSE(CheckSyntax(*w, dialogs));
    EXPECT_FALSE(CheckSyntax(*w, dialogs, select));
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, messageText(185, Language::Turkish));
    EXPECT_EQ(dialogs.shown[1].kind, MsgWarning);
}

} // namespace
