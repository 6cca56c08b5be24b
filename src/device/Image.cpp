/*
 * Turns a Work into the two word images a download sends. The program image holds the ladder
 * diagram, compiled into operand codes and bitmaps, followed by packed settings sections; the
 * parameter image holds presets, flags and alarm times. Each packer writes through a ByteArea into
 * a zeroed byte buffer, and toWords folds that buffer into 16-bit words. buildImages returns the
 * images only when every contact could be encoded, and otherwise returns the cell errors for
 * PrepareDownload to show. The area tables name byte ranges so that differingAreas can tell which
 * sections of two images differ.
 */
#include "Image.h"

#include "model/Assert.h"

#include <algorithm>
#include <cstring>

namespace px3 {

namespace {

// --- operand codes ---------------------------------------------------------------

// Base bytes per contact mode (NO, NC, rising, falling); a negative entry is
// the message of a mode the kind cannot have.
struct ContactBase
{
    std::int32_t kind;
    int maxNumber;
    std::array<int, 4> base;
    // Shifts the mask within the byte so that two kinds can share base bytes: Key uses bits 0..2
    // of 0x75..0x78 and KeyFlt uses bits 4..6 of the same bytes.
    int firstBit;
};

// Rows are matched by kind. CfgFlg, Pswd, RTCWA and RTCYA have only normally open and normally
// closed codes; their two edge modes yield 226 and 227 as the error.
constexpr ContactBase ContactBases[] = {
    {Kind::DIn, 28, {0x01, 0x05, 0x09, 0x0D}, 0},    {Kind::DInFlt, 28, {0x11, 0x15, 0x19, 0x1D}, 0},
    {Kind::DQ, 20, {0x21, 0x24, 0x27, 0x2A}, 0},     {Kind::Aux, 48, {0x2D, 0x33, 0x39, 0x3F}, 0},
    {Kind::Tmr, 32, {0x45, 0x49, 0x4D, 0x51}, 0},    {Kind::Cnt, 32, {0x55, 0x59, 0x5D, 0x61}, 0},
    {Kind::SmAQ, 16, {0x65, 0x67, 0x69, 0x6B}, 0},   {Kind::SmBQ, 16, {0x6D, 0x6F, 0x71, 0x73}, 0},
    {Kind::Key, 3, {0x75, 0x76, 0x77, 0x78}, 0},     {Kind::KeyFlt, 3, {0x75, 0x76, 0x77, 0x78}, 4},
    {Kind::CntCmp, 32, {0x79, 0x7D, 0x81, 0x85}, 0}, {Kind::FstCnt, 2, {0x89, 0x8A, 0x8B, 0x8C}, 0},
    {Kind::AnCmp, 16, {0x8D, 0x8F, 0x91, 0x93}, 0},  {Kind::Sys, 16, {0x95, 0x97, 0x99, 0x9B}, 0},
    {Kind::CfgFlg, 4, {0x9D, 0x9E, -226, -227}, 0},  {Kind::Pswd, 4, {0x9D, 0x9E, -226, -227}, 4},
    {Kind::RTCWA, 8, {0x9F, 0xA0, -226, -227}, 0},   {Kind::RTCYA, 8, {0xA1, 0xA2, -226, -227}, 0},
};

// Numbers are 1-based, eight to a byte; the low byte of the code is the byte address and the high
// byte is the bit mask. For example, Aux number 10 normally open gives byte 0x2D + 9/8 = 0x2E and
// mask 1 << 1, so the code is 0x022E.
std::uint16_t bitCode(int base, int firstBit, int number)
{
    const int byte = base + (number - 1) / 8;
    const int mask = 1 << (firstBit + (number - 1) % 8);
    return static_cast<std::uint16_t>(mask << 8 | byte);
}

bool oneOf(std::int32_t v, std::initializer_list<std::int32_t> set) { return std::ranges::find(set, v) != set.end(); }

} // namespace

// Link and Inverter cells always conduct; compileLadder records an inverter's effect in a separate
// bitmap. Any kind without a row in ContactBases conducts nothing.
std::expected<std::uint16_t, int> contactOperandCode(const ContactCell &cell)
{
    if (cell.kind == Kind::Link || cell.kind == Kind::Inverter)
        return CodeAlwaysConducts;
    for (const ContactBase &b : ContactBases) {
        if (b.kind != cell.kind)
            continue;
        // The mode indexes `base`, so it has to be checked before the lookup.
        if (cell.mode < NormallyOpen || cell.mode > FallingEdge)
            return CodeNeverConducts;
        const int base = b.base[static_cast<std::size_t>(cell.mode)];
        if (base < 0)
            return std::unexpected(-base);
        // A number beyond the kind's range would name a bit of the next kind;
        // such a cell (only a damaged file holds one) conducts nothing.
        if (cell.number < 1 || cell.number > b.maxNumber)
            return CodeNeverConducts;
        return bitCode(base, b.firstBit, cell.number);
    }
    return CodeNeverConducts;
}

// Returns 0 for any coil it cannot encode, and compileLadder then leaves that coil out of the type
// groups.
std::uint16_t coilOperandCode(const CoilCell &cell)
{
    const std::int32_t n = cell.number;
    const std::int32_t t = cell.coilType;
    // Coil types 0, 1, 2 and 4 address the set bytes, and types 3 and 5 address the reset bytes.
    const auto setReset = [&](int max, int setBase, int resetBase) -> std::uint16_t {
        if (n < 1 || n > max)
            return 0;
        if (oneOf(t, {0, 1, 2, 4}))
            return bitCode(setBase, 0, n);
        if (oneOf(t, {3, 5}))
            return bitCode(resetBase, 0, n);
        return 0;
    };
    // Timers and counters accept coil types 0..2 only, and the type selects one of three base
    // addresses.
    const auto byType = [&](int max, std::array<int, 3> bases) -> std::uint16_t {
        if (n < 1 || n > max || t < 0 || t > 2)
            return 0;
        return bitCode(bases[static_cast<std::size_t>(t)], 0, n);
    };
    // Inputs 1..4 are control bits in byte 0x33: bits 0..3 for machine A and bits 4..7 for machine
    // B, so SmBIn 2 gives 0x2033. Inputs 5..20 are bits 1..16 counted from inputBase, so SmAIn 6
    // gives 0x0234.
    const auto machineInput = [&](int controlFirstBit, int inputBase) -> std::uint16_t {
        if (n >= 1 && n <= 4)
            return static_cast<std::uint16_t>((1 << (controlFirstBit + n - 1)) << 8 | 0x33);
        if (n >= 5 && n <= 20)
            return bitCode(inputBase, 0, n - 4);
        return 0;
    };
    switch (cell.kind) {
    case Kind::DQ:
        return setReset(20, 0x01, 0x04);
    case Kind::Aux:
        return setReset(48, 0x07, 0x0D);
    case Kind::Scr:
        return setReset(32, 0x2B, 0x2F);
    case Kind::Tmr:
        return byType(32, {0x13, 0x17, 0x1B});
    case Kind::Cnt:
        return byType(32, {0x1F, 0x23, 0x27});
    case Kind::SmAIn:
        return machineInput(0, 0x34);
    case Kind::SmBIn:
        return machineInput(4, 0x36);
    case Kind::TmrTick:
        // Only tick numbers 1 and 2 exist, and both are bits of byte 0x38.
        return n >= 1 && n <= 2 ? bitCode(0x38, 0, n) : 0;
    default:
        return 0;
    }
}

namespace {

// --- the byte areas ----------------------------------------------------------------

class ByteArea
{
public:
    // A write happens only when PX3_CHECK accepts its offset, and multi-byte values go low byte
    // first.
    explicit ByteArea(std::span<Byte> bytes) : m_bytes(bytes) {}

    void put8(std::size_t offset, std::int64_t value)
    {
        if (PX3_CHECK(offset < m_bytes.size()))
            m_bytes[offset] = static_cast<Byte>(value);
    }
    void put16(std::size_t offset, std::int64_t value)
    {
        put8(offset, value & 0xFF);
        put8(offset + 1, (value >> 8) & 0xFF);
    }
    // ORs the bit in, so a bitmap relies on the buffer starting at zero. For example, index 10 at
    // 0x3A58 sets bit 2 of byte 0x3A59.
    void setBit(std::size_t offset, int index) // index 0-based
    {
        if (PX3_CHECK(offset + index / 8 < m_bytes.size()))
            m_bytes[offset + index / 8] |= static_cast<Byte>(1 << (index % 8));
    }
    void putText(std::size_t offset, std::string_view cp1254)
    {
        // Writes as many bytes as lcdText returns for the text.
        const auto t = lcdText(cp1254);
        for (std::size_t i = 0; i < t.size(); ++i)
            put8(offset + i, t[i]);
    }

private:
    std::span<Byte> m_bytes;
};

// The controller's display form of a time unit: 1..5, one form for every
// pulse unit, 0 for an unknown unit.
int unitFormat(std::int32_t unit)
{
    if (unit >= UnitHundredths && unit <= UnitHours)
        return unit + 1;
    if (isPulseUnit(unit))
        return 6;
    return 0;
}

// Stored values may come from a foreign file: arithmetic on them is done in
// 64 bits, so nothing overflows; a byte or word field takes the low bits of
// the result, as the controller reads them.
std::int64_t wide(std::int32_t v) { return v; }

// A value with a bias, saturated to what the 16-bit field holds.
std::int64_t biased16(std::int32_t v, std::int64_t bias) { return std::clamp<std::int64_t>(wide(v) + bias, 0, 0xFFFF); }

// Two BCD digits; a value outside 0..99 has none and is saturated.
Byte bcd(std::int64_t v) { return toBcd(static_cast<int>(std::clamp<std::int64_t>(v, 0, 99))); }

// The LCD position of a row 1..2 and column 1..16, saturated to the display.
int position(std::int32_t row, std::int32_t column)
{
    // Row 2, column 3 gives 16 + 2 = 18; a row of 0 or a column of 40 is first saturated to 1 or
    // 16.
    return (std::clamp(row, 1, 2) - 1) * 16 + (std::clamp(column, 1, 16) - 1);
}

// Only digits and upper-case A..F have a value; any other character, lower case included, counts
// as 0.
int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Four digit values, last character first; a shorter text counts as padded
// with zeros on the left, as the editors store it.
void putPassword(ByteArea &a, std::size_t offset, std::string_view password)
{
    // With four digits, "A1" is padded to "00A1" and written as 1, 10, 0, 0; a longer text keeps
    // only its first four characters.
    std::string p(password.substr(0, PasswordCapacity));
    p.insert(0, PasswordCapacity - p.size(), '0');
    for (std::size_t i = 0; i < PasswordCapacity; ++i)
        a.put8(offset + i, hexDigitValue(p[PasswordCapacity - 1 - i]));
}

bool inRange(std::int32_t n, int count) { return n >= 1 && n <= count; }

// An LCD format (0, 1 or 2 decimals) saturated to its range.
int decimals(std::int32_t format) { return std::clamp(format, 0, 2); }

int timerUnitFormat(const Work &w, std::int32_t n)
{
    // An out-of-range timer number gives format 0 instead of indexing past the table.
    return inRange(n, TimerCount) ? unitFormat(w.timers[n - 1].Unit()) : 0;
}

// Gives a run-time screen's value format from its parameter type. Timer types follow the timer's
// unit, analog types add their decimals to 9 (giving 9..11), and unknown types or numbers give 0.
int screenValueFormat(const Work &w, std::int32_t t, std::int32_t n)
{
    if (t >= 1 && t <= 5)
        return timerUnitFormat(w, n);
    if (t >= 6 && t <= 9)
        return 7;
    switch (t) {
    case 16:
        return 8;
    case 17:
        return inRange(n, AnalogInputCount) ? decimals(w.analogInputs[n - 1].LcdFormat()) + 9 : 0;
    case 18:
        return inRange(n, AnalogComparatorCount) ? decimals(w.analogComparators[n - 1].PresetLcdFormat()) + 9 : 0;
    case 19:
        return 12;
    case 20:
        return 13;
    default:
        return 0;
    }
}

// The menu uses its own numbering: analog presets and inputs add their decimals to 8, and
// comparator hysteresis adds them to 11, so a hysteresis with 2 decimals gives 13.
int menuValueFormat(const Work &w, std::int32_t p, std::int32_t n)
{
    switch (p) {
    case 0:
    case 1:
        return timerUnitFormat(w, n);
    case 2:
    case 3:
        return 7;
    case 6:
        return inRange(n, AnalogComparatorCount) ? decimals(w.analogComparators[n - 1].PresetLcdFormat()) + 8 : 0;
    case 7:
        return inRange(n, AnalogComparatorCount) ? decimals(w.analogComparators[n - 1].HysteresisLcdFormat()) + 11 : 0;
    case 8:
        return 14;
    case 9:
        return 8;
    case 10:
        return inRange(n, AnalogInputCount) ? decimals(w.analogInputs[n - 1].LcdFormat()) + 8 : 0;
    case 11:
        return 15;
    default: // 4, 5: state machine times
        return 0;
    }
}

void compileLadder(const LadderDiagram &d, ByteArea &a, std::vector<CellError> &errors)
{
    for (int c = 1; c <= ContactColumns; ++c) {
        for (int n = 1; n <= MaxLadderLines; ++n) {
            const ContactCell &cell = d.contact(c, n);
            const auto code = contactOperandCode(cell);
            const std::size_t at = 0x0180 + 0x200 * (c - 1) + 2 * (n - 1);
            a.put16(at, code.value_or(CodeNeverConducts));
            if (!code)
                errors.push_back({c, n, code.error()});
            if (cell.kind == Kind::Inverter)
                a.setBit(0x0B80 + 0x20 * (c - 1), n - 1);

            // Link arms form two bitmaps per column at 0x40 * c: downward arms in the first 0x20
            // bytes and upward arms in the next 0x20, so column 1 uses 0x40 and 0x60.
            const LinkArms arms = linkArms(d.link(c, n));
            if (arms.down)
                a.setBit(0x0040 * c, n - 1);
            if (arms.up)
                a.setBit(0x0040 * c + 0x20, n - 1);
        }
    }
    // Coil-type groups in the order level, toggle, SET latch, SET pulse, RESET
    // latch, RESET pulse; indexed here by the coil type 0..5.
    constexpr std::size_t TypeGroup[] = {0x0E20, 0x0E2D, 0x0E3A, 0x0E54, 0x0E47, 0x0E61};
    // Each coil code goes to 0x0C20 + 2 * (line - 1). Type 3 indexes 0x0E54 and type 4 indexes
    // 0x0E47, so coil types 0..5 are level, toggle, SET latch, RESET latch, SET pulse and RESET
    // pulse.
    for (int n = 1; n <= MaxLadderLines; ++n) {
        const CoilCell &coil = d.coil(n);
        const std::uint16_t code = coilOperandCode(coil);
        a.put16(0x0C20 + 2 * (n - 1), code);
        if (code == 0 || coil.coilType < 0 || coil.coilType > 5)
            continue;
        // Each 13-byte group holds the 20 output bits in bytes 0..2, the 48 auxiliary bits in
        // bytes 3..8 and the 32 Scr bits in bytes 9..12; other coil kinds get no bit here.
        int part = -1;
        if (coil.kind == Kind::DQ)
            part = 0;
        else if (coil.kind == Kind::Aux)
            part = 3;
        else if (coil.kind == Kind::Scr)
            part = 9;
        if (part >= 0)
            a.setBit(TypeGroup[coil.coilType] + part, coil.number - 1);
    }
}

// Input filters, counter directions, timer units and modes.
void packBlockSettings(const Work &w, ByteArea &a)
{
    // The ON and OFF filter times are interleaved, two bytes per input.
    for (int i = 1; i <= DiscreteInputCount; ++i) {
        a.put8(0x0E6F + 2 * (i - 1), w.discreteInputs[i - 1].FtON());
        a.put8(0x0E70 + 2 * (i - 1), w.discreteInputs[i - 1].FtOFF());
    }
    // Only counters of Type 1 set their bit in the direction bitmap at 0x0EA8.
    for (int i = 1; i <= CounterCount; ++i)
        if (w.counters[i - 1].Type() == 1)
            a.setBit(0x0EA8, i - 1);
    for (int i = 1; i <= TimerCount; ++i) {
        a.put8(0x0EAD + 2 * (i - 1), w.timers[i - 1].Unit());
        a.put8(0x0EAE + 2 * (i - 1), w.timers[i - 1].Function());
    }
}

// Run-time screens: texts, durations, backlight and the value each shows.
void packScreens(const Work &w, ByteArea &a)
{
    const auto &screens = w.runTimeScreens;
    for (int d = 1; d <= SubScreenCount; ++d) {
        // Screen 0 has its own layout: flags, durations, and two 16-byte lines per sub-screen from
        // 0x101D, with no live value.
        const SubScreenRecord &welcome = screens[0][d - 1];
        a.put8(0x0EEE + (d - 1), welcome.Active());
        a.put8(0x0EF3 + (d - 1), welcome.Duration());
        a.putText(0x101D + 32 * (d - 1), welcome.Line1());
        a.putText(0x101D + 32 * (d - 1) + 16, welcome.Line2());
    }
    for (int m = 1; m < ScreenCount; ++m) {
        for (int d = 1; d <= SubScreenCount; ++d) {
            const SubScreenRecord &s = screens[m][d - 1];
            a.put8(0x0EF8 + 4 * (m - 1) + (d - 1), s.Active());
            a.put8(0x0F79 + 4 * (m - 1) + (d - 1), s.Duration());
            // Texts are grouped by sub-screen, 0x400 bytes each and then 32 bytes per screen. The
            // live-value record is 5 bytes per screen within 0xA0 bytes per sub-screen.
            const std::size_t text = 0x109D + 0x400 * (d - 1) + 32 * (m - 1);
            a.putText(text, s.Line1());
            a.putText(text + 16, s.Line2());
            const std::size_t live = 0x209D + 0xA0 * (d - 1) + 5 * (m - 1);
            a.put8(live, s.BackLight());
            a.put8(live + 1, s.ParameterType());
            // Parameter numbers are stored 0-based, so number 1 is written as 0 and number 0
            // becomes 0xFF in the byte.
            a.put8(live + 2, wide(s.ParameterNo()) - 1);
            a.put8(live + 3, position(s.Row(), s.Column()));
            a.put8(live + 4, screenValueFormat(w, s.ParameterType(), s.ParameterNo()));
        }
        // The loop count comes only from each screen's first sub-screen.
        a.put8(0x0FF9 + (m - 1), screens[m][0].NumberOfLoops());
    }
    a.put8(0x1019, w.screenSettings.FlashOnTime());
    a.put8(0x101A, w.screenSettings.FlashOffTime());
    a.put8(0x101B, w.screenSettings.IOScreenBackLight());
}

// Menu designer: passwords, headings and the menu lines of each level.
void packMenus(const Work &w, ByteArea &a)
{
    for (int k = 1; k <= MenuLevelCount; ++k) {
        const MenuPasswordRecord &p = w.menuPasswords[k - 1];
        // Each level takes six bytes: the active flag, the LCD position and the four password
        // digits.
        const std::size_t at = 0x231D + 6 * (k - 1);
        a.put8(at, p.PasswordActive());
        a.put8(at + 1, position(p.Row(), p.Column()));
        putPassword(a, at + 2, p.Password());
        a.putText(0x232F + 32 * (k - 1), p.Line1());
        a.putText(0x232F + 32 * (k - 1) + 16, p.Line2());

        int lineCount = MenuLineCount;
        for (int i = 1; i <= MenuLineCount; ++i) {
            const MenuLineRecord &l = w.menuLines[k - 1][i - 1];
            const std::size_t entry = 0x238F + 0x80 * (k - 1) + 4 * (i - 1);
            a.put8(entry, l.ParameterType());
            a.put8(entry + 1, wide(l.ParameterNo()) - 1);
            a.put8(entry + 2, position(l.Row(), l.Column()));
            a.put8(entry + 3, menuValueFormat(w, l.ParameterType(), l.ParameterNo()));
            const std::size_t text = 0x2512 + 0x400 * (k - 1) + 32 * (i - 1);
            a.putText(text, l.Line1());
            a.putText(text + 16, l.Line2());
            if (l.EndMark() == 1 && lineCount == MenuLineCount)
                lineCount = i - 1;
        }
        a.put8(0x250F + (k - 1), lineCount);
    }
}

// State machines: transitions, outputs, units and time limits.
void packStateMachines(const Work &w, ByteArea &a)
{
    for (int m = MachineA; m <= MachineB; ++m) {
        for (int s = 1; s <= StateCount; ++s) {
            const StateRecord &st = w.stateMachines.state(m, s);
            // Each state takes nine bytes: two transitions (condition, status and 0-based next
            // state), a 16-bit output mask, and the unit. The unit's display form and the two time
            // limits go to separate tables.
            const std::size_t at = (m == MachineA ? 0x3112 : 0x32C2) + 9 * (s - 1);
            a.put8(at, st.C1Condition());
            a.put8(at + 1, st.C1Status());
            a.put8(at + 2, wide(st.C1Next()) - 1);
            a.put8(at + 3, st.C2Condition());
            a.put8(at + 4, st.C2Status());
            a.put8(at + 5, wide(st.C2Next()) - 1);
            // Bit q-1 is set for each output q whose value is nonzero, so outputs 1 and 3 give
            // 0x0005.
            int mask = 0;
            for (int q = 1; q <= MachineOutputCount; ++q)
                if (st.Q(q) != 0)
                    mask |= 1 << (q - 1);
            a.put16(at + 6, mask);
            a.put8(at + 8, st.Unit());
            a.put8((m == MachineA ? 0x3472 : 0x34A2) + (s - 1), unitFormat(st.Unit()));
            const std::size_t limits = (m == MachineA ? 0x37BA : 0x387A) + 4 * (s - 1);
            a.put16(limits, st.tMin());
            a.put16(limits + 2, st.tMax());
        }
        a.put8(0x3A60 + m, w.stateMachines.Retentive(m));
    }
}

// Key filters, comparator tables, presets, limits and retentive flags.
void packParameterTables(const Work &w, ByteArea &a)
{
    for (int i = 1; i <= KeyCount; ++i) {
        a.put8(0x34D2 + 2 * (i - 1), w.keys[i - 1].FtON());
        a.put8(0x34D3 + 2 * (i - 1), w.keys[i - 1].FtOFF());
    }
    for (int i = 1; i <= CounterComparatorCount; ++i) {
        const CounterComparatorRecord &c = w.counterComparators[i - 1];
        const std::size_t at = 0x34D8 + 7 * (i - 1);
        a.put8(at, c.ParameterA());
        a.put8(at + 1, wide(c.ParamANo()) - 1);
        a.put8(at + 2, c.Operator());
        a.put8(at + 3, c.ParameterB());
        a.put8(at + 4, wide(c.ParamBNo()) - 1);
        // The offset is stored with a bias of 10000 and saturated: -2500 becomes 7500, and
        // anything below -10000 becomes 0.
        a.put16(at + 5, biased16(c.Offset(), 10000));
        a.put16(0x373A + 4 * (i - 1), c.MinSet());
        a.put16(0x373C + 4 * (i - 1), c.MaxSet());
    }
    for (int i = 1; i <= FastCounterCount; ++i)
        a.put8(0x35B8 + (i - 1), w.fastCounters[i - 1].Preset());
    for (int i = 1; i <= TimerCount; ++i) {
        const TimerRecord &t = w.timers[i - 1];
        a.put16(0x35BA + 4 * (i - 1), t.tAMin());
        a.put16(0x35BC + 4 * (i - 1), t.tAMax());
        a.put16(0x363A + 4 * (i - 1), t.tBMin());
        a.put16(0x363C + 4 * (i - 1), t.tBMax());
        // The retentive bitmaps start at 0x3A52 for auxiliaries, 0x3A58 for timers and 0x3A5C for
        // counters, one bit per item.
        if (t.Retentive() != 0)
            a.setBit(0x3A58, i - 1);
    }
    for (int i = 1; i <= CounterCount; ++i) {
        const CounterRecord &c = w.counters[i - 1];
        a.put16(0x36BA + 4 * (i - 1), c.MinSet());
        a.put16(0x36BC + 4 * (i - 1), c.MaxSet());
        if (c.Retentive() != 0)
            a.setBit(0x3A5C, i - 1);
    }
    for (int i = 1; i <= AnalogComparatorCount; ++i) {
        const AnalogComparatorRecord &c = w.analogComparators[i - 1];
        // Analog values carry a bias of 2000, so -999 is stored as 1001.
        a.put16(0x393A + 4 * (i - 1), biased16(c.PresetMinSet(), 2000));
        a.put16(0x393C + 4 * (i - 1), biased16(c.PresetMaxSet(), 2000));
        a.put16(0x397A + 4 * (i - 1), c.HysteresisMinSet());
        a.put16(0x397C + 4 * (i - 1), c.HysteresisMaxSet());
        const std::size_t at = 0x39D2 + 6 * (i - 1);
        a.put8(at, c.ParameterA());
        a.put8(at + 1, wide(c.ParamANo()) - 1);
        a.put8(at + 2, c.Operator());
        a.put8(at + 3, c.ParameterB());
        a.put8(at + 4, wide(c.ParamBNo()) - 1);
        a.put8(at + 5, wide(c.AnCmpHysNo()) - 1);
        a.put8(0x3A32 + 2 * (i - 1), c.FtON());
        a.put8(0x3A33 + 2 * (i - 1), c.FtOFF());
    }
    for (int i = 1; i <= AnalogInputCount; ++i) {
        const AnalogInputRecord &in = w.analogInputs[i - 1];
        const std::size_t at = 0x39BA + 6 * (i - 1);
        a.put16(at, biased16(in.Reading0V(), 2000));
        a.put16(at + 2, biased16(in.Reading10V(), 2000));
        a.put8(at + 4, in.Samples());
        a.put8(at + 5, in.LcdFormat());
    }
    for (int i = 1; i <= AuxiliaryCount; ++i)
        if (w.auxiliaries[i - 1].Retentive() != 0)
            a.setBit(0x3A52, i - 1);
    for (int i = 1; i <= PasswordFlagCount; ++i)
        putPassword(a, 0x3A62 + 4 * (i - 1), w.passwordFlags[i - 1].Password());
}

// Clock alarms: which channels switch and show, which date parts count.
void packAlarms(const Work &w, ByteArea &a)
{
    for (int al = 1; al <= AlarmCount; ++al) {
        // masks[1] and masks[2] hold the channels with an enabled on or off time. masks[0] holds
        // the channels among those that show on the LCD, and its bit 7 marks that there is at
        // least one.
        int masks[3] = {0, 0, 0};
        for (int ch = 1; ch <= AlarmChannelCount; ++ch) {
            const WeeklyAlarmRecord &r = w.weeklyAlarms[al - 1][ch - 1];
            const int bit = 1 << (ch - 1);
            if (r.OnEnabled() != 0)
                masks[1] |= bit;
            if (r.OffEnabled() != 0)
                masks[2] |= bit;
            if (((masks[1] | masks[2]) & bit) && r.LcdProg() != 0)
                masks[0] |= bit;
        }
        if (masks[0] != 0)
            masks[0] |= 0x80;
        for (int b = 0; b < 3; ++b)
            a.put8(0x3A72 + 3 * (al - 1) + b, masks[b]);

        // Only the first yearly record of each alarm is packed. The on date's day, month and year
        // flags go in bits 2..0 and the off date's in bits 6..4; bit 7 is set when any flag is set
        // and the record shows on the LCD.
        const YearlyAlarmRecord &y = w.yearlyAlarms[al - 1][0];
        int flags = 0;
        if (y.OnDay() != 0)
            flags |= 1 << 2;
        if (y.OnMonth() != 0)
            flags |= 1 << 1;
        if (y.OnYear() != 0)
            flags |= 1 << 0;
        if (y.OffDay() != 0)
            flags |= 1 << 6;
        if (y.OffMonth() != 0)
            flags |= 1 << 5;
        if (y.OffYear() != 0)
            flags |= 1 << 4;
        if (flags != 0 && y.LcdProg() != 0)
            flags |= 0x80;
        a.put8(0x3A8A + (al - 1), flags);
    }
    // The byte is the time zone index plus one, with bit 7 for daylight saving mode 1, so index 2
    // with mode 1 gives 0x83.
    a.put8(0x3A92, (wide(w.TimeZoneIndex) + 1) | (w.DaylightSavingMode == 1 ? 0x80 : 0));
}

void packProgramSections(const Work &w, ByteArea &a)
{
    packBlockSettings(w, a);
    packScreens(w, a);
    packMenus(w, a);
    packStateMachines(w, a);
    packParameterTables(w, a);
    packAlarms(w, a);
    // The four end-mark bytes follow the time zone byte directly, from 0x3A93.
    constexpr Byte EndMark[] = {0x55, 0xAA, 0x88, 0xE2};
    for (std::size_t i = 0; i < 4; ++i)
        a.put8(0x3A93 + i, EndMark[i]);
}

void packParameterSections(const Work &w, ByteArea &a)
{
    // Placeholders of the controller's calibration words: never sent.
    a.put16(0, 3376);
    a.put16(2, 10230);
    a.put16(4, 10230);
    a.put16(6, 22000);
    // Neutral offsets: 0 with a bias of 100 (PTC) and 2000 (0-10 V).
    a.put8(10, 100);
    a.put8(11, 100);
    for (int i = 0; i < AnalogInputCount; ++i)
        a.put16(12 + 2 * i, 2000);

    for (int i = 1; i <= TimerCount; ++i) {
        a.put16(20 + 4 * (i - 1), w.timers[i - 1].tA());
        a.put16(22 + 4 * (i - 1), w.timers[i - 1].tB());
    }
    for (int i = 1; i <= CounterCount; ++i)
        a.put16(148 + 2 * (i - 1), w.counters[i - 1].Preset());
    for (int i = 1; i <= CounterComparatorCount; ++i)
        a.put16(212 + 2 * (i - 1), w.counterComparators[i - 1].Preset());
    for (int s = 1; s <= StateCount; ++s) {
        a.put16(276 + 2 * (s - 1), w.stateMachines.state(MachineA, s).tSet());
        a.put16(372 + 2 * (s - 1), w.stateMachines.state(MachineB, s).tSet());
    }
    for (int i = 1; i <= AnalogComparatorCount; ++i) {
        a.put16(468 + 2 * (i - 1), biased16(w.analogComparators[i - 1].Preset(), 2000));
        a.put8(500 + (i - 1), w.analogComparators[i - 1].Hysteresis());
    }
    for (int i = 1; i <= ConfigurationFlagCount; ++i)
        if (w.configurationFlags[i - 1].Value() != 0)
            a.setBit(516, i - 1);

    // Minutes since midnight become two BCD bytes: 615 gives 10 and 15, written as 0x10 and 0x15.
    const auto hm = [&](std::size_t at, std::int32_t minutes) {
        a.put8(at, bcd(minutes / 60));
        a.put8(at + 1, bcd(minutes % 60));
    };
    for (int al = 1; al <= AlarmCount; ++al) {
        for (int ch = 1; ch <= AlarmChannelCount; ++ch) {
            const WeeklyAlarmRecord &r = w.weeklyAlarms[al - 1][ch - 1];
            const std::size_t at = 517 + 20 * (al - 1) + 5 * (ch - 1);
            hm(at, r.OnTime());
            hm(at + 2, r.OffTime());
            int days = 0;
            // Day d of the week sets bit d-1 of each channel's fifth byte.
            for (int d = 1; d <= WeekDayCount; ++d)
                if (r.Days(d) != 0)
                    days |= 1 << (d - 1);
            a.put8(at + 4, days);
        }
        const YearlyAlarmRecord &y = w.yearlyAlarms[al - 1][0];
        const std::size_t at = 677 + 6 * (al - 1);
        a.put8(at, bcd(y.OnDay()));
        a.put8(at + 1, bcd(y.OnMonth()));
        // Years are stored plus 8, in BCD, saturated to 0..99.
        a.put8(at + 2, bcd(wide(y.OnYear()) + 8));
        a.put8(at + 3, bcd(y.OffDay()));
        a.put8(at + 4, bcd(y.OffMonth()));
        a.put8(at + 5, bcd(wide(y.OffYear()) + 8));
    }
}

void toWords(std::span<const Byte> bytes, std::span<std::uint16_t> words)
{
    // Clears first because bytes are ORed in. Even bytes become the low half of a word and odd
    // bytes the high half; bytes beyond the words are dropped, and words beyond the bytes stay 0.
    std::ranges::fill(words, 0);
    for (std::size_t i = 0; i < bytes.size() && i / 2 < words.size(); ++i)
        words[i / 2] |= static_cast<std::uint16_t>(bytes[i] << (8 * (i % 2)));
}

} // namespace

std::expected<DeviceImages, std::vector<CellError>> buildImages(const Work &work)
{
    std::vector<CellError> errors;
    DeviceImages images;

    // Both buffers start zeroed, which setBit's OR and the untouched gaps between sections depend
    // on.
    std::vector<Byte> compiled(CompiledAreaBytes, 0);
    ByteArea program(compiled);
    compileLadder(work.ladder, program, errors);
    packProgramSections(work, program);
    toWords(compiled, images.program);

    std::array<Byte, ParameterAreaBytes> parameterBytes{};
    ByteArea parameter(parameterBytes);
    packParameterSections(work, parameter);
    toWords(parameterBytes, images.parameter);

    // The images are built even when contacts failed, but only the errors are returned. The sort
    // is stable and the errors were collected column by column, so within a line they stay in
    // column order.
    if (!errors.empty()) {
        // Messages go out line by line, as the diagram reads.
        std::ranges::stable_sort(errors, {}, &CellError::line);
        return std::unexpected(std::move(errors));
    }
    return images;
}

// On failure each message is shown in turn, and `images` is left as it was.
bool PrepareDownload(const Work &work, Dialogs &dialogs, DeviceImages &images)
{
    auto built = buildImages(work);
    if (!built) {
        for (const CellError &e : built.error())
            dialogs.error(e.message);
        return false;
    }
    images = *built;
    return true;
}

std::array<std::uint16_t, HeaderWords> buildHeader(const ProgramImage &program)
{
    std::array<std::uint16_t, HeaderWords> h{};
    // The sum covers only the words after the header, so rebuilding the header of an image that
    // already has one gives the same checksum. The 32-bit total is split into a low word in h[6]
    // and a high word in h[7].
    std::uint32_t sum = 0;
    for (int i = HeaderWords; i < ProgramWords; ++i)
        sum += program[i];
    h[0] = ProgramBodyWords;
    h[1] = 0xAAAA;
    h[2] = 0x5555;
    h[3] = 0x3377;
    h[4] = 0xCCEE;
    h[5] = ProgramBodyWords;
    h[6] = static_cast<std::uint16_t>(sum & 0xFFFF);
    h[7] = static_cast<std::uint16_t>(sum >> 16);
    h[31] = 0x8888;
    return h;
}

ProgramImage withHeader(const ProgramImage &program)
{
    ProgramImage out = program;
    const auto header = buildHeader(program);
    // Only the first HeaderWords words are replaced; the body is copied unchanged.
    std::ranges::copy(header, out.begin());
    return out;
}

std::vector<Byte> imageBytes(std::span<const std::uint16_t> words)
{
    // Each word becomes two bytes, in the order writeU16 stores them.
    std::vector<Byte> bytes(words.size() * 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        writeU16(bytes.data() + 2 * i, words[i]);
    return bytes;
}

namespace {

// Each area runs to the start of the next; the lone zero bytes between the
// sections belong to the section after them.
struct AreaStart
{
    std::size_t offset;
    Bilingual name;
};

// Byte offsets into the program image, each with an English and a Turkish name.
constexpr AreaStart ProgramAreaStarts[] = {
    {0x0000, {"header", "başlık"}},
    {0x0040, {"ladder diagram: links", "ladder diyagramı: bağlantılar"}},
    {0x0180, {"ladder diagram: contacts", "ladder diyagramı: kontaklar"}},
    {0x0B80, {"ladder diagram: inverters", "ladder diyagramı: tersleyiciler"}},
    {0x0C20, {"ladder diagram: coils", "ladder diyagramı: bobinler"}},
    {0x0E20, {"ladder diagram: coil types", "ladder diyagramı: bobin tipleri"}},
    {0x0E6E, {"discrete input filters", "sayısal giriş filtreleri"}},
    {0x0EA7, {"counter directions", "sayıcı yönleri"}},
    {0x0EAC, {"timer units and functions", "zaman rölesi birim ve fonksiyonları"}},
    {0x0EED, {"run-time screens", "çalışma ekranları"}},
    {0x231D, {"menu designer", "menü tasarımı"}},
    {0x3112, {"state machines", "durum makineleri"}},
    {0x34D2, {"F key filters", "F tuşu filtreleri"}},
    {0x34D8, {"counter comparators", "sayıcı karşılaştırıcıları"}},
    {0x35B8, {"fast input counters", "hızlı giriş sayıcıları"}},
    {0x35BA, {"timer limits", "zaman rölesi sınırları"}},
    {0x36BA, {"counter limits", "sayıcı sınırları"}},
    {0x373A, {"counter comparator limits", "sayıcı karşılaştırıcı sınırları"}},
    {0x37BA, {"state machine time limits", "durum makinesi zaman sınırları"}},
    {0x393A, {"analog comparator limits", "analog karşılaştırıcı sınırları"}},
    {0x39BA, {"analog inputs", "analog girişler"}},
    {0x39D2, {"analog comparators", "analog karşılaştırıcılar"}},
    {0x3A52, {"retentive settings", "kalıcılık ayarları"}},
    {0x3A62, {"special password flags", "özel şifre bayrakları"}},
    {0x3A72, {"clock alarms", "saat alarmları"}},
    {0x3A92, {"time zone", "saat dilimi"}},
    {0x3A93, {"end mark", "bitiş işareti"}},
    {0x3A97, {"unused program memory", "kullanılmayan program belleği"}},
};

constexpr AreaStart ParameterAreaStarts[] = {
    {0, {"calibration", "kalibrasyon"}},
    {10, {"analog offsets", "analog ofsetler"}},
    {20, {"timer presets", "zaman rölesi ayarları"}},
    {148, {"counter presets", "sayıcı ayarları"}},
    {212, {"counter comparator presets", "sayıcı karşılaştırıcı ayarları"}},
    {276, {"state machine times", "durum makinesi zamanları"}},
    {468, {"analog comparator presets", "analog karşılaştırıcı ayarları"}},
    {516, {"configuration flags", "konfigürasyon bayrakları"}},
    {517, {"weekly alarm times", "haftalık alarm zamanları"}},
    {677, {"yearly alarm dates", "yıllık alarm tarihleri"}},
    {725, {"unused parameter memory", "kullanılmayan parametre belleği"}},
};

// Each size is the next start minus this one, and the last area runs to `total`, so the header
// spans 0x0000..0x003F, 0x40 bytes. The starts must ascend, or the unsigned size wraps.
template<std::size_t N>
constexpr std::array<ImageArea, N> makeAreas(const AreaStart (&starts)[N], std::size_t total)
{
    std::array<ImageArea, N> areas{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t end = i + 1 < N ? starts[i + 1].offset : total;
        areas[i] = {starts[i].offset, end - starts[i].offset, starts[i].name};
    }
    return areas;
}

constexpr auto ProgramAreas = makeAreas(ProgramAreaStarts, 2 * ProgramWords);
constexpr auto ParameterAreas = makeAreas(ParameterAreaStarts, 2 * ParameterWords);

} // namespace

// The pointers that differingAreas returns point into these static tables.
std::span<const ImageArea> programImageAreas() { return ProgramAreas; }
std::span<const ImageArea> parameterImageAreas() { return ParameterAreas; }

// Reports each area at most once, at its first differing byte, in the order of `areas`. Comparison
// stops at the end of the shorter image, and bytes below word fromWord are skipped, so fromWord 32
// never reports the 0x40-byte header.
std::vector<const ImageArea *> differingAreas(std::span<const ImageArea> areas, std::span<const std::uint16_t> a,
                                              std::span<const std::uint16_t> b, std::size_t fromWord)
{
    std::vector<const ImageArea *> out;
    const std::size_t words = std::min(a.size(), b.size());
    for (const ImageArea &area : areas) {
        for (std::size_t byte = std::max(area.offset, 2 * fromWord); byte < area.offset + area.size; ++byte) {
            const std::size_t w = byte / 2;
            if (w >= words)
                break;
            const int shift = 8 * static_cast<int>(byte % 2);
            if (((a[w] >> shift) & 0xFF) != ((b[w] >> shift) & 0xFF)) {
                out.push_back(&area);
                break;
            }
        }
    }
    return out;
}

} // namespace px3
