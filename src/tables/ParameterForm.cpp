/*
 * Builds a modal dialog of one or more parameter grids. A single table spec may be repeated as
 * numbered tabs over one grid whose model switches with setPage; several specs each get their own
 * page in a QStackedWidget selected through a QTabBar. Each page holds a ParameterTableModel, a
 * QTableView with its own ParameterDelegate, and controls (radio groups or line edits) below the
 * grid that commit through the page model's runEdit. Cell edits, control edits, editWork and
 * undo-stack moves all end in UpdateCells, which refreshes every model and reloads the controls,
 * followed by recordChanged. Open editors are committed before a tab switch, an undo or redo, and
 * closing; undo reaches only the steps made while this window was open.
 */
#include "ParameterForm.h"

#include "MaskedEdit.h"
#include "OpenEditors.h"
#include "ParameterDelegate.h"
#include "storage/Document.h"

#include <QAction>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace px3 {

namespace {

// The page each window showed last, by its object name, while the program runs.
QHash<QString, int> &lastPages()
{
    // A function-local static shared by every form and kept after a form closes; forms with the
    // same object name share one entry.
    static QHash<QString, int> pages;
    return pages;
}

// The room a window has on the screen it opens on.
QRect workArea(const QWidget *parent)
{
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // A fixed 1024×768 area is used when no screen can be found.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

ParameterForm::ParameterForm(const TableContext &context, ParameterTableSpec table, int titleMessage,
                             const QString &objectName, const QString &gridName, QWidget *parent)
    : QDialog(parent), m_context(context), m_titleMessage(titleMessage)
{
    setObjectName(objectName);
    std::vector<ParameterTableSpec> pages;
    pages.push_back(std::move(table));
    // A non-empty gridName here overrides the name in the spec.
    build(std::move(pages), gridName);
}

ParameterForm::ParameterForm(const TableContext &context, std::vector<ParameterTableSpec> pages, int titleMessage,
                             const QString &objectName, QWidget *parent)
    : QDialog(parent), m_context(context), m_titleMessage(titleMessage)
{
    setObjectName(objectName);
    build(std::move(pages), QString());
}

void ParameterForm::build(std::vector<ParameterTableSpec> pages, const QString &singleGridName)
{
    // pages.front() is read below, so at least one page is required.
    PX3_CHECK(!pages.empty());
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // m_pages is sized before any makePage call so the Page references handed out stay valid, and
    // makePage can work out a page's index from its address.
    m_pages.resize(pages.size());
    // A single spec may ask for pageCount tabs sharing one grid; for example, pageCount 3 gives
    // tabs named prefix+1 to prefix+3. Several specs give one tab each.
    const int repeated = pages.size() == 1 ? pages.front().pageCount : 1;
    const QString repeatedPrefix = pages.front().pagePrefix;
    // A single page with a pageCount of 1 or less gets no tab bar, and m_tabs stays null.
    if (pages.size() > 1 || repeated > 1) {
        m_tabs = new QTabBar(this);
        m_tabs->setObjectName(QStringLiteral("Tabs"));
        m_tabs->setExpanding(false);
        // Many tabs (the 33 screens) make no window wider than the screen:
        // past its width they scroll.
        m_tabs->setUsesScrollButtons(true);
        m_tabs->setMaximumWidth(workArea(parentWidget()).width() - 40);
        layout->addWidget(m_tabs);
    }
    if (pages.size() == 1) {
        const QString name = singleGridName.isEmpty() ? pages.front().gridName : singleGridName;
        layout->addWidget(makePage(m_pages.front(), std::move(pages.front()), name));
        // Without a tab bar the loop adds nothing.
        for (int p = 1; p <= repeated && m_tabs; ++p)
            m_tabs->addTab(repeatedPrefix + QString::number(p));
    } else {
        m_stack = new QStackedWidget(this);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const QString name = pages[i].gridName;
            m_stack->addWidget(makePage(m_pages[i], std::move(pages[i]), name));
            // Tab texts start empty; UpdateLanguage fills them.
            m_tabs->addTab(QString());
        }
        layout->addWidget(m_stack);
    }
    if (m_tabs) {
        // The stored page is clamped to the tabs that exist now: a stored 5 with 3 tabs gives 2.
        // Setting it before the connect below keeps the commit-and-record handler from running on
        // restore, which is why showTab is called directly.
        const int last = lastPages().value(objectName(), 0);
        m_tabs->setCurrentIndex(std::clamp(last, 0, m_tabs->count() - 1));
        showTab(m_tabs->currentIndex());
        // The open editor belongs to the page it was opened on: stored
        // before the next one shows.
        connect(m_tabs, &QTabBar::currentChanged, this, [this](int p) {
            commitOpenEditors(this);
            showTab(p);
            lastPages().insert(objectName(), p);
            recordChanged();
        });
    }

    // Left empty here, between the pages and the Done button.
    m_bottom = new QVBoxLayout;
    layout->addLayout(m_bottom);
    m_done = new QPushButton(this);
    m_done->setObjectName(QStringLiteral("DoneButton"));
    // With autoDefault off, Return (which also opens cells) does not close the dialog through this
    // button.
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, &ParameterForm::DoneButtonClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_done);
    layout->addLayout(buttons);

    installTextBoxKeys();
    createUndoActions();
    // Must run after m_done and the tabs exist, since it sets their texts.
    UpdateLanguage();
}

QTableView *ParameterForm::makeGrid(ParameterTableModel *model, const QString &gridName, QWidget *parent)
{
    const int rows = model->rowCount();
    // Each grid gets its own delegate, owned by the form rather than the grid.
    auto *delegate = new ParameterDelegate(this);
    connect(delegate, &ParameterDelegate::editorOpened, this, &ParameterForm::editorOpened);
    auto *grid = new QTableView(parent);
    grid->setObjectName(gridName);
    grid->setModel(model);
    grid->setItemDelegate(delegate);
    QFont small = grid->font();
    small.setPointSizeF(8);
    grid->setFont(small);
    grid->setShowGrid(false); // the delegate frames each cell
    grid->setWordWrap(false);
    grid->setCornerButtonEnabled(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Only double clicks and F2 open editors through the view; Return, Space and printable keys go
    // through the delegate's takeKeys filter.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    delegate->takeKeys(grid);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    QHeaderView *header = grid->horizontalHeader();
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
    // The scale never drops below 1. If the sample header measures 124 px, then widest is 132 and
    // scale is 1.2, so a 50-unit column becomes 60 px.
    const double scale = std::max(1.0, widest / 110.0);
    // A narrow column whose header is longer in one language ("Satır" over
    // a row number) is widened to it, in both languages alike.
    const QFontMetricsF headerMetrics(small);
    int width = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        const Bilingual &header = model->column(c).header;
        const double longest = std::max(headerMetrics.horizontalAdvance(utf8ToQString(header.en)),
                                        headerMetrics.horizontalAdvance(utf8ToQString(header.tr)));
        // Takes the larger of the scaled width and the longest header plus 6, rounded. A width of
        // 30 at scale 1.2 gives 36, but a 40 px header makes it 46.
        const int w = int(std::max(model->column(c).width * scale, longest + 6) + 0.5);
        grid->setColumnWidth(c, w);
        width += w;
    }

    // As many rows as the screen leaves room for, all of them when it can.
    const int frame = 2 * grid->frameWidth();
    // 320 px of the screen height is kept back for the rest of the dialog.
    const int room = workArea(parentWidget()).height() - 320;
    // At least 8 rows are shown (all of them if there are fewer), even on a short screen, and
    // never more than exist; the lower bound min(rows, 8) never exceeds rows, as std::clamp
    // requires.
    const int shown = std::clamp((room - HeaderHeight - frame) / RowHeight, std::min(rows, 8), rows);
    const bool scrolls = shown < rows;
    grid->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The scroll bar's width is added only when it is shown, so the columns keep their widths
    // either way.
    grid->setFixedWidth(width + frame + (scrolls ? grid->verticalScrollBar()->sizeHint().width() : 0));
    grid->setFixedHeight(HeaderHeight + shown * RowHeight + frame);
    return grid;
}

void ParameterForm::insertAboveGrid(int page, QWidget *widget)
{
    // This relies on the page layout from makePage being a QVBoxLayout; the widget lands directly
    // above the grid. If the cast fails, nothing is inserted.
    if (auto *column = qobject_cast<QVBoxLayout *>(grid(page)->parentWidget()->layout()))
        column->insertWidget(column->indexOf(grid(page)), widget, 0, Qt::AlignLeft);
}

void ParameterForm::insertAboveTabs(QWidget *widget)
{
    auto *column = qobject_cast<QVBoxLayout *>(layout());
    // Without a tab bar nothing is inserted.
    if (column && m_tabs)
        column->insertWidget(column->indexOf(m_tabs), widget, 0, Qt::AlignLeft);
}

QWidget *ParameterForm::makePage(Page &page, ParameterTableSpec table, const QString &gridName)
{
    auto *widget = new QWidget(this);
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    // The controls are copied out before the spec is moved into the model.
    const std::vector<ParameterControl> controls = table.controls;

    page.model = new ParameterTableModel(m_context, std::move(table), this);
    QTableView *grid = page.grid = makeGrid(page.model, gridName, widget);
    page.delegate = static_cast<ParameterDelegate *>(grid->itemDelegate());
    column->addWidget(grid, 0, Qt::AlignLeft);

    // This is valid because page is an element of m_pages, which is never resized after build
    // sizes it.
    const std::size_t pageIndex = std::size_t(&page - m_pages.data());
    for (const ParameterControl &c : controls)
        addControl(page, pageIndex, column, c);
    page.area = new QVBoxLayout;
    column->addLayout(page.area);
    column->addStretch();

    connect(page.model, &ParameterTableModel::edited, this, [this] { recordChanged(); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { recordChanged(); });
    // The first current cell is in column 1, on the first row.
    grid->setCurrentIndex(page.model->index(0, 1));
    return widget;
}

void ParameterForm::addControl(Page &page, std::size_t pageIndex, QVBoxLayout *layout, const ParameterControl &description)
{
    Control control{description};
    if (description.heading.en.size() > 0) {
        control.heading = new QLabel(this);
        layout->addWidget(control.heading);
    }
    // The edit runs on the page's model, so its messages and redraw follow
    // the same path as a cell's.
    const auto store = [this, pageIndex, index = page.controls.size()](const QVariant &entry) {
        const Control &c = m_pages[pageIndex].controls[index];
        // A control without a commit function ignores edits.
        if (!c.description.commit)
            return;
        m_pages[pageIndex].model->runEdit(utf8ToQString(c.description.title(language())),
                                          [&](Work &w) { return c.description.commit(w, entry); });
        // Every page is refreshed, not just this one, because a control's edit may change cells
        // anywhere.
        UpdateCells();
        recordChanged();
    };
    if (description.kind == ParameterControl::Kind::RadioGroup) {
        auto *group = new QGroupBox(this);
        group->setObjectName(description.objectName);
        auto *row = new QHBoxLayout(group);
        control.buttons = new QButtonGroup(group);
        // The English items are used only to count the buttons; updateControls sets their texts
        // per language. Each button's id is its position.
        const QStringList items = description.items ? description.items(Language::English) : QStringList();
        for (int i = 0; i < items.size(); ++i) {
            auto *button = new QRadioButton(group);
            button->setObjectName(description.objectName + QString::number(i));
            control.buttons->addButton(button, i);
            row->addWidget(button);
        }
        row->addStretch();
        connect(control.buttons, &QButtonGroup::idClicked, this, [store](int id) { store(id); });
        control.box = group;
        layout->addWidget(group);
    } else {
        auto *row = new QHBoxLayout;
        auto *caption = new QLabel(this);
        QLineEdit *edit = description.mask.empty() ? new QLineEdit(this) : new MaskedEdit(utf8ToQString(description.mask), this);
        edit->setObjectName(description.objectName);
        if (description.mask.empty() && description.maxLength > 0)
            edit->setMaxLength(description.maxLength);
        // As wide as what it takes, not the window.
        const std::string_view shown = std::string_view(description.mask).substr(0, description.mask.find(';'));
        // A plain box is sized for its maxLength in X's, but never fewer than 4.
        const int chars = description.mask.empty() ? std::max(description.maxLength, 4) : int(shown.size()) + 2;
        const QMargins margins = edit->textMargins() + edit->contentsMargins();
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(chars, description.mask.empty() ? u'X' : u'0'))
                            + margins.left() + margins.right() + 12);
        connect(edit, &QLineEdit::editingFinished, this, [store, edit] {
            // Masked boxes store on every editingFinished; plain boxes store only when the user
            // changed the text. Clearing the flag first keeps a second editingFinished (focus loss
            // after Return) from storing again.
            if (edit->isModified() || qobject_cast<MaskedEdit *>(edit)) {
                edit->setModified(false);
                store(edit->text());
            }
        });
        row->addWidget(caption);
        row->addWidget(edit);
        if (description.note.en.size() > 0) {
            control.note = new QLabel(this);
            row->addWidget(control.note);
        }
        row->addStretch();
        control.caption = caption;
        control.edit = edit;
        control.box = edit;
        layout->addLayout(row);
    }
    page.controls.push_back(std::move(control));
}

void ParameterForm::updateControls()
{
    const Language lang = language();
    for (Page &page : m_pages) {
        for (Control &c : page.controls) {
            if (c.heading)
                c.heading->setText(utf8ToQString(c.description.heading(lang)));
            if (c.note)
                c.note->setText(utf8ToQString(c.description.note(lang)));
            if (c.description.colour) {
                QPalette palette = c.box->palette();
                // The colour is computed from the document each time, and applied to both the box
                // and its caption.
                const QColor colour = cellColour(c.description.colour(work()));
                palette.setColor(QPalette::WindowText, colour);
                palette.setColor(QPalette::ButtonText, colour);
                palette.setColor(QPalette::Text, colour);
                c.box->setPalette(palette);
                if (c.caption)
                    c.caption->setPalette(palette);
            }
            if (c.buttons) {
                static_cast<QGroupBox *>(c.box)->setTitle(utf8ToQString(c.description.title(lang)));
                const QStringList items = c.description.items ? c.description.items(lang) : QStringList();
                // A current value of -1, or no current function, leaves every button unchecked.
                const int current = c.description.current ? c.description.current(work()) : -1;
                const QSignalBlocker blocker(c.buttons);
                for (QAbstractButton *b : c.buttons->buttons()) {
                    const int id = c.buttons->id(b);
                    b->setText(id < items.size() ? items[id] : QString());
                    b->setChecked(id == current);
                }
            } else if (c.edit) {
                static_cast<QLabel *>(c.caption)->setText(utf8ToQString(c.description.title(lang)));
                if (c.edit->hasFocus())
                    continue; // what is being typed stays
                const QString text = c.description.text ? c.description.text(work()) : QString();
                const QSignalBlocker blocker(c.edit);
                if (auto *masked = qobject_cast<MaskedEdit *>(c.edit))
                    masked->open(text);
                else
                    c.edit->setText(text);
                // Cleared so that reloaded text is not taken for a user edit and stored back.
                c.edit->setModified(false);
            }
        }
    }
}

ParameterForm::~ParameterForm()
{
    // Hiding ends an open editor, which stores its entry and notifies this
    // window; that must happen while the window is still whole, not inside
    // QDialog's destructor.
    hide();
}

int ParameterForm::currentPage() const
{
    // An empty stack's -1 is read as 0. With repeated tabs over one grid, this always returns 0.
    return m_stack ? std::max(0, m_stack->currentIndex()) : 0;
}

void ParameterForm::setCurrentPage(int page)
{
    // Pages out of range are ignored. A real change goes through the currentChanged handler, which
    // commits and then shows the page.
    if (m_tabs && page >= 0 && page < m_tabs->count())
        m_tabs->setCurrentIndex(page);
}

void ParameterForm::showRow(int page, int row)
{
    setCurrentPage(page);
    QTableView *g = grid();
    const QModelIndex index = g->model()->index(row, 0);
    // An invalid row still leaves the page switched.
    if (!index.isValid())
        return;
    g->setCurrentIndex(index);
    g->scrollTo(index);
}

void ParameterForm::showTab(int tab)
{
    // Separate specs switch widgets; repeated tabs keep one grid and switch its model's page
    // instead.
    if (m_stack)
        m_stack->setCurrentIndex(tab);
    else
        firstModel()->setPage(tab);
}

int ParameterForm::currentRecord() const
{
    const QModelIndex current = grid()->currentIndex();
    // The record number is 1-based; 0 means no current cell.
    return current.isValid() ? current.row() + 1 : 0;
}

void ParameterForm::editorOpened(QWidget *editor)
{
    m_openEditor = editor;
    // The page cannot change while an editor is open.
    if (m_tabs)
        m_tabs->setEnabled(false);
    // A closed editor is hidden at once and deleted later: the tabs come
    // back when it goes from view.
    editor->installEventFilter(this);
}

bool ParameterForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the Hide of the newest editor re-enables the tabs; the filter stays installed on older
    // editors but they are ignored.
    if (event->type() == QEvent::Hide && watched == m_openEditor) {
        m_openEditor.clear();
        if (m_tabs)
            m_tabs->setEnabled(true);
    }
    return QDialog::eventFilter(watched, event);
}

void ParameterForm::UpdateCells()
{
    for (Page &page : m_pages) {
        page.model->refresh();
        page.grid->viewport()->update();
    }
    updateControls();
}

void ParameterForm::editWork(const QString &text, const std::function<void(Work &)> &edit)
{
    // The context's runEdit is used when provided; otherwise the edit is applied directly to the
    // document's work.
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
    if (m_stack) {
        for (int i = 0; i < pageCount(); ++i) {
            const ParameterTableSpec &table = model(i)->table();
            // A non-negative tabMessage picks a message text; otherwise the spec's own bilingual
            // tab name is used. Repeated tabs keep their numbered names.
            m_tabs->setTabText(i, table.tabMessage >= 0 ? utf8ToQString(messageText(table.tabMessage, lang))
                                                       : utf8ToQString(table.tab(lang)));
        }
    }
    UpdateCells();
}

void ParameterForm::DoneButtonClick()
{
    accept();
}

void ParameterForm::done(int result)
{
    // Open editors are stored before the on-close check reads the work, so the messages it returns
    // reflect the last entry.
    commitOpenEditors(this);
    if (m_onClose && m_context.dialogs) {
        for (const EditMessage &m : m_onClose(work()))
            m_context.dialogs->ShowLadderMessageText(m.text(m_context.dialogs->language()), m.kind, BtnOk, 2);
    }
    QDialog::done(result);
}

void ParameterForm::showEvent(QShowEvent *event)
{
    // Refreshing on each show picks up language and document changes made while the form was
    // hidden.
    UpdateLanguage();
    recordChanged();
    QDialog::showEvent(event);
}

void ParameterForm::createUndoActions()
{
    QUndoStack *stack = m_context.undoStack;
    if (!stack)
        return;
    // Both bounds start at the stack index when the form opens, so undo can never go below steps
    // made earlier.
    m_firstStep = m_lastStep = stack->index();

    m_undo = new QAction(this);
    m_undo->setObjectName(QStringLiteral("UndoAction"));
    m_undo->setShortcuts({QKeySequence(QKeySequence::Undo), QKeySequence(QStringLiteral("Alt+Backspace"))});
    m_redo = new QAction(this);
    m_redo->setObjectName(QStringLiteral("RedoAction"));
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    // Ctrl+Shift+Z is added only if the platform's redo bindings lack it, to avoid a duplicate
    // shortcut.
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
        // The stack count can drop below m_lastStep, so the bound is the smaller of the two.
        if (stack->index() < std::min(m_lastStep, stack->count()))
            stack->redo();
    });
    connect(stack, &QUndoStack::indexChanged, this, [this, stack](int index) {
        // m_lastStep follows forward moves and any index equal to the count, which is where a new
        // command lands after the redo tail is dropped. Example: opened at 5, stepped to 8, undone
        // to 6: the bound stays 8. A new command at 6 gives index 7 and count 7, so the bound
        // becomes 7.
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
    // These are the same limits the undo and redo handlers check.
    m_undo->setEnabled(stack->index() > m_firstStep);
    m_redo->setEnabled(stack->index() < std::min(m_lastStep, stack->count()));
}

} // namespace px3
