/*
 * Checks a ladder diagram against fourteen rules in a fixed order and reports only the first one
 * that fails. Rules 1–6 are wiring rules, 7–13 are coil usage rules, and rule 14 is the analog
 * comparator LCD format check. findWiringFault walks the link arms and contacts of the grid.
 * findCoilFault counts coil types per operand through one OperandUsage built from the ladder.
 * findSyntaxFault chains the two with the format check and stops at the first result. CheckSyntax
 * turns that result into UI: it selects the cell for wiring faults, then shows the text from
 * SyntaxFault::text.
 */
#include "CheckSyntax.h"

#include "model/AnCmpFormats.h"
#include "OperandUsage.h"

#include <array>

namespace px3 {

namespace {

// Message numbers handed to messageText. Every wiring rule after rule 1 shares MessageMissingLink;
// only the two grid-edge cases of rule 1 have their own messages.
constexpr int MessageMissingLink = 2;
constexpr int MessageNoUpperConnection = 4;
constexpr int MessageNoLowerConnection = 5;
constexpr int MessageUsedMoreThanOnce = 35;
constexpr int MessageTimerInputTwice = 56;
constexpr int MessageCounterInputTwice = 57;
constexpr int MessageAnCmpFormats = 185;

// A wiring fault carries a grid cell so CheckSyntax can select it. Its operand stays empty, so
// text() yields the message alone.
SyntaxFault wiringFault(int rule, int message, int line, int gridColumn)
{
    SyntaxFault f;
    f.rule = rule;
    f.messageNumber = message;
    f.cell = FaultCell{line, gridColumn};
    return f;
}

// A coil fault has no cell, so CheckSyntax selects nothing for it. Input -1 makes text() leave out
// the input caption.
SyntaxFault coilFault(int rule, int message, std::string operand, int input = -1)
{
    SyntaxFault f;
    f.rule = rule;
    f.messageNumber = message;
    f.operand = std::move(operand);
    f.input = input;
    return f;
}

// Each rule scans the whole grid before the next rule starts, with columns in the outer loop. A
// rule-3 fault in column 1 is therefore reported even when a rule-2 fault sits in column 2.
std::optional<SyntaxFault> findWiringFault(const LadderDiagram &d)
{
    const auto arms = [&d](int c, int n) { return linkArms(d.link(c, n)); };

    for (int c = 1; c <= ContactColumns; ++c) {
        if (arms(c, 1).up)
            return wiringFault(1, MessageNoUpperConnection, 1, linkGridColumn(c));
        if (arms(c, MaxLadderLines).down)
            return wiringFault(1, MessageNoLowerConnection, MaxLadderLines, linkGridColumn(c));
    }
    for (int c = 1; c <= ContactColumns; ++c)
        for (int n = 2; n <= MaxLadderLines; ++n)
            if (arms(c, n).up && !arms(c, n - 1).down)
                return wiringFault(2, MessageMissingLink, n, linkGridColumn(c));
    // Rule 3 mirrors rule 2 downward, so n stops one line short of MaxLadderLines.
    for (int c = 1; c <= ContactColumns; ++c)
        for (int n = 1; n < MaxLadderLines; ++n)
            if (arms(c, n).down && !arms(c, n + 1).up)
                return wiringFault(3, MessageMissingLink, n, linkGridColumn(c));
    // Rule 4: a filled contact needs the left arm of its own link and, past column 1, the right
    // arm of the link before it. The fault is placed on the contact's grid column, not the link's.
    for (int c = 1; c <= ContactColumns; ++c)
        for (int n = 1; n <= MaxLadderLines; ++n) {
            if (d.contact(c, n).empty())
                continue;
            // Column 1 sits on the left rail.
            if ((c > 1 && !arms(c - 1, n).right) || !arms(c, n).left)
                return wiringFault(4, MessageMissingLink, n, contactGridColumn(c));
        }
    // Rule 5: an arm must not lead into an empty cell. The left arm of link c faces contact c; the
    // right arm faces contact c + 1, or the coil for the last column.
    for (int c = 1; c <= ContactColumns; ++c)
        for (int n = 1; n <= MaxLadderLines; ++n) {
            const LinkArms a = arms(c, n);
            if (a.left && d.contact(c, n).empty())
                return wiringFault(5, MessageMissingLink, n, linkGridColumn(c));
            const bool rightEmpty = c < ContactColumns ? d.contact(c + 1, n).empty() : d.coil(n).empty();
            if (a.right && rightEmpty)
                return wiringFault(5, MessageMissingLink, n, linkGridColumn(c));
        }
    // Rule 6: a filled coil needs the right arm of the last link to reach it.
    for (int n = 1; n <= MaxLadderLines; ++n)
        if (!d.coil(n).empty() && !arms(ContactColumns, n).right)
            return wiringFault(6, MessageMissingLink, n, coilGridColumn);
    return std::nullopt;
}

using TypeCounts = std::array<int, 6>;

// Index i of the result is the number of coils of type i for this operand.
TypeCounts typeCounts(const OperandUsage &u, std::int32_t kind, int number)
{
    TypeCounts t{};
    for (int i = 0; i < 6; ++i)
        t[static_cast<std::size_t>(i)] = u.coilCount(kind, number, i);
    return t;
}

bool anyTwice(const TypeCounts &t)
{
    for (int n : t)
        if (n >= 2)
            return true;
    return false;
}

// DQ and Aux: a level coil stands alone; a toggle coil stands alone; a
// latch and a pulse of the same action do not mix.
bool badOutputCombination(const TypeCounts &t)
{
    // Example: {0, 0, 1, 0, 1, 0}, one type-2 and one type-4 coil, fails on the t[2] == 1 && t[4]
    // term, even though no count reaches two.
    return anyTwice(t) || (t[0] == 1 && (t[1] || t[2] || t[3] || t[4] || t[5]))
           || (t[1] == 1 && (t[2] || t[3] || t[4] || t[5])) || (t[2] == 1 && t[4]) || (t[3] == 1 && t[5]);
}

// Scr: a timed screen may still be reset by a RESET coil.
bool badScreenCombination(const TypeCounts &t)
{
    // Differs from the output rule only for type 1: it may sit beside types 3 and 5 but not beside
    // 2 or 4. So {0, 1, 0, 1, 0, 0} passes here but would fail as an output.
    return anyTwice(t) || (t[0] == 1 && (t[1] || t[2] || t[3] || t[4] || t[5])) || (t[1] == 1 && (t[2] || t[4]))
           || (t[2] == 1 && t[4]) || (t[3] == 1 && t[5]);
}

// Rules 7 to 13 run in this order. Within a rule, the lowest operand number that fails is
// reported.
std::optional<SyntaxFault> findCoilFault(const LadderDiagram &d)
{
    const OperandUsage u(d);
    const auto label = [](std::int32_t kind, int n) { return coilLabel(kind, n); };

    for (int n = 1; n <= DiscreteOutputCount; ++n)
        if (badOutputCombination(typeCounts(u, Kind::DQ, n)))
            return coilFault(7, MessageUsedMoreThanOnce, label(Kind::DQ, n));
    for (int n = 1; n <= AuxiliaryCount; ++n)
        if (badOutputCombination(typeCounts(u, Kind::Aux, n)))
            return coilFault(8, MessageUsedMoreThanOnce, label(Kind::Aux, n));
    // For timers and counters each coil type is one input 0..2. An input may be driven only once,
    // but different inputs combine freely. The failing input is kept for the text.
    for (int n = 1; n <= TimerCount; ++n)
        for (int input = 0; input < 3; ++input)
            if (u.coilCount(Kind::Tmr, n, input) > 1)
                return coilFault(9, MessageTimerInputTwice, label(Kind::Tmr, n), input);
    for (int n = 1; n <= CounterCount; ++n)
        for (int input = 0; input < 3; ++input)
            if (u.coilCount(Kind::Cnt, n, input) > 1)
                return coilFault(10, MessageCounterInputTwice, label(Kind::Cnt, n), input);
    for (int n = 1; n <= ScreenCount - 1; ++n)
        if (badScreenCombination(typeCounts(u, Kind::Scr, n)))
            return coilFault(11, MessageUsedMoreThanOnce, label(Kind::Scr, n));
    // Only coil type 0 of each machine input is counted; rule 12 covers both machines, A first.
    for (const std::int32_t kind : {Kind::SmAIn, Kind::SmBIn})
        for (int n = 1; n <= MachineInputCount; ++n)
            if (u.coilCount(kind, n, 0) > 1)
                return coilFault(12, MessageUsedMoreThanOnce, label(kind, n));
    for (int n = 1; n <= TimerTickCount; ++n)
        if (u.coilCount(Kind::TmrTick, n, 0) > 1)
            return coilFault(13, MessageUsedMoreThanOnce, label(Kind::TmrTick, n));
    return std::nullopt;
}

} // namespace

std::string SyntaxFault::text(Language lang) const
{
    // Rules 9 and 10 put the input caption between operand and message, e.g. operand + ", " +
    // caption + message. An input out of range gives an empty caption but keeps the comma.
    switch (rule) {
    case 9:
    case 10: {
        const auto names = coilTypeCaptions(rule == 9 ? Kind::Tmr : Kind::Cnt);
        const std::string_view name = input >= 0 && static_cast<std::size_t>(input) < names.size()
                                          ? names[static_cast<std::size_t>(input)](lang)
                                          : std::string_view();
        return operand + ", " + std::string(name) + messageText(messageNumber, lang);
    }
    default:
        return operand + messageText(messageNumber, lang);
    }
}

// Rule 14 is raised as a warning kind with no cell and no operand, so its text is the message
// alone.
std::optional<SyntaxFault> findSyntaxFault(const Work &work)
{
    if (auto f = findWiringFault(work.ladder))
        return f;
    if (auto f = findCoilFault(work.ladder))
        return f;
    if (CheckAnCmpLCDFormats(work)) {
        SyntaxFault f;
        f.rule = 14;
        f.messageNumber = MessageAnCmpFormats;
        f.kind = MsgWarning;
        return f;
    }
    return std::nullopt;
}

// selectCell runs only when the fault has a cell and a callback was passed, and always before the
// dialog opens.
bool CheckSyntax(const Work &work, Dialogs &dialogs, const std::function<void(const FaultCell &)> &selectCell)
{
    const std::optional<SyntaxFault> fault = findSyntaxFault(work);
    if (!fault)
        return true;
    if (fault->cell && selectCell)
        selectCell(*fault->cell);
    dialogs.ShowLadderMessageText(fault->text(dialogs.language()), fault->kind, BtnOk, 2);
    return false;
}

} // namespace px3
