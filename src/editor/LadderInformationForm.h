#pragma once

// The one modal message dialog of the program: a message text with an icon by
// kind and up to two buttons, laid out by fixed pixel rules so that short and
// long messages alike get a compact window.

#include "model/Messages.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace px3 {

class Document;

class LadderInformationForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ButtonWidth = 65;
    static constexpr int ButtonHeight = 23;
    static constexpr int IconSize = 40;
    static constexpr int MaxLabelWidth = 400;
    // The window's outer height is h + button height + 65; the window manager's
    // caption bar and borders take about this much of it, the rest is ours.
    static constexpr int FrameAllowance = 30;

    explicit LadderInformationForm(QWidget *parent = nullptr);

    // Sets texts and lays out the window for a message; does not show it.
    void prepare(const QString &text, int kind, int buttons, int defaultButton, Language lang);

    // prepare, centre on the screen and run modally: 1 for the first button
    // (OK/Yes), 0 for the second (No/Cancel) or any other way of closing.
    int showMessage(const QString &text, int kind, int buttons, int defaultButton, Language lang);

    QLabel *messageLabel() const { return m_label; }
    QLabel *iconLabel() const { return m_icon; }
    QPushButton *firstButton() const { return m_first; }
    QPushButton *secondButton() const { return m_second; }

private:
    void FirstButtonClick();
    void SecondButtonClick();

    QLabel *m_icon;
    QLabel *m_label;
    QPushButton *m_first;
    QPushButton *m_second;
};

// The Dialogs of the core, shown with LadderInformationForm in the language of
// the open work.
class GuiDialogs : public Dialogs
{
public:
    explicit GuiDialogs(QWidget *mainWindow = nullptr) : m_mainWindow(mainWindow) {}

    void setDocument(const Document *document) { m_document = document; }

    int ShowLadderMessageText(std::string_view text, int kind, int buttons, int defaultButton) override;
    Language language() const override;

    // Set every time a message is shown; editors that must refresh after an
    // interrupted edit read and clear it.
    bool messageShown() const { return m_messageShown; }
    void clearMessageShown() { m_messageShown = false; }

private:
    QPointer<QWidget> m_mainWindow;
    const Document *m_document = nullptr;
    bool m_messageShown = false;
};

} // namespace px3
