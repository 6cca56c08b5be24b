/*
 * Builds the floating simulation boxes and keeps them in step with the engine. The constructor
 * creates all fourteen boxes inside a masked area over the host, along with their View items and
 * input wiring. At each start, UpdateSimulationItems decides which boxes and operands the work
 * uses and fills the lamp panels and tables. After that, the engine's scan observer drives
 * UpdateSimulationResults; during a batch the refresh waits until endBatch. Layout runs placeBoxes
 * → flowColumns → scrollBoxes → clipBoxes, and the mask limits mouse input to the boxes. Sliders
 * and the clock check box write back to the engine unless m_syncing shows the panel is setting
 * them itself.
 */
#include "SimulationPanel.h"

#include "SimBox.h"
#include "SimLampPanel.h"
#include "tables/LcdWidget.h"
#include "SimValueTable.h"

#include "model/Messages.h"
#include "model/TimerRules.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegion>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QWheelEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace px3 {

namespace {

// The gap between stacked boxes and between columns.
constexpr int BoxGap = 6;
// The fixed height of every table row. fitTable and the row-dropping arithmetic in flowColumns
// both depend on it.
constexpr int TableRowHeight = 18;
constexpr int TableVisibleRows = 12;
// Where the area is short the lists give up rows down to this (they scroll)
// before their boxes outgrow it.
constexpr int TableMinimumRows = 3;

// The indexes of the five columns of each table; the widths passed to makeTable follow the same
// order.
enum TimerColumn { TimerName, TimerTA, TimerTB, TimerValue, TimerLamp };
enum CounterColumn { CounterName, CounterType, CounterPreset, CounterValue, CounterLamp };

// An off lamp uses SimColor::Off; the colour for on defaults to the output colour.
QRgb onOff(bool on, QRgb onColor = SimColor::Output) { return on ? onColor : SimColor::Off; }

// Inputs, keys (green when on) and analog comparators (red when on): black
// when raw and filtered are off, gold while the filter still holds the old state.
QRgb filteredColor(bool raw, bool filtered, QRgb onColor = SimColor::Input)
{
    // When raw and filtered disagree, the filter is still delaying the change, so the lamp shows
    // the filtering colour whichever way the change goes.
    if (raw != filtered)
        return SimColor::Filtering;
    return raw ? onColor : SimColor::Off;
}

// Each lamp carries its operand number and its caption; the caption is the prefix followed by the
// number.
std::vector<SimLampPanel::Cell> numberedCells(const std::vector<int> &numbers, const QString &prefix = {})
{
    std::vector<SimLampPanel::Cell> cells;
    cells.reserve(numbers.size());
    for (int n : numbers)
        cells.push_back({n, prefix + QString::number(n)});
    return cells;
}

// Numbers run 1..count, in ascending order.
std::vector<int> usedNumbers(int count, const auto &isUsed)
{
    std::vector<int> numbers;
    for (int n = 1; n <= count; ++n)
        if (isUsed(n))
            numbers.push_back(n);
    return numbers;
}

QLabel *newLabel(QWidget *parent, const QString &objectName = {})
{
    auto *label = new QLabel(parent);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// A label is written only when its text differs, so per-tick refreshes leave unchanged labels
// alone.
void setText(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

// Refreshes every lamp of a panel from a colour per operand number.
void refreshLamps(SimLampPanel *panel, const auto &colorOf)
{
    // Lamps are looked up by position, and each position's operand number picks its colour.
    for (int i = 0; i < panel->count(); ++i)
        panel->setLamp(i, colorOf(panel->numberAt(i)));
}

QSlider *newSlider(QWidget *parent, int minimum, int maximum, int value, const QString &objectName)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(objectName);
    s->setRange(minimum, maximum);
    s->setValue(value);
    // The minimum width keeps the clock and analog bars usable when a box is adjusted to its size
    // hint.
    s->setMinimumWidth(180);
    return s;
}

} // namespace

SimulationPanel::SimulationPanel(QWidget *host, QMenu *viewMenu, QObject *parent)
    : QObject(parent), m_host(host)
{
    // Without a host there is no area and there are no scroll bars, so boxes are created without a
    // parent widget, and the layout functions return at once.
    if (m_host) {
        // The area's mask is the boxes shown in it: the diagram between and
        // around them still takes the mouse.
        m_boxArea = new QWidget(m_host);
        m_boxArea->setObjectName(QStringLiteral("SimBoxArea"));
        m_boxArea->hide();
        // The filter on the area forwards wheel turns to its scroll bars. The filter on the host
        // re-lays out the boxes when the host is resized.
        m_boxArea->installEventFilter(this);
        m_hBar = new QScrollBar(Qt::Horizontal, m_host);
        m_hBar->setObjectName(QStringLiteral("SimBoxAreaHorizontalBar"));
        m_vBar = new QScrollBar(Qt::Vertical, m_host);
        m_vBar->setObjectName(QStringLiteral("SimBoxAreaVerticalBar"));
        for (QScrollBar *bar : {m_hBar, m_vBar}) {
            bar->hide();
            bar->setSingleStep(20);
            // Every scroll moves the boxes, and with them the mask.
            connect(bar, &QScrollBar::valueChanged, this, [this] { scrollBoxes(); });
        }
        m_host->installEventFilter(this);
    }
    // Boxes come first, because the View items and the input connections refer to the widgets
    // inside them.
    createBoxes();
    createViewItems(viewMenu);
    connectInputs();
    // Captions every box before any start, so the View items and titles read correctly from the
    // outset.
    UpdateLanguage(m_lang);
}

SimulationPanel::~SimulationPanel()
{
    // Clears the observer, whose lambda captures this panel, so the engine cannot call into a
    // destroyed panel.
    if (m_sim)
        m_sim->setScanObserver({});
}

// --- building -------------------------------------------------------------------

SimBox *SimulationPanel::makeBox(SimBoxId id)
{
    // Boxes start hidden. Dragging one changes the region its clicks may use, so it re-clips the
    // mask.
    auto *box = new SimBox(m_boxArea);
    box->setObjectName(boxObjectName(id));
    box->hide();
    connect(box, &SimBox::moved, this, [this] { clipBoxes(); });
    m_boxes[std::size_t(boxIndex(id))] = box;
    return box;
}

QTableView *SimulationPanel::makeTable(SimBox *box, SimValueTable *model, const std::array<int, 5> &widths)
{
    auto *view = new QTableView(box);
    view->setModel(model);
    // The table is read-only and takes no focus, so key presses stay with the diagram.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFocusPolicy(Qt::NoFocus);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(TableRowHeight);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setHighlightSections(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (int c = 0; c < 5; ++c)
        view->setColumnWidth(c, widths[std::size_t(c)]);
    // The table shows values only: a press on it moves the box.
    box->addDragHandle(view->viewport());
    box->addDragHandle(view->horizontalHeader()->viewport());
    return view;
}

void SimulationPanel::fitTable(QTableView *view, int rows, int visibleRows)
{
    // Width is the frame plus every column, and a scroll bar's width when rows are hidden. Height
    // is the frame, the header and the visible rows. For example, 20 rows with 12 visible add the
    // scroll bar, and the height is 2·frame + header + 12·18 = 216 px plus frame and header.
    int width = 2 * view->frameWidth();
    for (int c = 0; c < view->model()->columnCount(); ++c)
        width += view->columnWidth(c);
    // Zero rows still reserve one row, so an empty table keeps a height.
    const int visible = std::clamp(rows, 1, std::max(1, visibleRows));
    if (rows > visible)
        width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int height = 2 * view->frameWidth() + view->horizontalHeader()->sizeHint().height() + visible * TableRowHeight;
    view->setFixedSize(width, height);
}

void SimulationPanel::createBoxes()
{
    // Discrete inputs: lamp, push button and permanent box per input, the
    // note, and the fast counters.
    {
        SimBox *box = makeBox(SimBoxId::DIn);
        auto *layout = new QVBoxLayout(box);
        m_inputs = new SimLampPanel(SimLampPanel::Style::ButtonCheck, box);
        m_inputs->setObjectName(QStringLiteral("SimDInPanel"));
        layout->addWidget(m_inputs);
        m_inputsNote = newLabel(box, QStringLiteral("SimDInNote"));
        layout->addWidget(m_inputsNote);
        auto *fast = new QHBoxLayout;
        // One label per fast counter, in a row under the inputs; UpdateSimulationItems shows only
        // the counters in use.
        for (int f = 1; f <= FastCounterCount; ++f) {
            m_fastCounters[std::size_t(f - 1)] = newLabel(box, QStringLiteral("SimFstCnt%1Label").arg(f));
            fast->addWidget(m_fastCounters[std::size_t(f - 1)]);
        }
        fast->addStretch();
        layout->addLayout(fast);
    }
    {
        SimBox *box = makeBox(SimBoxId::DQ);
        auto *layout = new QVBoxLayout(box);
        m_outputs = new SimLampPanel(SimLampPanel::Style::Button, box);
        m_outputs->setObjectName(QStringLiteral("SimDQPanel"));
        layout->addWidget(m_outputs);
    }
    {
        SimBox *box = makeBox(SimBoxId::Aux);
        auto *layout = new QVBoxLayout(box);
        m_aux = new SimLampPanel(SimLampPanel::Style::Button, box);
        m_aux->setObjectName(QStringLiteral("SimAuxPanel"));
        layout->addWidget(m_aux);
    }
    {
        SimBox *box = makeBox(SimBoxId::Tmr);
        auto *layout = new QVBoxLayout(box);
        m_timerTable = new SimValueTable(5, this);
        // Column widths follow TimerColumn: name, tA, tB, value, lamp.
        m_timerView = makeTable(box, m_timerTable, {52, 56, 56, 60, 22});
        m_timerView->setObjectName(QStringLiteral("SimTmrTable"));
        layout->addWidget(m_timerView);
    }
    {
        SimBox *box = makeBox(SimBoxId::Cnt);
        auto *layout = new QVBoxLayout(box);
        m_counterTable = new SimValueTable(5, this);
        m_counterView = makeTable(box, m_counterTable, {40, 50, 56, 56, 22});
        m_counterView->setObjectName(QStringLiteral("SimCntTable"));
        layout->addWidget(m_counterView);
    }
    {
        SimBox *box = makeBox(SimBoxId::CntCmp);
        auto *layout = new QVBoxLayout(box);
        m_counterComparators = new SimLampPanel(SimLampPanel::Style::Lamp, box);
        m_counterComparators->setObjectName(QStringLiteral("SimCntCmpPanel"));
        layout->addWidget(m_counterComparators);
    }
    // Both machines get the same widget set; only the object names' letter and the box id differ.
    for (int m = 0; m < StateMachineCount; ++m) {
        const QString letter = m == MachineA ? QStringLiteral("A") : QStringLiteral("B");
        SimBox *box = makeBox(m == MachineA ? SimBoxId::SmA : SimBoxId::SmB);
        auto *layout = new QVBoxLayout(box);
        MachineWidgets &w = m_machines[std::size_t(m)];
        w.caption = newLabel(box, QStringLiteral("SimSm%1Caption").arg(letter));
        QFont bold = w.caption->font();
        bold.setBold(true);
        w.caption->setFont(bold);
        layout->addWidget(w.caption);
        auto *times = new QHBoxLayout;
        w.set = newLabel(box, QStringLiteral("SimSm%1SetLabel").arg(letter));
        w.timer = newLabel(box, QStringLiteral("SimSm%1TimerLabel").arg(letter));
        times->addWidget(w.set);
        times->addSpacing(16);
        times->addWidget(w.timer);
        times->addStretch();
        layout->addLayout(times);
        w.outputsTitle = newLabel(box);
        layout->addWidget(w.outputsTitle);
        w.outputs = new SimLampPanel(SimLampPanel::Style::Lamp, box);
        w.outputs->setObjectName(QStringLiteral("SimSm%1OutputPanel").arg(letter));
        layout->addWidget(w.outputs);
        w.inputsTitle = newLabel(box);
        layout->addWidget(w.inputsTitle);
        w.inputs = new SimLampPanel(SimLampPanel::Style::Lamp, box);
        w.inputs->setObjectName(QStringLiteral("SimSm%1InputPanel").arg(letter));
        layout->addWidget(w.inputs);
    }
    {
        SimBox *box = makeBox(SimBoxId::Keys);
        auto *layout = new QVBoxLayout(box);
        m_keys = new SimLampPanel(SimLampPanel::Style::ButtonCheck, box);
        m_keys->setObjectName(QStringLiteral("SimKeysPanel"));
        layout->addWidget(m_keys);
        m_keysNote = newLabel(box, QStringLiteral("SimKeysNote"));
        layout->addWidget(m_keysNote);
    }
    {
        SimBox *box = makeBox(SimBoxId::AnCmp);
        auto *layout = new QVBoxLayout(box);
        m_analogComparators = new SimLampPanel(SimLampPanel::Style::Lamp, box);
        m_analogComparators->setObjectName(QStringLiteral("SimAnCmpPanel"));
        layout->addWidget(m_analogComparators);
    }
    {
        SimBox *box = makeBox(SimBoxId::Pswd);
        auto *layout = new QVBoxLayout(box);
        m_passwords = new SimLampPanel(SimLampPanel::Style::Button, box);
        m_passwords->setObjectName(QStringLiteral("SimPswdPanel"));
        layout->addWidget(m_passwords);
    }
    {
        // Clock: year, month, day and time track bars with their values, the
        // weekday, and the alarm lamps.
        SimBox *box = makeBox(SimBoxId::Clock);
        auto *grid = new QGridLayout(box);
        static constexpr const char *Names[] = {"Year", "Month", "Day", "Time"};
        // Each row is minimum, maximum and start value. The time slider counts minutes of the day,
        // 0..1439.
        static constexpr int Ranges[][3] = {{2009, 2099, 2009}, {1, 12, 1}, {1, 31, 1}, {0, 1439, 0}};
        for (int p = 0; p < ClockSliderCount; ++p) {
            const QString name = QString::fromLatin1(Names[p]);
            m_clockTitles[std::size_t(p)] = newLabel(box);
            m_clockSliders[std::size_t(p)] = newSlider(box, Ranges[p][0], Ranges[p][1], Ranges[p][2],
                                                       QStringLiteral("SimRTC%1TrackBar").arg(name));
            m_clockLabels[std::size_t(p)] = newLabel(box, QStringLiteral("SimRTC%1Label").arg(name));
            m_clockLabels[std::size_t(p)]->setMinimumWidth(80);
            grid->addWidget(m_clockTitles[std::size_t(p)], p, 0);
            grid->addWidget(m_clockSliders[std::size_t(p)], p, 1);
            grid->addWidget(m_clockLabels[std::size_t(p)], p, 2);
        }
        m_weekday = newLabel(box, QStringLiteral("SimRTCWeekdayLabel"));
        QFont bold = m_weekday->font();
        bold.setBold(true);
        m_weekday->setFont(bold);
        grid->addWidget(m_weekday, ClockSliderCount, 1);
        m_weeklyTitle = newLabel(box);
        // The alarm titles are operand names and are never re-captioned by UpdateLanguage.
        m_weeklyTitle->setText(QStringLiteral("RTCWA"));
        m_weeklyAlarms = new SimLampPanel(SimLampPanel::Style::Lamp, box);
        m_weeklyAlarms->setObjectName(QStringLiteral("SimRTCWAPanel"));
        grid->addWidget(m_weeklyTitle, ClockSliderCount + 1, 0);
        grid->addWidget(m_weeklyAlarms, ClockSliderCount + 1, 1, 1, 2);
        m_yearlyTitle = newLabel(box);
        m_yearlyTitle->setText(QStringLiteral("RTCYA"));
        m_yearlyAlarms = new SimLampPanel(SimLampPanel::Style::Lamp, box);
        m_yearlyAlarms->setObjectName(QStringLiteral("SimRTCYAPanel"));
        grid->addWidget(m_yearlyTitle, ClockSliderCount + 2, 0);
        grid->addWidget(m_yearlyAlarms, ClockSliderCount + 2, 1, 1, 2);
        m_clockRuns = new QCheckBox(box);
        m_clockRuns->setObjectName(QStringLiteral("SimRTCRunsCheckBox"));
        grid->addWidget(m_clockRuns, ClockSliderCount + 3, 0, 1, 3);
    }
    {
        // PTC1, PTC2 in °C; AnIn1..4 in tenths of a volt.
        SimBox *box = makeBox(SimBoxId::Analog);
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < AnalogSliderCount; ++i) {
            // Sliders below AnIn1 are PTCs, ranging −50..150 °C and starting at 25. The rest are
            // analog inputs, ranging 0..100 tenths of a volt and starting at 10.
            const bool ptc = i < AnIn1;
            const QString name = ptc ? QStringLiteral("PTC%1").arg(i + 1) : QStringLiteral("AnIn%1").arg(i - 1);
            m_analogTitles[std::size_t(i)] = newLabel(box);
            m_analogTitles[std::size_t(i)]->setText(name);
            m_analogSliders[std::size_t(i)] = ptc ? newSlider(box, -50, 150, 25, QStringLiteral("Sim%1TrackBar").arg(name))
                                                  : newSlider(box, 0, 100, 10, QStringLiteral("Sim%1TrackBar").arg(name));
            m_analogLabels[std::size_t(i)] = newLabel(box, QStringLiteral("Sim%1Label").arg(name));
            m_analogLabels[std::size_t(i)]->setMinimumWidth(110);
            grid->addWidget(m_analogTitles[std::size_t(i)], i, 0);
            grid->addWidget(m_analogSliders[std::size_t(i)], i, 1);
            grid->addWidget(m_analogLabels[std::size_t(i)], i, 2);
        }
    }
    {
        SimBox *box = makeBox(SimBoxId::Lcd);
        auto *layout = new QVBoxLayout(box);
        m_lcd = new LcdWidget(box);
        m_lcd->setObjectName(QStringLiteral("SimLCDGrid"));
        layout->addWidget(m_lcd);
        // The LCD box is dragged by its character cells too.
        box->addDragHandle(m_lcd);
    }
}

void SimulationPanel::createViewItems(QMenu *viewMenu)
{
    for (int i = 0; i < SimBoxCount; ++i) {
        const auto id = SimBoxId(i);
        const QString name = QString::fromLatin1(viewItemName(id));
        // An action the main window already placed in the View menu under this object name is
        // reused. Otherwise a checked one is created and appended, so every box has exactly one
        // item.
        QAction *item = viewMenu ? viewMenu->findChild<QAction *>(name) : nullptr;
        if (!item) {
            item = new QAction(this);
            item->setObjectName(name);
            item->setCheckable(true);
            item->setChecked(true);
            if (viewMenu)
                viewMenu->addAction(item);
        }
        // Applies to a reused item as well, which might not have been checkable.
        item->setCheckable(true);
        m_items[std::size_t(i)] = item;
        connect(item, &QAction::toggled, this, [this, id](bool on) {
            // The others close up or make room, and a box asked for is scrolled to.
            if (m_active)
                placeBoxes();
            setBoxVisible(id, wanted(id));
            // Ticking an item scrolls its box into view. Unticking only hides it, and the others
            // close up through placeBoxes.
            if (on && wanted(id))
                ensureVisible(id);
        });
    }
}

void SimulationPanel::connectInputs()
{
    // Discrete inputs and keys: on while held, or toggled per press when the
    // permanent box is ticked; the engine runs the scan.
    // Any mouse button counts for the fast input counters on DIn1 and DIn2.
    connect(m_inputs, &SimLampPanel::pressed, this, [this](int n, Qt::MouseButton b) {
        // The engine is told whether the left button was used. Other buttons reach it only for the
        // first FastCounterCount inputs; on any other input they are ignored.
        if (m_sim && (b == Qt::LeftButton || n <= FastCounterCount))
            m_sim->pressInput(n, b == Qt::LeftButton);
    });
    connect(m_inputs, &SimLampPanel::released, this, [this](int n, Qt::MouseButton b) {
        if (m_sim && b == Qt::LeftButton)
            m_sim->releaseInput(n);
    });
    connect(m_inputs, &SimLampPanel::toggled, this, [this](int n, bool on) {
        if (m_sim)
            m_sim->setInputPermanent(n, on);
    });
    connect(m_keys, &SimLampPanel::pressed, this, [this](int n, Qt::MouseButton b) {
        if (m_sim && b == Qt::LeftButton)
            m_sim->pressKey(n);
    });
    connect(m_keys, &SimLampPanel::released, this, [this](int n, Qt::MouseButton b) {
        if (m_sim && b == Qt::LeftButton)
            m_sim->releaseKey(n);
    });
    connect(m_keys, &SimLampPanel::toggled, this, [this](int n, bool on) {
        if (m_sim)
            m_sim->setKeyPermanent(n, on);
    });
    connect(m_outputs, &SimLampPanel::clicked, this, [this](int n) {
        if (m_sim)
            m_sim->clickOutput(n);
    });
    connect(m_aux, &SimLampPanel::clicked, this, [this](int n) {
        if (m_sim)
            m_sim->clickAuxiliary(n);
    });
    connect(m_passwords, &SimLampPanel::pressed, this, [this](int n, Qt::MouseButton b) {
        if (m_sim && b == Qt::LeftButton)
            m_sim->pressPassword(n);
    });
    for (int i = 0; i < AnalogSliderCount; ++i) {
        connect(m_analogSliders[std::size_t(i)], &QSlider::valueChanged, this, [this, i](int v) {
            // Ignored while syncSliders sets the sliders, so the engine's own values are not
            // written back to it.
            if (!m_sim || m_syncing)
                return;
            // PTC sliders pass degrees. Analog sliders pass tenths of a volt to input i − AnIn1 +
            // 1.
            if (i < AnIn1)
                m_sim->setPtc(i + 1, v);
            else
                m_sim->setAnalogPosition(i - AnIn1 + 1, v);
        });
    }
    for (QSlider *s : m_clockSliders)
        connect(s, &QSlider::valueChanged, this, [this] { clockMoved(); });
    connect(m_clockRuns, &QCheckBox::toggled, this, [this](bool on) {
        // The check box follows the engine while the panel is syncing; only a click by the user
        // changes the engine.
        if (m_sim && !m_syncing)
            m_sim->setClockRunning(on);
    });
}

// --- start, show, hide ------------------------------------------------------------

void SimulationPanel::setSimulation(Simulation *simulation)
{
    // The observer lives on the old engine too, so it is cleared before the pointer moves on.
    if (m_sim)
        m_sim->setScanObserver({});
    m_sim = simulation;
    if (m_sim)
        m_sim->setScanObserver([this] {
            // During a frame, any number of scans collapse into one pending refresh.
            if (m_batching) {
                m_scanPending = true;
                return;
            }
            UpdateSimulationResults();
            emit scanned();
        });
}

void SimulationPanel::endBatch()
{
    // Runs the pending scan refresh once, then the time-driven values once, so a frame repaints at
    // most once.
    m_batching = false;
    if (m_scanPending) {
        m_scanPending = false;
        UpdateSimulationResults();
        emit scanned();
    }
    UpdateRunningTimeCaptions();
    UpdateRunning_SmATimer();
    UpdateLcd();
}

int SimulationPanel::timerRow(int n) const
{
    // Linear searches; these tables list only the numbers the work uses. A number the work does
    // not use gives −1.
    const auto it = std::ranges::find(m_timerNumbers, n);
    return it == m_timerNumbers.end() ? -1 : int(it - m_timerNumbers.begin());
}

int SimulationPanel::counterRow(int n) const
{
    const auto it = std::ranges::find(m_counterNumbers, n);
    return it == m_counterNumbers.end() ? -1 : int(it - m_counterNumbers.begin());
}

void SimulationPanel::UpdateSimulationItems()
{
    if (!m_sim)
        return;
    const Work &work = m_sim->work();
    // The used operands are kept for the whole run; every list below is drawn from them.
    m_used = findUsedOperands(work.ladder);
    const UsedOperands &u = m_used;
    // These build per-kind predicates for usedNumbers. They capture `u` by reference, so they are
    // valid only inside this call.
    const auto contactOrCoil = [&u](std::int32_t kind) {
        return [&u, kind](int n) { return u.contact(kind, n) || u.coil(kind, n); };
    };
    const auto contact = [&u](std::int32_t kind) { return [&u, kind](int n) { return u.contact(kind, n); }; };

    const std::vector<int> inputs
        = usedNumbers(DiscreteInputCount, [&u](int n) { return u.contact(Kind::DIn, n) || u.contact(Kind::DInFlt, n); });
    // Inputs used either raw or filtered get a lamp each, 14 per row. Their permanent check boxes
    // are restored from the engine.
    m_inputs->setCells(numberedCells(inputs), 14);
    for (int i = 0; i < m_inputs->count(); ++i)
        m_inputs->setChecked(i, m_sim->inputPermanent(m_inputs->numberAt(i)));

    m_timerNumbers = usedNumbers(TimerCount, contactOrCoil(Kind::Tmr));
    m_counterNumbers = usedNumbers(CounterCount, contactOrCoil(Kind::Cnt));

    // The fast counter area also serves timers that count its pulses.
    for (int f = 1; f <= FastCounterCount; ++f) {
        // A timer whose unit equals this pulse unit counts the fast counter's pulses. A used
        // contact or such a timer shows the counter's label.
        const std::int32_t unit = FirstPulseUnit + f - 1;
        const bool timed = std::ranges::any_of(m_timerNumbers, [&work, unit](int n) {
            return work.timers[std::size_t(n - 1)].Unit() == unit;
        });
        m_fastCounterShown[std::size_t(f - 1)] = u.contact(Kind::FstCnt, f) || timed;
        m_fastCounters[std::size_t(f - 1)]->setVisible(m_fastCounterShown[std::size_t(f - 1)]);
    }
    m_inputs->setVisible(!inputs.empty());
    const bool anyFast = m_fastCounterShown[0] || m_fastCounterShown[1];
    m_inputsNote->setVisible(!inputs.empty());
    // The DIn box has content even without inputs when a fast counter is shown.
    m_hasElements[std::size_t(boxIndex(SimBoxId::DIn))] = !inputs.empty() || anyFast;

    const auto fill = [](SimLampPanel *panel, const std::vector<int> &numbers, int perRow,
                         const QString &prefix = {}) {
        panel->setCells(numberedCells(numbers, prefix), perRow);
        return !numbers.empty();
    };
    m_hasElements[std::size_t(boxIndex(SimBoxId::DQ))]
        = fill(m_outputs, usedNumbers(DiscreteOutputCount, contactOrCoil(Kind::DQ)), 10);
    m_hasElements[std::size_t(boxIndex(SimBoxId::Aux))]
        = fill(m_aux, usedNumbers(AuxiliaryCount, contactOrCoil(Kind::Aux)), 12);
    m_hasElements[std::size_t(boxIndex(SimBoxId::CntCmp))]
        = fill(m_counterComparators, usedNumbers(CounterComparatorCount, contact(Kind::CntCmp)), 16);
    m_hasElements[std::size_t(boxIndex(SimBoxId::AnCmp))]
        = fill(m_analogComparators, usedNumbers(AnalogComparatorCount, contact(Kind::AnCmp)), 16);
    m_hasElements[std::size_t(boxIndex(SimBoxId::Pswd))]
        = fill(m_passwords, usedNumbers(PasswordFlagCount, contact(Kind::Pswd)), 4);

    const std::vector<int> keys
        = usedNumbers(KeyCount, [&u](int n) { return u.contact(Kind::Key, n) || u.contact(Kind::KeyFlt, n); });
    // Key lamps are captioned F1, F2…, three per row. The box is counted as having content
    // directly, because fill's result is not used here.
    fill(m_keys, keys, 3, QStringLiteral("F"));
    for (int i = 0; i < m_keys->count(); ++i)
        m_keys->setChecked(i, m_sim->keyPermanent(m_keys->numberAt(i)));
    m_hasElements[std::size_t(boxIndex(SimBoxId::Keys))] = !keys.empty();

    const std::vector<int> weekly = usedNumbers(AlarmCount, contact(Kind::RTCWA));
    const std::vector<int> yearly = usedNumbers(AlarmCount, contact(Kind::RTCYA));
    fill(m_weeklyAlarms, weekly, 8);
    fill(m_yearlyAlarms, yearly, 8);
    m_weeklyTitle->setVisible(!weekly.empty());
    m_weeklyAlarms->setVisible(!weekly.empty());
    m_yearlyTitle->setVisible(!yearly.empty());
    m_yearlyAlarms->setVisible(!yearly.empty());
    // The clock box's View item is enabled only when some alarm is used, though the sliders are
    // always present.
    m_hasElements[std::size_t(boxIndex(SimBoxId::Clock))] = !weekly.empty() || !yearly.empty();

    for (int m = 0; m < StateMachineCount; ++m) {
        const std::int32_t kind = m == MachineA ? Kind::SmAQ : Kind::SmBQ;
        MachineWidgets &w = m_machines[std::size_t(m)];
        const std::vector<int> outs = usedNumbers(MachineOutputCount, contact(kind));
        std::vector<SimLampPanel::Cell> outCells;
        for (int n : outs)
            outCells.push_back({n, QStringLiteral("Q%1").arg(n)});
        w.outputs->setCells(std::move(outCells), 8);
        std::vector<SimLampPanel::Cell> inCells;
        for (int n = 1; n <= MachineInputCount; ++n)
            if (u.coil(kind, n)) // SmAIn shares the SmAQ code
                inCells.push_back({n, QString::fromStdString(coilLabel(kind, n)).mid(3)});
        const bool anyInput = !inCells.empty();
        w.inputs->setCells(std::move(inCells), 10);
        w.outputs->setVisible(!outs.empty());
        w.outputsTitle->setVisible(!outs.empty());
        w.inputs->setVisible(anyInput);
        w.inputsTitle->setVisible(anyInput);
        m_hasElements[std::size_t(boxIndex(m == MachineA ? SimBoxId::SmA : SimBoxId::SmB))]
            = !outs.empty() || anyInput;
    }

    m_timerTable->setRowCount(int(m_timerNumbers.size()));
    fitTable(m_timerView, int(m_timerNumbers.size()), TableVisibleRows);
    m_hasElements[std::size_t(boxIndex(SimBoxId::Tmr))] = !m_timerNumbers.empty();
    m_counterTable->setRowCount(int(m_counterNumbers.size()));
    fitTable(m_counterView, int(m_counterNumbers.size()), TableVisibleRows);
    m_hasElements[std::size_t(boxIndex(SimBoxId::Cnt))] = !m_counterNumbers.empty();

    // The analog and LCD boxes always have content, so their View items are always enabled.
    m_hasElements[std::size_t(boxIndex(SimBoxId::Analog))] = true;
    m_hasElements[std::size_t(boxIndex(SimBoxId::Lcd))] = true;

    for (int i = 0; i < SimBoxCount; ++i)
        m_items[std::size_t(i)]->setEnabled(m_hasElements[std::size_t(i)]);
    {
        // Ticking the item shows the box at once only while the panel is up.
        const QSignalBlocker quiet(viewItem(SimBoxId::Analog));
        viewItem(SimBoxId::Analog)->setChecked(u.anyContact(Kind::AnCmp));
    }

    // The captions that only change at a start, and the rest from the engine.
    fillTimerCaptions();
    fillCounterCaptions();
    syncSliders();
    m_lcdScreenShown = 1000;
    UpdateLanguage(m_lang);
    UpdateRunningTimeCaptions();
    UpdateRunning_SmATimer();
    UpdateSimulationResults();
    // Sized once every text is in: a box sized before its captions clips them.
    for (SimBox *box : m_boxes)
        box->adjustSize();
    // Resets the baseline, so counts taken later measure only repaints made while running.
    takeRepaintCount();
}

bool SimulationPanel::wanted(SimBoxId id) const
{
    const QAction *item = viewItem(id);
    // Boxes are never wanted between simulations, whatever their items say.
    return m_active && item->isEnabled() && item->isChecked();
}

void SimulationPanel::setBoxVisible(SimBoxId id, bool visible)
{
    SimBox *b = box(id);
    // A box already in the asked state is left alone, so neither the stacking order nor the mask
    // changes.
    if (visible == !b->isHidden())
        return;
    if (visible) {
        // Raising before showing puts a newly shown box above any the user moved over it.
        b->raise();
        b->show();
    } else {
        b->hide();
    }
    clipBoxes();
}

void SimulationPanel::showBoxes()
{
    m_active = true;
    // Each start shows the first columns and the tops of the boxes.
    m_scrolledLeft = 0;
    if (m_vBar)
        m_vBar->setValue(0);
    // The area goes above the diagram widgets so the boxes can take clicks within the mask.
    if (m_boxArea)
        m_boxArea->raise();
    placeBoxes();
    for (int i = 0; i < SimBoxCount; ++i)
        setBoxVisible(SimBoxId(i), wanted(SimBoxId(i)));
}

void SimulationPanel::hideBoxes()
{
    m_active = false;
    for (SimBox *b : m_boxes)
        b->hide();
    // The casts let both pointer types fit one initializer list.
    for (QWidget *w : {m_boxArea, static_cast<QWidget *>(m_hBar), static_cast<QWidget *>(m_vBar)})
        if (w)
            w->hide();
}

void SimulationPanel::setMargins(const QMargins &margins)
{
    m_margins = margins;
    if (m_active)
        placeBoxes();
}

bool SimulationPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Host resizes re-lay out the boxes only while the panel is up.
    if (watched == m_host && event->type() == QEvent::Resize && m_active) {
        placeBoxes();
    } else if (watched == m_boxArea && event->type() == QEvent::Wheel) {
        // A wheel turned over a box that does not scroll itself scrolls the area.
        QScrollBar *bar = !m_vBar->isHidden() ? m_vBar : !m_hBar->isHidden() ? m_hBar : nullptr;
        if (bar) {
            QCoreApplication::sendEvent(bar, event);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SimulationPanel::placeBoxes()
{
    if (!m_boxArea)
        return;
    // Boxes the user has not moved are stacked in columns from the right edge
    // of the area leftwards: a few boxes stay clear of the diagram, and when
    // many are shown the last columns go over the diagram, never over each
    // other. Columns that do not fit scroll, and so does a box taller than
    // the area once its list has given up rows.
    static constexpr SimBoxId Order[] = {SimBoxId::Lcd,    SimBoxId::DIn,   SimBoxId::Keys,   SimBoxId::DQ,
                                         SimBoxId::Aux,    SimBoxId::Pswd,  SimBoxId::Analog, SimBoxId::Clock,
                                         SimBoxId::CntCmp, SimBoxId::AnCmp, SimBoxId::Tmr,    SimBoxId::Cnt,
                                         SimBoxId::SmA,    SimBoxId::SmB};
    std::vector<SimBoxId> ids;
    // Boxes the user dragged keep their own place and take no slot in the columns.
    for (SimBoxId id : Order)
        if (wanted(id) && !box(id)->placedByUser())
            ids.push_back(id);

    // A scroll bar takes room only when it is needed: the first choice of
    // bars that the layout in the room they leave agrees with.
    const QRect outer = m_host->rect().marginsRemoved(m_margins);
    const int extent = m_host->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const auto viewFor = [&outer, extent](bool h, bool v) {
        const QSize size(outer.width() - (v ? extent : 0), outer.height() - (h ? extent : 0));
        return QRect(outer.topLeft(), size.expandedTo(QSize(1, 1)));
    };
    bool needH = true;
    bool needV = true;
    // Tries no bars, then the horizontal only, then the vertical only, then both. The first layout
    // whose overflow matches that guess wins. If none matches, both bars remain, and the last pass
    // already laid out for them.
    for (const auto &[h, v] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        const QRect view = viewFor(h, v);
        flowColumns(ids, view.height());
        if (h == (m_contentSize.width() > view.width()) && v == (m_contentSize.height() > view.height())) {
            needH = h;
            needV = v;
            break;
        }
    }
    const QRect view = viewFor(needH, needV); // the last pass laid out for this one

    // Setting ranges and values must not fire scrollBoxes half-way through; it is called once at
    // the end.
    const QSignalBlocker quietH(m_hBar);
    const QSignalBlocker quietV(m_vBar);
    m_boxArea->setGeometry(view);
    const int hMax = std::max(0, m_contentSize.width() - view.width());
    m_hBar->setRange(0, hMax);
    m_hBar->setPageStep(view.width());
    // Keeps the same distance from the right edge as before. For example, with a maximum of 300
    // and m_scrolledLeft 50, the value is 250; a maximum below 50 clamps the value to 0.
    m_hBar->setValue(hMax - std::min(m_scrolledLeft, hMax));
    m_hBar->setGeometry(view.left(), view.bottom() + 1, view.width(), extent);
    m_vBar->setRange(0, std::max(0, m_contentSize.height() - view.height()));
    m_vBar->setPageStep(view.height());
    m_vBar->setGeometry(view.right() + 1, view.top(), extent, view.height());
    m_hBar->setVisible(needH);
    m_vBar->setVisible(needV);
    m_hBar->raise();
    m_vBar->raise();

    // The boxes the user moved stay where they are, still within reach.
    for (SimBox *b : m_boxes)
        if (b->placedByUser())
            b->keepWithinReach();
    scrollBoxes();
}

void SimulationPanel::flowColumns(const std::vector<SimBoxId> &ids, int height)
{
    // A box fits when it ends above the area's last row.
    const int room = height - 1;
    const auto fitList = [this, room](SimBoxId id, QTableView *view, int rows) {
        if (rows == 0)
            return;
        fitTable(view, rows, TableVisibleRows);
        // If the box is still too tall, it drops whole rows, never going below TableMinimumRows.
        // For example, a box 37 px over the room gives fewer = (37+17)/18 = 3, so 20 rows show
        // 12−3 = 9.
        const int over = box(id)->sizeHint().height() - room;
        const int fewer = (over + TableRowHeight - 1) / TableRowHeight;
        if (over > 0)
            fitTable(view, rows, std::max(TableMinimumRows, std::min(rows, TableVisibleRows) - fewer));
    };
    fitList(SimBoxId::Tmr, m_timerView, int(m_timerNumbers.size()));
    fitList(SimBoxId::Cnt, m_counterView, int(m_counterNumbers.size()));

    struct Column
    {
        std::vector<SimBoxId> ids;
        int width = 0;
    };
    std::vector<Column> columns;
    m_laidOut.fill(false);
    int y = 0;
    int contentHeight = 0;
    for (SimBoxId id : ids) {
        SimBox *b = box(id);
        b->adjustSize();
        // A new column starts when the box would pass the room. A box taller than the room still
        // starts its own column at the top and overflows; the vertical bar covers it.
        if (columns.empty() || (y > 0 && y + b->height() > room)) {
            columns.emplace_back();
            y = 0;
        }
        columns.back().ids.push_back(id);
        columns.back().width = std::max(columns.back().width, b->width());
        m_contentPos[std::size_t(boxIndex(id))] = QPoint(0, y);
        m_laidOut[std::size_t(boxIndex(id))] = true;
        contentHeight = std::max(contentHeight, y + b->height());
        y += b->height() + BoxGap;
    }
    int contentWidth = 0;
    for (const Column &c : columns)
        contentWidth += c.width;
    // Columns are separated by BoxGap. For example, columns 200 and 150 px wide give a content
    // width of 356.
    contentWidth += BoxGap * std::max(0, int(columns.size()) - 1);
    // The first column ends at the content's right edge.
    int right = contentWidth;
    // Columns are placed from the right. In the example, the first column goes at x 156 and the
    // second at x 0.
    for (const Column &c : columns) {
        for (SimBoxId id : c.ids)
            m_contentPos[std::size_t(boxIndex(id))].setX(right - c.width);
        right -= c.width + BoxGap;
    }
    m_contentSize = QSize(contentWidth, contentHeight);
}

void SimulationPanel::scrollBoxes()
{
    if (!m_boxArea)
        return;
    // Content narrower than the area lies along its right edge.
    m_scrolledLeft = m_hBar->maximum() - m_hBar->value();
    // Narrow content gets a negative origin. For example, 500 px of content in an 800 px area
    // gives left −300, moving every box 300 px right.
    const int left = m_hBar->maximum() > 0 ? m_hBar->value() : m_contentSize.width() - m_boxArea->width();
    const QPoint origin(left, m_vBar->value());
    for (int i = 0; i < SimBoxCount; ++i)
        if (m_laidOut[std::size_t(i)] && !m_boxes[std::size_t(i)]->placedByUser())
            m_boxes[std::size_t(i)]->move(m_contentPos[std::size_t(i)] - origin);
    clipBoxes();
}

void SimulationPanel::clipBoxes()
{
    if (!m_boxArea)
        return;
    QRegion shown;
    for (const SimBox *b : m_boxes)
        if (!b->isHidden())
            shown += b->geometry();
    // The region is clipped to the area, because parts of boxes outside it cannot be clicked
    // anyway.
    shown &= m_boxArea->rect();
    // An empty mask would be no mask: the area would take every click.
    if (!shown.isEmpty())
        m_boxArea->setMask(shown);
    // The area is also hidden when no box shows, so the diagram below takes every click.
    m_boxArea->setVisible(m_active && !shown.isEmpty());
}

void SimulationPanel::ensureVisible(SimBoxId id)
{
    if (!m_boxArea || box(id)->placedByUser()) // such a box does not scroll
        return;
    // How far the box has to move right (down) to come into view.
    const auto shift = [](int low, int high, int viewHigh) {
        if (low < 0 || high - low > viewHigh)
            return -low;
        return high > viewHigh ? viewHigh - high : 0;
    };
    const QRect g = box(id)->geometry();
    const QRect view = m_boxArea->rect();
    m_hBar->setValue(m_hBar->value() - shift(g.left(), g.right(), view.right()));
    m_vBar->setValue(m_vBar->value() - shift(g.top(), g.bottom(), view.bottom()));
}

// --- refresh -----------------------------------------------------------------------

void SimulationPanel::fillTimerCaptions()
{
    // Each row is the timer number with its mode letter (A for mode 0); a mode out of range shows
    // as a number. tA always shows. tB shows for modes that use it, and a dash text in the timer's
    // unit otherwise.
    const Work &work = m_sim->work();
    for (std::size_t r = 0; r < m_timerNumbers.size(); ++r) {
        const int n = m_timerNumbers[r];
        const TimerRecord &t = work.timers[std::size_t(n - 1)];
        const std::int32_t mode = t.Function();
        const QString letter = mode >= 0 && mode < TimerModeCount ? QString(QChar(u'A' + mode)) : QString::number(mode);
        m_timerTable->setCell(int(r), TimerName, {QStringLiteral("%1:%2").arg(n).arg(letter)});
        m_timerTable->setCell(int(r), TimerTA, {QString::fromStdString(timeValueText(t.Unit(), t.tA()))});
        const QString tb = timerModeUsesTB(mode)
                               ? QString::fromStdString(timeValueText(t.Unit(), t.tB()))
                               : QStringLiteral("  ") + QString::fromStdString(timeDashText(t.Unit()));
        m_timerTable->setCell(int(r), TimerTB, {tb});
    }
}

void SimulationPanel::fillCounterCaptions()
{
    const Work &work = m_sim->work();
    for (std::size_t r = 0; r < m_counterNumbers.size(); ++r) {
        const int n = m_counterNumbers[r];
        const CounterRecord &c = work.counters[std::size_t(n - 1)];
        m_counterTable->setCell(int(r), CounterName, {QString::number(n)});
        m_counterTable->setCell(int(r), CounterType, {simtext::counterType(c.Type(), m_lang)});
        m_counterTable->setCell(int(r), CounterPreset, {simtext::fiveDigits(c.Preset())});
    }
}

void SimulationPanel::UpdateRunningTimeCaptions()
{
    if (!m_sim)
        return;
    const Work &work = m_sim->work();
    for (std::size_t r = 0; r < m_timerNumbers.size(); ++r) {
        const int n = m_timerNumbers[r];
        const TimerRun &run = m_sim->timer(n);
        SimValueTable::Cell value{
            QString::fromStdString(timeValueText(work.timers[std::size_t(n - 1)].Unit(), run.value))};
        if (run.gateHeld()) {
            value.foreground = SimColor::Held;
            value.background = 0xff404040; // yellow needs a dark ground to be read
        } else {
            // A held gate has its own colours. Otherwise the value is coloured by whether the
            // timer is running.
            value.foreground = run.running ? SimColor::Output : SimColor::Stopped;
        }
        m_timerTable->setCell(int(r), TimerValue, value);
    }
}

void SimulationPanel::UpdateRunning_SmATimer()
{
    if (!m_sim)
        return;
    const Work &work = m_sim->work();
    for (int m = 0; m < StateMachineCount; ++m) {
        const MachineRun &run = m_sim->machine(m);
        // The state is clamped to 1..StateCount before the lookup, so an engine state of 0 still
        // reads a valid record.
        const StateRecord &state = work.stateMachines.state(m, std::clamp(run.state, 1, StateCount));
        MachineWidgets &w = m_machines[std::size_t(m)];
        setText(w.set, simtext::machineSetText(QString::fromStdString(timeValueText(state.Unit(), state.tSet()))));
        setText(w.timer,
                simtext::machineTimerText(QString::fromStdString(timeValueText(state.Unit(), run.timerValue))));
    }
}

void SimulationPanel::refreshCounters()
{
    for (std::size_t r = 0; r < m_counterNumbers.size(); ++r) {
        const int n = m_counterNumbers[r];
        const CounterRun &run = m_sim->counter(n);
        // The value is coloured once the counter has counted; the lamp column shows the counter
        // operand's state.
        m_counterTable->setCell(int(r), CounterValue,
                                {simtext::fiveDigits(run.value), run.hasCounted ? SimColor::Output : SimColor::Stopped});
        m_counterTable->setCell(int(r), CounterLamp, {{}, 0, 0, onOff(m_sim->operand(Kind::Cnt, n).state != 0)});
    }
}

void SimulationPanel::refreshMachines()
{
    for (int m = 0; m < StateMachineCount; ++m) {
        const MachineRun &run = m_sim->machine(m);
        MachineWidgets &w = m_machines[std::size_t(m)];
        setText(w.caption, simtext::machineCaption(run.state, run.enabled(), m_lang));
        const std::int32_t kind = m == MachineA ? Kind::SmAQ : Kind::SmBQ;
        refreshLamps(w.outputs, [this, kind](int n) { return onOff(m_sim->operand(kind, n).state != 0); });
        refreshLamps(w.inputs, [&run](int n) {
            // Machine input lamps read the machine's own input bits, not operands; they use the
            // input colour when on.
            return onOff(run.inputs[std::size_t(n)].bit != 0, SimColor::Input);
        });
    }
}

void SimulationPanel::refreshAnalogLabels()
{
    for (int i = 0; i < AnalogSliderCount; ++i) {
        QString text;
        if (i < AnIn1)
            text = simtext::ptcLabel(m_sim->ptc(i + 1));
        else
            text = simtext::analogInputLabel(m_sim->analogPosition(i - AnIn1 + 1), m_sim->analogReading(i - AnIn1 + 1));
        setText(m_analogLabels[std::size_t(i)], text);
    }
}

// Updates the value labels, then realigns the sliders when the engine moved the time, the day or
// the running flag. This is how a running clock drags the bars along.
void SimulationPanel::refreshClockLabels()
{
    const SimClock &c = m_sim->clock();
    setText(m_clockLabels[Year], QString::number(c.year));
    setText(m_clockLabels[Month], simtext::monthName(c.month, m_lang));
    setText(m_clockLabels[Day], QString::number(c.day));
    setText(m_clockLabels[Time], simtext::minuteOfDayText(c.minuteOfDay));
    setText(m_weekday, simtext::weekdayName(m_sim->weekday(), m_lang));
    // A running clock moves the sliders itself; at its end it stops, held.
    if (m_clockSliders[Time]->value() != c.minuteOfDay || m_clockSliders[Day]->value() != c.day
        || m_clockRuns->isChecked() != m_sim->clockRunning())
        syncClock();
}

void SimulationPanel::UpdateLcd()
{
    if (!m_sim)
        return;
    const LcdImage image = m_sim->lcd();
    m_lcd->setContents(image.text, {}, image.backlight);
    // The title changes only when the active screen changes, not on every tick.
    if (image.screen != m_lcdScreenShown) {
        m_lcdScreenShown = image.screen;
        box(SimBoxId::Lcd)->setTitle(simtext::lcdCaption(image.screen, m_lang));
    }
}

void SimulationPanel::UpdateSimulationResults()
{
    if (!m_sim)
        return;
    const Simulation &s = *m_sim;
    refreshLamps(m_inputs, [&s](int n) {
        return filteredColor(s.operand(Kind::DIn, n).state != 0, s.operand(Kind::DInFlt, n).state != 0);
    });
    refreshLamps(m_keys, [&s](int n) {
        return filteredColor(s.operand(Kind::Key, n).state != 0, s.operand(Kind::KeyFlt, n).state != 0);
    });
    refreshLamps(m_outputs, [&s](int n) { return onOff(s.operand(Kind::DQ, n).state != 0); });
    refreshLamps(m_aux, [&s](int n) { return onOff(s.operand(Kind::Aux, n).state != 0); });
    // A password lamp stays lit while its countdown is not zero.
    refreshLamps(m_passwords, [&s](int n) { return onOff(s.passwordCountdown(n) != 0); });
    refreshLamps(m_counterComparators, [&s](int n) { return onOff(s.operand(Kind::CntCmp, n).state != 0); });
    refreshLamps(m_analogComparators, [&s](int n) {
        // Comparators compare the raw result with the filtered operand, so a pending change shows
        // as the filtering colour, and on is shown in the output colour.
        return filteredColor(s.analogComparatorRaw(n).state != 0, s.operand(Kind::AnCmp, n).state != 0,
                             SimColor::Output);
    });
    refreshLamps(m_weeklyAlarms, [&s](int n) { return onOff(s.operand(Kind::RTCWA, n).state != 0); });
    refreshLamps(m_yearlyAlarms, [&s](int n) { return onOff(s.operand(Kind::RTCYA, n).state != 0); });
    for (int f = 1; f <= FastCounterCount; ++f) {
        if (!m_fastCounterShown[std::size_t(f - 1)])
            continue;
        const std::int32_t preset = s.work().fastCounters[std::size_t(f - 1)].Preset();
        // Each fast counter shows its preset and its current countdown, three digits each.
        setText(m_fastCounters[std::size_t(f - 1)], QStringLiteral("FstCnt%1: %2 / %3")
                                                        .arg(f)
                                                        .arg(simtext::threeDigits(preset))
                                                        .arg(simtext::threeDigits(s.fastCounterCountdown(f))));
    }
    for (std::size_t r = 0; r < m_timerNumbers.size(); ++r)
        m_timerTable->setCell(int(r), TimerLamp, {{}, 0, 0, onOff(s.operand(Kind::Tmr, m_timerNumbers[r]).state != 0)});
    refreshCounters();
    refreshMachines();
    refreshAnalogLabels();
    refreshClockLabels();
    UpdateLcd();
}

// Returns the lamp, table-cell and LCD-cell repaints since the previous call, and starts a new
// baseline.
int SimulationPanel::takeRepaintCount()
{
    int total = m_timerTable->cellUpdates() + m_counterTable->cellUpdates() + m_lcd->cellRepaints();
    for (const SimLampPanel *p : {m_inputs, m_outputs, m_aux, m_keys, m_passwords, m_counterComparators,
                                  m_analogComparators, m_weeklyAlarms, m_yearlyAlarms, m_machines[0].outputs,
                                  m_machines[0].inputs, m_machines[1].outputs, m_machines[1].inputs})
        total += p->lampRepaints();
    const int since = total - m_repaintsTaken;
    m_repaintsTaken = total;
    return since;
}

// --- inputs that are not buttons --------------------------------------------------

void SimulationPanel::syncSliders()
{
    // After InitializeSimulation the analog inputs are back at their start
    // values; the clock keeps what the user chose.
    m_syncing = true;
    // m_syncing keeps these setValue calls from writing back to the engine; the analog values come
    // from the engine.
    for (int i = 0; i < AnalogSliderCount; ++i)
        m_analogSliders[std::size_t(i)]->setValue(i < AnIn1 ? m_sim->ptc(i + 1) : m_sim->analogPosition(i - AnIn1 + 1));
    m_syncing = false;
    syncClock();
}

void SimulationPanel::syncClock()
{
    // The previous flag is restored rather than cleared, so a caller already syncing stays so.
    const bool wasSyncing = m_syncing;
    m_syncing = true;
    const SimClock &c = m_sim->clock();
    m_clockSliders[Year]->setValue(c.year);
    m_clockSliders[Month]->setValue(c.month);
    // The day's maximum is set before its value. Otherwise a 31st would be clamped by the previous
    // month's shorter range.
    m_clockSliders[Day]->setMaximum(daysInMonth(c.year, c.month));
    m_clockSliders[Day]->setValue(c.day);
    m_clockSliders[Time]->setValue(c.minuteOfDay);
    m_clockRuns->setChecked(m_sim->clockRunning());
    m_syncing = wasSyncing;
}

void SimulationPanel::clockMoved()
{
    if (m_syncing || !m_sim)
        return;
    // RTCTrackBarChange: the day is limited to the month's length first
    // (February has 29 days in years divisible by 4).
    m_syncing = true;
    // Setting the maximum may clamp the day and emit valueChanged; m_syncing suppresses that
    // re-entry. For example, day 31 in a move to a 30-day month becomes 30 before the single
    // setClock call.
    const int year = m_clockSliders[Year]->value();
    const int month = m_clockSliders[Month]->value();
    m_clockSliders[Day]->setMaximum(daysInMonth(year, month));
    m_syncing = false;
    m_sim->setClock(year, month, m_clockSliders[Day]->value(), m_clockSliders[Time]->value());
}

// --- language -----------------------------------------------------------------------

void SimulationPanel::UpdateLanguage(Language lang)
{
    m_lang = lang;
    for (int i = 0; i < SimBoxCount; ++i) {
        const auto id = SimBoxId(i);
        // The LCD box is titled by its screen, below, not by a box title.
        if (id != SimBoxId::Lcd)
            m_boxes[std::size_t(i)]->setTitle(simtext::boxTitle(id, lang));
    }
    const int screen = m_sim ? m_sim->activeScreen() : 0;
    box(SimBoxId::Lcd)->setTitle(simtext::lcdCaption(screen, lang));
    // Recording the screen here stops UpdateLcd from re-titling the box until the screen actually
    // changes.
    m_lcdScreenShown = screen;
    m_inputsNote->setText(simtext::permanentNote(lang));
    m_keysNote->setText(simtext::permanentNote(lang));
    m_clockRuns->setText(simtext::clockRunsText(lang));
    static constexpr int ClockMessages[] = {230, 231, 232, 233};
    for (int p = 0; p < ClockSliderCount; ++p)
        m_clockTitles[std::size_t(p)]->setText(QString::fromStdString(messageText(ClockMessages[p], lang)));
    for (MachineWidgets &w : m_machines) {
        w.outputsTitle->setText(lang == Language::English ? QStringLiteral("Outputs") : QStringLiteral("Çıkışlar"));
        w.inputsTitle->setText(lang == Language::English ? QStringLiteral("Inputs") : QStringLiteral("Girişler"));
    }
    QStringList timerHeaders, counterHeaders;
    for (int c = 0; c < 5; ++c) {
        timerHeaders << simtext::timerHeader(c, lang);
        counterHeaders << simtext::counterHeader(c, lang);
    }
    m_timerTable->setHeaders(timerHeaders);
    m_counterTable->setHeaders(counterHeaders);
    // Between simulations the engine's work may already be gone (New, Open):
    // the next start captions everything again.
    if (!m_sim || !m_active)
        return;
    // The counter types, the clock names and the state machine captions.
    fillCounterCaptions();
    refreshClockLabels();
    refreshMachines();
    // New words change text widths, so the boxes are resized before the layout runs again.
    for (SimBox *b : m_boxes)
        b->adjustSize();
    // Titles and notes changed width: the boxes the user left in place move up to fit.
    if (m_active)
        placeBoxes();
}

} // namespace px3
