/*
 * Lets commands commit the cell editors open in a window's item views, and lets a focused text box
 * handle undo, redo and Alt+Backspace itself. StoringEditor sets a dynamic property on an editor
 * while its view stores it; commitOpenEditors still counts that editor as open, but leaves its
 * commit and close to the delegate. TextBoxKeys is a filter on the whole application, and
 * installTextBoxKeys installs it at most once while it exists.
 */
#include "OpenEditors.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>

namespace px3 {

namespace {

// The dynamic property that StoringEditor sets and commitOpenEditors reads.
const char *const StoringProperty = "px3StoringEditor";

bool isAltBackspace(const QKeyEvent *event)
{
    // The keypad flag is ignored, but any other extra modifier fails the test; for example,
    // Alt+Shift+Backspace does not match.
    return event->key() == Qt::Key_Backspace
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

// A selection is deleted as it is; otherwise the selection is first extended back to the start of
// the previous word. Widgets of other kinds are left untouched.
void deleteWordBefore(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box)) {
        if (!line->hasSelectedText())
            line->cursorWordBackward(true);
        line->del();
        return;
    }
    auto deleteIn = [](QTextCursor cursor) {
        if (!cursor.hasSelection())
            cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    };
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        deleteIn(plain->textCursor());
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        deleteIn(rich->textCursor());
}

class TextBoxKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Acts only on the focused editable box. Accepting ShortcutOverride keeps a shortcut from
        // taking the key; the KeyPress does the deletion, and both events are consumed.
        if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && watched == focusedTextBox()
            && isAltBackspace(static_cast<QKeyEvent *>(event))) {
            // Claimed before any shortcut sees it, then taken as the box's own key.
            event->accept();
            if (type == QEvent::KeyPress)
                deleteWordBefore(static_cast<QWidget *>(watched));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QList<QAbstractItemView *> viewsIn(QWidget *root)
{
    if (!root)
        return {};
    QList<QAbstractItemView *> views = root->findChildren<QAbstractItemView *>();
    // root itself is put first when it is a view.
    if (auto *self = qobject_cast<QAbstractItemView *>(root))
        views.prepend(self);
    return views;
}

// An editor always sits on its view's current cell.
QWidget *openEditorOf(const QAbstractItemView *view)
{
    QWidget *editor = view->indexWidget(view->currentIndex());
    return editor && view->itemDelegateForIndex(view->currentIndex()) ? editor : nullptr;
}

} // namespace

// Only the first holder for an editor sets the property and owns its clearing, so a nested holder
// on the same editor leaves it set.
StoringEditor::StoringEditor(QWidget *editor) : m_editor(editor)
{
    if (editor && !editor->property(StoringProperty).toBool()) {
        m_outer = true;
        editor->setProperty(StoringProperty, true);
    }
}

StoringEditor::~StoringEditor()
{
    if (m_outer && m_editor)
        m_editor->setProperty(StoringProperty, QVariant());
}

bool hasOpenEditor(QWidget *root)
{
    const QList<QAbstractItemView *> views = viewsIn(root);
    return std::ranges::any_of(views, [](const QAbstractItemView *v) { return openEditorOf(v) != nullptr; });
}

bool commitOpenEditors(QWidget *root)
{
    bool committed = false;
    QWidget *window = root->window();
    // A QPointer, because commitData can run code that deletes the view; it is checked again
    // before the close.
    for (const QPointer<QAbstractItemView> view : viewsIn(root)) {
        // A window over root's (a parameter window over the main window)
        // stores its own on its way out; reaching into it here would close
        // an editor that is itself storing, before it could move on.
        if (!view || view->window() != window)
            continue;
        // Moving away from the cell commits it.
        QWidget *editor = openEditorOf(view);
        if (!editor)
            continue;
        // An editor that is being stored still counts as open, even though it is skipped.
        committed = true;
        if (editor->property(StoringProperty).toBool())
            continue;
        // Both slots are invoked by name, directly. The editor is closed only when it still sits
        // on the current cell, since the commit may already have closed or replaced it.
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
        if (view && view->indexWidget(view->currentIndex()) == editor)
            QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    return committed;
}

QWidget *focusedTextBox()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        return line->isReadOnly() ? nullptr : line;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        return plain->isReadOnly() ? nullptr : plain;
    if (auto *rich = qobject_cast<QTextEdit *>(focus))
        return rich->isReadOnly() ? nullptr : rich;
    return nullptr;
}

bool undoInTextBox(bool redo)
{
    QWidget *box = focusedTextBox();
    if (!box)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(box))
        redo ? line->redo() : line->undo();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        redo ? plain->redo() : plain->undo();
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        redo ? rich->redo() : rich->undo();
    // True even when the box had nothing to undo, so the work is still left alone.
    return true;
}

void installTextBoxKeys()
{
    // The QPointer clears itself if the filter is destroyed, so a later call can install a new
    // one; nothing is installed before the application object exists.
    static QPointer<TextBoxKeys> installed;
    if (installed || !qApp)
        return;
    installed = new TextBoxKeys(qApp);
    qApp->installEventFilter(installed);
}

} // namespace px3
