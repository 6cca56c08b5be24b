/*
 * Drives LadderInformationForm, the modal message box, through its answers, focus order, geometry,
 * captions and placement on screen. Tests that need the form shown modally register a callback
 * with whenModal before the blocking call. The callback presses a key, clicks or closes the form,
 * and records what it saw into locals captured by reference, which the test checks once the call
 * returns. The layout and captions tests call prepare directly and inspect the laid-out widgets
 * without a modal loop. The data rows pass raw integers for kinds, button masks and default
 * choices, and the captions rows show which value gives which buttons.
 */
#include "DialogDriver.h"

#include "editor/LadderInformationForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace px3;
using namespace px3::testing;

namespace {

// Words repeated until the text is at least `pixels` wide on one line in the label's font.
QString textOfWidth(const QFont &font, int pixels)
{
    const QFontMetrics metrics(font);
    QString text = QStringLiteral("Message");
    // Each pass appends one word and measures again, so the result is the first length that
    // reaches the width; when "Message" alone is already that wide, as for 20 pixels, it comes
    // back unchanged.
    while (metrics.horizontalAdvance(text) < pixels)
        text += QStringLiteral(" word");
    return text;
}

} // namespace

// Each private slot is one test case; a slot with a _data partner runs once for every row that
// partner adds.
class LadderInformationFormTest : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void defaultButtonLeadsFocusAndTabOrder_data();
    void defaultButtonLeadsFocusAndTabOrder();
    void layout_data();
    void layout();
    void captions_data();
    void captions();
    void centredOnScreen();
};

void LadderInformationFormTest::answers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");

    // The expected results follow one rule: the first button answers 1 and the second 0, and
    // Escape and the close box also give 0. The default choice decides which button Enter presses:
    // even values (0, 2) the first, odd values (1, 3) the second, so OK/Cancel with default 3
    // answers Cancel, 0.
    QTest::newRow("Yes/No, No default, Enter") << 3 << 1 << "Return" << 0;
    QTest::newRow("Yes/No, Yes default, Enter") << 3 << 0 << "Return" << 1;
    QTest::newRow("OK/Cancel, default 3, Enter") << 12 << 3 << "Return" << 0;
    QTest::newRow("OK/Cancel, default 2, Enter") << 12 << 2 << "Return" << 1;
    QTest::newRow("OK only, Enter") << 4 << 2 << "Return" << 1;
    QTest::newRow("Yes/No, Escape") << 3 << 0 << "Escape" << 0;
    QTest::newRow("OK only, close box") << 4 << 2 << "close" << 0;
    QTest::newRow("Yes/No, click Yes against No default") << 3 << 1 << "first" << 1;
    QTest::newRow("Yes/No, click No against Yes default") << 3 << 0 << "second" << 0;
}

void LadderInformationFormTest::answers()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QString, action);
    QFETCH(int, expected);

    bool answered = false;
    // The callback runs while ShowLadderMessageText below is blocked in the form's modal loop;
    // `answered` proves that it ran, and the returned driver is held until the test ends.
    const auto driver = whenModal<LadderInformationForm>([&](LadderInformationForm *form) {
        answered = true;
        // Keys go to the focused widget so that Enter reaches the focused default button; the form
        // itself gets them only when nothing has focus.
        if (action == QLatin1String("close"))
            form->close();
        else if (action == QLatin1String("first") || action == QLatin1String("second"))
            QTest::mouseClick(action == QLatin1String("first") ? form->firstButton() : form->secondButton(),
                              Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form,
                            action == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
    });

    GuiDialogs dialogs;
    // messageShown is checked before and after the call, so the call itself must set it.
    QVERIFY(!dialogs.messageShown());
    const int result = dialogs.ShowLadderMessageText("Continue?", MsgWarning, buttons, defaultButton);
    QVERIFY(answered);
    QCOMPARE(result, expected);
    QVERIFY(dialogs.messageShown());
}

void LadderInformationFormTest::defaultButtonLeadsFocusAndTabOrder_data()
{
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<bool>("firstLeads");

    // Even defaults put focus and the default flag on the first button and odd ones on the second,
    // the same rule the answers rows rely on.
    QTest::newRow("0") << 0 << true;
    QTest::newRow("1") << 1 << false;
    QTest::newRow("2") << 2 << true;
    QTest::newRow("3") << 3 << false;
}

void LadderInformationFormTest::defaultButtonLeadsFocusAndTabOrder()
{
    QFETCH(int, defaultButton);
    QFETCH(bool, firstLeads);

    QWidget *focusedFirst = nullptr;
    QWidget *focusedAfterTab = nullptr;
    QPushButton *leading = nullptr;
    QPushButton *following = nullptr;
    bool defaultsRight = false;
    const auto driver = whenModal<LadderInformationForm>([&](LadderInformationForm *form) {
        leading = firstLeads ? form->firstButton() : form->secondButton();
        following = firstLeads ? form->secondButton() : form->firstButton();
        defaultsRight = leading->isDefault() && !following->isDefault();
        // Focus is read before any key is sent, so it shows where the form put it when it was
        // shown.
        focusedFirst = QApplication::focusWidget();
        QTest::keyClick(focusedFirst ? focusedFirst : form, Qt::Key_Tab);
        focusedAfterTab = QApplication::focusWidget();
        // Enter now answers with the button the focus moved to.
        QTest::keyClick(focusedAfterTab ? focusedAfterTab : form, Qt::Key_Return);
    });

    LadderInformationForm form;
    const int result = form.showMessage(QStringLiteral("Proceed?"), MsgWarning, BtnYes | BtnNo, defaultButton,
                                        Language::English);
    QVERIFY(defaultsRight);
    QCOMPARE(focusedFirst, leading);
    QCOMPARE(focusedAfterTab, following);
    // Return was pressed on the button Tab reached, so the result is that button's answer: 0 for
    // the second, 1 for the first.
    QCOMPARE(result, firstLeads ? 0 : 1);
}

void LadderInformationFormTest::layout_data()
{
    QTest::addColumn<int>("naturalWidth");
    QTest::addColumn<int>("buttons");

    QTest::newRow("short, OK only") << 120 << 4;
    QTest::newRow("short, Yes/No") << 20 << 3;
    QTest::newRow("medium, Yes/No") << 300 << 3;
    QTest::newRow("800 px, OK only") << 800 << 4;
    QTest::newRow("2000 px, OK/Cancel") << 2000 << 12;
}

void LadderInformationFormTest::layout()
{
    QFETCH(int, naturalWidth);
    QFETCH(int, buttons);

    LadderInformationForm form;
    const QString text = textOfWidth(form.messageLabel()->font(), naturalWidth);
    // prepare lays out the form without a modal loop, so its geometry can be read at once.
    form.prepare(text, MsgInformation, buttons, 2, Language::English);

    const QLabel *label = form.messageLabel();
    const QPushButton *first = form.firstButton();
    const QPushButton *second = form.secondButton();
    // When wrapped, the label is 400 pixels wide and the form 480: the label's width plus 80,
    // taking in the 60 pixels to its left.
    const bool wraps = naturalWidth > LadderInformationForm::MaxLabelWidth;

    QCOMPARE(label->pos(), QPoint(60, 10));
    QCOMPARE(form.iconLabel()->geometry(), QRect(10, 10, 40, 40));
    QCOMPARE(label->wordWrap(), wraps);
    if (wraps) {
        QCOMPARE(label->width(), 400);
        QVERIFY(label->height() > 2 * label->fontMetrics().height());
        QCOMPARE(form.width(), 480);
    } else {
        QVERIFY(label->width() >= naturalWidth && label->width() <= 400);
    }

    // Buttons sit 20 pixels below the taller of the label and the 40-pixel icon; for example, a
    // 30-pixel label gives h = 40 and buttons at y = 60.
    const int h = std::max(label->height(), 40);
    QCOMPARE(first->y(), h + 20);
    QCOMPARE(second->y(), h + 20);
    QCOMPARE(first->size(), QSize(65, 23));
    QCOMPARE(form.height(), h + 23 + 65 - LadderInformationForm::FrameAllowance);

    const int w = form.width();
    if (buttons == 4) {
        QVERIFY(!first->isHidden());
        QVERIFY(second->isHidden());
        // A lone button is centred with integer halves: in a 480-pixel form it sits at 240 - 32 =
        // 208.
        QCOMPARE(first->x(), w / 2 - 65 / 2);
        QCOMPARE(w, label->width() + 80);
    } else if (label->width() + 80 < 65 + 65 + 35) {
        QCOMPARE(first->x(), 10);
        QCOMPARE(second->x(), 85);
        QCOMPARE(w, 165);
    } else {
        QCOMPARE(w, label->width() + 80);
        QCOMPARE(first->x(), w / 2 - 65 - 5);
        QCOMPARE(second->x(), w / 2 + 5);
    }
}

void LadderInformationFormTest::captions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("icon");

    // Kind 0 is a warning, 1 an error and 2 information; an unknown kind such as 7 falls back to
    // the error title with no icon. Mask 15 sets every button flag, and only the Yes and Cancel
    // captions show.
    QTest::newRow("information, OK+Cancel, English") << 2 << 12 << true << "Information" << "OK" << "Cancel" << true;
    QTest::newRow("warning, Yes+No, Turkish") << 0 << 3 << false << "Uyarı" << "Evet" << "Hayır" << true;
    QTest::newRow("error, OK, Turkish") << 1 << 4 << false << "Hata" << "Tamam" << "" << true;
    QTest::newRow("all flags: Yes and Cancel win") << 0 << 15 << true << "Warning" << "Yes" << "Cancel" << true;
    QTest::newRow("Turkish OK+Cancel") << 2 << 12 << false << "Bilgi" << "Tamam" << "İptal" << true;
    QTest::newRow("unknown kind: error title, no icon") << 7 << 4 << true << "Error" << "OK" << "" << false;
}

void LadderInformationFormTest::captions()
{
    QFETCH(int, kind);
    QFETCH(int, buttons);
    QFETCH(bool, english);
    QFETCH(QString, title);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, icon);

    LadderInformationForm form;
    form.prepare(QStringLiteral("Text"), kind, buttons, 2, english ? Language::English : Language::Turkish);
    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(form.firstButton()->text(), first);
    // An empty expected second caption means the second button must be hidden, not merely left
    // blank.
    QCOMPARE(!form.secondButton()->isHidden(), !second.isEmpty());
    if (!second.isEmpty())
        QCOMPARE(form.secondButton()->text(), second);
    QCOMPARE(!form.iconLabel()->isHidden(), icon);
    // The icon counts as present only when it is both visible and carrying a pixmap.
    QCOMPARE(!form.iconLabel()->pixmap().isNull(), icon);
}

void LadderInformationFormTest::centredOnScreen()
{
    QPoint shownAt;
    QSize shownSize;
    const auto driver = whenModal<LadderInformationForm>([&](LadderInformationForm *form) {
        // Position and size are read inside the modal loop, after showing the form has placed it.
        shownAt = form->pos();
        shownSize = form->size();
        form->firstButton()->click();
    });
    LadderInformationForm form;
    QCOMPARE(form.showMessage(QStringLiteral("Centred"), MsgInformation, BtnOk, 2, Language::English), 1);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Integer halves on both axes: a 300 x 150 form on a 1920 x 1080 screen must sit at 810, 465.
    QCOMPARE(shownAt, QPoint(screen.width() / 2 - shownSize.width() / 2, screen.height() / 2 - shownSize.height() / 2));
}

// Returns QTest's status for this object, zero only when every slot passes.
int runLadderInformationFormTest(int argc, char **argv)
{
    LadderInformationFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LadderInformationFormTest.moc"
