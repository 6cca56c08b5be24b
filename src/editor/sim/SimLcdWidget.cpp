/*
 * Shows a 2-by-16 character LCD image and repaints only the cells whose byte changed. setImage
 * compares each new image with the last one and schedules the updates. paintEvent then fills the
 * frame when needed and draws each dirty cell, turning its byte into text through code page 1254.
 */
#include "SimLcdWidget.h"

#include "SimLampPanel.h"
#include "model/Cp1254.h"

#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>

namespace px3 {

namespace {

constexpr int Border = 4;

QString cellText(char c)
{
    const char bytes[2] = {c, 0};
    // Each byte is converted on its own, so every cell shows exactly one code-page character.
    return QString::fromStdString(cp1254ToUtf8(std::string_view(bytes, 1)));
}

} // namespace

SimLcdWidget::SimLcdWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SimLCDGrid"));
    m_image.text.fill(' ');
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(18);
    mono.setBold(true);
    setFont(mono);
    resize(sizeHint());
}

QSize SimLcdWidget::sizeHint() const
{
    // Sixteen cells and 15 gaps across, two rows and one gap down: 326 by 62 pixels.
    return QSize(2 * Border + 16 * CellWidth + 15 * Gap, 2 * Border + 2 * CellHeight + Gap);
}

QRect SimLcdWidget::cellRect(int position) const
{
    const int row = position / 16;
    const int column = position % 16;
    // Example: position 17 is row 1, column 1, at x = 4 + 20 = 24 and y = 4 + 28 = 32.
    return QRect(Border + column * (CellWidth + Gap), Border + row * (CellHeight + Gap), CellWidth, CellHeight);
}

bool SimLcdWidget::setImage(const LcdImage &image)
{
    if (m_valid && image.text == m_image.text && image.backlight == m_image.backlight) {
        // With no visible change, only the screen field is taken over and no repaint is requested.
        m_image.screen = image.screen;
        return false;
    }
    // Before the first image, or when the backlight changes, every cell and the frame between them
    // are repainted.
    const bool all = !m_valid || image.backlight != m_image.backlight;
    for (int i = 0; i < 32; ++i) {
        if (all || image.text[std::size_t(i)] != m_image.text[std::size_t(i)]) {
            update(cellRect(i));
            ++m_cellRepaints;
        }
    }
    if (all)
        update();
    m_image = image;
    m_valid = true;
    return true;
}

QString SimLcdWidget::rowText(int row) const
{
    return QString::fromStdString(cp1254ToUtf8(m_image.row(row)));
}

void SimLcdWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QColor back(m_image.backlight ? SimColor::LcdLit : SimColor::LcdDark);
    const QRect dirty = event->rect();
    bool withinOneCell = false;
    // A repaint confined to one cell leaves the frame alone; the frame is filled only when the
    // dirty area reaches beyond a single cell.
    for (int i = 0; i < 32 && !withinOneCell; ++i)
        withinOneCell = cellRect(i).contains(dirty);
    // The frame between the cells, darker than the cells themselves.
    if (!withinOneCell)
        p.fillRect(rect(), back.darker(115));
    p.setPen(Qt::black);
    for (int i = 0; i < 32; ++i) {
        const QRect cell = cellRect(i);
        if (!cell.intersects(dirty))
            continue;
        p.fillRect(cell, back);
        p.drawText(cell, Qt::AlignCenter, cellText(m_image.text[std::size_t(i)]));
    }
}

} // namespace px3
