#pragma once

// Drives a parameter window as a user does: a main window without its
// welcome sequence for the context, double clicks on cells, typing into the
// box that opens, choosing from the list that opens.

#include "editor/DialogDriver.h"
#include "editor/MainWindow.h"
#include "editor/WorkEditCommand.h"
#include "tables/MaskedEdit.h"
#include "tables/ParameterForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <memory>

namespace px3::testing {

// A main window without its welcome sequence, and the context its
// Parameters menu gives the windows.
struct Editor
{
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(QStringList{}, MainWindow::Welcome::Skip);

    Work &work() { return window->document().work(); }
    QUndoStack &stack() { return window->undoStack(); }
    TableContext context() { return window->tableContext(); }
};

inline QModelIndex cell(const ParameterForm &form, int record, int column)
{
    return form.model()->index(record - 1, column);
}

inline QString cellText(const ParameterForm &form, int record, int column)
{
    return cell(form, record, column).data().toString();
}

inline bool cellRed(const ParameterForm &form, int record, int column)
{
    return cell(form, record, column).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red);
}

inline void doubleClick(ParameterForm &form, int record, int column)
{
    const QModelIndex index = cell(form, record, column);
    form.grid()->scrollTo(index);
    const QPoint at = form.grid()->visualRect(index).center();
    QTest::mouseClick(form.grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(form.grid()->viewport(), Qt::LeftButton, {}, at);
}

// The editor a double click opened over the cell, or null.
template <typename W> W *openEditor(ParameterForm &form, int record, int column, const char *name)
{
    // Closed editors linger until their deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doubleClick(form, record, column);
    auto *editor = qobject_cast<W *>(form.grid()->indexWidget(cell(form, record, column)));
    return editor && editor->objectName() == QLatin1String(name) ? editor : nullptr;
}

// Double-clicks a box cell, types as a user would over the selected value
// and leaves with Enter. False when no box opened.
inline bool typeInto(ParameterForm &form, int record, int column, const QString &typed, const char *editor = "MaskEditor")
{
    auto *edit = openEditor<QLineEdit>(form, record, column, editor);
    if (!edit)
        return false;
    // Key by key into a mask; texts with Turkish letters go in as an input
    // method would deliver them (the test keyboard speaks ASCII only).
    if (qobject_cast<MaskedEdit *>(edit))
        QTest::keyClicks(edit, typed);
    else
        edit->insert(typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

// Double-clicks a list cell and picks an item from the open list.
inline bool choose(ParameterForm &form, int record, int column, int item)
{
    auto *combo = openEditor<QComboBox>(form, record, column, "ListEditor");
    if (!combo)
        return false;
    if (!QTest::qWaitFor([combo] { return combo->view()->isVisible(); }))
        return false;
    combo->view()->setCurrentIndex(combo->model()->index(item, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

// Answers every message shown while it lives with its first button, and
// keeps their texts in order.
struct AllMessages
{
    std::shared_ptr<QStringList> texts = std::make_shared<QStringList>();
    std::shared_ptr<QTimer> timer = std::make_shared<QTimer>();

    AllMessages()
    {
        QObject::connect(timer.get(), &QTimer::timeout, [texts = texts] {
            auto *form = qobject_cast<LadderInformationForm *>(QApplication::activeModalWidget());
            if (form && form->isVisible()) {
                texts->append(form->messageLabel()->text());
                QTest::mouseClick(form->firstButton(), Qt::LeftButton);
            }
        });
        timer->start(10);
    }
};

} // namespace px3::testing
