#pragma once

// The pattern every parameter window follows: a table of the work described
// column by column (bilingual header, width, how a cell is shown, how a
// double click edits it and what leaving the editor stores), and one model
// that serves any such description to a grid. The rules themselves live in
// the core (model/*Rules.h); a column only names which rule it shows.
//
// Declaring the next table window takes its table description and a ParameterForm
// subclass that passes it on (CounterForms.cpp holds three short ones):
//
//     const auto keyAt = [](auto &w, int n) -> auto & { return w.keys[slotOf(n, KeyCount)]; };
//     ParameterTableSpec table{KeyCount, {}};
//     table.columns = {
//         nameColumn({"No", "No"}, 40, QStringLiteral("Key")),
//         ParameterColumn{.header = {"FtON", "FtON"}, .width = 40, .editor = CellEditor::Masked,
//                         .text = ..., .nonDefault = ..., .mask = ..., .editText = ..., .commit = ...},
//         ladderCommentColumn(keyAt), lcColumn(keyAt), commentColumn(keyAt, 280)};
//
// then a line in ParameterWindows.cpp ties it to its Parameters menu item.
// A column's text, nonDefault and commit call the table's core rules.

#include "model/Cp1254.h"
#include "model/ParameterRules.h"
#include "model/Work.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <string>
#include <vector>

class QUndoStack;

namespace px3 {

class Document;

// How a double click edits a cell.
enum class CellEditor {
    None,   // the name column, and cells that never change
    Toggle, // flips at once: No/Yes, Up/Down, LC
    List,   // a list of choices; choosing one stores it
    Masked, // an edit box with an edit mask; leaving it validates and stores
    Text,   // an edit box of at most maxLength characters
};

// One column of a parameter grid; records are numbered from 1.
struct ParameterColumn
{
    Bilingual header;
    int width = 40;
    CellEditor editor = CellEditor::None;
    // The cell as the grid shows it.
    std::function<QString(const Work &, int n, Language)> text = {};
    // Drawn in red: the value differs from its default.
    std::function<bool(const Work &, int n)> nonDefault = {};
    // Drawn in silver: the value does not act now (an alarm time switched off).
    std::function<bool(const Work &, int n)> dimmed = {};
    // Whether a double click opens the editor now; always when not given.
    std::function<bool(const Work &, int n)> editable = {};
    // List: the choices, and the index of the current one.
    std::function<QStringList(Language)> items = {};
    std::function<int(const Work &, int n)> current = {};
    // Masked: the edit mask, as "!99:99;0;0".
    std::function<std::string(const Work &, int n)> mask = {};
    // Masked and Text: what the box opens with.
    std::function<QString(const Work &, int n)> editText = {};
    // Text: the most characters the box takes.
    int maxLength = 0;
    // Text: what the box shows for what was typed, at every keystroke, when
    // leaving it stores a normalized form (a password is padded and
    // upper-cased as it is typed).
    std::function<QString(const QString &typed)> shownWhileTyping = {};
    // Stores an entry: the box's text (Masked, Text), the chosen index
    // (List) or nothing (Toggle). Runs inside one undo step.
    std::function<EditResult(Work &, int n, const QVariant &entry)> commit = {};
};

struct ParameterTableSpec
{
    int rowCount = 0;
    std::vector<ParameterColumn> columns; // column 0 names the records
    // Pages: the grid shows rowCount records of one page at a time, chosen by
    // a tab named pagePrefix + page number (1-based). Row r of page p is
    // record p * rowCount + r + 1 to the columns, so the records of every
    // page are numbered through.
    int pageCount = 1;
    QString pagePrefix = {};
};

// What a window needs of the main window.
struct TableContext
{
    Document *document = nullptr;
    Dialogs *dialogs = nullptr;
    // Runs an edit of the work as one undo step called `text`; when not
    // given the edit simply runs.
    std::function<void(const QString &text, const std::function<void(Work &)> &edit)> runEdit = {};
    // The stack those steps go on, for Undo and Redo inside the window.
    QUndoStack *undoStack = nullptr;
};

inline QString utf8ToQString(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// ---- Columns most tables share. `at(work, n)` finds record n of the table
// ---- and must serve both a const and a mutable work.

// "Tmr1".."Tmr32": the record names.
ParameterColumn nameColumn(Bilingual header, int width, const QString &prefix);

template<typename At>
ParameterColumn ladderCommentColumn(At at, int width = 110)
{
    return {
        .header = {"Ladder Comment (LC)", "Çizim Açıklaması (ÇA)"},
        .width = width,
        .editor = CellEditor::Text,
        .text = [at](const Work &w, int n, Language) { return utf8ToQString(cp1254ToUtf8(at(w, n).LadderComment())); },
        .editText = [at](const Work &w, int n) { return utf8ToQString(cp1254ToUtf8(at(w, n).LadderComment())); },
        .maxLength = int(LadderCommentCapacity),
        .commit = [at](Work &w, int n, const QVariant &entry) {
            return enterLadderComment(at(w, n), entry.toString().toStdString());
        },
    };
}

template<typename At>
ParameterColumn lcColumn(At at, int width = 25)
{
    return {
        .header = {"LC", "ÇA"},
        .width = width,
        .editor = CellEditor::Toggle,
        .text = [at](const Work &w, int n, Language l) {
            return utf8ToQString(yesNoText(ladderCommentShown(at(w, n)), l));
        },
        .nonDefault = [at](const Work &w, int n) { return ladderCommentShown(at(w, n)); },
        .commit = [at](Work &w, int n, const QVariant &) { return toggleLadderCommentShown(at(w, n)); },
    };
}

template<typename At>
ParameterColumn commentColumn(At at, int width)
{
    return {
        .header = {"Comment", "Notlar"},
        .width = width,
        .editor = CellEditor::Text,
        .text = [at](const Work &w, int n, Language) { return utf8ToQString(cp1254ToUtf8(at(w, n).Comment())); },
        .editText = [at](const Work &w, int n) { return utf8ToQString(cp1254ToUtf8(at(w, n).Comment())); },
        .maxLength = int(CommentCapacity),
        .commit = [at](Work &w, int n,
                       const QVariant &entry) { return enterComment(at(w, n), entry.toString().toStdString()); },
    };
}

// A grid over a ParameterTableSpec. Every stored entry is one undo step;
// messages are shown once the editor has closed.
class ParameterTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        EditorRole = Qt::UserRole + 1, // CellEditor, as int; None when the cell cannot be edited now
        NonDefaultRole,                // bool
        MaskRole,                      // QString, the edit mask
        EditTextRole,                  // QString
        MaxLengthRole,                 // int
        ItemsRole,                     // QStringList
        CurrentItemRole,               // int
    };

    ParameterTableModel(const TableContext &context, ParameterTableSpec table, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // EditRole stores an entry through the column's commit.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    const ParameterColumn &column(int c) const { return m_spec.columns[std::size_t(c)]; }
    const ParameterTableSpec &spec() const { return m_spec; }
    // The page shown (0-based) and the record a row of it holds.
    int page() const { return m_page; }
    void setPage(int page);
    int recordOf(const QModelIndex &index) const { return m_page * m_spec.rowCount + index.row() + 1; }
    Language language() const;
    const Work &work() const;

    // Every cell and header again: after a language change, an undo, or an
    // entry that moved other cells (a new unit resets six).
    void refresh();

signals:
    // Record n (1-based) was stored to.
    void edited(int n);

private:
    CellEditor editorAt(const QModelIndex &index) const;
    void showMessage(const EditMessage &message);

    TableContext m_context;
    ParameterTableSpec m_spec;
    int m_page = 0;
};

} // namespace px3
