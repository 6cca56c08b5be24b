// One Timer1 tick of a running simulation as the user sees it: the engine's
// tick and scans, the panel's refresh, the grid's power flow, and the paint
// of everything that changed, with every box shown and every element the
// panel can show used by the diagram. "Busy": 32 flashing timers toggle every
// relay, output and counter at each tick. "Quiet": nothing but the clock of
// the LCD moves. The counter "repaints" is what the panel asked to repaint
// per tick. Runs offscreen unless a platform is set.

#include "SimWorks.h"

#include "editor/MainWindow.h"
#include "editor/sim/SimBox.h"
#include "editor/sim/SimulationController.h"
#include "editor/sim/SimulationPanel.h"
#include "editor/sim/TimingView.h"
#include "sim/Vcd.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace px3;
using namespace px3::simworks;

struct Running
{
    explicit Running(bool flashing) : window({}, MainWindow::Welcome::Skip)
    {
        buildEveryElement(window.document().work(), flashing);
        window.EnglishMenuItemClick();
        window.resize(1600, 1000);
        window.show();
        window.findChild<QPushButton *>(QStringLiteral("SimulationButton"))->click();
        controller = window.simulation();
        controller->timer1().stop();
        for (int i = 0; i < SimBoxCount; ++i)
            controller->panel()->viewItem(SimBoxId(i))->setChecked(true);
        QApplication::processEvents();
    }
    bool everyBoxShown() const
    {
        for (int i = 0; i < SimBoxCount; ++i)
            if (!controller->panel()->box(SimBoxId(i))->isVisible())
                return false;
        return true;
    }

    MainWindow window;
    SimulationController *controller = nullptr;
};

void tickBenchmark(benchmark::State &state, bool flashing)
{
    Running run(flashing);
    if (!run.window.simulating() || !run.everyBoxShown()) {
        state.SkipWithError("the simulation did not start with every box shown");
        return;
    }
    // Past PowerONRst and the welcome screen.
    for (int i = 0; i < 40; ++i)
        run.controller->Timer1Timer();
    QApplication::processEvents();
    SimulationPanel *panel = run.controller->panel();
    panel->takeRepaintCount();
    std::int64_t repaints = 0;
    for (auto _ : state) {
        run.controller->Timer1Timer();
        QApplication::processEvents(); // paints what the tick invalidated
        repaints += panel->takeRepaintCount();
    }
    state.counters["repaints"] = benchmark::Counter(double(repaints), benchmark::Counter::kAvgIterations);
}

void BM_SimulationTickBusy(benchmark::State &state) { tickBenchmark(state, true); }
void BM_SimulationTickQuiet(benchmark::State &state) { tickBenchmark(state, false); }

// "As fast as possible" with the timing view recording 32 operands: one
// frame (ticks for 12 ms, then one refresh and paint); "ticks" is the rate
// of simulated ticks per second of real time.
void BM_FastestFramesRecording32(benchmark::State &state)
{
    Running run(true);
    if (!run.window.simulating()) {
        state.SkipWithError("the simulation did not start");
        return;
    }
    SimulationController *c = run.controller;
    const std::vector<Probe> probes = timingProbes(run.window.document().work());
    for (std::size_t i = 0; i < probes.size() && c->recorder().count() < 32; ++i)
        c->timingView()->addTrace(QString::fromStdString(probes[i].name));
    if (c->recorder().count() < 32) {
        state.SkipWithError("fewer than 32 operands to record");
        return;
    }
    c->setSpeed(SimSpeed::Fastest);
    c->setPaused(true); // frames are run by hand below
    const std::int64_t t0 = c->simulation()->ticks();
    for (auto _ : state) {
        c->runFrame();
        QApplication::processEvents(); // paints what the frame invalidated
    }
    state.counters["ticks"] =
        benchmark::Counter(double(c->simulation()->ticks() - t0), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SimulationTickBusy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastestFramesRecording32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SimulationTickQuiet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
