/*
 * Checks the byte layout behind Work. It verifies that a new Work starts with the expected values,
 * that each record setter writes exactly the bytes the schema from workSchema() describes, and
 * that the reset routines give blocks back a new work's image. The helpers view a Work as blocks
 * numbered from 1 through workBlocks, copy a block's bytes so images from before and after a write
 * can be compared, and look up table and field descriptors by name. Most tests are table driven:
 * each case pairs a label printed on failure with a lambda that reads or writes one field, and
 * each case builds its own Work, so earlier writes cannot mask later ones.
 */
#include "model/Schema.h"
#include "model/Work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace px3;

namespace {

// Each call builds an independent Work, so a case that writes bytes never changes what another
// case sees.
std::unique_ptr<Work> newWork() { return std::make_unique<Work>(); }

// Block numbers are 1-based and the range is inclusive, so fillBlocks(w, 1, BlockCount, v)
// overwrites every block.
void fillBlocks(Work &w, int first, int last, Byte value)
{
    auto blocks = workBlocks(w);
    // Index b - 1 turns the 1-based block number into the position in the span list.
    for (int b = first; b <= last; ++b)
        std::ranges::fill(blocks[b - 1], value);
}

// Returns a copy rather than the span, so the result stays a snapshot that later writes to the
// Work cannot change.
std::vector<Byte> blockBytes(const Work &w, int block)
{
    const auto span = workBlocks(w)[block - 1];
    return {span.begin(), span.end()};
}

// Linear search over the schema by table name; a miss gives nullptr, which the callers turn into
// an assertion failure instead of dereferencing it.
const TableDesc *findTable(std::string_view name)
{
    for (const TableDesc &t : workSchema())
        if (t.name == name)
            return &t;
    return nullptr;
}

// Same search over one table's fields; returns nullptr when the table has no field of that name.
const FieldDesc *findField(const TableDesc &t, std::string_view name)
{
    for (const FieldDesc &f : t.fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

// Bytes a field occupies inside its record: the schema test uses this width to check bounds and
// overlap, and the layout test uses it to size the patch.
std::uint32_t fieldWidth(const FieldDesc &f)
{
    switch (f.type) {
    case FieldType::I32: return 4;
    case FieldType::U8: return 1;
    // A text field stores a length byte before its characters, so capacity 16 takes 17 bytes.
    case FieldType::Text: return f.capacity + 1;
    }
    return 0;
}

// Values the layout test writes: each byte distinct so a shifted write shows.
constexpr std::int32_t I = 0x11223344;
// The layout test writes this single byte for U8 fields.
constexpr Byte U = 0x5A;
// Two characters, so a text field gets length byte 2 followed by 'A' and 'B'.
constexpr std::string_view S = "AB";

// Built from two adjacent literals so the hex escape ends before the following letters instead of
// absorbing them.
const std::string Sifre = "\xDE"
                          "ifre"; // "Şifre" in code page 1254

} // namespace

// Reads a fresh Work through its public accessors and compares each value with the expected
// default; the label in each case names the field in the failure message.
TEST(TablesTest, NewWorkHasDocumentedDefaults)
{
    struct IntCase
    {
        const char *what;
        // Widened to int64 so accessors of every integer width can share one case type.
        std::function<std::int64_t(const Work &)> get;
        std::int64_t expected;
    };
    // Record indexes are 0-based, so "timer 32" reads timers[31]; state machines and run-time
    // screens take their own numbers as written, and run-time screens start at 0 with the welcome
    // screen.
    const IntCase ints[] = {
        {"LineCount", [](const Work &w) { return w.LineCount; }, 256},
        {"LanguageFlag", [](const Work &w) { return w.LanguageFlag; }, 1},
        {"CommPort", [](const Work &w) { return w.CommPort; }, 1},
        {"CommSpeed", [](const Work &w) { return w.CommSpeed; }, 1},
        {"DaylightSavingMode", [](const Work &w) { return w.DaylightSavingMode; }, 1},
        {"TimeZoneIndex", [](const Work &w) { return w.TimeZoneIndex; }, 2},
        {"timer 32 Unit", [](const Work &w) { return w.timers[31].Unit(); }, 1},
        {"timer 32 tA", [](const Work &w) { return w.timers[31].tA(); }, 10},
        {"timer 1 tAMax", [](const Work &w) { return w.timers[0].tAMax(); }, 9999},
        {"timer 1 tBMax", [](const Work &w) { return w.timers[0].tBMax(); }, 9999},
        {"counter 32 Preset", [](const Work &w) { return w.counters[31].Preset(); }, 10},
        {"counter 1 MaxSet", [](const Work &w) { return w.counters[0].MaxSet(); }, 65535},
        {"fast counter 2 Preset", [](const Work &w) { return w.fastCounters[1].Preset(); }, 15},
        {"counter comparator 32 ParamBNo", [](const Work &w) { return w.counterComparators[31].ParamBNo(); }, 1},
        {"counter comparator 1 Preset", [](const Work &w) { return w.counterComparators[0].Preset(); }, 10},
        {"counter comparator 1 MaxSet", [](const Work &w) { return w.counterComparators[0].MaxSet(); }, 65535},
        {"analog comparator 16 AnCmpHysNo", [](const Work &w) { return w.analogComparators[15].AnCmpHysNo(); }, 1},
        {"analog comparator 1 Preset", [](const Work &w) { return w.analogComparators[0].Preset(); }, 100},
        {"analog comparator 1 PresetMaxSet", [](const Work &w) { return w.analogComparators[0].PresetMaxSet(); },
         1000},
        {"analog comparator 1 Hysteresis", [](const Work &w) { return w.analogComparators[0].Hysteresis(); }, 10},
        {"analog comparator 1 HysteresisMinSet",
         [](const Work &w) { return w.analogComparators[0].HysteresisMinSet(); }, 1},
        {"analog comparator 1 HysteresisMaxSet",
         [](const Work &w) { return w.analogComparators[0].HysteresisMaxSet(); }, 250},
        {"analog input 4 Reading10V", [](const Work &w) { return w.analogInputs[3].Reading10V(); }, 1000},
        {"analog input 4 Samples", [](const Work &w) { return w.analogInputs[3].Samples(); }, 3},
        {"state A1 C1Next", [](const Work &w) { return w.stateMachines.state(MachineA, 1).C1Next(); }, 2},
        {"state B47 C2Next", [](const Work &w) { return w.stateMachines.state(MachineB, 47).C2Next(); }, 48},
        {"state B48 C1Next", [](const Work &w) { return w.stateMachines.state(MachineB, 48).C1Next(); }, 1},
        {"state B48 C2Next", [](const Work &w) { return w.stateMachines.state(MachineB, 48).C2Next(); }, 1},
        {"state A10 tSet", [](const Work &w) { return w.stateMachines.state(MachineA, 10).tSet(); }, 10},
        {"state A10 Unit", [](const Work &w) { return w.stateMachines.state(MachineA, 10).Unit(); }, 1},
        {"state B10 tMax", [](const Work &w) { return w.stateMachines.state(MachineB, 10).tMax(); }, 9999},
        {"screen 5 sub 1 Active", [](const Work &w) { return w.runTimeScreens[5][0].Active(); }, 1},
        {"screen 5 sub 2 Active", [](const Work &w) { return w.runTimeScreens[5][1].Active(); }, 0},
        {"screen 32 sub 4 Column", [](const Work &w) { return w.runTimeScreens[32][3].Column(); }, 12},
        {"screen 32 sub 4 Row", [](const Work &w) { return w.runTimeScreens[32][3].Row(); }, 1},
        {"screen 0 sub 3 Duration", [](const Work &w) { return w.runTimeScreens[0][2].Duration(); }, 3},
        {"screen 0 sub 3 BackLight", [](const Work &w) { return w.runTimeScreens[0][2].BackLight(); }, 1},
        {"screen 9 sub 2 ParameterNo", [](const Work &w) { return w.runTimeScreens[9][1].ParameterNo(); }, 1},
        {"screen 9 sub 4 NumberOfLoops", [](const Work &w) { return w.runTimeScreens[9][3].NumberOfLoops(); }, 10},
        {"FlashOnTime", [](const Work &w) { return w.screenSettings.FlashOnTime(); }, 5},
        {"FlashOffTime", [](const Work &w) { return w.screenSettings.FlashOffTime(); }, 5},
        {"IOScreenBackLight", [](const Work &w) { return w.screenSettings.IOScreenBackLight(); }, 1},
        {"menu L3 line 32 EndMark", [](const Work &w) { return w.menuLines[2][31].EndMark(); }, 1},
        {"menu L1 line 1 Column", [](const Work &w) { return w.menuLines[0][0].Column(); }, 6},
        {"menu L1 line 1 Row", [](const Work &w) { return w.menuLines[0][0].Row(); }, 2},
        {"menu L2 line 7 ParameterNo", [](const Work &w) { return w.menuLines[1][6].ParameterNo(); }, 1},
        {"menu password L1 active", [](const Work &w) { return w.menuPasswords[0].PasswordActive(); }, 0},
        {"menu password L2 active", [](const Work &w) { return w.menuPasswords[1].PasswordActive(); }, 0},
        {"menu password L3 active", [](const Work &w) { return w.menuPasswords[2].PasswordActive(); }, 1},
        {"menu password L3 Column", [](const Work &w) { return w.menuPasswords[2].Column(); }, 7},
        {"menu password L3 Row", [](const Work &w) { return w.menuPasswords[2].Row(); }, 2},
        {"SET entry 32 Parameter", [](const Work &w) { return w.setMenuEntries[31].Parameter(); }, -1},
        {"SET note 8 Parameter", [](const Work &w) { return w.setMenuNotes[7].Parameter(); }, -1},
    };
    // One Work serves all read-only cases, since nothing in this test writes to it.
    const auto w = newWork();
    for (const IntCase &c : ints)
        EXPECT_EQ(c.get(*w), c.expected) << c.what;

    struct TextCase
    {
        const char *what;
        std::function<std::string(const Work &)> get;
        std::string expected;
    };
    const TextCase texts[] = {
        {"screen 7 line 1", [](const Work &w) { return w.runTimeScreens[7][0].Line1(); }, "7. Ekran"},
        {"screen 32 line 2", [](const Work &w) { return w.runTimeScreens[32][0].Line2(); }, "32. Screen"},
        {"screen 7 sub 2 line 1", [](const Work &w) { return w.runTimeScreens[7][1].Line1(); }, ""},
        {"welcome line 1", [](const Work &w) { return w.runTimeScreens[0][0].Line1(); }, "  PX3 - Ladder"},
        {"menu L2 line 5 line 1", [](const Work &w) { return w.menuLines[1][4].Line1(); }, "  Parameter 5"},
        {"menu L3 line 32 line 1", [](const Work &w) { return w.menuLines[2][31].Line1(); }, "  Parameter 32"},
        {"menu L2 line 5 line 2", [](const Work &w) { return w.menuLines[1][4].Line2(); }, "L2"},
        {"menu password L2 line 1", [](const Work &w) { return w.menuPasswords[1].Line1(); }, Sifre + " / Password"},
        {"menu password L2 line 2", [](const Work &w) { return w.menuPasswords[1].Line2(); }, "L2:"},
        {"menu password L3 password", [](const Work &w) { return w.menuPasswords[2].Password(); }, "7596"},
        {"SET entry 32 text A", [](const Work &w) { return w.setMenuEntries[31].TextA(); }, "Parametre 32"},
        {"SET entry 1 text B", [](const Work &w) { return w.setMenuEntries[0].TextB(); }, "Parameter 1"},
        {"SET note 3 text A", [](const Work &w) { return w.setMenuNotes[2].TextA(); }, "Bilgi Notu:3"},
        {"SET note 3 text B", [](const Work &w) { return w.setMenuNotes[2].TextB(); }, "Info Note: 3"},
        {"SET password 1", [](const Work &w) { return w.setMenuPassword1.value(); }, "7596"},
        {"SET password 2", [](const Work &w) { return w.setMenuPassword2.value(); }, "7596"},
        {"SET line A", [](const Work &w) { return w.setMenuLineA.value(); }, "     " + Sifre + ":"},
        {"SET line B", [](const Work &w) { return w.setMenuLineB.value(); }, "    Password:"},
        {"password flag 1", [](const Work &w) { return w.passwordFlags[0].Password(); }, "5B2E"},
        {"password flag 2", [](const Work &w) { return w.passwordFlags[1].Password(); }, "8D41"},
        {"password flag 3", [](const Work &w) { return w.passwordFlags[2].Password(); }, "2C97"},
        {"password flag 4", [](const Work &w) { return w.passwordFlags[3].Password(); }, "E61A"},
    };
    for (const TextCase &c : texts)
        EXPECT_EQ(c.get(*w), c.expected) << c.what;
    // Checks only the length of the welcome screen's second line, not its characters.
    EXPECT_EQ(w->runTimeScreens[0][0].Line2().size(), 15u);
    EXPECT_EQ(w->setMenuCodeFlag, 0);
}

// The tables whose new-work value is nothing but zero bytes.
TEST(TablesTest, NewWorkZeroTablesAreAllZero)
{
    // Every byte of each listed block must be zero, padding included, which an all_of over a copy
    // of the block shows.
    const auto w = newWork();
    // Blocks 6 to 9 hold the ladder diagram, which the schema test keeps outside the schema; the
    // other numbers are tables that have no nonzero default.
    for (int block : {6, 7, 8, 9, 12, 13, 14, 17, 27, 30, 32, 34, 37, 38}) {
        const auto bytes = blockBytes(*w, block);
        EXPECT_TRUE(std::ranges::all_of(bytes, [](Byte b) { return b == 0; })) << "block " << block;
    }
    // Padding and the bytes behind short texts are zero too.
    EXPECT_EQ(w->timers[0].u8(107), 0);
    // In a 56-byte password record, line2 starts at 17 and takes 17 bytes, so byte 34 is the first
    // one after it.
    EXPECT_EQ(w->menuPasswords[0].u8(34), 0);
    EXPECT_EQ(w->menuLines[0][0].u8(1 + 14), 0); // behind "  Parameter 1"
}

// Each setter writes exactly its bytes at the stored offset, and the schema
// names the same place.
TEST(TablesTest, SettersWriteAtStoredOffsetsAndSchemaAgrees)
{
    // One case per field: where the schema should place it (table, field, flat record index) and
    // where the test expects its bytes in the block.
    struct Case
    {
        const char *table;
        const char *field;
        // The outer index times the inner count plus the inner index; for example
        // runTimeScreens[1][1] is record 1 * 4 + 1 = 5, with four sub screens per screen.
        int record; // flat index within the table
        int block;
        // Byte position in the block, counted from the block's start, not from the record's start.
        std::size_t blockOffset;
        FieldType type;
        std::function<void(Work &)> write;
    };
    using FT = FieldType;
    // Each expected offset is written as record times record size plus field offset, plus any
    // table start. For example stateMachineBStates begins at 7304 = 8 + 48 * 152, after the eight
    // retentive bytes and the 48 A states. menuLines[1][0] is record 32 of 100-byte records, so
    // its line2 lands at 3200 + 18.
    const Case cases[] = {
        {"timers", "tB", 1, 10, 108 + 16, FT::I32, [](Work &w) { w.timer(2).setTB(I); }},
        {"timers", "tAMin", 0, 10, 20, FT::I32, [](Work &w) { w.timer(1).setTAMin(I); }},
        {"timers", "ladderComment", 0, 10, 40, FT::Text, [](Work &w) { w.timer(1).setLadderComment(S); }},
        {"timers", "comment", 31, 10, 31 * 108 + 61, FT::Text, [](Work &w) { w.timer(32).setComment(S); }},
        {"counters", "maxSet", 31, 11, 31 * 92 + 16, FT::I32, [](Work &w) { w.counter(32).setMaxSet(I); }},
        {"counters", "ladderCommentShown", 0, 11, 20, FT::I32, [](Work &w) { w.counter(1).setLadderCommentShown(I); }},
        {"counters", "comment", 0, 11, 45, FT::Text, [](Work &w) { w.counter(1).setComment(S); }},
        {"discreteInputs", "ftOff", 27, 12, 27 * 76 + 5, FT::U8, [](Work &w) { w.discreteInputs[27].setFtOFF(U); }},
        {"discreteInputs", "ladderComment", 0, 12, 6, FT::Text,
         [](Work &w) { w.discreteInputs[0].setLadderComment(S); }},
        {"discreteOutputs", "comment", 19, 13, 19 * 72 + 25, FT::Text,
         [](Work &w) { w.discreteOutputs[19].setComment(S); }},
        {"auxiliaries", "retentive", 47, 14, 47 * 76, FT::I32, [](Work &w) { w.auxiliaries[47].setRetentive(I); }},
        {"auxiliaries", "comment", 0, 14, 29, FT::Text, [](Work &w) { w.auxiliaries[0].setComment(S); }},
        {"setMenuEntries", "textB", 0, 15, 25, FT::Text, [](Work &w) { w.setMenuEntries[0].setTextB(S); }},
        {"setMenuEntries", "comment", 31, 15, 31 * 88 + 42, FT::Text,
         [](Work &w) { w.setMenuEntries[31].setComment(S); }},
        {"setMenuNotes", "duration", 7, 16, 7 * 88 + 4, FT::I32, [](Work &w) { w.setMenuNotes[7].setDuration(I); }},
        {"setMenuCodeFlag", "value", 0, 17, 0, FT::U8, [](Work &w) { w.setMenuCodeFlag = U; }},
        {"setMenuPassword2", "value", 0, 19, 0, FT::Text, [](Work &w) { w.setMenuPassword2.setValue(S); }},
        {"setMenuLineB", "value", 0, 21, 0, FT::Text, [](Work &w) { w.setMenuLineB.setValue(S); }},
        {"runTimeScreens", "comment", 32 * 4 + 3, 22, 131 * 140 + 93, FT::Text,
         [](Work &w) { w.runTimeScreens[32][3].setComment(S); }},
        {"runTimeScreens", "numberOfLoops", 0, 22, 64, FT::I32,
         [](Work &w) { w.runTimeScreens[0][0].setNumberOfLoops(I); }},
        {"runTimeScreens", "line2", 5, 22, 5 * 140 + 21, FT::Text, [](Work &w) { w.runTimeScreens[1][1].setLine2(S); }},
        {"screenSettings", "ioScreenBackLight", 0, 23, 8, FT::I32,
         [](Work &w) { w.screenSettings.setIOScreenBackLight(I); }},
        {"menuLines", "parameterNo", 95, 24, 95 * 100 + 48, FT::I32,
         [](Work &w) { w.menuLines[2][31].setParameterNo(I); }},
        {"menuLines", "endMark", 1, 24, 100, FT::U8, [](Work &w) { w.menuLines[0][1].setEndMark(U); }},
        {"menuLines", "line2", 32, 24, 3200 + 18, FT::Text, [](Work &w) { w.menuLines[1][0].setLine2(S); }},
        {"menuPasswords", "password", 2, 25, 2 * 56 + 48, FT::Text, [](Work &w) { w.menuPasswords[2].setPassword(S); }},
        {"menuPasswords", "line2", 0, 25, 17, FT::Text, [](Work &w) { w.menuPasswords[0].setLine2(S); }},
        {"stateMachineRetentive", "retentiveB", 0, 26, 4, FT::I32,
         [](Work &w) { w.stateMachines.setRetentive(MachineB, I); }},
        {"stateMachineAStates", "q16", 0, 26, 8 + 84, FT::I32,
         [](Work &w) { w.stateMachines.state(MachineA, 1).setQ(16, I); }},
        {"stateMachineAStates", "tMax", 1, 26, 8 + 152 + 100, FT::I32,
         [](Work &w) { w.stateMachines.state(MachineA, 2).setTMax(I); }},
        {"stateMachineBStates", "c2Next", 0, 26, 7304 + 20, FT::I32,
         [](Work &w) { w.stateMachines.state(MachineB, 1).setC2Next(I); }},
        {"stateMachineBStates", "comment", 47, 26, 7304 + 47 * 152 + 104, FT::Text,
         [](Work &w) { w.stateMachines.state(MachineB, 48).setComment(S); }},
        {"stateMachineAInputsShown", "ladderCommentShown", 19, 26, 14600 + 19 * 4, FT::I32,
         [](Work &w) { w.stateMachines.inputs(MachineA).setLadderCommentShown(20, I); }},
        {"stateMachineAInputsComment", "comment", 0, 26, 15100, FT::Text,
         [](Work &w) { w.stateMachines.inputs(MachineA).setComment(1, S); }},
        {"stateMachineAOutputsLadderComment", "ladderComment", 0, 26, 16084, FT::Text,
         [](Work &w) { w.stateMachines.outputs(MachineA).setLadderComment(1, S); }},
        {"stateMachineBInputsLadderComment", "ladderComment", 19, 26, 17236 + 19 * 21, FT::Text,
         [](Work &w) { w.stateMachines.inputs(MachineB).setLadderComment(20, S); }},
        {"stateMachineBOutputsShown", "ladderCommentShown", 0, 26, 18576, FT::I32,
         [](Work &w) { w.stateMachines.outputs(MachineB).setLadderCommentShown(1, I); }},
        {"stateMachineBOutputsComment", "comment", 15, 26, 18976 + 15 * 46, FT::Text,
         [](Work &w) { w.stateMachines.outputs(MachineB).setComment(16, S); }},
        {"keys", "ftOn", 2, 27, 2 * 76 + 4, FT::U8, [](Work &w) { w.keys[2].setFtON(U); }},
        {"counterComparators", "offset", 0, 28, 8, FT::I32, [](Work &w) { w.counterComparators[0].setOffset(I); }},
        {"counterComparators", "presetComment", 31, 28, 31 * 156 + 107, FT::Text,
         [](Work &w) { w.counterComparators[31].setPresetComment(S); }},
        {"fastCounters", "preset", 1, 29, 76, FT::I32, [](Work &w) { w.fastCounters[1].setPreset(I); }},
        {"fastCounters", "comment", 0, 29, 29, FT::Text, [](Work &w) { w.fastCounters[0].setComment(S); }},
        {"systemFlags", "comment", 15, 30, 15 * 72 + 25, FT::Text, [](Work &w) { w.systemFlags[15].setComment(S); }},
        {"analogInputs", "lcdFormat", 3, 31, 3 * 64 + 12, FT::I32, [](Work &w) { w.analogInputs[3].setLcdFormat(I); }},
        {"analogInputs", "comment", 0, 31, 16, FT::Text, [](Work &w) { w.analogInputs[0].setComment(S); }},
        {"timerTicks", "ladderComment", 1, 32, 72 + 4, FT::Text, [](Work &w) { w.timerTicks[1].setLadderComment(S); }},
        {"analogComparators", "ftOff", 0, 33, 28, FT::I32, [](Work &w) { w.analogComparators[0].setFtOFF(I); }},
        {"analogComparators", "comment", 0, 33, 57, FT::Text, [](Work &w) { w.analogComparators[0].setComment(S); }},
        {"analogComparators", "presetLcdFormat", 0, 33, 116, FT::I32,
         [](Work &w) { w.analogComparators[0].setPresetLcdFormat(I); }},
        {"analogComparators", "hysteresisComment", 15, 33, 15 * 232 + 184, FT::Text,
         [](Work &w) { w.analogComparators[15].setHysteresisComment(S); }},
        {"configurationFlags", "value", 3, 34, 3 * 76, FT::I32, [](Work &w) { w.configurationFlags[3].setValue(I); }},
        {"passwordFlags", "password", 0, 35, 0, FT::Text, [](Work &w) { w.passwordFlags[0].setPassword(S); }},
        {"passwordFlags", "ladderCommentShown", 3, 35, 3 * 80 + 8, FT::I32,
         [](Work &w) { w.passwordFlags[3].setLadderCommentShown(I); }},
        {"commSpeed", "value", 0, 36, 0, FT::I32, [](Work &w) { w.CommSpeed = I; }},
        {"weeklyAlarms", "sunday", 31, 37, 31 * 124 + 44, FT::I32, [](Work &w) { w.weeklyAlarms[7][3].setDays(7, I); }},
        {"weeklyAlarms", "comment", 0, 37, 48, FT::Text, [](Work &w) { w.weeklyAlarms[0][0].setComment(S); }},
        {"weeklyAlarms", "ladderComment", 0, 37, 100, FT::Text,
         [](Work &w) { w.weeklyAlarms[0][0].setLadderComment(S); }},
        {"yearlyAlarms", "offYear", 31, 38, 31 * 104 + 24, FT::I32,
         [](Work &w) { w.yearlyAlarms[7][3].setOffYear(I); }},
        {"yearlyAlarms", "ladderCommentShown", 4, 38, 4 * 104 + 76, FT::I32,
         [](Work &w) { w.yearlyAlarms[1][0].setLadderCommentShown(I); }},
        {"timeZoneIndex", "value", 0, 40, 0, FT::I32, [](Work &w) { w.TimeZoneIndex = I; }},
    };

    // The cases run in one loop, so SCOPED_TRACE prefixes every failure with table.field to show
    // which case broke.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const TableDesc *t = findTable(c.table);
        // An ASSERT ends the whole test, so a missing table or field stops the remaining cases as
        // well.
        ASSERT_NE(t, nullptr);
        const FieldDesc *f = findField(*t, c.field);
        ASSERT_NE(f, nullptr);

        // A fresh Work per case keeps one case's write out of the next case's expected image.
        const auto w = newWork();
        // The expected image starts as the untouched block, and only the field's bytes are
        // overwritten; a write that spills over or lands shifted then makes the block comparison
        // fail.
        std::vector<Byte> expected = blockBytes(*w, c.block);
        std::vector<Byte> patch;
        switch (c.type) {
        case FT::I32: patch = {0x44, 0x33, 0x22, 0x11}; break;
        case FT::U8: patch = {U}; break;
        case FT::Text: // the rest of the field zero-filled
            // Length byte 2, then the characters, then zeros up to 1 + capacity, the full width
            // from fieldWidth; this requires the setter to clear the field's tail, not just write
            // the prefix.
            patch = {2, 'A', 'B'};
            patch.resize(1 + f->capacity, 0);
            break;
        }
        // Keeps the copy below inside the vector when a case names an offset too close to the
        // block's end.
        ASSERT_LE(c.blockOffset + patch.size(), expected.size());
        std::ranges::copy(patch, expected.begin() + static_cast<std::ptrdiff_t>(c.blockOffset));
        // The write runs after the expected image is built, so the snapshot taken by blockBytes
        // holds the defaults.
        c.write(*w);
        EXPECT_EQ(blockBytes(*w, c.block), expected);

        // The second half of each case checks the schema's placement against the same numbers the
        // setter was just proven to use.
        EXPECT_EQ(t->block, c.block);
        EXPECT_EQ(f->type, c.type);
        // For counters.maxSet of record 31, the table offset plus 31 times the record size plus
        // the field offset must equal 31 * 92 + 16.
        EXPECT_EQ(t->offset + static_cast<std::size_t>(c.record) * t->recordSize + f->offset, c.blockOffset);
    }
}

// Checks the schema's declared text capacity for a sample of fields, each of which must also be
// typed Text.
TEST(TablesTest, TextCapacitiesMatchTheStoredFields)
{
    struct Case
    {
        const char *table;
        const char *field;
        std::uint32_t capacity;
    };
    const Case cases[] = {
        {"timers", "ladderComment", 20},     {"timers", "comment", 45},          {"setMenuEntries", "textA", 16},
        {"setMenuNotes", "comment", 45},     {"setMenuPassword1", "value", 4},   {"setMenuLineA", "value", 16},
        {"runTimeScreens", "line1", 16},     {"menuPasswords", "password", 4},   {"passwordFlags", "password", 4},
        {"stateMachineAInputsLadderComment", "ladderComment", 20},
    };
    // Uses the streamed table and field names rather than SCOPED_TRACE to label failures.
    for (const Case &c : cases) {
        const TableDesc *t = findTable(c.table);
        ASSERT_NE(t, nullptr) << c.table;
        const FieldDesc *f = findField(*t, c.field);
        ASSERT_NE(f, nullptr) << c.table << "." << c.field;
        EXPECT_EQ(f->type, FieldType::Text) << c.table << "." << c.field;
        EXPECT_EQ(f->capacity, c.capacity) << c.table << "." << c.field;
    }
}

// The SET menu comment (capacity 45 at 42) fills the record up to byte 87;
// a later, shorter comment clears what the longer one left behind.
TEST(TablesTest, SetMenuCommentReachesLastByte)
{
    // The SET menu comment is the last field of its 88-byte record: length byte at 42 and
    // characters at 43 to 87, so 42 + 1 + 45 = 88 ends exactly at the record's end.
    const auto w = newWork();
    const std::string full(45, 'x');
    // Snapshot of block 15 taken before any write, so entry 2 can be compared with its default
    // bytes.
    const std::vector<Byte> nextEntry = blockBytes(*w, 15);

    // The 53-character input must be cut to the 45-character capacity; the length byte then reads
    // 45 and the last character sits at byte 87.
    w->setMenuEntries[0].setComment(full + "overflow");
    // Also fills a SET note's comment, whose 88-byte records put the comment's last byte at 87 as
    // well.
    w->setMenuNotes[7].setComment(full);
    EXPECT_EQ(w->setMenuEntries[0].Comment(), full);
    EXPECT_EQ(w->setMenuEntries[0].u8(42), 45);
    EXPECT_EQ(w->setMenuEntries[0].u8(87), 'x');
    EXPECT_EQ(w->setMenuNotes[7].u8(87), 'x');
    // Nothing spilled into entry 2.
    EXPECT_TRUE(std::ranges::equal(w->setMenuEntries[1].bytes(), std::span(nextEntry).subspan(88, 88)));

    // With "short" the characters end at byte 47, so bytes 48 to 87 must have been zeroed, not
    // left holding the earlier x's.
    w->setMenuEntries[0].setComment("short");
    EXPECT_EQ(w->setMenuEntries[0].Comment(), "short");
    EXPECT_EQ(w->setMenuEntries[0].u8(48), 0);
    EXPECT_EQ(w->setMenuEntries[0].u8(87), 0);

    // reset(1) must also clear the comment field, down to its last byte.
    w->setMenuEntries[0].reset(1);
    EXPECT_EQ(w->setMenuEntries[0].u8(87), 0);
    EXPECT_EQ(w->setMenuEntries[0].Comment(), "");
}

// Dirties every block with 0xAB, including padding and the ladder diagram, so any byte
// Initialize_All leaves alone shows up against a fresh Work.
TEST(TablesTest, InitializeAllRestoresEveryTableOfADirtyWork)
{
    const auto fresh = newWork();
    const auto w = newWork();
    fillBlocks(*w, 1, BlockCount, 0xAB);
    w->Initialize_All();

    // The version code is kept; every other block is exactly a new work's.
    EXPECT_EQ(blockBytes(*w, 1), std::vector<Byte>(4, 0xAB));
    for (int b = 2; b <= BlockCount; ++b)
        EXPECT_EQ(blockBytes(*w, b), blockBytes(*fresh, b)) << "block " << b;
}

// Opening a version 514 file keeps blocks 1..33 as read and gives 34..40
// their new-work values.
TEST(TablesTest, ResetVer23BlocksTouchesOnlyBlocks34To40)
{
    // Same 0xAB fill as the previous test, so a block reset by mistake shows up as bytes other
    // than 0xAB.
    const auto fresh = newWork();
    const auto w = newWork();
    fillBlocks(*w, 1, BlockCount, 0xAB);
    w->resetVer23Blocks();
    // Blocks up to 33 must keep the fill byte in every position.
    for (int b = 1; b <= 33; ++b) {
        const auto bytes = blockBytes(*w, b);
        EXPECT_TRUE(std::ranges::all_of(bytes, [](Byte x) { return x == 0xAB; })) << "block " << b;
    }
    // Blocks 34 up to BlockCount must equal a new work's blocks.
    for (int b = 34; b <= BlockCount; ++b)
        EXPECT_EQ(blockBytes(*w, b), blockBytes(*fresh, b)) << "block " << b;
}

// Walks every schema table, checking unique names, valid block numbers, sizes within the block and
// non-overlapping fields. It then checks that each block's tables add up to its exact size without
// gap or overlap.
TEST(TablesTest, SchemaCoversEveryBlockButTheDiagramWithinBounds)
{
    const auto w = newWork();
    const auto blocks = workBlocks(*w);
    std::set<std::string_view> tableNames;
    // Indexed by block number, so slot 0 is left unused.
    std::vector<std::size_t> covered(BlockCount + 1, 0);
    // Extents of the tables of each block, to prove they neither overlap nor leave gaps.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> extents(BlockCount + 1);

    for (const TableDesc &t : workSchema()) {
        SCOPED_TRACE(std::string(t.name));
        // set::insert returns false in .second when the name is already present.
        EXPECT_TRUE(tableNames.insert(t.name).second) << "duplicate table name";
        ASSERT_TRUE(t.block >= 1 && t.block <= BlockCount);
        // Blocks 6 to 9 hold the ladder diagram, which no table may describe.
        EXPECT_FALSE(t.block >= 6 && t.block <= 9) << "the ladder diagram is not in the schema";
        ASSERT_GE(t.outer, 1);
        ASSERT_GE(t.inner, 1);
        ASSERT_FALSE(t.fields.empty());
        // A table holds outer times inner records; for example 8 weekly alarm groups of 4 records
        // each make 32 records.
        const std::size_t size = std::size_t(t.outer) * std::size_t(t.inner) * t.recordSize;
        EXPECT_LE(t.offset + size, blocks[t.block - 1].size());
        covered[t.block] += size;
        extents[t.block].push_back({t.offset, t.offset + size});

        std::set<std::string_view> fieldNames;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
        // Field names must be unique, nonempty and begin with a lowercase letter; text fields need
        // a capacity above zero, and each field must fit inside its record.
        for (const FieldDesc &f : t.fields) {
            EXPECT_TRUE(fieldNames.insert(f.name).second) << "duplicate field " << f.name;
            EXPECT_FALSE(f.name.empty());
            EXPECT_TRUE(f.name[0] >= 'a' && f.name[0] <= 'z') << f.name << " is not lowerCamelCase";
            if (f.type == FieldType::Text) {
                EXPECT_GT(f.capacity, 0u) << f.name;
            }
            EXPECT_LE(f.offset + fieldWidth(f), t.recordSize) << f.name;
            spans.push_back({f.offset, f.offset + fieldWidth(f)});
        }
        // Once sorted by start, each field must end at or before the start of the next; gaps are
        // allowed because records contain padding.
        std::ranges::sort(spans);
        for (std::size_t i = 1; i < spans.size(); ++i)
            EXPECT_LE(spans[i - 1].second, spans[i].first) << "overlapping fields";
    }

    // Blocks 6 to 9 must have no table at all; every other block is checked for exact coverage.
    for (int b = 1; b <= BlockCount; ++b) {
        if (b >= 6 && b <= 9) {
            EXPECT_EQ(covered[b], 0u);
            continue;
        }
        // The records of a block's tables tile it exactly.
        EXPECT_EQ(covered[b], blocks[b - 1].size()) << "block " << b;
        auto &e = extents[b];
        std::ranges::sort(e);
        for (std::size_t i = 1; i < e.size(); ++i)
            EXPECT_EQ(e[i - 1].second, e[i].first) << "block " << b;
    }
}

// A record's reset takes its own number and derives some defaults from it, and it must also clear
// every byte, including those past its fields.
TEST(TablesTest, RecordResetsDependOnTheirNumber)
{
    StateRecord state;
    // Filling with 0xAB first makes any byte that reset skips stay nonzero.
    state.raw.fill(0xAB);
    state.reset(10);
    // State 10 gets 11 as its next state, matching the defaults seen on a fresh Work where A1
    // links to 2 and B47 to 48.
    EXPECT_EQ(state.C1Next(), 11);
    EXPECT_EQ(state.C1Condition(), 0);
    EXPECT_EQ(state.Q(16), 0);
    // Byte 150 of the 152-byte state record lies past the fields read above, so it checks that
    // reset cleared the whole record.
    EXPECT_EQ(state.u8(150), 0);

    SubScreenRecord sub;
    sub.raw.fill(0xAB);
    // Sub screen 2 starts inactive, as in the fresh-Work default for screen 5 sub 2.
    sub.reset(7, 2);
    EXPECT_EQ(sub.Active(), 0);
    EXPECT_EQ(sub.Line1(), "");
    // Line1's length byte sits at offset 4, so byte 5 is the first character position and must be
    // zero.
    EXPECT_EQ(sub.u8(4 + 1), 0); // no stale bytes behind the empty text

    PasswordFlagRecord flag;
    flag.reset(3);
    // reset(3) gives the same password as passwordFlags[2] in a fresh Work.
    EXPECT_EQ(flag.Password(), "2C97");
}

// A number out of range is a programming error: it is clamped into the table
// rather than writing elsewhere.
TEST(TablesTest, OutOfRangeNumbersStayInsideTheirTable)
{
    // Each call below passes a number one past either end of its range and expects it to land on
    // the nearest valid record.
    const auto w = newWork();
    const auto before = blockBytes(*w, 26);
    // B49 lies past the last state, so the write lands on B48.
    w->stateMachines.state(MachineB, 49).setTSet(77);
    EXPECT_EQ(w->stateMachines.state(MachineB, 48).tSet(), 77);
    // Q17 maps to Q16, and output 0 below maps to output 1.
    w->stateMachines.state(MachineA, 1).setQ(17, 2);
    EXPECT_EQ(w->stateMachines.state(MachineA, 1).Q(16), 2);
    w->stateMachines.outputs(MachineA).setLadderCommentShown(0, 1);
    EXPECT_EQ(w->stateMachines.outputs(MachineA).LadderCommentShown(1), 1);
    // Day 8 maps to day 7; weekly alarms live in block 37, so this write does not count among the
    // block 26 changes.
    w->weeklyAlarms[0][0].setDays(8, 1);
    EXPECT_EQ(w->weeklyAlarms[0][0].Days(7), 1);

    // Counting differing bytes in block 26 proves that the three clamped writes each changed one
    // byte and nothing else.
    std::size_t changed = 0;
    const auto after = blockBytes(*w, 26);
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i];
    EXPECT_EQ(changed, 3u); // t.SET 10 -> 77, Q16 0 -> 2, output LC 0 -> 1: one low byte each
}

// Every kind of text setter, from a full field to a shorter text: the length
// byte, the characters and nothing but zeros behind them.
TEST(Tables, TextSettersZeroFillTheRestOfTheirField)
{
    // Each entry pairs a text setter with a pointer to the raw bytes of that field, so the test
    // can inspect the length byte and tail directly.
    struct Field
    {
        const char *name;
        std::size_t capacity;
        std::function<void(Work &, std::string_view)> set;
        // Offsets come from the record types' own constants, so this test follows any change to
        // those offsets.
        std::function<const Byte *(const Work &)> bytes; // the length byte, then the characters
    };
    const Field fields[] = {
        {"line comment", LineCommentCapacity, [](Work &w, std::string_view s) { w.ladder.comment(7).setText(s); },
         [](const Work &w) { return w.ladder.comment(7).raw.data(); }},
        {"timer comment", CommentCapacity, [](Work &w, std::string_view s) { w.timer(3).setComment(s); },
         [](const Work &w) { return w.timers[2].raw.data() + TimerRecord::CommentOffset; }},
        {"LC text", LadderCommentCapacity, [](Work &w, std::string_view s) { w.timer(3).setLadderComment(s); },
         [](const Work &w) { return w.timers[2].raw.data() + TimerRecord::LadderCommentOffset; }},
        {"screen line", LcdLineCapacity, [](Work &w, std::string_view s) { w.runTimeScreens[1][0].setLine1(s); },
         [](const Work &w) { return w.runTimeScreens[1][0].raw.data() + SubScreenRecord::Line1Offset; }},
        {"password", PasswordCapacity, [](Work &w, std::string_view s) { w.passwordFlags[0].setPassword(s); },
         [](const Work &w) { return w.passwordFlags[0].raw.data() + PasswordFlagRecord::PasswordOffset; }},
    };
    const struct
    {
        const char *name;
        // SIZE_MAX serves as a marker meaning the field's own capacity, which varies per field.
        std::size_t length; // of the text set after a full one; SIZE_MAX for the capacity
    } cases[] = {{"shortened", 2}, {"cleared", 0}, {"full", SIZE_MAX}, {"longer than the field", 1000}};
    for (const Field &f : fields) {
        for (const auto &c : cases) {
            auto w = newWork();
            // First fills the field to capacity with 'W', so any byte the second write leaves
            // behind is visible as 'W'.
            f.set(*w, std::string(f.capacity, 'W'));
            // For example, with capacity 4 the "full" case writes 4 'a's and "longer than the
            // field" writes 1000 'a's.
            const std::string text(c.length == SIZE_MAX ? f.capacity : c.length, 'a');
            f.set(*w, text);
            const Byte *p = f.bytes(*w);
            // The expected stored length is the text's length, capped at the capacity; 1000
            // characters into a 4-character field store 4.
            const std::size_t stored = std::min(text.size(), f.capacity);
            // The length byte must equal the stored count, not the length of the text passed in.
            EXPECT_EQ(p[0], stored) << f.name << ", " << c.name;
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(p + 1), stored), text.substr(0, stored))
                << f.name << ", " << c.name;
            // Bytes from just after the stored characters up to 1 + capacity must all be zero; for
            // a full or too-long text this range is empty.
            EXPECT_TRUE(std::all_of(p + 1 + stored, p + 1 + f.capacity, [](Byte b) { return b == 0; }))
                << f.name << ", " << c.name << ": bytes of the older text remain behind the length";
        }
    }
}
