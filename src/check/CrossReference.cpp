/*
 * Builds the cross-reference of a work and turns its uses and marks into display text.
 * crossReference gathers each naming of an operand into a map keyed by OperandId, so entries come
 * out in that type's comparison order and each operand appears once. It walks the ladder first,
 * then run-time screens, SET menu lines and both state machines, and the timer and counter
 * comparator tables last, because those tables count only for operands already found. While
 * walking the ladder it records coil lines per coil type and every driven operand, and derives the
 * two marks from them after all passes. parseOperandName goes the other way, from a label back to
 * an OperandId.
 */
#include "CrossReference.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>

namespace px3 {

std::string OperandId::name() const
{
    // Machine inputs use the coil label; other operands use the contact label, falling back to the
    // coil label for kinds whose contact label is empty.
    return machineInput ? coilLabel(kind, number) : contactLabel(kind, number).empty() ? coilLabel(kind, number)
                                                                                        : contactLabel(kind, number);
}

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // Names match only at equal length, comparing characters case-insensitively one byte at a time
    // through unsigned char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// SmAIn and SmBIn coils are the only operands built with machineInput set, which keeps them apart
// from the SmAQ/SmBQ contacts sharing their kind code.
bool isMachineInput(std::int32_t coilKind) { return coilKind == Kind::SmAIn || coilKind == Kind::SmBIn; }

OperandId contactOperand(std::int32_t kind, std::int32_t number) { return {kind, number, false}; }
OperandId coilOperand(std::int32_t kind, std::int32_t number) { return {kind, number, isMachineInput(kind)}; }

// A timer or state unit counting pulses names the operand that makes them.
std::optional<OperandId> unitOperand(std::int32_t unit)
{
    // Only the four pulse units map to an operand; every other unit value gives none.
    switch (unit) {
    case UnitFstCnt1:
        return OperandId{Kind::FstCnt, 1, false};
    case UnitFstCnt2:
        return OperandId{Kind::FstCnt, 2, false};
    case UnitTmrTick1:
        return OperandId{Kind::TmrTick, 1, false};
    case UnitTmrTick2:
        return OperandId{Kind::TmrTick, 2, false};
    default:
        return std::nullopt;
    }
}

// The operand a run-time screen's parameter shows.
std::optional<OperandId> screenOperand(std::int32_t type, std::int32_t number)
{
    std::int32_t kind = 0;
    // Parameter types 1..5 map to timers, 6..8 to counters, 9 to counter comparators and 18 to
    // analog comparators; any other type, or a number not valid for the kind, gives no operand.
    if (type >= 1 && type <= 5)
        kind = Kind::Tmr;
    else if (type >= 6 && type <= 8)
        kind = Kind::Cnt;
    else if (type == 9)
        kind = Kind::CntCmp;
    else if (type == 18)
        kind = Kind::AnCmp;
    if (kind == 0 || !validContactOperand(kind, number))
        return std::nullopt;
    return OperandId{kind, number, false};
}

// The operand a SET menu line's parameter sets.
std::optional<OperandId> menuOperand(std::int32_t type, std::int32_t number)
{
    // Indexed by menu parameter type; a zero entry marks a type that names no operand.
    static constexpr std::array<std::int32_t, MenuParameterTypeCount> Kinds = {
        Kind::Tmr, Kind::Tmr, Kind::Cnt, Kind::CntCmp, 0, 0, Kind::AnCmp, Kind::AnCmp, Kind::CfgFlg, 0, 0, Kind::Pswd};
    // Types outside the table give no operand instead of indexing past the array.
    if (type < 0 || type >= MenuParameterTypeCount)
        return std::nullopt;
    const std::int32_t kind = Kinds[static_cast<std::size_t>(type)];
    if (kind == 0 || !validContactOperand(kind, number))
        return std::nullopt;
    return OperandId{kind, number, false};
}

// Outputs and auxiliaries are driven by their coils; a timer or counter
// contact stays off while no coil feeds the timer or counter.
bool drivenByCoils(std::int32_t kind)
{
    return kind == Kind::DQ || kind == Kind::Aux || kind == Kind::Tmr || kind == Kind::Cnt;
}

} // namespace

std::optional<OperandId> parseOperandName(std::string_view name)
{
    // Contact labels are tried first, so a name that is both a contact and a coil label resolves
    // to the contact with machineInput false; a kind whose maxNumber is 0 has its single operand
    // numbered 0, and Link and Inverter are skipped.
    for (const ContactKindInfo &k : contactKinds())
        for (int n = k.maxNumber == 0 ? 0 : 1; n <= k.maxNumber; ++n)
            if (validContactOperand(k.code, n) && k.code != Kind::Link && k.code != Kind::Inverter
                && sameName(contactLabel(k.code, n), name))
                return contactOperand(k.code, n);
    // Coil numbers start at 1; a match here keeps machineInput for SmAIn and SmBIn through
    // coilOperand.
    for (const CoilKindInfo &k : coilKinds())
        for (int n = 1; n <= k.maxNumber; ++n)
            if (sameName(coilLabel(k.code, n), name))
                return coilOperand(k.code, n);
    return std::nullopt;
}

std::vector<XrefEntry> crossReference(const Work &work)
{
    // Keyed by OperandId, so entries come out sorted by kind, number and machineInput, and each
    // operand collects its uses in the order the passes add them.
    std::map<OperandId, XrefEntry> entries;
    const auto add = [&entries](const OperandId &id, const XrefUse &use) {
        // operator[] creates the entry on its first use; setting the operand every time makes sure
        // a new entry is named.
        XrefEntry &e = entries[id];
        e.operand = id;
        e.uses.push_back(use);
    };

    // Lines of each (operand, coil type), to find the coils driven twice.
    std::map<std::pair<OperandId, int>, std::set<int>> coilLines;
    // Every operand any coil drives, used afterwards for the never-driven mark.
    std::set<OperandId> driven;
    forEachOperandCell(work.ladder, [&](const OperandCell &c) {
        XrefUse use;
        use.line = c.line;
        use.detail = c.mode;
        if (c.isCoil()) {
            use.place = XrefPlace::Coil;
            const OperandId id = coilOperand(c.kind, c.number);
            add(id, use);
            // A set of lines per (operand, coil type): the same coil twice on one line counts
            // once, two lines with the same coil type mark multiple drivers, and coils of
            // different types on different lines do not.
            coilLines[{id, c.mode}].insert(c.line);
            driven.insert(id);
        } else {
            use.place = XrefPlace::Contact;
            // Only contacts carry a column; coil uses leave it 0.
            use.column = c.column;
            add(contactOperand(c.kind, c.number), use);
        }
    });

    // A sub-screen whose backlight setting is 3 counts as a use of Aux48, recorded with detail -1
    // so the text can tell it from a parameter.
    constexpr int BackLightAux48 = 3;
    for (int s = 1; s < ScreenCount; ++s) {
        for (int sub = 1; sub <= SubScreenCount; ++sub) {
            const SubScreenRecord &r = work.runTimeScreens[static_cast<std::size_t>(s)][static_cast<std::size_t>(sub - 1)];
            // Inactive sub-screens name nothing.
            if (r.Active() == 0)
                continue;
            if (const auto id = screenOperand(r.ParameterType(), r.ParameterNo()))
                add(*id, {.place = XrefPlace::Screen, .record = s, .sub = sub, .detail = r.ParameterType()});
            if (r.BackLight() == BackLightAux48)
                add({Kind::Aux, 48, false}, {.place = XrefPlace::Screen, .record = s, .sub = sub, .detail = -1});
        }
    }

    for (int level = 1; level <= MenuLevelCount; ++level) {
        for (int line = 1; line <= MenuLineCount; ++line) {
            const MenuLineRecord &r =
                work.menuLines[static_cast<std::size_t>(level - 1)][static_cast<std::size_t>(line - 1)];
            // A nonzero end mark ends the level: lines after it are not read at all.
            if (r.EndMark() != 0)
                break;
            if (const auto id = menuOperand(r.ParameterType(), r.ParameterNo()))
                add(*id, {.place = XrefPlace::MenuLine, .record = level, .sub = line, .detail = r.ParameterType()});
        }
    }

    // Conditions 2..17 read the machine's inputs In1..In16, coils 5..20.
    constexpr int FirstInputCondition = 2;
    constexpr int FirstInputCoil = 5;
    for (int m : {MachineA, MachineB}) {
        const std::int32_t inputKind = m == MachineA ? Kind::SmAIn : Kind::SmBIn;
        const std::int32_t outputKind = m == MachineA ? Kind::SmAQ : Kind::SmBQ;
        for (int s = 1; s <= StateCount; ++s) {
            const StateRecord &r = work.stateMachines.state(m, s);
            const XrefUse base{.place = XrefPlace::StateMachine, .record = m, .sub = s};
            // A set, so a state whose two conditions test the same input lists it once. Example:
            // condition 2 becomes coil 5 and condition 9 coil 12.
            std::set<int> inputs;
            for (std::int32_t c : {r.C1Condition(), r.C2Condition()})
                if (c >= FirstInputCondition && c < FirstInputCondition + MachineOutputCount)
                    inputs.insert(c - FirstInputCondition + FirstInputCoil);
            for (int n : inputs) {
                XrefUse use = base;
                use.stateUse = XrefStateUse::Condition;
                add(coilOperand(inputKind, n), use);
            }
            for (int q = 1; q <= MachineOutputCount; ++q) {
                // Outputs with value zero are skipped; any other value is kept as the detail for
                // the text.
                if (r.Q(q) == 0)
                    continue;
                XrefUse use = base;
                use.stateUse = XrefStateUse::Output;
                use.detail = r.Q(q);
                add(contactOperand(outputKind, q), use);
            }
            if (const auto id = unitOperand(r.Unit())) {
                XrefUse use = base;
                use.stateUse = XrefStateUse::Unit;
                add(*id, use);
            }
        }
    }

    // Every timer and comparator has its record; only those the work uses
    // elsewhere count as naming the operands of their record.
    const auto usedElsewhere = [&entries](std::int32_t kind, int n) { return entries.contains({kind, n, false}); };
    // The tables run last because usedElsewhere looks only at entries already gathered; a timer
    // nothing before this loop names adds nothing, even if its unit counts pulses.
    for (int t = 1; t <= TimerCount; ++t)
        if (const auto id = unitOperand(work.timers[static_cast<std::size_t>(t - 1)].Unit()); id && usedElsewhere(Kind::Tmr, t))
            add(*id, {.place = XrefPlace::Table, .table = XrefTable::Timers, .record = t});
    for (int k = 1; k <= CounterComparatorCount; ++k) {
        // Only the counter operands of a used comparator are listed; detail 0 is operand A and 1
        // operand B.
        if (!usedElsewhere(Kind::CntCmp, k))
            continue;
        const CounterComparatorRecord &r = work.counterComparators[static_cast<std::size_t>(k - 1)];
        const std::pair<std::int32_t, std::int32_t> operands[] = {{r.ParameterA(), r.ParamANo()},
                                                                  {r.ParameterB(), r.ParamBNo()}};
        for (int side = 0; side < 2; ++side) {
            const auto [type, number] = operands[side];
            if ((type == CntCmpCnt || type == CntCmpCntPrst) && validContactOperand(Kind::Cnt, number))
                add({Kind::Cnt, number, false},
                    {.place = XrefPlace::Table, .table = XrefTable::CounterComparators, .record = k, .detail = side});
        }
    }

    std::vector<XrefEntry> out;
    out.reserve(entries.size());
    // Marks are set after all passes; each coilLines key came from an add, so its entry already
    // exists.
    for (const auto &[key, lines] : coilLines)
        if (lines.size() > 1)
            entries[key.first].multipleDrivers = true;
    for (auto &[id, e] : entries) {
        const bool contact = std::ranges::any_of(e.uses, [](const XrefUse &u) { return u.place == XrefPlace::Contact; });
        // Example: a DQ3 contact with no DQ3 coil anywhere is marked; an input or flag contact
        // never is, and an operand named only by screens, menus or tables gets no mark because it
        // has no contact use.
        e.neverDriven = contact && drivenByCoils(id.kind) && !driven.contains(id);
        // Entries are moved out of the map, which is discarded when the function returns.
        out.push_back(std::move(e));
    }
    return out;
}

std::string xrefUseText(const OperandId &operand, const XrefUse &use, Language lang)
{
    const bool en = lang == Language::English;
    const std::string lineText = std::string(en ? "line " : "satır ") + std::to_string(use.line);
    switch (use.place) {
    case XrefPlace::Contact:
        // Falls back to the raw mode number when the mode has no name.
        return lineText + (en ? ", column " : ", sütun ") + std::to_string(use.column) + (en ? ", contact, " : ", kontak, ")
               + (contactModeName(use.detail, lang).empty() ? std::to_string(use.detail)
                                                             : std::string(contactModeName(use.detail, lang)));
    case XrefPlace::Coil: {
        std::string s = lineText + (en ? ", coil" : ", bobin");
        // The coil type name is appended only when one exists for this kind and type.
        if (const std::string_view type = coilTypeName(operand.kind, use.detail, lang); !type.empty())
            s += ", " + std::string(type);
        return s;
    }
    case XrefPlace::Table:
        // For counter comparators, detail 0 names operand A and anything else operand B.
        if (use.table == XrefTable::Timers)
            return std::string(en ? "timer table, Tmr" : "zaman rölesi tablosu, Tmr") + std::to_string(use.record)
                   + (en ? ", unit" : ", birim");
        return std::string(en ? "counter comparator table, CntCmp" : "sayıcı karşılaştırıcı tablosu, CntCmp")
               + std::to_string(use.record) + (use.detail == 0 ? (en ? ", operand A" : ", A işleneni")
                                                               : (en ? ", operand B" : ", B işleneni"));
    case XrefPlace::Screen: {
        std::string s = std::string(en ? "screen " : "ekran ") + std::to_string(use.record) + "." + std::to_string(use.sub)
                        + ", ";
        // detail -1 is the backlight use recorded for Aux48.
        if (use.detail < 0)
            return s + (en ? "backlight" : "arka ışık");
        const auto types = screenParameterTypes();
        // Parameter types past the table are shown as their number.
        return s + (use.detail < static_cast<int>(types.size()) ? std::string(types[static_cast<std::size_t>(use.detail)](lang))
                                                                : std::to_string(use.detail));
    }
    case XrefPlace::MenuLine: {
        const auto types = menuParameterTypes();
        return std::string(en ? "menu designer level " : "menü tasarımı seviye ") + std::to_string(use.record)
               + (en ? ", line " : ", satır ") + std::to_string(use.sub) + ", "
               + (use.detail >= 0 && use.detail < static_cast<int>(types.size())
                      ? std::string(types[static_cast<std::size_t>(use.detail)](lang))
                      : std::to_string(use.detail));
    }
    case XrefPlace::StateMachine: {
        std::string s = std::string(en ? "state machine " : "durum makinesi ") + (use.record == MachineA ? "A" : "B")
                        + (en ? ", state " : ", durum ") + std::to_string(use.sub) + ", ";
        switch (use.stateUse) {
        case XrefStateUse::Condition:
            return s + (en ? "condition" : "koşul");
        case XrefStateUse::Output:
            // Output value 2 reads PLS, any other nonzero value ON.
            return s + (en ? "output " : "çıkış ") + (use.detail == 2 ? "PLS" : "ON");
        case XrefStateUse::Unit:
            return s + (en ? "time unit" : "zaman birimi");
        }
        return s;
    }
    }
    // Reached only for a place value outside the enumerators.
    return {};
}

std::string xrefMarksText(const XrefEntry &entry, Language lang)
{
    const bool en = lang == Language::English;
    std::string s;
    // Example: an entry with both marks gives "coil driven from more than one line; contact never
    // driven".
    if (entry.multipleDrivers)
        s = en ? "coil driven from more than one line" : "birden çok satırdan sürülen bobin";
    if (entry.neverDriven) {
        if (!s.empty())
            s += "; ";
        s += en ? "contact never driven" : "hiç sürülmeyen kontak";
    }
    return s;
}

} // namespace px3
