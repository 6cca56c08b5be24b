// What the main window keeps in the user's settings (recent works, last
// folder, window size, the language of new works), a work dropped on the
// window, and the caption's "modified" mark. Every test reads and writes a
// settings file in its own temporary folder.

#include "DialogDriver.h"

#include "editor/MainWindow.h"
#include "editor/UserSettings.h"
#include "editor/WorkEditCommand.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace px3;
using namespace px3::testing;

namespace {

// A settings file of its own for each window of a test: one folder, so a
// second window reads what the first wrote.
struct TempSettings
{
    QTemporaryDir dir;
    std::unique_ptr<QSettings> open() const
    {
        return std::make_unique<QSettings>(dir.filePath(QStringLiteral("px3-editor.ini")), QSettings::IniFormat);
    }
};

QAction *action(const MainWindow &w, const QString &name) { return w.findChild<QAction *>(name); }

QStringList recentItemTexts(const MainWindow &w)
{
    QStringList texts;
    for (QAction *a : w.findChild<QMenu *>(QStringLiteral("RecentFilesMenu"))->actions())
        if (a->objectName().startsWith(QStringLiteral("RecentFileItem")))
            texts << a->text();
    return texts;
}

void setContact(MainWindow &w, int kindNumber)
{
    WorkEditCommand::run(w.undoStack(), w.document(), QStringLiteral("contact"),
                         [kindNumber](Work &work) { work.ladder.SetContact(1, 1, Kind::DIn, kindNumber); });
}

} // namespace

class UserStateTest : public QObject
{
    Q_OBJECT

private slots:
    void recentWorks();
    void languageOfNewWorks();
    void dropOpensOneWork();
    void windowSizeAndLastFolder();
    void modifiedMark();
};

void UserStateTest::recentWorks()
{
    TempSettings settings;
    QTemporaryDir works;
    MainWindow w({}, MainWindow::Welcome::Skip);
    w.useSettings(settings.open());
    QVERIFY(!w.findChild<QMenu *>(QStringLiteral("RecentFilesMenu"))->menuAction()->isEnabled());

    // Ten works saved: the eight newest are listed, newest first.
    for (int i = 0; i < 10; ++i)
        QVERIFY(w.saveAsPath(works.filePath(QStringLiteral("w%1.ldr").arg(i))));
    QStringList texts = recentItemTexts(w);
    QCOMPARE(texts.size(), UserSettings::RecentFileCount);
    QVERIFY(texts.front().startsWith(QStringLiteral("&1 w9.ldr")));
    QVERIFY(texts.back().startsWith(QStringLiteral("&8 w2.ldr")));

    // Opening one from the list puts it first; a file name with & shows as typed.
    action(w, QStringLiteral("RecentFileItem5"))->trigger(); // w5
    QCOMPARE(QFileInfo(QString::fromStdString(w.document().fileName().string())).fileName(), QStringLiteral("w5.ldr"));
    QVERIFY(recentItemTexts(w).front().startsWith(QStringLiteral("&1 w5.ldr")));
    QVERIFY(w.saveAsPath(works.filePath(QStringLiteral("a&b.ldr"))));
    QVERIFY(recentItemTexts(w).front().startsWith(QStringLiteral("&1 a&&b.ldr")));

    // With unsaved changes the list asks first (message 53); No keeps the work.
    setContact(w, 3);
    {
        const auto no = answerMessageWithButton(false);
        action(w, QStringLiteral("RecentFileItem2"))->trigger();
        QVERIFY(no->shown);
    }
    QVERIFY(w.document().modified());
    QVERIFY(w.document().fileName().string().ends_with("a&b.ldr"));

    // A work gone from its folder leaves the list when it cannot be opened.
    w.document().retakeSavedState();
    QVERIFY(QFile::remove(works.filePath(QStringLiteral("w5.ldr"))));
    {
        const auto ok = answerMessageWithButton(true);
        action(w, QStringLiteral("RecentFileItem2"))->trigger();
        QVERIFY(ok->shown);
    }
    texts = recentItemTexts(w);
    QVERIFY(!texts.join(u' ').contains(QStringLiteral("w5.ldr")));

    // The next run lists the same works.
    MainWindow next({}, MainWindow::Welcome::Skip);
    next.useSettings(settings.open());
    QCOMPARE(recentItemTexts(next), texts);
    action(next, QStringLiteral("ClearRecentItem"))->trigger();
    QVERIFY(recentItemTexts(next).isEmpty());
    QVERIFY(settings.open()->value(QStringLiteral("files/recent")).toStringList().isEmpty());
}

void UserStateTest::languageOfNewWorks()
{
    TempSettings settings;
    {
        // A first start is Turkish.
        MainWindow w({}, MainWindow::Welcome::Skip);
        w.useSettings(settings.open());
        QCOMPARE(w.document().language(), Language::Turkish);
        action(w, QStringLiteral("EnglishMenuItem"))->trigger();
        // New follows the last choice, and counts as unmodified.
        const auto yes = answerMessageWithButton(true); // message 52: the switch is unsaved
        action(w, QStringLiteral("FileNewItem"))->trigger();
        QVERIFY(yes->shown);
        QCOMPARE(w.document().language(), Language::English);
        QVERIFY(!w.document().modified());
        QCOMPARE(action(w, QStringLiteral("FileNewItem"))->text(), QStringLiteral("&New"));
    }
    MainWindow next({}, MainWindow::Welcome::Skip);
    next.useSettings(settings.open());
    QCOMPARE(next.document().language(), Language::English);
    QCOMPARE(action(next, QStringLiteral("FileOpenItem"))->text(), QStringLiteral("&Open"));
    QVERIFY(!next.document().modified());
}

void UserStateTest::dropOpensOneWork()
{
    QTemporaryDir works;
    const QString work = works.filePath(QStringLiteral("dropped.LDR"));
    const QString text = works.filePath(QStringLiteral("notes.txt"));
    {
        MainWindow source({}, MainWindow::Welcome::Skip);
        QVERIFY(source.saveAsPath(work));
    }
    QFile(text).open(QIODevice::WriteOnly);

    MainWindow w({}, MainWindow::Welcome::Skip);
    const auto drop = [&w](const QList<QUrl> &urls) {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &dropped);
        QTest::qWait(20);
        return true;
    };
    QVERIFY(!drop({QUrl::fromLocalFile(text)}));
    QVERIFY(!drop({QUrl::fromLocalFile(work), QUrl::fromLocalFile(work)}));
    QVERIFY(!drop({QUrl(QStringLiteral("https://example.com/a.ldr"))}));
    QVERIFY(w.document().fileName().empty());
    QVERIFY(drop({QUrl::fromLocalFile(work)}));
    QVERIFY(w.document().fileName().string().ends_with("dropped.LDR"));
}

void UserStateTest::windowSizeAndLastFolder()
{
    TempSettings settings;
    QTemporaryDir works;
    QVERIFY(QDir(works.path()).mkdir(QStringLiteral("plant")));
    const QString plant = QDir(works.filePath(QStringLiteral("plant"))).absolutePath();
    {
        MainWindow w({}, MainWindow::Welcome::Skip);
        w.useSettings(settings.open());
        w.show();
        w.resize(910, 640);
        QTest::qWait(20);
        // The first dialog is in the current folder; the user goes elsewhere.
        QString firstFolder;
        const auto driver = whenModal<QFileDialog>([&](QFileDialog *dialog) {
            firstFolder = dialog->directory().absolutePath();
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(plant + QStringLiteral("/p.ldr"));
            static_cast<QDialog *>(dialog)->accept();
        });
        action(w, QStringLiteral("FileSaveAsItem"))->trigger();
        QCOMPARE(firstFolder, QDir::currentPath());
        QVERIFY(QFile::exists(plant + QStringLiteral("/p.ldr")));
        QVERIFY(w.close());
    }
    MainWindow next({}, MainWindow::Welcome::Skip);
    next.useSettings(settings.open());
    next.show();
    QTest::qWait(20);
    QCOMPARE(next.size(), QSize(910, 640));
    QString folder;
    const auto driver = whenModal<QFileDialog>([&](QFileDialog *dialog) {
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    action(next, QStringLiteral("FileOpenItem"))->trigger();
    QCOMPARE(folder, plant);
}

void UserStateTest::modifiedMark()
{
    QTemporaryDir works;
    MainWindow w({}, MainWindow::Welcome::Skip);
    QVERIFY(w.windowTitle().endsWith(QStringLiteral("[*]")));
    QVERIFY(!w.isWindowModified());
    // An edit, its undo, a menu command, Save: the mark follows the work.
    setContact(w, 4);
    QVERIFY(w.isWindowModified());
    action(w, QStringLiteral("UndoMenuItem"))->trigger();
    QVERIFY(!w.isWindowModified());
    action(w, QStringLiteral("ElectricalModeMenuItem"))->trigger();
    QVERIFY(w.isWindowModified());
    QVERIFY(w.saveAsPath(works.filePath(QStringLiteral("m.ldr"))));
    QVERIFY(!w.isWindowModified());
}

int runUserStateTest(int argc, char **argv)
{
    UserStateTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "UserStateTest.moc"
