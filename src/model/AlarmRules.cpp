/*
 * Applies the alarm editing rules directly to the raw alarm records. It provides month and weekday
 * names in either language, HH:MM text for stored minutes, parsing and range checks for typed
 * times, and toggles for the enable, day and LCD-program flags. It also builds the yearly
 * date-part lists, where an item's index is the value stored. Each edit returns an EditResult:
 * done when the record changed, ignored when the input does not apply, or refused with a message
 * number when a typed value is out of range.
 */
#include "AlarmRules.h"

#include <array>

namespace px3 {

namespace {

constexpr std::array<Bilingual, 12> Months = {{
    {"January", "Ocak"},
    {"February", "Şubat"},
    {"March", "Mart"},
    {"April", "Nisan"},
    {"May", "Mayıs"},
    {"June", "Haziran"},
    {"July", "Temmuz"},
    {"August", "Ağustos"},
    {"September", "Eylül"},
    {"October", "Ekim"},
    {"November", "Kasım"},
    {"December", "Aralık"},
}};

constexpr std::array<Bilingual, WeekDayCount> Weekdays = {{
    {"Monday", "Pazartesi"},
    {"Tuesday", "Salı"},
    {"Wednesday", "Çarşamba"},
    {"Thursday", "Perşembe"},
    {"Friday", "Cuma"},
    {"Saturday", "Cumartesi"},
    {"Sunday", "Pazar"},
}};

// Only values below 10 get a leading zero, so 7 gives "07" and 23 stays "23".
std::string twoDigits(std::int32_t v)
{
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

} // namespace

std::string_view monthName(int month, Language lang)
{
    // Months are numbered from 1. Month 0 and anything past 12 give an empty view instead of
    // reading outside the table.
    return month >= 1 && month <= 12 ? Months[std::size_t(month - 1)](lang) : std::string_view();
}

std::string_view weekdayName(int day, Language lang)
{
    return day >= 1 && day <= WeekDayCount ? Weekdays[std::size_t(day - 1)](lang) : std::string_view();
}

std::string alarmTimeText(std::int32_t minutes)
{
    // A foreign file may hold anything: shown as its hours and minutes of the day.
    const std::int32_t m = ((minutes % MinutesPerDay) + MinutesPerDay) % MinutesPerDay;
    // The double modulo folds any value, negatives included, into 0..1439. For example, -30
    // becomes 1410 and reads "23:30", and 1500 becomes 60 and reads "01:00".
    return twoDigits(m / 60) + ':' + twoDigits(m % 60);
}

EditResult enterAlarmTime(WeeklyAlarmChannelRecord &r, AlarmTimeField f, std::string_view editText)
{
    const std::int32_t hhmm = maskedEntryValue(AlarmTimeMask, editText);
    // A negative value from the mask reader is refused, and so is a minutes part above 59. For
    // example, "12:75" reads as 1275, whose last two digits, 75, fail the check.
    if (hhmm < 0 || hhmm % 100 > 59)
        return EditResult::refused(9);
    // HHMM is split into hours and minutes: 2359 gives 23 * 60 + 59 = 1439. 2400 gives 1440, which
    // the next check refuses.
    const std::int32_t minutes = hhmm / 100 * 60 + hhmm % 100;
    if (minutes >= MinutesPerDay)
        return EditResult::refused(9);
    if (f == AlarmTimeField::On)
        r.setOnTime(minutes);
    else
        r.setOffTime(minutes);
    return EditResult::done();
}

bool alarmTimeEditable(const WeeklyAlarmChannelRecord &r, AlarmTimeField f)
{
    // Only a stored enable flag of exactly 1 unlocks the cell; any other value keeps it read-only.
    return (f == AlarmTimeField::On ? r.OnEnabled() : r.OffEnabled()) == 1;
}

bool alarmDaysEditable(const WeeklyAlarmChannelRecord &r)
{
    return r.OnEnabled() == 1 || r.OffEnabled() == 1;
}

EditResult toggleAlarmDay(WeeklyAlarmChannelRecord &r, int day)
{
    // Days outside 1..7 are ignored here, before they reach the record's day accessors.
    if (!alarmDaysEditable(r) || day < 1 || day > WeekDayCount)
        return EditResult::ignored();
    r.setDays(day, toggled(r.Days(day)));
    return EditResult::done();
}

EditResult toggleAlarmEnabled(WeeklyAlarmChannelRecord &r, AlarmTimeField f)
{
    if (f == AlarmTimeField::On)
        r.setOnEnabled(toggled(r.OnEnabled()));
    else
        r.setOffEnabled(toggled(r.OffEnabled()));
    return EditResult::done();
}

EditResult toggleAlarmLcdProg(WeeklyAlarmChannelRecord &r)
{
    r.setLcdProg(toggled(r.LcdProg()));
    return EditResult::done();
}

EditResult toggleAlarmLcdProg(YearlyAlarmChannelRecord &r)
{
    r.setLcdProg(toggled(r.LcdProg()));
    return EditResult::done();
}

int datePartItemCount(DatePart part)
{
    // Each count includes the leading open item 0. That gives 31 + 1 = 32 days, 12 + 1 = 13
    // months, and (2099 - 2009 + 1) + 1 = 92 years.
    switch (part) {
    case DatePart::Day:
        return 32;
    case DatePart::Month:
        return 13;
    case DatePart::Year:
        return AlarmLastYear - AlarmFirstYear + 2;
    }
    // This is reached only for a DatePart value outside the enum, which then has just the open
    // item.
    return 1;
}

std::string datePartText(DatePart part, std::int32_t index, Language lang)
{
    if (index <= 0 || index >= datePartItemCount(part))
        return "------"; // message 229; a foreign value out of range reads as open too
    switch (part) {
    case DatePart::Day:
        return std::to_string(index);
    case DatePart::Month:
        return std::string(monthName(index, lang));
    case DatePart::Year:
        // Index 1 reads 2009 and index 91 reads 2099, matching the year - 2008 storage.
        return std::to_string(AlarmYearBase + index);
    }
    return {};
}

std::int32_t datePart(const YearlyAlarmChannelRecord &r, bool on, DatePart part)
{
    switch (part) {
    case DatePart::Day:
        return on ? r.OnDay() : r.OffDay();
    case DatePart::Month:
        return on ? r.OnMonth() : r.OffMonth();
    case DatePart::Year:
        return on ? r.OnYear() : r.OffYear();
    }
    return 0;
}

EditResult chooseDatePart(YearlyAlarmChannelRecord &r, bool on, DatePart part, int index)
{
    // Index 0 is accepted and stores the open value; only indexes outside the list are ignored.
    // Because the value comes from a list, nothing is refused with a message.
    if (index < 0 || index >= datePartItemCount(part))
        return EditResult::ignored();
    switch (part) {
    case DatePart::Day:
        on ? r.setOnDay(index) : r.setOffDay(index);
        break;
    case DatePart::Month:
        on ? r.setOnMonth(index) : r.setOffMonth(index);
        break;
    case DatePart::Year:
        on ? r.setOnYear(index) : r.setOffYear(index);
        break;
    }
    return EditResult::done();
}

} // namespace px3
