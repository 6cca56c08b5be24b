#pragma once

// The modal window every parameter table is edited in: the title (an entry
// of the message table), the grid of the table's ParameterTableSpec (or a
// tab per page, each a grid with its controls under it), an area under the
// grids for what a window explains, and "Done", which only closes. Showing
// the window re-captions it in the work's language. Undo and Redo inside
// the window take back and redo the steps made in it. The page shown last
// is shown again when the window opens next, while the program runs; the
// tabs are disabled while a cell's editor is open.

#include "ParameterTable.h"

#include <QDialog>
#include <QPointer>
#include <QTabBar>

#include <vector>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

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

    // One grid: objectName is the window's (TimerForm), gridName the grid's (TimerStringGrid).
    ParameterForm(const TableContext &context, ParameterTableSpec table, int titleMessage, const QString &objectName,
                  const QString &gridName, QWidget *parent = nullptr);
    // A tab per page; each page names its grid.
    ParameterForm(const TableContext &context, std::vector<ParameterTableSpec> pages, int titleMessage,
                  const QString &objectName, QWidget *parent = nullptr);
    ~ParameterForm() override;

    // Pages of different grids (the comparator windows).
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const;
    void setCurrentPage(int page);
    // Turns to page `page` (a tab) and makes row `row` (0-based) of its
    // grid current: a window opened at a record.
    void showRow(int page, int row);
    // The tabs over the grids: one per page, or one per page of a repeated
    // grid (the alarms); null for a window of one grid.
    QTabBar *tabs() const { return m_tabs; }

    // The grid, model and delegate of the current page, or of page `page`.
    QTableView *grid() const { return grid(currentPage()); }
    QTableView *grid(int page) const { return m_pages[std::size_t(page)].grid; }
    ParameterTableModel *model() const { return model(currentPage()); }
    ParameterTableModel *model(int page) const { return m_pages[std::size_t(page)].model; }
    ParameterDelegate *delegate() const { return m_pages[std::size_t(currentPage())].delegate; }
    QPushButton *doneButton() const { return m_done; }
    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }

    // Redraws every cell and control from the work.
    void UpdateCells();
    // Title, tabs, headers, controls, Done and whatever the window
    // explains, in the work's language.
    virtual void UpdateLanguage();
    void DoneButtonClick();

    // Every way out stores the entry of an open editor first, then runs the
    // closing hook.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Called after every stored entry, undo, redo and page switch: windows
    // that explain the current record refresh it here.
    virtual void recordChanged() {}

    // Controls a window builds itself store through here: one undo step,
    // then the cells and recordChanged again.
    void editWork(const QString &text, const std::function<void(Work &)> &edit);

    // A grid set up as the pages' grids are, over a further table of the
    // window (the menu designer's password row, the SET menu's notes); its
    // cell editors lock the tabs as theirs do.
    QTableView *makeGrid(ParameterTableModel *model, const QString &gridName, QWidget *parent);
    // Puts a widget above page `page`'s grid.
    void insertAboveGrid(int page, QWidget *widget);
    // Puts a widget above the tabs (what they are in order of).
    void insertAboveTabs(QWidget *widget);

    // Messages shown when the window closes (it closes all the same).
    void setOnClose(std::function<std::vector<EditMessage>(const Work &)> hook) { m_onClose = std::move(hook); }

    Language language() const { return firstModel()->language(); }
    const Work &work() const { return firstModel()->work(); }
    // Where a window puts what it shows under the grids, and under one page's grid.
    QVBoxLayout *bottomArea() const { return m_bottom; }
    QVBoxLayout *pageArea(int page) const { return m_pages[std::size_t(page)].area; }
    // The 1-based record of the current grid's current row, or 0.
    int currentRecord() const;
    // The page of a repeated grid shown, 0-based.
    int page() const { return firstModel()->page(); }

private:
    struct Control
    {
        ParameterControl description;
        QWidget *box = nullptr;          // the group box or the edit box
        QButtonGroup *buttons = nullptr; // RadioGroup
        QLineEdit *edit = nullptr;       // EditBox
        QWidget *caption = nullptr;      // EditBox: its label
        QLabel *heading = nullptr;
        QLabel *note = nullptr;
    };
    struct Page
    {
        ParameterTableModel *model = nullptr;
        ParameterDelegate *delegate = nullptr;
        QTableView *grid = nullptr;
        QVBoxLayout *area = nullptr;
        std::vector<Control> controls;
    };

    void build(std::vector<ParameterTableSpec> pages, const QString &singleGridName);
    QWidget *makePage(Page &page, ParameterTableSpec table, const QString &gridName);
    void addControl(Page &page, std::size_t pageIndex, QVBoxLayout *layout, const ParameterControl &description);
    void updateControls();
    void editorOpened(QWidget *editor);
    void showTab(int tab);
    void createUndoActions();
    void updateUndoActions();
    ParameterTableModel *firstModel() const { return m_pages.front().model; }

    TableContext m_context;
    int m_titleMessage;
    std::vector<Page> m_pages;
    QPointer<QTabBar> m_tabs;
    QStackedWidget *m_stack = nullptr; // pages of different grids
    QVBoxLayout *m_bottom = nullptr;
    QPushButton *m_done = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    QPointer<QWidget> m_openEditor;
    std::function<std::vector<EditMessage>(const Work &)> m_onClose;
    int m_firstStep = 0; // the stack index when the window opened
    int m_lastStep = 0;  // the highest index a step of this window reached
};

} // namespace px3
