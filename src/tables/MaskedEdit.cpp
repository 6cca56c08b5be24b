/*
 * Keeps a line edit's text always equal to a MaskedEntry's text. Each accepted key is passed to
 * the entry, then display rewrites the whole box and parks the cursor at the end. open rebuilds
 * the entry from the mask and a stored value. The constructor opens an empty entry, so m_entry
 * holds a value before any key can arrive.
 */
#include "MaskedEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace px3 {

MaskedEdit::MaskedEdit(const QString &mask, QWidget *parent) : QLineEdit(parent), m_mask(mask)
{
    setObjectName(QStringLiteral("MaskEditor"));
    // No context menu, dragging or dropping, so the text cannot change without going through the
    // entry.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    open(QString());
}

void MaskedEdit::open(const QString &text)
{
    // emplace discards any previous entry, including what was typed into it.
    m_entry.emplace(m_mask.toStdString(), text.toStdString());
    display();
    // Selected: the first key replaces the value.
    selectAll();
}

void MaskedEdit::display()
{
    setText(QString::fromStdString(m_entry->text()));
    deselect();
    // The cursor is put at the end with nothing selected, because editing only ever happens at the
    // end of the text.
    end(false);
}

void MaskedEdit::typeText(const QString &keys)
{
    bool refused = false;
    for (const QChar c : keys)
        refused |= c.unicode() > 0x7F || !m_entry->type(char(c.unicode()));
    display();
    if (refused)
        QApplication::beep();
}

void MaskedEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        typeText(QApplication::clipboard()->text());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        // backspace returns false when there is nothing to remove, which beeps.
        if (!m_entry->backspace())
            QApplication::beep();
        display();
        return;
    case Qt::Key_Delete:
        m_entry->clear();
        display();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QLineEdit::keyPressEvent(event); // the delegate acts on these
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // Shift is allowed through, but Ctrl, Alt or Meta combinations are treated as shortcuts, not
    // typing.
    if (!typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && typed.at(0).isPrint()) {
        typeText(typed);
        return;
    }
    // Cursor keys, selection and the like would edit inside the display.
    event->accept();
}

} // namespace px3
