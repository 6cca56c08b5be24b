// The LCD preview and the screen and menu windows, offscreen: what the
// preview draws, and each window driven as a user would.

#include "../editor/ModalWatchdog.h"

#include "model/ScreenRules.h"
#include "tables/LcdWidget.h"

#include <QApplication>
#include <QImage>
#include <QTest>

using namespace px3;

namespace {

QRgb pixelIn(LcdWidget &lcd, int position)
{
    return lcd.grab().toImage().pixel(lcd.cellRect(position).topLeft() + QPoint(3, 3));
}

} // namespace

class LcdFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void previewShowsTheDisplaysCharacters();
};

void LcdFormsTest::previewShowsTheDisplaysCharacters()
{
    auto w = std::make_unique<Work>();
    SubScreenRecord &s = w->runTimeScreens[2][0];
    enterScreenLine(s, 1, "İÜŞ çğı ö\"é\\");
    enterScreenLine(s, 2, "Sıcaklık");
    chooseScreenParameterType(*w, 2, 1, 16);
    chooseScreenRow(*w, 2, 1, 2);
    chooseScreenColumn(*w, 2, 1, 12);
    const LcdPreview p = subScreenPreview(*w, 2, 1);

    LcdWidget lcd;
    lcd.setRulers(true);
    QVERIFY(lcd.setContents(p.text, p.marked));
    QVERIFY(!lcd.setContents(p.text, p.marked)); // nothing changed
    // İ and Ü become the display's i and ü; the degree sign; é and \ it cannot show.
    QCOMPARE(lcd.rowText(1), QStringLiteral("iüŞ çğı ö° ¥    "));
    QCOMPARE(lcd.rowText(2), QStringLiteral("Sıcaklık   ###°C"));
    QVERIFY(lcd.isUnshown(10));
    QVERIFY(lcd.isUnshown(11));
    QVERIFY(!lcd.isUnshown(0) && !lcd.isUnshown(9) && !lcd.isUnshown(12));
    QVERIFY(lcd.isPlaceholder(16 + 11) && !lcd.isPlaceholder(16 + 10));

    lcd.resize(lcd.sizeHint());
    QCOMPARE(pixelIn(lcd, 0), LcdWidget::DarkColor);
    QCOMPARE(pixelIn(lcd, 16 + 11), LcdWidget::PlaceholderColor);
    // The red corner of a character the display cannot show.
    QCOMPARE(lcd.grab().toImage().pixel(lcd.cellRect(10).topRight() + QPoint(-1, 1)), LcdWidget::UnshownColor);
    QCOMPARE(lcd.grab().toImage().pixel(lcd.cellRect(9).topRight() + QPoint(-1, 1)), LcdWidget::DarkColor);
    // The rulers push the cells right and down.
    QVERIFY(lcd.cellRect(0).left() > 10 && lcd.cellRect(0).top() > 10);

    // Only the cells that changed are repainted.
    const int before = lcd.cellRepaints();
    LcdBuffer next = p.text;
    next[3] = 'X';
    QVERIFY(lcd.setContents(next, p.marked));
    QCOMPARE(lcd.cellRepaints() - before, 1);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ModalWatchdog watchdog;
    LcdFormsTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    return failures == 0 && !watchdog.fired() ? 0 : 1;
}

#include "LcdFormsTest.moc"
