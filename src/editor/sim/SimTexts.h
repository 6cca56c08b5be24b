#pragma once

// The simulation panel's own texts and value forms: box titles, month and
// weekday names, the counter type, the state machine caption, the LCD caption
// and the labels of the analog and clock track bars. Everything the panel
// writes goes through here, so a language switch re-captions from one place.

#include "model/Operands.h"

#include <QString>

#include <cstdint>

namespace px3 {

// The boxes of the panel, in the order of their View items.
enum class SimBoxId {
    DIn,
    DQ,
    Aux,
    Tmr,
    Cnt,
    CntCmp,
    SmA,
    SmB,
    Keys,
    AnCmp,
    Pswd,
    Clock,
    Analog,
    Lcd,
};
inline constexpr int SimBoxCount = 14;

inline int boxIndex(SimBoxId id) { return static_cast<int>(id); }

// The View menu item that governs a box.
const char *viewItemName(SimBoxId id);
// The object name of the box itself.
QString boxObjectName(SimBoxId id);

namespace simtext {

// The box title; the LCD box is captioned by the screen it shows instead.
QString boxTitle(SimBoxId id, Language lang);
// "Check box for permanent operation", under the inputs and the keys.
QString permanentNote(Language lang);
// A text of this code's own in the user's language.
QString pick(Language lang, const char *english, const char *turkish);
// The clock box's choice: the clock runs with the simulated time.
QString clockRunsText(Language lang);

QString monthName(int month, Language lang); // 1..12
QString weekdayName(int day, Language lang); // 1 Monday .. 7 Sunday
QString counterType(std::int32_t type, Language lang); // 0 up, 1 down

// "  State No: 3 / Enabled  ".
QString machineCaption(int state, bool enabled, Language lang);
QString machineSetText(const QString &value);   // "t.Set: 01.50"
QString machineTimerText(const QString &value); // "Timer: 00.30"

// Message 100, 89, or message 101 followed by the screen number.
QString lcdCaption(int activeScreen, Language lang);

// "5.5V -> 550": the slider position in tenths of a volt and the reading.
QString analogInputLabel(int position, std::int32_t reading);
// "25°C".
QString ptcLabel(int degrees);
// HH:MM of a minute of the day.
QString minuteOfDayText(int minute);
// Three digits with leading zeros, as the fast counter area shows them.
QString threeDigits(std::int32_t value);
// Five digits with leading zeros (counter presets and values).
QString fiveDigits(std::int32_t value);

// Column titles of the timers and counters tables.
QString timerHeader(int column, Language lang);
QString counterHeader(int column, Language lang);

} // namespace simtext

} // namespace px3
