#pragma once

// Follows what a user types into a text box opened over a grid cell, key by
// key, so a window can preview the entry before it is stored (the LCD
// previews of the screen and menu editors).

#include <QLineEdit>
#include <QModelIndex>
#include <QObject>
#include <QPointer>

#include <functional>

class QTableView;

namespace px3 {

class CellTyping : public QObject
{
    Q_OBJECT

public:
    // `wanted` picks the cells whose typing is followed.
    CellTyping(QObject *parent, std::function<bool(const QModelIndex &)> wanted);

    // Follows the boxes the grid's parameter delegate opens.
    void watch(QTableView *grid);

    // True while a followed box is open.
    bool typing() const { return m_edit != nullptr; }
    QModelIndex cell() const { return m_cell; }

signals:
    // A followed box opened or closed.
    void typingChanged(bool typing);
    // The box's text after every keystroke.
    void typed(const QModelIndex &cell, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void opened(QTableView *grid, QWidget *editor);
    void stop();

    std::function<bool(const QModelIndex &)> m_wanted;
    QPointer<QLineEdit> m_edit;
    QPersistentModelIndex m_cell;
};

} // namespace px3
