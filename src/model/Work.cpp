/*
 * Builds a work with its new-work values and exposes its data area as 40 byte views in file order,
 * which saving, loading, the saved-state image and undo all read through workBlocks.
 * Initialize_All resets every table in place and ends with resetVer23Blocks, so the blocks a
 * version 514 file lacks get the same values.
 */
#include "Work.h"

#include "Assert.h"

#include <utility>

namespace px3 {

namespace {

// Walks nested arrays to any depth: an element with a reset() member is reset, and anything else
// is taken as a further range, as with the alarm tables' arrays of channels.
template<typename Range>
void resetAll(Range &r)
{
    for (auto &x : r) {
        if constexpr (requires { x.reset(); })
            x.reset();
        else
            resetAll(x);
    }
}

// The order of this list is the file's block order and the order of offsets in the back-to-back
// image; moving an entry changes the file layout and every diff offset after it.
template<typename W, typename B>
std::array<B, BlockCount> blocksOf(W &w)
{
    return {{
        asBytes(w.WorkVersion),     asBytes(w.LineCount),      asBytes(w.LanguageFlag),
        asBytes(w.CommPort),        asBytes(w.DiagramMode),    asBytes(w.ladder.contacts),
        asBytes(w.ladder.links),    asBytes(w.ladder.coils),   asBytes(w.ladder.comments),
        asBytes(w.timers),          asBytes(w.counters),       asBytes(w.discreteInputs),
        asBytes(w.discreteOutputs), asBytes(w.auxiliaries),    asBytes(w.setMenuEntries),
        asBytes(w.setMenuNotes),    asBytes(w.setMenuCodeFlag), asBytes(w.setMenuPassword1),
        asBytes(w.setMenuPassword2), asBytes(w.setMenuLineA),  asBytes(w.setMenuLineB),
        asBytes(w.runTimeScreens),  asBytes(w.screenSettings), asBytes(w.menuLines),
        asBytes(w.menuPasswords),   asBytes(w.stateMachines),  asBytes(w.keys),
        asBytes(w.counterComparators), asBytes(w.fastCounters), asBytes(w.systemFlags),
        asBytes(w.analogInputs),    asBytes(w.timerTicks),     asBytes(w.analogComparators),
        asBytes(w.configurationFlags), asBytes(w.passwordFlags), asBytes(w.CommSpeed),
        asBytes(w.weeklyAlarms),    asBytes(w.yearlyAlarms),   asBytes(w.DaylightSavingMode),
        asBytes(w.TimeZoneIndex),
    }};
}

} // namespace

Work::Work() { Initialize_All(); }

// WorkVersion is not touched here, so a work keeps the version it was loaded with.
void Work::Initialize_All()
{
    LineCount = MaxLadderLines;
    LanguageFlag = 1;
    CommPort = 1;
    DiagramMode = 0;
    // Zero the whole diagram (not only the comment lengths) so a new work
    // carries nothing of the previous one.
    ladder = LadderDiagram{};
    resetAll(timers);
    resetAll(counters);
    resetAll(discreteInputs);
    resetAll(discreteOutputs);
    resetAll(auxiliaries);
    // Records are reset with their 1-based number, so element 0 gets 1 and element 31 gets 32.
    for (int n = 1; n <= SetMenuEntryCount; ++n)
        setMenuEntries[static_cast<std::size_t>(n - 1)].reset(n);
    for (int n = 1; n <= SetMenuNoteCount; ++n)
        setMenuNotes[static_cast<std::size_t>(n - 1)].reset(n);
    setMenuCodeFlag = 0;
    // Both passwords are reset first and then given the same default value.
    for (SetMenuPassword *password : {&setMenuPassword1, &setMenuPassword2}) {
        password->reset();
        password->setValue(DefaultSetMenuPassword);
    }
    setMenuLineA.reset();
    setMenuLineA.setValue(DefaultSetMenuLineA);
    setMenuLineB.reset();
    setMenuLineB.setValue(DefaultSetMenuLineB);
    // The screen number is passed 0-based, since screen 0 is the welcome screen, while
    // sub-screens, menu levels and menu lines are passed 1-based.
    for (int s = 0; s < ScreenCount; ++s)
        for (int k = 0; k < SubScreenCount; ++k)
            runTimeScreens[s][k].reset(s, k + 1);
    screenSettings.reset();
    for (int level = 0; level < MenuLevelCount; ++level)
        for (int line = 0; line < MenuLineCount; ++line)
            menuLines[level][line].reset(level + 1, line + 1);
    for (int level = 0; level < MenuLevelCount; ++level)
        menuPasswords[level].reset(level + 1);
    stateMachines.reset();
    resetAll(keys);
    resetAll(counterComparators);
    resetAll(fastCounters);
    // Records 8..16 are never shown but are carried in the file: reset them too.
    resetAll(systemFlags);
    resetAll(analogInputs);
    resetAll(timerTicks);
    resetAll(analogComparators);
    resetVer23Blocks();
}

void Work::resetVer23Blocks()
{
    resetAll(configurationFlags);
    for (int n = 1; n <= PasswordFlagCount; ++n)
        passwordFlags[static_cast<std::size_t>(n - 1)].reset(n);
    CommSpeed = 1;
    // Every alarm and every channel: clearing only some channels would carry
    // the previous work's alarms into the next one.
    resetAll(weeklyAlarms);
    resetAll(yearlyAlarms);
    DaylightSavingMode = DefaultDaylightSavingMode;
    TimeZoneIndex = DefaultTimeZoneIndex;
}

TimerRecord &Work::timer(int n)
{
    // An out-of-range number is checked, then clamped rather than rejected: 0 gives timer 1 and 40
    // gives timer 32.
    if (!PX3_CHECK(n >= 1 && n <= TimerCount))
        n = std::clamp(n, 1, TimerCount);
    return timers[static_cast<std::size_t>(n - 1)];
}

CounterRecord &Work::counter(int n)
{
    if (!PX3_CHECK(n >= 1 && n <= CounterCount))
        n = std::clamp(n, 1, CounterCount);
    return counters[static_cast<std::size_t>(n - 1)];
}

std::array<std::span<Byte>, BlockCount> workBlocks(Work &w) { return blocksOf<Work, std::span<Byte>>(w); }

std::array<std::span<const Byte>, BlockCount> workBlocks(const Work &w)
{
    return blocksOf<const Work, std::span<const Byte>>(w);
}

// Version 514 gives 109345 bytes and every other version gives 117277; the three padding bytes of
// savedStateImage make 117277 + 3 = 117280, which is SavedStateSize.
std::size_t dataAreaSize(std::int32_t version)
{
    return version == Ver22WorkVersion ? 109345 : 117277;
}

std::vector<Byte> savedStateImage(const Work &w)
{
    std::vector<Byte> image;
    image.reserve(SavedStateSize);
    const auto blocks = workBlocks(w);
    for (int i = 0; i < BlockCount; ++i) {
        // Index 21 is the 22nd block, the first screen block, so the padding goes between the
        // set-menu line B and the run-time screens.
        if (i == 21)
            image.insert(image.end(), 3, 0);
        image.insert(image.end(), blocks[i].begin(), blocks[i].end());
    }
    return image;
}

} // namespace px3
