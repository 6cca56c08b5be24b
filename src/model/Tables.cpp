// New-work values of the parameter tables and the schema that describes where
// every table and field lies in the work.

#include "CounterRules.h"
#include "Schema.h"
#include "TimerRules.h"
#include "Work.h"

#include <cstddef>
#include <string>

namespace px3 {

// ---- Function blocks

void TimerRecord::reset()
{
    // Every byte is cleared first, so the fields not set below (function, retentive, tB, tAMin,
    // tBMin and the text fields) start at zero. The non-zero defaults are then written over that.
    // A new timer has tA 10, which lies inside tAMin 0..tAMax 9999.
    raw.fill(0);
    setUnit(1);
    setTA(10);
    setTAMax(9999);
    setTBMax(9999);
}

// A new counter keeps type, retentive and minSet at zero. Its preset of 10 therefore lies between
// minSet 0 and maxSet 65535.
void CounterRecord::reset()
{
    raw.fill(0);
    setPreset(10);
    setMaxSet(65535);
}

// Only the preset is non-zero. The ladder comment flag and both texts of a new fast counter stay
// cleared.
void FastCounterRecord::reset()
{
    raw.fill(0);
    setPreset(15);
}

// Both operand numbers start at 1 rather than 0. The parameter kinds, offset and operator stay 0.
// Preset 10 lies in minSet 0..maxSet 65535, as for a counter.
void CounterComparatorRecord::reset()
{
    raw.fill(0);
    setParamANo(1);
    setParamBNo(1);
    setPreset(10);
    setMaxSet(65535);
}

// The defaults keep each value inside its own limits. Preset 100 lies in presetMinSet
// 0..presetMaxSet 1000, and hysteresis 10 lies in 1..250.
void AnalogComparatorRecord::reset()
{
    raw.fill(0);
    setParamANo(1);
    setParamBNo(1);
    setAnCmpHysNo(1);
    setPreset(100);
    setPresetMaxSet(1000);
    setHysteresis(10);
    setHysteresisMinSet(1);
    setHysteresisMaxSet(250);
}

void AnalogInputRecord::reset()
{
    raw.fill(0);
    setReading10V(1000);
    setSamples(3); // 8 samples
}

// The number gives the position of the record, not its contents. Only the two next states depend
// on it.
void StateRecord::reset(int number)
{
    raw.fill(0);
    // This is the same sum as followingState: number 5 gives 6, and number 48 gives 48 % 48 + 1 =
    // 1. Both transitions of the last state therefore lead back to the first.
    const std::int32_t next = number % StateCount + 1;
    // C1 and C2 keep condition 0 ("---") and status 0 from the fill. Without these two calls both
    // next states would be 0, which the state table shows in red.
    setC1Next(next);
    setC2Next(next);
    // The times stay ordered tMin 0 <= tSet 10 <= tMax 9999. The outputs stay 0, which is OFF.
    setTSet(10);
    setUnit(1);
    setTMax(9999);
}

// Both machines are rebuilt in the same way. The retentive word of A and of B becomes 0, and every
// one of the 96 states gets its position-based defaults.
void StateMachineBlock::reset()
{
    // Only the 8 bytes of the retentive words are cleared here. The states and notes are reset
    // through their own reset functions below.
    retentive.raw.fill(0);
    // The arrays are walked directly, and position n is stored at index n - 1. This passes each
    // record its 1-based number, so state 48 of each machine is reset to lead to state 1.
    for (auto &machine : states)
        for (int n = 1; n <= StateCount; ++n)
            machine[static_cast<std::size_t>(n - 1)].reset(n);
    // Each machine's input and output notes are replaced by default-constructed OperandNotes,
    // through OperandNotes::reset.
    for (auto &machine : notes) {
        machine.inputs.reset();
        machine.outputs.reset();
    }
}

// ---- I/O and flags

void PasswordFlagRecord::reset(int number)
{
    // The array is sized by PasswordFlagRecordCount, and each record takes the entry at the slot
    // that slotOf gives for its number. A new password flag record therefore needs its own entry
    // here.
    static constexpr std::string_view factoryPasswords[PasswordFlagRecordCount] = {"5B2E", "8D41", "2C97", "E61A"};
    raw.fill(0);
    setPassword(factoryPasswords[slotOf(number, PasswordFlagRecordCount)]);
}

// ---- Screens and menus

void SubScreenRecord::reset(int screen, int sub)
{
    // Every sub-screen gets the same position, timing, backlight, parameter number and loop count.
    // Only sub-screen 1 is made active.
    raw.fill(0);
    setActive(sub == 1 ? 1 : 0);
    setColumn(12);
    setRow(1);
    setDuration(3);
    setBackLight(1);
    setParameterNo(1);
    setNumberOfLoops(10);
    // Sub-screens other than the first return here, so both of their display lines stay cleared.
    if (sub != 1)
        return;
    // Screen 0 gets the fixed welcome text. Any other screen is named after its number, for
    // example screen 3 becomes "3. Ekran" and "3. Screen".
    if (screen == 0) {
        setLine1("  PX3 - Ladder");
        setLine2(WelcomeScreenLine2);
    } else {
        setLine1(std::to_string(screen) + ". Ekran");
        setLine2(std::to_string(screen) + ". Screen");
    }
}

// Flash on and off times are both 5, and the I/O screen backlight flag is 1. Nothing else is set.
void ScreenSettings::reset()
{
    raw.fill(0);
    setFlashOnTime(5);
    setFlashOffTime(5);
    setIOScreenBackLight(1);
}

void MenuLineRecord::reset(int level, int line)
{
    raw.fill(0);
    setEndMark(1);
    setLine1("  Parameter " + std::to_string(line));
    setLine2("L" + std::to_string(level));
    setColumn(6);
    setRow(2);
    setParameterNo(1);
}

// Only level 3 starts with its password active, so its flag is 1 and the other levels get 0. All
// levels store the same default password text. Level 2 shows "L2:" on the second line.
void MenuPasswordRecord::reset(int level)
{
    raw.fill(0);
    setLine1("\xDE"
             "ifre / Password"); // "Şifre / Password" in code page 1254
    setLine2("L" + std::to_string(level) + ":");
    setColumn(7);
    setRow(2);
    setPasswordActive(level == 3 ? 1 : 0);
    setPassword("7596");
}

// The parameter starts at -1, not at the 0 left by the fill. The two texts carry the entry number,
// for example "Parametre 7" and "Parameter 7".
void SetMenuEntryRecord::reset(int number)
{
    raw.fill(0);
    setParameter(-1);
    setTextA("Parametre " + std::to_string(number));
    setTextB("Parameter " + std::to_string(number));
}

// As with set menu entries, the parameter starts at -1. Note 7 reads "Bilgi Notu:7" and "Info
// Note: 7".
void SetMenuNoteRecord::reset(int number)
{
    raw.fill(0);
    setParameter(-1);
    setTextA("Bilgi Notu:" + std::to_string(number));
    setTextB("Info Note: " + std::to_string(number));
}

// ---- Schema

namespace {

using F = FieldType;

// These field lists cover tables whose single record is one value at offset 0. The settings words,
// set menu passwords and message lines use them.
constexpr FieldDesc i32Value[] = {{"value", 0, F::I32}};
constexpr FieldDesc u8Value[] = {{"value", 0, F::U8}};
constexpr FieldDesc passwordValue[] = {{"value", 0, F::Text, PasswordCapacity}};
constexpr FieldDesc lcdLineValue[] = {{"value", 0, F::Text, LcdLineCapacity}};

// The ladder-comment trio of a NotedRecord.
template<typename R>
constexpr FieldDesc shownField() { return ranged({"ladderCommentShown", R::LadderCommentShownOffset, F::I32}, 0, 1); }

// Time values of every unit (the pulse units count up to 65535).
constexpr std::int64_t TimeValueMaximum = 65535;
// The range is fixed and does not depend on the record's unit, so 0..65535 is accepted for every
// unit. Limits that depend on the unit, such as t.Max against the unit maximum, cannot be stated
// in this schema.
constexpr FieldDesc timeField(std::string_view name, std::uint32_t offset)
{
    return ranged({name, offset, F::I32}, 0, TimeValueMaximum);
}
// This is a 32-bit field that may hold only 0 or 1.
constexpr FieldDesc flagField(std::string_view name, std::uint32_t offset)
{
    return ranged({name, offset, F::I32}, 0, 1);
}
// The text is bounded by LadderCommentCapacity. The state machines' separate ladder comment arrays
// use LadderCommentCapacity + 1 as their record size.
template<typename R>
constexpr FieldDesc ladderCommentField()
{
    return {"ladderComment", R::LadderCommentOffset, F::Text, LadderCommentCapacity};
}
template<typename R>
constexpr FieldDesc commentField() { return {"comment", R::CommentOffset, F::Text, CommentCapacity}; }

using T = TimerRecord;
// Mode and unit are bounded by their list counts, and the five time values use the wide time
// range. The timer has no range tying tA to tAMin..tAMax here.
constexpr FieldDesc timerFields[] = {
    ranged({"function", T::FunctionOffset, F::I32}, 0, TimerModeCount - 1),
    flagField("retentive", T::RetentiveOffset),
    ranged({"unit", T::UnitOffset, F::I32}, 0, TimeUnitCount - 1),
    timeField("tA", T::TAOffset),
    timeField("tB", T::TBOffset),
    timeField("tAMin", T::TAMinOffset),
    timeField("tAMax", T::TAMaxOffset),
    timeField("tBMin", T::TBMinOffset),
    timeField("tBMax", T::TBMaxOffset),
    shownField<T>(),
    ladderCommentField<T>(),
    commentField<T>(),
};

using C = CounterRecord;
// The counter type is stored as a 0/1 flag. Preset and both limits share the range
// 0..CounterMaximum.
constexpr FieldDesc counterFields[] = {
    flagField("type", C::TypeOffset),
    flagField("retentive", C::RetentiveOffset),
    ranged({"preset", C::PresetOffset, F::I32}, 0, CounterMaximum),
    ranged({"minSet", C::MinSetOffset, F::I32}, 0, CounterMaximum),
    ranged({"maxSet", C::MaxSetOffset, F::I32}, 0, CounterMaximum),
    shownField<C>(),
    ladderCommentField<C>(),
    commentField<C>(),
};

using FI = FilteredInputRecord;
// Both the discrete input table and the keys table use this list, so FrontPanelKeyRecord must lay
// its fields at the same offsets as FilteredInputRecord. ftOn and ftOff are single bytes here.
constexpr FieldDesc filteredInputFields[] = {
    shownField<FI>(),
    {"ftOn", FI::FtONOffset, F::U8},
    {"ftOff", FI::FtOFFOffset, F::U8},
    ladderCommentField<FI>(),
    commentField<FI>(),
};

// The discrete output table and the system flag table share this list. They carry only the ladder
// comment trio.
constexpr FieldDesc noteFields[] = {
    shownField<NoteRecord>(),
    ladderCommentField<NoteRecord>(),
    commentField<NoteRecord>(),
};

using FN = FlagNoteRecord;
// This list and configurationFlagFields describe the same offset, SettingOffset. For auxiliaries
// it is a 0/1 retentive flag, while a configuration flag's value there is unbounded.
constexpr FieldDesc auxiliaryFields[] = {
    flagField("retentive", FN::SettingOffset),
    shownField<FN>(),
    ladderCommentField<FN>(),
    commentField<FN>(),
};
constexpr FieldDesc configurationFlagFields[] = {
    {"value", FN::SettingOffset, F::I32},
    shownField<FN>(),
    ladderCommentField<FN>(),
    commentField<FN>(),
};

using PF = PasswordFlagRecord;
// The password is a text of PasswordCapacity bytes. It is followed by the usual ladder comment
// trio.
constexpr FieldDesc passwordFlagFields[] = {
    {"password", PF::PasswordOffset, F::Text, PasswordCapacity},
    shownField<PF>(),
    ladderCommentField<PF>(),
    commentField<PF>(),
};

using SE = SetMenuEntryRecord;
// No field here is ranged, so any level and parameter value, including the default -1, loads as
// stored.
constexpr FieldDesc setMenuEntryFields[] = {
    {"level", SE::LevelOffset, F::I32},
    {"parameter", SE::ParameterOffset, F::I32},
    {"textA", SE::TextAOffset, F::Text, LcdLineCapacity},
    {"textB", SE::TextBOffset, F::Text, LcdLineCapacity},
    {"comment", SE::CommentOffset, F::Text, CommentCapacity},
};

using SN = SetMenuNoteRecord;
constexpr FieldDesc setMenuNoteFields[] = {
    {"parameter", SN::ParameterOffset, F::I32},
    {"duration", SN::DurationOffset, F::I32},
    {"textA", SN::TextAOffset, F::Text, LcdLineCapacity},
    {"textB", SN::TextBOffset, F::Text, LcdLineCapacity},
    {"comment", SN::CommentOffset, F::Text, CommentCapacity},
};

using SS = SubScreenRecord;
// Sub-screen records are addressed by screen and sub-screen. The runTimeScreens table below gives
// them ScreenCount by SubScreenCount records.
constexpr FieldDesc subScreenFields[] = {
    {"active", SS::ActiveOffset, F::I32},
    {"line1", SS::Line1Offset, F::Text, LcdLineCapacity},
    {"line2", SS::Line2Offset, F::Text, LcdLineCapacity},
    {"column", SS::ColumnOffset, F::I32},
    {"row", SS::RowOffset, F::I32},
    {"duration", SS::DurationOffset, F::I32},
    {"backLight", SS::BackLightOffset, F::I32},
    {"parameterType", SS::ParameterTypeOffset, F::I32},
    {"parameterNo", SS::ParameterNoOffset, F::I32},
    {"numberOfLoops", SS::NumberOfLoopsOffset, F::I32},
    shownField<SS>(),
    ladderCommentField<SS>(),
    commentField<SS>(),
};

constexpr FieldDesc screenSettingsFields[] = {
    {"flashOnTime", ScreenSettings::FlashOnTimeOffset, F::I32},
    {"flashOffTime", ScreenSettings::FlashOffTimeOffset, F::I32},
    {"ioScreenBackLight", ScreenSettings::IOScreenBackLightOffset, F::I32},
};

using ML = MenuLineRecord;
// endMark is a single byte, unlike the 32-bit fields around it.
constexpr FieldDesc menuLineFields[] = {
    {"endMark", ML::EndMarkOffset, F::U8},
    {"line1", ML::Line1Offset, F::Text, LcdLineCapacity},
    {"line2", ML::Line2Offset, F::Text, LcdLineCapacity},
    {"column", ML::ColumnOffset, F::I32},
    {"row", ML::RowOffset, F::I32},
    {"parameterType", ML::ParameterTypeOffset, F::I32},
    {"parameterNo", ML::ParameterNoOffset, F::I32},
    {"comment", ML::CommentOffset, F::Text, CommentCapacity},
};

using MP = MenuPasswordRecord;
constexpr FieldDesc menuPasswordFields[] = {
    {"line1", MP::Line1Offset, F::Text, LcdLineCapacity},
    {"line2", MP::Line2Offset, F::Text, LcdLineCapacity},
    {"column", MP::ColumnOffset, F::I32},
    {"row", MP::RowOffset, F::I32},
    {"passwordActive", MP::PasswordActiveOffset, F::I32},
    {"password", MP::PasswordOffset, F::Text, PasswordCapacity},
};

// The offsets 0 and 4 follow the retentive word layout: A's int32 first, then B's.
constexpr FieldDesc stateMachineRetentiveFields[] = {
    flagField("retentiveA", 0),
    flagField("retentiveB", 4),
};

using SR = StateRecord;
// Only the two next-state fields are ranged, to 1..48. Conditions, statuses and outputs are
// unbounded, so codes outside their lists still load and are shown as numbers.
constexpr FieldDesc stateFields[] = {
    {"c1Condition", SR::C1ConditionOffset, F::I32},
    {"c1Status", SR::C1StatusOffset, F::I32},
    ranged({"c1Next", SR::C1NextOffset, F::I32}, 1, StateCount),
    {"c2Condition", SR::C2ConditionOffset, F::I32},
    {"c2Status", SR::C2StatusOffset, F::I32},
    ranged({"c2Next", SR::C2NextOffset, F::I32}, 1, StateCount),
    {"q1", SR::QOffset + 0, F::I32},
    {"q2", SR::QOffset + 4, F::I32},
    {"q3", SR::QOffset + 8, F::I32},
    {"q4", SR::QOffset + 12, F::I32},
    {"q5", SR::QOffset + 16, F::I32},
    {"q6", SR::QOffset + 20, F::I32},
    {"q7", SR::QOffset + 24, F::I32},
    {"q8", SR::QOffset + 28, F::I32},
    {"q9", SR::QOffset + 32, F::I32},
    {"q10", SR::QOffset + 36, F::I32},
    {"q11", SR::QOffset + 40, F::I32},
    {"q12", SR::QOffset + 44, F::I32},
    {"q13", SR::QOffset + 48, F::I32},
    {"q14", SR::QOffset + 52, F::I32},
    {"q15", SR::QOffset + 56, F::I32},
    {"q16", SR::QOffset + 60, F::I32},
    timeField("tSet", SR::TSetOffset),
    ranged({"unit", SR::UnitOffset, F::I32}, 0, TimeUnitCount - 1),
    timeField("tMin", SR::TMinOffset),
    timeField("tMax", SR::TMaxOffset),
    {"comment", SR::CommentOffset, F::Text, CommentCapacity},
};

// Each of OperandNotes' three parallel arrays is described as its own table with one field at
// offset 0. The record size is each array element's size.
constexpr FieldDesc noteShownFields[] = {ranged({"ladderCommentShown", 0, F::I32}, 0, 1)};
constexpr FieldDesc noteLadderCommentFields[] = {{"ladderComment", 0, F::Text, LadderCommentCapacity}};
constexpr FieldDesc noteCommentFields[] = {{"comment", 0, F::Text, CommentCapacity}};

// Offsets of the state machines' note arrays within the block.
constexpr std::uint32_t notesAt(int machine, bool outputs, std::size_t arrayOffset)
{
    // The static_assert fixes MachineNotes at 2556 bytes with no padding. Inputs span 1420 bytes:
    // shown at 0, ladder comments at 80, comments at 500. Machine B's output flags therefore start
    // at 14600 + 2556 + 1420 = 18576.
    return static_cast<std::uint32_t>(StateMachineBlock::NotesOffset + machine * sizeof(MachineNotes)
                                      + (outputs ? offsetof(MachineNotes, outputs) : offsetof(MachineNotes, inputs))
                                      + arrayOffset);
}
// The flag array is the first member, so its offset is 0 for both counts.
constexpr std::size_t shownAt = 0;
template<int Count>
constexpr std::size_t ladderCommentsAt = offsetof(OperandNotes<Count>, ladderComments);
template<int Count>
constexpr std::size_t commentsAt = offsetof(OperandNotes<Count>, comments);

using CC = CounterComparatorRecord;
// None of the comparator's fields is ranged. It adds a preset comment after the usual trio.
constexpr FieldDesc counterComparatorFields[] = {
    {"parameterA", CC::ParameterAOffset, F::I32},
    {"paramANo", CC::ParamANoOffset, F::I32},
    {"offset", CC::OffsetOffset, F::I32},
    {"operator", CC::OperatorOffset, F::I32},
    {"parameterB", CC::ParameterBOffset, F::I32},
    {"paramBNo", CC::ParamBNoOffset, F::I32},
    {"preset", CC::PresetOffset, F::I32},
    {"minSet", CC::MinSetOffset, F::I32},
    {"maxSet", CC::MaxSetOffset, F::I32},
    shownField<CC>(),
    ladderCommentField<CC>(),
    commentField<CC>(),
    {"presetComment", CC::PresetCommentOffset, F::Text, CommentCapacity},
};

using FC = FastCounterRecord;
// This is the only record here whose preset is bounded by its own fast counter limits rather than
// by the counter range.
constexpr FieldDesc fastCounterFields[] = {
    ranged({"preset", FC::PresetOffset, F::I32}, FastCounterPresetMinimum, FastCounterPresetMaximum),
    shownField<FC>(),
    ladderCommentField<FC>(),
    commentField<FC>(),
};

using AI = AnalogInputRecord;
// The analog input table has no ladder comment trio, only readings, samples, format and a comment.
constexpr FieldDesc analogInputFields[] = {
    {"reading0V", AI::Reading0VOffset, F::I32},
    {"reading10V", AI::Reading10VOffset, F::I32},
    {"samples", AI::SamplesOffset, F::I32},
    {"lcdFormat", AI::LcdFormatOffset, F::I32},
    {"comment", AI::CommentOffset, F::Text, CommentCapacity},
};

constexpr FieldDesc timerTickFields[] = {
    shownField<TimerTickRecord>(),
    ladderCommentField<TimerTickRecord>(),
    commentField<TimerTickRecord>(),
};

using AC = AnalogComparatorRecord;
// ftOn and ftOff are 32-bit here, whereas the filtered input list reads them as single bytes.
constexpr FieldDesc analogComparatorFields[] = {
    {"parameterA", AC::ParameterAOffset, F::I32},
    {"paramANo", AC::ParamANoOffset, F::I32},
    {"operator", AC::OperatorOffset, F::I32},
    {"parameterB", AC::ParameterBOffset, F::I32},
    {"paramBNo", AC::ParamBNoOffset, F::I32},
    {"anCmpHysNo", AC::AnCmpHysNoOffset, F::I32},
    {"ftOn", AC::FtONOffset, F::I32},
    {"ftOff", AC::FtOFFOffset, F::I32},
    shownField<AC>(),
    ladderCommentField<AC>(),
    commentField<AC>(),
    {"preset", AC::PresetOffset, F::I32},
    {"presetMinSet", AC::PresetMinSetOffset, F::I32},
    {"presetMaxSet", AC::PresetMaxSetOffset, F::I32},
    {"presetLcdFormat", AC::PresetLcdFormatOffset, F::I32},
    {"presetComment", AC::PresetCommentOffset, F::Text, CommentCapacity},
    {"hysteresis", AC::HysteresisOffset, F::I32},
    {"hysteresisMinSet", AC::HysteresisMinSetOffset, F::I32},
    {"hysteresisMaxSet", AC::HysteresisMaxSetOffset, F::I32},
    {"hysteresisLcdFormat", AC::HysteresisLcdFormatOffset, F::I32},
    {"hysteresisComment", AC::HysteresisCommentOffset, F::Text, CommentCapacity},
};

using WA = WeeklyAlarmChannelRecord;
// The seven day flags lie 4 bytes apart from DaysOffset, Monday first.
constexpr FieldDesc weeklyAlarmFields[] = {
    {"lcdProg", WA::LcdProgOffset, F::I32},
    {"onEnabled", WA::OnEnabledOffset, F::I32},
    {"onTime", WA::OnTimeOffset, F::I32},
    {"offEnabled", WA::OffEnabledOffset, F::I32},
    {"offTime", WA::OffTimeOffset, F::I32},
    {"monday", WA::DaysOffset + 0, F::I32},
    {"tuesday", WA::DaysOffset + 4, F::I32},
    {"wednesday", WA::DaysOffset + 8, F::I32},
    {"thursday", WA::DaysOffset + 12, F::I32},
    {"friday", WA::DaysOffset + 16, F::I32},
    {"saturday", WA::DaysOffset + 20, F::I32},
    {"sunday", WA::DaysOffset + 24, F::I32},
    commentField<WA>(),
    shownField<WA>(),
    ladderCommentField<WA>(),
};

using YA = YearlyAlarmChannelRecord;
constexpr FieldDesc yearlyAlarmFields[] = {
    {"lcdProg", YA::LcdProgOffset, F::I32},
    {"onDay", YA::OnDayOffset, F::I32},
    {"onMonth", YA::OnMonthOffset, F::I32},
    {"onYear", YA::OnYearOffset, F::I32},
    {"offDay", YA::OffDayOffset, F::I32},
    {"offMonth", YA::OffMonthOffset, F::I32},
    {"offYear", YA::OffYearOffset, F::I32},
    commentField<YA>(),
    shownField<YA>(),
    ladderCommentField<YA>(),
};

// This narrows sizeof to the uint32 that the table entries hold.
template<typename R>
constexpr std::uint32_t sizeOf = static_cast<std::uint32_t>(sizeof(R));

// Entries sharing the second value, like the 26 of every state machine table, lie in one stored
// block. The third value is their offset in it. B's states begin at 8 + 48 * 152 = 7304 and end at
// NotesOffset 14600.
constexpr TableDesc tables[] = {
    {"workVersion", 1, 0, 4, 1, 1, i32Value},
    {"lineCount", 2, 0, 4, 1, 1, i32Value},
    {"language", 3, 0, 4, 1, 1, i32Value},
    {"commPort", 4, 0, 4, 1, 1, i32Value},
    {"diagramMode", 5, 0, 4, 1, 1, i32Value},
    {"timers", 10, 0, sizeOf<TimerRecord>, TimerCount, 1, timerFields},
    {"counters", 11, 0, sizeOf<CounterRecord>, CounterCount, 1, counterFields},
    {"discreteInputs", 12, 0, sizeOf<DiscreteInputRecord>, DiscreteInputCount, 1, filteredInputFields},
    {"discreteOutputs", 13, 0, sizeOf<DiscreteOutputRecord>, DiscreteOutputCount, 1, noteFields},
    {"auxiliaries", 14, 0, sizeOf<AuxiliaryRecord>, AuxiliaryCount, 1, auxiliaryFields},
    {"setMenuEntries", 15, 0, sizeOf<SetMenuEntryRecord>, SetMenuEntryCount, 1, setMenuEntryFields},
    {"setMenuNotes", 16, 0, sizeOf<SetMenuNoteRecord>, SetMenuNoteCount, 1, setMenuNoteFields},
    {"setMenuCodeFlag", 17, 0, 1, 1, 1, u8Value},
    {"setMenuPassword1", 18, 0, sizeOf<SetMenuPassword>, 1, 1, passwordValue},
    {"setMenuPassword2", 19, 0, sizeOf<SetMenuPassword>, 1, 1, passwordValue},
    {"setMenuLineA", 20, 0, sizeOf<SetMenuMessageLine>, 1, 1, lcdLineValue},
    {"setMenuLineB", 21, 0, sizeOf<SetMenuMessageLine>, 1, 1, lcdLineValue},
    {"runTimeScreens", 22, 0, sizeOf<SubScreenRecord>, ScreenCount, SubScreenCount, subScreenFields},
    {"screenSettings", 23, 0, sizeOf<ScreenSettings>, 1, 1, screenSettingsFields},
    {"menuLines", 24, 0, sizeOf<MenuLineRecord>, MenuLevelCount, MenuLineCount, menuLineFields},
    {"menuPasswords", 25, 0, sizeOf<MenuPasswordRecord>, MenuLevelCount, 1, menuPasswordFields},
    {"stateMachineRetentive", 26, 0, 8, 1, 1, stateMachineRetentiveFields},
    {"stateMachineAStates", 26, StateMachineBlock::StatesOffset, sizeOf<StateRecord>, StateCount, 1, stateFields},
    {"stateMachineBStates", 26, StateMachineBlock::StatesOffset + StateCount * sizeOf<StateRecord>,
     sizeOf<StateRecord>, StateCount, 1, stateFields},
    {"stateMachineAInputsShown", 26, notesAt(MachineA, false, shownAt), 4, MachineInputCount, 1,
     noteShownFields},
    {"stateMachineAInputsLadderComment", 26,
     notesAt(MachineA, false, ladderCommentsAt<MachineInputCount>), LadderCommentCapacity + 1,
     MachineInputCount, 1, noteLadderCommentFields},
    {"stateMachineAInputsComment", 26, notesAt(MachineA, false, commentsAt<MachineInputCount>),
     CommentCapacity + 1, MachineInputCount, 1, noteCommentFields},
    {"stateMachineAOutputsShown", 26, notesAt(MachineA, true, shownAt), 4, MachineOutputCount, 1,
     noteShownFields},
    {"stateMachineAOutputsLadderComment", 26,
     notesAt(MachineA, true, ladderCommentsAt<MachineOutputCount>), LadderCommentCapacity + 1,
     MachineOutputCount, 1, noteLadderCommentFields},
    {"stateMachineAOutputsComment", 26, notesAt(MachineA, true, commentsAt<MachineOutputCount>),
     CommentCapacity + 1, MachineOutputCount, 1, noteCommentFields},
    {"stateMachineBInputsShown", 26, notesAt(MachineB, false, shownAt), 4, MachineInputCount, 1,
     noteShownFields},
    {"stateMachineBInputsLadderComment", 26,
     notesAt(MachineB, false, ladderCommentsAt<MachineInputCount>), LadderCommentCapacity + 1,
     MachineInputCount, 1, noteLadderCommentFields},
    {"stateMachineBInputsComment", 26, notesAt(MachineB, false, commentsAt<MachineInputCount>),
     CommentCapacity + 1, MachineInputCount, 1, noteCommentFields},
    {"stateMachineBOutputsShown", 26, notesAt(MachineB, true, shownAt), 4, MachineOutputCount, 1,
     noteShownFields},
    {"stateMachineBOutputsLadderComment", 26,
     notesAt(MachineB, true, ladderCommentsAt<MachineOutputCount>), LadderCommentCapacity + 1,
     MachineOutputCount, 1, noteLadderCommentFields},
    {"stateMachineBOutputsComment", 26, notesAt(MachineB, true, commentsAt<MachineOutputCount>),
     CommentCapacity + 1, MachineOutputCount, 1, noteCommentFields},
    {"keys", 27, 0, sizeOf<FrontPanelKeyRecord>, KeyCount, 1, filteredInputFields},
    {"counterComparators", 28, 0, sizeOf<CounterComparatorRecord>, CounterComparatorCount, 1,
     counterComparatorFields},
    {"fastCounters", 29, 0, sizeOf<FastCounterRecord>, FastCounterCount, 1, fastCounterFields},
    {"systemFlags", 30, 0, sizeOf<SystemFlagRecord>, SystemFlagRecordCount, 1, noteFields},
    {"analogInputs", 31, 0, sizeOf<AnalogInputRecord>, AnalogInputCount, 1, analogInputFields},
    {"timerTicks", 32, 0, sizeOf<TimerTickRecord>, TimerTickCount, 1, timerTickFields},
    {"analogComparators", 33, 0, sizeOf<AnalogComparatorRecord>, AnalogComparatorCount, 1, analogComparatorFields},
    {"configurationFlags", 34, 0, sizeOf<ConfigurationFlagRecord>, ConfigurationFlagCount, 1,
     configurationFlagFields},
    {"passwordFlags", 35, 0, sizeOf<PasswordFlagRecord>, PasswordFlagCount, 1, passwordFlagFields},
    {"commSpeed", 36, 0, 4, 1, 1, i32Value},
    {"weeklyAlarms", 37, 0, sizeOf<WeeklyAlarmChannelRecord>, AlarmCount, AlarmChannelCount, weeklyAlarmFields},
    {"yearlyAlarms", 38, 0, sizeOf<YearlyAlarmChannelRecord>, AlarmCount, AlarmChannelCount, yearlyAlarmFields},
    {"daylightSavingMode", 39, 0, 4, 1, 1, i32Value},
    {"timeZoneIndex", 40, 0, 4, 1, 1, i32Value},
};

} // namespace

// The span refers to a namespace-scope constexpr array, so it stays valid for the whole run.
std::span<const TableDesc> workSchema() { return tables; }

// Here the state machine set times are entries 11 and 14. They are not 4 and 5 as in the menu
// list, so MenuTypeStateA and MenuTypeStateB apply only to menu lines.
std::span<const Bilingual> screenParameterTypes()
{
    static constexpr std::array<Bilingual, ScreenParameterTypeCount> Types = {{
        {"------", "------"},
        {"Tmr; Timer", "Tmr; Timer"},
        {"Tmr; tA", "Tmr; tA"},
        {"Tmr; tB", "Tmr; tB"},
        {"Tmr; tA-Timer", "Tmr; tA-Timer"},
        {"Tmr; tB-Timer", "Tmr; tB-Timer"},
        {"Cnt; Counter ", "Cnt; Sayıcı "},
        {"Cnt; Preset", "Cnt; Preset"},
        {"Cnt; Pst-Counter", "Cnt; Pst-Sayıcı"},
        {"CntCmp; Preset", "CntCmp; Preset"},
        {"SmA; Timer", "SmA; Timer"},
        {"SmA; t.Set", "SmA; t.Set"},
        {"SmA; t.Set-Timer", "SmA; t.Set-Timer"},
        {"SmB; Timer", "SmB; Timer"},
        {"SmB; t.Set", "SmB; t.Set"},
        {"SmB; t.Set-Timer", "SmB; t.Set-Timer"},
        {"PTC; Reading", "PTC; Sıcaklık"},
        {"AnIn; Reading", "AnIn; Giriş"},
        {"AnCmp; Preset", "AnCmp; Preset"},
        {"Time; HR:MM:SC", "Saat; SA:DA:SN"},
        {"Date; DD/MM/YYYY", "Tarih; GG/AA/YYYY"},
    }};
    return Types;
}

// Entries 4 and 5 are "SmA; t.Set" and "SmB; t.Set", matching MenuTypeStateA and MenuTypeStateB.
// Insert State and Delete State use those two types to find the menu lines to renumber. Reordering
// this list would make them renumber the wrong lines.
std::span<const Bilingual> menuParameterTypes()
{
    static constexpr std::array<Bilingual, MenuParameterTypeCount> Types = {{
        {"Tmr; tA", "Tmr; tA"},
        {"Tmr; tB", "Tmr; tB"},
        {"Cnt; Preset", "Cnt; Preset"},
        {"CntCmp; Preset", "CntCmp; Preset"},
        {"SmA; t.Set", "SmA; t.Set"},
        {"SmB; t.Set", "SmB; t.Set"},
        {"AnCmp; Preset", "AnCmp; Preset"},
        {"AnCmp; Hysteresis", "AnCmp; Histeresiz"},
        {"CfgFlg", "CfgFlg"},
        {"PTC Offset", "PTC Offset"},
        {"AnIn Offset", "AnIn Offset"},
        {"Special Password", "Özel Şifre"},
    }};
    // The array is a function-local static, so the returned span outlives the call.
    return Types;
}

} // namespace px3
