// The timer editor's rules without a window: units and display forms, what
// leaving each editor stores or refuses, clamping warnings and red cells.

#include "model/TimerRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace px3;

namespace {

// Every test starts from a reset record. The red-cell test relies on such a record showing no
// field as non-default, and the entry cases rely on its tenths unit and its tA of 10.
TimerRecord newTimer()
{
    TimerRecord t;
    t.reset();
    return t;
}

// ---- Display ---------------------------------------------------------------------

// The one time formatter: the grid, the simulation panel and the printout
// write the digits; the simulated LCD blanks the leading zeros its unit allows.
TEST(TimeDisplayForms, EveryUnitItsLcdFormAndItsDashes)
{
    // Each row pairs a unit code and a stored value with the plain text, the LCD text and the dash
    // placeholder expected for that unit.
    struct Case
    {
        std::int32_t unit, value;
        const char *text, *lcd, *dashes;
    };
    // Example: unit 0 with 123 is padded to four digits split two and two, "01.23", and its LCD
    // form blanks the leading zero to " 1.23". Unit 2 with 90 is one minute thirty, "01:30", in
    // both forms.
    const Case cases[] = {
        {0, 1234, "12.34", "12.34", "--.--"},
        {0, 123, "01.23", " 1.23", "--.--"},
        {0, 5, "00.05", " 0.05", "--.--"},
        {1, 10, "001.0", "  1.0", "---.-"},
        {1, 5, "000.5", "  0.5", "---.-"},
        {1, 93, "009.3", "  9.3", "---.-"},
        {2, 90, "01:30", "01:30", "--:--"}, // Min:Sec and Hr:Min keep their zeros
        {2, 5999, "99:59", "99:59", "--:--"},
        {3, 61, "01:01", "01:01", "--:--"},
        {4, 12, "0012", "  12", "----"},
        {4, 5, "0005", "   5", "----"},
        {4, 0, "0000", "   0", "----"},
        {5, 65535, "65535", "65535", "-----"},
        {5, 7, "00007", "    7", "-----"},
        {8, 0, "00000", "    0", "-----"},
        // Values no editor stores are written whole, however wide; a
        // negative one (a foreign file) keeps its zeros behind the sign.
        {1, 123456, "12345.6", "12345.6", "---.-"},
        {2, 2147483647, "35791394:07", "35791394:07", "--:--"},
        {3, -2147483647 - 1, "-35791394:08", "-35791394:08", "--:--"},
        {4, -5, "-0005", "-0005", "----"},
    };
    // Unit and value go into every failure message, so a broken row can be told from the others.
    for (const Case &c : cases) {
        EXPECT_EQ(timeValueText(c.unit, c.value), c.text) << c.unit << " " << c.value;
        EXPECT_EQ(timeValueText(c.unit, c.value, TimeForm::Lcd), c.lcd) << c.unit << " " << c.value;
        EXPECT_EQ(timeDashText(c.unit), c.dashes) << c.unit;
    }
    // A unit no editor offers (a foreign file) is written as a plain number.
    EXPECT_EQ(timeValueText(12, 345), "345");
    // A negative unit code also falls back to the plain number, in the LCD form too.
    EXPECT_EQ(timeValueText(-1, 7, TimeForm::Lcd), "7");
}

TEST(TimerCells, TBColumnsShowDashesInModesAToH)
{
    TimerRecord t = newTimer();
    // In unit 2, tB and tB.Max are shown as Min:Sec, so 90 and 5999 read "01:30" and "99:59"
    // whenever the mode uses tB.
    t.setUnit(2);
    t.setTB(90);
    t.setTBMax(5999);
    for (std::int32_t mode = 0; mode < TimerModeCount; ++mode) {
        t.setFunction(mode);
        // Modes 0 to 7 (A to H) ignore tB, and mode 8 (I) onward use it. The tA limits stay
        // editable in every mode.
        const bool usesTB = mode >= 8;
        EXPECT_EQ(timerCellText(t, TimerField::TB, Language::English), usesTB ? "01:30" : "--:--") << mode;
        EXPECT_EQ(timerCellText(t, TimerField::TBMax, Language::English), usesTB ? "99:59" : "--:--") << mode;
        EXPECT_EQ(timerFieldEditable(t, TimerField::TBMin), usesTB) << mode;
        EXPECT_TRUE(timerFieldEditable(t, TimerField::TAMin)) << mode;
    }
    // The loop left the last mode set, so the Function cell shows mode L's name.
    t.setRetentive(1);
    EXPECT_EQ(timerCellText(t, TimerField::Retentive, Language::Turkish), "Var");
    EXPECT_EQ(timerCellText(t, TimerField::Unit, Language::Turkish), "Dak:San");
    EXPECT_EQ(timerCellText(t, TimerField::Function, Language::English), "L:Independent ON delay, OFF delay");
}

TEST(TimerModes, NamesAndDescriptionsInBothLanguages)
{
    EXPECT_EQ(timerModeName(0, Language::Turkish), "A:ON ile gecikme");
    EXPECT_EQ(timerModeName(9, Language::English), "J:Flashing with START/RESET");
    EXPECT_EQ(timerModeDescription(0, Language::English),
              "Mode A: Tx becomes ON \"tA\" after START input is ON. Tx is OFF when START input is OFF. "
              "Tx is OFF when RESET input is ON.");
    // Every mode has its own description starting with its letter.
    for (std::int32_t m = 0; m < TimerModeCount; ++m) {
        const char letter = static_cast<char>('A' + m);
        // "Mode X:" is seven characters and the Turkish "Mod X:" is six, hence the two substring
        // lengths.
        EXPECT_EQ(timerModeDescription(m, Language::English).substr(0, 7), std::string("Mode ") + letter + ":");
        EXPECT_EQ(timerModeDescription(m, Language::Turkish).substr(0, 6), std::string("Mod ") + letter + ":");
        EXPECT_EQ(timerModeName(m, Language::English).front(), letter);
    }
    // The two spaces before tB are part of the expected Turkish text.
    EXPECT_NE(timerModeDescription(8, Language::Turkish).find("sonra  tB"), std::string::npos);
    // A mode number that has no name is written as the plain number.
    EXPECT_EQ(timerModeName(12, Language::English), "12");
}

// ---- Leaving a time editor ----------------------------------------------------------

struct EntryCase
{
    const char *name;
    // Left empty for a record kept as reset.
    std::function<void(TimerRecord &)> setup;
    // The time field whose edit box is being left.
    TimerField field;
    std::string_view text; // as the edit box holds it
    int message;           // -1: none
    int kind;              // of the message
    // Whether the entry is expected to be written to the record.
    bool stored;
    std::function<bool(const TimerRecord &)> after; // the table afterwards
};

// Each EntryCases row runs as its own test, named after the row.
class TimerEntry : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P(TimerEntry, StoresOrRefuses)
{
    const EntryCase &c = GetParam();
    TimerRecord t = newTimer();
    if (c.setup)
        c.setup(t);
    // A full copy, so a refused entry can be checked against the whole record through
    // TimerRecord's equality.
    const TimerRecord before = t;

    const EditResult r = enterTimerTimeText(t, c.field, c.text);

    EXPECT_EQ(r.stored, c.stored);
    // An absent message maps to -1, the value the table uses for none. The kind is checked only
    // when a message came.
    EXPECT_EQ(r.message ? r.message->number : -1, c.message);
    if (r.message) {
        EXPECT_EQ(r.message->kind, c.kind);
    }
    // A refusal, whether by message or because the field is not editable, must leave every field
    // as it was.
    if (!c.stored) {
        EXPECT_EQ(t, before) << "a refused entry changed the table";
    }
    if (c.after) {
        EXPECT_TRUE(c.after(t));
    }
}

// Builds a setup step that sets the unit through chooseTimerUnit, which zeroes the times and opens
// the limits to the unit maximum. Each case therefore starts from that unit's full range. The unit
// is 2 unless another is given.
auto minSec(std::int32_t unit = 2)
{
    return [unit](TimerRecord &t) { chooseTimerUnit(t, unit); };
}

// Builds a setup step that sets the mode first and then runs an optional further step, so limits
// are set in a mode that already uses them.
auto mode(std::int32_t m, std::function<void(TimerRecord &)> more = {})
{
    return [m, more](TimerRecord &t) {
        t.setFunction(m);
        if (more)
            more(t);
    };
}

// Worked numbers: in unit 2, "01:30" stores 1 × 60 + 30 = 90 and "00:75" is refused. In unit 3,
// "02:05" stores 125. Tenths and hundredths store the digits, "012.5" as 125 and "99.99" as 9999.
// A tA.Min of 20 raises the default tA of 10 to 20 with a warning, while 5 leaves it. A tA.Max of
// 5 lowers tA to 5.
const EntryCase EntryCases[] = {
    {"MinSec75IsWrongTime", minSec(), TimerField::TA, "00:75", 9, MsgError, false, {}},
    {"MinSec130Stores90Seconds", minSec(), TimerField::TA, "01:30", -1, 0, true,
     [](const TimerRecord &t) { return t.tA() == 90; }},
    {"HrMin60MinutesIsWrongTime", minSec(3), TimerField::TAMax, "01:60", 9, MsgError, false, {}},
    {"HrMinStoresMinutes", minSec(3), TimerField::TA, "02:05", -1, 0, true,
     [](const TimerRecord &t) { return t.tA() == 125; }},
    {"TenthsStoreTheDigits",
     {},
     TimerField::TA,
     "012.5",
     -1,
     0,
     true,
     [](const TimerRecord &t) { return t.tA() == 125; }},
    {"HundredthsUpToTheTop", [](TimerRecord &t) { chooseTimerUnit(t, 0); }, TimerField::TA, "99.99", -1, 0, true,
     [](const TimerRecord &t) { return t.tA() == 9999; }},
    {"PulsesAboveTAMaxRefused",
     [](TimerRecord &t) { chooseTimerUnit(t, 7); },
     TimerField::TA,
     "65536",
     75,
     MsgError,
     false,
     {}},
    {"TABelowTAMinRefused",
     [](TimerRecord &t) {
         // The setters write directly, without the rules: tA.Min 20 and tA 30. So "001.9" (19)
         // falls below the minimum and is refused.
         t.setTAMin(20);
         t.setTA(30);
     },
     TimerField::TA,
     "001.9",
     75,
     MsgError,
     false,
     {}},
    {"TAAtTAMinAccepted",
     [](TimerRecord &t) {
         // The same record, but "002.0" is exactly tA.Min, 20, and the bound itself is accepted.
         t.setTAMin(20);
         t.setTA(30);
     },
     TimerField::TA, "002.0", -1, 0, true, [](const TimerRecord &t) { return t.tA() == 20; }},
    {"TBOutsideItsLimitsRefused",
     mode(8, [](TimerRecord &t) { t.setTBMax(50); }),
     TimerField::TB,
     "005.1",
     81,
     MsgError,
     false,
     {}},
    {"TBStoredInModeI", mode(8), TimerField::TB, "005.0", -1, 0, true,
     [](const TimerRecord &t) { return t.tB() == 50; }},
    {"TBNotEditableInModeA", {}, TimerField::TB, "005.0", -1, 0, false, {}},
    {"TBMinNotEditableInModeH", mode(7), TimerField::TBMin, "001.0", -1, 0, false, {}},
    {"TAMinAboveTAMaxRefused",
     [](TimerRecord &t) { t.setTAMax(100); },
     TimerField::TAMin,
     "010.1",
     76,
     MsgError,
     false,
     {}},
    {"TAMinRaisesTA",
     {},
     TimerField::TAMin,
     "002.0",
     79,
     MsgWarning,
     true,
     [](const TimerRecord &t) { return t.tAMin() == 20 && t.tA() == 20; }},
    {"TAMinBelowTAKeepsTA",
     {},
     TimerField::TAMin,
     "000.5",
     -1,
     0,
     true,
     [](const TimerRecord &t) { return t.tAMin() == 5 && t.tA() == 10; }},
    {"TAMaxLowersTA",
     {},
     TimerField::TAMax,
     "000.5",
     80,
     MsgWarning,
     true,
     [](const TimerRecord &t) { return t.tAMax() == 5 && t.tA() == 5; }},
    {"TAMaxBelowTAMinRefused",
     [](TimerRecord &t) { t.setTAMin(5); },
     TimerField::TAMax,
     "000.4",
     77,
     MsgError,
     false,
     {}},
    {"TAMaxAboveUnitMaximumRefused",
     [](TimerRecord &t) { chooseTimerUnit(t, 5); },
     TimerField::TAMax,
     "65536",
     77,
     MsgError,
     false,
     {}},
    {"TBMinAboveTBMaxRefused",
     mode(9, [](TimerRecord &t) { t.setTBMax(10); }),
     TimerField::TBMin,
     "001.1",
     82,
     MsgError,
     false,
     {}},
    {"TBMinRaisesTB", mode(10), TimerField::TBMin, "003.0", 83, MsgWarning, true,
     [](const TimerRecord &t) { return t.tBMin() == 30 && t.tB() == 30; }},
    {"TBMaxLowersTB", mode(11, [](TimerRecord &t) { t.setTB(40); }), TimerField::TBMax, "002.0", 84, MsgWarning, true,
     [](const TimerRecord &t) { return t.tBMax() == 20 && t.tB() == 20; }},
    {"TBMaxBelowTBMinRefused",
     mode(11,
          [](TimerRecord &t) {
              // tB.Min and tB are both 30, so a tB.Max of "002.0" (20) would cross the minimum. It
              // is refused rather than lowering tB.
              t.setTBMin(30);
              t.setTB(30);
          }),
     TimerField::TBMax,
     "002.0",
     85,
     MsgError,
     false,
     {}},
};
// The name generator turns each row's name into the test name. gtest accepts only letters, digits
// and underscores there, which every name keeps to.
INSTANTIATE_TEST_SUITE_P(Timer, TimerEntry, ::testing::ValuesIn(EntryCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TimerEntryMessages, MaximumRangeTextsEndWithTheUnitMaximum)
{
    TimerRecord t = newTimer();
    // Unit 2's maximum is 5999, shown as 99:59. A tA.Max of "00:30" (30) below tA.Min 60 is
    // refused, and the range text ends with that maximum.
    chooseTimerUnit(t, 2);
    t.setTAMin(60);
    t.setTA(60);
    EditResult r = enterTimerTimeText(t, TimerField::TAMax, "00:30");
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->text(Language::English), "Valid range: tA.Min ... 99:59. Enter a new value...");
    EXPECT_EQ(r.message->text(Language::Turkish), "Geçerli aralık: tA.Min ... 99:59. Yeni bir değer girin...");

    // The tB limits are set after chooseTimerUnit, which would otherwise zero tB.Min. In unit 0,
    // "00.50" is 50, below tB.Min 100, and the range ends at 99.99.
    t.setFunction(8);
    chooseTimerUnit(t, 0);
    t.setTBMin(100);
    t.setTB(100);
    r = enterTimerTimeText(t, TimerField::TBMax, "00.50");
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->text(Language::English), "Valid range: tB.Min ... 99.99. Enter a new value...");
}

// ---- Lists --------------------------------------------------------------------------

TEST(TimerUnitChoice, ResetsTimesAndOpensTheLimitsOfTheNewUnit)
{
    TimerRecord t = newTimer();
    t.setFunction(8);
    t.setTA(55);
    t.setTB(44);
    t.setTAMin(5);
    t.setTBMin(6);
    t.setTAMax(100);
    t.setTBMax(200);

    // Choosing a different unit zeroes tA, tB and both minima and sets both maxima to the new
    // unit's maximum, 5999 for unit 2.
    EXPECT_TRUE(chooseTimerUnit(t, 2).stored);
    EXPECT_EQ(t.Unit(), 2);
    EXPECT_EQ(t.tA(), 0);
    EXPECT_EQ(t.tB(), 0);
    EXPECT_EQ(t.tAMin(), 0);
    EXPECT_EQ(t.tBMin(), 0);
    EXPECT_EQ(t.tAMax(), 5999);
    EXPECT_EQ(t.tBMax(), 5999);
    EXPECT_EQ(timerCellText(t, TimerField::TAMax, Language::English), "99:59");

    // The same unit again changes nothing, not even the times.
    t.setTA(30);
    const TimerRecord before = t;
    // Neither the current unit nor the unknown code 9 is stored, and the record, including the tA
    // set just before, stays the same.
    EXPECT_FALSE(chooseTimerUnit(t, 2).stored);
    EXPECT_EQ(t, before);
    EXPECT_FALSE(chooseTimerUnit(t, 9).stored);
    EXPECT_EQ(t, before);

    // Unit 6 opens the maxima to 65535.
    EXPECT_TRUE(chooseTimerUnit(t, 6).stored);
    EXPECT_EQ(t.tAMax(), 65535);
}

TEST(TimerModeChoice, StoresAKnownMode)
{
    TimerRecord t = newTimer();
    // Mode 11 (L) is accepted, while 12 is refused and the mode stays 11.
    EXPECT_TRUE(chooseTimerMode(t, 11).stored);
    EXPECT_EQ(t.Function(), 11);
    EXPECT_FALSE(chooseTimerMode(t, 12).stored);
    EXPECT_EQ(t.Function(), 11);
}

// ---- Red cells --------------------------------------------------------------------------

TEST(TimerRedCells, OnlyWhatDiffersFromTheDefault)
{
    // Every column of the timer table, so each case also checks that no field outside its list is
    // red.
    const TimerField all[] = {TimerField::Function,
                              TimerField::Retentive,
                              TimerField::TA,
                              TimerField::TB,
                              TimerField::Unit,
                              TimerField::TAMin,
                              TimerField::TAMax,
                              TimerField::TBMin,
                              TimerField::TBMax,
                              TimerField::LadderComment,
                              TimerField::LadderCommentShown,
                              TimerField::Comment};
    struct Case
    {
        const char *name;
        std::function<void(TimerRecord &)> change;
        std::vector<TimerField> red;
    };
    // A pulse unit such as 8 counts as non-default, while another time unit such as 3 does not.
    // Entering a ladder comment marks only the shown flag, not the text itself.
    const Case cases[] = {
        {"Default", {}, {}},
        // Mode, tA and tB are the timer's job, never "non-default".
        {"ModeAndTimes",
         [](TimerRecord &t) {
             t.setFunction(3);
             t.setTA(77);
         },
         {}},
        {"Retentive", [](TimerRecord &t) { t.setRetentive(1); }, {TimerField::Retentive}},
        {"PulseUnit", [](TimerRecord &t) { chooseTimerUnit(t, 8); }, {TimerField::Unit}},
        {"OtherTimeUnit", [](TimerRecord &t) { chooseTimerUnit(t, 3); }, {}},
        {"TAMin", [](TimerRecord &t) { t.setTAMin(1); }, {TimerField::TAMin}},
        {"TAMaxBelowUnitMaximum", [](TimerRecord &t) { t.setTAMax(9998); }, {TimerField::TAMax}},
        {"TBLimitsInModeA",
         [](TimerRecord &t) {
             // Mode A does not use tB, so changed tB limits are not red there. The same values in
             // mode K (10) are.
             t.setTBMin(1);
             t.setTBMax(5);
         },
         {}},
        {"TBLimitsInModeK",
         [](TimerRecord &t) {
             t.setFunction(10);
             t.setTBMin(1);
             t.setTBMax(5);
         },
         {TimerField::TBMin, TimerField::TBMax}},
        {"LadderCommentShown", [](TimerRecord &t) { enterLadderComment(t, "Pump"); }, {TimerField::LadderCommentShown}},
    };
    for (const Case &c : cases) {
        TimerRecord t = newTimer();
        if (c.change)
            c.change(t);
        for (TimerField f : all) {
            // A field is expected red exactly when the case lists it.
            const bool expected = std::find(c.red.begin(), c.red.end(), f) != c.red.end();
            EXPECT_EQ(timerFieldNonDefault(t, f), expected) << c.name << " field " << static_cast<int>(f);
        }
    }
}

// ---- Ladder comment ----------------------------------------------------------------------

TEST(LadderCommentCells, TextDecidesTheFlag)
{
    TimerRecord t = newTimer();
    // Entering text sets the shown flag to 1, and the UTF-8 input is stored in code page 1254.
    enterLadderComment(t, "Pompa ısıtıcı");
    EXPECT_EQ(t.LadderCommentShown(), 1);
    EXPECT_EQ(timerCellText(t, TimerField::LadderComment, Language::English), "Pompa ısıtıcı");
    EXPECT_EQ(t.LadderComment().size(), 13u); // one byte a character in code page 1254

    // While text is present, the toggle flips the flag and reports the change as stored.
    EXPECT_TRUE(toggleLadderCommentShown(t).stored);
    EXPECT_EQ(t.LadderCommentShown(), 0);
    EXPECT_TRUE(toggleLadderCommentShown(t).stored);
    EXPECT_EQ(t.LadderCommentShown(), 1);

    // Clearing the text clears the flag, and it cannot be switched on again.
    enterLadderComment(t, "");
    EXPECT_EQ(t.LadderCommentShown(), 0);
    EXPECT_FALSE(toggleLadderCommentShown(t).stored);
    EXPECT_EQ(t.LadderCommentShown(), 0);

    // A flag value only a foreign file holds reads "No" and the toggle clears it.
    t.setLadderCommentShown(2);
    EXPECT_EQ(timerCellText(t, TimerField::LadderCommentShown, Language::English), "No");
    EXPECT_TRUE(toggleLadderCommentShown(t).stored);
    EXPECT_EQ(t.LadderCommentShown(), 0);

    // Longer texts keep the field's 20 characters.
    enterLadderComment(t, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(t.LadderComment(), "abcdefghijklmnopqrst");
    // The general comment is cut to 45 bytes.
    enterComment(t, std::string(50, 'x'));
    EXPECT_EQ(t.Comment().size(), 45u);
}

} // namespace
