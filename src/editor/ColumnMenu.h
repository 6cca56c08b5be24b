#pragma once

// A popup menu whose entries stand in columns of a fixed height, the way the
// operand submenus of the ladder grid are laid out (a new column after every
// n entries, and wherever a break is asked for). The entries are ordinary
// checkable QActions, children of the menu, found by their object names.

#include <QMenu>

#include <vector>

namespace px3 {

class ColumnMenuGrid;

class ColumnMenu : public QMenu
{
    Q_OBJECT

public:
    // rowsPerColumn 0: one column, however long.
    explicit ColumnMenu(int rowsPerColumn, QWidget *parent = nullptr);

    QAction *addEntry(const QString &objectName);
    // The next entry starts a new column.
    void breakColumn();

    const std::vector<QAction *> &entries() const;
    // Column and row (0-based) of an entry; (-1, -1) for one that is not here.
    QPoint entryPosition(const QAction *action) const;
    // The widget that shows the entries, and where an entry stands in it.
    QWidget *entryWidget() const;
    QRect entryRect(const QAction *action) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ColumnMenuGrid *m_grid;
};

} // namespace px3
