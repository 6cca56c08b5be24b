#pragma once

// The simulation engine: runs a work on the PC the way the controller runs it.
// All run-time state lives here, beside a work that is only read. There is no
// clock inside: the owner calls Timer1Timer every 100 ms (the editor's Timer1,
// the script interpreter) and the input functions when the user acts; every
// input function runs the scan itself, as the panel does.
//
// Signals are kept in one table indexed by operand kind and number, the same
// codes the ladder stores, so a contact cell reads its operand without caring
// what kind it is. A kind or number from a foreign file that names no operand
// reads 0 and drives nothing.

#include "model/Lcd.h"
#include "model/Work.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace px3 {

inline constexpr int MaxScanPasses = 15;
inline constexpr int TicksPerSecond = 10;
inline constexpr int PowerOnResetTicks = 5;
inline constexpr int PasswordPulseTicks = 2;
inline constexpr int MaxOperandNumber = 48;
inline constexpr int PulseSourceCount = 4; // FstCnt1, FstCnt2, TmrTick1, TmrTick2: the pulse units in order

// A simulated signal with its edges, bytes 0/1.
struct EdgeBit
{
    std::uint8_t state = 0;
    std::uint8_t previous = 0;
    std::uint8_t rising = 0;
    std::uint8_t falling = 0;

    // The one update rule for edges. True when the pass must repeat: the bit
    // moved, or an edge from the last update is still set, so every edge is
    // seen by edge contacts during exactly one pass.
    bool track()
    {
        const std::uint8_t moved = state ^ previous;
        const bool changed = (moved | rising | falling) != 0;
        rising = moved & state;
        falling = moved & previous;
        previous = state;
        return changed;
    }
};

// Inputs of a DQ, Aux or Scr written by its coils in a pass.
struct CoilInputs
{
    std::array<std::uint8_t, 6> present{}; // one per coil type 0..5
    std::uint8_t set = 0;
    std::uint8_t reset = 0;
    std::uint8_t previousSet = 0;
    std::uint8_t previousReset = 0;
    std::uint8_t settled = 0; // the last update saw no edge of its inputs
    bool driven() const { return (present[0] | present[1] | present[2] | present[3] | present[4] | present[5]) != 0; }
};

enum TimerInput { TimerStartInput = 0, TimerResetInput = 1, TimerGateInput = 2 };
enum CounterInput { CountInput = 0, CountResetInput = 1, DirectionInput = 2 };

struct TimerRun
{
    std::int32_t value = 0; // counts down towards 0
    std::int32_t tickCountdown = 0;
    std::int32_t tickReload = 1;         // ticks per step
    std::int32_t step = 1;               // what one step subtracts
    std::array<std::uint8_t, 3> input{}; // START, RESET, GATE as the coils wrote them
    std::uint8_t previousStart = 0;
    std::uint8_t previousReset = 0;
    std::uint8_t startRising = 0;
    std::uint8_t startFalling = 0;
    std::uint8_t resetRising = 0;
    std::uint8_t running = 0;
    // Mode L: the OFF delay waits for the ON delay that START left running.
    std::uint8_t pendingOff = 0;
    std::int32_t savedCountdown = 0;
    std::int32_t savedValue = 0;

    bool gateHeld() const { return running && input[TimerGateInput]; }
};

struct CounterRun
{
    std::int32_t value = 0;
    std::array<std::uint8_t, 3> input{}; // Count IN, Reset IN, Direction IN
    std::uint8_t previousCount = 0;
    std::uint8_t hasCounted = 0; // since the last reset; colours the running value
};

struct ScreenRun
{
    CoilInputs coils;
    EdgeBit active;
    std::uint8_t shown = 0;
    std::int32_t subScreen = 1; // 1..4
    std::int32_t secondsLeft = 0;
    std::int32_t loopsLeft = 0;
};

struct MachineInput
{
    std::uint8_t bit = 0;
    std::uint8_t previous = 0;
    std::uint8_t rising = 0;
    std::uint8_t falling = 0;
};

enum MachineInputNumber { MachineReset = 1, MachineJump = 2, MachineInterrupt = 3, MachineEnable = 4 };

struct MachineRun
{
    std::int32_t state = 1;            // 1..48
    std::int32_t passesSinceEntry = 0; // counted up to 5
    std::int32_t timerValue = 0;
    std::int32_t tickCountdown = 0;
    std::int32_t tickReload = 1;
    std::int32_t step = 1;
    std::array<MachineInput, MachineInputCount + 1> inputs{}; // 1..20; 0 unused

    bool enabled() const { return inputs[MachineEnable].bit != 0; }
};

struct SimClock
{
    int year = 2009; // 2009..2099
    int month = 1;
    int day = 1;
    int minuteOfDay = 0; // 0..1439
};

// The time and date the LCD's "Time" and "Date" values show. The editor feeds
// the PC's clock; the script interpreter a clock of its own.
struct HostTime
{
    int year = 2009;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The simulated two-line LCD: 32 characters of code page 1254 (row 1 is 0..15).
struct LcdImage
{
    LcdBuffer text{};
    bool backlight = false;
    int screen = 0; // -1 I/O states, 0 welcome, 1..32 run-time screen

    std::string row(int r) const { return std::string(text.data() + (r == 2 ? 16 : 0), 16); }
    bool operator==(const LcdImage &) const = default;
};

// Weekday of a Gregorian date, 1 Monday .. 7 Sunday.
int weekdayOf(int year, int month, int day);
// Days of a month as the clock slider offers them: February has 29 days in
// every year divisible by 4 (all leap years of 2009..2099).
int daysInMonth(int year, int month);

class Simulation
{
public:
    explicit Simulation(const Work &work);
    Simulation(const Simulation &) = delete;
    Simulation &operator=(const Simulation &) = delete;

    const Work &work() const { return m_work; }

    // Resets all run-time state as after power-on and takes in the diagram
    // and the tables; call it again whenever the work changed. The panel's
    // permanent-operation boxes and the clock keep their settings; the
    // analog sliders return to 25 °C and 1.0 V.
    void InitializeSimulation();
    // InitializeSimulation and the first scan, as the Simulation button does.
    void start();
    // One scan: passes until nothing changes, at most 15.
    void PerformSimulation();
    // One 100 ms tick; runs the scan when anything in it changed.
    void Timer1Timer();
    // Runs the next ticks, at most maxTicks of them: while nothing can change
    // before a known next event (a timer's step, a filter running out, a
    // screen's sub-screen moving on, a clock minute that moves an alarm),
    // every tick before it at once, working out what only counts down or
    // repeats for the time jumped to; else one tick. The state is the one
    // ticking one by one gives, and so is every value a timing diagram
    // samples after each call. Returns the ticks run (at least 1 when
    // maxTicks > 0).
    std::int64_t advance(std::int64_t maxTicks);
    // How many of the next ticks (at most `limit`) advance() may jump over.
    std::int64_t idleTicks(std::int64_t limit) const;
    // Off, advance() runs one tick at a time; the tests cross-check the two.
    void setSkipIdleTicks(bool skip) { m_skipIdle = skip; }

    // Called after every scan (also the scans the tick runs): the editor
    // refreshes its panel and repaints the grid there.
    void setScanObserver(std::function<void()> observer) { m_scanObserver = std::move(observer); }

    // A pass skips the function blocks whose inputs and state have not moved
    // since their last evaluation: evaluating them again would change
    // nothing. Off, every block is evaluated in every pass; the results are
    // the same, which the tests cross-check.
    void setSkipQuietBlocks(bool skip) { m_skipQuiet = skip; }

    // --- inputs (each runs the scan) ----------------------------------------
    // Discrete input buttons 1..28. A press of any mouse button on 1 or 2
    // counts for the fast input counter; only the left button (changesInput)
    // moves the input. With the permanent box ticked such a press toggles the
    // input and a release does nothing; unticked, the input is on while held.
    void pressInput(int n, bool changesInput = true);
    void releaseInput(int n);
    void setInputPermanent(int n, bool ticked); // no scan: the box itself changes nothing
    bool inputPermanent(int n) const;
    // Front-panel keys F1..F3, the same without fast counters.
    void pressKey(int n);
    void releaseKey(int n);
    void setKeyPermanent(int n, bool ticked);
    bool keyPermanent(int n) const;
    // A click on an output or relay button inverts it; the next pass keeps it
    // unless a coil writes it.
    void clickOutput(int n);
    void clickAuxiliary(int n);
    // The flag is on for two ticks.
    void pressPassword(int n);
    // PTC1..2 in °C (-50..150), AnIn1..4 slider positions in tenths of a volt (0..100).
    void setPtc(int n, int degrees);
    void setAnalogPosition(int n, int position);
    // The clock sliders: values are clamped to their ranges and the day to the
    // month's length; the next pass recomputes the alarms. A running clock
    // counts its next minute from here.
    void setClock(int year, int month, int day, int minuteOfDay);
    // Held (the default), the clock stands where it was set. Running, it
    // advances a minute every 60 simulated seconds from when it was set or
    // started, rolling over day, month and year; the alarms follow as when
    // the sliders move, and the LCD's "Time" and "Date" values show it. It
    // stops, held, at the last minute of 2099. Kept over InitializeSimulation.
    void setClockRunning(bool running);
    // No scan: only what the LCD shows for "Time" and "Date" values.
    void setHostTime(const HostTime &t) { m_hostTime = t; }

    // --- what the panel and the grid show ------------------------------------
    // The signal of a contact operand (kind and number as the ladder stores
    // them; Sys 1 is PowerONRst). Anything that is not an operand reads as a
    // bit that is always 0.
    const EdgeBit &operand(std::int32_t kind, std::int32_t number) const;
    bool powerOnReset() const { return operand(Kind::Sys, 1).state != 0; }

    // Power after contact column c (0..5; 0 is the left rail, 5 reaches the
    // coil) on line n, and the operand state of contact (c 1..5, n) before a
    // normally-closed inversion, as the grid colours them. Out-of-range cells read 0.
    std::uint8_t power(int column, int line) const;
    std::uint8_t operandState(int column, int line) const;

    std::uint8_t inputFilterCountdown(int n) const; // hundredths of a second
    std::uint8_t keyFilterCountdown(int n) const;
    const CoilInputs &outputCoils(int n) const;
    const CoilInputs &auxiliaryCoils(int n) const;
    const TimerRun &timer(int n) const;
    const CounterRun &counter(int n) const;
    const EdgeBit &analogComparatorRaw(int n) const;
    std::int32_t analogComparatorCountdown(int n) const; // tenths of a second
    std::int32_t fastCounterCountdown(int n) const;
    std::int32_t pendingPulses(int source) const; // 0 FstCnt1, 1 FstCnt2, 2 TmrTick1, 3 TmrTick2
    std::uint8_t timerTickBit(int n) const;
    const MachineRun &machine(int m) const; // MachineA or MachineB
    const ScreenRun &screen(int n) const;   // 0 welcome, 1..32
    std::int32_t passwordCountdown(int n) const;

    int ptc(int n) const;
    int analogPosition(int n) const;
    // The reading an AnIn input gives at its slider position, in the units of
    // the 0-10 V input table.
    std::int32_t analogReading(int n) const;

    const SimClock &clock() const { return m_clock; }
    bool clockRunning() const { return m_clockRunning; }
    // Seconds into the current minute of a running clock (0 while held).
    int clockSecond() const { return m_clockTicks / TicksPerSecond; }
    // Ticks into the current minute of a running clock (0 while held).
    int clockTicks() const { return m_clockTicks; }
    int weekday() const { return weekdayOf(m_clock.year, m_clock.month, m_clock.day); }

    // The LCD as the panel draws it now.
    LcdImage lcd() const;
    int activeScreen() const { return m_activeScreen; }
    bool flashPhase() const { return m_flashPhase != 0; }
    std::int32_t flashCountdown() const { return m_flashCountdown; }
    int secondDivider() const { return m_secondDivider; }

    bool firstPass() const { return m_firstPass != 0; }
    std::int64_t ticks() const { return m_ticks; } // since the start
    int lastScanPasses() const { return m_lastScanPasses; }
    std::int64_t scanCount() const { return m_scanCount; }

private:
    // The contact cells of one column compiled for the pass, one array per
    // field so the power arithmetic runs over whole columns: the byte each
    // cell reads in m_bits, and how. Empty cells read a byte that is always
    // 0, Link cells one that is always 1.
    struct ColumnOps
    {
        std::array<std::uint16_t, MaxLadderLines> offset{};
        std::array<std::uint8_t, MaxLadderLines> levelMask{}; // 1 level; edges read 0 while PowerONRst is on
        std::array<std::uint8_t, MaxLadderLines> invert{};    // normally closed
        std::array<std::uint8_t, MaxLadderLines> inverter{};
        std::array<std::uint8_t, MaxLadderLines> down{}; // the link after the cell has a down arm
        std::array<std::uint8_t, MaxLadderLines> up{};
    };
    // Lines joined by vertical links in any column: power flows only within
    // one group, so a group can be worked out on its own.
    struct LineGroup
    {
        std::uint16_t first = 0; // 0-based
        std::uint16_t last = 0;
    };
    // A coil compiled for the pass: the input it writes from the power of
    // its line (copied, or or-ed for timer and counter inputs).
    struct CoilOp
    {
        std::uint8_t *target = nullptr;
        std::uint16_t line = 0; // 0-based
    };

    // What the pass needs from the tables, taken in once per start.
    struct TimerConfig
    {
        std::int32_t mode = -1;
        std::int32_t unit = 0;
        std::int32_t tA = 0;
        std::int32_t tB = 0;
    };
    struct CounterConfig
    {
        bool down = false;
        std::int32_t preset = 0;
    };
    struct CompareConfig
    {
        const std::int32_t *a = nullptr;
        const std::int32_t *b = nullptr;
        std::int64_t offset = 0;
        std::int64_t hysteresis = 0;
        std::int32_t op = 0;
        std::int32_t ftOn = 0;
        std::int32_t ftOff = 0;
    };

    void compileDiagram();
    void compileLineGroups();
    void takeInTables();
    void updateReading(int n);
    void pass();
    void scanInputs();
    void clearCoilInputs();
    void evaluateDiagram();
    void evaluateWholeDiagram();
    void evaluateGroup(const LineGroup &g);
    void driveCoils();
    void updateOutput(CoilInputs &in, EdgeBit &out);
    void evaluateTimer(int n);
    void evaluateCounter(int n);
    void evaluateCounterComparators();
    void evaluateAnalogComparators();
    bool evaluateCounterComparator(int n);
    bool evaluateAnalogComparator(int n);
    void evaluateScreen(int n);
    void evaluateMachine(int m);
    void evaluateTimerTicks();
    void recomputeAlarms();
    bool advanceClockMinute();

    bool timerQuiet(int n) const;
    bool counterQuiet(int n) const;
    bool tickTimer(int n);
    bool tickMachineTimer(int m);
    bool stepTimer(int n, std::uint8_t expiredTx);
    bool pulseUnitMayAdvance(std::int32_t unit) const;
    void startTimer(int n, std::int32_t value);
    void resetTimer(int n);
    void enterState(int m, int state);
    void everySecond();
    void restartFlashing();
    void chooseScreen();
    int chosenScreen() const;

    // Idle skipping.
    void takeInWeeklyEvents();
    bool settled() const;
    bool flashShown() const;
    std::uint32_t alarmMask(const SimClock &c) const;
    std::int64_t quietMinutes(std::int64_t limit) const;
    void skipTicks(std::int64_t ticks);
    void skipFlashing(std::int64_t ticks);
    void skipScreenSeconds(int n, std::int64_t seconds);
    void scanAfterInput();

    const std::int32_t *counterComparatorOperand(std::int32_t type, std::int32_t number) const;
    const std::int32_t *analogComparatorOperand(std::int32_t type, std::int32_t number) const;
    std::string parameterValue(const SubScreenRecord &sub) const;

    EdgeBit &bit(std::int32_t kind, int number) { return m_bits[kind][number]; }

    const Work &m_work;
    std::function<void()> m_scanObserver;

    // [kind][number]; row 0 holds the constant bytes (slot 0 always 0, slot 1
    // always 1) that empty and Link cells read.
    std::array<std::array<EdgeBit, MaxOperandNumber + 1>, Kind::Count> m_bits{};

    std::array<std::array<std::uint8_t, MaxLadderLines>, ContactColumns + 1> m_power{};
    std::array<std::array<std::uint8_t, MaxLadderLines>, ContactColumns> m_operandState{};
    std::array<ColumnOps, ContactColumns> m_columns{};
    std::array<std::vector<std::uint16_t>, ContactColumns> m_downLinks; // lines (0-based) with a down arm
    std::array<std::vector<std::uint16_t>, ContactColumns> m_upLinks;   // descending, with an up arm
    // For passing over quiet lines: the groups, which groups read each byte
    // of m_bits, and m_bits as the diagram last read it.
    std::vector<LineGroup> m_groups;
    std::vector<std::uint32_t> m_readersStart; // per byte of m_bits, into m_readers
    std::vector<std::uint16_t> m_readers;
    std::vector<std::uint16_t> m_watchedWords; // 8-byte words of m_bits holding a byte some cell reads
    std::vector<std::uint8_t> m_groupDirty;
    std::vector<std::uint16_t> m_dirtyGroups;
    std::array<std::uint8_t, sizeof(std::array<std::array<EdgeBit, MaxOperandNumber + 1>, Kind::Count>)> m_bitsSeen{};
    bool m_diagramStale = true;
    std::uint8_t m_edgeEnableSeen = 0;
    std::vector<CoilOp> m_copyCoils;  // in line order: the last coil of several counts
    std::vector<CoilOp> m_orCoils;    // timer and counter inputs, on when any of their coils is
    std::vector<int> m_drivenScreens; // screens 1..32 with a coil
    std::array<bool, StateMachineCount> m_machineDriven{};

    bool m_skipQuiet = true;
    bool m_skipIdle = true;
    // Minutes of the week (0 Monday 00:00) at which a weekly alarm has an
    // event, sorted: the only minutes at which one can change.
    std::vector<std::int32_t> m_weeklyEventMinutes;
    std::array<std::uint8_t, TimerCount + 1> m_timerTouched{}; // by the tick since its last evaluation
    bool m_counterValuesMoved = true;
    bool m_counterComparatorsMoving = true;
    bool m_analogInputsMoved = true;
    bool m_analogComparatorsMoving = true;

    std::array<TimerConfig, TimerCount + 1> m_timerConfig{};
    std::array<CounterConfig, CounterCount + 1> m_counterConfig{};
    std::array<CompareConfig, CounterComparatorCount + 1> m_counterCompare{};
    std::array<CompareConfig, AnalogComparatorCount + 1> m_analogCompare{};
    std::array<std::int32_t, CounterComparatorCount + 1> m_counterComparatorPreset{};
    std::array<std::int32_t, AnalogComparatorCount + 1> m_analogComparatorPreset{};
    std::array<std::int32_t, AnalogInputCount + 1> m_analogReading{};
    std::array<std::uint8_t, DiscreteInputCount + 1> m_inputFtOn{};
    std::array<std::uint8_t, DiscreteInputCount + 1> m_inputFtOff{};
    std::array<std::uint8_t, KeyCount + 1> m_keyFtOn{};
    std::array<std::uint8_t, KeyCount + 1> m_keyFtOff{};
    std::int32_t m_zero = 0; // what a comparator operand that names nothing reads

    std::array<std::uint8_t, DiscreteInputCount + 1> m_inputCountdown{};
    std::array<std::uint8_t, DiscreteInputCount + 1> m_inputPermanent{};
    std::array<std::uint8_t, KeyCount + 1> m_keyCountdown{};
    std::array<std::uint8_t, KeyCount + 1> m_keyPermanent{};
    std::array<CoilInputs, DiscreteOutputCount + 1> m_outputCoils{};
    std::array<CoilInputs, AuxiliaryCount + 1> m_auxCoils{};
    std::array<TimerRun, TimerCount + 1> m_timers{};
    std::array<CounterRun, CounterCount + 1> m_counters{};
    std::array<EdgeBit, AnalogComparatorCount + 1> m_analogRaw{};
    std::array<std::int32_t, AnalogComparatorCount + 1> m_analogCountdown{};
    std::array<std::int32_t, FastCounterCount + 1> m_fastCountdown{};
    std::array<std::int32_t, PulseSourceCount> m_pending{};
    std::array<std::uint8_t, TimerTickCount + 1> m_tickBit{};
    std::array<std::uint8_t, TimerTickCount + 1> m_tickPrevious{};
    std::array<MachineRun, StateMachineCount> m_machines{};
    std::array<ScreenRun, ScreenCount> m_screens{};
    std::array<std::int32_t, PasswordFlagCount + 1> m_passwordCountdown{};
    std::array<std::int32_t, 3> m_ptc{}; // 1..2
    std::array<int, AnalogInputCount + 1> m_analogPosition{};

    SimClock m_clock;
    HostTime m_hostTime;
    bool m_clockChanged = false;
    bool m_clockRunning = false;
    std::int32_t m_clockTicks = 0; // into the running clock's minute

    std::uint8_t m_firstPass = 0;
    std::uint8_t m_edgeEnable = 0; // 0 while PowerONRst is on
    bool m_passChanged = false;
    std::int32_t m_powerOnCountdown = 0;
    std::int32_t m_secondDivider = TicksPerSecond;
    std::uint8_t m_flashPhase = 1;
    std::int32_t m_flashCountdown = 0;
    int m_activeScreen = 0;

    std::int64_t m_ticks = 0;
    std::int64_t m_scanCount = 0;
    int m_lastScanPasses = 0;
};

// A value with 0, 1 or 2 decimals, right-aligned in 5 characters (LCD format).
std::string lcdFormatValue(std::int32_t format, std::int32_t value);

} // namespace px3
