// The simulation's other blocks: counters, comparators, timer ticks, state
// machines and run-time screens.

#include "Simulation.h"
#include "SimulationDetail.h"

namespace px3 {

using namespace simdetail;

namespace {

// An unknown operator code gives false, so such a comparator stays off.
bool compare(std::int32_t op, std::int64_t a, std::int64_t b)
{
    switch (op) {
    case OpGreater:
        return a > b;
    case OpGreaterEqual:
        return a >= b;
    case OpEqual:
        return a == b;
    case OpNotEqual:
        return a != b;
    case OpLess:
        return a < b;
    case OpLessEqual:
        return a <= b;
    default:
        return false;
    }
}

} // namespace

// --- counters, comparators, timer ticks ---------------------------------------

void Simulation::evaluateCounter(int n)
{
    const CounterConfig &rec = m_counterConfig[n];
    CounterRun &k = m_counters[n];
    EdgeBit &out = bit(Kind::Cnt, n);
    const bool down = rec.down;
    // A down counter resets to its preset clamped into 0..CounterMax and is on at 0. An up counter
    // resets to 0 and is on once the value reaches its preset.
    const std::int32_t resetValue = down ? std::clamp(rec.preset, 0, CounterMax) : 0;
    const std::int32_t before = k.value;
    // The direction input reverses the configured direction. An up counter counts up while the
    // input is off; a down counter counts up while it is on.
    const bool up = down == (k.input[DirectionInput] != 0);
    // A count needs a rising edge of the count input and never happens on the first pass. Counting
    // saturates at CounterMax and at 0.
    if (!m_firstPass && !k.previousCount && k.input[CountInput]) {
        k.hasCounted = 1;
        if (up) {
            if (k.value < CounterMax)
                ++k.value;
        } else if (k.value > 0) {
            --k.value;
        }
    }
    // Reset is applied after counting, so a count and a reset in the same pass leave the reset
    // value.
    if (k.input[CountResetInput]) {
        k.value = resetValue;
        k.hasCounted = 0;
    }
    // This flag lets evaluateCounterComparators run again after it has been skipping quiet passes.
    if (k.value != before)
        m_counterValuesMoved = true;
    out.state = down ? k.value == 0 : k.value >= rec.preset;
    m_passChanged |= out.track();
    // Stored last, so the next pass sees this pass's count input for its edge test.
    k.previousCount = k.input[CountInput];
}

// The value a comparator operand reads, resolved once per start; an operand
// that names nothing reads a constant 0.
const std::int32_t *Simulation::counterComparatorOperand(std::int32_t type, std::int32_t number) const
{
    switch (type) {
    case CntCmpCnt:
        // Pointers into live state let each comparator read current values without looking its
        // operands up again.
        return number >= 1 && number <= CounterCount ? &m_counters[number].value : &m_zero;
    case CntCmpCntPrst:
        return number >= 1 && number <= CounterCount ? &m_counterConfig[number].preset : &m_zero;
    case CntCmpPrst:
        return number >= 1 && number <= CounterComparatorCount ? &m_counterComparatorPreset[number] : &m_zero;
    default:
        return &m_zero;
    }
}

void Simulation::evaluateCounterComparators()
{
    // They read counter values and fixed presets: with no value moved and
    // no edge left to clear, they give what they gave.
    if (m_skipQuiet && !m_firstPass && !m_counterValuesMoved && !m_counterComparatorsMoving)
        return;
    bool moving = false;
    for (int n = 1; n <= CounterComparatorCount; ++n)
        moving |= evaluateCounterComparator(n);
    m_passChanged |= moving;
    // A comparator whose output just moved must be evaluated on the next pass as well, so its edge
    // flags get cleared.
    m_counterComparatorsMoving = moving;
    m_counterValuesMoved = false;
}

bool Simulation::evaluateCounterComparator(int n)
{
    const CompareConfig &c = m_counterCompare[n];
    EdgeBit &out = bit(Kind::CntCmp, n);
    // The offset is added to operand A only.
    out.state = compare(c.op, *c.a + c.offset, *c.b);
    return out.track();
}

const std::int32_t *Simulation::analogComparatorOperand(std::int32_t type, std::int32_t number) const
{
    switch (type) {
    case AnCmpPTC:
        return number >= 1 && number <= PtcCount ? &m_ptc[static_cast<std::size_t>(number)] : &m_zero;
    case AnCmpAnIn:
        return number >= 1 && number <= AnalogInputCount ? &m_analogReading[static_cast<std::size_t>(number)] : &m_zero;
    case AnCmpPrst:
        return number >= 1 && number <= AnalogComparatorCount ? &m_analogComparatorPreset[number] : &m_zero;
    default:
        return &m_zero;
    }
}

void Simulation::evaluateAnalogComparators()
{
    // They read the analog inputs, fixed presets and their filters: with
    // none of these moved and no edge left to clear, they give what they gave.
    if (m_skipQuiet && !m_firstPass && !m_analogInputsMoved && !m_analogComparatorsMoving)
        return;
    bool moving = false;
    for (int n = 1; n <= AnalogComparatorCount; ++n)
        moving |= evaluateAnalogComparator(n);
    m_passChanged |= moving;
    m_analogComparatorsMoving = moving;
    m_analogInputsMoved = false;
}

bool Simulation::evaluateAnalogComparator(int n)
{
    const CompareConfig &c = m_analogCompare[n];
    const std::int64_t a = *c.a;
    const std::int64_t b = *c.b;
    const std::int64_t h = c.hysteresis;
    EdgeBit &raw = m_analogRaw[n];
    std::uint8_t r = raw.state; // the hysteresis operators keep the last result in their band
    switch (c.op) {
    // Example: with B 50 and H 5, the output turns on once A reaches 55 and off once A falls to
    // 50, and between the two it keeps its last value. The off test comes second, so it wins
    // whenever both hold.
    case OpPlusHys: // switches on at B + H, off at B
        if (a >= b + h)
            r = 1;
        if (a <= b)
            r = 0;
        break;
    case OpMinusHys: // switches on at B - H, off at B
        if (a <= b - h)
            r = 1;
        if (a >= b)
            r = 0;
        break;
    default:
        r = compare(c.op, a, b);
        break;
    }
    raw.state = r;
    bool changed = raw.track();
    std::int32_t &countdown = m_analogCountdown[n];
    // Each change of the raw result reloads the countdown with the on or off filter time. The
    // filtered bit takes r only while the countdown is 0, so a filter time of 0 lets it follow at
    // once.
    if (raw.rising)
        countdown = c.ftOn;
    else if (raw.falling)
        countdown = c.ftOff;
    EdgeBit &filtered = bit(Kind::AnCmp, n);
    if (countdown == 0)
        filtered.state = r;
    changed |= filtered.track();
    return changed;
}

void Simulation::evaluateTimerTicks()
{
    for (int k = 1; k <= TimerTickCount; ++k) {
        // On each rising edge of tick bit k after the first pass, the pending entry 2 + k - 1 is
        // raised and the pass is marked changed.
        if (!m_firstPass && !m_tickPrevious[k] && m_tickBit[k]) {
            m_passChanged = true;
            ++m_pending[static_cast<std::size_t>(2 + k - 1)];
        }
        m_tickPrevious[k] = m_tickBit[k];
    }
}

// --- state machines -------------------------------------------------------------------

void Simulation::enterState(int m, int state)
{
    MachineRun &r = m_machines[static_cast<std::size_t>(m)];
    const StateRecord &rec = m_work.stateMachines.state(m, state);
    r.state = state;
    // Resetting passesSinceEntry here restarts pulse outputs and the five-pass settle count that
    // the quiet skip checks.
    r.passesSinceEntry = 0;
    r.timerValue = presetTime(rec.Unit(), rec.tSet());
    const UnitTiming timing = unitTiming(rec.Unit());
    r.tickReload = timing.reload;
    r.tickCountdown = timing.reload;
    r.step = timing.step;
}

void Simulation::evaluateMachine(int m)
{
    MachineRun &r = m_machines[static_cast<std::size_t>(m)];
    const bool first = m_firstPass;
    // A machine no coil drives is disabled for good: once its first passes
    // are counted it never moves again.
    if (m_skipQuiet && !first && !m_machineDriven[static_cast<std::size_t>(m)] && r.passesSinceEntry >= 5)
        return;
    for (int i = 1; i <= MachineInputCount; ++i) {
        MachineInput &in = r.inputs[static_cast<std::size_t>(i)];
        // Input edges are worked out once per pass, before any condition reads them, and never on
        // the first pass.
        in.rising = !first && !in.previous && in.bit;
        in.falling = !first && in.previous && !in.bit;
        in.previous = in.bit;
    }

    const StateRecord &current = m_work.stateMachines.state(m, r.state);
    const auto holds = [&r](std::int32_t condition, std::int32_t status) {
        if (condition == TimerCondition)
            return r.timerValue == 0;
        if (condition < FirstInputCondition || condition > LastInputCondition)
            return false;
        // In1 is the input after SmAEn.
        const MachineInput &in
            = r.inputs[static_cast<std::size_t>(condition - FirstInputCondition + MachineEnable + 1)];
        switch (status) {
        case StatusOn:
            return in.bit != 0;
        case StatusOff:
            return in.bit == 0;
        case StatusRising:
            return in.rising != 0;
        case StatusFalling:
            return in.falling != 0;
        default:
            return false;
        }
    };
    // A next state outside 1..48 (a foreign file) is never entered: that
    // condition does not fire.
    int candidate = 0;
    if (!first && r.enabled()) {
        // C2 is tested before C1, so C1 wins when both hold. Jump then overrides both with state
        // 2.
        if (validStateNumber(current.C2Next()) && holds(current.C2Condition(), current.C2Status()))
            candidate = current.C2Next();
        if (validStateNumber(current.C1Next()) && holds(current.C1Condition(), current.C1Status()))
            candidate = current.C1Next();
        if (r.inputs[MachineJump].bit)
            candidate = 2;
    }
    // Reset goes to state 1 even on the first pass and while the machine is disabled.
    if (r.inputs[MachineReset].bit)
        candidate = 1;
    if (candidate) {
        enterState(m, candidate);
        m_passChanged = true;
    }

    const StateRecord &now = m_work.stateMachines.state(m, r.state);
    const std::int32_t kind = m == MachineA ? Kind::SmAQ : Kind::SmBQ;
    const bool enabled = r.enabled();
    for (int q = 1; q <= MachineOutputCount; ++q) {
        const std::int32_t setting = now.Q(q);
        // A disabled machine drives every output off. A pulse output is on only in the pass right
        // after the state was entered.
        const std::uint8_t v = enabled && (setting == OutputOn || (setting == OutputPulse && r.passesSinceEntry == 0));
        EdgeBit &out = bit(kind, q);
        // On the first pass the edge flags are left alone, while previous and state still take the
        // new value.
        if (!first) {
            out.rising = !out.previous && v;
            out.falling = out.previous && !v;
        }
        if (v != out.previous)
            m_passChanged = true;
        out.previous = v;
        out.state = v;
    }

    // The count stops at 5. Marking the pass changed forces another pass, which ends any pulse
    // output.
    if (!first && r.passesSinceEntry < 5) {
        ++r.passesSinceEntry;
        m_passChanged = true;
    }
}

bool Simulation::tickMachineTimer(int m)
{
    MachineRun &r = m_machines[static_cast<std::size_t>(m)];
    // The timer stands at 0, and it is held while Reset or Jump is on or the machine is disabled.
    if (r.timerValue < 1 || r.inputs[MachineReset].bit || r.inputs[MachineJump].bit || !r.enabled())
        return false;
    const StateRecord &rec = m_work.stateMachines.state(m, r.state);
    if (!pulseUnitMayAdvance(rec.Unit()))
        return false;
    // Each expiry of the reload countdown takes one step off the value. Example: reload 10, step 1
    // and value 3 give true on the 30th advancing call. Hitting 0 or below clamps the value to 0,
    // so true comes once per timing.
    if (--r.tickCountdown > 0)
        return false;
    r.tickCountdown = r.tickReload;
    r.timerValue -= r.step;
    if (r.timerValue > 0)
        return false;
    r.tickCountdown = 0;
    r.timerValue = 0;
    return true;
}

// --- run-time screens ---------------------------------------------------------------

void Simulation::restartFlashing()
{
    m_flashPhase = 1;
    m_flashCountdown = flashTicks(m_work.screenSettings.FlashOnTime());
}

void Simulation::evaluateScreen(int n)
{
    ScreenRun &s = m_screens[static_cast<std::size_t>(n)];
    CoilInputs &in = s.coils;
    // Most screens have no coil: with nothing written and nothing moving,
    // the rules below would change nothing.
    if (!in.driven() && !in.previousSet && !in.previousReset && s.active.state == s.active.previous && !s.active.rising
        && !s.active.falling)
        return;
    const bool edges = !m_firstPass;
    // No set edge is seen on the first pass.
    const bool setRising = edges && !in.previousSet && in.set;
    const auto show = [&s](std::uint8_t v) {
        s.active.state = v;
        s.shown = v;
    };
    // The rules run in order and later ones override earlier ones, so a reset rule beats a set
    // rule in the same pass.
    if (in.present[0])
        show(in.set);
    if (in.present[1] && setRising)
        show(1);
    if (in.present[2] && in.set)
        show(1);
    if (in.present[4] && setRising)
        show(1);
    if (in.present[3] && in.reset)
        show(0);
    if (in.present[5] && edges && !in.previousReset && in.reset)
        show(0);
    m_passChanged |= s.active.track();
    // A newly active screen starts on sub-screen 1 with that sub-screen's duration.
    if (s.active.rising) {
        const SubScreenRecord &first = subScreen(m_work, n, 1);
        s.subScreen = 1;
        s.secondsLeft = std::max(0, first.Duration());
        if (in.present[1]) {
            // A timed screen is held by its loops, not by its coil.
            s.loopsLeft = std::max(0, first.NumberOfLoops());
            s.active.state = 0;
        } else {
            s.loopsLeft = 0;
        }
        // Seconds timing and flashing restart only when the LCD is not on the welcome screen and
        // the shown screen's number is not above n.
        if (m_activeScreen != 0 && m_activeScreen <= n) {
            m_secondDivider = TicksPerSecond;
            restartFlashing();
        }
    }
    in.previousSet = in.set;
    in.previousReset = in.reset;
}

void Simulation::everySecond()
{
    for (int n = 0; n < ScreenCount; ++n) {
        ScreenRun &s = m_screens[static_cast<std::size_t>(n)];
        // Only screens with seconds left count down. On reaching 0 a screen moves to its next
        // sub-screen, and a missing or inactive next sub-screen wraps to 1.
        if (s.secondsLeft == 0 || --s.secondsLeft != 0)
            continue;
        int next = s.subScreen + 1;
        if (next > SubScreenCount || subScreen(m_work, n, next).Active() == 0)
            next = 1;
        s.subScreen = next;
        s.secondsLeft = std::max(0, subScreen(m_work, n, next).Duration());
        if (n == m_activeScreen)
            restartFlashing();
        if (next != 1)
            continue;
        // Back on sub-screen 1: one cycle done.
        if (n == 0 && m_activeScreen == 0)
            m_activeScreen = -1;
        // A loopsLeft of 0 never hides the screen. Otherwise the last counted cycle clears both
        // shown and active.
        if (s.loopsLeft != 0 && --s.loopsLeft == 0) {
            s.shown = 0;
            s.active.state = 0;
        }
    }
}

void Simulation::chooseScreen()
{
    m_activeScreen = chosenScreen();
}

int Simulation::chosenScreen() const
{
    // The welcome screen keeps the LCD until its first cycle ends; then the
    // highest shown screen wins, or the I/O states screen.
    if (m_activeScreen == 0)
        return 0;
    // The highest-numbered shown screen wins; -1 means none is shown.
    for (int n = ScreenCount - 1; n >= 1; --n)
        if (m_screens[static_cast<std::size_t>(n)].shown)
            return n;
    return -1;
}

} // namespace px3
