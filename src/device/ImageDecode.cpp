/*
 * Reads a controller's program and parameter images back into a new work. Both word arrays are
 * turned into low-byte-first bytes by ByteReader, and a chain of decode functions each fill one
 * part of the work from fixed byte offsets: the ladder, block settings, screens, menus, state
 * machines, parameter tables, alarms, and last the analog comparators' LCD formats, which use the
 * screens, menus and comparators already decoded. Operand codes are mapped back through lookup
 * tables built by running the forward encoders over every cell. A result is accepted only if
 * rebuilding images from it reproduces every compared word and the header; otherwise an ImageFault
 * names the first offending word, and imageFaultText words it in English or Turkish.
 */
#include "ImageDecode.h"

#include "model/AnCmpFormats.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace px3 {

namespace {

constexpr std::size_t ContactArea = 0x0180;
constexpr std::size_t InverterArea = 0x0B80;
constexpr std::size_t CoilArea = 0x0C20;
// Byte offset of the four mark bytes; 0x3A93 is odd, so the mark starts in the high byte of word
// 0x1D49.
constexpr std::size_t EndMarkAt = 0x3A93;
constexpr Byte EndMarkBytes[] = {0x55, 0xAA, 0x88, 0xE2};
// Coil-type groups indexed by the coil type 0..5 (stored as level, toggle,
// SET latch, SET pulse, RESET latch, RESET pulse).
constexpr std::size_t TypeGroup[] = {0x0E20, 0x0E2D, 0x0E3A, 0x0E54, 0x0E47, 0x0E61};

// Holds its own byte copy of an image; any read past the end yields 0 rather than failing, so a
// short span decodes as zeros.
class ByteReader
{
public:
    explicit ByteReader(std::span<const std::uint16_t> words) : m_bytes(imageBytes(words)) {}

    Byte u8(std::size_t offset) const { return offset < m_bytes.size() ? m_bytes[offset] : Byte(0); }
    // Low byte first: bytes 0x34 then 0x12 give 0x1234.
    std::uint16_t u16(std::size_t offset) const { return static_cast<std::uint16_t>(u8(offset) | u8(offset + 1) << 8); }
    // Bits run on across bytes: index 10 reads bit 2 of the byte at offset + 1.
    bool bit(std::size_t offset, int index) const { return (u8(offset + index / 8) >> (index % 8)) & 1; }
    // One LCD row is 16 bytes; the decoders read a two-line text as two rows 16 bytes apart.
    std::string text(std::size_t offset) const
    {
        std::array<Byte, 16> lcd{};
        for (std::size_t i = 0; i < lcd.size(); ++i)
            lcd[i] = u8(offset + i);
        return textFromLcd(lcd);
    }

private:
    std::vector<Byte> m_bytes;
};

// A 1-based number stored less one; 0 packs as 0xFF and comes back as 0.
std::int32_t numberFromByte(Byte b) { return b == 0xFF ? 0 : b + 1; }

// Row and column of an LCD position byte.
std::int32_t rowOf(Byte position) { return position / 16 + 1; }
// With rowOf above, positions run 16 to a row: position 0x13 (19) gives row 2, column 4.
std::int32_t columnOf(Byte position) { return position % 16 + 1; }

// Two decimal digits in one byte: 0x59 gives 59. Nibbles above 9 are not rejected.
int fromBcd(Byte b) { return (b >> 4) * 10 + (b & 0x0F); }

// One digit per byte, with the byte at offset becoming the last character: bytes 0x0A, 0x03 at the
// first two offsets end the text in "3A". Any byte of 16 or more becomes '0'.
std::string passwordFrom(const ByteReader &r, std::size_t offset)
{
    constexpr char Digits[] = "0123456789ABCDEF";
    std::string p(PasswordCapacity, '0');
    for (std::size_t i = 0; i < PasswordCapacity; ++i) {
        const Byte v = r.u8(offset + i);
        p[PasswordCapacity - 1 - i] = v < 16 ? Digits[v] : '0';
    }
    return p;
}

// --- operand codes back to cells ----------------------------------------------------

struct CoilOperand
{
    std::int32_t kind;
    std::int32_t number;
    std::int32_t coilType; // for DQ, Aux and Scr: the first type of its side
    // Set for coil types 3 and 5, the two types that decodeLadder searches as the reset side.
    bool resetSide;
};

// Built once on first use by encoding every kind, number 1..64 and mode. Modes the encoder
// refuses, and the never-conducts and always-conducts codes, are left out; when several cells
// share a code, try_emplace keeps the first in loop order, so the lowest kind, number and mode
// win.
const std::map<std::uint16_t, ContactCell> &contactCodes()
{
    static const std::map<std::uint16_t, ContactCell> codes = [] {
        std::map<std::uint16_t, ContactCell> m;
        for (std::int32_t kind = 0; kind < Kind::Count; ++kind) {
            // These two encode as the always-conducts code, which decodeLadder resolves through
            // the inverter bits instead.
            if (kind == Kind::Link || kind == Kind::Inverter)
                continue;
            for (std::int32_t number = 1; number <= 64; ++number) {
                for (std::int32_t mode = NormallyOpen; mode <= FallingEdge; ++mode) {
                    const ContactCell cell{kind, number, mode};
                    const auto code = contactOperandCode(cell);
                    if (code && *code != CodeNeverConducts && *code != CodeAlwaysConducts)
                        m.try_emplace(*code, cell);
                }
            }
        }
        return m;
    }();
    return codes;
}

// Built once like contactCodes, over kinds from 1 and coil types 0..5. Code 0 is left out because
// the encoder returns it for empty and unknown coils. Types are tried in order 0..5 and
// try_emplace keeps the first type that yields a code, so decodeLadder must still refine DQ, Aux
// and Scr coils.
const std::map<std::uint16_t, CoilOperand> &coilCodes()
{
    static const std::map<std::uint16_t, CoilOperand> codes = [] {
        std::map<std::uint16_t, CoilOperand> m;
        for (std::int32_t kind = 1; kind < Kind::Count; ++kind)
            for (std::int32_t number = 1; number <= 64; ++number)
                for (std::int32_t type = 0; type <= 5; ++type)
                    if (const std::uint16_t code = coilOperandCode({kind, number, type}); code != 0)
                        m.try_emplace(code, CoilOperand{kind, number, type, type == 3 || type == 5});
        return m;
    }();
    return codes;
}

// Offset of an operand's part in a coil-type group; -1 for kinds without one.
int typePart(std::int32_t kind)
{
    switch (kind) {
    case Kind::DQ:
        return 0;
    case Kind::Aux:
        return 3;
    case Kind::Scr:
        return 9;
    default:
        return -1;
    }
}

// The horizontal arms follow from what the cell joins: a left arm exactly when
// its contact is there, a right arm exactly when the element on its right is.
// With the vertical arms the controller holds, that gives one link code.
std::int32_t linkCode(bool left, bool right, bool up, bool down)
{
    if (up && down)
        return left ? (right ? 7 : 5) : (right ? 4 : 6);
    if (down)
        return left ? (right ? 2 : 8) : (right ? 9 : 2);
    if (up)
        return left ? (right ? 3 : 10) : (right ? 11 : 3);
    return left && right ? 1 : 0;
}

std::expected<void, ImageFault> decodeLadder(const ByteReader &r, LadderDiagram &d)
{
    for (int c = 1; c <= ContactColumns; ++c) {
        for (int n = 1; n <= MaxLadderLines; ++n) {
            const std::size_t at = ContactArea + 0x200 * (c - 1) + 2 * (n - 1);
            const std::uint16_t code = r.u16(at);
            ContactCell &cell = d.contact(c, n);
            if (code == CodeNeverConducts) {
                cell = {};
            } else if (code == CodeAlwaysConducts) {
                // The inverter area holds 0x20 bytes (256 bits) per column; a set bit for the line
                // turns an always-conducting cell into an inverter rather than a plain link.
                cell = {r.bit(InverterArea + 0x20 * (c - 1), n - 1) ? Kind::Inverter : Kind::Link, 0, 0};
            } else {
                const auto &codes = contactCodes();
                const auto it = codes.find(code);
                if (it == codes.end())
                    return std::unexpected(ImageFault{ImageFault::OperandCode, false, static_cast<int>(at / 2), code});
                cell = it->second;
            }
        }
    }
    for (int n = 1; n <= MaxLadderLines; ++n) {
        const std::size_t at = CoilArea + 2 * (n - 1);
        const std::uint16_t code = r.u16(at);
        CoilCell &coil = d.coil(n);
        if (code == 0) {
            coil = {};
            continue;
        }
        const auto &codes = coilCodes();
        const auto it = codes.find(code);
        if (it == codes.end())
            return std::unexpected(ImageFault{ImageFault::OperandCode, false, static_cast<int>(at / 2), code});
        const CoilOperand &op = it->second;
        coil = {op.kind, op.number, op.coilType};
        // The coil code alone does not fix the type for these kinds. The first type on the coil's
        // side whose group bit is set for this number replaces the table's type; if none is set,
        // the table's type stays. Set-side types are searched in the order 0, 1, 2, 4.
        if (const int part = typePart(op.kind); part >= 0) {
            static constexpr std::array<std::int32_t, 4> SetSide{0, 1, 2, 4};
            static constexpr std::array<std::int32_t, 2> ResetSide{3, 5};
            const std::span<const std::int32_t> side = op.resetSide ? std::span<const std::int32_t>(ResetSide)
                                                                    : std::span<const std::int32_t>(SetSide);
            for (const std::int32_t t : side) {
                if (r.bit(TypeGroup[t] + part, op.number - 1)) {
                    coil.coilType = t;
                    break;
                }
            }
        }
    }
    for (int c = 1; c <= ContactColumns; ++c) {
        for (int n = 1; n <= MaxLadderLines; ++n) {
            const bool left = !d.contact(c, n).empty();
            // The last contact column's right neighbour is the line's coil.
            const bool right = c < ContactColumns ? !d.contact(c + 1, n).empty() : !d.coil(n).empty();
            // Column c's down bits start at byte 0x40 * c and its up bits 0x20 bytes later, so
            // column 1 uses 0x40 and 0x60.
            const bool down = r.bit(0x0040 * c, n - 1);
            const bool up = r.bit(0x0040 * c + 0x20, n - 1);
            d.link(c, n) = linkCode(left, right, up, down);
        }
    }
    return {};
}

// Filter times sit in ON/OFF byte pairs per input, starting at 0x0E6F; counter types are one bit
// each in the field at 0x0EA8.
void decodeBlockSettings(const ByteReader &r, Work &w)
{
    for (int i = 1; i <= DiscreteInputCount; ++i) {
        w.discreteInputs[i - 1].setFtON(r.u8(0x0E6F + 2 * (i - 1)));
        w.discreteInputs[i - 1].setFtOFF(r.u8(0x0E70 + 2 * (i - 1)));
    }
    for (int i = 1; i <= CounterCount; ++i)
        w.counters[i - 1].setType(r.bit(0x0EA8, i - 1) ? 1 : 0);
    for (int i = 1; i <= TimerCount; ++i) {
        w.timers[i - 1].setUnit(r.u8(0x0EAD + 2 * (i - 1)));
        w.timers[i - 1].setFunction(r.u8(0x0EAE + 2 * (i - 1)));
    }
}

// Screen 0 holds the welcome screen, with its own active, duration and text areas. Screens 1
// onward take texts from a 0x400-byte block per subscreen, 32 bytes per screen, and live values
// from 5-byte records, 0xA0 bytes per subscreen. The fifth byte of each live record is read later
// by decodeAnCmpFormats.
void decodeScreens(const ByteReader &r, Work &w)
{
    auto &screens = w.runTimeScreens;
    for (int d = 1; d <= SubScreenCount; ++d) {
        SubScreenRecord &welcome = screens[0][d - 1];
        welcome.setActive(r.u8(0x0EEE + (d - 1)));
        welcome.setDuration(r.u8(0x0EF3 + (d - 1)));
        welcome.setLine1(r.text(0x101D + 32 * (d - 1)));
        welcome.setLine2(r.text(0x101D + 32 * (d - 1) + 16));
    }
    for (int m = 1; m < ScreenCount; ++m) {
        for (int d = 1; d <= SubScreenCount; ++d) {
            SubScreenRecord &s = screens[m][d - 1];
            s.setActive(r.u8(0x0EF8 + 4 * (m - 1) + (d - 1)));
            s.setDuration(r.u8(0x0F79 + 4 * (m - 1) + (d - 1)));
            const std::size_t text = 0x109D + 0x400 * (d - 1) + 32 * (m - 1);
            s.setLine1(r.text(text));
            s.setLine2(r.text(text + 16));
            const std::size_t live = 0x209D + 0xA0 * (d - 1) + 5 * (m - 1);
            s.setBackLight(r.u8(live));
            s.setParameterType(r.u8(live + 1));
            s.setParameterNo(numberFromByte(r.u8(live + 2)));
            s.setRow(rowOf(r.u8(live + 3)));
            s.setColumn(columnOf(r.u8(live + 3)));
        }
        // A screen's loop count is stored once per screen and kept only on its first subscreen.
        screens[m][0].setNumberOfLoops(r.u8(0x0FF9 + (m - 1)));
    }
    w.screenSettings.setFlashOnTime(r.u8(0x1019));
    w.screenSettings.setFlashOffTime(r.u8(0x101A));
    w.screenSettings.setIOScreenBackLight(r.u8(0x101B));
}

// Each menu level has a 6-byte password record (active flag, LCD position, then the password
// digits) and 4-byte line entries, 0x80 bytes per level, whose fourth byte decodeAnCmpFormats
// reads. Line texts take 0x400 bytes per level, 32 per line.
void decodeMenus(const ByteReader &r, Work &w)
{
    for (int k = 1; k <= MenuLevelCount; ++k) {
        MenuPasswordRecord &p = w.menuPasswords[k - 1];
        const std::size_t at = 0x231D + 6 * (k - 1);
        p.setPasswordActive(r.u8(at));
        p.setRow(rowOf(r.u8(at + 1)));
        p.setColumn(columnOf(r.u8(at + 1)));
        p.setPassword(passwordFrom(r, at + 2));
        p.setLine1(r.text(0x232F + 32 * (k - 1)));
        p.setLine2(r.text(0x232F + 32 * (k - 1) + 16));

        const int lineCount = r.u8(0x250F + (k - 1));
        for (int i = 1; i <= MenuLineCount; ++i) {
            MenuLineRecord &l = w.menuLines[k - 1][i - 1];
            const std::size_t entry = 0x238F + 0x80 * (k - 1) + 4 * (i - 1);
            l.setParameterType(r.u8(entry));
            l.setParameterNo(numberFromByte(r.u8(entry + 1)));
            l.setRow(rowOf(r.u8(entry + 2)));
            l.setColumn(columnOf(r.u8(entry + 2)));
            const std::size_t text = 0x2512 + 0x400 * (k - 1) + 32 * (i - 1);
            l.setLine1(r.text(text));
            l.setLine2(r.text(text + 16));
            // The lines after the menu's end stay marked, as in a new menu.
            l.setEndMark(i > lineCount ? 1 : 0);
        }
    }
}

// States are 9-byte records (two condition, status and next-state triples, an output mask and a
// unit) at a separate base for each machine. Time limits are 4-byte min/max pairs, and the set
// time comes from the parameter image at byte 276 or 372.
void decodeStateMachines(const ByteReader &program, const ByteReader &parameter, Work &w)
{
    for (int m = MachineA; m <= MachineB; ++m) {
        for (int s = 1; s <= StateCount; ++s) {
            StateRecord &st = w.stateMachines.state(m, s);
            const std::size_t at = (m == MachineA ? 0x3112 : 0x32C2) + 9 * (s - 1);
            st.setC1Condition(program.u8(at));
            st.setC1Status(program.u8(at + 1));
            st.setC1Next(numberFromByte(program.u8(at + 2)));
            st.setC2Condition(program.u8(at + 3));
            st.setC2Status(program.u8(at + 4));
            st.setC2Next(numberFromByte(program.u8(at + 5)));
            // The controller holds one bit per output: a pulse output comes
            // back as ON.
            const std::uint16_t mask = program.u16(at + 6);
            // Bit q-1 of the mask is output q: mask 0x0005 turns on outputs 1 and 3.
            for (int q = 1; q <= MachineOutputCount; ++q)
                st.setQ(q, (mask >> (q - 1)) & 1);
            st.setUnit(program.u8(at + 8));
            const std::size_t limits = (m == MachineA ? 0x37BA : 0x387A) + 4 * (s - 1);
            st.setTMin(program.u16(limits));
            st.setTMax(program.u16(limits + 2));
            st.setTSet(parameter.u16((m == MachineA ? 276 : 372) + 2 * (s - 1)));
        }
        w.stateMachines.setRetentive(m, program.u8(0x3A60 + m));
    }
}

// Several values are stored with a bias that is subtracted here: the counter comparator offset has
// 10000 added and analog values have 2000 added. The result is computed in int, so values below
// the bias come back negative.
void decodeParameterTables(const ByteReader &r, const ByteReader &parameter, Work &w)
{
    for (int i = 1; i <= KeyCount; ++i) {
        w.keys[i - 1].setFtON(r.u8(0x34D2 + 2 * (i - 1)));
        w.keys[i - 1].setFtOFF(r.u8(0x34D3 + 2 * (i - 1)));
    }
    for (int i = 1; i <= CounterComparatorCount; ++i) {
        CounterComparatorRecord &c = w.counterComparators[i - 1];
        const std::size_t at = 0x34D8 + 7 * (i - 1);
        c.setParameterA(r.u8(at));
        c.setParamANo(numberFromByte(r.u8(at + 1)));
        c.setOperator(r.u8(at + 2));
        c.setParameterB(r.u8(at + 3));
        c.setParamBNo(numberFromByte(r.u8(at + 4)));
        // A stored 9990 gives an offset of -10.
        c.setOffset(r.u16(at + 5) - 10000);
        c.setMinSet(r.u16(0x373A + 4 * (i - 1)));
        c.setMaxSet(r.u16(0x373C + 4 * (i - 1)));
        c.setPreset(parameter.u16(212 + 2 * (i - 1)));
    }
    for (int i = 1; i <= FastCounterCount; ++i)
        w.fastCounters[i - 1].setPreset(r.u8(0x35B8 + (i - 1)));
    for (int i = 1; i <= TimerCount; ++i) {
        TimerRecord &t = w.timers[i - 1];
        t.setTAMin(r.u16(0x35BA + 4 * (i - 1)));
        t.setTAMax(r.u16(0x35BC + 4 * (i - 1)));
        t.setTBMin(r.u16(0x363A + 4 * (i - 1)));
        t.setTBMax(r.u16(0x363C + 4 * (i - 1)));
        // Retentive flags are bitmaps, one bit per block: auxiliaries at 0x3A52, timers at 0x3A58,
        // counters at 0x3A5C.
        t.setRetentive(r.bit(0x3A58, i - 1) ? 1 : 0);
        t.setTA(parameter.u16(20 + 4 * (i - 1)));
        t.setTB(parameter.u16(22 + 4 * (i - 1)));
    }
    for (int i = 1; i <= CounterCount; ++i) {
        CounterRecord &c = w.counters[i - 1];
        c.setMinSet(r.u16(0x36BA + 4 * (i - 1)));
        c.setMaxSet(r.u16(0x36BC + 4 * (i - 1)));
        c.setRetentive(r.bit(0x3A5C, i - 1) ? 1 : 0);
        c.setPreset(parameter.u16(148 + 2 * (i - 1)));
    }
    for (int i = 1; i <= AnalogComparatorCount; ++i) {
        AnalogComparatorRecord &c = w.analogComparators[i - 1];
        c.setPresetMinSet(r.u16(0x393A + 4 * (i - 1)) - 2000);
        c.setPresetMaxSet(r.u16(0x393C + 4 * (i - 1)) - 2000);
        c.setHysteresisMinSet(r.u16(0x397A + 4 * (i - 1)));
        c.setHysteresisMaxSet(r.u16(0x397C + 4 * (i - 1)));
        const std::size_t at = 0x39D2 + 6 * (i - 1);
        c.setParameterA(r.u8(at));
        c.setParamANo(numberFromByte(r.u8(at + 1)));
        c.setOperator(r.u8(at + 2));
        c.setParameterB(r.u8(at + 3));
        c.setParamBNo(numberFromByte(r.u8(at + 4)));
        c.setAnCmpHysNo(numberFromByte(r.u8(at + 5)));
        c.setFtON(r.u8(0x3A32 + 2 * (i - 1)));
        c.setFtOFF(r.u8(0x3A33 + 2 * (i - 1)));
        // A stored 1500 gives a preset of -500.
        c.setPreset(parameter.u16(468 + 2 * (i - 1)) - 2000);
        c.setHysteresis(parameter.u8(500 + (i - 1)));
    }
    for (int i = 1; i <= AnalogInputCount; ++i) {
        AnalogInputRecord &in = w.analogInputs[i - 1];
        const std::size_t at = 0x39BA + 6 * (i - 1);
        in.setReading0V(r.u16(at) - 2000);
        in.setReading10V(r.u16(at + 2) - 2000);
        in.setSamples(r.u8(at + 4));
        in.setLcdFormat(r.u8(at + 5));
    }
    for (int i = 1; i <= AuxiliaryCount; ++i)
        w.auxiliaries[i - 1].setRetentive(r.bit(0x3A52, i - 1) ? 1 : 0);
    for (int i = 1; i <= PasswordFlagCount; ++i)
        w.passwordFlags[i - 1].setPassword(passwordFrom(r, 0x3A62 + 4 * (i - 1)));
    for (int i = 1; i <= ConfigurationFlagCount; ++i)
        w.configurationFlags[i - 1].setValue(parameter.bit(516, i - 1) ? 1 : 0);
}

// Each alarm has three control bytes (LCD, on enabled, off enabled) with one bit per channel.
// Times are read from the parameter image: 5 bytes per channel (on and off as BCD hour and minute,
// then a day mask), 20 bytes per alarm. Only the first yearly record of each alarm is filled.
void decodeAlarms(const ByteReader &r, const ByteReader &parameter, Work &w)
{
    // Hour and minute in BCD become minutes from midnight: bytes 0x07, 0x30 give 450.
    const auto minutes = [&](std::size_t at) { return fromBcd(parameter.u8(at)) * 60 + fromBcd(parameter.u8(at + 1)); };
    for (int al = 1; al <= AlarmCount; ++al) {
        const Byte lcd = r.u8(0x3A72 + 3 * (al - 1));
        const Byte on = r.u8(0x3A72 + 3 * (al - 1) + 1);
        const Byte off = r.u8(0x3A72 + 3 * (al - 1) + 2);
        for (int ch = 1; ch <= AlarmChannelCount; ++ch) {
            WeeklyAlarmRecord &a = w.weeklyAlarms[al - 1][ch - 1];
            const int bit = 1 << (ch - 1);
            a.setLcdProg((lcd & bit) ? 1 : 0);
            a.setOnEnabled((on & bit) ? 1 : 0);
            a.setOffEnabled((off & bit) ? 1 : 0);
            const std::size_t at = 517 + 20 * (al - 1) + 5 * (ch - 1);
            a.setOnTime(minutes(at));
            a.setOffTime(minutes(at + 2));
            const Byte days = parameter.u8(at + 4);
            for (int d = 1; d <= WeekDayCount; ++d)
                a.setDays(d, (days >> (d - 1)) & 1);
        }
        YearlyAlarmRecord &y = w.yearlyAlarms[al - 1][0];
        const std::size_t at = 677 + 6 * (al - 1);
        y.setOnDay(fromBcd(parameter.u8(at)));
        y.setOnMonth(fromBcd(parameter.u8(at + 1)));
        // The stored BCD year is 8 above the year the work holds.
        y.setOnYear(fromBcd(parameter.u8(at + 2)) - 8);
        y.setOffDay(fromBcd(parameter.u8(at + 3)));
        y.setOffMonth(fromBcd(parameter.u8(at + 4)));
        y.setOffYear(fromBcd(parameter.u8(at + 5)) - 8);
        y.setLcdProg((r.u8(0x3A8A + (al - 1)) & 0x80) ? 1 : 0);
    }
    const Byte zone = r.u8(0x3A92);
    // The low seven bits hold the index plus one, the top bit daylight saving: 0x83 gives index 2
    // with daylight saving on, and 0x00 gives index -1.
    w.TimeZoneIndex = (zone & 0x7F) - 1;
    w.DaylightSavingMode = (zone & 0x80) ? 1 : 0;
}

// The analog comparators' LCD formats reach the controller only inside the
// value formats of the screens and menus that show them. Where none shows
// one, it is taken from the comparator that uses it, so that parameter A,
// parameter B and the hysteresis agree as the syntax check asks.
void decodeAnCmpFormats(const ByteReader &r, Work &w)
{
    std::array<std::optional<std::int32_t>, AnalogComparatorCount> preset, hysteresis;
    const auto note = [](auto &slot, std::int32_t n, int format) {
        // A slot keeps the first format noted for it; out-of-range numbers and formats other than
        // 0..2 are ignored, so an unexpected byte leaves the slot open.
        if (n >= 1 && n <= AnalogComparatorCount && format >= 0 && format <= 2 && !slot[n - 1])
            slot[n - 1] = format;
    };
    for (int m = 1; m < ScreenCount; ++m)
        for (int d = 1; d <= SubScreenCount; ++d) {
            const SubScreenRecord &s = w.runTimeScreens[m][d - 1];
            if (s.ParameterType() == 18)
                note(preset, s.ParameterNo(), r.u8(0x209D + 0xA0 * (d - 1) + 5 * (m - 1) + 4) - 9);
        }
    for (int k = 1; k <= MenuLevelCount; ++k)
        for (int i = 1; i <= MenuLineCount; ++i) {
            const MenuLineRecord &l = w.menuLines[k - 1][i - 1];
            const int format = r.u8(0x238F + 0x80 * (k - 1) + 4 * (i - 1) + 3);
            if (l.ParameterType() == 6)
                note(preset, l.ParameterNo(), format - 8);
            else if (l.ParameterType() == 7)
                note(hysteresis, l.ParameterNo(), format - 11);
        }
    // The formats no screen or menu shows follow from the comparators that use
    // them: every operand of a comparator shares the format of the one that
    // is known (an input, a PTC, a shown preset), passed on along chains of
    // presets until nothing changes.
    const auto known = [&](std::int32_t type, std::int32_t n) -> std::optional<std::int32_t> {
        // A preset number out of range counts as a known format 0 rather than an unknown one.
        if (type == AnCmpPrst)
            return n >= 1 && n <= AnalogComparatorCount ? preset[n - 1] : std::optional<std::int32_t>(0);
        return anCmpOperandLcdFormat(w, type, n);
    };
    // Repeats until a pass fills no slot. Each pass either fills at least one of the finitely many
    // open slots or ends the loop, so it terminates.
    for (bool changed = true; changed;) {
        changed = false;
        for (const AnalogComparatorRecord &c : w.analogComparators) {
            const auto a = known(c.ParameterA(), c.ParamANo());
            const auto b = known(c.ParameterB(), c.ParamBNo());
            // Parameter A's format wins when both operands have one.
            const auto format = a ? a : b;
            if (!format)
                continue;
            for (const auto &[type, n] : {std::pair{c.ParameterA(), c.ParamANo()}, std::pair{c.ParameterB(), c.ParamBNo()}}) {
                if (type == AnCmpPrst && n >= 1 && n <= AnalogComparatorCount && !preset[n - 1]) {
                    preset[n - 1] = *format;
                    changed = true;
                }
            }
            // A hysteresis slot is filled only through comparators whose operator uses hysteresis.
            const std::int32_t h = c.AnCmpHysNo();
            if ((c.Operator() == OpPlusHys || c.Operator() == OpMinusHys) && h >= 1 && h <= AnalogComparatorCount
                && !hysteresis[h - 1]) {
                hysteresis[h - 1] = *format;
                changed = true;
            }
        }
    }
    // Formats nothing could determine are stored as 0.
    for (int i = 0; i < AnalogComparatorCount; ++i) {
        w.analogComparators[i].setPresetLcdFormat(preset[i].value_or(0));
        w.analogComparators[i].setHysteresisLcdFormat(hysteresis[i].value_or(0));
    }
}

// The first word where two images differ, from `fromWord` on; -1 when none.
int firstDifference(std::span<const std::uint16_t> a, std::span<const std::uint16_t> b, int fromWord)
{
    // Compares up to the shorter span; callers pass a start word to skip words the rebuild does
    // not produce.
    for (std::size_t i = static_cast<std::size_t>(fromWord); i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Maps the controller's LCD bytes to single-byte characters: the listed codes become the marked
// letters, other bytes below 0x20 or from 0x80 become spaces, and trailing spaces are dropped.
std::string textFromLcd(std::span<const Byte, 16> lcd)
{
    std::string out;
    for (const Byte b : lcd) {
        char c;
        switch (b) {
        case 0xDF: c = '\xB0'; break; // degree sign
        case 0x04: c = '\xC7'; break; // Ç
        case 0x00: c = '\xD0'; break; // Ğ
        case 0xEF: c = '\xF6'; break; // ö (Ö shows the same)
        case 0x07: c = '\xFC'; break; // ü (Ü shows the same)
        case 0x02: c = '\xDE'; break; // Ş
        case 0x05: c = '\xE7'; break; // ç
        case 0x01: c = '\xF0'; break; // ğ
        case 0x06: c = '\xFD'; break; // ı
        case 0x03: c = '\xFE'; break; // ş
        default: c = b < 0x20 || b >= 0x80 ? ' ' : static_cast<char>(b); // İ showed as i
        }
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The checks run from cheapest to most thorough: blank header, end mark, ladder codes, full
// rebuild, then header. The work is handed out only when all of them pass.
std::expected<std::unique_ptr<Work>, ImageFault> decompileImages(const ProgramImage &program,
                                                                  const ParameterImage &parameter)
{
    // Only the 32 header words are tested: all 0xFFFF means nothing was ever written.
    if (std::ranges::all_of(std::span(program).first(HeaderWords), [](std::uint16_t w) { return w == 0xFFFF; }))
        return std::unexpected(ImageFault{ImageFault::Erased, false, 0, 0xFFFF});

    const ByteReader r(program);
    for (std::size_t i = 0; i < std::size(EndMarkBytes); ++i) {
        if (r.u8(EndMarkAt + i) != EndMarkBytes[i]) {
            const int word = static_cast<int>((EndMarkAt + i) / 2);
            // The reported word is the one holding the first wrong byte: a mismatch at byte 0x3A93
            // is reported at word 0x1D49.
            return std::unexpected(ImageFault{ImageFault::EndMark, false, word, program[word]});
        }
    }

    auto work = std::make_unique<Work>();
    Work &w = *work;
    // Only the ladder decode can fail; the other decoders accept any byte.
    if (auto ladder = decodeLadder(r, w.ladder); !ladder)
        return std::unexpected(ladder.error());
    const ByteReader p(parameter);
    decodeBlockSettings(r, w);
    decodeScreens(r, w);
    decodeMenus(r, w);
    decodeStateMachines(r, p, w);
    decodeParameterTables(r, p, w);
    decodeAlarms(r, p, w);
    // Must run after the screens, menus and parameter tables, whose parameter types, numbers and
    // comparator operands it reads.
    decodeAnCmpFormats(r, w);

    // The rebuilt work must give back every word the controller holds;
    // anything else is a word no work produces.
    const auto rebuilt = buildImages(w);
    if (!rebuilt)
        return std::unexpected(ImageFault{ImageFault::Inconsistent, false, 0x0180 / 2, program[0x0180 / 2]});
    // Compared from word 32 because buildImages leaves the header words 0.
    if (const int at = firstDifference(program, rebuilt->program, HeaderWords); at >= 0)
        return std::unexpected(ImageFault{ImageFault::Inconsistent, false, at, program[at]});
    if (const int at = firstDifference(parameter, rebuilt->parameter, FirstComparedParameterWord); at >= 0)
        return std::unexpected(ImageFault{ImageFault::Inconsistent, true, at, parameter[at]});

    // Last the header: its checksum catches a changed value that still
    // decodes (a preset, a text character).
    const auto header = buildHeader(program);
    for (int i = 0; i < HeaderWords; ++i)
        if (program[i] != header[i])
            return std::unexpected(ImageFault{ImageFault::Header, false, i, program[i]});
    return work;
}

// Reasons is indexed directly by fault.reason, so its order must follow the reasons of ImageFault;
// Erased gets its own message before the lookup.
std::string imageFaultText(const ImageFault &fault, Language language)
{
    const bool en = language == Language::English;
    if (fault.reason == ImageFault::Erased)
        return std::string(en ? "The device holds no program: its memory is blank or erased. Nothing was read."
                              : "Cihazda program yok: belleği boş veya silinmiş. Hiçbir şey okunmadı.");
    static constexpr Bilingual Reasons[] = {
        {"", ""},
        {"the end mark is missing", "bitiş işareti yok"},
        {"no operand has this code", "bu kod hiçbir operandın değil"},
        {"no program writes this value there", "hiçbir program buraya bu değeri yazmaz"},
        {"the header does not match the program", "başlık programla uyuşmuyor"},
    };
    // snprintf cuts the text to fit the 96 bytes rather than overrunning.
    char where[96];
    // The word index is printed twice, in decimal and in hex, followed by the value found there.
    std::snprintf(where, sizeof where, en ? "%s memory word %d (0x%04X) holds 0x%04X: " : "%s belleği kelime %d (0x%04X) 0x%04X içeriyor: ",
                  fault.parameterMemory ? (en ? "Parameter" : "Parametre") : "Program", fault.word,
                  static_cast<unsigned>(fault.word), static_cast<unsigned>(fault.value));
    std::string text = std::string(en ? "The device memory is damaged. " : "Cihaz belleği bozuk. ") + where;
    text += Reasons[fault.reason](language);
    text += en ? ". Nothing was read." : ". Hiçbir şey okunmadı.";
    return text;
}

} // namespace px3
