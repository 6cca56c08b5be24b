#pragma once

// The cross-reference window: one row per place an operand is named, from
// the core's cross-reference of the work. A double click on a ladder row
// closes the window and the main window puts the grid on that cell; on any
// other row it opens the parameter window that names the operand at that
// record, and the list is read again when it closes.

#include "check/CrossReference.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace px3 {

// The parameter window naming an operand at a use, by its menu item, with
// the tab and the 0-based row the use is on.
struct XrefWindowTarget
{
    const char *menuItem = nullptr;
    int page = 0;
    int row = 0;
    bool operator==(const XrefWindowTarget &) const = default;
};

// Nothing for a ladder use: those go to the grid.
std::optional<XrefWindowTarget> xrefWindowTarget(const XrefUse &use);

class CrossReferenceModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { OperandColumn, PlaceColumn, MarksColumn, ColumnCount };

    explicit CrossReferenceModel(QObject *parent = nullptr);

    void setWork(const Work &work, Language lang);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const XrefEntry &entryAt(int row) const;
    const XrefUse &useAt(int row) const;

private:
    std::vector<XrefEntry> m_entries;
    std::vector<std::pair<std::size_t, std::size_t>> m_rows; // entry, use
    Language m_lang = Language::English;
};

class CrossReferenceForm : public QDialog
{
    Q_OBJECT

public:
    // Opens a parameter window at a record; empty while the tables are not edited.
    using OpenRecord = std::function<void(const XrefWindowTarget &target)>;

    CrossReferenceForm(const Work &work, Language lang, OpenRecord openRecord, QWidget *parent = nullptr);

    QTableView *table() const { return m_table; }
    QLineEdit *filter() const { return m_filter; }
    CrossReferenceModel *model() const { return m_model; }
    // The ladder cell chosen by a double click; the caller goes there.
    const std::optional<XrefUse> &chosenCell() const { return m_chosen; }

    // A double click on this row of the table as shown (after filtering).
    void activateRow(int viewRow);

private:
    const Work &m_work;
    Language m_lang;
    OpenRecord m_openRecord;
    CrossReferenceModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QTableView *m_table;
    QLineEdit *m_filter;
    std::optional<XrefUse> m_chosen;
};

} // namespace px3
