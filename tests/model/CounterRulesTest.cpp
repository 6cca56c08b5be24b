// The counter and fast input counter editors' rules without a window.

#include "model/CounterRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace px3;

namespace {

// Builds a record and calls reset(). The expected columns below assume its defaults: Preset 10,
// Min.SET 0 and Max.SET 65535.
CounterRecord newCounter()
{
    CounterRecord c;
    c.reset();
    return c;
}

// One table row. setup adjusts the fresh record before the entry, and the last three fields are
// what the record must hold afterwards, whether the entry was stored or not.
struct CounterCase
{
    const char *name;
    std::function<void(CounterRecord &)> setup;
    CounterField field;
    std::string_view text;
    int message; // -1: none
    bool stored;
    std::int32_t preset, minSet, maxSet; // the table afterwards
};

class CounterEntry : public ::testing::TestWithParam<CounterCase>
{
};

TEST_P(CounterEntry, StoresOrRefuses)
{
    const CounterCase &c = GetParam();
    CounterRecord r = newCounter();
    if (c.setup)
        c.setup(r);
    // Kept whole, so a refusal can be shown to leave every field unchanged, not only the three
    // limits.
    const CounterRecord before = r;

    const EditResult result = enterCounterValueText(r, c.field, c.text);

    EXPECT_EQ(result.stored, c.stored);
    EXPECT_EQ(result.message ? result.message->number : -1, c.message);
    if (result.message) {
        // A message that comes with a stored value must be a warning, and one that comes with a
        // refusal must be an error.
        EXPECT_EQ(result.message->kind, result.stored ? MsgWarning : MsgError);
    }
    if (!c.stored) {
        EXPECT_EQ(r, before);
    }
    EXPECT_EQ(r.Preset(), c.preset);
    EXPECT_EQ(r.MinSet(), c.minSet);
    EXPECT_EQ(r.MaxSet(), c.maxSet);
}

// Returns a setup that writes all three limits. It captures them by value, so the lambda stays
// usable after limits returns.
auto limits(std::int32_t preset, std::int32_t minSet, std::int32_t maxSet)
{
    return [=](CounterRecord &c) {
        c.setPreset(preset);
        c.setMinSet(minSet);
        c.setMaxSet(maxSet);
    };
}

// The full range is 0 to 65535. Preset must lie within Min.SET..Max.SET (69). Min.SET above
// Max.SET gives 70. Max.SET out of range or below Min.SET gives 71. A limit moved past Preset
// drags Preset along with a warning: 72 up, 73 down. A field that holds no value stores nothing
// and gives no message.
const CounterCase CounterCases[] = {
    {"PresetStored", {}, CounterField::Preset, "  250", -1, true, 250, 0, 65535},
    {"PresetAboveMaxSetRefused", limits(10, 0, 100), CounterField::Preset, "00101", 69, false, 10, 0, 100},
    {"PresetBelowMinSetRefused", limits(10, 5, 100), CounterField::Preset, "00004", 69, false, 10, 5, 100},
    {"PresetAboveFullRangeRefused", {}, CounterField::Preset, "65536", 69, false, 10, 0, 65535},
    {"MinSetAboveMaxSetRefused", limits(10, 0, 100), CounterField::MinSet, "00101", 70, false, 10, 0, 100},
    {"MinSetRaisesPreset", {}, CounterField::MinSet, "00020", 72, true, 20, 20, 65535},
    {"MinSetBelowPresetQuiet", {}, CounterField::MinSet, "00005", -1, true, 10, 5, 65535},
    {"MaxSetLowersPreset", {}, CounterField::MaxSet, "00008", 73, true, 8, 0, 8},
    {"MaxSetAboveFullRangeRefused", {}, CounterField::MaxSet, "99999", 71, false, 10, 0, 65535},
    {"MaxSetBelowMinSetRefused", limits(10, 10, 100), CounterField::MaxSet, "00009", 71, false, 10, 10, 100},
    {"NotAValueField", {}, CounterField::Type, "00001", -1, false, 10, 0, 65535},
};
// The name generator uses each row's name as the test name, so a failure names its row.
INSTANTIATE_TEST_SUITE_P(Counter, CounterEntry, ::testing::ValuesIn(CounterCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CounterCells, TextsTogglesAndRedCells)
{
    CounterRecord c = newCounter();
    const CounterField all[] = {CounterField::Type,
                                CounterField::Retentive,
                                CounterField::Preset,
                                CounterField::MinSet,
                                CounterField::MaxSet,
                                CounterField::LadderComment,
                                CounterField::LadderCommentShown,
                                CounterField::Comment};
    // A reset record has no field counted as non-default.
    for (CounterField f : all)
        EXPECT_FALSE(counterFieldNonDefault(c, f)) << static_cast<int>(f);
    EXPECT_EQ(counterCellText(c, CounterField::Type, Language::Turkish), "İleri");
    EXPECT_EQ(counterCellText(c, CounterField::MaxSet, Language::English), "65535");

    // Each toggle flips the field, and a second toggle of Type brings it back to 0. Once flipped,
    // Type shows "Down" and Retentive shows "Var" in Turkish, and both count as non-default.
    EXPECT_TRUE(toggleCounterField(c, CounterField::Type).stored);
    EXPECT_TRUE(toggleCounterField(c, CounterField::Retentive).stored);
    EXPECT_EQ(counterCellText(c, CounterField::Type, Language::English), "Down");
    EXPECT_EQ(counterCellText(c, CounterField::Retentive, Language::Turkish), "Var");
    EXPECT_TRUE(counterFieldNonDefault(c, CounterField::Type));
    EXPECT_TRUE(counterFieldNonDefault(c, CounterField::Retentive));
    EXPECT_TRUE(toggleCounterField(c, CounterField::Type).stored);
    EXPECT_EQ(c.Type(), 0);

    // LC switches on only with a ladder comment.
    EXPECT_FALSE(toggleCounterField(c, CounterField::LadderCommentShown).stored);
    EXPECT_EQ(c.LadderCommentShown(), 0);
    enterLadderComment(c, "Şişe");
    EXPECT_TRUE(counterFieldNonDefault(c, CounterField::LadderCommentShown));
    EXPECT_EQ(counterCellText(c, CounterField::LadderComment, Language::English), "Şişe");

    // Min.SET 1 and Max.SET 60000 differ from the defaults 0 and 65535, so both count as
    // non-default. Preset stays at its default and does not.
    c.setMinSet(1);
    c.setMaxSet(60000);
    EXPECT_TRUE(counterFieldNonDefault(c, CounterField::MinSet));
    EXPECT_TRUE(counterFieldNonDefault(c, CounterField::MaxSet));
    EXPECT_FALSE(counterFieldNonDefault(c, CounterField::Preset));
}

TEST(FastCounterPreset, OneTo250)
{
    struct Case
    {
        std::string_view text;
        bool stored;
        std::int32_t preset;
    };
    // The accepted range is 1 to 250, with a leading space allowed. "000", "251" and an empty box
    // are refused, and the reset value 15 stays.
    const Case cases[] = {
        {"001", true, 1},   {"250", true, 250}, {" 15", true, 15},
        {"000", false, 15}, {"251", false, 15}, {"", false, 15},
    };
    for (const Case &c : cases) {
        FastCounterRecord f;
        f.reset();
        const EditResult r = enterFastCounterPresetText(f, c.text);
        EXPECT_EQ(r.stored, c.stored) << c.text;
        EXPECT_EQ(f.Preset(), c.preset) << c.text;
        if (!c.stored) {
            ASSERT_TRUE(r.message) << c.text;
            EXPECT_EQ(r.message->kind, MsgError);
            // The same refusal is checked in both languages.
            EXPECT_EQ(r.message->text(Language::English), "Valid range: 1...250. Enter a new value...");
            EXPECT_EQ(r.message->text(Language::Turkish), "Geçerli aralık: 1...250. Yeni bir değer girin...");
        }
    }
}

} // namespace
