#include "ParameterDelegate.h"

#include "ParameterTable.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace px3 {

namespace {

const QColor FrameColour(0xC8, 0xC8, 0xC8);
// The current cell: light enough that red and black stay readable on it.
const QColor CurrentShade(204, 228, 247);

CellEditor editorOf(const QModelIndex &index)
{
    return static_cast<CellEditor>(index.data(ParameterTableModel::EditorRole).toInt());
}

} // namespace

ParameterDelegate::ParameterDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QString ParameterDelegate::inputMask(const QString &editMask)
{
    QString body = editMask.section(QLatin1Char(';'), 0, 0);
    if (body.startsWith(QLatin1Char('!')))
        body.remove(0, 1);
    // Every digit may be left blank; leaving the box reads blanks as zeros.
    body.replace(QLatin1Char('9'), QLatin1Char('0'));
    return body;
}

void ParameterDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    QColor shade = index.data(Qt::BackgroundRole).value<QBrush>().color();
    if ((option.state & QStyle::State_Selected) && index.column() > 0)
        shade = CurrentShade;
    painter->fillRect(r, shade);
    painter->setPen(FrameColour);
    painter->drawRect(r.adjusted(0, 0, -1, -1));

    painter->setClipRect(r.adjusted(1, 1, -1, -1));
    painter->setFont(option.font);
    painter->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
    painter->drawText(r.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QWidget *ParameterDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    switch (editorOf(index)) {
    case CellEditor::List: {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("ListEditor"));
        combo->addItems(index.data(ParameterTableModel::ItemsRole).toStringList());
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
        // Choosing an item stores it at once and closes the list.
        auto *self = const_cast<ParameterDelegate *>(this);
        connect(combo, &QComboBox::activated, self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        QTimer::singleShot(0, combo, [combo] {
            if (combo->isVisible())
                combo->showPopup();
        });
        return combo;
    }
    case CellEditor::Masked: {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("MaskEditor"));
        edit->setInputMask(inputMask(index.data(ParameterTableModel::MaskRole).toString()));
        return edit;
    }
    case CellEditor::Text: {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("TextEditor"));
        edit->setMaxLength(index.data(ParameterTableModel::MaxLengthRole).toInt());
        return edit;
    }
    default:
        return nullptr;
    }
}

void ParameterDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(index.data(ParameterTableModel::CurrentItemRole).toInt());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(index.data(ParameterTableModel::EditTextRole).toString());
        // Typing replaces the value; a masked entry then reads right-aligned.
        edit->selectAll();
    }
}

void ParameterDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentIndex());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        // With a mask the displayed text keeps a blank for each untyped digit.
        model->setData(index, edit->inputMask().isEmpty() ? edit->text() : edit->displayText());
    }
}

void ParameterDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

bool ParameterDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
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
