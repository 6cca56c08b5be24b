/*
 * Checks the ladder diagram model against its byte layout and editing rules, along with the
 * operand labels and the code page 1254 conversion it uses. Each test builds a Work or
 * LadderDiagram directly and reads back its cells, links, coils and line comments through the
 * accessors, so no window or file is involved.
 */
#include "model/Cp1254.h"
#include "model/Ladder.h"
#include "model/Operands.h"
#include "model/Work.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace px3;

TEST(Ladder, NewWorkDiagramIsAllZero)
{
    Work w;
    w.ladder.contact(3, 100) = {Kind::DIn, 4, 1};
    w.ladder.comment(7).setText("left over");
    // Initialize_All must also wipe earlier edits: the contact and comment set above would leave
    // non-zero bytes if it reset only part of the diagram.
    w.Initialize_All();
    const auto bytes = asBytes(std::as_const(w.ladder));
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](Byte b) { return b == 0; }));
}

TEST(Ladder, LayoutOffsetsMatchTheFile)
{
    LadderDiagram d;
    const auto *base = reinterpret_cast<const Byte *>(&d);
    // Row 5, column 256 lies 12 bytes before 15360, where the link block starts. Links take 4
    // bytes each and 1024 bytes per row, so five rows give the 5120 bytes before the coils.
    EXPECT_EQ(reinterpret_cast<const Byte *>(&d.contact(5, 256)) - base, 15348);
    EXPECT_EQ(reinterpret_cast<const Byte *>(&d.link(1, 2)) - reinterpret_cast<const Byte *>(d.links.data()), 4);
    EXPECT_EQ(reinterpret_cast<const Byte *>(&d.link(2, 1)) - reinterpret_cast<const Byte *>(d.links.data()), 1024);
    EXPECT_EQ(reinterpret_cast<const Byte *>(d.coils.data()) - base, 15360 + 5120);
    // Comments follow a 3072-byte coil block. Comment 2 starts 39 bytes in, which matches comments
    // of one length byte plus the 38 characters that LineCommentCapacity checks.
    EXPECT_EQ(reinterpret_cast<const Byte *>(&d.comment(2)) - base, 15360 + 5120 + 3072 + 39);
}

TEST(Ladder, ContactModeFollowsKindAndNumber)
{
    LadderDiagram d;
    d.SetContact(1, 1, Kind::DIn, 5);
    d.NormallyClosedClick(1, 1);
    d.SetContact(1, 1, Kind::DIn, 5);
    EXPECT_EQ(d.contact(1, 1).mode, NormallyClosed) << "same operand keeps its mode";
    // A different number counts as a new operand, so the whole cell is rewritten with
    // NormallyOpen.
    d.SetContact(1, 1, Kind::DIn, 6);
    EXPECT_EQ(d.contact(1, 1), (ContactCell{Kind::DIn, 6, NormallyOpen}));
    d.RisingEdgeClick(1, 1);
    d.SetContact(1, 1, Kind::DInFlt, 6);
    EXPECT_EQ(d.contact(1, 1).mode, NormallyOpen) << "a new kind resets the mode";

    for (auto click : {&LadderDiagram::NormallyClosedClick, &LadderDiagram::RisingEdgeClick,
                       &LadderDiagram::FallingEdgeClick}) {
        (d.*click)(2, 9);
        EXPECT_EQ(d.contact(2, 9), ContactCell{}) << "an empty cell stays all zero";
    }
}

TEST(Ladder, CoilTypeRules)
{
    LadderDiagram d;
    d.SetCoil(4, Kind::Aux, 1);
    // SetCoilType takes effect only when its kind matches the coil. A later SetCoil with a new
    // operand puts coilType back to 0, as the DQ case shows.
    d.SetCoilType(4, Kind::Aux, 2);
    EXPECT_EQ(d.coil(4).coilType, 2);
    d.SetCoil(4, Kind::DQ, 3);
    EXPECT_EQ(d.coil(4), (CoilCell{Kind::DQ, 3, 0}));

    d.SetCoil(5, Kind::Cnt, 1);
    d.SetCoilType(5, Kind::Tmr, 1);
    EXPECT_EQ(d.coil(5).coilType, 0) << "a type for another kind changes nothing";
}

TEST(Ladder, ClearAndDeleteKeepWhatTheyShould)
{
    LadderDiagram d;
    d.SetContact(2, 3, Kind::Aux, 1);
    d.SetLink(2, 3, 7);
    // DeleteContact empties only the contact and leaves the link at 7, while ClearContact_Link
    // clears both. Coils pair up with their line comment in the same way.
    d.DeleteContact(2, 3);
    EXPECT_EQ(d.link(2, 3), 7);
    d.SetContact(2, 3, Kind::Aux, 1);
    d.ClearContact_Link(2, 3);
    EXPECT_EQ(d.link(2, 3), 0);
    EXPECT_TRUE(d.contact(2, 3).empty());

    d.SetCoil(3, Kind::DQ, 1);
    d.comment(3).setText("pump");
    d.DeleteCoil(3);
    EXPECT_EQ(d.comment(3).text(), "pump");
    d.ClearCoil_Comment(3);
    EXPECT_EQ(d.comment(3).text(), "");
    EXPECT_TRUE(d.lineEmpty(3));
}

TEST(Ladder, LineCommentCapacity)
{
    LadderDiagram d;
    const std::string full(38, 'x');
    d.comment(1).setText(full);
    EXPECT_EQ(d.comment(1).text(), full);
    d.comment(2).setText(full + "y");
    EXPECT_EQ(d.comment(2).text(), full) << "a 39th character is not stored";

    // A foreign file may hold a length above the capacity: reading is clamped.
    d.comment(3).raw[0] = 200;
    EXPECT_EQ(d.comment(3).text().size(), 38u);
}

TEST(Operands, Labels)
{
    struct Case
    {
        bool coil;
        std::int32_t kind, number;
        const char *label;
    };
    // Sys numbers map to named flags, such as 1 to PowerONRst. On coils, SmAIn 1 is SmARst and
    // SmBIn 4 is SmBEn, while SmAIn 7 and SmBIn 20 read as inputs 3 and 16, four lower. An empty
    // label means the operand is not allowed there: unknown kinds, out-of-range numbers, Scr as a
    // contact and DIn as a coil.
    const Case cases[] = {
        {false, Kind::DIn, 5, "DIn5"},       {false, Kind::DInFlt, 12, "DInFlt12"}, {false, Kind::SmAQ, 3, "SmAQ3"},
        {false, Kind::Sys, 1, "PowerONRst"}, {false, Kind::Sys, 7, "ErrRTC"},      {false, Kind::CntCmp, 30, "CntCmp30"},
        {false, Kind::RTCYA, 1, "RTCYA1"},   {false, Kind::Inverter, 0, ""},       {false, Kind::Link, 0, ""},
        {false, Kind::DIn, 29, ""},          {false, 99, 1, ""},                   {false, Kind::Scr, 1, ""},
        {true, Kind::Scr, 7, "Scr7"},        {true, Kind::TmrTick, 2, "TmrTick2"}, {true, Kind::SmAIn, 1, "SmARst"},
        {true, Kind::SmBIn, 4, "SmBEn"},     {true, Kind::SmAIn, 7, "SmAIn3"},     {true, Kind::SmBIn, 20, "SmBIn16"},
        {true, Kind::DIn, 1, ""},            {true, Kind::Aux, 49, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.coil ? coilLabel(c.kind, c.number) : contactLabel(c.kind, c.number), c.label)
            << (c.coil ? "coil " : "contact ") << c.kind << "/" << c.number;
}

TEST(Cp1254, TurkishLettersRoundTrip)
{
    const std::string tr = "Sıcaklık ĞÜŞİÖÇ ğüşıöç °";
    const std::string bytes = utf8ToCp1254(tr);
    // Each UTF-8 character becomes one byte, so the byte count equals utf8Length. Characters
    // outside the code page become one '?' each.
    EXPECT_EQ(bytes.size(), utf8Length(tr));
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFD); // ı
    EXPECT_EQ(cp1254ToUtf8(bytes), tr);
    EXPECT_EQ(utf8ToCp1254("日本"), "??");
}
