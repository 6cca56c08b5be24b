/*
 * Drives the editor's main window as a user would, through its menu actions, buttons, keys and
 * timer slots, and checks several things: captions in both languages, the modified flag, saving
 * and backups, the welcome sequence, the grid's geometry and contents, the warning panel, the
 * About box and the line comment editor. A question or modal dialog is answered by a helper from
 * DialogDriver that is set up before the action that opens it, and the object the helper returns
 * records what was shown. Saved files are read back through a separate Document built on
 * SilentDialogs, so no window is involved. The Typing fixture prepares a saved window with a
 * comment box open, and the typing and undo tests share it.
 */
#include "DialogDriver.h"

#include "editor/LadderModel.h"
#include "editor/DateTimeSettingsForm.h"
#include "editor/MainWindow.h"
#include "editor/WelcomeForm.h"
#include "model/Cp1254.h"
#include "tables/OpenEditors.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QAbstractButton>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace px3;
using namespace px3::testing;

namespace {

// Reads work files back without a screen; any question is answered No.
class SilentDialogs : public Dialogs
{
public:
    // Whatever message number and buttons are asked for, nothing is shown and 0 comes back.
    int ShowLadderMessageText(std::string_view, int, int, int) override { return 0; }
    // Reports English as the language, whatever the work holds.
    Language language() const override { return Language::English; }
};

// The caption a user sees on a menu, menu item or button of the window.
QString captionOf(const MainWindow &w, const char *name)
{
    const QString n = QString::fromLatin1(name);
    // Menus are tried first, then actions, then push buttons, and the first object with the name
    // wins; a name found nowhere yields a marker text, so a compare shows the name instead of a
    // null pointer.
    if (auto *menu = w.findChild<QMenu *>(n))
        return menu->title();
    if (auto *action = w.findChild<QAction *>(n))
        return action->text();
    if (auto *button = w.findChild<QPushButton *>(n))
        return button->text();
    return QStringLiteral("<missing %1>").arg(n);
}

// Null when the window has no action of that name.
QAction *action(const MainWindow &w, const char *name) { return w.findChild<QAction *>(QString::fromLatin1(name)); }

QString fromStd(const std::string &s) { return QString::fromStdString(s); }

// The caption as the title bar shows it: the "[*]" place holds the mark of a
// modified work.
QString captionShown(const QWidget &w)
{
    // For example, a title "X[*]" reads "X*" on a modified work and "X" otherwise.
    QString title = w.windowTitle();
    return title.replace(QStringLiteral("[*]"), w.isWindowModified() ? QStringLiteral("*") : QString());
}

void writeWork(const QString &path, bool withContact)
{
    SilentDialogs silent;
    Document doc(silent);
    if (withContact)
        doc.work().ladder.SetContact(1, 1, Kind::DIn, 5);
    QVERIFY(doc.saveAs(path.toStdString()).has_value());
}

} // namespace

// Each slot builds its own window on a new work; each _data slot feeds its slot one row at a time.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void languageSwitchRecaptions_data();
    void languageSwitchRecaptions();
    void newAsksAndReturnsToTurkish_data();
    void newAsksAndReturnsToTurkish();
    void closeWithUnsavedWork();
    void closeUnmodifiedAsksNothing();
    void saveTwiceKeepsOneBackup();
    void saveWithoutNameAsksForOne();
    void failedSaveShowsSystemError();
    void settingsMenusWriteTheWork_data();
    void settingsMenusWriteTheWork();
    void menuItems_data();
    void menuItems();
    void welcomeSequence_data();
    void welcomeSequence();
    void gridGeometry();
    void gridShowsTheWork();
    void warningPanelCyclesWords();
    void aboutFollowsLanguage_data();
    void aboutFollowsLanguage();
    void typedCommentIsData_data();
    void typedCommentIsData();
    void undoKeysBelongToTheTextBox();
    void leavingTheCommentBoxWarnsNothing_data();
    void leavingTheCommentBoxWarnsNothing();
    void restoredSizeIsSensible();
    void hiddenDateTimeSettings();
};

// Each row names an object and gives its caption in both languages; the ampersands are mnemonic
// marks and are compared as written.
void MainWindowTest::languageSwitchRecaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("turkish");

    QTest::newRow("File menu") << "FileMenu" << "&File" << "&Dosya";
    QTest::newRow("New") << "FileNewItem" << "&New" << "&Yeni Çalışma";
    QTest::newRow("Save As") << "FileSaveAsItem" << "Save &As" << "Yeni &İsimle Sakla";
    QTest::newRow("Find contact") << "FindContactItem" << "Search Contac&t   (F3 for next)"
                                  << "Konta&k Ara   (Sonraki için F3)";
    QTest::newRow("Parameters menu") << "ParametersMenu" << "&Settings" << "&Ayarlar";
    QTest::newRow("Counter comparators") << "CounterComparatorsMenuItem" << "C&ounter Comparators"
                                         << "Sayıcı &Karşılaştırıcıları";
    QTest::newRow("Ladder symbols") << "LadderModeMenuItem" << "&Ladder Symbols" << "\"&Ladder\" Sembolleri";
    QTest::newRow("View menu") << "ViewMenu" << "&View" << "&Göster";
    QTest::newRow("View LCD") << "ShowLCDMenuItem" << "LCD Module" << "LCD Modülü";
    QTest::newRow("Port submenu") << "PortMenuItem" << "&Select Communication Port" << "&Haberleşme Port'u Seç";
    QTest::newRow("Fast speed") << "FastSpeedMenuItem" << "&Fast" << "&Hızlı";
    QTest::newRow("Erase") << "EraseSoftwareMenuItem" << "&Erase Device (Previously Downloaded) Program"
                           << "&Cihazdaki (Önceden Yüklenmiş) Programı &Sil";
    QTest::newRow("Miscellaneous menu") << "MiscellaneousMenu" << "&Miscellaneous" << "Diğe&r";
    QTest::newRow("Editor button") << "EditorButton" << "Editor" << "Editör";
    QTest::newRow("Simulation button") << "SimulationButton" << "Simulation" << "Simülasyon";
}

// A new window starts in Turkish. Triggering English writes 0 to the work's language flag,
// recaptions the named object, moves the check mark and marks the work modified; triggering
// Turkish writes 1 and restores the caption.
void MainWindowTest::languageSwitchRecaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, english);
    QFETCH(QString, turkish);
    // captionOf takes a char pointer, which the byte array supplies.
    const QByteArray n = name.toLatin1();

    MainWindow w({}, MainWindow::Welcome::Skip);
    QCOMPARE(captionOf(w, n), turkish);
    QVERIFY(action(w, "TurkishMenuItem")->isChecked());

    action(w, "EnglishMenuItem")->trigger();
    QCOMPARE(w.document().work().LanguageFlag, 0);
    QCOMPARE(captionOf(w, n), english);
    QVERIFY(action(w, "EnglishMenuItem")->isChecked());
    QVERIFY(!action(w, "TurkishMenuItem")->isChecked());
    QVERIFY(w.document().modified());

    action(w, "TurkishMenuItem")->trigger();
    QCOMPARE(w.document().work().LanguageFlag, 1);
    QCOMPARE(captionOf(w, n), turkish);
}

void MainWindowTest::newAsksAndReturnsToTurkish_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes starts a new work") << true;
    QTest::newRow("No keeps the work") << false;
}

void MainWindowTest::newAsksAndReturnsToTurkish()
{
    QFETCH(bool, yes);

    MainWindow w({}, MainWindow::Welcome::Skip);
    // Only the language changes, yet that counts as a modification.
    action(w, "EnglishMenuItem")->trigger();

    // Set up before the trigger, since the question is modal and would otherwise block the test.
    const auto seen = answerMessageWithButton(yes);
    action(w, "FileNewItem")->trigger();

    QVERIFY(seen->shown);
    // Message 52 comes in English because the window was switched to English just before.
    QCOMPARE(seen->text, fromStd(messageText(52, Language::English)));
    QCOMPARE(seen->title, QStringLiteral("Warning"));
    QCOMPARE(seen->first, QStringLiteral("Yes"));
    QCOMPARE(seen->second, QStringLiteral("No"));
    if (yes) {
        // Yes replaces the work with a new one, which is Turkish again and unmodified, and the
        // captions follow it.
        QCOMPARE(w.document().work().LanguageFlag, 1);
        QCOMPARE(captionOf(w, "FileMenu"), QStringLiteral("&Dosya"));
        QCOMPARE(captionOf(w, "EditorButton"), QStringLiteral("Editör"));
        QVERIFY(!w.document().modified());
    } else {
        // No leaves the English work and its modified mark untouched.
        QCOMPARE(w.document().work().LanguageFlag, 0);
        QCOMPARE(captionOf(w, "FileMenu"), QStringLiteral("&File"));
        QVERIFY(w.document().modified());
    }
}

void MainWindowTest::closeWithUnsavedWork()
{
    MainWindow w({}, MainWindow::Welcome::Skip);
    w.show();
    // Changed directly in the diagram; the document counts this as a modification although no menu
    // was used.
    w.document().work().ladder.SetContact(2, 7, Kind::Tmr, 3);

    // No is the default: Enter keeps the window and the work.
    {
        const auto seen = answerMessageWithKey(Qt::Key_Return);
        // close returns false when the question is refused.
        QVERIFY(!w.close());
        QVERIFY(seen->shown);
        // Message 20 is asked in Turkish, the language of a new work, under the Turkish warning
        // title.
        QCOMPARE(seen->text, fromStd(messageText(20, Language::Turkish)));
        QCOMPARE(seen->title, QStringLiteral("Uyarı"));
    }
    QVERIFY(w.isVisible());
    QVERIFY(w.document().modified());
    QCOMPARE(w.document().work().ladder.contact(2, 7), (ContactCell{Kind::Tmr, 3, 0}));

    // The Exit command takes the same way out.
    {
        const auto seen = answerMessageWithButton(false);
        // Exit asks the same question, and No leaves the window up.
        action(w, "FileExitItem")->trigger();
        QVERIFY(seen->shown);
        QVERIFY(w.isVisible());
    }
    {
        const auto seen = answerMessageWithButton(true);
        // Yes lets the close go on, and the window hides.
        QVERIFY(w.close());
        QVERIFY(seen->shown);
        QVERIFY(!w.isVisible());
    }
}

void MainWindowTest::closeUnmodifiedAsksNothing()
{
    MainWindow w({}, MainWindow::Welcome::Skip);
    w.show();
    action(w, "Com2MenuItem")->trigger();
    action(w, "Com1MenuItem")->trigger(); // back to the saved bytes

    const auto seen = answerMessageWithKey(Qt::Key_Escape); // only answers if something asks
    // Choosing COM2 and then COM1 again leaves the work equal to its saved state, so close goes
    // through and no question is shown.
    QVERIFY(w.close());
    QVERIFY(!seen->shown);
}

// The backup takes the file's name with "_backup_" before the extension.
void MainWindowTest::saveTwiceKeepsOneBackup()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a.ldr"));
    const QString backup = dir.filePath(QStringLiteral("a_backup_.ldr"));

    MainWindow w({}, MainWindow::Welcome::Skip);
    // saveAsPath writes with no dialog and names the work, so the title becomes the product name,
    // a dash and the file name, with no modified mark.
    QVERIFY(w.saveAsPath(a));
    QVERIFY(QFile::exists(a));
    QVERIFY(!QFile::exists(backup)); // Save As makes no backup
    QCOMPARE(captionShown(w), fromStd(std::string(ProductName)) + QStringLiteral(" - a.ldr"));
    QVERIFY(!w.document().modified());

    w.document().work().ladder.SetContact(1, 1, Kind::DIn, 5);
    QVERIFY(w.document().modified());
    // Save on a named work keeps the previous file as the backup before writing, so the backup
    // holds the empty cell and a.ldr holds DIn5, as the read-back below shows.
    action(w, "FileSaveItem")->trigger();
    QVERIFY(!w.document().modified());
    QVERIFY(QFile::exists(backup));

    // Fresh Documents read both files back, apart from the window.
    SilentDialogs silent;
    Document newest(silent);
    QCOMPARE(newest.OpenLadderFile(a.toStdString()), OpenOutcome::Loaded);
    QCOMPARE(newest.work().ladder.contact(1, 1), (ContactCell{Kind::DIn, 5, 0}));
    Document previous(silent);
    QCOMPARE(previous.OpenLadderFile(backup.toStdString()), OpenOutcome::Loaded);
    QVERIFY(previous.work().ladder.contact(1, 1).empty());
}

void MainWindowTest::saveWithoutNameAsksForOne()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The dialog starts in the current folder; the user only types a name.
    const QString previous = QDir::currentPath();
    // Set before the window is built; the previous folder is restored right after the save.
    QVERIFY(QDir::setCurrent(dir.path()));
    MainWindow w({}, MainWindow::Welcome::Skip);

    QStringList filters;
    QString suffix, folder;
    bool asked = false;
    // The callback runs when the file dialog comes up, inside the trigger below, and records what
    // the dialog offers.
    const auto driver = whenModal<QFileDialog>([&](QFileDialog *dialog) {
        asked = true;
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        folder = dialog->directory().absolutePath();
        // Typed into the name box, as a user would; selectFile does not
        // replace the text of a name box that has the focus.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(QStringLiteral("pump"));
        // Called through QDialog, the virtual accept still runs the file dialog's own version,
        // which takes the typed name.
        static_cast<QDialog *>(dialog)->accept(); // as the Save button would
    });
    action(w, "FileSaveItem")->trigger();
    QDir::setCurrent(previous);

    QVERIFY(asked);
    QCOMPARE(filters, QStringList{QStringLiteral("LADDER (*.ldr)")});
    // The default suffix is what turns the typed "pump" into pump.ldr.
    QCOMPARE(suffix, QStringLiteral("ldr"));
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("pump.ldr"))));
    QVERIFY(captionShown(w).endsWith(QStringLiteral(" - pump.ldr")));
}

void MainWindowTest::failedSaveShowsSystemError()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The subfolder does not exist, so writing the file fails with the system's own error text.
    const QString path = dir.filePath(QStringLiteral("missing/x.ldr"));
    MainWindow w({}, MainWindow::Welcome::Skip);
    w.document().work().ladder.SetCoil(1, Kind::DQ, 1);

    const auto seen = answerMessageWithKey(Qt::Key_Return);
    QVERIFY(!w.saveAsPath(path));
    QVERIFY(seen->shown);
    // The error box is in Turkish, the language of a new work, while the system text comes through
    // as the system gives it.
    QCOMPARE(seen->title, QStringLiteral("Hata"));
    QCOMPARE(seen->first, QStringLiteral("Tamam"));
    QVERIFY2(seen->text.contains(QStringLiteral("No such file or directory")), qPrintable(seen->text));
    QVERIFY(w.document().fileName().empty());
    QVERIFY(w.document().modified());
    // No file name yet, and still marked as modified.
    QCOMPARE(captionShown(w), fromStd(std::string(ProductName)) + QStringLiteral("*"));
}

// Each row triggers one item of an exclusive group and names the work field it writes and the
// value expected there: the COM number, 2 for normal speed, 1 for electrical symbols.
void MainWindowTest::settingsMenusWriteTheWork_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("siblings");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");

    const QStringList ports{"Com1MenuItem", "Com2MenuItem", "Com3MenuItem", "Com4MenuItem"};
    QTest::newRow("COM3") << "Com3MenuItem" << ports << "CommPort" << 3;
    QTest::newRow("COM4") << "Com4MenuItem" << ports << "CommPort" << 4;
    QTest::newRow("Normal speed") << "NormalSpeedMenuItem"
                                  << QStringList{"FastSpeedMenuItem", "NormalSpeedMenuItem"} << "CommSpeed" << 2;
    QTest::newRow("Electrical symbols") << "ElectricalModeMenuItem"
                                        << QStringList{"LadderModeMenuItem", "ElectricalModeMenuItem"}
                                        << "DiagramMode" << 1;
}

void MainWindowTest::settingsMenusWriteTheWork()
{
    QFETCH(QString, item);
    QFETCH(QStringList, siblings);
    QFETCH(QString, field);
    QFETCH(int, value);

    MainWindow w({}, MainWindow::Welcome::Skip);
    w.findChild<QAction *>(item)->trigger();
    const Work &work = w.document().work();
    // Maps the row's field name to the Work member it stands for.
    const int stored = field == QLatin1String("CommPort")    ? work.CommPort
                       : field == QLatin1String("CommSpeed") ? work.CommSpeed
                                                             : work.DiagramMode;
    QCOMPARE(stored, value);
    QVERIFY(w.document().modified());
    // Only the triggered item of its group stays checked.
    for (const QString &sibling : siblings)
        QCOMPARE(w.findChild<QAction *>(sibling)->isChecked(), sibling == item);

    // New puts every setting back to its default.
    const auto yes = answerMessageWithButton(true);
    action(w, "FileNewItem")->trigger();
    // The first item listed in each group is the default: COM1, fast speed, ladder symbols.
    QCOMPARE(w.findChild<QAction *>(siblings.first())->isChecked(), true);
    QCOMPARE(w.findChild<QAction *>(item)->isChecked(), false);
}

// An empty shortcut text gives an empty key sequence, so those rows also check that no shortcut is
// set.
void MainWindowTest::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("shortcut");

    QTest::newRow("New") << "FileNewItem" << true << true << "";
    QTest::newRow("Save") << "FileSaveItem" << true << true << "Ctrl+S";
    QTest::newRow("Save As Ver. 2.2") << "SaveAsV22Item" << true << true << "";
    QTest::newRow("Exit") << "FileExitItem" << true << true << "Ctrl+X";
    QTest::newRow("Print, later") << "PrintItem" << false << true << "";
    QTest::newRow("Find coil") << "FindCoilItem" << true << true << "";
    QTest::newRow("Counters") << "CountersMenuItem" << true << true << "Ctrl+C";
    QTest::newRow("Menu designer") << "PX3MenuDesignerMenuItem" << true << true << "Ctrl+D";
    QTest::newRow("Run time screens") << "RunTimeScreenMenuItem" << true << true << "Ctrl+R";
    // Hidden and disabled, yet still carrying Ctrl+B, which hiddenDateTimeSettings presses.
    QTest::newRow("Date/time, hidden") << "DateTimeSettingsMenuItem" << false << false << "Ctrl+B";
    QTest::newRow("LCD menu designer, hidden") << "LCDMenuDesignerMenuItem" << false << false << "";
    QTest::newRow("Electrical symbols") << "ElectricalModeMenuItem" << true << true << "Ctrl+Alt+C";
    QTest::newRow("Turkish") << "TurkishMenuItem" << true << true << "Ctrl+Alt+T";
    QTest::newRow("English") << "EnglishMenuItem" << true << true << "Ctrl+Alt+E";
    QTest::newRow("Download") << "DownloadMenuItem" << true << true << "";
    QTest::newRow("Erase") << "EraseSoftwareMenuItem" << true << true << "";
    QTest::newRow("Check device") << "CheckDeviceMenuItem" << true << true << "";
    QTest::newRow("Reset") << "ResetDeviceMenuItem" << true << true << "";
    QTest::newRow("Calibration") << "CalibrationMenuItem" << true << true << "";
    QTest::newRow("About") << "AboutMenuItem" << true << true << "";
    QTest::newRow("4-20 mA") << "_4_20mA_ConversionMenuItem" << true << true << "";
}

void MainWindowTest::menuItems()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(QString, shortcut);

    MainWindow w({}, MainWindow::Welcome::Skip);
    const QAction *item = w.findChild<QAction *>(name);
    QVERIFY(item);
    QCOMPARE(item->isEnabled(), enabled);
    QCOMPARE(item->isVisible(), visible);
    QCOMPARE(item->shortcut(), QKeySequence(shortcut));

    // Editing mode: the View menu and the Editor button wait for the simulation.
    QVERIFY(!w.findChild<QMenu *>(QStringLiteral("ViewMenu"))->menuAction()->isEnabled());
    QVERIFY(w.findChild<QMenu *>(QStringLiteral("FileMenu"))->menuAction()->isEnabled());
    QVERIFY(!w.findChild<QPushButton *>(QStringLiteral("EditorButton"))->isEnabled());
    QVERIFY(w.findChild<QPushButton *>(QStringLiteral("SimulationButton"))->isEnabled());
}

void MainWindowTest::welcomeSequence_data()
{
    QTest::addColumn<int>("argumentCount");
    QTest::addColumn<bool>("opens");

    QTest::newRow("one argument opens it") << 1 << true;
    QTest::newRow("two arguments open nothing") << 2 << false;
    QTest::newRow("no argument") << 0 << false;
}

// Timer3Timer is called by hand, one call per tick, so the sequence runs without waiting: tick 2
// shows the frameless 365×292 form, it stays up through tick 38, tick 39 hides it, tick 40 does
// nothing, and tick 41 opens the file if exactly one was named.
void MainWindowTest::welcomeSequence()
{
    QFETCH(int, argumentCount);
    QFETCH(bool, opens);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("w.ldr"));
    writeWork(file, true);
    // The first argument stands for the program name, so one file argument makes a list of two.
    QStringList arguments{QStringLiteral("px3-editor")};
    for (int i = 0; i < argumentCount; ++i)
        arguments << file;

    MainWindow w(arguments, MainWindow::Welcome::Skip);
    WelcomeForm *welcome = w.welcomeForm();
    QVERIFY(!welcome->isVisible());
    w.Timer3Timer();
    QVERIFY(!welcome->isVisible());
    w.Timer3Timer(); // second tick: up
    QVERIFY(welcome->isVisible());
    QCOMPARE(welcome->size(), QSize(365, 292));
    QVERIFY(welcome->windowFlags() & Qt::FramelessWindowHint);
    for (int tick = 3; tick <= 38; ++tick)
        w.Timer3Timer();
    QVERIFY(welcome->isVisible());
    w.Timer3Timer(); // countdown 1: down
    QVERIFY(!welcome->isVisible());
    w.Timer3Timer(); // countdown 0: nothing yet
    QVERIFY(w.document().fileName().empty());
    w.Timer3Timer(); // below 0: the file named on the command line
    QCOMPARE(!w.document().fileName().empty(), opens);
    QCOMPARE(w.document().work().ladder.contact(1, 1).kind, opens ? Kind::DIn : Kind::Empty);
    QCOMPARE(captionShown(w).endsWith(QStringLiteral(" - w.ldr")), opens);
    QVERIFY(!w.document().modified());
    // A 42nd tick must not show the form again.
    w.Timer3Timer(); // the sequence is over; nothing happens again
    QVERIFY(!welcome->isVisible());
}

void MainWindowTest::gridGeometry()
{
    MainWindow w({}, MainWindow::Welcome::Skip);
    w.resize(1280, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Timer4Timer fits the grid to the window; it is called by hand after the window is exposed.
    w.Timer4Timer();

    const QTableView *grid = w.ladderGrid();
    QCOMPARE(grid->pos(), QPoint(10, 28));
    QCOMPARE(grid->model()->rowCount(), 256);
    QCOMPARE(grid->model()->columnCount(), 13);
    // The twelve fixed columns alternate 30 and 100 pixels: 6 × 30 + 6 × 100 = 780.
    const int widths[] = {30, 100, 30, 100, 30, 100, 30, 100, 30, 100, 30, 100};
    int total = 0;
    for (int c = 0; c < 12; ++c) {
        QCOMPARE(grid->columnWidth(c), widths[c]);
        total += grid->columnWidth(c);
    }
    QCOMPARE(total, 780);
    QCOMPARE(grid->horizontalHeader()->height(), 30);
    QCOMPARE(grid->rowHeight(0), 60);
    QCOMPARE(grid->rowHeight(255), 60);
    QCOMPARE(grid->width(), w.centralWidget()->width() - 20);
    // The comment column takes the grid width less the 780 fixed pixels and 22 more.
    QCOMPARE(grid->columnWidth(LadderModel::Comment), grid->width() - 780 - 22);

    // Refitting follows the window.
    w.resize(1500, 900);
    // The widths are compared against the new size only after the next tick.
    w.Timer4Timer();
    QCOMPARE(grid->width(), w.centralWidget()->width() - 20);
    QCOMPARE(grid->columnWidth(LadderModel::Comment), grid->width() - 780 - 22);
}

void MainWindowTest::gridShowsTheWork()
{
    MainWindow w({}, MainWindow::Welcome::Skip);
    LadderDiagram &ladder = w.document().work().ladder;
    ladder.SetContact(1, 1, Kind::DIn, 5);
    ladder.SetContact(3, 2, Kind::Sys, 1);
    ladder.SetCoil(2, Kind::DQ, 3);
    ladder.comment(2).setText(utf8ToCp1254("Pompa çalışır"));

    const QAbstractItemModel *model = w.ladderGrid()->model();
    // Takes 1-based line numbers, as the diagram does; model rows start at 0.
    auto text = [model](int line, int column) { return model->index(line - 1, column).data().toString(); };
    QCOMPARE(text(1, LadderModel::LineNumber), QStringLiteral("1"));
    QCOMPARE(text(256, LadderModel::LineNumber), QStringLiteral("256"));
    // Cells show the labels that contactLabel and coilLabel produce, so a change to those
    // functions moves both sides of the compare.
    QCOMPARE(text(1, LadderModel::Contact1), fromStd(contactLabel(Kind::DIn, 5)));
    QCOMPARE(text(2, LadderModel::Contact3), fromStd(contactLabel(Kind::Sys, 1)));
    QCOMPARE(text(2, LadderModel::Coil), fromStd(coilLabel(Kind::DQ, 3)));
    // The comment, stored in the work's own code page, comes back as the Unicode text it was made
    // from.
    QCOMPARE(text(2, LadderModel::Comment), QStringLiteral("Pompa çalışır"));
    QCOMPARE(text(1, LadderModel::Contact2), QString());

    // An opened work replaces the one the grid was showing.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("g.ldr"));
    writeWork(file, false);
    // openPath loads with no dialog, and the grid shows the opened, empty work at once.
    w.openPath(file);
    QCOMPARE(text(1, LadderModel::Contact1), QString());
    QCOMPARE(text(2, LadderModel::Comment), QString());
}

void MainWindowTest::warningPanelCyclesWords()
{
    MainWindow w({}, MainWindow::Welcome::Skip);
    QLabel *panel = w.warningPanel();
    QVERIFY(panel->isHidden());
    // Switched to English first, so the words below are the English ones.
    action(w, "EnglishMenuItem")->trigger();
    w.showWarningPanel(true);
    QVERIFY(!panel->isHidden());
    QCOMPARE(panel->size(), QSize(81, 25));

    QStringList words{panel->text()};
    for (int i = 0; i < 4; ++i) {
        w.Timer2Timer();
        words << panel->text();
    }
    // The first word plus four ticks: four words, then back to the first.
    QCOMPARE(words, (QStringList{"Press", "to", "view", "Warnings!", "Press"}));

    w.Timer2Timer(); // "to"
    // The position survives the language switch: at the second word, Turkish shows its own second
    // word, and two ticks later its fourth.
    action(w, "TurkishMenuItem")->trigger();
    QCOMPARE(panel->text(), QStringLiteral("görmek"));
    w.Timer2Timer();
    w.Timer2Timer();
    QCOMPARE(panel->text(), QStringLiteral("tıklayın!"));

    w.showWarningPanel(false);
    QVERIFY(panel->isHidden());
}

void MainWindowTest::aboutFollowsLanguage_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ok");

    QTest::newRow("English") << true << "AboutBoxEn" << "About" << "OK";
    QTest::newRow("Turkish") << false << "AboutBoxTr" << "Hakkında" << "Tamam";
}

void MainWindowTest::aboutFollowsLanguage()
{
    QFETCH(bool, english);
    QFETCH(QString, objectName);
    QFETCH(QString, title);
    QFETCH(QString, ok);

    MainWindow w({}, MainWindow::Welcome::Skip);
    if (english)
        action(w, "EnglishMenuItem")->trigger();

    QString shownName, shownTitle, shownOk, product;
    // Records the dialog's name, title, OK caption and product label, then closes it with OK, or
    // rejects it if there is no OK button, so it never blocks.
    const auto driver = whenModal<QDialog>([&](QDialog *about) {
        shownName = about->objectName();
        shownTitle = about->windowTitle();
        auto *button = about->findChild<QPushButton *>(QStringLiteral("OKButton"));
        auto *name = about->findChild<QLabel *>(QStringLiteral("ProductName"));
        product = name ? name->text() : QString();
        shownOk = button ? button->text() : QString();
        if (button)
            button->click();
        else
            about->reject();
    });
    action(w, "AboutMenuItem")->trigger();

    QCOMPARE(shownName, objectName);
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownOk, ok);
    // The product label must carry this version text.
    QVERIFY(product.contains(QStringLiteral("V2.3 Rev.C")));
}

int runMainWindowTest(int argc, char **argv)
{
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"

namespace {

// A shown window on a saved, unmodified work whose line 1 has a comment made
// through the grid (one undo step), with "Pump on" typed into the open
// comment editor of line 3.
struct Typing
{
    Typing()
    {
        QVERIFY(dir.isValid());
        path = dir.filePath(QStringLiteral("w.ldr"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        LadderModel *model = w.ladderModel();
        model->setData(model->index(0, LadderModel::Comment), QStringLiteral("Start"));
        QVERIFY(w.saveAsPath(path));
        QVERIFY(!w.document().modified());
        // setCurrentCell takes the column first and then a 1-based line, so this is row 2 of the
        // model.
        w.ladderGrid()->setCurrentCell({LadderModel::Comment, 3});
        w.ladderGrid()->openCommentEditor();
        QVERIFY(editor());
        QTest::keyClicks(editor(), QStringLiteral("Pump on"));
    }
    QLineEdit *editor() const
    {
        // The box is the index widget on row 2's comment cell; null once the box is closed.
        return qobject_cast<QLineEdit *>(w.ladderGrid()->indexWidget(w.ladderModel()->index(2, LadderModel::Comment)));
    }
    // The text stored in the work for a 1-based line, not what the box shows.
    std::string comment(int line) { return w.document().work().ladder.comment(line).text(); }

    QTemporaryDir dir;
    QString path;
    // Declared after dir, so it is built after the folder exists and destroyed before the folder
    // is removed.
    MainWindow w{{}, MainWindow::Welcome::Skip};
};

} // namespace

// Each row is a command given while the box still holds typing, together with the message that
// command should ask, answered No.
void MainWindowTest::typedCommentIsData_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("message"); // asked before the command goes on, answered No; -1: none
    QTest::newRow("Undo") << "UndoMenuItem" << -1;
    QTest::newRow("Redo") << "RedoMenuItem" << -1;
    QTest::newRow("Language") << "EnglishMenuItem" << -1;
    QTest::newRow("Diagram mode") << "ElectricalModeMenuItem" << -1;
    QTest::newRow("Save") << "FileSaveItem" << -1;
    QTest::newRow("New") << "FileNewItem" << 52;
    QTest::newRow("Open") << "FileOpenItem" << 53;
    QTest::newRow("Exit") << "FileExitItem" << 20;
    QTest::newRow("Window closed") << "" << 20;
    QTest::newRow("Simulation") << "SimulationButton" << -1;
}

// Every command except Undo and Redo must first store the box's text in the work as one undo step,
// close the box and then go on.
void MainWindowTest::typedCommentIsData()
{
    QFETCH(QString, command);
    QFETCH(int, message);
    Typing t;
    // No to every question, so New, Open, Exit and closing stop after asking, and the window
    // stays.
    const auto seen = answerMessageWithButton(false);
    if (command.isEmpty())
        QVERIFY(!t.w.close());
    else if (command == QStringLiteral("SimulationButton"))
        t.w.findChild<QPushButton *>(command)->click();
    else
        action(t.w, command.toLatin1().constData())->trigger();

    // Undo and Redo go to the box itself, not to the work.
    const bool undo = command == QStringLiteral("UndoMenuItem") || command == QStringLiteral("RedoMenuItem");
    QCOMPARE(t.comment(1), std::string("Start")); // the diagram's own steps stay put
    if (undo) {
        // The box took it as its own: the typing is undone in the box, not stored yet.
        QVERIFY(t.editor());
        if (command == QStringLiteral("UndoMenuItem"))
            QVERIFY(t.editor()->text().size() < 7);
        else
            QCOMPARE(t.editor()->text(), QStringLiteral("Pump on"));
        QVERIFY(!t.w.document().modified());
        return;
    }
    QCOMPARE(t.comment(3), std::string("Pump on"));
    QVERIFY(!t.editor());
    QCOMPARE(t.w.ladderModel()->index(2, LadderModel::Comment).data().toString(), QStringLiteral("Pump on"));
    // Only New, Open, Exit and closing ask a question, and it is the Turkish text for the row's
    // number.
    QCOMPARE(seen->shown, message >= 0);
    if (message >= 0) {
        QCOMPARE(seen->text, fromStd(messageText(message, Language::Turkish)));
        QVERIFY(t.w.isVisible());
    }
    if (command == QStringLiteral("FileSaveItem")) {
        // Save stores the typing first, so the file read back holds it and the work is left
        // unmodified.
        QVERIFY(!t.w.document().modified());
        SilentDialogs silent;
        Document saved(silent);
        QCOMPARE(saved.OpenLadderFile(t.path.toStdString()), OpenOutcome::Loaded);
        QCOMPARE(saved.work().ladder.comment(3).text(), std::string("Pump on"));
    } else {
        QVERIFY(t.w.document().modified());
    }
    // One undo step took the typing; the next undo takes it back alone.
    if (command != QStringLiteral("SimulationButton")) {
        action(t.w, "UndoMenuItem")->trigger();
        QCOMPARE(t.comment(3), std::string());
        QCOMPARE(t.comment(1), std::string("Start"));
    }
}

void MainWindowTest::undoKeysBelongToTheTextBox()
{
    Typing t;
    // Alt+Backspace is Undo's shortcut; in the box it deletes the word before the cursor.
    QTest::keyClick(t.editor(), Qt::Key_Backspace, Qt::AltModifier);
    // Alt+Backspace removed the word "on" from "Pump on".
    QCOMPARE(t.editor()->text(), QStringLiteral("Pump "));
    QCOMPARE(t.comment(1), std::string("Start"));
    QTest::keyClicks(t.editor(), QStringLiteral("off"));
    // Leaving the box stores what it shows; Alt+Backspace on the grid is the work's Undo.
    QTest::keyClick(t.editor(), Qt::Key_Return);
    QCoreApplication::processEvents(); // Enter commits through a queued call
    QVERIFY(!t.editor());
    QCOMPARE(t.comment(3), std::string("Pump off"));
    t.w.ladderGrid()->setFocus();
    QTest::keyClick(t.w.ladderGrid(), Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(t.comment(3), std::string());
    QCOMPARE(t.comment(1), std::string("Start"));
}

namespace {

// Collects every warning or error message while the handler below is installed; cleared before
// each use.
QStringList g_warnings;

// Messages kept here make the test fail, and the whole list is printed.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The offscreen platform's own notes are no fault of the editor's.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("This plugin does not support")))
        g_warnings << message;
}

} // namespace

void MainWindowTest::leavingTheCommentBoxWarnsNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Return") << int(Qt::Key_Return) << "Pump on";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "Pump on";
    QTest::newRow("Tab") << int(Qt::Key_Tab) << "Pump on";
    // Escape drops the typing, so nothing is stored and the work stays unmodified.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "";
}

void MainWindowTest::leavingTheCommentBoxWarnsNothing()
{
    QFETCH(int, key);
    QFETCH(QString, stored);
    Typing t;
    // The box stores its text as one undo step, whose refresh of the grid
    // must leave closing the box to the delegate that is storing it.
    g_warnings.clear();
    // Installed after Typing, so only messages from leaving the box are counted; the guard puts
    // the old handler back if a check returns early.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    QTest::keyClick(t.editor(), Qt::Key(key));
    // Polls, since Enter commits through a queued call and the box may close after the key
    // returns.
    QTRY_VERIFY(!t.editor());
    // Lets any queued work after closing run while messages are still collected.
    QCoreApplication::processEvents();
    // Put back before the checks, so their own output goes to the usual handler.
    qInstallMessageHandler(previous);
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(u'\n')));
    QCOMPARE(t.comment(3), stored.toStdString());
    QCOMPARE(t.w.document().modified(), !stored.isEmpty());
    QVERIFY(!hasOpenEditor(&t.w) || key == Qt::Key_Tab); // Tab may open the next line's box
}

void MainWindowTest::restoredSizeIsSensible()
{
    // Nothing maximizes the window offscreen: it shows the size it restores to.
    MainWindow w({}, MainWindow::Welcome::Skip);
    w.showMaximized();
    // The window must be at least 1024×720, or the whole free screen area if that is smaller, and
    // never larger than that area.
    const QRect area = w.screen()->availableGeometry();
    QVERIFY2(w.width() >= std::min(area.width(), 1024) && w.height() >= std::min(area.height(), 720),
             qPrintable(QStringLiteral("%1x%2").arg(w.width()).arg(w.height())));
    QVERIFY2(w.width() <= area.width() && w.height() <= area.height(),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())
                            .arg(area.width()).arg(area.height())));
    // Wider than the 780 fixed pixels, so the comment column is left some width.
    QVERIFY(w.ladderGrid()->width() > 780);
}

// The hidden item still answers Ctrl+B. Round 1 finds the form on "GG - AA", clicks button 1 and
// accepts; round 2 finds "AA - GG" checked, so the choice was kept between openings.
void MainWindowTest::hiddenDateTimeSettings()
{
    MainWindow w({}, MainWindow::Welcome::Skip);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(!action(w, "DateTimeSettingsMenuItem")->isVisible());
    QStringList titles;
    for (int round = 0; round < 2; ++round) {
        // A new driver each round answers the form that the Ctrl+B below opens.
        const auto driver = whenModal<DateTimeSettingsForm>([&titles, round](DateTimeSettingsForm *form) {
            titles << form->windowTitle() << form->group(1)->checkedButton()->text();
            if (round == 0)
                form->group(1)->button(1)->click();
            form->accept();
        });
        // The shortcut only reaches an active window.
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    }
    // The choice lasts while the program runs; the work knows nothing of it.
    QCOMPARE(titles, QStringList({QStringLiteral("Tarih / Zaman Ayarları"), QStringLiteral("GG - AA"),
                                  QStringLiteral("Tarih / Zaman Ayarları"), QStringLiteral("AA - GG")}));
    // The choice is read from the form's class, not from the work.
    QCOMPARE(DateTimeSettingsForm::choices()[1], 1);
    QVERIFY(!w.document().modified());
}
