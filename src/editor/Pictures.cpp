/*
 * Draws the message-dialog icons and a front view of the relay with QPainter, all on fixed design
 * coordinates, so no image files are needed. messageIcon makes a transparent pixmap of 40 x 40
 * logical units at the given device pixel ratio and hands its painter to one of three private
 * painters. The error and information painters share paintRoundBadge for their circular
 * background. paintProductPicture works in a 200 x 150 space scaled into the caller's rectangle,
 * and it saves and restores the caller's painter state, so it can run in the middle of another
 * widget's paint.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace px3 {

namespace {

void paintWarning(QPainter &p)
{
    // The triangle spans x 2..38 and y 3..36 of the 40 x 40 canvas, with its apex at the top
    // centre (x 20). The bar and dot below are also centred on x 20 (18 + 4/2, 17.8 + 4.4/2).
    QPainterPath triangle;
    triangle.moveTo(20, 3);
    triangle.lineTo(38, 36);
    triangle.lineTo(2, 36);
    triangle.closeSubpath();
    // The gradient runs vertically from the apex's y to the base's y, so the fill is light at the
    // top and dark at the base.
    QLinearGradient fill(0, 3, 0, 36);
    fill.setColorAt(0, QColor(255, 224, 90));
    fill.setColorAt(1, QColor(240, 176, 20));
    p.setPen(QPen(QColor(150, 100, 0), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 0));
    p.drawRoundedRect(QRectF(18, 13, 4, 14), 2, 2);
    p.drawEllipse(QRectF(17.8, 29, 4.4, 4.4));
}

void paintRoundBadge(QPainter &p, const QColor &light, const QColor &dark)
{
    // The circle fills 2..38 on both axes, leaving 2 units of margin for the pen. The gradient
    // centre at (15, 13) lies up and to the left of the circle's centre (20, 20), so the badge
    // looks lit from there.
    QRadialGradient fill(QPointF(15, 13), 26);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(130), 1.4));
    p.setBrush(fill);
    p.drawEllipse(QRectF(2, 2, 36, 36));
}

void paintError(QPainter &p)
{
    paintRoundBadge(p, QColor(255, 110, 100), QColor(196, 24, 24));
    // The two strokes cross at (20, 20), the badge's centre. Round caps keep the stroke ends from
    // showing square corners on the circle.
    p.setPen(QPen(Qt::white, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13.5, 13.5), QPointF(26.5, 26.5));
    p.drawLine(QPointF(26.5, 13.5), QPointF(13.5, 26.5));
}

void paintInformation(QPainter &p)
{
    paintRoundBadge(p, QColor(120, 180, 255), QColor(20, 90, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dot comes first, then the stem below it, both about 4.4 to 4.8 units wide around x 20.
    p.drawEllipse(QRectF(17.6, 8.5, 4.8, 4.8));
    p.drawRoundedRect(QRectF(17.8, 16, 4.4, 16), 1.5, 1.5);
}

} // namespace

QPixmap messageIcon(int kind, qreal devicePixelRatio)
{
    // A kind outside 0..2 returns before any pixmap is made or painted.
    if (kind < 0 || kind > 2)
        return {};
    // The pixel size is the logical size times the ratio: at ratio 2 this gives 80 x 80 pixels.
    // Setting the ratio lets the painters keep drawing in 40 x 40 units.
    QPixmap pixmap(QSize(40, 40) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, so the background is cleared before the shape is
    // drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case 0:
        paintWarning(p);
        break;
    case 1:
        paintError(p);
        break;
    // Only kind 2 reaches this branch, because of the range check above.
    default:
        paintInformation(p);
        break;
    }
    return pixmap;
}

void paintProductPicture(QPainter &p, const QRectF &rect)
{
    // Drawn on a 200 x 150 canvas and scaled to keep the proportions.
    constexpr qreal W = 200, H = 150;
    // The smaller ratio keeps the proportions. For the welcome window's 260 x 180 rect this is
    // min(1.3, 1.2) = 1.2, so the drawing is 240 x 180 with 10 units left free on each side.
    const qreal scale = std::min(rect.width() / W, rect.height() / H);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Puts the scaled canvas's centre on the rect's centre. For rect (52, 22, 260, 180) the centre
    // is (182, 112), so the offset is (182 - 120, 112 - 90) = (62, 22).
    p.translate(rect.center().x() - W * scale / 2, rect.center().y() - H * scale / 2);
    p.scale(scale, scale);

    // Shadow and housing.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    // The shadow is the same 188 x 138 size as the housing drawn below, shifted 4 right and 6 down
    // from it.
    p.drawRoundedRect(QRectF(8, 10, W - 12, H - 12), 8, 8);
    QLinearGradient body(0, 0, 0, H);
    body.setColorAt(0, QColor(236, 238, 240));
    body.setColorAt(1, QColor(196, 200, 206));
    p.setPen(QPen(QColor(120, 126, 134), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(4, 4, W - 12, H - 12), 8, 8);

    // Terminal rows with their screws.
    for (const qreal y : {10.0, H - 32.0}) {
        p.setPen(QPen(QColor(70, 90, 60), 0.8));
        p.setBrush(QColor(60, 130, 80));
        p.drawRoundedRect(QRectF(14, y, W - 32, 14), 2, 2);
        for (int i = 0; i < 12; ++i) {
            // There are 12 screws spaced 13.8 apart, with centres from x 21 to 21 + 11 * 13.8 =
            // 172.8, inside the strip at x 14..182.
            const QPointF c(21 + i * 13.8, y + 7);
            p.setPen(QPen(QColor(90, 90, 90), 0.6));
            p.setBrush(QColor(215, 215, 215));
            p.drawEllipse(c, 4.2, 4.2);
            p.drawLine(c - QPointF(2.6, 0), c + QPointF(2.6, 0));
        }
    }

    // Front plate.
    p.setPen(QPen(QColor(90, 96, 104), 0.8));
    p.setBrush(QColor(48, 56, 68));
    p.drawRoundedRect(QRectF(14, 30, W - 32, 78), 4, 4);

    // LCD, two lines.
    QLinearGradient lcd(0, 36, 0, 66);
    lcd.setColorAt(0, QColor(170, 214, 120));
    lcd.setColorAt(1, QColor(120, 180, 80));
    p.setPen(QPen(QColor(20, 30, 20), 1));
    p.setBrush(lcd);
    p.drawRoundedRect(QRectF(22, 37, 100, 30), 2, 2);
    QFont lcdFont(QStringLiteral("DejaVu Sans Mono"));
    lcdFont.setPixelSize(10);
    lcdFont.setBold(true);
    p.setFont(lcdFont);
    p.setPen(QColor(20, 40, 20));
    p.drawText(QRectF(26, 39, 92, 13), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PX3   RUN"));
    // The two text lines sit at y 39..52 and 52..65, inside the LCD's 37..67.
    p.drawText(QRectF(26, 52, 92, 13), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("I1-I8 ▮▯▮▮▯▯▮▯"));

    // Keys beside the LCD.
    const char *keys[] = {"F1", "F2", "F3"};
    QFont keyFont = lcdFont;
    keyFont.setPixelSize(6);
    p.setFont(keyFont);
    for (int i = 0; i < 3; ++i) {
        // The function keys sit at x 132, 148 and 164, each 12 wide.
        const QRectF key(132 + i * 16, 40, 12, 10);
        p.setPen(QPen(QColor(20, 20, 20), 0.6));
        p.setBrush(QColor(220, 224, 230));
        p.drawRoundedRect(key, 2, 2);
        p.setPen(QColor(30, 30, 30));
        p.drawText(key, Qt::AlignCenter, QString::fromLatin1(keys[i]));
    }
    for (int i = 0; i < 4; ++i) {
        const QRectF key(132 + i * 12, 56, 9, 9);
        p.setPen(QPen(QColor(20, 20, 20), 0.6));
        // Of the round keys at x 132, 144, 156 and 168, only the last is red.
        p.setBrush(i == 3 ? QColor(200, 60, 50) : QColor(150, 156, 166));
        p.drawEllipse(key);
    }

    // Brand strip and status lamps.
    QFont brand = lcdFont;
    brand.setFamily(QStringLiteral("DejaVu Sans"));
    brand.setPixelSize(11);
    p.setFont(brand);
    p.setPen(QColor(235, 240, 245));
    p.drawText(QRectF(22, 76, 100, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PX3"));
    brand.setPixelSize(6);
    brand.setBold(false);
    p.setFont(brand);
    p.setPen(QColor(180, 190, 200));
    p.drawText(QRectF(22, 90, 120, 10), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("PROGRAMMABLE RELAY  28 IN / 20 OUT"));
    const QColor lamps[] = {QColor(60, 220, 90), QColor(250, 190, 40), QColor(230, 60, 50)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(lamps[i]);
        // The lamps have radius 3 and are centred at x 140, 152 and 164 on y 84.
        p.drawEllipse(QPointF(140 + i * 12, 84), 3, 3);
    }
    // Undoes the translate, scale, render hint, pen, brush and font set here.
    p.restore();
}

} // namespace px3
