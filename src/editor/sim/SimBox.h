#pragma once

// A group box of the simulation panel. It floats over the main window and
// can be dragged with the left mouse button: the point pressed stays under
// the pointer and the box comes to the front. Children that ignore a press
// (labels, lamp panels away from their buttons) drag it too; display
// widgets that would take the press themselves (the LCD cells, a table)
// are made drag handles.

#include <QGroupBox>
#include <QPoint>

namespace px3 {

class SimBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit SimBox(QWidget *parent = nullptr);

    // Presses on this child drag the box instead of reaching the child.
    void addDragHandle(QWidget *handle);

    bool dragging() const { return m_dragging; }
    // Wide enough for the title too, not only for the content.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Once the user has moved the box, its place is kept.
    bool placedByUser() const { return m_placedByUser; }
    void setPlacedByUser(bool placed) { m_placedByUser = placed; }
    // Moves the box back into its parent as far as a drag may take it: never
    // so far out that it cannot be caught again.
    void keepWithinReach();

signals:
    void moved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool beginDrag(const QPointF &globalPos, Qt::MouseButton button);
    bool dragTo(const QPointF &globalPos);
    bool endDrag(Qt::MouseButton button);

    bool m_dragging = false;
    bool m_placedByUser = false;
    QPoint m_grip; // the pressed point, in the box's coordinates
};

} // namespace px3
