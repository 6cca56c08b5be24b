/*
 * Turns the stored SET menu records into grid cells and LCD previews, and applies the window's
 * edits to them. Rows are reached by their 1-based number through entryAt and noteAt. A row whose
 * item is -1 counts as unused and shows "---" in every cell but its number. setMenuItemName turns
 * items 0..47 into names for both the cells and the preview. Typed passwords pass through
 * setMenuPasswordDigits before enterSetMenuPassword checks and stores them.
 */
#include "SetMenuRules.h"

#include "Cp1254.h"

#include <algorithm>
#include <vector>

namespace px3 {

namespace {

// Timers and counters 1..16 are written with one character: 1..9, A..G.
char numberCharacter(int n)
{
    return n <= 9 ? char('0' + n) : char('A' + n - 10);
}

const SetMenuEntryRecord &entryAt(const Work &w, int n)
{
    return w.setMenuEntries[slotOf(n, SetMenuEntryCount)];
}
const SetMenuNoteRecord &noteAt(const Work &w, int n)
{
    return w.setMenuNotes[slotOf(n, SetMenuNoteCount)];
}

// item name + ":*****", centred in 16 characters.
std::string centredItem(std::int32_t item)
{
    const std::string s = setMenuItemName(item) + ":*****";
    // Example: "T1.A:*****" has 10 characters, so 3 blanks go in front and resize adds 3 behind,
    // while "C1:*****" gets 4 in front. A text of 16 or more gets no margin, and resize cuts it to
    // 16.
    const std::size_t left = s.size() < LcdColumns ? (LcdColumns - s.size()) / 2 : 0;
    std::string out = std::string(left, ' ') + s;
    out.resize(LcdColumns, ' ');
    return out;
}

} // namespace

std::string setMenuItemName(std::int32_t item)
{
    // There are two items per timer: item/2 + 1 is the timer, an even item is preset A and an odd
    // one preset B, so item 19 gives "TA.B".
    if (item >= 0 && item < 32)
        return std::string("T") + numberCharacter(item / 2 + 1) + (item % 2 == 0 ? ".A" : ".B");
    // The counters follow the 32 timer items: item 32 gives "C1" and item 47 gives "CG".
    if (item >= 32 && item < SetMenuItemCount)
        return std::string("C") + numberCharacter(item - 31);
    return "---";
}

std::string setMenuEntryCellText(const Work &w, int n, SetMenuField f, Language)
{
    const SetMenuEntryRecord &e = entryAt(w, n);
    const bool used = e.Parameter() != -1;
    switch (f) {
    case SetMenuField::No:
        return std::to_string(n);
    case SetMenuField::Level:
        // The stored level 0 or 1 is shown as 1 or 2. The sum is taken in 64 bits, so no stored
        // value can overflow.
        return used ? std::to_string(std::int64_t(e.Level()) + 1) : "---";
    case SetMenuField::Parameter:
        return setMenuItemName(e.Parameter());
    case SetMenuField::TextA:
        return used ? cp1254ToUtf8(e.TextA()) : "---";
    case SetMenuField::TextB:
        return used ? cp1254ToUtf8(e.TextB()) : "---";
    case SetMenuField::Comment:
        return used ? cp1254ToUtf8(e.Comment()) : "---";
    }
    return {};
}

std::string setMenuNoteCellText(const Work &w, int n, SetMenuNoteField f, Language lang)
{
    const SetMenuNoteRecord &note = noteAt(w, n);
    const bool used = note.Parameter() != -1;
    switch (f) {
    case SetMenuNoteField::No:
        return std::to_string(n);
    case SetMenuNoteField::Expires:
        if (!used)
            return "---";
        // A duration of 0 shows message 42 in place of a number, and any other value is followed
        // by message 43.
        return note.Duration() == 0 ? messageText(42, lang) : std::to_string(note.Duration()) + messageText(43, lang);
    case SetMenuNoteField::Parameter:
        return setMenuItemName(note.Parameter());
    case SetMenuNoteField::TextA:
        return used ? cp1254ToUtf8(note.TextA()) : "---";
    case SetMenuNoteField::TextB:
        return used ? cp1254ToUtf8(note.TextB()) : "---";
    case SetMenuNoteField::Comment:
        return used ? cp1254ToUtf8(note.Comment()) : "---";
    }
    return {};
}

EditResult moveSetMenuEntry(SetMenuEntries &entries, int from, int to)
{
    if (from < 1 || from > SetMenuEntryCount || to < 1 || to > SetMenuEntryCount || from == to)
        return EditResult::ignored();
    const auto f = entries.begin() + (from - 1);
    const auto t = entries.begin() + (to - 1);
    // Moving down, e.g. 2 to 5, entries 3..5 shift to places 2..4 and entry 2 lands at 5. Moving
    // up, e.g. 5 to 2, entries 2..4 shift to 3..5 and entry 5 lands at 2.
    if (from < to)
        std::rotate(f, f + 1, t + 1);
    else
        std::rotate(t, f, f + 1);
    return EditResult::done();
}

EditResult chooseSetMenuLevel(SetMenuEntryRecord &e, std::int32_t level)
{
    if (level < 0 || level > 1)
        return EditResult::ignored();
    e.setLevel(level);
    return EditResult::done();
}

EditResult enterSetMenuNoteDuration(SetMenuNoteRecord &note, std::string_view editText)
{
    note.setDuration(maskedEntryValue(SetMenuDurationMask, editText));
    return EditResult::done();
}

EditResult arrangeSetMenuInOrder(SetMenuEntries &entries)
{
    // The entries are copied because the groups are written back over the same array.
    std::vector<SetMenuEntryRecord> level1, level2, unused;
    for (const SetMenuEntryRecord &e : entries) {
        if (e.Parameter() == -1)
            unused.push_back(e);
        else if (e.Level() == 0)
            level1.push_back(e);
        else if (e.Level() == 1)
            level2.push_back(e);
    }
    // A used entry with a level other than 0 or 1 falls into no group. The check comes before any
    // write.
    if (level1.size() + level2.size() + unused.size() != entries.size())
        return EditResult::refused(EditMessage{-1, MsgError, std::string(ArrangeInOrderError), -1});
    auto out = entries.begin();
    for (const auto *group : {&level1, &level2, &unused})
        out = std::copy(group->begin(), group->end(), out);
    return EditResult::done();
}

std::string setMenuPasswordDigits(std::string_view typed)
{
    // Example for a four-place password: " 12 " loses its trailing blank, the inner blank becomes
    // 0 ("012"), and a leading 0 pads it to "0012". A longer result is not cut, so the caller's
    // size check refuses it.
    std::string s(typed.substr(0, std::min<std::size_t>(typed.size(), 64)));
    while (!s.empty() && s.back() == ' ') // a masked box leaves the untyped end blank
        s.pop_back();
    std::replace(s.begin(), s.end(), ' ', '0');
    if (s.size() < PasswordCapacity)
        s.insert(0, PasswordCapacity - s.size(), '0');
    return s;
}

EditResult enterSetMenuPassword(Work &w, int level, std::string_view typed)
{
    const std::string s = setMenuPasswordDigits(typed);
    if (s.size() != PasswordCapacity || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return EditResult::refused(37);
    if (level == 1) {
        w.setMenuPassword1.setValue(s);
        return EditResult::done();
    }
    // Any level other than 1 is handled as level 2. For a reserved code the default password is
    // stored, and message 38 or 39 comes back with the result.
    if (s == "0483" || s == "0497") {
        w.setMenuPassword2.setValue(DefaultSetMenuPassword);
        return {true, EditMessage{s == "0483" ? 38 : 39, MsgError, {}, -1}, {}};
    }
    w.setMenuPassword2.setValue(s);
    return EditResult::done();
}

EditResult toggleSetMenuCodeFlag(Work &w)
{
    // Any nonzero value counts as set and turns into 0.
    w.setMenuCodeFlag = w.setMenuCodeFlag != 0 ? 0 : 1;
    return EditResult::done();
}

EditResult enterSetMenuMessageLine(Work &w, bool lineB, std::string_view utf8)
{
    (lineB ? w.setMenuLineB : w.setMenuLineA).setValue(utf8ToCp1254(utf8));
    return EditResult::done();
}

LcdPreview setMenuPreview(const Work &w, bool isNote, int n, bool textB)
{
    LcdPreview p;
    // The screen is blanked first, so an unused row returns an empty screen.
    p.text.fill(' ');
    const SetMenuTextRecord &r = isNote ? static_cast<const SetMenuTextRecord &>(noteAt(w, n))
                                        : static_cast<const SetMenuTextRecord &>(entryAt(w, n));
    const std::int32_t item = isNote ? noteAt(w, n).Parameter() : entryAt(w, n).Parameter();
    if (item == -1)
        return p;
    std::string line2 = centredItem(item);
    if (!isNote) {
        // centredItem leaves at least 3 leading blanks before every item name, so "L1" or "L2"
        // never covers it. Any level but 0 shows as 2.
        line2[0] = 'L';
        line2[1] = entryAt(w, n).Level() == 0 ? '1' : '2';
    }
    p.text = lcdLines(textB ? r.TextB() : r.TextA(), line2);
    return p;
}

LcdPreview setMenuPasswordPreview(const Work &w, bool lineB)
{
    LcdPreview p;
    p.text = lcdLines((lineB ? w.setMenuLineB : w.setMenuLineA).value(), "");
    placeOnLcd(p.text, 2, 6, "****");
    return p;
}

} // namespace px3
