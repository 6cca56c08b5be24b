#pragma once

// A panel of indicators, painted as one widget: each cell is a lamp with a
// label under it, or a lamp over a push button (the operand's number), with
// or without a permanent-operation check box under the button. Changing a
// lamp repaints that lamp and nothing else, so a tick in which one output
// moves costs one small repaint however many cells the panel holds.
//
// A press anywhere but on a button or a check box is left to the parent, so
// the box that holds the panel can be dragged by it.

#include "tables/LcdWidget.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

namespace px3 {

namespace SimColor {
inline constexpr QRgb Off = 0xff000000;         // black
inline constexpr QRgb Input = 0xff7cfc00;       // green (124, 252, 0): an input that is on
inline constexpr QRgb Filtering = 0xffffd700;   // gold (255, 215, 0): raw and filtered differ
inline constexpr QRgb Output = 0xffff0000;      // red: an output, relay or flag that is on
inline constexpr QRgb Stopped = 0xff0000ff;     // blue: a timer that is stopped, a counter that has not counted
inline constexpr QRgb Held = 0xffffff00;        // yellow (255, 255, 0): a running timer held by its GATE
inline constexpr QRgb LcdLit = LcdWidget::LitColor;   // LCD with the backlight on
inline constexpr QRgb LcdDark = LcdWidget::DarkColor; // LCD with the backlight off (192, 220, 192)
} // namespace SimColor

class SimLampPanel : public QWidget
{
    Q_OBJECT

public:
    enum class Style { Lamp, Button, ButtonCheck };

    struct Cell
    {
        int number = 0; // what the signals report
        QString text;   // under the lamp, or on the button
    };

    explicit SimLampPanel(Style style, QWidget *parent = nullptr);

    Style cellStyle() const { return m_style; }
    // Replaces the cells; lamps start black, boxes unticked.
    void setCells(std::vector<Cell> cells, int perRow);
    int count() const { return int(m_cells.size()); }
    // -1 when no cell has this number.
    int indexOf(int number) const;
    int numberAt(int index) const;
    QString textAt(int index) const;

    // True when the colour changed (and the lamp was scheduled for repaint).
    bool setLamp(int index, QRgb color);
    QRgb lamp(int index) const;
    void setChecked(int index, bool checked);
    bool checked(int index) const;
    void setCellText(int index, const QString &text);

    QRect lampRect(int index) const;
    QRect buttonRect(int index) const; // empty for lamp-only panels
    QRect checkRect(int index) const;  // empty without check boxes

    // How many lamp repaints have been asked for since the cells were set.
    int lampRepaints() const { return m_lampRepaints; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Mouse button pressed and released on a cell's button.
    void pressed(int number, Qt::MouseButton button);
    void released(int number, Qt::MouseButton button);
    // Left button pressed and released on the same button.
    void clicked(int number);
    // The check box of a cell was ticked or unticked by the user.
    void toggled(int number, bool checked);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct State
    {
        Cell cell;
        QRgb color = SimColor::Off;
        bool checked = false;
    };

    QRect cellRect(int index) const;
    int cellHeight() const;
    int buttonAt(const QPoint &pos) const;
    int checkAt(const QPoint &pos) const;

    Style m_style;
    std::vector<State> m_cells;
    int m_perRow = 16;
    int m_cellWidth = 34;
    int m_held = -1; // the cell whose button is down
    Qt::MouseButton m_heldButton = Qt::NoButton;
    int m_lampRepaints = 0;
};

} // namespace px3
