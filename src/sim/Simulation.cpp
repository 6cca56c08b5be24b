/*
 * Simulates a ladder-logic controller over a table of edge-tracked bits, m_bits, with one row per
 * operand kind. A scan runs passes until one changes nothing, up to MaxScanPasses. Each pass
 * filters the inputs, works the contact columns left to right into m_power, drives coils from the
 * last column and then updates outputs, timers, counters, comparators, screens and state machines.
 * Timer1Timer advances time-based state on each tick and scans only if something moved, and the
 * press/click/set methods change a raw bit and scan at once. compileDiagram must run before the
 * first pass, because the diagram is read through precompiled per-column tables and a reader index
 * that lets a pass re-evaluate only the line groups whose bytes moved.
 */
#include "Simulation.h"

#include "AlarmState.h"
#include "SimulationDetail.h"

#include "model/Assert.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace px3 {

// bitOffset multiplies by four and the diagram reads EdgeBit fields as raw bytes of m_bits, so the
// struct must be exactly four bytes.
static_assert(sizeof(EdgeBit) == 4);

using namespace simdetail;

namespace {

constexpr int ConstantKind = Kind::Empty; // row of m_bits holding the constant bytes
// Slots in the constant row: slot 0 stays 0 and slot 1 is set to 1 by InitializeSimulation, so a
// cell reading either one gets a fixed level.
constexpr int ZeroSlot = 0;
constexpr int OneSlot = 1;
// Upper bound on the analog comparator filter ticks taken from the work; negative values clamp to
// 0.
constexpr std::int32_t MaxFilterTicks = 250;

// Byte positions of the fields inside one four-byte EdgeBit; byte 1 is not read by the diagram.
enum Field { StateField = 0, RisingField = 2, FallingField = 3 };

std::uint16_t bitOffset(int kind, int number, int field)
{
    // Each kind row holds MaxOperandNumber + 1 bits, slot 0 included. For example, kind 2, number
    // 3, RisingField gives ((2 * (MaxOperandNumber + 1)) + 3) * 4 + 2.
    return static_cast<std::uint16_t>((kind * (MaxOperandNumber + 1) + number) * 4 + field);
}

// Counts the filter down by one tick; true when it just ran out.
template <typename T> bool countDown(T &countdown, T perTick)
{
    // With perTick 10, a countdown of 25 goes to 15, then 5, both returning false; the next tick
    // sets it to 0 and returns true, and from then on it returns false.
    if (countdown > perTick) {
        countdown = static_cast<T>(countdown - perTick);
        return false;
    }
    if (countdown > 0) {
        countdown = 0;
        return true;
    }
    return false;
}

// Raw bit, filter, filtered bit of a discrete input or key. The filter holds
// the filtered bit while it runs; a difference keeps the scan going.
[[gnu::always_inline]] inline bool filterInput(EdgeBit &raw, EdgeBit &filtered, std::uint8_t &countdown,
                                               std::uint8_t ftOn, std::uint8_t ftOff, bool skipQuiet)
{
    // A quiet input, with raw and filtered equal and neither moving, is left alone so its filter
    // countdown is not touched.
    if (skipQuiet && stable(raw) && stable(filtered) && raw.state == filtered.state)
        return false;
    // An edge on the raw bit reloads the filter, with ftOn on a rise and ftOff on a fall. The
    // filtered bit follows only once the countdown has reached 0, and Timer1Timer is what brings
    // it there.
    bool changed = raw.track();
    if (raw.rising)
        countdown = ftOn;
    else if (raw.falling)
        countdown = ftOff;
    // A filter time of 0 makes the filtered bit follow the raw bit in the same pass.
    if (countdown == 0)
        filtered.state = raw.state;
    if (raw.state != filtered.state)
        changed = true;
    return filtered.track() || changed;
}

// Reads eight bytes in native byte order; memcpy allows any alignment.
std::uint64_t word(const std::uint8_t *p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

} // namespace

// Returns 1 to 7 with Sunday as 7. The month is clamped but the day is not. January and February
// count as months of the previous year.
int weekdayOf(int year, int month, int day)
{
    static constexpr int Offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    month = std::clamp(month, 1, 12);
    if (month < 3)
        --year;
    // For 2024-01-01 the year becomes 2023 and the sum is 2023 + 505 - 20 + 5 + 0 + 0 + 1 = 2514,
    // which leaves 1 after dividing by 7, so the result is 1 (Monday).
    const int w = (year + year / 4 - year / 100 + year / 400 + Offsets[month - 1] + day) % 7; // 0 Sunday
    return w == 0 ? 7 : w;
}

int daysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February is checked before the clamp and has 29 days whenever the year is divisible by four;
    // setClock keeps years within 2009 to 2099.
    if (month == 2)
        return year % 4 == 0 ? 29 : 28;
    return Days[std::clamp(month, 1, 12) - 1];
}

// All run state comes from the work's tables, so constructing a Simulation leaves it ready for
// start or a first scan.
Simulation::Simulation(const Work &work) : m_work(work)
{
    InitializeSimulation();
}

// --- lifecycle ------------------------------------------------------------------

void Simulation::InitializeSimulation()
{
    // Clearing m_bits zeroes every operand, the constant row included, so the constant 1 must be
    // written after this.
    m_bits = {};
    m_bits[ConstantKind][OneSlot].state = 1;

    m_inputCountdown = {};
    m_keyCountdown = {};
    m_outputCoils = {};
    m_auxCoils = {};
    m_counters = {};
    m_analogRaw = {};
    m_analogCountdown = {};
    m_pending = {};
    m_tickBit = {};
    m_tickPrevious = {};
    m_passwordCountdown = {};
    m_power = {};
    // Column 0 of m_power is the left rail, with power on every line. Column c reads column c - 1,
    // so this row feeds the first contact column.
    m_power[0].fill(1);
    m_operandState = {};
    // Slot 0 is unused; both PTC sensors start at 25 degrees.
    m_ptc = {0, 25, 25};
    // The positions must be set before takeInTables, because takeInTables computes each analog
    // reading from them through updateReading.
    m_analogPosition.fill(10);
    // Fills the per-number configuration that the timer, counter and comparator setup below reads,
    // so it must come first.
    takeInTables();

    // Each timer starts at its tA preset with the tick reload and step of its unit, counting a
    // full reload before its first step.
    for (int n = 1; n <= TimerCount; ++n) {
        TimerRun &t = m_timers[n];
        t = TimerRun{};
        const UnitTiming timing = unitTiming(m_timerConfig[n].unit);
        t.tickReload = timing.reload;
        t.step = timing.step;
        t.tickCountdown = timing.reload;
        t.value = m_timerConfig[n].tA;
    }
    // A down counter starts at its preset, clamped to 0..CounterMax, and an up counter starts at
    // 0. counterQuiet uses the same values as the reset value.
    for (int n = 1; n <= CounterCount; ++n)
        if (m_counterConfig[n].down)
            m_counters[n].value = std::clamp(m_counterConfig[n].preset, 0, CounterMax);
    // A negative fast counter preset is taken as 0; pressInput reloads with the same rule.
    for (int f = 1; f <= FastCounterCount; ++f)
        m_fastCountdown[f] = std::max(0, m_work.fastCounters[f - 1].Preset());
    for (int n = 1; n <= ConfigurationFlagCount; ++n)
        bit(Kind::CfgFlg, n).state = m_work.configurationFlags[n - 1].Value() == 1;

    m_screens = {};
    // Screen 0 is shown first, on its sub-screen 1, for that sub-screen's duration and one loop.
    ScreenRun &welcome = m_screens[0];
    welcome.shown = 1;
    welcome.subScreen = 1;
    welcome.secondsLeft = std::max(0, subScreen(m_work, 0, 1).Duration());
    welcome.loopsLeft = 1;
    m_activeScreen = 0;
    m_secondDivider = TicksPerSecond;
    restartFlashing();

    // Each state machine starts in state 1 through enterState, after its run state is cleared.
    for (int m = 0; m < StateMachineCount; ++m) {
        m_machines[m] = MachineRun{};
        enterState(m, 1);
    }

    // The alarms follow the clock from the first pass on, not only after
    // the first move of a clock slider.
    m_clockChanged = true;
    m_clockTicks = 0;

    // The power-on bit Sys 1 is held at 1, with its previous level also 1, until
    // m_powerOnCountdown reaches 0. While it is 1, evaluateDiagram disables edge contacts.
    m_powerOnCountdown = PowerOnResetTicks;
    EdgeBit &por = bit(Kind::Sys, 1);
    por.state = 1;
    por.previous = 1;

    // Every touched, stale and moved flag starts set, so the first pass evaluates every timer,
    // comparator and the whole diagram rather than taking any quiet shortcut.
    m_timerTouched.fill(1);
    m_diagramStale = true;
    m_counterValuesMoved = true;
    m_counterComparatorsMoving = true;
    m_analogInputsMoved = true;
    m_analogComparatorsMoving = true;
    m_firstPass = 1;
    m_edgeEnable = 0;
    m_passChanged = false;
    m_ticks = 0;
    m_scanCount = 0;
    m_lastScanPasses = 0;

    // Compiled last: compileDiagram stores pointers into m_timers, m_counters, m_screens and the
    // machines and sets the present flags of coil inputs, so those must already be reset.
    compileDiagram();
}

// Resets all run state from the work and scans once, so the first outputs appear without waiting
// for a tick.
void Simulation::start()
{
    InitializeSimulation();
    PerformSimulation();
}

// Copies the per-number settings out of the work. The records are 0-based and the run arrays are
// 1-based with slot 0 unused, hence every n - 1.
void Simulation::takeInTables()
{
    for (int n = 1; n <= TimerCount; ++n) {
        const TimerRecord &rec = m_work.timers[n - 1];
        // Timer presets go through presetTime with the timer's unit, so tA and tB are stored in
        // the form the timer evaluation counts in.
        m_timerConfig[n] = {rec.Function(), rec.Unit(), presetTime(rec.Unit(), rec.tA()),
                            presetTime(rec.Unit(), rec.tB())};
    }
    for (int n = 1; n <= CounterCount; ++n)
        m_counterConfig[n] = {m_work.counters[n - 1].Type() == 1, m_work.counters[n - 1].Preset()};
    for (int n = 1; n <= CounterComparatorCount; ++n)
        m_counterComparatorPreset[n] = m_work.counterComparators[n - 1].Preset();
    for (int n = 1; n <= AnalogComparatorCount; ++n)
        m_analogComparatorPreset[n] = m_work.analogComparators[n - 1].Preset();
    for (int n = 1; n <= AnalogInputCount; ++n)
        updateReading(n);
    for (int n = 1; n <= CounterComparatorCount; ++n) {
        const CounterComparatorRecord &rec = m_work.counterComparators[n - 1];
        CompareConfig &c = m_counterCompare[n];
        c = {};
        c.a = counterComparatorOperand(rec.ParameterA(), rec.ParamANo());
        c.b = counterComparatorOperand(rec.ParameterB(), rec.ParamBNo());
        c.offset = comparatorOffset(rec.Offset());
        c.op = rec.Operator();
    }
    for (int n = 1; n <= AnalogComparatorCount; ++n) {
        const AnalogComparatorRecord &rec = m_work.analogComparators[n - 1];
        CompareConfig &c = m_analogCompare[n];
        c = {};
        c.a = analogComparatorOperand(rec.ParameterA(), rec.ParamANo());
        c.b = analogComparatorOperand(rec.ParameterB(), rec.ParamBNo());
        const std::int32_t hys = rec.AnCmpHysNo();
        // The hysteresis comes from the record of the comparator named by AnCmpHysNo, not from
        // this one. A number outside 1..AnalogComparatorCount gives no hysteresis.
        c.hysteresis = hys >= 1 && hys <= AnalogComparatorCount ? m_work.analogComparators[hys - 1].Hysteresis() : 0;
        c.op = rec.Operator();
        // Filter ticks are clamped to 0..MaxFilterTicks; Timer1Timer counts the analog filter down
        // by one per tick.
        c.ftOn = std::clamp(rec.FtON(), 0, MaxFilterTicks);
        c.ftOff = std::clamp(rec.FtOFF(), 0, MaxFilterTicks);
    }
    for (int n = 1; n <= DiscreteInputCount; ++n) {
        m_inputFtOn[n] = m_work.discreteInputs[n - 1].FtON();
        m_inputFtOff[n] = m_work.discreteInputs[n - 1].FtOFF();
    }
    for (int n = 1; n <= KeyCount; ++n) {
        m_keyFtOn[n] = m_work.keys[n - 1].FtON();
        m_keyFtOff[n] = m_work.keys[n - 1].FtOFF();
    }
    takeInWeeklyEvents();
}

// Splits the lines into groups that no vertical link crosses and builds, for each byte of m_bits,
// the list of groups that read it. evaluateDiagram uses this to re-evaluate only groups whose
// inputs moved.
void Simulation::compileLineGroups()
{
    m_groups.clear();
    for (int i = 0; i < MaxLadderLines; ++i) {
        // Line i joins the group above when any column has a down link from line i - 1 or an up
        // link from line i. For example, a down link at index 3 in any column puts indices 3 and 4
        // in one group.
        const bool joined = i > 0 && std::ranges::any_of(m_columns, [i](const ColumnOps &ops) {
                                return ops.down[static_cast<std::size_t>(i - 1)] || ops.up[static_cast<std::size_t>(i)];
                            });
        if (joined)
            m_groups.back().last = static_cast<std::uint16_t>(i);
        else
            m_groups.push_back({static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i)});
    }
    // groupOf maps each line index to its group, for building the reader lists.
    std::array<std::uint16_t, MaxLadderLines> groupOf{};
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        for (int i = m_groups[g].first; i <= m_groups[g].last; ++i)
            groupOf[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(g);

    // Readers by byte, as compressed rows; the constant bytes have none.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> reads; // (offset, group)
    for (const ColumnOps &ops : m_columns)
        for (std::size_t i = 0; i < MaxLadderLines; ++i)
            if (ops.offset[i] >= bitOffset(ConstantKind + 1, 0, 0))
                reads.emplace_back(ops.offset[i], groupOf[i]);
    std::ranges::sort(reads);
    // A group reading the same byte in several cells is listed once per byte.
    reads.erase(std::unique(reads.begin(), reads.end()), reads.end());
    // Builds a compressed index: after the prefix sum, the readers of byte b are
    // m_readers[m_readersStart[b]] up to m_readersStart[b + 1]. Counting at offset + 1 and then
    // summing gives those start positions. Because reads is sorted by offset, pushing groups in
    // order lines them up with it.
    m_readersStart.assign(m_bitsSeen.size() + 1, 0);
    m_readers.clear();
    for (const auto &[offset, group] : reads) {
        ++m_readersStart[offset + 1u];
        m_readers.push_back(group);
    }
    // Example: if only byte 5 has two readers, the counts put 2 at index 6, and the running sum
    // then gives start[5] = 0 and start[6] = 2.
    for (std::size_t b = 1; b < m_readersStart.size(); ++b)
        m_readersStart[b] += m_readersStart[b - 1];
    // Each 8-byte word holding at least one read byte is listed once, in ascending order, because
    // reads is sorted.
    m_watchedWords.clear();
    for (const auto &[offset, group] : reads)
        if (m_watchedWords.empty() || m_watchedWords.back() != offset / 8)
            m_watchedWords.push_back(static_cast<std::uint16_t>(offset / 8));
    m_groupDirty.assign(m_groups.size(), 0);
    m_dirtyGroups.clear();
    // The next pass evaluates the whole diagram and takes a fresh snapshot, since the old snapshot
    // does not match the new reader lists.
    m_diagramStale = true;
}

// Translates the ladder into per-cell byte offsets and masks, link lists for each column and coil
// write targets, so that evaluating a pass only indexes arrays.
void Simulation::compileDiagram()
{
    const LadderDiagram &d = m_work.ladder;
    for (int c = 1; c <= ContactColumns; ++c) {
        ColumnOps &ops = m_columns[static_cast<std::size_t>(c - 1)];
        auto &down = m_downLinks[static_cast<std::size_t>(c - 1)];
        auto &up = m_upLinks[static_cast<std::size_t>(c - 1)];
        down.clear();
        up.clear();
        for (int n = 1; n <= MaxLadderLines; ++n) {
            const ContactCell &cell = d.contact(c, n);
            const std::size_t i = static_cast<std::size_t>(n - 1);
            // By default a cell reads the constant 0 and blocks power; this covers empty cells,
            // invalid operands and unknown modes.
            std::uint16_t offset = bitOffset(ConstantKind, ZeroSlot, StateField);
            std::uint8_t levelMask = 1;
            std::uint8_t invert = 0;
            std::uint8_t inverter = 0;
            if (cell.kind == Kind::Link) {
                // A link cell reads the constant 1 and passes whatever power is on its left.
                offset = bitOffset(ConstantKind, OneSlot, StateField);
            } else if (cell.kind == Kind::Inverter) {
                // An Inverter reads the constant 0, so its output is made only by the inverter
                // term: power exactly when its left has none.
                inverter = 1;
            } else if (cell.kind != Kind::Empty && validContactOperand(cell.kind, cell.number)) {
                switch (cell.mode) {
                case NormallyOpen:
                    offset = bitOffset(cell.kind, cell.number, StateField);
                    break;
                case NormallyClosed:
                    offset = bitOffset(cell.kind, cell.number, StateField);
                    invert = 1;
                    break;
                // Edge contacts read the rising or falling byte with levelMask 0, so they conduct
                // only while edges are enabled; a level contact's mask of 1 keeps it readable
                // always.
                case RisingEdge:
                    offset = bitOffset(cell.kind, cell.number, RisingField);
                    levelMask = 0;
                    break;
                case FallingEdge:
                    offset = bitOffset(cell.kind, cell.number, FallingField);
                    levelMask = 0;
                    break;
                default: // an unknown mode reads 0
                    break;
                }
            }
            ops.offset[i] = offset;
            ops.levelMask[i] = levelMask;
            ops.invert[i] = invert;
            ops.inverter[i] = inverter;
            const LinkArms arms = linkArms(d.link(c, n));
            // The first line takes no up arm and the last no down arm, so propagation never leaves
            // the line range.
            ops.down[i] = n < MaxLadderLines && arms.down;
            ops.up[i] = n > 1 && arms.up;
        }
        // Down links are listed top to bottom so that power can run several lines down in one
        // sweep. For example, with down links at indices 0 and 1, power on index 0 reaches 1 and
        // then 2.
        for (int n = 1; n < MaxLadderLines; ++n)
            if (linkArms(d.link(c, n)).down)
                down.push_back(static_cast<std::uint16_t>(n - 1));
        // Up links are listed bottom to top for the same reason in the other direction.
        for (int n = MaxLadderLines; n > 1; --n)
            if (linkArms(d.link(c, n)).up)
                up.push_back(static_cast<std::uint16_t>(n - 1));
    }

    compileLineGroups();
    m_copyCoils.clear();
    m_orCoils.clear();
    m_drivenScreens.clear();
    m_machineDriven = {};
    for (int n = 1; n <= MaxLadderLines; ++n) {
        const CoilCell &cell = d.coil(n);
        // op.line is the 0-based line whose power in the last column the coil takes.
        CoilOp op{nullptr, static_cast<std::uint16_t>(n - 1)};
        std::uint8_t *present = nullptr;
        bool accumulate = false;
        if (validCoilOperand(cell.kind, cell.number)) {
            const int t = cell.coilType;
            CoilInputs *outputs = nullptr;
            switch (cell.kind) {
            case Kind::DQ:
                outputs = &m_outputCoils[cell.number];
                break;
            case Kind::Aux:
                outputs = &m_auxCoils[cell.number];
                break;
            case Kind::Scr:
                outputs = &m_screens[cell.number].coils;
                break;
            case Kind::Tmr:
                // Timer and counter coils write one of three inputs chosen by coil type; any other
                // type leaves target null and the coil is dropped. These inputs are ORed, because
                // several coils may drive one input.
                if (t >= 0 && t < 3)
                    op.target = &m_timers[cell.number].input[t];
                accumulate = true;
                break;
            case Kind::Cnt:
                if (t >= 0 && t < 3)
                    op.target = &m_counters[cell.number].input[t];
                accumulate = true;
                break;
            case Kind::SmAIn:
            case Kind::SmBIn:
                op.target = &m_machines[cell.kind == Kind::SmAIn ? MachineA : MachineB].inputs[cell.number].bit;
                m_machineDriven[cell.kind == Kind::SmAIn ? MachineA : MachineB] = true;
                break;
            case Kind::TmrTick:
                op.target = &m_tickBit[cell.number];
                break;
            default:
                break;
            }
            // Outputs, auxiliaries and screens take coil types 0 to 5. Types 3 and 5 write the
            // reset input and the others the set input, and present records which types exist for
            // updateOutput.
            if (outputs && t >= 0 && t < 6) {
                present = &outputs->present[t];
                op.target = (t == 3 || t == 5) ? &outputs->reset : &outputs->set;
            }
        }
        // Coils with an invalid operand or coil type are left out of both lists.
        if (!op.target)
            continue; // drives nothing
        // Which coil types an operand has never changes while simulating.
        if (present)
            *present = 1;
        // Each screen with at least one valid coil is listed once, sorted; pass evaluates only
        // these when skipping quiet work.
        if (cell.kind == Kind::Scr && present
            && std::ranges::find(m_drivenScreens, cell.number) == m_drivenScreens.end())
            m_drivenScreens.push_back(cell.number);
        (accumulate ? m_orCoils : m_copyCoils).push_back(op);
    }
    std::ranges::sort(m_drivenScreens);
}

// --- the scan ---------------------------------------------------------------------

void Simulation::PerformSimulation()
{
    // The passes repeat while one reports a change, so effects settle within a single scan, for
    // example a coil feeding a contact on an earlier line. MaxScanPasses stops a diagram that
    // keeps toggling.
    int passes = 0;
    do {
        m_passChanged = false;
        pass();
        ++passes;
    } while (m_passChanged && passes < MaxScanPasses);
    m_lastScanPasses = passes;
    ++m_scanCount;
    if (m_scanObserver)
        m_scanObserver();
}

// Without an edge of START or RESET, the mode rules only repeat what they
// did in the last pass (the rules without edges give what they gave, also
// after an edge), unless the tick moved the timer since.
[[gnu::always_inline]] inline bool Simulation::timerQuiet(int n) const
{
    const TimerRun &t = m_timers[n];
    // m_timerTouched is set on the first pass and whenever the tick moves a timer, so a quiet
    // check never hides a tick.
    return m_skipQuiet && !m_firstPass && !m_timerTouched[n] && t.input[TimerStartInput] == t.previousStart
           && t.input[TimerResetInput] == t.previousReset && stable(m_bits[Kind::Tmr][n]);
}

// No counting edge and no reset left to do: the value, and so the output,
// stay what they are.
[[gnu::always_inline]] inline bool Simulation::counterQuiet(int n) const
{
    const CounterRun &k = m_counters[n];
    if (!m_skipQuiet || m_firstPass || k.input[CountInput] != k.previousCount || !stable(m_bits[Kind::Cnt][n]))
        return false;
    // With the reset held, the counter is quiet only if it has not counted and already sits at its
    // reset value. For example, a down counter with preset 5 must be at 5, and an up counter at 0.
    if (!k.input[CountResetInput])
        return true;
    const CounterConfig &c = m_counterConfig[n];
    return !k.hasCounted && k.value == (c.down ? std::clamp(c.preset, 0, CounterMax) : 0);
}

void Simulation::pass()
{
    // Setting m_passChanged forces at least one more pass, so contacts reading the new alarm bits
    // are seen after those bits have been tracked in scanInputs.
    if (m_clockChanged) {
        m_clockChanged = false;
        m_passChanged = true;
        recomputeAlarms();
    }
    // The order is fixed: inputs, then the diagram from them, then coils from its last column,
    // then the outputs, timers, counters and other operands that the coils feed. Their new bits
    // are read by the diagram only in the next pass.
    scanInputs();
    clearCoilInputs();
    evaluateDiagram();
    driveCoils();
    // Outputs and auxiliaries update right after the coils, so later steps in this pass already
    // see their new levels.
    for (int n = 1; n <= DiscreteOutputCount; ++n)
        updateOutput(m_outputCoils[n], bit(Kind::DQ, n));
    for (int n = 1; n <= AuxiliaryCount; ++n)
        updateOutput(m_auxCoils[n], bit(Kind::Aux, n));
    for (int n = 1; n <= TimerCount; ++n)
        if (!timerQuiet(n))
            evaluateTimer(n);
    for (int n = 1; n <= CounterCount; ++n)
        if (!counterQuiet(n))
            evaluateCounter(n);
    evaluateCounterComparators();
    evaluateAnalogComparators();
    // When not skipping, every screen from 1 up is evaluated; screen 0 is not in that loop.
    if (m_skipQuiet) {
        for (const int n : m_drivenScreens) // a screen without coils never moves
            evaluateScreen(n);
    } else {
        for (int n = 1; n < ScreenCount; ++n)
            evaluateScreen(n);
    }
    evaluateMachine(MachineA);
    evaluateMachine(MachineB);
    evaluateTimerTicks();

    EdgeBit &por = bit(Kind::Sys, 1);
    // The power-on bit drops only after Timer1Timer has counted m_powerOnCountdown down to 0, and
    // tracking it reports the change so another pass follows.
    if (m_powerOnCountdown == 0)
        por.state = 0;
    m_passChanged |= por.track();

    // A fast counter pulse lasts one pass.
    for (int f = 1; f <= FastCounterCount; ++f)
        bit(Kind::FstCnt, f).state = 0;
    // From here on, updateOutput accepts edges and the quiet shortcuts may apply.
    m_firstPass = 0;
}

void Simulation::scanInputs()
{
    // Each call both filters and reports a change, so an edge or a pending filter difference on
    // any input makes the scan take another pass.
    for (int n = 1; n <= DiscreteInputCount; ++n)
        m_passChanged |= filterInput(bit(Kind::DIn, n), bit(Kind::DInFlt, n), m_inputCountdown[n], m_inputFtOn[n],
                                     m_inputFtOff[n], m_skipQuiet);
    for (int n = 1; n <= KeyCount; ++n)
        m_passChanged |= filterInput(bit(Kind::Key, n), bit(Kind::KeyFlt, n), m_keyCountdown[n], m_keyFtOn[n],
                                     m_keyFtOff[n], m_skipQuiet);
    for (int f = 1; f <= FastCounterCount; ++f)
        m_passChanged |= bit(Kind::FstCnt, f).track();
    // Set outside the pass (the clock, the password buttons): their edges
    // reach edge contacts like those of any other input.
    for (int n = 1; n <= AlarmCount; ++n) {
        m_passChanged |= bit(Kind::RTCWA, n).track();
        m_passChanged |= bit(Kind::RTCYA, n).track();
    }
    for (int n = 1; n <= PasswordFlagCount; ++n)
        m_passChanged |= bit(Kind::Pswd, n).track();
}

// Only the inputs that coils or together start from 0. Every other input is
// written by its coils in every pass (the last one counts) or by none, and
// the coil types present are set once for the whole simulation.
void Simulation::clearCoilInputs()
{
    // Clearing covers slot 0 too, which keeps every timer and counter input at 0 unless a coil ORs
    // a 1 into it in driveCoils.
    for (auto &t : m_timers)
        t.input = {};
    for (auto &k : m_counters)
        k.input = {};
}

void Simulation::evaluateDiagram()
{
    // While the power-on bit is 1, edge contacts read 0, since their levelMask is 0 and the enable
    // is too.
    m_edgeEnable = bit(Kind::Sys, 1).state ? 0 : 1;
    const auto *bits = reinterpret_cast<const std::uint8_t *>(m_bits.data());
    // A change of the edge enable alters every edge contact without changing any byte, so it
    // forces the whole diagram just like a stale or unskipped pass.
    if (!m_skipQuiet || m_diagramStale || m_edgeEnable != m_edgeEnableSeen) {
        evaluateWholeDiagram();
        // The snapshot records what the diagram has just read; later passes compare against it.
        std::memcpy(m_bitsSeen.data(), bits, m_bitsSeen.size());
        m_diagramStale = false;
        m_edgeEnableSeen = m_edgeEnable;
        return;
    }
    // Only the groups that read a byte that moved since the diagram last
    // read it: the others would come out as they are.
    int dirtyLines = 0;
    // Marks each group reading the byte once and counts its lines, which decides between
    // group-by-group and whole evaluation.
    const auto markReaders = [this, &dirtyLines](std::size_t offset) {
        for (std::uint32_t r = m_readersStart[offset]; r < m_readersStart[offset + 1]; ++r) {
            const std::uint16_t g = m_readers[r];
            if (!m_groupDirty[g]) {
                m_groupDirty[g] = 1;
                m_dirtyGroups.push_back(g);
                dirtyLines += m_groups[g].last - m_groups[g].first + 1;
            }
        }
    };
    // Only words some cell reads are compared, so bytes nobody reads may drift from the snapshot
    // without effect.
    for (const std::uint16_t w : m_watchedWords) {
        const std::size_t at = 8 * static_cast<std::size_t>(w);
        // Near the end of m_bits fewer than eight bytes remain, so they are compared one by one to
        // avoid reading past the table.
        if (at + 8 > m_bitsSeen.size()) { // the short last word
            for (std::size_t b = at; b < m_bitsSeen.size(); ++b) {
                if (bits[b] != m_bitsSeen[b]) {
                    markReaders(b);
                    m_bitsSeen[b] = bits[b];
                }
            }
            continue;
        }
        // Equal words are skipped at once; otherwise each differing byte lane wakes its readers,
        // and the snapshot takes the new word.
        const std::uint64_t now = word(bits + at);
        const std::uint64_t seen = word(m_bitsSeen.data() + at);
        if (now == seen)
            continue;
        for (std::size_t k = 0; k < 8; ++k)
            if (((now ^ seen) >> (8 * k)) & 0xFF)
                markReaders(at + k);
        std::memcpy(m_bitsSeen.data() + at, &now, 8);
    }
    // Many lines: the whole diagram, eight lines at a time, costs less.
    const bool whole = dirtyLines > MaxLadderLines / 4;
    // More than a quarter of the lines dirty switches to the whole diagram; the dirty flags are
    // still cleared below so the next pass starts empty.
    if (whole)
        evaluateWholeDiagram();
    for (const std::uint16_t g : m_dirtyGroups) {
        if (!whole)
            evaluateGroup(m_groups[g]);
        m_groupDirty[g] = 0;
    }
    m_dirtyGroups.clear();
}

// Evaluates the lines of one group across all columns. Groups share no vertical link, so the other
// lines keep the power they had.
void Simulation::evaluateGroup(const LineGroup &g)
{
    const auto *bits = reinterpret_cast<const std::uint8_t *>(m_bits.data());
    const std::uint8_t edgeEnable = m_edgeEnable;
    for (int c = 1; c <= ContactColumns; ++c) {
        const ColumnOps &ops = m_columns[static_cast<std::size_t>(c - 1)];
        const std::uint8_t *left = m_power[static_cast<std::size_t>(c - 1)].data();
        std::uint8_t *out = m_power[static_cast<std::size_t>(c)].data();
        std::uint8_t *state = m_operandState[static_cast<std::size_t>(c - 1)].data();
        // s is the byte read, masked for edge contacts. The output is left AND (s XOR invert),
        // plus left-inverted for an Inverter. For example, a normally closed contact whose bit is
        // 1 with power on its left gives 1 AND 0 = 0.
        for (std::size_t i = g.first; i <= g.last; ++i) {
            const std::uint8_t s = bits[ops.offset[i]] & (edgeEnable | ops.levelMask[i]);
            const std::uint8_t l = left[i];
            state[i] = s;
            out[i] = static_cast<std::uint8_t>((l & (s ^ ops.invert[i])) | (ops.inverter[i] & (l ^ 1)));
        }
        // Down and then up propagation, limited to the group, matches the link-list sweeps of the
        // whole evaluation. The index loops run top to bottom and bottom to top, so chains fill in
        // one sweep.
        for (std::size_t i = g.first; i < g.last; ++i)
            if (out[i] && ops.down[i])
                out[i + 1] = 1;
        for (std::size_t i = g.last; i > g.first; --i)
            if (out[i] && ops.up[i])
                out[i - 1] = 1;
    }
}

// Works each column on eight lines per step, column by column from left to right, since each
// column reads the power the previous one wrote.
void Simulation::evaluateWholeDiagram()
{
    const std::uint8_t edgeEnable = m_edgeEnable;
    const auto *bits = reinterpret_cast<const std::uint8_t *>(m_bits.data());
    for (int c = 1; c <= ContactColumns; ++c) {
        const ColumnOps &ops = m_columns[static_cast<std::size_t>(c - 1)];
        // Every byte is 0 or 1, so eight cells at a time go through 64-bit
        // words without carrying into each other.
        constexpr std::uint64_t Ones = 0x0101010101010101ULL;
        const std::uint64_t enable = edgeEnable * Ones;
        const std::uint8_t *left = m_power[static_cast<std::size_t>(c - 1)].data();
        std::uint8_t *out = m_power[static_cast<std::size_t>(c)].data();
        std::uint8_t *state = m_operandState[static_cast<std::size_t>(c - 1)].data();
        const std::uint16_t *offset = ops.offset.data();
        // Steps eight lines at a time over the whole range of lines.
        for (std::size_t i = 0; i < MaxLadderLines; i += 8) {
            const std::uint16_t *o = offset + i;
            // Byte k of the gathered word sits in bits 8k to 8k+7. This matches the memcpy words
            // only in little-endian byte order, which the rest of the loop relies on.
            const auto at = [bits, o](int k) { return static_cast<std::uint64_t>(bits[o[k]]) << (8 * k); };
            const std::uint64_t read = at(0) | at(1) | at(2) | at(3) | at(4) | at(5) | at(6) | at(7);
            // Each byte of enable and of the level mask is 0 or 1, so the AND leaves level bytes
            // as read and clears edge bytes while edges are disabled.
            const std::uint64_t s = read & (enable | word(ops.levelMask.data() + i));
            const std::uint64_t l = word(left + i);
            // A contact passes power when it conducts and has power on its
            // left; an Inverter when its left has none.
            const std::uint64_t p
                = (l & (s ^ word(ops.invert.data() + i))) | (word(ops.inverter.data() + i) & (l ^ Ones));
            // Stores the operand levels for display and the column's power before the vertical
            // links are applied.
            std::memcpy(state + i, &s, 8);
            std::memcpy(out + i, &p, 8);
        }
        // Power runs down, then up, through each chain of vertical links, so a
        // chain is powered as a whole once any line of it is.
        for (const std::uint16_t i : m_downLinks[static_cast<std::size_t>(c - 1)])
            if (out[i])
                out[i + 1] = 1;
        for (const std::uint16_t i : m_upLinks[static_cast<std::size_t>(c - 1)])
            if (out[i])
                out[i - 1] = 1;
    }
}

void Simulation::driveCoils()
{
    // The two kinds of coil write disjoint inputs, so they need not interleave.
    const std::uint8_t *power = m_power[ContactColumns].data();
    // Copy coils assign, so when several coils drive one input the last in line order wins. OR
    // coils add to the inputs cleared by clearCoilInputs.
    for (const CoilOp &op : m_copyCoils)
        *op.target = power[op.line];
    for (const CoilOp &op : m_orCoils)
        *op.target |= power[op.line];
}

// DQ, Aux: the coil types in a fixed order, so a reset wins over a set.
[[gnu::always_inline]] inline void Simulation::updateOutput(CoilInputs &in, EdgeBit &out)
{
    // Without edges the rules only copy, set or reset, so applied again to
    // what they gave they give the same. Not so after an edge: a toggle, for
    // one, leaves the output where the level rule would not.
    if (m_skipQuiet && !m_firstPass && in.settled && stable(out) && in.set == in.previousSet
        && in.reset == in.previousReset)
        return;
    // Without branches: the coil types of a work vary from pass to pass in
    // no pattern a branch predictor could learn. Every byte is 0 or 1.
    const std::uint8_t edges = m_firstPass ^ 1;
    // No edge counts on the first pass, so toggle and pulse coils do not fire from the initial
    // levels.
    const std::uint8_t setRising = edges & (in.previousSet ^ 1) & in.set;
    const std::uint8_t resetRising = edges & (in.previousReset ^ 1) & in.reset;
    const std::array<std::uint8_t, 6> &p = in.present;
    std::uint8_t s = out.state;
    // A level coil copies set; without one the old state carries over. The toggle, latch and pulse
    // terms then apply in turn, and any present reset clears the result last.
    s = static_cast<std::uint8_t>((p[0] & in.set) | ((p[0] ^ 1) & s)); // level
    s ^= p[1] & setRising;                                             // toggle
    s |= (p[2] & in.set) | (p[4] & setRising);                         // set latch, set pulse
    s &= ((p[3] & in.reset) | (p[5] & resetRising)) ^ 1;               // resets last
    out.state = s;
    m_passChanged |= out.track();
    in.previousSet = in.set;
    in.previousReset = in.reset;
    // After a pass with an edge, settled is 0, so the quiet shortcut is refused on the next call
    // and the output is worked once more.
    in.settled = (setRising | resetRising) ^ 1;
}

// --- the tick -------------------------------------------------------------------------

void Simulation::Timer1Timer()
{
    // Runs once per tick and scans only when something a pass can see has moved.
    ++m_ticks;
    bool changed = false;
    changed |= tickMachineTimer(MachineA);
    changed |= tickMachineTimer(MachineB);
    // Timers step before the pending pulses are spent, so a pulse counted this tick reaches every
    // timer that uses it.
    for (int n = 1; n <= TimerCount; ++n)
        changed |= tickTimer(n);
    // Spent only after every timer had its step, so all timers on one pulse
    // source advance together.
    for (auto &p : m_pending)
        if (p > 0)
            --p;
    // Input and key filters lose 10 per tick and analog filters lose 1; a filter that runs out
    // wakes a scan so the filtered bit can follow.
    for (int n = 1; n <= DiscreteInputCount; ++n)
        changed |= countDown<std::uint8_t>(m_inputCountdown[n], 10);
    for (int n = 1; n <= KeyCount; ++n)
        changed |= countDown<std::uint8_t>(m_keyCountdown[n], 10);
    for (int n = 1; n <= AnalogComparatorCount; ++n) {
        if (countDown<std::int32_t>(m_analogCountdown[n], 1)) {
            changed = true;
            m_analogInputsMoved = true; // the filter ran out: its output may follow now
        }
    }

    // The flash phase alternates, each phase lasting the ticks converted from the screen settings'
    // on or off time.
    if (--m_flashCountdown <= 0) {
        m_flashPhase ^= 1;
        m_flashCountdown = flashTicks(m_flashPhase ? m_work.screenSettings.FlashOnTime()
                                                    : m_work.screenSettings.FlashOffTime());
    }
    // One clock minute is 60 * TicksPerSecond ticks while the clock runs; setClock and
    // setClockRunning restart this count.
    if (m_clockRunning && ++m_clockTicks >= 60 * TicksPerSecond) {
        m_clockTicks = 0;
        changed |= advanceClockMinute();
    }
    if (--m_secondDivider <= 0) {
        m_secondDivider = TicksPerSecond;
        everySecond();
    }
    chooseScreen();

    // Reaching 0 triggers a scan, whose pass then drops the power-on bit.
    if (m_powerOnCountdown > 0 && --m_powerOnCountdown == 0)
        changed = true;
    // A password bit stays 1 for PasswordPulseTicks ticks after pressPassword, then falls and
    // triggers a scan.
    for (int n = 1; n <= PasswordFlagCount; ++n) {
        std::int32_t &c = m_passwordCountdown[n];
        if (c > 0 && --c == 0) {
            bit(Kind::Pswd, n).state = 0;
            changed = true;
        }
    }
    // A tick that changes nothing here costs no scan.
    if (changed)
        PerformSimulation();
}

// --- clock and alarms ------------------------------------------------------------------

bool Simulation::advanceClockMinute()
{
    SimClock &c = m_clock;
    // For example, minute 1438 becomes 1439 and the alarms are recomputed; from 1439 the count
    // reaches 1440 and the day rolls over or the clock stops.
    if (++c.minuteOfDay < 1440) {
        m_clockChanged = true;
        return true;
    }
    // On the last day the sliders allow, the clock holds at 23:59 and stops, and the caller is
    // told nothing changed.
    if (lastClockDay(c)) {
        // The sliders end here: the clock stops rather than leave their range.
        c.minuteOfDay = 1439;
        m_clockRunning = false;
        return false;
    }
    nextDay(c);
    m_clockChanged = true;
    return true;
}

void Simulation::setClockRunning(bool running)
{
    if (running == m_clockRunning)
        return;
    m_clockRunning = running;
    // Restarting the tick count gives a full minute after each start or stop.
    m_clockTicks = 0;
}

// Writes every weekly and yearly alarm bit from the current clock; scanInputs then tracks their
// edges.
void Simulation::recomputeAlarms()
{
    const int day = weekday();
    for (int n = 1; n <= AlarmCount; ++n) {
        bit(Kind::RTCWA, n).state = WeeklyAlarmState(m_work, m_clock.minuteOfDay, day, n);
        bit(Kind::RTCYA, n).state = YearlyAlarmState(m_work, n, m_clock.year - 2008, m_clock.month, m_clock.day);
    }
}

// --- inputs ------------------------------------------------------------------------------

void Simulation::scanAfterInput()
{
    // Each user action gets a full scan at once, without waiting for the next tick.
    PerformSimulation();
}

void Simulation::pressInput(int n, bool changesInput)
{
    if (!PX3_CHECK(n >= 1 && n <= DiscreteInputCount))
        return;
    // Every press counts for the fast counter, whatever it does to the input.
    if (n <= FastCounterCount) {
        // Every press counts down the fast counter. When it falls below 1 it reloads from the
        // preset, adds one pulse to source n - 1 and raises the FstCnt bit for one pass. With
        // preset 3, the third press gives a pulse; with preset 0, every press does.
        std::int32_t &countdown = m_fastCountdown[n];
        if (--countdown < 1) {
            countdown = std::max(0, m_work.fastCounters[n - 1].Preset());
            ++m_pending[static_cast<std::size_t>(n - 1)];
            bit(Kind::FstCnt, n).state = 1;
        }
    }
    if (changesInput) {
        EdgeBit &raw = bit(Kind::DIn, n);
        // A permanent input toggles on each press and ignores release; a normal input is 1 while
        // held.
        raw.state = m_inputPermanent[n] ? !raw.state : 1;
    }
    scanAfterInput();
}

void Simulation::releaseInput(int n)
{
    if (!PX3_CHECK(n >= 1 && n <= DiscreteInputCount))
        return;
    // A permanent input keeps its level on release, but the scan still runs.
    if (!m_inputPermanent[n])
        bit(Kind::DIn, n).state = 0;
    scanAfterInput();
}

void Simulation::setInputPermanent(int n, bool ticked)
{
    if (PX3_CHECK(n >= 1 && n <= DiscreteInputCount))
        m_inputPermanent[n] = ticked;
}

bool Simulation::inputPermanent(int n) const
{
    return n >= 1 && n <= DiscreteInputCount && m_inputPermanent[n];
}

// Same press behaviour as inputs, without the fast counter.
void Simulation::pressKey(int n)
{
    if (!PX3_CHECK(n >= 1 && n <= KeyCount))
        return;
    EdgeBit &raw = bit(Kind::Key, n);
    raw.state = m_keyPermanent[n] ? !raw.state : 1;
    scanAfterInput();
}

void Simulation::releaseKey(int n)
{
    if (!PX3_CHECK(n >= 1 && n <= KeyCount))
        return;
    if (!m_keyPermanent[n])
        bit(Kind::Key, n).state = 0;
    scanAfterInput();
}

void Simulation::setKeyPermanent(int n, bool ticked)
{
    if (PX3_CHECK(n >= 1 && n <= KeyCount))
        m_keyPermanent[n] = ticked;
}

bool Simulation::keyPermanent(int n) const
{
    return n >= 1 && n <= KeyCount && m_keyPermanent[n];
}

void Simulation::clickOutput(int n)
{
    if (!PX3_CHECK(n >= 1 && n <= DiscreteOutputCount))
        return;
    // Toggles the output bit directly. If no coil type is present for it, updateOutput keeps the
    // new level; otherwise the coils may override it in the same scan.
    bit(Kind::DQ, n).state ^= 1;
    scanAfterInput();
}

void Simulation::clickAuxiliary(int n)
{
    if (!PX3_CHECK(n >= 1 && n <= AuxiliaryCount))
        return;
    bit(Kind::Aux, n).state ^= 1;
    scanAfterInput();
}

// Sets the password bit for a pulse of PasswordPulseTicks ticks; pressing again restarts the full
// pulse.
void Simulation::pressPassword(int n)
{
    if (!PX3_CHECK(n >= 1 && n <= PasswordFlagCount))
        return;
    m_passwordCountdown[n] = PasswordPulseTicks;
    bit(Kind::Pswd, n).state = 1;
    scanAfterInput();
}

// Only PTC 1 and 2 exist, with temperatures clamped to -50..150 degrees. The moved flag makes the
// analog comparators re-evaluate.
void Simulation::setPtc(int n, int degrees)
{
    if (!PX3_CHECK(n >= 1 && n <= 2))
        return;
    m_ptc[static_cast<std::size_t>(n)] = std::clamp(degrees, -50, 150);
    m_analogInputsMoved = true;
    scanAfterInput();
}

// The position is a percentage clamped to 0..100, and the reading is recomputed from it before the
// scan.
void Simulation::setAnalogPosition(int n, int position)
{
    if (!PX3_CHECK(n >= 1 && n <= AnalogInputCount))
        return;
    m_analogPosition[static_cast<std::size_t>(n)] = std::clamp(position, 0, 100);
    updateReading(n);
    m_analogInputsMoved = true;
    scanAfterInput();
}

void Simulation::setClock(int year, int month, int day, int minuteOfDay)
{
    m_clock.year = std::clamp(year, 2009, 2099);
    m_clock.month = std::clamp(month, 1, 12);
    // The day is clamped after the year and month, so 31 February 2023 becomes 28 February.
    m_clock.day = std::clamp(day, 1, daysInMonth(m_clock.year, m_clock.month));
    m_clock.minuteOfDay = std::clamp(minuteOfDay, 0, 1439);
    m_clockChanged = true;
    m_clockTicks = 0;
    scanAfterInput();
}

// --- read access ----------------------------------------------------------------------------

const EdgeBit &Simulation::operand(std::int32_t kind, std::int32_t number) const
{
    // The highest number of each contact kind; 0 for codes that name no operand.
    static const std::array<int, Kind::Count> highest = [] {
        // Built once from contactKinds: each kind code in range gets its highest number, and codes
        // not listed stay 0 and so accept no number.
        std::array<int, Kind::Count> h{};
        for (const ContactKindInfo &k : contactKinds())
            if (k.code >= 0 && k.code < Kind::Count)
                h[static_cast<std::size_t>(k.code)] = k.maxNumber;
        return h;
    }();
    // A link reads as the constant 1, as in the compiled diagram.
    if (kind == Kind::Link)
        return m_bits[ConstantKind][OneSlot];
    // Any kind or number out of range reads as the constant 0 bit, so callers always get a valid
    // reference.
    if (kind < 0 || kind >= Kind::Count || number < 1 || number > highest[static_cast<std::size_t>(kind)])
        return m_bits[ConstantKind][ZeroSlot];
    return m_bits[static_cast<std::size_t>(kind)][static_cast<std::size_t>(number)];
}

// Column 0 is the left rail and columns 1..ContactColumns are the outputs of each contact column;
// lines are 1-based.
std::uint8_t Simulation::power(int column, int line) const
{
    if (column < 0 || column > ContactColumns || !LadderDiagram::validLine(line))
        return 0;
    return m_power[static_cast<std::size_t>(column)][static_cast<std::size_t>(line - 1)];
}

// Columns and lines are 1-based here, unlike power, because only contact columns have operand
// states.
std::uint8_t Simulation::operandState(int column, int line) const
{
    if (!LadderDiagram::validColumn(column) || !LadderDiagram::validLine(line))
        return 0;
    return m_operandState[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(line - 1)];
}

namespace {

// 1-based accessors: a number out of range is a programming error; it is
// logged and the unused slot 0, which holds a default state, is returned.
std::size_t slot(int n, int count)
{
    // Keeps the getters from indexing out of range: a bad number reads slot 0 instead.
    return PX3_CHECK(n >= 1 && n <= count) ? static_cast<std::size_t>(n) : 0;
}

} // namespace

std::uint8_t Simulation::inputFilterCountdown(int n) const
{
    return m_inputCountdown[slot(n, DiscreteInputCount)];
}
std::uint8_t Simulation::keyFilterCountdown(int n) const
{
    return m_keyCountdown[slot(n, KeyCount)];
}
const CoilInputs &Simulation::outputCoils(int n) const
{
    return m_outputCoils[slot(n, DiscreteOutputCount)];
}
const CoilInputs &Simulation::auxiliaryCoils(int n) const
{
    return m_auxCoils[slot(n, AuxiliaryCount)];
}
const TimerRun &Simulation::timer(int n) const
{
    return m_timers[slot(n, TimerCount)];
}
const CounterRun &Simulation::counter(int n) const
{
    return m_counters[slot(n, CounterCount)];
}
const EdgeBit &Simulation::analogComparatorRaw(int n) const
{
    return m_analogRaw[slot(n, AnalogComparatorCount)];
}
std::int32_t Simulation::analogComparatorCountdown(int n) const
{
    return m_analogCountdown[slot(n, AnalogComparatorCount)];
}
std::int32_t Simulation::fastCounterCountdown(int n) const
{
    return m_fastCountdown[slot(n, FastCounterCount)];
}
std::int32_t Simulation::pendingPulses(int source) const
{
    // Pulse sources are 0-based: fast counter n feeds source n - 1.
    return PX3_CHECK(source >= 0 && source < PulseSourceCount) ? m_pending[static_cast<std::size_t>(source)] : 0;
}
std::uint8_t Simulation::timerTickBit(int n) const
{
    return m_tickBit[slot(n, TimerTickCount)];
}
std::int32_t Simulation::passwordCountdown(int n) const
{
    return m_passwordCountdown[slot(n, PasswordFlagCount)];
}

// A machine index other than MachineA or MachineB reads slot 0.
const MachineRun &Simulation::machine(int m) const
{
    return m_machines[PX3_CHECK(m == MachineA || m == MachineB) ? static_cast<std::size_t>(m) : 0];
}

// Screens are 0-based, with screen 0 shown first.
const ScreenRun &Simulation::screen(int n) const
{
    return m_screens[PX3_CHECK(n >= 0 && n < ScreenCount) ? static_cast<std::size_t>(n) : 0];
}

// Out-of-range numbers read 0, without a check report.
int Simulation::ptc(int n) const
{
    return n >= 1 && n <= 2 ? m_ptc[static_cast<std::size_t>(n)] : 0;
}

int Simulation::analogPosition(int n) const
{
    return n >= 1 && n <= AnalogInputCount ? m_analogPosition[static_cast<std::size_t>(n)] : 0;
}

std::int32_t Simulation::analogReading(int n) const
{
    return n >= 1 && n <= AnalogInputCount ? m_analogReading[static_cast<std::size_t>(n)] : 0;
}

// Interpolates linearly between the 0 V and 10 V readings using 64-bit arithmetic, then saturates.
// For example, readings 0 and -999 at position 50 give -49950 / 100 = -499.
void Simulation::updateReading(int n)
{
    const AnalogInputRecord &rec = m_work.analogInputs[static_cast<std::size_t>(n - 1)];
    const std::int64_t low = rec.Reading0V();
    const std::int64_t high = rec.Reading10V();
    // Integer division truncates towards zero, as the controller's does.
    m_analogReading[static_cast<std::size_t>(n)]
        = saturate(low + (high - low) * m_analogPosition[static_cast<std::size_t>(n)] / 100);
}

} // namespace px3
