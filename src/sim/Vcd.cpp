/*
 * Turns a work's used operands, or a single cell, into lists of probes by building label text and
 * parsing it, and writes a simulation run as a Value Change Dump. VcdWriter declares its probes in
 * writeHeader, then each sample reads the simulation's values and gets its instant from VcdClock.
 * The first sample writes every value under $dumpvars and each later one only values that differ
 * from the last written, so the header must come first and sample times must rise.
 */
#include "Vcd.h"

#include "UsedOperands.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace px3 {

namespace {

// Short identifiers of printable characters: "!", "\"", ..., "~", "!!", ...
std::string identifier(std::size_t i)
{
    // A base-94 number written lowest digit first, where the decrement after each division puts
    // all longer ids after all shorter ones: 0 gives "!", 93 gives "~", 94 gives "!" then i
    // becomes 1 and then 0, adding "!" again, and 95 gives a double quote followed by "!".
    constexpr std::size_t First = 33;
    constexpr std::size_t Count = 94;
    std::string id;
    do {
        id += static_cast<char>(First + i % Count);
        i /= Count;
    } while (i-- > 0);
    return id;
}

std::string referenceName(std::string name)
{
    // Viewers take '.' for a scope separator.
    std::ranges::replace(name, '.', '_');
    return name;
}

// Only the low 32 bits count, as in the integer 32 declaration, and leading zeros are dropped: 5
// gives "101" and -1 gives 32 ones. 0 has its own case because the loop would leave the string
// empty.
std::string binary32(std::int64_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    if (u == 0)
        return "0";
    std::string s;
    for (int b = 31; b >= 0; --b)
        if (!s.empty() || (u >> b) & 1U)
            s += ((u >> b) & 1U) ? '1' : '0';
    return s;
}

} // namespace

namespace {

// The running values that go with an operand kind.
void addValueProbes(std::vector<Probe> &probes, std::int32_t kind, int number)
{
    // A name that parseProbe rejects adds nothing, so an operand without a running value
    // contributes only its own probe.
    const auto add = [&probes](const std::string &name) {
        if (const auto p = parseProbe(name))
            probes.push_back(*p);
    };
    if (kind == Kind::Tmr)
        add("Tmr" + std::to_string(number) + ".value");
    else if (kind == Kind::Cnt)
        add("Cnt" + std::to_string(number) + ".value");
    else if (kind == Kind::SmAQ || kind == Kind::SmBQ) {
        const std::string machine = kind == Kind::SmAQ ? "SmA" : "SmB";
        add(machine + ".state");
        add(machine + ".timer");
    }
}

} // namespace

std::vector<Probe> contactProbes(const ContactCell &cell)
{
    std::vector<Probe> probes;
    if (!validContactOperand(cell.kind, cell.number))
        return probes;
    if (const auto p = parseProbe(contactLabel(cell.kind, cell.number)); p && p->kind == ProbeKind::Operand) {
        probes.push_back(*p);
        addValueProbes(probes, cell.kind, cell.number);
    }
    return probes;
}

std::vector<Probe> coilProbes(const CoilCell &cell)
{
    std::vector<Probe> probes;
    if (!validCoilOperand(cell.kind, cell.number))
        return probes;
    // Outputs, relays, timers and counters are traced as the contacts that
    // read them; screens, machine inputs and timer ticks by their coils.
    const bool contactNamed = cell.kind == Kind::DQ || cell.kind == Kind::Aux || cell.kind == Kind::Tmr
                              || cell.kind == Kind::Cnt;
    if (const auto p = parseProbe(contactNamed ? contactLabel(cell.kind, cell.number) : coilLabel(cell.kind, cell.number))) {
        probes.push_back(*p);
        addValueProbes(probes, cell.kind, cell.number);
    }
    return probes;
}

std::vector<Probe> timingProbes(const Work &work)
{
    const UsedOperands used = findUsedOperands(work.ladder);
    std::vector<Probe> probes;
    // names keeps each probe name once, at its first place, however many loops reach it.
    std::set<std::string> names;
    const auto add = [&](std::string_view name) {
        if (const auto p = parseProbe(name); p && names.insert(p->name).second)
            probes.push_back(*p);
    };
    // A kind that has contacts is traced by its contact label whether the diagram reads it or
    // drives it, as in coilProbes.
    for (const ContactKindInfo &k : contactKinds())
        for (int n = 1; n <= k.maxNumber; ++n)
            if (used.contact(k.code, n) || used.coil(k.code, n))
                add(contactLabel(k.code, n));
    for (const std::int32_t kind : {std::int32_t{Kind::Scr}, Kind::SmAIn, Kind::SmBIn, std::int32_t{Kind::TmrTick}})
        for (int n = 1; n <= MaxOperandNumber; ++n)
            if (used.coil(kind, n))
                add(coilLabel(kind, n));
    for (int n = 1; n <= TimerCount; ++n)
        if (used.contact(Kind::Tmr, n) || used.coil(Kind::Tmr, n))
            add("Tmr" + std::to_string(n) + ".value");
    for (int n = 1; n <= CounterCount; ++n)
        if (used.contact(Kind::Cnt, n) || used.coil(Kind::Cnt, n))
            add("Cnt" + std::to_string(n) + ".value");
    for (const auto &[machine, name] : {std::pair{Kind::SmAQ, std::string_view("SmA")}, {Kind::SmBQ, "SmB"}}) {
        if (used.anyContact(machine) || used.anyCoil(machine)) {
            add(std::string(name) + ".state");
            add(std::string(name) + ".timer");
        }
    }
    // The LCD probes are added for every work, whether or not the diagram uses the screen.
    add("LCD.screen");
    add("LCD.backlight");
    return probes;
}

// Identifiers are fixed by probe position, so header and value lines share them. m_last starts at
// 0, but the first sample writes every value anyway.
VcdWriter::VcdWriter(std::ostream &out, std::vector<Probe> probes)
    : m_out(out), m_probes(std::move(probes)), m_last(m_probes.size(), 0)
{
    for (std::size_t i = 0; i < m_probes.size(); ++i)
        m_ids.push_back(identifier(i));
}

void VcdWriter::writeHeader(std::string_view scope)
{
    m_out << "$version px3 simulate $end\n"
          << "$timescale 1us $end\n"
          << "$scope module " << (scope.empty() ? std::string_view("work") : scope) << " $end\n";
    for (std::size_t i = 0; i < m_probes.size(); ++i) {
        const Probe &p = m_probes[i];
        m_out << "$var " << (p.isBit() ? "wire 1 " : "integer 32 ") << m_ids[i] << ' ' << referenceName(p.name)
              << " $end\n";
    }
    m_out << "$upscope $end\n$enddefinitions $end\n";
}

void VcdWriter::writeValue(std::size_t i, std::int64_t v)
{
    if (m_probes[i].isBit())
        m_out << (v ? '1' : '0') << m_ids[i] << '\n';
    else
        m_out << 'b' << binary32(v) << ' ' << m_ids[i] << '\n';
    m_last[i] = v;
}

std::int64_t VcdClock::next(std::int64_t ticks)
{
    // Samples between two ticks come from inputs: one step each, always
    // later than the last, however many there are.
    std::int64_t time = ticks * StepsPerTick;
    // With both fields at -1, tick 0 gives time 0. A second sample in tick t gives
    // t*StepsPerTick+1 and a third +2. If inputs have already passed the next tick's own instant,
    // that tick too moves to one after the last.
    if (ticks == m_sampleTick || time <= m_sampleTime)
        time = m_sampleTime + 1;
    m_sampleTick = ticks;
    m_sampleTime = time;
    return time;
}

void VcdWriter::sample(const Simulation &sim)
{
    m_values.resize(m_probes.size());
    for (std::size_t i = 0; i < m_probes.size(); ++i)
        m_values[i] = probeNumber(sim, m_probes[i]);
    sampleAt(m_clock.next(sim.ticks()), m_values);
}

void VcdWriter::sampleAt(std::int64_t time, const std::vector<std::int64_t> &values)
{
    if (m_first) {
        m_first = false;
        m_lastTime = time;
        m_out << '#' << time << "\n$dumpvars\n";
        for (std::size_t i = 0; i < m_probes.size(); ++i)
            writeValue(i, values[i]);
        m_out << "$end\n";
        return;
    }
    for (std::size_t i = 0; i < m_probes.size(); ++i) {
        const std::int64_t v = values[i];
        // An unchanged value writes nothing, and a time stamp is written only before the first
        // change at that time, so a sample without changes leaves nothing in the output.
        if (v == m_last[i])
            continue;
        if (time != m_lastTime) {
            m_out << '#' << time << '\n';
            m_lastTime = time;
        }
        writeValue(i, v);
    }
}

} // namespace px3
