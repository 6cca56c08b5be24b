#pragma once

// The clock alarms' windows: eight tabs of weekly alarms (four channels each)
// over the week calendar, and eight tabs of yearly alarms (channel 1) over
// the year calendar. Under each grid the alarm's ladder comment group (the
// comment of channel 1, and whether the diagram shows it) and the note on
// changing the alarm from the controller's front panel.

#include "ParameterForm.h"

class QButtonGroup;
class QLabel;
class QLineEdit;

namespace px3 {

class WeekCalendar;
class YearCalendar;

// Shared by both windows: the ladder comment group of the current alarm.
class AlarmForm : public ParameterForm
{
    Q_OBJECT

public:
    enum class Kind { Weekly, Yearly };

    AlarmForm(Kind kind, const TableContext &context, ParameterTableSpec table, int titleMessage,
              const QString &objectName, const QString &gridName, QWidget *parent);

    QLineEdit *ladderCommentEdit() const { return m_ladderComment; }
    QButtonGroup *ladderCommentShown() const { return m_shown; }
    void UpdateLanguage() override;
    void done(int result) override;

protected:
    void recordChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The alarm of the current tab, 1-based.
    int alarm() const { return page() + 1; }
    // Called after every change of the work or the tab.
    virtual void alarmChanged() {}

private:
    void storeLadderComment();

    Kind m_kind;
    QLabel *m_ladderCommentTitle = nullptr;
    QLineEdit *m_ladderComment = nullptr;
    QButtonGroup *m_shown = nullptr;
    QLabel *m_info = nullptr;
};

class WeeklyAlarmsForm : public AlarmForm
{
    Q_OBJECT

public:
    enum Column { Channel, LcdProg, On, OnTime, Off, OffTime, Mon, Tue, Wed, Thu, Fri, Sat, Sun, Comment, ColumnCount };

    explicit WeeklyAlarmsForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();

    WeekCalendar *calendar() const { return m_calendar; }

protected:
    void alarmChanged() override;

private:
    WeekCalendar *m_calendar = nullptr;
};

class YearlyAlarmsForm : public AlarmForm
{
    Q_OBJECT

public:
    enum Column { Channel, LcdProg, OnDay, OnMonth, OnYear, OffDay, OffMonth, OffYear, Comment, ColumnCount };

    explicit YearlyAlarmsForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();

    YearCalendar *calendar() const { return m_calendar; }

protected:
    void alarmChanged() override;

private:
    YearCalendar *m_calendar = nullptr;
};

} // namespace px3
