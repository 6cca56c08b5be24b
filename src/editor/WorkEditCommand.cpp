/*
 * Pushes undoable steps that keep only the byte difference an edit made to the work. Undo and redo
 * write that difference back and then call the optional notify.
 */
#include "WorkEditCommand.h"

#include "storage/Document.h"

#include <QUndoStack>

namespace px3 {

WorkEditCommand::WorkEditCommand(Document &document, WorkDiff diff, const QString &text, Notify notify)
    : QUndoCommand(text), m_document(document), m_diff(std::move(diff)), m_notify(std::move(notify))
{}

bool WorkEditCommand::run(QUndoStack &stack, Document &document, const QString &text, const Edit &edit, Notify notify)
{
    const WorkSnapshot before(document.work());
    edit(document.work());
    WorkDiff diff(before, document.work());
    // With no change nothing is pushed, so the stack's history and clean state stay as they were.
    if (diff.empty())
        return false;
    stack.push(new WorkEditCommand(document, std::move(diff), text, std::move(notify)));
    return true;
}

void WorkEditCommand::undo()
{
    m_diff.undo(m_document.work());
    if (m_notify)
        m_notify();
}

void WorkEditCommand::redo()
{
    // QUndoStack::push calls redo at once; the edit ran already.
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    m_diff.redo(m_document.work());
    if (m_notify)
        m_notify();
}

} // namespace px3
