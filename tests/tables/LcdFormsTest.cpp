// The LCD preview and the screen and menu windows, offscreen: what the
// preview draws, and each window driven as a user would.

#include "../editor/ModalWatchdog.h"
#include "TableDriver.h"

#include "model/ScreenRules.h"
#include "tables/LcdWidget.h"
#include "tables/MenuDesignerForm.h"
#include "tables/MenuSetForm.h"
#include "tables/ParameterWindows.h"
#include "tables/RunTimeScreenForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QRadioButton>
#include <QComboBox>
#include <QTest>

using namespace px3;
using namespace px3::testing;

namespace {

// Grabs the whole widget into an image and samples the point 3 px right and down from the top-left
// corner of one cell. The point is inside the cell, clear of its border. Positions run row by row,
// 16 to a row, so 16 + 11 is the twelfth cell of row 2.
QRgb pixelIn(LcdWidget &lcd, int position)
{
    return lcd.grab().toImage().pixel(lcd.cellRect(position).topLeft() + QPoint(3, 3));
}

} // namespace

// QTest::qExec runs each private slot below as a separate test, in the order declared.
class LcdFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void previewShowsTheDisplaysCharacters();
    void runTimeScreens();
    void runTimeScreenLineFollowsTyping();
    void runTimeScreenWelcomeTab();
    void runTimeScreenWindowLayout();
    void menuDesignerPasswords();
    void menuDesignerLineCommands();
    void menuDesignerPreview();
    void setMenu();
    void bothLanguages();
};

// Fills sub-screen 1 of screen 2, which is runTimeScreens[2][0] since the helpers count
// sub-screens from 1. It then checks the text, the marks and the pixels the preview draws for that
// sub-screen.
void LcdFormsTest::previewShowsTheDisplaysCharacters()
{
    auto w = std::make_unique<Work>();
    SubScreenRecord &s = w->runTimeScreens[2][0];
    enterScreenLine(s, 1, "İÜŞ çğı ö\"é\\");
    enterScreenLine(s, 2, "Sıcaklık");
    // Parameter type 16 at row 2, column 12 puts its field at cell 16 + 11. This is why the
    // expected row 2 has "###" from index 11, after "Sıcaklık" and three spaces.
    chooseScreenParameterType(*w, 2, 1, 16);
    chooseScreenRow(*w, 2, 1, 2);
    chooseScreenColumn(*w, 2, 1, 12);
    const LcdPreview p = subScreenPreview(*w, 2, 1);

    LcdWidget lcd;
    lcd.setRulers(true);
    // setContents reports whether anything differs from what is already shown, so the identical
    // second call returns false.
    QVERIFY(lcd.setContents(p.text, p.marked));
    QVERIFY(!lcd.setContents(p.text, p.marked)); // nothing changed
    // İ and Ü become the display's i and ü; the degree sign; é and \ it cannot show.
    QCOMPARE(lcd.rowText(1), QStringLiteral("iüŞ çğı ö° ¥    "));
    QCOMPARE(lcd.rowText(2), QStringLiteral("Sıcaklık   ###°C"));
    QVERIFY(lcd.isUnshown(10));
    QVERIFY(lcd.isUnshown(11));
    QVERIFY(!lcd.isUnshown(0) && !lcd.isUnshown(9) && !lcd.isUnshown(12));
    // Cell 16 + 11 is the first # of the parameter field; cell 16 + 10 is the space before it.
    QVERIFY(lcd.isPlaceholder(16 + 11) && !lcd.isPlaceholder(16 + 10));

    // The widget is never shown, so it is given its hinted size before grab() renders it. This
    // gives the cells real pixels to sample.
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
    // Index 3 is the space between Ş and ç in row 1; replacing it must repaint exactly that one
    // cell.
    next[3] = 'X';
    QVERIFY(lcd.setContents(next, p.marked));
    QCOMPARE(lcd.cellRepaints() - before, 1);
}

namespace {

// Builds the window named by a menu item through createParameterWindow, with the editor's window
// as its parent. It returns the window as the requested form type, or null when it is some other
// type. In that case the local unique_ptr deletes it. On success the form is shown before it is
// returned.
template<typename Form>
std::unique_ptr<Form> open(Editor &e, const char *menuItem)
{
    std::unique_ptr<ParameterForm> window = createParameterWindow(menuItem, e.context(), e.window.get());
    auto *form = dynamic_cast<Form *>(window.get());
    if (!form)
        return nullptr;
    // Ownership passes from the base-class pointer to the typed one. Releasing first keeps the two
    // unique_ptrs from both deleting the same form.
    window.release();
    std::unique_ptr<Form> typed(form);
    typed->show();
    return typed;
}

// Shorthand for reading one 16-character row of a preview.
QString row(LcdWidget *lcd, int r)
{
    return lcd->rowText(r);
}

} // namespace

// Tab 0 is the welcome screen, and tab n is screen n (tab 5 reads "5"), 33 tabs in all. Grid rows
// count from 1 while runTimeScreens indexes from 0, so grid row 3 is runTimeScreens[5][2].
void LcdFormsTest::runTimeScreens()
{
    Editor e;
    auto form = open<RunTimeScreenForm>(e, "RunTimeScreenMenuItem");
    QVERIFY(form);
    QCOMPARE(form->tabs()->count(), 33);
    QCOMPARE(form->tabs()->tabText(0), QStringLiteral("Açılış Ekranı"));
    QCOMPARE(form->tabs()->tabText(5), QStringLiteral("5"));
    form->setCurrentPage(5);
    QCOMPARE(form->selectedScreenLabel()->text(), QStringLiteral("Ekran No: 5  -  Scr5"));
    QCOMPARE(cellText(*form, 1, RunTimeScreenForm::Active), QStringLiteral("Evet"));
    QVERIFY(cellRed(*form, 1, RunTimeScreenForm::Active));

    // Sub-screen 3 cannot join before 2; 2 then 3 do; 2 off takes 3 along.
    doubleClick(*form, 3, RunTimeScreenForm::Active);
    QCOMPARE(e.work().runTimeScreens[5][2].Active(), 0);
    doubleClick(*form, 2, RunTimeScreenForm::Active);
    doubleClick(*form, 3, RunTimeScreenForm::Active);
    QCOMPARE(e.work().runTimeScreens[5][2].Active(), 1);
    doubleClick(*form, 2, RunTimeScreenForm::Active);
    QCOMPARE(e.work().runTimeScreens[5][1].Active(), 0);
    QCOMPARE(e.work().runTimeScreens[5][2].Active(), 0);

    // The date at row 2: column 12 becomes 7 in the same step.
    QVERIFY(choose(*form, 1, RunTimeScreenForm::Parameter, 20));
    QCOMPARE(cellText(*form, 1, RunTimeScreenForm::ParamNo), QStringLiteral("---"));
    const int steps = e.stack().index();
    // Choice index 1 is row 2. The ten-character date "##/##/####" must start at column 7 to end
    // at column 16, so the column drops from 12 to 7. Both changes form a single undo step.
    QVERIFY(choose(*form, 1, RunTimeScreenForm::Row, 1));
    QCOMPARE(e.stack().index(), steps + 1);
    QCOMPARE(e.work().runTimeScreens[5][0].Column(), 7);
    QCOMPARE(cellText(*form, 1, RunTimeScreenForm::Col), QStringLiteral("7"));
    // Making a cell of grid row 1 current selects which sub-screen the preview draws.
    form->grid()->setCurrentIndex(cell(*form, 1, RunTimeScreenForm::Line1));
    QCOMPARE(row(form->preview(), 2), QStringLiteral("5. Scr##/##/####"));
    QVERIFY(form->preview()->isPlaceholder(16 + 6));
    // One undo restores both the row and the column. The five-character field "##/##" then sits at
    // columns 12 to 16 of row 1.
    e.stack().undo();
    QCOMPARE(e.work().runTimeScreens[5][0].Row(), 1);
    QCOMPARE(e.work().runTimeScreens[5][0].Column(), 12);
    QCOMPARE(row(form->preview(), 1), QStringLiteral("5. Ekran   ##/##"));

    // A duration outside 1..240 is refused with 87.
    {
        // The arranged answer lives only for this block, so it covers just the message raised
        // inside it.
        auto answer = answerMessageWithButton(true);
        QVERIFY(typeInto(*form, 1, RunTimeScreenForm::Duration, QStringLiteral("241")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, QString::fromStdString(messageText(87, Language::Turkish)));
    }
    // The refused value leaves the stored duration at its earlier 3.
    QCOMPARE(e.work().runTimeScreens[5][0].Duration(), 3);
    QVERIFY(typeInto(*form, 2, RunTimeScreenForm::Duration, QStringLiteral("4")));
    QCOMPARE(e.work().runTimeScreens[5][1].Duration(), 4);
    // This turns sub-screen 2 back on; it was switched off above. Sub-screen 3 stays off.
    doubleClick(*form, 2, RunTimeScreenForm::Active);
    // Total = loops × sum of active durations. At this point that is 10 × (3 + 4) = 70 s, shown as
    // 01:10.
    QCOMPARE(form->totalLabel(5)->text(), QStringLiteral("Toplam Süre: 01:10 dak:san"));

    // The loops box under the grid.
    auto *loops = form->grid(5)->parentWidget()->findChild<QLineEdit *>(QStringLiteral("LoopsMaskEdit"));
    QVERIFY(loops);
    loops->setFocus();
    loops->selectAll();
    QTest::keyClicks(loops, QStringLiteral("250"));
    QTest::keyClick(loops, Qt::Key_Return);
    QCOMPARE(e.work().runTimeScreens[5][0].NumberOfLoops(), 250);
    // With 250 loops: 250 × 7 = 1750 s = 29 min 10 s.
    QCOMPARE(form->totalLabel(5)->text(), QStringLiteral("Toplam Süre: 29:10 dak:san"));
}

// A typed double quote becomes ° at once in the cell editor and in the preview. The stored line
// changes only when Return commits the edit.
void LcdFormsTest::runTimeScreenLineFollowsTyping()
{
    Editor e;
    auto form = open<RunTimeScreenForm>(e, "RunTimeScreenMenuItem");
    QVERIFY(form);
    form->setCurrentPage(2);
    auto *edit = openEditor<QLineEdit>(*form, 1, RunTimeScreenForm::Line2, "TextEditor");
    QVERIFY(edit);
    QVERIFY(form->degreeNote()->isVisible());
    // The degree note appears while a line editor is open and is gone once the edit is committed.
    QCOMPARE(form->degreeNote()->text(), QString::fromStdString(messageText(188, Language::Turkish)));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Isi 25\"C"));
    // The box and the preview show the degree sign before anything is stored.
    QCOMPARE(edit->text(), QStringLiteral("Isi 25°C"));
    QCOMPARE(row(form->preview(), 2), QStringLiteral("Isi 25°C        "));
    QCOMPARE(e.work().runTimeScreens[2][0].Line2(), "2. Screen");
    QTest::keyClick(edit, Qt::Key_Return);
    // Gives pending events a chance to run before the stored line is checked.
    QCoreApplication::processEvents();
    // The stored line holds the single byte 0xB0 where the box shows °. The literal is split
    // because "\xB0C" would read C as part of the hex escape.
    QCOMPARE(e.work().runTimeScreens[2][0].Line2(), "Isi 25\xB0"
                                                     "C");
    QVERIFY(!form->degreeNote()->isVisible());
    // Turkish letters as the display shows them.
    QVERIFY(typeInto(*form, 1, RunTimeScreenForm::Line1, QStringLiteral("İş Ünitesi"), "TextEditor"));
    // Capital İ and Ü show as the display's i and ü, as in the first test; ş is kept. The row is
    // padded to 16.
    QCOMPARE(row(form->preview(), 1), QStringLiteral("iş ünitesi      "));
}

// LanguageFlag 0 gives English texts, as bothLanguages confirms.
void LcdFormsTest::runTimeScreenWelcomeTab()
{
    Editor e;
    e.work().LanguageFlag = 0;
    auto form = open<RunTimeScreenForm>(e, "RunTimeScreenMenuItem");
    QVERIFY(form);
    form->setCurrentPage(0);
    QCOMPARE(form->selectedScreenLabel()->text(), QStringLiteral("Welcome Screen"));
    QCOMPARE(form->previewLabel()->text(), QStringLiteral("Welcome Screen    -    1. Sub Screen"));
    // No parameter on the welcome screen; its duration can be edited.
    QVERIFY(!openEditor<QComboBox>(*form, 1, RunTimeScreenForm::Parameter, "ListEditor"));
    QVERIFY(typeInto(*form, 1, RunTimeScreenForm::Duration, QStringLiteral("5")));
    QCOMPARE(e.work().runTimeScreens[0][0].Duration(), 5);

    // The flashing on-time box sits on the welcome page. 25 is refused with message 95, and the
    // stored value stays 5.
    auto *flashOn = form->findChild<QLineEdit *>(QStringLiteral("FlashOnTimeMaskEdit"));
    QVERIFY(flashOn);
    {
        auto answer = answerMessageWithButton(true);
        flashOn->setFocus();
        flashOn->selectAll();
        QTest::keyClicks(flashOn, QStringLiteral("25"));
        QTest::keyClick(flashOn, Qt::Key_Return);
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, QString::fromStdString(messageText(95, Language::English)));
    }
    QCOMPARE(e.work().screenSettings.FlashOnTime(), 5);
    auto *io = form->findChild<QGroupBox *>(QStringLiteral("IOScreenBackLightRadioGroup"));
    QVERIFY(io);
    // Clicking option 2 stores 2, and one undo step brings back the previous 1.
    auto *aux = io->findChild<QRadioButton *>(QStringLiteral("IOScreenBackLightRadioGroup2"));
    QVERIFY(aux);
    aux->click();
    QCOMPARE(e.work().screenSettings.IOScreenBackLight(), 2);
    e.stack().undo();
    QCOMPARE(e.work().screenSettings.IOScreenBackLight(), 1);
}

void LcdFormsTest::runTimeScreenWindowLayout()
{
    Editor e;
    e.work().LanguageFlag = 0;
    auto form = open<RunTimeScreenForm>(e, "RunTimeScreenMenuItem");
    QVERIFY(form);
    // Geometry is only meaningful once the window is really exposed, so the test waits for that
    // before measuring.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // 33 tabs make no window wider than the screen: they scroll.
    const QRect screen = form->screen()->availableGeometry();
    QVERIFY(form->tabs()->width() < screen.width());
    // The priority arrow runs along the tabs, right above them.
    auto *priority = form->findChild<QLabel *>(QStringLiteral("PriorityLabel"));
    QVERIFY(priority && priority->isVisible());
    const int gap = form->tabs()->geometry().top() - priority->geometry().bottom();
    // QVERIFY2 prints the measured gap when the check fails.
    QVERIFY2(gap > 0 && gap < 20, qPrintable(QString::number(gap)));

    // The welcome tab: the range stands beside the flashing time it limits,
    // "LCD Backlight:" right above the backlight group, and a box is as wide
    // as what it takes.
    form->setCurrentPage(0);
    QCoreApplication::processEvents();
    // Finds the first visible label whose text equals the given message in English, or null if
    // there is none.
    const auto labelWith = [&](int message) -> QLabel * {
        const QString text = QString::fromStdString(messageText(message, Language::English));
        for (QLabel *label : form->findChildren<QLabel *>())
            if (label->isVisible() && label->text() == text)
                return label;
        return nullptr;
    };
    // Maps a widget's rectangle into form coordinates, so widgets with different parents can be
    // compared.
    const auto inForm = [&](const QWidget *w) { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()); };
    auto *flashOn = form->findChild<QLineEdit *>(QStringLiteral("FlashOnTimeMaskEdit"));
    auto *io = form->findChild<QGroupBox *>(QStringLiteral("IOScreenBackLightRadioGroup"));
    QLabel *range = labelWith(93);
    QLabel *backlight = labelWith(94);
    QVERIFY(flashOn && io && range && backlight);
    // The range label must be vertically centred within 4 px of the flash box and lie to its
    // right. The backlight label must be above the group by less than 30 px, and the box narrower
    // than 100 px.
    QVERIFY(qAbs(inForm(range).center().y() - inForm(flashOn).center().y()) < 4);
    QVERIFY(inForm(range).left() > inForm(flashOn).right());
    QVERIFY(inForm(backlight).bottom() < inForm(io).top());
    QVERIFY(inForm(io).top() - inForm(backlight).bottom() < 30);
    QVERIFY(flashOn->width() < 100);

    // Typing a line shows the degree note without moving "Done".
    form->setCurrentPage(1);
    QCoreApplication::processEvents();
    // The Done rectangle is recorded before the editor opens. Comparing it after the degree note
    // appears shows that the note does not shift it.
    const QRect done = inForm(form->doneButton());
    auto *edit = openEditor<QLineEdit>(*form, 1, RunTimeScreenForm::Line1, "TextEditor");
    QVERIFY(edit);
    QCoreApplication::processEvents();
    QVERIFY(form->degreeNote()->isVisible());
    QCOMPARE(inForm(form->doneButton()), done);
}

// Tab index 2 is Level 3, and passwordModel takes the level number, so 3 pairs with page 2.
void LcdFormsTest::menuDesignerPasswords()
{
    Editor e;
    e.work().LanguageFlag = 0;
    auto form = open<MenuDesignerForm>(e, "PX3MenuDesignerMenuItem");
    QVERIFY(form);
    QCOMPARE(form->tabs()->count(), 3);
    QCOMPARE(form->tabs()->tabText(2), QStringLiteral("Level 3"));
    form->setCurrentPage(2);
    ParameterTableModel *pw = form->passwordModel(3);
    // Level 3 keeps its password on.
    QVERIFY(!pw->setData(pw->index(0, int(MenuDesignerForm::PasswordColumn::Active)), {}));
    QCOMPARE(pw->index(0, int(MenuDesignerForm::PasswordColumn::Active)).data().toString(), QStringLiteral("Yes"));
    {
        auto answer = answerMessageWithButton(true);
        QVERIFY(!pw->setData(pw->index(0, int(MenuDesignerForm::PasswordColumn::Password)), QStringLiteral("c7a1")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, QString::fromStdString(messageText(202, Language::English)));
    }
    // After the refusal the level 3 password keeps "7596".
    QCOMPARE(e.work().menuPasswords[2].Password(), "7596");
    QVERIFY(pw->setData(pw->index(0, int(MenuDesignerForm::PasswordColumn::Password)), QStringLiteral("c8")));
    // Passwords are stored as four upper-case hex digits, so "c8" becomes "00C8".
    QCOMPARE(e.work().menuPasswords[2].Password(), "00C8");
    QVERIFY(pw->setData(pw->index(0, int(MenuDesignerForm::PasswordColumn::Col)), 14));
    // 14 is stored as 13. A four-character field from column 14 would end past column 16. The
    // preview shows "####" at columns 13 to 16, after "L3:" and nine spaces.
    QCOMPARE(e.work().menuPasswords[2].Column(), 13);
    QVERIFY(form->previewsPassword());
    QCOMPARE(row(form->preview(), 2), QStringLiteral("L3:         ####"));

    // Level 1's cells answer only once its password is on.
    form->setCurrentPage(0);
    ParameterTableModel *pw1 = form->passwordModel(1);
    // While level 1's password is off, its line reads "----" and Password edits are refused.
    // Toggling Active on lets "c7a1" through as "C7A1".
    QCOMPARE(pw1->index(0, int(MenuDesignerForm::PasswordColumn::Line1)).data().toString(), QStringLiteral("----"));
    QVERIFY(!pw1->setData(pw1->index(0, int(MenuDesignerForm::PasswordColumn::Password)), QStringLiteral("1234")));
    QVERIFY(pw1->setData(pw1->index(0, int(MenuDesignerForm::PasswordColumn::Active)), {}));
    QVERIFY(pw1->setData(pw1->index(0, int(MenuDesignerForm::PasswordColumn::Password)), QStringLiteral("c7a1")));
    QCOMPARE(e.work().menuPasswords[0].Password(), "C7A1");
    QCOMPARE(form->passwordGrid(1)->objectName(), QStringLiteral("PasswordStringGrid"));
}

void LcdFormsTest::menuDesignerLineCommands()
{
    Editor e;
    e.work().LanguageFlag = 0;
    auto form = open<MenuDesignerForm>(e, "PX3MenuDesignerMenuItem");
    QVERIFY(form);
    form->setCurrentPage(1);
    QCOMPARE(cellText(*form, 4, MenuDesignerForm::SeqNo), QStringLiteral("4 - End"));
    QVERIFY(cellRed(*form, 4, MenuDesignerForm::Comment));

    // A double click on the number opens the commands; Erase Last Line Mark on 3.
    doubleClick(*form, 3, MenuDesignerForm::SeqNo);
    QVERIFY(form->commandList()->isVisible());
    QVERIFY(!form->tabs()->isEnabled());
    // Row 4 of the command list is Erase Last Line Mark, per the comment above.
    form->commandList()->setCurrentRow(4);
    QTest::keyClick(form->commandList(), Qt::Key_Return);
    QVERIFY(!form->commandList()->isVisible());
    QVERIFY(form->tabs()->isEnabled());
    QCOMPARE(menuLength(e.work().menuLines[1]), 3);
    QCOMPARE(cellText(*form, 3, MenuDesignerForm::SeqNo), QStringLiteral("3"));
    QVERIFY(!cellRed(*form, 3, MenuDesignerForm::Line1));

    // Move line 1 to place 3 through the target list.
    QVERIFY(typeInto(*form, 1, MenuDesignerForm::Line1, QStringLiteral("first"), "TextEditor"));
    doubleClick(*form, 1, MenuDesignerForm::SeqNo);
    form->commandList()->setCurrentRow(2);
    QTest::keyClick(form->commandList(), Qt::Key_Return);
    QVERIFY(form->targetList()->isVisible());
    form->targetList()->setCurrentRow(2);
    QTest::keyClick(form->targetList(), Qt::Key_Return);
    QCOMPARE(e.work().menuLines[1][2].Line1(), "first");
    QCOMPARE(e.work().menuLines[1][0].Line1(), "  Parameter 2");

    // Delete asks first; No leaves the menu, Yes deletes.
    {
        // Answering No to message 112 leaves the lines untouched.
        auto answer = answerMessageWithButton(false);
        form->runLineCommand(MenuLineCommand::Delete, 1);
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, QString::fromStdString(messageText(112, Language::English)));
    }
    QCOMPARE(e.work().menuLines[1][0].Line1(), "  Parameter 2");
    {
        auto answer = answerMessageWithButton(true);
        form->runLineCommand(MenuLineCommand::Delete, 1);
        QTRY_VERIFY(answer->shown);
    }
    QCOMPARE(menuLength(e.work().menuLines[1]), 2);
    // After the delete, the last of the 32 lines (index 31) carries the end mark.
    QCOMPARE(e.work().menuLines[1][31].EndMark(), 1);
    // Line 32 takes no insertion.
    {
        auto answer = answerMessageWithButton(true);
        form->runLineCommand(MenuLineCommand::Insert, 32);
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, QString::fromStdString(messageText(111, Language::English)));
    }
    // Every command is one undo step.
    e.stack().undo();
    QCOMPARE(menuLength(e.work().menuLines[1]), 3);
    QCOMPARE(e.work().menuLines[1][0].Line1(), "  Parameter 2");
    QCOMPARE(cellText(*form, 3, MenuDesignerForm::SeqNo), QStringLiteral("3"));
}

void LcdFormsTest::menuDesignerPreview()
{
    Editor e;
    e.work().LanguageFlag = 0;
    e.work().analogComparators[2].setPresetLcdFormat(1);
    runMenuLineCommand(e.work().menuLines[0], MenuLineCommand::EraseLastMark, 2);
    auto form = open<MenuDesignerForm>(e, "PX3MenuDesignerMenuItem");
    QVERIFY(form);
    form->setCurrentPage(0);
    QVERIFY(choose(*form, 1, MenuDesignerForm::Parameter, 6));
    // ParamNo choice 2 shows as "3", the third comparator, whose preset format yields "###.#" in
    // the preview.
    QVERIFY(choose(*form, 1, MenuDesignerForm::ParamNo, 2));
    QCOMPARE(cellText(*form, 1, MenuDesignerForm::ParamNo), QStringLiteral("3"));
    QVERIFY(!form->previewsPassword());
    QCOMPARE(row(form->preview(), 2), QStringLiteral("L1   ###.#      "));
    QCOMPARE(form->previewLabel()->text(), QStringLiteral("Level 1"));
    QVERIFY(choose(*form, 2, MenuDesignerForm::Parameter, 9));
    QVERIFY(choose(*form, 2, MenuDesignerForm::ParamNo, 1));
    QCOMPARE(cellText(*form, 2, MenuDesignerForm::ParamNo), QStringLiteral("PTC2 Offset"));
    // An end-marked line previews nothing.
    form->grid()->setCurrentIndex(cell(*form, 5, MenuDesignerForm::Line1));
    QCOMPARE(row(form->preview(), 1), QString(16, u' '));
}

// Drives the set-menu window. Parameter choice 0 reads "T1.A" and Level choice 1 shows as "L2",
// which together give the preview "L2 T1.A:*****".
void LcdFormsTest::setMenu()
{
    Editor e;
    e.work().LanguageFlag = 0;
    auto form = open<MenuSetForm>(e, "LCDMenuDesignerMenuItem");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("LCD Settings"));
    QCOMPARE(cellText(*form, 1, MenuSetForm::TextA), QStringLiteral("---"));
    QVERIFY(choose(*form, 1, MenuSetForm::Parameter, 0));
    QVERIFY(choose(*form, 1, MenuSetForm::Level, 1));
    QVERIFY(choose(*form, 3, MenuSetForm::Parameter, 34));
    QCOMPARE(cellText(*form, 1, MenuSetForm::Parameter), QStringLiteral("T1.A"));
    form->grid()->setCurrentIndex(cell(*form, 1, MenuSetForm::TextB));
    QCOMPARE(row(form->preview(), 2), QStringLiteral("L2 T1.A:*****   "));
    // Making the TextB cell current previews the Language B text of entry 1.
    QCOMPARE(form->previewLabel()->text(), QStringLiteral("No 1: Language B"));

    // After Arrange in Order, row 3's C3 (choice 34) comes first and T1.A second.
    form->ArrangeInOrderButtonClick();
    QCOMPARE(cellText(*form, 1, MenuSetForm::Parameter), QStringLiteral("C3"));
    QCOMPARE(cellText(*form, 2, MenuSetForm::Parameter), QStringLiteral("T1.A"));
    // Entry 5 is changed directly in the model with parameter 1 and level 4, which makes the next
    // arrange fail. The error text is a fixed string, not a numbered message.
    e.work().setMenuEntries[5].setParameter(1);
    e.work().setMenuEntries[5].setLevel(4);
    {
        auto answer = answerMessageWithButton(true);
        form->ArrangeInOrderButtonClick();
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, QStringLiteral("Menu Items Arrange in Order Error..."));
    }
    form->grid()->setCurrentIndex(cell(*form, 2, MenuSetForm::TextA));
    // Deleting the current line (grid row 2, entry index 1) leaves its Parameter at -1.
    form->DeleteLineButtonClick();
    QCOMPARE(e.work().setMenuEntries[1].Parameter(), -1);

    // Notes: 12 s.
    ParameterTableModel *notes = form->notesModel();
    QVERIFY(notes->setData(notes->index(0, int(MenuSetForm::NoteColumn::Parameter)), 2));
    QVERIFY(notes->setData(notes->index(0, int(MenuSetForm::NoteColumn::Expires)), QStringLiteral("12")));
    // The expiry is typed as seconds and displayed with the "sec" suffix.
    QCOMPARE(notes->index(0, int(MenuSetForm::NoteColumn::Expires)).data().toString(), QStringLiteral("12sec"));

    // Level 2 refuses 0483 and takes the default.
    QLineEdit *p2 = form->passwordEdit(2);
    {
        auto answer = answerMessageWithButton(true);
        p2->setFocus();
        p2->selectAll();
        QTest::keyClicks(p2, QStringLiteral("0483"));
        QTest::keyClick(p2, Qt::Key_Return);
        QTRY_VERIFY(answer->shown);
        // "0483" is refused with message 38, and both the stored password and the box go back to
        // "7596".
        QCOMPARE(answer->text, QString::fromStdString(messageText(38, Language::English)));
    }
    QCOMPARE(e.work().setMenuPassword2.value(), "7596");
    QCOMPARE(p2->text(), QStringLiteral("7596"));
    // Password 1 is editable only while the code check box is on; clicking it sets setMenuCodeFlag
    // to 1.
    QVERIFY(!form->passwordEdit(1)->isEnabled());
    form->codeCheckBox()->click();
    QCOMPARE(e.work().setMenuCodeFlag, 1);
    QVERIFY(form->passwordEdit(1)->isEnabled());
    // A prompt line previews what is typed into it.
    QTest::keyClicks(form->messageLineEdit(true), QStringLiteral("X"));
    QCOMPARE(row(form->preview(), 1), QStringLiteral("    Password:X  "));
    QCOMPARE(row(form->preview(), 2), QStringLiteral("     ****       "));
}

// Each language gets a fresh Editor. Each form is destroyed before the next one opens.
void LcdFormsTest::bothLanguages()
{
    for (const int flag : {0, 1}) {
        Editor e;
        e.work().LanguageFlag = flag;
        // Flag 0 gives English and flag 1 gives Turkish.
        const bool en = flag == 0;
        auto screens = open<RunTimeScreenForm>(e, "RunTimeScreenMenuItem");
        QVERIFY(screens);
        QCOMPARE(screens->windowTitle(), QString::fromStdString(messageText(86, e.work().language())));
        QCOMPARE(screens->model()->headerData(RunTimeScreenForm::BackLight, Qt::Horizontal).toString(),
                 en ? QStringLiteral("B/Light") : QStringLiteral("Işık"));
        screens->setCurrentPage(1);
        QCOMPARE(cellText(*screens, 1, RunTimeScreenForm::Duration), en ? QStringLiteral("3 sec.") : QStringLiteral("3 san."));
        screens.reset();
        auto menus = open<MenuDesignerForm>(e, "PX3MenuDesignerMenuItem");
        QVERIFY(menus);
        QCOMPARE(menus->tabs()->tabText(0), en ? QStringLiteral("Level 1") : QStringLiteral("1.Seviye"));
        QCOMPARE(cellText(*menus, 1, MenuDesignerForm::SeqNo), en ? QStringLiteral("1 - End") : QStringLiteral("1 - Son"));
        menus.reset();
        auto set = open<MenuSetForm>(e, "LCDMenuDesignerMenuItem");
        QVERIFY(set);
        QCOMPARE(set->model()->headerData(MenuSetForm::TextA, Qt::Horizontal).toString(),
                 en ? QStringLiteral("Language A") : QStringLiteral("Dil A"));
    }
}

// main builds the application itself so that a ModalWatchdog lives for the whole run. The exit
// code is 1 if any test fails or the watchdog reports that it fired.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Closing the last test window must not make the application quit while later tests still run.
    app.setQuitOnLastWindowClosed(false);
    ModalWatchdog watchdog;
    LcdFormsTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    return failures == 0 && !watchdog.fired() ? 0 : 1;
}

#include "LcdFormsTest.moc"
