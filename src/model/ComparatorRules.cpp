/*
 * Holds the editing rules and display texts for counter comparators, analog comparators and 0-10 V
 * analog inputs, working on their raw records. Names come from small tables indexed by the stored
 * code, falling back to the code's digits. List choices are ignored when out of range. Typed text
 * goes through maskedEntryValue and is refused with a message when out of range. Preset and
 * hysteresis entries share enterStoredPreset, which needs the value, minimum and maximum in three
 * consecutive 4-byte fields, as the static_asserts check.
 */
#include "ComparatorRules.h"

#include "CounterRules.h"
#include "Work.h"

#include <array>

namespace px3 {

namespace {

// A name from a table by its code, or the code itself for one the table lacks.
template<std::size_t N>
std::string nameOf(const std::array<std::string_view, N> &names, std::int32_t code)
{
    // A negative or too-large code shows as its number, so an unexpected value still shows up. For
    // example, code 7 in a three-entry table reads "7".
    return code >= 0 && static_cast<std::size_t>(code) < N ? std::string(names[static_cast<std::size_t>(code)])
                                                           : std::to_string(code);
}

// Each entry's position is the code stored in the record, so reordering entries changes what every
// stored code displays.
constexpr std::array<std::string_view, ComparatorParameterCount> CounterTypes = {"Cnt", "CntPrst", "CntCmpPrst"};
constexpr std::array<std::string_view, ComparatorParameterCount> AnalogTypes = {"PTC", "AnIn", "AnCmpPrst"};
// Entry 3 reads "<>, !=" in the operator lists, while condition lines write only "!=".
constexpr std::array<std::string_view, AnalogCompareOperatorCount> Operators = {
    ">", ">=", "=", "<>, !=", "<", "<=", "(+) Hys", "(-) Hys"};
constexpr std::array<std::string_view, LcdFormatCount> LcdFormats = {"#", "# . #", "# . ##"};
constexpr std::array<std::string_view, SampleChoiceCount> Samples = {"1", "2", "4", "8", "16"};

// The operator as a condition line writes it: "!=" for "<>, !=".
std::string conditionOperator(std::int32_t op)
{
    return op == OpNotEqual ? std::string("!=") : comparatorOperatorName(op);
}

EditMessage rangeMessage(std::int32_t lowest, std::int32_t highest)
{
    // The bounds are joined with three dots, so -5 and 5 give "-5...5". The refusal carries
    // message numbers 147 and 148.
    return {147, MsgError, std::to_string(lowest) + "..." + std::to_string(highest), 148};
}

// Operand A or B of either kind of comparator: its type and number.
template<typename Record>
std::int32_t operandType(const Record &r, ComparatorSide side)
{
    // Both comparator kinds use the same field names, so these templates serve either record.
    return side == ComparatorSide::A ? r.ParameterA() : r.ParameterB();
}

template<typename Record>
std::int32_t operandNumber(const Record &r, ComparatorSide side)
{
    return side == ComparatorSide::A ? r.ParamANo() : r.ParamBNo();
}

template<typename Record>
void setOperand(Record &r, ComparatorSide side, std::int32_t type, std::int32_t number)
{
    // Type and number are always written together, so changing the type never leaves behind a
    // number chosen for the old type.
    if (side == ComparatorSide::A) {
        r.setParameterA(type);
        r.setParamANo(number);
    } else {
        r.setParameterB(type);
        r.setParamBNo(number);
    }
}

constexpr PresetLimits AnalogPresetLimits{-999, 1000, 69, 173, 174, 72, 73};
constexpr PresetLimits HysteresisLimits{1, 250, 69, 177, 178, 179, 180};

} // namespace

// ---- Counter comparators

std::string counterComparatorTypeName(std::int32_t type)
{
    return nameOf(CounterTypes, type);
}

int counterComparatorNumberCount(std::int32_t type)
{
    switch (type) {
    // Both counter-value operand types count counters, while the comparator preset type counts
    // counter comparators. Any other code gives 0, which marks the type as unknown.
    case CntCmpCnt:
    case CntCmpCntPrst:
        return CounterCount;
    case CntCmpPrst:
        return CounterComparatorCount;
    default:
        return 0;
    }
}

std::string comparatorOperatorName(std::int32_t op)
{
    return nameOf(Operators, op);
}

std::int32_t counterComparatorType(const CounterComparatorRecord &r, ComparatorSide side)
{
    return operandType(r, side);
}

std::int32_t counterComparatorNumber(const CounterComparatorRecord &r, ComparatorSide side)
{
    return operandNumber(r, side);
}

std::string counterComparatorCondition(const CounterComparatorRecord &r, int n, Language lang)
{
    // For example, comparator 2 with A = Cnt3, offset -5, operator 0 and B = CntPrst1 gives
    // "CntCmp2", then message 154, then "(Cnt3 - 5) > (CntPrst1)".
    std::string s = "CntCmp" + std::to_string(n) + messageText(154, lang) + "(" + counterComparatorTypeName(r.ParameterA())
                    + std::to_string(r.ParamANo());
    // The offset is widened to 64 bits before it is negated, so -offset cannot overflow even for
    // the lowest 32-bit value.
    const std::int64_t offset = r.Offset();
    if (offset > 0)
        s += " + " + std::to_string(offset);
    else if (offset < 0)
        s += " - " + std::to_string(-offset);
    return s + ") " + conditionOperator(r.Operator()) + " (" + counterComparatorTypeName(r.ParameterB())
           + std::to_string(r.ParamBNo()) + ")";
}

EditResult chooseCounterComparatorType(CounterComparatorRecord &r, ComparatorSide side, std::int32_t type)
{
    if (counterComparatorNumberCount(type) == 0)
        return EditResult::ignored();
    // Choosing the current type again is ignored, which keeps the chosen number instead of
    // resetting it to 1.
    if (type == counterComparatorType(r, side))
        return EditResult::ignored();
    setOperand(r, side, type, 1);
    return EditResult::done();
}

EditResult chooseCounterComparatorNumber(CounterComparatorRecord &r, ComparatorSide side, std::int32_t number)
{
    // Any number from 1 to 32 is accepted, whatever the operand's current type.
    if (number < 1 || number > 32)
        return EditResult::ignored();
    setOperand(r, side, operandType(r, side), number);
    return EditResult::done();
}

EditResult chooseCounterComparatorOperator(CounterComparatorRecord &r, std::int32_t op)
{
    // Codes are accepted from 0 up to CounterCompareOperatorCount - 1 of the shared operator
    // table.
    if (op < 0 || op >= CounterCompareOperatorCount)
        return EditResult::ignored();
    r.setOperator(op);
    return EditResult::done();
}

EditResult enterCounterComparatorOffset(CounterComparatorRecord &r, std::int32_t value)
{
    // Both bounds are inclusive, so OffsetLimit and -OffsetLimit are stored as given.
    if (value < -OffsetLimit || value > OffsetLimit)
        return EditResult::refused(rangeMessage(-OffsetLimit, OffsetLimit));
    r.setOffset(value);
    return EditResult::done();
}

EditResult enterCounterComparatorOffsetText(CounterComparatorRecord &r, std::string_view editText)
{
    return enterCounterComparatorOffset(r, maskedEntryValue(OffsetEditMask, editText));
}

EditResult enterCounterComparatorPreset(CounterComparatorRecord &r, PresetField f, std::int32_t value)
{
    using R = CounterComparatorRecord;
    // enterStoredPreset receives only the preset's offset and finds the minimum and maximum 4 and
    // 8 bytes after it. This check breaks the build if that layout moves.
    static_assert(R::MinSetOffset == R::PresetOffset + 4 && R::MaxSetOffset == R::PresetOffset + 8);
    return enterStoredPreset(r, R::PresetOffset, f, value, CounterPresetLimits);
}

EditResult enterCounterComparatorPresetText(CounterComparatorRecord &r, PresetField f, std::string_view editText)
{
    return enterCounterComparatorPreset(r, f, maskedEntryValue(CounterEditMask, editText));
}

CellColour comparatorTypeColour(std::int32_t type)
{
    // Type code 1 is blue, 2 is red, and any other code is black.
    return type == 1 ? CellColour::Blue : type == 2 ? CellColour::Red : CellColour::Black;
}

CellColour comparatorOperatorColour(std::int32_t op)
{
    // Greater-than operators are red, less-than operators blue and hysteresis operators magenta;
    // equality and inequality stay black.
    switch (op) {
    case OpGreater:
    case OpGreaterEqual:
        return CellColour::Red;
    case OpLess:
    case OpLessEqual:
        return CellColour::Blue;
    case OpPlusHys:
    case OpMinusHys:
        return CellColour::Magenta;
    default:
        return CellColour::Black;
    }
}

CellColour offsetColour(std::int32_t offset)
{
    return offset > 0 ? CellColour::Red : offset < 0 ? CellColour::Blue : CellColour::Black;
}

// ---- Analog comparators

std::string analogComparatorTypeName(std::int32_t type)
{
    return nameOf(AnalogTypes, type);
}

int analogComparatorNumberCount(std::int32_t type)
{
    switch (type) {
    case AnCmpPTC:
        return PtcCount;
    case AnCmpAnIn:
        return AnalogInputCount;
    case AnCmpPrst:
        return AnalogComparatorCount;
    default:
        return 0;
    }
}

bool isHysteresisOperator(std::int32_t op)
{
    return op == OpPlusHys || op == OpMinusHys;
}

std::int32_t analogComparatorType(const AnalogComparatorRecord &r, ComparatorSide side)
{
    return operandType(r, side);
}

std::int32_t analogComparatorNumber(const AnalogComparatorRecord &r, ComparatorSide side)
{
    return operandNumber(r, side);
}

std::string hysteresisNumberText(const AnalogComparatorRecord &r)
{
    // Without a hysteresis operator, the stored hysteresis number is hidden and "---" is shown.
    return isHysteresisOperator(r.Operator()) ? "AnCmpHys" + std::to_string(r.AnCmpHysNo()) : "---";
}

std::string comparatorFilterText(std::int32_t tenths)
{
    return maskedEditText(FilterEditMask, tenths);
}

std::string lcdFormatName(std::int32_t format)
{
    return nameOf(LcdFormats, format);
}

std::vector<std::string> analogComparatorConditions(const AnalogComparatorRecord &r, int n, Language lang)
{
    const std::string name = "AnCmp" + std::to_string(n);
    const std::string a = "(" + analogComparatorTypeName(r.ParameterA()) + std::to_string(r.ParamANo()) + ")";
    const std::string b = "(" + analogComparatorTypeName(r.ParameterB()) + std::to_string(r.ParamBNo()) + ")";
    const std::int32_t op = r.Operator();
    // Without hysteresis there is one line. A hysteresis operator gives two lines, the first after
    // message 183 and the second after message 154. For example, (+) Hys on AnIn1 and AnCmpPrst2
    // with AnCmpHys3 gives "(AnIn1) <= (AnCmpPrst2)" and "(AnIn1) >= (AnCmpPrst2) + AnCmpHys3".
    if (!isHysteresisOperator(op))
        return {name + messageText(154, lang) + a + " " + conditionOperator(op) + " " + b};
    const bool plus = op == OpPlusHys;
    const std::string hys = "AnCmpHys" + std::to_string(r.AnCmpHysNo());
    return {name + messageText(183, lang) + a + (plus ? " <= " : " >= ") + b,
            name + messageText(154, lang) + a + (plus ? " >= " : " <= ") + b + (plus ? " + " : " - ") + hys};
}

EditResult chooseAnalogComparatorType(AnalogComparatorRecord &r, ComparatorSide side, std::int32_t type)
{
    if (analogComparatorNumberCount(type) == 0 || type == analogComparatorType(r, side))
        return EditResult::ignored();
    setOperand(r, side, type, 1);
    return EditResult::done();
}

EditResult chooseAnalogComparatorNumber(AnalogComparatorRecord &r, ComparatorSide side, std::int32_t number)
{
    // The upper bound depends on the operand's current type, for example AnalogInputCount for
    // AnIn. An unknown stored type gives 0, so every number is ignored.
    if (number < 1 || number > analogComparatorNumberCount(analogComparatorType(r, side)))
        return EditResult::ignored();
    setOperand(r, side, operandType(r, side), number);
    return EditResult::done();
}

EditResult chooseAnalogComparatorOperator(AnalogComparatorRecord &r, std::int32_t op)
{
    if (op < 0 || op >= AnalogCompareOperatorCount)
        return EditResult::ignored();
    r.setOperator(op);
    return EditResult::done();
}

EditResult chooseHysteresisNumber(AnalogComparatorRecord &r, std::int32_t number)
{
    // A hysteresis number can be chosen only while a hysteresis operator is set, the same
    // condition under which its name is shown.
    if (!isHysteresisOperator(r.Operator()) || number < 1 || number > AnalogComparatorCount)
        return EditResult::ignored();
    r.setAnCmpHysNo(number);
    return EditResult::done();
}

EditResult enterComparatorFilter(AnalogComparatorRecord &r, bool on, std::int32_t tenths)
{
    // Values are tenths, and both 0 and FilterMaximum are accepted. A refusal uses message 184
    // with no range text.
    if (tenths < 0 || tenths > FilterMaximum)
        return EditResult::refused(184);
    if (on)
        r.setFtON(tenths);
    else
        r.setFtOFF(tenths);
    return EditResult::done();
}

EditResult enterComparatorFilterText(AnalogComparatorRecord &r, bool on, std::string_view editText)
{
    return enterComparatorFilter(r, on, maskedEntryValue(FilterEditMask, editText));
}

EditResult enterAnalogPreset(AnalogComparatorRecord &r, PresetField f, std::int32_t value)
{
    using R = AnalogComparatorRecord;
    static_assert(R::PresetMinSetOffset == R::PresetOffset + 4 && R::PresetMaxSetOffset == R::PresetOffset + 8);
    return enterStoredPreset(r, R::PresetOffset, f, value, AnalogPresetLimits);
}

EditResult enterAnalogPresetText(AnalogComparatorRecord &r, PresetField f, std::string_view editText)
{
    return enterAnalogPreset(r, f, maskedEntryValue(AnalogPresetEditMask, editText));
}

EditResult enterHysteresis(AnalogComparatorRecord &r, PresetField f, std::int32_t value)
{
    using R = AnalogComparatorRecord;
    // As for presets, the hysteresis minimum and maximum must sit 4 and 8 bytes after the value.
    static_assert(R::HysteresisMinSetOffset == R::HysteresisOffset + 4
                  && R::HysteresisMaxSetOffset == R::HysteresisOffset + 8);
    return enterStoredPreset(r, R::HysteresisOffset, f, value, HysteresisLimits);
}

EditResult enterHysteresisText(AnalogComparatorRecord &r, PresetField f, std::string_view editText)
{
    return enterHysteresis(r, f, maskedEntryValue(HysteresisEditMask, editText));
}

EditResult chooseLcdFormat(std::int32_t &format, std::int32_t choice)
{
    // The format is written through a reference, so this one chooser serves every LCD-format field
    // of any record.
    if (choice < 0 || choice >= LcdFormatCount)
        return EditResult::ignored();
    format = choice;
    return EditResult::done();
}

// ---- 0-10 V analog inputs

std::string samplesText(std::int32_t index)
{
    return nameOf(Samples, index);
}

EditResult enterReadingValue(AnalogInputRecord &r, bool at10V, std::int32_t value)
{
    // Both bounds are inclusive. The refusal message shows ReadingMinimum...ReadingMaximum.
    if (value < ReadingMinimum || value > ReadingMaximum)
        return EditResult::refused(rangeMessage(ReadingMinimum, ReadingMaximum));
    if (at10V)
        r.setReading10V(value);
    else
        r.setReading0V(value);
    return EditResult::done();
}

EditResult enterReadingValueText(AnalogInputRecord &r, bool at10V, std::string_view editText)
{
    return enterReadingValue(r, at10V, maskedEntryValue(ReadingEditMask, editText));
}

EditResult chooseSamples(AnalogInputRecord &r, std::int32_t index)
{
    // The stored value is the list index, not the sample count: index 2 is stored as 2 and reads
    // "4".
    if (index < 0 || index >= SampleChoiceCount)
        return EditResult::ignored();
    r.setSamples(index);
    return EditResult::done();
}

} // namespace px3
