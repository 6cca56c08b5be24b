// Insert Line and Delete Line shifting, and the ladder comments the grid shows.

#include "model/LadderComments.h"
#include "model/Work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <string>

using namespace px3;

namespace {

// Every line carries its own number in a contact, a link, the coil and the
// comment (with a stale byte behind the comment's length), so any move shows.
LadderDiagram numberedLines()
{
    LadderDiagram d;
    for (int n = 1; n <= MaxLadderLines; ++n) {
        d.SetContact(n % 5 + 1, n, Kind::Aux, n % 48 + 1);
        d.SetLink(n % 5 + 1, n, n % 12);
        d.SetCoil(n, Kind::DQ, n % 20 + 1);
        d.comment(n).setText("line " + std::to_string(n));
        // The line number is written into raw byte 38, so a shift must carry the whole raw
        // comment, not just its text.
        d.comment(n).raw[38] = static_cast<Byte>(n);
    }
    return d;
}

// A snapshot of one line built from the diagram's accessors. The defaulted == compares every
// member.
struct LineCopy
{
    std::array<ContactCell, ContactColumns> contacts;
    std::array<std::int32_t, ContactColumns> links;
    CoilCell coil;
    LineComment comment;
    bool operator==(const LineCopy &) const = default;
};

// Columns are numbered from 1 in the diagram but stored from 0 in the arrays.
LineCopy lineOf(const LadderDiagram &d, int n)
{
    LineCopy l{};
    for (int c = 1; c <= ContactColumns; ++c) {
        l.contacts[c - 1] = d.contact(c, n);
        l.links[c - 1] = d.link(c, n);
    }
    l.coil = d.coil(n);
    l.comment = d.comment(n);
    return l;
}

} // namespace

TEST(LadderLines, InsertMovesLinesDownAndLosesTheLast)
{
    const LadderDiagram before = numberedLines();
    for (const int at : {1, 100, 255}) {
        LadderDiagram d = before;
        d.InsertLine(at);
        for (int n = 1; n < at; ++n)
            ASSERT_EQ(lineOf(d, n), lineOf(before, n)) << "line " << n << " above the insertion moved";
        // Lines from the insertion point move down by one. The original last line has nowhere to
        // go and is lost, so the loop stops one short.
        for (int n = at; n < MaxLadderLines; ++n)
            ASSERT_EQ(lineOf(d, n + 1), lineOf(before, n)) << "line " << n << " did not move down, insert at " << at;
        // The inserted line must be empty.
        EXPECT_TRUE(d.lineEmpty(at));
    }
}

TEST(LadderLines, InsertAndDeleteAtTheLastLineOnlyClearIt)
{
    const LadderDiagram before = numberedLines();
    for (const bool insert : {true, false}) {
        LadderDiagram d = before;
        // At the last line there is nothing to shift, so both insert and delete only clear that
        // line.
        insert ? d.InsertLine(MaxLadderLines) : d.DeleteLine(MaxLadderLines);
        EXPECT_TRUE(d.lineEmpty(MaxLadderLines));
        for (int n = 1; n < MaxLadderLines; ++n)
            ASSERT_EQ(lineOf(d, n), lineOf(before, n)) << "line " << n << " moved";
    }
}

TEST(LadderLines, DeleteMovesLinesUpAndClearsTheLast)
{
    const LadderDiagram before = numberedLines();
    LadderDiagram d = before;
    d.DeleteLine(10);
    for (int n = 1; n < 10; ++n)
        ASSERT_EQ(lineOf(d, n), lineOf(before, n));
    // Each line below 10 moves up by one, and the last line is cleared, not left holding a copy.
    for (int n = 10; n < MaxLadderLines; ++n)
        ASSERT_EQ(lineOf(d, n), lineOf(before, n + 1)) << "line " << n + 1 << " did not move up";
    EXPECT_TRUE(d.lineEmpty(MaxLadderLines));
    // Insert at the same place brings every line but the lost one back.
    d.InsertLine(10);
    for (int n = 1; n <= MaxLadderLines; ++n) {
        if (n == 10)
            continue;
        ASSERT_EQ(lineOf(d, n), lineOf(before, n)) << n;
    }
}

TEST(LadderLines, OutOfRangeLineChangesNothing)
{
    const LadderDiagram before = numberedLines();
    LadderDiagram d = before;
    d.InsertLine(0);
    d.DeleteLine(257);
    // The whole diagram is compared as raw bytes, so a change outside the accessors lineOf reads
    // would also fail.
    const auto a = asBytes(std::as_const(d)), b = asBytes(before);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
}

TEST(LadderComments, EachOperandReadsItsOwnRecord)
{
    Work w;
    // The flag must be exactly 1; text without the flag is not shown.
    w.discreteInputs[4].setLadderComment("pump on");
    w.discreteInputs[4].setLadderCommentShown(1);
    w.systemFlags[6].setLadderComment("clock lost");
    w.systemFlags[6].setLadderCommentShown(1);
    w.weeklyAlarms[2][0].setLadderComment("night");
    w.weeklyAlarms[2][0].setLadderCommentShown(1);
    w.weeklyAlarms[3][1].setLadderComment("channel 2");
    w.weeklyAlarms[3][1].setLadderCommentShown(1);
    w.runTimeScreens[7][0].setLadderComment("screen 7");
    w.runTimeScreens[7][0].setLadderCommentShown(1);
    w.stateMachines.inputs(MachineB).setLadderComment(2, "jump B");
    w.stateMachines.inputs(MachineB).setLadderCommentShown(2, 1);
    w.stateMachines.outputs(MachineA).setLadderComment(16, "Q16 A");
    w.stateMachines.outputs(MachineA).setLadderCommentShown(16, 1);
    // The timer (flag 0) and the counter (flag 2) check that the text alone shows nothing.
    w.timers[0].setLadderComment("hidden");
    w.timers[0].setLadderCommentShown(0);
    w.counters[0].setLadderComment("flag 2");
    w.counters[0].setLadderCommentShown(2);

    using Lc = std::optional<std::string>;
    // Operand numbers start at 1 and the arrays at 0: DIn 5 reads discreteInputs[4], Sys 7 reads
    // systemFlags[6], and RTCWA 3 reads weeklyAlarms[2][0].
    EXPECT_EQ(contactLadderComment(w, Kind::DIn, 5), Lc("pump on"));
    EXPECT_EQ(contactLadderComment(w, Kind::DInFlt, 5), Lc("pump on")) << "filtered input shares the input's record";
    EXPECT_EQ(contactLadderComment(w, Kind::Sys, 7), Lc("clock lost"));
    EXPECT_EQ(contactLadderComment(w, Kind::RTCWA, 3), Lc("night"));
    EXPECT_EQ(contactLadderComment(w, Kind::RTCWA, 4), Lc()) << "only channel 1 carries the alarm's comment";
    // Unlike the other tables, the screen number indexes runTimeScreens directly, so Scr 7 reads
    // [7].
    EXPECT_EQ(coilLadderComment(w, Kind::Scr, 7), Lc("screen 7")) << "screen n, not the welcome screen";
    // State machine inputs belong to one machine each, so SmAIn 2 finds nothing although machine
    // B's input 2 has a comment.
    EXPECT_EQ(coilLadderComment(w, Kind::SmBIn, 2), Lc("jump B"));
    EXPECT_EQ(coilLadderComment(w, Kind::SmAIn, 2), Lc());
    EXPECT_EQ(contactLadderComment(w, Kind::SmAQ, 16), Lc("Q16 A"));
    EXPECT_EQ(contactLadderComment(w, Kind::Tmr, 1), Lc());
    EXPECT_EQ(coilLadderComment(w, Kind::Cnt, 1), Lc());
    // A number past the table, the Link and Inverter kinds and the unknown kind 99 all give no
    // comment.
    EXPECT_EQ(contactLadderComment(w, Kind::DIn, 29), Lc()) << "out of range";
    EXPECT_EQ(contactLadderComment(w, Kind::Link, 0), Lc());
    EXPECT_EQ(contactLadderComment(w, Kind::Inverter, 0), Lc());
    EXPECT_EQ(coilLadderComment(w, 99, 1), Lc());
}
