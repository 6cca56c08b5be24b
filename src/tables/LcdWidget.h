#pragma once

// The controller's two-line LCD as the simulation panel and the screen and
// menu editors draw it: 2 rows of 16 character cells showing what the display
// will show (the Turkish letters after the LCD conversion, İ as i, Ü as ü),
// black text on green with the backlight on and on grey-green with it off.
// Cells a value's placeholder covers are drawn red on grey; a character the
// display cannot show is marked with a red frame and corner. Only the cells
// that changed are repainted.

#include "model/Lcd.h"

#include <QColor>
#include <QWidget>

#include <bitset>

namespace px3 {

class LcdWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CellWidth = 18;
    static constexpr int CellHeight = 26;
    static constexpr int Gap = 2;
    static constexpr QRgb LitColor = 0xff7cfc00;         // backlight on
    static constexpr QRgb DarkColor = 0xffc0dcc0;        // backlight off: the LCD's own green
    static constexpr QRgb PlaceholderColor = 0xffe0e0e0; // under a value's placeholder
    static constexpr QRgb UnshownColor = 0xffff0000;     // the mark of a character the LCD cannot show

    explicit LcdWidget(QWidget *parent = nullptr);

    // The 32 characters (code page 1254), the cells to draw as a placeholder,
    // the backlight. True when anything changed.
    bool setContents(const LcdBuffer &text, std::bitset<LcdPositions> placeholder = {}, bool backlight = false);
    const LcdBuffer &text() const { return m_text; }
    bool backlight() const { return m_backlight; }
    bool isPlaceholder(int position) const { return m_placeholder.test(std::size_t(position)); }
    // The display cannot show the character at position 0..31 as typed.
    bool isUnshown(int position) const;

    // Row 1 or 2 as the display shows it.
    QString rowText(int row) const;
    int cellRepaints() const { return m_cellRepaints; }

    // Column numbers 1..16 above the cells and the row numbers 1, 2 to
    // their left, as the editors' previews have them.
    void setRulers(bool shown);

    QRect cellRect(int position) const; // 0..31

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint origin() const;

    LcdBuffer m_text{};
    std::bitset<LcdPositions> m_placeholder;
    bool m_backlight = false;
    bool m_valid = false;
    bool m_rulers = false;
    int m_cellRepaints = 0;
};

} // namespace px3
