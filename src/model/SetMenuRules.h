#pragma once

// The SET menu window's rules: the 48 items an entry or note can show, the
// cell texts of both grids, moving and arranging entries, the notes'
// durations, the two level passwords and the preview.

#include "Lcd.h"
#include "ParameterRules.h"
#include "ScreenRules.h"
#include "Work.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace px3 {

inline constexpr int SetMenuItemCount = 48;
// Read right-aligned: "12" typed into the three places is 12 seconds.
inline constexpr std::string_view SetMenuDurationMask = "!999;1;0";

using SetMenuEntries = std::array<SetMenuEntryRecord, SetMenuEntryCount>;

enum class SetMenuField { No, Level, Parameter, TextA, TextB, Comment };
enum class SetMenuNoteField { No, Expires, Parameter, TextA, TextB, Comment };

// "T1.A" .. "TG.B" (timer n's presets A and B, timers written 1..9, A..G),
// then "C1" .. "CG" (counter presets); "---" for -1 and anything unknown.
std::string setMenuItemName(std::int32_t item);

std::string setMenuEntryCellText(const Work &w, int n, SetMenuField f, Language lang);
std::string setMenuNoteCellText(const Work &w, int n, SetMenuNoteField f, Language lang);

// Entry `from` goes to place `to`; the entries between shift by one.
EditResult moveSetMenuEntry(SetMenuEntries &entries, int from, int to);
// 0 = level 1, 1 = level 2.
EditResult chooseSetMenuLevel(SetMenuEntryRecord &e, std::int32_t level);
template<typename R>
EditResult chooseSetMenuItem(R &record, std::int32_t item)
{
    if (item < 0 || item >= SetMenuItemCount)
        return EditResult::ignored();
    record.setParameter(item);
    return EditResult::done();
}
// The texts A and B (16 characters) and the comment.
template<typename R>
EditResult enterSetMenuText(R &record, bool textB, std::string_view utf8)
{
    const std::string text = utf8ToCp1254(utf8);
    if (textB)
        record.setTextB(text);
    else
        record.setTextA(text);
    return EditResult::done();
}
// Delete Line: the row stays, unused.
template<typename R>
EditResult deleteSetMenuRow(R &record)
{
    if (record.Parameter() == -1)
        return EditResult::ignored();
    record.setParameter(-1);
    return EditResult::done();
}
// Seconds from the three-digit box, blanks as 0; 0 keeps the note up.
EditResult enterSetMenuNoteDuration(SetMenuNoteRecord &note, std::string_view editText);

// Used entries of level 1, then used entries of level 2, then unused ones,
// each in its present order. An entry of another level leaves the table as
// it was and is refused with "Menu Items Arrange in Order Error...".
EditResult arrangeSetMenuInOrder(SetMenuEntries &entries);
inline constexpr std::string_view ArrangeInOrderError = "Menu Items Arrange in Order Error...";

// Passwords: blanks become 0 and four digits are kept. Level 1 takes any
// four digits; level 2 refuses 0483 (38) and 0497 (39), which the controller
// uses for its own menu entries, and stores the default 7596 instead. A
// character other than a digit is refused with 37.
std::string setMenuPasswordDigits(std::string_view typed);
EditResult enterSetMenuPassword(Work &w, int level, std::string_view typed);
EditResult toggleSetMenuCodeFlag(Work &w);
// The password prompt's line A or B.
EditResult enterSetMenuMessageLine(Work &w, bool lineB, std::string_view utf8);

// The preview of an entry (isNote false) or a note: line 1 text A or B, line 2
// the item's name and ":*****" centred, for an entry starting with "L" and
// its level; blank for an unused row.
LcdPreview setMenuPreview(const Work &w, bool isNote, int n, bool textB);
// A password prompt line with "****" in columns 6..9 of line 2.
LcdPreview setMenuPasswordPreview(const Work &w, bool lineB);

} // namespace px3
