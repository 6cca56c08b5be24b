#pragma once

// One undoable edit of the open work, for the ladder grid and the parameter
// editors alike. The edit runs on the document's work between a snapshot and a
// diff; only the bytes it changed are kept, and undo/redo write them back. An
// edit that changed no byte leaves the stack as it was.
//
// Usage, from any editor that has the main window's stack:
//
//     WorkEditCommand::run(stack, document, tr("Timer preset"), [&](Work &w) {
//         w.timer(n).setTA(value);
//     });
//
// Undo back to the saved bytes makes the work unmodified again, because the
// "modified" test compares bytes. New and Open clear the stack (the main
// window does it), so a command never outlives the work it was made on.

#include "model/WorkDiff.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

class QUndoStack;

namespace px3 {

class Document;

class WorkEditCommand : public QUndoCommand
{
public:
    using Edit = std::function<void(Work &)>;
    using Notify = std::function<void()>;

    // Runs `edit` on document.work() now and pushes the step when it changed a
    // byte; returns whether it did. `notify`, when given, is called after every
    // undo and redo of this step (the editor that made it repaints there);
    // the stack's own signals serve those who watch every step.
    static bool run(QUndoStack &stack, Document &document, const QString &text, const Edit &edit, Notify notify = {});

    void undo() override;
    void redo() override;

private:
    WorkEditCommand(Document &document, WorkDiff diff, const QString &text, Notify notify);

    Document &m_document;
    WorkDiff m_diff;
    Notify m_notify;
    bool m_firstRedo = true; // the edit has already run when the command is pushed
};

} // namespace px3
