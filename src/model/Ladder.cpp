/*
 * Implements the ladder grid's cell and line operations over LadderDiagram's flat, column-major
 * arrays. Every accessor goes through index or lineIndex, which turn a 1-based column and line
 * into an array slot and, when PX3_CHECK fails, clamp them so a bad call lands on a border cell
 * instead of running off the array. The edit methods are built from the contact, link, coil and
 * comment references; InsertLine and DeleteLine shift whole lines with copyLine and then clear the
 * one line left over.
 */
#include "Ladder.h"

#include "Assert.h"

namespace px3 {

LinkArms linkArms(std::int32_t code)
{
    // Row i holds the arms of link code i, in the field order left, right, up, down.
    static constexpr std::array<LinkArms, LinkCodeCount> Arms = {{
        {false, false, false, false},
        {true, true, false, false},
        {true, true, false, true},
        {true, true, true, false},
        {false, true, true, true},
        {true, false, true, true},
        {false, false, true, true},
        {true, true, true, true},
        {true, false, false, true},
        {false, true, false, true},
        {true, false, true, false},
        {false, true, true, false},
    }};
    if (code < 0 || code >= LinkCodeCount)
        return {false, false, false, false};
    return Arms[static_cast<std::size_t>(code)];
}

std::size_t LadderDiagram::index(int column, int line)
{
    if (!PX3_CHECK(validColumn(column) && validLine(line))) {
        column = std::clamp(column, 1, ContactColumns);
        line = std::clamp(line, 1, MaxLadderLines);
    }
    return static_cast<std::size_t>((column - 1) * MaxLadderLines + (line - 1));
}

std::size_t LadderDiagram::lineIndex(int line)
{
    if (!PX3_CHECK(validLine(line)))
        line = std::clamp(line, 1, MaxLadderLines);
    return static_cast<std::size_t>(line - 1);
}

void LadderDiagram::ClearContact_Link(int column, int line)
{
    contact(column, line) = {};
    link(column, line) = 0;
}

void LadderDiagram::ClearCoil_Comment(int line)
{
    coil(line) = {};
    // Only the length byte is zeroed; the text bytes behind it stay and still move with copyLine.
    comment(line).raw[0] = 0;
}

void LadderDiagram::DeleteContact(int column, int line) { contact(column, line) = {}; }

void LadderDiagram::DeleteCoil(int line) { coil(line) = {}; }

void LadderDiagram::SetContact(int column, int line, std::int32_t kind, std::int32_t number)
{
    auto &c = contact(column, line);
    // Putting a different operand in the cell resets its mode to normally open; setting the same
    // operand again keeps the mode.
    if (c.kind != kind || c.number != number)
        c.mode = NormallyOpen;
    c.kind = kind;
    c.number = number;
}

void LadderDiagram::setMode(int column, int line, std::int32_t mode, bool evenIfEmpty)
{
    auto &c = contact(column, line);
    // Normally open can be set on an empty cell; the other modes only reach a cell holding an
    // operand.
    if (evenIfEmpty || !c.empty())
        c.mode = mode;
}

void LadderDiagram::NormallyOpenClick(int column, int line) { setMode(column, line, NormallyOpen, true); }
void LadderDiagram::NormallyClosedClick(int column, int line) { setMode(column, line, NormallyClosed, false); }
void LadderDiagram::RisingEdgeClick(int column, int line) { setMode(column, line, RisingEdge, false); }
void LadderDiagram::FallingEdgeClick(int column, int line) { setMode(column, line, FallingEdge, false); }

void LadderDiagram::SetLink(int column, int line, std::int32_t code) { link(column, line) = code; }

void LadderDiagram::SetCoil(int line, std::int32_t kind, std::int32_t number)
{
    // The coil type restarts at 0 whenever a coil is placed.
    coil(line) = {kind, number, 0};
}

void LadderDiagram::SetCoilType(int line, std::int32_t kind, std::int32_t coilType)
{
    auto &c = coil(line);
    // The type is applied only when the caller's kind matches the coil already there; otherwise
    // nothing changes.
    if (c.kind == kind)
        c.coilType = coilType;
}

void LadderDiagram::InitializeLadder()
{
    for (int c = 1; c <= ContactColumns; ++c)
        for (int n = 1; n <= MaxLadderLines; ++n)
            ClearContact_Link(c, n);
    for (int n = 1; n <= MaxLadderLines; ++n)
        ClearCoil_Comment(n);
}

void LadderDiagram::copyLine(int from, int to)
{
    for (int c = 1; c <= ContactColumns; ++c) {
        contact(c, to) = contact(c, from);
        link(c, to) = link(c, from);
    }
    coil(to) = coil(from);
    comment(to) = comment(from);
}

void LadderDiagram::ClearLine(int line)
{
    for (int c = 1; c <= ContactColumns; ++c)
        ClearContact_Link(c, line);
    ClearCoil_Comment(line);
}

void LadderDiagram::InsertLine(int line)
{
    if (!PX3_CHECK(validLine(line)))
        return;
    for (int i = MaxLadderLines - 1; i >= line; --i)
        copyLine(i, i + 1);
    ClearLine(line);
}

void LadderDiagram::DeleteLine(int line)
{
    if (!PX3_CHECK(validLine(line)))
        return;
    // Top-down here for the same reason: each line is read before the copy into it.
    for (int i = line; i < MaxLadderLines; ++i)
        copyLine(i + 1, i);
    ClearLine(MaxLadderLines);
}

bool LadderDiagram::lineEmpty(int line) const
{
    for (int c = 1; c <= ContactColumns; ++c)
        if (!contact(c, line).empty() || this->link(c, line) != 0)
            return false;
    // The comment counts by its length byte, so a comment with length 0 is empty whatever bytes
    // lie behind it.
    return coil(line).empty() && comment(line).length() == 0;
}

} // namespace px3
