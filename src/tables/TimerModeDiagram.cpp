#include "TimerModeDiagram.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace px3 {

namespace {

// Times run from 0 to 100 across the drawing.
struct Wave
{
    enum Name { Start, Reset, Power, Output } name;
    std::vector<double> edges; // every edge flips the level; all start low
};

struct Span
{
    double from, to;
    const char *label; // "tA" or "tB"
    int level;         // 0 right under the waves, 1 below that
};

struct ModeDrawing
{
    std::vector<Wave> waves;
    std::vector<Span> spans;
};

// What each mode does, drawn from its run-time rules with tA = 20 and, for
// the modes with a second time, tB shorter than tA.
const std::vector<ModeDrawing> &drawings()
{
    using W = Wave;
    static const std::vector<ModeDrawing> all = {
        // A: on tA after START; a START shorter than tA gives nothing.
        {{{W::Start, {10, 50, 62, 72}}, {W::Reset, {}}, {W::Output, {30, 50}}}, {{10, 30, "tA", 0}}},
        // B: a START pulse starts tA; a second one is ignored; RESET ends it.
        {{{W::Start, {10, 18, 40, 46}}, {W::Reset, {76, 82}}, {W::Output, {30, 76}}}, {{10, 30, "tA", 0}}},
        // C: on for tA from each START pulse, retriggered while on.
        {{{W::Start, {10, 15, 50, 55, 62, 67}}, {W::Reset, {}}, {W::Output, {10, 30, 50, 82}}},
         {{10, 30, "tA", 0}, {62, 82, "tA", 0}}},
        // D: the same, but a pulse while on is ignored.
        {{{W::Start, {10, 15, 20, 25, 50, 55}}, {W::Reset, {}}, {W::Output, {10, 30, 50, 70}}},
         {{10, 30, "tA", 0}, {50, 70, "tA", 0}}},
        // E: on tA after power on; START and RESET unused.
        {{{W::Power, {6}}, {W::Output, {28}}}, {{6, 28, "tA", 0}}},
        // F: on with START, off tA after START falls.
        {{{W::Start, {10, 35, 65, 75}}, {W::Reset, {}}, {W::Output, {10, 55, 65, 95}}},
         {{35, 55, "tA", 0}, {75, 95, "tA", 0}}},
        // G: on for tA from each falling START.
        {{{W::Start, {10, 30, 62, 70}}, {W::Reset, {}}, {W::Output, {30, 50, 70, 90}}},
         {{30, 50, "tA", 0}, {70, 90, "tA", 0}}},
        // H: on for tA from either edge of START, retriggered.
        {{{W::Start, {10, 45, 70, 78}}, {W::Reset, {}}, {W::Output, {10, 25, 45, 60, 70, 93}}},
         {{10, 25, "tA", 0}, {45, 60, "tA", 0}, {78, 93, "tA", 0}}},
        // I: flashes tA on, tB off while START is on.
        {{{W::Start, {8, 82}}, {W::Reset, {}}, {W::Output, {8, 18, 25, 35, 42, 52, 59, 69, 76, 82}}},
         {{8, 18, "tA", 0}, {18, 25, "tB", 0}}},
        // J: flashes from a START pulse until RESET.
        {{{W::Start, {8, 14}}, {W::Reset, {80, 86}}, {W::Output, {8, 18, 25, 35, 42, 52, 59, 69, 76, 80}}},
         {{8, 18, "tA", 0}, {18, 25, "tB", 0}}},
        // K: START falling starts tA; then on for tB; pulses meanwhile are ignored.
        {{{W::Start, {8, 22, 30, 34, 62, 68}}, {W::Reset, {}}, {W::Output, {40, 54, 86}}},
         {{22, 40, "tA", 0}, {40, 54, "tB", 0}, {68, 86, "tA", 0}}},
        // L: on tA after START rises, off tB after it falls; a short START
        // still gives a pulse when its remaining tA is within tB.
        {{{W::Start, {8, 40, 60, 72}}, {W::Reset, {}}, {W::Output, {28, 52, 80, 84}}},
         {{8, 28, "tA", 0}, {40, 52, "tB", 0}, {60, 80, "tA", 1}, {72, 84, "tB", 0}}},
    };
    return all;
}

// The drawing's own coordinates; the painter scales them to the widget.
constexpr double CanvasWidth = 340;
constexpr double CanvasHeight = 150;
constexpr double TimeLeft = 52;
constexpr double TimeRight = 332;
constexpr double RowTop = 6;
constexpr double RowPitch = 30;
constexpr double High = 5; // within a row
constexpr double Low = 21;

double timeX(double t)
{
    return TimeLeft + (TimeRight - TimeLeft) * t / 100.0;
}

QString waveName(Wave::Name name, Language lang)
{
    switch (name) {
    case Wave::Start:
        return QStringLiteral("START");
    case Wave::Reset:
        return QStringLiteral("RESET");
    case Wave::Power:
        return lang == Language::English ? QStringLiteral("POWER") : QStringLiteral("ENERJİ");
    case Wave::Output:
        return QStringLiteral("Tx");
    }
    return {};
}

void drawArrowHead(QPainter &p, QPointF tip, double direction)
{
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip.x() - 4 * direction, tip.y() - 2.2);
    head.lineTo(tip.x() - 4 * direction, tip.y() + 2.2);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

} // namespace

TimerModeDiagram::TimerModeDiagram(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TimerModeDiagram"));
    setMinimumSize(sizeHint());
}

void TimerModeDiagram::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    update();
}

void TimerModeDiagram::setLanguage(Language lang)
{
    m_language = lang;
    update();
}

void TimerModeDiagram::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    paintDiagram(p, QRectF(rect()), m_mode, m_language);
}

void TimerModeDiagram::paintDiagram(QPainter &p, const QRectF &rect, int mode, Language lang)
{
    if (mode < 0 || mode >= int(drawings().size()))
        return;
    const ModeDrawing &d = drawings()[std::size_t(mode)];

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    p.scale(rect.width() / CanvasWidth, rect.height() / CanvasHeight);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);

    const double wavesBottom = RowTop + double(d.waves.size()) * RowPitch;
    const double spanTop = wavesBottom + 8;
    const QColor guide(170, 170, 170);
    const QColor input(0, 0, 150);
    const QColor output(200, 0, 0);

    // Guides first, so the waves draw over them.
    p.setPen(QPen(guide, 0.8, Qt::DashLine));
    for (const Span &s : d.spans) {
        const double y = spanTop + s.level * 18 + 4;
        p.drawLine(QPointF(timeX(s.from), RowTop), QPointF(timeX(s.from), y));
        p.drawLine(QPointF(timeX(s.to), RowTop), QPointF(timeX(s.to), y));
    }
    p.setPen(QPen(guide, 0.6));
    for (std::size_t i = 0; i < d.waves.size(); ++i) {
        const double top = RowTop + double(i) * RowPitch;
        p.drawLine(QPointF(TimeLeft, top + Low), QPointF(TimeRight, top + Low));
    }

    for (std::size_t i = 0; i < d.waves.size(); ++i) {
        const Wave &w = d.waves[i];
        const double top = RowTop + double(i) * RowPitch;
        const bool isOutput = w.name == Wave::Output;
        p.setPen(Qt::black);
        p.drawText(QRectF(2, top, TimeLeft - 6, Low + 2), Qt::AlignRight | Qt::AlignBottom, waveName(w.name, lang));

        QPainterPath path;
        bool high = false;
        path.moveTo(timeX(0), top + Low);
        for (const double t : w.edges) {
            path.lineTo(timeX(t), top + (high ? High : Low));
            high = !high;
            path.lineTo(timeX(t), top + (high ? High : Low));
        }
        path.lineTo(timeX(100), top + (high ? High : Low));
        p.setPen(QPen(isOutput ? output : input, 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }

    // Dimension lines with their names.
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    for (const Span &s : d.spans) {
        const double y = spanTop + s.level * 18 + 4;
        const QPointF a(timeX(s.from), y), b(timeX(s.to), y);
        const QColor c = QString::fromLatin1(s.label) == QLatin1String("tA") ? QColor(0, 110, 0) : QColor(150, 0, 150);
        p.setPen(QPen(c, 1));
        p.drawLine(a, b);
        drawArrowHead(p, a, -1);
        drawArrowHead(p, b, 1);
        p.drawText(QRectF(a.x() - 10, y - 14, b.x() - a.x() + 20, 11), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::fromLatin1(s.label));
    }
    p.restore();
}

} // namespace px3
