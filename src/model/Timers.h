#pragma once

// The timer table: one record per timer Tmr1..Tmr32.

#include "Records.h"

namespace px3 {

struct TimerRecord : NotedRecord<108, 36, 40, 61>
{
    enum : std::uint32_t {
        FunctionOffset = 0,
        RetentiveOffset = 4,
        UnitOffset = 8,
        TAOffset = 12,
        TBOffset = 16,
        TAMinOffset = 20,
        TAMaxOffset = 24,
        TBMinOffset = 28,
        TBMaxOffset = 32,
    };

    std::int32_t Function() const { return i32(FunctionOffset); } // 0..11 = mode A..L
    void setFunction(std::int32_t v) { setI32(FunctionOffset, v); }
    std::int32_t Retentive() const { return i32(RetentiveOffset); }
    void setRetentive(std::int32_t v) { setI32(RetentiveOffset, v); }
    std::int32_t Unit() const { return i32(UnitOffset); }
    void setUnit(std::int32_t v) { setI32(UnitOffset, v); }
    std::int32_t tA() const { return i32(TAOffset); }
    void setTA(std::int32_t v) { setI32(TAOffset, v); }
    std::int32_t tB() const { return i32(TBOffset); }
    void setTB(std::int32_t v) { setI32(TBOffset, v); }
    std::int32_t tAMin() const { return i32(TAMinOffset); }
    void setTAMin(std::int32_t v) { setI32(TAMinOffset, v); }
    std::int32_t tAMax() const { return i32(TAMaxOffset); }
    void setTAMax(std::int32_t v) { setI32(TAMaxOffset, v); }
    std::int32_t tBMin() const { return i32(TBMinOffset); }
    void setTBMin(std::int32_t v) { setI32(TBMinOffset, v); }
    std::int32_t tBMax() const { return i32(TBMaxOffset); }
    void setTBMax(std::int32_t v) { setI32(TBMaxOffset, v); }

    // Mode A, 1.0 s in tenths, limits open.
    void reset();
};
static_assert(sizeof(TimerRecord) == 108 && alignof(TimerRecord) == 1);

} // namespace px3
