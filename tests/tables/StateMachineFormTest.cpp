// The state machine designer through its real delegates: the window from
// its menu item, the six pages, the output cells' cycle, the timer entries
// and their messages, Insert/Delete State with the question before and the
// menu lines' reports after, undo of a whole insert, the Retentive group and
// the notes pages, and the next simulation running what was designed.

#include "TableDriver.h"

#include "model/StateMachineRules.h"
#include "sim/Simulation.h"
#include "tables/StateMachineForm.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>

#include <cstring>

using namespace px3;
using namespace px3::testing;

namespace {

using SM = StateMachineForm;

// A new work speaks Turkish; these tests read the English texts.
struct EnglishEditor : Editor
{
    // LanguageFlag 0 selects the English texts; the first test pairs flag 0 with the English row
    // and flag 1 with the Turkish row.
    EnglishEditor() { work().LanguageFlag = 0; }
};

// Answers the messages shown while it lives, in order: Yes/OK while
// `answers` says true (or has run out), No for false; keeps their texts.
struct Answers
{
    // Held by shared pointer so the timer's lambda, which captures a copy of the pointer, and
    // seen() read and grow one list.
    std::shared_ptr<QStringList> texts = std::make_shared<QStringList>();
    // The lambda does not capture the timer. The timer lives as long as this object and its
    // copies, so the answering stops once they go out of scope.
    std::shared_ptr<QTimer> timer = std::make_shared<QTimer>();

    // With the default empty list, every message gets the first button (Yes/OK).
    explicit Answers(QList<bool> answers = {})
    {
        QObject::connect(timer.get(), &QTimer::timeout, [texts = texts, answers] {
            // Only a visible modal LadderInformationForm counts. Ticks with no such dialog, or
            // with another modal widget on top, do nothing.
            auto *form = qobject_cast<LadderInformationForm *>(QApplication::activeModalWidget());
            if (!form || !form->isVisible())
                return;
            // The number of texts already kept indexes the answers. With {false}, the first
            // message gives size 0 < 1 and answers[0] is false, so No; a second message gives size
            // 1 >= 1, so Yes. The size test comes first, so answers is never read past its end.
            const bool yes = texts->size() >= answers.size() || answers[texts->size()];
            // The text is taken before the click, because the click closes the dialog.
            texts->append(form->messageLabel()->text());
            // firstButton is Yes/OK and secondButton is No.
            QTest::mouseClick(yes ? form->firstButton() : form->secondButton(), Qt::LeftButton);
        });
        // The dialog is polled every 10 ms, so a modal message that blocks the test is answered
        // from the event loop.
        timer->start(10);
    }
    // The messages shown so far, waiting a moment for those still to come.
    QStringList seen(int expected)
    {
        (void)QTest::qWaitFor([&] { return texts->size() >= expected; }, 2000);
        // The extra pause lets an unexpected further message arrive, so callers that compare the
        // whole list also catch surplus texts, for example an expected count of 0.
        QTest::qWait(30);
        return *texts;
    }
};

// Tables of raw records, compared byte for byte.
template <typename T> bool sameBytes(const T &a, const T &b)
{
    // Used on whole tables such as StateMachineBlock and the menu line arrays; all sizeof(T) bytes
    // must match.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Returns message text `number` as a QString, in English unless another language is given.
QString msg(int number, Language lang = Language::English)
{
    return utf8ToQString(messageText(number, lang));
}

} // namespace

// QTest runs these private slots in the order declared. Each `_data` slot supplies rows to the
// slot of the same name.
class StateMachineFormTest : public QObject
{
    Q_OBJECT

private slots:
    void menuItemOpensTheWindowInBothLanguages_data();
    void menuItemOpensTheWindowInBothLanguages();
    void pagesEditTheirOwnMachine();
    void outputCellsCycleAndTheResetStateStaysOff();
    void timeEntries_data();
    void timeEntries();
    void newUnitResetsTheTimes();
    void insertAsksRenumbersReportsAndUndoes();
    void refusedOrDeclinedCommandsChangeNothing();
    void retentiveGroupIsAnUndoStep();
    void notesPagesEditTheirMachinesNotes();
    void nextSimulationRunsTheDesign();
};

void StateMachineFormTest::menuItemOpensTheWindowInBothLanguages_data()
{
    // Each row gives the language flag and the texts expected on the window, its tabs, a header,
    // the Retentive group title and the first rule label.
    QTest::addColumn<int>("languageFlag");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("nextHeader");
    QTest::addColumn<QString>("retentive");
    QTest::addColumn<QString>("firstRule");
    QTest::newRow("en") << 0 << "State Machine Designer"
                        << QStringList{"Sm_A Table", "Sm_A Inputs", "Sm_A Outputs", "Sm_B Table", "Sm_B Inputs",
                                       "Sm_B Outputs"}
                        << "C1 Next"
                        << "State Machine A; Retentive:"
                        << "When SmARst is ON; execution jumps to the State at Line 1 (from any State).";
    QTest::newRow("tr") << 1 << "Durum Makinesi Tasarımı"
                        << QStringList{"Sm_A Tablosu", "Sm_A Girişler", "Sm_A Çıkışlar", "Sm_B Tablosu",
                                       "Sm_B Girişler", "Sm_B Çıkışlar"}
                        << "C1 Sonraki"
                        << "Durum Makinesi A; Rezerv:"
                        << "SmARst ON olduğunda; (herhangi bir Durumdan) 1.Satırdaki Duruma atlanır.";
}

void StateMachineFormTest::menuItemOpensTheWindowInBothLanguages()
{
    QFETCH(int, languageFlag);
    QFETCH(QString, title);
    QFETCH(QStringList, tabs);
    QFETCH(QString, nextHeader);
    QFETCH(QString, retentive);
    QFETCH(QString, firstRule);

    // A plain Editor, because the row sets the language itself.
    Editor editor;
    editor.work().LanguageFlag = languageFlag;
    // Menu texts follow the new flag. Retaking the saved state makes the final modified() check
    // start from here, so the language change itself is not counted as an edit.
    editor.window->UpdateLanguage();
    editor.window->document().retakeSavedState();
    auto *action = editor.window->findChild<QAction *>(QStringLiteral("StateMachineMenuItem"));
    QVERIFY(action && action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));

    // The form exists only while its modal run lasts, so everything the test checks is copied out
    // into this struct inside the callback.
    struct Seen
    {
        QString title, name, row1, row2, row3, header, retentive, rule;
        QStringList tabs;
        int rows = 0, columns = 0, inputRows = 0, outputRows = 0;
        QString firstInput, lastOutput;
    };
    auto seen = std::make_shared<Seen>();
    // The callback runs once the StateMachineForm is shown modally. trigger() below does not
    // return until the callback clicks Done.
    auto handle = whenModal<StateMachineForm>([seen](StateMachineForm *form) {
        // The page shown last is remembered between windows (see pagesEditTheirOwnMachine), so the
        // table page is chosen before reading.
        form->setCurrentPage(SM::TableA);
        seen->title = form->windowTitle();
        seen->name = form->objectName();
        for (int i = 0; i < form->tabs()->count(); ++i)
            seen->tabs << form->tabs()->tabText(i);
        seen->rows = form->model()->rowCount();
        seen->columns = form->model()->columnCount();
        // Rows are addressed by state number: state 1 is marked Rst and state 2 is marked Jmp,
        // while state 3 has no mark.
        seen->row1 = cellText(*form, 1, SM::StateNo);
        seen->row2 = cellText(*form, 2, SM::StateNo);
        seen->row3 = cellText(*form, 3, SM::StateNo);
        seen->header = form->model()->headerData(SM::C1Next, Qt::Horizontal).toString();
        seen->retentive = form->findChild<QGroupBox *>(QStringLiteral("RetentiveARadioGroup"))->title();
        seen->rule = form->ruleLabels(MachineA)[0]->text();
        // model(page) reaches the other pages' models without switching to them.
        seen->inputRows = form->model(SM::InputsB)->rowCount();
        seen->firstInput = form->model(SM::InputsB)->index(0, 0).data().toString();
        seen->outputRows = form->model(SM::OutputsB)->rowCount();
        // Row 15 is the 16th and last of the 16 output rows.
        seen->lastOutput = form->model(SM::OutputsB)->index(15, 0).data().toString();
        QTest::mouseClick(form->doneButton(), Qt::LeftButton);
    });
    action->trigger();

    QCOMPARE(seen->name, QStringLiteral("StateMachineForm"));
    QCOMPARE(seen->title, title);
    QCOMPARE(seen->tabs, tabs);
    QCOMPARE(seen->rows, 48);
    QCOMPARE(seen->columns, 28);
    QCOMPARE(seen->row1, QStringLiteral("1 (Rst)"));
    QCOMPARE(seen->row2, QStringLiteral("2 (Jmp)"));
    QCOMPARE(seen->row3, QStringLiteral("3"));
    QCOMPARE(seen->header, nextHeader);
    QCOMPARE(seen->retentive, retentive);
    QCOMPARE(seen->rule, firstRule);
    QCOMPARE(seen->inputRows, 20);
    QCOMPARE(seen->firstInput, QStringLiteral("SmBRst"));
    QCOMPARE(seen->outputRows, 16);
    QCOMPARE(seen->lastOutput, QStringLiteral("SmBQ16"));
    // Opening and closing the window with no edits leaves the document unmodified.
    QVERIFY(!editor.window->document().modified());
}

void StateMachineFormTest::pagesEditTheirOwnMachine()
{
    EnglishEditor editor;
    // A foreign file's next state that names no state.
    editor.work().stateMachines.state(MachineB, 8).setC1Condition(TimerCondition);
    // 49 lies beyond the 48 rows of the table.
    editor.work().stateMachines.state(MachineB, 8).setC1Next(49);
    {
        // Built directly and shown without a modal run, so the test can keep driving it.
        StateMachineForm form(editor.context(), editor.window.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The tab, not a call: switching is the user's click.
        QTest::mouseClick(form.tabs(), Qt::LeftButton, {}, form.tabs()->tabRect(SM::TableB).center());
        QCOMPARE(form.currentPage(), int(SM::TableB));
        // choose() picks entry 1 of the cell's list, as the trailing comment names it.
        QVERIFY(choose(form, 7, SM::C2, 1)); // Tmr
        QCOMPARE(editor.work().stateMachines.state(MachineB, 7).C2Condition(), TimerCondition);
        // The same state of machine A is untouched, so the edit reached only machine B.
        QCOMPARE(editor.work().stateMachines.state(MachineA, 7).C2Condition(), NoCondition);
        // Before any edit, C2 of state 7 leads to the following state.
        QCOMPARE(cellText(form, 7, SM::C2Next), QStringLiteral("8. State"));
        // List entries are numbered from 0, so entry 6 is state 7, the state's own number.
        QVERIFY(choose(form, 7, SM::C2Next, 6)); // its own number: red
        QCOMPARE(editor.work().stateMachines.state(MachineB, 7).C2Next(), 7);
        QVERIFY(cellRed(form, 7, SM::C2Next));
        QCOMPARE(cellText(form, 8, SM::C1Next), QStringLiteral("49. State"));
        QVERIFY(cellRed(form, 8, SM::C1Next));
        // No list entry matches state 49, so the cell reports -1 as its current item.
        QCOMPARE(cell(form, 8, SM::C1Next).data(ParameterTableModel::CurrentItemRole).toInt(), -1);

        // The tabs are locked while a list is open over a cell.
        auto *list = openEditor<QComboBox>(form, 7, SM::C2Status, "ListEditor");
        QVERIFY(!list); // the status of a timer condition cannot be chosen
        // The Unit column does open a list, and the tabs are disabled while it is open.
        QVERIFY(openEditor<QComboBox>(form, 7, SM::Unit, "ListEditor"));
        QVERIFY(!form.tabs()->isEnabled());
        // Escape closes the list. Re-enabling the tabs happens later, hence the wait.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return form.tabs()->isEnabled(); }, 2000));
    }
    // The page shown last comes back with the window.
    StateMachineForm again(editor.context(), editor.window.get());
    QCOMPARE(again.currentPage(), int(SM::TableB));
    // Sets the remembered page back to the table of machine A.
    again.setCurrentPage(SM::TableA);
}

void StateMachineFormTest::outputCellsCycleAndTheResetStateStaysOff()
{
    EnglishEditor editor;
    StateMachineForm form(editor.context(), editor.window.get());
    form.setCurrentPage(SM::TableA);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A reference into the work, so reads after each click see the stored value.
    const StateRecord &s5 = editor.work().stateMachines.state(MachineA, 5);
    const auto colour = [&](int row) {
        return cell(form, row, SM::Q4).data(Qt::ForegroundRole).value<QBrush>().color();
    };

    QCOMPARE(colour(5), QColor(Qt::gray));
    const QStringList cycle{"ON", "PLS", "OFF"};
    const QList<QColor> colours{Qt::red, Qt::blue, Qt::gray};
    // Each double-click moves OFF to ON to PLS and back to OFF, changes the text colour to match
    // and adds exactly one undo step. Three clicks therefore end at OFF with 3 steps.
    for (int i = 0; i < cycle.size(); ++i) {
        doubleClick(form, 5, SM::Q4);
        QCOMPARE(cellText(form, 5, SM::Q4), cycle[i]);
        QCOMPARE(colour(5), colours[i]);
        QCOMPARE(editor.stack().count(), i + 1); // one undo step each
    }
    QCOMPARE(s5.Q(4), OutputOff);
    QCOMPARE(editor.work().stateMachines.state(MachineA, 5).Q(3), OutputOff); // only its own column

    Answers answers;
    // State 1 is the reset state. Its output is refused with message 139 and stays OFF, and the
    // undo count remains 3.
    doubleClick(form, 1, SM::Q4);
    QCOMPARE(answers.seen(1), QStringList{msg(139)});
    QCOMPARE(cellText(form, 1, SM::Q4), QStringLiteral("OFF"));
    QCOMPARE(editor.stack().count(), 3);
}

void StateMachineFormTest::timeEntries_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("message"); // -1: none
    QTest::addColumn<QString>("tSet");
    QTest::addColumn<QString>("tMin");
    QTest::addColumn<QString>("tMax");

    // Before each entry t.SET is 10 and t.Max 50 (5.0 s, 50 ticks) or 300 (05:00).
    QTest::newRow("t.SET in range") << 1 << int(SM::TSet) << "2.5" << -1 << "002.5" << "000.0" << "005.0";
    // 6.0 would be 60, above t.Max 50, so it is refused with 115 and t.SET keeps 001.0.
    QTest::newRow("t.SET above t.Max") << 1 << int(SM::TSet) << "6.0" << 115 << "001.0" << "000.0" << "005.0";
    // Unit 2 shows minutes and seconds, with t.Max 300 shown as 05:00. "175" is refused with
    // message 9, and t.SET keeps 00:10.
    QTest::newRow("sixty seconds") << 2 << int(SM::TSet) << "175" << 9 << "00:10" << "00:00" << "05:00";
    // t.Min 2.0 is 20, above t.SET 10, so t.SET is raised to 20 and message 119 reports it. The
    // entry is kept.
    QTest::newRow("t.Min raises t.SET") << 1 << int(SM::TMin) << "2.0" << 119 << "002.0" << "002.0" << "005.0";
    QTest::newRow("t.Min above t.Max") << 1 << int(SM::TMin) << "6.0" << 116 << "001.0" << "000.0" << "005.0";
    // t.Max 0.5 is 5, below t.SET 10, so t.SET is lowered to 5 and message 120 reports it.
    QTest::newRow("t.Max lowers t.SET") << 1 << int(SM::TMax) << "0.5" << 120 << "000.5" << "000.0" << "000.5";
    // Unit 7 counts whole ticks. 70000 is above the unit's maximum of 65535, so the entry is
    // refused with 117, whose full text is checked below.
    QTest::newRow("t.Max above the unit's") << 7 << int(SM::TMax) << "70000" << 117 << "00010" << "00000" << "00050";
}

void StateMachineFormTest::timeEntries()
{
    QFETCH(int, unit);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(int, message);
    QFETCH(QString, tSet);
    QFETCH(QString, tMin);
    QFETCH(QString, tMax);

    EnglishEditor editor;
    StateRecord &s = editor.work().stateMachines.state(MachineA, 6);
    // The unit is set before the times, so the cells format the values in that unit.
    chooseStateUnit(s, unit);
    s.setTSet(10);
    // Unit 2 needs 300 for a t.Max of 05:00. The other units use 50.
    s.setTMax(unit == 2 ? 300 : 50);
    StateMachineForm form(editor.context(), editor.window.get());
    form.setCurrentPage(SM::TableA);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    Answers answers;
    QVERIFY(typeInto(form, 6, column, typed));
    // With no message expected, seen(0) still waits briefly, so a stray message would make the
    // list non-empty.
    const QStringList shown = answers.seen(message < 0 ? 0 : 1);
    if (message < 0) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('|')));
    } else {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(msg(message)), qPrintable(shown[0]));
    }
    if (message == 117) // the unit's maximum, then the closing words
        QCOMPARE(shown[0], msg(117) + QStringLiteral("65535") + msg(118));
    QCOMPARE(cellText(form, 6, SM::TSet), tSet);
    QCOMPARE(cellText(form, 6, SM::TMin), tMin);
    QCOMPARE(cellText(form, 6, SM::TMax), tMax);
    // Messages 9 and 115 to 118 refuse the entry and add no undo step. 119, 120 and entries with
    // no message store the value and add one step.
    const bool refused = message == 9 || (message >= 115 && message <= 118);
    QCOMPARE(editor.stack().count(), refused ? 0 : 1);
}

void StateMachineFormTest::newUnitResetsTheTimes()
{
    EnglishEditor editor;
    StateRecord &s = editor.work().stateMachines.state(MachineB, 4);
    s.setTSet(20);
    s.setTMin(5);
    s.setTMax(100);
    StateMachineForm form(editor.context(), editor.window.get());
    form.setCurrentPage(SM::TableB);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // List entry 3 is Hr:Min. Changing the unit clears t.SET and t.Min, sets t.Max to the unit's
    // maximum and counts as a single undo step.
    QVERIFY(choose(form, 4, SM::Unit, 3)); // Hr:Min
    QCOMPARE(s.Unit(), 3);
    QCOMPARE(cellText(form, 4, SM::TSet), QStringLiteral("00:00"));
    QCOMPARE(cellText(form, 4, SM::TMin), QStringLiteral("00:00"));
    QCOMPARE(s.tMax(), timeUnitMaximum(3));
    QVERIFY(!cellRed(form, 4, SM::TMax));
    QCOMPARE(editor.stack().count(), 1);
    // The box now takes hours and minutes.
    QVERIFY(typeInto(form, 4, SM::TSet, QStringLiteral("2:30")));
    // In Hr:Min, "2:30" is stored as 2*60+30 = 150.
    QCOMPARE(s.tSet(), 150);
}

void StateMachineFormTest::insertAsksRenumbersReportsAndUndoes()
{
    EnglishEditor editor;
    Work &w = editor.work();
    StateMachineBlock &sm = w.stateMachines;
    // Inserting at 10 moves state 20 to 21 and its next state from 15 to 16.
    sm.state(MachineA, 20).setC1Condition(TimerCondition);
    sm.state(MachineA, 20).setC1Next(15);
    sm.state(MachineA, 10).setComment("ten");
    sm.state(MachineA, 48).setComment("last");
    // One menu line points at state 48 and one at state 12. After the insert, 12 becomes 13, but
    // 48 cannot move, so it stays and is reported.
    w.menuLines[0][0].setParameterType(MenuTypeStateA);
    w.menuLines[0][0].setParameterNo(48);
    w.menuLines[0][1].setParameterType(MenuTypeStateA);
    w.menuLines[0][1].setParameterNo(12);
    // A full copy of the work, compared byte for byte after the undo.
    const Work before = w;

    StateMachineForm form(editor.context(), editor.window.get());
    form.setCurrentPage(SM::TableA);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The StateNo cell of state 2 (Jmp) is not editable, so no insert or delete can be chosen
    // there.
    QVERIFY(!(form.model()->flags(cell(form, 2, SM::StateNo)) & Qt::ItemIsEditable)); // Jmp stays

    Answers answers;
    // Choosing InsertState on state 10 asks first; Answers says Yes, and two reports on the menu
    // lines follow.
    QVERIFY(choose(form, 10, SM::StateNo, SM::InsertState));
    const QStringList shown = answers.seen(3);
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0], utf8ToQString(insertStateQuestion(10, Language::English)));
    QCOMPARE(shown[1], QStringLiteral("Menu Designer; 1.List, Parametre no's are updated for \"SmA;t.Set\"."));
    QCOMPARE(shown[2], QStringLiteral("Menu Designer; 1.List, \"Parametre no\" could not be updated for "
                                      "\"SmA;t.Set\" Parameter no:48"));

    // The old state 10 with its comment is now state 11, and the new state 10 is blank.
    QCOMPARE(sm.state(MachineA, 11).Comment(), std::string("ten"));
    QCOMPARE(sm.state(MachineA, 21).C1Next(), 16);
    QCOMPARE(cellText(form, 21, SM::C1Next), QStringLiteral("16. State"));
    QCOMPARE(cellText(form, 10, SM::Comment), QString());
    QCOMPARE(w.menuLines[0][1].ParameterNo(), 13);
    QCOMPARE(w.menuLines[0][0].ParameterNo(), 48);
    // The insert, menu line changes included, is one undo step.
    QCOMPARE(editor.stack().count(), 1);

    // One step takes the whole insert back, menu lines included.
    form.undoAction()->trigger();
    QVERIFY(sameBytes(w.stateMachines, before.stateMachines));
    QVERIFY(sameBytes(w.menuLines, before.menuLines));
    QCOMPARE(cellText(form, 20, SM::C1Next), QStringLiteral("15. State"));
    QCOMPARE(cellText(form, 10, SM::Comment), QStringLiteral("ten"));
    // Redo applies the renumbering again.
    form.redoAction()->trigger();
    QCOMPARE(w.stateMachines.state(MachineA, 21).C1Next(), 16);
}

void StateMachineFormTest::refusedOrDeclinedCommandsChangeNothing()
{
    EnglishEditor editor;
    StateMachineBlock &sm = editor.work().stateMachines;
    // State 9 leads to state 5, so deleting state 5 is refused.
    sm.state(MachineB, 9).setC2Condition(FirstInputCondition);
    sm.state(MachineB, 9).setC2Next(5);
    sm.state(MachineB, 5).setComment("five");
    sm.state(MachineB, 6).setComment("six");
    // Kept for the byte comparison. The retaken saved state lets the final modified() check see
    // any stored change.
    const StateMachineBlock before = sm;
    editor.window->document().retakeSavedState();

    StateMachineForm form(editor.context(), editor.window.get());
    form.setCurrentPage(SM::TableB);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    {
        // Refused before any question.
        Answers answers;
        // Refused with message 126, and no question is asked.
        QVERIFY(choose(form, 5, SM::StateNo, SM::DeleteState));
        QCOMPARE(answers.seen(1), QStringList{msg(126)});
    }
    {
        // Declined: asked, and No stores nothing.
        Answers answers({false});
        // State 6 has no transition leading to it, so the question is shown. The answer is No.
        QVERIFY(choose(form, 6, SM::StateNo, SM::DeleteState));
        QCOMPARE(answers.seen(1), QStringList{utf8ToQString(deleteStateQuestion(6, Language::English))});
    }
    {
        // No insert while a set transition leads to the last state.
        sm.state(MachineB, 30).setC1Condition(TimerCondition);
        sm.state(MachineB, 30).setC1Next(48);
        Answers answers;
        QVERIFY(choose(form, 3, SM::StateNo, SM::InsertState));
        // The transition from state 30 to state 48 blocks the insert with message 130. State 30 is
        // then restored by hand so the block compares equal to the copy.
        QCOMPARE(answers.seen(1), QStringList{msg(130)});
        sm.state(MachineB, 30) = before.state(MachineB, 30);
    }
    QVERIFY(sameBytes(sm, before));
    QCOMPARE(editor.stack().count(), 0);
    // No undo step and no modification: none of the three commands stored anything.
    QVERIFY(!editor.window->document().modified());
}

void StateMachineFormTest::retentiveGroupIsAnUndoStep()
{
    EnglishEditor editor;
    StateMachineForm form(editor.context(), editor.window.get());
    form.setCurrentPage(SM::TableB);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *group = form.findChild<QGroupBox *>(QStringLiteral("RetentiveBRadioGroup"));
    // Button 1 of the group is Yes and button 0 is No.
    auto *yes = form.findChild<QRadioButton *>(QStringLiteral("RetentiveBRadioGroup1"));
    QVERIFY(group && yes);
    QCOMPARE(yes->text(), QStringLiteral("Yes"));
    // Clicking Yes sets only machine B's Retentive to 1, turns the group title red and adds one
    // undo step.
    QTest::mouseClick(yes, Qt::LeftButton);
    QCOMPARE(editor.work().stateMachines.Retentive(MachineB), 1);
    QCOMPARE(editor.work().stateMachines.Retentive(MachineA), 0);
    QCOMPARE(group->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(editor.stack().count(), 1);

    // Undo clears the value, checks No again and turns the title back to black.
    form.undoAction()->trigger();
    QCOMPARE(editor.work().stateMachines.Retentive(MachineB), 0);
    QVERIFY(form.findChild<QRadioButton *>(QStringLiteral("RetentiveBRadioGroup0"))->isChecked());
    QCOMPARE(group->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void StateMachineFormTest::notesPagesEditTheirMachinesNotes()
{
    EnglishEditor editor;
    StateMachineForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A const reference, read after each edit.
    const StateMachineBlock &sm = editor.work().stateMachines;
    using N = SM::NoteColumn;

    form.setCurrentPage(SM::OutputsB);
    QCOMPARE(cellText(form, 3, int(N::No)), QStringLiteral("SmBQ3"));
    // Typing a ladder comment also switches its display on, so the LC column reads Yes.
    QVERIFY(typeInto(form, 3, int(N::LadderComment), QStringLiteral("Vana"), "TextEditor"));
    QCOMPARE(sm.outputs(MachineB).LadderComment(3), std::string("Vana"));
    QCOMPARE(sm.outputs(MachineB).LadderCommentShown(3), 1);
    QCOMPARE(cellText(form, 3, int(N::LC)), QStringLiteral("Yes"));
    // The same row on machine A's outputs and on machine B's inputs is unchanged.
    QVERIFY(sm.outputs(MachineA).LadderComment(3).empty());
    QVERIFY(sm.inputs(MachineB).LadderComment(3).empty());

    form.setCurrentPage(SM::InputsA);
    QCOMPARE(cellText(form, 4, int(N::No)), QStringLiteral("SmAEn"));
    // Stored in CP1254, so the Turkish letters are compared after conversion back to UTF-8.
    QVERIFY(typeInto(form, 4, int(N::Comment), QStringLiteral("Otomatik mod seçici"), "TextEditor"));
    QCOMPARE(cp1254ToUtf8(sm.inputs(MachineA).Comment(4)), std::string("Otomatik mod seçici"));
    // Row 2 has no ladder comment, so the LC double-click stores nothing.
    doubleClick(form, 2, int(N::LC)); // nothing to show: stays off
    QCOMPARE(sm.inputs(MachineA).LadderCommentShown(2), 0);
    // Two steps, one for each typed comment; the refused LC click adds none.
    QCOMPARE(editor.stack().count(), 2);
}

void StateMachineFormTest::nextSimulationRunsTheDesign()
{
    EnglishEditor editor;
    Work &w = editor.work();
    // Line 1 keeps SmAEn on.
    for (int c = 1; c <= ContactColumns; ++c) {
        w.ladder.contact(c, 1) = ContactCell{Kind::Link, 0, 0};
        w.ladder.link(c, 1) = 1;
    }
    // Input 4 of machine A is SmAEn, as the inputs page shows.
    w.ladder.coil(1) = CoilCell{Kind::SmAIn, 4, 0};
    {
        // The form is destroyed at the end of the block, and the edits remain in the work read
        // below.
        StateMachineForm form(editor.context(), editor.window.get());
        form.setCurrentPage(SM::TableA);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(choose(form, 1, SM::C1, 1));      // Tmr
        QVERIFY(choose(form, 1, SM::C1Next, 3)); // 4. State
        // With the default unit, 0.3 is 3 ticks, which the simulation loads as timerValue 3.
        QVERIFY(typeInto(form, 1, SM::TSet, QStringLiteral("0.3")));
        doubleClick(form, 4, SM::Q2); // ON
        doubleClick(form, 4, SM::Q5);
        doubleClick(form, 4, SM::Q5); // PLS
    }
    // The simulation is built from the work after the edits.
    Simulation sim(w);
    sim.start();
    QCOMPARE(sim.machine(MachineA).state, 1);
    QCOMPARE(sim.machine(MachineA).timerValue, 3);
    // Three timer ticks use up the 3 ticks, and C1 moves machine A to state 4.
    for (int tick = 0; tick < 3; ++tick)
        sim.Timer1Timer();
    QCOMPARE(sim.machine(MachineA).state, 4);
    // Q2 was set to ON in state 4, so it stays on.
    QCOMPARE(sim.operand(Kind::SmAQ, 2).state, 1);
    QCOMPARE(sim.operand(Kind::SmAQ, 5).state, 0); // the pulse lasted its one pass
}

// Runs every slot of the test class and returns the value of QTest::qExec, which is 0 when all
// pass.
int runStateMachineFormTest(int argc, char **argv)
{
    StateMachineFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StateMachineFormTest.moc"
