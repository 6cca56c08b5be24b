/*
 * Builds and lays out the modal message dialog and connects the core's message calls to it. The
 * constructor creates the icon, the label and the two buttons once. prepare sizes the label to the
 * text, picks the icon, title and captions for the kind, buttons and language, and derives the
 * button positions and the fixed window size from the label. showMessage runs prepare, centres the
 * window and maps the buttons' done codes to 1 and 0; GuiDialogs creates a new form for each
 * message, under the main window.
 */
#include "LadderInformationForm.h"

#include "Pictures.h"
#include "storage/Document.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace px3 {

namespace {

QString toQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

} // namespace

LadderInformationForm::LadderInformationForm(QWidget *parent)
    : QDialog(parent)
    , m_icon(new QLabel(this))
    , m_label(new QLabel(this))
    , m_first(new QPushButton(this))
    , m_second(new QPushButton(this))
{
    setObjectName(QStringLiteral("LadderInformationForm"));
    setModal(true);
    // A fixed-size dialog: no size grip, no maximize, no help button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    m_icon->setObjectName(QStringLiteral("Image1"));
    // The icon sits at 10, 10 and the label at 60, 10, just right of the 40-pixel icon.
    m_icon->setGeometry(10, 10, IconSize, IconSize);
    m_label->setObjectName(QStringLiteral("MessageLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->move(60, 10);
    m_first->setObjectName(QStringLiteral("FirstButton"));
    m_second->setObjectName(QStringLiteral("SecondButton"));
    for (QPushButton *b : {m_first, m_second}) {
        b->setFixedSize(ButtonWidth, ButtonHeight);
        // With auto-default a focused button answers Enter; prepare then chooses the single
        // default button.
        b->setAutoDefault(true);
    }
    connect(m_first, &QPushButton::clicked, this, &LadderInformationForm::FirstButtonClick);
    connect(m_second, &QPushButton::clicked, this, &LadderInformationForm::SecondButtonClick);
}

void LadderInformationForm::prepare(const QString &text, int kind, int buttons, int defaultButton, Language lang)
{
    // The label sizes itself to its text on one line; a long text wraps at 400.
    m_label->setWordWrap(false);
    m_label->setText(text);
    m_label->adjustSize();
    if (m_label->width() > MaxLabelWidth) {
        m_label->setWordWrap(true);
        // The height follows from the text wrapped at 400 pixels.
        m_label->resize(MaxLabelWidth, m_label->heightForWidth(MaxLabelWidth));
    }

    const QPixmap icon = messageIcon(kind, devicePixelRatioF());
    m_icon->setPixmap(icon);
    // A kind without an icon yields a null pixmap, and the icon label is then hidden.
    m_icon->setVisible(!icon.isNull());

    setWindowTitle(toQString(messageTitle(kind, lang)));
    m_first->setText(toQString(firstButtonCaption(buttons, lang)));
    m_second->setText(toQString(secondButtonCaption(buttons, lang)));

    // h is the taller of the label and the icon, and the buttons sit 20 below it. Example: a
    // 15-pixel label gives h = 40, buttons at y 60 and a window height of 40 + 23 + 65 - 30 = 98.
    const int h = std::max(m_label->height(), IconSize);
    m_first->move(m_first->x(), h + 20);
    m_second->move(m_second->x(), h + 20);
    // The 80 extra pixels are 60 to the label's left edge plus 20 on its right.
    int width = m_label->width() + 80;
    const int height = h + ButtonHeight + 65 - FrameAllowance;

    // The first button stands for Yes or OK and the second for No or Cancel; each is shown only
    // when its bits are set in buttons.
    const bool firstVisible = buttons & (BtnYes | BtnOk);
    const bool secondVisible = buttons & (BtnNo | BtnCancel);
    m_first->setVisible(firstVisible);
    m_second->setVisible(secondVisible);
    if (firstVisible && secondVisible) {
        // When the window is too narrow for two centred buttons, they go to x 10 and 85 and the
        // window widens to 165. Otherwise they sit 10 apart around the middle, so a width of 380
        // puts them at 120 and 195.
        if (width < ButtonWidth + ButtonWidth + 35) {
            m_first->move(10, m_first->y());
            m_second->move(ButtonWidth + 20, m_second->y());
            width = ButtonWidth + ButtonWidth + 35;
        } else {
            m_first->move(width / 2 - ButtonWidth - 5, m_first->y());
            m_second->move(width / 2 + 5, m_second->y());
        }
    } else {
        // A single button, whichever it is, sits in the middle.
        QPushButton *only = firstVisible ? m_first : m_second;
        only->move(width / 2 - ButtonWidth / 2, only->y());
    }
    setFixedSize(width, height);

    // 0 and 2 make the first button the default, 1 and 3 the second; the
    // default also comes first in the tab order so Enter and focus agree.
    const bool secondIsDefault = defaultButton == 1 || defaultButton == 3;
    QPushButton *chosen = secondIsDefault ? m_second : m_first;
    QPushButton *other = secondIsDefault ? m_first : m_second;
    // Clearing the other button first leaves exactly one default when the form is prepared again.
    other->setDefault(false);
    chosen->setDefault(true);
    setTabOrder(chosen, other);
    chosen->setFocus();
}

int LadderInformationForm::showMessage(const QString &text, int kind, int buttons, int defaultButton, Language lang)
{
    prepare(text, kind, buttons, defaultButton, lang);
    // The form is centred on the parent's screen, or on the primary screen when it has no parent;
    // with no screen at all its position is left as it is.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect s = screen->geometry();
        move(s.x() + s.width() / 2 - width() / 2, s.y() + s.height() / 2 - height() / 2);
    }
    return exec() == 1 ? 1 : 0;
}

void LadderInformationForm::FirstButtonClick() { done(1); }

void LadderInformationForm::SecondButtonClick() { done(0); }

int GuiDialogs::ShowLadderMessageText(std::string_view text, int kind, int buttons, int defaultButton)
{
    // A message may come while the main window is disabled by a running
    // operation; it must be usable again once the message is answered.
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    // The flag is set before the form is shown, so it is also set for a message answered with 0.
    m_messageShown = true;
    // The form exists only for this one message. If the main window has been destroyed, the
    // QPointer is null and the form has no parent.
    LadderInformationForm form(m_mainWindow);
    return form.showMessage(toQString(text), kind, buttons, defaultButton, language());
}

// Without a document, messages are shown in Turkish.
Language GuiDialogs::language() const { return m_document ? m_document->language() : Language::Turkish; }

} // namespace px3
