/*
 * Grid rules for the run-time screens, where each screen holds SubScreenCount sub-screen records
 * and screen 0 is the welcome screen. These functions give each cell's text, colour and
 * editability, store edits as EditResult, and build titles, total durations and LCD previews.
 * Functions taking a Work address screens 0-based and sub-screens 1-based through subAt; the rest
 * take a Screen or a record directly. The active sub-screens form a prefix that
 * toggleSubScreenActive keeps and activeSubScreenCount measures, and per-screen settings such as
 * the loop count and the ladder-comment flag live in a screen's first record. Every stored change
 * of parameter type, number, row or column ends in the column rule.
 */
#include "ScreenRules.h"

#include "Cp1254.h"

#include <limits>

namespace px3 {

namespace {

bool validSub(int sub)
{
    return sub >= 1 && sub <= SubScreenCount;
}

SubScreenRecord &subAt(Work &w, int screen, int sub)
{
    // The welcome screen is 0, hence screen + 1; an index out of range is logged and clamped by
    // slotOf, so a valid slot is still touched.
    return w.runTimeScreens[slotOf(screen + 1, ScreenCount)][slotOf(sub, SubScreenCount)];
}
const SubScreenRecord &subAt(const Work &w, int screen, int sub)
{
    return w.runTimeScreens[slotOf(screen + 1, ScreenCount)][slotOf(sub, SubScreenCount)];
}

// The column rule runs inside the step that stored the type, number or position.
void keepWithinDisplay(const Work &w, SubScreenRecord &s)
{
    // Reads the row, column, type and number already stored, so it has to follow the setters; the
    // column is recomputed from the placeholder's length.
    s.setColumn(columnWithinDisplay(s.Row(), s.Column(), screenPlaceholder(w, s).size()));
}

std::string padded(std::int64_t v, std::size_t width)
{
    // Callers here pass non-negative values; a text already as wide as width is left as it is.
    std::string s = std::to_string(v);
    if (s.size() < width)
        s.insert(0, width - s.size(), '0');
    return s;
}

} // namespace

int screenParameterNumberCount(std::int32_t type)
{
    // The count of choosable numbers per parameter type; 0 means the type takes no number, which
    // shows "---" and locks the number cell.
    if (type >= 1 && type <= 9)
        return 32;
    switch (type) {
    case 16:
        return 2;
    case 17:
        return 4;
    case 18:
        return 16;
    default:
        return 0;
    }
}

std::string screenPlaceholder(const Work &w, const SubScreenRecord &sub)
{
    return screenPlaceholder(w, sub.ParameterType(), sub.ParameterNo());
}

std::string_view backLightText(std::int32_t backLight, Language lang)
{
    static constexpr Bilingual Texts[BackLightCount] = {
        {"OFF", "Kapalı"}, {"ON", "Açık"}, {"Flashing", "Flaşör"}, {"Aux48", "Aux48"}};
    // Indexed by the stored code; a code outside the table shows "?".
    return backLight >= 0 && backLight < BackLightCount ? Texts[backLight](lang) : std::string_view("?");
}

std::string_view ioScreenBackLightText(std::int32_t backLight, Language lang)
{
    // A shorter list than the sub-screen one: code 2 is Aux48 here, not Flashing.
    static constexpr Bilingual Texts[IOScreenBackLightCount] = {{"OFF", "Kapalı"}, {"ON", "Açık"}, {"Aux48", "Aux48"}};
    return backLight >= 0 && backLight < IOScreenBackLightCount ? Texts[backLight](lang) : std::string_view("?");
}

std::string subScreenCellText(const Work &w, int screen, int sub, SubScreenField f, Language lang)
{
    static constexpr Bilingual Yes{"Yes", "Evet"};
    static constexpr Bilingual No{"No", "Hayır"};
    const SubScreenRecord &s = subAt(w, screen, sub);
    const std::int32_t type = s.ParameterType();
    switch (f) {
    case SubScreenField::Active:
        return std::string(s.Active() != 0 ? Yes(lang) : No(lang));
    case SubScreenField::Line1:
        return cp1254ToUtf8(s.Line1());
    case SubScreenField::Line2:
        return cp1254ToUtf8(s.Line2());
    case SubScreenField::Parameter:
        // A type code outside the name table shows as its number.
        if (type >= 0 && type < ScreenParameterTypeCount)
            return std::string(screenParameterTypes()[std::size_t(type)](lang));
        return std::to_string(type);
    case SubScreenField::ParameterNo:
        // "---" marks a cell with no meaning for the type: no number when the type takes none, and
        // no position for type 0.
        return screenParameterNumberCount(type) > 0 ? std::to_string(s.ParameterNo()) : "---";
    case SubScreenField::Row:
        return type != 0 ? std::to_string(s.Row()) : "---";
    case SubScreenField::Column:
        return type != 0 ? std::to_string(s.Column()) : "---";
    case SubScreenField::Duration:
        return std::to_string(s.Duration()) + (lang == Language::English ? " sec." : " san.");
    case SubScreenField::BackLight:
        return std::string(backLightText(s.BackLight(), lang));
    case SubScreenField::Comment:
        return cp1254ToUtf8(s.Comment());
    }
    return {};
}

bool subScreenFieldRed(const Work &w, int screen, int sub, SubScreenField f)
{
    const SubScreenRecord &s = subAt(w, screen, sub);
    if (f == SubScreenField::Active)
        return s.Active() != 0;
    if (f == SubScreenField::BackLight)
        return s.BackLight() != 1;
    return false;
}

bool subScreenFieldEditable(const Work &w, int screen, int sub, SubScreenField f)
{
    const SubScreenRecord &s = subAt(w, screen, sub);
    // On the welcome screen every field outside the cases below stays editable through the default
    // case.
    const bool welcome = screen == 0;
    switch (f) {
    case SubScreenField::Parameter:
    case SubScreenField::BackLight:
        return !welcome;
    case SubScreenField::ParameterNo:
        return !welcome && screenParameterNumberCount(s.ParameterType()) > 0;
    case SubScreenField::Row:
    case SubScreenField::Column:
        return !welcome && s.ParameterType() != 0;
    default:
        return true;
    }
}

EditResult toggleSubScreenActive(Screen &screen, int sub)
{
    if (!validSub(sub))
        return EditResult::ignored();
    SubScreenRecord &s = screen[std::size_t(sub - 1)];
    // Activation keeps the active sub-screens a prefix: a sub-screen turns on only while the one
    // before it is on.
    if (s.Active() == 0) {
        if (sub > 1 && screen[std::size_t(sub - 2)].Active() == 0)
            return EditResult::ignored();
        s.setActive(1);
        return EditResult::done();
    }
    if (sub == 1)
        return EditResult::ignored();
    // Sub-screen 1 cannot be turned off; turning off any other also turns off every later one, so
    // with 1..3 active, toggling 2 leaves only 1.
    for (int i = sub; i <= SubScreenCount; ++i)
        screen[std::size_t(i - 1)].setActive(0);
    return EditResult::done();
}

int activeSubScreenCount(const Screen &screen)
{
    int k = 0;
    // Stops at the first inactive record, so an active record after a gap is not counted.
    while (k < SubScreenCount && screen[std::size_t(k)].Active() != 0)
        ++k;
    return k;
}

std::string withDegreeSigns(std::string_view utf8)
{
    std::string out;
    for (const char c : utf8) {
        // Each '"' becomes the degree sign before conversion to CP1254; the byte 0x22 never occurs
        // inside a UTF-8 multi-byte sequence, so this byte-wise scan meets only real quotes.
        if (c == '"')
            out += "°";
        else
            out += c;
    }
    return out;
}

EditResult enterScreenLine(SubScreenRecord &sub, int line, std::string_view utf8)
{
    const std::string text = utf8ToCp1254(withDegreeSigns(utf8));
    if (line == 1)
        sub.setLine1(text);
    else if (line == 2)
        sub.setLine2(text);
    else
        return EditResult::ignored();
    return EditResult::done();
}

EditResult chooseScreenParameterType(Work &w, int screen, int sub, std::int32_t type)
{
    if (screen == 0 || type < 0 || type >= ScreenParameterTypeCount)
        return EditResult::ignored();
    SubScreenRecord &s = subAt(w, screen, sub);
    // A new type resets the number to 1, since the old number may exceed the new type's count;
    // choosing the same type keeps it.
    if (type != s.ParameterType())
        s.setParameterNo(1);
    s.setParameterType(type);
    keepWithinDisplay(w, s);
    return EditResult::done();
}

EditResult chooseScreenParameterNo(Work &w, int screen, int sub, std::int32_t number)
{
    SubScreenRecord &s = subAt(w, screen, sub);
    // A type with a count of 0 refuses every number.
    if (number < 1 || number > screenParameterNumberCount(s.ParameterType()))
        return EditResult::ignored();
    s.setParameterNo(number);
    keepWithinDisplay(w, s);
    return EditResult::done();
}

EditResult chooseScreenRow(Work &w, int screen, int sub, std::int32_t row)
{
    if (row < 1 || row > 2)
        return EditResult::ignored();
    SubScreenRecord &s = subAt(w, screen, sub);
    s.setRow(row);
    keepWithinDisplay(w, s);
    return EditResult::done();
}

EditResult chooseScreenColumn(Work &w, int screen, int sub, std::int32_t column)
{
    if (column < 1 || column > LcdColumns)
        return EditResult::ignored();
    SubScreenRecord &s = subAt(w, screen, sub);
    s.setColumn(column);
    keepWithinDisplay(w, s);
    return EditResult::done();
}

EditResult chooseScreenBackLight(SubScreenRecord &sub, std::int32_t backLight)
{
    if (backLight < 0 || backLight >= BackLightCount)
        return EditResult::ignored();
    sub.setBackLight(backLight);
    return EditResult::done();
}

EditResult enterScreenDuration(SubScreenRecord &sub, std::string_view editText)
{
    // The text is read as an integer through the mask, and anything outside
    // 1..ScreenDurationMaximum is refused with message 87.
    const std::int32_t v = maskedEntryValue(ScreenDurationMask, editText);
    if (v < 1 || v > ScreenDurationMaximum)
        return EditResult::refused(87);
    sub.setDuration(v);
    return EditResult::done();
}

EditResult enterScreenLoops(Screen &screen, std::string_view editText)
{
    const std::int32_t v = maskedEntryValue(ScreenLoopsMask, editText);
    if (v < 1 || v > ScreenLoopsMaximum)
        return EditResult::refused(99);
    // The loop count belongs to the whole screen and is kept in its first record.
    screen[0].setNumberOfLoops(v);
    return EditResult::done();
}

EditResult enterFlashTime(ScreenSettings &s, bool on, std::string_view editText)
{
    const std::int32_t v = maskedEntryValue(FlashTimeMask, editText);
    // The same 2..20 range holds for the on time and the off time.
    if (v < 2 || v > 20)
        return EditResult::refused(95);
    if (on)
        s.setFlashOnTime(v);
    else
        s.setFlashOffTime(v);
    return EditResult::done();
}

EditResult chooseIOScreenBackLight(ScreenSettings &s, std::int32_t backLight)
{
    if (backLight < 0 || backLight >= IOScreenBackLightCount)
        return EditResult::ignored();
    s.setIOScreenBackLight(backLight);
    return EditResult::done();
}

EditResult chooseScreenLadderCommentShown(Screen &screen, bool shown)
{
    // Kept in the screen's first record as 1 or 0.
    screen[0].setLadderCommentShown(shown ? 1 : 0);
    return EditResult::done();
}

std::int64_t screenTotalSeconds(const Screen &screen)
{
    // The first record's duration always counts, then those of sub-screens 2 up to the end of the
    // active prefix: durations 10, 20 and 30 with three active and 2 loops give 120.
    std::int64_t sum = screen[0].Duration();
    for (int i = 2; i <= activeSubScreenCount(screen); ++i)
        sum += screen[std::size_t(i - 1)].Duration();
    // At most 2^31 loops of 2^33 seconds: only a foreign file comes near, and
    // the text then saturates rather than overflow.
    const std::int64_t loops = screen[0].NumberOfLoops();
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max() / 2;
    // Tests whether |loops| exceeds Max / |sum|, which is the product's magnitude passing Max,
    // without multiplying; the saturated result takes the product's sign.
    if (sum != 0 && (loops > Max / (sum < 0 ? -sum : sum) || loops < -Max / (sum < 0 ? -sum : sum)))
        return (loops < 0) != (sum < 0) ? -Max : Max;
    return loops * sum;
}

std::string minutesSecondsText(std::int64_t seconds)
{
    const bool negative = seconds < 0; // only a foreign file holds negative times
    // The magnitude comes from unsigned negation, so INT64_MIN still converts; minutes are not
    // limited to two digits, so 3725 gives "62:05".
    const std::uint64_t s = negative ? 0 - std::uint64_t(seconds) : std::uint64_t(seconds);
    return (negative ? "-" : "") + padded(std::int64_t(s / 60), 2) + ":" + padded(std::int64_t(s % 60), 2);
}

std::string screenTotalText(const Screen &screen, Language lang)
{
    const bool en = lang == Language::English;
    return std::string(en ? "Total Duration: " : "Toplam Süre: ") + minutesSecondsText(screenTotalSeconds(screen))
           + (en ? " min:sec" : " dak:san");
}

std::string screenTitle(int screen, Language lang)
{
    if (screen == 0)
        return messageText(89, lang);
    const std::string n = std::to_string(screen);
    // Example: screen 3 gives message 88's text followed by "3  -  Scr3".
    return messageText(88, lang) + n + "  -  Scr" + n;
}

std::string subScreenTitle(int screen, int sub, Language lang)
{
    const std::string head = screen == 0 ? messageText(89, lang) : messageText(88, lang) + std::to_string(screen);
    // The welcome screen's head has no number; other screens append theirs to message 88, then the
    // sub-screen number and message 90 follow.
    return head + "    -    " + std::to_string(sub) + messageText(90, lang);
}

LcdPreview subScreenPreview(const Work &w, int screen, int sub)
{
    return subScreenPreview(w, subAt(w, screen, sub));
}

LcdPreview subScreenPreview(const Work &w, const SubScreenRecord &s)
{
    LcdPreview p;
    p.text = lcdLines(s.Line1(), s.Line2());
    // The placeholder for the record's type and number is placed on the two lines at its stored
    // row and column.
    p.marked = placeOnLcd(p.text, s.Row(), s.Column(), screenPlaceholder(w, s));
    return p;
}

} // namespace px3
