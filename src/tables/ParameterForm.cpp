#include "ParameterForm.h"

#include "OpenEditors.h"
#include "ParameterDelegate.h"
#include "storage/Document.h"

#include <QAction>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace px3 {

ParameterForm::ParameterForm(const TableContext &context, ParameterTableSpec table, int titleMessage,
                             const QString &objectName, const QString &gridName, QWidget *parent)
    : QDialog(parent), m_context(context), m_titleMessage(titleMessage)
{
    setObjectName(objectName);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const int rows = table.rowCount;
    const int pages = table.pageCount;
    const QString pagePrefix = table.pagePrefix;

    m_model = new ParameterTableModel(context, std::move(table), this);
    m_delegate = new ParameterDelegate(this);

    m_grid = new QTableView(this);
    m_grid->setObjectName(gridName);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(m_delegate);
    QFont small = m_grid->font();
    small.setPointSizeF(8);
    m_grid->setFont(small);
    m_grid->setShowGrid(false); // the delegate frames each cell
    m_grid->setWordWrap(false);
    m_grid->setCornerButtonEnabled(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    m_grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    QHeaderView *header = m_grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(1);
    header->setFixedHeight(HeaderHeight);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFont(small);
    header->setStyleSheet(QStringLiteral("QHeaderView::section { background: #E0E0E0; color: black;"
                                         " border: none; border-right: 1px solid #C8C8C8;"
                                         " border-bottom: 1px solid #C8C8C8; padding-left: 2px; }"));
    // The widths suit a narrow 8-point face; a wider one widens every column
    // alike, so the longest header still fits its column.
    const double widest = QFontMetricsF(small).horizontalAdvance(QStringLiteral("Çizim Açıklaması (ÇA)")) + 8;
    const double scale = std::max(1.0, widest / 110.0);
    int width = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int w = int(m_model->column(c).width * scale + 0.5);
        m_grid->setColumnWidth(c, w);
        width += w;
    }

    // As many rows as the screen leaves room for, all of them when it can.
    const int frame = 2 * m_grid->frameWidth();
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() - 320 : 600;
    const int shown = std::clamp((room - HeaderHeight - frame) / RowHeight, std::min(rows, 8), rows);
    const bool scrolls = shown < rows;
    m_grid->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_grid->setFixedWidth(width + frame + (scrolls ? m_grid->verticalScrollBar()->sizeHint().width() : 0));
    m_grid->setMinimumHeight(HeaderHeight + std::min(rows, 8) * RowHeight + frame);
    m_grid->resize(m_grid->width(), HeaderHeight + shown * RowHeight + frame);
    m_grid->setFixedHeight(HeaderHeight + shown * RowHeight + frame);

    m_done = new QPushButton(this);
    m_done->setObjectName(QStringLiteral("DoneButton"));
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, &ParameterForm::DoneButtonClick);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (pages > 1) {
        m_tabs = new QTabBar(this);
        m_tabs->setObjectName(QStringLiteral("Tabs"));
        m_tabs->setExpanding(false);
        for (int p = 1; p <= pages; ++p)
            m_tabs->addTab(pagePrefix + QString::number(p));
        // The open editor belongs to the page it was opened on: stored
        // before the grid shows the next one.
        connect(m_tabs, &QTabBar::currentChanged, this, [this](int p) {
            commitOpenEditors(m_grid);
            m_model->setPage(p);
            recordChanged();
        });
        layout->addWidget(m_tabs);
    }
    layout->addWidget(m_grid);
    m_bottom = new QVBoxLayout;
    layout->addLayout(m_bottom);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_done);
    layout->addLayout(buttons);

    connect(m_model, &ParameterTableModel::edited, this, [this] { recordChanged(); });
    installTextBoxKeys();
    createUndoActions();
    m_grid->setCurrentIndex(m_model->index(0, 1));
    UpdateLanguage();
}

ParameterForm::~ParameterForm()
{
    // Hiding ends an open editor, which stores its entry and notifies this
    // window; that must happen while the window is still whole, not inside
    // QDialog's destructor.
    hide();
}

int ParameterForm::currentRecord() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_model->recordOf(current) : 0;
}

int ParameterForm::page() const
{
    return m_model->page();
}

void ParameterForm::UpdateCells()
{
    m_model->refresh();
    m_grid->viewport()->update();
}

void ParameterForm::editWork(const QString &text, const std::function<void(Work &)> &edit)
{
    if (m_context.runEdit)
        m_context.runEdit(text, edit);
    else
        edit(m_context.document->work());
    UpdateCells();
    recordChanged();
}

void ParameterForm::UpdateLanguage()
{
    const Language lang = language();
    setWindowTitle(utf8ToQString(messageText(m_titleMessage, lang)));
    m_done->setText(utf8ToQString(messageText(24, lang)));
    UpdateCells();
}

void ParameterForm::DoneButtonClick()
{
    accept();
}

void ParameterForm::done(int result)
{
    commitOpenEditors(this);
    QDialog::done(result);
}

void ParameterForm::showEvent(QShowEvent *event)
{
    UpdateLanguage();
    recordChanged();
    QDialog::showEvent(event);
}

void ParameterForm::createUndoActions()
{
    QUndoStack *stack = m_context.undoStack;
    if (!stack)
        return;
    m_firstStep = m_lastStep = stack->index();

    m_undo = new QAction(this);
    m_undo->setObjectName(QStringLiteral("UndoAction"));
    m_undo->setShortcuts({QKeySequence(QKeySequence::Undo), QKeySequence(QStringLiteral("Alt+Backspace"))});
    m_redo = new QAction(this);
    m_redo->setObjectName(QStringLiteral("RedoAction"));
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))))
        redoKeys.append(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    m_redo->setShortcuts(redoKeys);
    addAction(m_undo);
    addAction(m_redo);

    // Only the steps made in this window: the diagram's are not on view here.
    // In a text box they are the box's own; an open list editor is stored first.
    connect(m_undo, &QAction::triggered, this, [this, stack] {
        if (undoInTextBox(false))
            return;
        commitOpenEditors(this);
        if (stack->index() > m_firstStep)
            stack->undo();
    });
    connect(m_redo, &QAction::triggered, this, [this, stack] {
        if (undoInTextBox(true))
            return;
        commitOpenEditors(this);
        if (stack->index() < std::min(m_lastStep, stack->count()))
            stack->redo();
    });
    connect(stack, &QUndoStack::indexChanged, this, [this, stack](int index) {
        m_lastStep = index > m_lastStep || stack->count() == index ? index : m_lastStep;
        updateUndoActions();
        UpdateCells();
        recordChanged();
    });
    updateUndoActions();
}

void ParameterForm::updateUndoActions()
{
    QUndoStack *stack = m_context.undoStack;
    m_undo->setEnabled(stack->index() > m_firstStep);
    m_redo->setEnabled(stack->index() < std::min(m_lastStep, stack->count()));
}

} // namespace px3
