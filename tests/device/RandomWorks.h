/*
 * Builds random works for tests from one seeded engine, so a given seed yields the same work with
 * the same standard library. make() clears the record of coils used, fills the ladder, then fills
 * the parameter tables. ladder() lays the lines out in blocks that share a vertical chain, line()
 * places contacts and coils according to each line's role, and the link cells are then derived
 * from what each cell's neighbours hold. coil() checks m_coils so that an operand is reused only
 * in combinations the usage rules accept. Every draw goes through pick(), so reordering any call
 * changes every later value for a seed.
 */
#pragma once

// Random works that an editor can make: ladders that pass the syntax check
// (rungs, parallel branches joined by vertical chains, coils used by the
// usage rules) and parameter tables filled within their ranges.

#include "model/Operands.h"
#include "model/Work.h"

#include <map>
#include <memory>
#include <random>
#include <string>

namespace px3::test {

class RandomWork
{
public:
    // The seed fixes the whole sequence of draws, so a failing case can be replayed by
    // constructing with the same seed.
    explicit RandomWork(unsigned seed) : m_gen(seed) {}

    // m_coils is cleared first because coil use is tracked per work; without this, operands placed
    // by an earlier make() would be refused and later works would get fewer coils.
    std::unique_ptr<Work> make()
    {
        auto w = std::make_unique<Work>();
        m_coils.clear();
        ladder(w->ladder);
        tables(*w);
        return w;
    }

private:
    // Both bounds are inclusive, as with uniform_int_distribution; lo must not exceed hi. Each
    // call builds a new distribution and keeps no state outside m_gen.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
    // pick(1, 100) is at most percent on percent of its draws: chance(25) is true for draws 1..25.
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // One draw in ten gives a plain link and one in ten an inverter; the rest give an operand of a
    // kind from contactKinds(). Kinds without numbers or without modes are drawn again, so the
    // loop needs at least one kind that has both.
    ContactCell contact()
    {
        const int r = pick(0, 9);
        if (r == 0)
            return {Kind::Link, 0, 0};
        if (r == 1)
            return {Kind::Inverter, 0, 0};
        const auto kinds = contactKinds();
        for (;;) {
            const ContactKindInfo &k = kinds[static_cast<std::size_t>(pick(0, static_cast<int>(kinds.size()) - 1))];
            if (k.maxNumber == 0 || k.modes == ModeSet::None)
                continue;
            // Sys contacts take numbers 1..7 whatever their maxNumber; every other kind uses its
            // full range from 1.
            const int number = pick(1, k.code == Kind::Sys ? 7 : k.maxNumber);
            // A kind whose modes are All gets one of four modes, 0..3; any other non-None set gets
            // 0 or 1.
            const int mode = pick(0, k.modes == ModeSet::All ? 3 : 1);
            return {k.code, number, mode};
        }
    }

    // A coil the usage rules accept next to the coils placed so far; empty
    // when the drawn operand is taken.
    CoilCell coil()
    {
        const auto kinds = coilKinds();
        // The draw starts at index 1, so the first entry of coilKinds() is never chosen.
        const CoilKindInfo &k = kinds[static_cast<std::size_t>(pick(1, static_cast<int>(kinds.size()) - 1))];
        // An empty cell here is handled like a taken operand: line() keeps drawing.
        if (k.maxNumber == 0)
            return {};
        const int number = pick(1, k.maxNumber);
        // Types stay 0 for all other kinds. DQ, Aux and Scr draw 0..5, and timers and counters
        // draw 0..2.
        int type = 0;
        if (k.code == Kind::DQ || k.code == Kind::Aux || k.code == Kind::Scr)
            type = pick(0, 5);
        else if (k.code == Kind::Tmr || k.code == Kind::Cnt)
            type = pick(0, 2);
        // Use is keyed by (kind, number). operator[] creates an empty list the first time an
        // operand is seen, and that empty list accepts any type.
        auto &used = m_coils[{k.code, number}];
        // Types 2 and 4 count as set and types 3 and 5 as reset. A second coil on an operand is
        // accepted when it is the opposite side: 2 followed by 5 is accepted, and 2 followed by 4
        // is refused.
        const bool setLatchOrPulse = type == 2 || type == 4;
        const bool resetLatchOrPulse = type == 3 || type == 5;
        if (used.empty()) {
            used.push_back(type);
        } else if (used.size() == 1 && ((setLatchOrPulse && (used[0] == 3 || used[0] == 5))
                                         || (resetLatchOrPulse && (used[0] == 2 || used[0] == 4)))) {
            used.push_back(type); // a SET and a RESET coil of one operand
        } else if ((k.code == Kind::Tmr || k.code == Kind::Cnt) && used.size() < 3
                   && std::ranges::find(used, type) == used.end()) {
            used.push_back(type); // another input of the same block
        } else {
            // Any other reuse records nothing and returns an empty cell.
            return {};
        }
        return {k.code, number, type};
    }

    // One line joined to a vertical chain at link column k: nothing on it,
    // contacts 1..k feeding the chain, the chain feeding contacts k+1..5 and
    // a coil, or both.
    enum Role { Through, Input, Output, Both };

    // Each contact cell gets a fresh contact(). Contacts can therefore repeat operands freely, and
    // only coils are checked for reuse.
    void line(LadderDiagram &d, int n, Role role, int k)
    {
        for (int c = 1; c <= ContactColumns; ++c) {
            const bool left = c <= k;
            if ((left && (role == Input || role == Both)) || (!left && (role == Output || role == Both)))
                d.contact(c, n) = contact();
        }
        if (role == Output || role == Both) {
            // Up to 1000 draws for a free operand. If every draw is refused, the coil stays empty,
            // and the link pass below then gives the last column no right arm.
            for (int tries = 0; tries < 1000 && d.coil(n).empty(); ++tries)
                d.coil(n) = coil(); // until an operand is free
        }
    }

    void ladder(LadderDiagram &d)
    {
        int n = 1;
        while (n <= MaxLadderLines) {
            if (chance(25)) {
                ++n;
                continue;
            }
            // The block is clipped to fit: with n = MaxLadderLines - 1, at most 2 lines remain, so
            // a draw of 4 gives height 2.
            const int height = std::min(pick(1, 4), MaxLadderLines - n + 1);
            const int k = pick(1, ContactColumns);
            for (int i = 0; i < height; ++i) {
                const bool end = i == 0 || i == height - 1;
                // A one-line block is always Both. In taller blocks the first and last lines draw
                // from Input..Both, so each end of the chain joins a contact or a coil. Middle
                // lines may also be Through.
                const Role role = height == 1 ? Both : static_cast<Role>(pick(end ? 1 : 0, 3));
                line(d, n + i, role, k);
            }
            // Links follow from what each line joins, plus the chain.
            for (int i = 0; i < height; ++i) {
                const int ln = n + i;
                for (int c = 1; c <= ContactColumns; ++c) {
                    const bool l = !d.contact(c, ln).empty();
                    // The right arm is set when the next cell holds something. For the last
                    // contact column, that next cell is the coil.
                    const bool r = c < ContactColumns ? !d.contact(c + 1, ln).empty() : !d.coil(ln).empty();
                    // Only column k carries the chain. The top line of a block has only a down
                    // arm, the bottom line only an up arm, and the lines between have both.
                    // One-line blocks have neither.
                    const bool up = height > 1 && c == k && i > 0;
                    const bool down = height > 1 && c == k && i < height - 1;
                    d.link(c, ln) = code(l, r, up, down);
                }
            }
            n += height;
        }
    }

    // Returns the first of the LinkCodeCount codes whose four arms match; if no code matches, it
    // returns 0.
    static std::int32_t code(bool l, bool r, bool up, bool down)
    {
        for (std::int32_t c = 0; c < LinkCodeCount; ++c) {
            const LinkArms a = linkArms(c);
            if (a.left == l && a.right == r && a.up == up && a.down == down)
                return c;
        }
        return 0;
    }

    std::string lcd()
    {
        // Letters the display shows one way each, Turkish ones included.
        static const std::string Chars = "ABCXYZabcxyz0189 :-./%\xC7\xD0\xDE\xE7\xF0\xFD\xFE\xF6\xFC\xB0";
        // The length is 0..16. Trailing spaces are trimmed afterwards, so the result may be
        // shorter than drawn or empty.
        std::string s(static_cast<std::size_t>(pick(0, 16)), ' ');
        for (char &c : s)
            c = Chars[static_cast<std::size_t>(pick(0, static_cast<int>(Chars.size()) - 1))];
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }

    // Four characters, each an uppercase hex digit drawn on its own, for example "0A3F".
    std::string password()
    {
        static const char Hex[] = "0123456789ABCDEF";
        std::string p(4, '0');
        for (char &c : p)
            c = Hex[pick(0, 15)];
        return p;
    }

    // Each record is filled in turn. Each minimum is drawn from a range that ends where its
    // maximum's range starts, for example 0..100 and 100..9999, so no minimum exceeds its maximum.
    // Presets and set values are not kept within those limits.
    void tables(Work &w)
    {
        for (auto &in : w.discreteInputs) {
            // Discrete input filters use the full byte, 0..255, while key filters below stay
            // within 0..99.
            in.setFtON(static_cast<Byte>(pick(0, 255)));
            in.setFtOFF(static_cast<Byte>(pick(0, 255)));
        }
        for (auto &key : w.keys) {
            key.setFtON(static_cast<Byte>(pick(0, 99)));
            key.setFtOFF(static_cast<Byte>(pick(0, 99)));
        }
        for (auto &t : w.timers) {
            t.setFunction(pick(0, 11));
            t.setUnit(pick(0, 8));
            t.setRetentive(pick(0, 1));
            t.setTAMin(pick(0, 100));
            t.setTAMax(pick(100, 9999));
            t.setTBMin(pick(0, 100));
            t.setTBMax(pick(100, 9999));
            t.setTA(pick(100, 9999));
            t.setTB(pick(0, 9999));
        }
        for (auto &c : w.counters) {
            c.setType(pick(0, 1));
            c.setRetentive(pick(0, 1));
            c.setMinSet(pick(0, 100));
            c.setMaxSet(pick(100, 65535));
            c.setPreset(pick(0, 65535));
        }
        for (auto &c : w.counterComparators) {
            c.setParameterA(pick(0, 2));
            c.setParamANo(pick(1, 32));
            c.setOperator(pick(0, 5));
            c.setParameterB(pick(0, 2));
            c.setParamBNo(pick(1, 32));
            c.setOffset(pick(-9999, 9999));
            c.setMinSet(pick(0, 100));
            c.setMaxSet(pick(100, 65535));
            c.setPreset(pick(0, 65535));
        }
        for (auto &f : w.fastCounters)
            f.setPreset(pick(1, 255));
        for (auto &a : w.auxiliaries)
            a.setRetentive(pick(0, 1));
        for (auto &f : w.configurationFlags)
            f.setValue(pick(0, 1));
        for (auto &p : w.passwordFlags)
            p.setPassword(password());
        for (auto &in : w.analogInputs) {
            in.setReading0V(pick(-2000, 0));
            in.setReading10V(pick(0, 9999));
            in.setSamples(pick(0, 4));
            in.setLcdFormat(pick(0, 2));
        }
        // Comparators whose operands share one LCD format, as the syntax
        // check requires: PTCs and presets compared with each other.
        const int format = pick(0, 2);
        for (int i = 0; i < AnalogComparatorCount; ++i) {
            AnalogComparatorRecord &c = w.analogComparators[static_cast<std::size_t>(i)];
            // Parameter A is a PTC only when the shared format is 0, and then on half of the
            // draws. Otherwise A is a preset, like B.
            c.setParameterA(format == 0 && chance(50) ? AnCmpPTC : AnCmpPrst);
            // A draws a number from 1..2, while B and the hysteresis draw from 9..16.
            c.setParamANo(pick(1, 2));
            c.setParameterB(AnCmpPrst);
            c.setParamBNo(pick(9, 16));
            c.setOperator(pick(0, 7));
            c.setAnCmpHysNo(pick(9, 16));
            c.setFtON(pick(0, 99));
            c.setFtOFF(pick(0, 99));
            c.setPresetMinSet(pick(-2000, 0));
            c.setPresetMaxSet(pick(0, 9999));
            c.setPreset(pick(-2000, 9999));
            c.setHysteresisMinSet(pick(0, 10));
            c.setHysteresisMaxSet(pick(10, 255));
            c.setHysteresis(pick(0, 255));
            c.setPresetLcdFormat(format);
            c.setHysteresisLcdFormat(format);
        }
        // Screen 0 gets only its active flag, duration and two lines. The other screens also get
        // backlight, parameter and position, and the loop count is set only on their first
        // sub-screen.
        for (int m = 0; m < ScreenCount; ++m) {
            for (int d = 0; d < SubScreenCount; ++d) {
                SubScreenRecord &s = w.runTimeScreens[static_cast<std::size_t>(m)][static_cast<std::size_t>(d)];
                s.setActive(pick(0, 1));
                s.setDuration(pick(1, 99));
                s.setLine1(lcd());
                s.setLine2(lcd());
                if (m == 0)
                    continue;
                s.setBackLight(pick(0, 3));
                s.setParameterType(pick(0, 20));
                s.setParameterNo(pick(1, 4));
                s.setRow(pick(1, 2));
                s.setColumn(pick(1, 16));
                if (d == 0)
                    s.setNumberOfLoops(pick(1, 99));
            }
        }
        w.screenSettings.setFlashOnTime(pick(1, 50));
        w.screenSettings.setFlashOffTime(pick(1, 50));
        w.screenSettings.setIOScreenBackLight(pick(0, 2));
        for (int k = 0; k < MenuLevelCount; ++k) {
            MenuPasswordRecord &p = w.menuPasswords[static_cast<std::size_t>(k)];
            p.setPasswordActive(pick(0, 1));
            p.setPassword(password());
            p.setRow(pick(1, 2));
            p.setColumn(pick(1, 16));
            p.setLine1(lcd());
            p.setLine2(lcd());
            // The first count lines stay open and every later line carries the end mark. With
            // count = 0 every line is marked; with count = MenuLineCount none is. All lines still
            // get contents.
            const int count = pick(0, MenuLineCount);
            for (int i = 0; i < MenuLineCount; ++i) {
                MenuLineRecord &l = w.menuLines[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
                l.setEndMark(i >= count ? 1 : 0);
                l.setParameterType(pick(0, 11));
                l.setParameterNo(pick(1, 4));
                l.setRow(pick(1, 2));
                l.setColumn(pick(1, 16));
                l.setLine1(lcd());
                l.setLine2(lcd());
            }
        }
        // Both machines get every state 1..StateCount, with next-state numbers drawn from 1..48.
        for (int m = MachineA; m <= MachineB; ++m) {
            w.stateMachines.setRetentive(m, pick(0, 1));
            for (int s = 1; s <= StateCount; ++s) {
                StateRecord &st = w.stateMachines.state(m, s);
                st.setC1Condition(pick(0, 17));
                st.setC1Status(pick(0, 3));
                st.setC1Next(pick(1, 48));
                st.setC2Condition(pick(0, 17));
                st.setC2Status(pick(0, 3));
                st.setC2Next(pick(1, 48));
                for (int q = 1; q <= MachineOutputCount; ++q)
                    st.setQ(q, pick(0, 1));
                st.setUnit(pick(0, 8));
                st.setTMin(pick(0, 100));
                st.setTMax(pick(100, 9999));
                st.setTSet(pick(0, 9999));
            }
        }
        for (auto &alarm : w.weeklyAlarms) {
            for (auto &ch : alarm) {
                ch.setOnEnabled(pick(0, 1));
                ch.setOffEnabled(pick(0, 1));
                // A channel that switches nothing shows nothing.
                ch.setLcdProg(ch.OnEnabled() || ch.OffEnabled() ? pick(0, 1) : 0);
                ch.setOnTime(pick(0, 1439));
                ch.setOffTime(pick(0, 1439));
                for (int d = 1; d <= WeekDayCount; ++d)
                    ch.setDays(d, pick(0, 1));
            }
        }
        for (auto &alarm : w.yearlyAlarms) {
            // Only the first record of each yearly alarm is filled; the rest are left as Work made
            // them.
            YearlyAlarmRecord &y = alarm[0];
            y.setOnDay(pick(0, 31));
            y.setOnMonth(pick(0, 12));
            y.setOnYear(pick(0, 91));
            y.setOffDay(pick(0, 31));
            y.setOffMonth(pick(0, 12));
            y.setOffYear(pick(0, 91));
            // Any nonzero date field counts as use. When all six fields are zero, LcdProg stays 0.
            const bool used = y.OnDay() || y.OnMonth() || y.OnYear() || y.OffDay() || y.OffMonth() || y.OffYear();
            y.setLcdProg(used ? pick(0, 1) : 0);
        }
        w.TimeZoneIndex = pick(0, 30);
        w.DaylightSavingMode = pick(0, 1);
    }

    // The single engine behind every draw in this class.
    std::mt19937 m_gen;
    // The coil types placed so far for each (kind, number) operand in the current work.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<int>> m_coils;
};

} // namespace px3::test
