// The engine at its worst: a scan of a full diagram that never settles, a
// tick that rescans, and an hour of simulated time as px3 simulate runs it.

#include "sim_work.h"

#include "sim/Script.h"
#include "sim/Simulation.h"
#include "sim/Vcd.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace {

// Output that goes nowhere, so the timing diagram costs only its formatting.
class NullBuffer : public std::streambuf
{
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char *, std::streamsize n) override { return n; }
};

std::unique_ptr<px3::Work> worstCase()
{
    auto w = std::make_unique<px3::Work>();
    simbench::buildWorstCaseWork(*w);
    return w;
}

// Must stay far below 100 ms / 2000 = 50 us.
void BM_WorstCaseScan(benchmark::State &state)
{
    const auto w = worstCase();
    px3::Simulation sim(*w);
    sim.start();
    for (auto _ : state)
        sim.PerformSimulation();
    if (sim.lastScanPasses() != px3::MaxScanPasses)
        state.SkipWithError("the scan settled: not the worst case");
}
BENCHMARK(BM_WorstCaseScan)->Unit(benchmark::kMicrosecond);

// A tick whose timer change runs the full scan.
void BM_WorstCaseTick(benchmark::State &state)
{
    const auto w = worstCase();
    px3::Simulation sim(*w);
    sim.start();
    const std::int64_t scans = sim.scanCount();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        sim.Timer1Timer();
        ++ticks;
    }
    if (sim.scanCount() - scans != ticks || sim.lastScanPasses() != px3::MaxScanPasses)
        state.SkipWithError("a tick ran no full scan: not the worst case");
}
BENCHMARK(BM_WorstCaseTick)->Unit(benchmark::kMicrosecond);

// One simulated hour through the script interpreter with a timing diagram
// recorded at every tick: what px3 simulate does after opening the file.
void BM_SimulatedHour(benchmark::State &state)
{
    const auto w = worstCase();
    NullBuffer nothing;
    std::ostream out(&nothing);
    for (auto _ : state) {
        px3::Simulation sim(*w);
        sim.start();
        px3::VcdWriter vcd(out, px3::timingProbes(*w));
        vcd.writeHeader("worst");
        vcd.sample(sim);
        px3::ScriptRunner runner(sim, out);
        runner.setStepObserver([&] { vcd.sample(sim); });
        if (!runner.run("wait 1h\n").ok())
            state.SkipWithError("the script failed");
    }
}
BENCHMARK(BM_SimulatedHour)->Unit(benchmark::kMillisecond)->Iterations(3);

// Days of simulated time with the clock running, through the script
// interpreter with a timing diagram: a work of weekly and yearly alarms and
// timers they start. The arguments are the number of days (365: the year of
// a yearly schedule) and whether idle ticks are jumped (1) or every tick is
// run (0, the reference).
std::unique_ptr<px3::Work> alarmWork()
{
    using namespace px3;
    auto w = std::make_unique<Work>();
    WeeklyAlarmRecord &office = w->weeklyAlarms[0][0];
    office.setOnEnabled(1);
    office.setOnTime(8 * 60);
    office.setOffEnabled(1);
    office.setOffTime(17 * 60);
    for (int d = 1; d <= 5; ++d)
        office.setDays(d, 1);
    YearlyAlarmRecord &summer = w->yearlyAlarms[0][0];
    summer.setOnMonth(6);
    summer.setOnDay(1);
    summer.setOffMonth(8);
    summer.setOffDay(31);
    w->timer(1).setUnit(UnitHrMin);
    w->timer(1).setTA(30); // the pump runs 30 minutes after the alarm comes on
    w->timer(2).setUnit(UnitMinSec);
    w->timer(2).setTA(90);
    const auto line = [&w](int n, ContactCell c, CoilCell coil) {
        w->ladder.contact(1, n) = c;
        for (int col = 2; col <= ContactColumns; ++col)
            w->ladder.contact(col, n) = {Kind::Link, 0, 0};
        for (int col = 1; col <= ContactColumns; ++col)
            w->ladder.link(col, n) = 1;
        w->ladder.coil(n) = coil;
    };
    line(1, {Kind::RTCWA, 1, NormallyOpen}, {Kind::Tmr, 1, 0});
    line(2, {Kind::Tmr, 1, NormallyOpen}, {Kind::DQ, 1, 0});
    line(3, {Kind::RTCYA, 1, NormallyOpen}, {Kind::Tmr, 2, 0});
    line(4, {Kind::Tmr, 2, NormallyOpen}, {Kind::DQ, 2, 0});
    line(5, {Kind::RTCWA, 1, RisingEdge}, {Kind::Cnt, 1, 0}); // counts the working days
    // In summer a pump runs 15 minutes of every hour.
    w->timer(3).setFunction(ModeI);
    w->timer(3).setUnit(UnitHrMin);
    w->timer(3).setTA(15);
    w->timer(3).setTB(45);
    line(6, {Kind::RTCYA, 1, NormallyOpen}, {Kind::Tmr, 3, 0});
    line(7, {Kind::Tmr, 3, NormallyOpen}, {Kind::DQ, 3, 0});
    return w;
}

void BM_RunningClockDays(benchmark::State &state)
{
    const auto w = alarmWork();
    NullBuffer nothing;
    std::ostream out(&nothing);
    const std::string script = "clock 2024-01-01 00:00\nclock run\nwait " + std::to_string(state.range(0)) + "d\n";
    std::int64_t calls = 0;
    for (auto _ : state) {
        px3::Simulation sim(*w);
        sim.setSkipIdleTicks(state.range(1) != 0);
        sim.start();
        px3::VcdWriter vcd(out, px3::timingProbes(*w));
        vcd.writeHeader("alarms");
        vcd.sample(sim);
        px3::ScriptRunner runner(sim, out);
        runner.setStepObserver([&] {
            ++calls;
            vcd.sample(sim);
        });
        if (!runner.run(script).ok())
            state.SkipWithError("the script failed");
        if (state.range(0) >= 7 && sim.counter(1).value < 5)
            state.SkipWithError("the weekly alarm did not come on every weekday");
    }
    const double ticks = double(state.range(0)) * 86400.0 * px3::TicksPerSecond * double(state.iterations());
    state.counters["x_real_time"] = benchmark::Counter(ticks / px3::TicksPerSecond, benchmark::Counter::kIsRate);
    state.counters["ticks_per_s"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate);
    state.counters["steps"] = benchmark::Counter(double(calls) / double(state.iterations()));
}
BENCHMARK(BM_RunningClockDays)
    ->ArgNames({"days", "skip"})
    ->Args({1, 1})
    ->Args({7, 1})
    ->Args({365, 1})
    ->Args({7, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
