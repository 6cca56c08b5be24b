#pragma once

// The simulate script language: one command a line, '#' starts a comment.
//
//   set NAME 0|1        DIn/Key as a ticked permanent box, DQ/Aux forced like a panel click
//   press NAME          mouse down on an unticked DIn or Key button, or on a Pswd button
//   release NAME        mouse up on an unticked DIn or Key button
//   analog PTCn DEG     analog AnInn POS (0..100, tenths of a volt)
//   clock YYYY-MM-DD HH:MM   sets the clock; it keeps running or held
//   clock run|hold      the clock runs with the simulated time, or stands
//   tick [N]            N ticks of 100 ms (default 1)
//   wait 2.5s|300ms|2m|1h|1d
//   expect NAME VALUE   a failure prints "line L: expected NAME=V, got W" and the run goes on
//   print NAME...       prints "t=S.S NAME=V ..."
//
// Names are the contact labels (DIn5, DInFlt5, Tmr1, PowerONRst, ...), the
// coil labels that are no contact (Scr3, SmAEn, SmBIn2, TmrTick1) and the
// values Tmr1.value, Cnt1.value, SmA.state, SmA.timer, SmB.state, SmB.timer,
// LCD.screen, LCD.row1, LCD.row2, LCD.backlight, Scan.passes. Names are
// matched without regard to case.

#include "Simulation.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace px3 {

enum class ProbeKind {
    Operand, // a contact operand: its state
    ScreenShown,
    MachineInputBit,
    TimerTickBit,
    TimerValue,
    CounterValue,
    MachineState,
    MachineTimer,
    LcdScreen,
    LcdRow1,
    LcdRow2,
    LcdBacklight,
    ScanPasses,
};

// Something a script can print or expect, and the timing diagram record.
struct Probe
{
    ProbeKind kind = ProbeKind::Operand;
    std::int32_t operandKind = 0; // contact or coil kind code; the machine for machine probes
    int number = 0;
    std::string name; // canonical spelling: DIn5, Tmr1.value, LCD.row1

    bool isText() const { return kind == ProbeKind::LcdRow1 || kind == ProbeKind::LcdRow2; }
    bool isBit() const;
};

std::optional<Probe> parseProbe(std::string_view name);
// The value of a numeric probe (0 for the text probes).
std::int64_t probeNumber(const Simulation &sim, const Probe &probe);
// The value as print shows it: a number, or a quoted LCD row in UTF-8.
std::string probeText(const Simulation &sim, const Probe &probe);

// The simulated time as print shows it: seconds with one decimal.
std::string simulatedTime(std::int64_t ticks);

struct ScriptError
{
    int line = 0;
    std::string message;
};

struct ScriptOutcome
{
    int failedExpects = 0;
    std::optional<ScriptError> error; // the run stopped at this line
    bool ok() const { return failedExpects == 0 && !error; }
};

// Runs scripts against a started simulation, writing what print and failed
// expects say to `out`.
class ScriptRunner
{
public:
    ScriptRunner(Simulation &sim, std::ostream &out) : m_sim(sim), m_out(out) {}

    // Called after every tick and every input, to sample the simulation.
    void setStepObserver(std::function<void()> observer) { m_observer = std::move(observer); }

    ScriptOutcome run(std::string_view script);

private:
    // An empty text when the command ran; else what was wrong with it.
    std::string execute(const std::vector<std::string> &words, int line, ScriptOutcome &outcome);
    std::string runInput(const std::vector<std::string> &words);
    std::string runAnalog(const std::vector<std::string> &words);
    std::string runClock(const std::vector<std::string> &words);
    std::string runTicks(std::int64_t ticks);
    std::string runExpect(const std::vector<std::string> &words, int line, ScriptOutcome &outcome);
    std::string runPrint(const std::vector<std::string> &words);
    void stepped();

    Simulation &m_sim;
    std::ostream &m_out;
    std::function<void()> m_observer;
};

} // namespace px3
