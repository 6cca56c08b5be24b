/*
 * Applies the edit, display and command rules of the SET menu designer to the menu lines and
 * password records stored in a Work. Cell-text functions turn records into grid texts: cp1254
 * becomes UTF-8, and inactive password fields show dashes. The choose and enter functions check
 * their input, write the record, and then pull the value's column back within the display.
 * runMenuLineCommand reorders the 32 lines of one level in place. The preview functions build LCD
 * images from the same records.
 */
#include "MenuRules.h"

#include "Cp1254.h"
#include "IoRules.h"

#include <algorithm>
#include <cctype>

namespace px3 {

namespace {

constexpr Bilingual Yes{"Yes", "Evet"};
constexpr Bilingual No{"No", "Hayır"};

// Both overloads turn 1-based level and line numbers into array slots through slotOf, so callers
// always pass 1..3 and 1..32.
MenuLineRecord &lineAt(Work &w, int level, int line)
{
    return w.menuLines[slotOf(level, MenuLevelCount)][slotOf(line, MenuLineCount)];
}
const MenuLineRecord &lineAt(const Work &w, int level, int line)
{
    return w.menuLines[slotOf(level, MenuLevelCount)][slotOf(line, MenuLineCount)];
}
const MenuPasswordRecord &passwordAt(const Work &w, int level)
{
    return w.menuPasswords[slotOf(level, MenuLevelCount)];
}

// The column is recomputed from the row, the current column and the length of the line's
// placeholder text. That is why every choose function calls this after storing its value.
void keepWithinDisplay(const Work &w, MenuLineRecord &l)
{
    l.setColumn(columnWithinDisplay(l.Row(), l.Column(), menuPlaceholder(w, l).size()));
}

// What Insert leaves at the new place and Delete at line 32.
MenuLineRecord blankLine(Byte endMark)
{
    // A default-constructed record with row 2, column 6 and parameter number 1; the caller decides
    // the end mark.
    MenuLineRecord l;
    l.setEndMark(endMark);
    l.setColumn(6);
    l.setRow(2);
    l.setParameterNo(1);
    return l;
}

} // namespace

int menuLength(const MenuLines &lines)
{
    for (int i = 0; i < MenuLineCount; ++i)
        if (lines[std::size_t(i)].EndMark() == 1)
            return i;
    return MenuLineCount;
}

// Types outside 0..11 give 0, so chooseMenuParameterNo refuses every number for them.
int menuParameterNumberCount(std::int32_t type)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
        return 32;
    case 4:
    case 5:
        return StateCount;
    case 6:
    case 7:
        return AnalogComparatorCount;
    case 8:
        return ConfigurationFlagCount;
    case 9:
        return 2;
    case 10:
        return AnalogInputCount;
    case 11:
        return PasswordFlagCount;
    default:
        return 0;
    }
}

// For type 9, number 2 gives "PTC2 Offset". Other types show the bare number.
std::string menuParameterNumberText(std::int32_t type, std::int32_t number)
{
    if (type == 9)
        return "PTC" + std::to_string(number) + " Offset";
    if (type == 10)
        return "AnIn" + std::to_string(number) + " Offset";
    return std::to_string(number);
}

std::string menuPlaceholder(const Work &w, const MenuLineRecord &line)
{
    return menuPlaceholder(w, line.ParameterType(), line.ParameterNo());
}

std::string menuLineCellText(const Work &w, int level, int line, MenuLineField f, Language lang)
{
    const MenuLineRecord &l = lineAt(w, level, line);
    switch (f) {
    case MenuLineField::SeqNo:
        // An end-marked line gets message 109 appended to its number in the chosen language.
        return std::to_string(line) + (l.EndMark() == 1 ? messageText(109, lang) : std::string());
    case MenuLineField::Line1:
        return cp1254ToUtf8(l.Line1());
    case MenuLineField::Line2:
        return cp1254ToUtf8(l.Line2());
    case MenuLineField::Parameter: {
        const std::int32_t t = l.ParameterType();
        // A stored type outside the list's range shows as its raw number instead of indexing past
        // the table.
        return t >= 0 && t < MenuParameterTypeCount ? std::string(menuParameterTypes()[std::size_t(t)](lang))
                                                    : std::to_string(t);
    }
    case MenuLineField::ParameterNo:
        return menuParameterNumberText(l.ParameterType(), l.ParameterNo());
    case MenuLineField::Row:
        return std::to_string(l.Row());
    case MenuLineField::Column:
        return std::to_string(l.Column());
    case MenuLineField::Comment:
        return cp1254ToUtf8(l.Comment());
    }
    return {};
}

bool menuLineRed(const Work &w, int level, int line)
{
    return lineAt(w, level, line).EndMark() == 1;
}

// A password that is not active shows "----" for its text fields and "--" for its row and column.
// The Active field always shows Yes or No.
std::string passwordCellText(const Work &w, int level, PasswordField f, Language lang)
{
    const MenuPasswordRecord &p = passwordAt(w, level);
    const bool active = p.PasswordActive() != 0;
    switch (f) {
    case PasswordField::Active:
        return std::string(active ? Yes(lang) : No(lang));
    case PasswordField::Line1:
        return active ? cp1254ToUtf8(p.Line1()) : "----";
    case PasswordField::Line2:
        return active ? cp1254ToUtf8(p.Line2()) : "----";
    case PasswordField::Password:
        return active ? cp1254ToUtf8(p.Password()) : "----";
    case PasswordField::Row:
        return active ? std::to_string(p.Row()) : "--";
    case PasswordField::Column:
        return active ? std::to_string(p.Column()) : "--";
    }
    return {};
}

// Only the Active cell turns red, and only while the password is active.
bool passwordFieldRed(const Work &w, int level, PasswordField f)
{
    return f == PasswordField::Active && passwordAt(w, level).PasswordActive() != 0;
}

// Level 3 can never change its Active field. The other fields are editable only while the level's
// password is active.
bool passwordFieldEditable(const Work &w, int level, PasswordField f)
{
    if (f == PasswordField::Active)
        return level != 3;
    return passwordAt(w, level).PasswordActive() != 0;
}

// Degree signs are put in before the UTF-8 to cp1254 conversion. A `which` other than 1 or 2
// stores nothing.
EditResult enterMenuLine(MenuLineRecord &line, int which, std::string_view utf8)
{
    const std::string text = utf8ToCp1254(withDegreeSigns(utf8));
    if (which == 1)
        line.setLine1(text);
    else if (which == 2)
        line.setLine2(text);
    else
        return EditResult::ignored();
    return EditResult::done();
}

// The type is checked against the list range before the record is touched, so an ignored choice
// changes nothing.
EditResult chooseMenuParameterType(Work &w, int level, int line, std::int32_t type)
{
    if (type < 0 || type >= MenuParameterTypeCount)
        return EditResult::ignored();
    MenuLineRecord &l = lineAt(w, level, line);
    // The number is reset only on a real change of type. Choosing the same type again keeps the
    // current number.
    if (type != l.ParameterType())
        l.setParameterNo(1);
    l.setParameterType(type);
    keepWithinDisplay(w, l);
    return EditResult::done();
}

EditResult chooseMenuParameterNo(Work &w, int level, int line, std::int32_t number)
{
    MenuLineRecord &l = lineAt(w, level, line);
    // The upper bound depends on the stored type: for type 9, only 1 and 2 are accepted.
    if (number < 1 || number > menuParameterNumberCount(l.ParameterType()))
        return EditResult::ignored();
    l.setParameterNo(number);
    keepWithinDisplay(w, l);
    return EditResult::done();
}

// Rows 1 and 2 only. The column is then adjusted for the new row.
EditResult chooseMenuRow(Work &w, int level, int line, std::int32_t row)
{
    if (row < 1 || row > 2)
        return EditResult::ignored();
    MenuLineRecord &l = lineAt(w, level, line);
    l.setRow(row);
    keepWithinDisplay(w, l);
    return EditResult::done();
}

// Columns 1..LcdColumns are accepted. keepWithinDisplay may still move the stored column left if
// the placeholder would run past the end.
EditResult chooseMenuColumn(Work &w, int level, int line, std::int32_t column)
{
    if (column < 1 || column > LcdColumns)
        return EditResult::ignored();
    MenuLineRecord &l = lineAt(w, level, line);
    l.setColumn(column);
    keepWithinDisplay(w, l);
    return EditResult::done();
}

std::string_view menuLineCommandText(MenuLineCommand c, Language lang)
{
    static constexpr Bilingual Texts[MenuLineCommandCount] = {
        {"Insert Line", "Satır Ekle"},
        {"Delete Line", "Satır Sil"},
        {"Move Line", "Satır Kaydır"},
        {"Mark as Last Line", "Son Satır; İşaretle"},
        {"Erase Last Line Mark", "Son Satır Değil"},
    };
    // The array follows the order of MenuLineCommand, so the command's value is its index.
    return Texts[std::size_t(c)](lang);
}

CommandCheck menuLineCommandCheck(MenuLineCommand c, int line)
{
    if (c == MenuLineCommand::Insert)
        return line == MenuLineCount ? CommandCheck{111, std::nullopt} : CommandCheck{std::nullopt, 110};
    if (c == MenuLineCommand::Delete)
        return {std::nullopt, 112};
    return {};
}

// `line` is the 1-based line the command acts on. `target` is used only by Move.
EditResult runMenuLineCommand(MenuLines &lines, MenuLineCommand c, int line, int target)
{
    if (line < 1 || line > MenuLineCount)
        return EditResult::ignored();
    const std::size_t r = std::size_t(line - 1);
    switch (c) {
    case MenuLineCommand::Insert: {
        if (line == MenuLineCount)
            return EditResult::refused(EditMessage{111, MsgWarning, {}, -1});
        // The mark is saved before the shift overwrites this slot. The new blank line takes the
        // mark so the menu's end stays in place.
        const Byte mark = lines[r].EndMark();
        std::move_backward(lines.begin() + std::ptrdiff_t(r), lines.end() - 1, lines.end());
        lines[r] = blankLine(mark);
        return EditResult::done();
    }
    case MenuLineCommand::Delete:
        std::move(lines.begin() + std::ptrdiff_t(r) + 1, lines.end(), lines.begin() + std::ptrdiff_t(r));
        // Every line after the deleted one moves up one place. The freed last slot is always
        // end-marked.
        lines.back() = blankLine(1);
        return EditResult::done();
    case MenuLineCommand::Move: {
        if (target < 1 || target > MenuLineCount)
            return EditResult::ignored();
        if (target == line)
            return EditResult::ignored();
        const std::size_t t = std::size_t(target - 1);
        if (r < t)
            std::rotate(lines.begin() + std::ptrdiff_t(r), lines.begin() + std::ptrdiff_t(r) + 1,
                        lines.begin() + std::ptrdiff_t(t) + 1);
        else
            std::rotate(lines.begin() + std::ptrdiff_t(t), lines.begin() + std::ptrdiff_t(r),
                        lines.begin() + std::ptrdiff_t(r) + 1);
        return EditResult::done();
    }
    case MenuLineCommand::MarkAsLast:
        // Marks this line and every later one, so a single end-marked line is never followed by
        // unmarked lines through this command.
        for (std::size_t i = r; i < lines.size(); ++i)
            lines[i].setEndMark(1);
        return EditResult::done();
    case MenuLineCommand::EraseLastMark:
        for (std::size_t i = 0; i <= r; ++i)
            lines[i].setEndMark(0);
        return EditResult::done();
    }
    return EditResult::ignored();
}

EditResult togglePasswordActive(MenuPasswordRecord &p, int level)
{
    // Level 3 stays active whatever it currently holds.
    if (level == 3)
        return EditResult::ignored();
    p.setPasswordActive(toggled(p.PasswordActive()));
    return EditResult::done();
}

EditResult enterPasswordLine(MenuPasswordRecord &p, int which, std::string_view utf8)
{
    const std::string text = utf8ToCp1254(utf8);
    if (which == 1)
        p.setLine1(text);
    else if (which == 2)
        p.setLine2(text);
    else
        return EditResult::ignored();
    return EditResult::done();
}

EditResult enterMenuPassword(MenuPasswordRecord &p, int level, std::string_view typed)
{
    const std::string s = normalizedPassword(typed);
    // Bad characters are counted on the raw entry, while the length and prefix checks use the
    // normalized text.
    const int bad = passwordBadCharacters(typed);
    if (s.size() > PasswordCapacity || bad > 0)
        return EditResult::refused(EditMessage{108, MsgError, {}, -1, std::max(bad, 1)});
    // The prefix is checked after normalization. Only level 3 refuses "C7A" passwords; levels 1
    // and 2 accept them.
    if (level == 3 && s.starts_with("C7A"))
        return EditResult::refused(202);
    p.setPassword(s);
    return EditResult::done();
}

EditResult choosePasswordRow(MenuPasswordRecord &p, std::int32_t row)
{
    if (row < 1 || row > 2)
        return EditResult::ignored();
    p.setRow(row);
    // Switching to row 2 pulls a column above 13 back to 13: for example, column 15 becomes 13.
    if (row == 2 && p.Column() > 13)
        p.setColumn(13);
    return EditResult::done();
}

EditResult choosePasswordColumn(MenuPasswordRecord &p, std::int32_t column)
{
    if (column < 1 || column > LcdColumns)
        return EditResult::ignored();
    // At row 2, column 16 is stored as 13. At row 1, any column 1..LcdColumns is kept.
    p.setColumn(p.Row() == 2 ? std::min(column, 13) : column);
    return EditResult::done();
}

LcdPreview menuLinePreview(const Work &w, int level, int line)
{
    return menuLinePreview(w, lineAt(w, level, line));
}

LcdPreview menuLinePreview(const Work &w, const MenuLineRecord &l)
{
    LcdPreview p;
    // The text is cleared first, so an end-marked line returns a blank display with `marked` left
    // at its default.
    p.text.fill(' ');
    if (l.EndMark() == 1)
        return p;
    p.text = lcdLines(l.Line1(), l.Line2());
    p.marked = placeOnLcd(p.text, l.Row(), l.Column(), menuPlaceholder(w, l));
    return p;
}

LcdPreview passwordPreview(const Work &w, int level)
{
    const MenuPasswordRecord &pw = passwordAt(w, level);
    LcdPreview p;
    p.text.fill(' ');
    if (pw.PasswordActive() == 0)
        return p;
    p.text = lcdLines(pw.Line1(), pw.Line2());
    // The prompt's value is shown as "####" at the stored row and column, not as the password
    // itself.
    p.marked = placeOnLcd(p.text, pw.Row(), pw.Column(), "####");
    return p;
}

} // namespace px3
