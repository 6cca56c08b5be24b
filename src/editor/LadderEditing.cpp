/*
 * Applies the grid rules that need no widget. Column g is contact (g + 1) / 2 when odd in 1..9 and
 * link g / 2 when even in 2..10. drawLineStep turns one step of the Shift walk into link codes: it
 * rewrites the cell entered and, through addArm, gives an arm to the neighbouring link left
 * behind. The two searches walk the diagram in reading order with a bounded loop, and clearBlock
 * empties each cell according to its column type.
 */
#include "LadderEditing.h"

#include <algorithm>

namespace px3 {

namespace {

// Grid columns 1, 3, 5, 7 and 9 hold contact (g + 1) / 2, so column 7 is contact 4.
bool isContactColumn(int g)
{
    return g >= 1 && g <= 9 && g % 2 == 1;
}
// Grid columns 2, 4, 6, 8 and 10 hold link g / 2.
bool isLinkColumn(int g)
{
    return g >= 2 && g <= 10 && g % 2 == 0;
}

// A link cell seen through a grid position; nothing outside the diagram.
std::int32_t *linkAt(LadderDiagram &ladder, int g, int row)
{
    // A null result lets callers skip the arm when the neighbour is a contact, the coil or a line
    // outside 1..256.
    if (!isLinkColumn(g) || !LadderDiagram::validLine(row))
        return nullptr;
    return &ladder.link(g / 2, row);
}

// The "gets an arm" rule: code 0 follows the first test that holds (each test
// sees the value the earlier ones left); the others map one to one.
struct ZeroTest
{
    bool holds;
    std::int32_t to;
};

void addArm(std::int32_t &code, std::initializer_list<ZeroTest> zeroTests,
            std::initializer_list<std::pair<std::int32_t, std::int32_t>> map)
{
    // A zero code takes the target of the first test that holds and then stops, because later
    // tests need code still 0; with no test holding it stays 0. Example: {{false, 10}, {true, 8},
    // {true, 1}} gives 8.
    if (code == 0) {
        for (const ZeroTest &t : zeroTests)
            if (t.holds && code == 0)
                code = t.to;
        return;
    }
    // A nonzero code that is not in the map is left unchanged, so a code with no listed successor
    // stays as it is.
    for (const auto &[from, to] : map)
        if (code == from) {
            code = to;
            return;
        }
}

} // namespace

void drawLineStep(LadderDiagram &ladder, GridCell now, GridCell p1, GridCell p2)
{
    const int C = now.column, R = now.row;
    const int C1 = p1.column, R1 = p1.row;
    const int C2 = p2.column, R2 = p2.row;
    if (!LadderDiagram::validLine(R))
        return;

    // 1. A horizontal step into a contact column.
    if (isContactColumn(C) && R == R1) {
        const int c = (C + 1) / 2;
        // Only an empty contact becomes a Link with number 0; an existing operand is kept while
        // the link beside it still gets its arm.
        if (ladder.contact(c, R).empty())
            ladder.SetContact(c, R, Kind::Link, 0);
        // Coming from the link on the right (C1 = C + 1), the zero tests check where p2 was: one
        // line below, one line above or two columns to the right.
        if (C1 == C + 1) {
            if (std::int32_t *l = linkAt(ladder, C1, R))
                addArm(*l, {{R == R2 + 1, 10}, {R == R2 - 1, 8}, {C2 == C + 2, 1}}, {{4, 7}, {6, 5}, {9, 2}, {11, 3}});
        }
        if (C1 == C - 1) {
            if (std::int32_t *l = linkAt(ladder, C1, R))
                addArm(*l, {{R == R2 + 1, 11}, {R == R2 - 1, 9}, {C2 == C - 2, 1}}, {{5, 7}, {6, 4}, {8, 2}, {10, 3}});
        }
    }

    // 2. A step into a link column.
    if (isLinkColumn(C)) {
        std::int32_t &l = ladder.link(C / 2, R);
        const std::int32_t v = l;
        // Within one code the tests run in order; a later one that holds wins.
        switch (v) {
        // Example: code 1 entered from the line above (R = R1 + 1) becomes 3.
        case 1:
            if (R == R1 + 1)
                l = 3;
            if (R == R1 - 1)
                l = 2;
            break;
        case 2:
            if (R == R1 + 1)
                l = 7;
            break;
        case 3:
            if (R == R1 - 1)
                l = 7;
            break;
        case 4:
            if (C == C1 + 1)
                l = 7;
            break;
        case 5:
            if (C == C1 - 1)
                l = 7;
            break;
        case 6:
            if (C == C1 - 1)
                l = 4;
            if (C == C1 + 1)
                l = 5;
            break;
        case 8:
            if (C == C1 - 1)
                l = 2;
            if (R == R1 + 1)
                l = 5;
            break;
        case 9:
            if (C == C1 + 1)
                l = 2;
            if (R == R1 + 1)
                l = 4;
            break;
        case 10:
            if (C == C1 - 1)
                l = 3;
            if (R == R1 - 1)
                l = 5;
            break;
        case 11:
            if (C == C1 + 1)
                l = 3;
            if (R == R1 - 1)
                l = 4;
            break;
        default:
            break; // 0 and 7 stay
        }
        // Moving up a line: the link left behind on line R1 in this column gets the matching arm,
        // and its zero tests consult p2.
        if (R == R1 - 1) {
            if (std::int32_t *above = linkAt(ladder, C, R1))
                addArm(*above, {{C == C2 + 1, 10}, {C == C2 - 1, 11}, {R == R2 - 2, 6}},
                       {{1, 3}, {2, 7}, {8, 5}, {9, 4}});
        }
        if (R == R1 + 1) {
            if (std::int32_t *below = linkAt(ladder, C, R1))
                addArm(*below, {{C == C2 + 1, 8}, {C == C2 - 1, 9}, {R == R2 + 2, 6}},
                       {{1, 2}, {3, 7}, {10, 5}, {11, 4}});
        }
    }

    // 3. Arriving at the coil: link 5 of the line gets a right arm.
    if (C == CoilGridColumn) {
        // Link ContactColumns is the last link, the one beside the coil; the coil cell itself is
        // never touched.
        std::int32_t &l = ladder.link(ContactColumns, R);
        const std::initializer_list<std::pair<std::int32_t, std::int32_t>> map = {{5, 7}, {6, 4}, {8, 2}, {10, 3}};
        // The three checks are independent, so each call sees the code the previous one left. A 0
        // link becomes 1 when p2 was two columns left, 11 when p2 was on the line above and 9 when
        // it was below.
        if (C2 == C - 2)
            addArm(l, {{true, 1}}, map);
        if (R2 == R - 1)
            addArm(l, {{true, 11}}, map);
        if (R2 == R + 1)
            addArm(l, {{true, 9}}, map);
    }
}

std::optional<GridCell> findNextContact(const LadderDiagram &ladder, GridCell current, std::int32_t kind,
                                        std::int32_t number)
{
    int line = std::max(current.row, 1);
    const int g = std::max(current.column, 1);
    // The search starts at the contact after the current cell's. Columns 1 and 2 give contact 2,
    // while column 9 or above gives 6, which wraps to contact 1 of the next line.
    int c = (g - 1) / 2 + 2;
    if (c > ContactColumns) {
        c = 1;
        line = line % MaxLadderLines + 1;
    }
    // 1283 cells: a contact that is the only match is reached again from itself.
    for (int i = 0; i < ContactColumns * MaxLadderLines + 3; ++i) {
        if (LadderDiagram::validLine(line)) {
            const ContactCell &cell = ladder.contact(c, line);
            // A match returns the contact's grid column 2c - 1, so contact 3 is at column 5.
            if (cell.kind == kind && cell.number == number)
                return GridCell{2 * c - 1, line};
        }
        if (++c > ContactColumns) {
            c = 1;
            line = line % MaxLadderLines + 1;
        }
    }
    return std::nullopt;
}

std::optional<GridCell> findNextCoil(const LadderDiagram &ladder, GridCell current, std::int32_t kind,
                                     std::int32_t number)
{
    int line = std::clamp(current.row, 0, MaxLadderLines) % MaxLadderLines + 1;
    for (int i = 0; i < MaxLadderLines + 3; ++i) {
        const CoilCell &cell = ladder.coil(line);
        if (cell.kind == kind && cell.number == number)
            return GridCell{CoilGridColumn, line};
        line = line % MaxLadderLines + 1;
    }
    return std::nullopt;
}

void clearBlock(LadderDiagram &ladder, GridCell topLeft, GridCell bottomRight)
{
    // Clamping keeps column 0 (the line numbers) and rows outside 1..256 out; a block whose top is
    // greater than its bottom clears nothing.
    const int left = std::max(topLeft.column, 1), right = std::min(bottomRight.column, CommentGridColumn);
    const int top = std::max(topLeft.row, 1), bottom = std::min(bottomRight.row, MaxLadderLines);
    for (int row = top; row <= bottom; ++row) {
        for (int g = left; g <= right; ++g) {
            if (isContactColumn(g))
                ladder.DeleteContact((g + 1) / 2, row);
            else if (isLinkColumn(g))
                ladder.SetLink(g / 2, row, 0);
            else if (g == CoilGridColumn)
                ladder.DeleteCoil(row);
            else if (g == CommentGridColumn)
                ladder.comment(row).setText({});
        }
    }
}

} // namespace px3
