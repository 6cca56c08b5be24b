#pragma once

// The ladder diagram as a table for the grid: one row per line, the columns in
// screen order (line number, five contact/link pairs, coil, line comment).
// Every change goes through applyEdit, one undoable step each.

#include "WorkEditCommand.h"

#include <QAbstractTableModel>

class QUndoStack;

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
    // The comment column's header is centred as if the column were this wide.
    static constexpr int CommentHeaderWidth = 186;

    // The header of a column in a language (the printout heads its comment column with it too).
    static QString headerText(int column, Language lang);

    // The 1-based contact column (1..5) of a grid column, or 0 when it is not a contact column.
    static int contactColumn(int column);
    static int linkColumn(int column);

    explicit LadderModel(Document &document, QObject *parent = nullptr);

    Document &document() const { return m_document; }
    // Where edits are pushed; without a stack they are applied and not kept.
    void setUndoStack(QUndoStack *stack) { m_undoStack = stack; }

    // Runs one user action on the work as one undoable step and refreshes the
    // grid; false when it changed no byte.
    bool applyEdit(const QString &text, const WorkEditCommand::Edit &edit);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The comment column takes a new line comment (cut to 38 characters).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Horizontal: the column headers in the work's language.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The work was replaced or changed as a whole (New, Open, language, diagram mode).
    void refresh();

private:
    QVariant toolTip(int line, int column) const;

    Document &m_document;
    QUndoStack *m_undoStack = nullptr;
};

} // namespace px3
