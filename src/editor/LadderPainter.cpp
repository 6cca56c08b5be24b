/*
 * Draws the ladder cell pictures and coil-type icons with QPainter, and describes each grid cell
 * as a CellContent that paintCell renders. describeCell reads the work and the optional simulation
 * power state. It picks a Picture, a set plus an index that encodes the simulation colours,
 * together with an icon, operand label, ladder comment and text. paintCell fills the background,
 * draws the picture and icon through drawCached, then writes the texts. drawCached renders each
 * distinct picture once into a pixmap kept in a static cache, and falls back to draw, which
 * dispatches on the picture set. A picture index must be below pictureCount for its set, or
 * nothing is drawn.
 */
#include "LadderPainter.h"

#include "LadderModel.h"
#include "model/Assert.h"
#include "model/Cp1254.h"
#include "model/LadderComments.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <cmath>

namespace px3 {

namespace {

// Every picture is drawn on a 100 x 60 (links 30 x 60) plan: the wire runs
// through rows 29..30, symbols keep to rows 16..44 so that the operand label
// above and the ladder comment below stay readable.
constexpr qreal WireTop = 29;
constexpr qreal WireWidth = 2;
constexpr qreal Stroke = 2;
// The coil rail is the grey strip from x 97 to the cell's right edge at 100.
constexpr qreal RailLeft = 97; // the right power rail of a coil picture

QColor color(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

void wire(QPainter &p, qreal from, qreal to, QRgb c)
{
    p.fillRect(QRectF(from, WireTop, to - from, WireWidth), color(c));
}

// For example, from 64 to 97 the dashes start at 64, 72, 80, 88 and 96, and the last one is cut to
// min(4, 1) = 1 pixel so it stops at the rail.
void dashedWire(QPainter &p, qreal from, qreal to, QRgb c)
{
    // Four pixels on, four off, starting on at the cell edge so placeholders
    // of neighbouring cells line up.
    for (qreal x = from; x < to; x += 8)
        p.fillRect(QRectF(x, WireTop, std::min<qreal>(4, to - x), WireWidth), color(c));
}

QPen pen(QRgb c, qreal width = Stroke)
{
    QPen pen(color(c), width);
    // Flat caps keep lines from overrunning their end points by half the pen width, so strokes
    // meet wires and bars exactly.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void line(QPainter &p, QPointF a, QPointF b, QRgb c, qreal width = Stroke)
{
    p.setPen(pen(c, width));
    p.drawLine(a, b);
}

// A vertical arrow at x from y0 to y1 (pointing at y1).
void arrow(QPainter &p, qreal x, qreal y0, qreal y1, QRgb c)
{
    // The shaft stops 5 pixels short of y1 and the 8-pixel-wide head fills the rest. For example,
    // arrow(p, 50, 41, 19) has dir -1, a shaft from 41 to 24, and a head whose tip is at 19 and
    // base at 25.
    const qreal dir = y1 < y0 ? -1 : 1;
    line(p, {x, y0}, {x, y1 - dir * 5}, c);
    QPainterPath head;
    head.moveTo(x, y1);
    head.lineTo(x - 4, y1 - dir * 6);
    head.lineTo(x + 4, y1 - dir * 6);
    head.closeSubpath();
    p.fillPath(head, color(c));
}

void letter(QPainter &p, const QRectF &r, QChar ch, QRgb c)
{
    // Built once on first use and shared by all later calls.
    static const QFont font = [] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(11);
        f.setBold(true);
        return f;
    }();
    p.setFont(font);
    p.setPen(color(c));
    p.drawText(r, Qt::AlignCenter, QString(ch));
}

// The colours of a contact in simulation picture i (1..8): i - 1 = 4 P(left) + 2 S + P(right).
struct ContactColours
{
    QRgb left, symbol, right;
};

// Index 0 is the editing picture, all black. For example, index 7 gives bits 6 (binary 110): the
// left is red, the operand is set and the right is blue, so the symbol is amber. Index 8 gives
// bits 7, all red, and index 1 gives bits 0, all blue.
ContactColours contactColours(int index)
{
    if (index == 0)
        return {LadderColor::Black, LadderColor::Black, LadderColor::Black};
    const int bits = index - 1;
    const bool leftPower = bits & 4, operand = bits & 2, rightPower = bits & 1;
    // The symbol is red whenever power leaves on the right, amber when the operand is true but no
    // power passes, and blue otherwise.
    const QRgb symbol = rightPower ? LadderColor::Red : operand ? LadderColor::Amber : LadderColor::Blue;
    return {leftPower ? LadderColor::Red : LadderColor::Blue, symbol,
            rightPower ? LadderColor::Red : LadderColor::Blue};
}

void drawContact(QPainter &p, PictureSet set, SymbolSet symbols, int index)
{
    const ContactColours c = contactColours(index);
    if (symbols == SymbolSet::Ladder) {
        // Two bars, with a slash for normally closed and an arrow for the edges.
        wire(p, 0, 37, c.left);
        p.fillRect(QRectF(37, 16, 3, 28), color(c.symbol));
        p.fillRect(QRectF(60, 16, 3, 28), color(c.symbol));
        wire(p, 63, 100, c.right);
        // The slash runs from below the left bar to above the right bar, crossing both.
        if (set == PictureSet::NormallyClosed)
            line(p, {33, 44}, {67, 16}, c.symbol);
        else if (set == PictureSet::RisingEdge)
            arrow(p, 50, 41, 19, c.symbol);
        else if (set == PictureSet::FallingEdge)
            arrow(p, 50, 19, 41, c.symbol);
        return;
    }
    // A switch blade hinged on the left wire: open, it rises clear of the right
    // contact's post; closed, it crosses the taller post with its hook.
    wire(p, 0, 32, c.left);
    wire(p, 63, 100, c.right);
    // The closed post rises from 17 with a hook reaching left to x 56. The blade, ending at (70,
    // 20), passes the post. The open post starts lower, at 23, and the blade stops at (62, 16),
    // short of it.
    if (set == PictureSet::NormallyClosed) {
        p.fillRect(QRectF(63, 17, 2, 14), color(c.right));
        p.fillRect(QRectF(56, 17, 8, 2), color(c.right));
        line(p, {32, 30}, {70, 20}, c.symbol);
    } else {
        p.fillRect(QRectF(63, 23, 2, 8), color(c.right));
        line(p, {32, 30}, {62, 16}, c.symbol);
    }
    // The edge arrow sits right of the switch, between the wire and the top of the symbol area.
    if (set == PictureSet::RisingEdge)
        arrow(p, 82, 28, 17, c.symbol);
    else if (set == PictureSet::FallingEdge)
        arrow(p, 82, 17, 28, c.symbol);
}

void drawInverter(QPainter &p, SymbolSet symbols, int index)
{
    // The output is the inverse of the power at the left.
    QRgb left = LadderColor::Black, right = LadderColor::Black;
    // Index 1 shows an unpowered input with a powered output, and index 2 the reverse. Index 0,
    // while editing, stays black.
    if (index == 1) {
        left = LadderColor::Blue;
        right = LadderColor::Red;
    } else if (index == 2) {
        left = LadderColor::Red;
        right = LadderColor::Blue;
    }
    wire(p, 0, 50, left);
    wire(p, 50, 100, right);
    // The slash takes the output colour.
    line(p, {41, 43}, {59, 17}, right);
    if (symbols == SymbolSet::Electrical) {
        p.setPen(pen(right));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(66, 30), 4, 4);
    }
}

// Index 0 is an empty cell while editing (grey and dashed), 1 a coil while editing (black), 2
// unpowered (blue) and 3 powered (red). Index 4, an empty coil while simulating, shows only the
// rail.
void drawCoil(QPainter &p, SymbolSet symbols, int index)
{
    p.fillRect(QRectF(RailLeft, 0, 100 - RailLeft, 60), color(LadderColor::Grey));
    if (index == 4)
        return;
    const QRgb c = index == 0   ? LadderColor::Grey
                   : index == 1 ? LadderColor::Black
                   : index == 2 ? LadderColor::Blue
                                : LadderColor::Red;
    if (index == 0) {
        dashedWire(p, 0, 36, c);
        dashedWire(p, 64, RailLeft, c);
    } else {
        wire(p, 0, 38, c);
        wire(p, 62, RailLeft, c);
    }
    p.setPen(pen(c));
    p.setBrush(Qt::NoBrush);
    if (symbols == SymbolSet::Ladder) {
        // QPainter arc angles are in sixteenths of a degree. The left arc spans 110 to 250 degrees
        // and opens to the right, the right arc spans -70 to 70 degrees, and together they form
        // the ( ) coil.
        p.drawArc(QRectF(38, 16, 14, 28), 110 * 16, 140 * 16);
        p.drawArc(QRectF(48, 16, 14, 28), -70 * 16, 140 * 16);
    } else {
        // The electrical coil symbol is a box crossed by its diagonal.
        p.drawRect(QRectF(39, 18, 22, 24));
        p.drawLine(QPointF(39, 42), QPointF(61, 18));
    }
}

void drawEmptyContact(QPainter &p, int index)
{
    // Index 1, an empty contact while simulating, leaves only the background.
    if (index != 0)
        return;
    dashedWire(p, 0, 40, LadderColor::Grey);
    dashedWire(p, 60, 100, LadderColor::Grey);
    p.setPen(pen(LadderColor::Grey));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(41, 21, 18, 18));
}

void drawLink(QPainter &p, int index)
{
    // The index is state × LinkCodeCount + code, as built by linkPicture. For example, code 3 when
    // powered arrives as 3 + 2 × LinkCodeCount and splits back into code 3, state 2.
    const int code = index % LinkCodeCount;
    const int state = index / LinkCodeCount; // 0 editing, 1 unpowered, 2 powered
    if (code == 0) {
        // An empty link shows its dotted cross only while editing; in simulation it is blank.
        if (state == 0) {
            // A dotted cross marks an empty link cell.
            for (qreal x = 0; x < 30; x += 4)
                p.fillRect(QRectF(x, 29, 2, 1), color(LadderColor::LightGrey));
            for (qreal y = 0; y < 60; y += 4)
                p.fillRect(QRectF(14, y, 1, 2), color(LadderColor::LightGrey));
        }
        return;
    }
    const QColor c = color(state == 0 ? LadderColor::Black : state == 1 ? LadderColor::Blue : LadderColor::Red);
    const LinkArms arms = linkArms(code);
    // The horizontal arms overlap on x 14 to 16 and the vertical ones on rows 29 to 31, so any
    // combination of arms meets without a gap at the junction.
    if (arms.left)
        p.fillRect(QRectF(0, WireTop, 16, WireWidth), c);
    if (arms.right)
        p.fillRect(QRectF(14, WireTop, 16, WireWidth), c);
    if (arms.up)
        p.fillRect(QRectF(14, 0, 2, 31), c);
    if (arms.down)
        p.fillRect(QRectF(14, 29, 2, 31), c);
}

// Coil-type icons, 32 x 16, in black.
void pulse(QPainter &p, qreal x, qreal w)
{
    // A rectangular pulse that rises at 30 % and falls at 70 % of width w, with its baseline at y
    // 13 and its top at y 3.
    p.setPen(pen(LadderColor::Black, 1.5));
    p.setBrush(Qt::NoBrush);
    const QPointF points[]
        = {{x, 13}, {x + w * 0.3, 13}, {x + w * 0.3, 3}, {x + w * 0.7, 3}, {x + w * 0.7, 13}, {x + w, 13}};
    p.drawPolyline(points, 6);
}

void boxWithDiagonal(QPainter &p, const QRectF &r)
{
    p.setPen(pen(LadderColor::Black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.drawLine(r.bottomLeft(), r.topRight());
}

void lcd(QPainter &p)
{
    p.setPen(pen(LadderColor::Black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 2, 13, 11));
    p.drawLine(QPointF(4, 6), QPointF(11, 6));
    p.drawLine(QPointF(4, 9.5), QPointF(9, 9.5));
}

// Types 0 to 5 match this set's pictureCount of 6; any other value draws nothing.
void drawDiscreteIcon(QPainter &p, int type)
{
    switch (type) {
    case 0:
        boxWithDiagonal(p, QRectF(10, 2, 12, 12));
        break;
    case 1:
        pulse(p, 2, 14);
        letter(p, QRectF(17, 0, 13, 16), u'T', LadderColor::Black);
        break;
    case 2:
        letter(p, QRectF(0, 0, 32, 16), u'S', LadderColor::Black);
        break;
    case 3:
        letter(p, QRectF(0, 0, 32, 16), u'R', LadderColor::Black);
        break;
    case 4:
    case 5:
        pulse(p, 2, 14);
        letter(p, QRectF(17, 0, 13, 16), type == 4 ? u'S' : u'R', LadderColor::Black);
        break;
    }
}

void drawTimerIcon(QPainter &p, int type)
{
    p.setPen(pen(LadderColor::Black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(9, 8), 6.5, 6.5);
    p.drawLine(QPointF(9, 8), QPointF(9, 3.5));
    p.drawLine(QPointF(9, 8), QPointF(12.5, 8));
    // The type picks one of the three letters; draw keeps it within 0 to 2 through pictureCount.
    letter(p, QRectF(17, 0, 13, 16), QChar(u"SRG"[type]), LadderColor::Black);
}

void drawCounterIcon(QPainter &p, int type)
{
    p.setPen(pen(LadderColor::Black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 2, 14, 12));
    for (qreal x : {5.0, 8.0, 11.0})
        p.drawLine(QPointF(x, 5), QPointF(x, 11));
    // The type picks one of the three letters; draw keeps it within 0 to 2 through pictureCount.
    letter(p, QRectF(17, 0, 13, 16), QChar(u"CRD"[type]), LadderColor::Black);
}

void drawScreenIcon(QPainter &p, int type)
{
    lcd(p);
    switch (type) {
    case 0:
        boxWithDiagonal(p, QRectF(19, 3, 10, 10));
        break;
    case 1: {
        // Started by a rising edge.
        p.setPen(pen(LadderColor::Black, 1.5));
        const QPointF points[] = {{17, 13}, {23, 13}, {23, 3}, {30, 3}};
        p.drawPolyline(points, 4);
        // coilTypeIcon also uses this rising-edge picture for every TmrTick coil.
        arrow(p, 23, 12, 5, LadderColor::Black);
        break;
    }
    case 2:
        letter(p, QRectF(16, 0, 16, 16), u'S', LadderColor::Black);
        break;
    case 3:
        letter(p, QRectF(16, 0, 16, 16), u'R', LadderColor::Black);
        break;
    case 4:
    case 5:
        pulse(p, 16, 7);
        letter(p, QRectF(23, 0, 9, 16), type == 4 ? u'S' : u'R', LadderColor::Black);
        break;
    }
}

void drawStateMachineIcon(QPainter &p, int type)
{
    p.setPen(pen(LadderColor::Black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(1, 8), QPointF(10, 8));
    QPainterPath head;
    head.moveTo(14, 8);
    head.lineTo(9, 4.5);
    head.lineTo(9, 11.5);
    head.closeSubpath();
    p.fillPath(head, color(LadderColor::Black));
    p.drawEllipse(QPointF(22.5, 8), 7, 7);
    // Type 0 shows A and type 1 shows B, matching the two state-machine input kinds.
    letter(p, QRectF(15.5, 0.5, 14, 15), type == 0 ? u'A' : u'B', LadderColor::Black);
}

} // namespace

// These counts bound every picture index in draw, drawCached and coilTypeIcon. Each contact set
// has 9 pictures: the editing one plus the 8 simulation colourings.
int LadderPainter::pictureCount(PictureSet set)
{
    switch (set) {
    case PictureSet::NormallyOpen:
    case PictureSet::NormallyClosed:
    case PictureSet::RisingEdge:
    case PictureSet::FallingEdge:
        return 9;
    case PictureSet::Inverter:
    case PictureSet::LinkContact:
        return 3;
    case PictureSet::EmptyContact:
        return 2;
    case PictureSet::Coil:
        return 5;
    case PictureSet::Link:
        return 3 * LinkCodeCount;
    case PictureSet::DiscreteCoilType:
    case PictureSet::ScreenCoilType:
        return 6;
    case PictureSet::TimerCoilType:
    case PictureSet::CounterCoilType:
        return 3;
    case PictureSet::StateMachineCoilType:
        return 2;
    }
    return 0;
}

// Coil-type icons are 32 × 16 and link cells 30 × 60; every other set fills a 100 × 60 cell.
QSize LadderPainter::pictureSize(PictureSet set)
{
    switch (set) {
    case PictureSet::Link:
        return {30, 60};
    case PictureSet::DiscreteCoilType:
    case PictureSet::TimerCoilType:
    case PictureSet::CounterCoilType:
    case PictureSet::ScreenCoilType:
    case PictureSet::StateMachineCoilType:
        return {32, 16};
    default:
        return {100, 60};
    }
}

void LadderPainter::drawLinkMenuPicture(QPainter &painter, const QRectF &rect, std::int32_t code)
{
    // For a 30 × 60 rect at the origin, cx is 14 and cy is 29, which places the arms exactly as
    // drawLink places them in the grid.
    const qreal cx = rect.left() + std::floor(rect.width() / 2) - 1,
                cy = rect.top() + std::floor(rect.height() / 2) - 1;
    if (code == 0) {
        // The empty code draws a 1-pixel dotted cross, one dot every 2 pixels, through the centre.
        for (qreal x = rect.left(); x < rect.right(); x += 2)
            painter.fillRect(QRectF(x, cy + 1, 1, 1), color(LadderColor::LightGrey));
        for (qreal y = rect.top(); y < rect.bottom(); y += 2)
            painter.fillRect(QRectF(cx + 1, y, 1, 1), color(LadderColor::LightGrey));
        return;
    }
    const QColor c = color(LadderColor::Black);
    const LinkArms arms = linkArms(code);
    if (arms.left)
        painter.fillRect(QRectF(rect.left(), cy, cx + 2 - rect.left(), 2), c);
    if (arms.right)
        painter.fillRect(QRectF(cx, cy, rect.right() - cx, 2), c);
    if (arms.up)
        painter.fillRect(QRectF(cx, rect.top(), 2, cy + 2 - rect.top()), c);
    if (arms.down)
        painter.fillRect(QRectF(cx, cy, 2, rect.bottom() - cy), c);
}

Picture LadderPainter::linkPicture(std::int32_t code, bool simulating, int power)
{
    // A code out of range is shown as the empty link. Any nonzero power selects the powered state,
    // 2.
    const int v = code >= 0 && code < LinkCodeCount ? code : 0;
    if (!simulating)
        return {PictureSet::Link, v};
    return {PictureSet::Link, v + (power ? 2 : 1) * LinkCodeCount};
}

void LadderPainter::draw(QPainter &painter, QPointF topLeft, Picture picture, SymbolSet symbols)
{
    // An index outside its set draws nothing.
    if (!PX3_CHECK(picture.index >= 0 && picture.index < pictureCount(picture.set)))
        return;
    // The translation and render hint are undone by restore, so the caller's painter is left as it
    // was.
    painter.save();
    painter.translate(topLeft);
    painter.setRenderHint(QPainter::Antialiasing, true);
    switch (picture.set) {
    case PictureSet::NormallyOpen:
    case PictureSet::NormallyClosed:
    case PictureSet::RisingEdge:
    case PictureSet::FallingEdge:
        drawContact(painter, picture.set, symbols, picture.index);
        break;
    case PictureSet::Inverter:
        drawInverter(painter, symbols, picture.index);
        break;
    case PictureSet::LinkContact: {
        static constexpr QRgb Colours[] = {LadderColor::Black, LadderColor::Blue, LadderColor::Red};
        // Index 0 is black while editing, 1 unpowered and 2 powered.
        wire(painter, 0, 100, Colours[picture.index]);
        break;
    }
    case PictureSet::EmptyContact:
        drawEmptyContact(painter, picture.index);
        break;
    case PictureSet::Coil:
        drawCoil(painter, symbols, picture.index);
        break;
    case PictureSet::Link:
        drawLink(painter, picture.index);
        break;
    case PictureSet::DiscreteCoilType:
        drawDiscreteIcon(painter, picture.index);
        break;
    case PictureSet::TimerCoilType:
        drawTimerIcon(painter, picture.index);
        break;
    case PictureSet::CounterCoilType:
        drawCounterIcon(painter, picture.index);
        break;
    case PictureSet::ScreenCoilType:
        drawScreenIcon(painter, picture.index);
        break;
    case PictureSet::StateMachineCoilType:
        drawStateMachineIcon(painter, picture.index);
        break;
    }
    painter.restore();
}

void LadderPainter::drawCached(QPainter &painter, QPointF topLeft, Picture picture, SymbolSet symbols,
                               const QColor &background)
{
    // When the painter scales or rotates, has no device, or the index is invalid, the picture is
    // painted directly instead of from a pixmap. The background is filled first, as the pixmap
    // would have carried it.
    if (painter.transform().type() > QTransform::TxTranslate || !painter.device()
        || !PX3_CHECK(picture.index >= 0 && picture.index < pictureCount(picture.set))) {
        if (background.alpha() != 0)
            painter.fillRect(QRectF(topLeft, pictureSize(picture.set)), background);
        draw(painter, topLeft, picture, symbols);
        return;
    }
    const qreal dpr = painter.device()->devicePixelRatioF();
    // Pictures that do not depend on the symbol set are kept once.
    const bool bySymbols = picture.set == PictureSet::NormallyOpen || picture.set == PictureSet::NormallyClosed
                           || picture.set == PictureSet::RisingEdge || picture.set == PictureSet::FallingEdge
                           || picture.set == PictureSet::Inverter || picture.set == PictureSet::Coil;
    // The key packs the set into bits 0–4, the index into bits 5–10, the electrical flag into bit
    // 11, the pixel ratio × 100 into bits 12–23 (for example, 2.0 gives 200) and the background
    // RGBA into the bits above.
    const quint64 key = quint64(picture.set) | quint64(picture.index) << 5
                        | quint64(bySymbols && symbols == SymbolSet::Electrical) << 11
                        | quint64(qRound(dpr * 100) & 0xfff) << 12 | quint64(background.rgba()) << 24;
    // Emptied while the application still exists: pixmaps must not outlive it.
    static QHash<quint64, QPixmap> cache;
    // The static initialiser registers the clean-up once, the first time this function gets past
    // the fallback check.
    static const bool cleared = [] {
        qAddPostRoutine([] { cache.clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // The pixmap has device pixels (for example, 200 × 120 for a 100 × 60 picture at ratio 2)
        // and carries the ratio, so it paints at its logical size.
        QPixmap pixmap(pictureSize(picture.set) * dpr);
        pixmap.setDevicePixelRatio(dpr);
        // The background is baked in; icons pass a transparent background, so only their strokes
        // remain.
        pixmap.fill(background);
        QPainter p(&pixmap);
        draw(p, {0, 0}, picture, symbols);
        p.end();
        it = cache.insert(key, pixmap);
    }
    painter.drawPixmap(topLeft, *it);
}

namespace {

std::optional<Picture> coilTypeIcon(const CoilCell &coil)
{
    // pick rejects a type outside its set's pictureCount.
    const int t = coil.coilType;
    auto pick = [t](PictureSet set) -> std::optional<Picture> {
        // A coil type outside its set (a foreign file) shows no icon.
        if (t < 0 || t >= LadderPainter::pictureCount(set))
            return std::nullopt;
        return Picture{set, t};
    };
    switch (coil.kind) {
    // DQ and Aux coils share the discrete coil-type icons.
    case Kind::DQ:
    case Kind::Aux:
        return pick(PictureSet::DiscreteCoilType);
    case Kind::Tmr:
        return pick(PictureSet::TimerCoilType);
    case Kind::Cnt:
        return pick(PictureSet::CounterCoilType);
    case Kind::Scr:
        return pick(PictureSet::ScreenCoilType);
    case Kind::SmAIn:
        // The state-machine inputs and TmrTick get a fixed icon whatever their coilType.
        return Picture{PictureSet::StateMachineCoilType, 0};
    case Kind::SmBIn:
        return Picture{PictureSet::StateMachineCoilType, 1};
    case Kind::TmrTick:
        return Picture{PictureSet::ScreenCoilType, 1};
    default:
        return std::nullopt;
    }
}

PictureSet contactSet(std::int32_t mode)
{
    switch (mode) {
    case NormallyClosed:
        return PictureSet::NormallyClosed;
    case RisingEdge:
        return PictureSet::RisingEdge;
    case FallingEdge:
        return PictureSet::FallingEdge;
    // Any other mode, including unknown codes, draws as normally open.
    default:
        return PictureSet::NormallyOpen;
    }
}

QString fromCp1254(const std::string &text)
{
    return QString::fromStdString(cp1254ToUtf8(text));
}

} // namespace

CellContent describeCell(const Work &work, int g, int line, const CellState &state)
{
    // Without a power state, a default-constructed one is read instead.
    static const LadderPowerState NoPower{};
    const LadderPowerState &power = state.power ? *state.power : NoPower;
    const bool sim = state.simulating;
    const LadderDiagram &ladder = work.ladder;

    CellContent cell;
    if (g == LadderModel::LineNumber) {
        cell.background = CellContent::Background::Fixed;
        cell.text = QString::number(line);
        cell.centred = true;
        return cell;
    }
    // The highlight is shown only while editing and never on the comment column.
    if (state.selected && !sim && g != LadderModel::Comment)
        cell.background = CellContent::Background::Selected;

    if (const int c = LadderModel::contactColumn(g)) {
        const ContactCell &k = ladder.contact(c, line);
        const ContactKindInfo *info = contactKind(k.kind);
        if (k.empty() || !info) {
            // Codes no contact has (a foreign file) draw as empty cells.
            cell.picture = Picture{PictureSet::EmptyContact, sim ? 1 : 0};
            return cell;
        }
        // The power arriving from the left is the previous column's P; for the first contact this
        // reads column 0.
        const int left = power.P(c - 1, line);
        if (k.kind == Kind::Link) {
            // A link contact is a plain wire, so it gets no label or ladder comment.
            cell.picture = Picture{PictureSet::LinkContact, sim ? 1 + left : 0};
            return cell;
        }
        if (k.kind == Kind::Inverter)
            cell.picture = Picture{PictureSet::Inverter, sim ? 1 + left : 0};
        else
            cell.picture
                = Picture{contactSet(k.mode), sim ? 1 + 4 * left + 2 * power.S(c, line) + power.P(c, line) : 0};
        cell.label = QString::fromStdString(contactLabel(k.kind, k.number));
        // The operand label sits above the symbol area and the ladder comment at row 45, below it.
        cell.labelAt = {0, 3};
        if (const auto lc = contactLadderComment(work, k.kind, k.number)) {
            cell.ladderComment = fromCp1254(*lc);
            cell.ladderCommentAt = {0, 45};
        }
        return cell;
    }
    if (const int c = LadderModel::linkColumn(g)) {
        cell.picture = LadderPainter::linkPicture(ladder.link(c, line), sim, power.P(c, line));
        return cell;
    }
    if (g == LadderModel::Coil) {
        const CoilCell &k = ladder.coil(line);
        const bool empty = k.empty() || !coilKind(k.kind);
        cell.picture
            = Picture{PictureSet::Coil, sim ? (empty ? 4 : 2 + power.P(ContactColumns, line)) : (empty ? 0 : 1)};
        if (empty)
            return cell;
        cell.icon = coilTypeIcon(k);
        // The 32-pixel icon starts at x 65 and ends at 97, just against the rail.
        cell.iconAt = {65, 10};
        cell.label = QString::fromStdString(coilLabel(k.kind, k.number));
        cell.labelAt = {1, 3};
        if (const auto lc = coilLadderComment(work, k.kind, k.number)) {
            cell.ladderComment = fromCp1254(*lc);
            cell.ladderCommentAt = {0, 45};
        }
        return cell;
    }
    if (g == LadderModel::Comment) {
        cell.text = fromCp1254(ladder.comment(line).text());
        cell.textAt = {2, 22};
    }
    return cell;
}

void paintCell(QPainter &painter, const QRect &rect, const CellContent &content, SymbolSet symbols, const QColor &face,
               const QFont &font)
{
    painter.save();
    painter.setClipRect(rect);
    QColor background = face;
    if (content.background == CellContent::Background::Fixed)
        background = QColor::fromRgb(LadderColor::Silver);
    else if (content.background == CellContent::Background::Selected)
        background = QColor::fromRgb(LadderColor::Yellow);
    const QPointF origin = rect.topLeft();
    // A picture that fills the cell brings its background along.
    const bool covered = content.picture && LadderPainter::pictureSize(content.picture->set) == rect.size();
    if (!covered)
        painter.fillRect(rect, background);
    if (content.picture)
        LadderPainter::drawCached(painter, origin, *content.picture, symbols, covered ? background : Qt::transparent);
    if (content.icon)
        LadderPainter::drawCached(painter, origin + QPointF(content.iconAt), *content.icon, symbols);

    painter.setFont(font);
    painter.setPen(Qt::black);
    const int lineHeight = painter.fontMetrics().height();
    // Each text is one line, one font height tall, running from its offset to the cell's right
    // edge; the clip rect cuts whatever overflows the cell.
    auto textAt = [&](QPoint at, const QString &text) {
        painter.drawText(QRect(rect.left() + at.x(), rect.top() + at.y(), rect.width() - at.x(), lineHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    };
    if (!content.label.isEmpty())
        textAt(content.labelAt, content.label);
    if (!content.ladderComment.isEmpty())
        textAt(content.ladderCommentAt, content.ladderComment);
    if (!content.text.isEmpty()) {
        // Only the line-number column sets centred text.
        if (content.centred)
            painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, content.text);
        else
            textAt(content.textAt, content.text);
    }
    painter.restore();
}

} // namespace px3
