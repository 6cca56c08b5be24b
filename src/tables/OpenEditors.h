#pragma once

// What a user is typing is data. Every command, refresh, save and close
// first commits the cell editor that is open in a grid, as leaving it with
// the focus would; and the work's Undo and Redo leave a focused text box to
// its own undo, redo and word deletion (Alt+Backspace).

#include <QPointer>
#include <QWidget>

namespace px3 {

// Stores and closes the open cell editor of every item view of `root`'s
// window (root included), as its focus-out would; windows over it keep
// theirs. True when one was open.
bool commitOpenEditors(QWidget *root);
// Held by a view while it stores an editor's text (its commitData). Storing
// makes an undo step whose refresh commits open editors; the one being
// stored is left to the delegate, which closes it next (closed twice, the
// view would warn that the editor is not its own).
class StoringEditor
{
public:
    explicit StoringEditor(QWidget *editor);
    ~StoringEditor();
    StoringEditor(const StoringEditor &) = delete;
    StoringEditor &operator=(const StoringEditor &) = delete;

private:
    QPointer<QWidget> m_editor;
    bool m_outer = false; // not already held
};

// A cell editor is open somewhere in `root`'s window tree.
bool hasOpenEditor(QWidget *root);

// The focused widget when it is an editable text box (line edit, text edit).
QWidget *focusedTextBox();

// When a text box has the focus: runs its own undo (or redo) and returns
// true, so the command leaves the work alone.
bool undoInTextBox(bool redo);

// Once per application: Alt+Backspace in a text box deletes the word before
// the cursor instead of reaching a window's Undo shortcut.
void installTextBoxKeys();

} // namespace px3
