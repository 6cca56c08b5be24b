/*
 * Lays out the counter, fast input counter and timer tick records as fixed-size byte blocks. Each
 * is a NotedRecord whose template arguments place its shown flag, ladder comment and comment after
 * the record's own 32-bit fields. Accessors read and write those fields at fixed byte offsets
 * through i32 and setI32. The static_asserts hold each record to its exact size with byte
 * alignment.
 */
#pragma once

// Counters Cnt1..Cnt32, the fast input counters FstCnt1/2 and the timer ticks
// TmrTick1/2.

#include "Records.h"

namespace px3 {

// Five 32-bit fields fill bytes 0..19, so the notes follow: shown flag at 20, ladder comment at 24
// and comment at 45, within 92 bytes.
struct CounterRecord : NotedRecord<92, 20, 24, 45>
{
    enum : std::uint32_t {
        TypeOffset = 0,
        RetentiveOffset = 4,
        PresetOffset = 8,
        MinSetOffset = 12,
        MaxSetOffset = 16,
    };

    std::int32_t Type() const { return i32(TypeOffset); } // 0 up, 1 down
    void setType(std::int32_t v) { setI32(TypeOffset, v); }
    std::int32_t Retentive() const { return i32(RetentiveOffset); }
    void setRetentive(std::int32_t v) { setI32(RetentiveOffset, v); }
    std::int32_t Preset() const { return i32(PresetOffset); }
    void setPreset(std::int32_t v) { setI32(PresetOffset, v); }
    std::int32_t MinSet() const { return i32(MinSetOffset); }
    void setMinSet(std::int32_t v) { setI32(MinSetOffset, v); }
    std::int32_t MaxSet() const { return i32(MaxSetOffset); }
    void setMaxSet(std::int32_t v) { setI32(MaxSetOffset, v); }

    void reset();
};
static_assert(sizeof(CounterRecord) == 92 && alignof(CounterRecord) == 1);

// The Preset takes bytes 0..3, so the notes begin at byte 4.
struct FastCounterRecord : NotedRecord<76, 4, 8, 29>
{
    enum : std::uint32_t { PresetOffset = 0 };

    std::int32_t Preset() const { return i32(PresetOffset); } // rising edges per pulse
    void setPreset(std::int32_t v) { setI32(PresetOffset, v); }

    void reset();
};
static_assert(sizeof(FastCounterRecord) == 76 && alignof(FastCounterRecord) == 1);

// The timer ticks have notes only.
struct TimerTickRecord : NotedRecord<72, 0, 4, 25>
{
    // Zeroes all 72 bytes, which hold only the notes.
    void reset() { raw.fill(0); }
};
static_assert(sizeof(TimerTickRecord) == 72 && alignof(TimerTickRecord) == 1);

} // namespace px3
