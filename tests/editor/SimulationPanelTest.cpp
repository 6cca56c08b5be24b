// The Simulation and Editor buttons, Timer1, the warning panel's window and
// the simulation panel, driven through the main window as a user drives them.
// Timer1 is stopped after each start and ticked by hand, so every count of
// ticks below is exact.

#include "DialogDriver.h"
#include "SimWorks.h"

#include "editor/LadderModel.h"
#include "editor/MainWindow.h"
#include "editor/sim/SimBox.h"
#include "editor/sim/SimLampPanel.h"
#include "editor/sim/SimRunBar.h"
#include "editor/sim/TimingView.h"
#include "sim/Vcd.h"
#include "tables/LcdWidget.h"
#include "editor/sim/SimValueTable.h"
#include "editor/sim/SimulationController.h"
#include "editor/sim/SimulationPanel.h"
#include "editor/sim/WarningForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDockWidget>
#include <QFile>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include <functional>
#include <sstream>
#include <memory>

using namespace px3;
using namespace px3::simworks;
using namespace px3::testing;

namespace {

// A main window with a work built by `build`, shown, in `lang`.
struct SimWindow
{
    // The work is built into the window's document before the language switch and the show. Only
    // English is switched to; a Turkish window keeps the language the window starts in, which the
    // Turkish rows of the tests rely on.
    explicit SimWindow(const std::function<void(Work &)> &build, Language lang = Language::English)
        : w({}, MainWindow::Welcome::Skip)
    {
        build(w.document().work());
        if (lang == Language::English)
            w.EnglishMenuItemClick();
        // At 1600 by 1000, boxesNeverOverlapAndStayReachable expects every box to fit without
        // scroll bars.
        w.resize(1600, 1000);
        w.show();
    }

    // The Simulation button, then Timer1 is taken over by the test.
    bool start()
    {
        // The start goes through the Simulation button, as a user's would. If the simulation
        // began, Timer1 is stopped at once so ticks come only from tick(). Returns false when a
        // syntax fault kept the window in the editor.
        w.findChild<QPushButton *>(QStringLiteral("SimulationButton"))->click();
        if (w.simulating())
            w.simulation()->timer1().stop();
        return w.simulating();
    }
    // Each call of the Timer1 handler is one simulated tick of 0.1 s. For example, a 1.0 s timer
    // shows 000.6 after tick(4) and 000.0 after six more.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            w.simulation()->Timer1Timer();
    }
    SimulationPanel &panel() { return *w.simulation()->panel(); }
    Simulation &sim() { return *w.simulation()->simulation(); }
    // An operand counts as on when its state is non-zero.
    bool on(std::int32_t kind, int n) { return sim().operand(kind, n).state != 0; }
    QAction *item(SimBoxId id) { return panel().viewItem(id); }
    bool boxShown(SimBoxId id) { return panel().box(id)->isVisible(); }

    MainWindow w;
};

// indexOf maps an element number to its place in the panel, because a panel holds only the
// elements the work uses. The helpers below press, release or click the centre of that element's
// button.
QPoint buttonOf(SimLampPanel *p, int number) { return p->buttonRect(p->indexOf(number)).center(); }
void press(SimLampPanel *p, int number) { QTest::mousePress(p, Qt::LeftButton, {}, buttonOf(p, number)); }
void release(SimLampPanel *p, int number) { QTest::mouseRelease(p, Qt::LeftButton, {}, buttonOf(p, number)); }
void click(SimLampPanel *p, int number) { QTest::mouseClick(p, Qt::LeftButton, {}, buttonOf(p, number)); }
// Clicks the element's small check box. When ticked, each press toggles the element instead of
// holding it only while pressed.
void tickBox(SimLampPanel *p, int number)
{
    QTest::mouseClick(p, Qt::LeftButton, {}, p->checkRect(p->indexOf(number)).center());
}
QRgb lampOf(SimLampPanel *p, int number) { return p->lamp(p->indexOf(number)); }

// Lists the element numbers in the order the panel shows them.
std::vector<int> numbersOf(const SimLampPanel *p)
{
    std::vector<int> v;
    for (int i = 0; i < p->count(); ++i)
        v.push_back(p->numberAt(i));
    return v;
}

// A menu's enabled state is read from its menu action, with the menu found by object name.
bool menuEnabled(MainWindow &w, const char *name)
{
    return w.findChild<QMenu *>(QString::fromLatin1(name))->menuAction()->isEnabled();
}

} // namespace

// --- the mode switch, Timer1, the checks ------------------------------------------------

class SimulationModeTest : public QObject
{
    Q_OBJECT

private slots:
    void startAndStopSwitchTheWindow();
    void nextStartShowsAnOpenedWork();
    void syntaxFaultSelectsCellAndStaysInEditor();
    void warningPanelOpensTheCurrentWarnings_data();
    void warningPanelOpensTheCurrentWarnings();
    void gridFollowsEveryScan();
    void timer1AdvancesTimersWithThePcClockOnTheLcd();
};

void SimulationModeTest::startAndStopSwitchTheWindow()
{
    SimWindow s([](Work &w) { addLine(w, 1, {no(Kind::DIn, 1)}, {Kind::DQ, 1, 0}); });
    // The cursor is placed at column 3, row 5 before the start. The test can then see it move to
    // the Comment column during the simulation and come back to column 3 afterwards.
    s.w.ladderGrid()->setCurrentCell({3, 5});
    QVERIFY(s.start());

    auto *simButton = s.w.findChild<QPushButton *>(QStringLiteral("SimulationButton"));
    auto *editorButton = s.w.findChild<QPushButton *>(QStringLiteral("EditorButton"));
    QVERIFY(!simButton->isEnabled());
    QVERIFY(editorButton->isEnabled());
    for (const char *menu : {"FileMenu", "ParametersMenu", "DataTransferMenu", "MiscellaneousMenu"})
        QVERIFY2(!menuEnabled(s.w, menu), menu);
    QVERIFY(menuEnabled(s.w, "ViewMenu"));
    QCOMPARE(s.w.ladderGrid()->currentCell().column, int(LadderModel::Comment));
    QCOMPARE(s.w.ladderGrid()->currentCell().row, 5);
    QVERIFY(s.w.ladderGrid()->simulating());
    // 100 ms per Timer1 shot at normal speed, one 0.1 s tick each.
    QCOMPARE(s.w.simulation()->timer1().interval(), 100);
    QVERIFY(s.boxShown(SimBoxId::DIn));
    QVERIFY(s.boxShown(SimBoxId::DQ));
    QVERIFY(s.boxShown(SimBoxId::Lcd));
    QVERIFY(!s.boxShown(SimBoxId::Tmr)); // nothing to show
    // The start itself already ran one scan, before any tick.
    QCOMPARE(s.sim().scanCount(), 1);    // the first scan ran

    // A box the user moved keeps its place in the next simulation.
    s.w.simulation()->timer1().start();
    editorButton->click();
    QVERIFY(!s.w.simulating());
    QVERIFY(!s.w.simulation()->timer1().isActive());
    for (int i = 0; i < SimBoxCount; ++i)
        QVERIFY(!s.panel().box(SimBoxId(i))->isVisible());
    QVERIFY(simButton->isEnabled());
    QVERIFY(!editorButton->isEnabled());
    QVERIFY(!menuEnabled(s.w, "ViewMenu"));
    for (const char *menu : {"FileMenu", "ParametersMenu", "DataTransferMenu", "MiscellaneousMenu"})
        QVERIFY2(menuEnabled(s.w, menu), menu);
    QCOMPARE(s.w.ladderGrid()->currentCell().column, 3);
    QCOMPARE(s.w.ladderGrid()->currentCell().row, 5);
    QVERIFY(!s.w.ladderGrid()->simulating());
}

void SimulationModeTest::nextStartShowsAnOpenedWork()
{
    // Work B (DIn7 -> DQ4) on file; work A (DIn1 -> DQ1) simulated first.
    QTemporaryDir dir;
    // Work B is saved first, then the ladder is cleared and refilled as work A. The window
    // simulates A while B waits on disk.
    const QString fileB = dir.filePath(QStringLiteral("b.ldr"));
    SimWindow s([](Work &w) { addLine(w, 1, {no(Kind::DIn, 7)}, {Kind::DQ, 4, 0}); });
    QVERIFY(s.w.saveAsPath(fileB));
    s.w.document().work().ladder.InitializeLadder();
    addLine(s.w.document().work(), 1, {no(Kind::DIn, 1)}, {Kind::DQ, 1, 0});
    QVERIFY(s.start());
    // The box of DIn1 is ticked during work A. After B is opened, inputPermanent(1) is still
    // expected true, so the ticks outlast the work they were made on.
    tickBox(s.panel().inputs(), 1);
    s.w.EditorButtonClick();

    s.w.openPath(fileB); // the work A was simulated on is gone
    s.w.TurkishMenuItemClick();
    QVERIFY(s.start());
    QCOMPARE(numbersOf(s.panel().inputs()), std::vector<int>{7});
    QCOMPARE(numbersOf(s.panel().outputs()), std::vector<int>{4});
    QVERIFY(s.sim().inputPermanent(1)); // the user's box stays ticked
    // Pressing DIn7 switches DQ4 on within the press, with no tick, so B's diagram is the one
    // being run.
    press(s.panel().inputs(), 7);
    QVERIFY(s.on(Kind::DQ, 4));
}

void SimulationModeTest::syntaxFaultSelectsCellAndStaysInEditor()
{
    // A contact in column 2 with no link on its left: "Missing Link..." at (3, 4).
    SimWindow s([](Work &w) {
        w.ladder.contact(2, 4) = no(Kind::DIn, 1);
        w.ladder.link(2, 4) = 1;
        w.ladder.contact(3, 4) = {Kind::Link, 0, 0};
    });
    // The answer is installed before the start, so the check's message is answered instead of
    // blocking. It records whether a message was shown and with which text.
    const auto answer = answerMessageWithButton(true);
    QVERIFY(!s.start());
    QVERIFY(answer->shown);
    QCOMPARE(answer->text, QStringLiteral("Missing Link..."));
    // The failed check leaves the cursor on the faulty cell, keeps the Simulation button enabled
    // and never starts Timer1.
    QCOMPARE(s.w.ladderGrid()->currentCell().column, 3);
    QCOMPARE(s.w.ladderGrid()->currentCell().row, 4);
    QVERIFY(s.w.findChild<QPushButton *>(QStringLiteral("SimulationButton"))->isEnabled());
    QVERIFY(!menuEnabled(s.w, "ViewMenu"));
    QVERIFY(!s.w.simulation()->timer1().isActive());
}

// Each row gives the language as an int (0 English, 1 Turkish), then the expected window title,
// the memo's first line, the warning and the button text.
void SimulationModeTest::warningPanelOpensTheCurrentWarnings_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("done");
    QTest::newRow("English") << 0 << "Warnings" << "Total 1 Warning(s)..."
                             << "1. Auxiliary Relay (Aux7) is used in \"Coil\" section but not in \"Contact\" section..."
                             << "Done";
    QTest::newRow("Turkish") << 1 << "Uyarılar" << "Toplam 1 uyarı..."
                             << "1. Yardımcı Röle (Aux7), \"çıkış\" kısmında var, \"kontak\" kısmında yok..."
                             << "Tamam";
}

void SimulationModeTest::warningPanelOpensTheCurrentWarnings()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, firstLine);
    QFETCH(QString, warning);
    QFETCH(QString, done);
    // Aux7 is written by a coil but read by no contact, which gives exactly one warning.
    SimWindow s([](Work &w) { addLine(w, 1, {no(Kind::DIn, 1)}, {Kind::Aux, 7, 0}); },
                language ? Language::Turkish : Language::English);
    QVERIFY(s.start());
    QVERIFY(s.w.warningPanel()->isVisible());

    // Back in the editor the window shows the check of the diagram as it is now.
    s.w.EditorButtonClick();
    QStringList seen;
    // The handler runs when a WarningForm becomes modal. It records the title, memo text and
    // button text, then clicks Done so the mouse click on the panel can return.
    auto handle = whenModal<WarningForm>([&seen](WarningForm *form) {
        seen << form->windowTitle() << form->memo()->toPlainText() << form->doneButton()->text();
        QVERIFY(form->memo()->isReadOnly());
        form->doneButton()->click();
    });
    QTest::mouseClick(s.w.warningPanel(), Qt::LeftButton);
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0], title);
    // The memo holds a count line, then a blank line, then the numbered warnings.
    const QStringList lines = seen[1].split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), firstLine);
    QCOMPARE(lines.value(1), QString());
    QCOMPARE(lines.value(2), warning);
    QCOMPARE(seen[2], done);
    QVERIFY(s.w.warningPanel()->isVisible());

    // With the relay read again there is nothing to warn about: the panel hides.
    addLine(s.w.document().work(), 2, {no(Kind::Aux, 7)}, {Kind::DQ, 1, 0});
    auto close = whenModal<WarningForm>([](WarningForm *form) { form->doneButton()->click(); });
    QTest::mouseClick(s.w.warningPanel(), Qt::LeftButton);
    QVERIFY(!s.w.warningPanel()->isVisible());
}

void SimulationModeTest::gridFollowsEveryScan()
{
    // DIn1 in series with DIn2 normally closed, driving DQ1.
    SimWindow s([](Work &w) { addLine(w, 1, {no(Kind::DIn, 1), nc(Kind::DIn, 2)}, {Kind::DQ, 1, 0}); });
    QVERIFY(s.start());
    // The power state is held by reference and re-read after each action. This shows that a press
    // refreshes the grid at once, without a tick.
    const LadderPowerState &grid = s.w.ladderGrid()->powerState();
    QCOMPARE(grid.P(0, 1), 1);
    QCOMPARE(grid.P(1, 1), 0);
    QCOMPARE(grid.P(5, 1), 0);

    press(s.panel().inputs(), 1);
    QCOMPARE(grid.S(1, 1), 1);
    QCOMPARE(grid.P(5, 1), 1);
    release(s.panel().inputs(), 1);
    QCOMPARE(grid.P(1, 1), 0);

    // DIn2's box is ticked and clicked, which leaves DIn2 on. Pressing DIn1 then passes the first
    // contact, but the normally closed DIn2 contact blocks the line and DQ1's lamp stays off.
    tickBox(s.panel().inputs(), 2);
    click(s.panel().inputs(), 2);
    press(s.panel().inputs(), 1);
    QCOMPARE(grid.S(2, 1), 1); // DIn2 is on: the normally closed contact opens
    QCOMPARE(grid.P(1, 1), 1);
    QCOMPARE(grid.P(2, 1), 0);
    QCOMPARE(lampOf(s.panel().outputs(), 1), SimColor::Off);
}

void SimulationModeTest::timer1AdvancesTimersWithThePcClockOnTheLcd()
{
    // Timer 1 (1.0 s ON delay) started by DIn1; the welcome screen shows the PC's time.
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::DIn, 1)}, {Kind::Tmr, 1, 0});
        addLine(w, 2, {no(Kind::Tmr, 1)}, {Kind::DQ, 1, 0});
        SubScreenRecord &welcome = w.runTimeScreens[0][0];
        welcome.setLine2("");
        welcome.setParameterType(19); // "Time; HR:MM:SC"
        welcome.setRow(2);
        welcome.setColumn(1);
    });
    QVERIFY(s.start());
    SimValueTable *timers = s.panel().timerTable();
    const int row = s.panel().timerRow(1);
    // Column 3 holds the time left: 001.0 before the start, drawn in the Stopped colour until DIn1
    // runs the timer.
    QCOMPARE(timers->cell(row, 3).text, QStringLiteral("001.0"));
    QCOMPARE(timers->cell(row, 3).foreground, SimColor::Stopped);

    tickBox(s.panel().inputs(), 1);
    click(s.panel().inputs(), 1);
    // Four ticks take 0.4 s off the timer, leaving 1.0 − 0.4 = 0.6. Six more reach 000.0, and the
    // timer contact switches DQ1 on in the same tick.
    s.tick(4);
    QCOMPARE(timers->cell(row, 3).text, QStringLiteral("000.6"));
    QCOMPARE(timers->cell(row, 3).foreground, SimColor::Output); // running
    QVERIFY(!s.on(Kind::DQ, 1));
    s.tick(6);
    QCOMPARE(timers->cell(row, 3).text, QStringLiteral("000.0"));
    QVERIFY(s.on(Kind::DQ, 1));
    QCOMPARE(lampOf(s.panel().outputs(), 1), SimColor::Output);
    QCOMPARE(timers->cell(row, 4).lamp, SimColor::Output);

    // The LCD's time is the PC's, fed at every tick.
    const QTime shown = QTime::fromString(s.panel().lcd()->rowText(2).left(8), QStringLiteral("HH:mm:ss"));
    QVERIFY(shown.isValid());
    // The LCD's time may differ from the PC's by up to 2 s. A difference of 86398 s or more is the
    // same 2 s across midnight, because a day has 86400 s.
    QVERIFY(qAbs(shown.secsTo(QTime::currentTime())) <= 2 || qAbs(shown.secsTo(QTime::currentTime())) >= 86398);
}

// --- the panel -------------------------------------------------------------------------------

// --- pause, step, speed, advance ----------------------------------------------------------

class SimulationPacingTest : public QObject
{
    Q_OBJECT

private slots:
    void pauseStepAndSpeedFromTheBarAndKeys();
    void advanceRunsExactlyThatLongAndRefreshesPerFrame();
    void timingViewRecordsChosenTraces();
    void diagramCellsAddTraces();
    void fastestJumpsIdleTime();
};

void SimulationPacingTest::pauseStepAndSpeedFromTheBarAndKeys()
{
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::DIn, 1)}, {Kind::Tmr, 1, 0});
        addLine(w, 2, {no(Kind::Tmr, 1)}, {Kind::DQ, 1, 0});
    });
    QVERIFY(s.start());
    SimulationController &c = *s.w.simulation();
    SimRunBar *bar = c.runBar();
    QVERIFY(bar->isVisible());
    // SimWindow::start stopped Timer1, so unpausing restarts it at 100 ms, one tick per shot at
    // x1.
    c.setPaused(false);
    QVERIFY(c.timer1().isActive());
    QCOMPARE(c.timer1().interval(), 100); // x1: one tick per Timer1

    s.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.w));
    // The keys act as shortcuts only while the window is active. F5 pauses and Timer1 stops, and
    // the button's text then offers Run.
    QTest::keyClick(&s.w, Qt::Key_F5);
    QVERIFY(c.paused());
    QVERIFY(!c.timer1().isActive());
    QCOMPARE(bar->runPauseAction()->text(), QStringLiteral("Run"));

    // One tick at a time: the panel follows each.
    tickBox(s.panel().inputs(), 1);
    click(s.panel().inputs(), 1);
    const std::int64_t t0 = s.sim().ticks();
    // One step from the bar's button and one from F6 make exactly two ticks, so the 1.0 s timer
    // shows 000.8.
    bar->findChild<QToolButton *>(QStringLiteral("SimStepButton"))->click();
    QTest::keyClick(&s.w, Qt::Key_F6);
    QCOMPARE(s.sim().ticks(), t0 + 2);
    QVERIFY(c.paused());
    const int row = s.panel().timerRow(1);
    QCOMPARE(s.panel().timerTable()->cell(row, 3).text, QStringLiteral("000.8"));
    // The run bar's label starts with the simulated time built from the tick count and ends with
    // the simulated clock's date and weekday.
    QVERIFY(bar->timeLabel()->text().startsWith(QStringLiteral("t = 00:00:00.%1").arg(t0 + 2)));
    QVERIFY(bar->timeLabel()->text().endsWith(QStringLiteral("2009-01-01 Thursday 00:00")));

    // Speeds by key and box; a paused simulation stays paused.
    QTest::keyClick(&s.w, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(c.speed(), SimSpeed::X100);
    QCOMPARE(bar->speedBox()->currentIndex(), 2);
    QVERIFY(!c.timer1().isActive());
    QTest::keyClick(&s.w, Qt::Key_F5);
    QVERIFY(c.timer1().isActive());
    QCOMPARE(c.timer1().interval(), int(SimulationController::FrameInterval));
    // QTRY_VERIFY polls while Timer1 runs at the frame interval, and the 0.8 s left on the timer
    // passes quickly at x100.
    QTRY_VERIFY(s.on(Kind::DQ, 1)); // 0.8 s at x100
    bar->speedBox()->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is emitted by hand.
    emit bar->speedBox()->activated(3);
    QCOMPARE(c.speed(), SimSpeed::Fastest);
    // Ctrl+1 returns to x1, and with it the 100 ms interval.
    QTest::keyClick(&s.w, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(c.timer1().interval(), 100);

    // In Turkish the bar is recaptioned. Because the simulation is running, the run/pause button
    // now offers Pause.
    s.w.TurkishMenuItemClick();
    QCOMPARE(bar->stepAction()->text(), QStringLiteral("Adım"));
    QCOMPARE(bar->runPauseAction()->text(), QStringLiteral("Duraklat"));
    s.w.EditorButtonClick();
    QVERIFY(!bar->isVisible());
    QVERIFY(!c.timer1().isActive());
}

void SimulationPacingTest::advanceRunsExactlyThatLongAndRefreshesPerFrame()
{
    // A 1 s flasher on DQ1: a scan every 5 ticks. The clock runs.
    SimWindow s([](Work &w) {
        w.timer(1).setFunction(8); // flasher
        w.timer(1).setTA(5);
        w.timer(1).setTB(5);
        addLine(w, 1, {{Kind::Link, 0, 0}}, {Kind::Tmr, 1, 0});
        addLine(w, 2, {no(Kind::Tmr, 1)}, {Kind::DQ, 1, 0});
    });
    QVERIFY(s.start());
    SimulationController &c = *s.w.simulation();
    SimRunBar *bar = c.runBar();
    // The clock is set to run, so minuteOfDay follows the simulated ticks during the advance.
    s.panel().clockRuns()->click();
    int refreshes = 0;
    // Counts the panel's refreshes so the test can compare them with the controller's frames. The
    // panel redraws at most once per frame, however many scans that frame runs.
    connect(s.w.simulation()->panel(), &SimulationPanel::scanned, [&refreshes] { ++refreshes; });
    // 2 hours = 2 × 3600 s × 10 ticks per second = 72000 ticks. Entry 2 of the unit box is hours.
    bar->advanceAmount()->setValue(2);
    bar->advanceUnit()->setCurrentIndex(2); // hours
    QCOMPARE(bar->advanceTicks(), 72000);
    const std::int64_t t0 = s.sim().ticks();
    const std::int64_t frames0 = c.frameCount();
    const std::int64_t scans0 = s.sim().scanCount();
    bar->advanceAction()->trigger();
    QVERIFY(c.advancing());
    QVERIFY(c.timer1().isActive());
    // The advance runs in Timer1 frames, so the test waits up to 60 s for it to end. It then
    // expects exactly 72000 ticks, a paused simulation and a stopped Timer1.
    QTRY_VERIFY_WITH_TIMEOUT(!c.advancing(), 60000);
    QCOMPARE(s.sim().ticks(), t0 + 72000);
    QVERIFY(c.paused());
    QVERIFY(!c.timer1().isActive());
    // 72000 ticks = 7200 s = 120 minutes, so the clock shows 02:00.
    QCOMPARE(s.sim().clock().minuteOfDay, 120);
    QCOMPARE(s.panel().clockLabel(SimulationPanel::Time)->text(), QStringLiteral("02:00"));
    const std::int64_t frames = c.frameCount() - frames0;
    // The flasher changes every 5 ticks, so at least 72000 / 5 = 14400 scans ran.
    QVERIFY(s.sim().scanCount() - scans0 >= 72000 / 5);
    QVERIFY2(refreshes <= frames, qPrintable(QStringLiteral("%1 refreshes in %2 frames").arg(refreshes).arg(frames)));
    QVERIFY(bar->timeLabel()->text().startsWith(QStringLiteral("t = 02:00:")));
    QVERIFY(bar->timeLabel()->text().endsWith(QStringLiteral("02:00:00")));

    // A pause ends an advance early.
    bar->advanceUnit()->setCurrentIndex(3); // days
    bar->advanceAction()->trigger();
    c.runFrame();
    c.setPaused(true);
    QVERIFY(!c.advancing());
    QVERIFY(!c.timer1().isActive());
    QVERIFY(s.sim().ticks() < t0 + 72000 + 2 * 864000);
}

void SimulationPacingTest::timingViewRecordsChosenTraces()
{
    SimWindow s([](Work &w) { buildPumpStation(w); });
    QVERIFY(s.start());
    SimulationController &c = *s.w.simulation();
    TimingView *view = c.timingView();
    QVERIFY(c.timingDock()->isVisible());
    const TimingRecorder &rec = c.recorder();
    // The outputs the work drives are there from the start.
    QCOMPARE(rec.count(), 6u);
    QCOMPARE(rec.probe(0).name, std::string("DQ1"));
    // The name is typed in lower case and added with the button, and the recorder lists it as Tmr2
    // (probe 6).
    view->nameBox()->setCurrentText(QStringLiteral("tmr2"));
    view->findChild<QToolButton *>(QStringLiteral("TimingAddButton"))->click();
    QVERIFY(view->addTrace(QStringLiteral("Tmr1.value")));
    // addTrace refuses a name already traced, a text operand and an unknown name. Only Tmr2 and
    // Tmr1.value are added, so the count goes from 6 to 8.
    QVERIFY(!view->addTrace(QStringLiteral("Tmr2")));     // there already
    QVERIFY(!view->addTrace(QStringLiteral("LCD.row1"))); // text has no trace
    QVERIFY(!view->addTrace(QStringLiteral("Nothing1")));
    QCOMPARE(rec.count(), 8u);
    QCOMPARE(rec.probe(6).name, std::string("Tmr2"));

    // DIn1 on: the pump (DQ1) runs, DIn3 starts the 3 s run timer.
    const std::int64_t before = rec.lastTime();
    tickBox(s.panel().inputs(), 1);
    click(s.panel().inputs(), 1);
    tickBox(s.panel().inputs(), 3);
    click(s.panel().inputs(), 3);
    const std::int64_t pressed = rec.lastTime();
    // 100 ticks are 10 s of simulated time. That is long enough for the 3 s timer to run out and
    // for the flasher to change.
    c.advanceBy(100); // 10 s
    QTRY_VERIFY(!c.advancing());
    // The recorder keeps time in VCD steps, so its last time is the tick count times StepsPerTick.
    QCOMPARE(rec.lastTime(), (s.sim().ticks()) * VcdClock::StepsPerTick);
    QCOMPARE(rec.valueAt(0, before), 0); // DQ1 before the input
    QCOMPARE(rec.valueAt(0, pressed), 1);
    QCOMPARE(rec.valueAt(0, rec.lastTime()), 1);
    // Probe 7 is Tmr1.value, added second. Its first recorded value is the timer's 30 (3.0 s), and
    // it counts down to 0 within the 10 s.
    const std::size_t tmr1Value = 7;
    QCOMPARE(rec.changes(tmr1Value).front().value, 30);
    QCOMPARE(rec.valueAt(tmr1Value, rec.lastTime()), 0);
    QVERIFY(rec.changes(6).size() >= 2); // the flasher moved

    // The cursor's readout is the value at its instant.
    TimingTraces *traces = view->traces();
    // The cursor sits 1,000,000 steps after the press. Its readout must equal the recorder's value
    // there and lie strictly between 30 and 0.
    traces->setCursorTime(pressed + 1'000'000);
    QCOMPARE(traces->readout(tmr1Value), QString::number(rec.valueAt(tmr1Value, pressed + 1'000'000)));
    QVERIFY(traces->readout(tmr1Value).toInt() > 0 && traces->readout(tmr1Value).toInt() < 30);
    const double scale = traces->scale();
    view->findChild<QToolButton *>(QStringLiteral("TimingZoomInButton"))->click();
    // Zooming in halves the scale.
    QCOMPARE(traces->scale(), scale / 2);

    // Export: the recorder's diagram, as px3 simulate --vcd writes one.
    QTemporaryDir dir;
    // The exported file must match, byte for byte, what writeVcd writes for the same recorder. A
    // path whose folder does not exist makes the export fail.
    const QString path = dir.filePath(QStringLiteral("pump.vcd"));
    QVERIFY(view->exportVcd(path, QStringLiteral("pump")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    std::ostringstream expected;
    rec.writeVcd(expected, "pump");
    QCOMPARE(file.readAll().toStdString(), expected.str());
    QVERIFY(expected.str().find("$var wire 1 ! DQ1 $end") != std::string::npos);
    QVERIFY(!view->exportVcd(dir.filePath(QStringLiteral("no/such/dir/x.vcd")), QStringLiteral("pump")));

    // A click on a name selects the trace for removal.
    QTest::mouseClick(traces->viewport(), Qt::LeftButton, {},
                      QPoint(20, TimingTraces::RulerHeight + TimingTraces::RowHeight / 2));
    QCOMPARE(traces->selectedTrace(), 0);
    view->findChild<QToolButton *>(QStringLiteral("TimingRemoveButton"))->click();
    QCOMPARE(rec.count(), 7u);
    QCOMPARE(rec.probe(0).name, std::string("DQ2"));

    s.w.EditorButtonClick();
    QVERIFY(!c.timingDock()->isVisible());
}

void SimulationPacingTest::diagramCellsAddTraces()
{
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::DIn, 1)}, {Kind::Tmr, 1, 0});
        addLine(w, 2, {no(Kind::Tmr, 1)}, {Kind::DQ, 1, 0});
    });
    QVERIFY(s.start());
    SimulationController &c = *s.w.simulation();
    LadderDrawGrid *grid = s.w.ladderGrid();
    const TimingRecorder &rec = c.recorder();
    // Only DQ1 is traced at the start, because it is the work's only output coil.
    QCOMPARE(rec.count(), 1u); // DQ1, from the start
    // QTest's mouse click does not deliver a context-menu event, so one is sent by hand after the
    // right click. The cell is found through the model: row line − 1, column as given.
    const auto rightClick = [grid](int column, int line) {
        const QPoint at = grid->visualRect(grid->model()->index(line - 1, column)).center();
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
    };
    // Lists the menu's entries, with " (off)" added to each disabled one.
    const auto entries = [&c] {
        QStringList texts;
        for (QAction *a : c.cellMenu()->actions())
            texts << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return texts;
    };

    // A timer contact offers the timer and its running value.
    rightClick(1, 2);
    QTRY_VERIFY(c.cellMenu()->isVisible());
    QCOMPARE(entries(), QStringList({QStringLiteral("Add Tmr1 to the timing view"),
                                     QStringLiteral("Add Tmr1.value to the timing view")}));
    // The second entry adds the running value, which becomes probe 1.
    c.cellMenu()->actions().at(1)->trigger();
    c.cellMenu()->hide();
    QCOMPARE(rec.count(), 2u);
    QCOMPARE(rec.probe(1).name, std::string("Tmr1.value"));
    // The coil of the same timer: its value is traced already.
    rightClick(LadderModel::Coil, 1);
    QTRY_VERIFY(c.cellMenu()->isVisible());
    QCOMPARE(entries(), QStringList({QStringLiteral("Add Tmr1 to the timing view"),
                                     QStringLiteral("Add Tmr1.value to the timing view (off)")}));
    c.cellMenu()->hide();
    // A link or an empty cell has nothing to offer; the grid stays uneditable.
    rightClick(2, 2);
    QVERIFY(!c.cellMenu()->isVisible());
    QVERIFY(!grid->menus()->contactMenu()->isVisible());

    // Dragged to the view, a cell adds its operand.
    std::unique_ptr<QMimeData> data(c.cellMimeData({1, 1}));
    QVERIFY(data);
    QVERIFY(!c.cellMimeData({2, 1}));
    TimingView *view = c.timingView();
    const QPoint at = view->traces()->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view, &drop);
    QCOMPARE(rec.count(), 3u);
    QCOMPARE(rec.probe(2).name, std::string("DIn1"));
    // The trace records from then on.
    tickBox(s.panel().inputs(), 1);
    click(s.panel().inputs(), 1);
    QCOMPARE(rec.valueAt(2, rec.lastTime()), 1);
}

void SimulationPacingTest::fastestJumpsIdleTime()
{
    // Nothing moves while DIn1 is off: a frame at "as fast as possible" goes
    // a whole simulated day on, where ticking one by one would stop at the
    // frame's budget. The recorder still sees every change.
    SimWindow s([](Work &w) {
        // With TA = 50 the timer runs 5.0 s. While DIn1 is off nothing changes, so one Fastest
        // frame moves exactly FastestTicksPerFrame ticks.
        w.timer(1).setTA(50);
        addLine(w, 1, {no(Kind::DIn, 1)}, {Kind::Tmr, 1, 0});
        addLine(w, 2, {no(Kind::Tmr, 1)}, {Kind::DQ, 1, 0});
    });
    QVERIFY(s.start());
    SimulationController &c = *s.w.simulation();
    c.setSpeed(SimSpeed::Fastest);
    c.setPaused(true);
    // 100 ticks take the run past the welcome screen, which lasts 30 ticks, so the idle frame that
    // follows has nothing left to change.
    s.tick(100); // past the welcome screen
    const std::int64_t t0 = s.sim().ticks();
    c.runFrame();
    QCOMPARE(s.sim().ticks(), t0 + SimulationController::FastestTicksPerFrame);
    tickBox(s.panel().inputs(), 1);
    click(s.panel().inputs(), 1);
    const std::int64_t pressed = s.sim().ticks();
    c.runFrame();
    const TimingRecorder &rec = c.recorder();
    QCOMPARE(rec.probe(0).name, std::string("DQ1"));
    QCOMPARE(rec.changes(0).back().value, 1);
    // The jump after the press still stops at the timer's expiry. DQ1's rise is recorded at
    // pressed + 50 ticks, converted to VCD steps.
    QCOMPARE(rec.changes(0).back().time, (pressed + 50) * VcdClock::StepsPerTick);
}

class SimulationPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void viewItemsFollowTheDiagram();
    void boxesHoldUsedElementsInNumberOrder();
    void inputHeldOrToggled_data();
    void inputHeldOrToggled();
    void filteredInputShowsGold();
    void fifteenthPressPulsesTheFastCounter();
    void anyMouseButtonCountsForTheFastCounter();
    void filteredAnalogComparatorShowsGold();
    void machineTimesFitTheirLabelsAtTheFirstStart();
    void passwordButtonLastsTwoTicks();
    void outputAndRelayButtonsForce();
    void analogLabels_data();
    void analogLabels();
    void februaryLimitsTheDay();
    void runningClockMovesTheSliders();
    void lcdShowsWelcomeThenIoStates();
    void timerAndCounterColours();
    void repaintsOnlyWhatChanged();
    void draggingMovesAndRaises();
    void languageSwitchRecaptions();
    void boxesNeverOverlapAndStayReachable_data();
    void boxesNeverOverlapAndStayReachable();
    void wheelAndViewItemsScrollTheArea();
};

void SimulationPanelTest::viewItemsFollowTheDiagram()
{
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::DIn, 1)}, {Kind::DQ, 1, 0});
        addLine(w, 2, {no(Kind::RTCYA, 3)}, {Kind::Aux, 1, 0});
    });
    QVERIFY(s.start());
    const auto enabled = [&s](SimBoxId id) { return s.item(id)->isEnabled(); };
    QVERIFY(enabled(SimBoxId::DIn) && enabled(SimBoxId::DQ) && enabled(SimBoxId::Aux));
    // A yearly alarm contact is enough to enable the clock's box.
    QVERIFY(enabled(SimBoxId::Clock)); // a yearly alarm is enough
    QVERIFY(enabled(SimBoxId::Analog) && enabled(SimBoxId::Lcd));
    for (SimBoxId id : {SimBoxId::Tmr, SimBoxId::Cnt, SimBoxId::CntCmp, SimBoxId::SmA, SimBoxId::SmB, SimBoxId::Keys,
                        SimBoxId::AnCmp, SimBoxId::Pswd})
        QVERIFY(!enabled(id) && !s.boxShown(id));
    // No AnCmp contact: the analog inputs are unticked and hidden.
    QVERIFY(!s.item(SimBoxId::Analog)->isChecked());
    QVERIFY(!s.boxShown(SimBoxId::Analog));

    // Unticking hides at once, ticking shows at once.
    s.item(SimBoxId::DQ)->trigger();
    QVERIFY(!s.boxShown(SimBoxId::DQ));
    s.item(SimBoxId::Analog)->trigger();
    QVERIFY(s.boxShown(SimBoxId::Analog));

    // The user's ticks stay for the next simulation; the analog tick follows the diagram.
    s.w.EditorButtonClick();
    addLine(s.w.document().work(), 3, {no(Kind::AnCmp, 2)}, {Kind::Aux, 2, 0});
    QVERIFY(s.start());
    QVERIFY(!s.item(SimBoxId::DQ)->isChecked());
    QVERIFY(!s.boxShown(SimBoxId::DQ));
    QVERIFY(s.item(SimBoxId::Analog)->isChecked());
    QVERIFY(s.boxShown(SimBoxId::Analog) && s.boxShown(SimBoxId::AnCmp));
}

void SimulationPanelTest::boxesHoldUsedElementsInNumberOrder()
{
    SimWindow s([](Work &w) {
        // Filtered DIn9 and plain DIn2 share the input box, listed as 2 then 9. KeyFlt3 appears as
        // key F3. The SmAIn coils 5 and 1 are listed as 1 then 5, captioned Rst and In1.
        addLine(w, 1, {no(Kind::DInFlt, 9), no(Kind::DIn, 2), no(Kind::Tmr, 7)}, {Kind::Tmr, 3, 0});
        addLine(w, 2, {no(Kind::KeyFlt, 3), no(Kind::SmAQ, 16)}, {Kind::SmAIn, 5, 0});
        addLine(w, 3, {no(Kind::Cnt, 4)}, {Kind::SmAIn, 1, 0});
        w.timer(3).setFunction(1); // B
        w.timer(7).setFunction(9); // J, with tB
        w.timer(7).setUnit(2);
        w.timer(7).setTB(75);
    });
    QVERIFY(s.start());
    SimulationPanel &p = s.panel();
    QCOMPARE(numbersOf(p.inputs()), (std::vector<int>{2, 9}));
    QCOMPARE(numbersOf(p.keys()), (std::vector<int>{3}));
    QCOMPARE(p.keys()->textAt(0), QStringLiteral("F3"));
    QCOMPARE(numbersOf(p.machineOutputs(MachineA)), (std::vector<int>{16}));
    QCOMPARE(numbersOf(p.machineInputs(MachineA)), (std::vector<int>{1, 5}));
    QCOMPARE(p.machineInputs(MachineA)->textAt(0), QStringLiteral("Rst"));
    QCOMPARE(p.machineInputs(MachineA)->textAt(1), QStringLiteral("In1"));

    SimValueTable *t = p.timerTable();
    // Timer 3 (driven by a coil) and timer 7 (read by a contact) make two rows, each captioned
    // number:mode. With unit 2, timer 7's tB of 75 is shown as 01:15, since 75 = 60 + 15.
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->cell(0, 0).text, QStringLiteral("3:B"));
    QCOMPARE(t->cell(0, 1).text, QStringLiteral("001.0"));
    QCOMPARE(t->cell(0, 2).text, QStringLiteral("  ---.-")); // mode B has no tB
    QCOMPARE(t->cell(1, 0).text, QStringLiteral("7:J"));
    QCOMPARE(t->cell(1, 2).text, QStringLiteral("01:15"));
    QCOMPARE(p.counterTable()->rowCount(), 1);
    // Counter 4 is only read by a contact and still gets a row. Its preset column shows 00010
    // although the work sets no preset.
    QCOMPARE(p.counterTable()->cell(0, 0).text, QStringLiteral("4"));
    QCOMPARE(p.counterTable()->cell(0, 2).text, QStringLiteral("00010"));
    QVERIFY(!s.item(SimBoxId::DQ)->isEnabled());
}

void SimulationPanelTest::inputHeldOrToggled_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("onAfterRelease");
    QTest::addColumn<bool>("onAfterSecondPress");
    QTest::newRow("held") << false << false << true;
    QTest::newRow("ticked box toggles") << true << true << false;
}

void SimulationPanelTest::inputHeldOrToggled()
{
    QFETCH(bool, ticked);
    QFETCH(bool, onAfterRelease);
    QFETCH(bool, onAfterSecondPress);
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::DIn, 3)}, {Kind::DQ, 1, 0});
        addLine(w, 2, {no(Kind::Key, 2)}, {Kind::DQ, 2, 0});
    });
    QVERIFY(s.start());
    const QRgb on = SimColor::Input;
    // The same steps run for a discrete input and for a key, each wired to its own output.
    for (auto [panel, kind, n, dq] : {std::tuple{s.panel().inputs(), Kind::DIn, 3, 1},
                                      std::tuple{s.panel().keys(), Kind::Key, 2, 2}}) {
        // Unticked, the element is on only while its button is held. Ticked, each press toggles
        // it, so the second press switches it off.
        if (ticked)
            tickBox(panel, n);
        QCOMPARE(panel->checked(panel->indexOf(n)), ticked);
        press(panel, n);
        QVERIFY(s.on(kind, n));
        QCOMPARE(lampOf(panel, n), on);
        QCOMPARE(lampOf(s.panel().outputs(), dq), SimColor::Output);
        release(panel, n);
        QCOMPARE(s.on(kind, n), onAfterRelease);
        QCOMPARE(lampOf(panel, n), onAfterRelease ? on : SimColor::Off);
        QCOMPARE(lampOf(s.panel().outputs(), dq), onAfterRelease ? SimColor::Output : SimColor::Off);
        press(panel, n);
        QCOMPARE(s.on(kind, n), onAfterSecondPress);
        release(panel, n);
    }
}

void SimulationPanelTest::filteredInputShowsGold()
{
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::DInFlt, 1)}, {Kind::DQ, 1, 0});
        // FtON 20 is 0.2 s. The lamp shows Filtering on the press and after one tick, and turns to
        // Input after the second tick (2 × 0.1 s).
        w.discreteInputs[0].setFtON(20); // 0.2 s
    });
    QVERIFY(s.start());
    press(s.panel().inputs(), 1);
    QCOMPARE(lampOf(s.panel().inputs(), 1), SimColor::Filtering);
    s.tick();
    QCOMPARE(lampOf(s.panel().inputs(), 1), SimColor::Filtering);
    s.tick();
    QCOMPARE(lampOf(s.panel().inputs(), 1), SimColor::Input);
    QCOMPARE(lampOf(s.panel().outputs(), 1), SimColor::Output);
}

void SimulationPanelTest::fifteenthPressPulsesTheFastCounter()
{
    // FstCnt1 latches Aux1: its one-pass pulse stays visible.
    SimWindow s([](Work &w) {
        // Coil type 2 latches Aux1, so the counter's one-pass pulse is still visible after the
        // pass.
        addLine(w, 1, {no(Kind::FstCnt, 1)}, {Kind::Aux, 1, 2});
        addLine(w, 2, {no(Kind::DIn, 1)}, {Kind::DQ, 1, 0});
        w.fastCounters[0].setPreset(15);
    });
    QVERIFY(s.start());
    SimLampPanel *inputs = s.panel().inputs();
    // The label reads preset / remaining, and counting starts from 15.
    QCOMPARE(s.panel().fastCounterLabel(1)->text(), QStringLiteral("FstCnt1: 015 / 015"));
    QVERIFY(s.panel().fastCounterLabel(2)->isHidden());
    // The first press unticked (on while held), then ticked: presses 2..15
    // toggle DIn1, and the fifteenth switches it off.
    click(inputs, 1);
    tickBox(inputs, 1);
    // Clicks 2 to 14 are 13 toggles starting from off, an odd number, so DIn1 ends on. Fourteen
    // presses leave 15 − 14 = 1 to go.
    for (int i = 2; i <= 14; ++i)
        click(inputs, 1);
    QVERIFY(!s.on(Kind::Aux, 1));
    QVERIFY(s.on(Kind::DIn, 1));
    QCOMPARE(s.panel().fastCounterLabel(1)->text(), QStringLiteral("FstCnt1: 015 / 001"));
    // The fifteenth press switches DIn1 off, reaches the preset and latches Aux1. The label then
    // reloads to 015.
    click(inputs, 1);
    QVERIFY(!s.on(Kind::DIn, 1));
    QVERIFY(s.on(Kind::Aux, 1));
    QCOMPARE(lampOf(s.panel().auxiliaries(), 1), SimColor::Output);
    QCOMPARE(s.panel().fastCounterLabel(1)->text(), QStringLiteral("FstCnt1: 015 / 015"));
}

void SimulationPanelTest::anyMouseButtonCountsForTheFastCounter()
{
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::FstCnt, 1)}, {Kind::Aux, 1, 2});
        addLine(w, 2, {no(Kind::DIn, 1), no(Kind::DIn, 3)}, {Kind::DQ, 1, 0});
        w.fastCounters[0].setPreset(3);
    });
    QVERIFY(s.start());
    SimLampPanel *inputs = s.panel().inputs();
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        // Right and middle presses count for the fast counter without switching DIn1. Two of three
        // counts are used, so the label reads 003 / 001.
        QTest::mousePress(inputs, b, {}, buttonOf(inputs, 1));
        QVERIFY(!s.on(Kind::DIn, 1)); // only the left button moves the input
        QTest::mouseRelease(inputs, b, {}, buttonOf(inputs, 1));
    }
    QCOMPARE(s.panel().fastCounterLabel(1)->text(), QStringLiteral("FstCnt1: 003 / 001"));
    // Other inputs have no counter: a right press there does nothing at all.
    QTest::mousePress(inputs, Qt::RightButton, {}, buttonOf(inputs, 3));
    QVERIFY(!s.on(Kind::DIn, 3));
    QTest::mouseRelease(inputs, Qt::RightButton, {}, buttonOf(inputs, 3));
    // The third count comes from the left press, which also switches DIn1 on. Aux1 latches and the
    // count reloads to 003.
    press(inputs, 1);
    QVERIFY(s.on(Kind::DIn, 1));
    QVERIFY(s.on(Kind::Aux, 1));
    release(inputs, 1);
    QCOMPARE(s.panel().fastCounterLabel(1)->text(), QStringLiteral("FstCnt1: 003 / 003"));
}

void SimulationPanelTest::filteredAnalogComparatorShowsGold()
{
    // PTC1 > AnCmpPrst1 = 30, on after 0.5 s and off after 0.2 s.
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::AnCmp, 1)}, {Kind::DQ, 1, 0});
        AnalogComparatorRecord &a = w.analogComparators[0];
        a.setParamANo(1);
        a.setParameterB(2);
        a.setParamBNo(1);
        a.setPreset(30);
        a.setFtON(5);
        a.setFtOFF(2);
    });
    QVERIFY(s.start());
    SimLampPanel *lamps = s.panel().analogComparators();
    QSlider *ptc = s.panel().analogSlider(SimulationPanel::Ptc1);
    ptc->setValue(20);
    QCOMPARE(lampOf(lamps, 1), SimColor::Off);
    ptc->setValue(31);
    // 31 passes the preset of 30 and starts the 0.5 s ON filter. The lamp stays gold for 4 ticks
    // and turns to Output on the fifth (5 × 0.1 s).
    QCOMPARE(lampOf(lamps, 1), SimColor::Filtering);
    s.tick(4);
    QCOMPARE(lampOf(lamps, 1), SimColor::Filtering);
    s.tick();
    QCOMPARE(lampOf(lamps, 1), SimColor::Output);
    // Dropping to 29 starts the 0.2 s OFF filter while DQ1 is still on. Two ticks switch the lamp
    // off.
    ptc->setValue(29);
    QCOMPARE(lampOf(lamps, 1), SimColor::Filtering);
    QVERIFY(s.on(Kind::DQ, 1));
    s.tick(2);
    QCOMPARE(lampOf(lamps, 1), SimColor::Off);
}

void SimulationPanelTest::machineTimesFitTheirLabelsAtTheFirstStart()
{
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::SmAQ, 1)}, {Kind::DQ, 1, 0});
        StateRecord &state = w.stateMachines.state(MachineA, 1);
        // Unit 1 shows tenths, so a tSet of 1234 reads 123.4.
        state.setUnit(1); // 1/10 s: "000.0"
        state.setTSet(1234);
    });
    QVERIFY(s.start());
    QVERIFY(s.boxShown(SimBoxId::SmA));
    QVERIFY2(s.panel().machineSet(MachineA)->text().endsWith(QStringLiteral("123.4")),
             qPrintable(s.panel().machineSet(MachineA)->text()));
    // Laid out with its texts in: nothing clipped ("Timer: 001.(").
    for (QLabel *label : {s.panel().machineSet(MachineA), s.panel().machineTimer(MachineA)})
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
}

void SimulationPanelTest::passwordButtonLastsTwoTicks()
{
    SimWindow s([](Work &w) { addLine(w, 1, {no(Kind::Pswd, 2)}, {Kind::Aux, 1, 0}); });
    QVERIFY(s.start());
    SimLampPanel *pswd = s.panel().passwords();
    press(pswd, 2);
    // The flag does not follow the button. After press and release it stays on for one more tick
    // and goes off on the second, and Aux1 follows it.
    release(pswd, 2); // the flag does not follow the button
    QCOMPARE(lampOf(pswd, 2), SimColor::Output);
    QVERIFY(s.on(Kind::Aux, 1));
    s.tick();
    QCOMPARE(lampOf(pswd, 2), SimColor::Output);
    QVERIFY(s.on(Kind::Aux, 1));
    s.tick();
    QCOMPARE(lampOf(pswd, 2), SimColor::Off);
    QVERIFY(!s.on(Kind::Aux, 1));
    QCOMPARE(lampOf(s.panel().auxiliaries(), 1), SimColor::Off);
}

void SimulationPanelTest::outputAndRelayButtonsForce()
{
    // DQ2 and Aux3 are only read; DQ1 is driven by a level coil.
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::DQ, 2), no(Kind::Aux, 3)}, {Kind::DQ, 1, 0});
    });
    QVERIFY(s.start());
    // Clicking a DQ or Aux button forces that element. DQ2 and Aux3 together drive DQ1's coil, so
    // DQ1 lights as well.
    click(s.panel().outputs(), 2);
    QCOMPARE(lampOf(s.panel().outputs(), 2), SimColor::Output);
    click(s.panel().auxiliaries(), 3);
    QCOMPARE(lampOf(s.panel().auxiliaries(), 3), SimColor::Output);
    QCOMPARE(lampOf(s.panel().outputs(), 1), SimColor::Output);
    // The coil writes DQ1 back in the same scan.
    click(s.panel().outputs(), 1);
    QVERIFY(s.on(Kind::DQ, 1));
    QCOMPARE(lampOf(s.panel().outputs(), 1), SimColor::Output);
    // Another mouse button does not click.
    QTest::mouseClick(s.panel().outputs(), Qt::RightButton, {}, buttonOf(s.panel().outputs(), 2));
    QVERIFY(s.on(Kind::DQ, 2));
    click(s.panel().outputs(), 2);
    QCOMPARE(lampOf(s.panel().outputs(), 2), SimColor::Off);
}

void SimulationPanelTest::analogLabels_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("label");
    // Slider positions are tenths of a volt, and the reading scales between the 0 V and 10 V
    // values. For example, 3.7 V with −100..300 gives −100 + 400 × 0.37 = 48. The PTC slider shows
    // °C.
    QTest::newRow("AnIn2 at 55") << int(SimulationPanel::AnIn2) << 55 << 0 << 1000 << "5.5V -> 550";
    QTest::newRow("below 1 V") << int(SimulationPanel::AnIn1) << 5 << 0 << 1000 << "0.5V -> 50";
    QTest::newRow("full scale") << int(SimulationPanel::AnIn4) << 100 << 0 << 1000 << "10.0V -> 1000";
    QTest::newRow("truncates toward zero") << int(SimulationPanel::AnIn3) << 37 << -100 << 300 << "3.7V -> 48";
    QTest::newRow("PTC1 lowest") << int(SimulationPanel::Ptc1) << -50 << 0 << 0 << "-50°C";
}

void SimulationPanelTest::analogLabels()
{
    QFETCH(int, slider);
    QFETCH(int, position);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QString, label);
    // Every analog input is given the row's low and high readings, and an AnCmp contact makes the
    // analog box appear.
    SimWindow s([&](Work &w) {
        addLine(w, 1, {no(Kind::AnCmp, 1)}, {Kind::DQ, 1, 0});
        for (AnalogInputRecord &in : w.analogInputs) {
            in.setReading0V(low);
            in.setReading10V(high);
        }
    });
    QVERIFY(s.start());
    const auto which = SimulationPanel::AnalogInput(slider);
    const qint64 scans = s.sim().scanCount();
    s.panel().analogSlider(which)->setValue(position);
    // Each slider change runs exactly one scan before the label is read.
    QCOMPARE(s.sim().scanCount(), scans + 1);
    QCOMPARE(s.panel().analogLabel(which)->text(), label);
    // Each start puts the sliders back: 25 °C and 1.0 V.
    s.w.EditorButtonClick();
    QVERIFY(s.start());
    // Sliders before AnIn1 (the PTC ones) return to 25 on the next start, and the others to 10,
    // which is 1.0 V.
    QCOMPARE(s.panel().analogSlider(which)->value(), which < SimulationPanel::AnIn1 ? 25 : 10);
}

void SimulationPanelTest::februaryLimitsTheDay()
{
    SimWindow s([](Work &w) { addLine(w, 1, {no(Kind::RTCWA, 1)}, {Kind::DQ, 1, 0}); });
    QVERIFY(s.start());
    SimulationPanel &p = s.panel();
    QSlider *year = p.clockSlider(SimulationPanel::Year);
    QSlider *month = p.clockSlider(SimulationPanel::Month);
    QSlider *day = p.clockSlider(SimulationPanel::Day);
    year->setValue(2012);
    day->setValue(30);
    // The day is set to 30 while the month still allows it, so the change of month must clamp it
    // to the month's last day: 29 in a leap year, 28 in the following year.
    month->setValue(2);
    QCOMPARE(day->maximum(), 29);
    QCOMPARE(day->value(), 29);
    QCOMPARE(s.sim().clock().day, 29);
    QCOMPARE(p.weekdayLabel()->text(), QStringLiteral("Wednesday"));
    QCOMPARE(p.clockLabel(SimulationPanel::Month)->text(), QStringLiteral("February"));
    year->setValue(2013);
    QCOMPARE(day->maximum(), 28);
    QCOMPARE(day->value(), 28);
    QCOMPARE(s.sim().clock().day, 28);
    QCOMPARE(p.weekdayLabel()->text(), QStringLiteral("Thursday"));
    month->setValue(3);
    QCOMPARE(day->maximum(), 31);
    // The Time slider counts minutes of the day: 7 × 60 + 5 = 425 is shown as 07:05.
    p.clockSlider(SimulationPanel::Time)->setValue(7 * 60 + 5);
    QCOMPARE(p.clockLabel(SimulationPanel::Time)->text(), QStringLiteral("07:05"));
    // The clock stays for the next simulation.
    s.w.EditorButtonClick();
    QVERIFY(s.start());
    QCOMPARE(year->value(), 2013);
    QCOMPARE(s.sim().clock().year, 2013);
}

void SimulationPanelTest::runningClockMovesTheSliders()
{
    SimWindow s([](Work &w) {
        WeeklyAlarmRecord &ch = w.weeklyAlarms[0][0];
        // The weekly alarm switches on Thursday at 00:00.
        ch.setDays(4, 1); // Thursday from 00:00
        ch.setOnEnabled(1);
        ch.setOnTime(0);
        addLine(w, 1, {no(Kind::RTCWA, 1)}, {Kind::DQ, 1, 0});
    });
    QVERIFY(s.start());
    SimulationPanel &p = s.panel();
    QVERIFY(!p.clockRuns()->isChecked());
    QCOMPARE(p.clockRuns()->text(), QStringLiteral("Runs with the simulated time"));
    p.clockSlider(SimulationPanel::Year)->setValue(2024);
    p.clockSlider(SimulationPanel::Month)->setValue(2);
    p.clockSlider(SimulationPanel::Day)->setValue(28);
    p.clockSlider(SimulationPanel::Time)->setValue(23 * 60 + 59);
    // 600 ticks are one minute, and the clock stays put because it does not run yet.
    s.tick(600);
    QCOMPARE(s.sim().clock().day, 28); // held
    p.clockRuns()->click();
    QVERIFY(s.sim().clockRunning());
    // Once running, 599 ticks are still within 23:59. The 600th rolls over to 00:00 of the 29th,
    // which the panel shows as Thursday, and the alarm switches DQ1 on.
    s.tick(599);
    QCOMPARE(p.clockLabel(SimulationPanel::Time)->text(), QStringLiteral("23:59"));
    s.tick();
    QCOMPARE(p.clockSlider(SimulationPanel::Day)->value(), 29);
    QCOMPARE(p.clockSlider(SimulationPanel::Time)->value(), 0);
    QCOMPARE(p.clockLabel(SimulationPanel::Time)->text(), QStringLiteral("00:00"));
    QCOMPARE(p.weekdayLabel()->text(), QStringLiteral("Thursday"));
    QVERIFY(s.on(Kind::DQ, 1));
    QCOMPARE(lampOf(p.weeklyAlarms(), 1), SimColor::Output);
    // Following the clock set no slider back.
    s.tick(600);
    // A further 600 ticks reach minute 1, so following the clock did not reset it.
    QCOMPARE(s.sim().clock().minuteOfDay, 1);
    // The choice stays for the next simulation.
    s.w.EditorButtonClick();
    QVERIFY(s.start());
    QVERIFY(s.panel().clockRuns()->isChecked());
    QVERIFY(s.sim().clockRunning());
    s.panel().clockRuns()->click();
    QVERIFY(!s.sim().clockRunning());
}

void SimulationPanelTest::lcdShowsWelcomeThenIoStates()
{
    // The new work's welcome screen: one active sub-screen of 3 s, backlight on.
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::DIn, 2)}, {Kind::DQ, 3, 0});
        // IOScreenBackLight is set to 0, so the LCD goes dark on the I/O screen while the welcome
        // screen stays lit.
        w.screenSettings.setIOScreenBackLight(0);
    });
    const auto background = [](LcdWidget *lcd) {
        // Samples the LCD's background from a pixel just inside cell 20.
        return lcd->grab().toImage().pixel(lcd->cellRect(20).topLeft() + QPoint(1, 1));
    };
    QVERIFY(s.start());
    SimBox *box = s.panel().box(SimBoxId::Lcd);
    LcdWidget *lcd = s.panel().lcd();
    QCOMPARE(box->title(), QStringLiteral("Welcome Screen"));
    const QString welcome = QString::fromStdString(s.w.document().work().runTimeScreens[0][0].Line1());
    QCOMPARE(lcd->rowText(1), welcome.leftJustified(16, u' '));
    QCOMPARE(background(lcd), SimColor::LcdLit);
    // The welcome screen lasts 3 s: it is still shown after 29 ticks and gives way on the 30th.
    s.tick(29);
    QCOMPARE(box->title(), QStringLiteral("Welcome Screen"));
    s.tick();
    QCOMPARE(box->title(), QStringLiteral("I/O States Screen"));
    tickBox(s.panel().inputs(), 2);
    click(s.panel().inputs(), 2);
    int firstHalf = 0, secondHalf = 0;
    for (int i = 0; i < 10; ++i) {
        s.tick();
        const QString row1 = lcd->rowText(1), row2 = lcd->rowText(2);
        QCOMPARE(row1.left(15), QStringLiteral("I0X000000000000"));
        // With DIn2 and DQ3 on, each shows an X in its place. The '*' is at the end of exactly one
        // row at each tick, and over 10 ticks it spends 5 on each.
        QCOMPARE(row2.left(15), QStringLiteral("Q00X0000000 run"));
        QVERIFY((row1.endsWith(u'*')) != (row2.endsWith(u'*'))); // one end at a time
        firstHalf += row2.endsWith(u'*');
        secondHalf += row1.endsWith(u'*');
    }
    QCOMPARE(firstHalf, 5);
    QCOMPARE(secondHalf, 5);
    QCOMPARE(background(lcd), SimColor::LcdDark);
}

void SimulationPanelTest::timerAndCounterColours()
{
    // Timer 1 mode A started by DIn1 and held by DIn2 at its GATE; Counter 1 counts DIn3.
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::DIn, 1)}, {Kind::Tmr, 1, 0});
        addLine(w, 2, {no(Kind::DIn, 2)}, {Kind::Tmr, 1, 2});
        addLine(w, 3, {no(Kind::DIn, 3)}, {Kind::Cnt, 1, 0});
        addLine(w, 4, {no(Kind::Tmr, 1), no(Kind::Cnt, 1)}, {Kind::DQ, 1, 0});
    });
    QVERIFY(s.start());
    // Five ticks let PowerONRst end before the inputs are used.
    s.tick(5); // PowerONRst is over
    SimLampPanel *in = s.panel().inputs();
    SimValueTable *timers = s.panel().timerTable();
    SimValueTable *counters = s.panel().counterTable();
    QCOMPARE(counters->cell(0, 3).foreground, SimColor::Stopped);
    tickBox(in, 1);
    click(in, 1);
    s.tick();
    QCOMPARE(timers->cell(0, 3).foreground, SimColor::Output);
    // DIn2 drives the timer's GATE (coil type 2). The timer is shown as Held, and its time stays
    // the same over 3 more ticks.
    tickBox(in, 2);
    click(in, 2);
    s.tick();
    QCOMPARE(timers->cell(0, 3).foreground, SimColor::Held);
    const QString held = timers->cell(0, 3).text;
    s.tick(3);
    QCOMPARE(timers->cell(0, 3).text, held);
    // A click on DIn3 counts once: 00001, drawn in the Output colour.
    click(in, 3);
    QCOMPARE(counters->cell(0, 3).text, QStringLiteral("00001"));
    QCOMPARE(counters->cell(0, 3).foreground, SimColor::Output);
}

void SimulationPanelTest::repaintsOnlyWhatChanged()
{
    SimWindow s([](Work &w) {
        for (int n = 1; n <= 8; ++n)
            addLine(w, n, {no(Kind::DIn, n)}, {Kind::DQ, n, 0});
        addLine(w, 9, {no(Kind::Aux, 1)}, {Kind::Tmr, 1, 0});
    });
    QVERIFY(s.start());
    s.tick(40); // past PowerONRst and the welcome screen
    // Clears the repaint count, so only the repaints below are counted.
    s.panel().takeRepaintCount();
    // A second of ticks moves nothing but the LCD's "*", twice: two cells each time.
    s.tick(10);
    // Ten ticks (1 s) move only the LCD's '*', twice, two cells each time: 4 repaints.
    QCOMPARE(s.panel().takeRepaintCount(), 4);
    press(s.panel().inputs(), 5);
    // DIn5's lamp, DQ5's lamp, and the two LCD cells that show them.
    QCOMPARE(s.panel().takeRepaintCount(), 4);
    QCOMPARE(lampOf(s.panel().inputs(), 5), SimColor::Input);
    QCOMPARE(lampOf(s.panel().inputs(), 4), SimColor::Off);
}

void SimulationPanelTest::draggingMovesAndRaises()
{
    SimWindow s([](Work &w) { addLine(w, 1, {no(Kind::DIn, 1)}, {Kind::DQ, 1, 0}); });
    QVERIFY(s.start());
    SimBox *dq = s.panel().box(SimBoxId::DQ);
    SimBox *lcdBox = s.panel().box(SimBoxId::Lcd);
    const QPoint start = dq->pos();
    const QPoint grip(8, 4); // the title row

    // Another button does not drag.
    QTest::mousePress(dq, Qt::RightButton, {}, grip);
    QTest::mouseMove(dq, grip + QPoint(50, 50));
    QTest::mouseRelease(dq, Qt::RightButton, {}, grip + QPoint(50, 50));
    QCOMPARE(dq->pos(), start);

    QTest::mousePress(dq, Qt::LeftButton, {}, grip);
    // The move is sent as an event with the left button held, so the box sees a drag in progress.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(-40, 30)), dq->mapToGlobal(QPointF(grip + QPoint(-40, 30))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dq, &move);
    QTest::mouseRelease(dq, Qt::LeftButton, {}, grip + QPoint(-40, 30));
    QCOMPARE(dq->pos(), start + QPoint(-40, 30));
    // A dragged box is raised, and raising puts it last among its parent's children, in front of
    // the others. It is also marked as placed by the user.
    QCOMPARE(dq->parentWidget()->children().last(), dq); // in front
    QVERIFY(dq->placedByUser());

    // The LCD box also moves by its cells.
    LcdWidget *lcd = s.panel().lcd();
    const QPoint lcdStart = lcdBox->pos();
    const QPoint cell = lcd->cellRect(3).center();
    // Dragging on the LCD's cells moves the whole LCD box by the same offset.
    QTest::mousePress(lcd, Qt::LeftButton, {}, cell);
    QMouseEvent lcdMove(QEvent::MouseMove, QPointF(cell + QPoint(25, 10)), lcd->mapToGlobal(QPointF(cell + QPoint(25, 10))),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lcd, &lcdMove);
    QTest::mouseRelease(lcd, Qt::LeftButton, {}, cell + QPoint(25, 10));
    QCOMPARE(lcdBox->pos(), lcdStart + QPoint(25, 10));

    // A press on an input's button presses the input and moves nothing.
    const QPoint dinStart = s.panel().box(SimBoxId::DIn)->pos();
    // A press on an input's button switches the input and does not move its box.
    press(s.panel().inputs(), 1);
    QVERIFY(s.on(Kind::DIn, 1));
    release(s.panel().inputs(), 1);
    QCOMPARE(s.panel().box(SimBoxId::DIn)->pos(), dinStart);
}

void SimulationPanelTest::languageSwitchRecaptions()
{
    SimWindow s([](Work &w) {
        addLine(w, 1, {no(Kind::DIn, 1)}, {Kind::Cnt, 2, 0});
        addLine(w, 2, {no(Kind::Cnt, 2), no(Kind::SmBQ, 1)}, {Kind::DQ, 1, 0});
        // Counter type 1 is shown as Down in column 1 of the counter table.
        w.counter(2).setType(1);
    });
    QVERIFY(s.start());
    SimulationPanel &p = s.panel();
    const auto captions = [&p] {
        return QStringList{p.box(SimBoxId::DQ)->title(),
                           p.box(SimBoxId::DIn)->title(),
                           p.counterTable()->cell(0, 1).text,
                           p.machineCaption(MachineB)->text(),
                           p.clockLabel(SimulationPanel::Month)->text(),
                           p.weekdayLabel()->text(),
                           p.box(SimBoxId::Lcd)->title(),
                           p.box(SimBoxId::SmB)->title()};
    };
    const QStringList english{"DQ - Discrete Outputs", "Discrete Inputs", "Down", "  State No: 1 / Disabled  ",
                              "January", "Thursday", "Welcome Screen", "State Machine B"};
    const QStringList turkish{"DQ - Sayısal Çıkışlar", "Sayısal Girişler", "Geri", "  Durum No: 1 / Etkin Değil  ",
                              "Ocak", "Perşembe", "Açılış Ekranı", "Durum Makinesi B"};
    // Every caption is compared in English, again after switching to Turkish, and again after
    // switching back, so each switch rewrites them all.
    QCOMPARE(captions(), english);
    s.w.TurkishMenuItemClick();
    QCOMPARE(captions(), turkish);
    s.w.EnglishMenuItemClick();
    QCOMPARE(captions(), english);
}

namespace {

// A work that uses every element, every box shown, in a window of `size`
// with the timing view open or closed: set after the start, so the boxes
// must follow the window and the dock.
struct EveryBoxWindow : SimWindow
{
    // The work uses every element, with all timers flashing. If the start fails the constructor
    // returns early, and the test's check of simulating() fails. The size and the dock are set
    // after the start, so the layout must react to both.
    EveryBoxWindow(QSize size, bool timing) : SimWindow([](Work &w) { buildEveryElement(w, true); })
    {
        if (!start())
            return;
        for (int i = 0; i < SimBoxCount; ++i)
            item(SimBoxId(i))->setChecked(true);
        QDockWidget *dock = w.simulation()->timingDock();
        dock->setVisible(timing);
        w.resize(size);
        if (timing)
            w.resizeDocks({dock}, {size.height() / 3}, Qt::Vertical);
        // processEvents lets the resize and the dock change be laid out before any geometry is
        // read.
        QApplication::processEvents();
    }

    // Lists the boxes now visible, in SimBoxId order.
    std::vector<SimBox *> shownBoxes()
    {
        std::vector<SimBox *> shown;
        for (int i = 0; i < SimBoxCount; ++i)
            if (boxShown(SimBoxId(i)))
                shown.push_back(panel().box(SimBoxId(i)));
        return shown;
    }
};

} // namespace

void SimulationPanelTest::boxesNeverOverlapAndStayReachable_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("timing");
    QTest::addColumn<bool>("fits"); // no scroll bar
    // Five sizes, each with and without the timing view, make ten rows. Only 1600 by 1000 without
    // the timing view must fit with no scroll bar.
    for (const QSize size : {QSize(1600, 1000), QSize(1280, 800), QSize(1024, 700), QSize(800, 600), QSize(640, 420)})
        for (const bool timing : {false, true})
            QTest::addRow("%dx%d%s", size.width(), size.height(), timing ? " timing" : "")
                << size << timing << (size == QSize(1600, 1000) && !timing);
}

void SimulationPanelTest::boxesNeverOverlapAndStayReachable()
{
    QFETCH(QSize, size);
    QFETCH(bool, timing);
    QFETCH(bool, fits);
    EveryBoxWindow s(size, timing);
    QVERIFY(s.w.simulating());
    QCOMPARE(s.w.simulation()->timingDock()->isVisible(), timing);
    SimulationPanel &p = s.panel();
    QWidget *area = p.boxArea();
    QWidget *host = area->parentWidget();
    const std::vector<SimBox *> shown = s.shownBoxes();
    QCOMPARE(int(shown.size()), SimBoxCount);

    // Every pair of shown boxes is compared, so no two overlap in any row.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                     qPrintable(shown[i]->title() + QStringLiteral(" overlaps ") + shown[j]->title()));

    // The area and its bars lie in the window, side by side.
    QVERIFY(host->rect().contains(area->geometry()));
    for (QScrollBar *bar : {p.horizontalScrollBar(), p.verticalScrollBar()})
        if (bar->isVisible()) {
            QVERIFY(host->rect().contains(bar->geometry()));
            QVERIFY(!bar->geometry().intersects(area->geometry()));
        }
    // The scroll bars must be hidden exactly when the row expects the boxes to fit.
    QCOMPARE(!p.horizontalScrollBar()->isVisible() && !p.verticalScrollBar()->isVisible(), fits);
    // When everything fits, the rightmost box ends exactly at the area's right edge, so the
    // columns are packed to the right.
    if (fits) { // the columns end at the area's right edge
        int right = 0;
        for (SimBox *b : shown)
            right = std::max(right, b->geometry().right());
        QCOMPARE(right, area->rect().right());
    }

    // Every box can be scrolled into view, whole where it fits the area.
    for (int i = 0; i < SimBoxCount; ++i) {
        const auto id = SimBoxId(i);
        p.ensureVisible(id);
        const QRect g = p.box(id)->geometry();
        const QRect view = area->rect();
        QVERIFY2(view.contains(g.topLeft()), qPrintable(p.box(id)->title()));
        if (g.width() <= view.width())
            QVERIFY2(view.right() >= g.right(), qPrintable(p.box(id)->title()));
        if (g.height() <= view.height())
            QVERIFY2(view.bottom() >= g.bottom(), qPrintable(p.box(id)->title()));
        // Scrolling moves the boxes together: they still do not overlap.
        for (SimBox *other : shown)
            QVERIFY(other == p.box(id) || !other->geometry().intersects(g));
    }

    // The diagram between the boxes still takes the mouse.
    QRegion gaps(area->geometry());
    for (SimBox *b : shown)
        gaps -= b->geometry().translated(area->pos());
    if (!gaps.isEmpty()) {
        const QPoint free = gaps.begin()->center();
        QVERIFY(!area->isAncestorOf(host->childAt(free)) && host->childAt(free) != area);
    }
}

void SimulationPanelTest::wheelAndViewItemsScrollTheArea()
{
    EveryBoxWindow s(QSize(1024, 700), true);
    SimulationPanel &p = s.panel();
    QScrollBar *bar = p.horizontalScrollBar();
    QVERIFY(bar->isVisible());
    // A start shows the first columns: the LCD, on the right.
    QCOMPARE(bar->value(), bar->maximum());
    const QPoint lcdAt = p.box(SimBoxId::Lcd)->pos();

    // The wheel over a box's title (a wheel the box leaves reaches the area)
    // scrolls towards the last columns; the boxes move as one.
    SimBox *lcd = p.box(SimBoxId::Lcd);
    const QPoint title = lcd->pos() + QPoint(6, 4);
    // One wheel notch (120) is sent over the LCD's title. The bar's value drops, and the LCD moves
    // right by exactly the pixels the bar gave up.
    QWheelEvent wheel(QPointF(title), p.boxArea()->mapToGlobal(QPointF(title)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.boxArea(), &wheel);
    QVERIFY(bar->value() < bar->maximum());
    QCOMPARE(lcd->pos().x() - lcdAt.x(), bar->maximum() - bar->value());

    // Scrolled to the far end, a box ticked on again is brought into view.
    bar->setValue(bar->minimum());
    QVERIFY(!p.boxArea()->rect().contains(lcd->geometry()));
    s.item(SimBoxId::Lcd)->setChecked(false);
    QVERIFY(!lcd->isVisible());
    s.item(SimBoxId::Lcd)->setChecked(true);
    QVERIFY(p.boxArea()->rect().contains(lcd->geometry()));

    // The diagram ends above the timing view; closed, the diagram takes the
    // room back at once.
    QWidget *host = p.boxArea()->parentWidget();
    const LadderDrawGrid *grid = s.w.ladderGrid();
    // With the timing dock shown, the diagram ends above the host's bottom. Once the dock is
    // hidden it reaches to within 16 pixels of the bottom.
    QVERIFY(grid->geometry().bottom() < host->height());
    s.w.simulation()->timingDock()->hide();
    QApplication::processEvents();
    QVERIFY(host->height() - grid->geometry().bottom() < 16);

    // The area follows the window: larger, the bar goes.
    s.w.resize(2400, 1400);
    QApplication::processEvents();
    QVERIFY(!bar->isVisible());
    const std::vector<SimBox *> shown = s.shownBoxes();
    for (std::size_t i = 0; i < shown.size(); ++i)
        QVERIFY(p.boxArea()->rect().contains(shown[i]->geometry()));
}

// The three test objects run one after another with the same arguments, and their failure counts
// are added.
int runSimulationTests(int argc, char **argv)
{
    int failures = 0;
    {
        SimulationModeTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        SimulationPanelTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        SimulationPacingTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    return failures;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Windows that tests close must not quit the application before the remaining tests run.
    app.setQuitOnLastWindowClosed(false);
    // A message nobody answers (a work that unexpectedly fails a check)
    // would hang the run: it is closed after a few seconds and the run fails.
    bool unanswered = false;
    QPointer<QWidget> seen;
    int seenFor = 0;
    QTimer watchdog;
    // Every 250 ms the watchdog checks the active modal window. The counter grows only while the
    // same window stays modal and resets otherwise, and QPointer becomes null if that window is
    // deleted. After 20 checks, about 5 s, the window is closed and the run is marked failed.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        seenFor = modal && modal == seen ? seenFor + 1 : 0;
        seen = modal;
        if (modal && seenFor >= 20) {
            std::fprintf(stderr, "Unanswered modal window \"%s\": closed\n", qPrintable(modal->windowTitle()));
            unanswered = true;
            modal->close();
        }
    });
    watchdog.start(250);
    const int failures = runSimulationTests(argc, argv);
    // The exit status is 1 if any test failed or any modal window had to be closed, and 0
    // otherwise.
    return failures == 0 && !unanswered ? 0 : 1;
}

#include "SimulationPanelTest.moc"
