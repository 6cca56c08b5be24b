#pragma once

// The modal window every parameter table is edited in: the title (an entry
// of the message table), the grid of the table's ParameterTableSpec, an
// area under the grid for what a table explains, and "Done", which only
// closes. Showing the window re-captions it in the work's language. Undo and
// Redo inside the window take back and redo the steps made in it.

#include "ParameterTable.h"

#include <QDialog>

class QAction;
class QPushButton;
class QTabBar;
class QTableView;
class QVBoxLayout;

namespace px3 {

class ParameterDelegate;

class ParameterForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 18;
    static constexpr int HeaderHeight = 20;

    // objectName is the window's (TimerForm), gridName the grid's (TimerStringGrid).
    ParameterForm(const TableContext &context, ParameterTableSpec table, int titleMessage, const QString &objectName,
                  const QString &gridName, QWidget *parent = nullptr);
    ~ParameterForm() override;

    QTableView *grid() const { return m_grid; }
    ParameterTableModel *model() const { return m_model; }
    ParameterDelegate *delegate() const { return m_delegate; }
    QPushButton *doneButton() const { return m_done; }
    // The page tabs over the grid of a table with pages; null otherwise.
    QTabBar *tabs() const { return m_tabs; }
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

    // Redraws every cell from the work.
    void UpdateCells();
    // Title, headers, Done and whatever the window explains, in the work's language.
    virtual void UpdateLanguage();
    void DoneButtonClick();
    // Every way out stores the entry of an open editor first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    // Called after every stored entry, undo and redo: windows that explain
    // the current record refresh it here.
    virtual void recordChanged() {}

    // Controls under the grid store through here: one undo step, then the
    // cells and recordChanged again.
    void editWork(const QString &text, const std::function<void(Work &)> &edit);

    Language language() const { return m_model->language(); }
    const Work &work() const { return m_model->work(); }
    // Where a window puts what it shows under the grid.
    QVBoxLayout *bottomArea() const { return m_bottom; }
    // The 1-based record of the grid's current row, or 0.
    int currentRecord() const;
    // The page shown, 0-based.
    int page() const;

private:
    void createUndoActions();
    void updateUndoActions();

    TableContext m_context;
    int m_titleMessage;
    ParameterTableModel *m_model;
    ParameterDelegate *m_delegate;
    QTableView *m_grid;
    QTabBar *m_tabs = nullptr;
    QVBoxLayout *m_bottom;
    QPushButton *m_done;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    int m_firstStep = 0; // the stack index when the window opened
    int m_lastStep = 0;  // the highest index a step of this window reached
};

} // namespace px3
