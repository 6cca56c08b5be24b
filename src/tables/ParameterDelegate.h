#pragma once

// Draws the cells of a parameter grid (shaded rows, a thin frame, text two
// pixels in, red for values that differ from their defaults) and opens the
// in-place editors a column asks for: a list, a masked box or a text box.
// Toggle cells flip on a double click without an editor.

#include <QStyledItemDelegate>

namespace px3 {

class ParameterDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ParameterDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

signals:
    // An in-place editor was opened over a cell.
    void editorOpened(QWidget *editor);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QWidget *makeEditor(QWidget *parent, const QModelIndex &index) const;
};

} // namespace px3
