#pragma once

// Pieces the simulation's source files share; not part of its interface.

#include "Simulation.h"

#include "model/TimerRules.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace px3::simdetail {

inline constexpr std::int32_t CounterMax = 65535;

// Nothing moved since the last update: no change, no edge left to clear.
inline bool stable(const EdgeBit &b)
{
    // The four bytes at once: 0/0/0/0 or 1/1/0/0.
    std::uint32_t w;
    std::memcpy(&w, &b, sizeof w);
    return w == 0 || w == 0x0101;
}

struct UnitTiming
{
    std::int32_t reload;
    std::int32_t step;
};

// Ticks per step and what a step subtracts, per time unit. 1/100 s values
// move ten units a tick; the pulse units one per pending pulse.
inline UnitTiming unitTiming(std::int32_t unit)
{
    switch (unit) {
    case UnitHundredths:
        return {1, 10};
    case UnitMinSec:
        return {10, 1};
    case UnitHrMin:
        return {600, 1};
    case UnitHours:
        return {36000, 1};
    default:
        return {1, 1};
    }
}

inline std::int32_t saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A flash phase in ticks, saturated to the 0.2..2.0 s the editor allows (a
// foreign file may hold anything).
inline std::int32_t flashTicks(std::int32_t stored)
{
    return std::clamp(stored, 2, 20);
}

// A preset time saturated to its unit's range: a foreign file may hold a
// negative time or one no editor of the unit can enter.
inline std::int32_t presetTime(std::int32_t unit, std::int32_t value)
{
    return std::clamp(value, 0, timeUnitMaximum(unit));
}

// The offset of a counter comparator, saturated to the editor's -9999..9999.
inline std::int32_t comparatorOffset(std::int32_t stored)
{
    return std::clamp(stored, -9999, 9999);
}

// The clock at midnight of the next day.
inline void nextDay(SimClock &c)
{
    c.minuteOfDay = 0;
    if (++c.day > daysInMonth(c.year, c.month)) {
        c.day = 1;
        if (++c.month > 12) {
            c.month = 1;
            ++c.year;
        }
    }
}

// The last day the clock sliders reach; the running clock stops at its end.
inline bool lastClockDay(const SimClock &c)
{
    return c.year == 2099 && c.month == 12 && c.day == 31;
}

inline const SubScreenRecord &subScreen(const Work &w, int screen, int sub)
{
    return w.runTimeScreens[static_cast<std::size_t>(screen)][static_cast<std::size_t>(std::clamp(sub, 1, 4) - 1)];
}

} // namespace px3::simdetail
