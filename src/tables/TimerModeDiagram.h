#pragma once

// The timing diagram of a timer mode: START, RESET (or the power for mode E)
// and the output Tx over time, with the spans tA and tB marked. Drawn by
// code from a small description of each mode, so it is sharp at any size.

#include "model/Operands.h"

#include <QWidget>

namespace px3 {

class TimerModeDiagram : public QWidget
{
    Q_OBJECT

public:
    explicit TimerModeDiagram(QWidget *parent = nullptr);

    // 0..11 = A..L; any other mode draws nothing.
    void setMode(int mode);
    int mode() const { return m_mode; }
    // The power row of mode E is named in the work's language.
    void setLanguage(Language lang);

    QSize sizeHint() const override { return {340, 150}; }

    // Draws mode `mode` into `rect`.
    static void paintDiagram(QPainter &painter, const QRectF &rect, int mode, Language lang);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_mode = -1;
    Language m_language = Language::Turkish;
};

} // namespace px3
