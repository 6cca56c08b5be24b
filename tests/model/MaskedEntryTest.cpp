// Masked entry as a user types it: after every key the box shows a text,
// and leaving the box stores exactly what that text reads as. Keys are
// written as typed; '<' is Backspace.

#include "model/ParameterRules.h"
#include "model/TimerRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace px3;

namespace {

struct KeyCase
{
    const char *name;
    int unit;              // a timer unit, or -1 for a plain mask
    std::string_view mask; // plain masks only
    std::string_view keys;
    std::vector<std::string> shown; // after each key
    std::int32_t stored;            // the timer's tA, or the value read; unused when refused
    int refusal = -1;               // the message leaving the box shows instead
};

std::string_view maskOf(const KeyCase &c)
{
    return c.unit >= 0 ? timeUnitInfo(c.unit).editMask : c.mask;
}

class Keystrokes : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(Keystrokes, ShownTextIsWhatIsStored)
{
    const KeyCase &c = GetParam();
    const std::string_view mask = maskOf(c);
    MaskedEntry entry(mask, maskedEditText(mask, 7));
    ASSERT_EQ(c.keys.size(), c.shown.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
        if (c.keys[i] == '<')
            entry.backspace();
        else
            entry.type(c.keys[i]);
        EXPECT_EQ(entry.text(), c.shown[i]) << "after key " << i + 1 << " of \"" << c.keys << "\"";
    }

    if (c.unit < 0) {
        EXPECT_EQ(entry.value(), c.stored);
        return;
    }
    // Left through the timer's own rule, with the limits wide open.
    TimerRecord t;
    t.reset();
    chooseTimerUnit(t, c.unit);
    const EditResult result = enterTimerTimeText(t, TimerField::TA, entry.text());
    if (c.refusal >= 0) {
        EXPECT_FALSE(result.stored);
        ASSERT_TRUE(result.message);
        EXPECT_EQ(result.message->number, c.refusal);
        return;
    }
    EXPECT_TRUE(result.stored);
    EXPECT_EQ(t.tA(), c.stored);
    // What the cell shows afterwards is what the box showed.
    EXPECT_EQ(timeValueText(c.unit, t.tA()), c.shown.back());
}

// clang-format off
const KeyCase KeyCases[] = {
    // 1/100 s, "99.99": hundredths.
    {"Hundredths5", 0, {}, "5", {"00.05"}, 5},
    {"Hundredths5Point", 0, {}, "5.", {"00.05", "05.00"}, 500},
    {"Hundredths5Point2", 0, {}, "5.2", {"00.05", "05.00", "05.20"}, 520},
    {"HundredthsFull", 0, {}, "12345", {"00.01", "00.12", "01.23", "12.34", "12.34"}, 1234},
    {"HundredthsWholeTooWide", 0, {}, "123.", {"00.01", "00.12", "01.23", "01.23"}, 123},
    // 1/10 s, "999.9": the three ways to enter five seconds, and five tenths.
    {"Tenths5Point0", 1, {}, "5.0", {"000.5", "005.0", "005.0"}, 50},
    {"Tenths5Point", 1, {}, "5.", {"000.5", "005.0"}, 50},
    {"Tenths5Comma", 1, {}, "5,", {"000.5", "005.0"}, 50},
    {"Tenths5", 1, {}, "5", {"000.5"}, 5},
    {"TenthsFractionFull", 1, {}, "2.55", {"000.2", "002.0", "002.5", "002.5"}, 25},
    {"TenthsBackspace", 1, {}, "5.<3", {"000.5", "005.0", "000.5", "005.3"}, 53},
    // Min:Sec, "99:99": from the right as a calculator; the colon closes the minutes.
    {"MinSec130", 2, {}, "130", {"00:01", "00:13", "01:30"}, 90},
    {"MinSec1Colon30", 2, {}, "1:30", {"00:01", "01:00", "01:03", "01:30"}, 90},
    {"MinSec1Colon3", 2, {}, "1:3", {"00:01", "01:00", "01:03"}, 63},
    {"MinSec1Point30", 2, {}, "1.30", {"00:01", "01:00", "01:03", "01:30"}, 90},
    {"MinSec75Refused", 2, {}, "75", {"00:07", "00:75"}, 0, 9},
    {"MinSecLeadingZeros", 2, {}, "0090", {"00:00", "00:00", "00:09", "00:90"}, 0, 9},
    {"MinSecDelete", 2, {}, "12<<", {"00:01", "00:12", "00:01", "00:00"}, 0},
    // Hr:Min
    {"HrMin2Colon5", 3, {}, "2:5", {"00:02", "02:00", "02:05"}, 125},
    {"HrMin9959", 3, {}, "9959", {"00:09", "00:99", "09:95", "99:59"}, 5999},
    // Hr, "9999": no separator to close.
    {"Hours12", 4, {}, "12.", {"0001", "0012", "0012"}, 12},
    // Pulses, "99999".
    {"FstCnt65535", 5, {}, "65535", {"00006", "00065", "00655", "06553", "65535"}, 65535},
    {"FstCnt2Zero7", 6, {}, "007", {"00000", "00000", "00007"}, 7},
    {"TmrTick1", 7, {}, "40", {"00004", "00040"}, 40},
    {"TmrTick2Letters", 8, {}, "4x-", {"00004", "00004", "00004"}, 4},
    // Signed "#9999": the sign takes the first position.
    {"SignedMinus250", -1, "!#9999;0;0", "-250", {"-0000", "-0002", "-0025", "-0250"}, -250},
    {"SignedBlanks12", -1, "!#9999;0;0", "  12", {" 0007", " 0007", " 0001", " 0012"}, 12},
    {"SignedMinusAfter", -1, "!#9999;0;0", "12-", {" 0001", " 0012", "-0012"}, -12},
    {"SignedPlus", -1, "!#9999;0;0", "-12+", {"-0000", "-0001", "-0012", " 0012"}, 12},
    {"SignedBackspaceSign", -1, "!#9999;0;0", "-5<<", {"-0000", "-0005", "-0000", " 0000"}, 0},
    {"SignedFourDigitsNegative", -1, "!#9999;0;0", "-99999", {"-0000", "-0009", "-0099", "-0999", "-9999", "-9999"}, -9999},
    {"SignedFiveDigits", -1, "!#9999;0;0", "12345", {" 0001", " 0012", " 0123", " 1234", "12345"}, 12345},
    {"SignedNoMinusOverFive", -1, "!#9999;0;0", "12345-", {" 0001", " 0012", " 0123", " 1234", "12345", "12345"}, 12345},
    // Signed "#999": 1000 fills the sign position, -999 is the least.
    {"Signed1000", -1, "!#999;0;0", "1000", {" 001", " 010", " 100", "1000"}, 1000},
    {"SignedMinus999", -1, "!#999;0;0", "-9999", {"-000", "-009", "-099", "-999", "-999"}, -999},
    // Filters, "99.9": tenths of a second.
    {"Filter5", -1, "!99.9;0;0", "5", {"00.5"}, 5},
    {"Filter25Point", -1, "!99.9;0;0", "25.", {"00.2", "02.5", "25.0"}, 250},
    {"Filter15", -1, "!99.9;0;0", "15", {"00.1", "01.5"}, 15},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(EveryUnitAndSignedMask, Keystrokes, ::testing::ValuesIn(KeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MaskedEntry, OpensOnTheStoredValueUntilTheFirstKey)
{
    MaskedEntry entry("!999.9;0;0", "012.5");
    EXPECT_TRUE(entry.fresh());
    EXPECT_EQ(entry.text(), "012.5");
    EXPECT_EQ(entry.value(), 125);
    // A refused key leaves the stored value shown.
    EXPECT_FALSE(entry.type('x'));
    EXPECT_EQ(entry.text(), "012.5");
    // Backspace on the opened value clears it.
    EXPECT_TRUE(entry.backspace());
    EXPECT_EQ(entry.text(), "000.0");
    EXPECT_FALSE(entry.backspace());
    EXPECT_TRUE(entry.type('3'));
    entry.clear();
    EXPECT_EQ(entry.text(), "000.0");
}

TEST(MaskedEntry, ReadingATextAndWritingAValue)
{
    // Blanks read as 0, separators are skipped, a '-' anywhere is a sign.
    const struct
    {
        std::string_view mask, text;
        std::int32_t value;
    } reads[] = {
        {"!99:99;0;0", "01:30", 130},
        {"!99:99;0;0", "1 :30", 1030},
        {"!99:99;0;0", "", 0},
        {"!#9999;0;0", "  12", 12},
        {"!#9999;0;0", "-250", -250},
        {"!#999;0;0", " 012", 12},
        {"!999.9;0;0", "012.5", 125},
        {"!99999;0;0", "99999999999", 2147483647},
        {"!#9999;0;0", "-99999999999", -2147483647 - 1},
    };
    for (const auto &r : reads)
        EXPECT_EQ(maskedEntryValue(r.mask, r.text), r.value) << r.text;

    EXPECT_EQ(maskedEditText("!99:99;0;0", 130), "01:30");
    EXPECT_EQ(maskedEditText("!999;0;0", 15), "015");
    EXPECT_EQ(maskedEditText("!99999;0;0", 0), "00000");
    EXPECT_EQ(maskedEditText("!#9999;0;0", -20), "-0020");
    EXPECT_EQ(maskedEditText("!#9999;0;0", 20), " 0020");
    EXPECT_EQ(maskedEditText("!#999;0;0", 1000), "1000");
    EXPECT_EQ(maskedEditText("!#999;0;0", -999), "-999");
    // A value wider than the mask keeps its leading digits in front.
    EXPECT_EQ(maskedEditText("!99:99;0;0", 10000), "100:00");
    EXPECT_EQ(maskedEditText("!#999;0;0", -1000), "-1000");
    EXPECT_EQ(maskedEditText("!#999;0;0", -2147483647 - 1), "-2147483648");
    EXPECT_EQ(maskDigitCount("!99.99;0;0"), 4);
    EXPECT_EQ(maskDigitCount("!#999;0;0"), 4);
    // What the editor opens with reads back as the same value.
    for (std::string_view mask : {"!99:99;0;0", "!#9999;0;0", "!#999;0;0", "!99.9;0;0"})
        for (std::int32_t v : {-999, -7, 0, 7, 130, 999, 1000, 5959, 9999})
            EXPECT_EQ(maskedEntryValue(mask, maskedEditText(mask, v)), v) << mask << " " << v;
}

} // namespace
