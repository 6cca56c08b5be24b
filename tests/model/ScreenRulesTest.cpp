// The run-time screen editor's rules and the LCD pieces they share, without a window.

#include "model/ScreenRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace px3;

namespace {

// Tests the run-time screen editor's rules on a Work built by Initialize_All, on bare Screen
// arrays and on single SubScreenRecords, with two helpers that turn state into strings so it can
// be compared. Each edit function returns an EditResult, and the tests check its stored flag and
// optional message against the record's fields afterwards. Some tests call
// chooseScreenParameterType, chooseScreenRow and chooseScreenColumn in that order, because the
// end-of-display rule runs when a value is stored, so the order decides the final column. Drawing
// calls (preview, cell text, placeholder) are checked to leave the work unchanged.
std::unique_ptr<Work> newWork()
{
    auto w = std::make_unique<Work>();
    // The tests rely on the defaults set here, such as the "4. Ekran" / "4. Screen" lines of
    // screen 4, a duration of 3 and ten loops.
    w->Initialize_All();
    return w;
}

// Gives one character per sub-screen in record order, '1' for any non-zero Active(); with only the
// first two on, four records give "1100".
std::string activeSet(const Screen &s)
{
    std::string out;
    for (const SubScreenRecord &r : s)
        out += r.Active() != 0 ? '1' : '0';
    return out;
}

std::string previewText(const LcdPreview &p)
{
    // Takes the whole text buffer rather than stopping at a terminator, so trailing spaces and the
    // full 32-cell length are part of every comparison.
    return std::string(p.text.data(), p.text.size());
}

} // namespace

// The cases show the rule: a sub-screen can be switched on only when the one before it is on,
// switching one off also switches off every later one, sub-screen 1 cannot be toggled, and 5 is
// outside the screen.
TEST(SubScreenActive, OnOnlyAfterThePreviousOffSwitchesTheRest)
{
    const struct
    {
        const char *before;
        int sub;
        bool stored;
        const char *after;
    } cases[] = {
        {"1000", 2, true, "1100"},  // after an active one
        {"1000", 3, false, "1000"}, // sub-screen 2 is off
        {"1100", 3, true, "1110"},
        {"1111", 3, true, "1100"}, // switching 3 off switches 4 off too
        {"1111", 2, true, "1000"},
        {"1111", 4, true, "1110"},
        {"1000", 1, false, "1000"}, // sub-screen 1 stays on
        {"1110", 4, true, "1111"},
        {"1000", 5, false, "1000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " toggle " + std::to_string(c.sub));
        Screen s{};
        // Each case string holds exactly SubScreenCount characters, one per record.
        for (int i = 0; i < SubScreenCount; ++i)
            s[std::size_t(i)].setActive(c.before[i] == '1');
        const EditResult r = toggleSubScreenActive(s, c.sub);
        EXPECT_EQ(r.stored, c.stored);
        // Refusals are silent: no case, stored or not, produces a message.
        EXPECT_FALSE(r.message);
        EXPECT_EQ(activeSet(s), c.after);
    }
}

// The column is pulled back so the value ends at the last cell of row 2; for the ten-character
// date at row 2 column 12 that gives 16 - 10 + 1 = 7, and for the eight-character time 9. On row 1
// the value may run into row 2, so column 12 stays.
TEST(SubScreenPosition, EndOfDisplayRuleRunsWhenStored)
{
    // type, number, row, column chosen in this order; the column stored after each.
    const struct
    {
        const char *name;
        std::int32_t type, row, column;
        std::int32_t storedColumn;
    } cases[] = {
        {"date at row 2 col 12", 20, 2, 12, 7},
        {"date at row 1 col 12 stays", 20, 1, 12, 12},
        {"time at row 2 col 10", 19, 2, 10, 9},
        {"time at row 2 col 9 fits", 19, 2, 9, 9},
        {"PTC at row 2 col 16", 16, 2, 16, 12},
        {"counter at row 2 col 12 fits", 6, 2, 12, 12},
        {"counter at row 2 col 13", 6, 2, 13, 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = newWork();
        // Sub-screen numbers are 1-based, so sub-screen 2 of screen 5 is runTimeScreens[5][1]
        // below.
        ASSERT_TRUE(chooseScreenParameterType(*w, 5, 2, c.type).stored);
        ASSERT_TRUE(chooseScreenRow(*w, 5, 2, c.row).stored);
        ASSERT_TRUE(chooseScreenColumn(*w, 5, 2, c.column).stored);
        EXPECT_EQ(w->runTimeScreens[5][1].Column(), c.storedColumn);
        // Drawing never changes the work.
        const Work before = *w;
        subScreenPreview(*w, 5, 2);
        for (int f = 0; f <= int(SubScreenField::Comment); ++f)
            subScreenCellText(*w, 5, 2, SubScreenField(f), Language::English);
        EXPECT_EQ(savedStateImage(*w), savedStateImage(before));
    }

    // A type that makes the value longer moves a column stored earlier.
    auto w = newWork();
    // The five-character counter fits at column 12. Switching to the date type runs the rule again
    // and moves the stored column back to 7.
    chooseScreenParameterType(*w, 1, 1, 6);
    chooseScreenRow(*w, 1, 1, 2);
    chooseScreenColumn(*w, 1, 1, 12);
    ASSERT_EQ(w->runTimeScreens[1][0].Column(), 12);
    chooseScreenParameterType(*w, 1, 1, 20);
    EXPECT_EQ(w->runTimeScreens[1][0].Column(), 7);
}

TEST(SubScreenPreview, ValueRunsOnIntoRowTwoAndIsCutAtThirtyTwo)
{
    auto w = newWork();
    SubScreenRecord &s = w->runTimeScreens[3][0];
    s.setLine1("Tarih");
    s.setLine2("Sicaklik \"");
    chooseScreenParameterType(*w, 3, 1, 20);
    chooseScreenColumn(*w, 3, 1, 12); // row 1
    LcdPreview p = subScreenPreview(*w, 3, 1);
    EXPECT_EQ(previewText(p), "Tarih      ##/##/####lik \"      ");
    EXPECT_EQ(p.marked.count(), 10u);
    EXPECT_TRUE(p.marked.test(11) && p.marked.test(20) && !p.marked.test(21) && !p.marked.test(10));

    // A foreign file's position past the display: the rest is dropped.
    s.setRow(2);
    s.setColumn(14);
    p = subScreenPreview(*w, 3, 1);
    EXPECT_EQ(p.marked.count(), 3u);
    EXPECT_EQ(previewText(p).substr(29), "##/");

    // Type 0 has no placeholder.
    p = subScreenPreview(*w, 4, 1);
    EXPECT_EQ(previewText(p), "4. Ekran        4. Screen       ");
    EXPECT_TRUE(p.marked.none());
}

TEST(SubScreenLines, DoubleQuoteIsTheDegreeSign)
{
    SubScreenRecord s;
    s.reset(1, 1);
    // The ASCII double quote is the only input for a degree sign; enterScreenLine then stores the
    // converted text in the display's one-byte code.
    EXPECT_EQ(withDegreeSigns("25\"C"), "25°C");
    ASSERT_TRUE(enterScreenLine(s, 2, "Isı 25\"C").stored);
    EXPECT_EQ(s.Line2(), "Is\xFD 25\xB0"
                         "C");
    // Longer than the line: cut at 16, the rest of the field zero-filled.
    ASSERT_TRUE(enterScreenLine(s, 1, "0123456789abcdefXYZ").stored);
    EXPECT_EQ(s.Line1(), "0123456789abcdef");
    ASSERT_TRUE(enterScreenLine(s, 1, "ab").stored);
    // The bytes after the shorter text must be zero, so nothing left from the earlier 19-character
    // entry can reappear.
    for (std::size_t i = 3; i <= LcdLineCapacity; ++i)
        EXPECT_EQ(s.raw[SubScreenRecord::Line1Offset + i], 0) << i;
}

TEST(SubScreenParameter, NewTypeStartsAtNumberOne)
{
    auto w = newWork();
    ASSERT_TRUE(chooseScreenParameterType(*w, 2, 1, 1).stored);
    ASSERT_TRUE(chooseScreenParameterNo(*w, 2, 1, 7).stored);
    // Choosing the type the sub-screen already has is stored but keeps parameter number 7; only a
    // different type resets it to 1.
    ASSERT_TRUE(chooseScreenParameterType(*w, 2, 1, 1).stored);
    EXPECT_EQ(w->runTimeScreens[2][0].ParameterNo(), 7); // the same type keeps it
    ASSERT_TRUE(chooseScreenParameterType(*w, 2, 1, 16).stored);
    EXPECT_EQ(w->runTimeScreens[2][0].ParameterNo(), 1);
    // The PTC type has two numbers, so 3 is refused and the number stays 1.
    EXPECT_FALSE(chooseScreenParameterNo(*w, 2, 1, 3).stored); // PTC has 2
    // Screen 0 takes no parameter type, yet its duration stays editable.
    EXPECT_FALSE(chooseScreenParameterType(*w, 0, 1, 6).stored); // the welcome screen shows no value
    EXPECT_FALSE(subScreenFieldEditable(*w, 0, 1, SubScreenField::Parameter));
    EXPECT_TRUE(subScreenFieldEditable(*w, 0, 1, SubScreenField::Duration));
    // Screen 3 still has type 0, so its position fields cannot be edited, and the next cells show
    // "---".
    EXPECT_FALSE(subScreenFieldEditable(*w, 3, 1, SubScreenField::Row)); // type 0

    EXPECT_EQ(subScreenCellText(*w, 2, 1, SubScreenField::Parameter, Language::Turkish), "PTC; Sıcaklık");
    EXPECT_EQ(subScreenCellText(*w, 3, 1, SubScreenField::ParameterNo, Language::English), "---");
    EXPECT_EQ(subScreenCellText(*w, 3, 1, SubScreenField::Column, Language::English), "---");
    // The default duration of 3 is shown with the Turkish seconds unit.
    EXPECT_EQ(subScreenCellText(*w, 2, 1, SubScreenField::Duration, Language::Turkish), "3 san.");
    EXPECT_EQ(screenPlaceholder(*w, w->runTimeScreens[2][0]), "###\xB0"
                                                               "C");
}

TEST(SubScreenTimes, RangesAndMessages)
{
    const struct
    {
        const char *text;
        int message; // -1 stored
        std::int32_t stored;
    } durations[] = {
        {"240", -1, 240}, {"  1", -1, 1}, {" 12", -1, 12}, {"241", 87, 3}, {"0", 87, 3}, {"", 87, 3}, {"   ", 87, 3},
    };
    for (const auto &c : durations) {
        SCOPED_TRACE(c.text);
        SubScreenRecord s;
        s.reset(1, 1);
        const EditResult r = enterScreenDuration(s, c.text);
        EXPECT_EQ(r.stored, c.message < 0);
        EXPECT_EQ(r.message ? r.message->number : -1, c.message);
        EXPECT_EQ(s.Duration(), c.stored);
    }

    Screen screen{};
    screen[0].reset(1, 1);
    // Loops are kept on the first record of the screen; 251 gives message 99, keeps the default
    // 10, and 250 is accepted.
    EXPECT_EQ(enterScreenLoops(screen, "251").message->number, 99);
    EXPECT_EQ(screen[0].NumberOfLoops(), 10);
    EXPECT_TRUE(enterScreenLoops(screen, "250").stored);
    EXPECT_EQ(screen[0].NumberOfLoops(), 250);

    ScreenSettings settings;
    settings.reset();
    // Flash times are entered in seconds with one decimal and stored in tenths, so "1.5" becomes
    // 15; 0.1 for the on time and 2.1 for the off time are both outside the range.
    EXPECT_EQ(enterFlashTime(settings, true, "0.1").message->number, 95);
    EXPECT_EQ(enterFlashTime(settings, false, "2.1").message->number, 95);
    EXPECT_TRUE(enterFlashTime(settings, false, "1.5").stored);
    EXPECT_EQ(settings.FlashOffTime(), 15);
    EXPECT_EQ(settings.FlashOnTime(), 5);
}

// The total is loops times the sum of durations over the active run from sub-screen 1. For "1100"
// that is (3 + 4) * 10 = 70 s, shown as "01:10", and for "1111" 960 * 250 = 240000 s, shown as
// "4000:00".
TEST(SubScreenTimes, TotalDuration)
{
    const struct
    {
        const char *active;
        std::int32_t d1, d2, d3, d4, loops;
        const char *total;
    } cases[] = {
        {"1100", 3, 4, 9, 9, 10, "01:10"},
        {"1111", 240, 240, 240, 240, 250, "4000:00"},
        {"1011", 3, 4, 5, 6, 1, "00:03"}, // 3 and 4 do not count while 2 is off
        {"1110", 30, 30, 40, 99, 1, "01:40"},
        {"1000", 100, 1, 1, 1, 60, "100:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.total);
        Screen s{};
        const std::int32_t d[] = {c.d1, c.d2, c.d3, c.d4};
        for (int i = 0; i < SubScreenCount; ++i) {
            s[std::size_t(i)].setActive(c.active[i] == '1');
            s[std::size_t(i)].setDuration(d[i]);
        }
        s[0].setNumberOfLoops(c.loops);
        EXPECT_EQ(minutesSecondsText(screenTotalSeconds(s)), c.total);
    }
    // The defaults from reset give sub-screen 1 a duration of 3 and ten loops, so adding an active
    // sub-screen 2 of 4 seconds again makes (3 + 4) * 10 = 70 s.
    Screen s{};
    s[0].reset(1, 1);
    s[1].reset(1, 2);
    s[1].setActive(1);
    s[1].setDuration(4);
    EXPECT_EQ(screenTotalText(s, Language::English), "Total Duration: 01:10 min:sec");
    EXPECT_EQ(screenTotalText(s, Language::Turkish), "Toplam Süre: 01:10 dak:san");
    // A foreign file's extremes do not overflow.
    s[0].setNumberOfLoops(std::numeric_limits<std::int32_t>::max());
    for (auto &r : s) {
        r.setActive(1);
        r.setDuration(std::numeric_limits<std::int32_t>::max());
    }
    EXPECT_GT(screenTotalSeconds(s), 0);
}

TEST(SubScreenTitles, BothLanguages)
{
    EXPECT_EQ(screenTitle(5, Language::English), "Screen No: 5  -  Scr5");
    // Screen 0 has its own title instead of a numbered one.
    EXPECT_EQ(screenTitle(0, Language::Turkish), "Açılış Ekranı");
    EXPECT_EQ(subScreenTitle(5, 2, Language::English), "Screen No: 5    -    2. Sub Screen");
    EXPECT_EQ(subScreenTitle(12, 1, Language::Turkish), "Ekran No: 12    -    1. Alt Ekran");
}

// lcdCharacterCode maps a code-page byte to the display's code and lcdGlyph gives what that code
// shows. The cases show that characters the display lacks come out as a space, and that backslash
// and tilde show a different glyph and so count as not shown.
TEST(LcdCharacters, TurkishLettersAndWhatTheDisplayCannotShow)
{
    const struct
    {
        char cp1254;
        char32_t glyph;
        bool shown;
    } cases[] = {
        {'A', U'A', true},        {'\xDE', U'Ş', true},  {'\xFE', U'ş', true},  {'\xD0', U'Ğ', true},
        {'\xF0', U'ğ', true},     {'\xC7', U'Ç', true},  {'\xE7', U'ç', true},  {'\xFD', U'ı', true},
        {'\xDD', U'i', true},     {'\xDC', U'ü', true},  {'\xFC', U'ü', true},  {'\xD6', U'ö', true},
        {'\xF6', U'ö', true},     {'\xB0', U'°', true},  {' ', U' ', true},     {'\xE9', U' ', false}, // é
        {'\x80', U' ', false},    {'\x1F', U' ', false}, {'\\', U'¥', false},   {'~', U'→', false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(static_cast<unsigned char>(c.cp1254)));
        EXPECT_EQ(lcdGlyph(lcdCharacterCode(c.cp1254)), c.glyph);
        EXPECT_EQ(lcdShows(c.cp1254), c.shown);
    }
}

TEST(LcdPlaceholders, FollowTheTablesTheyShow)
{
    auto w = newWork();
    // These units and LCD formats are read by the placeholders below, so the cases check that a
    // placeholder follows the table entry its number selects.
    w->timers[2].setUnit(0);
    w->timers[3].setUnit(2);
    w->timers[4].setUnit(7);
    w->analogInputs[1].setLcdFormat(2);
    w->analogComparators[2].setPresetLcdFormat(1);
    const struct
    {
        std::int32_t type, number;
        const char *placeholder;
    } cases[] = {
        {0, 1, ""},         {1, 3, "##.##"},       {2, 4, "##:##"}, {5, 5, "#####"},
        {6, 1, "#####"},    {12, 1, "#####"},      {17, 2, "##.##"}, {17, 1, "#####"},
        {18, 3, "###.#"},   {19, 1, "##:##:##"},   {20, 1, "##/##/####"},
        {1, 99, "##.##"}, // a foreign number reads as unit 0
    };
    for (const auto &c : cases)
        EXPECT_EQ(screenPlaceholder(*w, c.type, c.number), c.placeholder) << c.type << "/" << c.number;
}
