#pragma once

// A timing diagram of a simulation run as a Value Change Dump, the format
// GTKWave and other waveform viewers open: one signal per used operand,
// the running values of the used timers, counters and state machines, and
// the LCD's screen and backlight. Time runs in microseconds: a tick is at
// its simulated time, and every further sample before the next tick (one per
// input of a script) one microsecond after the last, so that a press and a
// release in the same tick are two changes a viewer can show.

#include "Script.h"

#include <ostream>
#include <string_view>
#include <vector>

namespace px3 {

// The signals of a work's timing diagram, in operand order.
std::vector<Probe> timingProbes(const Work &work);
// What a contact or coil cell of the diagram can be traced by: its operand,
// then the running value of its timer, counter or state machine. Empty for
// a cell that names no operand.
std::vector<Probe> contactProbes(const ContactCell &cell);
std::vector<Probe> coilProbes(const CoilCell &cell);

// The instants of a diagram: a tick at its simulated time in microseconds,
// each further sample before the next tick one microsecond after the last.
class VcdClock
{
public:
    static constexpr std::int64_t StepsPerTick = 1'000'000 / TicksPerSecond;
    std::int64_t next(std::int64_t ticks);

private:
    std::int64_t m_sampleTime = -1; // of the last sample taken
    std::int64_t m_sampleTick = -1;
};

class VcdWriter
{
public:
    VcdWriter(std::ostream &out, std::vector<Probe> probes);

    // The declarations, under a scope of this name.
    void writeHeader(std::string_view scope);
    // Records what changed since the last sample, at the simulation's time.
    void sample(const Simulation &sim);
    // The same for values taken elsewhere, one per probe, at a VcdClock
    // instant later than the last.
    void sampleAt(std::int64_t time, const std::vector<std::int64_t> &values);

    const std::vector<Probe> &probes() const { return m_probes; }

private:
    void writeValue(std::size_t i, std::int64_t v);

    std::ostream &m_out;
    std::vector<Probe> m_probes;
    std::vector<std::string> m_ids;
    std::vector<std::int64_t> m_last;
    std::vector<std::int64_t> m_values; // of the sample being taken
    std::int64_t m_lastTime = -1;       // of the last time stamp written
    VcdClock m_clock;
    bool m_first = true;
};

} // namespace px3
