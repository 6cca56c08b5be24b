// The menu designer's and the SET menu window's rules without a window.

#include "model/MenuRules.h"
#include "model/SetMenuRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace px3;

namespace {

// Returns a Work after Initialize_All, which is the state the menu and SET menu rules are checked
// from.
std::unique_ptr<Work> newWork()
{
    auto w = std::make_unique<Work>();
    w->Initialize_All();
    return w;
}

// Lines named by their first text ("a".."z", then digits) and end marks
// from a string of '0'/'1' ('0' past its end).
MenuLines namedLines(const std::string &marks)
{
    // Builds all MenuLineCount lines. Each is reset, named by one character counting up from 'A',
    // and marked only where marks holds '1'.
    MenuLines lines{};
    for (int i = 0; i < MenuLineCount; ++i) {
        lines[std::size_t(i)].reset(1, i + 1);
        lines[std::size_t(i)].setLine1(std::string(1, char('A' + i)));
        lines[std::size_t(i)].setEndMark(std::size_t(i) < marks.size() && marks[std::size_t(i)] == '1');
    }
    return lines;
}

// Reads the first character of each of the first count lines, with '_' standing for a line whose
// first text is empty, such as an inserted one.
std::string names(const MenuLines &lines, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += lines[std::size_t(i)].Line1().empty() ? '_' : lines[std::size_t(i)].Line1()[0];
    return out;
}

// menuLength counts the lines before the first end mark and gives 32 when none is set, so this
// yields the first marked line, or 33.
int firstMark(const MenuLines &lines)
{
    return menuLength(lines) + 1;
}

} // namespace

TEST(MenuLineCommands, MoveLinesAndMarks)
{
    const std::string unmarked(10, '0');
    const std::string allMarked(32, '1');
    const std::string markAt6 = "00000" + std::string(27, '1');
    const struct
    {
        const char *name;
        std::string marks;
        MenuLineCommand command;
        int line, target;
        std::string first8; // line names 1..8 afterwards
        int firstMark;      // the first marked line, 33 for none
        bool line32Marked;
    } cases[] = {
        {"mark on line 5 of ten unmarked", unmarked, MenuLineCommand::MarkAsLast, 5, 0, "ABCDEFGH", 5, true},
        {"erase mark on 3 in a new menu", allMarked, MenuLineCommand::EraseLastMark, 3, 0, "ABCDEFGH", 4, true},
        {"delete line 1, first mark at 6", markAt6, MenuLineCommand::Delete, 1, 0, "BCDEFGHI", 5, true},
        {"delete the last line", unmarked, MenuLineCommand::Delete, 32, 0, "ABCDEFGH", 32, true},
        {"move 2 to 5", unmarked, MenuLineCommand::Move, 2, 5, "ACDEBFGH", 33, false},
        {"move 5 to 2", unmarked, MenuLineCommand::Move, 5, 2, "AEBCDFGH", 33, false},
        {"move to the same place", unmarked, MenuLineCommand::Move, 3, 3, "ABCDEFGH", 33, false},
        {"insert at 2", unmarked, MenuLineCommand::Insert, 2, 0, "A_BCDEFG", 33, false},
        {"insert at 6 keeps 6's mark", markAt6, MenuLineCommand::Insert, 6, 0, "ABCDE_FG", 6, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MenuLines lines = namedLines(c.marks);
        // Only Move uses the target; the other commands are passed 0.
        runMenuLineCommand(lines, c.command, c.line, c.target);
        EXPECT_EQ(names(lines, 8), c.first8);
        EXPECT_EQ(firstMark(lines), c.firstMark);
        EXPECT_EQ(lines[31].EndMark() == 1, c.line32Marked);
    }

    // Marks travel with a moved line; the inserted line is blank.
    MenuLines lines = namedLines(markAt6);
    runMenuLineCommand(lines, MenuLineCommand::Move, 7, 1);
    EXPECT_EQ(lines[0].EndMark(), 1);
    EXPECT_EQ(menuLength(lines), 0);
    lines = namedLines(unmarked);
    lines[1].setParameterType(6);
    lines[1].setComment("x");
    runMenuLineCommand(lines, MenuLineCommand::Insert, 2);
    EXPECT_EQ(lines[1].Line2(), "");
    EXPECT_EQ(lines[1].Comment(), "");
    EXPECT_EQ(lines[1].ParameterType(), 0);
    EXPECT_EQ(lines[1].ParameterNo(), 1);
    EXPECT_EQ(lines[1].Row(), 2);
    EXPECT_EQ(lines[1].Column(), 6);
    EXPECT_EQ(lines[2].ParameterType(), 6);
}

TEST(MenuLineCommands, QuestionsAndRefusal)
{
    EXPECT_EQ(menuLineCommandCheck(MenuLineCommand::Insert, 32).refusal, 111);
    EXPECT_EQ(menuLineCommandCheck(MenuLineCommand::Insert, 31).question, 110);
    EXPECT_EQ(menuLineCommandCheck(MenuLineCommand::Delete, 1).question, 112);
    EXPECT_FALSE(menuLineCommandCheck(MenuLineCommand::Move, 1).question);
    MenuLines lines = namedLines("");
    const MenuLines before = lines;
    // A refused command comes back unstored with the refusal message and leaves every line as it
    // was.
    const EditResult r = runMenuLineCommand(lines, MenuLineCommand::Insert, 32);
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(r.message->number, 111);
    EXPECT_TRUE(lines == before);
}

TEST(MenuLines, CellsPreviewAndColumnRule)
{
    auto w = newWork();
    EXPECT_EQ(menuLineCellText(*w, 2, 7, MenuLineField::SeqNo, Language::English), "7 - End");
    EXPECT_EQ(menuLineCellText(*w, 2, 7, MenuLineField::SeqNo, Language::Turkish), "7 - Son");
    EXPECT_TRUE(menuLineRed(*w, 2, 7));
    EXPECT_TRUE(menuLinePreview(*w, 2, 7).marked.none());
    EXPECT_EQ(std::string(menuLinePreview(*w, 2, 7).text.data(), 32), std::string(32, ' '));

    // AnCmp; Preset of comparator 3 with one decimal.
    w->analogComparators[2].setPresetLcdFormat(1);
    runMenuLineCommand(w->menuLines[0], MenuLineCommand::EraseLastMark, 1);
    ASSERT_TRUE(chooseMenuParameterType(*w, 1, 1, 6).stored);
    ASSERT_TRUE(chooseMenuParameterNo(*w, 1, 1, 3).stored);
    // The preview's second row starts at offset 16 of the text. With one decimal the field reads
    // ###.#, and its five characters are the marked ones.
    const LcdPreview p = menuLinePreview(*w, 1, 1);
    EXPECT_EQ(std::string(p.text.data() + 16, 16), "L1   ###.#      ");
    EXPECT_EQ(p.marked.count(), 5u);

    // Row 2, column 16: moved left when stored.
    ASSERT_TRUE(chooseMenuColumn(*w, 1, 1, 16).stored);
    EXPECT_EQ(w->menuLines[0][0].Column(), 12);
    ASSERT_TRUE(chooseMenuParameterType(*w, 1, 1, 8).stored); // "###" fits from 12
    // Changing the parameter type resets the parameter number to 1.
    EXPECT_EQ(w->menuLines[0][0].ParameterNo(), 1);
    ASSERT_TRUE(chooseMenuColumn(*w, 1, 1, 16).stored);
    EXPECT_EQ(w->menuLines[0][0].Column(), 14);
    ASSERT_TRUE(chooseMenuRow(*w, 1, 1, 1).stored);
    ASSERT_TRUE(chooseMenuColumn(*w, 1, 1, 16).stored);
    EXPECT_EQ(w->menuLines[0][0].Column(), 16); // row 1 runs on into row 2

    ASSERT_TRUE(chooseMenuParameterType(*w, 1, 2, 10).stored);
    EXPECT_EQ(menuLineCellText(*w, 1, 2, MenuLineField::ParameterNo, Language::English), "AnIn1 Offset");
    EXPECT_EQ(menuLineCellText(*w, 1, 2, MenuLineField::Parameter, Language::Turkish), "AnIn Offset");
    EXPECT_FALSE(chooseMenuParameterNo(*w, 1, 2, 5).stored);
}

TEST(MenuPasswords, RulesPerLevel)
{
    // Typed text is upper-cased, blanks read as 0, and short entries are padded with leading
    // zeros, so "1 2" becomes 0102. Only level 3 refuses C7A3 and C7AF, with 202, yet it takes
    // C7B0. Characters such as G, z or Ç are refused with 108. A refusal leaves the reset value
    // 7596 in place.
    const struct
    {
        int level;
        const char *typed;
        int message; // -1 stored
        const char *stored;
    } cases[] = {
        {1, "12", -1, "0012"},    {1, "ab1", -1, "0AB1"},  {1, "1 2", -1, "0102"}, {1, "", -1, "0000"},
        {1, "c7a3", -1, "C7A3"},  {2, "C7AF", -1, "C7AF"}, // reserved on level 3 only
        {3, "c7a3", 202, "7596"}, {3, "C7AF", 202, "7596"}, {3, "C7B0", -1, "C7B0"}, {3, "C8A0", -1, "C8A0"},
        {1, "12G4", 108, "7596"}, {3, "zz", 108, "7596"},  {2, "Ç1", 108, "7596"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.typed);
        MenuPasswordRecord p;
        p.reset(c.level);
        const EditResult r = enterMenuPassword(p, c.level, c.typed);
        EXPECT_EQ(r.stored, c.message < 0);
        EXPECT_EQ(r.message ? r.message->number : -1, c.message);
        if (r.message) {
            EXPECT_EQ(r.message->kind, MsgError);
        }
        EXPECT_EQ(p.Password(), c.stored);
    }

    // 108 once per character it refuses.
    MenuPasswordRecord twice;
    twice.reset(1);
    EXPECT_EQ(enterMenuPassword(twice, 1, "zz").message->repeat, 2);

    auto w = newWork();
    // Level 3's active flag cannot be toggled and stays 1; level 1's toggle is stored and ends at
    // 1.
    EXPECT_FALSE(togglePasswordActive(w->menuPasswords[2], 3).stored);
    EXPECT_EQ(w->menuPasswords[2].PasswordActive(), 1);
    EXPECT_TRUE(togglePasswordActive(w->menuPasswords[0], 1).stored);
    EXPECT_EQ(w->menuPasswords[0].PasswordActive(), 1);
    // Level 2's prompt fields are not editable and show dashes as wide as the field.
    EXPECT_FALSE(passwordFieldEditable(*w, 2, PasswordField::Line1));
    EXPECT_EQ(passwordCellText(*w, 2, PasswordField::Line1, Language::English), "----");
    EXPECT_EQ(passwordCellText(*w, 2, PasswordField::Row, Language::English), "--");
    EXPECT_EQ(passwordCellText(*w, 3, PasswordField::Active, Language::Turkish), "Evet");
    EXPECT_TRUE(passwordFieldRed(*w, 3, PasswordField::Active));

    // The prompt stays on the display: row 2 takes column 13 at most.
    MenuPasswordRecord &p = w->menuPasswords[0];
    // On row 2, column 13 is as far right as the four-character prompt can start if it is to end
    // at column 16. Row 1 accepts 15, and moving back to row 2 pulls the column back to 13.
    EXPECT_TRUE(choosePasswordColumn(p, 15).stored);
    EXPECT_EQ(p.Column(), 13);
    EXPECT_TRUE(choosePasswordRow(p, 1).stored);
    EXPECT_TRUE(choosePasswordColumn(p, 15).stored);
    EXPECT_EQ(p.Column(), 15);
    EXPECT_TRUE(choosePasswordRow(p, 2).stored);
    EXPECT_EQ(p.Column(), 13);

    // Level 1's preview ends row 2 with four marked # characters; level 2's preview marks nothing.
    const LcdPreview preview = passwordPreview(*w, 1);
    EXPECT_EQ(std::string(preview.text.data() + 16, 16), "L1:         ####");
    EXPECT_EQ(preview.marked.count(), 4u);
    EXPECT_TRUE(passwordPreview(*w, 2).marked.none());
}

TEST(SetMenu, ItemNamesAndCells)
{
    // Items 0 to 31 come two per timer, A then B, with timers named 1 to 9 and then A to G, so
    // item 18 is TA.A. Items 32 to 47 are counters C1 to CG, and anything else reads ---.
    EXPECT_EQ(setMenuItemName(0), "T1.A");
    EXPECT_EQ(setMenuItemName(3), "T2.B");
    EXPECT_EQ(setMenuItemName(18), "TA.A");
    EXPECT_EQ(setMenuItemName(31), "TG.B");
    EXPECT_EQ(setMenuItemName(32), "C1");
    EXPECT_EQ(setMenuItemName(41), "CA");
    EXPECT_EQ(setMenuItemName(47), "CG");
    EXPECT_EQ(setMenuItemName(-1), "---");
    EXPECT_EQ(setMenuItemName(48), "---");

    auto w = newWork();
    // The cell shows --- for entry 4 even though its record still holds the default text.
    EXPECT_EQ(setMenuEntryCellText(*w, 4, SetMenuField::TextA, Language::English), "---");
    EXPECT_EQ(w->setMenuEntries[3].TextA(), "Parametre 4"); // the file still carries it
    w->setMenuNotes[0].setParameter(2);
    // A number of seconds is shown with sec or san after it; an entry of only blanks shows as
    // Latch.
    ASSERT_TRUE(enterSetMenuNoteDuration(w->setMenuNotes[0], "12").stored);
    EXPECT_EQ(setMenuNoteCellText(*w, 1, SetMenuNoteField::Expires, Language::English), "12sec");
    EXPECT_EQ(setMenuNoteCellText(*w, 1, SetMenuNoteField::Expires, Language::Turkish), "12san");
    ASSERT_TRUE(enterSetMenuNoteDuration(w->setMenuNotes[0], "   ").stored);
    EXPECT_EQ(setMenuNoteCellText(*w, 1, SetMenuNoteField::Expires, Language::English), "Latch");
    EXPECT_TRUE(deleteSetMenuRow(w->setMenuNotes[0]).stored);
    EXPECT_EQ(setMenuNoteCellText(*w, 1, SetMenuNoteField::Parameter, Language::English), "---");
}

TEST(SetMenu, ArrangeInOrder)
{
    // Each entry is reset with its own number, which gives the TextA of Parametre n that is
    // checked below.
    SetMenuEntries entries{};
    for (int i = 0; i < SetMenuEntryCount; ++i)
        entries[std::size_t(i)].reset(i + 1);
    const auto set = [&](int n, std::int32_t level, std::int32_t item) {
        entries[std::size_t(n - 1)].setLevel(level);
        entries[std::size_t(n - 1)].setParameter(item);
    };
    set(1, 1, 0);  // level 2, T1.A
    set(2, 0, 34); // level 1, C3
    set(4, 0, 3);  // level 1, T2.B
    set(6, 1, 40); // level 2, C9
    // Level 0 entries come first, then level 1, each keeping its old order, and unused entries
    // follow in theirs: entries 2, 4, 1, 6, then 3 and 5.
    ASSERT_TRUE(arrangeSetMenuInOrder(entries).stored);
    std::string order;
    for (int i = 0; i < 6; ++i)
        order += setMenuItemName(entries[std::size_t(i)].Parameter()) + " ";
    EXPECT_EQ(order, "C3 T2.B T1.A C9 --- --- ");
    EXPECT_EQ(entries[4].TextA(), "Parametre 3"); // unused ones keep their order
    EXPECT_EQ(entries[5].TextA(), "Parametre 5");

    // Another level value: nothing moves.
    set(7, 2, 5);
    const SetMenuEntries before = entries;
    // Level 2 is neither 0 nor 1, so arranging is refused and nothing moves; the Turkish message
    // text is the same as the English one.
    const EditResult r = arrangeSetMenuInOrder(entries);
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(r.message->text(Language::Turkish), "Menu Items Arrange in Order Error...");
    EXPECT_TRUE(entries == before);

    // Moving entry 1 to 3 shifts the two entries after it up by one.
    ASSERT_TRUE(moveSetMenuEntry(entries, 1, 3).stored);
    EXPECT_EQ(setMenuItemName(entries[2].Parameter()), "C3");
    EXPECT_EQ(setMenuItemName(entries[0].Parameter()), "T2.B");
}

TEST(SetMenu, Passwords)
{
    // On level 2, 0483 and 483 draw message 38 and 0497 draws 39, while the password keeps its
    // reset value. A letter is refused with 37, and blanks read as 0.
    const struct
    {
        int level;
        const char *typed;
        int message; // -1 none
        bool stored;
        const char *password;
    } cases[] = {
        {2, "0483", 38, true, "7596"}, {2, "483", 38, true, "7596"}, {2, "0497", 39, true, "7596"},
        {1, "0483", -1, true, "0483"}, {2, "12 4", -1, true, "1204"}, {2, "12a4", 37, false, "7596"},
        {1, "    ", -1, true, "0000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.typed);
        auto w = newWork();
        const EditResult r = enterSetMenuPassword(*w, c.level, c.typed);
        EXPECT_EQ(r.stored, c.stored);
        EXPECT_EQ(r.message ? r.message->number : -1, c.message);
        EXPECT_EQ((c.level == 1 ? w->setMenuPassword1 : w->setMenuPassword2).value(), c.password);
    }
}

TEST(SetMenu, Preview)
{
    auto w = newWork();
    w->setMenuEntries[0].setParameter(0);
    w->setMenuEntries[0].setLevel(1);
    // The text is read as two 16-character rows; level value 1 shows as L2, followed by the item
    // name and five stars.
    LcdPreview p = setMenuPreview(*w, false, 1, true);
    EXPECT_EQ(std::string(p.text.data(), 32), "Parameter 1     L2 T1.A:*****   ");
    w->setMenuNotes[2].setParameter(47);
    p = setMenuPreview(*w, true, 3, false);
    EXPECT_EQ(std::string(p.text.data(), 32), "Bilgi Notu:3        CG:*****    ");
    p = setMenuPreview(*w, false, 2, false);
    EXPECT_EQ(std::string(p.text.data(), 32), std::string(32, ' '));
    p = setMenuPasswordPreview(*w, true);
    EXPECT_EQ(std::string(p.text.data(), 32), "    Password:        ****       ");
}
