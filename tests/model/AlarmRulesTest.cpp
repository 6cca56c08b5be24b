// The entry rules of the weekly and yearly alarm tables.

#include "model/AlarmRules.h"

#include <gtest/gtest.h>

using namespace px3;

// Each row is tried on both the On and the Off field. Hours above 23 or minutes above 59 are
// refused. A one-digit hour is accepted: "7:30" is 7*60+30 = 450. An empty or space-padded entry
// stores 0 instead of being refused.
TEST(AlarmRules, TimeEntries)
{
    struct Case
    {
        const char *typed;
        int stored; // minutes; -1: refused with message 9
    };
    const Case cases[] = {
        {"23:59", 1439}, {"00:00", 0}, {"08:00", 480}, {"12:60", -1}, {"24:00", -1},
        {"99:99", -1},   {"00:75", -1}, {"7:30", 450}, {"", 0},       {"0 :0 ", 0},
    };
    for (const Case &c : cases) {
        for (AlarmTimeField f : {AlarmTimeField::On, AlarmTimeField::Off}) {
            SCOPED_TRACE(c.typed);
            WeeklyAlarmChannelRecord r{};
            // Both times start at 600, so a refused entry can be told apart from a stored 0, and
            // the field not being edited can be checked to stay at 600.
            r.setOnTime(600);
            r.setOffTime(600);
            const EditResult result = enterAlarmTime(r, f, c.typed);
            const int value = f == AlarmTimeField::On ? r.OnTime() : r.OffTime();
            // Entering one time must leave the other time of the same record untouched.
            EXPECT_EQ(f == AlarmTimeField::On ? r.OffTime() : r.OnTime(), 600);
            if (c.stored < 0) {
                EXPECT_FALSE(result.stored);
                ASSERT_TRUE(result.message);
                EXPECT_EQ(result.message->number, 9);
                EXPECT_EQ(value, 600);
            } else {
                EXPECT_TRUE(result.stored);
                EXPECT_EQ(value, c.stored);
            }
        }
    }
    // The hour is padded to two digits: 480 is 8 h 0 min and shows as "08:00".
    EXPECT_EQ(alarmTimeText(1439), "23:59");
    EXPECT_EQ(alarmTimeText(480), "08:00");
}

TEST(AlarmRules, WeekdaysFlipOnlyWithATimeEnabled)
{
    WeeklyAlarmChannelRecord r{};
    // With neither time enabled, no day can be toggled and the On time is not editable.
    EXPECT_FALSE(toggleAlarmDay(r, 1).stored);
    EXPECT_EQ(r.Days(1), 0);
    EXPECT_FALSE(alarmTimeEditable(r, AlarmTimeField::On));
    // Enabling only the Off time makes only that time editable, and one enabled time is enough to
    // let days flip.
    r.setOffEnabled(1);
    EXPECT_TRUE(alarmTimeEditable(r, AlarmTimeField::Off));
    EXPECT_FALSE(alarmTimeEditable(r, AlarmTimeField::On));
    // Each toggle of day 7 flips it between 1 and 0, while day 8 is refused even with a time
    // enabled.
    EXPECT_TRUE(toggleAlarmDay(r, 7).stored);
    EXPECT_EQ(r.Days(7), 1);
    EXPECT_TRUE(toggleAlarmDay(r, 7).stored);
    EXPECT_EQ(r.Days(7), 0);
    EXPECT_FALSE(toggleAlarmDay(r, 8).stored);
}

TEST(AlarmRules, DatePartLists)
{
    // The Day list holds "------" at index 0 and then 1..31, which makes 32 items. Year items
    // 1..91 show 2009..2099 behind their own index 0.
    EXPECT_EQ(datePartItemCount(DatePart::Day), 32);
    EXPECT_EQ(datePartItemCount(DatePart::Month), 13);
    EXPECT_EQ(datePartItemCount(DatePart::Year), 92);
    EXPECT_EQ(datePartText(DatePart::Day, 0, Language::English), "------");
    EXPECT_EQ(datePartText(DatePart::Day, 31, Language::English), "31");
    EXPECT_EQ(datePartText(DatePart::Month, 6, Language::Turkish), "Haziran");
    EXPECT_EQ(datePartText(DatePart::Year, 1, Language::English), "2009");
    EXPECT_EQ(datePartText(DatePart::Year, 91, Language::English), "2099");
    // Index 92 is one past the 92-item Year list, so it falls back to the placeholder text.
    EXPECT_EQ(datePartText(DatePart::Year, 92, Language::English), "------"); // foreign value

    YearlyAlarmChannelRecord r{};
    // The bool picks the On (true) or Off (false) date. Day index 32 lies past the Day list and is
    // refused, so OffDay stays 0.
    EXPECT_TRUE(chooseDatePart(r, true, DatePart::Month, 6).stored);
    EXPECT_TRUE(chooseDatePart(r, false, DatePart::Year, 91).stored);
    EXPECT_FALSE(chooseDatePart(r, false, DatePart::Day, 32).stored);
    EXPECT_EQ(r.OnMonth(), 6);
    EXPECT_EQ(r.OffYear(), 91);
    // datePart reads back through the same On/Off and part selectors that chooseDatePart writes.
    EXPECT_EQ(datePart(r, true, DatePart::Month), 6);
    EXPECT_EQ(r.OffDay(), 0);
}
