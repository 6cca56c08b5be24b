#pragma once

// The whole work in memory: settings, ladder diagram and every parameter table,
// in the order and with the exact bytes of the work file's data area.

#include "Alarms.h"
#include "Comparators.h"
#include "Counters.h"
#include "IoTables.h"
#include "Ladder.h"
#include "MenuDesigner.h"
#include "Screens.h"
#include "SetMenu.h"
#include "StateMachines.h"
#include "Timers.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace px3 {

inline constexpr std::int32_t CurrentWorkVersion = 515; // V2.3
inline constexpr std::int32_t Ver22WorkVersion = 514; // V2.2

inline constexpr int TimerCount = 32;
inline constexpr int CounterCount = 32;
inline constexpr int DiscreteInputCount = 28;
inline constexpr int DiscreteOutputCount = 20;
inline constexpr int AuxiliaryCount = 48;
inline constexpr int SetMenuEntryCount = 32;
inline constexpr int SetMenuNoteCount = 8;
inline constexpr int ScreenCount = 33; // 0 welcome, 1..32
inline constexpr int SubScreenCount = 4;
inline constexpr int MenuLevelCount = 3;
inline constexpr int MenuLineCount = 32;
inline constexpr int KeyCount = 3;
inline constexpr int CounterComparatorCount = 32;
inline constexpr int FastCounterCount = 2;
inline constexpr int SystemFlagRecordCount = 16;
inline constexpr int AnalogInputCount = 4;
inline constexpr int TimerTickCount = 2;
inline constexpr int AnalogComparatorCount = 16;
inline constexpr int ConfigurationFlagCount = 4;
inline constexpr int PasswordFlagCount = 4;
inline constexpr int AlarmCount = 8;
inline constexpr int AlarmChannelCount = 4;

inline constexpr int BlockCount = 40;
inline constexpr int Ver22BlockCount = 33;

struct Work
{
    // Blocks 1..5.
    std::int32_t WorkVersion = CurrentWorkVersion;
    std::int32_t LineCount = MaxLadderLines;
    std::int32_t LanguageFlag = 1; // 1 Turkish, 0 English
    std::int32_t CommPort = 1; // 1..4 = COM1..COM4
    std::int32_t DiagramMode = 0; // 0 ladder symbols, 1 electrical symbols
    // Blocks 6..9.
    LadderDiagram ladder;
    // Blocks 10..21.
    std::array<TimerRecord, TimerCount> timers;
    std::array<CounterRecord, CounterCount> counters;
    std::array<DiscreteInputRecord, DiscreteInputCount> discreteInputs;
    std::array<DiscreteOutputRecord, DiscreteOutputCount> discreteOutputs;
    std::array<AuxiliaryRecord, AuxiliaryCount> auxiliaries;
    std::array<SetMenuEntryRecord, SetMenuEntryCount> setMenuEntries;
    std::array<SetMenuNoteRecord, SetMenuNoteCount> setMenuNotes;
    std::uint8_t setMenuCodeFlag = 0;
    SetMenuPassword setMenuPassword1;
    SetMenuPassword setMenuPassword2;
    SetMenuMessageLine setMenuLineA;
    SetMenuMessageLine setMenuLineB;
    // Blocks 22..33.
    std::array<std::array<SubScreenRecord, SubScreenCount>, ScreenCount> runTimeScreens;
    ScreenSettings screenSettings;
    std::array<std::array<MenuLineRecord, MenuLineCount>, MenuLevelCount> menuLines;
    std::array<MenuPasswordRecord, MenuLevelCount> menuPasswords;
    StateMachineBlock stateMachines;
    std::array<FrontPanelKeyRecord, KeyCount> keys;
    std::array<CounterComparatorRecord, CounterComparatorCount> counterComparators;
    std::array<FastCounterRecord, FastCounterCount> fastCounters;
    std::array<SystemFlagRecord, SystemFlagRecordCount> systemFlags;
    std::array<AnalogInputRecord, AnalogInputCount> analogInputs;
    std::array<TimerTickRecord, TimerTickCount> timerTicks;
    std::array<AnalogComparatorRecord, AnalogComparatorCount> analogComparators;
    // Blocks 34..40 (version 515 only).
    std::array<ConfigurationFlagRecord, ConfigurationFlagCount> configurationFlags;
    std::array<PasswordFlagRecord, PasswordFlagCount> passwordFlags;
    std::int32_t CommSpeed = 1; // 1 fast, 2 normal
    std::array<std::array<WeeklyAlarmRecord, AlarmChannelCount>, AlarmCount> weeklyAlarms;
    std::array<std::array<YearlyAlarmRecord, AlarmChannelCount>, AlarmCount> yearlyAlarms;
    std::int32_t DaylightSavingMode = 1;
    std::int32_t TimeZoneIndex = 2;

    Work();

    Language language() const { return languageFromFlag(LanguageFlag); }

    // Resets every table to its new-work values and the settings to their
    // defaults (Turkish, COM1, fast, ladder symbols). WorkVersion is kept.
    void Initialize_All();

    // Resets only the tables a version 514 file lacks (blocks 34..40).
    void resetVer23Blocks();

    // 1-based record access for the tables; out-of-range numbers are logged
    // and clamped.
    TimerRecord &timer(int n);
    CounterRecord &counter(int n);
};

// The 40 blocks of the data area, in file order, as views of the work.
std::array<std::span<Byte>, BlockCount> workBlocks(Work &w);
std::array<std::span<const Byte>, BlockCount> workBlocks(const Work &w);

// Size in bytes of the data area of a file of this version (blocks 1..33 for
// 514, 1..40 for 515), not counting the three trailing zero bytes.
std::size_t dataAreaSize(std::int32_t version);

// The saved-state image used by the "modified" test: every block in file order
// with three zero bytes after block 21 so block 22 starts at a multiple of 4.
inline constexpr std::size_t SavedStateSize = 117280;
std::vector<Byte> savedStateImage(const Work &w);

} // namespace px3
