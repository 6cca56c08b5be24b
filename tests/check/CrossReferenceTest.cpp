#include "check/CrossReference.h"
#include "check/Fixture.h"

#include <gtest/gtest.h>

using namespace px3;
using checkfixture::coil;
using checkfixture::contact;
using checkfixture::seriesLine;

namespace {

const XrefEntry *entryNamed(const std::vector<XrefEntry> &xref, std::string_view name)
{
    for (const XrefEntry &e : xref)
        if (e.operand.name() == name)
            return &e;
    return nullptr;
}

std::vector<std::string> useTexts(const XrefEntry &e)
{
    std::vector<std::string> texts;
    for (const XrefUse &u : e.uses)
        texts.push_back(xrefUseText(e.operand, u, Language::English));
    return texts;
}

} // namespace

TEST(CrossReference, NewWorkNamesNothing)
{
    // Every table of a new work has its default records (comparators naming
    // Cnt1, states with time units); none of them is a use.
    EXPECT_TRUE(crossReference(*checkfixture::newWork()).empty());
}

TEST(CrossReference, LadderUsesAndMarks)
{
    auto w = checkfixture::newWork();
    LadderDiagram &d = w->ladder;
    seriesLine(d, 1, {contact(Kind::DIn, 1), contact(Kind::Aux, 5, NormallyClosed)}, coil(Kind::DQ, 1));
    seriesLine(d, 3, {contact(Kind::DIn, 2)}, coil(Kind::DQ, 1)); // the same plain coil again
    seriesLine(d, 4, {contact(Kind::DQ, 1)}, coil(Kind::Tmr, 2, 0));
    seriesLine(d, 5, {contact(Kind::DIn, 3)}, coil(Kind::Tmr, 2, 1)); // another input of the timer
    seriesLine(d, 6, {contact(Kind::Tmr, 2), contact(Kind::Cnt, 4)}, coil(Kind::SmAIn, 4));
    const auto xref = crossReference(*w);

    const XrefEntry *dq1 = entryNamed(xref, "DQ1");
    ASSERT_NE(dq1, nullptr);
    EXPECT_TRUE(dq1->multipleDrivers);
    EXPECT_FALSE(dq1->neverDriven);
    ASSERT_EQ(dq1->uses.size(), 3u);
    EXPECT_EQ(dq1->uses[0].place, XrefPlace::Coil);
    EXPECT_EQ(dq1->uses[0].line, 1);
    EXPECT_EQ(dq1->uses[1].line, 3);
    EXPECT_EQ(dq1->uses[2].place, XrefPlace::Contact);
    EXPECT_EQ(dq1->uses[2].line, 4);
    EXPECT_EQ(dq1->uses[2].column, 1);

    // A timer's start and reset coils on two lines are one timer, not a fault.
    const XrefEntry *tmr2 = entryNamed(xref, "Tmr2");
    ASSERT_NE(tmr2, nullptr);
    EXPECT_FALSE(tmr2->multipleDrivers);
    EXPECT_FALSE(tmr2->neverDriven);
    EXPECT_EQ(tmr2->uses.size(), 3u);

    const XrefEntry *aux5 = entryNamed(xref, "Aux5");
    ASSERT_NE(aux5, nullptr);
    EXPECT_TRUE(aux5->neverDriven);
    EXPECT_EQ(useTexts(*aux5), std::vector<std::string>{"line 1, column 2, contact, normally closed"});
    EXPECT_EQ(xrefMarksText(*aux5, Language::English), "contact never driven");
    EXPECT_TRUE(entryNamed(xref, "Cnt4")->neverDriven);

    // Inputs come from the device: read without a coil is no fault.
    EXPECT_FALSE(entryNamed(xref, "DIn1")->neverDriven);
    // The machine input shares its kind code with SmAQ4 but is its own operand.
    ASSERT_NE(entryNamed(xref, "SmAEn"), nullptr);
    EXPECT_EQ(entryNamed(xref, "SmAQ4"), nullptr);
}

TEST(CrossReference, CoilTypesByName)
{
    // A plain coil is a "Coil"; the other types are named as the coil menu names them.
    struct Case
    {
        CoilCell coil;
        const char *en, *tr;
    };
    const Case cases[] = {
        {coil(Kind::DQ, 1, 0), "line 1, coil, Coil", "satır 1, bobin, Bobin, seviye"},
        {coil(Kind::Aux, 2, 1), "line 1, coil, Toggle, pulse", "satır 1, bobin, Evirme, tetik"},
        {coil(Kind::DQ, 3, 5), "line 1, coil, RESET, pulse", "satır 1, bobin, RESET, tetik"},
        {coil(Kind::Scr, 4, 0), "line 1, coil, Coil", "satır 1, bobin, Bobin, seviye"},
        {coil(Kind::Scr, 4, 1), "line 1, coil, Timed - with Ris.Edge", "satır 1, bobin, Süre Ayarlı-Yük.Ken.ile"},
        {coil(Kind::Tmr, 5, 0), "line 1, coil, START", "satır 1, bobin, Başlat - START"},
        {coil(Kind::Cnt, 6, 2), "line 1, coil, Direction IN", "satır 1, bobin, Yön Girişi"},
        {coil(Kind::SmAIn, 4, 0), "line 1, coil", "satır 1, bobin"}, // a machine input has no type
        {coil(Kind::DQ, 7, 6), "line 1, coil", "satır 1, bobin"},    // a type a damaged file left
    };
    for (const Case &c : cases) {
        auto w = checkfixture::newWork();
        seriesLine(w->ladder, 1, {contact(Kind::DIn, 1)}, c.coil);
        const auto xref = crossReference(*w);
        const auto it = std::ranges::find_if(xref, [&](const XrefEntry &e) { return e.operand.kind == c.coil.kind; });
        ASSERT_NE(it, xref.end()) << c.en;
        ASSERT_EQ(it->uses.size(), 1u) << c.en;
        EXPECT_EQ(xrefUseText(it->operand, it->uses[0], Language::English), c.en);
        EXPECT_EQ(xrefUseText(it->operand, it->uses[0], Language::Turkish), c.tr);
    }
}

TEST(CrossReference, ScreensMenusMachinesAndTables)
{
    auto w = checkfixture::newWork();
    // Tmr7 only in a screen; an inactive sub-screen names nothing.
    w->runTimeScreens[5][1].setActive(1);
    w->runTimeScreens[5][1].setParameterType(2);
    w->runTimeScreens[5][1].setParameterNo(7);
    w->runTimeScreens[6][2].setParameterType(1);
    w->runTimeScreens[6][2].setParameterNo(9);
    w->runTimeScreens[3][0].setBackLight(3);
    // Menu level 2: Cnt3's preset on line 1; line 2 is behind the menu's end.
    w->menuLines[1][0].setEndMark(0);
    w->menuLines[1][0].setParameterType(2);
    w->menuLines[1][0].setParameterNo(3);
    w->menuLines[1][1].setParameterType(0);
    w->menuLines[1][1].setParameterNo(11);
    // Machine B, state 4: condition In2, output Q5 pulsed, TmrTick1 as unit.
    StateRecord &s = w->stateMachines.state(MachineB, 4);
    s.setC2Condition(3);
    s.setQ(5, 2);
    s.setUnit(UnitTmrTick1);
    // CntCmp2 is read in the ladder and compares Cnt6 with Cnt8's preset;
    // CntCmp3 is not used, so its Cnt1 is not a use.
    seriesLine(w->ladder, 2, {contact(Kind::CntCmp, 2)}, coil(Kind::Aux, 1));
    w->counterComparators[1].setParamANo(6);
    w->counterComparators[1].setParameterB(CntCmpCntPrst);
    w->counterComparators[1].setParamBNo(8);
    const auto xref = crossReference(*w);

    const XrefEntry *tmr7 = entryNamed(xref, "Tmr7");
    ASSERT_NE(tmr7, nullptr);
    EXPECT_EQ(useTexts(*tmr7), std::vector<std::string>{"screen 5.2, Tmr; tA"});
    EXPECT_FALSE(tmr7->neverDriven) << "named, not read by a contact";
    EXPECT_EQ(entryNamed(xref, "Tmr9"), nullptr);
    EXPECT_EQ(useTexts(*entryNamed(xref, "Aux48")), std::vector<std::string>{"screen 3.1, backlight"});

    EXPECT_EQ(useTexts(*entryNamed(xref, "Cnt3")), std::vector<std::string>{"menu designer level 2, line 1, Cnt; Preset"});
    EXPECT_EQ(entryNamed(xref, "Tmr11"), nullptr);

    EXPECT_EQ(useTexts(*entryNamed(xref, "SmBIn2")), std::vector<std::string>{"state machine B, state 4, condition"});
    EXPECT_EQ(useTexts(*entryNamed(xref, "SmBQ5")), std::vector<std::string>{"state machine B, state 4, output PLS"});
    EXPECT_EQ(useTexts(*entryNamed(xref, "TmrTick1")), std::vector<std::string>{"state machine B, state 4, time unit"});

    EXPECT_EQ(useTexts(*entryNamed(xref, "Cnt6")),
              std::vector<std::string>{"counter comparator table, CntCmp2, operand A"});
    EXPECT_EQ(useTexts(*entryNamed(xref, "Cnt8")),
              std::vector<std::string>{"counter comparator table, CntCmp2, operand B"});
    EXPECT_EQ(entryNamed(xref, "Cnt1"), nullptr);
}

TEST(CrossReference, OperandNames)
{
    struct Case
    {
        std::string_view text;
        std::optional<OperandId> id;
    };
    const Case cases[] = {
        {"DQ3", OperandId{Kind::DQ, 3, false}},
        {"aux48", OperandId{Kind::Aux, 48, false}},
        {"PowerONRst", OperandId{Kind::Sys, 1, false}},
        {"SmAEn", OperandId{Kind::SmAIn, 4, true}},
        {"SmAQ4", OperandId{Kind::SmAQ, 4, false}},
        {"Scr32", OperandId{Kind::Scr, 32, false}},
        {"Aux49", std::nullopt},
        {"DQ0", std::nullopt},
        {"Link", std::nullopt},
        {"", std::nullopt},
        {"Tmr", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(parseOperandName(c.text), c.id) << c.text;
        if (c.id) {
            EXPECT_EQ(parseOperandName(c.id->name()), c.id) << c.text;
        }
    }
}
