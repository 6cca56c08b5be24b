/*
 * Paints each ladder cell by asking describeCell for its content from the open work, with the
 * grid's simulation, power and selection state, and handing that to paintCell. Model rows are
 * 0-based while ladder lines start at 1, so every row is turned into a line by adding one. Only
 * the Comment column gets an editor, a length-limited QLineEdit. LadderHeaderView draws the silver
 * header row with titles centred on fixed widths.
 */
#include "LadderDelegate.h"

#include "LadderDrawGrid.h"
#include "LadderModel.h"
#include "LadderPainter.h"
#include "storage/Document.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>

namespace px3 {

LadderDelegate::LadderDelegate(LadderDrawGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void LadderDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Work &work = m_grid->document().work();
    CellState state;
    state.simulating = m_grid->simulating();
    state.power = &m_grid->powerState();
    // The current cell counts as selected even when the selection is empty, so the cursor cell is
    // always drawn highlighted.
    state.selected = (option.state & QStyle::State_Selected) || index == m_grid->currentIndex();
    const CellContent content = describeCell(work, index.column(), index.row() + 1, state);
    paintCell(*painter, option.rect, content, symbolSetOf(work.DiagramMode), m_grid->palette().color(QPalette::Button),
              m_grid->font());
}

QSize LadderDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The size depends only on the column, never on the cell's content, so every line is exactly
    // LineHeight tall.
    return {LadderModel::columnWidth(index.column()), LadderModel::LineHeight};
}

QWidget *LadderDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // Returning null refuses an editor for any other column, so only line comments can be edited
    // in place.
    if (index.column() != LadderModel::Comment)
        return nullptr;
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("CommentMaskEdit"));
    // The edit itself stops typing past the comment capacity, so setModelData never sees a longer
    // text.
    edit->setMaxLength(int(LineCommentCapacity));
    edit->setFont(m_grid->font());
    return edit;
}

void LadderDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void LadderDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The comment goes to the line the editor was opened on, whichever cell
    // is current by the time it loses the focus.
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void LadderDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                          const QModelIndex &) const
{
    const QRect cell = option.rect;
    // The editor is offset from the cell's top-left corner rather than filling the cell. It takes
    // the Comment column's current width and its own preferred height.
    editor->setGeometry(cell.left() + 2, cell.top() + 21, m_grid->columnWidth(LadderModel::Comment),
                        editor->sizeHint().height());
}

LadderHeaderView::LadderHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Fixed, unclickable, unhighlighted sections keep the header a static title row that the user
    // cannot resize or sort.
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
    setSectionsClickable(false);
    setFixedHeight(LadderModel::HeaderHeight);
    setMinimumSectionSize(1);
}

void LadderHeaderView::paintEvent(QPaintEvent *event)
{
    // Beyond the last column the header row stays silver too.
    QPainter p(viewport());
    // The painter is ended before the base paint runs, because the base class opens its own
    // painter on the same viewport.
    p.fillRect(viewport()->rect(), QColor::fromRgb(LadderColor::Silver));
    p.end();
    QHeaderView::paintEvent(event);
}

void LadderHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Saving and restoring keeps the font and pen set below from leaking into the other sections'
    // painting.
    painter->save();
    painter->fillRect(rect, QColor::fromRgb(LadderColor::Silver));
    const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    // Centred on the column's nominal width, so the comment title keeps its
    // place however wide the column grows.
    const int w = logicalIndex == LadderModel::Comment ? LadderModel::CommentHeaderWidth
                                                       : LadderModel::columnWidth(logicalIndex);
    painter->setFont(font());
    painter->setPen(Qt::black);
    const QFontMetrics fm = painter->fontMetrics();
    // With a nominal width of 80 and a title 30 pixels wide, the text starts 25 pixels right of
    // the section's left edge.
    const int left = rect.left() + (w - fm.horizontalAdvance(text)) / 2;
    const int top = rect.top() + (LadderModel::HeaderHeight - fm.height()) / 2;
    painter->drawText(QRect(left, top, fm.horizontalAdvance(text) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                      text);
    painter->restore();
}

} // namespace px3
