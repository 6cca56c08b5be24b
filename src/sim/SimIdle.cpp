// Idle skipping: the ticks in which nothing can change but what only counts
// down or repeats run at once, to the same state as ticking them one by one.
//
// A tick without a scan only counts down (timers between their steps, input
// filters, the second divider, the flash phase, the screens' durations, the
// running clock's seconds). Each countdown tells how many ticks it stays
// quiet; the fewest of them is how far a jump may go. A minute of the
// running clock runs a scan of its own; when the state is a fixed point of
// the pass and the alarms do not move at that minute, that scan changes
// nothing but the scan count, so such minutes are jumped over as well.

#include "AlarmState.h"
#include "Simulation.h"
#include "SimulationDetail.h"

#include <algorithm>

namespace px3 {

using namespace simdetail;

namespace {

constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
constexpr std::int32_t MinutesPerDay = 1440;
constexpr std::int32_t MinutesPerWeek = 7 * MinutesPerDay;
// Far beyond any run anyone waits for, so that the sums below cannot overflow.
constexpr std::int64_t MaxJump = std::int64_t(1) << 40;
// What a scan of a settled state with a clock minute in it takes: the pass
// that takes in the clock, and the one that finds nothing moved.
constexpr int ClockMinutePasses = 2;

// The clock `minutes` later; the caller keeps it before the end of 2099.
void addMinutes(SimClock &c, std::int64_t minutes)
{
    while (minutes >= MinutesPerDay - c.minuteOfDay) {
        minutes -= MinutesPerDay - c.minuteOfDay;
        nextDay(c);
    }
    c.minuteOfDay += static_cast<int>(minutes);
}

} // namespace

void Simulation::takeInWeeklyEvents()
{
    m_weeklyEventMinutes.clear();
    for (const auto &alarm : m_work.weeklyAlarms) {
        for (const WeeklyAlarmRecord &ch : alarm) {
            for (int d = 1; d <= WeekDayCount; ++d) {
                if (ch.Days(d) != 1)
                    continue;
                for (const auto &[enabled, time] :
                     {std::pair{ch.OnEnabled(), ch.OnTime()}, {ch.OffEnabled(), ch.OffTime()}}) {
                    if (enabled != 1)
                        continue;
                    // Stored times come from the file unchecked: the alarm
                    // takes them modulo the week.
                    std::int64_t e = (static_cast<std::int64_t>(d - 1) * MinutesPerDay + time) % MinutesPerWeek;
                    if (e < 0)
                        e += MinutesPerWeek;
                    m_weeklyEventMinutes.push_back(static_cast<std::int32_t>(e));
                }
            }
        }
    }
    std::ranges::sort(m_weeklyEventMinutes);
    m_weeklyEventMinutes.erase(std::unique(m_weeklyEventMinutes.begin(), m_weeklyEventMinutes.end()),
                               m_weeklyEventMinutes.end());
}

std::uint32_t Simulation::alarmMask(const SimClock &c) const
{
    const int day = weekdayOf(c.year, c.month, c.day);
    std::uint32_t mask = 0;
    for (int n = 1; n <= AlarmCount; ++n) {
        if (WeeklyAlarmState(m_work, c.minuteOfDay, day, n))
            mask |= 1U << (n - 1);
        if (YearlyAlarmState(m_work, n, c.year - 2008, c.month, c.day))
            mask |= 1U << (AlarmCount + n - 1);
    }
    return mask;
}

// How many of the running clock's next minutes (at most `limit`) leave every
// alarm as it is and keep the clock running. A weekly alarm can change only
// at a minute of the week where one of its events lies (between them every
// event recedes alike, so the latest stays the latest); a yearly one only at
// midnight. Only those minutes are looked at.
std::int64_t Simulation::quietMinutes(std::int64_t limit) const
{
    std::uint32_t now = 0;
    for (int n = 1; n <= AlarmCount; ++n) {
        if (m_bits[Kind::RTCWA][n].state)
            now |= 1U << (n - 1);
        if (m_bits[Kind::RTCYA][n].state)
            now |= 1U << (AlarmCount + n - 1);
    }
    SimClock c = m_clock;
    std::int64_t quiet = 0;
    while (quiet < limit) {
        const std::int64_t toMidnight = MinutesPerDay - c.minuteOfDay;
        std::int64_t step = toMidnight;
        if (!m_weeklyEventMinutes.empty()) {
            const std::int32_t t = (weekdayOf(c.year, c.month, c.day) - 1) * MinutesPerDay + c.minuteOfDay;
            const auto it = std::ranges::upper_bound(m_weeklyEventMinutes, t);
            const std::int64_t next
                = it != m_weeklyEventMinutes.end() ? *it : m_weeklyEventMinutes.front() + MinutesPerWeek;
            step = std::min(step, next - t);
        }
        // The minutes before the one looked at change nothing.
        if (step == toMidnight && lastClockDay(c))
            return std::min(limit, quiet + step - 1); // the clock stops at this midnight
        if (quiet + step - 1 >= limit)
            return limit;
        quiet += step - 1;
        if (step == toMidnight)
            nextDay(c);
        else
            c.minuteOfDay += static_cast<int>(step);
        if (alarmMask(c) != now)
            return quiet;
        ++quiet;
    }
    return limit;
}

// A pass over this state would change nothing: it ended without a change,
// every signal a pass tracks has no edge left, and the diagram last read
// the bytes it reads now. The blocks then see the inputs of the last pass
// again, without edges, and their rules give what they gave.
bool Simulation::settled() const
{
    if (m_scanCount == 0 || m_firstPass || m_passChanged || m_clockChanged || m_diagramStale)
        return false;
    static constexpr std::int32_t Tracked[]
        = {Kind::DIn, Kind::DQ,     Kind::Aux,    Kind::Tmr,    Kind::Cnt,   Kind::DInFlt, Kind::SmAQ,  Kind::SmBQ,
           Kind::Key, Kind::KeyFlt, Kind::CntCmp, Kind::FstCnt, Kind::AnCmp, Kind::Pswd,   Kind::RTCWA, Kind::RTCYA};
    for (const std::int32_t kind : Tracked)
        for (const EdgeBit &b : m_bits[static_cast<std::size_t>(kind)])
            if (!stable(b))
                return false;
    if (!stable(m_bits[Kind::Sys][1]))
        return false;
    for (const EdgeBit &b : m_analogRaw)
        if (!stable(b))
            return false;
    for (const ScreenRun &s : m_screens)
        if (!stable(s.active))
            return false;
    const auto *bits = reinterpret_cast<const std::uint8_t *>(m_bits.data());
    for (const std::uint16_t w : m_watchedWords) {
        const std::size_t at = 8 * static_cast<std::size_t>(w);
        const std::size_t end = std::min(at + 8, m_bitsSeen.size());
        if (!std::equal(bits + at, bits + end, m_bitsSeen.data() + at))
            return false;
    }
    return true;
}

bool Simulation::flashShown() const
{
    if (m_activeScreen < 0)
        return false;
    const int n = std::min(m_activeScreen, ScreenCount - 1);
    return subScreen(m_work, n, m_screens[static_cast<std::size_t>(n)].subScreen).BackLight() == 2;
}

std::int64_t Simulation::idleTicks(std::int64_t limit) const
{
    std::int64_t h = std::clamp<std::int64_t>(limit, 0, MaxJump);
    if (h == 0 || m_scanCount == 0)
        return 0;
    bool moving = false; // something counts down towards a change of its own
    const auto cap = [&h](std::int64_t quietTicks) { h = std::min(h, std::max<std::int64_t>(0, quietTicks)); };
    const auto countdown = [&](std::int64_t quietTicks) {
        cap(quietTicks);
        moving = true;
    };

    for (const std::int32_t p : m_pending)
        if (p > 0)
            return 0; // spent one a tick, and pulse-unit timers step on them
    if (m_powerOnCountdown > 0)
        countdown(m_powerOnCountdown - 1);
    for (int n = 1; n <= PasswordFlagCount; ++n)
        if (m_passwordCountdown[n] > 0)
            countdown(m_passwordCountdown[n] - 1);
    // Filters count hundredths, ten a tick, and end in the tick that takes them to 0.
    for (int n = 1; n <= DiscreteInputCount; ++n)
        if (m_inputCountdown[n] > 0)
            countdown((m_inputCountdown[n] - 1) / 10);
    for (int n = 1; n <= KeyCount; ++n)
        if (m_keyCountdown[n] > 0)
            countdown((m_keyCountdown[n] - 1) / 10);
    for (int n = 1; n <= AnalogComparatorCount; ++n)
        if (m_analogCountdown[n] > 0)
            countdown(m_analogCountdown[n] - 1);
    for (int m = 0; m < StateMachineCount; ++m) {
        const MachineRun &r = m_machines[static_cast<std::size_t>(m)];
        if (r.timerValue >= 1 && !r.inputs[MachineReset].bit && !r.inputs[MachineJump].bit && r.enabled()
            && pulseUnitMayAdvance(m_work.stateMachines.state(m, r.state).Unit()))
            countdown(r.tickCountdown - 1);
    }
    for (int n = 1; n <= TimerCount; ++n) {
        const TimerRun &t = m_timers[n];
        if (!stable(m_bits[Kind::Tmr][n]))
            return 0; // the tick's update of Tx is a change
        if (!t.running)
            continue;
        if (t.value <= 0)
            return 0; // stops in the next tick
        if (pulseUnitMayAdvance(m_timerConfig[n].unit) && !t.input[TimerGateInput])
            countdown(t.tickCountdown - 1);
    }
    if (chosenScreen() != m_activeScreen)
        return 0; // the next tick shows another screen
    if (flashShown())
        cap(m_flashCountdown - 1);
    // A sub-screen of the shown screen moving on, or a timed screen ending
    // its loops, is seen; the other screens only cycle, worked out in a jump.
    for (int n = 0; n < ScreenCount; ++n) {
        const ScreenRun &s = m_screens[static_cast<std::size_t>(n)];
        if (s.secondsLeft > 0 && (n == m_activeScreen || s.loopsLeft != 0))
            cap(m_secondDivider + std::int64_t(TicksPerSecond) * (s.secondsLeft - 1) - 1);
    }
    if (m_clockRunning) {
        const std::int64_t first = TicksPerMinute - m_clockTicks; // the tick of the next minute
        std::int64_t minutes = 0;
        if (!moving && h >= first && m_lastScanPasses == ClockMinutePasses && settled())
            minutes = quietMinutes((h - first) / TicksPerMinute + 1);
        cap(first + TicksPerMinute * minutes - 1);
    }
    return h;
}

std::int64_t Simulation::advance(std::int64_t maxTicks)
{
    if (maxTicks <= 0)
        return 0;
    const std::int64_t idle = m_skipIdle ? idleTicks(maxTicks) : 0;
    if (idle > 0) {
        skipTicks(idle);
        return idle;
    }
    Timer1Timer();
    return 1;
}

void Simulation::skipFlashing(std::int64_t ticks)
{
    const std::int64_t cycle
        = flashTicks(m_work.screenSettings.FlashOnTime()) + flashTicks(m_work.screenSettings.FlashOffTime());
    bool reduced = false;
    while (ticks > 0) {
        const std::int64_t left = std::max<std::int32_t>(1, m_flashCountdown);
        if (ticks < left) {
            m_flashCountdown = static_cast<std::int32_t>(left - ticks);
            return;
        }
        ticks -= left;
        m_flashPhase ^= 1;
        m_flashCountdown
            = flashTicks(m_flashPhase ? m_work.screenSettings.FlashOnTime() : m_work.screenSettings.FlashOffTime());
        if (!reduced) {
            ticks %= cycle; // at the start of a phase: whole cycles come back here
            reduced = true;
        }
    }
}

void Simulation::skipScreenSeconds(int n, std::int64_t seconds)
{
    ScreenRun &s = m_screens[static_cast<std::size_t>(n)];
    // The seconds of one round from sub-screen 1 back to it; 0 when a
    // sub-screen without duration ends the cycling on the way.
    const auto round = [this, n] {
        std::int64_t total = 0;
        int sub = 1;
        do {
            const std::int32_t d = subScreen(m_work, n, sub).Duration();
            if (d <= 0)
                return std::int64_t(0);
            total += d;
            ++sub;
            if (sub > SubScreenCount || subScreen(m_work, n, sub).Active() == 0)
                sub = 1;
        } while (sub != 1);
        return total;
    };
    bool reduced = false;
    while (seconds > 0 && s.secondsLeft > 0) {
        if (seconds < s.secondsLeft) {
            s.secondsLeft = static_cast<std::int32_t>(s.secondsLeft - seconds);
            return;
        }
        seconds -= s.secondsLeft;
        int next = s.subScreen + 1;
        if (next > SubScreenCount || subScreen(m_work, n, next).Active() == 0)
            next = 1;
        s.subScreen = next;
        s.secondsLeft = std::max(0, subScreen(m_work, n, next).Duration());
        if (next == 1 && !reduced) {
            if (const std::int64_t r = round(); r > 0)
                seconds %= r;
            reduced = true;
        }
    }
}

void Simulation::skipTicks(std::int64_t ticks)
{
    m_ticks += ticks;
    for (int m = 0; m < StateMachineCount; ++m) {
        MachineRun &r = m_machines[static_cast<std::size_t>(m)];
        if (r.timerValue >= 1 && !r.inputs[MachineReset].bit && !r.inputs[MachineJump].bit && r.enabled()
            && pulseUnitMayAdvance(m_work.stateMachines.state(m, r.state).Unit()))
            r.tickCountdown = saturate(r.tickCountdown - ticks);
    }
    for (int n = 1; n <= TimerCount; ++n) {
        TimerRun &t = m_timers[n];
        if (!t.running)
            continue;
        m_timerTouched[n] = 1;
        if (pulseUnitMayAdvance(m_timerConfig[n].unit) && !t.input[TimerGateInput])
            t.tickCountdown = saturate(t.tickCountdown - ticks);
    }
    // No jump reaches the end of a countdown: they only go down.
    for (int n = 1; n <= DiscreteInputCount; ++n)
        if (m_inputCountdown[n] > 0)
            m_inputCountdown[n] = static_cast<std::uint8_t>(m_inputCountdown[n] - 10 * ticks);
    for (int n = 1; n <= KeyCount; ++n)
        if (m_keyCountdown[n] > 0)
            m_keyCountdown[n] = static_cast<std::uint8_t>(m_keyCountdown[n] - 10 * ticks);
    for (int n = 1; n <= AnalogComparatorCount; ++n)
        if (m_analogCountdown[n] > 0)
            m_analogCountdown[n] = saturate(m_analogCountdown[n] - ticks);
    for (int n = 1; n <= PasswordFlagCount; ++n)
        if (m_passwordCountdown[n] > 0)
            m_passwordCountdown[n] = saturate(m_passwordCountdown[n] - ticks);
    if (m_powerOnCountdown > 0)
        m_powerOnCountdown = saturate(m_powerOnCountdown - ticks);

    skipFlashing(ticks);

    // The second divider: everySecond runs in the tick that takes it to 0.
    std::int64_t seconds = 0;
    if (ticks >= m_secondDivider) {
        seconds = 1 + (ticks - m_secondDivider) / TicksPerSecond;
        m_secondDivider = static_cast<std::int32_t>(TicksPerSecond - (ticks - m_secondDivider) % TicksPerSecond);
    } else {
        m_secondDivider = static_cast<std::int32_t>(m_secondDivider - ticks);
    }
    if (seconds > 0) {
        for (int n = 0; n < ScreenCount; ++n) {
            ScreenRun &s = m_screens[static_cast<std::size_t>(n)];
            if (s.secondsLeft == 0)
                continue;
            if (n == m_activeScreen || s.loopsLeft != 0)
                s.secondsLeft = saturate(s.secondsLeft - seconds); // stays above 0
            else
                skipScreenSeconds(n, seconds);
        }
    }

    bool scanned = false;
    if (m_clockRunning) {
        const std::int64_t total = m_clockTicks + ticks;
        const std::int64_t minutes = total / TicksPerMinute;
        m_clockTicks = static_cast<std::int32_t>(total % TicksPerMinute);
        if (minutes > 0) {
            // Each of these minutes ran a scan that found only the clock moved.
            addMinutes(m_clock, minutes);
            m_scanCount += minutes;
            m_lastScanPasses = ClockMinutePasses;
            scanned = true;
        }
    }
    if (scanned && m_scanObserver)
        m_scanObserver();
}

} // namespace px3
