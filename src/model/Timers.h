#pragma once

// The timer table: one record per timer Tmr1..Tmr32.

#include "Records.h"

namespace px3 {

// Timer modes A..L, as Function stores them.
enum TimerMode : std::int32_t { ModeA, ModeB, ModeC, ModeD, ModeE, ModeF, ModeG, ModeH, ModeI, ModeJ, ModeK, ModeL };
inline constexpr int TimerModeCount = 12;

// Time units of the timers and of the state machine times. The pulse units
// count pulses of a fast input counter or a timer tick instead of time.
enum TimeUnit : std::int32_t {
    UnitHundredths,  // 1/100 s, 12.34
    UnitTenths,      // 1/10 s, 123.4
    UnitMinSec,      // seconds shown as MM:SS
    UnitHrMin,       // minutes shown as HH:MM
    UnitHours,       // hours
    UnitFstCnt1,     // pulses of FstCnt1
    UnitFstCnt2,     // pulses of FstCnt2
    UnitTmrTick1,    // pulses of TmrTick1
    UnitTmrTick2,    // pulses of TmrTick2
};
inline constexpr int TimeUnitCount = 9;
inline constexpr TimeUnit FirstPulseUnit = UnitFstCnt1;

inline bool isKnownTimeUnit(std::int32_t unit)
{
    return unit >= UnitHundredths && unit <= UnitTmrTick2;
}
inline bool isPulseUnit(std::int32_t unit)
{
    return unit >= UnitFstCnt1 && unit <= UnitTmrTick2;
}
// Min:Sec and Hr:Min: a value of the smaller part, shown as two two-digit parts.
inline bool isTwoPartUnit(std::int32_t unit)
{
    return unit == UnitMinSec || unit == UnitHrMin;
}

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

    std::int32_t Function() const { return i32(FunctionOffset); } // TimerMode
    void setFunction(std::int32_t v) { setI32(FunctionOffset, v); }
    std::int32_t Retentive() const { return i32(RetentiveOffset); }
    void setRetentive(std::int32_t v) { setI32(RetentiveOffset, v); }
    std::int32_t Unit() const { return i32(UnitOffset); } // TimeUnit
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
