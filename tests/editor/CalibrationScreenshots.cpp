// Renders the screenshots of the calibration window (a run against the
// virtual controller, in English and in Turkish) and of the 4-20 mA
// calculator (as it opens, and with a result out of range). Run it on an X
// server: xvfb-run -a px3_calibration_screenshots DIR

#include "ScreenshotKit.h"

#include "device/ServedEmulator.h"
#include "device/qt/QtSerialPort.h"
#include "editor/CalibrationForm.h"
#include "editor/ConversionForm.h"
#include "storage/FakeDialogs.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace px3;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = shots::outputFolder(argc, argv);

    ServedEmulator emulator;

    int failures = 0;
    for (const Language lang : {Language::English, Language::Turkish}) {
        QtSerialPort port;
        FakeDialogs dialogs;
        dialogs.lang = lang;
        CalibrationForm form(port, emulator.path(), dialogs);
        form.show();
        form.startButton()->click();
        form.relaysOnButton()->setChecked(true);
        form.clockOutButton()->click();
        form.tdb0Button()->click();
        form.frequencyEdit()->setText(QStringLiteral("3276700"));
        form.calibrateButton()->click();
        QTest::qWait(1000);
        const QString name = lang == Language::English ? QStringLiteral("en") : QStringLiteral("tr");
        failures += !form.grab().save(dir + QStringLiteral("/calibration-window-%1.png").arg(name));
        form.stopButton()->click();
    }
    emulator.stop();

    {
        ConversionForm form;
        form.show();
        QTest::qWait(300);
        failures += !form.grab().save(dir + QStringLiteral("/conversion-calculator.png"));
        form.setDigit(4, 1);
        form.setDigit(5, 0);
        form.setDigit(8, 2);
        form.setDigit(9, 0);
        QTest::qWait(300);
        failures += !form.grab().save(dir + QStringLiteral("/conversion-calculator-limit.png"));
    }
    return failures == 0 ? 0 : 1;
}
