#pragma once

// The rows of the timers and counters boxes as a table model: every cell
// keeps the text and colours last shown, and writing the same again emits
// nothing, so the view repaints only the cells whose value moved.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <vector>

namespace px3 {

class SimValueTable : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Cell
    {
        QString text;
        QRgb foreground = 0; // 0: the view's own colour
        QRgb background = 0;
        QRgb lamp = 0;       // 0: no lamp; otherwise drawn as a round indicator
        bool operator==(const Cell &) const = default;
    };

    explicit SimValueTable(int columns, QObject *parent = nullptr);

    void setRowCount(int rows);
    void setHeaders(const QStringList &headers);
    // True when the cell changed (and dataChanged was emitted for it).
    bool setCell(int row, int column, const Cell &cell);
    const Cell &cell(int row, int column) const;
    int cellUpdates() const { return m_cellUpdates; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int m_columns;
    std::vector<Cell> m_cells; // row-major
    QStringList m_headers;
    int m_cellUpdates = 0;
};

} // namespace px3
