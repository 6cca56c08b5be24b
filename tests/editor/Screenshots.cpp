// Renders the screenshots of the documentation: the main window in Turkish and
// in English with a menu open, and a two-button message. Needs a real X server,
// with a window manager for the title bars:
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; px3_editor_screenshots DIR'

#include "editor/AboutForm.h"
#include "editor/LadderInformationForm.h"
#include "editor/MainWindow.h"
#include "editor/WelcomeForm.h"
#include "model/Cp1254.h"

#include "ScreenshotKit.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace px3;

namespace {

using shots::grabScreen;
using shots::settle;

// Finds the menu by object name and opens it by making its action the menu bar's active one. If a
// submenu name is given, its entry is highlighted and the submenu pops up at that entry's
// top-right corner, so both menus are open for the next grab.
void openMenu(MainWindow &w, const char *menuName, const char *submenuName = nullptr)
{
    auto *menu = w.findChild<QMenu *>(QString::fromLatin1(menuName));
    w.menuBar()->setActiveAction(menu->menuAction());
    settle();
    if (submenuName) {
        auto *sub = w.findChild<QMenu *>(QString::fromLatin1(submenuName));
        menu->setActiveAction(sub->menuAction());
        sub->popup(menu->mapToGlobal(menu->actionGeometry(sub->menuAction()).topRight()));
    }
    settle();
}

// Hides every menu of the window, submenus included, then clears the menu bar's active action, so
// the next menu opens on a closed menu bar.
void closeMenus(MainWindow &w)
{
    for (QMenu *menu : w.findChildren<QMenu *>())
        menu->hide();
    w.menuBar()->setActiveAction(nullptr);
    settle();
}

// Three lines, each with two contacts, a coil and a comment. The comment texts are converted from
// UTF-8 with utf8ToCp1254 before they are stored: one is in Turkish and two are in English.
void fillSample(Work &work)
{
    LadderDiagram &l = work.ladder;
    l.SetContact(1, 1, Kind::DIn, 1);
    l.SetContact(2, 1, Kind::DIn, 2);
    l.SetCoil(1, Kind::DQ, 1);
    l.comment(1).setText(utf8ToCp1254("Pompa çalıştırma"));
    l.SetContact(1, 2, Kind::DQ, 1);
    l.SetContact(2, 2, Kind::Tmr, 1);
    l.SetCoil(2, Kind::Aux, 4);
    l.comment(2).setText(utf8ToCp1254("Pump running, timer elapsed"));
    l.SetContact(1, 3, Kind::Key, 1);
    l.SetContact(2, 3, Kind::Sys, 1);
    l.SetCoil(3, Kind::Cnt, 2);
    l.comment(3).setText(utf8ToCp1254("Counts F1 presses"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = shots::outputFolder(argc, argv);

    // Welcome::Skip keeps the welcome form from opening, so the first grab shows only the main
    // window.
    MainWindow w({}, MainWindow::Welcome::Skip);
    fillSample(w.document().work());
    shots::showMainWindow(w);

    int failures = 0;
    openMenu(w, "FileMenu");
    failures += !grabScreen(dir + QStringLiteral("/main-window-tr.png"));
    closeMenus(w);

    // The language is switched before the second menu opens, so that grab shows the English menus.
    w.EnglishMenuItemClick();
    openMenu(w, "DataTransferMenu", "PortMenuItem");
    failures += !grabScreen(dir + QStringLiteral("/main-window-en.png"));
    closeMenus(w);

    w.TurkishMenuItemClick();
    // ShowLadderMessage waits in its own modal loop, so the grab is scheduled before the call.
    // After 500 ms the timer grabs the active modal form with a 24-pixel margin and clicks its
    // second button, which ends the loop. If no LadderInformationForm is modal, nothing is grabbed
    // and no failure is counted.
    QTimer::singleShot(500, &app, [&] {
        auto *form = qobject_cast<LadderInformationForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        const QRect area = form->frameGeometry().adjusted(-24, -24, 24, 24);
        failures += !grabScreen(dir + QStringLiteral("/message-dialog.png"), area);
        form->secondButton()->click();
    });
    w.dialogs().ShowLadderMessage(20, MsgWarning, BtnYes | BtnNo, 1);

    // The welcome and About windows, on request, into a second folder.
    if (argc > 2) {
        const QString extra = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(extra);
        WelcomeForm welcome;
        // grab() renders the form off screen, so the welcome image needs no show and has no window
        // frame.
        failures += !welcome.grab().save(extra + QStringLiteral("/welcome.png"));
        for (const Language lang : {Language::English, Language::Turkish}) {
            AboutForm about(lang);
            about.show();
            settle();
            failures += !grabScreen(extra + (lang == Language::English ? QStringLiteral("/about-en.png")
                                                                     : QStringLiteral("/about-tr.png")),
                                    about.frameGeometry().adjusted(-10, -10, 10, 10));
        }
    }

    w.document().retakeSavedState();
    w.close();
    // The exit status is the number of images that failed to save, so zero means every file was
    // written.
    return failures;
}
