#pragma once

// Draws the cells of a parameter grid (shaded rows, a thin frame, text two
// pixels in, red for values that differ from their defaults) and opens the
// in-place editors a column asks for: a list, a masked box or a text box.
// Toggle cells flip on a double click without an editor. On the keyboard,
// F2 and Enter open a cell as a double click does (Space flips a toggle
// too); a printable key opens a box with that key already typed, or a
// list; cells that cannot be edited stay closed.

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QKeyEvent;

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

    // Opens the cells of `view` (whose delegate this is) from the keyboard.
    void takeKeys(QAbstractItemView *view);

signals:
    // An in-place editor was opened over a cell.
    void editorOpened(QWidget *editor);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QWidget *makeEditor(QWidget *parent, const QModelIndex &index) const;
    // A key pressed on the view while no editor is open; true when it
    // opened or flipped the current cell.
    bool keyPressed(QAbstractItemView *view, QKeyEvent *event);
    bool editing() const { return m_openEditor && m_openEditor->isVisible(); }

    mutable QPointer<QWidget> m_openEditor; // the last editor created
};

} // namespace px3
