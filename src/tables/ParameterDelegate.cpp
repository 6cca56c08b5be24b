/*
 * Paints the cells of a parameter grid and builds the in-place editor each cell asks for through
 * the model's EditorRole: a ListEditor combo, a MaskedEdit, a length-limited QLineEdit, or none.
 * createEditor records the newest editor in m_openEditor and emits editorOpened. editing()
 * combines that pointer with the editor's visibility, so a closed editor still waiting for
 * deletion does not count as open. takeKeys puts a KeyFilter on a view that routes its key presses
 * to keyPressed, which opens cells through view->edit or flips Toggle cells with an empty setData;
 * editorEvent flips them the same way for a double click or F2. Values reach editors through
 * CurrentItemRole and EditTextRole, and go back through setData.
 */
#include "ParameterDelegate.h"

#include "MaskedEdit.h"
#include "ParameterTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace px3 {

namespace {

const QColor FrameColour(0xC8, 0xC8, 0xC8);
// The current cell: light enough that red and black stay readable on it.
const QColor CurrentShade(204, 228, 247);

CellEditor editorOf(const QModelIndex &index)
{
    // The kind is stored as an int; an index without EditorRole data yields 0 converted to
    // CellEditor.
    return static_cast<CellEditor>(index.data(ParameterTableModel::EditorRole).toInt());
}

// The list of a List cell. Its popup opens with it; closing the popup
// without a choice (Escape, a click elsewhere) closes the editor too, so no
// combo box is left standing in the cell.
class ListEditor : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // Set by makeEditor after construction; empty until then, so hidePopup tests it before
    // calling.
    std::function<void()> popupClosed;

    void hidePopup() override
    {
        // The base class hides the popup first, so the callback always runs once the popup is
        // gone.
        QComboBox::hidePopup();
        if (popupClosed)
            popupClosed();
    }
};

// Hands the key presses of a view to its delegate.
class KeyFilter : public QObject
{
public:
    // Parented to the view, so the filter is deleted with it and never outlives the view it
    // watches.
    KeyFilter(QAbstractItemView *view, std::function<bool(QKeyEvent *)> pressed)
        : QObject(view), m_view(view), m_pressed(std::move(pressed))
    {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses on the view itself reach the callback; a true result swallows the key
        // so the view does not also act on it.
        if (watched == m_view && event->type() == QEvent::KeyPress && m_pressed(static_cast<QKeyEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView *m_view;
    std::function<bool(QKeyEvent *)> m_pressed;
};

} // namespace

ParameterDelegate::ParameterDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void ParameterDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    QColor shade = index.data(Qt::BackgroundRole).value<QBrush>().color();
    const QColor text = index.data(Qt::ForegroundRole).value<QBrush>().color();
    // The current cell lightens its shade, or darkens the dark shade of a
    // marked row, whose text is white.
    if ((option.state & QStyle::State_Selected) && index.column() > 0)
        shade = text == QColor(Qt::white) ? shade.darker(160) : CurrentShade;
    painter->fillRect(r, shade);
    painter->setPen(FrameColour);
    // Shrinking by one pixel keeps the right and bottom lines inside the cell: a 100×20 cell is
    // outlined from x 0 to 99 and y 0 to 19.
    painter->drawRect(r.adjusted(0, 0, -1, -1));

    // Clipping inside the frame cuts long text off before it can paint over the border.
    painter->setClipRect(r.adjusted(1, 1, -1, -1));
    painter->setFont(option.font);
    painter->setPen(text);
    painter->drawText(r.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QWidget *ParameterDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    QWidget *editor = makeEditor(parent, index);
    // Stored even when null, so after a cell with no editor editing() reports false. The
    // const_cast below is needed because emitting a signal is non-const while this override is
    // const.
    m_openEditor = editor;
    if (editor)
        emit const_cast<ParameterDelegate *>(this)->editorOpened(editor);
    return editor;
}

QWidget *ParameterDelegate::makeEditor(QWidget *parent, const QModelIndex &index) const
{
    switch (editorOf(index)) {
    case CellEditor::List: {
        auto *combo = new ListEditor(parent);
        combo->setObjectName(QStringLiteral("ListEditor"));
        combo->addItems(index.data(ParameterTableModel::ItemsRole).toStringList());
        // The popup is made at least as wide as its longest item plus 24 px, so items are not cut
        // to the width of a narrow column.
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
        // Choosing an item stores it at once and closes the list.
        auto *self = const_cast<ParameterDelegate *>(this);
        // Shared by the activated handler and the popup callback, so each combo emits closeEditor
        // only once: either a commit (NoHint) or a revert.
        auto closed = std::make_shared<bool>(false);
        connect(combo, &QComboBox::activated, self, [self, combo, closed] {
            *closed = true;
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        // A choice is reported after the popup has gone: wait for it.
        combo->popupClosed = [self, combo, closed] {
            // The QPointer skips a combo that was deleted before the timer fired. Because the
            // timer's context is the delegate, the call is also dropped if the delegate is gone.
            QTimer::singleShot(0, self, [self, editor = QPointer<QComboBox>(combo), closed] {
                if (editor && !*closed) {
                    *closed = true;
                    emit self->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
                }
            });
        };
        // The popup opens on the next event-loop pass, after the view has placed and shown the
        // editor; if the editor was closed in the meantime, nothing opens.
        QTimer::singleShot(0, combo, [combo] {
            if (combo->isVisible())
                combo->showPopup();
        });
        return combo;
    }
    case CellEditor::Masked:
        return new MaskedEdit(index.data(ParameterTableModel::MaskRole).toString(), parent);
    case CellEditor::Text: {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("TextEditor"));
        edit->setMaxLength(index.data(ParameterTableModel::MaxLengthRole).toInt());
        if (const auto *model = qobject_cast<const ParameterTableModel *>(index.model())) {
            // shownWhileTyping optionally rewrites typed text. Each user edit passes through it,
            // and the text is replaced only when it changed; setText does not emit textEdited, so
            // the replacement cannot loop.
            if (const auto shown = model->column(index.column()).shownWhileTyping) {
                connect(edit, &QLineEdit::textEdited, edit, [edit, shown](const QString &typed) {
                    const QString text = shown(typed);
                    if (text != typed)
                        edit->setText(text);
                });
            }
        }
        return edit;
    }
    default:
        // None and Toggle cells get no editor, so view->edit opens nothing.
        return nullptr;
    }
}

void ParameterDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // MaskedEdit derives from QLineEdit, so it must be tested before the plain QLineEdit branch;
    // otherwise it would get setText instead of open.
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(index.data(ParameterTableModel::CurrentItemRole).toInt());
    } else if (auto *masked = qobject_cast<MaskedEdit *>(editor)) {
        masked->open(index.data(ParameterTableModel::EditTextRole).toString());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(index.data(ParameterTableModel::EditTextRole).toString());
        // Selecting the whole value lets the first key that keyPressed forwards replace it.
        edit->selectAll();
    }
}

void ParameterDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // An empty list gives index -1, and then nothing is stored. Lists store the chosen
        // position rather than its text, while masked and plain boxes both store their text.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentIndex());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, edit->text());
    }
}

void ParameterDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const
{
    // The editor covers the whole cell, frame included.
    editor->setGeometry(option.rect);
}

void ParameterDelegate::takeKeys(QAbstractItemView *view)
{
    // Each call installs another filter; the view owns it.
    new KeyFilter(view, [this, view](QKeyEvent *event) { return keyPressed(view, event); });
}

bool ParameterDelegate::keyPressed(QAbstractItemView *view, QKeyEvent *event)
{
    // A key an open editor ignored (QLineEdit ignores Return) comes up to
    // the view too: it is the editor's, not a new edit. A closed editor is
    // hidden at once.
    if (editing())
        return false;
    const QModelIndex index = view->currentIndex();
    // Ctrl, Alt and Meta chords pass on untouched, so shortcuts such as undo still reach the
    // window. Shift is not excluded, so capital letters open a cell.
    if (!index.isValid() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const CellEditor editor = editorOf(index);
    if (editor == CellEditor::None)
        return false;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (editor == CellEditor::Toggle) {
        if (!enter && event->key() != Qt::Key_Space)
            return false;
        // An empty value tells the model to flip the toggle; no editor is involved.
        view->model()->setData(index, QVariant(), Qt::EditRole);
        return true;
    }
    if (!enter && !printable)
        return false;
    // The edit may not start (for example, if the model refuses), so editing() is checked again
    // before the key is counted as used.
    view->edit(index);
    if (!editing())
        return false;
    // The key is the first one typed into the box, over the selected
    // value; a list only opens.
    if (printable && editor != CellEditor::List)
        QCoreApplication::sendEvent(m_openEditor, event);
    return true;
}

bool ParameterDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    // Toggle cells flip on a left double click or F2. All other events, and all events on other
    // cells, go to the base class.
    if (editorOf(index) == CellEditor::Toggle) {
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick
                                 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        const bool editKey = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2;
        if (doubleClick || editKey) {
            model->setData(index, QVariant(), Qt::EditRole);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace px3
