/*
 * Hooks into the editors a grid's ParameterDelegate opens. For cells the wanted predicate accepts,
 * it reports each text change of the line edit together with the cell it edits. opened starts
 * following a box, and stop detaches it again on a new open, on hide or on destruction, so at most
 * one box is followed at a time.
 */
#include "CellTyping.h"

#include "ParameterDelegate.h"

#include <QEvent>
#include <QTableView>

namespace px3 {

CellTyping::CellTyping(QObject *parent, std::function<bool(const QModelIndex &)> wanted)
    : QObject(parent), m_wanted(std::move(wanted))
{}

void CellTyping::watch(QTableView *grid)
{
    // A grid with any other delegate is not watched at all.
    if (auto *delegate = qobject_cast<ParameterDelegate *>(grid->itemDelegate()))
        connect(delegate, &ParameterDelegate::editorOpened, this,
                [this, grid](QWidget *editor) { opened(grid, editor); });
}

void CellTyping::opened(QTableView *grid, QWidget *editor)
{
    // The box opens over the current cell.
    const QModelIndex cell = grid->currentIndex();
    auto *edit = qobject_cast<QLineEdit *>(editor);
    // Drops any box still followed before the new one is checked.
    stop();
    if (!edit || !cell.isValid() || !m_wanted(cell))
        return;
    m_edit = edit;
    m_cell = cell;
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { emit typed(m_cell, text); });
    connect(edit, &QObject::destroyed, this, [this] {
        stop();
        emit typingChanged(false);
    });
    // A closed box is hidden at once and deleted later.
    edit->installEventFilter(this);
    // The first typed signal gives the preview the box's starting text before any key is pressed.
    emit typingChanged(true);
    emit typed(m_cell, edit->text());
}

bool CellTyping::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::Hide) {
        // The Hide stop disconnects the destroyed handler as well, so typingChanged(false) is sent
        // once per box.
        stop();
        emit typingChanged(false);
    }
    return QObject::eventFilter(watched, event);
}

void CellTyping::stop()
{
    if (m_edit) {
        disconnect(m_edit, nullptr, this, nullptr);
        m_edit->removeEventFilter(this);
    }
    m_edit = nullptr;
    m_cell = QModelIndex();
}

} // namespace px3
