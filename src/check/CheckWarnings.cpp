/*
 * Gathers every warning a work deserves, in contrast to the syntax check that stops at the first
 * fault. A Checker holds the work, an OperandUsage of its ladder and the items found so far.
 * findWarnings runs its passes in a fixed order, and that order decides the numbering shown to the
 * user. stateMachine must run before timerTicks, because both set tickNeeded and timerTicks then
 * reads it. warningText fills an entry's pattern; WarningList numbers the lines, and finish puts a
 * total header in front. CheckRTCUsage is also used by the clock pass.
 */
#include "CheckWarnings.h"

#include "OperandUsage.h"

#include "model/Assert.h"

#include <array>

namespace px3 {

namespace {

// English first. "|" stands for the operand's number, "~" for a timer's mode.
// clang-format off
constexpr std::array<Bilingual, WarningEntryCount> Entries = {{
    /*  1 */ {"Discrete Output (DQ|) is used in \"Contact\" section but not in \"Coil\" section...",
              "Sayısal Çıkış (DQ|), \"kontak\" kısmında var, \"çıkış\" kısmında yok..."},
    /*  2 */ {"Discrete Output (DQ|) has SET input but no RESET input...",
              "Sayısal Çıkış (DQ|) için SET girişi var, RESET girişi yok..."},
    /*  3 */ {"Discrete Output (DQ|) has RESET input but no SET input...",
              "Sayısal Çıkış (DQ|) için RESET girişi var, SET girişi yok..."},
    /*  4 */ {"Auxiliary Relay (Aux|) is used in \"Contact\" section but not in \"Coil\" section...",
              "Yardımcı Röle (Aux|), \"kontak\" kısmında var, \"çıkış\" kısmında yok..."},
    /*  5 */ {"Auxiliary Relay (Aux|) is used in \"Coil\" section but not in \"Contact\" section...",
              "Yardımcı Röle (Aux|), \"çıkış\" kısmında var, \"kontak\" kısmında yok..."},
    /*  6 */ {"Auxiliary Relay (Aux|) has SET input but no RESET input...",
              "Yardımcı Röle (Aux|) için SET girişi var, RESET girişi yok..."},
    /*  7 */ {"Auxiliary Relay (Aux|) has RESET input but no SET input...",
              "Yardımcı Röle (Aux|) için RESET girişi var, SET girişi yok..."},
    /*  8 */ {"Timer (Tmr|) is used in \"Contact\" section but not in \"Coil\" section...",
              "Zaman Rölesi (Tmr|), \"kontak\" kısmında var, \"çıkış\" kısmında yok..."},
    /*  9 */ {"Timer (Tmr|) is used in \"Coil\" section but not in \"Contact\" section...",
              "Zaman Rölesi (Tmr|), \"çıkış\" kısmında var, \"kontak\" kısmında yok..."},
    /* 10 */ {"Timer (Tmr|) (Function ~) START input is not used...",
              "Zaman Rölesi (Tmr|) (Fonksiyon ~), START girişi kullanılmamış..."},
    /* 11 */ {"Timer (Tmr|) (Function ~) START & RESET inputs are not used...",
              "Zaman Rölesi (Tmr|) (Fonksiyon ~), START ve RESET girişleri kullanılmamış..."},
    /* 12 */ {"Timer (Tmr|) (Function ~) START input is not used...",
              "Zaman Rölesi (Tmr|) (Fonksiyon ~), START girişi kullanılmamış..."},
    /* 13 */ {"Timer (Tmr|) (Function ~) RESET input is not used...",
              "Zaman Rölesi (Tmr|) (Fonksiyon ~), RESET girişi kullanılmamış..."},
    /* 14 */ {"Timer (Tmr|), START input is not defined for Function (E)...",
              "Zaman Rölesi (Tmr|), Fonksiyon (E) için START girişi tanımsızdır..."},
    /* 15 */ {"Timer (Tmr|), RESET input is not defined for Function (E)...",
              "Zaman Rölesi (Tmr|), Fonksiyon (E) için RESET girişi tanımsızdır..."},
    /* 16 */ {"Counter (Cnt|) is used in \"Contact\" section but not in \"Coil\" section...",
              "Sayıcı (Cnt|), \"kontak\" kısmında var, \"çıkış\" kısmında yok..."},
    /* 17 */ {"Counter (Cnt|) is used in \"Coil\" section but not in \"Contact\" section...",
              "Sayıcı (Cnt|), \"çıkış\" kısmında var, \"kontak\" kısmında yok..."},
    /* 18 */ {"Counter (Cnt|) COUNT & RESET inputs are not used...",
              "Sayıcı (Cnt|) SAYMA ve RESET girişleri kullanılmamış..."},
    /* 19 */ {"Counter (Cnt|) COUNT input is not used...",
              "Sayıcı (Cnt|) SAYMA girişi kullanılmamış..."},
    /* 20 */ {"Counter (Cnt|) RESET input is not used...",
              "Sayıcı (Cnt|) RESET girişi kullanılmamış..."},
    /* 21 */ {"Run Time Screen Coil (Scr|) has SET input but no RESET input...",
              "Güncel Ekran (Scr|) için SET girişi var, RESET girişi yok..."},
    /* 22 */ {"Run Time Screen Coil (Scr|) has RESET input but no SET input...",
              "Güncel Ekran (Scr|) için RESET girişi var, SET girişi yok..."},
    /* 23 */ {"State Machine A; |.State points itself as next state for C1...",
              "Durum Makinesi A; |.Durum, C1 için sonraki durum olarak kendisini gösteriyor..."},
    /* 24 */ {"State Machine A; |.State points itself as next state for C2...",
              "Durum Makinesi A; |.Durum, C2 için sonraki durum olarak kendisini gösteriyor..."},
    /* 25 */ {"State Machine B; |.State points itself as next state for C1...",
              "Durum Makinesi B; |.Durum, C1 için sonraki durum olarak kendisini gösteriyor..."},
    /* 26 */ {"State Machine B; |.State points itself as next state for C2...",
              "Durum Makinesi B; |.Durum, C2 için sonraki durum olarak kendisini gösteriyor..."},
    /* 27 */ {"State Machine A; |.State does not point any next state...",
              "Durum Makinesi A; |.Durum, başka bir duruma atlamıyor..."},
    /* 28 */ {"State Machine B; |.State does not point any next state...",
              "Durum Makinesi B; |.Durum, başka bir duruma atlamıyor..."},
    /* 29 */ {"State Machine A; |.State, C1 input is not used at ladder diagram as a coil...",
              "Durum Makinesi A; |.Durum, C1 Girişi diagramda Çıkış kontağı olarak kullanılmamış..."},
    /* 30 */ {"State Machine A; |.State, C2 input is not used at ladder diagram as a coil...",
              "Durum Makinesi A; |.Durum, C2 Girişi diagramda Çıkış kontağı olarak kullanılmamış..."},
    /* 31 */ {"State Machine B; |.State, C1 input is not used at ladder diagram as a coil...",
              "Durum Makinesi B; |.Durum, C1 Girişi diagramda Çıkış kontağı olarak kullanılmamış..."},
    /* 32 */ {"State Machine B; |.State, C2 input is not used at ladder diagram as a coil...",
              "Durum Makinesi B; |.Durum, C2 Girişi diagramda Çıkış kontağı olarak kullanılmamış..."},
    /* 33 */ {"State Machine A; 1.State does not point any next state...",
              "Durum Makinesi A; 1.Durum, başka bir duruma atlamıyor..."},
    /* 34 */ {"State Machine B; 1.State does not point any next state...",
              "Durum Makinesi B; 1.Durum, başka bir duruma atlamıyor..."},
    /* 35 */ {"State Machine A; SmAEn (enable) input is not used...",
              "Durum Makinesi A; SmAEn (etkinleştir-enable) girişi kullanılmamış..."},
    /* 36 */ {"State Machine B; SmBEn (enable) input is not used...",
              "Durum Makinesi B; SmBEn (etkinleştir-enable) girişi kullanılmamış..."},
    /* 37 */ {"TmrTick| is used in tables but NOT used at ladder diagram as a coil...",
              "TmrTick|, tablolarda işaretlenmiş fakat diagramda Çıkış kontağı olarak kullanılmamış..."},
    /* 38 */ {"PTC1 is used as a parameter of Analog Comparator |, but ErrPTC1 is not used in diagram, please handle PTC sensor reading error or failure cases...",
              "PTC1, |.Analog Karşılaştırıcının bir parametresi olarak kullanılmış fakat ErrPTC1 diagramda kullanılmamış, lütfen sensör hatası durumlarını dikkate alın..."},
    /* 39 */ {"PTC2 is used as a parameter of Analog Comparator |, but ErrPTC2 is not used in diagram, please handle PTC sensor reading error or failure cases...",
              "PTC2, |.Analog Karşılaştırıcının bir parametresi olarak kullanılmış fakat ErrPTC2 diagramda kullanılmamış, lütfen sensör hatası durumlarını dikkate alın..."},
    /* 40 */ {"\"Retention\" is active. Please consider all possible conditions for your application after a power failure and/or during power recovery. Consult to User Manual for details of \"Retention\"...",
              "\"Retention\" (kalıcılık) etkin. Lütfen enerji kesintisinden sonra ve/veya enerji geri gelirken uygulamanızda oluşabilecek tüm durumları göz önünde bulundurunuz. \"Retention\" ayrıntıları için Kullanım Kılavuzuna bakınız..."},
    /* 41 */ {"\"Retention\" is active, but ErrRetention is not used in diagram. Please consider all possible conditions for your application after a power failure and/or during power recovery. Consult to User Manual for details of \"Retention\"...",
              "\"Retention\" (kalıcılık) etkin, ancak ErrRetention diagramda kullanılmamış. Lütfen enerji kesintisinden sonra ve/veya enerji geri gelirken uygulamanızda oluşabilecek tüm durumları göz önünde bulundurunuz. \"Retention\" ayrıntıları için Kullanım Kılavuzuna bakınız..."},
    /* 42 */ {"I/O (AnIn3, AnIn4, PTC2, I15..I28 or DQ11..DQ20) in the extension module PX3-G1 is used, but system flag ErrCommG1 is not used in diagram. Please consider PX3-G1 or RS-485 failure cases.",
              "PX3-G1 genişleme modülüne ait G/Ç (AnIn3, AnIn4, PTC2, I15..I28 veya DQ11..DQ20) kullanılmış, ancak sistem kontağı ErrCommG1 diagramda kullanılmamış. PX3-G1 donanım arızası veya RS-485 haberleşme hataları durumunu göz önünde bulundurunuz..."},
    /* 43 */ {"RTCWA and/or RTCYA contacts are used, but ErrRTC is not used...",
              "RTCWA ve/veya RTCYA kontakları kullanılmış, ErrRTC kullanılmamış..."},
}};
// clang-format on

// Coil types of DQ, Aux and Scr coils.
constexpr int CoilToggleOrTimed = 1, SetLatch = 2, ResetLatch = 3, SetPulse = 4, ResetPulse = 5;
// Coil types of Tmr and Cnt coils: their inputs.
constexpr int TmrStart = 0, TmrReset = 1, TmrGate = 2;
constexpr int CntCount = 0, CntReset = 1, CntDirection = 2;

// Coil type 4 of a machine's input operand is the enable input. The input of condition k uses coil
// type k + 4, as inputMissing computes.
constexpr int SmEnableInput = 4; // SmAEn / SmBEn

// System flags.
constexpr int SysErrRetention = 2, SysErrPTC1 = 3, SysErrPTC2 = 4, SysErrCommG1 = 6, SysErrRTC = 7;

// Backlight choices that switch with Aux48.
constexpr std::int32_t SubScreenBackLightAux48 = 3, IOScreenBackLightAux48 = 2;

// A set counts whether it is latched or pulsed, so a set pulse paired with a reset latch raises
// neither warning 2 nor 3.
bool hasSet(const OperandUsage &u, std::int32_t kind, int n)
{
    return u.coil(kind, n, SetLatch) || u.coil(kind, n, SetPulse);
}

bool hasReset(const OperandUsage &u, std::int32_t kind, int n)
{
    return u.coil(kind, n, ResetLatch) || u.coil(kind, n, ResetPulse);
}

// True when the I/O screen backlight setting, or the backlight of any sub screen of any run time
// screen, follows Aux48. auxiliaries() uses this to spare the last auxiliary warning 5.
bool aux48DrivesBacklight(const Work &work)
{
    if (work.screenSettings.IOScreenBackLight() == IOScreenBackLightAux48)
        return true;
    for (const auto &screen : work.runTimeScreens)
        for (const SubScreenRecord &sub : screen)
            if (sub.BackLight() == SubScreenBackLightAux48)
                return true;
    return false;
}

// found keeps the order of the add calls. tickNeeded is fresh for each Checker, so one work's tick
// needs never leak into another's.
struct Checker
{
    const Work &work;
    OperandUsage usage;
    std::vector<WarningItem> found;
    bool tickNeeded[TimerTickCount] = {false, false};

    // mode 0 means no letter. warningText then leaves a '~' in the pattern as it is.
    void add(int entry, int number, char mode = 0) { found.push_back({entry, number, mode}); }

    // Each output can yield up to three items. Entries 2 and 3 exclude each other, since one needs
    // a set and the other needs its absence.
    void discreteOutputs()
    {
        for (int n = 1; n <= DiscreteOutputCount; ++n) {
            if (usage.contact(Kind::DQ, n) && !usage.coil(Kind::DQ, n))
                add(1, n);
            if (hasSet(usage, Kind::DQ, n) && !hasReset(usage, Kind::DQ, n))
                add(2, n);
            if (hasReset(usage, Kind::DQ, n) && !hasSet(usage, Kind::DQ, n))
                add(3, n);
        }
    }

    void auxiliaries()
    {
        const bool backlight = aux48DrivesBacklight(work);
        for (int n = 1; n <= AuxiliaryCount; ++n) {
            const bool contact = usage.contact(Kind::Aux, n);
            const bool coil = usage.coil(Kind::Aux, n);
            if (contact && !coil)
                add(4, n);
            // When Aux48 drives a backlight, a coil with no contact is expected for the last
            // auxiliary, so only that number is spared.
            if (coil && !contact && !(n == AuxiliaryCount && backlight))
                add(5, n);
            if (hasSet(usage, Kind::Aux, n) && !hasReset(usage, Kind::Aux, n))
                add(6, n);
            if (hasReset(usage, Kind::Aux, n) && !hasSet(usage, Kind::Aux, n))
                add(7, n);
        }
    }

    void timers()
    {
        for (int n = 1; n <= TimerCount; ++n) {
            // Timers are stored from index 0, so timer n reads record n - 1. A mode-E timer with a
            // coil but no contact is not warned.
            const std::int32_t mode = work.timers[static_cast<std::size_t>(n - 1)].Function();
            const bool contact = usage.contact(Kind::Tmr, n);
            const bool coil = usage.coil(Kind::Tmr, n);
            if (contact && !coil)
                add(8, n);
            if (coil && !contact && mode != ModeE)
                add(9, n);
            // A mode out of A..L (a foreign file) has no inputs to judge.
            if (mode < 0 || mode >= TimerModeCount)
                continue;
            const char letter = static_cast<char>('A' + mode);
            const bool s = usage.coil(Kind::Tmr, n, TmrStart);
            const bool r = usage.coil(Kind::Tmr, n, TmrReset);
            const bool g = usage.coil(Kind::Tmr, n, TmrGate);
            // Mode E defines no start or reset input, so any use warns. Modes B and J need both
            // start and reset: a gate alone gives 11, and one of the pair without the other gives
            // 12 or 13. Every other mode only needs a start once reset or gate is used. Example:
            // mode 2 with only a reset coil gives entry 10 with letter 'C'.
            if (mode == ModeE) {
                if (s)
                    add(14, n);
                if (r)
                    add(15, n);
            } else if (mode == ModeB || mode == ModeJ) {
                if (g && !s && !r)
                    add(11, n, letter);
                if (r && !s)
                    add(12, n, letter);
                if (s && !r)
                    add(13, n, letter);
            } else if ((r || g) && !s) {
                add(10, n, letter);
            }
        }
    }

    // Direction alone gives 18, reset without count gives 19, and count without reset gives 20. So
    // direction plus reset gives only 19.
    void counters()
    {
        for (int n = 1; n <= CounterCount; ++n) {
            const bool contact = usage.contact(Kind::Cnt, n);
            const bool coil = usage.coil(Kind::Cnt, n);
            const bool c = usage.coil(Kind::Cnt, n, CntCount);
            const bool rs = usage.coil(Kind::Cnt, n, CntReset);
            const bool d = usage.coil(Kind::Cnt, n, CntDirection);
            if (contact && !coil)
                add(16, n);
            if (coil && !contact)
                add(17, n);
            if (d && !c && !rs)
                add(18, n);
            if (rs && !c)
                add(19, n);
            if (c && !rs)
                add(20, n);
        }
    }

    void screens()
    {
        for (int n = 1; n <= ScreenCount - 1; ++n) {
            const bool set = hasSet(usage, Kind::Scr, n);
            if (set && !hasReset(usage, Kind::Scr, n))
                add(21, n);
            // A reset without a set is accepted when a type-1 coil also drives the screen. The
            // loop stops at ScreenCount - 1, as in the syntax check.
            if (hasReset(usage, Kind::Scr, n) && !set && !usage.coil(Kind::Scr, n, CoilToggleOrTimed))
                add(22, n);
        }
    }

    // Entry numbers for one machine; A and B differ only in these numbers and in the operand
    // kinds.
    struct MachineEntries
    {
        int selfC1, selfC2, stuck, inputC1, inputC2, firstStuck, noEnable;
    };

    // A machine whose outputs appear in no contact and whose inputs appear in no coil is skipped
    // entirely, including its tick units.
    void stateMachine(int machine)
    {
        const std::int32_t outputKind = machine == MachineA ? Kind::SmAQ : Kind::SmBQ;
        const std::int32_t inputKind = machine == MachineA ? Kind::SmAIn : Kind::SmBIn;
        const MachineEntries e = machine == MachineA ? MachineEntries{23, 24, 27, 29, 30, 33, 35}
                                                     : MachineEntries{25, 26, 28, 31, 32, 34, 36};
        if (!usage.anyContact(outputKind) && !usage.anyCoil(inputKind))
            return;
        const auto state = [&](int i) -> const StateRecord & { return work.stateMachines.state(machine, i); };

        if (!usage.coil(inputKind, SmEnableInput))
            add(e.noEnable, 1);
        // Entry 33/34 has a fixed "1." in its text; the number 1 passed here is not shown.
        if (state(1).C1Condition() == NoCondition && state(1).C2Condition() == NoCondition)
            add(e.firstStuck, 1);
        for (int i = 1; i <= StateCount; ++i) {
            if (state(i).C1Condition() != NoCondition && state(i).C1Next() == i)
                add(e.selfC1, i);
            if (state(i).C2Condition() != NoCondition && state(i).C2Next() == i)
                add(e.selfC2, i);
        }
        // target marks each state named as next by a live condition with a valid number; slot 0
        // stays unused. A marked state with no conditions is a dead end. State 1 can get both this
        // warning and the one for the first state.
        std::array<bool, StateCount + 1> target{};
        for (int i = 1; i <= StateCount; ++i) {
            for (const auto &[condition, next] : {std::pair{state(i).C1Condition(), state(i).C1Next()},
                                                  std::pair{state(i).C2Condition(), state(i).C2Next()}})
                if (condition != NoCondition && validStateNumber(next))
                    target[static_cast<std::size_t>(next)] = true;
        }
        for (int i = 1; i <= StateCount; ++i)
            if (target[static_cast<std::size_t>(i)] && state(i).C1Condition() == NoCondition
                && state(i).C2Condition() == NoCondition)
                add(e.stuck, i);
        // Only conditions inside the input range map to an input coil. Example:
        // FirstInputCondition gives k = 1 and checks coil type 5.
        const auto inputMissing = [&](std::int32_t condition) {
            if (condition < FirstInputCondition || condition > LastInputCondition)
                return false;
            const int k = condition - FirstInputCondition + 1;
            return !usage.coil(inputKind, k + SmEnableInput);
        };
        for (int i = 1; i <= StateCount; ++i) {
            if (inputMissing(state(i).C1Condition()))
                add(e.inputC1, i);
            if (inputMissing(state(i).C2Condition()))
                add(e.inputC2, i);
        }
        // Tick units chosen by states are only recorded here; timerTicks raises the warning.
        for (int i = 1; i <= StateCount; ++i) {
            if (state(i).Unit() == UnitTmrTick1)
                tickNeeded[0] = true;
            if (state(i).Unit() == UnitTmrTick2)
                tickNeeded[1] = true;
        }
    }

    void timerTicks()
    {
        for (const TimerRecord &t : work.timers) {
            if (t.Unit() == UnitTmrTick1)
                tickNeeded[0] = true;
            if (t.Unit() == UnitTmrTick2)
                tickNeeded[1] = true;
        }
        // One warning 37 for each tick that some state or timer needs while no TmrTick coil of
        // that number is in the ladder.
        for (int n = 1; n <= TimerTickCount; ++n)
            if (tickNeeded[n - 1] && !usage.coil(Kind::TmrTick, n))
                add(37, n);
    }

    static bool uses(const AnalogComparatorRecord &r, std::int32_t type, std::int32_t number)
    {
        // Matches when either parameter, A or B, has the given type and number.
        return (r.ParameterA() == type && r.ParamANo() == number) || (r.ParameterB() == type && r.ParamBNo() == number);
    }

    void analogComparators()
    {
        // Only comparators whose contact appears in the ladder are judged. A comparator reading
        // PTC1 and PTC2 can give both 38 and 39.
        for (int n = 1; n <= AnalogComparatorCount; ++n) {
            if (!usage.contact(Kind::AnCmp, n))
                continue;
            const AnalogComparatorRecord &r = work.analogComparators[static_cast<std::size_t>(n - 1)];
            if (uses(r, AnCmpPTC, 1) && !usage.contact(Kind::Sys, SysErrPTC1))
                add(38, n);
            if (uses(r, AnCmpPTC, 2) && !usage.contact(Kind::Sys, SysErrPTC2))
                add(39, n);
        }
    }

    void clock()
    {
        // CheckRTCUsage builds its own OperandUsage from the ladder. Entry 43 has no '|', so the
        // number 0 is never shown.
        const RtcUsage rtc = CheckRTCUsage(work);
        if ((rtc.weeklyAlarms || rtc.yearlyAlarms) && !rtc.errRtc)
            add(43, 0);
    }

    void retention()
    {
        // Any retentive machine, timer, counter or auxiliary gives exactly one item: 40 when the
        // ErrRetention contact is used, 41 otherwise.
        bool retentive = work.stateMachines.Retentive(MachineA) != 0 || work.stateMachines.Retentive(MachineB) != 0;
        for (const TimerRecord &t : work.timers)
            retentive = retentive || t.Retentive() != 0;
        for (const CounterRecord &c : work.counters)
            retentive = retentive || c.Retentive() != 0;
        for (const AuxiliaryRecord &a : work.auxiliaries)
            retentive = retentive || a.Retentive() != 0;
        if (retentive)
            add(usage.contact(Kind::Sys, SysErrRetention) ? 40 : 41, 0);
    }

    void extensionModule()
    {
        // Inputs from 15 on, outputs from 11 on as contact or coil, and live comparators reading
        // PTC2, AnIn3 or AnIn4 all count. At most one warning 42 is raised.
        bool used = false;
        for (int n = 15; n <= DiscreteInputCount; ++n)
            used = used || usage.contact(Kind::DIn, n);
        for (int n = 11; n <= DiscreteOutputCount; ++n)
            used = used || usage.contact(Kind::DQ, n) || usage.coil(Kind::DQ, n);
        for (int n = 1; n <= AnalogComparatorCount; ++n) {
            const AnalogComparatorRecord &r = work.analogComparators[static_cast<std::size_t>(n - 1)];
            if (usage.contact(Kind::AnCmp, n)
                && (uses(r, AnCmpPTC, 2) || uses(r, AnCmpAnIn, 3) || uses(r, AnCmpAnIn, 4)))
                used = true;
        }
        if (used && !usage.contact(Kind::Sys, SysErrCommG1))
            add(42, 0);
    }
};

} // namespace

std::string warningText(int entry, int number, Language lang, char mode)
{
    // An entry outside 1..WarningEntryCount fails PX3_CHECK and yields an empty text.
    if (!PX3_CHECK(entry >= 1 && entry <= WarningEntryCount))
        return {};
    // Example: entry 10, number 5, mode 'B' gives "Timer (Tmr5) (Function B) START input is not
    // used...". Every '|' becomes the decimal number.
    const std::string_view pattern = Entries[static_cast<std::size_t>(entry - 1)](lang);
    const std::string digits = std::to_string(number);
    std::string text;
    // Eight extra bytes cover the usual growth from the number and letter; longer results just
    // reallocate.
    text.reserve(pattern.size() + 8);
    for (const char ch : pattern) {
        if (ch == '|')
            text += digits;
        else if (ch == '~' && mode != 0)
            text += mode;
        else
            text += ch;
    }
    return text;
}

void WarningList::clear()
{
    m_lines.clear();
    m_counter = 0;
    m_warningsExist = false;
}

void WarningList::add(int entry, int number, Language lang, char mode)
{
    // Numbering starts at 1, so lines read "1. ...", "2. ...".
    ++m_counter;
    m_warningsExist = true;
    m_lines.push_back(std::to_string(m_counter) + ". " + warningText(entry, number, lang, mode));
}

// Puts the total and an empty line in front of the numbered lines, so it belongs after the last
// add. A second call would insert a second header.
void WarningList::finish(Language lang)
{
    const std::string total = lang == Language::English ? "Total " + std::to_string(m_counter) + " Warning(s)..."
                                                        : "Toplam " + std::to_string(m_counter) + " uyarı...";
    m_lines.insert(m_lines.begin(), {total, std::string()});
}

// Lines are joined with '\n', with no newline at the end.
std::string WarningList::text() const
{
    std::string s;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            s += '\n';
        s += m_lines[i];
    }
    return s;
}

std::vector<WarningItem> findWarnings(const Work &work)
{
    // The pass order fixes both the numbering and the tickNeeded hand-off from stateMachine to
    // timerTicks.
    Checker c{work, OperandUsage(work.ladder), {}};
    c.discreteOutputs();
    c.auxiliaries();
    c.timers();
    c.counters();
    c.screens();
    c.stateMachine(MachineA);
    c.stateMachine(MachineB);
    c.timerTicks();
    c.analogComparators();
    c.clock();
    c.retention();
    c.extensionModule();
    return std::move(c.found);
}

WarningList CheckWarnings(const Work &work, Language lang)
{
    WarningList list;
    list.clear();
    for (const WarningItem &w : findWarnings(work))
        list.add(w.entry, w.number, lang, w.mode);
    // The header is always added, so a clean work still reads "Total 0 Warning(s)..." in English.
    list.finish(lang);
    return list;
}

RtcUsage CheckRTCUsage(const Work &work)
{
    const OperandUsage usage(work.ladder);
    // Weekly or yearly alarm use means any contact of that kind; errRtc is the ErrRTC system
    // contact.
    return {usage.anyContact(Kind::RTCWA), usage.anyContact(Kind::RTCYA), usage.contact(Kind::Sys, SysErrRTC)};
}

} // namespace px3
