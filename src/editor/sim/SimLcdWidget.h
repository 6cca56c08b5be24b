#pragma once

// The simulated two-line LCD: 2 rows of 16 character cells, black text on
// green with the backlight on and on grey-green with it off. Only the cells
// whose character changed are repainted; a backlight change repaints all.

#include "sim/Simulation.h"

#include <QWidget>

namespace px3 {

class SimLcdWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CellWidth = 18;
    static constexpr int CellHeight = 26;
    static constexpr int Gap = 2;

    explicit SimLcdWidget(QWidget *parent = nullptr);

    // True when anything changed.
    bool setImage(const LcdImage &image);
    const LcdImage &image() const { return m_image; }
    // Row 1 or 2 as the user reads it (code page 1254 turned into text).
    QString rowText(int row) const;
    int cellRepaints() const { return m_cellRepaints; }

    QRect cellRect(int position) const; // 0..31

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LcdImage m_image;
    bool m_valid = false;
    int m_cellRepaints = 0;
};

} // namespace px3
