#pragma once

// What the editor's timing view shows: chosen probes recorded over simulated
// time, kept as their changes only, so hours of a bit that rarely moves cost
// a few entries. The record can be written as a Value Change Dump with the
// same writer as `px3 simulate --vcd`.

#include "Script.h"
#include "Vcd.h"

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace px3 {

class TimingRecorder
{
public:
    struct Change
    {
        std::int64_t time = 0; // VcdClock instant, microseconds
        std::int64_t value = 0;
    };
    // Beyond this many changes over all traces the recording stops (full()).
    static constexpr std::size_t MaxChanges = 4'000'000;

    // Adds a trace, recorded from the next sample on; false when it is
    // already there.
    bool add(const Probe &probe);
    void remove(std::size_t trace);
    // Forgets what was recorded, for a new run from tick 0; the traces stay.
    void clear();

    // Takes the values after a tick or an input.
    void sample(const Simulation &sim);

    std::size_t count() const { return m_traces.size(); }
    const Probe &probe(std::size_t trace) const { return m_traces[trace].probe; }
    const std::vector<Change> &changes(std::size_t trace) const { return m_traces[trace].changes; }
    // The value at an instant; 0 before the trace's first sample.
    std::int64_t valueAt(std::size_t trace, std::int64_t time) const;
    std::int64_t firstTime() const { return m_firstTime; } // -1 before the first sample
    std::int64_t lastTime() const { return m_lastTime; }
    bool full() const { return m_full; }

    // The record as a Value Change Dump, from the first to the last sample.
    void writeVcd(std::ostream &out, std::string_view scope) const;

private:
    struct Trace
    {
        Probe probe;
        std::vector<Change> changes;
    };
    std::vector<Trace> m_traces;
    VcdClock m_clock;
    std::int64_t m_firstTime = -1;
    std::int64_t m_lastTime = -1;
    std::size_t m_total = 0;
    bool m_full = false;
};

} // namespace px3
