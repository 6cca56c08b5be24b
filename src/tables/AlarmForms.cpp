/*
 * Builds the weekly and yearly alarm windows on top of ParameterForm. Each column spec is a set of
 * lambdas that read or edit an alarm record of a Work, found by record number n through weeklyAt
 * or yearlyAt. AlarmForm adds a ladder comment group and an info label under the grid. The comment
 * and its shown flag live on channel 1 of the current alarm and are written through editWork.
 * Whenever the record or tab changes, recordChanged refreshes the group and then calls
 * alarmChanged, which each window uses to point its calendar at the current alarm.
 */
#include "AlarmForms.h"

#include "AlarmCalendars.h"
#include "model/AlarmRules.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace px3 {

namespace {

// Record n of the weekly window is channel (n - 1) % 4 + 1 of alarm (n - 1) / 4 + 1.
const auto weeklyAt = [](auto &w, int n) -> auto &
{
    // The index from slotOf is split by AlarmChannelCount into an alarm (quotient) and a channel
    // (remainder).
    const int i = slotOf(n, AlarmCount * AlarmChannelCount);
    return w.weeklyAlarms[std::size_t(i / AlarmChannelCount)][std::size_t(i % AlarmChannelCount)];
};
// The yearly window shows channel 1 of alarm n.
const auto yearlyAt = [](auto &w, int n) -> auto &
{
    // Only one record per alarm appears in this window, so index 0 of its channels is always used.
    return w.yearlyAlarms[slotOf(n, AlarmCount)][0];
};

QString yesNo(bool yes, Language l)
{
    return utf8ToQString(yesNoText(yes, l));
}

template<typename At, typename Get, typename Flip>
ParameterColumn flagColumn(At at, Bilingual header, int width, Get get, Flip flip)
{
    // A two-state column: a cell reads yes only when get returns exactly 1, and commit ignores the
    // entered value and simply calls flip on the record.
    return {
        .header = header,
        .width = width,
        .editor = CellEditor::Toggle,
        .text = [at, get](const Work &w, int n, Language l) { return yesNo(get(at(w, n)) == 1, l); },
        .colour = [at, get](const Work &w, int n) { return redWhen(get(at(w, n)) == 1); },
        .commit = [at, flip](Work &w, int n, const QVariant &) { return flip(at(w, n)); },
    };
}

ParameterColumn lcdProgColumn(auto at)
{
    // The LCD Prog. flag, shared by both windows; only the record lookup differs.
    return flagColumn(
        at, {"LCD Prog.", "LCD Prog."}, 60, [](const auto &r) { return r.LcdProg(); },
        [](auto &r) { return toggleAlarmLcdProg(r); });
}

ParameterColumn timeColumn(Bilingual header, AlarmTimeField f)
{
    // Picks the ON or OFF minutes in one place, so the displayed text and the edit text always
    // show the same field.
    const auto minutes = [f](const WeeklyAlarmChannelRecord &r) {
        return f == AlarmTimeField::On ? r.OnTime() : r.OffTime();
    };
    return {
        .header = header,
        .width = 75,
        .editor = CellEditor::Masked,
        .text = [minutes](const Work &w, int n, Language) { return utf8ToQString(alarmTimeText(minutes(weeklyAt(w, n)))); },
        .colour = [f](const Work &w, int n) {
            // A cell is grey exactly when alarmTimeEditable refuses the time, the same test that
            // drives editable below.
            return alarmTimeEditable(weeklyAt(w, n), f) ? CellColour::Black : CellColour::Silver;
        },
        .editable = [f](const Work &w, int n) { return alarmTimeEditable(weeklyAt(w, n), f); },
        .mask = [](const Work &, int) { return std::string(AlarmTimeMask); },
        .editText = [minutes](const Work &w, int n) {
            return utf8ToQString(alarmTimeText(minutes(weeklyAt(w, n))));
        },
        .commit = [f](Work &w, int n, const QVariant &entry) {
            // The whole masked text goes to enterAlarmTime, and its result is returned as the
            // outcome of the edit.
            return enterAlarmTime(weeklyAt(w, n), f, entry.toString().toStdString());
        },
    };
}

ParameterColumn dayColumn(Bilingual header, int day)
{
    return {
        .header = header,
        .width = 30,
        .editor = CellEditor::Toggle,
        .text = [day](const Work &w, int n, Language l) { return yesNo(weeklyAt(w, n).Days(day) == 1, l); },
        .colour = [day](const Work &w, int n) {
            // Silver wins over red: when the days can't be edited, the cell is grey whether that
            // day is on or not.
            if (!alarmDaysEditable(weeklyAt(w, n)))
                return CellColour::Silver;
            return redWhen(weeklyAt(w, n).Days(day) == 1);
        },
        .editable = [](const Work &w, int n) { return alarmDaysEditable(weeklyAt(w, n)); },
        .commit = [day](Work &w, int n, const QVariant &) { return toggleAlarmDay(weeklyAt(w, n), day); },
    };
}

ParameterColumn dateColumn(Bilingual header, bool on, DatePart part)
{
    return {
        .header = header,
        .width = 80,
        .editor = CellEditor::List,
        .text = [on, part](const Work &w, int n, Language l) {
            // The same datePart value feeds both this text and the colour, which is red whenever
            // the value is nonzero.
            return utf8ToQString(datePartText(part, datePart(yearlyAt(w, n), on, part), l));
        },
        .colour = [on, part](const Work &w, int n) { return redWhen(datePart(yearlyAt(w, n), on, part) != 0); },
        .items = [part](const Work &, int, Language l) {
            QStringList items;
            for (int i = 0; i < datePartItemCount(part); ++i)
                items << utf8ToQString(datePartText(part, i, l));
            return items;
        },
        .current = [on, part](const Work &w, int n) {
            const std::int32_t v = datePart(yearlyAt(w, n), on, part);
            // A stored value that is negative or past the last item selects item 0 in the editor,
            // never an out-of-range index.
            return v >= 0 && v < datePartItemCount(part) ? int(v) : 0;
        },
        .commit = [on, part](Work &w, int n, const QVariant &entry) {
            // The list editor passes the index of the chosen item as an integer.
            return chooseDatePart(yearlyAt(w, n), on, part, entry.toInt());
        },
    };
}

template<typename At>
ParameterColumn channelColumn(At, int channels)
{
    // A read-only column with no editor or commit. It shows (n - 1) % channels + 1, so with four
    // channels record 6 shows 2, and with one channel every row shows 1.
    return {
        .header = {"Channel No", "Kanal No"},
        .width = 60,
        .text = [channels](const Work &, int n, Language) { return QString::number((n - 1) % channels + 1); },
    };
}

} // namespace

// ---- Both windows

AlarmForm::AlarmForm(Kind kind, const TableContext &context, ParameterTableSpec table, int titleMessage,
                     const QString &objectName, const QString &gridName, QWidget *parent)
    : ParameterForm(context, std::move(table), titleMessage, objectName, gridName, parent), m_kind(kind)
{
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("LadderCommentGroup"));
    auto *row = new QHBoxLayout(group);
    m_ladderCommentTitle = new QLabel(group);
    m_ladderCommentTitle->setObjectName(QStringLiteral("LadderCommentLabel"));
    m_ladderComment = new QLineEdit(group);
    m_ladderComment->setObjectName(QStringLiteral("LadderCommentEdit"));
    // The box accepts no more characters than a record's ladder comment can hold.
    m_ladderComment->setMaxLength(int(LadderCommentCapacity));
    m_ladderComment->setFixedWidth(170);
    // The filter lets eventFilter see the box's focus changes.
    m_ladderComment->installEventFilter(this);
    m_shown = new QButtonGroup(group);
    row->addWidget(m_ladderCommentTitle);
    row->addWidget(m_ladderComment);
    // Button ids 0 and 1 are the values stored as the shown flag; UpdateLanguage labels id 0 as no
    // and id 1 as yes.
    for (int i = 0; i < 2; ++i) {
        auto *option = new QRadioButton(group);
        m_shown->addButton(option, i);
        row->addWidget(option);
    }
    row->addStretch();
    bottomArea()->addWidget(group);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("InfoLabel"));
    m_info->setTextFormat(Qt::PlainText);
    bottomArea()->addWidget(m_info);

    connect(m_ladderComment, &QLineEdit::editingFinished, this, &AlarmForm::storeLadderComment);
    connect(m_shown, &QButtonGroup::idClicked, this, [this](int id) {
        // The alarm is read when the button is clicked. For weekly alarms the flag is kept on
        // channel 1 of that alarm, so alarm 3 maps to record (3 - 1) * AlarmChannelCount + 1.
        const int n = alarm();
        const bool weekly = m_kind == Kind::Weekly;
        // The title label's current text is passed to editWork along with the change.
        editWork(m_ladderCommentTitle->text(), [n, id, weekly](Work &w) {
            if (weekly)
                weeklyAt(w, (n - 1) * AlarmChannelCount + 1).setLadderCommentShown(id);
            else
                yearlyAt(w, n).setLadderCommentShown(id);
        });
    });
}

void AlarmForm::storeLadderComment()
{
    const int n = alarm();
    const bool weekly = m_kind == Kind::Weekly;
    const std::string text = m_ladderComment->text().toStdString();
    // As with the shown flag, the comment goes to channel 1 of the current weekly alarm, or to the
    // single record of a yearly one.
    editWork(m_ladderCommentTitle->text(), [n, weekly, &text](Work &w) {
        if (weekly)
            enterLadderComment(weeklyAt(w, (n - 1) * AlarmChannelCount + 1), text);
        else
            enterLadderComment(yearlyAt(w, n), text);
    });
}

void AlarmForm::done(int result)
{
    // The box is left by closing the window too.
    if (m_ladderComment->hasFocus() && m_ladderComment->isModified())
        storeLadderComment();
    ParameterForm::done(result);
}

bool AlarmForm::eventFilter(QObject *watched, QEvent *event)
{
    // The tabs wait while the ladder comment is typed: it belongs to this alarm.
    if (watched == m_ladderComment && tabs()) {
        // While the tabs are disabled alarm() can't change, so the comment stored on
        // editingFinished lands on the alarm that was shown when typing began.
        if (event->type() == QEvent::FocusIn)
            tabs()->setEnabled(false);
        else if (event->type() == QEvent::FocusOut)
            tabs()->setEnabled(true);
    }
    // The event is never swallowed here; the base filter still receives it.
    return ParameterForm::eventFilter(watched, event);
}

void AlarmForm::UpdateLanguage()
{
    ParameterForm::UpdateLanguage();
    // m_info is the last widget the constructor creates, so once it exists the whole group does;
    // earlier calls update only the base.
    if (!m_info)
        return;
    const Language lang = language();
    for (int i = 0; i < 2; ++i)
        m_shown->button(i)->setText(yesNo(i == 1, lang));
    // The weekly and yearly windows show different info messages.
    m_info->setText(utf8ToQString(messageText(m_kind == Kind::Weekly ? 243 : 242, lang)));
    // Rebuilds the title, which contains translated text, in the new language.
    recordChanged();
}

void AlarmForm::recordChanged()
{
    if (!m_info)
        return;
    const Language lang = language();
    const Work &w = work();
    const int n = alarm();
    const bool weekly = m_kind == Kind::Weekly;
    // For example, alarm 3 in the weekly window gives "RTCWA3 " followed by message 225 in the
    // current language.
    m_ladderCommentTitle->setText((weekly ? QStringLiteral("RTCWA") : QStringLiteral("RTCYA")) + QString::number(n)
                                  + QLatin1Char(' ') + utf8ToQString(messageText(225, lang)));
    const std::string comment = weekly ? weeklyAt(w, (n - 1) * AlarmChannelCount + 1).LadderComment()
                                       : yearlyAt(w, n).LadderComment();
    const std::int32_t shown = weekly ? weeklyAt(w, (n - 1) * AlarmChannelCount + 1).LadderCommentShown()
                                      : yearlyAt(w, n).LadderCommentShown();
    // The stored comment is in code page 1254 and is converted to UTF-8 for display.
    const QString text = utf8ToQString(cp1254ToUtf8(comment));
    // A focused box is left alone, so a refresh during typing doesn't overwrite what is being
    // typed.
    if (m_ladderComment->text() != text && !m_ladderComment->hasFocus())
        m_ladderComment->setText(text);
    // Any stored value other than 1 checks the no button.
    if (QAbstractButton *b = m_shown->button(shown == 1 ? 1 : 0))
        b->setChecked(true);
    // Runs last, after the group already shows the new alarm.
    alarmChanged();
}

// ---- Weekly alarms

ParameterTableSpec WeeklyAlarmsForm::tableSpec()
{
    // One row per channel on each of AlarmCount tabs, which are named from pagePrefix.
    ParameterTableSpec table{AlarmChannelCount, {}};
    table.pageCount = AlarmCount;
    table.pagePrefix = QStringLiteral("RTCWA");
    table.columns = {
        channelColumn(weeklyAt, AlarmChannelCount),
        lcdProgColumn(weeklyAt),
        flagColumn(
            weeklyAt, {"ON", "Açma"}, 40, [](const auto &r) { return r.OnEnabled(); },
            [](auto &r) { return toggleAlarmEnabled(r, AlarmTimeField::On); }),
        timeColumn({"ON Time", "Açma Zamanı"}, AlarmTimeField::On),
        flagColumn(
            weeklyAt, {"OFF", "Kapatma"}, 50, [](const auto &r) { return r.OffEnabled(); },
            [](auto &r) { return toggleAlarmEnabled(r, AlarmTimeField::Off); }),
        timeColumn({"OFF Time", "Kapatma Zam."}, AlarmTimeField::Off),
        dayColumn({"Mon", "Pzt"}, 1),
        dayColumn({"Tue", "Sal"}, 2),
        dayColumn({"Wed", "Çrş"}, 3),
        dayColumn({"Thr", "Prş"}, 4),
        dayColumn({"Fri", "Cum"}, 5),
        dayColumn({"Sat", "Cmt"}, 6),
        dayColumn({"Sun", "Paz"}, 7),
        commentColumn(weeklyAt, 280),
    };
    return table;
}

WeeklyAlarmsForm::WeeklyAlarmsForm(const TableContext &context, QWidget *parent)
    : AlarmForm(Kind::Weekly, context, tableSpec(), 224, QStringLiteral("RTCWeeklyAlarmsForm"),
                QStringLiteral("RTCWeeklyAlarmsStringGrid"), parent)
{
    m_calendar = new WeekCalendar(this);
    bottomArea()->addWidget(m_calendar);
    // Called here, not left to AlarmForm's constructor, because only now does m_calendar exist and
    // does alarmChanged dispatch to this class.
    UpdateLanguage();
}

void WeeklyAlarmsForm::alarmChanged()
{
    // The guard covers calls made before the constructor has created the calendar.
    if (m_calendar)
        m_calendar->setAlarm(&work(), alarm(), language());
}

// ---- Yearly alarms

ParameterTableSpec YearlyAlarmsForm::tableSpec()
{
    // One row per tab, since each yearly alarm shows a single record.
    ParameterTableSpec table{1, {}};
    table.pageCount = AlarmCount;
    table.pagePrefix = QStringLiteral("RTCYA");
    table.columns = {
        channelColumn(yearlyAt, 1),
        lcdProgColumn(yearlyAt),
        dateColumn({"ON Day", "Açma Günü"}, true, DatePart::Day),
        dateColumn({"ON Month", "Açma Ayı"}, true, DatePart::Month),
        dateColumn({"ON Year", "Açma Yılı"}, true, DatePart::Year),
        dateColumn({"OFF Day", "Kapatma Günü"}, false, DatePart::Day),
        dateColumn({"OFF Month", "Kapatma Ayı"}, false, DatePart::Month),
        dateColumn({"OFF Year", "Kapatma Yılı"}, false, DatePart::Year),
        commentColumn(yearlyAt, 280),
    };
    return table;
}

YearlyAlarmsForm::YearlyAlarmsForm(const TableContext &context, QWidget *parent)
    : AlarmForm(Kind::Yearly, context, tableSpec(), 228, QStringLiteral("RTCYearlyAlarmsForm"),
                QStringLiteral("RTCYearlyAlarmsStringGrid"), parent)
{
    m_calendar = new YearCalendar(this);
    bottomArea()->addWidget(m_calendar);
    // As in the weekly window, this waits until the calendar exists so alarmChanged can reach it.
    UpdateLanguage();
}

void YearlyAlarmsForm::alarmChanged()
{
    if (m_calendar)
        m_calendar->setAlarm(&work(), alarm(), language());
}

} // namespace px3
