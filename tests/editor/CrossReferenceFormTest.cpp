// The cross-reference window over a work: its rows and marks, the filter,
// and a double click that puts the grid on the cell or opens the timer
// window at the timer.

#include "DialogDriver.h"

#include "check/Fixture.h"
#include "editor/CrossReferenceForm.h"
#include "editor/LadderDrawGrid.h"
#include "editor/MainWindow.h"
#include "tables/ParameterForm.h"
#include "tables/StateMachineForm.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace px3;
using namespace px3::testing;
using checkfixture::coil;
using checkfixture::contact;
using checkfixture::seriesLine;

namespace {

// DQ1 on lines 2 and 5, Aux5 read on line 2 and never driven, Tmr3 started
// on line 7 counting TmrTick1 pulses, Tmr7 shown on sub-screen 2 of screen 5
// and named nowhere else.
void fillWork(Work &w)
{
    w.LanguageFlag = 0;
    seriesLine(w.ladder, 2, {contact(Kind::DIn, 1), contact(Kind::Aux, 5)}, coil(Kind::DQ, 1));
    seriesLine(w.ladder, 5, {contact(Kind::DIn, 2)}, coil(Kind::DQ, 1));
    seriesLine(w.ladder, 7, {contact(Kind::DQ, 1)}, coil(Kind::Tmr, 3));
    w.timers[2].setUnit(UnitTmrTick1);
    SubScreenRecord &sub = w.runTimeScreens[5][1];
    sub.setActive(1);
    sub.setParameterType(2); // a timer
    sub.setParameterNo(7);
}

int rowOf(const QTableView *table, const QString &operand, const QString &placePrefix)
{
    const QAbstractItemModel *m = table->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == operand && m->index(r, 1).data().toString().startsWith(placePrefix))
            return r;
    return -1;
}

} // namespace

class CrossReferenceFormTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsMarksAndFilter();
    void doubleClickGoesToTheCell();
    void doubleClickOpensTheWindowAtTheRecord();
    void windowTargets();
};

void CrossReferenceFormTest::rowsMarksAndFilter()
{
    Work w;
    fillWork(w);
    CrossReferenceForm form(w, Language::English, {});
    QTableView *table = form.table();
    // DIn1, DIn2, DQ1 (two coils, one contact), Aux5, Tmr3 (coil), Tmr7
    // (screen), TmrTick1 (timer table).
    QCOMPARE(table->model()->rowCount(), 9);
    const int aux = rowOf(table, "Aux5", "line 2");
    QVERIFY(aux >= 0);
    QCOMPARE(table->model()->index(aux, 1).data().toString(), QStringLiteral("line 2, column 2, contact, normally open"));
    QCOMPARE(table->model()->index(aux, 2).data().toString(), QStringLiteral("contact never driven"));
    QVERIFY(table->model()->index(aux, 2).data(Qt::ForegroundRole).isValid());
    const int din = rowOf(table, "DIn1", "line 2");
    QVERIFY(table->model()->index(din, 2).data().toString().isEmpty());
    QVERIFY(!table->model()->index(din, 2).data(Qt::ForegroundRole).isValid());
    QCOMPARE(table->model()->index(rowOf(table, "DQ1", "line 5"), 2).data().toString(),
             QStringLiteral("coil driven from more than one line"));
    // DQ1 read on line 7: the operand is marked, the note is the coils' own.
    const int dqContact = rowOf(table, "DQ1", "line 7");
    QVERIFY(table->model()->index(dqContact, 2).data().toString().isEmpty());
    QVERIFY(table->model()->index(dqContact, 0).data(Qt::ForegroundRole).isValid());
    QCOMPARE(table->model()->index(dqContact, 0).data(Qt::ToolTipRole).toString(),
             QStringLiteral("coil driven from more than one line"));

    form.filter()->setText(QStringLiteral("dq"));
    QCOMPARE(table->model()->rowCount(), 3);
    form.filter()->setText(QStringLiteral("TmrTick"));
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("timer table, Tmr3, unit"));
    // A timer only a screen shows is listed, unmarked: nothing reads it as a contact.
    form.filter()->setText(QStringLiteral("Tmr7"));
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("screen 5.2, Tmr; tA"));
    QVERIFY(table->model()->index(0, 2).data().toString().isEmpty());

    CrossReferenceForm turkish(w, Language::Turkish, {});
    QCOMPARE(turkish.windowTitle(), QStringLiteral("Çapraz Referans"));
    QCOMPARE(turkish.table()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nerede"));
}

void CrossReferenceFormTest::doubleClickGoesToTheCell()
{
    MainWindow mw({}, MainWindow::Welcome::Skip);
    fillWork(mw.document().work());
    auto *item = mw.findChild<QAction *>(QStringLiteral("CrossReferenceItem"));
    QVERIFY(item && item->isEnabled());
    // A new work is Turkish; the shortcut is no other command's.
    QCOMPARE(item->text(), QStringLiteral("Çapraz &Referans..."));
    QVERIFY(!item->shortcut().isEmpty());
    for (const QAction *other : mw.findChildren<QAction *>())
        QVERIFY2(other == item || !other->shortcuts().contains(item->shortcut()), qPrintable(other->objectName()));

    struct Case
    {
        QString operand, place;
        GridCell cell;
    };
    for (const Case &c : {Case{"Aux5", "line 2", {3, 2}}, Case{"DQ1", "line 5", {CoilGridColumn, 5}}}) {
        const auto driver = whenModal<CrossReferenceForm>([&c](CrossReferenceForm *f) {
            f->activateRow(rowOf(f->table(), c.operand, c.place));
        });
        item->trigger();
        QCOMPARE(mw.ladderGrid()->currentCell(), c.cell);
    }

    // Closing the window leaves the grid where it was.
    const auto driver = whenModal<CrossReferenceForm>([](CrossReferenceForm *f) { f->reject(); });
    item->trigger();
    QCOMPARE(mw.ladderGrid()->currentCell(), (GridCell{CoilGridColumn, 5}));
}

void CrossReferenceFormTest::doubleClickOpensTheWindowAtTheRecord()
{
    MainWindow mw({}, MainWindow::Welcome::Skip);
    fillWork(mw.document().work());
    struct Case
    {
        QString operand, place, window;
        int page, row;
    };
    const Case cases[] = {
        {"TmrTick1", "timer table", "TimerForm", 0, 2},          // Tmr3
        {"Tmr7", "screen 5.2", "RunTimeScreenForm", 5, 1},       // screen 5, sub-screen 2
    };
    for (const Case &c : cases) {
        QString shownWindow;
        int shownPage = -1, shownRow = -1;
        bool sawForm = false;
        const auto driver = whenModal<CrossReferenceForm>([&](CrossReferenceForm *f) {
            const auto window = whenModal<ParameterForm>([&](ParameterForm *p) {
                shownWindow = p->objectName();
                shownPage = p->currentPage();
                shownRow = p->grid()->currentIndex().row();
                p->done(QDialog::Accepted);
            });
            f->activateRow(rowOf(f->table(), c.operand, c.place));
            // Still open, listing the work again.
            QVERIFY(f->isVisible());
            QCOMPARE(f->table()->model()->rowCount(), 9);
            sawForm = true;
            f->reject();
        });
        mw.findChild<QAction *>(QStringLiteral("CrossReferenceItem"))->trigger();
        QVERIFY(sawForm);
        QCOMPARE(shownWindow, c.window);
        QCOMPARE(shownPage, c.page);
        QCOMPARE(shownRow, c.row);
    }
}

void CrossReferenceFormTest::windowTargets()
{
    // Tabs and rows of the windows for uses off the ladder: the welcome tab
    // comes before the screens, levels and states count from 1.
    struct Case
    {
        XrefUse use;
        XrefWindowTarget target;
    };
    const Case cases[] = {
        {{.place = XrefPlace::Table, .table = XrefTable::CounterComparators, .record = 4},
         {"CounterComparatorsMenuItem", 0, 3}},
        {{.place = XrefPlace::Screen, .record = 32, .sub = 4}, {"RunTimeScreenMenuItem", 32, 3}},
        {{.place = XrefPlace::MenuLine, .record = 3, .sub = 32}, {"PX3MenuDesignerMenuItem", 2, 31}},
        {{.place = XrefPlace::StateMachine, .record = MachineB, .sub = 48}, {"StateMachineMenuItem", StateMachineForm::TableB, 47}},
    };
    for (const Case &c : cases) {
        const auto target = xrefWindowTarget(c.use);
        QVERIFY(target);
        QCOMPARE(std::string_view(target->menuItem), std::string_view(c.target.menuItem));
        QCOMPARE(target->page, c.target.page);
        QCOMPARE(target->row, c.target.row);
    }
    QVERIFY(!xrefWindowTarget({.place = XrefPlace::Coil, .line = 3}));
}

int runCrossReferenceFormTest(int argc, char **argv)
{
    CrossReferenceFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CrossReferenceFormTest.moc"
