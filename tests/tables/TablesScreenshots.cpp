// Renders the parameter windows for the documentation: the timer window in
// Turkish and in English with non-default (red) cells and a mode diagram,
// and in both languages the counter, fast input counter, timer tick,
// discrete input, system settings and password flag windows and every page
// of the comparator and analog input windows. Needs an X
// server, with a window manager for the title bars:
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; px3_tables_screenshots DIR'

#include "../editor/ScreenshotKit.h"

#include "editor/MainWindow.h"
#include "editor/WorkEditCommand.h"
#include "model/TimerRules.h"
#include "tables/AlarmForms.h"
#include "tables/AnalogComparatorForm.h"
#include "tables/AnalogInputForm.h"
#include "tables/CounterComparatorForm.h"
#include "tables/CounterForms.h"
#include "tables/IoForms.h"
#include "tables/TimerForm.h"
#include "tables/TimerModeDiagram.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace px3;

namespace {

using shots::grabWindow;
using shots::settle;

// Fills the work with non-default values before any window is built, so that the forms read them
// when they are created: comments with Turkish letters, timers in several functions and units, a
// counter, inputs, a system flag, the time zone, and weekly and yearly alarms.
void fillSample(Work &work)
{
    // Every literal here is UTF-8 source text, and the records are given it converted to Cp1254 by
    // utf8ToCp1254.
    auto text = [](const char *utf8) { return utf8ToCp1254(utf8); };
    // The first timer gets only comments, so its settings stay at their defaults.
    TimerRecord &pump = work.timers[0];
    pump.setLadderComment(text("Pompa gecikme"));
    pump.setLadderCommentShown(1);
    pump.setComment(text("Basınç oluşunca pompayı çalıştırır"));

    TimerRecord &lamp = work.timers[1];
    lamp.setFunction(8);
    // Each timer's unit is chosen through chooseTimerUnit before its TA and TB presets are set.
    chooseTimerUnit(lamp, 0);
    lamp.setTA(50);
    lamp.setTB(25);
    lamp.setTBMin(10);
    lamp.setTBMax(500);
    lamp.setRetentive(1);
    lamp.setLadderComment(text("Flaşör"));
    lamp.setLadderCommentShown(1);

    TimerRecord &fan = work.timers[2];
    fan.setFunction(5);
    chooseTimerUnit(fan, 2);
    fan.setTA(90);
    fan.setTAMax(600);

    TimerRecord &pulses = work.timers[3];
    pulses.setFunction(11);
    chooseTimerUnit(pulses, 5);
    pulses.setTA(120);
    pulses.setTB(40);

    work.timers[4].setFunction(10);
    chooseTimerUnit(work.timers[4], 3);
    work.timers[4].setTA(125);
    work.timers[4].setTB(30);

    CounterRecord &bottles = work.counters[0];
    bottles.setType(1);
    bottles.setPreset(24);
    bottles.setMaxSet(48);
    bottles.setLadderComment(text("Şişe sayısı"));
    bottles.setLadderCommentShown(1);
    work.fastCounters[0].setPreset(40);
    work.fastCounters[0].setLadderComment(text("Debimetre"));
    work.fastCounters[0].setLadderCommentShown(1);
    work.timerTicks[0].setLadderComment(text("Saniye"));
    work.timerTicks[0].setLadderCommentShown(1);
    work.timerTicks[0].setComment(text("1 s tik, sayıcı zaman tabanı"));

    DiscreteInputRecord &start = work.discreteInputs[0];
    start.setFtON(5);
    start.setFtOFF(25);
    start.setLadderComment(text("Start button"));
    start.setLadderCommentShown(1);
    start.setComment(text("Front door, NO contact"));
    work.discreteInputs[3].setFtON(250);
    work.discreteInputs[3].setLadderComment(text("Level low"));
    work.systemFlags[2].setLadderComment(text("PTC1 arızası"));
    work.systemFlags[2].setLadderCommentShown(1);
    work.TimeZoneIndex = 1;

    // RTCWA1: office hours with a lunch break on weekdays, Saturday morning.
    const auto channel = [&work](int c, int on, int off, std::initializer_list<int> days) {
        // Weekly alarm group 0, channel c; the size_t cast is needed because the record array is
        // indexed by std::size_t.
        WeeklyAlarmRecord &r = work.weeklyAlarms[0][std::size_t(c)];
        r.setOnEnabled(1);
        r.setOnTime(on);
        r.setOffEnabled(1);
        r.setOffTime(off);
        for (int d : days)
            r.setDays(d, 1);
    };
    // On and off times are minutes from midnight, so 8 * 60 = 480 is 08:00 and 17 * 60 + 30 = 1050
    // is 17:30.
    channel(0, 8 * 60, 12 * 60, {1, 2, 3, 4, 5});
    channel(1, 13 * 60, 17 * 60 + 30, {1, 2, 3, 4, 5});
    channel(2, 9 * 60, 11 * 60 + 30, {6});
    // Only the Saturday channel has its LCD programming flag set.
    work.weeklyAlarms[0][2].setLcdProg(1);
    work.weeklyAlarms[0][0].setLadderComment(text("Mesai"));
    work.weeklyAlarms[0][0].setLadderCommentShown(1);
    work.weeklyAlarms[0][0].setComment(text("Sabah"));

    // RTCYA1: summer, every year; RTCYA2: the 1st to the 10th of every month from 2012.
    YearlyAlarmRecord &summer = work.yearlyAlarms[0][0];
    summer.setOnDay(15);
    summer.setOnMonth(6);
    summer.setOffDay(15);
    summer.setOffMonth(9);
    summer.setLadderComment(text("Yaz"));
    summer.setLadderCommentShown(1);
    // The second yearly group's first record sets days and a year but no months.
    YearlyAlarmRecord &monthly = work.yearlyAlarms[1][0];
    monthly.setOnDay(1);
    monthly.setOnYear(4);
    monthly.setOffDay(10);
}

} // namespace

// The exit code is the number of images that could not be grabbed or saved, so 0 means every file
// was written.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = shots::outputFolder(argc, argv);

    MainWindow w({}, MainWindow::Welcome::Skip);
    fillSample(w.document().work());
    // The context is assembled by hand from the main window: the document, its dialogs, an edit
    // callback that runs each change as a WorkEditCommand on the window's undo stack, and that
    // stack.
    const TableContext context{&w.document(), &w.dialogs(),
                               [&w](const QString &text, const WorkEditCommand::Edit &edit) {
                                   WorkEditCommand::run(w.undoStack(), w.document(), text, edit);
                               },
                               &w.undoStack()};

    int failures = 0;
    // Each tuple is the language flag, the 1-based timer record to select, and the file suffix.
    // Turkish selects record 2 (model row 1, the flashing lamp) and English record 4 (model row
    // 3).
    for (const auto &[flag, row, name] : {std::tuple{1, 2, "tr"}, std::tuple{0, 4, "en"}}) {
        w.document().work().LanguageFlag = flag;
        TimerForm form(context, &w);
        form.grid()->setCurrentIndex(form.model()->index(row - 1, TimerForm::TA));
        form.show();
        // grabWindow reports success, so each false result adds one to the failure count.
        failures += !grabWindow(form, dir + QStringLiteral("/timer-window-%1.png").arg(QLatin1String(name)));
    }

    // In-place editors: the masked box over a 1/10 s preset while "5.0" is
    // typed (it shows 005.0, the five seconds it stores), and the unit list.
    {
        TimerForm form(context, &w);
        form.show();
        // The shown window is settled before an editor is opened over a cell.
        settle();
        const QModelIndex pump = form.model()->index(0, TimerForm::TA);
        form.grid()->edit(pump);
        // When no editor widget opened over the cell, no keys are typed, but the shot is still
        // taken.
        if (auto *box = form.grid()->indexWidget(pump))
            QTest::keyClicks(box, QStringLiteral("5.0"));
        failures += !grabWindow(form, dir + QStringLiteral("/timer-window-masked-edit.png"));
        // Focus goes back to the grid before the Unit cell of model row 2, the fan timer, is
        // opened for the second shot.
        form.grid()->setFocus();
        form.grid()->edit(form.model()->index(2, TimerForm::Unit));
        failures += !grabWindow(form, dir + QStringLiteral("/timer-window-unit-list.png"));
    }

    // The tables of one grid, in both languages.
    for (const auto &[flag, name] : {std::tuple{0, "en"}, std::tuple{1, "tr"}}) {
        // The language flag is set before the forms are built, and each form is shot with the
        // language that is current when it is constructed.
        w.document().work().LanguageFlag = flag;
        // name is captured by copy under its own name because a structured binding cannot be
        // captured directly by a lambda before C++20.
        const auto shoot = [&, name = name](ParameterForm *form, const char *window) {
            // The unique_ptr deletes each form when shoot returns, so only one such window exists
            // at a time, even though the main window is its parent.
            std::unique_ptr<ParameterForm> owned(form);
            form->show();
            failures += !grabWindow(*form, dir + QStringLiteral("/%1-%2.png").arg(QLatin1String(window), QLatin1String(name)));
        };
        shoot(new CounterForm(context, &w), "counter-window");
        shoot(new FastInputScalerForm(context, &w), "fast-counter-window");
        shoot(new TimerTickForm(context, &w), "timer-tick-window");
        shoot(new DiscreteInputForm(context, &w), "discrete-input-window");
        shoot(new SystemFlagsForm(context, &w), "system-settings-window");
        shoot(new PasswordFlagsForm(context, &w), "password-flags-window");
    }
    for (const auto &[flag, name] : {std::tuple{0, "en"}, std::tuple{1, "tr"}}) {
        w.document().work().LanguageFlag = flag;
        {
            WeeklyAlarmsForm form(context, &w);
            form.show();
            failures += !grabWindow(form, dir + QStringLiteral("/weekly-alarms-window-%1.png").arg(QLatin1String(name)));
        }
        {
            YearlyAlarmsForm form(context, &w);
            // The tab index follows the language flag: English shows the first tab and Turkish the
            // second, so each yearly alarm group is shot once.
            form.tabs()->setCurrentIndex(flag);
            form.show();
            failures += !grabWindow(form, dir + QStringLiteral("/yearly-alarms-window-%1.png").arg(QLatin1String(name)));
        }
        {
            Work &work = w.document().work();
            // These analog input values are written again on each language pass; the values are
            // the same both times, so the second pass changes nothing.
            work.analogInputs[0].setReading0V(-100);
            work.analogInputs[0].setReading10V(300);
            work.analogInputs[1].setLcdFormat(1);
            work.analogInputs[1].setComment(utf8ToCp1254("Basınç, 0-10 bar"));
            AnalogInputForm form(context, &w);
            form.show();
            failures += !grabWindow(form, dir + QStringLiteral("/analog-input-window-%1.png").arg(QLatin1String(name)));
        }
        {
            CounterComparatorRecord &c = w.document().work().counterComparators[2];
            c.setParamANo(5);
            c.setOffset(-20);
            c.setOperator(OpGreaterEqual);
            c.setParameterB(CntCmpCntPrst);
            c.setParamBNo(5);
            // The first two rows each get one change of their own, A as a preset and an offset
            // with a less-than operator, so three rows differ from the defaults.
            w.document().work().counterComparators[0].setParameterA(CntCmpPrst);
            w.document().work().counterComparators[1].setOffset(15);
            w.document().work().counterComparators[1].setOperator(OpLess);
            CounterComparatorForm form(context, &w);
            form.setCurrentPage(0);
            form.grid()->setCurrentIndex(form.model()->index(2, CounterComparatorForm::Offset));
            form.show();
            failures += !grabWindow(form, dir + QStringLiteral("/counter-comparator-window-%1.png").arg(QLatin1String(name)));
        }
        {
            // A heater on PTC1 with a hysteresis, a tank level on AnIn2 against a
            // preset with a filter, and a row whose LCD formats disagree.
            Work &work = w.document().work();
            // As with the counter comparators, these records stay changed for the later language
            // pass, which sets the same values again.
            AnalogComparatorRecord &heater = work.analogComparators[0];
            heater.setOperator(OpMinusHys);
            heater.setParameterB(AnCmpPrst);
            heater.setAnCmpHysNo(2);
            heater.setLadderComment(utf8ToCp1254("Isıtıcı"));
            heater.setLadderCommentShown(1);
            heater.setComment(utf8ToCp1254("Su sıcaklığı 45 °C altında"));
            work.analogComparators[0].setPreset(45);
            work.analogComparators[0].setPresetMaxSet(90);
            work.analogComparators[0].setPresetComment(utf8ToCp1254("Isıtma sıcaklığı"));
            work.analogComparators[1].setHysteresis(3);
            work.analogComparators[1].setHysteresisMaxSet(10);
            work.analogComparators[1].setHysteresisComment(utf8ToCp1254("Isıtıcı histerezisi"));
            AnalogComparatorRecord &level = work.analogComparators[1];
            level.setParameterA(AnCmpAnIn);
            level.setParamANo(2);
            level.setOperator(OpLess);
            level.setParameterB(AnCmpPrst);
            level.setParamBNo(2);
            level.setFtON(15);
            level.setFtOFF(250);
            work.analogComparators[1].setPreset(25);
            work.analogComparators[1].setPresetLcdFormat(1);
            // The third row is built so that its two sides disagree in LCD format.
            AnalogComparatorRecord &odd = work.analogComparators[2];
            odd.setParameterA(AnCmpAnIn);
            odd.setParamANo(2);
            odd.setOperator(OpGreaterEqual);
            odd.setParamBNo(2);
            for (int page = 0; page < 3; ++page) {
                // Names is indexed by the page number, from 0 to 2, to name each page's image.
                static constexpr const char *Names[] = {"analog-comparator-window", "analog-comparator-presets",
                                                        "analog-comparator-hysteresis"};
                AnalogComparatorForm form(context, &w);
                form.setCurrentPage(page);
                // The English table on the marked row, the Turkish one on the hysteresis row.
                form.grid()->setCurrentIndex(form.model()->index(page == 0 && flag == 0 ? 2 : 0, 1));
                form.show();
                failures += !grabWindow(form, dir + QStringLiteral("/%1-%2.png").arg(QLatin1String(Names[page]), QLatin1String(name)));
            }
        }
    }
    // Every mode's diagram on one sheet, drawn straight into an image.
    QImage sheet(3 * 360, 4 * 180, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter p(&sheet);
        for (int mode = 0; mode < TimerModeCount; ++mode) {
            // Mode 4 falls in column 4 % 3 = 1 and row 4 / 3 = 1, so its box starts at (370, 202)
            // and is 340 by 150. The 22-pixel top margin holds the mode name, which is drawn 6
            // pixels above the box.
            const QRectF box((mode % 3) * 360 + 10, (mode / 3) * 180 + 22, 340, 150);
            p.setPen(Qt::black);
            // Names and diagrams are always drawn in English here, whatever LanguageFlag was left
            // at by the loops.
            p.drawText(QPointF(box.left(), box.top() - 6), utf8ToQString(timerModeName(mode, Language::English)));
            TimerModeDiagram::paintDiagram(p, box, mode, Language::English);
        }
    }
    // QImage::save returns false on failure, which counts as one more failed image.
    failures += !sheet.save(dir + QStringLiteral("/timer-modes.png"));

    w.document().retakeSavedState();
    return failures;
}
