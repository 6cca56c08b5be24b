#pragma once

// The simulation panel: the group boxes through which the user drives a
// running simulation and watches it. The boxes float over the main window
// in a clipped area that scrolls when they do not fit; the View menu's items
// show and hide them. The panel only calls the
// engine's input functions and reads its accessors: every rule of the
// simulation lives in px3::Simulation.
//
// Refresh follows the engine: after every scan UpdateSimulationResults
// (indicators, counters, state machine captions, analog and clock labels, the
// LCD); after every tick the running timer values, the state machine timers
// and the LCD. Each display keeps what it shows and repaints only what moved.

#include "SimTexts.h"
#include "sim/Simulation.h"
#include "sim/UsedOperands.h"

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QScrollBar;
class QSlider;
class QTableView;

namespace px3 {

class SimBox;
class SimLampPanel;
class LcdWidget;
class SimValueTable;

class SimulationPanel : public QObject
{
    Q_OBJECT

public:
    enum AnalogInput { Ptc1, Ptc2, AnIn1, AnIn2, AnIn3, AnIn4, AnalogSliderCount };
    enum ClockPart { Year, Month, Day, Time, ClockSliderCount };

    // The boxes float over `host`. The View items are looked up by name in
    // `viewMenu`; without one (or for an item it lacks) the panel makes its
    // own, ticked.
    SimulationPanel(QWidget *host, QMenu *viewMenu, QObject *parent = nullptr);
    ~SimulationPanel() override;

    // The engine the boxes drive and show; the panel observes its scans.
    // nullptr detaches.
    void setSimulation(Simulation *simulation);
    Simulation *simulation() const { return m_sim; }

    // The boxes' area is the host less these margins. Boxes the user has not
    // moved are laid out in it in columns from its right edge leftwards, again
    // whenever the host changes size; what does not fit scrolls.
    void setMargins(const QMargins &margins);
    // The area's widget (the boxes' parent), and its scroll bars, shown only
    // while the boxes do not fit.
    QWidget *boxArea() const { return m_boxArea; }
    QScrollBar *horizontalScrollBar() const { return m_hBar; }
    QScrollBar *verticalScrollBar() const { return m_vBar; }
    // Scrolls the area the least that brings the box into view (its top left
    // corner first when it is larger than the area).
    void ensureVisible(SimBoxId id);

    // At the start of a simulation: places in each box the elements the
    // diagram uses, in number order; enables each View item whose box has
    // something to show, and ticks the analog inputs item exactly when an
    // AnCmp contact is used. Then the captions that only change at a start.
    void UpdateSimulationItems();
    // Shows each box whose item is enabled and ticked; hides the others.
    void showBoxes();
    void hideBoxes();
    bool active() const { return m_active; }

    void UpdateSimulationResults();
    // Many ticks at once (a fast speed, "advance by"): between begin and end
    // the scans only mark the panel stale; the end refreshes it once, as
    // after a scan and a tick.
    void beginBatch() { m_batching = true; }
    void endBatch();
    // After every tick.
    void UpdateRunningTimeCaptions();
    void UpdateRunning_SmATimer();
    void UpdateLcd();

    void UpdateLanguage(Language lang);
    Language language() const { return m_lang; }

    SimBox *box(SimBoxId id) const { return m_boxes[std::size_t(boxIndex(id))]; }
    QAction *viewItem(SimBoxId id) const { return m_items[std::size_t(boxIndex(id))]; }
    const UsedOperands &used() const { return m_used; }

    SimLampPanel *inputs() const { return m_inputs; }
    SimLampPanel *outputs() const { return m_outputs; }
    SimLampPanel *auxiliaries() const { return m_aux; }
    SimLampPanel *keys() const { return m_keys; }
    SimLampPanel *passwords() const { return m_passwords; }
    SimLampPanel *counterComparators() const { return m_counterComparators; }
    SimLampPanel *analogComparators() const { return m_analogComparators; }
    SimLampPanel *weeklyAlarms() const { return m_weeklyAlarms; }
    SimLampPanel *yearlyAlarms() const { return m_yearlyAlarms; }
    SimLampPanel *machineOutputs(int m) const { return m_machines[std::size_t(m)].outputs; }
    SimLampPanel *machineInputs(int m) const { return m_machines[std::size_t(m)].inputs; }
    QLabel *machineCaption(int m) const { return m_machines[std::size_t(m)].caption; }
    QLabel *machineSet(int m) const { return m_machines[std::size_t(m)].set; }
    QLabel *machineTimer(int m) const { return m_machines[std::size_t(m)].timer; }
    QLabel *fastCounterLabel(int n) const { return m_fastCounters[std::size_t(n - 1)]; } // 1..2
    SimValueTable *timerTable() const { return m_timerTable; }
    SimValueTable *counterTable() const { return m_counterTable; }
    int timerRow(int n) const;   // -1 when timer n is not shown
    int counterRow(int n) const; // likewise
    QSlider *analogSlider(AnalogInput i) const { return m_analogSliders[std::size_t(i)]; }
    QLabel *analogLabel(AnalogInput i) const { return m_analogLabels[std::size_t(i)]; }
    QSlider *clockSlider(ClockPart p) const { return m_clockSliders[std::size_t(p)]; }
    QLabel *clockLabel(ClockPart p) const { return m_clockLabels[std::size_t(p)]; }
    QLabel *weekdayLabel() const { return m_weekday; }
    QCheckBox *clockRuns() const { return m_clockRuns; }
    LcdWidget *lcd() const { return m_lcd; }

    // Lamp and cell repaints asked for since the last call, over every box.
    int takeRepaintCount();

signals:
    // After every scan, once the panel is refreshed: the grid repaints here.
    void scanned();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct MachineWidgets
    {
        QLabel *caption = nullptr;
        QLabel *set = nullptr;
        QLabel *timer = nullptr;
        QLabel *outputsTitle = nullptr;
        QLabel *inputsTitle = nullptr;
        SimLampPanel *outputs = nullptr;
        SimLampPanel *inputs = nullptr;
    };

    void createBoxes();
    SimBox *makeBox(SimBoxId id);
    QTableView *makeTable(SimBox *box, SimValueTable *model, const std::array<int, 5> &widths);
    void createViewItems(QMenu *viewMenu);
    void connectInputs();
    void setBoxVisible(SimBoxId id, bool visible);
    bool wanted(SimBoxId id) const;
    void placeBoxes();
    void flowColumns(const std::vector<SimBoxId> &ids, int height);
    void scrollBoxes();
    void clipBoxes();
    void fitTable(QTableView *view, int rows, int visibleRows);

    void fillTimerCaptions();
    void fillCounterCaptions();
    void refreshCounters();
    void refreshMachines();
    void refreshAnalogLabels();
    void refreshClockLabels();
    void syncSliders();
    void syncClock();
    void clockMoved();

    QWidget *m_host;
    Simulation *m_sim = nullptr;
    Language m_lang = Language::Turkish;
    bool m_active = false;
    bool m_syncing = false; // sliders set by the panel, not the user
    bool m_batching = false;
    bool m_scanPending = false;
    QMargins m_margins;
    UsedOperands m_used;

    // The area and where the laid-out boxes sit in its content, which is
    // m_contentSize large; the horizontal bar's distance from its right end
    // is kept over a new layout, as the first columns are on the right.
    QWidget *m_boxArea = nullptr;
    QScrollBar *m_hBar = nullptr;
    QScrollBar *m_vBar = nullptr;
    std::array<QPoint, SimBoxCount> m_contentPos{};
    std::array<bool, SimBoxCount> m_laidOut{};
    QSize m_contentSize;
    int m_scrolledLeft = 0;

    std::array<SimBox *, SimBoxCount> m_boxes{};
    std::array<QAction *, SimBoxCount> m_items{};
    std::array<bool, SimBoxCount> m_hasElements{};

    SimLampPanel *m_inputs = nullptr;
    SimLampPanel *m_outputs = nullptr;
    SimLampPanel *m_aux = nullptr;
    SimLampPanel *m_keys = nullptr;
    SimLampPanel *m_passwords = nullptr;
    SimLampPanel *m_counterComparators = nullptr;
    SimLampPanel *m_analogComparators = nullptr;
    SimLampPanel *m_weeklyAlarms = nullptr;
    SimLampPanel *m_yearlyAlarms = nullptr;
    QLabel *m_inputsNote = nullptr;
    QLabel *m_keysNote = nullptr;
    QLabel *m_weeklyTitle = nullptr;
    QLabel *m_yearlyTitle = nullptr;
    std::array<QLabel *, FastCounterCount> m_fastCounters{};
    std::array<bool, FastCounterCount> m_fastCounterShown{};
    std::array<MachineWidgets, StateMachineCount> m_machines{};

    SimValueTable *m_timerTable = nullptr;
    SimValueTable *m_counterTable = nullptr;
    QTableView *m_timerView = nullptr;
    QTableView *m_counterView = nullptr;
    std::vector<int> m_timerNumbers;
    std::vector<int> m_counterNumbers;

    std::array<QSlider *, AnalogSliderCount> m_analogSliders{};
    std::array<QLabel *, AnalogSliderCount> m_analogLabels{};
    std::array<QLabel *, AnalogSliderCount> m_analogTitles{};
    std::array<QSlider *, ClockSliderCount> m_clockSliders{};
    std::array<QLabel *, ClockSliderCount> m_clockLabels{};
    std::array<QLabel *, ClockSliderCount> m_clockTitles{};
    QCheckBox *m_clockRuns = nullptr;
    QLabel *m_weekday = nullptr;

    LcdWidget *m_lcd = nullptr;
    int m_lcdScreenShown = 1000; // the screen the caption names; none yet
    int m_repaintsTaken = 0;
};

} // namespace px3
