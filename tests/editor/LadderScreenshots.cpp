// Renders the ladder grid screenshots of the documentation: a filled diagram
// in both symbol sets and both languages, a popup menu with its columns, and
// the simulation colours. Needs a real X server:
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; px3_ladder_screenshots DIR'

#include "ScreenshotKit.h"

#include "editor/LadderDrawGrid.h"
#include "editor/MainWindow.h"
#include "model/Cp1254.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTest>

using namespace px3;

namespace {

using shots::grabScreen;
using shots::settle;

// A small pump and alarm program that uses every kind of cell.
void fillSample(Work &work)
{
    LadderDiagram &l = work.ladder;
    auto comment = [&](int n, const char *text) { l.comment(n).setText(utf8ToCp1254(text)); };

    // 1: start/stop with a seal-in branch.
    l.SetContact(1, 1, Kind::DIn, 1);
    l.SetLink(1, 1, 2);
    l.SetContact(2, 1, Kind::DIn, 2);
    l.NormallyClosedClick(2, 1);
    l.SetContact(3, 1, Kind::Sys, 1);
    l.NormallyClosedClick(3, 1);
    l.SetContact(4, 1, Kind::Link, 0);
    l.SetLink(4, 1, 1);
    l.SetContact(5, 1, Kind::Link, 0);
    l.SetLink(5, 1, 1);
    l.SetLink(2, 1, 1);
    l.SetLink(3, 1, 1);
    l.SetCoil(1, Kind::DQ, 1);
    comment(1, "Pompa çalıştırma / pump start");
    l.SetContact(1, 2, Kind::DQ, 1);
    l.SetLink(1, 2, 10);
    comment(2, "Mühürleme / seal-in");

    // 3: timer started on a rising edge, gated by a key.
    l.SetContact(1, 3, Kind::DQ, 1);
    l.RisingEdgeClick(1, 3);
    l.SetLink(1, 3, 1);
    l.SetContact(2, 3, Kind::Key, 1);
    l.SetLink(2, 3, 1);
    l.SetContact(3, 3, Kind::Inverter, 0);
    l.SetLink(3, 3, 1);
    l.SetContact(4, 3, Kind::Link, 0);
    l.SetLink(4, 3, 1);
    l.SetContact(5, 3, Kind::Link, 0);
    l.SetLink(5, 3, 1);
    l.SetCoil(3, Kind::Tmr, 1);
    comment(3, "Run timer");
    work.timers[0].setLadderComment(utf8ToCp1254("Kuru çalışma"));
    work.timers[0].setLadderCommentShown(1);

    // 4: counter on a falling edge of the timer, reset by an analog comparator.
    l.SetContact(1, 4, Kind::Tmr, 1);
    l.FallingEdgeClick(1, 4);
    l.SetLink(1, 4, 1);
    l.SetContact(2, 4, Kind::CntCmp, 3);
    l.SetLink(2, 4, 1);
    l.SetContact(3, 4, Kind::AnCmp, 2);
    l.SetLink(3, 4, 1);
    l.SetContact(4, 4, Kind::Pswd, 1);
    l.NormallyClosedClick(4, 4);
    l.SetLink(4, 4, 1);
    l.SetContact(5, 4, Kind::Link, 0);
    l.SetLink(5, 4, 1);
    l.SetCoil(4, Kind::Cnt, 2);
    l.SetCoilType(4, Kind::Cnt, 1);
    comment(4, "Counter reset");

    // 5..6: alarms show a screen; a parallel branch drives a state machine.
    l.SetContact(1, 5, Kind::RTCWA, 1);
    l.SetLink(1, 5, 2);
    l.SetContact(2, 5, Kind::Sys, 7);
    l.SetLink(2, 5, 1);
    l.SetContact(3, 5, Kind::Link, 0);
    l.SetLink(3, 5, 1);
    l.SetContact(4, 5, Kind::Link, 0);
    l.SetLink(4, 5, 1);
    l.SetContact(5, 5, Kind::Link, 0);
    l.SetLink(5, 5, 1);
    l.SetCoil(5, Kind::Scr, 7);
    l.SetCoilType(5, Kind::Scr, 1);
    work.runTimeScreens[7][0].setLadderComment("Alarm screen");
    work.runTimeScreens[7][0].setLadderCommentShown(1);
    comment(5, "Weekly alarm or clock error");
    l.SetContact(1, 6, Kind::RTCYA, 2);
    l.SetLink(1, 6, 10);
    comment(6, "Yearly alarm");

    // 7..10: the other coil kinds and types.
    const std::int32_t coils[][3] = {{Kind::Aux, 4, 2}, {Kind::DQ, 5, 4}, {Kind::TmrTick, 1, 0}, {Kind::SmBIn, 7, 0}};
    for (int i = 0; i < 4; ++i) {
        const int n = 7 + i;
        l.SetContact(1, n, Kind::DInFlt, 3 + i);
        l.SetLink(1, n, 1);
        l.SetContact(2, n, Kind::KeyFlt, 1 + i % 3);
        l.SetLink(2, n, 1);
        l.SetContact(3, n, Kind::Aux, 10 + i);
        l.SetLink(3, n, 1);
        l.SetContact(4, n, Kind::Cnt, 2);
        l.SetLink(4, n, 1);
        l.SetContact(5, n, Kind::SmBQ, 1 + i);
        l.SetLink(5, n, 1);
        l.SetCoil(n, coils[i][0], coils[i][1]);
        l.SetCoilType(n, coils[i][0], coils[i][2]);
    }
    // 11: a state machine input behind an edge of its own output.
    l.SetContact(1, 11, Kind::SmAQ, 3);
    l.FallingEdgeClick(1, 11);
    l.SetLink(1, 11, 1);
    l.SetContact(2, 11, Kind::FstCnt, 1);
    l.SetLink(2, 11, 1);
    l.SetContact(3, 11, Kind::CfgFlg, 2);
    l.SetLink(3, 11, 1);
    l.SetContact(4, 11, Kind::Link, 0);
    l.SetLink(4, 11, 1);
    l.SetContact(5, 11, Kind::Link, 0);
    l.SetLink(5, 11, 1);
    l.SetCoil(11, Kind::SmAIn, 2);
    comment(11, "Jump state machine A");
    work.auxiliaries[3].setLadderComment("Pump ready");
    work.auxiliaries[3].setLadderCommentShown(1);
    comment(7, "Ready");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = shots::outputFolder(argc, argv);

    MainWindow w({}, MainWindow::Welcome::Skip);
    fillSample(w.document().work());
    shots::showMainWindow(w);
    LadderDrawGrid *grid = w.ladderGrid();
    grid->setCurrentCell({3, 4});
    grid->setFocus();
    settle();

    int failures = 0;
    failures += !grabScreen(dir + QStringLiteral("/ladder-tr-ladder.png"));
    w.EnglishMenuItemClick();
    settle();
    failures += !grabScreen(dir + QStringLiteral("/ladder-en-ladder.png"));
    w.ElectricalModeMenuItemClick();
    settle();
    failures += !grabScreen(dir + QStringLiteral("/ladder-en-electrical.png"));
    w.TurkishMenuItemClick();
    settle();
    failures += !grabScreen(dir + QStringLiteral("/ladder-tr-electrical.png"));
    w.LadderModeMenuItemClick();

    // The contact menu with its Aux submenu in columns.
    w.EnglishMenuItemClick();
    grid->setCurrentCell({5, 7});
    const QRect cell = grid->visualRect(grid->currentIndex());
    grid->popupMenuAt(grid->viewport()->mapToGlobal(cell.center()));
    settle();
    QMenu *contacts = grid->menus()->contactMenu();
    auto *aux = contacts->findChild<QMenu *>(QStringLiteral("Aux__ContactMenu"));
    contacts->setActiveAction(aux->menuAction());
    aux->popup(contacts->mapToGlobal(contacts->actionGeometry(aux->menuAction()).topRight()));
    settle();
    failures += !grabScreen(dir + QStringLiteral("/ladder-contact-menu.png"));
    aux->hide();
    contacts->hide();
    settle();

    // The coil menu with the coil types of DQ in a column of their own, and
    // the link menu with its pictures.
    grid->setCurrentCell({11, 8});
    grid->popupMenuAt(grid->viewport()->mapToGlobal(grid->visualRect(grid->currentIndex()).center()));
    settle();
    QMenu *coils = grid->menus()->coilMenu();
    auto *dq = coils->findChild<QMenu *>(QStringLiteral("DQ___CoilMenu"));
    coils->setActiveAction(dq->menuAction());
    dq->popup(coils->mapToGlobal(coils->actionGeometry(dq->menuAction()).topRight()));
    settle();
    failures += !grabScreen(dir + QStringLiteral("/ladder-coil-menu.png"));
    dq->hide();
    coils->hide();
    grid->setCurrentCell({2, 1});
    grid->popupMenuAt(grid->viewport()->mapToGlobal(grid->visualRect(grid->currentIndex()).center()));
    settle();
    failures += !grabScreen(dir + QStringLiteral("/ladder-link-menu.png"));
    grid->menus()->linkMenu()->hide();

    // The line comment editor.
    grid->setCurrentCell({12, 6});
    grid->openCommentEditor();
    settle();
    failures += !grabScreen(dir + QStringLiteral("/ladder-comment-editor.png"));
    grid->setFocus();
    settle();

    // Simulation colours fed from a power state as the simulation would.
    LadderPowerState power;
    for (int n : {1, 2, 3}) {
        for (int c = 0; c <= 5; ++c)
            power.setP(c, n, true);
    }
    power.setS(1, 1, true); // DIn1 on
    power.setS(1, 2, true); // DQ1 on
    power.setS(1, 3, true); // DQ1 on, rising edge passes
    power.setP(0, 4, true);
    power.setS(2, 4, true); // CntCmp3 on, but Tmr1 falling edge passes nothing
    power.setP(0, 5, true);
    power.setS(1, 5, true);
    power.setP(1, 5, true);
    power.setP(0, 11, true);
    power.setS(2, 11, true); // FstCnt1 on, but the contact before it blocks
    w.showWarningPanel(false);
    grid->setSimulating(true);
    grid->setPowerState(power);
    settle();
    failures += !grabScreen(dir + QStringLiteral("/ladder-simulation.png"));
    grid->setSimulating(false);

    w.document().retakeSavedState();
    return failures;
}
