// One value of the work by its export key: keys checked against the export,
// values read as the windows show them, and set through the windows' rules
// with their refusals, clamping warnings and message numbers.

#include "model/StateMachines.h"
#include "model/TimerRules.h"
#include "model/Work.h"
#include "model/WorkDiff.h"
#include "storage/WorkJson.h"
#include "storage/WorkParameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace px3;

namespace {

// A parse error fails the test, and a default ParameterKey is returned so the caller can go on.
ParameterKey key(std::string_view text)
{
    auto k = parseParameterKey(text);
    EXPECT_TRUE(k) << text << ": " << (k ? "" : k.error());
    return k ? *k : ParameterKey{};
}

// Sets KEY=VALUE pairs in order; the result of the last one.
std::expected<EditResult, std::string> set(Work &w, const std::vector<std::pair<std::string, std::string>> &pairs)
{
    // Starting as done makes an empty list report success.
    std::expected<EditResult, std::string> r = EditResult::done();
    for (const auto &[k, v] : pairs) {
        r = setParameter(w, key(k), v);
        // The loop stops at the first pair that errors or is not stored, so a refusal case whose
        // setup pair fails reports that pair's result instead of the last one's.
        if (!r || !r->stored)
            return r;
    }
    return r;
}

std::string get(const Work &w, std::string_view k)
{
    return parameterText(w, key(k));
}

} // namespace

TEST(WorkParameters, KeysFollowTheExport)
{
    // Whole-table and whole-record keys ("timers", "timers[4]") parse as well as single fields.
    for (const char *good : {"timers[0].tA", "timers[31].comment", "language", "runTimeScreens[32][3].line1",
                             "screenSettings.flashOnTime", "weeklyAlarms[7][3].sunday", "timers", "timers[4]"})
        EXPECT_TRUE(parseParameterKey(good)) << good;

    const struct
    {
        const char *key;
        const char *error;
    } bad[] = {
        {"timer[0].tA", "no table 'timer'"},
        {"timers[32].tA", "index 32 out of range 0..31"},
        {"timers.tA", "takes 1 index"},
        {"timers[0][0].tA", "takes 1 index"},
        {"runTimeScreens[1].line1", "takes 2 indexes"},
        {"timers[0].ta", "no field 'ta'"},
        {"timers[x].tA", "malformed key"},
        {"timers[-1].tA", "malformed key"},
        {"language.value", "single value"},
        {"timers[0]tA", "malformed key"},
        {"", "no table ''"},
    };
    for (const auto &b : bad) {
        const auto k = parseParameterKey(b.key);
        ASSERT_FALSE(k) << b.key;
        // Error texts are matched as substrings, so only the quoted part has to appear in the
        // message.
        EXPECT_NE(k.error().find(b.error), std::string::npos) << b.key << ": " << k.error();
    }
    // Values with no window are read, never set.
    EXPECT_FALSE(parameterSettable(key("workVersion")));
    EXPECT_FALSE(parameterSettable(key("timers[0]")));
    EXPECT_FALSE(parameterSettable(key("runTimeScreens[3][1].numberOfLoops"))); // the screen's, in sub-screen 1
    EXPECT_TRUE(parameterSettable(key("runTimeScreens[3][0].numberOfLoops")));
}

TEST(WorkParameters, ValuesReadAsTheBoxesShowThem)
{
    auto w = std::make_unique<Work>();
    w->timers[0].setUnit(UnitTenths);
    w->timers[0].setTA(125);
    w->timers[1].setUnit(UnitMinSec);
    w->timers[1].setTA(90);
    w->discreteInputs[0].setFtON(5);
    w->counters[0].setComment("\xc7\xfdk\xfd\xfe"); // "Çıkış" in code page 1254
    // With a unit of tenths 125 shows as "012.5", with minutes and seconds 90 shows as "01:30",
    // and a filter time of 5 shows as "0.05".
    EXPECT_EQ(get(*w, "timers[0].tA"), "012.5");
    EXPECT_EQ(get(*w, "timers[1].tA"), "01:30");
    EXPECT_EQ(get(*w, "discreteInputs[0].ftOn"), "0.05");
    // The comment's code page 1254 bytes are read back as UTF-8 text.
    EXPECT_EQ(get(*w, "counters[0].comment"), "Çıkış");
    EXPECT_EQ(get(*w, "language"), "1");
    // A whole-record key reads as JSON holding the stored number 125, not the box text "012.5".
    EXPECT_NE(get(*w, "timers[0]").find("\"tA\": 125"), std::string::npos);
}

// What each window refuses, with the message its edit box shows.
TEST(WorkParameters, RefusalsCarryTheWindowsMessages)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    const struct
    {
        Pairs settings; // the last one is refused
        int message;
        // Every case expects an error message except the state machine q1 case, which is
        // informational.
        int kind = MsgError;
    } cases[] = {
        {{{"timers[0].tAMax", "5"}, {"timers[0].tA", "6"}}, 75},
        {{{"timers[0].tAMax", "5"}, {"timers[0].tAMin", "6"}}, 76},
        {{{"timers[0].unit", "0"}, {"timers[0].tAMax", "99.99"}, {"timers[0].tAMin", "1.00"}, {"timers[0].tAMax", "0.5"}},
         77},
        {{{"timers[0].unit", "2"}, {"timers[0].tA", "1:75"}}, 9},
        {{{"timers[0].function", "8"}, {"timers[0].tBMax", "5"}, {"timers[0].tB", "7"}}, 81},
        {{{"counters[0].preset", "70000"}}, 69},
        {{{"counters[0].maxSet", "5"}, {"counters[0].minSet", "6"}}, 70},
        {{{"counters[0].maxSet", "70000"}}, 71},
        {{{"fastCounters[0].preset", "251"}}, 147},
        {{{"discreteInputs[3].ftOff", "2.51"}}, 68},
        {{{"keys[0].ftOn", "9.99"}}, 68},
        {{{"counterComparators[0].maxSet", "65536"}}, 71},
        {{{"analogComparators[0].presetMinSet", "-999"}, {"analogComparators[0].presetMaxSet", "1001"}}, 174},
        {{{"analogComparators[0].hysteresisMinSet", "0"}}, 177},
        {{{"analogComparators[0].ftOn", "25.1"}}, 184},
        {{{"analogInputs[0].reading10V", "1001"}}, 147},
        {{{"runTimeScreens[1][0].duration", "241"}}, 87},
        {{{"runTimeScreens[1][0].numberOfLoops", "251"}}, 99},
        {{{"screenSettings.flashOnTime", "2.1"}}, 95},
        {{{"stateMachineAStates[4].tMax", "5"}, {"stateMachineAStates[4].tSet", "6"}}, 115},
        {{{"stateMachineBStates[4].tMax", "5"}, {"stateMachineBStates[4].tMin", "6"}}, 116},
        {{{"stateMachineAStates[0].q1", "1"}}, 139, MsgInformation},
        {{{"passwordFlags[0].password", "12G4"}}, 108},
        {{{"menuPasswords[2].password", "C7A5"}}, 202},
    };
    // Each case runs on a new work, so no setting carries over between cases.
    for (const auto &c : cases) {
        auto w = std::make_unique<Work>();
        const auto r = set(*w, c.settings);
        const std::string what = c.settings.back().first + "=" + c.settings.back().second;
        ASSERT_TRUE(r) << what << ": " << r.error();
        // A refusal is a successful call whose result is not stored and carries the window's
        // message; only malformed values make the call itself fail.
        EXPECT_FALSE(r->stored) << what;
        ASSERT_TRUE(r->message) << what;
        EXPECT_EQ(r->message->number, c.message) << what;
        EXPECT_EQ(r->message->kind, c.kind) << what;
    }
}

TEST(WorkParameters, ClampingStoresWithTheWindowsWarning)
{
    auto w = std::make_unique<Work>();
    w->timers[0].setTA(300);
    // "20.0" is stored as 200 in the default unit; the tA of 300 is above it, so tA is clamped
    // down to 200 and the change is kept with warning 80.
    const auto r = setParameter(*w, key("timers[0].tAMax"), "20.0");
    ASSERT_TRUE(r && r->stored && r->message);
    EXPECT_EQ(r->message->number, 80);
    EXPECT_EQ(r->message->kind, MsgWarning);
    EXPECT_EQ(w->timers[0].tA(), 200);
    EXPECT_EQ(w->timers[0].tAMax(), 200);

    // A new unit resets the times as choosing it in the list does.
    ASSERT_TRUE(setParameter(*w, key("timers[0].unit"), "4")->stored);
    EXPECT_EQ(w->timers[0].tA(), 0);
    EXPECT_EQ(w->timers[0].tAMax(), 9999);
}

// What the window could not take at all: a usage error, the work untouched.
TEST(WorkParameters, MalformedValuesChangeNothing)
{
    // 300 characters is too long for the comment fields these cases set.
    const std::string overLong(300, 'x');
    const struct
    {
        const char *key;
        const char *value;
    } cases[] = {
        {"timers[0].tA", "1x"},        {"timers[0].tA", "12345"}, {"timers[0].tA", ""},
        {"counters[0].preset", "-1"},  {"counters[0].preset", "123456"}, {"timers[0].function", "12"},
        {"timers[0].function", "A"},   {"counterComparators[0].paramANo", "33"}, {"counters[0].type", "2"},
        {"counters[0].comment", overLong.c_str()}, {"counters[0].ladderComment", "\xd0\xb6"},
        {"counters[0].comment", "a\tb"}, {"commPort", "5"}, {"workVersion", "514"},
        {"yearlyAlarms[0][0].onDay", "32"}, {"yearlyAlarms[7][3].offYear", "92"},
        {"yearlyAlarms[0][0].onMonth", "-1"}, {"weeklyAlarms[0][0].onEnabled", "2"},
        {"stateMachineBOutputsComment[15].comment", overLong.c_str()},
        {"stateMachineAInputsLadderComment[0].ladderComment", "a\nb"},
    };
    for (const auto &c : cases) {
        auto w = std::make_unique<Work>();
        // The snapshot taken before lets WorkDiff show that not even part of a value was stored.
        const WorkSnapshot before(*w);
        const auto k = parseParameterKey(c.key);
        ASSERT_TRUE(k);
        // Here setParameter must return an error, not an EditResult that says it was not stored.
        EXPECT_FALSE(setParameter(*w, *k, c.value)) << c.key << "=" << c.value;
        EXPECT_TRUE(WorkDiff(before, *w).empty()) << c.key;
    }
}

// get prints what set takes back: every settable value of a busy work set to
// what get shows for it leaves the work as it was.
TEST(WorkParameters, GetThenSetIsNoChange)
{
    // Values are moved off their defaults across many tables, so the loop below also meets minutes
    // and seconds, negative numbers, alarm times, a two-digit year and comments.
    auto w = std::make_unique<Work>();
    chooseTimerUnit(w->timers[2], UnitMinSec);
    w->timers[2].setTA(75);
    w->timers[3].setFunction(9);
    w->counterComparators[1].setOffset(-25);
    w->analogComparators[0].setPresetMinSet(-999);
    w->analogComparators[0].setPreset(-120);
    w->weeklyAlarms[0][1].setOnEnabled(1);
    // 13 * 60 + 5 = 785 minutes, which is 13:05.
    w->weeklyAlarms[0][1].setOnTime(13 * 60 + 5);
    w->weeklyAlarms[1][0].setOffEnabled(1);
    w->weeklyAlarms[1][0].setLcdProg(1);
    w->yearlyAlarms[0][1].setOnDay(31);
    w->yearlyAlarms[0][1].setOnMonth(12);
    w->yearlyAlarms[0][1].setOffYear(91);
    w->yearlyAlarms[0][1].setComment("Bayram");
    w->stateMachines.inputs(MachineA).setLadderComment(3, "Start");
    w->stateMachines.inputs(MachineA).setLadderCommentShown(3, 1);
    w->stateMachines.outputs(MachineB).setComment(2, "Valf");
    w->counters[5].setLadderComment("Pompa");
    w->counters[5].setLadderCommentShown(1);
    const WorkSnapshot before(*w);
    int checked = 0;
    // Walks every field of every table in the schema, capped at 6 outer and 2 inner indexes so the
    // run stays short while still reaching more than one record.
    for (const TableDesc &t : workSchema())
        for (const FieldDesc &f : t.fields)
            for (int o = 0; o < std::min(t.outer, 6); ++o)
                for (int i = 0; i < std::min(t.inner, 2); ++i) {
                    // The key is built directly rather than parsed, so every schema entry is
                    // reached without writing out its text.
                    ParameterKey k{&t, o, i, &f, false, std::string(t.name)};
                    if (!parameterSettable(k))
                        continue;
                    const std::string shown = parameterText(*w, k);
                    const auto r = setParameter(*w, k, shown);
                    ASSERT_TRUE(r) << t.name << "[" << o << "][" << i << "]." << f.name << "=" << shown << ": "
                                   << r.error();
                    // This fails only for a refusal, a result not stored that carries a message; a
                    // clamping warning on a stored value passes.
                    EXPECT_TRUE(r->stored || !r->message) << t.name << "." << f.name << "=" << shown;
                    ++checked;
                }
    EXPECT_TRUE(WorkDiff(before, *w).empty());
    // More than 500 settable values must be checked, so the loop cannot pass by skipping
    // everything.
    EXPECT_GT(checked, 500);
}
