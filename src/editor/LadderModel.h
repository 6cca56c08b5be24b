#pragma once

// The ladder diagram as a table for the grid: one row per line, the columns in
// screen order (line number, five contact/link pairs, coil, line comment).

#include <QAbstractTableModel>

namespace px3 {

class Document;

class LadderModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        LineNumber,
        Contact1,
        Link1,
        Contact2,
        Link2,
        Contact3,
        Link3,
        Contact4,
        Link4,
        Contact5,
        Link5,
        Coil,
        Comment,
        ColumnCount
    };

    // Pixel widths of every column but the comment, whose width follows the grid's.
    static int columnWidth(int column);
    static constexpr int FixedColumnsWidth = 780; // columns 0..11
    static constexpr int HeaderHeight = 30;
    static constexpr int LineHeight = 60;

    // The 1-based contact column (1..5) of a grid column, or 0 when it is not a contact column.
    static int contactColumn(int column);
    static int linkColumn(int column);

    explicit LadderModel(const Document &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The work was replaced or changed as a whole (New, Open, language, diagram mode).
    void refresh();

private:
    const Document &m_document;
};

} // namespace px3
