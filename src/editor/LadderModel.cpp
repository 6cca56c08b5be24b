/*
 * Presents the ladder diagram of the document's work as a fixed-size table with MaxLadderLines
 * rows and ColumnCount columns, where row r is ladder line r + 1. data reads each cell from the
 * document on every call, turning contact and coil cells into labels and the stored CP1254 line
 * comment into UTF-8. setData is the only writer here: it converts the comment back to CP1254,
 * truncates it and passes it to applyEdit. applyEdit either pushes an undo command or applies the
 * edit directly, and in both cases calls refresh, which reports every cell and header as changed.
 */
#include "LadderModel.h"

#include "LadderToolTips.h"

#include "model/Cp1254.h"
#include "storage/Document.h"

#include <array>

namespace px3 {

namespace {

// Indexed by the Column enumerators in order; each pair is called with the language and yields the
// English or Turkish caption.
constexpr std::array<Bilingual, LadderModel::ColumnCount> Headers = {{
    {"No", "No"},
    {"Contact1", "Kontak1"},
    {"Link1", "Link1"},
    {"Contact2", "Kontak2"},
    {"Link2", "Link2"},
    {"Contact3", "Kontak3"},
    {"Link3", "Link3"},
    {"Contact4", "Kontak4"},
    {"Link4", "Link4"},
    {"Contact5", "Kontak5"},
    {"Link5", "Link5"},
    {"Coil", "Çıkış"},
    {"Comment", "Notlar"},
}};

} // namespace

int LadderModel::columnWidth(int column)
{
    // Together these widths make up FixedColumnsWidth: 30 + 5 × 100 + 5 × 30 + 100 = 780. The
    // comment column falls through to 0 because its width comes from the grid.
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
    // Contacts sit at even offsets from Contact1, links at odd ones. For example, Contact3 is
    // column 5, offset 4, so it returns 4 / 2 + 1 = 3, while Link5 has an odd offset and yields 0.
    return column >= Contact1 && column <= Link5 && (column - Contact1) % 2 == 0 ? (column - Contact1) / 2 + 1 : 0;
}

int LadderModel::linkColumn(int column)
{
    // For example, Link3 is column 6, offset 5, which is odd, so it returns 5 / 2 + 1 = 3.
    return column >= Contact1 && column <= Link5 && (column - Contact1) % 2 == 1 ? (column - Contact1) / 2 + 1 : 0;
}

LadderModel::LadderModel(Document &document, QObject *parent) : QAbstractTableModel(parent), m_document(document) {}

bool LadderModel::applyEdit(const QString &text, const WorkEditCommand::Edit &edit)
{
    bool changed = false;
    if (m_undoStack) {
        changed = WorkEditCommand::run(*m_undoStack, m_document, text, edit);
    } else {
        const WorkSnapshot before(m_document.work());
        edit(m_document.work());
        changed = !WorkDiff(before, m_document.work()).empty();
    }
    // Refreshes even when nothing changed, so the grid always shows the current work.
    refresh();
    return changed;
}

int LadderModel::rowCount(const QModelIndex &parent) const
{
    // The row count is fixed whatever the work holds; only a top-level (invalid) parent has rows.
    return parent.isValid() ? 0 : MaxLadderLines;
}

int LadderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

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
    if (role == Qt::ToolTipRole)
        return toolTip(line, column);
    // Besides display text, only the comment column answers EditRole, so its editor opens with the
    // current comment.
    if (role != Qt::DisplayRole && !(role == Qt::EditRole && column == Comment))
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
    // Line comments are stored in CP1254 and must be converted before Qt shows them.
    if (column == Comment)
        return QString::fromStdString(cp1254ToUtf8(ladder.comment(line).text()));
    return {};
}

QVariant LadderModel::toolTip(int line, int column) const
{
    const Work &work = m_document.work();
    const Language lang = m_document.language();
    QString tip;
    if (const int c = contactColumn(column))
        tip = contactToolTip(work, work.ladder.contact(c, line), lang);
    else if (const int l = linkColumn(column))
        tip = linkToolTip(work.ladder.link(l, line), lang);
    else if (column == Coil)
        tip = coilToolTip(work, work.ladder.coil(line), lang);
    // An empty tip becomes an invalid QVariant, so columns without a tip, and cells whose tip text
    // is empty, show no tooltip.
    return tip.isEmpty() ? QVariant() : QVariant(tip);
}

bool LadderModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != Comment || role != Qt::EditRole)
        return false;
    const int line = index.row() + 1;
    // Conversion comes before truncation so the capacity is counted in stored CP1254 bytes, one
    // per character.
    std::string text = utf8ToCp1254(value.toString().toStdString());
    if (text.size() > LineCommentCapacity)
        text.resize(LineCommentCapacity);
    applyEdit(QStringLiteral("Line comment"), [line, &text](Work &w) {
        LineComment &comment = w.ladder.comment(line);
        // Typing the same text again stores nothing, so it makes no undo step.
        if (comment.text() != text)
            comment.setText(text);
    });
    // Returns true even when the text was unchanged and no undo step was made.
    return true;
}

Qt::ItemFlags LadderModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() == LineNumber)
        return Qt::NoItemFlags; // the fixed column cannot be selected
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Comment)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant LadderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are headed by their 1-based line number.
    if (orientation == Qt::Vertical)
        return section + 1;
    return headerText(section, m_document.language());
}

QString LadderModel::headerText(int column, Language lang)
{
    if (column < 0 || column >= ColumnCount)
        return {};
    return QString::fromUtf8(Headers[std::size_t(column)](lang));
}

void LadderModel::refresh()
{
    // Same shape, new contents: a data change keeps the grid's current cell.
    emit dataChanged(index(0, 0), index(MaxLadderLines - 1, ColumnCount - 1));
    // The header text depends on the work's language, which may have changed.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

} // namespace px3
