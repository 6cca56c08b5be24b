/*
 * Makes a group box draggable by its own body and by any child registered as a handle. Presses,
 * moves and releases reach beginDrag, dragTo and endDrag, either through the box's own mouse
 * handlers or through the event filter on the handles. beginDrag records where in the box the
 * press fell. dragTo places the box so that point stays under the pointer, then pulls it back with
 * keepWithinReach. endDrag clears the drag. Each step returns false when it does not apply, so the
 * event goes on to the base class.
 */
#include "SimBox.h"

#include <QMouseEvent>

#include <algorithm>

namespace px3 {

namespace {

// A box may be dragged partly out of the window, never so far that it
// cannot be caught again.
constexpr int KeepVisible = 24;

} // namespace

SimBox::SimBox(QWidget *parent) : QGroupBox(parent)
{
    // The box floats over the diagram: it hides what lies under it.
    setAutoFillBackground(true);
}

QSize SimBox::sizeHint() const
{
    QSize s = QGroupBox::sizeHint();
    // Adds 24 pixels to the title's width, so a title longer than the content is not clipped.
    s.setWidth(std::max(s.width(), fontMetrics().horizontalAdvance(title()) + 24));
    return s;
}

QSize SimBox::minimumSizeHint() const
{
    QSize s = QGroupBox::minimumSizeHint();
    s.setWidth(std::max(s.width(), fontMetrics().horizontalAdvance(title()) + 24));
    return s;
}

void SimBox::addDragHandle(QWidget *handle)
{
    if (handle)
        handle->installEventFilter(this);
}

bool SimBox::beginDrag(const QPointF &globalPos, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return false;
    m_dragging = true;
    // Kept in box coordinates so that dragTo can subtract it from the global pointer position to
    // get the new top-left corner.
    m_grip = mapFromGlobal(globalPos.toPoint());
    raise();
    return true;
}

bool SimBox::dragTo(const QPointF &globalPos)
{
    if (!m_dragging)
        return false;
    const QPoint topLeft = globalPos.toPoint() - m_grip;
    // A child box is moved in its parent's coordinates; a top-level box is moved to the global
    // point as it is.
    move(parentWidget() ? parentWidget()->mapFromGlobal(topLeft) : topLeft);
    keepWithinReach();
    raise();
    m_placedByUser = true;
    emit moved();
    return true;
}

void SimBox::keepWithinReach()
{
    const QWidget *host = parentWidget();
    if (!host)
        return;
    move(std::clamp(x(), KeepVisible - width(), std::max(0, host->width() - KeepVisible)),
         std::clamp(y(), 0, std::max(0, host->height() - KeepVisible)));
}

bool SimBox::endDrag(Qt::MouseButton button)
{
    if (!m_dragging || button != Qt::LeftButton)
        return false;
    m_dragging = false;
    return true;
}

void SimBox::mousePressEvent(QMouseEvent *event)
{
    if (!beginDrag(event->globalPosition(), event->button()))
        QGroupBox::mousePressEvent(event);
}

void SimBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragTo(event->globalPosition()))
        QGroupBox::mouseMoveEvent(event);
}

void SimBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!endDrag(event->button()))
        QGroupBox::mouseReleaseEvent(event);
}

bool SimBox::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Double-clicks start a drag too, so a second quick press on a handle does not reach the
    // handle.
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (beginDrag(e->globalPosition(), e->button()))
            return true;
        break;
    }
    case QEvent::MouseMove:
        if (dragTo(static_cast<QMouseEvent *>(event)->globalPosition()))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (endDrag(static_cast<QMouseEvent *>(event)->button()))
            return true;
        break;
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace px3
