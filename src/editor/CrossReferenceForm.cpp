/*
 * Shows a work's cross-reference as a flat table and sends a double click either to the grid or to
 * a parameter window. CrossReferenceModel flattens crossReference(work) into one row per (entry,
 * use) pair, kept as index pairs in m_rows. CrossReferenceForm puts a case-insensitive filter on
 * the operand column between that model and the view, so view rows must be mapped back before
 * useAt. activateRow asks xrefWindowTarget where a use lives: a ladder use is stored in m_chosen
 * and accepts the dialog; any other use goes to the OpenRecord callback, after which the model is
 * rebuilt from the same work.
 */
#include "CrossReferenceForm.h"

#include "tables/StateMachineForm.h"

#include <QBrush>
#include <QColor>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace px3 {

namespace {

QString text(Language lang, const char *en, const char *tr)
{
    // Any language other than English gets the Turkish text.
    return QString::fromUtf8(lang == Language::English ? en : tr);
}

} // namespace

// Turns a use into a menu item, page and 0-based row; record and sub count from 1 here, hence the
// -1. For example, timer record 3 gives {"TimersMenuItem", 0, 2}, and a screen use with record 2,
// sub 4 gives tab 2, row 3.
std::optional<XrefWindowTarget> xrefWindowTarget(const XrefUse &use)
{
    switch (use.place) {
    case XrefPlace::Contact:
    case XrefPlace::Coil:
        return std::nullopt;
    case XrefPlace::Table:
        // The comparators' conditions are on their first page.
        return XrefWindowTarget{use.table == XrefTable::Timers ? "TimersMenuItem" : "CounterComparatorsMenuItem", 0,
                                use.record - 1};
    case XrefPlace::Screen:
        // Tab 0 is the welcome screen, tab s screen s.
        return XrefWindowTarget{"RunTimeScreenMenuItem", use.record, use.sub - 1};
    case XrefPlace::MenuLine:
        // The menu designer takes its page from the record as well, counted from 0.
        return XrefWindowTarget{"PX3MenuDesignerMenuItem", use.record - 1, use.sub - 1};
    case XrefPlace::StateMachine:
        // The state machine's tab comes from StateMachineForm::tableTab for the record.
        return XrefWindowTarget{"StateMachineMenuItem", StateMachineForm::tableTab(use.record), use.sub - 1};
    }
    // Reached only for a place value outside the listed enumerators.
    return std::nullopt;
}

CrossReferenceModel::CrossReferenceModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void CrossReferenceModel::setWork(const Work &work, Language lang)
{
    // The reset makes attached views and the proxy drop every index into the old vectors before
    // they are replaced.
    beginResetModel();
    m_lang = lang;
    m_entries = crossReference(work);
    m_rows.clear();
    // Rows follow entry order, then each entry's use order: an entry with two uses and one with
    // one use give (0,0), (0,1), (1,0). An entry with no uses gets no row.
    for (std::size_t e = 0; e < m_entries.size(); ++e)
        for (std::size_t u = 0; u < m_entries[e].uses.size(); ++u)
            m_rows.emplace_back(e, u);
    endResetModel();
}

int CrossReferenceModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CrossReferenceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const XrefEntry &CrossReferenceModel::entryAt(int row) const
{
    // row is a source-model row below rowCount(); rows of the view have to go through the proxy
    // first.
    return m_entries[m_rows[static_cast<std::size_t>(row)].first];
}

const XrefUse &CrossReferenceModel::useAt(int row) const
{
    const auto [e, u] = m_rows[static_cast<std::size_t>(row)];
    return m_entries[e].uses[u];
}

QVariant CrossReferenceModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end get an empty value rather than an index into m_rows.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const XrefEntry &entry = entryAt(index.row());
    const XrefUse &use = useAt(index.row());
    // A row notes what concerns its own use: several drivers on a coil's
    // row, nothing driving on a contact's; the operand shows either on all.
    const XrefEntry rowMarks{.operand = entry.operand,
                             .uses = {},
                             .multipleDrivers = entry.multipleDrivers && use.place == XrefPlace::Coil,
                             .neverDriven = entry.neverDriven && use.place == XrefPlace::Contact};
    // marked looks at the whole entry, so every row of a flagged operand is coloured and its
    // operand cell carries the full marks as a tooltip, while the Note column holds only rowMarks.
    const bool marked = entry.multipleDrivers || entry.neverDriven;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case OperandColumn:
            return QString::fromStdString(entry.operand.name());
        case PlaceColumn:
            return QString::fromStdString(xrefUseText(entry.operand, use, m_lang));
        case MarksColumn:
            return QString::fromStdString(xrefMarksText(rowMarks, m_lang));
        }
        return {};
    case Qt::ToolTipRole:
        if (index.column() == OperandColumn && marked)
            return QString::fromStdString(xrefMarksText(entry, m_lang));
        return {};
    case Qt::ForegroundRole:
        if (marked && index.column() != PlaceColumn)
            return QBrush(QColor(0xB0, 0x00, 0x00));
        return {};
    default:
        return {};
    }
}

QVariant CrossReferenceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case OperandColumn:
        return text(m_lang, "Operand", "Operand");
    case PlaceColumn:
        return text(m_lang, "Where", "Nerede");
    case MarksColumn:
        return text(m_lang, "Note", "Not");
    }
    return {};
}

CrossReferenceForm::CrossReferenceForm(const Work &work, Language lang, OpenRecord openRecord, QWidget *parent)
    : QDialog(parent)
    , m_work(work)
    , m_lang(lang)
    , m_openRecord(std::move(openRecord))
    , m_model(new CrossReferenceModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
    , m_table(new QTableView(this))
    , m_filter(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CrossReferenceForm"));
    setWindowTitle(text(lang, "Cross Reference", "Çapraz Referans"));
    // The model is filled before the proxy takes it as source.
    m_model->setWork(work, lang);
    m_proxy->setSourceModel(m_model);
    // Only the operand name is filtered; with setFilterFixedString and this case setting, typing
    // "dq" keeps rows whose operand contains "DQ", such as DQ3.
    m_proxy->setFilterKeyColumn(CrossReferenceModel::OperandColumn);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_table->setObjectName(QStringLiteral("CrossReferenceTable"));
    m_table->setModel(m_proxy);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(CrossReferenceModel::OperandColumn, 100);
    m_table->setColumnWidth(CrossReferenceModel::PlaceColumn, 330);
    // The clicked index is a proxy row; activateRow maps it to the source.
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { activateRow(index.row()); });

    m_filter->setObjectName(QStringLiteral("CrossReferenceFilter"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setPlaceholderText(text(lang, "DQ3, Tmr, Aux1...", "DQ3, Tmr, Aux1..."));
    connect(m_filter, &QLineEdit::textChanged, m_proxy, &QSortFilterProxyModel::setFilterFixedString);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(text(lang, "Operand:", "Operand:"), this));
    filterRow->addWidget(m_filter, 1);
    auto *hint = new QLabel(text(lang, "Double click a line to go to the cell or open the window at the record.",
                                 "Hücreye gitmek ya da pencereyi o kayıtta açmak için satıra çift tıklayın."),
                            this);
    hint->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(text(lang, "Close", "Kapat"));
    // Close rejects; only a chosen ladder row accepts, so the caller can tell the two cases apart
    // by the result of exec.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_table, 1);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    resize(720, 480);
}

void CrossReferenceForm::activateRow(int viewRow)
{
    // Column 0 is enough to find the source row; a viewRow outside the filtered rows maps to an
    // invalid index and is ignored.
    const QModelIndex source = m_proxy->mapToSource(m_proxy->index(viewRow, 0));
    if (!source.isValid())
        return;
    // Copied, not referenced, because setWork below replaces the vectors a reference would point
    // into.
    const XrefUse use = m_model->useAt(source.row());
    const auto target = xrefWindowTarget(use);
    if (!target) {
        // Stored before accept so the caller finds it in chosenCell() once exec returns.
        m_chosen = use;
        accept();
        return;
    }
    // Without a callback a non-ladder row does nothing, and the list is not reread.
    if (!m_openRecord)
        return;
    m_openRecord(*target);
    // The window may have changed what names what.
    m_model->setWork(m_work, m_lang);
}

} // namespace px3
