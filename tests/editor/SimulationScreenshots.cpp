// Renders the simulation screenshots of the documentation: a running
// simulation with several boxes and the LCD, in Turkish and in English, and
// the warnings window. Needs a real X server, with a window manager for the
// title bars:
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; px3_simulation_screenshots DIR'

#include "ScreenshotKit.h"

#include "SimWorks.h"

#include "editor/LadderModel.h"
#include "editor/MainWindow.h"
#include "editor/sim/SimBox.h"
#include "editor/sim/SimLampPanel.h"
#include "editor/sim/SimulationController.h"
#include "editor/sim/SimulationPanel.h"
#include "editor/sim/TimingView.h"
#include "editor/sim/WarningForm.h"

#include <QAction>
#include <QDockWidget>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace px3;

namespace {

using shots::grabScreen;

void click(SimLampPanel *panel, int number)
{
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->buttonRect(panel->indexOf(number)).center());
}

void tick(SimLampPanel *panel, int number)
{
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->checkRect(panel->indexOf(number)).center());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = shots::outputFolder(argc, argv);

    MainWindow w({}, MainWindow::Welcome::Skip);
    simworks::buildPumpStation(w.document().work());
    shots::showMaximized(w);
    QTest::qWait(500);
    w.Timer4Timer();

    // Any message in the way would block the run.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "closing unexpected window %s\n", qPrintable(modal->windowTitle()));
            modal->close();
        }
    });
    guard.start(3000);

    w.findChild<QPushButton *>(QStringLiteral("SimulationButton"))->click();
    SimulationPanel *panel = w.simulation()->panel();
    if (!w.simulating()) {
        std::fprintf(stderr, "the simulation did not start\n");
        return 1;
    }
    // The panel first at the window's full height; the timing view records
    // meanwhile: it follows the pump, its timers, the counter and the machine.
    w.simulation()->timingDock()->hide();
    TimingView *timing = w.simulation()->timingView();
    for (const char *name : {"DIn1", "DIn3", "Aux1", "Tmr1", "Tmr1.value", "Tmr2", "Cnt1.value", "SmA.state"})
        timing->addTrace(QString::fromLatin1(name));
    QTest::qWait(700); // edges count once PowerONRst is over
    // DIn1 and DIn3 switched on for good, four pulses on the counter's
    // input, a few presses on the fast counter's input.
    tick(panel->inputs(), 1);
    click(panel->inputs(), 1);
    tick(panel->inputs(), 3);
    click(panel->inputs(), 3);
    for (int i = 0; i < 4; ++i)
        click(panel->inputs(), 4);
    for (int i = 0; i < 4; ++i) {
        click(panel->inputs(), 1);
        click(panel->inputs(), 1);
    }
    tick(panel->inputs(), 6);
    click(panel->inputs(), 6);
    click(panel->passwords(), 1);
    panel->analogSlider(SimulationPanel::AnIn1)->setValue(55);
    panel->analogSlider(SimulationPanel::Ptc1)->setValue(42);
    panel->clockSlider(SimulationPanel::Time)->setValue(8 * 60 + 30);
    panel->clockSlider(SimulationPanel::Month)->setValue(2);
    panel->clockSlider(SimulationPanel::Year)->setValue(2024);
    QTest::qWait(1200); // the welcome screen is still up
    int failures = 0;
    failures += !grabScreen(dir + QStringLiteral("/simulation-tr.png"));

    w.EnglishMenuItemClick();
    QTest::qWait(3600); // timer 1 has run out, the flasher runs, the I/O states screen is up
    failures += !grabScreen(dir + QStringLiteral("/simulation-en.png"));

    // The timing view over the first seconds, the cursor where timer 1 runs
    // out; the boxes make room for it.
    w.simulation()->timingDock()->show();
    w.resizeDocks({w.simulation()->timingDock()}, {400}, Qt::Vertical);
    timing->traces()->setScale(8'000);
    const TimingRecorder &recorder = w.simulation()->recorder();
    for (std::size_t i = 0; i < recorder.count(); ++i)
        if (recorder.probe(i).name == "Tmr1")
            timing->traces()->setCursorTime(recorder.changes(i).back().time);
    QTest::qWait(300);
    failures += !grabScreen(dir + QStringLiteral("/timing-view.png"));

    // Adding from the diagram: the menu of counter 1's contact on line 8
    // (its value is traced already, the counter's output not yet).
    {
        LadderDrawGrid *grid = w.ladderGrid();
        const GridCell cell{LadderModel::Contact1, 8};
        grid->setCurrentCell(cell);
        const QRect r = grid->visualRect(grid->model()->index(cell.row - 1, cell.column));
        const QPoint at = grid->viewport()->mapToGlobal(r.center());
        w.simulation()->showCellMenu(cell, at);
        QTest::qWait(400);
        const QRect menu = w.simulation()->cellMenu()->frameGeometry();
        const QRect area = menu.united(QRect(grid->viewport()->mapToGlobal(r.topLeft()), r.size()));
        failures += !grabScreen(dir + QStringLiteral("/timing-view-add.png"), area.adjusted(-40, -60, 30, 30));
        w.simulation()->cellMenu()->hide();
    }

    // The warnings window behind the red panel.
    guard.stop();
    QObject::connect(w.simulation(), &SimulationController::warningFormOpening, [&](QWidget *form) {
        QTimer::singleShot(600, form, [&, form] {
            failures += !grabScreen(dir + QStringLiteral("/warnings-window.png"),
                                    form->frameGeometry().adjusted(-16, -16, 16, 16));
            static_cast<WarningForm *>(form)->doneButton()->click();
        });
    });
    w.simulation()->WarningPanelClick();

    w.EditorButtonClick();
    QTest::qWait(300);
    failures += !grabScreen(dir + QStringLiteral("/simulation-stopped.png"));

    // An analog comparator whose filter still holds it off: the gold lamp.
    {
        MainWindow gold({}, MainWindow::Welcome::Skip);
        simworks::buildPumpStation(gold.document().work());
        AnalogComparatorRecord &a = gold.document().work().analogComparators[0];
        a.setParamANo(1); // PTC1 > AnCmpPrst1 = 30, on after 5 s
        a.setParameterB(2);
        a.setParamBNo(1);
        a.setPreset(30);
        a.setFtON(50);
        gold.EnglishMenuItemClick();
        shots::showMaximized(gold);
        QTest::qWait(500);
        gold.Timer4Timer();
        gold.findChild<QPushButton *>(QStringLiteral("SimulationButton"))->click();
        SimulationPanel *p = gold.simulation()->panel();
        QTest::qWait(300);
        p->analogSlider(SimulationPanel::Ptc1)->setValue(42);
        QTest::qWait(500);
        QWidget *box = p->box(SimBoxId::AnCmp);
        box->raise();
        QTest::qWait(200);
        const QRect area(box->mapToGlobal(QPoint(0, 0)), box->size());
        failures += !grabScreen(dir + QStringLiteral("/simulation-ancmp-filtering.png"), area.adjusted(-8, -8, 8, 8));
        gold.EditorButtonClick();
    }

    // Every box at once, every element used, the timers flashing.
    MainWindow all({}, MainWindow::Welcome::Skip);
    simworks::buildEveryElement(all.document().work(), true);
    all.EnglishMenuItemClick();
    shots::showMaximized(all);
    QTest::qWait(500);
    all.Timer4Timer();
    all.findChild<QPushButton *>(QStringLiteral("SimulationButton"))->click();
    for (int i = 0; i < SimBoxCount; ++i)
        all.simulation()->panel()->viewItem(SimBoxId(i))->setChecked(true);
    QDockWidget *allTiming = all.simulation()->timingDock();
    allTiming->hide();
    QTest::qWait(1500);
    failures += !grabScreen(dir + QStringLiteral("/simulation-every-box.png"));
    // With the timing view open the boxes take further columns, and scroll.
    allTiming->show();
    all.resizeDocks({allTiming}, {300}, Qt::Vertical);
    QTest::qWait(800);
    failures += !grabScreen(dir + QStringLiteral("/simulation-every-box-timing.png"));
    return failures == 0 ? 0 : 1;
}
