// Recovery copies of unsaved work. In process: the copy is written beside the
// settings and never over the user's file, goes when the work is saved,
// discarded by New or closed, is not offered while its editor runs, and a
// copy left behind is offered, declined or restored. Across processes: the
// editor is started as the program starts it, edited, killed with SIGKILL,
// started again and the restored work compared with what was edited.

#include "DialogDriver.h"

#include "editor/LadderInformationForm.h"
#include "editor/LadderModel.h"
#include "editor/MainWindow.h"
#include "editor/UserSettings.h"
#include "editor/WorkEditCommand.h"
#include "editor/WorkRecovery.h"
#include "storage/Document.h"
#include "storage/RecoveryCopy.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

using namespace px3;
using namespace px3::testing;

namespace {

const QString CopyPattern = QStringLiteral("*.px3recovery");

std::unique_ptr<QSettings> settingsIn(const QString &dir, int intervalSeconds = 1)
{
    auto s = std::make_unique<QSettings>(QDir(dir).filePath(QStringLiteral("px3-editor.ini")), QSettings::IniFormat);
    s->setValue(QStringLiteral("recovery/intervalSeconds"), intervalSeconds);
    s->sync();
    return s;
}

QAction *action(const MainWindow &w, const char *name) { return w.findChild<QAction *>(QString::fromLatin1(name)); }

QStringList copiesIn(const QString &folder) { return QDir(folder).entryList({CopyPattern}, QDir::Files); }

// The edits both sides of the crash test agree on: a menu command and two
// steps as the grid and the timer window make them.
void makeEdits(MainWindow &w)
{
    w.findChild<QAction *>(QStringLiteral("EnglishMenuItem"))->trigger();
    WorkEditCommand::run(w.undoStack(), w.document(), QStringLiteral("contact"), [](Work &k) {
        k.ladder.SetContact(3, 9, Kind::Aux, 7);
        k.ladder.SetCoil(9, Kind::DQ, 4);
    });
    WorkEditCommand::run(w.undoStack(), w.document(), QStringLiteral("timer"),
                         [](Work &k) { k.timers[2].setUnit(UnitTmrTick1); });
}

QByteArray imageOf(const Work &w)
{
    const auto image = savedStateImage(w);
    return QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size()));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::expected<RecoveredWork, std::string> decodeFile(const QString &path)
{
    const QByteArray bytes = readFile(path);
    const auto *data = reinterpret_cast<const Byte *>(bytes.constData());
    return decodeRecoveryCopy(std::span(data, std::size_t(bytes.size())));
}

void setContact(MainWindow &w, int number)
{
    WorkEditCommand::run(w.undoStack(), w.document(), QStringLiteral("contact"),
                         [number](Work &k) { k.ladder.SetContact(1, 1, Kind::DIn, number); });
}

// The editor as the program runs it, in a child process; `mode` is "edit"
// (edits, then waits to be killed) or "restore" (answers the recovery
// question Yes, reports the work, closes normally).
int runChild(const QString &mode, const QString &dir)
{
    MainWindow w({QCoreApplication::applicationFilePath()});
    showWithUserSettings(w);
    if (mode == QLatin1String("edit")) {
        // After the welcome sequence, as a user would start editing.
        QTimer::singleShot(2500, &w, [&w, dir] {
            makeEdits(w);
            writeFile(dir + QStringLiteral("/edited.bin"), imageOf(w.document().work()));
        });
        return QApplication::exec();
    }
    QString prompt;
    DriverHandle answer;
    QTimer::singleShot(1000, &w, [&] {
        answer = whenModal<LadderInformationForm>([&](LadderInformationForm *form) {
            prompt = form->messageLabel()->text();
            form->firstButton()->click();
        });
    });
    QTimer::singleShot(4000, &w, [&] {
        writeFile(dir + QStringLiteral("/restored.bin"), imageOf(w.document().work()));
        writeFile(dir + QStringLiteral("/prompt.txt"), prompt.toUtf8());
        writeFile(dir + QStringLiteral("/modified.txt"), w.document().modified() ? "1" : "0");
        // Closing normally: the exit question (message 20) answered Yes.
        answer = whenModal<LadderInformationForm>([](LadderInformationForm *form) { form->firstButton()->click(); });
        w.close();
    });
    return QApplication::exec();
}

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void copyIsKeptWhileUnsaved();
    void anOpenEditorIsNotClosed();
    void aFailedCopyIsToldOnce();
    void aRunningEditorsCopyIsNotOffered();
    void leftCopiesAreOffered();
    void restoredAfterSigkill();
};

void RecoveryTest::copyIsKeptWhileUnsaved()
{
    QTemporaryDir settings, works;
    const QString userFile = works.filePath(QStringLiteral("pump.ldr"));
    MainWindow w({}, MainWindow::Welcome::Skip);
    w.useSettings(settingsIn(settings.path()));
    const QString folder = w.userSettings()->recoveryFolder();
    QVERIFY(folder.startsWith(settings.path()));
    QVERIFY(w.saveAsPath(userFile));
    const QByteArray saved = readFile(userFile);
    QVERIFY(copiesIn(folder).isEmpty());

    // Unsaved: copied within the interval, beside the settings only, with
    // the file the work belongs to.
    setContact(w, 5);
    QTRY_COMPARE_WITH_TIMEOUT(copiesIn(folder).size(), 1, 5000);
    w.recovery()->waitForWrite();
    QCOMPARE(readFile(userFile), saved);
    auto copy = decodeFile(w.recovery()->copyPath());
    QVERIFY(copy.has_value());
    QCOMPARE(imageOf(*copy->work), imageOf(w.document().work()));
    QCOMPARE(QFile::decodeName(copy->fileName.c_str()), QFileInfo(userFile).absoluteFilePath());

    // A later edit reaches the copy at the next tick.
    setContact(w, 6);
    QTRY_VERIFY_WITH_TIMEOUT(decodeFile(w.recovery()->copyPath())
                                 && imageOf(*decodeFile(w.recovery()->copyPath())->work) == imageOf(w.document().work()),
                             5000);

    // Save, New after Yes, and a normal close each remove it.
    action(w, "FileSaveItem")->trigger();
    QVERIFY(copiesIn(folder).isEmpty());
    setContact(w, 7);
    QTRY_COMPARE_WITH_TIMEOUT(copiesIn(folder).size(), 1, 5000);
    {
        const auto yes = answerMessageWithButton(true);
        action(w, "FileNewItem")->trigger();
        QVERIFY(yes->shown);
    }
    QVERIFY(copiesIn(folder).isEmpty());
    setContact(w, 8);
    QTRY_COMPARE_WITH_TIMEOUT(copiesIn(folder).size(), 1, 5000);
    {
        const auto yes = answerMessageWithButton(true);
        QVERIFY(w.close());
        QVERIFY(yes->shown);
    }
    QVERIFY(copiesIn(folder).isEmpty());
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty()); // and its lock
}

void RecoveryTest::anOpenEditorIsNotClosed()
{
    QTemporaryDir settings;
    MainWindow w({}, MainWindow::Welcome::Skip);
    w.useSettings(settingsIn(settings.path()));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    setContact(w, 2);
    w.ladderGrid()->setCurrentCell({LadderModel::Comment, 3});
    w.ladderGrid()->openCommentEditor();
    const auto editor = [&w] {
        return qobject_cast<QLineEdit *>(w.ladderGrid()->indexWidget(w.ladderModel()->index(2, LadderModel::Comment)));
    };
    QVERIFY(editor());
    QTest::keyClicks(editor(), QStringLiteral("Pump"));
    // Ticks come and go: the typing goes on undisturbed and waits to be stored.
    QTest::qWait(2500);
    QVERIFY(editor());
    QCOMPARE(editor()->text(), QStringLiteral("Pump"));
    QVERIFY(copiesIn(w.userSettings()->recoveryFolder()).isEmpty());
    // Stored by the user: the copy follows with it.
    QTest::keyClick(editor(), Qt::Key_Return);
    QTRY_COMPARE(w.document().work().ladder.comment(3).text(), std::string("Pump"));
    QTRY_VERIFY_WITH_TIMEOUT(w.recovery()->hasCopy(), 5000);
    w.recovery()->waitForWrite();
    const auto copy = decodeFile(w.recovery()->copyPath());
    QVERIFY(copy.has_value());
    QCOMPARE(copy->work->ladder.comment(3).text(), std::string("Pump"));
    w.document().retakeSavedState();
}

void RecoveryTest::aFailedCopyIsToldOnce()
{
    QTemporaryDir settings;
    // A regular file where the folder should be: it cannot be made.
    const QString folder = settings.filePath(QStringLiteral("recovery"));
    QVERIFY(writeFile(folder, "in the way"));
    MainWindow w({}, MainWindow::Welcome::Skip);
    w.useSettings(settingsIn(settings.path()));
    w.findChild<QAction *>(QStringLiteral("EnglishMenuItem"))->trigger();
    QStringList told;
    connect(w.statusBar(), &QStatusBar::messageChanged, &w, [&told](const QString &m) {
        if (!m.isEmpty())
            told << m;
    });

    // Each tick fails again (an edit between them too); it is told once.
    setContact(w, 2);
    QTRY_VERIFY_WITH_TIMEOUT(w.recoveryCopyFailing(), 5000);
    QTest::qWait(1500);
    setContact(w, 3);
    QTest::qWait(1500);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].startsWith(QStringLiteral("Recovery copy could not be written: ")) && told[0].contains(folder),
             qPrintable(told[0]));
    QVERIFY(w.statusBar()->isVisible() || !w.isVisible());
    QCOMPARE(w.statusBar()->currentMessage(), told[0]);

    // Writable again: the next tick copies the unchanged work and the notice goes.
    QVERIFY(QFile::remove(folder));
    QTRY_VERIFY_WITH_TIMEOUT(!w.recoveryCopyFailing(), 5000);
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
    QCOMPARE(copiesIn(folder).size(), 1);

    // A folder turned read-only under a running editor (for root, which
    // writes there all the same, a folder in the copy's place): the write
    // itself fails, and having succeeded in between, it is told again.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
        QVERIFY(QFile::remove(w.recovery()->copyPath()));
        QVERIFY(QDir().mkdir(w.recovery()->copyPath()));
    }
    w.findChild<QAction *>(QStringLiteral("TurkishMenuItem"))->trigger();
    setContact(w, 4);
    QTRY_VERIFY_WITH_TIMEOUT(w.recoveryCopyFailing(), 5000);
    QTest::qWait(1500);
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[1].startsWith(QStringLiteral("Kurtarma kopyası yazılamadı: ")), qPrintable(told[1]));
    w.document().retakeSavedState();
}

void RecoveryTest::aRunningEditorsCopyIsNotOffered()
{
    QTemporaryDir settings;
    MainWindow first({}, MainWindow::Welcome::Skip);
    first.useSettings(settingsIn(settings.path()));
    setContact(first, 3);
    QTRY_COMPARE_WITH_TIMEOUT(copiesIn(first.userSettings()->recoveryFolder()).size(), 1, 5000);

    MainWindow second({}, MainWindow::Welcome::Skip);
    second.useSettings(settingsIn(settings.path()));
    const auto asked = answerMessageWithButton(true);
    QVERIFY(!second.offerRecovery());
    QTest::qWait(50);
    QVERIFY(!asked->shown);
    QVERIFY(QFile::exists(first.recovery()->copyPath()));
    first.document().retakeSavedState();
}

void RecoveryTest::leftCopiesAreOffered()
{
    Work edited;
    edited.LanguageFlag = 0;
    edited.ladder.SetCoil(4, Kind::Aux, 9);
    const auto bytes = encodeRecoveryCopy(edited, "/plant/mixer.ldr");
    const QByteArray good(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));

    struct Case
    {
        const char *what;
        QByteArray copy;
        bool answerYes;
        bool asked, restored;
    };
    const Case cases[] = {
        {"declined", good, false, true, false},
        {"restored", good, true, true, true},
        {"damaged", good.left(good.size() - 10), true, false, false},
    };
    for (const Case &c : cases) {
        QTemporaryDir settings;
        const QString folder = settings.filePath(QStringLiteral("recovery"));
        QVERIFY(QDir().mkpath(folder));
        // Left by an editor that is gone: no lock holds it.
        const QString left = folder + QStringLiteral("/0123456789abcdef.px3recovery");
        QVERIFY(writeFile(left, c.copy));

        MainWindow w({}, MainWindow::Welcome::Skip);
        w.useSettings(settingsIn(settings.path()));
        const auto answer = answerMessageWithButton(c.answerYes);
        QCOMPARE(w.offerRecovery(), c.restored);
        QCOMPARE(answer->shown, c.asked);
        QVERIFY2(!QFile::exists(left), c.what);
        if (c.asked) // asked in the language of new works: Turkish on a first start
            QVERIFY2(answer->text.contains(QStringLiteral("mixer.ldr")) && answer->text.contains(QStringLiteral("Geri yüklemek")),
                     qPrintable(answer->text));
        if (c.restored) {
            QCOMPARE(imageOf(w.document().work()), imageOf(edited));
            QVERIFY(w.document().modified());
            QCOMPARE(w.document().fileName(), std::filesystem::path("/plant/mixer.ldr"));
            QVERIFY(w.isWindowModified());
            QCOMPARE(w.findChild<QAction *>(QStringLiteral("FileNewItem"))->text(), QStringLiteral("&New"));
            // Its own copy replaces the one it came from.
            w.recovery()->waitForWrite();
            QCOMPARE(copiesIn(folder), QStringList{QFileInfo(w.recovery()->copyPath()).fileName()});
            w.document().retakeSavedState();
        } else {
            QVERIFY(!w.document().modified());
        }
    }
}

void RecoveryTest::restoredAfterSigkill()
{
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/px3")));
    settingsIn(config + QStringLiteral("/px3"))->sync(); // a one-second interval
    const QString folder = config + QStringLiteral("/px3/recovery");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const auto start = [&](const QString &mode) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode, home.path()});
        return p;
    };

    auto editor = start(QStringLiteral("edit"));
    QVERIFY(editor->waitForStarted());
    const QString editedFile = home.filePath(QStringLiteral("edited.bin"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile(editedFile).size() > 0, 15000);
    const QByteArray edited = readFile(editedFile);
    // Killed once the copy holds every edit.
    QTRY_VERIFY_WITH_TIMEOUT(copiesIn(folder).size() == 1 && decodeFile(folder + u'/' + copiesIn(folder).front())
                                 && imageOf(*decodeFile(folder + u'/' + copiesIn(folder).front())->work) == edited,
                             15000);
    ::kill(pid_t(editor->processId()), SIGKILL);
    QVERIFY(editor->waitForFinished());
    QCOMPARE(editor->exitStatus(), QProcess::CrashExit);

    auto restorer = start(QStringLiteral("restore"));
    QVERIFY(restorer->waitForFinished(30000));
    QCOMPARE(restorer->exitStatus(), QProcess::NormalExit);
    QCOMPARE(restorer->exitCode(), 0);
    // Asked in the language chosen last, restored exactly, unsaved; the
    // normal close left nothing behind.
    const QString prompt = QString::fromUtf8(readFile(home.filePath(QStringLiteral("prompt.txt"))));
    QVERIFY2(prompt.contains(QStringLiteral("did not close normally")), qPrintable(prompt));
    QCOMPARE(readFile(home.filePath(QStringLiteral("restored.bin"))), edited);
    QCOMPARE(readFile(home.filePath(QStringLiteral("modified.txt"))), QByteArray("1"));
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
}

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--child") {
        QApplication app(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RecoveryTest.moc"
