#include "LadderModel.h"

#include "model/Cp1254.h"
#include "storage/Document.h"

namespace px3 {

int LadderModel::columnWidth(int column)
{
    if (column == LineNumber)
        return 30;
    if (contactColumn(column) > 0 || column == Coil)
        return 100;
    if (linkColumn(column) > 0)
        return 30;
    return 0;
}

int LadderModel::contactColumn(int column)
{
    return column >= Contact1 && column <= Link5 && (column - Contact1) % 2 == 0 ? (column - Contact1) / 2 + 1 : 0;
}

int LadderModel::linkColumn(int column)
{
    return column >= Contact1 && column <= Link5 && (column - Contact1) % 2 == 1 ? (column - Contact1) / 2 + 1 : 0;
}

LadderModel::LadderModel(const Document &document, QObject *parent)
    : QAbstractTableModel(parent), m_document(document)
{}

int LadderModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : MaxLadderLines; }

int LadderModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant LadderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int line = index.row() + 1;
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        if (column == Comment)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignCenter);
    }
    if (role != Qt::DisplayRole)
        return {};

    // Fetched on every call: Open replaces the work object.
    const LadderDiagram &ladder = m_document.work().ladder;
    if (column == LineNumber)
        return line;
    if (const int c = contactColumn(column)) {
        const ContactCell &cell = ladder.contact(c, line);
        return QString::fromStdString(contactLabel(cell.kind, cell.number));
    }
    if (column == Coil) {
        const CoilCell &cell = ladder.coil(line);
        return QString::fromStdString(coilLabel(cell.kind, cell.number));
    }
    if (column == Comment)
        return QString::fromStdString(cp1254ToUtf8(ladder.comment(line).text()));
    return {};
}

QVariant LadderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Vertical)
        return section + 1;
    return {};
}

void LadderModel::refresh()
{
    // Same shape, new contents: a data change keeps the grid's current cell.
    emit dataChanged(index(0, 0), index(MaxLadderLines - 1, ColumnCount - 1));
}

} // namespace px3
