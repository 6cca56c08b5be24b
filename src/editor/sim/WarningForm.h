#pragma once

// The warnings window: the list of the warnings check in a read-only text
// box, captioned "Warnings" and closed with "Done", in the work's language.

#include "model/Operands.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace px3 {

class WarningForm : public QDialog
{
    Q_OBJECT

public:
    WarningForm(const QString &text, Language lang, QWidget *parent = nullptr);

    QPlainTextEdit *memo() const { return m_memo; }
    QPushButton *doneButton() const { return m_done; }

private:
    QPlainTextEdit *m_memo;
    QPushButton *m_done;
};

} // namespace px3
