// The calibration window against the virtual controller of `px3 emulate`
// behind a real pseudo-terminal, the 4-20 mA calculator, and the menu items
// that open them; offscreen.

#include "ModalWatchdog.h"
#include "device/DeviceFixture.h"

#include "device/ServedEmulator.h"
#include "device/qt/QtSerialPort.h"
#include "editor/CalibrationForm.h"
#include "editor/ConversionForm.h"
#include "editor/DeviceCommands.h"
#include "editor/LadderInformationForm.h"
#include "editor/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace px3;

namespace {

// The text every reading label shows while no calibration runs. isIdle() and the tests compare
// labels with it.
const QString Idle = QStringLiteral("----");

// Every control that only a running calibration may use.
QList<QWidget *> runControls(CalibrationForm &f)
{
    QList<QWidget *> w = {f.stopButton(), f.loadDateTimeButton(), f.clockOutButton(), f.relaysOnButton()};
    // One nudge bar for each calibration input, indexed 0..CalibrationInputCount-1.
    for (int i = 0; i < CalibrationInputCount; ++i)
        w << f.nudgeBar(static_cast<CalibrationInput>(i));
    return w;
}

bool isIdle(CalibrationForm &f)
{
    // Idle requires all of these: Start and Done enabled, the tick timer stopped, no calibration
    // running, and the TDB0, Calibrate and TDB1 step buttons disabled.
    bool idle = f.startButton()->isEnabled() && f.doneButton()->isEnabled() && !f.timer1().isActive()
                && !f.calibrating() && !f.tdb0Button()->isEnabled() && !f.calibrateButton()->isEnabled()
                && !f.tdb1Button()->isEnabled();
    for (QWidget *w : runControls(f))
        idle = idle && !w->isEnabled();
    // Every raw channel label must show Idle as well.
    for (int ch = 0; ch < RawChannelCount; ++ch)
        idle = idle && f.channelLabel(ch)->text() == Idle;
    return idle;
}

// Message number n from msg() as a QString, for comparing with what FakeDialogs recorded.
QString en(int n) { return QString::fromStdString(msg(n)); }

// Texts of the dialogs FakeDialogs recorded, in the order they were shown.
QStringList shown(const FakeDialogs &d)
{
    QStringList texts;
    for (const auto &s : d.shown)
        texts << QString::fromStdString(s.text);
    return texts;
}

} // namespace

class CalibrationFormTest : public QObject
{
    Q_OBJECT

private slots:
    // One full run against a served emulator: start, live readings, nudges and the relay test,
    // clock out, the TDB steps, stop, and then a check of the controller's state. The steps must
    // keep this order, because each step button is enabled only after the previous step.
    void startReadingsNudgeClockAndStop()
    {
        ServedEmulator emulator;
        QtSerialPort port;
        FakeDialogs dialogs;
        CalibrationForm form(port, emulator.path(), dialogs);
        // A fixed clock, so the date and time loaded into the controller can be checked field by
        // field at the end.
        form.setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(8, 5, 9)); });
        form.show();
        QVERIFY(isIdle(form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Calibration"));
        QCOMPARE(form.tdb0Label()->text(), QStringLiteral("---"));

        form.startButton()->click();
        QVERIFY(form.calibrating());
        QVERIFY(port.isOpen());
        QCOMPARE(form.windowTitle(), QStringLiteral("Calibration - PX3-101-K"));
        QVERIFY(!form.startButton()->isEnabled());
        QVERIFY(!form.doneButton()->isEnabled());
        for (QWidget *w : runControls(form))
            QVERIFY(w->isEnabled());
        QVERIFY(!form.tdb0Button()->isEnabled());
        QVERIFY(form.timer1().isActive());
        // While calibrating, the form polls the controller every 300 ms.
        QCOMPARE(form.timer1().interval(), 300);

        // The readings arrive with the ticks and keep changing a little.
        QTRY_VERIFY(form.channelLabel(4)->text() != Idle);
        QVERIFY(form.valueLabel(CalibrationInput::Supply)->text().endsWith(QStringLiteral(" Volt")));
        QVERIFY(form.valueLabel(CalibrationInput::Ptc)->text().endsWith(QStringLiteral(" Ohm")));
        const QString supply = form.valueLabel(CalibrationInput::Supply)->text();
        // QTRY_ keeps the event loop running while it waits, so the form's timer goes on ticking
        // and fresh readings arrive.
        QTRY_VERIFY(form.valueLabel(CalibrationInput::Supply)->text() != supply);

        // The PTC bar pulled to 40: two increases, and the bar back at rest.
        form.nudgeBar(CalibrationInput::Ptc)->setValue(40);
        // The bar is back at NudgeRest as soon as setValue() returns. The nudges reach the
        // controller on later ticks, which is what the wait below covers.
        QCOMPARE(form.nudgeBar(CalibrationInput::Ptc)->value(), NudgeRest);
        form.nudgeBar(CalibrationInput::Supply)->setValue(70);
        form.relaysOnButton()->setChecked(true);
        // 700 ms spans two 300 ms ticks, leaving time for the nudges and the relay test to be
        // sent.
        QTest::qWait(700);

        form.clockOutButton()->click();
        QVERIFY(!form.clockOutButton()->isEnabled());
        QVERIFY(form.tdb0Button()->isEnabled());
        form.tdb0Button()->click();
        QCOMPARE(form.tdb0Label()->text(), QStringLiteral("128"));
        QVERIFY(!form.tdb0Button()->isEnabled());
        QVERIFY(form.calibrateButton()->isEnabled());
        // Out of range: the message, nothing sent, the step still to do.
        form.frequencyEdit()->setText(QStringLiteral("3269999"));
        form.calibrateButton()->click();
        QVERIFY(shown(dialogs).last().startsWith(QStringLiteral("Frekans Aralığı / Frequency Range: 3270000...3280000")));
        QVERIFY(form.calibrateButton()->isEnabled());
        // 3276700 lies inside the 3270000..3280000 range the message named, so this time the step
        // goes through and TDB1 opens.
        form.frequencyEdit()->setText(QStringLiteral("3276700"));
        form.calibrateButton()->click();
        QCOMPARE(form.tdb1aLabel()->text(), QStringLiteral("158"));
        QVERIFY(form.tdb1Button()->isEnabled());
        form.tdb1Button()->click();
        QCOMPARE(form.tdb1bLabel()->text(), QStringLiteral("158"));
        QVERIFY(!form.tdb1Button()->isEnabled() && !form.calibrateButton()->isEnabled());

        // Stop closes the port, resets the labels and shows message 195. That makes exactly two
        // dialogs for the run, counting the range message.
        form.stopButton()->click();
        QVERIFY(isIdle(form));
        QVERIFY(!port.isOpen());
        QCOMPARE(form.valueLabel(CalibrationInput::Ptc)->text(), Idle);
        QCOMPARE(form.tdb1bLabel()->text(), QStringLiteral("---"));
        QCOMPARE(shown(dialogs).last(), en(195));
        QCOMPARE(shown(dialogs).size(), 2);

        // stop() joins the serving thread before the controller is returned, so its state no
        // longer changes while it is being checked.
        const VirtualController &c = emulator.stop().controller();
        QCOMPARE(c.calibrationsSaved(), 1);
        QVERIFY(!c.calibrating());
        // The relay test ran while ON was chosen; the stop steps switch the relays off.
        QVERIFY(std::ranges::any_of(c.commands(), [](const PacketFields &f) {
            return f.code == CmdService && f.p1 == SvcCalibration && f.p2 == 3;
        }));
        QVERIFY(!c.relaysOn());
        QVERIFY(c.clockOutput());
        // 0x9E is 158, the value both TDB1 labels showed.
        QCOMPARE(int(c.clockTrim()), 0x9E);
        // The fixed clock's fields in year-to-second order, each two-digit value written as BCD.
        QCOMPARE(c.clockFields(), (std::array<Byte, 6>{0x26, 0x12, 0x13, 0x08, 0x05, 0x09}));
        QCOMPARE(c.clockSettings(), 2); // Clock Out, then TDB1
        // A default controller gives the starting values: over the run, parameter word 3 rose by 2
        // and word 0 by 1.
        const VirtualController fresh;
        QCOMPARE(c.parameterMemory()[3], std::uint16_t(fresh.parameterMemory()[3] + 2));
        QCOMPARE(c.parameterMemory()[0], std::uint16_t(fresh.parameterMemory()[0] + 1));
    }

    void firmwareTwoPointOneIsRefused()
    {
        // With this controller config, Start shows only message 63, the window stays idle, the
        // port stays closed and the controller never starts calibrating.
        ServedEmulator emulator(ControllerConfig{0x0142, 0x0201});
        QtSerialPort port;
        FakeDialogs dialogs;
        CalibrationForm form(port, emulator.path(), dialogs);
        form.show();
        form.startButton()->click();
        QCOMPARE(shown(dialogs), QStringList{en(63)});
        QVERIFY(isIdle(form));
        QVERIFY(!port.isOpen());
        QVERIFY(!emulator.stop().controller().calibrating());
    }

    void aControllerThatStopsAnsweringLeavesTheWindowIdle()
    {
        ServedEmulator emulator;
        QtSerialPort port;
        FakeDialogs dialogs;
        CalibrationForm form(port, emulator.path(), dialogs);
        form.show();
        form.startButton()->click();
        QTRY_VERIFY(form.channelLabel(0)->text() != Idle);
        // Stopping the emulator mid-run leaves the line silent. The form must give up by itself
        // within 20 s, show message 34 once and return to idle.
        emulator.stop(); // the line goes silent
        QTRY_VERIFY_WITH_TIMEOUT(!form.calibrating(), 20000);
        QCOMPARE(shown(dialogs), QStringList{en(34)});
        QVERIFY(isIdle(form));
        QVERIFY(!port.isOpen());
        QCOMPARE(form.valueLabel(CalibrationInput::Supply)->text(), Idle);
    }

    void doneClosesOnlyAnIdleWindow()
    {
        ServedEmulator emulator;
        QtSerialPort port;
        FakeDialogs dialogs;
        CalibrationForm form(port, emulator.path(), dialogs);
        form.show();
        form.startButton()->click();
        QVERIFY(form.calibrating());
        // reject() is what Escape and the close box call. It is ignored while calibrating; only
        // after Stop does Done hide the window.
        form.reject(); // Escape or the close box
        QVERIFY(form.isVisible());
        form.stopButton()->click();
        form.doneButton()->click();
        QVERIFY(!form.isVisible());
    }
};

class ConversionFormTest : public QObject
{
    Q_OBJECT

private slots:
    void readingValues()
    {
        ConversionForm form;
        form.show();
        QCOMPARE(form.timer1().interval(), 200);
        QCOMPARE(form.zeroVoltLabel()->text(), QStringLiteral("-250"));
        QCOMPARE(form.tenVoltLabel()->text(), QStringLiteral("518"));
        QVERIFY(form.zeroVoltLimitLabel()->isHidden() && form.tenVoltLimitLabel()->isHidden());
        QCOMPARE(form.digitLabel(4)->text(), QStringLiteral("-"));

        // 4 mA: 0; 20 mA: 1000. A digit's label follows at once, the results at the tick.
        form.setDigit(4, 1);
        form.setDigit(5, 0);
        form.setDigit(8, 2);
        form.setDigit(9, 0);
        QCOMPARE(form.digitLabel(4)->text(), QStringLiteral("0"));
        QCOMPARE(form.digitLabel(8)->text(), QStringLiteral("1"));
        QCOMPARE(form.tenVoltLabel()->text(), QStringLiteral("518"));
        // Results update only on the 200 ms tick. Calling the slot directly makes them update now,
        // while the digit labels had already changed.
        form.Timer1Timer();
        QCOMPARE(form.zeroVoltLabel()->text(), QStringLiteral("-250"));
        // The 10 V result 1031 is shown in red with its limit label visible, while -250 keeps its
        // normal style and its limit label stays hidden.
        QCOMPARE(form.tenVoltLabel()->text(), QStringLiteral("1031"));
        QVERIFY(form.tenVoltLabel()->styleSheet().contains(QStringLiteral("red")));
        QVERIFY(!form.tenVoltLimitLabel()->isHidden());
        QVERIFY(form.zeroVoltLimitLabel()->isHidden());
        QVERIFY(!form.zeroVoltLabel()->styleSheet().contains(QStringLiteral("red")));

        // The up arrow counts a digit up; a bar stops at its range.
        form.digitBar(1)->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(form.digitLabel(1)->text(), QStringLiteral("1"));
        form.digitBar(0)->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(form.digit(0), 5);
        form.digitBar(1)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(form.digit(1), 0);

        // Equal values at 4 and 20 mA: both results are that value.
        form.setDigit(8, 1);
        // Putting digit 8 back to 1 makes the 4 mA and 20 mA values equal. QTRY waits for the
        // running timer to tick.
        QTRY_COMPARE(form.tenVoltLabel()->text(), QStringLiteral("0"));
        QCOMPARE(form.zeroVoltLabel()->text(), QStringLiteral("0"));
        QVERIFY(form.tenVoltLimitLabel()->isHidden());
    }
};

class CalibrationMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No settings file of the user's own is read.
        QVERIFY(m_config.isValid());
        // Pointing the config home at a temporary directory keeps QSettings on files the test
        // controls. Unsetting both code variables leaves the settings file as the only source of
        // codes.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        qunsetenv("PX3_CALIBRATION_CODE1");
        qunsetenv("PX3_CALIBRATION_CODE2");
    }

    void withoutCodesTheItemSaysHowToSetThem()
    {
        // With no codes set anywhere, the item only explains how to set them, and the code asker
        // must never be called.
        MainWindow w({}, MainWindow::Welcome::Skip);
        QAction *item = w.findChild<QAction *>(QStringLiteral("CalibrationMenuItem"));
        QVERIFY(item && item->isEnabled());
        QVERIFY(w.findChild<QAction *>(QStringLiteral("_4_20mA_ConversionMenuItem"))->isEnabled());
        int asked = 0;
        w.deviceCommands()->setCodeAsker([&](int) { ++asked; return QString(); });
        const QString text = answerNextMessage([&] { item->trigger(); });
        QVERIFY(text.contains(QStringLiteral("PX3_CALIBRATION_CODE1")));
        QVERIFY(text.contains(DeviceCommands::settingsFile()));
        QCOMPARE(asked, 0);
    }

    void wrongCodesEndSilentlyAndTheSettingsFileIsRead()
    {
        {
            // The inner scope destroys QSettings, so both values are written out before
            // calibrationCodes() reads the file.
            QSettings settings(DeviceCommands::settingsFile(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("calibration/code1"), QStringLiteral("Ab3dE6g8"));
            settings.setValue(QStringLiteral("calibration/code2"), QStringLiteral("9Zy8Xw7V"));
        }
        const auto codes = DeviceCommands::calibrationCodes();
        QVERIFY(codes.has_value());
        QCOMPARE(QString::fromStdString(codes->second), QStringLiteral("9Zy8Xw7V"));

        MainWindow w({}, MainWindow::Welcome::Skip);
        QAction *item = w.findChild<QAction *>(QStringLiteral("CalibrationMenuItem"));
        // First case: the first code differs only in case, and the run stops after one question.
        // Second case: the first code is right and the second is one character short, so two
        // questions are asked. In both cases no modal window is left open.
        for (const QStringList &answers : {QStringList{QStringLiteral("ab3dE6g8")},
                                           QStringList{QStringLiteral("Ab3dE6g8"), QStringLiteral("9Zy8Xw7")}}) {
            QStringList left = answers;
            int asked = 0;
            w.deviceCommands()->setCodeAsker([&](int level) {
                ++asked;
                // level is 1-based. Levels beyond the given answers get an empty string.
                return level <= left.size() ? left[level - 1] : QString();
            });
            item->trigger();
            QCOMPARE(asked, answers.size());
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
        }

        // Both right: the window opens; Done closes it.
        w.deviceCommands()->setCodeAsker(
            [](int level) { return level == 1 ? QStringLiteral("Ab3dE6g8") : QStringLiteral("9Zy8Xw7V"); });
        bool opened = false;
        // The form is modal, so trigger() blocks. This single-shot fires inside the form's own
        // event loop, records that it opened and presses Done.
        QTimer::singleShot(100, [&] {
            if (auto *form = qobject_cast<CalibrationForm *>(QApplication::activeModalWidget())) {
                opened = true;
                form->doneButton()->click();
            }
        });
        item->trigger();
        QVERIFY(opened);
    }

private:
    // Runs `action`, answering the message it shows with OK; its text.
    static QString answerNextMessage(const std::function<void()> &action)
    {
        QString text;
        // action() blocks in the message's modal loop. This timer fires inside that loop, reads
        // the message label and presses the first button.
        QTimer::singleShot(100, [&] {
            if (auto *form = qobject_cast<LadderInformationForm *>(QApplication::activeModalWidget())) {
                text = form->messageLabel()->text();
                form->firstButton()->click();
            }
        });
        action();
        return text;
    }

    // A member, so the config directory stays valid for every slot of this test object.
    QTemporaryDir m_config;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // One QApplication serves all three test objects. Quitting on the last closed window is turned
    // off, so closing a form does not end the application between tests.
    app.setQuitOnLastWindowClosed(false);
    ModalWatchdog watchdog;
    int failures = 0;
    {
        ConversionFormTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        CalibrationMenuTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    {
        CalibrationFormTest t;
        failures += QTest::qExec(&t, argc, argv);
    }
    // The run fails when any slot failed or when the watchdog fired, even if every slot passed.
    return failures == 0 && !watchdog.fired() ? 0 : 1;
}

#include "CalibrationFormTest.moc"
