// Painting a full screen of the ladder grid with all 256 lines filled: every
// contact placed (all kinds and modes), every link drawn, every coil with its
// type icon and ladder comment, every line comment at its 38 characters. One
// frame at 60 Hz is 16.7 ms. Runs offscreen unless a platform is set.

#include "editor/LadderDrawGrid.h"
#include "editor/LadderModel.h"
#include "model/Messages.h"
#include "storage/Document.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Dialogs that answer every message with 0 and report English, so the document and grid never wait
// on a user.
class NoDialogs : public px3::Dialogs
{
public:
    int ShowLadderMessageText(std::string_view, int, int, int) override { return 0; }
    px3::Language language() const override { return px3::Language::English; }
};

// Varies contact kind, number, mode, link, coil and coil type with line and column, so
// neighbouring cells differ and every kind appears across the grid.
void fillEverything(px3::Work &w)
{
    using namespace px3;
    static constexpr std::int32_t Contacts[]
        = {Kind::DIn,  Kind::DInFlt, Kind::Aux,   Kind::Tmr,      Kind::Cnt,  Kind::CntCmp,
           Kind::SmAQ, Kind::Sys,    Kind::AnCmp, Kind::Inverter, Kind::Link, Kind::RTCWA};
    static constexpr std::int32_t Coils[]
        = {Kind::DQ, Kind::Aux, Kind::Tmr, Kind::Cnt, Kind::Scr, Kind::SmAIn, Kind::SmBIn, Kind::TmrTick};
    LadderDiagram &l = w.ladder;
    for (int n = 1; n <= MaxLadderLines; ++n) {
        for (int c = 1; c <= ContactColumns; ++c) {
            const std::int32_t kind = Contacts[(n + c) % std::size(Contacts)];
            const int max = contactKind(kind)->maxNumber;
            // A kind with maxNumber 0 gets number 0; otherwise numbers run 1..max, e.g. n = 3, c =
            // 4, max = 16 gives 12 % 16 + 1 = 13.
            l.SetContact(c, n, kind, max ? (n * c) % max + 1 : 0);
            // Link and inverter cells keep their default mode; other kinds cycle through 4 modes
            // when they allow all of them, else through 2.
            if (kind != Kind::Link && kind != Kind::Inverter)
                l.contact(c, n).mode = (n + 2 * c) % (contactKind(kind)->modes == ModeSet::All ? 4 : 2);
            l.SetLink(c, n, (n + c) % LinkCodeCount);
        }
        const std::int32_t coil = Coils[n % std::size(Coils)];
        l.SetCoil(n, coil, n % coilKind(coil)->maxNumber + 1);
        // The max with 1 keeps the modulo defined for a coil with no type captions, which then
        // gets type 0.
        l.SetCoilType(n, coil, n % std::max<int>(1, int(coilTypeCaptions(coil).size())));
        l.comment(n).setText("Line comment of thirty-eight chars !!");
    }
    // Every operand shows its ladder comment.
    for (auto &r : w.discreteInputs) {
        r.setLadderComment("Input comment");
        r.setLadderCommentShown(1);
    }
    for (auto &r : w.auxiliaries) {
        r.setLadderComment("Relay comment");
        r.setLadderCommentShown(1);
    }
    for (auto &r : w.timers) {
        r.setLadderComment("Timer comment");
        r.setLadderCommentShown(1);
    }
    for (auto &r : w.discreteOutputs) {
        r.setLadderComment("Output comment");
        r.setLadderCommentShown(1);
    }
}

// Members are built in declaration order, and each one after dialogs takes the one before it, so
// reordering them would hand a constructor an unbuilt object.
struct Screen
{
    NoDialogs dialogs;
    px3::Document document{dialogs};
    px3::LadderModel model{document};
    px3::LadderDrawGrid grid{&model, dialogs};

    Screen()
    {
        fillEverything(document.work());
        // The grid of a maximized window on a 1920 x 1080 screen.
        grid.resize(1900, 1000);
        // The comment column takes whatever width the fixed columns leave, less 22 pixels.
        grid.setColumnWidth(px3::LadderModel::Comment, 1900 - px3::LadderModel::FixedColumnsWidth - 22);
        // A current cell is set so the selection highlight is part of every painted frame.
        grid.setCurrentCell({3, 2});
    }
};

// Screen setup and power state are built once before the timed loop, so only render() is measured.
void paintFrame(benchmark::State &state, bool electrical, bool simulating, qreal dpr)
{
    Screen screen;
    screen.document.work().DiagramMode = electrical ? 1 : 0;
    if (simulating) {
        px3::LadderPowerState power;
        for (int n = 1; n <= px3::MaxLadderLines; ++n)
            for (int c = 0; c <= px3::ContactColumns; ++c) {
                // Power is off wherever n + c is a multiple of 3; column 0 gets no setS call, and
                // other columns alternate it with the parity of n * c.
                power.setP(c, n, (n + c) % 3 != 0);
                if (c > 0)
                    power.setS(c, n, (n * c) % 2);
            }
        screen.grid.setSimulating(true);
        screen.grid.setPowerState(power);
    }
    // The image is sized in device pixels: at dpr 2.0 the 1900 x 1000 grid needs 3800 x 2000,
    // while the painter keeps logical coordinates.
    QImage frame(screen.grid.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        QPainter painter(&frame);
        screen.grid.render(&painter);
        // Ending the painter inside the loop finishes the frame before its bits are read.
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    // Viewport height over line height gives how many ladder lines one frame covers.
    state.counters["lines_visible"] = double(screen.grid.viewport()->height()) / px3::LadderModel::LineHeight;
}

void BM_PaintFullScreen_Ladder(benchmark::State &state)
{
    paintFrame(state, false, false, 1.0);
}
void BM_PaintFullScreen_Electrical(benchmark::State &state)
{
    paintFrame(state, true, false, 1.0);
}
void BM_PaintFullScreen_Simulation(benchmark::State &state)
{
    paintFrame(state, false, true, 1.0);
}
void BM_PaintFullScreen_Ladder_HiDpi2(benchmark::State &state)
{
    paintFrame(state, false, false, 2.0);
}
BENCHMARK(BM_PaintFullScreen_Ladder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFullScreen_Electrical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFullScreen_Simulation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFullScreen_Ladder_HiDpi2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A platform already set in the environment is kept; offscreen is only the default.
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The QApplication must exist before any benchmark builds its widgets.
    QApplication app(argc, argv);
    // Initialize removes the benchmark's own flags from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
