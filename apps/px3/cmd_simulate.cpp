/*
 * Runs a work's simulation for the command line. The script is read first, then the syntax check
 * runs, then an optional VCD writer is opened, and then the simulation is started. After that it
 * either runs the script or prints the start state. ScriptClock derives the LCD time from
 * simulated ticks, and after every script step it and the VCD sampler run again. A VCD file that
 * fails to open or close is removed and the exit status is 2.
 */
#include "cmd_simulate.h"

#include "check/CheckSyntax.h"
#include "model/Cp1254.h"
#include "storage/Document.h"
#include "sim/Script.h"
#include "sim/Simulation.h"
#include "sim/Vcd.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace px3cli {

namespace {

// A work path with stem "line-A.v2" gives the scope "line_A_v2", and an empty stem gives "work".
std::string scopeName(const std::string &workPath)
{
    std::string s = std::filesystem::path(workPath).stem().string();
    for (char &c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s.empty() ? std::string("work") : s;
}

// The LCD's "Time" and "Date" values: the simulated clock as last set, running
// on with the simulated time, so that a run gives the same output every time.
class ScriptClock
{
public:
    // When the simulated clock shows a new date or minute, the clock is re-anchored, and m_setAt
    // becomes the tick at which that minute began. Then seconds since midnight are worked out as
    // minute * 60 plus elapsed ticks / TicksPerSecond, and each full day rolls over the day, month
    // and year. For example, minute 1439 on 31 December with 90 s elapsed gives 86430 s, which is
    // 00:00:30 on 1 January of the next year.
    void update(px3::Simulation &sim)
    {
        const px3::SimClock &c = sim.clock();
        if (c.year != m_set.year || c.month != m_set.month || c.day != m_set.day
            || c.minuteOfDay != m_set.minuteOfDay) {
            // A running clock moved on at the start of its minute, which a
            // jump over idle ticks may have passed.
            m_set = c;
            m_setAt = sim.ticks() - (sim.clockRunning() ? sim.clockTicks() : 0);
        }
        std::int64_t seconds
            = static_cast<std::int64_t>(m_set.minuteOfDay) * 60 + (sim.ticks() - m_setAt) / px3::TicksPerSecond;
        px3::HostTime t{m_set.year, m_set.month, m_set.day, 0, 0, 0};
        for (; seconds >= 86400; seconds -= 86400) {
            if (++t.day > px3::daysInMonth(t.year, t.month)) {
                t.day = 1;
                if (++t.month > 12) {
                    t.month = 1;
                    ++t.year;
                }
            }
        }
        t.hour = static_cast<int>(seconds / 3600);
        t.minute = static_cast<int>(seconds / 60 % 60);
        t.second = static_cast<int>(seconds % 60);
        sim.setHostTime(t);
    }

private:
    // The minute of -1 makes the first update take as its anchor any clock whose minute of day is
    // zero or more.
    px3::SimClock m_set{0, 0, 0, -1};
    std::int64_t m_setAt = 0;
};

} // namespace

int simulate(const px3::Work &work, px3::Dialogs &dialogs, const SimulateOptions &options)
{
    std::optional<std::string> script;
    if (options.script) {
        const auto bytes = px3::readWholeFile(*options.script);
        if (!bytes) {
            std::cerr << "px3: cannot read the script " << bytes.error() << '\n';
            return 2;
        }
        script.emplace(bytes->begin(), bytes->end());
    }

    // As the Simulation button: nothing runs on a work that fails the check.
    const bool passed = px3::CheckSyntax(work, dialogs, [](const px3::FaultCell &cell) {
        std::cerr << "cell: line=" << cell.line << " grid-column=" << cell.gridColumn << '\n';
    });
    if (!passed)
        return 1;

    std::unique_ptr<std::ofstream> vcdFile;
    std::unique_ptr<px3::VcdWriter> vcd;
    // The stream is destroyed before the partial file is removed. The same path serves both a
    // failed open and a failed close.
    const auto vcdFailed = [&] {
        std::cerr << "px3: cannot write " << *options.vcd << '\n';
        vcdFile.reset();
        px3::removePartialOutput(*options.vcd);
        return 2;
    };
    if (options.vcd) {
        vcdFile = std::make_unique<std::ofstream>(*options.vcd, std::ios::binary | std::ios::trunc);
        if (!*vcdFile)
            return vcdFailed();
        vcd = std::make_unique<px3::VcdWriter>(*vcdFile, px3::timingProbes(work));
        vcd->writeHeader(scopeName(options.workPath));
    }

    auto sim = std::make_unique<px3::Simulation>(work);
    ScriptClock clock;
    // The clock is updated before start so that start sees a host time, and again after it, since
    // start may set the clock that the first sample records.
    clock.update(*sim);
    sim->start();
    clock.update(*sim);
    if (vcd)
        vcd->sample(*sim);

    // A script error (2) takes precedence over failed expects (1), and a run without a script
    // always ends with 0.
    int exitCode = 0;
    if (script) {
        px3::ScriptRunner runner(*sim, std::cout);
        runner.setStepObserver([&] {
            clock.update(*sim);
            if (vcd)
                vcd->sample(*sim);
        });
        const px3::ScriptOutcome outcome = runner.run(*script);
        if (outcome.error) {
            std::cerr << "px3: " << *options.script << ": line " << outcome.error->line << ": "
                      << px3::escapeControls(outcome.error->message) << '\n';
            exitCode = 2;
        } else if (outcome.failedExpects > 0) {
            exitCode = 1;
        }
    } else {
        // No script: the state after the start, one value per used operand.
        std::cout << "t=" << px3::simulatedTime(sim->ticks());
        for (const px3::Probe &p : px3::timingProbes(work))
            std::cout << ' ' << p.name << '=' << px3::probeText(*sim, p);
        std::cout << '\n';
    }
    std::cout.flush();
    // Checking the stream after close catches late write failures. Such a failure removes the file
    // and returns 2 in place of the script's status.
    if (vcdFile) {
        vcdFile->close();
        if (!*vcdFile)
            return vcdFailed();
    }
    return exitCode;
}

} // namespace px3cli
