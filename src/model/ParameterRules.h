#pragma once

// Rules every parameter editor shares: what leaving an in-place editor does
// (stored, stored with a clamping warning, or refused with a message), how the
// text of a masked edit box is read, and the ladder-comment fields. The
// windows only show these; the command line and the tests call them directly.

#include "Cp1254.h"
#include "Messages.h"
#include "Records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px3 {

// A message an editor shows: one entry of the message table, or a text
// composed of an entry, a value written after it, a closing entry and
// perhaps a value after that ("Valid range: tA.Min ... " + "99:59" +
// ". Enter a new value..."), or a text of its own (number -1: the value is
// the whole text).
struct EditMessage
{
    int number = -1;
    int kind = MsgError;
    std::string value; // composed texts only
    int tail = -1;     // composed texts only: the closing entry
    int repeat = 1;    // shown this many times in a row (once per offending character)
    // Composed texts only: written after the closing entry.
    std::string after = {};

    std::string text(Language lang) const;
    bool operator==(const EditMessage &) const = default;
};

// What leaving an editor did to the table.
struct EditResult
{
    bool stored = false;                // false: refused, the table is unchanged
    std::optional<EditMessage> message; // the refusal's error, or a warning after storing
    std::vector<EditMessage> further;   // more messages, shown after it in order

    static EditResult done() { return {true, std::nullopt, {}}; }
    static EditResult warned(int number) { return {true, EditMessage{number, MsgWarning, {}, -1}, {}}; }
    static EditResult refused(EditMessage m) { return {false, std::move(m), {}}; }
    static EditResult refused(int number) { return {false, EditMessage{number, MsgError, {}, -1}, {}}; }
    // Refused without a word: the cell cannot take that edit at all.
    static EditResult ignored() { return {false, std::nullopt, {}}; }
};

// The colour of a cell's text in a parameter grid.
enum class CellColour { Black, Red, Blue, Magenta, Grey, Silver, White };

// Red for a value that differs from its default, else black.
inline CellColour redWhen(bool nonDefault)
{
    return nonDefault ? CellColour::Red : CellColour::Black;
}

// A preset with its menu limits Min.SET and Max.SET, as counters,
// comparators and hystereses keep them.
enum class PresetField { Value, MinSet, MaxSet };
struct PresetValues
{
    std::int32_t value, minSet, maxSet;
};
// The full range of the limits and the message numbers of one table.
struct PresetLimits
{
    std::int32_t lowest, highest;
    int valueOutside; // the value outside Min.SET..Max.SET
    int minOutside;   // Min.SET outside lowest..Max.SET
    int maxOutside;   // Max.SET outside Min.SET..highest
    int raised;       // warning: the value was raised to a new Min.SET
    int lowered;      // warning: the value was lowered to a new Max.SET
};
// Leaving the editor of one of the three: a value outside its range is
// refused; a new limit that leaves the value outside pulls it in with a
// warning.
EditResult enterPresetValue(PresetValues &p, PresetField f, std::int32_t v, const PresetLimits &limits);
// The same on a record that stores the value, Min.SET and Max.SET as three
// int32 one after the other from byte `at`.
template<std::size_t N>
EditResult enterStoredPreset(RawRecord<N> &r, std::size_t at, PresetField f, std::int32_t v, const PresetLimits &limits)
{
    PresetValues p{r.i32(at), r.i32(at + 4), r.i32(at + 8)};
    EditResult result = enterPresetValue(p, f, v, limits);
    r.setI32(at, p.value);
    r.setI32(at + 4, p.minSet);
    r.setI32(at + 8, p.maxSet);
    return result;
}

// The integer a masked editor's text holds, read with its edit mask (for
// example "!99:99;0;0"): the digits in order, separators skipped, a blank
// read as 0, and a '-' anywhere making it negative ("-250", " 012"). An
// empty text is 0; a value too large for int32 saturates (no editor's range
// admits it).
std::int32_t maskedEntryValue(std::string_view mask, std::string_view editText);

// How many digit positions the edit mask holds ("!99:99;0;0" holds 4; the
// sign-or-digit '#' of "!#999;0;0" counts).
int maskDigitCount(std::string_view mask);

// The text a masked editor opens with for a value: its decimal digits padded
// on the left with zeros to the mask's digit count, separators in place
// ("!99:99;0;0", 130 gives "01:30"). A leading '#' holds the minus sign of
// a negative value and is blank for a positive one unless a digit needs it
// ("!#999;0;0": -25 gives "-025", 12 gives " 012", 1000 gives "1000").
std::string maskedEditText(std::string_view mask, std::int64_t digits);

// What a masked in-place editor shows while keys are typed: a calculator's
// display, so that the text shown at every keystroke is the text leaving the
// box stores (maskedEntryValue reads it).
//  - The box opens on the stored value; the first key starts a new entry.
//  - Digits fill from the right across every position: "75" in "99:99"
//    shows 00:75, "130" shows 01:30. Leading zeros take no position.
//  - A separator ('.', ',' or ':', whichever the mask uses) closes the whole
//    part: "5." in "999.9" shows 005.0. Digits after it fill the next part,
//    from the left after a decimal point ("5.2" in "99.99" is 05.20) and
//    from the right after a colon ("1:3" in "99:99" is 01:03).
//  - With a leading '#' a typed '-' makes the entry negative (it takes the
//    '#' position) and '+' positive again.
//  - Backspace takes back the last key; blanks are passed over.
// A key the entry cannot take (a digit beyond the positions, a letter, a
// separator the mask lacks) is refused and changes nothing.
class MaskedEntry
{
public:
    // `opened` is the stored value's text, as maskedEditText writes it.
    MaskedEntry(std::string_view mask, std::string_view opened);

    bool type(char key);
    bool backspace();
    // Every key taken back: the box shows zeros.
    void clear();

    std::string text() const;
    std::int32_t value() const { return maskedEntryValue(m_mask, text()); }
    // True until the first key: the box still shows the stored value.
    bool fresh() const { return m_fresh; }

private:
    bool accepts(const std::string &keys, char key) const;

    std::string m_mask;
    std::string m_opened; // the text while fresh
    std::string m_keys;   // the keys taken since, in order
    bool m_fresh = true;
};

// "Yes"/"No", Turkish "Var"/"Yok": the Retentive and LC cells.
std::string_view yesNoText(bool yes, Language lang);

// The ladder-comment rules of every operand table. A record may also be a
// view of one row of parallel arrays (a state machine's input notes).
//  - Leaving the ladder-comment editor stores the text and shows it on the
//    diagram exactly when it is not empty.
//  - The LC cell turns a shown comment off, and turns it on only while there
//    is a ladder comment to show.
template <typename R> EditResult enterLadderComment(R &&record, std::string_view utf8)
{
    const std::string text = utf8ToCp1254(utf8);
    record.setLadderComment(text);
    record.setLadderCommentShown(text.empty() ? 0 : 1);
    return EditResult::done();
}

template <typename R> EditResult enterComment(R &&record, std::string_view utf8)
{
    record.setComment(utf8ToCp1254(utf8));
    return EditResult::done();
}

// The diagram shows a ladder comment when the flag is exactly 1, so the grid
// says "Yes" then only; any other value a foreign file holds reads as off.
template <typename R> bool ladderCommentShown(const R &record)
{
    return record.LadderCommentShown() == 1;
}

template <typename R> EditResult toggleLadderCommentShown(R &&record)
{
    if (ladderCommentShown(record) || record.LadderComment().empty()) {
        if (record.LadderCommentShown() == 0)
            return EditResult::ignored();
        record.setLadderCommentShown(0);
    } else {
        record.setLadderCommentShown(1);
    }
    return EditResult::done();
}

// A No/Yes setting flips; a foreign value other than 0 counts as Yes.
inline std::int32_t toggled(std::int32_t flag)
{
    return flag != 0 ? 0 : 1;
}

} // namespace px3
