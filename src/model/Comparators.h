#pragma once

// Counter comparators CntCmp1..32, analog comparators AnCmp1..16 (with their
// presets and hystereses) and the 0-10 V analog inputs.

#include "Records.h"

namespace px3 {

// Comparator operators, A op B (a counter comparator adds its offset to A).
// Counter comparators have the first six; analog comparators also the two
// hysteresis operators: (+) Hys switches on at B + H and off at B, (-) Hys
// on at B - H and off at B.
enum CompareOperator : std::int32_t {
    OpGreater,
    OpGreaterEqual,
    OpEqual,
    OpNotEqual,
    OpLess,
    OpLessEqual,
    OpPlusHys,
    OpMinusHys,
};
inline constexpr int CounterCompareOperatorCount = 6;
inline constexpr int AnalogCompareOperatorCount = 8;

// Operand types of a counter comparator: a counter's value, a counter's
// preset, a counter comparator's own preset.
enum CntCmpParameter : std::int32_t { CntCmpCnt = 0, CntCmpCntPrst = 1, CntCmpPrst = 2 };
// Operand types of an analog comparator: a PTC input (whole degrees), a
// 0-10 V input's reading, an analog comparator's preset.
enum AnCmpParameter : std::int32_t { AnCmpPTC = 0, AnCmpAnIn = 1, AnCmpPrst = 2 };
inline constexpr int ComparatorParameterCount = 3;
inline constexpr int PtcCount = 2;

// What both kinds of comparator record keep alike: operand A (a type and
// its number) at byte 0, the operator and operand B where the record places
// them, then the ladder comment fields.
template<std::size_t N, std::uint32_t OperatorAt, std::uint32_t ParameterBAt, std::uint32_t ShownAt,
         std::uint32_t LadderCommentAt, std::uint32_t CommentAt>
struct ComparatorRecord : NotedRecord<N, ShownAt, LadderCommentAt, CommentAt>
{
    static constexpr std::uint32_t ParameterAOffset = 0;
    static constexpr std::uint32_t ParamANoOffset = 4;
    static constexpr std::uint32_t OperatorOffset = OperatorAt;
    static constexpr std::uint32_t ParameterBOffset = ParameterBAt;
    static constexpr std::uint32_t ParamBNoOffset = ParameterBAt + 4;

    std::int32_t ParameterA() const { return this->i32(ParameterAOffset); }
    void setParameterA(std::int32_t v) { this->setI32(ParameterAOffset, v); }
    std::int32_t ParamANo() const { return this->i32(ParamANoOffset); }
    void setParamANo(std::int32_t v) { this->setI32(ParamANoOffset, v); }
    std::int32_t Operator() const { return this->i32(OperatorOffset); } // CompareOperator
    void setOperator(std::int32_t v) { this->setI32(OperatorOffset, v); }
    std::int32_t ParameterB() const { return this->i32(ParameterBOffset); }
    void setParameterB(std::int32_t v) { this->setI32(ParameterBOffset, v); }
    std::int32_t ParamBNo() const { return this->i32(ParamBNoOffset); }
    void setParamBNo(std::int32_t v) { this->setI32(ParamBNoOffset, v); }
};

struct CounterComparatorRecord : ComparatorRecord<156, 12, 16, 36, 40, 61>
{
    enum : std::uint32_t {
        OffsetOffset = 8,
        PresetOffset = 24,
        MinSetOffset = 28,
        MaxSetOffset = 32,
        PresetCommentOffset = 107,
    };

    std::int32_t Offset() const { return i32(OffsetOffset); }
    void setOffset(std::int32_t v) { setI32(OffsetOffset, v); }
    std::int32_t Preset() const { return i32(PresetOffset); }
    void setPreset(std::int32_t v) { setI32(PresetOffset, v); }
    std::int32_t MinSet() const { return i32(MinSetOffset); }
    void setMinSet(std::int32_t v) { setI32(MinSetOffset, v); }
    std::int32_t MaxSet() const { return i32(MaxSetOffset); }
    void setMaxSet(std::int32_t v) { setI32(MaxSetOffset, v); }
    std::string PresetComment() const { return text(PresetCommentOffset, CommentCapacity); }
    void setPresetComment(std::string_view cp1254) { setText(PresetCommentOffset, CommentCapacity, cp1254); }

    void reset();
};
static_assert(sizeof(CounterComparatorRecord) == 156 && alignof(CounterComparatorRecord) == 1);

struct AnalogComparatorRecord : ComparatorRecord<232, 8, 12, 32, 36, 57>
{
    enum : std::uint32_t {
        AnCmpHysNoOffset = 20,
        FtONOffset = 24,
        FtOFFOffset = 28,
        PresetOffset = 104,
        PresetMinSetOffset = 108,
        PresetMaxSetOffset = 112,
        PresetLcdFormatOffset = 116,
        PresetCommentOffset = 120,
        HysteresisOffset = 168,
        HysteresisMinSetOffset = 172,
        HysteresisMaxSetOffset = 176,
        HysteresisLcdFormatOffset = 180,
        HysteresisCommentOffset = 184,
    };

    std::int32_t AnCmpHysNo() const { return i32(AnCmpHysNoOffset); }
    void setAnCmpHysNo(std::int32_t v) { setI32(AnCmpHysNoOffset, v); }
    std::int32_t FtON() const { return i32(FtONOffset); } // tenths of a second
    void setFtON(std::int32_t v) { setI32(FtONOffset, v); }
    std::int32_t FtOFF() const { return i32(FtOFFOffset); }
    void setFtOFF(std::int32_t v) { setI32(FtOFFOffset, v); }

    std::int32_t Preset() const { return i32(PresetOffset); }
    void setPreset(std::int32_t v) { setI32(PresetOffset, v); }
    std::int32_t PresetMinSet() const { return i32(PresetMinSetOffset); }
    void setPresetMinSet(std::int32_t v) { setI32(PresetMinSetOffset, v); }
    std::int32_t PresetMaxSet() const { return i32(PresetMaxSetOffset); }
    void setPresetMaxSet(std::int32_t v) { setI32(PresetMaxSetOffset, v); }
    std::int32_t PresetLcdFormat() const { return i32(PresetLcdFormatOffset); }
    void setPresetLcdFormat(std::int32_t v) { setI32(PresetLcdFormatOffset, v); }
    std::string PresetComment() const { return text(PresetCommentOffset, CommentCapacity); }
    void setPresetComment(std::string_view cp1254) { setText(PresetCommentOffset, CommentCapacity, cp1254); }

    std::int32_t Hysteresis() const { return i32(HysteresisOffset); }
    void setHysteresis(std::int32_t v) { setI32(HysteresisOffset, v); }
    std::int32_t HysteresisMinSet() const { return i32(HysteresisMinSetOffset); }
    void setHysteresisMinSet(std::int32_t v) { setI32(HysteresisMinSetOffset, v); }
    std::int32_t HysteresisMaxSet() const { return i32(HysteresisMaxSetOffset); }
    void setHysteresisMaxSet(std::int32_t v) { setI32(HysteresisMaxSetOffset, v); }
    std::int32_t HysteresisLcdFormat() const { return i32(HysteresisLcdFormatOffset); }
    void setHysteresisLcdFormat(std::int32_t v) { setI32(HysteresisLcdFormatOffset, v); }
    std::string HysteresisComment() const { return text(HysteresisCommentOffset, CommentCapacity); }
    void setHysteresisComment(std::string_view cp1254)
    {
        setText(HysteresisCommentOffset, CommentCapacity, cp1254);
    }

    void reset();
};
static_assert(sizeof(AnalogComparatorRecord) == 232 && alignof(AnalogComparatorRecord) == 1);

struct AnalogInputRecord : RawRecord<64>
{
    enum : std::uint32_t {
        Reading0VOffset = 0,
        Reading10VOffset = 4,
        SamplesOffset = 8,
        LcdFormatOffset = 12,
        CommentOffset = 16,
    };

    // The readings the input gives at 0 V and at 10 V.
    std::int32_t Reading0V() const { return i32(Reading0VOffset); }
    void setReading0V(std::int32_t v) { setI32(Reading0VOffset, v); }
    std::int32_t Reading10V() const { return i32(Reading10VOffset); }
    void setReading10V(std::int32_t v) { setI32(Reading10VOffset, v); }
    std::int32_t Samples() const { return i32(SamplesOffset); } // index: 1, 2, 4, 8, 16 samples
    void setSamples(std::int32_t v) { setI32(SamplesOffset, v); }
    std::int32_t LcdFormat() const { return i32(LcdFormatOffset); }
    void setLcdFormat(std::int32_t v) { setI32(LcdFormatOffset, v); }
    std::string Comment() const { return text(CommentOffset, CommentCapacity); }
    void setComment(std::string_view cp1254) { setText(CommentOffset, CommentCapacity, cp1254); }

    void reset();
};
static_assert(sizeof(AnalogInputRecord) == 64 && alignof(AnalogInputRecord) == 1);

} // namespace px3
