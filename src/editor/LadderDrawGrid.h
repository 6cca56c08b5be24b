#pragma once

// The ladder grid: 256 lines of five contacts, five links, a coil and a line
// comment under a fixed header row, with the line numbers in a fixed first
// column. It edits the diagram through its popup menus, the Delete key, the
// Shift line drawing and the line comment editor, one undoable step per user
// action, and finds contacts and coils (F3, F4). While simulating it edits
// nothing and colours the diagram from the power state it is given.

#include "LadderEditing.h"
#include "LadderMenus.h"
#include "LadderPower.h"

#include <QTableView>

#include <functional>

class QUndoStack;

namespace px3 {

class Dialogs;
class Document;
class LadderDelegate;
class LadderModel;

class LadderDrawGrid : public QTableView
{
    Q_OBJECT

public:
    LadderDrawGrid(LadderModel *model, Dialogs &dialogs, QWidget *parent = nullptr);

    LadderModel *ladderModel() const { return m_model; }
    Document &document() const;
    LadderMenus *menus() const { return m_menus; }

    // The current cell in grid terms: column 0..12, row = line 1..256; (0, 0)
    // when there is none.
    GridCell currentCell() const;
    void setCurrentCell(GridCell cell);

    // Editing refused, colours from the power state instead.
    void setSimulating(bool on);
    bool simulating() const { return m_simulating; }
    // Copied; the grid repaints. The simulation calls it after every scan.
    void setPowerState(const LadderPowerState &state);
    const LadderPowerState &powerState() const { return m_power; }

    // The line drawing mode (Shift held while editing) and its two previous cells.
    bool lineDrawing() const { return m_lineDrawing; }
    GridCell previousCell() const { return m_p1; }
    GridCell cellBeforePrevious() const { return m_p2; }
    // New and Open: drawing off, both previous cells (1, 1).
    void resetLineDrawing();

    // File > Search Contact / Search Coil: the menu opens in find mode near the mouse.
    void FindContactItemClick();
    void FindCoilItemClick();
    // F3 and F4: the next cell with the last searched contact or coil.
    void findNextContact();
    void findNextCoil();
    // Recorded requests are consumed by the next opening of their menu.
    bool contactFindRequested() const { return m_contactFindRequest; }
    bool coilFindRequested() const { return m_coilFindRequest; }

    // Opens the menu of the current cell's column at a global position, as a
    // right click does; nothing over the comment column. While simulating it
    // asks for the simulation's menu of the cell instead.
    void popupMenuAt(const QPoint &globalPos);
    // The check marks and enabling of a menu for the current cell, as its
    // opening sets them (consuming a find request).
    void prepareContactMenu();
    void prepareCoilMenu();

    // Contact menu entries 29 and 30 and the Delete key.
    void insertLine();
    void deleteLine();
    void deleteBlock();

    // Double click in the comment column.
    void openCommentEditor();

    // Applies the fixed column widths, the comment column following the grid's width.
    void fitColumns();

signals:
    // After any edit made through the grid (the main window may refresh more).
    void edited();
    // While simulating: a right click on a cell, and a drag started from one.
    void simulationMenuRequested(px3::GridCell cell, const QPoint &globalPos);
    void simulationDragStarted(px3::GridCell cell);

protected:
    void commitData(QWidget *editor) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyboardSearch(const QString &) override {}

private:
    void setLineDrawing(bool on);
    bool applyEdit(const QString &text, const std::function<void(LadderDiagram &)> &change);
    void contactChosen(std::int32_t kind, std::int32_t number);
    void contactCommand(LadderMenus::ContactCommand command);
    void coilChosen(std::int32_t kind, std::int32_t number);
    QModelIndex indexOf(GridCell cell) const;

    LadderModel *m_model;
    Dialogs &m_dialogs;
    LadderDelegate *m_delegate;
    LadderMenus *m_menus;

    bool m_simulating = false;
    LadderPowerState m_power;
    QPoint m_dragStart{-1, -1}; // of a left press while simulating

    bool m_lineDrawing = false;
    GridCell m_p1{1, 1};
    GridCell m_p2{1, 1};

    // Find state: the last searched operands live for the whole run.
    std::int32_t m_searchContactKind = 0;
    std::int32_t m_searchContactNumber = 1;
    std::int32_t m_searchCoilKind = 0;
    std::int32_t m_searchCoilNumber = 1;
    bool m_contactFindRequest = false;
    bool m_coilFindRequest = false;
    // The open menu was opened to find, so its choice is a search.
    bool m_contactMenuFinds = false;
    bool m_coilMenuFinds = false;
};

} // namespace px3
