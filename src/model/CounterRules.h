#pragma once

// The rules of the counter, fast input counter and timer tick editors: cell
// texts, which cells differ from their defaults, and what leaving each
// editor stores or refuses. The ladder-comment cells follow ParameterRules.h.

#include "Counters.h"
#include "ParameterRules.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace px3 {

inline constexpr std::string_view CounterEditMask = "!99999;0;0";
inline constexpr std::int32_t CounterMaximum = 65535;
// A counter's Preset within Min.SET..Max.SET (69), Min.SET within 0..Max.SET
// (70, raising the Preset with 72), Max.SET within Min.SET..65535 (71,
// lowering it with 73); counter comparator presets follow the same rule.
inline constexpr PresetLimits CounterPresetLimits{0, CounterMaximum, 69, 70, 71, 72, 73};

enum class CounterField {
    Type,
    Retentive,
    Preset,
    MinSet,
    MaxSet,
    LadderComment,
    LadderCommentShown,
    Comment,
};

// "Up"/"Down", Turkish "İleri"/"Geri"; any type but 0 counts down.
std::string_view counterTypeText(std::int32_t type, Language lang);

std::string counterCellText(const CounterRecord &c, CounterField f, Language lang);
// Red cells: Type Down, Retentive Yes, Min.SET not 0, Max.SET not 65535, LC on.
bool counterFieldNonDefault(const CounterRecord &c, CounterField f);

// Type and Retentive flip; the LC cell follows toggleLadderCommentShown.
EditResult toggleCounterField(CounterRecord &c, CounterField f);

// Leaving the Preset, Min.SET or Max.SET editor: Preset must lie in
// Min.SET..Max.SET (69); Min.SET in 0..Max.SET (70), raising the Preset with
// warning 72; Max.SET in Min.SET..65535 (71), lowering the Preset with 73.
EditResult enterCounterValue(CounterRecord &c, CounterField f, std::int32_t value);
EditResult enterCounterValueText(CounterRecord &c, CounterField f, std::string_view editText);

inline constexpr std::string_view FastCounterEditMask = "!999;0;0";
inline constexpr std::int32_t FastCounterPresetMinimum = 1;
inline constexpr std::int32_t FastCounterPresetMaximum = 250;

// Leaving the fast input counter's Preset editor: 1..250, else the composed
// "Valid range: 1...250. Enter a new value..." (147 + range + 148).
EditResult enterFastCounterPreset(FastCounterRecord &f, std::int32_t value);
EditResult enterFastCounterPresetText(FastCounterRecord &f, std::string_view editText);

} // namespace px3
