/*
 * Supplies the texts and object names of the simulation panel. It gives each box's menu item and
 * object name by its id, along with bilingual captions, table headers and formatted values. Most
 * captions come from the shared message table by number or from a two-language pick; the value
 * formatters only pad and punctuate numbers.
 */
#include "SimTexts.h"

#include "model/AlarmRules.h"
#include "model/Messages.h"

#include <array>

namespace px3 {

namespace {

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
QString message(int n, Language lang) { return QString::fromStdString(messageText(n, lang)); }

// Indexed by boxIndex(id), as is BoxNames, so both lists must follow that order.
constexpr std::array<const char *, SimBoxCount> ViewItems = {
    "ShowDInMenuItem",  "ShowDQMenuItem",   "ShowAuxMenuItem",  "ShowTmrMenuItem",   "ShowCntMenuItem",
    "ShowCntCmpMenuItem", "ShowSmAMenuItem", "ShowSmBMenuItem", "ShowKeysMenuItem",  "ShowAnCmpMenuItem",
    "ShowPswdMenuItem", "ShowRTCWAMenuItem", "ShowAnalogInputsMenuItem", "ShowLCDMenuItem",
};

constexpr std::array<const char *, SimBoxCount> BoxNames = {
    "SimDInGroupBox",   "SimDQGroupBox",   "SimAuxGroupBox",  "SimTmrGroupBox",   "SimCntGroupBox",
    "SimCntCmpGroupBox", "SimSmAGroupBox", "SimSmBGroupBox",  "SimKeysGroupBox",  "SimAnCmpGroupBox",
    "SimPswdGroupBox",  "SimRTCGroupBox",  "SimAnalogGroupBox", "SimLCDGroupBox",
};

// Five columns; the last one has an empty header.
constexpr std::array<Bilingual, 5> TimerHeaders = {{
    {"Tmr", "Tmr"},
    {"tA", "tA"},
    {"tB", "tB"},
    {"Value", "Değer"},
    {"", ""},
}};

constexpr std::array<Bilingual, 5> CounterHeaders = {{
    {"Cnt", "Cnt"},
    {"Type", "Tip"},
    {"Preset", "Ayar"},
    {"Value", "Değer"},
    {"", ""},
}};

} // namespace

// No range check here: the id must map to an index below SimBoxCount.
const char *viewItemName(SimBoxId id) { return ViewItems[std::size_t(boxIndex(id))]; }

QString boxObjectName(SimBoxId id) { return QString::fromLatin1(BoxNames[std::size_t(boxIndex(id))]); }

namespace simtext {

QString boxTitle(SimBoxId id, Language lang)
{
    // Most titles are a short tag, a dash and a message in the chosen language; the rest are the
    // message alone.
    switch (id) {
    case SimBoxId::DIn:
        return message(0, lang);
    case SimBoxId::DQ:
        return QStringLiteral("DQ - ") + message(6, lang);
    case SimBoxId::Aux:
        return QStringLiteral("Aux - ") + message(7, lang);
    case SimBoxId::Tmr:
        return QStringLiteral("Tmr - ") + message(10, lang);
    case SimBoxId::Cnt:
        return QStringLiteral("Cnt - ") + message(17, lang);
    case SimBoxId::CntCmp:
        return QStringLiteral("CntCmp - ") + message(153, lang);
    case SimBoxId::SmA:
        return message(131, lang);
    case SimBoxId::SmB:
        return message(132, lang);
    case SimBoxId::Keys:
        return message(146, lang);
    case SimBoxId::AnCmp:
        return QStringLiteral("AnCmp - ") + message(187, lang);
    case SimBoxId::Pswd:
        return QStringLiteral("Pswd - ") + message(209, lang);
    case SimBoxId::Clock:
        return message(234, lang);
    case SimBoxId::Analog:
        return message(186, lang);
    case SimBoxId::Lcd:
        // The LCD box starts titled for screen 0; lcdCaption gives the caption for other screens.
        return lcdCaption(0, lang);
    }
    return {};
}

QString permanentNote(Language lang) { return message(1, lang); }

QString pick(Language lang, const char *english, const char *turkish)
{
    // Any language other than English gets the Turkish text; both strings are read as UTF-8.
    return QString::fromUtf8(lang == Language::English ? english : turkish);
}

QString clockRunsText(Language lang) { return pick(lang, "Runs with the simulated time", "Simülasyon zamanıyla ilerler"); }

QString monthName(int month, Language lang)
{
    // Numbers outside 1 to 12 are shown as digits instead of a name.
    if (month < 1 || month > 12)
        return QString::number(month);
    return fromUtf8(px3::monthName(month, lang));
}

QString weekdayName(int day, Language lang)
{
    if (day < 1 || day > 7)
        return QString::number(day);
    return fromUtf8(px3::weekdayName(day, lang));
}

QString counterType(std::int32_t type, Language lang)
{
    // Type 1 counts down; any other value is shown as counting up.
    const Bilingual text = type == 1 ? Bilingual{"Down", "Geri"} : Bilingual{"Up", "İleri"};
    return fromUtf8(text(lang));
}

QString machineCaption(int state, bool enabled, Language lang)
{
    const Bilingual word{"State No", "Durum No"};
    // Example: state 3, enabled, gives "  State No: 3 / " followed by message 167.
    return QStringLiteral("  ") + fromUtf8(word(lang)) + QStringLiteral(": ") + QString::number(state)
           + QStringLiteral(" / ") + message(enabled ? 167 : 168, lang);
}

QString machineSetText(const QString &value) { return QStringLiteral("t.Set: ") + value; }

QString machineTimerText(const QString &value) { return QStringLiteral("Timer: ") + value; }

QString lcdCaption(int activeScreen, Language lang)
{
    // Negative and zero screens have captions of their own; screen 3 reads as message 101 followed
    // by "3".
    if (activeScreen < 0)
        return message(100, lang);
    if (activeScreen == 0)
        return message(89, lang);
    return message(101, lang) + QString::number(activeScreen);
}

QString analogInputLabel(int position, std::int32_t reading)
{
    // One decimal, a leading zero below 1 V.
    QString volts = QString::number(position < 0 ? -position : position);
    // The position is in tenths of a volt: 5 becomes "05" and then "0.5", and -123 becomes "12.3"
    // and then "-12.3", each followed by "V -> " and the reading.
    if (volts.size() < 2)
        volts.prepend(QLatin1Char('0'));
    volts.insert(volts.size() - 1, QLatin1Char('.'));
    if (position < 0)
        volts.prepend(QLatin1Char('-'));
    return volts + QStringLiteral("V -> ") + QString::number(reading);
}

QString ptcLabel(int degrees) { return QString::number(degrees) + QStringLiteral("°C"); }

QString minuteOfDayText(int minute)
{
    // Example: minute 615 reads "10:15".
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// Padded to at least three digits, so 7 reads "007"; longer values are not cut.
QString threeDigits(std::int32_t value) { return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')); }

QString fiveDigits(std::int32_t value) { return QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0')); }

QString timerHeader(int column, Language lang)
{
    // Columns outside the table give an empty header, like the last column itself.
    if (column < 0 || column >= int(TimerHeaders.size()))
        return {};
    return fromUtf8(TimerHeaders[std::size_t(column)](lang));
}

QString counterHeader(int column, Language lang)
{
    if (column < 0 || column >= int(CounterHeaders.size()))
        return {};
    return fromUtf8(CounterHeaders[std::size_t(column)](lang));
}

} // namespace simtext

} // namespace px3
