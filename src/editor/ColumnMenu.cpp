/*
 * Lays out a menu's checkable entries in columns. The QMenu holds one QWidgetAction whose widget,
 * ColumnMenuGrid, draws every entry with the style's own menu item drawing. Entries fill a column
 * from the top, and a new column starts after rowsPerColumn rows or after breakColumn. The grid
 * caches its column widths until an action changes, takes mouse, tooltip and the key events the
 * menu passes on, and closes the whole popup chain before it triggers an entry.
 */
#include "ColumnMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QToolTip>
#include <QWidgetAction>

namespace px3 {

class ColumnMenuGrid : public QWidget
{
public:
    // Mouse tracking and hover let the hover mark follow the pointer without a button held.
    ColumnMenuGrid(QMenu *menu, int rowsPerColumn) : QWidget(menu), m_menu(menu), m_rowsPerColumn(rowsPerColumn)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

    struct Entry
    {
        QAction *action;
        int column, row;
    };

    // Each entry goes below the previous one, or to the top of the next column after a break or a
    // full column. For example, with rowsPerColumn 10 the eleventh entry lands at column 1, row 0.
    // With rowsPerColumn 0 or less, only breakColumn starts a new column.
    void add(QAction *action)
    {
        int column = 0, row = 0;
        if (!m_entries.empty()) {
            const Entry &last = m_entries.back();
            column = last.column;
            row = last.row + 1;
            if (m_break || (m_rowsPerColumn > 0 && row >= m_rowsPerColumn)) {
                ++column;
                row = 0;
            }
        }
        m_break = false;
        m_entries.push_back({action, column, row});
        m_actions.push_back(action);
        connect(action, &QAction::changed, this, &ColumnMenuGrid::entryChanged);
        entryChanged();
    }

    // A caption may have changed its width: lay out again, and make the menu
    // measure its one item again (it does so when an action of its own changes).
    void entryChanged()
    {
        m_layoutValid = false;
        updateGeometry();
        update();
        // Changing the holder's icon text to a new number makes the holder action itself change,
        // which is what makes the menu re-measure it.
        if (m_holder)
            m_holder->setIconText(QString::number(++m_generation));
    }
    void setHolder(QWidgetAction *holder) { m_holder = holder; }
    void breakColumn() { m_break = true; }

    const std::vector<QAction *> &actions() const { return m_actions; }
    // A column and row pair, or (-1, -1) for an action that is not in this grid.
    QPoint position(const QAction *a) const
    {
        for (const Entry &e : m_entries)
            if (e.action == a)
                return {e.column, e.row};
        return {-1, -1};
    }

    // Lays out first so the rectangle matches the current widths; an unknown action gives an empty
    // QRect.
    QRect rectOf(const QAction *a) const
    {
        layout();
        const QPoint p = position(a);
        return p.x() < 0 ? QRect() : columnRect(p.x(), p.y());
    }

    // The width is the right edge of the last column and the height is the tallest column times
    // the row height; an empty grid is 0 by 0.
    QSize sizeHint() const override
    {
        layout();
        return {m_columnLeft.empty() ? 0 : m_columnLeft.back(), m_rowHeight * rows()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        layout();
        QPainter p(this);
        for (int i = 0; i < int(m_entries.size()); ++i) {
            QStyleOptionMenuItem opt = option(i);
            style()->drawControl(QStyle::CE_MenuItem, &opt, &p, this);
        }
    }

    void mouseMoveEvent(QMouseEvent *e) override { setHover(entryAt(e->position().toPoint())); }

    // An entry with a tooltip (a coil type) explains itself on hovering.
    bool event(QEvent *e) override
    {
        // For a tooltip the handler always returns true, so the base class never shows the
        // action's own tip.
        if (e->type() != QEvent::ToolTip)
            return QWidget::event(e);
        const auto *help = static_cast<QHelpEvent *>(e);
        const int i = entryAt(help->pos());
        const QString tip = i >= 0 ? m_entries[std::size_t(i)].action->toolTip() : QString();
        // QAction makes up a tooltip from its text when none was set: no news.
        if (i >= 0 && tip != m_entries[std::size_t(i)].action->text().remove(QLatin1Char('&')))
            QToolTip::showText(help->globalPos(), tip, this,
                               columnRect(m_entries[std::size_t(i)].column, m_entries[std::size_t(i)].row));
        else
            QToolTip::hideText();
        return true;
    }
    void leaveEvent(QEvent *) override { setHover(-1); }
    // The hover is cleared without a repaint so the menu opens next time with no entry marked.
    void hideEvent(QHideEvent *) override { m_hover = -1; }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            activate(entryAt(e->position().toPoint()));
    }

    void keyPressEvent(QKeyEvent *e) override { handleKey(e); }

public:
    // Keys reach the menu window, not this widget; the menu hands them on.
    // Left in the first column and every other key are left to the menu.
    void handleKey(QKeyEvent *e)
    {
        // Left counts as an arrow only once an entry is marked. Before that, Left falls to the
        // switch with entry 0, which is in column 0, so the menu gets it back.
        const bool arrow = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_Right
                           || (e->key() == Qt::Key_Left && m_hover >= 0);
        if (arrow && m_hover < 0 && !m_entries.empty()) {
            // The first arrow key marks the first entry.
            setHover(0);
            e->accept();
            return;
        }
        // An Up, Down or Right that finds no entry at the target keeps the current index, so the
        // mark stays put at an edge.
        int i = m_hover < 0 ? 0 : m_hover;
        const Entry cur = m_entries.empty() ? Entry{nullptr, 0, 0} : m_entries[std::size_t(i)];
        switch (e->key()) {
        case Qt::Key_Up:
            setHover(find(cur.column, cur.row - 1, i));
            break;
        case Qt::Key_Down:
            setHover(find(cur.column, cur.row + 1, i));
            break;
        case Qt::Key_Right:
            setHover(find(cur.column + 1, cur.row, i));
            break;
        case Qt::Key_Left:
            if (cur.column == 0) {
                e->ignore(); // back to the parent menu
                return;
            }
            setHover(find(cur.column - 1, cur.row, i));
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            activate(m_hover);
            break;
        default:
            e->ignore();
            return;
        }
        e->accept();
    }

private:
    int columns() const { return m_entries.empty() ? 0 : m_entries.back().column + 1; }
    int rows() const
    {
        int r = 0;
        for (const Entry &e : m_entries)
            r = std::max(r, e.row + 1);
        return r;
    }

    // Builds the style option from the menu's palette and font so the entries look like ordinary
    // items of that menu. A disabled action gets the disabled colour group and is never drawn as
    // selected.
    QStyleOptionMenuItem option(int i) const
    {
        const Entry &e = m_entries[std::size_t(i)];
        QStyleOptionMenuItem opt;
        opt.initFrom(m_menu);
        opt.palette = m_menu->palette();
        opt.state = QStyle::State_None;
        if (e.action->isEnabled())
            opt.state |= QStyle::State_Enabled;
        else
            opt.palette.setCurrentColorGroup(QPalette::Disabled);
        if (i == m_hover && e.action->isEnabled())
            opt.state |= QStyle::State_Selected;
        opt.menuItemType = QStyleOptionMenuItem::Normal;
        // Only a chosen entry shows its mark; the others keep the mark's room.
        opt.menuHasCheckableItems = true;
        opt.checkType = e.action->isChecked() ? QStyleOptionMenuItem::NonExclusive : QStyleOptionMenuItem::NotCheckable;
        opt.checked = e.action->isChecked();
        opt.text = e.action->text();
        opt.font = m_menu->font();
        opt.maxIconWidth = 0;
        opt.reservedShortcutWidth = 0;
        opt.rect = columnRect(e.column, e.row);
        opt.menuRect = rect();
        return opt;
    }

    // For example, text width 20 and font height 15 give needed = 20 + 30 + 24 = 74. A style width
    // of 120 is cut to 74, and one of 60 stays 60. Widths 74 and 90 give column left edges 0, 74
    // and 164, and the row height is the tallest entry's.
    void layout() const
    {
        if (m_layoutValid)
            return;
        // Each column as wide as its widest entry.
        m_rowHeight = 0;
        std::vector<int> widths(std::size_t(columns()), 0);
        m_columnLeft.assign(std::size_t(columns()) + 1, 0);
        // Marked valid before the loop, since option() only reads rectangles from the vectors just
        // reset, and those rectangles are not used for measuring.
        m_layoutValid = true; // option() below reads the rectangles, not needed for measuring
        const QFontMetrics fm(m_menu->font());
        for (int i = 0; i < int(m_entries.size()); ++i) {
            QStyleOptionMenuItem opt = option(i);
            const QSize content(fm.horizontalAdvance(opt.text), fm.height());
            const QSize s = style()->sizeFromContents(QStyle::CT_MenuItem, &opt, content, this);
            // Styles give menu items a minimum width meant for one column of
            // long captions; number columns only need the mark and the text.
            const int needed = content.width() + 2 * fm.height() + 24;
            int &w = widths[std::size_t(m_entries[std::size_t(i)].column)];
            w = std::max(w, std::min(s.width(), needed));
            m_rowHeight = std::max(m_rowHeight, s.height());
        }
        for (std::size_t c = 0; c < widths.size(); ++c)
            m_columnLeft[c + 1] = m_columnLeft[c] + widths[c];
    }

    // An empty rectangle for a column outside the laid-out ones; rows are not range-checked.
    QRect columnRect(int column, int row) const
    {
        if (column < 0 || std::size_t(column) + 1 >= m_columnLeft.size())
            return {};
        const int left = m_columnLeft[std::size_t(column)];
        return QRect(left, row * m_rowHeight, m_columnLeft[std::size_t(column) + 1] - left, m_rowHeight);
    }

    // Picks the column by the left edges and the row by dividing y by the row height. A point
    // right of the last column, or on a row with no entry in that column, gives -1.
    int entryAt(QPoint pos) const
    {
        layout();
        if (m_rowHeight <= 0 || pos.x() < 0 || pos.y() < 0)
            return -1;
        for (std::size_t c = 0; c + 1 < m_columnLeft.size(); ++c)
            if (pos.x() < m_columnLeft[c + 1])
                return find(int(c), pos.y() / m_rowHeight, -1);
        return -1;
    }

    // Linear search for the entry at a cell, returning otherwise when none is there.
    int find(int column, int row, int otherwise) const
    {
        for (int i = 0; i < int(m_entries.size()); ++i)
            if (m_entries[std::size_t(i)].column == column && m_entries[std::size_t(i)].row == row)
                return i;
        return otherwise;
    }

    void setHover(int i)
    {
        if (i == m_hover)
            return;
        m_hover = i;
        update();
    }

    // Out-of-range indices, including -1 for no hover, and disabled actions do nothing.
    void activate(int i)
    {
        if (i < 0 || i >= int(m_entries.size()))
            return;
        QAction *action = m_entries[std::size_t(i)].action;
        if (!action->isEnabled())
            return;
        // Close the whole popup chain first, as a menu does before it acts.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        action->trigger();
    }

    QMenu *m_menu;
    QWidgetAction *m_holder = nullptr;
    int m_generation = 0;
    int m_rowsPerColumn;
    bool m_break = false;
    std::vector<Entry> m_entries;
    std::vector<QAction *> m_actions;
    int m_hover = -1;
    mutable bool m_layoutValid = false;
    mutable std::vector<int> m_columnLeft; // column c spans [left c, left c+1)
    mutable int m_rowHeight = 0;
};

// The grid is the only item of the menu, wrapped in a QWidgetAction the menu owns; the grid keeps
// the holder so entry changes can make the menu re-measure.
ColumnMenu::ColumnMenu(int rowsPerColumn, QWidget *parent)
    : QMenu(parent), m_grid(new ColumnMenuGrid(this, rowsPerColumn))
{
    auto *holder = new QWidgetAction(this);
    holder->setDefaultWidget(m_grid);
    addAction(holder);
    m_grid->setHolder(holder);
}

QAction *ColumnMenu::addEntry(const QString &objectName)
{
    // Each entry is a checkable action owned by the menu; the grid places it and draws the mark
    // only while it is checked.
    auto *action = new QAction(this);
    action->setObjectName(objectName);
    action->setCheckable(true);
    m_grid->add(action);
    return action;
}

void ColumnMenu::breakColumn()
{
    m_grid->breakColumn();
}

// The event is marked accepted first so an ignore from handleKey can be seen; only keys the grid
// ignores, such as Left in the first column, reach QMenu.
void ColumnMenu::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    m_grid->handleKey(event);
    if (!event->isAccepted())
        QMenu::keyPressEvent(event);
}

// The actions in the order they were added, which is also column by column, top to bottom.
const std::vector<QAction *> &ColumnMenu::entries() const
{
    return m_grid->actions();
}

QPoint ColumnMenu::entryPosition(const QAction *action) const
{
    return m_grid->position(action);
}

QWidget *ColumnMenu::entryWidget() const
{
    return m_grid;
}

QRect ColumnMenu::entryRect(const QAction *action) const
{
    return m_grid->rectOf(action);
}

} // namespace px3
