#pragma once

// The menu designer's rules: the password prompt of each level, the 32 menu
// lines with their line commands, the cell texts of both grids and their
// previews. Levels are numbered 1..3, lines 1..32.

#include "Lcd.h"
#include "ParameterRules.h"
#include "ScreenRules.h"
#include "Work.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px3 {

using MenuLines = std::array<MenuLineRecord, MenuLineCount>;

enum class MenuLineField { SeqNo, Line1, Line2, Parameter, ParameterNo, Row, Column, Comment };
enum class PasswordField { Active, Line1, Line2, Password, Row, Column };

// The level's menu: lines 1 .. (first end-marked line - 1), or all 32.
int menuLength(const MenuLines &lines);

// The numbers the type's list offers (32 timers, 48 states, 4 flags, ...).
int menuParameterNumberCount(std::int32_t type);
// "PTC1 Offset", "AnIn3 Offset" for types 9 and 10, else the number.
std::string menuParameterNumberText(std::int32_t type, std::int32_t number);
std::string menuPlaceholder(const Work &w, const MenuLineRecord &line);

std::string menuLineCellText(const Work &w, int level, int line, MenuLineField f, Language lang);
// Every cell of an end-marked line is red.
bool menuLineRed(const Work &w, int level, int line);

std::string passwordCellText(const Work &w, int level, PasswordField f, Language lang);
bool passwordFieldRed(const Work &w, int level, PasswordField f);
// Active always (level 3 refuses to switch off); the rest while the password is active.
bool passwordFieldEditable(const Work &w, int level, PasswordField f);

// ---- Menu lines

// Texts with degree signs for double quotes, as on the screens.
EditResult enterMenuLine(MenuLineRecord &line, int which, std::string_view utf8);
// A type other than the stored one starts at number 1; after the type,
// number, row or column is stored, a value at row 2 that would run past
// column 16 is moved left so it ends there.
EditResult chooseMenuParameterType(Work &w, int level, int line, std::int32_t type);
EditResult chooseMenuParameterNo(Work &w, int level, int line, std::int32_t number);
EditResult chooseMenuRow(Work &w, int level, int line, std::int32_t row);
EditResult chooseMenuColumn(Work &w, int level, int line, std::int32_t column);

enum class MenuLineCommand { Insert, Delete, Move, MarkAsLast, EraseLastMark };
inline constexpr int MenuLineCommandCount = 5;
std::string_view menuLineCommandText(MenuLineCommand c, Language lang);

// The question a command asks before it runs (110 before an insertion, 112
// before a deletion), or the refusal it gives (111: nothing can be inserted
// at line 32). Neither for the others.
struct CommandCheck
{
    std::optional<int> refusal;
    std::optional<int> question;
};
CommandCheck menuLineCommandCheck(MenuLineCommand c, int line);

// Insert: lines r..31 move down (line 32 is lost) and r becomes blank, with
// the end mark it had. Delete: lines r+1..32 move up and line 32 becomes a
// blank end-marked line. Move: line r goes to place `target`, the lines
// between shift by one. Mark as Last Line marks r..32; Erase Last Line Mark
// clears 1..r.
EditResult runMenuLineCommand(MenuLines &lines, MenuLineCommand c, int line, int target = 0);

// ---- Passwords

// Level 3 always asks for its password.
EditResult togglePasswordActive(MenuPasswordRecord &p, int level);
EditResult enterPasswordLine(MenuPasswordRecord &p, int which, std::string_view utf8);
// On leaving the box or Enter the entry is normalized as every password is
// (IoRules.h: blanks as "0", zeros in front, upper case) and stored;
// characters other than 0..9 and A..F are refused with 108 (once per such
// character); on level 3, C7A0..C7AF (the controller's own) with 202.
EditResult enterMenuPassword(MenuPasswordRecord &p, int level, std::string_view typed);
// Row and column of the prompt; at row 2 the column is at most 13 so the
// four password characters fit.
EditResult choosePasswordRow(MenuPasswordRecord &p, std::int32_t row);
EditResult choosePasswordColumn(MenuPasswordRecord &p, std::int32_t column);

// ---- Previews

// A menu line: its texts and the value's placeholder; empty for an end-marked line.
LcdPreview menuLinePreview(const Work &w, int level, int line);
LcdPreview menuLinePreview(const Work &w, const MenuLineRecord &line);
// The password prompt with "####" at its position; empty when not active.
LcdPreview passwordPreview(const Work &w, int level);

} // namespace px3
