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

} // namespace
