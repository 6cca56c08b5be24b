// Renders the run-time screen, menu designer and SET menu windows for the
// documentation, with values, degree signs and Turkish letters in their
// previews, in both languages. Needs an X server, with a window manager for
// the title bars:
//   xvfb-run -a -s "-screen 0 1600x1200x24" sh -c 'openbox & sleep 1; px3_lcd_screenshots DIR'

#include "editor/MainWindow.h"
#include "model/MenuRules.h"
#include "model/ScreenRules.h"
#include "model/SetMenuRules.h"
#include "tables/MenuDesignerForm.h"
#include "tables/MenuSetForm.h"
#include "tables/RunTimeScreenForm.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>

using namespace px3;

namespace {

// Waits 400 ms, then grabs the whole screen and cuts out the window's frame plus a 6-pixel margin,
// so the title bar and border drawn by the window manager end up in the image. Returns false if
// the image cannot be saved, and main counts that as a failure.
bool grabWindow(QWidget &w, const QString &file)
{
    // The wait gives the newly shown window time to lay out and paint before the grab.
    QTest::qWait(400);
    // frameGeometry includes the title bar. For example, a frame of 800x600 at (100,50) becomes
    // 812x612 at (94,44).
    const QRect area = w.frameGeometry().adjusted(-6, -6, 6, 6);
    // Grabbing window 0 takes the whole screen rather than the widget alone, so the decoration
    // outside the widget is part of the image.
    return QGuiApplication::primaryScreen()->grabWindow(0).copy(area).save(file);
}

// Writes the sample entries into the work through the same rule functions the windows use, so the
// previews show values, degree signs and Turkish letters.
void fillSample(Work &w)
{
    // Screen 3: the tank temperature (a degree sign typed as "), then a
    // second sub-screen with the pump timer's remaining time.
    w.timers[1].setUnit(1);
    // Sub-screens are indexed from 0 in runTimeScreens[3][k] but numbered from 1 in the choose…
    // calls, so [3][0] is sub-screen 1 below.
    enterScreenLine(w.runTimeScreens[3][0], 1, "Tank Sıcaklığı");
    enterScreenLine(w.runTimeScreens[3][0], 2, "Değer:      ");
    chooseScreenParameterType(w, 3, 1, 16);
    chooseScreenRow(w, 3, 1, 2);
    chooseScreenColumn(w, 3, 1, 9);
    enterScreenLine(w.runTimeScreens[3][0], 2, "Değer:");
    w.runTimeScreens[3][0].setComment(utf8ToCp1254("Isıtıcı çalışırken gösterilir"));
    // Sub-screen 2 is switched on before its lines and parameter are entered into
    // runTimeScreens[3][1].
    toggleSubScreenActive(w.runTimeScreens[3], 2);
    enterScreenLine(w.runTimeScreens[3][1], 1, "Pompa Süresi \"C");
    enterScreenLine(w.runTimeScreens[3][1], 2, "Kalan:");
    chooseScreenParameterType(w, 3, 2, 4);
    chooseScreenParameterNo(w, 3, 2, 2);
    chooseScreenRow(w, 3, 2, 2);
    chooseScreenColumn(w, 3, 2, 8);
    enterScreenDuration(w.runTimeScreens[3][1], "5");
    chooseScreenBackLight(w.runTimeScreens[3][1], 2);
    // Sub-screen 3, which is [3][2], gets a title line and a parameter of type 20 at row 2, column
    // 12.
    toggleSubScreenActive(w.runTimeScreens[3], 3);
    enterScreenLine(w.runTimeScreens[3][2], 1, "Tarih / Date");
    chooseScreenParameterType(w, 3, 3, 20);
    chooseScreenRow(w, 3, 3, 2);
    chooseScreenColumn(w, 3, 3, 12);
    enterLadderComment(w.runTimeScreens[3][0], "Isıtma ekranı");

    // Menu level 1: three lines, a comparator preset with one decimal.
    w.analogComparators[2].setPresetLcdFormat(1);
    runMenuLineCommand(w.menuLines[0], MenuLineCommand::EraseLastMark, 3);
    enterMenuLine(w.menuLines[0][0], 1, "Isıtma Sınırı");
    enterMenuLine(w.menuLines[0][0], 2, "Ayar:       \"C");
    chooseMenuParameterType(w, 1, 1, 6);
    chooseMenuParameterNo(w, 1, 1, 3);
    chooseMenuColumn(w, 1, 1, 7);
    enterMenuLine(w.menuLines[0][1], 1, "Pompa Gecikme");
    chooseMenuParameterType(w, 1, 2, 0);
    chooseMenuParameterNo(w, 1, 2, 2);
    enterMenuLine(w.menuLines[0][2], 1, "Şişe Sayısı");
    chooseMenuParameterType(w, 1, 3, 2);
    // Switches on the password of the first menu level.
    togglePasswordActive(w.menuPasswords[0], 1);

    // SET menu: two entries and a note.
    w.setMenuEntries[0].setParameter(0);
    // The second SET entry gets parameter 34, level 1 and a Turkish text converted to CP1254, like
    // the other stored texts.
    w.setMenuEntries[1].setParameter(34);
    w.setMenuEntries[1].setLevel(1);
    w.setMenuEntries[1].setTextA(utf8ToCp1254("Şişe Sayısı"));
    w.setMenuNotes[0].setParameter(3);
    w.setMenuNotes[0].setDuration(12);
}

} // namespace

// Draws each window in Turkish, then in English, and finally the run-time screen window with a
// line being typed. Returns the number of images that could not be saved, so 0 means every file
// was written.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The output directory is the first argument if one is given, otherwise the current directory.
    // mkpath also creates any missing parent directories.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(dir);

    // The main window is created without its welcome step, and every form below gets it as parent.
    MainWindow w({}, MainWindow::Welcome::Skip);
    fillSample(w.document().work());
    const TableContext context = w.tableContext();

    int failures = 0;
    // The flag values match LanguageFlag: 1 gives the "tr" images and 0 the "en" images. Turkish
    // is drawn first.
    for (const auto &[flag, name] : {std::pair{1, "tr"}, std::pair{0, "en"}}) {
        // The flag is set before each form is built. Each form lives in its own block, so it is
        // destroyed before the next one opens.
        w.document().work().LanguageFlag = flag;
        {
            RunTimeScreenForm form(context, &w);
            form.show();
            form.setCurrentPage(3);
            // The current cell differs by language: row 0 in Turkish and row 1 in English, both in
            // the Line1 column.
            form.grid()->setCurrentIndex(form.model()->index(flag == 1 ? 0 : 1, RunTimeScreenForm::Line1));
            // A failed save turns !false into 1, which is added to the count.
            failures += !grabWindow(form, dir + QStringLiteral("/run-time-screens-%1.png").arg(QLatin1String(name)));
        }
        {
            MenuDesignerForm form(context, &w);
            form.show();
            form.setCurrentPage(0);
            form.grid()->setFocus();
            form.grid()->setCurrentIndex(form.model()->index(0, MenuDesignerForm::Parameter));
            failures += !grabWindow(form, dir + QStringLiteral("/menu-designer-%1.png").arg(QLatin1String(name)));
        }
        {
            MenuSetForm form(context, &w);
            form.show();
            form.grid()->setCurrentIndex(form.model()->index(1, MenuSetForm::TextA));
            failures += !grabWindow(form, dir + QStringLiteral("/set-menu-%1.png").arg(QLatin1String(name)));
        }
    }
    // The line being typed, with the degree note.
    w.document().work().LanguageFlag = 0;
    {
        RunTimeScreenForm form(context, &w);
        form.show();
        form.setCurrentPage(3);
        QTest::qWait(200);
        form.grid()->setCurrentIndex(form.model()->index(0, RunTimeScreenForm::Line1));
        // edit() opens the cell's editor. The focus widget is then expected to be the line edit;
        // if it is not, no keys are typed and the image shows the grid only.
        form.grid()->edit(form.model()->index(0, RunTimeScreenForm::Line1));
        QTest::qWait(100);
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
            // Selecting everything first makes the typed keys replace the stored line instead of
            // adding to it.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("Su 85\"C"));
        }
        failures += !grabWindow(form, dir + QStringLiteral("/run-time-screens-typing.png"));
    }
    // Takes the current work as the saved state, so the document no longer counts as modified
    // after the sample edits.
    w.document().retakeSavedState();
    return failures;
}
