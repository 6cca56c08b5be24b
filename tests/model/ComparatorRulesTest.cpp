// The comparator and analog input editors' rules without a window: the
// condition lines, what leaving each editor stores or refuses, the number
// lists that follow the type, and the cell colours.

#include "model/ComparatorRules.h"
#include "model/Work.h"

#include <gtest/gtest.h>

using namespace px3;

namespace {

// Builds a record and calls reset(), so each case starts from the defaults reset() sets. The cases
// below rely on them, for example the counter comparator's Preset of 10.
template<typename R>
R fresh()
{
    R r;
    r.reset();
    return r;
}

TEST(CounterComparatorRules, ConditionLine)
{
    auto r = fresh<CounterComparatorRecord>();
    r.setParameterA(CntCmpCnt);
    r.setParamANo(5);
    r.setOffset(-20);
    r.setOperator(OpGreaterEqual);
    r.setParameterB(CntCmpCntPrst);
    r.setParamBNo(5);
    // A negative offset is written as a subtraction inside A's parentheses: -20 gives "(Cnt5 -
    // 20)". The number after the comparator name is the function's argument, not a record field.
    EXPECT_EQ(counterComparatorCondition(r, 3, Language::English), "CntCmp3 = ON, if;   (Cnt5 - 20) >= (CntPrst5)");
    r.setOffset(7);
    r.setOperator(OpNotEqual);
    // A positive offset is written with "+", and the Turkish line differs only in "eğer" for "if".
    EXPECT_EQ(counterComparatorCondition(r, 1, Language::Turkish), "CntCmp1 = ON, eğer;   (Cnt5 + 7) != (CntPrst5)");
    r.setOffset(0);
    // A zero offset is left out of the parentheses entirely.
    EXPECT_EQ(counterComparatorCondition(r, 1, Language::English), "CntCmp1 = ON, if;   (Cnt5) != (CntPrst5)");
}

TEST(CounterComparatorRules, OffsetEntriesAndMessages)
{
    const struct
    {
        std::string_view text;
        bool stored;
        std::int32_t offset;
    } cases[] = {{"  12", true, 12}, {"-250", true, -250}, {"-9999", true, -9999}, {" 9999", true, 9999},
                 {"10000", false, 0}, {"-99999", false, 0}};
    for (const auto &c : cases) {
        auto r = fresh<CounterComparatorRecord>();
        const EditResult result = enterCounterComparatorOffsetText(r, c.text);
        EXPECT_EQ(result.stored, c.stored) << c.text;
        EXPECT_EQ(r.Offset(), c.offset) << c.text;
        if (!c.stored) {
            ASSERT_TRUE(result.message);
            // Both directions out of range report the same range message.
            EXPECT_EQ(result.message->text(Language::English), "Valid range: -9999...9999. Enter a new value...");
        }
    }
}

TEST(CounterComparatorRules, TypesNumbersAndPresets)
{
    auto r = fresh<CounterComparatorRecord>();
    r.setParamANo(9);
    EXPECT_TRUE(chooseCounterComparatorType(r, ComparatorSide::A, CntCmpPrst).stored);
    // Choosing the type A already has stores nothing.
    EXPECT_EQ(r.ParamANo(), 1); // a changed type starts at 1
    EXPECT_FALSE(chooseCounterComparatorType(r, ComparatorSide::A, CntCmpPrst).stored);
    // Side B refuses type 3, number 33 lies past B's list, and a hysteresis operator is refused
    // for the counter comparator.
    EXPECT_FALSE(chooseCounterComparatorType(r, ComparatorSide::B, 3).stored);
    EXPECT_FALSE(chooseCounterComparatorNumber(r, ComparatorSide::B, 33).stored);
    EXPECT_FALSE(chooseCounterComparatorOperator(r, OpPlusHys).stored);

    // Setting Min.SET to 20 while Preset is 10 raises it with 72.
    const EditResult raised = enterCounterComparatorPresetText(r, PresetField::MinSet, "00020");
    // A Min.SET above Preset is still stored, with warning 72, and carries Preset up to the new
    // Min.SET.
    EXPECT_TRUE(raised.stored);
    EXPECT_EQ(raised.message->number, 72);
    EXPECT_EQ(r.Preset(), 20);
    // With Min.SET now 20, Preset 19 is below it (69). Min.SET 70000 is refused (70). Max.SET
    // 65536 is past the full range and 15 is below Min.SET, and both give 71.
    EXPECT_EQ(enterCounterComparatorPreset(r, PresetField::Value, 19).message->number, 69);
    EXPECT_EQ(enterCounterComparatorPreset(r, PresetField::MinSet, 70000).message->number, 70);
    EXPECT_EQ(enterCounterComparatorPreset(r, PresetField::MaxSet, 65536).message->number, 71);
    EXPECT_EQ(enterCounterComparatorPreset(r, PresetField::MaxSet, 15).message->number, 71);
    // Max.SET 25 is taken without a message. Min.SET 21 then lifts Preset from 20 with 72. Max.SET
    // 21 equals both, so it gives no message.
    EXPECT_EQ(enterCounterComparatorPreset(r, PresetField::MaxSet, 25).message, std::nullopt);
    EXPECT_EQ(enterCounterComparatorPreset(r, PresetField::MinSet, 21).message->number, 72);
    EXPECT_EQ(enterCounterComparatorPreset(r, PresetField::MaxSet, 21).message, std::nullopt);

    // These are the colour choices the grid draws. For an offset, the sign alone picks blue
    // (negative) or red (positive).
    EXPECT_EQ(comparatorTypeColour(CntCmpCntPrst), CellColour::Blue);
    EXPECT_EQ(comparatorTypeColour(CntCmpPrst), CellColour::Red);
    EXPECT_EQ(comparatorOperatorColour(OpGreaterEqual), CellColour::Red);
    EXPECT_EQ(comparatorOperatorColour(OpEqual), CellColour::Black);
    EXPECT_EQ(comparatorOperatorColour(OpLess), CellColour::Blue);
    EXPECT_EQ(comparatorOperatorColour(OpMinusHys), CellColour::Magenta);
    EXPECT_EQ(offsetColour(-1), CellColour::Blue);
    EXPECT_EQ(offsetColour(1), CellColour::Red);
}

TEST(AnalogComparatorRules, ListsFiltersAndConditions)
{
    auto r = fresh<AnalogComparatorRecord>();
    // The number list follows the type: PTC has 2 entries, AnIn 4 and Preset 16. So number 3 is
    // refused for a fresh A, and 16 only fits once A is Preset.
    EXPECT_EQ(analogComparatorNumberCount(AnCmpPTC), 2);
    EXPECT_EQ(analogComparatorNumberCount(AnCmpAnIn), 4);
    EXPECT_EQ(analogComparatorNumberCount(AnCmpPrst), 16);
    EXPECT_FALSE(chooseAnalogComparatorNumber(r, ComparatorSide::A, 3).stored); // PTC1..2 only
    EXPECT_TRUE(chooseAnalogComparatorType(r, ComparatorSide::A, AnCmpPrst).stored);
    EXPECT_TRUE(chooseAnalogComparatorNumber(r, ComparatorSide::A, 16).stored);
    // Changing A from Preset to AnIn drops number 16 back to 1, the same rule as in the counter
    // comparator.
    EXPECT_TRUE(chooseAnalogComparatorType(r, ComparatorSide::A, AnCmpAnIn).stored);
    EXPECT_EQ(r.ParamANo(), 1);

    // The hysteresis number only for the hysteresis operators.
    EXPECT_EQ(hysteresisNumberText(r), "---");
    // The hysteresis number cannot be chosen before a hysteresis operator is set. After OpPlusHys
    // it can, and its text becomes "AnCmpHys3".
    EXPECT_FALSE(chooseHysteresisNumber(r, 3).stored);
    EXPECT_TRUE(chooseAnalogComparatorOperator(r, OpPlusHys).stored);
    EXPECT_TRUE(chooseHysteresisNumber(r, 3).stored);
    EXPECT_EQ(hysteresisNumberText(r), "AnCmpHys3");
    // A hysteresis operator gives two lines. The first is the OFF condition. The second is the ON
    // condition, with the hysteresis term added for OpPlusHys or subtracted, using <=, for
    // OpMinusHys.
    const std::vector<std::string> lines = analogComparatorConditions(r, 2, Language::English);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "AnCmp2 = OFF, if;   (AnIn1) <= (PTC1)");
    EXPECT_EQ(lines[1], "AnCmp2 = ON, if;   (AnIn1) >= (PTC1) + AnCmpHys3");
    r.setOperator(OpMinusHys);
    EXPECT_EQ(analogComparatorConditions(r, 2, Language::English)[1], "AnCmp2 = ON, if;   (AnIn1) <= (PTC1) - AnCmpHys3");
    r.setOperator(OpLess);
    // A plain operator such as OpLess gives a single ON line without a hysteresis term.
    EXPECT_EQ(analogComparatorConditions(r, 2, Language::English),
              std::vector<std::string>{"AnCmp2 = ON, if;   (AnIn1) < (PTC1)"});

    // Filters in tenths: 5 shows 00.5, 250 shows 25.0; above is message 184.
    EXPECT_EQ(comparatorFilterText(5), "00.5");
    EXPECT_EQ(comparatorFilterText(250), "25.0");
    // "25.1" is 251 tenths, one above the 250 limit, so it is refused. "01.5" stores 15 in the On
    // filter, and "25.0" stores 250 in the Off filter.
    EXPECT_FALSE(enterComparatorFilterText(r, true, "25.1").stored);
    EXPECT_EQ(enterComparatorFilterText(r, true, "99.9").message->number, 184);
    EXPECT_TRUE(enterComparatorFilterText(r, true, "01.5").stored);
    EXPECT_EQ(r.FtON(), 15);
    EXPECT_TRUE(enterComparatorFilterText(r, false, "25.0").stored);
    EXPECT_EQ(r.FtOFF(), 250);
}

TEST(AnalogComparatorRules, PresetAndHysteresisMessages)
{
    const struct
    {
        bool hysteresis;
        PresetField field;
        std::int32_t value;
        int message; // -1: none
        bool stored;
    } cases[] = {
        {false, PresetField::Value, 1001, 69, false},  {false, PresetField::MinSet, -1000, 173, false},
        {false, PresetField::MinSet, 200, 72, true},   {false, PresetField::MaxSet, 1001, 174, false},
        {false, PresetField::MaxSet, 50, 73, true},    {false, PresetField::Value, 500, -1, true},
        {true, PresetField::Value, 0, 69, false},      {true, PresetField::MinSet, 0, 177, false},
        {true, PresetField::MinSet, 20, 179, true},    {true, PresetField::MaxSet, 251, 178, false},
        {true, PresetField::MaxSet, 5, 180, true},     {true, PresetField::Value, 250, -1, true},
    };
    for (const auto &c : cases) {
        auto r = fresh<AnalogComparatorRecord>();
        // Each case goes through either the hysteresis entry or the preset entry. Warnings 72, 73,
        // 179 and 180 come with a stored value, while 69, 173, 174, 177 and 178 come with a
        // refusal.
        const EditResult result = c.hysteresis ? enterHysteresis(r, c.field, c.value) : enterAnalogPreset(r, c.field, c.value);
        EXPECT_EQ(result.stored, c.stored) << c.message;
        EXPECT_EQ(result.message ? result.message->number : -1, c.message) << c.value;
    }
    // Min.SET goes to -999 before the Preset entry, and the zero-padded "-025" reads as -25.
    auto r = fresh<AnalogComparatorRecord>();
    EXPECT_TRUE(enterAnalogPresetText(r, PresetField::MinSet, "-999").stored);
    EXPECT_TRUE(enterAnalogPresetText(r, PresetField::Value, "-025").stored);
    EXPECT_EQ(r.Preset(), -25);
}

TEST(AnalogInputRules, ReadingValuesAndSamples)
{
    auto r = fresh<AnalogInputRecord>();
    // 1001 is one past the upper bound of 1000, and the refused entry leaves Reading0V at its
    // reset value of 0.
    const EditResult refused = enterReadingValueText(r, false, "1001");
    EXPECT_FALSE(refused.stored);
    EXPECT_EQ(refused.message->text(Language::English), "Valid range: -999...1000. Enter a new value...");
    EXPECT_EQ(r.Reading0V(), 0);
    EXPECT_TRUE(enterReadingValueText(r, false, "-100").stored);
    // The bool picks the 10 V reading (true) or the 0 V reading (false), and a leading space is
    // accepted.
    EXPECT_TRUE(enterReadingValueText(r, true, " 300").stored);
    EXPECT_EQ(r.Reading0V(), -100);
    EXPECT_EQ(r.Reading10V(), 300);
    // samplesText maps a list index to the count shown: index 4 shows 16, while chooseSamples
    // refuses index 5.
    EXPECT_EQ(samplesText(4), "16");
    EXPECT_FALSE(chooseSamples(r, 5).stored);
    EXPECT_EQ(lcdFormatName(2), "# . ##");
}

} // namespace
