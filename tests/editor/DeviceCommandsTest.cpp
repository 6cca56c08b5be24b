// The editor's Data Transfer commands against the virtual controller behind a
// real pseudo-terminal, offscreen (the serial port itself is tested with the
// device suites).

#include "device/DeviceFixture.h"

#include "device/ServedEmulator.h"
#include "editor/DeviceCommands.h"
#include "editor/LadderInformationForm.h"
#include "editor/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <deque>
#include <thread>

using namespace px3;

namespace {

// Answers the messages of an operation in turn (true: the first button, Yes
// or OK) and records their texts. Operations may run for seconds before a
// message comes, so it keeps looking until all answers are given.
class Answers : public QObject
{
public:
    explicit Answers(std::deque<bool> answers) : m_answers(std::move(answers))
    {
        // A timer is polled rather than waiting for a signal because each message is modal and
        // runs its own event loop inside the triggered action, and this timer keeps firing within
        // that loop; every 20 ms is the delay before a shown message gets its answer.
        connect(&m_timer, &QTimer::timeout, this, &Answers::look);
        m_timer.start(20);
    }
    // Message label texts in the order they were answered, which the tests compare with the
    // expected message numbers.
    QStringList seen;

private:
    // Skips when there is no visible modal LadderInformationForm, when no answers are left, or
    // when the form is the one already answered. That last check stops one form from taking two
    // answers while it is still closing. Because m_last is a QPointer, it turns null once that
    // form is deleted, so a later form built at the same address still counts as new.
    void look()
    {
        auto *form = qobject_cast<LadderInformationForm *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible() || m_answers.empty() || form == m_last)
            return;
        m_last = form;
        seen << form->messageLabel()->text();
        // With {false, true}, the first message gets the second button (No) and the next message
        // gets the first button (Yes or OK).
        const bool first = m_answers.front();
        m_answers.pop_front();
        QTest::mouseClick(first ? form->firstButton() : form->secondButton(), Qt::LeftButton);
    }
    std::deque<bool> m_answers;
    QTimer m_timer;
    QPointer<LadderInformationForm> m_last;
};

// Text of message number n from msg, for comparing with label texts; the windows are switched to
// English before any message is shown.
QString en(int n) { return QString::fromStdString(msg(n)); }

// Finds an action by its object name; the result is null if there is none, so callers that
// dereference it assume it exists.
QAction *item(MainWindow &w, const char *name) { return w.findChild<QAction *>(QString::fromLatin1(name)); }

// Opens a main window on busyWork set to use COM1; PX3_COM1 maps that port to the given path, as
// the portPath check in the first test shows.
struct Window
{
    explicit Window(const QByteArray &port)
    {
        // The variable stays set for the rest of the process; each Window overwrites it with its
        // own path.
        qputenv("PX3_COM1", port);
        w.document().work() = std::move(*busyWork());
        w.document().work().CommPort = 1;
        // English, so labels and menu texts match en(n) and the English strings the tests expect.
        w.EnglishMenuItemClick();
    }
    MainWindow w{{}, MainWindow::Welcome::Skip};
};

} // namespace

class DeviceCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void portMenuShowsTheMappedPaths()
    {
        Window s("/dev/pts/px3-test");
        qputenv("PX3_COM2", "/dev/ttyPX3-second");
        // Rebuilds the menu texts, so the COM2 path just set in the environment appears in them.
        s.w.UpdateLanguage();
        QCOMPARE(item(s.w, "Com1MenuItem")->text(), QStringLiteral("COM&1  (/dev/pts/px3-test)"));
        QCOMPARE(item(s.w, "Com2MenuItem")->text(), QStringLiteral("COM&2  (/dev/ttyPX3-second)"));
        QCOMPARE(QString::fromStdString(s.w.deviceCommands()->portPath()), QStringLiteral("/dev/pts/px3-test"));
        s.w.PortItemClick(2);
        QCOMPARE(QString::fromStdString(s.w.deviceCommands()->portPath()), QStringLiteral("/dev/ttyPX3-second"));
        // Removes the COM2 mapping and rebuilds the menus, so later tests in the same process do
        // not see it.
        qunsetenv("PX3_COM2");
        s.w.UpdateLanguage();

        // A COM port with nothing behind it says so, in the work's language.
        const PortMap map = portMapFromEnvironment();
        // Only runs if some COM slot maps to no path. For example, an empty entry at index 2 gives
        // n = 3 and the action Com3MenuItem.
        const auto empty = std::find(map.begin(), map.end(), std::string());
        if (empty != map.end()) {
            const int n = int(empty - map.begin()) + 1;
            const QByteArray name = "Com" + QByteArray::number(n) + "MenuItem";
            QVERIFY(item(s.w, name.constData())->text().endsWith(QStringLiteral("  (none)")));
            s.w.TurkishMenuItemClick();
            QVERIFY(item(s.w, name.constData())->text().endsWith(QStringLiteral("  (yok)")));
        }
        // Covers both branches: this either switches to Turkish for the first time or keeps it,
        // before the compare item's Turkish text is checked.
        s.w.TurkishMenuItemClick();
        QCOMPARE(s.w.deviceCommands()->compareItem()->text(), QStringLiteral("Cihazla Karşılaştır"));
    }

    void readFromDeviceOpensWhatTheControllerHolds()
    {
        ServedEmulator emulator;
        Window s(QByteArray::fromStdString(emulator.path()));
        QAction *read = item(s.w, "ReadDeviceMenuItem");
        QVERIFY(read && read->isEnabled());
        QCOMPARE(read->text(), QStringLiteral("Read from Device"));
        QCOMPARE(s.w.deviceCommands()->readItem(), read);

        // A new controller holds nothing: refused, the work stays.
        s.w.document().retakeSavedState();
        {
            // Each Answers lives in its own scope, so its timer stops before the next step and
            // cannot answer messages meant for the next one.
            Answers ok({true});
            read->trigger();
            QCOMPARE(ok.seen.size(), 1);
            QVERIFY2(ok.seen.first().contains(QStringLiteral("blank or erased")), qPrintable(ok.seen.first()));
        }
        QVERIFY(!s.w.document().readFromDevice());
        // The refused read left busyWork's preset for timer 3 unchanged.
        QCOMPARE(s.w.document().work().timer(3).tA(), 1234);

        {
            Answers answers({false, true}); // no warnings review; OK to message 61
            item(s.w, "DownloadMenuItem")->trigger();
            QCOMPARE(answers.seen, QStringList({en(55), en(61)}));
        }
        // Images of the work as downloaded, kept so that a later read-back can be checked byte for
        // byte against them.
        const DeviceImages downloaded = *buildImages(s.w.document().work());

        // Unsaved changes: asked first, as Open asks; No keeps them.
        s.w.document().work().timer(3).setTA(4321);
        {
            // No to question 53 (unsaved changes) cancels the read, so the edited 4321 stays.
            Answers no({false});
            read->trigger();
            QCOMPARE(no.seen, QStringList({en(53)}));
        }
        QCOMPARE(s.w.document().work().timer(3).tA(), 4321);

        // Keeps the last progress text that was shown, so the device name in the final label can
        // be checked.
        QString label;
        connect(s.w.deviceCommands(), &DeviceCommands::progressReported, this,
                [&](int, const QString &text, bool visible) {
                    if (visible)
                        label = text;
                });
        {
            Answers yes({true});
            read->trigger();
            QCOMPARE(yes.seen, QStringList({en(53)}));
        }
        QCOMPARE(label, QStringLiteral("Reading from device : PX3-101-K"));
        const Work &back = s.w.document().work();
        // The unsaved 4321 has been replaced by the 1234 the controller holds.
        QCOMPARE(back.timers[2].tA(), 1234);
        const DeviceImages again = *buildImages(back);
        // Rebuilding images from the read-back work gives the same program and parameter images
        // that were downloaded.
        QVERIFY(again.program == downloaded.program);
        QVERIFY(again.parameter == downloaded.parameter);
        QVERIFY(s.w.document().readFromDevice());
        // The read-back work counts as modified and is tied to no file name.
        QVERIFY(s.w.document().modified());
        QVERIFY(s.w.document().fileName().empty());
        QCOMPARE(back.LanguageFlag, 0); // the editor's language kept
        // "[*]" is where the title bar shows the mark of unsaved changes.
        QCOMPARE(s.w.windowTitle(), QString::fromStdString(std::string(ProductName)) + " - [read from device][*]");
        QVERIFY(s.w.isWindowModified());
        s.w.TurkishMenuItemClick();
        QVERIFY(s.w.windowTitle().endsWith(QStringLiteral("[cihazdan okundu][*]")));
        QCOMPARE(read->text(), QStringLiteral("Cihazdan Oku"));
        // Marks the current state as saved, so destroying the window does not stop on an
        // unsaved-changes question.
        s.w.document().retakeSavedState();
    }

    void downloadRunsEndToEndWithProgress()
    {
        ServedEmulator emulator;
        Window s(QByteArray::fromStdString(emulator.path()));
        for (const char *name : {"DownloadMenuItem", "EraseSoftwareMenuItem", "CheckDeviceMenuItem",
                                 "ResetDeviceMenuItem", "CompareDeviceMenuItem"})
            QVERIFY2(item(s.w, name)->isEnabled(), name);

        QList<int> positions;
        QString label;
        // Starts true and is AND-ed on each visible report: one report with the menu bar or
        // central widget enabled, or the progress bar's parent hidden, makes it false.
        bool blockedWhileShown = true;
        connect(s.w.deviceCommands(), &DeviceCommands::progressReported, this,
                [&](int position, const QString &text, bool visible) {
                    if (!visible)
                        return;
                    positions << position;
                    label = text;
                    blockedWhileShown = blockedWhileShown && !s.w.menuBar()->isEnabled()
                                        && !s.w.centralWidget()->isEnabled()
                                        && !s.w.deviceCommands()->progressBar()->parentWidget()->isHidden();
                });
        // The work has warnings: question 55, answered No, then the result.
        Answers answers({false, true});
        item(s.w, "DownloadMenuItem")->trigger();

        QCOMPARE(answers.seen, QStringList({en(55), en(61)}));
        // More than ten reports, at least one above 0, shows the bar moved during the download.
        QVERIFY(positions.size() > 10);
        QVERIFY(*std::max_element(positions.begin(), positions.end()) > 0);
        QCOMPARE(label, en(44) + QStringLiteral("PX3-101-K"));
        QVERIFY(blockedWhileShown);
        // Once finished, the progress area is hidden again and input is enabled again.
        QVERIFY(s.w.deviceCommands()->progressBar()->parentWidget()->isHidden());
        QVERIFY(s.w.menuBar()->isEnabled());
        QVERIFY(s.w.centralWidget()->isEnabled());
        QVERIFY(!s.w.deviceCommands()->busy());
        // The warnings check found some: the panel blinks; the editor's menus are as before.
        QVERIFY(!s.w.warningPanel()->isHidden());
        QVERIFY(!s.w.findChild<QMenu *>(QStringLiteral("ViewMenu"))->menuAction()->isEnabled());
        QVERIFY(s.w.findChild<QMenu *>(QStringLiteral("FileMenu"))->menuAction()->isEnabled());

        // Compare with Device reads it back as it is, then finds a changed preset.
        {
            Answers ok({true});
            item(s.w, "CompareDeviceMenuItem")->trigger();
            QCOMPARE(ok.seen, QStringList({QStringLiteral("The device holds exactly this work.")}));
        }
        // A changed timer preset makes the compare report a difference, and its message names the
        // timer.
        s.w.document().work().timer(3).setTA(4321);
        {
            Answers ok({true});
            item(s.w, "CompareDeviceMenuItem")->trigger();
            QCOMPARE(ok.seen.size(), 1);
            QVERIFY2(ok.seen.first().contains(QStringLiteral("timer")), qPrintable(ok.seen.first()));
        }

        // Restores the preset so the work matches a fresh busyWork again.
        s.w.document().work().timer(3).setTA(1234);
        DeviceBench reference;
        reference.work = busyWork();
        // Stopping the emulator hands back the served instance, so its memories can be read after
        // the session.
        px3cli::PtyEmulator &served = emulator.stop();
        const DeviceImages images = reference.images();
        QVERIFY(served.controller().programMemory() == withHeader(images.program));
        // Parameter memory is compared from byte 5 onward only; the first five bytes are left out
        // of the match.
        QVERIFY(std::equal(images.parameter.begin() + 5, images.parameter.end(),
                           served.controller().parameterMemory().begin() + 5));
    }

    void eraseAnsweredNoSendsNothing()
    {
        ServedEmulator emulator;
        Window s(QByteArray::fromStdString(emulator.path()));
        Answers no({false});
        item(s.w, "EraseSoftwareMenuItem")->trigger();
        QCOMPARE(no.seen, QStringList({en(64)}));
        const px3cli::PtyEmulator &served = emulator.stop();
        // No to question 64 means nothing at all reached the controller.
        QCOMPARE(served.bytesReceived(), std::uint64_t(0));
        QVERIFY(s.w.menuBar()->isEnabled());
    }

    void identifyAndAPortThatCannotOpen()
    {
        {
            ServedEmulator emulator;
            Window s(QByteArray::fromStdString(emulator.path()));
            Answers ok({true});
            item(s.w, "CheckDeviceMenuItem")->trigger();
            QCOMPARE(ok.seen, QStringList({QStringLiteral("Device Type: PX3-101-K, Firmware Version: 2.3")}));
        }
        // Nothing behind COM1: the open fails with its message, and the
        // window is usable again afterwards.
        Window s("/dev/px3-no-such-port");
        // No to question 55, then OK to messages 33 and 34, which report the failed open.
        Answers ok({false, true, true});
        item(s.w, "DownloadMenuItem")->trigger();
        QCOMPARE(ok.seen, QStringList({en(55), en(33), en(34)}));
        QVERIFY(s.w.menuBar()->isEnabled());
        QVERIFY(s.w.deviceCommands()->progressBar()->parentWidget()->isHidden());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Closing a test's windows or messages must not quit the application while later tests still
    // need it.
    app.setQuitOnLastWindowClosed(false);
    int failures = 0;
    {
        DeviceCommandsTest t;
        // qExec returns the number of failed test functions; any failure makes the process exit
        // with 1.
        failures += QTest::qExec(&t, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}

#include "DeviceCommandsTest.moc"
