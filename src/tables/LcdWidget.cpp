/*
 * Draws the two-line LCD grid from three pieces of state: the 32 characters, the placeholder bits
 * and the backlight flag. setContents compares the new state with the stored one and marks only
 * the cells that changed as needing a repaint. paintEvent then repaints whatever rectangle Qt
 * hands it. When that rectangle lies inside a single cell, the rulers and frame are skipped and
 * only that cell is refilled. Every position on screen comes from cellRect, shifted by origin when
 * rulers are on, so sizing, painting and invalidation all use the same geometry.
 */
#include "LcdWidget.h"

#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>

namespace px3 {

namespace {

constexpr int Border = 4;
// Pixel margin between the frame's edge and the outermost cells, on every side.
constexpr int RulerWidth = 16;  // the row numbers' column
constexpr int RulerHeight = 14; // the column numbers' row

// Runs the character through lcdCharacterCode and lcdGlyph and returns the single code point the
// display would show for it.
QString glyph(char c)
{
    const char32_t g = lcdGlyph(lcdCharacterCode(c));
    return QString::fromUcs4(&g, 1);
}

} // namespace

LcdWidget::LcdWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LCDDisplayStringGrid"));
    // The buffer starts as spaces, so an LCD that has never been set still has printable cells.
    m_text.fill(' ');
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(18);
    mono.setBold(true);
    setFont(mono);
    // Sized from the hint at once, so the widget has its size even when it is not in a layout.
    resize(sizeHint());
}

void LcdWidget::setRulers(bool shown)
{
    m_rulers = shown;
    // updateGeometry tells any layout that the hint has changed; resize applies the new size when
    // there is no layout.
    updateGeometry();
    resize(sizeHint());
    update();
}

QPoint LcdWidget::origin() const
{
    return m_rulers ? QPoint(RulerWidth, RulerHeight) : QPoint(0, 0);
}

QSize LcdWidget::sizeHint() const
{
    // For example, without rulers this is 2*4 + 16*18 + 15*2 = 326 wide and 2*4 + 2*26 + 2 = 62
    // high; with rulers it grows by 16 and 14 to 342 by 76.
    return QSize(2 * Border + 16 * CellWidth + 15 * Gap, 2 * Border + 2 * CellHeight + Gap)
           + QSize(origin().x(), origin().y());
}

QRect LcdWidget::cellRect(int position) const
{
    // For example, position 17 on a 16-column display is row 1, column 1, so the cell's x is
    // origin + 4 + 1*(18+2) = origin + 24.
    const int row = position / LcdColumns;
    const int column = position % LcdColumns;
    return QRect(origin() + QPoint(Border + column * (CellWidth + Gap), Border + row * (CellHeight + Gap)),
                 QSize(CellWidth, CellHeight));
}

bool LcdWidget::isUnshown(int position) const
{
    // A position outside 0..LcdPositions-1 returns false before any indexing happens.
    return position >= 0 && position < LcdPositions && !lcdShows(m_text[std::size_t(position)]);
}

bool LcdWidget::setContents(const LcdBuffer &text, std::bitset<LcdPositions> placeholder, bool backlight)
{
    // m_valid is false before the first call, so the first call always repaints, even when the
    // text equals the initial spaces.
    if (m_valid && text == m_text && placeholder == m_placeholder && backlight == m_backlight)
        return false;
    // A backlight change recolours every cell and the frame, so it invalidates everything.
    const bool all = !m_valid || backlight != m_backlight;
    for (int i = 0; i < LcdPositions; ++i) {
        const std::size_t p = std::size_t(i);
        if (all || text[p] != m_text[p] || placeholder.test(p) != m_placeholder.test(p)) {
            update(cellRect(i));
            // The count is cumulative over the widget's life and is never reset.
            ++m_cellRepaints;
        }
    }
    if (all)
        update();
    m_text = text;
    m_placeholder = placeholder;
    m_backlight = backlight;
    m_valid = true;
    return true;
}

QString LcdWidget::rowText(int row) const
{
    QString s;
    // Row 2 starts at index LcdColumns; any other row number reads the first row.
    const int first = row == 2 ? LcdColumns : 0;
    for (int i = first; i < first + LcdColumns; ++i)
        s += glyph(m_text[std::size_t(i)]);
    return s;
}

void LcdWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QColor back(m_backlight ? LitColor : DarkColor);
    const QRect dirty = event->rect();
    bool withinOneCell = false;
    // Stops at the first cell that fully contains the dirty rectangle; a rectangle spanning two
    // cells takes the full path below.
    for (int i = 0; i < LcdPositions && !withinOneCell; ++i)
        withinOneCell = cellRect(i).contains(dirty);
    if (!withinOneCell) {
        if (m_rulers) {
            p.fillRect(rect(), palette().window());
            QFont small = font();
            small.setPixelSize(10);
            small.setBold(false);
            p.setFont(small);
            p.setPen(palette().windowText().color());
            for (int c = 0; c < LcdColumns; ++c) {
                const QRect cell = cellRect(c);
                // Each column number's box is 2 px wider than its cell on each side and is centred
                // over that cell.
                p.drawText(QRect(cell.left() - 2, 0, cell.width() + 4, RulerHeight), Qt::AlignCenter,
                           QString::number(c + 1));
            }
            for (int r = 0; r < 2; ++r)
                p.drawText(QRect(0, cellRect(r * LcdColumns).top(), RulerWidth, CellHeight), Qt::AlignCenter,
                           QString::number(r + 1));
            // Restores the cell font after drawing the small ruler digits.
            p.setFont(font());
        }
        // The frame between the cells, darker than the cells themselves.
        p.fillRect(QRect(origin(), sizeHint() - QSize(origin().x(), origin().y())), back.darker(115));
    }
    for (int i = 0; i < LcdPositions; ++i) {
        const QRect cell = cellRect(i);
        if (!cell.intersects(dirty))
            continue;
        const bool placeholder = m_placeholder.test(std::size_t(i));
        p.fillRect(cell, placeholder ? QColor(PlaceholderColor) : back);
        p.setPen(placeholder ? Qt::red : Qt::black);
        p.drawText(cell, Qt::AlignCenter, glyph(m_text[std::size_t(i)]));
        // The unshown mark is a 2 px red inner frame plus a filled triangle at the top-right
        // corner. The brush is reset afterwards so the next cell's drawRect frame is not filled.
        if (isUnshown(i)) {
            p.setPen(QPen(QColor(UnshownColor), 2));
            p.drawRect(cell.adjusted(1, 1, -1, -1));
            const QPoint corner = cell.topRight();
            const QPoint tri[3] = {corner + QPoint(-7, 0), corner + QPoint(1, 0), corner + QPoint(1, 8)};
            p.setBrush(QColor(UnshownColor));
            p.drawPolygon(tri, 3);
            p.setBrush(Qt::NoBrush);
        }
    }
}

} // namespace px3
