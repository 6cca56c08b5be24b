/*
 * Builds a modal dialog that shows the given warnings text read-only in a wrapping text box above
 * one centred button that accepts the dialog. The caption is message 54 and the button label
 * message 24, both taken in the language passed in.
 */
#include "WarningForm.h"

#include "model/Messages.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace px3 {

WarningForm::WarningForm(const QString &text, Language lang, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WarningForm"));
    setWindowTitle(QString::fromStdString(messageText(54, lang)));
    setModal(true);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("WarningMemo"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setPlainText(text);

    m_done = new QPushButton(QString::fromStdString(messageText(24, lang)), this);
    m_done->setObjectName(QStringLiteral("DoneButton"));
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    // The stretches on both sides keep the single button centred however wide the dialog is made.
    buttons->addStretch();
    buttons->addWidget(m_done);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);
    resize(640, 420);
}

} // namespace px3
