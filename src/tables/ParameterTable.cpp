/*
 * Implements the shared parameter grid: a mapping of CellColour to drawn colours, builders that
 * fill in a ParameterColumn's functions for the common column kinds, and ParameterTableModel,
 * which answers every grid role by calling the current column's functions on the document's work.
 * An entry flows from setData, through an optional deferred Yes/No question, to store and then
 * runEdit. runEdit wraps the column's commit as one undo step (or a direct edit when there is no
 * runEdit hook), redraws the whole grid and queues any resulting messages. Dialogs are always
 * deferred with a zero-delay timer so that they never take the focus from an open editor.
 */
#include "ParameterTable.h"

#include "model/ScreenRules.h"
#include "storage/Document.h"

#include <QBrush>
#include <QColor>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace px3 {

namespace {

// The shades all parameter grids share: the header row and the name column,
// then odd and even record rows.
const QColor FixedShade(0xE0, 0xE0, 0xE0);
// Grid row 0 is the first, odd row of what is shown, so data gives OddShade to even row indexes
// and EvenShade to odd ones.
const QColor OddShade(0xF0, 0xF0, 0xF0);
const QColor EvenShade(0xF8, 0xF8, 0xF8);
// Background of rows the spec's rowMarked picks (except column 0); data draws their text in white.
const QColor MarkedShade(Qt::red);

} // namespace

// Black, and any value not listed in the switch, reaches the return after it.
QColor cellColour(CellColour c)
{
    switch (c) {
    case CellColour::Red:
        return Qt::red;
    case CellColour::Blue:
        return Qt::blue;
    case CellColour::Magenta:
        return Qt::magenta;
    case CellColour::Grey:
        return Qt::gray;
    case CellColour::Silver:
        return QColor(0xC0, 0xC0, 0xC0);
    case CellColour::White:
        return Qt::white;
    case CellColour::Black:
        break;
    }
    return Qt::black;
}

// Reached from setColumns when a pair's enum value differs from its position or the count differs
// from ColumnCount; it prints one line and aborts.
void ParameterTableSpec::columnsOutOfOrder()
{
    std::fprintf(stderr, "px3: a parameter table's columns do not follow its Column enum\n");
    std::abort();
}

// Shows the prefix followed by the record number (prefix "Tmr", n 3 gives "Tmr3"); with no commit,
// editorAt always reports None for it.
ParameterColumn nameColumn(Bilingual header, int width, const QString &prefix)
{
    return {
        .header = header,
        .width = width,
        .editor = CellEditor::None,
        .text = [prefix](const Work &, int n, Language) { return prefix + QString::number(n); },
    };
}

ParameterColumn choiceColumn(Bilingual header, int width, RowCount count, std::string (*name)(std::int32_t),
                             std::function<std::int32_t(const Work &, int n)> get,
                             std::function<EditResult(Work &, int n, std::int32_t index)> choose)
{
    // The text shows the name of whatever index is stored, even one outside 0..count - 1; only
    // current range-checks it (count 4, stored 7 gives -1, so the list opens with nothing chosen).
    // The commit passes the chosen list row on as the index.
    return {
        .header = header,
        .width = width,
        .editor = CellEditor::List,
        .text = [name, get](const Work &w, int n, Language) { return utf8ToQString(name(get(w, n))); },
        .items = [name, count](const Work &w, int n, Language) {
            QStringList items;
            for (int i = 0, c = count(w, n); i < c; ++i)
                items << utf8ToQString(name(i));
            return items;
        },
        .current = [get, count](const Work &w, int n) {
            const std::int32_t index = get(w, n);
            return index >= 0 && index < count(w, n) ? int(index) : -1;
        },
        .commit = [choose = std::move(choose)](Work &w, int n, const QVariant &entry) {
            return choose(w, n, entry.toInt());
        },
    };
}

ParameterColumn numberListColumn(Bilingual header, int width, RowCount count,
                                 std::function<std::int32_t(const Work &, int n)> get,
                                 std::function<EditResult(Work &, int n, std::int32_t number)> choose)
{
    // List row i stands for number i + 1: stored 3 opens on row 2, and choosing row 0 calls choose
    // with 1. A stored 0 or a number above count gives -1.
    return {
        .header = header,
        .width = width,
        .editor = CellEditor::List,
        .text = [get](const Work &w, int n, Language) { return QString::number(get(w, n)); },
        .items = [count](const Work &w, int n, Language) { return numberItems(count(w, n)); },
        .current = [get, count](const Work &w, int n) {
            const std::int32_t number = get(w, n);
            return number >= 1 && number <= count(w, n) ? int(number) - 1 : -1;
        },
        .commit = [choose = std::move(choose)](Work &w, int n, const QVariant &entry) {
            return choose(w, n, entry.toInt() + 1);
        },
    };
}

QStringList numberItems(int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << QString::number(i);
    return items;
}

QString typedWithDegreeSigns(const QString &typed)
{
    return utf8ToQString(withDegreeSigns(typed.toStdString()));
}

// Replaces base's editor, items, current and commit; header, width, text, colour and editable are
// kept.
ParameterColumn withListEditor(ParameterColumn base, std::function<QStringList(const Work &, int n, Language)> items,
                               std::function<int(const Work &, int n)> current,
                               std::function<EditResult(Work &, int n, int index)> choose)
{
    base.editor = CellEditor::List;
    base.items = std::move(items);
    base.current = std::move(current);
    base.commit = [choose = std::move(choose)](Work &w, int n, const QVariant &entry) {
        return choose(w, n, entry.toInt());
    };
    return base;
}

ParameterColumn withNumberListEditor(ParameterColumn base, RowCount count,
                                     std::function<std::int32_t(const Work &, int n)> get,
                                     std::function<EditResult(Work &, int n, int number)> choose)
{
    base.editor = CellEditor::List;
    base.items = [count](const Work &w, int n, Language) { return numberItems(count(w, n)); };
    // Current is the stored number minus one without a range check; a stored 0 gives -1.
    base.current = [get = std::move(get)](const Work &w, int n) { return int(get(w, n)) - 1; };
    base.commit = [choose = std::move(choose)](Work &w, int n, const QVariant &entry) {
        return choose(w, n, entry.toInt() + 1);
    };
    return base;
}

ParameterTableModel::ParameterTableModel(const TableContext &context, ParameterTableSpec table, QObject *parent)
    : QAbstractTableModel(parent), m_context(context), m_table(std::move(table))
{
    // language and work dereference the document on every call, so a model without one is refused
    // here.
    PX3_CHECK(m_context.document != nullptr);
}

Language ParameterTableModel::language() const
{
    return m_context.document->language();
}

// Fetched on every call: the document may hold another work object by now.
const Work &ParameterTableModel::work() const
{
    return m_context.document->work();
}

int ParameterTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent index has no child rows or columns.
    return parent.isValid() ? 0 : m_table.rowCount;
}

int ParameterTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

// Decides both flags and EditorRole. There is no editor when the column has none or lacks a
// commit, or when its editable function refuses this record in the current work.
CellEditor ParameterTableModel::editorAt(const QModelIndex &index) const
{
    const ParameterColumn &c = column(index.column());
    if (c.editor == CellEditor::None || !c.commit)
        return CellEditor::None;
    if (c.editable && !c.editable(work(), recordOf(index)))
        return CellEditor::None;
    return c.editor;
}

QVariant ParameterTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const ParameterColumn &c = column(index.column());
    const int n = recordOf(index);
    const Work &w = work();
    // Column 0 is never marked, so the name column keeps its fixed shade and its own text colour.
    const bool marked = m_table.rowMarked && index.column() > 0 && m_table.rowMarked(w, n);
    switch (role) {
    case Qt::DisplayRole:
        return c.text ? c.text(w, n, language()) : QString();
    case Qt::ForegroundRole:
        if (marked)
            return QBrush(Qt::white);
        return QBrush(cellColour(c.colour ? c.colour(w, n) : CellColour::Black));
    case Qt::BackgroundRole:
        if (index.column() == 0)
            return QBrush(FixedShade);
        if (marked)
            return QBrush(MarkedShade);
        return QBrush(index.row() % 2 == 0 ? OddShade : EvenShade);
    case EditorRole:
        return int(editorAt(index));
    case MaskRole:
        return c.mask ? utf8ToQString(c.mask(w, n)) : QString();
    case EditTextRole:
        return c.editText ? c.editText(w, n) : QString();
    case MaxLengthRole:
        return c.maxLength;
    case ItemsRole:
        return c.items ? c.items(w, n, language()) : QStringList();
    case CurrentItemRole:
        return c.current ? c.current(w, n) : -1;
    default:
        return {};
    }
}

QVariant ParameterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return utf8ToQString(column(section).header(language()));
    if (role == Qt::BackgroundRole)
        return QBrush(FixedShade);
    return {};
}

Qt::ItemFlags ParameterTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Toggles flip on a double click without an editor.
    const CellEditor e = editorAt(index);
    if (e != CellEditor::None && e != CellEditor::Toggle)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ParameterTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || editorAt(index) == CellEditor::None)
        return false;
    const int c = index.column();
    const int n = recordOf(index);
    // The question is asked here only to decide whether to defer. It is asked again when the timer
    // fires, in the dialogs' language and against the work as it is then. If that second call
    // gives no question, the entry is stored without asking. An answer other than 1 stores
    // nothing. This call returns false because any store happens later.
    if (column(c).question && m_context.dialogs && column(c).question(work(), n, value, language())) {
        // Asked once the editor has closed: a modal question taking the
        // focus from a still open editor would make it commit a second time.
        QTimer::singleShot(0, this, [this, c, n, value] {
            Dialogs *dialogs = m_context.dialogs;
            const std::optional<std::string> question = column(c).question(work(), n, value, dialogs->language());
            if (question && dialogs->ShowLadderMessageText(*question, MsgWarning, BtnYes | BtnNo, 1) != 1)
                return;
            store(c, n, value);
        });
        return false;
    }
    return store(c, n, value);
}

bool ParameterTableModel::store(int c, int n, const QVariant &value)
{
    const ParameterColumn &col = column(c);
    // The undo step is named after the record and the column header, as "Key3 Preset"; if column 0
    // has no text, the record number is used instead.
    const QString name = column(0).text ? column(0).text(work(), n, language()) : QString::number(n);
    const bool stored = runEdit(name + QLatin1Char(' ') + utf8ToQString(col.header(language())),
                                [&](Work &w) { return col.commit(w, n, value); });
    // edited is emitted only when the commit reports it stored.
    if (stored)
        emit edited(n);
    return stored;
}

bool ParameterTableModel::runEdit(const QString &name, const std::function<EditResult(Work &)> &edit)
{
    EditResult result;
    // The hook takes a function without a result, so the step captures the EditResult through a
    // reference. Without the hook, the edit changes the document's work directly and leaves no
    // undo step.
    const auto step = [&](Work &w) { result = edit(w); };
    if (m_context.runEdit)
        m_context.runEdit(name, step);
    else
        step(m_context.document->work());
    // The grid is redrawn even when nothing was stored, since a commit may have changed other
    // cells.
    refresh();

    std::vector<EditMessage> messages;
    if (result.message)
        messages.push_back(*result.message);
    // The main message comes first, then the further ones. Each is shown m.repeat times, so a
    // repeat of 0 shows nothing.
    messages.insert(messages.end(), result.further.begin(), result.further.end());
    // Shown once the editor has closed, one after the other: a modal
    // message taking the focus from a still open editor would make it
    // commit a second time.
    if (!messages.empty() && m_context.dialogs) {
        QTimer::singleShot(0, this, [dialogs = m_context.dialogs, messages] {
            for (const EditMessage &m : messages)
                for (int i = 0; i < m.repeat; ++i)
                    dialogs->ShowLadderMessageText(m.text(dialogs->language()), m.kind, BtnOk, 2);
        });
    }
    return result.stored;
}

void ParameterTableModel::setPage(int page)
{
    // A pageCount of 0 or less counts as one page. With pageCount 3, a request for page 5 shows
    // page 2.
    m_page = std::clamp(page, 0, std::max(m_table.pageCount, 1) - 1);
    refresh();
}

void ParameterTableModel::refresh()
{
    // dataChanged covers the whole grid, but only when there is at least one cell to name as its
    // corners.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

} // namespace px3
