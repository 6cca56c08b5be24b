/*
 * Runs a simulation on behalf of the editor. checkWork runs the syntax and warnings checks. start
 * builds a fresh Simulation, hands it to the panel and opens the run bar and the timing dock.
 * m_timer1 then drives the engine: at x1 it calls Timer1Timer every 100 ms; at higher speeds and
 * while advancing it calls runFrame every frame. After each scan the panel emits scanned, and
 * afterScan samples the timing traces and passes changed power flow to the grid through the hooks.
 * m_inTick tells a scan inside a tick from one caused by an input. m_paused, m_speed and
 * m_advanceTarget decide in schedule whether and how fast the timer runs.
 */
#include "SimulationController.h"

#include "SimTexts.h"
#include "SimulationPanel.h"
#include "TimingView.h"
#include "WarningForm.h"

#include "editor/LadderModel.h"
#include "check/CheckSyntax.h"
#include "check/CheckWarnings.h"
#include "sim/Vcd.h"

#include <QDateTime>
#include <QDockWidget>
#include <QDrag>
#include <QMimeData>
#include <QMainWindow>
#include <QMenu>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <limits>

namespace px3 {

SimulationController::SimulationController(QWidget *host, QMenu *viewMenu, QLabel *warningPanel, Document &document,
                                           Dialogs &dialogs, Hooks hooks, QObject *parent)
    : QObject(parent), m_host(host), m_document(document), m_dialogs(dialogs), m_hooks(std::move(hooks)),
      m_panel(new SimulationPanel(host, viewMenu, this)), m_warningPanel(warningPanel),
      m_warnings(std::make_unique<WarningList>()), m_power(std::make_unique<LadderPowerState>()),
      m_runBar(new SimRunBar(host))
{
    // Only an initial interval; schedule sets the real one every time it starts the timer.
    m_timer1.setInterval(Timer1Interval);
    connect(&m_timer1, &QTimer::timeout, this, &SimulationController::timer1Fired);
    // Beside the Editor and Simulation buttons, shown only while simulating.
    m_runBar->hide();
    // The boxes line up along the window's right edge, below the run bar and
    // the diagram's header, left of its scroll bar.
    m_panel->setMargins(QMargins(10, 60, 31, 11));
    // The run bar's controls only forward to the pacing methods below, so pause, step, advance and
    // speed follow one path however they are asked for.
    connect(m_runBar, &SimRunBar::runPauseRequested, this, [this] { setPaused(!m_paused); });
    connect(m_runBar, &SimRunBar::stepRequested, this, &SimulationController::step);
    connect(m_runBar, &SimRunBar::advanceRequested, this, &SimulationController::advanceBy);
    connect(m_runBar, &SimRunBar::speedRequested, this, &SimulationController::setSpeed);

    // The view reads traces from m_recorder. When its set of traces changes, record takes a sample
    // at once, so a newly added trace starts at the present instant.
    m_timingView = new TimingView(m_recorder);
    connect(m_timingView, &TimingView::tracesChanged, this, &SimulationController::record);
    // The dock exists only when the host sits in a QMainWindow; otherwise m_timingDock stays null,
    // and every use checks it.
    if (auto *window = qobject_cast<QMainWindow *>(host ? host->window() : nullptr)) {
        m_timingDock = new QDockWidget(window);
        m_timingDock->setObjectName(QStringLiteral("TimingDock"));
        m_timingDock->setWidget(m_timingView);
        window->addDockWidget(Qt::BottomDockWidgetArea, m_timingDock);
        m_timingDock->hide();
        QAction *item = m_timingDock->toggleViewAction();
        item->setObjectName(QStringLiteral("TimingViewMenuItem"));
        if (viewMenu) {
            viewMenu->addSeparator();
            viewMenu->addAction(item);
        }
    }
    m_cellMenu = new QMenu(host);
    m_cellMenu->setObjectName(QStringLiteral("SimulationCellMenu"));
    // This must come after the run bar and the timing view exist, because UpdateLanguage captions
    // both. showTime does nothing yet, because there is no engine.
    UpdateLanguage();
    connect(m_panel, &SimulationPanel::scanned, this, &SimulationController::afterScan);
    if (m_warningPanel) {
        // The filter turns a left press on the warning panel into WarningPanelClick and swallows
        // it.
        m_warningPanel->installEventFilter(this);
        m_warningPanel->setCursor(Qt::PointingHandCursor);
    }
}

SimulationController::~SimulationController()
{
    // The panel is a child of this object and outlives m_sim during destruction. Detaching it here
    // clears the engine's scan observer while the engine still exists, and leaves the panel no
    // pointer to a destroyed engine.
    m_timer1.stop();
    m_panel->setSimulation(nullptr);
}

const WarningList &SimulationController::warnings() const { return *m_warnings; }

bool SimulationController::checkWork()
{
    const Work &work = m_document.work();
    // CheckSyntax reports a faulty cell through the callback, which moves the grid's cursor only
    // if the main window supplied selectCell.
    const bool passed = CheckSyntax(work, m_dialogs, [this](const FaultCell &cell) {
        if (m_hooks.selectCell)
            m_hooks.selectCell(cell.gridColumn, cell.line);
    });
    if (!passed)
        return false;
    // No dialog here: the panel tells the user that warnings exist.
    *m_warnings = CheckWarnings(work);
    // The panel is shown when the new list has warnings and hidden when it has none.
    if (m_hooks.showWarningPanel)
        m_hooks.showWarningPanel(m_warnings->warningsExist());
    return true;
}

void SimulationController::start()
{
    // A new engine at every start: the work may have been replaced by New or
    // Open since the last one. The permanent boxes and the clock are the
    // user's and carry over.
    auto fresh = std::make_unique<Simulation>(m_document.work());
    // Only the user's permanent input and key choices and the clock settings are copied from the
    // previous engine; every other engine value starts fresh.
    if (m_sim) {
        for (int n = 1; n <= DiscreteInputCount; ++n)
            fresh->setInputPermanent(n, m_sim->inputPermanent(n));
        for (int n = 1; n <= KeyCount; ++n)
            fresh->setKeyPermanent(n, m_sim->keyPermanent(n));
        const SimClock &c = m_sim->clock();
        fresh->setClock(c.year, c.month, c.day, c.minuteOfDay);
        fresh->setClockRunning(m_sim->clockRunning());
        fresh->InitializeSimulation();
    }
    // The panel switches to the fresh engine while the old one still lives, so its scan observer
    // can be cleared before the move below destroys it.
    m_panel->setSimulation(fresh.get());
    m_sim = std::move(fresh);
    m_running = true;
    // Needs m_sim, so it comes after the move; the engine gets the PC time before its first scan.
    feedHostTime();
    // Re-captions with the new engine in place, for example the LCD title, which depends on its
    // active screen.
    UpdateLanguage();
    m_paused = false;
    m_advanceTarget = -1;
    m_frames = 0;
    m_runBar->setPaused(false);
    m_runBar->setSpeed(m_speed);
    // The run bar sits 12 px right of the Simulation button, or at x 400 when no such button is
    // found. It is at least 600 px wide and otherwise reaches to 8 px from the host's right edge.
    if (m_host) {
        const auto *simulationButton = m_host->findChild<QWidget *>(QStringLiteral("SimulationButton"));
        m_runBar->move(simulationButton ? simulationButton->geometry().right() + 12 : 400, 1);
        m_runBar->resize(std::max(600, m_host->width() - m_runBar->x() - 8), 25);
    }
    m_runBar->show();
    m_runBar->raise();
    m_recorder.clear();
    const std::vector<Probe> offered = timingProbes(m_document.work());
    m_timingView->setOffered(offered);
    // The seed adds offered DQ operands, in the order they are offered, until eight are traced.
    if (m_recorder.count() == 0) // a first look: the outputs the work drives
        for (const Probe &p : offered)
            if (p.kind == ProbeKind::Operand && p.operandKind == Kind::DQ && m_recorder.count() < 8)
                m_recorder.add(p);
    // Opening the dock sets it to a third of the host's height, or 240 px without a host. A dock
    // the user left open keeps its size.
    if (m_timingDock && !m_timingDock->isVisible()) {
        m_timingDock->show();
        if (auto *window = qobject_cast<QMainWindow *>(m_timingDock->parentWidget()))
            window->resizeDocks({m_timingDock}, {m_host ? m_host->height() / 3 : 240}, Qt::Vertical);
    }
    // m_paused was cleared above, so this starts Timer1 at the chosen speed, with pacing counted
    // from now.
    schedule();
    m_panel->UpdateSimulationItems();
    m_panel->showBoxes();
    // Forces the first scan's power flow through to the grid even if it equals what the grid
    // showed before.
    m_powerShown = false;
    m_sim->PerformSimulation(); // recorded as the scan after an input
    showTime();
}

void SimulationController::record()
{
    // Ignored between simulations. Without traces the recorder is not sampled, but the view still
    // refreshes.
    if (!m_running || !m_sim)
        return;
    if (m_recorder.count() > 0)
        m_recorder.sample(*m_sim);
    m_timingView->refresh();
}

void SimulationController::stop()
{
    // Only the timer and the widgets stop; m_sim and m_recorder keep their contents until the next
    // start.
    m_timer1.stop();
    m_running = false;
    m_advanceTarget = -1;
    m_runBar->hide();
    if (m_timingDock)
        m_timingDock->hide();
    m_panel->hideBoxes();
}

void SimulationController::schedule()
{
    // A paused run keeps the timer only while an advance is pending; advanceBy relies on this to
    // run while marked paused.
    if (!m_running || (m_paused && !advancing())) {
        m_timer1.stop();
        return;
    }
    // Every (re)start counts ticks from now, so time spent paused or at another speed is never
    // caught up.
    restartPacing();
    m_timer1.setInterval(m_speed == SimSpeed::X1 && !advancing() ? Timer1Interval : FrameInterval);
    m_timer1.start();
}

void SimulationController::restartPacing()
{
    // The pacing baseline: the wall-clock start and the tick count at that moment; runFrame
    // measures how many ticks are due against it.
    m_pace.start();
    m_paceTicks = m_sim ? m_sim->ticks() : 0;
}

void SimulationController::setPaused(bool paused)
{
    m_paused = paused;
    // Any explicit pause or resume cancels an advance in progress.
    m_advanceTarget = -1;
    m_runBar->setPaused(paused);
    schedule();
}

void SimulationController::setSpeed(SimSpeed speed)
{
    m_speed = speed;
    m_runBar->setSpeed(speed);
    // A stopped timer stays stopped, so a paused run is not restarted by a speed change. A running
    // one is rescheduled, which also resets the pacing baseline to the new speed.
    if (m_timer1.isActive())
        schedule();
}

void SimulationController::step()
{
    setPaused(true);
    // Timer1Timer does not look at m_paused, so this single tick runs even though the timer is now
    // stopped.
    Timer1Timer();
}

void SimulationController::advanceBy(std::int64_t ticks)
{
    if (!m_running || !m_sim || ticks <= 0)
        return;
    // The target is an absolute tick count. For example, at tick 1200, advancing by 300 stops once
    // ticks() reaches 1500.
    m_advanceTarget = m_sim->ticks() + ticks;
    // Marks where the run will stand once the target is reached. schedule keeps the timer running
    // only while advancing() holds.
    m_paused = true; // where it stops
    m_runBar->setPaused(true);
    schedule();
}

void SimulationController::timer1Fired()
{
    if (m_speed == SimSpeed::X1 && !advancing())
        Timer1Timer();
    else
        runFrame();
}

void SimulationController::runFrame()
{
    if (!m_running || !m_sim)
        return;
    // Ticks run per Timer1Interval of wall time at each speed index; the flat branch below is
    // taken for Fastest and while advancing.
    static constexpr std::int64_t Factor[] = {1, 10, 100, 0};
    const bool flat = advancing() || m_speed == SimSpeed::Fastest;
    // The number of ticks due is the baseline plus the ticks the elapsed time is worth, minus the
    // ticks already run. For example, with a factor of 10, m_paceTicks 1000, 500 ms elapsed and
    // ticks() at 1030, due = 1000 + 500·10/100 − 1030 = 20.
    std::int64_t due = flat ? std::numeric_limits<std::int64_t>::max()
                            : m_paceTicks + m_pace.elapsed() * Factor[int(m_speed)] / Timer1Interval - m_sim->ticks();
    if (advancing())
        due = std::min(due, m_advanceTarget - m_sim->ticks());
    QElapsedTimer budget;
    budget.start();
    // The host time is set once per frame, not once per tick.
    feedHostTime();
    // Scans during the batch are only marked pending; the panel refreshes once at endBatch.
    m_panel->beginBatch();
    // Tells afterScan that these scans belong to the frame; the loop samples the recorder itself
    // after each step.
    m_inTick = true;
    // As fast as possible, idle stretches are jumped: a frame goes at most a
    // simulated day on, so the time shown still passes rather than leaps.
    if (m_speed == SimSpeed::Fastest && !advancing())
        due = std::min<std::int64_t>(due, FastestTicksPerFrame);
    const bool recording = m_recorder.count() > 0;
    bool outOfTime = false;
    std::int64_t done = 0;
    // `advance` may cover several ticks per call and returns how many it ran. The loop stops when
    // `due` is met, or when the budget has run out, checked on every 64th step.
    for (std::int64_t steps = 1; done < due; ++steps) {
        done += m_sim->advance(due - done);
        if (recording)
            m_recorder.sample(*m_sim);
        if ((steps & 63) == 0 && budget.elapsed() >= FrameBudget) {
            // outOfTime is set only when ticks were still due as the budget ran out.
            outOfTime = done < due;
            break;
        }
    }
    m_panel->endBatch(); // its refresh is no input's scan
    m_inTick = false;
    ++m_frames;
    showTime();
    m_timingView->refresh();
    // Behind a speed the machine cannot keep: go on from here instead of
    // catching up ever after.
    if (outOfTime && !flat)
        restartPacing();
    // The target was reached. Clearing it before schedule makes the still-set m_paused stop the
    // timer.
    if (advancing() && m_sim->ticks() >= m_advanceTarget) {
        m_advanceTarget = -1;
        schedule(); // paused
    }
}

std::vector<Probe> SimulationController::cellProbes(GridCell cell) const
{
    const LadderDiagram &d = m_document.work().ladder;
    // Lines outside the diagram give no probes. A column that is neither a contact column nor the
    // coil column also gives none.
    if (!LadderDiagram::validLine(cell.row))
        return {};
    if (const int c = LadderModel::contactColumn(cell.column))
        return contactProbes(d.contact(c, cell.row));
    if (cell.column == LadderModel::Coil)
        return coilProbes(d.coil(cell.row));
    return {};
}

void SimulationController::showCellMenu(GridCell cell, const QPoint &globalPos)
{
    if (!m_running)
        return;
    // The menu is rebuilt on every right click, so its items always match the cell's current
    // probes and the recorder's traces.
    m_cellMenu->clear();
    for (const Probe &p : cellProbes(cell)) {
        const QString name = QString::fromStdString(p.name);
        QAction *add = m_cellMenu->addAction(
            simtext::pick(language(), "Add %1 to the timing view", "%1 zamanlama görünümüne eklensin").arg(name));
        add->setData(name);
        // Already traced: shown disabled, so the menu tells what the view holds.
        bool traced = false;
        // A probe counts as traced when any recorded probe has the same name.
        for (std::size_t i = 0; i < m_recorder.count(); ++i)
            traced = traced || m_recorder.probe(i).name == p.name;
        add->setEnabled(!traced);
        // The name is captured by value because the menu and its probe list are rebuilt each time.
        // The dock is reopened if the user had closed it.
        connect(add, &QAction::triggered, this, [this, name] {
            if (m_timingDock && !m_timingDock->isVisible())
                m_timingDock->show();
            m_timingView->addTrace(name);
        });
    }
    if (!m_cellMenu->isEmpty())
        m_cellMenu->popup(globalPos);
}

QMimeData *SimulationController::cellMimeData(GridCell cell) const
{
    const std::vector<Probe> probes = cellProbes(cell);
    // Returns null when the cell names nothing, and the caller then starts no drag. Otherwise the
    // caller owns the returned QMimeData.
    if (probes.empty())
        return nullptr;
    QStringList names;
    for (const Probe &p : probes)
        names << QString::fromStdString(p.name);
    auto *data = new QMimeData;
    // No plain text: the view's name box would take the drop as typing.
    data->setData(QString::fromLatin1(TraceMimeType), names.join(QLatin1Char('\n')).toUtf8());
    return data;
}

void SimulationController::dragCell(QWidget *source, GridCell cell)
{
    if (!m_running)
        return;
    QMimeData *data = cellMimeData(cell);
    if (!data)
        return;
    auto *drag = new QDrag(source);
    // The QDrag takes the mime data and runs modally until the drop or cancel.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

void SimulationController::showTime()
{
    if (!m_sim)
        return;
    const SimClock &c = m_sim->clock();
    // QString::arg fills the lowest placeholder number first. The calls therefore follow %1..%6,
    // with the weekday (%6) placed between the date and the time. For example, minuteOfDay 545
    // shows 09:05.
    QString clock = QStringLiteral("%1-%2-%3 %6 %4:%5")
                        .arg(c.year)
                        .arg(c.month, 2, 10, QLatin1Char('0'))
                        .arg(c.day, 2, 10, QLatin1Char('0'))
                        .arg(c.minuteOfDay / 60, 2, 10, QLatin1Char('0'))
                        .arg(c.minuteOfDay % 60, 2, 10, QLatin1Char('0'))
                        .arg(simtext::weekdayName(m_sim->weekday(), language()));
    // Seconds are appended only while the clock runs.
    if (m_sim->clockRunning())
        clock += QStringLiteral(":%1").arg(m_sim->clockSecond(), 2, 10, QLatin1Char('0'));
    m_runBar->showTime(m_sim->ticks(), clock);
}

void SimulationController::feedHostTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // Only whole seconds are passed; sub-second parts of the PC time are dropped.
    m_sim->setHostTime({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
}

void SimulationController::Timer1Timer()
{
    if (!m_running || !m_sim)
        return;
    feedHostTime();
    // Scans inside this tick are not sampled one by one; the record at the end takes one sample
    // per tick.
    m_inTick = true;
    m_sim->Timer1Timer();
    m_inTick = false;
    // Only the values that change with time are refreshed here; lamps and results follow from the
    // scan observer.
    m_panel->UpdateRunningTimeCaptions();
    m_panel->UpdateRunning_SmATimer();
    m_panel->UpdateLcd();
    ++m_frames;
    showTime();
    record();
}

void SimulationController::afterScan()
{
    if (!m_running || !m_sim)
        return;
    // A scan outside a tick follows an input: it has an instant of its own.
    if (!m_inTick)
        record();
    LadderPowerState state;
    for (int c = 0; c <= ContactColumns; ++c)
        for (int n = 1; n <= MaxLadderLines; ++n)
            state.power[std::size_t(c)][std::size_t(n - 1)] = m_sim->power(c, n);
    for (int c = 1; c <= ContactColumns; ++c)
        for (int n = 1; n <= MaxLadderLines; ++n)
            state.operandState[std::size_t(c - 1)][std::size_t(n - 1)] = m_sim->operandState(c, n);
    // A scan that moved nothing on the diagram costs the grid no repaint.
    if (m_powerShown && state.power == m_power->power && state.operandState == m_power->operandState)
        return;
    *m_power = state;
    m_powerShown = true;
    // The grid is told only when power or operand states changed, or when this is the first scan
    // since start.
    if (m_hooks.showPower)
        m_hooks.showPower(state);
}

void SimulationController::WarningPanelClick()
{
    *m_warnings = CheckWarnings(m_document.work());
    if (m_hooks.showWarningPanel)
        m_hooks.showWarningPanel(m_warnings->warningsExist());
    WarningForm form(QString::fromStdString(m_warnings->text()), language(), m_host ? m_host->window() : nullptr);
    // Emitted before the modal exec, so a receiver can find and close the form while it is open.
    emit warningFormOpening(&form);
    form.exec();
}

void SimulationController::UpdateLanguage()
{
    // The panel, the run bar, the timing view and the dock title all take the document's current
    // language in one pass.
    m_panel->UpdateLanguage(language());
    m_runBar->UpdateLanguage(language());
    m_timingView->UpdateLanguage(language());
    if (m_timingDock)
        m_timingDock->setWindowTitle(simtext::pick(language(), "Timing view", "Zamanlama görünümü"));
    // The weekday name in the run bar's clock changes with the language.
    showTime();
}

bool SimulationController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_warningPanel && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        WarningPanelClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace px3
