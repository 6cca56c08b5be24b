// The parameter windows as a user meets them: opened from the Parameters
// menu, edited by double clicks through their delegates, answered by the
// message dialog, taken back with Undo; the work and the diagram follow.

#include "TableDriver.h"

#include "editor/LadderModel.h"
#include "editor/LadderPainter.h"
#include "editor/MainWindow.h"
#include "editor/WorkEditCommand.h"
#include "model/TimerRules.h"
#include "sim/Simulation.h"
#include "tables/AlarmCalendars.h"
#include "tables/AlarmForms.h"
#include "tables/CounterForms.h"
#include "tables/IoForms.h"
#include "tables/MaskedEdit.h"
#include "tables/ParameterDelegate.h"
#include "tables/TimerForm.h"
#include "tables/TimerModeDiagram.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QPushButton>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QTimer>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <memory>

using namespace px3;
using namespace px3::testing;

namespace {

// The ladder comment the diagram would draw in that grid column and line, taken from describeCell
// with a default cell state. It is empty when no comment is shown.
QString ladderCommentDrawn(const Work &work, int gridColumn, int line)
{
    return describeCell(work, gridColumn, line, CellState{}).ladderComment;
}

QString turkish(int message)
{
    return QString::fromStdString(messageText(message, Language::Turkish));
}

} // namespace

class ParameterWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void menuOpensEachWindow_data();
    void menuOpensEachWindow();
    void editsJoinTheMainUndoHistory();
    void timerEditsThroughDelegates();
    void timerMessages_data();
    void timerMessages();
    void timerDescriptionFollowsCurrentRow();
    void counterWindow();
    void fastInputCounterWindow();
    void timerTickNotesReachTheDiagram();
    void closingWithAnOpenEditorKeepsTheEntry();
    void discreteInputAndKeyFilters();
    void outputAuxiliaryAndConfigurationFlagCells();
    void passwordEntries();
    void nextSimulationTakesTheSettings();
    void weeklyAlarmWindow();
    void undoKeysInAnOpenBoxStayInTheBox();
    void yearlyAlarmWindow();
    void systemSettings();
    void maskedBoxShowsWhatItStores();
    void escapeClosesAList();
    void tabLeavesABoxForTheNextCell();
    void keyboardOpensCells();
};

// One row per window and language: the menu item's object name and shortcut, the language flag,
// then what the opened window must show.
void ParameterWindowsTest::menuOpensEachWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<int>("languageFlag");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("header1");
    QTest::addColumn<QString>("done");

    // The timer window has 32 rows and 13 columns, and its first row is named Tmr1.
    QTest::newRow("timers en") << "TimersMenuItem"
                               << "Ctrl+T" << 0 << "TimerForm"
                               << "Timer Parameters" << 32 << 13 << "Tmr1"
                               << "Function"
                               << "Done";
    QTest::newRow("timers tr") << "TimersMenuItem"
                               << "Ctrl+T" << 1 << "TimerForm"
                               << "Zaman Rölesi Parametreleri" << 32 << 13 << "Tmr1"
                               << "Fonksiyon"
                               << "Tamam";
    QTest::newRow("counters en") << "CountersMenuItem"
                                 << "Ctrl+C" << 0 << "CounterForm"
                                 << "Counter Parameters" << 32 << 9 << "Cnt1"
                                 << "Type"
                                 << "Done";
    QTest::newRow("counters tr") << "CountersMenuItem"
                                 << "Ctrl+C" << 1 << "CounterForm"
                                 << "Sayıcı Parametreleri" << 32 << 9 << "Cnt1"
                                 << "Tip"
                                 << "Tamam";
    QTest::newRow("fast counters en") << "FastInputScalerMenuItem"
                                      << "Ctrl+F" << 0 << "FastInputScalerForm"
                                      << "Fast Input Counter Parameters" << 2 << 5 << "FstCnt1"
                                      << "Preset"
                                      << "Done";
    QTest::newRow("fast counters tr") << "FastInputScalerMenuItem"
                                      << "Ctrl+F" << 1 << "FastInputScalerForm"
                                      << "Hızlı Sayıcı Parametreleri" << 2 << 5 << "FstCnt1"
                                      << "Preset"
                                      << "Tamam";
    QTest::newRow("timer ticks en") << "TimerTicksMenuItem"
                                    << "Ctrl+Z" << 0 << "TimerTickForm"
                                    << "Timer Tick Notes" << 2 << 4 << "TmrTick1"
                                    << "Ladder Comment (LC)"
                                    << "Done";
    QTest::newRow("inputs en") << "DiscreteInputsMenuItem"
                               << "Ctrl+I" << 0 << "DiscreteInputForm"
                               << "Discrete Input Settings" << 28 << 6 << "DIn1"
                               << "FtON"
                               << "Done";
    QTest::newRow("keys tr") << "KeysMenuItem"
                             << "Ctrl+K" << 1 << "KeysForm"
                             << "Ön Panel F Tuşları" << 3 << 6 << "Key1"
                             << "FtON"
                             << "Tamam";
    QTest::newRow("outputs tr") << "DiscreteOutputsMenuItem"
                                << "Ctrl+Q" << 1 << "DiscreteOutputForm"
                                << "Sayısal Çıkış Notları" << 20 << 4 << "DQ1"
                                << "Çizim Açıklaması (ÇA)"
                                << "Tamam";
    QTest::newRow("auxiliaries en") << "AuxillariesMenuItem"
                                    << "Ctrl+A" << 0 << "AuxiliaryForm"
                                    << "Auxiliary Relay Settings" << 48 << 5 << "Aux1"
                                    << "Retentive"
                                    << "Done";
    QTest::newRow("configuration flags tr") << "CfgFlgMenuItem"
                                            << "Ctrl+G" << 1 << "ConfigurationFlagsForm"
                                            << "Konfigürasyon Kontakları Başlangıç Değerleri" << 4 << 5 << "CfgFlg1"
                                            << "Değer"
                                            << "Tamam";
    QTest::newRow("passwords en") << "PswdMenuItem"
                                  << "Ctrl+W" << 0 << "PasswordFlagsForm"
                                  << "Settings for Special Password Flags" << 4 << 5 << "Pswd1"
                                  << "Password"
                                  << "Done";
    QTest::newRow("system settings tr") << "SystemFlagsMenuItem"
                                        << "Ctrl+Y" << 1 << "SystemFlagCommentsForm"
                                        << "Sistem Ayarları" << 7 << 4 << "PowerONRst"
                                        << "Çizim Açıklaması (ÇA)"
                                        << "Tamam";
    QTest::newRow("weekly alarms en") << "WeeklyAlarmsMenuItem"
                                      << "Ctrl+H" << 0 << "RTCWeeklyAlarmsForm"
                                      << "Weekly Alarms" << 4 << 14 << "1"
                                      << "LCD Prog."
                                      << "Done";
    QTest::newRow("yearly alarms tr") << "YearlyAlarmsMenuItem"
                                      << "Ctrl+V" << 1 << "RTCYearlyAlarmsForm"
                                      << "Yıllık Alarmlar" << 1 << 9 << "1"
                                      << "LCD Prog."
                                      << "Tamam";
    QTest::newRow("timer ticks tr") << "TimerTicksMenuItem"
                                    << "Ctrl+Z" << 1 << "TimerTickForm"
                                    << "Zaman Tiki Notları" << 2 << 4 << "TmrTick1"
                                    << "Çizim Açıklaması (ÇA)"
                                    << "Tamam";
}

void ParameterWindowsTest::menuOpensEachWindow()
{
    QFETCH(QString, item);
    QFETCH(QString, shortcut);
    QFETCH(int, languageFlag);
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, firstRow);
    QFETCH(QString, header1);
    QFETCH(QString, done);

    Editor editor;
    // Switched before the window opens: it takes the work's language when shown.
    editor.work().LanguageFlag = languageFlag;
    editor.window->UpdateLanguage();
    editor.window->document().retakeSavedState();
    auto *action = editor.window->findChild<QAction *>(item);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));

    // Filled inside the modal handler, because the window exists only while trigger() runs.
    struct Seen
    {
        QString window, title, firstRow, header1, done;
        int rows = 0, columns = 0;
    };
    // Shared so the handler can write into it and the results are still readable after trigger
    // returns.
    auto seen = std::make_shared<Seen>();
    // Runs when a ParameterForm becomes modal. It reads the window, then clicks Done, which closes
    // the window and lets trigger return.
    auto handle = whenModal<ParameterForm>([seen](ParameterForm *form) {
        *seen = {form->objectName(),          form->windowTitle(),
                 cellText(*form, 1, 0),       form->model()->headerData(1, Qt::Horizontal).toString(),
                 form->doneButton()->text(),  form->model()->rowCount(),
                 form->model()->columnCount()};
        QTest::mouseClick(form->doneButton(), Qt::LeftButton);
    });
    action->trigger(); // returns when the window has closed

    QCOMPARE(seen->window, window);
    QCOMPARE(seen->title, title);
    QCOMPARE(seen->rows, rows);
    QCOMPARE(seen->columns, columns);
    QCOMPARE(seen->firstRow, firstRow);
    QCOMPARE(seen->header1, header1);
    QCOMPARE(seen->done, done);
    // No modal window is left open after Done.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!editor.window->document().modified()); // looking changes nothing
}

void ParameterWindowsTest::editsJoinTheMainUndoHistory()
{
    Editor editor;
    auto handle = whenModal<TimerForm>([](TimerForm *form) {
        // Double-clicking a toggle cell flips it with no editor, so Tmr4's Retentive becomes 1.
        doubleClick(*form, 4, TimerForm::Retentive);
        QTest::mouseClick(form->doneButton(), Qt::LeftButton);
    });
    editor.window->findChild<QAction *>(QStringLiteral("TimersMenuItem"))->trigger();

    QCOMPARE(editor.work().timers[3].Retentive(), 1);
    QVERIFY(editor.window->document().modified());
    QCOMPARE(editor.stack().count(), 1);
    // The step's text joins the row name with the Turkish column caption.
    QCOMPARE(editor.stack().text(0), QStringLiteral("Tmr4 Rezerv"));

    // The main window's Undo takes the table edit back like a diagram edit.
    editor.window->findChild<QAction *>(QStringLiteral("UndoMenuItem"))->trigger();
    QCOMPARE(editor.work().timers[3].Retentive(), 0);
    // Undoing the only step brings back the saved state, so the document is no longer modified.
    QVERIFY(!editor.window->document().modified());
}

void ParameterWindowsTest::timerEditsThroughDelegates()
{
    Editor editor;
    // Places Tmr3 as a contact at (1,1), so the diagram can show its ladder comment.
    editor.work().ladder.SetContact(1, 1, Kind::Tmr, 3);
    TimerForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const TimerRecord &t = editor.work().timers[2];

    // Unit list: Min:Sec resets the times and opens the limits to 99:59.
    QVERIFY(choose(form, 3, TimerForm::Unit, 2));
    QCOMPARE(t.Unit(), 2);
    QCOMPARE(cellText(form, 3, TimerForm::Unit), QStringLiteral("Dak:San"));
    QCOMPARE(cellText(form, 3, TimerForm::TA), QStringLiteral("00:00"));
    QCOMPARE(cellText(form, 3, TimerForm::TAMax), QStringLiteral("99:59"));
    QCOMPARE(cellText(form, 3, TimerForm::TB), QStringLiteral("--:--"));
    QCOMPARE(editor.stack().count(), 1);

    // 130 typed in a Min:Sec box is 90 seconds.
    QVERIFY(typeInto(form, 3, TimerForm::TA, QStringLiteral("130")));
    // "130" in Min:Sec means 1 minute 30 seconds, so 90 seconds are stored.
    QCOMPARE(t.tA(), 90);
    QCOMPARE(cellText(form, 3, TimerForm::TA), QStringLiteral("01:30"));
    QCOMPARE(editor.stack().count(), 2);

    // 75 is no time: the error is shown and nothing is stored.
    {
        auto answer = answerMessageWithButton(true);
        QVERIFY(typeInto(form, 3, TimerForm::TA, QStringLiteral("75")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, turkish(9));
        QCOMPARE(answer->title, QStringLiteral("Hata"));
    }
    // The refused 75 leaves tA at 90 and adds no step.
    QCOMPARE(t.tA(), 90);
    QCOMPARE(editor.stack().count(), 2);

    // The ladder comment switches LC on, and the diagram draws it.
    QVERIFY(typeInto(form, 3, TimerForm::LadderComment, QStringLiteral("Fırın"), "TextEditor"));
    QCOMPARE(cellText(form, 3, TimerForm::LC), QStringLiteral("Var"));
    QVERIFY(cellRed(form, 3, TimerForm::LC));
    QCOMPARE(ladderCommentDrawn(editor.work(), LadderModel::Contact1, 1), QStringLiteral("Fırın"));

    doubleClick(form, 3, TimerForm::LC);
    QCOMPARE(cellText(form, 3, TimerForm::LC), QStringLiteral("Yok"));
    QVERIFY(!cellRed(form, 3, TimerForm::LC));
    QCOMPARE(ladderCommentDrawn(editor.work(), LadderModel::Contact1, 1), QString());
    // Four steps: unit, tA, ladder comment, and LC switched off.
    QCOMPARE(editor.stack().count(), 4);

    // Undo inside the window, one stored value at a time.
    QVERIFY(form.undoAction()->isEnabled());
    // One undo brings LC back on, and the diagram draws the comment again.
    form.undoAction()->trigger();
    QCOMPARE(cellText(form, 3, TimerForm::LC), QStringLiteral("Var"));
    QCOMPARE(ladderCommentDrawn(editor.work(), LadderModel::Contact1, 1), QStringLiteral("Fırın"));
    // Three more undos take back the ladder comment, tA and the unit. The record then equals a
    // freshly reset one, and tA.Max is back to 999.9.
    form.undoAction()->trigger();
    form.undoAction()->trigger();
    form.undoAction()->trigger();
    TimerRecord fresh;
    fresh.reset();
    QVERIFY(t == fresh);
    QCOMPARE(cellText(form, 3, TimerForm::TAMax), QStringLiteral("999.9"));
    // At the bottom of the stack Undo is disabled; Redo puts back the unit and its 99:59 limit.
    QVERIFY(!form.undoAction()->isEnabled());
    form.redoAction()->trigger();
    QCOMPARE(t.Unit(), 2);
    QCOMPARE(cellText(form, 3, TimerForm::TAMax), QStringLiteral("99:59"));
}

void ParameterWindowsTest::timerMessages_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tA");
    QTest::addColumn<QString>("tB");
    QTest::addColumn<QString>("changed"); // the typed column afterwards

    // Mode 0, unit 1: a tA.Max of 5 is below tA, so tA is lowered to 000.5 with warning 80.
    QTest::newRow("tA.Max below tA lowers tA") << 0 << 1 << int(TimerForm::TAMax) << "5" << turkish(80) << "Uyarı"
                                               << "000.5"
                                               << "---.-"
                                               << "000.5";
    QTest::newRow("tA.Min above tA raises tA") << 0 << 1 << int(TimerForm::TAMin) << "20" << turkish(79) << "Uyarı"
                                               << "002.0"
                                               << "---.-"
                                               << "002.0";
    // Unit 5: 99999 is outside tA's limits, so error 75 is shown and tA stays 00000.
    QTest::newRow("tA outside its limits") << 0 << 5 << int(TimerForm::TA) << "99999" << turkish(75) << "Hata"
                                           << "00000"
                                           << "-----"
                                           << "00000";
    // Unit 5: 99999 for tB.Max gives the range error, and the cell reads 65535 afterwards.
    QTest::newRow("tB.Max above the unit maximum")
        << 8 << 5 << int(TimerForm::TBMax) << "99999"
        << QStringLiteral("Geçerli aralık: tB.Min ... 65535. Yeni bir değer girin...") << "Hata"
        << "00000"
        << "00000"
        << "65535";
    // Mode 11, unit 0: a tB.Min of 150 is above tB, so tB is raised to 01.50 with warning 83.
    QTest::newRow("tB.Min above tB raises tB") << 11 << 0 << int(TimerForm::TBMin) << "150" << turkish(83) << "Uyarı"
                                               << "00.00"
                                               << "01.50"
                                               << "01.50";
    // Mode 10, unit 3: "0205" is stored as 02:05 with no message.
    QTest::newRow("tB stored in mode K") << 10 << 3 << int(TimerForm::TB) << "0205" << QString() << QString() << "00:00"
                                         << "02:05"
                                         << "02:05";
}

void ParameterWindowsTest::timerMessages()
{
    QFETCH(int, mode);
    QFETCH(int, unit);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, tA);
    QFETCH(QString, tB);
    QFETCH(QString, changed);

    Editor editor;
    // Row 7 of the window is timers[6]. Its mode and unit are set before the window is built.
    TimerRecord &t = editor.work().timers[6];
    t.setFunction(mode);
    chooseTimerUnit(t, unit);
    TimerForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Stays in place for the whole case, so any message is answered, and whether one appeared can
    // be checked either way.
    auto answer = answerMessageWithButton(true);
    QVERIFY(typeInto(form, 7, column, typed));
    // When no message is expected, a 50 ms wait gives a wrongly raised dialog time to appear
    // before the check.
    if (message.isEmpty()) {
        QTest::qWait(50);
        QVERIFY(!answer->shown);
    } else {
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, message);
        QCOMPARE(answer->title, title);
    }
    QCOMPARE(cellText(form, 7, TimerForm::TA), tA);
    QCOMPARE(cellText(form, 7, TimerForm::TB), tB);
    QCOMPARE(cellText(form, 7, column), changed);
}

void ParameterWindowsTest::timerDescriptionFollowsCurrentRow()
{
    Editor editor;
    editor.work().timers[4].setFunction(8);
    TimerForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Clicking a cell in row 5 makes that row current, and the mode label, description and diagram
    // follow Tmr5's mode.
    QTest::mouseClick(form.grid()->viewport(), Qt::LeftButton, {},
                      form.grid()->visualRect(cell(form, 5, TimerForm::TA)).center());
    QCOMPARE(form.modeNameLabel()->text(), QStringLiteral("I:START ON ile flaşör"));
    QVERIFY(form.modeNameLabel()->font().bold());
    QVERIFY(form.descriptionLabel()->text().startsWith(QStringLiteral("Mod I: START girişi ON ise")));
    QCOMPARE(form.diagram()->mode(), 8);
    // tB can be edited in mode I, not in mode A.
    QVERIFY(cell(form, 5, TimerForm::TB).flags() & Qt::ItemIsEditable);
    QVERIFY(!(cell(form, 1, TimerForm::TB).flags() & Qt::ItemIsEditable));
    // openEditor returns null because the cell is not editable.
    QVERIFY(!openEditor<QLineEdit>(form, 1, TimerForm::TB, "MaskEditor"));

    // A new mode from the list redraws the explanation of the same row.
    QVERIFY(choose(form, 5, TimerForm::Function, 11));
    QCOMPARE(editor.work().timers[4].Function(), 11);
    QCOMPARE(form.modeNameLabel()->text(), QStringLiteral("L:Bağımsız ON ve OFF ile gecikme"));
    QCOMPARE(form.diagram()->mode(), 11);

    // Re-captioned in English when shown again.
    form.hide();
    editor.work().LanguageFlag = 0;
    form.show();
    QCOMPARE(form.modeNameLabel()->text(), QStringLiteral("L:Independent ON delay, OFF delay"));
    QCOMPARE(form.model()->headerData(TimerForm::TAMax, Qt::Horizontal).toString(), QStringLiteral("tA.Max."));
    QCOMPARE(cellText(form, 5, TimerForm::Function), QStringLiteral("L:Independent ON delay, OFF delay"));
}

void ParameterWindowsTest::counterWindow()
{
    Editor editor;
    editor.work().ladder.SetCoil(2, Kind::Cnt, 5);
    CounterForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const CounterRecord &c = editor.work().counters[4];

    // A double click flips Cnt5's type to 1, which shows as "Geri" in red.
    doubleClick(form, 5, CounterForm::Type);
    QCOMPARE(c.Type(), 1);
    QCOMPARE(cellText(form, 5, CounterForm::Type), QStringLiteral("Geri"));
    QVERIFY(cellRed(form, 5, CounterForm::Type));

    {
        auto answer = answerMessageWithButton(true);
        // Max.SET 8 is below the preset, so the preset is lowered to 8 with warning 73.
        QVERIFY(typeInto(form, 5, CounterForm::MaxSet, QStringLiteral("8")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, turkish(73));
        QCOMPARE(answer->title, QStringLiteral("Uyarı"));
    }
    QCOMPARE(c.MaxSet(), 8);
    QCOMPARE(c.Preset(), 8);
    QVERIFY(cellRed(form, 5, CounterForm::MaxSet));
    {
        auto answer = answerMessageWithButton(true);
        // 9 is above Max.SET 8, so message 69 appears and the preset stays 8.
        QVERIFY(typeInto(form, 5, CounterForm::Preset, QStringLiteral("9")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, turkish(69));
    }
    QCOMPARE(c.Preset(), 8);

    // LC cannot be switched on without a ladder comment; with one it shows on the coil.
    doubleClick(form, 5, CounterForm::LC);
    QCOMPARE(c.LadderCommentShown(), 0);
    QVERIFY(typeInto(form, 5, CounterForm::LadderComment, QStringLiteral("Şişe"), "TextEditor"));
    QCOMPARE(ladderCommentDrawn(editor.work(), LadderModel::Coil, 2), QStringLiteral("Şişe"));
    QVERIFY(typeInto(form, 5, CounterForm::Comment, QStringLiteral("Dolum hattı"), "TextEditor"));
    QCOMPARE(cellText(form, 5, CounterForm::Comment), QStringLiteral("Dolum hattı"));
    // Type, Max.SET, ladder comment, comment: four steps; the refusals none.
    QCOMPARE(editor.stack().count(), 4);
}

void ParameterWindowsTest::fastInputCounterWindow()
{
    Editor editor;
    FastInputScalerForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(cellText(form, 2, FastInputScalerForm::Preset), QStringLiteral("15"));
    {
        auto answer = answerMessageWithButton(true);
        // 0 is outside 1...250, so the message appears and FstCnt2 keeps 15.
        QVERIFY(typeInto(form, 2, FastInputScalerForm::Preset, QStringLiteral("0")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, QStringLiteral("Geçerli aralık: 1...250. Yeni bir değer girin..."));
    }
    QCOMPARE(editor.work().fastCounters[1].Preset(), 15);
    QVERIFY(typeInto(form, 2, FastInputScalerForm::Preset, QStringLiteral("20")));
    QCOMPARE(editor.work().fastCounters[1].Preset(), 20);
    QCOMPARE(cellText(form, 2, FastInputScalerForm::Preset), QStringLiteral("20"));

    // The note under the grid is named NoteLabel2 and holds message 162.
    auto *note = form.findChild<QLabel *>(QStringLiteral("NoteLabel2"));
    QVERIFY(note);
    QCOMPARE(note->text(), turkish(162));
}

void ParameterWindowsTest::timerTickNotesReachTheDiagram()
{
    Editor editor;
    editor.work().ladder.SetCoil(4, Kind::TmrTick, 2);
    TimerTickForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QVERIFY(typeInto(form, 2, TimerTickForm::LadderComment, QStringLiteral("Saniye"), "TextEditor"));
    QCOMPARE(cellText(form, 2, TimerTickForm::LC), QStringLiteral("Var"));
    QCOMPARE(ladderCommentDrawn(editor.work(), LadderModel::Coil, 4), QStringLiteral("Saniye"));
    // Clearing the text takes it off the diagram.
    auto *edit = openEditor<QLineEdit>(form, 2, TimerTickForm::LadderComment, "TextEditor");
    QVERIFY(edit);
    // The ladder comment box takes at most 20 characters.
    QCOMPARE(edit->maxLength(), 20);
    // Delete clears the text the box opened with. Storing an empty comment then switches LC back
    // to "Yok" and removes it from the diagram.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents(); // Enter commits through a queued call
    QCOMPARE(cellText(form, 2, TimerTickForm::LC), QStringLiteral("Yok"));
    QCOMPARE(ladderCommentDrawn(editor.work(), LadderModel::Coil, 4), QString());
}

void ParameterWindowsTest::closingWithAnOpenEditorKeepsTheEntry()
{
    Editor editor;
    {
        TimerTickForm form(editor.context(), editor.window.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *edit = openEditor<QLineEdit>(form, 1, TimerTickForm::Comment, "TextEditor");
        QVERIFY(edit);
        // The text is inserted without Enter, and the form is destroyed with the box still open.
        edit->insert(QStringLiteral("Kapı"));
    } // the window goes with the box still open
    // Destroying the window stored the entry as one step.
    QCOMPARE(cp1254ToUtf8(editor.work().timerTicks[0].Comment()), std::string("Kapı"));
    QCOMPARE(editor.stack().count(), 1);
}

void ParameterWindowsTest::maskedBoxShowsWhatItStores()
{
    Editor editor;
    // Timer 2 uses Min:Sec. Timer 1 keeps its 1/10-second unit.
    chooseTimerUnit(editor.work().timers[1], 2);
    TimerForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Key by key through the grid's own box: 1/10 s, then Min:Sec.
    const struct
    {
        int record;
        const char *keys;
        QStringList shown;
        std::int32_t stored;
        QString cell;
    } cases[] = {
        {1, "5.0", {"000.5", "005.0", "005.0"}, 50, "005.0"},
        {1, "5", {"000.5"}, 5, "000.5"},
        {2, "1:30", {"00:01", "01:00", "01:03", "01:30"}, 90, "01:30"},
        {2, "130", {"00:01", "00:13", "01:30"}, 90, "01:30"},
    };
    // Digits enter from the right. In 1/10 s, '5' gives 000.5 and '.' moves it to whole seconds,
    // 005.0, stored as 50 tenths. In Min:Sec, ':' moves the minutes left, giving 01:00 and then
    // 01:30, stored as 90 seconds.
    for (const auto &c : cases) {
        auto *edit = openEditor<MaskedEdit>(form, c.record, TimerForm::TA, "MaskEditor");
        QVERIFY(edit);
        QVERIFY(edit->hasSelectedText()); // the stored value, replaced by the first key
        for (int i = 0; c.keys[i]; ++i) {
            QTest::keyClick(edit, c.keys[i]);
            // shown[i] is the box's text after the i-th key.
            QCOMPARE(edit->text(), c.shown[i]);
        }
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Row numbers are 1-based, so record c.record is timers[c.record-1].
        QCOMPARE(editor.work().timers[std::size_t(c.record - 1)].tA(), c.stored);
        QCOMPARE(cellText(form, c.record, TimerForm::TA), c.cell);
    }
    // 75 in Min:Sec is shown as 00:75, the very text refused on leaving.
    auto *edit = openEditor<MaskedEdit>(form, 2, TimerForm::TA, "MaskEditor");
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("75"));
    QCOMPARE(edit->text(), QStringLiteral("00:75"));
    auto answer = answerMessageWithButton(true);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(answer->shown);
    QCOMPARE(answer->text, turkish(9));
    // The refused 00:75 leaves timer 2's tA at 90.
    QCOMPARE(editor.work().timers[1].tA(), 90);
}

void ParameterWindowsTest::escapeClosesAList()
{
    Editor editor;
    TimerForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QModelIndex unit = cell(form, 3, TimerForm::Unit);
    auto *combo = openEditor<QComboBox>(form, 3, TimerForm::Unit, "ListEditor");
    QVERIFY(combo);
    QVERIFY(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }));
    // A QPointer becomes null when the combo is deleted, which shows whether the editor was
    // destroyed.
    QPointer<QComboBox> alive(combo);
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    // Neither the list nor the box stays in the cell, and nothing was stored.
    QTRY_VERIFY(!form.grid()->indexWidget(unit));
    // Runs the pending deleteLater calls, so a closed editor is really gone before alive is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
    for (const QComboBox *box : form.findChildren<QComboBox *>())
        QVERIFY(!box->isVisible());
    QCOMPARE(editor.stack().count(), 0);
    // The cell opens again as usual.
    QVERIFY(choose(form, 3, TimerForm::Unit, 4));
    QCOMPARE(editor.work().timers[2].Unit(), 4);
}

void ParameterWindowsTest::tabLeavesABoxForTheNextCell()
{
    // Opened from the menu, as a child of the main window: the step it
    // stores refreshes the main window too, which must leave the box to
    // move on by itself.
    Editor editor;
    struct Case
    {
        int column;
        Qt::Key key;
        const char *editor;
        const char *typed;
        int nextColumn;
    };
    // Tab moves from TA to TB, and Shift+Tab moves back to Retentive. Tab from the ladder comment
    // moves to LC. Each typed value must be stored on the way.
    const Case cases[] = {
        {TimerForm::TA, Qt::Key_Tab, "MaskEditor", "25", TimerForm::TB},
        {TimerForm::TA, Qt::Key_Backtab, "MaskEditor", "37", TimerForm::Retentive},
        {TimerForm::LadderComment, Qt::Key_Tab, "TextEditor", "Pump", TimerForm::LC},
    };
    auto results = std::make_shared<QStringList>();
    auto handle = whenModal<TimerForm>([results, &cases](TimerForm *form) {
        for (const Case &c : cases) {
            // Row 1 is model row 0, so each result should read "0 <next column>".
            form->grid()->setCurrentIndex(cell(*form, 1, c.column));
            // F2 opens the current cell's editor.
            QTest::keyClick(form->grid(), Qt::Key_F2);
            QWidget *box = form->grid()->indexWidget(form->grid()->currentIndex());
            // Records "no box" and goes on, so the final comparison shows which case failed.
            if (!box || box->objectName() != QLatin1String(c.editor)) {
                results->append(QStringLiteral("no box"));
                continue;
            }
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            // Backtab is sent with Shift, as the keyboard produces it.
            QTest::keyClick(box, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            // Lets the queued commit and the main window's refresh run before the current cell is
            // read.
            QCoreApplication::processEvents();
            const QModelIndex now = form->grid()->currentIndex();
            results->append(QStringLiteral("%1 %2").arg(now.row()).arg(now.column()));
        }
        QTest::mouseClick(form->doneButton(), Qt::LeftButton);
    });
    editor.window->findChild<QAction *>(QStringLiteral("TimersMenuItem"))->trigger();

    QCOMPARE(results->size(), int(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        QCOMPARE(results->at(int(i)), QStringLiteral("0 %1").arg(cases[i].nextColumn));
    // The second case overwrote the 25 with 37, and all three entries are separate steps.
    QCOMPARE(editor.work().timers[0].tA(), 37);
    QCOMPARE(cp1254ToUtf8(editor.work().timers[0].LadderComment()), std::string("Pump"));
    QCOMPARE(editor.stack().count(), 3);
}

void ParameterWindowsTest::keyboardOpensCells()
{
    // The first key is pressed on the grid, as a technician without a mouse
    // does; the rest go to the box it opened, which then has the focus.
    enum Finish { EnterInBox, SecondItem, EscapeList, Flipped, UndoToggle, Nothing };
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<ParameterForm>(Editor &)> window;
        int record;
        int column;
        QString firstKey; // "\n" is Enter
        QString more;
        const char *editor; // what opens, or nothing
        QString shown;      // the box after the keys
        Finish finish;
        QString cell;       // the cell after finishing, when a box stored it
        int steps;          // undo steps it left
    };
    const auto timers = [](Editor &e) { return std::make_unique<TimerForm>(e.context(), e.window.get()); };
    const auto counters = [](Editor &e) { return std::make_unique<CounterForm>(e.context(), e.window.get()); };
    const auto ticks = [](Editor &e) { return std::make_unique<TimerTickForm>(e.context(), e.window.get()); };
    // Each case opens a fresh editor and window and presses the first key on the grid. The finish
    // says how the box, list or toggle is closed; steps is the undo index left afterwards.
    const Case cases[] = {
        {"masked: the key is the first typed", timers, 1, TimerForm::TA, "5", "", "MaskEditor", "000.5", EnterInBox,
         "000.5", 1},
        {"masked: keys after it", timers, 1, TimerForm::TA, "1", "2.5", "MaskEditor", "012.5", EnterInBox, "012.5",
         1},
        {"masked: Enter opens on the stored value", timers, 2, TimerForm::TA, "\n", "7", "MaskEditor", "000.7",
         EnterInBox, "000.7", 1},
        {"comment", counters, 4, CounterForm::Comment, "P", "ompa", "TextEditor", "Pompa", EnterInBox, "Pompa", 1},
        {"ladder comment", ticks, 2, TimerTickForm::LadderComment, "V", "alf", "TextEditor", "Valf", EnterInBox,
         "Valf", 1},
        {"Enter opens a list", timers, 3, TimerForm::Function, "\n", "", "ListEditor", "", SecondItem, "", 1},
        {"a letter opens a list, and chooses nothing", timers, 1, TimerForm::Unit, "x", "", "ListEditor", "",
         EscapeList, "", 0},
        {"Space flips a toggle, one step back", counters, 5, CounterForm::Type, " ", "", nullptr, "",
         UndoToggle, "", 0},
        {"Enter flips a toggle", counters, 6, CounterForm::Retentive, "\n", "", nullptr, "", Flipped, "", 1},
        {"a cell that does not open", timers, 1, TimerForm::TB, "5", "", nullptr, "", Nothing, "", 0},
        {"nor with Enter", timers, 1, TimerForm::TB, "\n", "", nullptr, "", Nothing, "", 0},
    };
    for (const Case &c : cases) {
        Editor editor;
        std::unique_ptr<ParameterForm> form = c.window(editor);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QTableView *grid = form->grid();
        grid->setFocus();
        grid->setCurrentIndex(cell(*form, c.record, c.column));
        const QString before = cellText(*form, c.record, c.column);
        // The cell should end up either with the text the case names or unchanged.
        QString expected = c.cell.isEmpty() ? before : c.cell;

        // "\n" stands for Enter; any other first key is sent as its Latin-1 character.
        if (c.firstKey == QLatin1String("\n"))
            QTest::keyClick(grid, Qt::Key_Return);
        else
            QTest::keyClick(grid, c.firstKey.at(0).toLatin1());
        QWidget *box = grid->indexWidget(grid->currentIndex());
        // The name of the opened editor must match the case's; nullptr means no editor may open.
        QVERIFY2((box ? box->objectName() : QString()) == QString::fromLatin1(c.editor), c.name);
        if (auto *edit = qobject_cast<QLineEdit *>(box)) {
            QTest::keyClicks(edit, c.more);
            QCOMPARE(edit->text(), c.shown);
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (auto *combo = qobject_cast<QComboBox *>(box)) {
            QVERIFY2(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }), c.name);
            // The key that opened the list must not choose an item, so the combo still shows the
            // cell's text.
            QCOMPARE(combo->currentText(), before); // nothing chosen by the key
            // SecondItem picks item 1 with Enter, and its text becomes the expected cell. Every
            // other list case closes with Escape.
            if (c.finish == SecondItem) {
                expected = combo->itemText(1);
                QVERIFY(expected != before);
                combo->view()->setCurrentIndex(combo->model()->index(1, 0));
                QTest::keyClick(combo->view(), Qt::Key_Return);
            } else {
                QTest::keyClick(combo->view(), Qt::Key_Escape);
            }
        }
        QCoreApplication::processEvents();
        // A toggle flips at once with no box and makes one step. UndoToggle takes it back, so the
        // cell returns to its old text and the stack index to 0.
        if (c.finish == Flipped || c.finish == UndoToggle) {
            QVERIFY2(cellText(*form, c.record, c.column) != before, c.name);
            QCOMPARE(editor.stack().count(), 1);
            if (c.finish == Flipped)
                expected = cellText(*form, c.record, c.column);
            else
                form->undoAction()->trigger();
        }
        QTRY_VERIFY(!grid->indexWidget(grid->currentIndex()));
        QCOMPARE(cellText(*form, c.record, c.column), expected);
        // index() rather than count(): after an undo the step is still counted, but the index is
        // back to 0.
        QCOMPARE(editor.stack().index(), c.steps);
        form->close();
    }
}

void ParameterWindowsTest::discreteInputAndKeyFilters()
{
    Editor editor;
    editor.work().LanguageFlag = 0;
    DiscreteInputForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const DiscreteInputRecord &in5 = editor.work().discreteInputs[4];

    // FtON 250 is shown as 2.50 seconds and marked red.
    QVERIFY(typeInto(form, 5, FilteredInputForm::FtON, QStringLiteral("250")));
    QCOMPARE(in5.FtON(), 250);
    QCOMPARE(cellText(form, 5, FilteredInputForm::FtON), QStringLiteral("2.50"));
    QVERIFY(cellRed(form, 5, FilteredInputForm::FtON));
    {
        auto answer = answerMessageWithButton(true);
        // 251 is over 2.50 s, so English message 68 appears with the title "Error", and FtOFF
        // stays 0.
        QVERIFY(typeInto(form, 5, FilteredInputForm::FtOFF, QStringLiteral("251")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, QString::fromStdString(messageText(68, Language::English)));
        QCOMPARE(answer->title, QStringLiteral("Error"));
    }
    QCOMPARE(in5.FtOFF(), 0);
    QVERIFY(!cellRed(form, 5, FilteredInputForm::FtOFF));
    // "005" is stored and shown as 0.05.
    QVERIFY(typeInto(form, 5, FilteredInputForm::FtOFF, QStringLiteral("005")));
    QCOMPARE(cellText(form, 5, FilteredInputForm::FtOFF), QStringLiteral("0.05"));

    // LC flips only with a ladder comment, in either direction.
    editor.work().discreteInputs[4].setLadderCommentShown(1);
    doubleClick(form, 5, FilteredInputForm::LC);
    QCOMPARE(in5.LadderCommentShown(), 1);
    QVERIFY(typeInto(form, 5, FilteredInputForm::LadderComment, QStringLiteral("Start"), "TextEditor"));
    doubleClick(form, 5, FilteredInputForm::LC);
    QCOMPARE(in5.LadderCommentShown(), 0);
    QCOMPARE(cellText(form, 5, FilteredInputForm::LC), QStringLiteral("No"));
    // UpdateLanguage renews the notes in the work's language, here English.
    form.UpdateLanguage();
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("NoteLabel1"))->text(),
             QStringLiteral("FtON: OFF->ON filter time (0 - 2.50 seconds)"));

    // The keys' window is the same table over the keys.
    KeysForm keys(editor.context(), editor.window.get());
    keys.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keys));
    QVERIFY(typeInto(keys, 3, FilteredInputForm::FtON, QStringLiteral("120")));
    QCOMPARE(editor.work().keys[2].FtON(), 120);
    QCOMPARE(editor.work().discreteInputs[2].FtON(), 0);
    // 250, the refusal none, 5, the ladder comment, LC, 120.
    QCOMPARE(editor.stack().count(), 5);
}

void ParameterWindowsTest::outputAuxiliaryAndConfigurationFlagCells()
{
    Editor editor;
    editor.work().ladder.SetCoil(3, Kind::Aux, 7);
    {
        AuxiliaryForm form(editor.context(), editor.window.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        doubleClick(form, 7, AuxiliaryForm::Retentive);
        QCOMPARE(editor.work().auxiliaries[6].Retentive(), 1);
        QCOMPARE(cellText(form, 7, AuxiliaryForm::Retentive), QStringLiteral("Var"));
        QVERIFY(cellRed(form, 7, AuxiliaryForm::Retentive));
        QVERIFY(typeInto(form, 7, AuxiliaryForm::LadderComment, QStringLiteral("Kilit"), "TextEditor"));
        QCOMPARE(ladderCommentDrawn(editor.work(), LadderModel::Coil, 3), QStringLiteral("Kilit"));
    }
    {
        ConfigurationFlagsForm form(editor.context(), editor.window.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(cellText(form, 2, ConfigurationFlagsForm::Value), QStringLiteral("OFF"));
        // Double-clicking the value flips CfgFlg2 from OFF to ON.
        doubleClick(form, 2, ConfigurationFlagsForm::Value);
        QCOMPARE(editor.work().configurationFlags[1].Value(), 1);
        QCOMPARE(cellText(form, 2, ConfigurationFlagsForm::Value), QStringLiteral("ON"));
        QVERIFY(cellRed(form, 2, ConfigurationFlagsForm::Value));
    }
    {
        DiscreteOutputForm form(editor.context(), editor.window.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(typeInto(form, 20, DiscreteOutputForm::Comment, QStringLiteral("Pompa"), "TextEditor"));
        QCOMPARE(cp1254ToUtf8(editor.work().discreteOutputs[19].Comment()), std::string("Pompa"));
    }
    // Four steps: Retentive, the ladder comment, the flag and the output comment.
    QCOMPARE(editor.stack().count(), 4);
}

namespace {

// Answers every message while it lives, with its first button, and keeps their texts.
class EveryMessage : public QObject
{
public:
    // Every 10 ms it looks for a visible modal LadderInformationForm, records its text and clicks
    // its first button. Comparing with m_last counts each dialog only once while it is still
    // closing.
    EveryMessage()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *form = qobject_cast<LadderInformationForm *>(QApplication::activeModalWidget());
            if (!form || !form->isVisible() || form == m_last)
                return;
            m_last = form;
            texts << form->messageLabel()->text();
            QTest::mouseClick(form->firstButton(), Qt::LeftButton);
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
    // A QPointer, so it turns null when the dialog is deleted.
    QPointer<LadderInformationForm> m_last;
};

} // namespace

void ParameterWindowsTest::passwordEntries()
{
    Editor editor;
    PasswordFlagsForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const PasswordFlagRecord &p2 = editor.work().passwordFlags[1];
    // Pswd2 starts at 8D41, shown in red.
    QCOMPARE(cellText(form, 2, PasswordFlagsForm::Password), QStringLiteral("8D41"));
    QVERIFY(cellRed(form, 2, PasswordFlagsForm::Password));

    // The box shows at every key what leaving it stores.
    {
        auto *edit = openEditor<QLineEdit>(form, 2, PasswordFlagsForm::Password, "TextEditor");
        QVERIFY(edit);
        // Hex digits enter from the right, padded with zeros, and lower case becomes upper.
        // Backspace drops the last digit and shifts a 0 in from the left: C7A9 becomes 0C7A.
        QTest::keyClick(edit, Qt::Key_B);
        QCOMPARE(edit->text(), QStringLiteral("000B"));
        QTest::keyClicks(edit, QStringLiteral("c7a9"));
        QCOMPARE(edit->text(), QStringLiteral("C7A9"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("0C7A"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(p2.Password(), std::string("0C7A"));
    }
    QVERIFY(typeInto(form, 2, PasswordFlagsForm::Password, QStringLiteral("b"), "TextEditor"));
    QCOMPARE(p2.Password(), std::string("000B"));
    QCOMPARE(cellText(form, 2, PasswordFlagsForm::Password), QStringLiteral("000B"));
    {
        EveryMessage messages;
        // "x1z" holds two characters that are not hex digits, so message 108 is shown twice and
        // the password stays 000B.
        QVERIFY(typeInto(form, 2, PasswordFlagsForm::Password, QStringLiteral("x1z"), "TextEditor"));
        QTRY_COMPARE(messages.texts.size(), 2);
        // The extra wait lets a third message appear if one were wrongly raised.
        QTest::qWait(50);
        QCOMPARE(messages.texts, QStringList(2, turkish(108)));
    }
    QCOMPARE(p2.Password(), std::string("000B"));
    QVERIFY(typeInto(form, 2, PasswordFlagsForm::Password, QStringLiteral("0"), "TextEditor"));
    QVERIFY(!cellRed(form, 2, PasswordFlagsForm::Password));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("NoteLabel"))->text(), turkish(201));
    // Three steps: 0C7A, 000B and 0. The refused entry adds none.
    QCOMPARE(editor.stack().count(), 3);
}

void ParameterWindowsTest::nextSimulationTakesTheSettings()
{
    Editor editor;
    {
        DiscreteInputForm inputs(editor.context(), editor.window.get());
        inputs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inputs));
        // An FtON of "020" is 0.20 s, which the simulation counts as two 100 ms ticks.
        QVERIFY(typeInto(inputs, 1, FilteredInputForm::FtON, QStringLiteral("020")));
        ConfigurationFlagsForm flags(editor.context(), editor.window.get());
        flags.show();
        QVERIFY(QTest::qWaitForWindowExposed(&flags));
        doubleClick(flags, 2, ConfigurationFlagsForm::Value);
    }
    // The simulation is built from the work after both windows have closed, so it reads their
    // stored settings.
    Simulation sim(editor.work());
    sim.start();
    QCOMPARE(sim.operand(Kind::CfgFlg, 2).state, 1);
    QCOMPARE(sim.operand(Kind::CfgFlg, 1).state, 0);
    sim.pressInput(1);
    QCOMPARE(sim.operand(Kind::DInFlt, 1).state, 0); // 0.20 s: two ticks of 100 ms
    sim.Timer1Timer();
    QCOMPARE(sim.operand(Kind::DInFlt, 1).state, 0);
    sim.Timer1Timer();
    QCOMPARE(sim.operand(Kind::DInFlt, 1).state, 1);
}

namespace {

int at(int h, int m)
{
    // Minutes since midnight: at(17, 0) is 1020 and at(6, 0) is 360, the values OffTime stores.
    return h * 60 + m;
}

// Day numbers as the calendar expects them, Monday being 1.
enum Day { Mon = 1, Tue, Wed, Thu, Fri, Sat, Sun };

} // namespace

void ParameterWindowsTest::weeklyAlarmWindow()
{
    Editor editor;
    editor.work().LanguageFlag = 0;
    // Puts RTCWA2 as the contact at (1,1), so its ladder comment can be drawn.
    editor.work().ladder.contact(1, 1) = {Kind::RTCWA, 2, 0};
    WeeklyAlarmsForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.tabs());
    // One tab per alarm, RTCWA1 to RTCWA8.
    QCOMPARE(form.tabs()->count(), 8);
    QCOMPARE(form.tabs()->tabText(7), QStringLiteral("RTCWA8"));
    WeekCalendar *calendar = form.calendar();
    using W = WeeklyAlarmsForm;

    // RTCWA1 channel 1: ON 08:00, OFF 17:00, Monday to Friday. Weekdays and
    // times wait for ON or OFF to be enabled, and are silver till then.
    doubleClick(form, 1, W::Mon);
    QCOMPARE(editor.work().weeklyAlarms[0][0].Days(1), 0);
    // Before ON is enabled, the weekday is refused, the time entry fails and the time cell is
    // drawn silver.
    QVERIFY(!typeInto(form, 1, W::OnTime, QStringLiteral("0800")));
    QCOMPARE(cell(form, 1, W::OnTime).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xC0, 0xC0, 0xC0));
    doubleClick(form, 1, W::On);
    doubleClick(form, 1, W::Off);
    QVERIFY(typeInto(form, 1, W::OnTime, QStringLiteral("0800")));
    QVERIFY(typeInto(form, 1, W::OffTime, QStringLiteral("1700")));
    for (int c = W::Mon; c <= W::Fri; ++c)
        doubleClick(form, 1, c);
    QCOMPARE(cellText(form, 1, W::OnTime), QStringLiteral("08:00"));
    QVERIFY(cellRed(form, 1, W::Fri));
    struct Probe
    {
        int day, minute;
        bool on;
    };
    // Returns the first probe that disagrees with the calendar, or an empty string, so a failure
    // names the day and minute.
    const auto expect = [calendar](std::initializer_list<Probe> probes) {
        for (const Probe &p : probes)
            if (calendar->marked(p.day, p.minute) != p.on)
                return QStringLiteral("day %1 minute %2").arg(p.day).arg(p.minute);
        return QString();
    };
    // The ON minute is inside the range and the OFF minute is not: 08:00 is on, 16:59 is on, 17:00
    // is off.
    QCOMPARE(expect({{Mon, at(8, 0), true},
                     {Mon, at(16, 59), true},
                     {Mon, at(17, 0), false},
                     {Mon, at(7, 59), false},
                     {Sat, at(12, 0), false},
                     {Fri, at(16, 59), true}}),
             QString());

    // Times of 12:60 and 24:00 are refused; 23:59 is the last minute.
    for (const char *wrong : {"1260", "2400"}) {
        auto answer = answerMessageWithButton(true);
        QVERIFY(typeInto(form, 1, W::OffTime, QString::fromLatin1(wrong)));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, QString::fromStdString(messageText(9, Language::English)));
    }
    // Both wrong times leave the OFF time at 1020, which is 17:00.
    QCOMPARE(editor.work().weeklyAlarms[0][0].OffTime(), 1020);

    // RTCWA2: ON Sunday 22:00 in channel 1, OFF Monday 06:00 in channel 2,
    // across the end of the week; its ladder comment reaches the diagram.
    form.tabs()->setCurrentIndex(1);
    QCOMPARE(cellText(form, 1, W::On), QStringLiteral("No"));
    doubleClick(form, 1, W::On);
    QVERIFY(typeInto(form, 1, W::OnTime, QStringLiteral("2200")));
    doubleClick(form, 1, W::Sun);
    doubleClick(form, 2, W::Off);
    QVERIFY(typeInto(form, 2, W::OffTime, QStringLiteral("0600")));
    doubleClick(form, 2, W::Mon);
    QCOMPARE(editor.work().weeklyAlarms[1][1].OffTime(), 360);
    // The ON time on Sunday 22:00 carries past the end of the week until the OFF on Monday 06:00.
    QCOMPARE(expect({{Sun, at(22, 0), true}, {Mon, at(5, 59), true}, {Mon, at(6, 0), false}, {Sun, at(21, 59), false}}),
             QString());
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("LadderCommentLabel"))->text(),
             QStringLiteral("RTCWA2 Ladder Comment"));
    QLineEdit *comment = form.ladderCommentEdit();
    // The window is made active so the focus calls take effect.
    QApplication::setActiveWindow(&form);
    comment->setFocus();
    // The tabs lock while the ladder comment box has the focus. Moving the focus to the grid
    // stores the text, switches the comment on and frees the tabs.
    QTRY_VERIFY(!form.tabs()->isEnabled());
    QTest::keyClicks(comment, QStringLiteral("Night"));
    form.grid()->setFocus();
    QTRY_VERIFY(form.tabs()->isEnabled());
    QCOMPARE(editor.work().weeklyAlarms[1][0].LadderComment(), std::string("Night"));
    QCOMPARE(form.ladderCommentShown()->checkedId(), 1);
    QCOMPARE(ladderCommentDrawn(editor.work(), 1, 1), QStringLiteral("Night"));

    // RTCWA3: an ON on Monday and no OFF is on all week; RTCWA4: ON and OFF
    // at the same minute give OFF.
    form.tabs()->setCurrentIndex(2);
    doubleClick(form, 1, W::On);
    QVERIFY(typeInto(form, 1, W::OnTime, QStringLiteral("1000")));
    doubleClick(form, 1, W::Mon);
    // Minute 0 is midnight. With no OFF, RTCWA3 stays on through every later day of the week.
    QCOMPARE(expect({{Mon, at(9, 59), true}, {Thu, 0, true}, {Sun, at(23, 59), true}}), QString());
    form.tabs()->setCurrentIndex(3);
    doubleClick(form, 1, W::On);
    doubleClick(form, 1, W::Off);
    QVERIFY(typeInto(form, 1, W::OnTime, QStringLiteral("1200")));
    QVERIFY(typeInto(form, 1, W::OffTime, QStringLiteral("1200")));
    doubleClick(form, 1, W::Wed);
    // With ON and OFF at the same minute, RTCWA4 is never on.
    QCOMPARE(expect({{Wed, at(12, 0), false}, {Wed, at(11, 59), false}, {Thu, 0, false}}), QString());

    // Back on RTCWA1, the grid and the calendar follow the tab.
    form.tabs()->setCurrentIndex(0);
    QCOMPARE(cellText(form, 1, W::OffTime), QStringLiteral("17:00"));
    // Back on RTCWA1, the calendar shows Monday to Friday again, so Tuesday 09:00 is marked.
    QVERIFY(calendar->marked(Tue, at(9, 0)));
    // The next simulation's clock drives RTCWA1 the same way (1 January 2024 is a Monday).
    Simulation sim(editor.work());
    sim.start();
    sim.setClock(2024, 1, 1, at(9, 0));
    sim.Timer1Timer();
    QCOMPARE(sim.operand(Kind::RTCWA, 1).state, 1);
    sim.setClock(2024, 1, 1, at(17, 0));
    sim.Timer1Timer();
    QCOMPARE(sim.operand(Kind::RTCWA, 1).state, 0);
    // The third clock setting falls on a weekend day, outside Monday to Friday, so RTCWA1 stays
    // off.
    sim.setClock(2024, 1, 6, at(9, 0));
    sim.Timer1Timer();
    QCOMPARE(sim.operand(Kind::RTCWA, 1).state, 0);
}

void ParameterWindowsTest::undoKeysInAnOpenBoxStayInTheBox()
{
    Editor editor;
    TimerTickForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The window is made active so the box gets the keyboard focus.
    QApplication::setActiveWindow(&form);
    QVERIFY(typeInto(form, 1, TimerTickForm::Comment, QStringLiteral("Tick"), "TextEditor"));
    QCOMPARE(editor.stack().count(), 1);
    auto *edit = openEditor<QLineEdit>(form, 2, TimerTickForm::Comment, "TextEditor");
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("Pump on"));
    // Alt+Backspace (the window's Undo) deletes a word in the box; the step stays.
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(edit->text(), QStringLiteral("Pump "));
    // With the box focused, Undo acts inside the box: its text goes back to "Pump on" and the
    // stack stays at index 1.
    form.undoAction()->trigger(); // as its shortcut would, with the box focused
    QCOMPARE(editor.stack().index(), 1);
    QCOMPARE(cp1254ToUtf8(editor.work().timerTicks[0].Comment()), std::string("Tick"));
    QCOMPARE(edit->text(), QStringLiteral("Pump on"));
    // Done stores what the box shows.
    QTest::mouseClick(form.doneButton(), Qt::LeftButton);
    QCOMPARE(cp1254ToUtf8(editor.work().timerTicks[1].Comment()), std::string("Pump on"));
    QCOMPARE(editor.stack().count(), 2);
}

void ParameterWindowsTest::yearlyAlarmWindow()
{
    Editor editor;
    YearlyAlarmsForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    using Y = YearlyAlarmsForm;
    // An unset alarm shows dashes.
    QCOMPARE(cellText(form, 1, Y::OnMonth), QStringLiteral("------"));

    // RTCYA1: 15 June to 15 September, any year.
    QVERIFY(choose(form, 1, Y::OnDay, 15));
    QVERIFY(choose(form, 1, Y::OnMonth, 6));
    QVERIFY(choose(form, 1, Y::OffDay, 15));
    QVERIFY(choose(form, 1, Y::OffMonth, 9));
    const YearlyAlarmRecord &r = editor.work().yearlyAlarms[0][0];
    QCOMPARE(r.OnMonth(), 6);
    QCOMPARE(cellText(form, 1, Y::OnMonth), QStringLiteral("Haziran"));
    QVERIFY(cellRed(form, 1, Y::OffDay));
    YearCalendar *calendar = form.calendar();
    // With no year chosen, the range holds in every year, so 2088 is marked as well.
    QVERIFY(!calendar->marked(2012, 6, 14));
    QVERIFY(calendar->marked(2012, 6, 15));
    QVERIFY(calendar->marked(2088, 9, 15));
    QVERIFY(!calendar->marked(2012, 9, 16));

    // RTCYA2 from 2012 onwards; the year list ends at 2099.
    form.tabs()->setCurrentIndex(1);
    QCOMPARE(cellText(form, 1, Y::OnDay), QStringLiteral("------"));
    // Year index 4 is stored as 4 and shown as 2012. The year list ends at 2099.
    QVERIFY(choose(form, 1, Y::OnYear, 4));
    QCOMPARE(editor.work().yearlyAlarms[1][0].OnYear(), 4);
    QCOMPARE(cellText(form, 1, Y::OnYear), QStringLiteral("2012"));
    QCOMPARE(cell(form, 1, Y::OnYear).data(ParameterTableModel::ItemsRole).toStringList().last(),
             QStringLiteral("2099"));
    QVERIFY(!calendar->marked(2011, 12, 31));
    QVERIFY(calendar->marked(2012, 1, 1));
    // The calendar scrolls from 2009 to 2089.
    QCOMPARE(calendar->scrollBar()->minimum(), 2009);
    QCOMPARE(calendar->scrollBar()->maximum(), 2089);
    calendar->scrollBar()->setValue(2089);
    QCOMPARE(calendar->firstYearShown(), 2089);
    // Five steps: the four list choices for RTCYA1 and the year for RTCYA2.
    QCOMPARE(editor.stack().count(), 5);
}

void ParameterWindowsTest::systemSettings()
{
    Editor editor;
    editor.work().systemFlags[9].setComment("kept"); // record 10: never shown, never touched
    SystemFlagsForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Seven rows are shown, ending at ErrRTC. Record 10 is not shown.
    QCOMPARE(form.model()->rowCount(), 7);
    QCOMPARE(cellText(form, 7, 0), QStringLiteral("ErrRTC"));
    // At the start, daylight saving is option 1 and the time zone option 2.
    QCOMPARE(form.daylightSaving()->checkedId(), 1);
    QCOMPARE(form.timeZone()->checkedId(), 2);
    QCOMPARE(form.timeZone()->button(2)->text(), QStringLiteral("GMT +2; İstanbul"));

    // Each option click is one step in the work, and the ladder comment makes the third.
    form.timeZone()->button(4)->click();
    form.daylightSaving()->button(0)->click();
    QCOMPARE(editor.work().TimeZoneIndex, 4);
    QCOMPARE(editor.work().DaylightSavingMode, 0);
    QVERIFY(typeInto(form, 7, SystemFlagsForm::LadderComment, QStringLiteral("Saat"), "TextEditor"));
    QCOMPARE(cp1254ToUtf8(editor.work().systemFlags[6].LadderComment()), std::string("Saat"));
    QCOMPARE(editor.stack().count(), 3);

    // Undo in the window takes the steps back, and the options follow.
    form.undoAction()->trigger();
    form.undoAction()->trigger();
    QCOMPARE(editor.work().DaylightSavingMode, 1);
    QCOMPARE(form.daylightSaving()->checkedId(), 1);
    QCOMPARE(form.timeZone()->checkedId(), 4);
    QCOMPARE(cp1254ToUtf8(editor.work().systemFlags[9].Comment()), std::string("kept"));
}

// Runs these slots through QTest::qExec and returns its result.
int runParameterWindowsTest(int argc, char **argv)
{
    ParameterWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ParameterWindowsTest.moc"
