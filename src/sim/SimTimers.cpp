// The simulation's timers: the twelve modes, the tick and the pulse units.

#include "Simulation.h"
#include "SimulationDetail.h"

namespace px3 {

using namespace simdetail;

// --- timers -------------------------------------------------------------------------

void Simulation::startTimer(int n, std::int32_t value)
{
    TimerRun &t = m_timers[n];
    t.running = 1;
    t.tickCountdown = t.tickReload;
    t.value = value;
}

void Simulation::resetTimer(int n)
{
    TimerRun &t = m_timers[n];
    bit(Kind::Tmr, n).state = 0;
    t.running = 0;
    t.tickCountdown = t.tickReload;
    t.value = m_timerConfig[n].tA;
}

void Simulation::evaluateTimer(int n)
{
    const TimerConfig &rec = m_timerConfig[n];
    TimerRun &t = m_timers[n];
    EdgeBit &tx = bit(Kind::Tmr, n);
    const std::uint8_t s = t.input[TimerStartInput];
    const std::uint8_t r = t.input[TimerResetInput];
    m_timerTouched[n] = 0;
    if (!m_firstPass) {
        t.startRising = !t.previousStart && s;
        t.startFalling = t.previousStart && !s;
        t.resetRising = !t.previousReset && r;
    }
    const std::int32_t mode = rec.mode;
    switch (mode) {
    case ModeA:
        if (!s)
            resetTimer(n);
        else if (!tx.state && !t.running)
            startTimer(n, rec.tA);
        break;
    case ModeB:
        if (t.startRising && !t.running && !tx.state)
            startTimer(n, rec.tA);
        break;
    case ModeC:
        if (t.startRising) {
            startTimer(n, rec.tA);
            tx.state = 1;
        }
        break;
    case ModeD:
        if (!tx.state && !t.running && t.startRising) {
            startTimer(n, rec.tA);
            tx.state = 1;
        }
        break;
    case ModeE:
        if (!tx.state && !t.running)
            startTimer(n, rec.tA);
        break;
    case ModeF:
        if (s) {
            resetTimer(n);
            tx.state = 1;
        }
        if (t.startFalling)
            startTimer(n, rec.tA);
        break;
    case ModeG:
        if (t.startFalling) {
            startTimer(n, rec.tA);
            tx.state = 1;
        }
        if (s)
            resetTimer(n);
        break;
    case ModeH:
        if (t.startRising || t.startFalling) {
            startTimer(n, rec.tA);
            tx.state = 1;
        }
        break;
    case ModeI:
        if (!s)
            resetTimer(n);
        else if (!t.running) {
            startTimer(n, rec.tA);
            tx.state = 1;
        }
        break;
    case ModeJ:
        if (t.startRising && !t.running) {
            startTimer(n, rec.tA);
            tx.state = 1;
        }
        break;
    case ModeK:
        if (t.startFalling && !t.running)
            startTimer(n, rec.tA);
        break;
    case ModeL:
        if (t.startRising && !t.running) {
            startTimer(n, rec.tA);
            t.savedCountdown = 0;
            t.savedValue = 0;
            t.pendingOff = 0;
        }
        if (t.startFalling) {
            if (tx.state) {
                startTimer(n, rec.tB);
            } else if (t.value <= rec.tB) {
                // The ON delay is still running: the OFF delay follows it,
                // counted from now.
                t.savedCountdown = t.tickCountdown;
                t.savedValue = t.value;
                t.pendingOff = 1;
            } else {
                resetTimer(n);
            }
        }
        break;
    default:
        break;
    }
    // RESET is tested last, so it wins within a pass; mode E has none.
    if (mode >= ModeA && mode <= ModeL && mode != ModeE && r)
        resetTimer(n);
    m_passChanged |= tx.track();
    t.startRising = 0;
    t.startFalling = 0;
    t.resetRising = 0;
    t.previousStart = s;
    t.previousReset = r;
}

bool Simulation::pulseUnitMayAdvance(std::int32_t unit) const
{
    if (unit >= UnitHundredths && unit <= UnitHours)
        return true;
    if (isPulseUnit(unit))
        return m_pending[static_cast<std::size_t>(unit - FirstPulseUnit)] != 0;
    return false; // an unknown unit never advances
}

// One step of a running timer; true when it stopped the timer, Tx then
// taking `expiredTx`.
bool Simulation::stepTimer(int n, std::uint8_t expiredTx)
{
    TimerRun &t = m_timers[n];
    if (!t.running)
        return false;
    if (t.value > 0) {
        if (!pulseUnitMayAdvance(m_timerConfig[n].unit) || t.input[TimerGateInput])
            return false;
        if (--t.tickCountdown > 0)
            return false;
        t.tickCountdown = t.tickReload;
        t.value -= t.step;
        if (t.value > 0)
            return false;
    }
    t.running = 0;
    t.tickCountdown = 0;
    t.value = 0;
    bit(Kind::Tmr, n).state = expiredTx;
    return true;
}

bool Simulation::tickTimer(int n)
{
    const TimerConfig &rec = m_timerConfig[n];
    TimerRun &t = m_timers[n];
    EdgeBit &tx = bit(Kind::Tmr, n);
    if (t.running)
        m_timerTouched[n] = 1;
    switch (rec.mode) {
    case ModeA:
    case ModeB:
    case ModeE:
        stepTimer(n, 1);
        break;
    case ModeC:
    case ModeD:
    case ModeF:
    case ModeG:
    case ModeH:
        stepTimer(n, 0);
        break;
    case ModeI:
    case ModeJ:
        if (stepTimer(n, !tx.state)) {
            // tB = 0 gives equal ON and OFF times.
            if (!tx.state && rec.tB != 0)
                startTimer(n, rec.tB);
            else
                startTimer(n, rec.tA);
        }
        break;
    case ModeK:
        if (stepTimer(n, !tx.state) && tx.state)
            startTimer(n, rec.tB);
        break;
    case ModeL:
        if (stepTimer(n, !tx.state) && tx.state && t.pendingOff) {
            startTimer(n, rec.tB);
            t.tickCountdown = saturate(static_cast<std::int64_t>(t.tickCountdown) - t.savedCountdown);
            t.value = saturate(static_cast<std::int64_t>(t.value) - t.savedValue);
        }
        break;
    default:
        break;
    }
    const bool changed = tx.track();
    if (changed)
        m_timerTouched[n] = 1;
    return changed;
}

} // namespace px3
