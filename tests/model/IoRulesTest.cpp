// The entry rules of the discrete I/O, key and flag tables.

#include "model/IoRules.h"

#include <gtest/gtest.h>

using namespace px3;

namespace {

struct FilterCase
{
    const char *typed; // the box's text when it is left
    int stored;        // -1: refused with message 68, the old value kept
};

} // namespace

TEST(IoRules, FilterEntries)
{
    const FilterCase cases[] = {
        {"2.50", 250}, {"0.00", 0},  {"2.51", -1}, {"1 5", 105}, {"1. 5", 105}, {" .05", 5}, {"2.55", -1},
        {"", 0},       {"9.99", -1}, {"1.05", 105},
    };
    for (const FilterCase &c : cases) {
        for (FilterField f : {FilterField::FtON, FilterField::FtOFF}) {
            FilteredInputRecord r{};
            r.setFtON(77);
            r.setFtOFF(77);
            const EditResult result = enterFilterTime(r, f, c.typed);
            const int value = f == FilterField::FtON ? r.FtON() : r.FtOFF();
            const int other = f == FilterField::FtON ? r.FtOFF() : r.FtON();
            SCOPED_TRACE(c.typed);
            EXPECT_EQ(other, 77);
            if (c.stored < 0) {
                EXPECT_FALSE(result.stored);
                ASSERT_TRUE(result.message);
                EXPECT_EQ(result.message->number, 68);
                EXPECT_EQ(result.message->kind, MsgError);
                EXPECT_EQ(value, 77);
            } else {
                EXPECT_TRUE(result.stored);
                EXPECT_FALSE(result.message);
                EXPECT_EQ(value, c.stored);
            }
        }
    }
}

TEST(IoRules, FilterTimeText)
{
    EXPECT_EQ(filterTimeText(0), "0.00");
    EXPECT_EQ(filterTimeText(5), "0.05");
    EXPECT_EQ(filterTimeText(25), "0.25");
    EXPECT_EQ(filterTimeText(105), "1.05");
    EXPECT_EQ(filterTimeText(250), "2.50");
    EXPECT_EQ(filterTimeText(255), "2.55"); // a foreign byte above the range is shown as it is
}

TEST(IoRules, PasswordEntries)
{
    struct Case
    {
        const char *typed;
        const char *stored; // nullptr: refused, the old password kept
        int messages;       // how many times message 108 is shown
    };
    const Case cases[] = {
        {"b", "000B", 0},   {"42", "0042", 0},  {"c7a9", "C7A9", 0}, {"", "0000", 0},  {"1 2", "0102", 0},
        {"  ", "0000", 0},  {"g", nullptr, 1},  {"xz", nullptr, 2},  {"5g2h", nullptr, 2},
        {"ABCDE", nullptr, 1}, // longer than the field: refused once although every character is valid
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        PasswordFlagRecord r{};
        r.reset(1);
        const std::string old = r.Password();
        const EditResult result = enterPassword(r, c.typed);
        if (c.stored) {
            EXPECT_TRUE(result.stored);
            EXPECT_EQ(r.Password(), c.stored);
        } else {
            EXPECT_FALSE(result.stored);
            ASSERT_TRUE(result.message);
            EXPECT_EQ(result.message->number, 108);
            EXPECT_EQ(result.message->repeat, c.messages);
            EXPECT_EQ(r.Password(), old);
        }
    }
}

TEST(IoRules, PasswordBoxShowsWhatLeavingStores)
{
    EXPECT_EQ(passwordBoxText("b"), "000B");
    EXPECT_EQ(passwordBoxText("000Bc"), "00BC");
    EXPECT_EQ(passwordBoxText("00B"), "000B");
    EXPECT_EQ(passwordBoxText(""), "0000");
    EXPECT_EQ(passwordBoxText("0x1z"), "0X1Z"); // refused on leaving, shown as typed
}

TEST(IoRules, FactoryPasswordsAreRedAndZerosAreNot)
{
    PasswordFlagRecord r{};
    r.reset(1);
    EXPECT_EQ(r.Password(), "5B2E");
    EXPECT_TRUE(passwordNonDefault(r));
    ASSERT_TRUE(enterPassword(r, "0").stored);
    EXPECT_EQ(r.Password(), "0000");
    EXPECT_FALSE(passwordNonDefault(r));
}

TEST(IoRules, LcCellOfInputsNeedsALadderComment)
{
    // Inputs and keys: either way only with a ladder comment; a flag a foreign
    // file left on without one stays on.
    FilteredInputRecord input{};
    input.setLadderCommentShown(1);
    EXPECT_FALSE(toggleFilteredInputLc(input).stored);
    EXPECT_EQ(input.LadderCommentShown(), 1);
    input.setLadderComment("Start");
    EXPECT_TRUE(toggleFilteredInputLc(input).stored);
    EXPECT_EQ(input.LadderCommentShown(), 0);
    EXPECT_TRUE(toggleFilteredInputLc(input).stored);
    EXPECT_EQ(input.LadderCommentShown(), 1);

    // The other tables turn a shown comment off without one.
    NoteRecord output{};
    output.setLadderCommentShown(1);
    EXPECT_TRUE(toggleLadderCommentShown(output).stored);
    EXPECT_EQ(output.LadderCommentShown(), 0);
    EXPECT_FALSE(toggleLadderCommentShown(output).stored);
    EXPECT_EQ(output.LadderCommentShown(), 0);
}

TEST(IoRules, SettingsAndNames)
{
    FlagNoteRecord aux{};
    toggleFlagSetting(aux);
    EXPECT_EQ(aux.Retentive(), 1);
    toggleFlagSetting(aux);
    EXPECT_EQ(aux.Retentive(), 0);
    EXPECT_EQ(flagValueText(0), "OFF");
    EXPECT_EQ(flagValueText(1), "ON");
    EXPECT_EQ(systemFlagName(1), "PowerONRst");
    EXPECT_EQ(systemFlagName(7), "ErrRTC");
    EXPECT_EQ(systemFlagName(8), "");
    EXPECT_EQ(timeZoneMessage(DefaultTimeZoneIndex), 239);
    EXPECT_EQ(timeZoneMessage(4), 246);
    EXPECT_EQ(timeZoneMessage(5), -1);
    EXPECT_EQ(daylightSavingMessage(DefaultDaylightSavingMode), 241);
}
