// The ladder grid's editing: popup menus, lines, comments, the Delete key, the
// Shift line drawing, searches, simulation lock-out and undo.

#include "storage/FakeDialogs.h"

#include "editor/ColumnMenu.h"
#include "editor/LadderDrawGrid.h"
#include "editor/LadderModel.h"
#include "editor/MainWindow.h"
#include "editor/WorkEditCommand.h"
#include "model/Cp1254.h"
#include "storage/Document.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QUndoStack>

using namespace px3;

namespace {

// A grid on its own work, with messages answered from a queue.
struct Fixture
{
    // Members are built in declaration order, and each needs the one before: the document takes
    // the dialogs, the model takes the document, and the grid takes the model and the dialogs.
    FakeDialogs dialogs;
    Document document{dialogs};
    QUndoStack stack;
    LadderModel model{document};
    LadderDrawGrid grid{&model, dialogs};

    // The undo stack is attached first so that every edit made through the grid becomes a command.
    // The grid is shown and activated so that key presses and mouse clicks reach it; if activation
    // times out, only a warning is logged and the test still runs.
    Fixture()
    {
        model.setUndoStack(&stack);
        grid.resize(1300, 700);
        // The comment column is widened because lineComment checks that the editor takes exactly
        // this width.
        grid.setColumnWidth(LadderModel::Comment, 300);
        grid.show();
        grid.activateWindow();
        if (!QTest::qWaitForWindowActive(&grid))
            qWarning("the grid's window did not become active");
    }
    // Tests write into this ladder directly, which skips the undo stack; retakeSavedState is then
    // used to make that state the unmodified one.
    LadderDiagram &ladder() { return document.work().ladder; }
    // A wrong action name shows up as a warning in the log naming the action.
    QAction *action(const char *name) const
    {
        auto *a = grid.findChild<QAction *>(QString::fromLatin1(name));
        if (!a)
            qWarning("no action %s", name);
        return a;
    }
    QMenu *menu(const char *name) const { return grid.findChild<QMenu *>(QString::fromLatin1(name)); }
    // Grid position of the current cell.
    GridCell at() const { return grid.currentCell(); }
    // Right click as a user does: the cell becomes current and its menu opens.
    void rightClick(GridCell cell)
    {
        const QRect r = grid.visualRect(grid.model()->index(cell.row - 1, cell.column));
        // The click makes the cell current. QTest's right click does not raise a context menu
        // event, so one is sent by hand at the same point, with the global position the menu needs
        // to open at.
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, r.center());
        QContextMenuEvent event(QContextMenuEvent::Mouse, r.center(), grid.viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(grid.viewport(), &event);
    }
    // Only the three column menus are checked; the coil menu and the others cover every column
    // that can open a menu.
    bool anyMenuOpen() const
    {
        const LadderMenus *m = grid.menus();
        return m->contactMenu()->isVisible() || m->linkMenu()->isVisible() || m->coilMenu()->isVisible();
    }
    // Every QMenu under the grid is hidden, submenus included, so no popup stays open.
    void closeMenus() const
    {
        for (QMenu *m : grid.findChildren<QMenu *>())
            m->hide();
    }
};

// item->menu() is null for plain entries and qobject_cast of null gives null, so plain entries and
// ordinary submenus both yield an empty list.
std::vector<QAction *> entriesOf(QMenu *menu)
{
    if (auto *columns = qobject_cast<ColumnMenu *>(menu))
        return columns->entries();
    return {};
}

} // namespace

class LadderGridTest : public QObject
{
    Q_OBJECT

private slots:
    void contactMenuEntries();
    void submenuColumns_data();
    void submenuColumns();
    void contactMenuMarks_data();
    void contactMenuMarks();
    void coilMenuMarks();
    void menuChoicesEditTheCell();
    void columnMenuByMouseAndKeys();
    void insertLine_data();
    void insertLine();
    void deleteLine();
    void lineComment();
    void deleteKeyClearsTheBlock();
    void shiftWalks_data();
    void shiftWalks();
    void lineDrawingRules_data();
    void lineDrawingRules();
    void findContact();
    void findCoil();
    void simulationRefusesEditing();
    void undoRedoThroughTheMainWindow();
    void workEditCommandForTables();
};

// With 31 entries and separators at 18, 21, 26 and 28, the groups are the 18 operand kinds at
// 0..17, Inverter and Link at 19..20, the four modes at 22..25, Delete Contact at 27, and Insert
// Line and Delete Line at 29..30.
void LadderGridTest::contactMenuEntries()
{
    Fixture f;
    const QList<QAction *> items = f.grid.menus()->contactMenu()->actions();
    QCOMPARE(items.size(), 31);
    for (int sep : {18, 21, 26, 28})
        QVERIFY2(items[sep]->isSeparator(), qPrintable(QString::number(sep)));
    f.grid.menus()->UpdateLanguage(Language::English);
    const std::pair<int, const char *> english[] = {{0, "DIn - Discrete Input"},
                                                    {3, "Aux - Auxiliary Coil"},
                                                    {7, "FstCnt - Fast Counter"},
                                                    {12, "AnCmp - Analog Comparator"},
                                                    {17, "Sys - System Flags"},
                                                    {19, "Inverter"},
                                                    {20, "Link"},
                                                    {22, "Normally Open"},
                                                    {25, "Falling Edge"},
                                                    {27, "Delete Contact"},
                                                    {29, "Insert Line"},
                                                    {30, "Delete Line"}};
    for (const auto &[i, text] : english)
        QCOMPARE(items[i]->text(), QString::fromUtf8(text));
    // The texts follow the last UpdateLanguage call, which is why the coil type check just below
    // expects the Turkish caption and the one after the switch expects the English one.
    f.grid.menus()->UpdateLanguage(Language::Turkish);
    QCOMPARE(items[3]->text(), QStringLiteral("Aux - Yardımcı Röle"));
    QCOMPARE(items[19]->text(), QStringLiteral("Değil - İnvertör"));
    QCOMPARE(items[20]->text(), QStringLiteral("Bağlantı"));
    QCOMPARE(items[30]->text(), QStringLiteral("Satır Sil"));

    // Twelve coil entries with separators at 6, 8 and 10; entry 7 opens a submenu, not a plain
    // action.
    const QList<QAction *> coils = f.grid.menus()->coilMenu()->actions();
    QCOMPARE(coils.size(), 12);
    for (int sep : {6, 8, 10})
        QVERIFY(coils[sep]->isSeparator());
    QCOMPARE(coils[7]->menu()->objectName(), QStringLiteral("RTS__CoilMenu"));
    QCOMPARE(coils[11]->objectName(), QStringLiteral("DeleteCoilItem"));
    QCOMPARE(f.action("DQ___CoilType3")->text(), QStringLiteral("SET, seviye"));
    f.grid.menus()->UpdateLanguage(Language::English);
    QCOMPARE(f.action("DQ___CoilType3")->text(), QStringLiteral("SET, latch"));
    QCOMPARE(f.action("RTS__CoilType2")->text(), QStringLiteral("Timed - with Ris.Edge"));
    QCOMPARE(f.action("Cnt__CoilType3")->text(), QStringLiteral("Direction IN"));

    // The link menu: "1".."12", each with its picture.
    const QList<QAction *> links = f.grid.menus()->linkMenu()->actions();
    QCOMPARE(links.size(), 12);
    QCOMPARE(links[0]->text(), QStringLiteral("1"));
    QCOMPARE(links[11]->objectName(), QStringLiteral("_LinkItem12"));
    QVERIFY(!links[7]->icon().isNull());
}

// Each row describes one submenu: how many numbered entries it has, how many go in a column before
// the next starts, and how many type entries follow in a column of their own.
void LadderGridTest::submenuColumns_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("rows");             // per column; 0 = one column
    QTest::addColumn<int>("types");            // in a column of their own
    QTest::addColumn<QStringList>("captions"); // of the first entries

    QTest::newRow("DIn") << "DIn__ContactMenu" << 28 << 14 << 0 << QStringList{"1", "2"};
    QTest::newRow("DInFlt") << "DInF_ContactMenu" << 28 << 14 << 0 << QStringList{"1"};
    QTest::newRow("DQ contact") << "DQ___ContactMenu" << 20 << 10 << 0 << QStringList{"1"};
    QTest::newRow("Aux contact") << "Aux__ContactMenu" << 48 << 16 << 0 << QStringList{"1"};
    QTest::newRow("CntCmp") << "CntC_ContactMenu" << 32 << 16 << 0 << QStringList{"1"};
    QTest::newRow("SmBQ") << "SmBQ_ContactMenu" << 16 << 8 << 0 << QStringList{"1"};
    QTest::newRow("AnCmp, one column") << "AnC__ContactMenu" << 16 << 0 << 0 << QStringList{"1"};
    QTest::newRow("Key") << "Key__ContactMenu" << 3 << 0 << 0 << QStringList{"F1", "F2", "F3"};
    QTest::newRow("Sys") << "Sys__ContactMenu" << 7 << 0 << 0
                         << QStringList{"PowerONRst", "ErrRetention", "ErrPTC1", "ErrPTC2",
                                        "ErrCommAny", "ErrCommG1",    "ErrRTC"};
    QTest::newRow("DQ coil") << "DQ___CoilMenu" << 20 << 10 << 6 << QStringList{"1"};
    QTest::newRow("Tmr coil") << "Tmr__CoilMenu" << 32 << 16 << 3 << QStringList{"1"};
    QTest::newRow("Scr coil") << "RTS__CoilMenu" << 32 << 16 << 6 << QStringList{"1"};
    QTest::newRow("SmAIn") << "SmAInCoilMenu" << 20 << 10 << 0
                           << QStringList{"SmARst", "SmAJmp", "SmAInt", "SmAEn", "1", "2"};
    QTest::newRow("SmBIn") << "SmBInCoilMenu" << 20 << 10 << 0 << QStringList{"SmBRst", "SmBJmp", "SmBInt"};
    QTest::newRow("TmrTick") << "TmTc_CoilMenu" << 2 << 0 << 0 << QStringList{"1", "2"};
}

// Entries are numbered entries first, then type entries; positions are (column, row) inside the
// submenu's grid of entries.
void LadderGridTest::submenuColumns()
{
    QFETCH(QString, menu);
    QFETCH(int, numbers);
    QFETCH(int, rows);
    QFETCH(int, types);
    QFETCH(QStringList, captions);

    Fixture f;
    auto *sub = qobject_cast<ColumnMenu *>(f.grid.findChild<QMenu *>(menu));
    QVERIFY(sub);
    const auto entries = sub->entries();
    QCOMPARE(int(entries.size()), numbers + types);
    for (int n = 1; n <= numbers; ++n) {
        // With rows set, entry n goes to ((n-1)/rows, (n-1)%rows): for DIn, with 14 rows, entry 15
        // lands at (1, 0), the top of the second column. With rows at 0, every entry is in column
        // 0 at row n-1.
        const QPoint expected = rows ? QPoint((n - 1) / rows, (n - 1) % rows) : QPoint(0, n - 1);
        QCOMPARE(sub->entryPosition(entries[std::size_t(n - 1)]), expected);
    }
    // The type column comes right after the last number column: for the DQ coil, (20-1)/10+1 = 2,
    // so its six types sit at (2,0)..(2,5); with one column the types go to column 1.
    const int typeColumn = rows ? (numbers - 1) / rows + 1 : 1;
    for (int t = 0; t < types; ++t)
        QCOMPARE(sub->entryPosition(entries[std::size_t(numbers + t)]), QPoint(typeColumn, t));
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(entries[std::size_t(i)]->text(), captions[i]);
    // The number entries carry their prefix and number as their names.
    const QString last = entries[std::size_t(numbers - 1)]->objectName();
    QVERIFY2(last.endsWith(QString::number(numbers)), qPrintable(last));
    QCOMPARE(last.left(5), menu.left(5));
}

// Each row puts one contact in a cell, opens the contact menu either by right click or as a
// search, and lists what must be checked and enabled.
void LadderGridTest::contactMenuMarks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("find");
    QTest::addColumn<QString>("checkedKind"); // submenu name or item name; empty: none
    QTest::addColumn<QString>("checkedNumber");
    QTest::addColumn<QString>("enabledModes"); // O, C, R, F
    QTest::addColumn<QString>("checkedMode");
    QTest::addColumn<bool>("deleteEnabled");
    QTest::addColumn<bool>("othersEnabled"); // Inverter, Link, Insert Line, Delete Line

    // Mode 1 shows as Normally Closed, mode 0 as Normally Open and mode 2 as Rising Edge, as the
    // checkedMode column of the rows shows.
    QTest::newRow("DIn5 normally closed") << int(Kind::DIn) << 5 << 1 << false << "DIn__ContactMenu"
                                          << "DIn__Contact5"
                                          << "OCRF"
                                          << "NormallyClosedItem" << true << true;
    // An all-zero cell checks nothing and disables every mode and Delete Contact, but Inverter,
    // Link and the line items stay usable.
    QTest::newRow("empty") << 0 << 0 << 0 << false << ""
                           << ""
                           << ""
                           << "" << false << true;
    QTest::newRow("Link") << int(Kind::Link) << 0 << 0 << false << "LinkItem"
                          << ""
                          << ""
                          << "" << true << true;
    QTest::newRow("Inverter") << int(Kind::Inverter) << 0 << 0 << false << "InverterItem"
                              << ""
                              << ""
                              << "" << true << true;
    // Pswd and RTCYA contacts allow only the two normal modes; the edge modes are disabled.
    QTest::newRow("Pswd2, no edges") << int(Kind::Pswd) << 2 << 0 << false << "Pswd_ContactMenu"
                                     << "Pswd_Contact2"
                                     << "OC"
                                     << "NormallyOpenItem" << true << true;
    QTest::newRow("RTCYA8, no edges") << int(Kind::RTCYA) << 8 << 0 << false << "RTCYAContactMenu"
                                      << "RTCYAContact8"
                                      << "OC"
                                      << "NormallyOpenItem" << true << true;
    QTest::newRow("Sys7 rising") << int(Kind::Sys) << 7 << 2 << false << "Sys__ContactMenu"
                                 << "Sys__Contact7"
                                 << "OCRF"
                                 << "RisingEdgeItem" << true << true;
    // In find mode the menu only picks an operand to search for, so nothing is checked and every
    // item that would edit is disabled.
    QTest::newRow("find mode") << int(Kind::DIn) << 5 << 1 << true << ""
                               << ""
                               << ""
                               << "" << false << false;
}

void LadderGridTest::contactMenuMarks()
{
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(int, mode);
    QFETCH(bool, find);
    QFETCH(QString, checkedKind);
    QFETCH(QString, checkedNumber);
    QFETCH(QString, enabledModes);
    QFETCH(QString, checkedMode);
    QFETCH(bool, deleteEnabled);
    QFETCH(bool, othersEnabled);

    Fixture f;
    f.ladder().contact(2, 7) = {kind, number, mode};
    f.grid.setCurrentCell({3, 7});
    // FindContactItemClick opens the menu itself in find mode; otherwise a right click opens it
    // for editing.
    if (find)
        f.grid.FindContactItemClick();
    else
        f.rightClick({3, 7});
    QVERIFY(f.grid.menus()->contactMenu()->isVisible());
    QVERIFY2(!f.grid.contactFindRequested(), "the opening consumes the request");

    // Exactly the expected kind and number carry a check mark.
    QMenu *contacts = f.grid.menus()->contactMenu();
    // For each top-level entry, a kind item or kind submenu must be checked only if it matches
    // checkedKind, and inside a column submenu only the entry named checkedNumber may be checked.
    // Mode items are skipped here and checked in the loop below.
    for (QAction *item : contacts->actions()) {
        if (item->isSeparator())
            continue;
        const QString name = item->menu() ? item->menu()->objectName() : item->objectName();
        if (!item->isSeparator() && !name.endsWith(QStringLiteral("Item")) && !name.endsWith(QStringLiteral("Menu")))
            QFAIL(qPrintable(QStringLiteral("unexpected entry ") + name));
        const bool isMode = name.startsWith(QStringLiteral("Normally")) || name.endsWith(QStringLiteral("EdgeItem"));
        if (!isMode)
            QCOMPARE(item->isChecked(), name == checkedKind);
        for (QAction *entry : entriesOf(item->menu()))
            QCOMPARE(entry->isChecked(), entry->objectName() == checkedNumber);
    }
    // The letters in enabledModes map to the four mode items: O, C, R and F.
    const std::pair<char, const char *> modes[]
        = {{'O', "NormallyOpenItem"}, {'C', "NormallyClosedItem"}, {'R', "RisingEdgeItem"}, {'F', "FallingEdgeItem"}};
    for (const auto &[letter, name] : modes) {
        QCOMPARE(f.action(name)->isEnabled(), enabledModes.contains(QLatin1Char(letter)));
        QCOMPARE(f.action(name)->isChecked(), checkedMode == QLatin1String(name));
    }
    QCOMPARE(f.action("DeleteContactItem")->isEnabled(), deleteEnabled);
    for (const char *name : {"InverterItem", "LinkItem", "InsertLineItem", "DeleteLineItem"})
        QCOMPARE(f.action(name)->isEnabled(), othersEnabled);
    f.closeMenus();
}

void LadderGridTest::coilMenuMarks()
{
    Fixture f;
    // The stored type is 0-based while the action names are 1-based: type 2 is the DQ___CoilType3
    // item.
    f.ladder().coil(9) = {Kind::DQ, 3, 2};
    f.rightClick({11, 9});
    QVERIFY(f.grid.menus()->coilMenu()->isVisible());
    QVERIFY(f.menu("DQ___CoilMenu")->menuAction()->isChecked());
    QVERIFY(!f.menu("Aux__CoilMenu")->menuAction()->isChecked());
    QVERIFY(f.action("DQ___Coil3")->isChecked());
    QVERIFY(!f.action("Aux__Coil3")->isChecked());
    QVERIFY(f.action("DQ___CoilType3")->isChecked());
    QVERIFY(f.action("DQ___CoilType1")->isEnabled() && !f.action("DQ___CoilType1")->isChecked());
    // Coil types of the other kinds cannot be chosen.
    for (const char *name : {"Aux__CoilType3", "Tmr__CoilType1", "Cnt__CoilType1", "RTS__CoilType1"}) {
        QVERIFY2(!f.action(name)->isEnabled(), name);
        QVERIFY2(!f.action(name)->isChecked(), name);
    }
    QVERIFY(f.action("DeleteCoilItem")->isEnabled());
    QVERIFY(!f.action("SmAInCoil3")->isEnabled());
    QVERIFY(!f.action("SmBInCoil3")->isEnabled());
    QVERIFY(f.action("SmAInCoil4")->isEnabled());
    f.closeMenus();

    f.grid.setCurrentCell({11, 10});
    f.grid.prepareCoilMenu();
    QVERIFY(!f.action("DeleteCoilItem")->isEnabled());
    QVERIFY(!f.action("DQ___CoilType1")->isEnabled());

    // Find mode: nothing checked, no deleting, no coil types.
    f.grid.setCurrentCell({11, 9});
    f.grid.FindCoilItemClick();
    QVERIFY(!f.menu("DQ___CoilMenu")->menuAction()->isChecked());
    QVERIFY(!f.action("DQ___Coil3")->isChecked());
    QVERIFY(!f.action("DQ___CoilType3")->isEnabled());
    QVERIFY(!f.action("DeleteCoilItem")->isEnabled());
    f.closeMenus();
}

void LadderGridTest::menuChoicesEditTheCell()
{
    Fixture f;
    // Grid column 5 is contact 3 (2c-1 = 5).
    f.grid.setCurrentCell({5, 3}); // contact 3, line 3
    f.grid.prepareContactMenu();
    // On an empty cell no mode can be chosen.
    QVERIFY(!f.action("NormallyClosedItem")->isEnabled());
    // QAction::trigger does nothing on a disabled action, so the cell stays empty and no undo step
    // is pushed.
    f.action("NormallyClosedItem")->trigger();
    QCOMPARE(f.ladder().contact(3, 3), ContactCell{});
    QCOMPARE(f.stack.count(), 0);

    // Picking an operand on an empty cell sets its kind and number with mode 0, Normally Open, as
    // one step.
    f.action("DIn__Contact5")->trigger();
    // The menu's marks and enabled items are worked out when it opens, so it has to be prepared
    // again before a mode can be chosen on the now filled cell.
    f.grid.prepareContactMenu(); // the user opens the menu again
    f.action("NormallyClosedItem")->trigger();
    QCOMPARE(f.ladder().contact(3, 3), (ContactCell{Kind::DIn, 5, NormallyClosed}));
    f.action("DIn__Contact5")->trigger(); // the same operand keeps its mode
    QCOMPARE(f.ladder().contact(3, 3).mode, NormallyClosed);
    // choosing what is already there is no step
    QCOMPARE(f.stack.count(), 2);
    f.action("DIn__Contact6")->trigger(); // another number: normally open again
    QCOMPARE(f.ladder().contact(3, 3), (ContactCell{Kind::DIn, 6, NormallyOpen}));
    f.grid.prepareContactMenu();
    f.action("FallingEdgeItem")->trigger();
    QCOMPARE(f.ladder().contact(3, 3).mode, FallingEdge);
    f.action("DInF_Contact6")->trigger(); // another kind: normally open again
    QCOMPARE(f.ladder().contact(3, 3), (ContactCell{Kind::DInFlt, 6, NormallyOpen}));
    // The Inverter replaces the operand, leaving number 0 and mode 0.
    f.action("InverterItem")->trigger();
    QCOMPARE(f.ladder().contact(3, 3), (ContactCell{Kind::Inverter, 0, 0}));

    // The link to the right of contact 3 is filled, to check that Delete Contact clears only the
    // contact.
    f.ladder().SetLink(3, 3, 7);
    f.grid.prepareContactMenu();
    f.action("DeleteContactItem")->trigger();
    QCOMPARE(f.ladder().contact(3, 3), ContactCell{});
    // the link stays
    QCOMPARE(f.ladder().link(3, 3), 7);

    // Grid column 6 is link 3, and link item n stores code n-1: _LinkItem9 writes 8.
    f.grid.setCurrentCell({6, 3});
    f.action("_LinkItem9")->trigger();
    QCOMPARE(f.ladder().link(3, 3), 8);

    f.grid.setCurrentCell({11, 3});
    f.ladder().comment(3).setText("keep me");
    f.action("Aux__Coil4")->trigger();
    f.grid.prepareCoilMenu();
    f.action("Aux__CoilType3")->trigger();
    QCOMPARE(f.ladder().coil(3), (CoilCell{Kind::Aux, 4, 2}));
    // A different kind and number resets the type: the Aux coil at type 2 becomes DQ3 at type 0.
    f.action("DQ___Coil3")->trigger(); // a new coil starts at type 0
    QCOMPARE(f.ladder().coil(3), (CoilCell{Kind::DQ, 3, 0}));
    f.grid.prepareCoilMenu();
    QVERIFY(!f.action("Tmr__CoilType2")->isEnabled()); // not a timer coil
    f.action("DeleteCoilItem")->trigger();
    QCOMPARE(f.ladder().coil(3), CoilCell{});
    QCOMPARE(QString::fromStdString(f.ladder().comment(3).text()), QStringLiteral("keep me"));
    QVERIFY(f.document.modified());
}

// The Aux submenu has 48 entries in columns of 16, so Aux17 opens the second column and Aux34 the
// third.
void LadderGridTest::columnMenuByMouseAndKeys()
{
    Fixture f;
    f.rightClick({3, 6});
    QMenu *contacts = f.grid.menus()->contactMenu();
    QVERIFY(contacts->isVisible());
    auto *aux = qobject_cast<ColumnMenu *>(f.menu("Aux__ContactMenu"));
    // The submenu is marked as the active entry and popped up beside its parent entry by hand, as
    // hovering over it would do, so that key presses go to it.
    contacts->setActiveAction(aux->menuAction());
    aux->popup(contacts->mapToGlobal(contacts->actionGeometry(aux->menuAction()).topRight()));
    QTRY_VERIFY(aux->isVisible());

    // A click on Aux17, the top of the second column, sets it and closes the menus.
    QWidget *entries = aux->entryWidget();
    const QRect target = aux->entryRect(f.action("Aux__Contact17"));
    // Aux17's rectangle starts one pixel after Aux1's right edge, because QRect::right() is left +
    // width - 1; the second column begins directly after the first.
    QCOMPARE(target.left(), aux->entryRect(f.action("Aux__Contact1")).right() + 1);
    QTest::mouseMove(entries, target.center());
    QTest::mouseClick(entries, Qt::LeftButton, {}, target.center());
    QCOMPARE(f.ladder().contact(2, 6), (ContactCell{Kind::Aux, 17, 0}));
    QTRY_VERIFY(!contacts->isVisible() && !aux->isVisible());

    // The arrow keys move through the columns; Return chooses.
    f.rightClick({3, 6});
    contacts->setActiveAction(aux->menuAction());
    aux->popup(contacts->mapToGlobal(contacts->actionGeometry(aux->menuAction()).topRight()));
    QTRY_VERIFY(aux->isVisible());
    // Keys come to the menu window. Down marks Aux1, then Aux2, Aux18, Aux34,
    // back to Aux18 and Aux34.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(aux, key);
    QTest::keyClick(aux, Qt::Key_Return);
    // Aux34 is at column (34-1)/16 = 2, row (34-1)%16 = 1. The two steps are Aux17 and Aux34; the
    // menus are closed again by hand because this test does not wait for them to close.
    QCOMPARE(f.ladder().contact(2, 6), (ContactCell{Kind::Aux, 34, 0}));
    QCOMPARE(f.stack.count(), 2);
    f.closeMenus();
}

// The answer is what the queued message returns: 1 for Yes, 0 for No; asked tells whether a
// message was shown at all.
void LadderGridTest::insertLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("lastFilled");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("inserted");

    QTest::newRow("line 1, last empty: no question") << 1 << false << 0 << false << true;
    QTest::newRow("line 100, last filled, Yes") << 100 << true << 1 << true << true;
    QTest::newRow("line 100, last filled, No") << 100 << true << 0 << true << false;
    QTest::newRow("line 256, filled, Yes") << 256 << true << 1 << true << true;
}

void LadderGridTest::insertLine()
{
    QFETCH(int, line);
    QFETCH(bool, lastFilled);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, inserted);

    Fixture f;
    for (int n = 1; n < MaxLadderLines; ++n)
        f.ladder().SetContact(1, n, Kind::Aux, n % 48 + 1);
    // A comment alone makes the last line count as filled, and the insert, which would push it
    // out, asks first.
    if (lastFilled)
        f.ladder().comment(MaxLadderLines).setText("last");
    // The filled ladder becomes the saved state, so modified() afterwards reflects only the
    // insert.
    f.document.retakeSavedState();
    const LadderDiagram before = f.ladder();
    // FakeDialogs answers from this queue, so the answer has to be pushed before the action shows
    // the message.
    f.dialogs.answers.push_back(answer);
    f.grid.setCurrentCell({1, line});
    f.grid.prepareContactMenu();
    f.action("InsertLineItem")->trigger();

    QCOMPARE(f.dialogs.shown.size(), std::size_t(asked));
    if (asked) {
        // Message 19 is shown as a warning with Yes and No, and default button 1.
        QCOMPARE(f.dialogs.shown[0].text, messageText(19, Language::English));
        QCOMPARE(f.dialogs.shown[0].kind, int(MsgWarning));
        QCOMPARE(f.dialogs.shown[0].buttons, BtnYes | BtnNo);
        QCOMPARE(f.dialogs.shown[0].defaultButton, 1);
    }
    // After No the ladder must be exactly as saved, so the test stops here.
    if (!inserted) {
        QVERIFY(!f.document.modified());
        return;
    }
    // Lines above the insertion point stay put, the inserted line is empty, and every line from
    // there down moves one further, up to line MaxLadderLines-1 moving into the last line.
    QVERIFY(f.ladder().lineEmpty(line));
    for (int n = 1; n < line; ++n)
        QCOMPARE(f.ladder().contact(1, n), before.contact(1, n));
    for (int n = line; n < MaxLadderLines; ++n)
        QCOMPARE(f.ladder().contact(1, n + 1), before.contact(1, n));
    QCOMPARE(f.stack.count(), 1);
    // One undo restores the saved state, so the insert is a single step.
    f.stack.undo();
    QVERIFY(!f.document.modified());
}

void LadderGridTest::deleteLine()
{
    Fixture f;
    for (int n = 250; n <= MaxLadderLines; ++n)
        f.ladder().SetCoil(n, Kind::Aux, n - 240);
    f.document.retakeSavedState();
    f.grid.setCurrentCell({1, MaxLadderLines});
    f.grid.prepareContactMenu();

    // Delete Line asks with OK and Cancel and default button 1; answer 0 cancels and nothing
    // changes.
    f.dialogs.answers.push_back(0); // Cancel
    f.action("DeleteLineItem")->trigger();
    QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
    QCOMPARE(f.dialogs.shown[0].text, messageText(18, Language::English));
    QCOMPARE(f.dialogs.shown[0].buttons, BtnOk | BtnCancel);
    QCOMPARE(f.dialogs.shown[0].defaultButton, 1);
    QVERIFY(!f.document.modified());

    // Deleting the last line leaves nothing below it to move up; the line is just emptied.
    f.dialogs.answers.push_back(1);
    f.action("DeleteLineItem")->trigger();
    QVERIFY(f.ladder().lineEmpty(MaxLadderLines));
    // nothing moved
    QCOMPARE(f.ladder().coil(255), (CoilCell{Kind::Aux, 15, 0}));

    f.dialogs.answers.push_back(1);
    f.grid.setCurrentCell({1, 250});
    f.action("DeleteLineItem")->trigger();
    QCOMPARE(f.ladder().coil(250), (CoilCell{Kind::Aux, 11, 0}));
    QCOMPARE(f.ladder().coil(254), (CoilCell{Kind::Aux, 15, 0}));
    QVERIFY(f.ladder().lineEmpty(255));
}

void LadderGridTest::lineComment()
{
    Fixture f;
    // Comments are stored as CP1254 bytes, so the text is converted on the way in and converted
    // back wherever it is compared.
    f.ladder().comment(4).setText(utf8ToCp1254("Eski not"));
    f.document.retakeSavedState();

    const QRect cell = f.grid.visualRect(f.model.index(3, LadderModel::Comment));
    QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, cell.center());
    QPointer<QLineEdit> editor = f.grid.findChild<QLineEdit *>(QStringLiteral("CommentMaskEdit"));
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("Eski not"));
    QCOMPARE(editor->geometry().topLeft(), cell.topLeft() + QPoint(2, 21));
    QCOMPARE(editor->width(), f.grid.columnWidth(LadderModel::Comment));

    // Selecting everything first makes the typed text replace the old note.
    editor->selectAll();
    const QString full = QStringLiteral("Pompa çalışır, tank dolu; basınç iyi!!"); // 38 characters
    QCOMPARE(full.size(), 38);
    // Typed one character at a time, as a keyboard sends them.
    for (const QChar ch : full + QStringLiteral("X")) // the 39th is refused
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_A, QString(ch), Qt::NoModifier);
    QCOMPARE(editor->text(), full);

    // Leaving the editor stores the text as one step.
    f.grid.setFocus();
    // The editor may be hidden or deleted later, and QPointer turns null if it is deleted, so both
    // cases count as closed.
    QTRY_VERIFY(!editor || !editor->isVisible());
    QCOMPARE(QString::fromStdString(cp1254ToUtf8(f.ladder().comment(4).text())), full);
    QCOMPARE(f.stack.count(), 1);
    // Undo brings back the old note and the unmodified state.
    f.stack.undo();
    QCOMPARE(QString::fromStdString(cp1254ToUtf8(f.ladder().comment(4).text())), QStringLiteral("Eski not"));
    QVERIFY(!f.document.modified());

    // A key the editor does not use reaches the grid: F3 moves the cursor to
    // another line while the editor is open, and the text still belongs to
    // the line it was typed for.
    f.ladder().SetContact(1, 90, Kind::DIn, 7);
    f.ladder().comment(90).setText("line 90");
    f.grid.setCurrentCell({1, 90});
    f.grid.FindContactItemClick();
    f.action("DIn__Contact7")->trigger();
    f.closeMenus();
    f.grid.setCurrentCell({12, 4});
    f.grid.openCommentEditor();
    // More than one comment editor can be a child of the grid, so the visible one is the one that
    // takes the text.
    editor = nullptr;
    for (QLineEdit *e : f.grid.findChildren<QLineEdit *>(QStringLiteral("CommentMaskEdit")))
        if (e->isVisible())
            editor = e;
    QVERIFY(editor);
    editor->setText(QStringLiteral("for line 4"));
    QTest::keyClick(editor, Qt::Key_F3);
    QCOMPARE(f.at(), (GridCell{1, 90}));
    QCOMPARE(QString::fromStdString(f.ladder().comment(4).text()), QStringLiteral("for line 4"));
    QCOMPARE(QString::fromStdString(f.ladder().comment(90).text()), QStringLiteral("line 90"));

    // Elsewhere a double click opens nothing.
    f.grid.setCurrentCell({1, 4});
    // Grid column 1 is a contact, so no comment editor is opened there.
    f.grid.openCommentEditor();
    QVERIFY(!f.grid.findChild<QLineEdit *>(QStringLiteral("CommentMaskEdit"))
            || !f.grid.findChild<QLineEdit *>(QStringLiteral("CommentMaskEdit"))->isVisible());
}

void LadderGridTest::deleteKeyClearsTheBlock()
{
    Fixture f;
    for (int n = 2; n <= 4; ++n) {
        for (int c = 1; c <= ContactColumns; ++c) {
            f.ladder().SetContact(c, n, Kind::DIn, c);
            f.ladder().SetLink(c, n, 1);
        }
        f.ladder().SetCoil(n, Kind::DQ, n);
        f.ladder().comment(n).setText("note");
    }
    f.document.retakeSavedState();

    // Block: link 1 .. coil on lines 2..3.
    f.grid.setCurrentCell({2, 2});
    const QItemSelection block(f.model.index(1, LadderModel::Link1), f.model.index(2, LadderModel::Coil));
    f.grid.selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
    // The whole block is cleared by one key press and kept as one undo step.
    QTest::keyClick(&f.grid, Qt::Key_Delete);

    for (int n = 2; n <= 3; ++n) {
        // column 1 is outside the block
        QCOMPARE(f.ladder().contact(1, n).kind, Kind::DIn);
        for (int c = 2; c <= ContactColumns; ++c)
            QCOMPARE(f.ladder().contact(c, n), ContactCell{});
        for (int c = 1; c <= ContactColumns; ++c)
            QCOMPARE(f.ladder().link(c, n), 0);
        QVERIFY(f.ladder().coil(n).empty());
        // the comment column is outside the block
        QCOMPARE(f.ladder().comment(n).length(), std::size_t(4));
    }
    // line 4 is outside the block
    QCOMPARE(f.ladder().contact(2, 4).kind, Kind::DIn);
    QCOMPARE(f.stack.count(), 1);

    // Without a block the current cell is the block.
    f.grid.selectionModel()->clearSelection();
    f.grid.setCurrentCell({12, 4});
    f.grid.selectionModel()->clearSelection();
    QTest::keyClick(&f.grid, Qt::Key_Delete);
    QCOMPARE(f.ladder().comment(4).length(), std::size_t(0));
    QCOMPARE(f.ladder().coil(4).kind, Kind::DQ);

    // Two undos, one for each Delete, bring back the saved state.
    f.stack.undo();
    f.stack.undo();
    QVERIFY(!f.document.modified());
}

// Each row starts at a grid cell, holds Shift and walks with the arrow keys, then lists the link
// codes expected afterwards and the contact cells that become Link.
void LadderGridTest::shiftWalks_data()
{
    QTest::addColumn<QPoint>("start");        // grid column, row
    QTest::addColumn<QString>("keys");        // R right, L left, D down, U up
    QTest::addColumn<QList<QPoint>>("links"); // (link column, line) ...
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<QPoint>>("linkContacts"); // (contact column, line) that became Link

    QTest::newRow("right through a link")
        << QPoint(1, 5) << "RR" << QList<QPoint>{{1, 5}} << QList<int>{1} << QList<QPoint>{{2, 5}};
    QTest::newRow("right, down, right") << QPoint(3, 3) << "RDR" << QList<QPoint>{{2, 3}, {2, 4}} << QList<int>{8, 11}
                                        << QList<QPoint>{{3, 4}};
    QTest::newRow("left through a link") << QPoint(5, 5) << "LL" << QList<QPoint>{{2, 5}} << QList<int>{1}
                                         << QList<QPoint>{{2, 5}};
    // From grid {9,4}, Right reaches link 5 and Right again reaches the coil column 11, which gets
    // no coil.
    QTest::newRow("into the coil") << QPoint(9, 4) << "RR" << QList<QPoint>{{5, 4}} << QList<int>{1} << QList<QPoint>{};
}

void LadderGridTest::shiftWalks()
{
    QFETCH(QPoint, start);
    QFETCH(QString, keys);
    QFETCH(QList<QPoint>, links);
    QFETCH(QList<int>, codes);
    QFETCH(QList<QPoint>, linkContacts);

    Fixture f;
    f.grid.setCurrentCell({start.x(), start.y()});
    // Pressing Shift alone starts line drawing, and releasing it ends drawing.
    QTest::keyPress(&f.grid, Qt::Key_Shift);
    QVERIFY(f.grid.lineDrawing());
    for (const QChar k : keys) {
        const Qt::Key key = k == u'R'   ? Qt::Key_Right
                            : k == u'L' ? Qt::Key_Left
                            : k == u'D' ? Qt::Key_Down
                                        : Qt::Key_Up;
        // Each arrow key with Shift held moves one cell and draws into the cells it passes.
        QTest::keyClick(&f.grid, key, Qt::ShiftModifier);
    }
    QTest::keyRelease(&f.grid, Qt::Key_Shift);
    QVERIFY(!f.grid.lineDrawing());

    for (int i = 0; i < links.size(); ++i)
        QCOMPARE(f.ladder().link(links[i].x(), links[i].y()), codes[i]);
    for (const QPoint &c : linkContacts)
        QCOMPARE(f.ladder().contact(c.x(), c.y()), (ContactCell{Kind::Link, 0, 0}));
    // drawing never places a coil
    QCOMPARE(f.ladder().coil(4), CoilCell{});
    // Every step that changed something is a step of its own.
    while (f.stack.canUndo())
        f.stack.undo();
    QVERIFY(!f.document.modified());
}

void LadderGridTest::lineDrawingRules_data()
{
    // drawLineStep gets the new cell and the two cells before it, so every step from the third
    // cell on sees the direction it came from and the one it turns to.
    QTest::addColumn<QList<QPoint>>("walk"); // grid cells in order, the first two being P2 and P1
    QTest::addColumn<QList<int>>("before");  // link codes at the cells listed in `at`
    QTest::addColumn<QList<QPoint>>("at");   // (link column, line)
    QTest::addColumn<QList<int>>("after");

    // Up from line 6 and back left: a branch closing upwards.
    QTest::newRow("up then left") << QList<QPoint>{{1, 6}, {2, 6}, {2, 5}, {1, 5}} << QList<int>{0, 0}
                                  << QList<QPoint>{{1, 6}, {1, 5}} << QList<int>{10, 8};
    // Crossing an existing horizontal line downwards gives T and cross shapes.
    QTest::newRow("down across a line") << QList<QPoint>{{4, 1}, {4, 2}, {4, 3}, {4, 4}} << QList<int>{6, 1, 0}
                                        << QList<QPoint>{{2, 2}, {2, 3}, {2, 4}} << QList<int>{6, 7, 0};
    QTest::newRow("vertical meets right")
        << QList<QPoint>{{4, 1}, {4, 2}, {5, 2}} << QList<int>{6} << QList<QPoint>{{2, 2}} << QList<int>{4};
    // Arriving at the coil from the line above.
    QTest::newRow("coil from above") << QList<QPoint>{{10, 3}, {11, 3}, {11, 4}} << QList<int>{0}
                                     << QList<QPoint>{{5, 4}} << QList<int>{11};
    QTest::newRow("coil after a corner") << QList<QPoint>{{9, 4}, {10, 4}, {11, 4}} << QList<int>{10}
                                         << QList<QPoint>{{5, 4}} << QList<int>{3};
    // Links 0 and 7 never change when stepped onto.
    QTest::newRow("cross stays") << QList<QPoint>{{1, 2}, {2, 2}, {2, 3}} << QList<int>{7} << QList<QPoint>{{1, 3}}
                                 << QList<int>{7};
}

void LadderGridTest::lineDrawingRules()
{
    QFETCH(QList<QPoint>, walk);
    QFETCH(QList<int>, before);
    QFETCH(QList<QPoint>, at);
    QFETCH(QList<int>, after);

    // A bare LadderDiagram is used because drawLineStep works on the diagram alone, without grid,
    // document or undo stack.
    LadderDiagram d;
    for (int i = 0; i < at.size(); ++i)
        d.SetLink(at[i].x(), at[i].y(), before[i]);
    for (int i = 2; i < walk.size(); ++i)
        drawLineStep(d, {walk[i].x(), walk[i].y()}, {walk[i - 1].x(), walk[i - 1].y()},
                     {walk[i - 2].x(), walk[i - 2].y()});
    for (int i = 0; i < at.size(); ++i)
        QCOMPARE(d.link(at[i].x(), at[i].y()), after[i]);
    // None of these walks may create a coil, even the ones that end in the coil column.
    QVERIFY(d.coil(4).empty());
}

void LadderGridTest::findContact()
{
    Fixture f;
    // F3 before any search does nothing.
    f.grid.setCurrentCell({3, 9});
    // F3 before any search has nothing to repeat: the cursor stays where it is and no message is
    // shown.
    QTest::keyClick(&f.grid, Qt::Key_F3);
    QCOMPARE(f.at(), (GridCell{3, 9}));
    QVERIFY(f.dialogs.shown.empty());

    // The only DIn3 is the current cell: found from itself, no message.
    f.ladder().SetContact(2, 9, Kind::DIn, 3);
    f.grid.FindContactItemClick();
    QVERIFY(f.grid.menus()->contactMenu()->isVisible());
    // Delete Contact is disabled because the menu was opened as a search.
    QVERIFY(!f.action("DeleteContactItem")->isEnabled());
    f.action("DIn__Contact3")->trigger();
    f.closeMenus();
    QCOMPARE(f.at(), (GridCell{3, 9}));
    QVERIFY(f.dialogs.shown.empty());
    // a search edits nothing
    QCOMPARE(f.ladder().contact(2, 9), (ContactCell{Kind::DIn, 3, 0}));
    QCOMPARE(f.stack.count(), 0);

    // F3 goes on in reading order and wraps after line 256.
    f.ladder().SetContact(1, 200, Kind::DIn, 3);
    f.ladder().SetContact(5, 2, Kind::DIn, 3);
    QTest::keyClick(&f.grid, Qt::Key_F3);
    QCOMPARE(f.at(), (GridCell{1, 200}));
    QTest::keyClick(&f.grid, Qt::Key_F3);
    QCOMPARE(f.at(), (GridCell{9, 2}));
    QTest::keyClick(&f.grid, Qt::Key_F3);
    QCOMPARE(f.at(), (GridCell{3, 9}));

    // Nothing to find: message 204 as information, the cursor stays.
    f.grid.FindContactItemClick();
    f.action("Tmr__Contact32")->trigger();
    f.closeMenus();
    QCOMPARE(f.at(), (GridCell{3, 9}));
    QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
    QCOMPARE(f.dialogs.shown[0].text, messageText(204, Language::English));
    QCOMPARE(f.dialogs.shown[0].kind, int(MsgInformation));
    QCOMPARE(f.dialogs.shown[0].buttons, int(BtnOk));

    // The next ordinary opening edits again.
    f.grid.prepareContactMenu();
    f.action("Tmr__Contact32")->trigger();
    QCOMPARE(f.ladder().contact(2, 9), (ContactCell{Kind::Tmr, 32, 0}));
}

void LadderGridTest::findCoil()
{
    Fixture f;
    // F4 before any coil search does nothing and shows nothing.
    QTest::keyClick(&f.grid, Qt::Key_F4);
    QVERIFY(f.dialogs.shown.empty());
    f.ladder().SetCoil(5, Kind::Scr, 7);
    f.ladder().SetCoil(100, Kind::Scr, 7);
    f.grid.setCurrentCell({3, 5});
    f.grid.FindCoilItemClick();
    f.action("RTS__Coil7")->trigger();
    f.closeMenus();
    // the search starts on the next line
    QCOMPARE(f.at(), (GridCell{11, 100}));
    QTest::keyClick(&f.grid, Qt::Key_F4);
    QCOMPARE(f.at(), (GridCell{11, 5}));
    QTest::keyClick(&f.grid, Qt::Key_F4);
    QCOMPARE(f.at(), (GridCell{11, 100}));
    f.ladder().DeleteCoil(5);
    QTest::keyClick(&f.grid, Qt::Key_F4);
    // the only one is found from itself
    QCOMPARE(f.at(), (GridCell{11, 100}));
    f.ladder().DeleteCoil(100);
    // With no coil left, F4 shows message 205.
    QTest::keyClick(&f.grid, Qt::Key_F4);
    QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
    QCOMPARE(f.dialogs.shown[0].text, messageText(205, Language::English));
}

void LadderGridTest::simulationRefusesEditing()
{
    Fixture f;
    f.ladder().SetContact(1, 2, Kind::DIn, 1);
    f.ladder().comment(3).setText("note");
    f.document.retakeSavedState();
    // Simulation is turned on only after the saved state is taken, so any edit it let through
    // would show as modified.
    f.grid.setSimulating(true);

    // The right click still moves the cursor, but no column menu opens.
    f.rightClick({3, 2});
    // the cursor moves
    QCOMPARE(f.at(), (GridCell{3, 2}));
    QVERIFY(!f.anyMenuOpen());

    f.grid.setCurrentCell({1, 2});
    // Delete, insert line, delete line, Shift drawing and the comment editor are all tried; each
    // must be refused without a message and without a change.
    QTest::keyClick(&f.grid, Qt::Key_Delete);
    f.grid.insertLine();
    f.grid.deleteLine();
    QTest::keyPress(&f.grid, Qt::Key_Shift);
    QVERIFY(!f.grid.lineDrawing());
    QTest::keyClick(&f.grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyRelease(&f.grid, Qt::Key_Shift);
    f.grid.setCurrentCell({12, 3});
    f.grid.openCommentEditor();
    auto *editor = f.grid.findChild<QLineEdit *>(QStringLiteral("CommentMaskEdit"));
    QVERIFY(!editor || !editor->isVisible());
    QVERIFY(!f.document.modified());
    QVERIFY(f.dialogs.shown.empty());

    // F3 still searches.
    f.grid.setSimulating(false);
    f.grid.FindContactItemClick();
    f.action("DIn__Contact1")->trigger();
    f.closeMenus();
    f.grid.setSimulating(true);
    f.grid.setCurrentCell({5, 10});
    QTest::keyClick(&f.grid, Qt::Key_F3);
    QCOMPARE(f.at(), (GridCell{1, 2}));

    // Back in editing a right click opens the menu of its column.
    f.grid.setSimulating(false);
    // Grid column 4 is link 2, so the link menu opens; the comment column 12 has no menu.
    f.rightClick({4, 7});
    QVERIFY(f.grid.menus()->linkMenu()->isVisible());
    f.closeMenus();
    f.rightClick({12, 7});
    QVERIFY(!f.anyMenuOpen());
}

void LadderGridTest::undoRedoThroughTheMainWindow()
{
    MainWindow w({}, MainWindow::Welcome::Skip);
    LadderDrawGrid *grid = w.ladderGrid();
    QUndoStack &stack = w.undoStack();
    auto *undo = w.findChild<QAction *>(QStringLiteral("UndoMenuItem"));
    auto *redo = w.findChild<QAction *>(QStringLiteral("RedoMenuItem"));
    // A new window starts with the Controller scheme, so undo is on Alt+Backspace, and with
    // Turkish captions until English is chosen.
    QCOMPARE(undo->shortcut(), QKeySequence(QStringLiteral("Alt+Backspace")));
    QCOMPARE(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QCOMPARE(undo->text(), QStringLiteral("&Geri Al"));
    w.EnglishMenuItemClick();
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
    QCOMPARE(w.findChild<QMenu *>(QStringLiteral("EditMenu"))->title(), QStringLiteral("&Edit"));
    // The empty work becomes the saved state, so the undo action starts disabled and modified()
    // measures only what follows.
    w.document().retakeSavedState();
    QVERIFY(!undo->isEnabled());

    grid->setCurrentCell({1, 1});
    grid->prepareContactMenu();
    grid->findChild<QAction *>(QStringLiteral("Cnt__Contact4"))->trigger();
    grid->setCurrentCell({11, 1});
    grid->prepareCoilMenu();
    grid->findChild<QAction *>(QStringLiteral("Aux__Coil2"))->trigger();
    QCOMPARE(stack.count(), 2);
    QVERIFY(undo->isEnabled());

    undo->trigger();
    QVERIFY(w.document().work().ladder.coil(1).empty());
    QVERIFY(w.document().modified());
    undo->trigger();
    // After both undos the work is back to its saved bytes, so the document no longer counts as
    // modified.
    QVERIFY2(!w.document().modified(), "back at the saved bytes");
    QVERIFY(redo->isEnabled());
    redo->trigger();
    redo->trigger();
    QCOMPARE(w.document().work().ladder.coil(1), (CoilCell{Kind::Aux, 2, 0}));
    QCOMPARE(w.document().work().ladder.contact(1, 1), (ContactCell{Kind::Cnt, 4, 0}));

    // The work is marked saved first, so the document is unmodified when File New runs; File New
    // then empties the undo stack.
    w.document().retakeSavedState();
    w.FileNewItemClick();
    QCOMPARE(stack.count(), 0);
    QVERIFY(!undo->isEnabled());
}

void LadderGridTest::workEditCommandForTables()
{
    FakeDialogs dialogs;
    Document document(dialogs);
    QUndoStack stack;
    int notified = 0;
    auto notify = [&notified] { ++notified; };

    // run pushes nothing and returns false when the edit leaves the work unchanged.
    QVERIFY(!WorkEditCommand::run(
        stack, document, QStringLiteral("none"), [](Work &) {}, notify));
    QCOMPARE(stack.count(), 0);
    // A change pushes one command and returns true; counter 3 of a fresh work starts with preset
    // 10, as the undo shows.
    QVERIFY(WorkEditCommand::run(
        stack, document, QStringLiteral("preset"), [](Work &w) { w.counter(3).setPreset(77); }, notify));
    QCOMPARE(document.work().counter(3).Preset(), 77);
    // the editor repaints its own edit
    QCOMPARE(notified, 0);
    stack.undo();
    QCOMPARE(document.work().counter(3).Preset(), 10);
    QVERIFY(!document.modified());
    stack.redo();
    QCOMPARE(document.work().counter(3).Preset(), 77);
    // The callback is skipped when the command is first pushed and runs on each undo and redo,
    // giving 2.
    QCOMPARE(notified, 2);
}

// Runs every private slot of the test as a QTest function and returns the result of QTest::qExec,
// zero when all pass.
int runLadderGridTest(int argc, char **argv)
{
    LadderGridTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LadderGridTest.moc"
