/*
 * A table model for the timers and counters boxes. Cells sit in one row-major vector, `m_columns`
 * wide. setRowCount clears every cell. The panel then writes each cell through setCell, which
 * emits dataChanged only for a cell whose text or colours differ. data turns a cell into display
 * text, brushes and a cached round lamp pixmap. Each real change is counted, so the panel can read
 * how many cells were repainted.
 */
#include "SimValueTable.h"

#include <QBrush>
#include <QPainter>
#include <QPixmap>

#include <map>

namespace px3 {

namespace {

// Draws one 12×12 anti-aliased circle per lamp colour and keeps it for the rest of the program. A
// reference into a std::map stays valid when later colours are inserted, so the returned pixmap
// can be handed straight to a QVariant.
const QPixmap &lampPixmap(QRgb color)
{
    static std::map<QRgb, QPixmap> cache;
    auto it = cache.find(color);
    if (it == cache.end()) {
        QPixmap pm(12, 12);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(64, 64, 64), 1));
        p.setBrush(QColor(color));
        p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
        it = cache.emplace(color, pm).first;
    }
    return it->second;
}

} // namespace

SimValueTable::SimValueTable(int columns, QObject *parent) : QAbstractTableModel(parent), m_columns(columns) {}

void SimValueTable::setRowCount(int rows)
{
    beginResetModel();
    // Every cell goes back to an empty Cell, so text written before is lost and the caller must
    // refill the rows. A negative row count gives an empty table; for example, 3 rows of 5 columns
    // make 15 cells.
    m_cells.assign(std::size_t(std::max(0, rows) * m_columns), Cell{});
    endResetModel();
}

void SimValueTable::setHeaders(const QStringList &headers)
{
    // Equal header lists emit nothing, so re-captioning in the same language costs the view no
    // header repaint.
    if (headers == m_headers)
        return;
    m_headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

bool SimValueTable::setCell(int row, int column, const Cell &value)
{
    // An index outside the table is ignored and reported as no change.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return false;
    Cell &c = m_cells[std::size_t(row * m_columns + column)];
    if (c == value)
        return false;
    c = value;
    // Only real changes are counted; the panel's repaint tally reads this counter.
    ++m_cellUpdates;
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
    return true;
}

const SimValueTable::Cell &SimValueTable::cell(int row, int column) const
{
    // Out-of-range reads get a shared empty cell instead of touching the vector.
    static const Cell empty;
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return empty;
    return m_cells[std::size_t(row * m_columns + column)];
}

int SimValueTable::rowCount(const QModelIndex &parent) const
{
    // The row count is derived from the cell count. The max(1, …) keeps a zero-column table from
    // dividing by zero.
    return parent.isValid() ? 0 : int(m_cells.size()) / std::max(1, m_columns);
}

int SimValueTable::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant SimValueTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Cell &c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case Qt::ForegroundRole:
        // A colour of 0 gives no brush, so the view falls back to its own colour.
        return c.foreground ? QVariant(QBrush(QColor(c.foreground))) : QVariant();
    case Qt::BackgroundRole:
        return c.background ? QVariant(QBrush(QColor(c.background))) : QVariant();
    case Qt::DecorationRole:
        return c.lamp ? QVariant(lampPixmap(c.lamp)) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant SimValueTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles exist; the vertical header is hidden by the panel.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headers.size())
        return {};
    return m_headers.at(section);
}

} // namespace px3
