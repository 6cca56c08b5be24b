/*
 * Provides the ladder editor as a table view over LadderModel, where a cell is addressed as a
 * GridCell {column, line} with line = model row + 1. Every change from keys, menus or line drawing
 * goes through applyEdit into the model's named edit, and applyEdit refuses while simulating.
 * Holding Shift turns on line drawing, in which each cursor move draws a step from the last two
 * cursor positions. Right clicks open the contact, coil or link menu that fits the current cell's
 * column. The Find items reuse the contact and coil menus, so a choice made there searches instead
 * of editing. While simulating, a left drag emits simulationDragStarted and the context menu goes
 * to simulationMenuRequested.
 */
#include "LadderDrawGrid.h"

#include "LadderDelegate.h"
#include "LadderModel.h"
#include "model/Messages.h"
#include "tables/OpenEditors.h"
#include "storage/Document.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

namespace px3 {

LadderDrawGrid::LadderDrawGrid(LadderModel *model, Dialogs &dialogs, QWidget *parent)
    : QTableView(parent), m_model(model), m_dialogs(dialogs), m_delegate(new LadderDelegate(this)),
      m_menus(new LadderMenus(this))
{
    setObjectName(QStringLiteral("LadderDrawGrid"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    setFont(font);

    setHorizontalHeader(new LadderHeaderView(this));
    setModel(model);
    setItemDelegate(m_delegate);
    // No built-in trigger opens an editor; comments are opened only by openCommentEditor, after a
    // double click.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A wheel step or arrow scroll moves a third of a line, since scrolling is per pixel.
    verticalScrollBar()->setSingleStep(LadderModel::LineHeight / 3);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setWordWrap(false);

    // Outside the cells the grid shows the same face as its cells.
    QPalette face = palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    setPalette(face);

    QHeaderView *lines = verticalHeader();
    // The line header stays hidden, but its fixed LineHeight sections still set the height of
    // every row.
    lines->hide();
    lines->setSectionResizeMode(QHeaderView::Fixed);
    lines->setMinimumSectionSize(1);
    lines->setDefaultSectionSize(LadderModel::LineHeight);
    // Only the columns before Comment get fixed widths here; the Comment column keeps whatever
    // width the view gives it.
    fitColumns();

    // A right click on the header row acts on the current cell.
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popupMenuAt(horizontalHeader()->mapToGlobal(pos)); });

    connect(m_menus, &LadderMenus::contactChosen, this, &LadderDrawGrid::contactChosen);
    connect(m_menus, &LadderMenus::contactCommand, this, &LadderDrawGrid::contactCommand);
    connect(m_menus, &LadderMenus::coilChosen, this, &LadderDrawGrid::coilChosen);
    connect(m_menus, &LadderMenus::linkChosen, this, [this](std::int32_t code) {
        const GridCell cell = currentCell();
        // linkColumn gives zero for a column that holds no link, so a link choice made on any
        // other cell is dropped.
        if (const int c = LadderModel::linkColumn(cell.column))
            applyEdit(QStringLiteral("Set link"), [&](LadderDiagram &l) { l.SetLink(c, cell.row, code); });
    });
    connect(m_menus, &LadderMenus::coilTypeChosen, this, [this](std::int32_t kind, std::int32_t type) {
        const int line = currentCell().row;
        // A coil type chosen from a coil menu opened for finding is ignored rather than applied.
        if (!m_coilMenuFinds && LadderDiagram::validLine(line))
            applyEdit(QStringLiteral("Set coil type"), [&](LadderDiagram &l) { l.SetCoilType(line, kind, type); });
    });
    connect(m_menus, &LadderMenus::deleteCoilChosen, this, [this] {
        const int line = currentCell().row;
        if (!m_coilMenuFinds && LadderDiagram::validLine(line))
            applyEdit(QStringLiteral("Delete coil"), [&](LadderDiagram &l) { l.DeleteCoil(line); });
    });

    setCurrentIndex(m_model->index(0, LadderModel::Contact1));
}

Document &LadderDrawGrid::document() const
{
    return m_model->document();
}

void LadderDrawGrid::fitColumns()
{
    for (int c = 0; c < LadderModel::Comment; ++c)
        setColumnWidth(c, LadderModel::columnWidth(c));
}

GridCell LadderDrawGrid::currentCell() const
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return {};
    return {index.column(), index.row() + 1};
}

QModelIndex LadderDrawGrid::indexOf(GridCell cell) const
{
    // Column 0 and lines outside the ladder give an invalid index, so setCurrentCell leaves the
    // cursor where it is.
    if (cell.column < 1 || cell.column >= LadderModel::ColumnCount || !LadderDiagram::validLine(cell.row))
        return {};
    return m_model->index(cell.row - 1, cell.column);
}

void LadderDrawGrid::setCurrentCell(GridCell cell)
{
    const QModelIndex index = indexOf(cell);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

void LadderDrawGrid::setSimulating(bool on)
{
    m_simulating = on;
    // Starting a simulation ends any line drawing, since no edits are allowed while it runs.
    if (on)
        setLineDrawing(false);
    viewport()->update();
}

void LadderDrawGrid::setPowerState(const LadderPowerState &state)
{
    m_power = state;
    viewport()->update();
}

void LadderDrawGrid::resetLineDrawing()
{
    setLineDrawing(false);
    m_p1 = m_p2 = {1, 1};
}

void LadderDrawGrid::setLineDrawing(bool on)
{
    m_lineDrawing = on;
    // With Shift held the arrow keys move the cursor one cell instead of
    // stretching a block, which the drawing needs.
    setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::ContiguousSelection);
}

bool LadderDrawGrid::applyEdit(const QString &text, const std::function<void(LadderDiagram &)> &change)
{
    if (m_simulating)
        return false;
    // The diagram change runs on the work's ladder inside the model's named edit. edited() is
    // emitted even when nothing changed.
    const bool changed = m_model->applyEdit(text, [&change](Work &w) { change(w.ladder); });
    emit edited();
    return changed;
}

void LadderDrawGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    const GridCell now{current.column(), current.row() + 1};
    // drawLineStep gets the new cell and the two previous positions. A move from (2,5) to (3,5)
    // leaves p2=(2,5) and p1=(3,5) for the next step.
    if (m_lineDrawing && !m_simulating) {
        const GridCell p1 = m_p1, p2 = m_p2;
        applyEdit(QStringLiteral("Draw line"), [&](LadderDiagram &l) { drawLineStep(l, now, p1, p2); });
    }
    // The history shifts on every move, drawing or not, so a drawing started with Shift continues
    // from where the cursor already was.
    m_p2 = m_p1;
    m_p1 = now;
}

void LadderDrawGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
        // Auto-repeated Shift presses are ignored, so holding Shift switches drawing on only once.
        if (!m_simulating && !event->isAutoRepeat())
            setLineDrawing(true);
        break;
    // Delete is accepted even while simulating, so the base view never handles it.
    case Qt::Key_Delete:
        if (!m_simulating)
            deleteBlock();
        event->accept();
        return;
    case Qt::Key_F3:
        findNextContact();
        event->accept();
        return;
    case Qt::Key_F4:
        findNextCoil();
        event->accept();
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void LadderDrawGrid::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat())
        setLineDrawing(false);
    QTableView::keyReleaseEvent(event);
}

// Any focus change ends line drawing, so a Shift released while another widget had focus cannot
// leave drawing switched on.
void LadderDrawGrid::focusInEvent(QFocusEvent *event)
{
    setLineDrawing(false);
    QTableView::focusInEvent(event);
}

void LadderDrawGrid::focusOutEvent(QFocusEvent *event)
{
    setLineDrawing(false);
    QTableView::focusOutEvent(event);
}

void LadderDrawGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        // A drag origin is only recorded for a left press while simulating; (-1,-1) marks that no
        // drag can start.
        m_dragStart = m_simulating && event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
        QTableView::mousePressEvent(event);
        return;
    }
    // A right click makes the clicked cell current (also while simulating);
    // the menu follows with the context menu event.
    const QModelIndex index = indexAt(event->position().toPoint());
    // The base press is skipped for right clicks, so the selection stays as it was. Clicks in
    // column 0 do not move the cursor.
    if (index.isValid() && index.column() > 0)
        setCurrentIndex(index);
    event->accept();
}

void LadderDrawGrid::mouseMoveEvent(QMouseEvent *event)
{
    // While simulating a cell is dragged out to the timing view, not selected.
    if (m_simulating && m_dragStart.x() >= 0 && (event->buttons() & Qt::LeftButton)) {
        // The drag fires once it moves startDragDistance from the press. Clearing the origin means
        // one press emits at most one drag.
        if ((event->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
            const QModelIndex index = indexAt(m_dragStart);
            m_dragStart = {-1, -1};
            if (index.isValid())
                emit simulationDragStarted({index.column(), index.row() + 1});
        }
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void LadderDrawGrid::contextMenuEvent(QContextMenuEvent *event)
{
    popupMenuAt(event->globalPos());
    event->accept();
}

void LadderDrawGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first so the double-clicked cell becomes current before the comment
    // editor is tried on it.
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        openCommentEditor();
}

void LadderDrawGrid::commitData(QWidget *editor)
{
    const StoringEditor storing(editor);
    QTableView::commitData(editor);
}

void LadderDrawGrid::openCommentEditor()
{
    const QModelIndex index = currentIndex();
    if (m_simulating || !index.isValid() || index.column() != LadderModel::Comment)
        return;
    // With no edit triggers the editor must be opened explicitly, then given the focus so typing
    // goes straight into it.
    edit(index);
    if (QWidget *editor = indexWidget(index))
        editor->setFocus();
}

void LadderDrawGrid::popupMenuAt(const QPoint &globalPos)
{
    if (m_simulating) {
        emit simulationMenuRequested(currentCell(), globalPos);
        return;
    }
    // The menu is chosen from the current cell, not the click point; a right click on a cell has
    // already made it current.
    const int g = currentCell().column;
    if (LadderModel::linkColumn(g)) {
        const GridCell cell = currentCell();
        // The link menu is prepared with the link value the current cell holds.
        m_menus->prepareLinkMenu(m_model->document().work().ladder.link(LadderModel::linkColumn(g), cell.row));
        m_menus->linkMenu()->popup(globalPos);
    } else if (LadderModel::contactColumn(g)) {
        prepareContactMenu();
        m_menus->contactMenu()->popup(globalPos);
    } else if (g == LadderModel::Coil) {
        prepareCoilMenu();
        m_menus->coilMenu()->popup(globalPos);
    }
}

void LadderDrawGrid::prepareContactMenu()
{
    // The find request is used up here, so only the menu opened by a Find item searches; a later
    // right click opens an editing menu.
    m_contactMenuFinds = m_contactFindRequest;
    m_contactFindRequest = false;
    const GridCell cell = currentCell();
    ContactCell contact;
    // Outside a contact column or a valid line, the menu is prepared with a default-constructed
    // contact.
    if (const int c = LadderModel::contactColumn(cell.column); c && LadderDiagram::validLine(cell.row))
        contact = document().work().ladder.contact(c, cell.row);
    m_menus->prepareContactMenu(contact, m_contactMenuFinds);
}

void LadderDrawGrid::prepareCoilMenu()
{
    m_coilMenuFinds = m_coilFindRequest;
    m_coilFindRequest = false;
    const GridCell cell = currentCell();
    CoilCell coil;
    if (LadderDiagram::validLine(cell.row))
        coil = document().work().ladder.coil(cell.row);
    m_menus->prepareCoilMenu(coil, m_coilMenuFinds);
}

void LadderDrawGrid::contactChosen(std::int32_t kind, std::int32_t number)
{
    // The find mode is cleared before searching, so the next choice from this menu edits again.
    if (m_contactMenuFinds) {
        // A choice from a menu opened to find is a search, not an edit.
        m_contactMenuFinds = false;
        m_searchContactKind = kind;
        m_searchContactNumber = number;
        findNextContact();
        return;
    }
    const GridCell cell = currentCell();
    if (const int c = LadderModel::contactColumn(cell.column))
        applyEdit(QStringLiteral("Set contact"), [&](LadderDiagram &l) { l.SetContact(c, cell.row, kind, number); });
}

void LadderDrawGrid::contactCommand(LadderMenus::ContactCommand command)
{
    using Command = LadderMenus::ContactCommand;
    // Commands from a menu opened for finding do nothing.
    if (m_contactMenuFinds)
        return;
    if (command == Command::InsertLine) {
        insertLine();
        return;
    }
    if (command == Command::DeleteLine) {
        deleteLine();
        return;
    }
    const GridCell cell = currentCell();
    const int c = LadderModel::contactColumn(cell.column);
    if (!c)
        return;
    const int n = cell.row;
    applyEdit(QStringLiteral("Change contact"), [&](LadderDiagram &l) {
        switch (command) {
        case Command::Inverter:
            l.SetContact(c, n, Kind::Inverter, 0);
            break;
        case Command::Link:
            l.SetContact(c, n, Kind::Link, 0);
            break;
        case Command::NormallyOpen:
            l.NormallyOpenClick(c, n);
            break;
        case Command::NormallyClosed:
            l.NormallyClosedClick(c, n);
            break;
        case Command::RisingEdge:
            l.RisingEdgeClick(c, n);
            break;
        case Command::FallingEdge:
            l.FallingEdgeClick(c, n);
            break;
        case Command::DeleteContact:
            l.DeleteContact(c, n);
            break;
        // Insert and delete line were handled above; these cases only complete the switch.
        case Command::InsertLine:
        case Command::DeleteLine:
            break;
        }
    });
}

void LadderDrawGrid::coilChosen(std::int32_t kind, std::int32_t number)
{
    if (m_coilMenuFinds) {
        m_coilMenuFinds = false;
        m_searchCoilKind = kind;
        m_searchCoilNumber = number;
        findNextCoil();
        return;
    }
    const int line = currentCell().row;
    if (LadderDiagram::validLine(line))
        applyEdit(QStringLiteral("Set coil"), [&](LadderDiagram &l) { l.SetCoil(line, kind, number); });
}

void LadderDrawGrid::insertLine()
{
    const int line = currentCell().row;
    if (m_simulating || !LadderDiagram::validLine(line))
        return;
    // When the last ladder line is not empty, the insert needs a yes to message 19 first.
    if (!document().work().ladder.lineEmpty(MaxLadderLines) && !m_dialogs.askYesNo(19))
        return;
    applyEdit(QStringLiteral("Insert line"), [line](LadderDiagram &l) { l.InsertLine(line); });
}

void LadderDrawGrid::deleteLine()
{
    const int line = currentCell().row;
    if (m_simulating || !LadderDiagram::validLine(line))
        return;
    // The deletion goes ahead only when the dialog returns 1.
    if (m_dialogs.ShowLadderMessage(18, MsgWarning, BtnOk | BtnCancel, 1) != 1)
        return;
    applyEdit(QStringLiteral("Delete line"), [line](LadderDiagram &l) { l.DeleteLine(line); });
}

void LadderDrawGrid::deleteBlock()
{
    if (m_simulating)
        return;
    // A selection is reduced to the rectangle bounding all of its ranges. Ranges in columns 2–3,
    // rows 0–1, and in column 5, row 4 clear the block from (2,1) to (5,5).
    GridCell topLeft = currentCell(), bottomRight = currentCell();
    const QItemSelection selection = selectionModel()->selection();
    if (!selection.isEmpty()) {
        topLeft = {LadderModel::ColumnCount, MaxLadderLines + 1};
        bottomRight = {-1, -1};
        for (const QItemSelectionRange &range : selection) {
            topLeft = {std::min(topLeft.column, range.left()), std::min(topLeft.row, range.top() + 1)};
            bottomRight = {std::max(bottomRight.column, range.right()), std::max(bottomRight.row, range.bottom() + 1)};
        }
    }
    // Without a current cell or a selection there is nothing to clear.
    if (topLeft.row < 1)
        return;
    applyEdit(QStringLiteral("Delete"), [&](LadderDiagram &l) { clearBlock(l, topLeft, bottomRight); });
}

void LadderDrawGrid::FindContactItemClick()
{
    m_contactFindRequest = true;
    prepareContactMenu();
    // The menu pops up just above-left of the cursor, so the pointer lands inside it.
    m_menus->contactMenu()->popup(QCursor::pos() - QPoint(10, 10));
}

void LadderDrawGrid::FindCoilItemClick()
{
    m_coilFindRequest = true;
    prepareCoilMenu();
    m_menus->coilMenu()->popup(QCursor::pos() - QPoint(10, 10));
}

void LadderDrawGrid::findNextContact()
{
    // Kind 0 means no search has been chosen yet, so F3 does nothing until a contact has been
    // picked from a find menu.
    if (m_searchContactKind == 0)
        return;
    const auto found
        = px3::findNextContact(document().work().ladder, currentCell(), m_searchContactKind, m_searchContactNumber);
    if (found)
        setCurrentCell(*found);
    else
        m_dialogs.information(204);
}

void LadderDrawGrid::findNextCoil()
{
    // As with contacts, F4 does nothing until a coil search has been chosen, and a miss shows
    // message 205.
    if (m_searchCoilKind == 0)
        return;
    const auto found = px3::findNextCoil(document().work().ladder, currentCell(), m_searchCoilKind, m_searchCoilNumber);
    if (found)
        setCurrentCell(*found);
    else
        m_dialogs.information(205);
}

} // namespace px3
