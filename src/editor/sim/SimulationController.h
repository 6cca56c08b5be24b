#pragma once

// The editor's side of a simulation: the Simulation button's checks, the
// engine, Timer1 (100 ms) that drives its tick with the PC's clock, the
// panel of group boxes, the power flow handed to the ladder grid after every
// scan, and the warnings window behind the warning panel. The main window
// keeps its menus and buttons; it reaches the grid and the warning panel
// for this class through the hooks, so neither knows the other's insides.

#include "editor/LadderEditing.h"
#include "editor/LadderPower.h"
#include "model/Messages.h"
#include "sim/Simulation.h"
#include "sim/TimingRecorder.h"
#include "storage/Document.h"
#include "SimRunBar.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QDockWidget;
class QLabel;
class QMenu;
class QMimeData;

namespace px3 {

class SimulationPanel;
class TimingView;
class WarningList;

class SimulationController : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // Moves the grid's cursor to a faulty cell (grid column 1..11, line 1..256) and repaints.
        std::function<void(int gridColumn, int line)> selectCell;
        // The power flow after a scan, for the grid to colour.
        std::function<void(const LadderPowerState &)> showPower;
        // Shows (resetting its words) or hides the warning panel.
        std::function<void(bool)> showWarningPanel;
    };

    static constexpr int Timer1Interval = 100; // ms: one tick at x1
    static constexpr int FrameInterval = 16;   // ms: faster speeds and "advance by" run in frames
    static constexpr int FrameBudget = 12;     // ms of ticking per frame, so input stays handled
    static constexpr std::int64_t FastestTicksPerFrame = 24 * 3600 * TicksPerSecond;

    // The boxes float over `host`; `viewMenu` holds the View items;
    // `warningPanel` is the red panel whose click opens the warnings window.
    SimulationController(QWidget *host, QMenu *viewMenu, QLabel *warningPanel, Document &document, Dialogs &dialogs,
                         Hooks hooks, QObject *parent = nullptr);
    ~SimulationController() override;

    // The first half of the Simulation button: the syntax check (which selects
    // the faulty cell and shows its message) and, when it passes, the
    // warnings check with the warning panel. False: nothing else may happen.
    bool checkWork();
    // The second half, once the main window has switched its menus: a fresh
    // engine state, the panel built and shown, Timer1, the first scan.
    void start();
    // The Editor button: Timer1 stops and every box is hidden. The engine's
    // state stays as it is until the next start.
    void stop();
    bool running() const { return m_running; }

    // A click on the warning panel: the check runs again and the warnings
    // window opens modally.
    void WarningPanelClick();
    // The list of the last warnings check.
    const WarningList &warnings() const;

    void UpdateLanguage();

    // One Timer1 tick: the PC's time for the LCD, the engine's tick, then the
    // running values on the panel.
    void Timer1Timer();

    // Pacing. Paused, Timer1 stands and only step and "advance by" move the
    // engine. At x1 Timer1 ticks every 100 ms; faster, it fires every frame
    // and runs the ticks due since the speed was chosen (as many as fit in
    // the frame's budget "as fast as possible"), then refreshes the panel
    // and the grid once.
    void setPaused(bool paused);
    bool paused() const { return m_paused; }
    void setSpeed(SimSpeed speed);
    SimSpeed speed() const { return m_speed; }
    // Pauses and runs one tick.
    void step();
    // Runs `ticks` ticks as fast as possible, then pauses; a pause ends it early.
    void advanceBy(std::int64_t ticks);
    bool advancing() const { return m_advanceTarget >= 0; }
    // One frame of the faster speeds; Timer1 calls it, tests may too.
    void runFrame();
    // Frames and panel refreshes since the start (the panel repaints at most once a frame).
    std::int64_t frameCount() const { return m_frames; }

    SimRunBar *runBar() const { return m_runBar; }
    // The timing view, docked at the bottom of the main window while simulating.
    TimingView *timingView() const { return m_timingView; }
    QDockWidget *timingDock() const { return m_timingDock; }
    const TimingRecorder &recorder() const { return m_recorder; }

    // A right click on a diagram cell while simulating: a menu that adds its
    // operand, or its timer's, counter's or machine's value, to the timing view.
    void showCellMenu(GridCell cell, const QPoint &globalPos);
    QMenu *cellMenu() const { return m_cellMenu; }
    // What a cell dragged to the timing view carries; null for a cell that
    // names no operand. dragCell runs the drag from `source`.
    QMimeData *cellMimeData(GridCell cell) const;
    void dragCell(QWidget *source, GridCell cell);

    Simulation *simulation() const { return m_sim.get(); }
    SimulationPanel *panel() const { return m_panel; }
    QTimer &timer1() { return m_timer1; }

signals:
    // Emitted when the warnings window is about to open (tests answer it).
    void warningFormOpening(QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void feedHostTime();
    void afterScan();
    void timer1Fired();
    void schedule();
    void restartPacing();
    void showTime();
    void record();
    std::vector<Probe> cellProbes(GridCell cell) const;
    Language language() const { return m_document.language(); }

    QWidget *m_host;
    Document &m_document;
    Dialogs &m_dialogs;
    Hooks m_hooks;
    SimulationPanel *m_panel;
    QLabel *m_warningPanel;
    std::unique_ptr<Simulation> m_sim;
    std::unique_ptr<WarningList> m_warnings;
    std::unique_ptr<LadderPowerState> m_power; // as the grid last got it
    bool m_powerShown = false;
    QTimer m_timer1;
    bool m_running = false;
    SimRunBar *m_runBar;
    bool m_paused = false;
    SimSpeed m_speed = SimSpeed::X1;
    std::int64_t m_advanceTarget = -1;
    QElapsedTimer m_pace; // since the speed was chosen or the run caught up
    std::int64_t m_paceTicks = 0;
    std::int64_t m_frames = 0;
    bool m_inTick = false;
    TimingRecorder m_recorder;
    TimingView *m_timingView = nullptr;
    QDockWidget *m_timingDock = nullptr;
    QMenu *m_cellMenu = nullptr;
};

} // namespace px3
