/*
 * Draws two widgets that show when one clock alarm of a work is ON: a week grid with a mark per ON
 * minute, and a scrollable year grid with a mark per ON day. Each widget keeps a pointer to the
 * work, an alarm number and a language, all set through setAlarm. On every paint it asks
 * WeeklyAlarmState or YearlyAlarmState about each cell, so nothing is cached between paints. The
 * year calendar owns a vertical scroll bar whose value is the top year shown, and every scroll
 * repaints it.
 */
#include "AlarmCalendars.h"

#include "model/AlarmRules.h"
#include "sim/AlarmState.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace px3 {

namespace {

// Builds the QString from the view's bytes using its explicit size, so the view need not be
// null-terminated.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QPen dotted()
{
    return QPen(Qt::black, 1, Qt::DotLine);
}

} // namespace

// ---- Week

WeekCalendar::WeekCalendar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WeekCalendar"));
    // Each paintEvent first fills the whole rect with the window brush, which is what allows the
    // widget to declare itself opaque.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WeekCalendar::setAlarm(const Work *work, int alarm, Language lang)
{
    m_work = work;
    m_alarm = alarm;
    m_language = lang;
    // updateGeometry is needed because a new language can change the widest weekday name, and with
    // it left() and the size hint.
    updateGeometry();
    update();
}

bool WeekCalendar::marked(int day, int minute) const
{
    // Without a work nothing is marked, so the grid and labels still paint, only without red
    // marks.
    return m_work && WeeklyAlarmState(*m_work, minute, day, m_alarm);
}

QFont WeekCalendar::labelFont() const
{
    QFont f = font();
    f.setPixelSize(11);
    return f;
}

int WeekCalendar::left() const
{
    const QFontMetrics fm(labelFont());
    int widest = 0;
    for (int day = 1; day <= WeekDayCount; ++day)
        widest = std::max(widest, fm.horizontalAdvance(text(weekdayName(day, m_language))));
    // Hour 0 starts at Left or 8 pixels past the widest weekday name, whichever is further right.
    return std::max(Left, widest + 8);
}

QSize WeekCalendar::sizeHint() const
{
    // The width is 24 hour columns of HourWidth plus a right margin, and the height is the header
    // band plus seven rows. With Left at 65 that gives 65 + 576 + 12 = 653 by 22 + 140 + 8 = 170
    // pixels.
    return {left() + 24 * HourWidth + 12, Top + 7 * RowPitch + 8};
}

void WeekCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QFont font = labelFont();
    p.setFont(font);
    const QFontMetrics fm(font);
    // Computed once per paint, because left() measures every weekday name.
    const int Left = left();

    p.setPen(dotted());
    // Draws 25 dotted lines, so hour 23 is closed on its right edge too.
    for (int h = 0; h <= 24; ++h)
        p.drawLine(Left + HourWidth * h, Top - 5, Left + HourWidth * h, Top + 7 * RowPitch - 5);
    p.setPen(Qt::black);
    for (int h = 0; h < 24; ++h)
        p.drawText(QRect(Left + HourWidth * h, Top - 20, HourWidth, 14), Qt::AlignCenter, QString::number(h));

    for (int day = 1; day <= WeekDayCount; ++day) {
        const int top = Top + RowPitch * (day - 1);
        p.setPen(Qt::black);
        p.drawText(QRect(0, top, Left - 2, fm.height()), Qt::AlignLeft | Qt::AlignTop, text(weekdayName(day, m_language)));
        // One 12-pixel mark per ON minute, 2.5 minutes to a pixel.
        const int bottom = top + std::min(fm.height(), RowPitch) - 2;
        p.setPen(Qt::red);
        for (int minute = 0; minute < MinutesPerDay; ++minute) {
            if (!marked(day, minute))
                continue;
            // Integer division places each mark: minute 90 gives 90 * 24 / 60 = 36, so x is Left +
            // 36, while minutes 0 to 2 all land on Left itself.
            const int x = Left + minute * HourWidth / 60;
            p.drawLine(x, bottom - 12, x, bottom - 1);
        }
    }
}

// ---- Year

YearCalendar::YearCalendar(QWidget *parent) : QWidget(parent), m_scroll(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(QStringLiteral("YearCalendar"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scroll->setObjectName(QStringLiteral("YearScrollBar"));
    // The value is the year of the top row, so with YearRows at 11 the lowest reachable bottom row
    // is LastTopYear + 10.
    m_scroll->setRange(FirstYear, LastTopYear);
    m_scroll->setPageStep(YearRows);
    m_scroll->setValue(FirstYear);
    // qOverload selects the no-argument update() slot; the new value is read back through
    // firstYearShown at paint time.
    connect(m_scroll, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void YearCalendar::setAlarm(const Work *work, int alarm, Language lang)
{
    m_work = work;
    m_alarm = alarm;
    m_language = lang;
    update();
}

int YearCalendar::firstYearShown() const
{
    // Never returns more than LastTopYear, even if the scroll bar's value has been set above it.
    return std::min(m_scroll->value(), LastTopYear);
}

bool YearCalendar::marked(int year, int month, int day) const
{
    // The year reaches YearlyAlarmState as an offset from AlarmYearBase, not as a calendar year.
    return m_work && YearlyAlarmState(*m_work, m_alarm, year - AlarmYearBase, month, day);
}

QSize YearCalendar::sizeHint() const
{
    return {70 + 12 * MonthWidth + 8 + m_scroll->sizeHint().width(), Top + 200 + 6};
}

void YearCalendar::resizeEvent(QResizeEvent *)
{
    const int w = m_scroll->sizeHint().width();
    // The scroll bar sits against the right edge beside the 200-pixel band of year rows, which
    // YearRows rows of RowPitch (198 pixels) fill.
    m_scroll->setGeometry(width() - w, Top - 5, w, 200);
}

void YearCalendar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);

    p.setPen(dotted());
    for (int k = 0; k <= 12; ++k)
        p.drawLine(70 + MonthWidth * k, Top - 5, 70 + MonthWidth * k, Top + 200 - 5);
    p.setPen(Qt::black);
    for (int m = 1; m <= 12; ++m)
        p.drawText(QRect(70 + MonthWidth * (m - 1), Top - 20, MonthWidth, 14), Qt::AlignCenter,
                   text(monthName(m, m_language)));

    const int first = firstYearShown();
    for (int i = 0; i < YearRows; ++i) {
        const int year = first + i;
        const int top = Top + RowPitch * i;
        p.setPen(Qt::black);
        // Year labels sit in a 44-pixel box from x 22, left of the first month line at x 70.
        p.drawText(QRect(22, top, 44, 14), Qt::AlignLeft | Qt::AlignTop, QString::number(year));
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d)
                if (marked(year, m, d))
                    p.fillRect(68 + MonthWidth * (m - 1) + 2 * d, top, 2, 12, Qt::red);
    }
}

} // namespace px3
