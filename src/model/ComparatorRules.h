#pragma once

// The rules of the counter comparator, analog comparator and 0-10 V analog
// input editors: the names of parameter types and operators, the condition
// lines under the comparator tables, the colours of their cells, and what
// leaving each editor stores or refuses.

#include "Comparators.h"
#include "ParameterRules.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace px3 {

// Parameter A or B of a comparator.
enum class ComparatorSide { A, B };

// ---- Counter comparators

inline constexpr std::string_view OffsetEditMask = "!#9999;0;0";
inline constexpr std::int32_t OffsetLimit = 9999; // -9999..9999

// "Cnt", "CntPrst", "CntCmpPrst"; an unknown type by its number.
std::string counterComparatorTypeName(std::int32_t type);
// How many of each type there are (32 each); 0 for an unknown type.
int counterComparatorNumberCount(std::int32_t type);
// ">", ">=", "=", "<>, !=", "<", "<=", then "(+) Hys", "(-) Hys" (analog
// comparators only); an unknown operator by its number.
std::string comparatorOperatorName(std::int32_t op);

std::int32_t counterComparatorType(const CounterComparatorRecord &r, ComparatorSide side);
std::int32_t counterComparatorNumber(const CounterComparatorRecord &r, ComparatorSide side);

// "CntCmp3 = ON, if;   (Cnt5 - 20) >= (CntPrst5)"
std::string counterComparatorCondition(const CounterComparatorRecord &r, int n, Language lang);

// Choosing a type from the list; a different type sets the number to 1.
EditResult chooseCounterComparatorType(CounterComparatorRecord &r, ComparatorSide side, std::int32_t type);
EditResult chooseCounterComparatorNumber(CounterComparatorRecord &r, ComparatorSide side, std::int32_t number);
EditResult chooseCounterComparatorOperator(CounterComparatorRecord &r, std::int32_t op);
// Offset: -9999..9999, else 147 + "-9999...9999" + 148, not stored.
EditResult enterCounterComparatorOffset(CounterComparatorRecord &r, std::int32_t value);
EditResult enterCounterComparatorOffsetText(CounterComparatorRecord &r, std::string_view editText);
// The presets page: as a counter's Preset, Min.SET and Max.SET (69..73).
EditResult enterCounterComparatorPreset(CounterComparatorRecord &r, PresetField f, std::int32_t value);
EditResult enterCounterComparatorPresetText(CounterComparatorRecord &r, PresetField f, std::string_view editText);

// Cell colours: a type black, blue, red for types 0, 1, 2; an operator red
// for > and >=, black for = and !=, blue for < and <=, magenta for the
// hysteresis operators; an Offset red when positive, blue when negative.
CellColour comparatorTypeColour(std::int32_t type);
CellColour comparatorOperatorColour(std::int32_t op);
CellColour offsetColour(std::int32_t offset);

// ---- Analog comparators

inline constexpr std::string_view FilterEditMask = "!99.9;0;0";
inline constexpr std::int32_t FilterMaximum = 250; // tenths of a second
inline constexpr std::string_view AnalogPresetEditMask = "!#999;0;0";
inline constexpr std::string_view HysteresisEditMask = "!999;0;0";
inline constexpr int LcdFormatCount = 3;

// "PTC", "AnIn", "AnCmpPrst"; an unknown type by its number.
std::string analogComparatorTypeName(std::int32_t type);
// 2 PTC inputs, 4 analog inputs, 16 presets; 0 for an unknown type.
int analogComparatorNumberCount(std::int32_t type);
bool isHysteresisOperator(std::int32_t op);

std::int32_t analogComparatorType(const AnalogComparatorRecord &r, ComparatorSide side);
std::int32_t analogComparatorNumber(const AnalogComparatorRecord &r, ComparatorSide side);

// "AnCmpHys3" for the hysteresis operators, "---" otherwise.
std::string hysteresisNumberText(const AnalogComparatorRecord &r);
// A filter time as the grid shows it: 5 as "00.5", 250 as "25.0".
std::string comparatorFilterText(std::int32_t tenths);
// "#", "# . #", "# . ##"; an unknown format by its number.
std::string lcdFormatName(std::int32_t format);

// One line for operators 0..5; the OFF line then the ON line for the
// hysteresis operators.
std::vector<std::string> analogComparatorConditions(const AnalogComparatorRecord &r, int n, Language lang);

EditResult chooseAnalogComparatorType(AnalogComparatorRecord &r, ComparatorSide side, std::int32_t type);
// A number within the type's count.
EditResult chooseAnalogComparatorNumber(AnalogComparatorRecord &r, ComparatorSide side, std::int32_t number);
EditResult chooseAnalogComparatorOperator(AnalogComparatorRecord &r, std::int32_t op);
// 1..16, for the hysteresis operators only.
EditResult chooseHysteresisNumber(AnalogComparatorRecord &r, std::int32_t number);
// FtON, FtOFF: 0..250 tenths, else 184.
EditResult enterComparatorFilter(AnalogComparatorRecord &r, bool on, std::int32_t tenths);
EditResult enterComparatorFilterText(AnalogComparatorRecord &r, bool on, std::string_view editText);
// Presets page: Preset in Min.SET..Max.SET (69), Min.SET in -999..Max.SET
// (173, raising with 72), Max.SET in Min.SET..1000 (174, lowering with 73).
EditResult enterAnalogPreset(AnalogComparatorRecord &r, PresetField f, std::int32_t value);
EditResult enterAnalogPresetText(AnalogComparatorRecord &r, PresetField f, std::string_view editText);
// Hysteresis page: Hysteresis in Min.SET..Max.SET (69), Min.SET in
// 1..Max.SET (177, raising with 179), Max.SET in Min.SET..250 (178,
// lowering with 180).
EditResult enterHysteresis(AnalogComparatorRecord &r, PresetField f, std::int32_t value);
EditResult enterHysteresisText(AnalogComparatorRecord &r, PresetField f, std::string_view editText);
EditResult chooseLcdFormat(std::int32_t &format, std::int32_t choice);

// ---- 0-10 V analog inputs

inline constexpr std::string_view ReadingEditMask = "!#999;0;0";
inline constexpr std::int32_t ReadingMinimum = -999;
inline constexpr std::int32_t ReadingMaximum = 1000;
inline constexpr int SampleChoiceCount = 5;

// "1", "2", "4", "8", "16" samples for indexes 0..4.
std::string samplesText(std::int32_t index);
// A reading value: -999..1000, else 147 + "-999...1000" + 148, not stored.
EditResult enterReadingValue(AnalogInputRecord &r, bool at10V, std::int32_t value);
EditResult enterReadingValueText(AnalogInputRecord &r, bool at10V, std::string_view editText);
EditResult chooseSamples(AnalogInputRecord &r, std::int32_t index);

} // namespace px3
