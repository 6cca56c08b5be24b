#pragma once

// The pattern every parameter window follows: a table of the work described
// column by column (bilingual header, width, how a cell is shown and
// coloured, how a double click edits it and what leaving the editor
// stores), and one model that serves any such description to a grid. The
// rules themselves live in the core (model/*Rules.h); a column only names
// which rule it shows. A window is one such table, or several on pages.
//
// A one-grid window (CounterForms.cpp holds three short ones): the Column
// enum of the form names the columns, and setColumns checks that the list
// follows it, so the two cannot drift apart:
//
//     enum Column { No, Preset, LadderComment, LC, Comment, ColumnCount };
//     ParameterTableSpec table{.rowCount = KeyCount};
//     table.setColumns<Column>({
//         {No, nameColumn({"No", "No"}, 40, QStringLiteral("Key"))},
//         {Preset, ParameterColumn{.header = {"Preset", "Preset"}, .width = 55, .editor = CellEditor::Masked,
//                                  .text = ..., .colour = ..., .mask = ..., .editText = ..., .commit = ...}},
//         {LadderComment, ladderCommentColumn(keyAt)}, {LC, lcColumn(keyAt)}, {Comment, commentColumn(keyAt, 280)},
//     });
//
// A paged window hands ParameterForm one table per tab. A page showing one
// of several alike things (a state machine, an alarm, a screen, a menu
// level) is built by a function of that index, so every column function
// knows which one it serves:
//
//     ParameterTableSpec machinePage(int m) // m: 0 for A, 1 for B
//     {
//         const auto stateAt = [m](auto &w, int n) -> auto & { return w.stateMachines[m].states[n - 1]; };
//         ParameterTableSpec page{.rowCount = 48, .tab = {"A Table", "A Tablosu"}, .gridName = ..., .index = m};
//         page.setColumns<MachineColumn>({...});
//         page.controls = {ParameterControl{.kind = ParameterControl::Kind::RadioGroup, ...}};
//         return page;
//     }
//     MachineForm::MachineForm(const TableContext &c, QWidget *parent)
//         : ParameterForm(c, {machinePage(0), machinePage(1)}, titleMessage, QStringLiteral("MachineForm"), parent)
//
// Under each grid sit the page's controls (radio groups, edit boxes), whose
// changes are undo steps like cell edits; pageArea(i) takes whatever else a
// page explains (a condition line). A window's closing hook (onClose) may
// show messages; the window closes all the same. Then a line in
// ParameterWindows.cpp ties the window to its Parameters menu item.

#include "model/Cp1254.h"
#include "model/ParameterRules.h"
#include "model/Work.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QColor;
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
    // The colour of its text (red for a value that differs from its
    // default, and so on); black when not given.
    std::function<CellColour(const Work &, int n)> colour = {};
    // Whether a double click opens the editor now; always when not given.
    std::function<bool(const Work &, int n)> editable = {};
    // List: the choices (they may depend on the row), and the index of the
    // current one.
    std::function<QStringList(const Work &, int n, Language)> items = {};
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
    // A question asked (warning, Yes/No) before an entry is stored, once
    // the editor has closed; nothing when the entry goes straight to
    // commit (which may still refuse it). No stores nothing.
    std::function<std::optional<std::string>(const Work &, int n, const QVariant &entry, Language)> question = {};
};

// A control under a grid that edits one value of the work: a group of radio
// buttons, or an edit box (masked when given a mask). A change is one undo
// step, named by the control's title.
struct ParameterControl
{
    enum class Kind { RadioGroup, EditBox };
    Kind kind = Kind::RadioGroup;
    QString objectName;
    Bilingual title;
    // RadioGroup: the buttons, and the index of the checked one.
    std::function<QStringList(Language)> items = {};
    std::function<int(const Work &)> current = {};
    // EditBox: the text it shows, an edit mask ("!999;0;0") or else the
    // most characters it takes.
    std::function<QString(const Work &)> text = {};
    std::string mask;
    int maxLength = 0;
    // Stores the chosen index (RadioGroup) or the box's text (EditBox).
    std::function<EditResult(Work &, const QVariant &entry)> commit = {};
    // The colour of its texts (red for a setting that differs from its
    // default); black when not given.
    std::function<CellColour(const Work &)> colour = {};
    // A line above the control, and a text after an edit box (its unit or range).
    Bilingual heading = {};
    Bilingual note = {};
};

struct ParameterTableSpec
{
    int rowCount = 0;
    std::vector<ParameterColumn> columns = {}; // column 0 names the records
    // On a page: the tab's caption, an entry of the message table when
    // tabMessage is not -1.
    Bilingual tab = {};
    int tabMessage = -1;
    // The grid's object name (TimerStringGrid).
    QString gridName = {};
    // Which machine, alarm, screen or level the page shows; the column
    // functions were built for it.
    int index = 0;
    // Rows drawn on red with white text (an inconsistent comparator row).
    std::function<bool(const Work &, int n)> rowMarked = {};
    // Under the grid.
    std::vector<ParameterControl> controls = {};
    // One grid repeated per alarm: it shows rowCount records of one page at a
    // time, chosen by a tab named pagePrefix + page number (1-based). Row r
    // of page p is record p * rowCount + r + 1 to the columns, so the records
    // of every page are numbered through.
    int pageCount = 1;
    QString pagePrefix = {};

    // The columns in the order of the form's Column enum, which ends with
    // ColumnCount; a list out of that order or short of it stops the program
    // (any test that opens the window finds it).
    template <typename Column> void setColumns(std::initializer_list<std::pair<Column, ParameterColumn>> list)
    {
        columns.clear();
        for (const auto &[c, column] : list) {
            if (std::size_t(c) != columns.size())
                columnsOutOfOrder();
            columns.push_back(column);
        }
        if (columns.size() != std::size_t(Column::ColumnCount))
            columnsOutOfOrder();
    }
    [[noreturn]] static void columnsOutOfOrder();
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

// The colour a CellColour is drawn in.
QColor cellColour(CellColour c);

inline QString utf8ToQString(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// ---- Columns most tables share. `at(work, n)` finds record n of the table
// ---- and must serve both a const and a mutable work.

// "Tmr1".."Tmr32": the record names.
ParameterColumn nameColumn(Bilingual header, int width, const QString &prefix);

// A list of the choices 0..count - 1 (the count may follow the row), each
// shown by `name`, whose index the record stores: `get` reads it, `choose`
// stores a chosen one. A stored index outside the list (a foreign file) is
// shown by its name and opens the list with nothing chosen.
using RowCount = std::function<int(const Work &, int n)>;
ParameterColumn choiceColumn(Bilingual header, int width, RowCount count, std::string (*name)(std::int32_t),
                             std::function<std::int32_t(const Work &, int n)> get,
                             std::function<EditResult(Work &, int n, std::int32_t index)> choose);
// A list of the numbers 1..count, the stored number chosen; as choiceColumn.
ParameterColumn numberListColumn(Bilingual header, int width, RowCount count,
                                 std::function<std::int32_t(const Work &, int n)> get,
                                 std::function<EditResult(Work &, int n, std::int32_t number)> choose);
// The same count on every row.
inline RowCount fixedCount(int count)
{
    return [count](const Work &, int) { return count; };
}

// "1".."count": the choices of a list of numbers.
QStringList numberItems(int count);

// ---- Editors for a column whose cell the core already shows: `base` holds
// ---- the header, width, text, colour and editable; these add how it edits.

// A list of choices; `choose` stores the chosen index.
ParameterColumn withListEditor(ParameterColumn base, std::function<QStringList(const Work &, int n, Language)> items,
                               std::function<int(const Work &, int n)> current,
                               std::function<EditResult(Work &, int n, int index)> choose);
// A list of the numbers 1..count; `get` reads the stored number, `choose`
// stores the chosen one.
ParameterColumn withNumberListEditor(ParameterColumn base, RowCount count,
                                     std::function<std::int32_t(const Work &, int n)> get,
                                     std::function<EditResult(Work &, int n, int number)> choose);

// What an LCD line box shows for a typed text: '"' as '°'.
QString typedWithDegreeSigns(const QString &typed);

// Line 1 or 2 of an LCD text held by record at(work, n): a box of one LCD
// line that opens with the stored line; enter(record, line, typed) stores
// it. With degreeSigns the box shows a typed '"' as the '°' it is stored as.
template <typename At, typename Enter>
ParameterColumn withLcdLineEditor(ParameterColumn base, At at, int line, Enter enter, bool degreeSigns)
{
    base.editor = CellEditor::Text;
    base.maxLength = int(LcdLineCapacity);
    base.editText = [at, line](const Work &w, int n) {
        const auto &r = at(w, n);
        return utf8ToQString(cp1254ToUtf8(line == 1 ? r.Line1() : r.Line2()));
    };
    if (degreeSigns)
        base.shownWhileTyping = typedWithDegreeSigns;
    base.commit = [at, line, enter](Work &w, int n, const QVariant &entry) {
        return enter(at(w, n), line, entry.toString().toStdString());
    };
    return base;
}

template <typename At> ParameterColumn ladderCommentColumn(At at, int width = 110)
{
    return {
        .header = {"Ladder Comment (LC)", "Çizim Açıklaması (ÇA)"},
        .width = width,
        .editor = CellEditor::Text,
        .text = [at](const Work &w, int n, Language) { return utf8ToQString(cp1254ToUtf8(at(w, n).LadderComment())); },
        .editText = [at](const Work &w, int n) { return utf8ToQString(cp1254ToUtf8(at(w, n).LadderComment())); },
        .maxLength = int(LadderCommentCapacity),
        .commit = [at](Work &w, int n,
                       const QVariant &entry) { return enterLadderComment(at(w, n), entry.toString().toStdString()); },
    };
}

template <typename At> ParameterColumn lcColumn(At at, int width = 25)
{
    return {
        .header = {"LC", "ÇA"},
        .width = width,
        .editor = CellEditor::Toggle,
        .text
        = [at](const Work &w, int n, Language l) { return utf8ToQString(yesNoText(ladderCommentShown(at(w, n)), l)); },
        .colour = [at](const Work &w, int n) { return redWhen(ladderCommentShown(at(w, n))); },
        .commit = [at](Work &w, int n, const QVariant &) { return toggleLadderCommentShown(at(w, n)); },
    };
}

template <typename At> ParameterColumn commentColumn(At at, int width)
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

    const ParameterColumn &column(int c) const { return m_table.columns[std::size_t(c)]; }
    const ParameterTableSpec &table() const { return m_table; }
    // The page of a repeated grid shown (0-based) and the record a row of it holds.
    int page() const { return m_page; }
    void setPage(int page);
    int recordOf(const QModelIndex &index) const { return m_page * m_table.rowCount + index.row() + 1; }
    Language language() const;
    const Work &work() const;

    // Every cell and header again: after a language change, an undo, or an
    // entry that moved other cells (a new unit resets six).
    void refresh();

    // Runs an edit as one undo step called `name`, redraws, and shows the
    // messages it gave once the editor has closed. True when it stored.
    bool runEdit(const QString &name, const std::function<EditResult(Work &)> &edit);

    // Stores an entry into record n's column c through its commit, as one
    // undo step named after the record and the column. True when it stored.
    bool store(int c, int n, const QVariant &value);

signals:
    // Record n (1-based) was stored to.
    void edited(int n);

private:
    CellEditor editorAt(const QModelIndex &index) const;

    TableContext m_context;
    ParameterTableSpec m_table;
    int m_page = 0;
};

} // namespace px3
