/*
 * Lays out the weekly and yearly alarm channel records as fixed-size raw byte blocks, with 32-bit
 * accessors at fixed offsets. Flags, times, days and date parts are read and written at those
 * offsets, and reset zeroes the whole block. The static_asserts pin each struct's size and its
 * byte alignment, so a struct maps onto exactly its stored bytes.
 */
#pragma once

// Real-time clock alarms: 8 weekly and 8 yearly alarms of 4 channels each. The
// ladder comment of an alarm is the one of its channel 1.

#include "Records.h"

namespace px3 {

// This bounds the weekday index that the day accessors accept and the length of the weekday name
// table.
inline constexpr int WeekDayCount = 7;

struct WeeklyAlarmChannelRecord : NotedRecord<124, 96, 100, 48>
{
    enum : std::uint32_t {
        LcdProgOffset = 0,
        OnEnabledOffset = 4,
        OnTimeOffset = 8,
        OffEnabledOffset = 12,
        OffTimeOffset = 16,
        // Seven 4-byte day flags start here, so the day block takes bytes 20 to 47.
        DaysOffset = 20, // Monday..Sunday, 4 bytes each
    };

    std::int32_t LcdProg() const { return i32(LcdProgOffset); }
    void setLcdProg(std::int32_t v) { setI32(LcdProgOffset, v); }
    std::int32_t OnEnabled() const { return i32(OnEnabledOffset); }
    void setOnEnabled(std::int32_t v) { setI32(OnEnabledOffset, v); }
    std::int32_t OnTime() const { return i32(OnTimeOffset); } // minutes after midnight
    void setOnTime(std::int32_t v) { setI32(OnTimeOffset, v); }
    std::int32_t OffEnabled() const { return i32(OffEnabledOffset); }
    void setOffEnabled(std::int32_t v) { setI32(OffEnabledOffset, v); }
    std::int32_t OffTime() const { return i32(OffTimeOffset); }
    void setOffTime(std::int32_t v) { setI32(OffTimeOffset, v); }
    // day: 1 Monday .. 7 Sunday.
    std::int32_t Days(int day) const { return i32(DaysOffset + 4 * slotOf(day, WeekDayCount)); }
    // The offset is DaysOffset plus four bytes for each slot that slotOf gives for the day, within
    // the count of seven.
    void setDays(int day, std::int32_t v) { setI32(DaysOffset + 4 * slotOf(day, WeekDayCount), v); }

    // This zeroes the whole raw block, so every flag, time and day reads 0 afterwards.
    void reset() { raw.fill(0); }
};
// The check breaks the build if a field or base change alters the 124-byte size or adds alignment.
static_assert(sizeof(WeeklyAlarmChannelRecord) == 124 && alignof(WeeklyAlarmChannelRecord) == 1);

struct YearlyAlarmChannelRecord : NotedRecord<104, 76, 80, 28>
{
    enum : std::uint32_t {
        LcdProgOffset = 0,
        OnDayOffset = 4,
        OnMonthOffset = 8,
        OnYearOffset = 12,
        OffDayOffset = 16,
        OffMonthOffset = 20,
        // The six date parts follow the LCD flag in 4-byte steps, so the last one ends at byte 28.
        OffYearOffset = 24,
    };

    // 0 in a date part means "any"; years are stored as year - 2008.
    std::int32_t LcdProg() const { return i32(LcdProgOffset); }
    void setLcdProg(std::int32_t v) { setI32(LcdProgOffset, v); }
    std::int32_t OnDay() const { return i32(OnDayOffset); }
    void setOnDay(std::int32_t v) { setI32(OnDayOffset, v); }
    std::int32_t OnMonth() const { return i32(OnMonthOffset); }
    void setOnMonth(std::int32_t v) { setI32(OnMonthOffset, v); }
    std::int32_t OnYear() const { return i32(OnYearOffset); }
    void setOnYear(std::int32_t v) { setI32(OnYearOffset, v); }
    std::int32_t OffDay() const { return i32(OffDayOffset); }
    void setOffDay(std::int32_t v) { setI32(OffDayOffset, v); }
    std::int32_t OffMonth() const { return i32(OffMonthOffset); }
    void setOffMonth(std::int32_t v) { setI32(OffMonthOffset, v); }
    std::int32_t OffYear() const { return i32(OffYearOffset); }
    void setOffYear(std::int32_t v) { setI32(OffYearOffset, v); }

    // After zeroing, every date part reads 0, which is the open item at the top of each editor
    // list.
    void reset() { raw.fill(0); }
};
// As for the weekly record, this ties the struct to 104 bytes with byte alignment.
static_assert(sizeof(YearlyAlarmChannelRecord) == 104 && alignof(YearlyAlarmChannelRecord) == 1);

using WeeklyAlarmRecord = WeeklyAlarmChannelRecord;
using YearlyAlarmRecord = YearlyAlarmChannelRecord;

} // namespace px3
