// Editor start-up to the main window shown, without the welcome window's
// two-second delay: construct the window (menus, grid, document), show it and
// let the first paint happen. Runs offscreen unless a platform is set.

#include "editor/MainWindow.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_StartupToMainWindowShown(benchmark::State &state)
{
    for (auto _ : state) {
        px3::MainWindow window(QStringList{}, px3::MainWindow::Welcome::Skip);
        window.showMaximized();
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("window not exposed");
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartupToMainWindowShown)->Unit(benchmark::kMillisecond);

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
