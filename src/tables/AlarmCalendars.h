#pragma once

// The calendars under the alarm windows' grids: when the alarm of the
// current tab is ON over a week (one row per weekday, 24 pixels per hour, a
// red mark for every ON minute) and over the years (a row per year, a column
// per month, a red mark for every ON day), both from the simulation's own
// alarm rules, so they show what the controller will do.

#include "model/Operands.h"

#include <QWidget>

class QScrollBar;

namespace px3 {

struct Work;

class WeekCalendar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HourWidth = 24;
    static constexpr int Left = 65;    // where hour 0 starts, unless a weekday name needs more
    static constexpr int Top = 22;     // the first weekday row
    static constexpr int RowPitch = 20;

    explicit WeekCalendar(QWidget *parent = nullptr);

    // The work is read at every paint; call update() after a change.
    void setAlarm(const Work *work, int alarm, Language lang);
    // True when the calendar draws a mark at minute `minute` of weekday `day` (1 Monday).
    bool marked(int day, int minute) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    int left() const;

    const Work *m_work = nullptr;
    int m_alarm = 1;
    Language m_language = Language::English;
};

class YearCalendar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FirstYear = 2009;
    static constexpr int LastTopYear = 2089; // the scroll bar's range
    static constexpr int YearRows = 11;
    static constexpr int MonthWidth = 62;
    static constexpr int Top = 22;
    static constexpr int RowPitch = 18;

    explicit YearCalendar(QWidget *parent = nullptr);

    void setAlarm(const Work *work, int alarm, Language lang);
    QScrollBar *scrollBar() const { return m_scroll; }
    // The year of the top row.
    int firstYearShown() const;
    // True when the calendar draws a mark for the date (a shown year or not).
    bool marked(int year, int month, int day) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const Work *m_work = nullptr;
    int m_alarm = 1;
    Language m_language = Language::English;
    QScrollBar *m_scroll;
};

} // namespace px3
