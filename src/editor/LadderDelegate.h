#pragma once

// Paints the cells of the ladder grid through LadderPainter, edits line
// comments in place (`CommentMaskEdit`, at most 38 characters), and draws the
// fixed header row.

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace px3 {

class LadderDrawGrid;

class LadderDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LadderDelegate(LadderDrawGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    LadderDrawGrid *m_grid;
};

// Row 0 of the grid: silver cells with the column titles of the work's
// language, centred on the fixed column widths.
class LadderHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit LadderHeaderView(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace px3
