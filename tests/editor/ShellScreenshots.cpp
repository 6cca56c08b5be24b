// Renders the screenshots of the cross-reference window over a small work
// and of the question that offers a recovery copy at start, in English and
// in Turkish. Run it on an X server:
//   xvfb-run -a -s "-screen 0 1600x1000x24" px3_shell_screenshots DIR

#include "ScreenshotKit.h"

#include "check/Fixture.h"
#include "editor/CrossReferenceForm.h"
#include "editor/LadderInformationForm.h"
#include "editor/MainWindow.h"
#include "storage/RecoveryCopy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace px3;
using checkfixture::coil;
using checkfixture::contact;
using checkfixture::seriesLine;

namespace {

// Four series lines are built with the fixture helpers. Besides the diagram, fields of a timer, a
// counter comparator, a run-time sub-screen and a menu line are set, so the work holds settings
// outside the ladder too.
void fillSample(Work &w)
{
    seriesLine(w.ladder, 1, {contact(Kind::DIn, 1), contact(Kind::Aux, 5, 1)}, coil(Kind::DQ, 1));
    seriesLine(w.ladder, 2, {contact(Kind::DIn, 2)}, coil(Kind::DQ, 1));
    seriesLine(w.ladder, 3, {contact(Kind::DQ, 1)}, coil(Kind::Tmr, 3));
    seriesLine(w.ladder, 4, {contact(Kind::Tmr, 3), contact(Kind::CntCmp, 2)}, coil(Kind::Aux, 1));
    w.timers[2].setUnit(UnitTmrTick1);
    w.counterComparators[1].setParamANo(6);
    SubScreenRecord &sub = w.runTimeScreens[5][1];
    sub.setActive(1);
    sub.setParameterType(2);
    sub.setParameterNo(7);
    w.menuLines[1][0].setEndMark(0);
    w.menuLines[1][0].setParameterType(2);
    w.menuLines[1][0].setParameterNo(3);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = shots::outputFolder(argc, argv);

    Work work;
    fillSample(work);
    int failures = 0;
    for (const Language lang : {Language::English, Language::Turkish}) {
        // Each language gets its own form over the same work. selectRow(3) gives every image the
        // same highlighted row.
        CrossReferenceForm form(work, lang, {});
        form.show();
        form.table()->selectRow(3);
        shots::settle();
        const QString name = lang == Language::English ? QStringLiteral("en") : QStringLiteral("tr");
        const QString file = dir + QStringLiteral("/cross-reference-%1.png").arg(name);
        // grab() renders the form itself rather than the screen, so these images have no window
        // frame and need no window manager.
        const bool ok = form.grab().save(file);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
        failures += !ok;
    }

    // The File menu with the recent works open.
    {
        // The settings live in an INI file inside a temporary folder that is removed at the end of
        // the block. The window therefore reads only the values set here, never the user's own
        // settings.
        QTemporaryDir settingsDir;
        auto settings = std::make_unique<QSettings>(settingsDir.filePath(QStringLiteral("px3-editor.ini")),
                                                    QSettings::IniFormat);
        settings->setValue(QStringLiteral("work/language"), QStringLiteral("en"));
        // Three recent paths are stored, the last with a space and an ampersand in it, and they
        // fill the Recent submenu.
        settings->setValue(QStringLiteral("files/recent"),
                           QStringList{QStringLiteral("/home/tech/plant/pump.ldr"),
                                       QStringLiteral("/home/tech/plant/mixer.ldr"),
                                       QStringLiteral("/home/tech/site B/conveyor & lift.ldr")});
        MainWindow w({}, MainWindow::Welcome::Skip);
        // The window takes ownership of the settings object, which is moved in as a unique_ptr.
        w.useSettings(std::move(settings));
        fillSample(w.document().work());
        // The window has a fixed size at the screen's origin, so the 1000 by 400 grab rectangle
        // starting at (0, 0) covers its top part and the two open menus.
        w.resize(1000, 560);
        w.move(0, 0);
        w.show();
        shots::settle();
        auto *file = w.findChild<QMenu *>(QStringLiteral("FileMenu"));
        auto *recent = w.findChild<QMenu *>(QStringLiteral("RecentFilesMenu"));
        w.menuBar()->setActiveAction(file->menuAction());
        shots::settle();
        file->setActiveAction(recent->menuAction());
        // The recent submenu pops up at the top-right corner of its entry in the File menu, where
        // opening it by hand would place it.
        recent->popup(file->mapToGlobal(file->actionGeometry(recent->menuAction()).topRight()));
        shots::settle();
        failures += !shots::grabScreen(dir + QStringLiteral("/recent-works-en.png"), QRect(0, 0, 1000, 400));
        recent->hide();
        file->hide();
        w.document().retakeSavedState();
    }

    // A copy left by an editor that died, offered by the next start in the
    // language the user chose last.
    for (const Language lang : {Language::English, Language::Turkish}) {
        QTemporaryDir settingsDir;
        auto settings = std::make_unique<QSettings>(settingsDir.filePath(QStringLiteral("px3-editor.ini")),
                                                    QSettings::IniFormat);
        settings->setValue(QStringLiteral("work/language"),
                           lang == Language::English ? QStringLiteral("en") : QStringLiteral("tr"));
        // Before the window is made, a recovery copy of the sample work is encoded with the path
        // of the file it stands for. It is written into a recovery folder next to the INI file.
        QDir().mkpath(settingsDir.filePath(QStringLiteral("recovery")));
        const auto copy = encodeRecoveryCopy(work, "/home/tech/plant/pump.ldr");
        QFile file(settingsDir.filePath(QStringLiteral("recovery/0123456789abcdef.px3recovery")));
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char *>(copy.data()), qsizetype(copy.size()));
        file.close();

        MainWindow w({}, MainWindow::Welcome::Skip);
        w.useSettings(std::move(settings));
        const QString name = lang == Language::English ? QStringLiteral("en") : QStringLiteral("tr");
        // offerRecovery shows its question modally, so this timer fires 600 ms into that loop. It
        // grabs the form and clicks its second button to end the loop. If no LadderInformationForm
        // is modal at that moment, the run counts a failure instead.
        QTimer::singleShot(600, &w, [&] {
            auto *form = qobject_cast<LadderInformationForm *>(QApplication::activeModalWidget());
            if (!form) {
                ++failures;
                return;
            }
            const QString out = dir + QStringLiteral("/recovery-prompt-%1.png").arg(name);
            const bool ok = form->grab().save(out);
            std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(out));
            failures += !ok;
            form->secondButton()->click();
        });
        w.offerRecovery();
    }
    // The exit status counts the images that failed to save plus any missing recovery prompt.
    return failures;
}
