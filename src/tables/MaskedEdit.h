#pragma once

// The edit box of a masked cell: keys go to the core's MaskedEntry, which
// decides what the box shows, so the text at every keystroke is what
// leaving the box stores. Editing inside the text (moving the cursor,
// selecting part of it, pasting in the middle) is not offered; a paste is
// typed key by key.

#include "model/ParameterRules.h"

#include <QLineEdit>

#include <optional>

namespace px3 {

class MaskedEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit MaskedEdit(const QString &mask, QWidget *parent = nullptr);

    QString mask() const { return m_mask; }
    // Opens the entry on a stored value's text.
    void open(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void typeText(const QString &keys);
    void display();

    QString m_mask;
    std::optional<MaskedEntry> m_entry;
};

} // namespace px3
