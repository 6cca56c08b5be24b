/*
 * Implements the timer table's rules on top of static unit and mode tables: converting stored
 * times to and from the digits an editor shows, writing grid cell text, marking non-default cells,
 * and storing edits. A time edit runs from the editor text through maskedEntryValue and
 * timeFromEditDigits into enterLimitedTime, which checks and changes a LimitedTime copy;
 * enterTimerTime writes that copy back to the TimerRecord only when the result says it was stored.
 * Display runs the other way: timerTime reads the stored value, timeEditDigits turns it into
 * editor digits, and maskedEditText lays them into the unit's mask.
 */
#include "TimerRules.h"

#include "Cp1254.h"

#include <array>

namespace px3 {

namespace {

// clang-format off
constexpr std::array<TimeUnitInfo, TimeUnitCount> Units = {{
    {{"1/100 sec.", "1/100 san."}, "!99.99;0;0", "##.##", 9999},
    {{"1/10 sec.", "1/10 san."}, "!999.9;0;0", "###.#", 9999},
    {{"Min:Sec", "Dak:San"}, "!99:99;0;0", "##:##", 5999},
    {{"Hr:Min", "Sa:Dak"}, "!99:99;0;0", "##:##", 5999},
    {{"Hr", "Saat"}, "!9999;0;0", "#####", 9999},
    {{"FstCnt1", "FstCnt1"}, "!99999;0;0", "#####", 65535},
    {{"FstCnt2", "FstCnt2"}, "!99999;0;0", "#####", 65535},
    {{"TmrTick1", "TmrTick1"}, "!99999;0;0", "#####", 65535},
    {{"TmrTick2", "TmrTick2"}, "!99999;0;0", "#####", 65535},
}};
// clang-format on

constexpr TimeUnitInfo ForeignUnit = {{"", ""}, "!99999;0;0", "#####", 65535};

// Bounds check guarding every index into ModeNames and ModeDescriptions; negative modes and modes
// of 12 or more are rejected.
bool knownMode(std::int32_t mode)
{
    return mode >= 0 && mode < TimerModeCount;
}

// clang-format off
constexpr std::array<Bilingual, TimerModeCount> ModeNames = {{
    {"A:ON delay", "A:ON ile gecikme"},
    {"B:Pulsed delay, OFF with RESET", "B:ON tetik ile gecikme, RESET ile sıfırla"},
    {"C:Retriggerable one shot", "C:Tekrar tetiklenebilir tek darbe"},
    {"D:Non-retriggerable one shot", "D:Tekrar tetiklenemez tek darbe"},
    {"E:Delay after Power ON", "E:Enerji ile gecikme"},
    {"F:OFF delay", "F:OFF ile gecikme"},
    {"G:One shot after OFF", "G:OFF ile tek darbe"},
    {"H:One shot after ON and OFF", "H:ON ve OFF ile darbe"},
    {"I:Flashing with START", "I:START ON ile flaşör"},
    {"J:Flashing with START/RESET", "J:Flaşör; START ile başla, RESET ile dur"},
    {"K:Delayed one shot after OFF", "K:OFF ile gecikmeli darbe"},
    {"L:Independent ON delay, OFF delay", "L:Bağımsız ON ve OFF ile gecikme"},
}};

// The quotation marks round tA and tB belong to the English texts; the
// Turkish I and J have two blanks before "tB süresi kadar".
constexpr std::array<Bilingual, TimerModeCount> ModeDescriptions = {{
    {"Mode A: Tx becomes ON \"tA\" after START input is ON. Tx is OFF when START input is OFF. Tx is OFF when RESET input is ON.",
     "Mod A: START girişi ON olduktan tA süresi sonra Tx ON olur. START girişi OFF ise Tx OFF olur. RESET girişi ON ise Tx OFF olur."},
    {"Mode B: Tx becomes ON \"tA\" after START input is triggered (OFF > ON). START input can not retrigger timer until it is reset with RESET input. Tx is OFF when RESET input is ON.",
     "Mod B: START girişi tetiklendikten (OFF > ON) tA süresi sonra Tx ON olur. START girişi, zaman rölesi RESET girişi ile sıfırlanmadan tekrar tetiklemez. RESET girişi ON ise Tx OFF olur."},
    {"Mode C: Tx becomes ON when START input is triggered (OFF > ON) and becomes OFF after \"tA\". START input can retrigger when Tx is ON. Tx is OFF when RESET input is ON.",
     "Mod C: START girişi tetiklenince (OFF > ON) Tx ON olur, ve tA süresi sonra OFF olur. START, Tx ON iken tekrar tetikleyebilir. RESET girişi ON ise Tx OFF olur."},
    {"Mode D: Tx becomes ON when START input is triggered (OFF > ON) and becomes OFF after \"tA\". START input can not retrigger when Tx is ON. Tx is OFF when RESET input is ON.",
     "Mod D: START girişi tetiklenince (OFF > ON) Tx ON olur, ve tA süresi sonra OFF olur. START, Tx ON iken tekrar tetikleyemez. RESET girişi ON ise Tx OFF olur."},
    {"Mode E: Tx becomes ON \"tA\" after Power ON. START input does not trigger timer. RESET input does not reset timer.",
     "Mod E: Tx, cihaz enerjilendikten tA süresi sonra ON olur. START ve RESET girişi kullanılmaz."},
    {"Mode F: Tx becomes ON when START input is ON. Tx becomes OFF \"tA\" after START input is triggered (ON > OFF). Tx is OFF when RESET input is ON.",
     "Mod F: START girişi ON ise Tx ON olur. START girişi tetiklendikten (ON > OFF) tA süresi sonra Tx OFF olur. RESET girişi ON ise Tx OFF olur."},
    {"Mode G: Tx becomes ON when START input is triggered (ON > OFF) and becomes OFF after \"tA\". Tx is OFF when START input is ON. Tx is OFF when RESET input is ON.",
     "Mod G: START girişi tetiklenince (ON > OFF) Tx ON olur, ve tA süresi sonra OFF olur. START girişi ON ise Tx OFF olur. RESET girişi ON ise Tx OFF olur."},
    {"Mode H: Tx becomes ON when START input is triggered (OFF > ON) or (ON > OFF) and becomes OFF after \"tA\". START input can retrigger when Tx is ON. Tx is OFF when RESET input is ON.",
     "Mod H: START girişi tetiklenince (OFF > ON) veya (ON > OFF) Tx ON olur, ve tA süresi sonra OFF olur. START girişi, Tx ON iken tekrar tetikleyebilir. RESET girişi ON ise Tx OFF olur."},
    {"Mode I: Tx is periodically first ON for \"tA\" and then OFF for \"tB\" when START input is ON. if \"tB\" is set to 0, then tB=tA (symmetrical ON/OFF). Tx is OFF when START input is OFF. Tx is OFF when RESET input is ON.",
     "Mod I: START girişi ON ise Tx periyodik olarak önce tA süresi kadar ON, sonra  tB süresi kadar OFF olur. tB süresi 0 ise, tB=tA olur (simetrik ON/OFF). START girişi OFF ise Tx OFF olur. RESET girişi ON ise Tx OFF olur."},
    {"Mode J: Tx is periodically first ON for \"tA\" and then OFF for \"tB\" after START input is triggered (OFF > ON). if \"tB\" is set to 0, then tB=tA (symmetrical ON/OFF). Tx is OFF when RESET input is ON.",
     "Mod J: START girişi tetiklenince (OFF > ON) Tx periyodik olarak önce tA süresi kadar ON, sonra  tB süresi kadar OFF olur. tB süresi 0 ise, tB=tA olur (simetrik ON/OFF). RESET girişi ON ise Tx OFF olur."},
    {"Mode K: Tx is first ON after \"tA\" and then OFF after \"tB\" when START input is triggered (ON > OFF). START input does not retrigger before \"tB\" elapses. Tx is OFF when RESET input is ON.",
     "Mod K: START girişi tetiklenince (ON > OFF) Tx, tA süresi sonra ON, tB süresi sonra OFF olur. tB süresi bitmeden START girişinden yeni bir tetik alınmaz. RESET girişi ON ise Tx OFF olur."},
    {"Mode L: Tx is ON \"tA\" after START is triggered (OFF>ON). Tx is OFF \"tB\" after START is triggered (ON>OFF). Tx may become ON after START input is triggered (ON>OFF). (START ON duration + tB)>tA in order that Tx may become ON. Tx is OFF when RESET is ON.",
     "Mod L: START tetiklendikten (OFF>ON) tA süresi sonra Tx ON olur. START girişi tetiklendikten (ON>OFF) tB süresi sonra Tx OFF olur. Tx, START girişi tetiklendikten (ON>OFF) sonra ON olabilir. Tx ON için;(START ON süresi+tB)>tA. RESET ON ise Tx OFF olur."},
}};
// clang-format on

} // namespace

// Returns a reference into static storage, so it stays valid for the program's life; any unit
// outside 0..8 shares the single ForeignUnit entry.
const TimeUnitInfo &timeUnitInfo(std::int32_t unit)
{
    return isKnownTimeUnit(unit) ? Units[static_cast<std::size_t>(unit)] : ForeignUnit;
}

std::string timeUnitName(std::int32_t unit, Language lang)
{
    // An unknown unit is named by its number, so unit 12 shows as "12" rather than an empty name.
    return isKnownTimeUnit(unit) ? std::string(Units[static_cast<std::size_t>(unit)].name(lang)) : std::to_string(unit);
}

std::int64_t timeEditDigits(std::int32_t unit, std::int32_t value)
{
    // Widened to 64 bits because v / 60 * 100 can exceed the 32-bit range for large foreign
    // values.
    const std::int64_t v = value;
    // For Min:Sec 90 this gives 90 / 60 * 100 + 90 % 60 = 130; other units show the stored value
    // unchanged.
    return isTwoPartUnit(unit) ? v / 60 * 100 + v % 60 : v;
}

std::optional<std::int32_t> timeFromEditDigits(std::int32_t unit, std::int32_t digits)
{
    // Only Min:Sec and Hr:Min need conversion; every other unit stores exactly the digits entered.
    if (!isTwoPartUnit(unit))
        return digits;
    // Only the low two digits (seconds or minutes) are checked here, so 160 is refused while 9959
    // passes; the upper part is bounded later by the unit maximum of 5999.
    if (digits % 100 >= 60)
        return std::nullopt;
    // Inverse of timeEditDigits: 130 gives 30 + 1 * 60 = 90, and 9959 gives 59 + 99 * 60 = 5999.
    return digits % 100 + digits / 100 * 60;
}

std::string timeValueText(std::int32_t unit, std::int32_t value, TimeForm form)
{
    // Units with no table entry skip the mask and the LCD blanking and write the plain number.
    if (!isKnownTimeUnit(unit))
        return std::to_string(value);
    std::string s = maskedEditText(timeUnitInfo(unit).editMask, timeEditDigits(unit, value));
    if (form == TimeForm::Lcd) {
        // How many leading positions the LCD form may blank for each unit; the two-part units get
        // 0 so their leading zeros stay.
        const std::size_t blankable = unit == UnitHundredths ? 1
                                      : unit == UnitTenths   ? 2
                                      : unit == UnitHours    ? 3
                                      : isPulseUnit(unit)    ? 4
                                                             : 0;
        // Blanks only leading '0' characters and stops at the first character that is not '0', so
        // a value's significant digits are never replaced; the size check covers masks shorter
        // than the count.
        for (std::size_t i = 0; i < blankable && i < s.size() && s[i] == '0'; ++i)
            s[i] = ' ';
    }
    return s;
}

std::string timeDashText(std::int32_t unit)
{
    // Formats zero through the same mask so separators such as ':' or '.' stay in place and only
    // the digit positions become dashes; an unknown unit uses the ForeignUnit mask.
    std::string s = maskedEditText(timeUnitInfo(unit).editMask, 0);
    for (char &c : s)
        if (c >= '0' && c <= '9')
            c = '-';
    return s;
}

std::string timerModeName(std::int32_t mode, Language lang)
{
    return knownMode(mode) ? std::string(ModeNames[static_cast<std::size_t>(mode)](lang)) : std::to_string(mode);
}

std::string timerModeDescription(std::int32_t mode, Language lang)
{
    // An unknown mode has no description, so the text is empty rather than its number as in
    // timerModeName.
    return knownMode(mode) ? std::string(ModeDescriptions[static_cast<std::size_t>(mode)](lang)) : std::string();
}

// Meant only for the six time fields; any other field fails the check and yields 0.
std::int32_t timerTime(const TimerRecord &t, TimerField f)
{
    switch (f) {
    case TimerField::TA:
        return t.tA();
    case TimerField::TB:
        return t.tB();
    case TimerField::TAMin:
        return t.tAMin();
    case TimerField::TAMax:
        return t.tAMax();
    case TimerField::TBMin:
        return t.tBMin();
    case TimerField::TBMax:
        return t.tBMax();
    default:
        PX3_CHECK(false && "not a time field");
        return 0;
    }
}

std::string timerCellText(const TimerRecord &t, TimerField f, Language lang)
{
    // Fields whose text does not depend on the unit are handled here; every time field falls
    // through to the code below.
    switch (f) {
    case TimerField::Function:
        return timerModeName(t.Function(), lang);
    case TimerField::Retentive:
        return std::string(yesNoText(t.Retentive() != 0, lang));
    case TimerField::Unit:
        return timeUnitName(t.Unit(), lang);
    case TimerField::LadderComment:
        return cp1254ToUtf8(t.LadderComment());
    case TimerField::LadderCommentShown:
        return std::string(yesNoText(ladderCommentShown(t), lang));
    case TimerField::Comment:
        return cp1254ToUtf8(t.Comment());
    default:
        break;
    }
    // In modes A..H the tB fields show dashes whatever value is stored, so a leftover tB from an
    // earlier mode is hidden rather than shown.
    if (isTimerTBField(f) && !timerModeUsesTB(t.Function()))
        return timeDashText(t.Unit());
    return timeValueText(t.Unit(), timerTime(t, f));
}

bool timerFieldNonDefault(const TimerRecord &t, TimerField f)
{
    // The maximum is taken from the record's current unit, so a limit counts as narrowed only
    // against that unit's range.
    const std::int32_t unitMax = timeUnitMaximum(t.Unit());
    const bool usesTB = timerModeUsesTB(t.Function());
    switch (f) {
    case TimerField::Retentive:
        return t.Retentive() != 0;
    // A unit no editor offers is as far from the default as a pulse unit.
    case TimerField::Unit:
        return isPulseUnit(t.Unit()) || !isKnownTimeUnit(t.Unit());
    case TimerField::TAMin:
        return t.tAMin() != 0;
    case TimerField::TAMax:
        // Uses less-than, so a maximum stored above the unit maximum is not drawn in red.
        return t.tAMax() < unitMax;
    case TimerField::TBMin:
        // tB limits are reported only for modes I..L; in other modes their cells show dashes and
        // are never red.
        return usesTB && t.tBMin() != 0;
    case TimerField::TBMax:
        return usesTB && t.tBMax() < unitMax;
    case TimerField::LadderCommentShown:
        return ladderCommentShown(t);
    default:
        // Function, tA, tB and both comment texts are never drawn as non-default.
        return false;
    }
}

bool timerFieldEditable(const TimerRecord &t, TimerField f)
{
    return !isTimerTBField(f) || timerModeUsesTB(t.Function());
}

// Changes only the passed LimitedTime; on a refusal nothing in it is altered, because every check
// comes before the first store.
EditResult enterLimitedTime(LimitedTime &t, LimitedPart part, std::int32_t unit, std::int32_t digits,
                            const LimitMessages &messages)
{
    const std::optional<std::int32_t> time = timeFromEditDigits(unit, digits);
    if (!time)
        return EditResult::refused(9);
    const std::int32_t v = *time;
    switch (part) {
    case LimitedPart::Value:
        if (v < t.minimum || v > t.maximum)
            return EditResult::refused(messages.valueRange);
        t.value = v;
        return EditResult::done();
    case LimitedPart::Minimum:
        // The minimum may reach the maximum but not pass it, and may not be negative.
        if (v < 0 || v > t.maximum)
            return EditResult::refused(messages.minimumRange);
        t.minimum = v;
        // Raising the minimum pulls the value up: minimum 0, value 20, new minimum 50 stores value
        // 50 and warns with the raised message.
        if (t.value < v) {
            t.value = v;
            return EditResult::warned(messages.raised);
        }
        return EditResult::done();
    case LimitedPart::Maximum:
        // The maximum must lie between the current minimum and the unit maximum; the refusal puts
        // that unit maximum, in display form, between the head and tail messages.
        if (v < t.minimum || v > timeUnitMaximum(unit))
            return EditResult::refused(EditMessage{
                messages.maximumHead, MsgError, timeValueText(unit, timeUnitMaximum(unit)), messages.maximumTail});
        t.maximum = v;
        // For tenths with value 50, a new maximum of 30 stores maximum 30, lowers the value to 30
        // and warns with the lowered message.
        if (t.value > v) {
            t.value = v;
            return EditResult::warned(messages.lowered);
        }
        return EditResult::done();
    }
    // Reached only for a LimitedPart outside its three named values.
    return EditResult::ignored();
}

EditResult enterTimerTime(TimerRecord &t, TimerField f, std::int32_t digits)
{
    // Non-time fields and the tB fields of modes A..H are ignored, matching timerFieldEditable.
    if (!isTimerTimeField(f) || !timerFieldEditable(t, f))
        return EditResult::ignored();
    // Numbers in the order of LimitMessages' fields; tA and tB share 78 as the maximum refusal's
    // tail.
    static constexpr LimitMessages TAMessages{75, 76, 77, 78, 79, 80};
    static constexpr LimitMessages TBMessages{81, 82, 85, 78, 83, 84};
    const bool b = isTimerTBField(f);
    // All three numbers are copied because a changed limit may also move the value.
    LimitedTime time = b ? LimitedTime{t.tB(), t.tBMin(), t.tBMax()} : LimitedTime{t.tA(), t.tAMin(), t.tAMax()};
    const LimitedPart part = f == TimerField::TA || f == TimerField::TB         ? LimitedPart::Value
                             : f == TimerField::TAMin || f == TimerField::TBMin ? LimitedPart::Minimum
                                                                                : LimitedPart::Maximum;
    EditResult result = enterLimitedTime(time, part, t.Unit(), digits, b ? TBMessages : TAMessages);
    // A refused or ignored edit returns before any setter runs, so the record keeps its old
    // numbers.
    if (!result.stored)
        return result;
    // All three are written back since either the edited part or the pulled-in value may have
    // changed.
    if (b) {
        t.setTB(time.value);
        t.setTBMin(time.minimum);
        t.setTBMax(time.maximum);
    } else {
        t.setTA(time.value);
        t.setTAMin(time.minimum);
        t.setTAMax(time.maximum);
    }
    return result;
}

EditResult enterTimerTimeText(TimerRecord &t, TimerField f, std::string_view editText)
{
    // The digits are read with the mask of the record's current unit, the same mask timeValueText
    // displays with.
    return enterTimerTime(t, f, maskedEntryValue(timeUnitInfo(t.Unit()).editMask, editText));
}

// Only the mode is stored; tA, tB and their limits stay as they were, so tB values remain stored
// but hidden in modes A..H.
EditResult chooseTimerMode(TimerRecord &t, std::int32_t mode)
{
    if (!knownMode(mode))
        return EditResult::ignored();
    t.setFunction(mode);
    return EditResult::done();
}

EditResult chooseTimerUnit(TimerRecord &t, std::int32_t unit)
{
    // Choosing the current unit again is ignored, so it cannot wipe the times entered for that
    // unit.
    if (!isKnownTimeUnit(unit) || unit == t.Unit())
        return EditResult::ignored();
    // Stored numbers count different steps in each unit, so the old times are dropped rather than
    // reinterpreted; the limits open to the new unit's full range, for Min:Sec 0..5999.
    const std::int32_t unitMax = timeUnitMaximum(unit);
    t.setUnit(unit);
    t.setTA(0);
    t.setTB(0);
    t.setTAMin(0);
    t.setTAMax(unitMax);
    t.setTBMin(0);
    t.setTBMax(unitMax);
    return EditResult::done();
}

} // namespace px3
