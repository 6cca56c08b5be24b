/*
 * Keeps, per probe, only the samples at which its value changed, and replays them as a VCD stream.
 * add registers probes under unique names. sample appends a (time, value) change to each trace
 * whose value moved, with the time taken from m_clock fed the simulation's tick count. valueAt
 * looks up a value by time, and writeVcd merges all traces' change times in order. clear drops the
 * changes but keeps the probes.
 */
#include "TimingRecorder.h"

#include <algorithm>

namespace px3 {

bool TimingRecorder::add(const Probe &probe)
{
    // A second probe with the same name is refused.
    for (const Trace &t : m_traces)
        if (t.probe.name == probe.name)
            return false;
    m_traces.push_back({probe, {}});
    return true;
}

void TimingRecorder::remove(std::size_t trace)
{
    if (trace >= m_traces.size())
        return;
    m_total -= m_traces[trace].changes.size();
    m_traces.erase(m_traces.begin() + static_cast<std::ptrdiff_t>(trace));
}

void TimingRecorder::clear()
{
    for (Trace &t : m_traces)
        t.changes.clear();
    m_firstTime = m_lastTime = -1;
    m_total = 0;
    m_full = false;
    m_clock = {};
}

void TimingRecorder::sample(const Simulation &sim)
{
    if (m_full)
        return;
    const std::int64_t time = m_clock.next(sim.ticks());
    if (m_firstTime < 0)
        m_firstTime = time;
    m_lastTime = time;
    for (Trace &t : m_traces) {
        const std::int64_t v = probeNumber(sim, t.probe);
        // An empty trace always records its first sample.
        if (!t.changes.empty() && t.changes.back().value == v)
            continue;
        t.changes.push_back({time, v});
        // The limit counts changes across all traces; the current sample still finishes its
        // remaining traces, and later samples are ignored.
        if (++m_total >= MaxChanges)
            m_full = true;
    }
}

std::int64_t TimingRecorder::valueAt(std::size_t trace, std::int64_t time) const
{
    const std::vector<Change> &c = m_traces[trace].changes;
    // With changes at 3 (value 1) and 7 (value 0), time 5 gives 1, and any time before 3 reads 0.
    const auto after = std::ranges::upper_bound(c, time, {}, &Change::time);
    return after == c.begin() ? 0 : std::prev(after)->value;
}

void TimingRecorder::writeVcd(std::ostream &out, std::string_view scope) const
{
    std::vector<Probe> probes;
    for (const Trace &t : m_traces)
        probes.push_back(t.probe);
    VcdWriter writer(out, std::move(probes));
    writer.writeHeader(scope);
    // With nothing sampled, only the header is written.
    if (m_firstTime < 0)
        return;
    // Every instant at which some trace changed, in order, with every
    // trace's value there.
    std::vector<std::size_t> next(m_traces.size(), 0);
    std::vector<std::int64_t> values(m_traces.size(), 0);
    std::int64_t time = m_firstTime;
    while (true) {
        for (std::size_t i = 0; i < m_traces.size(); ++i) {
            const std::vector<Change> &c = m_traces[i].changes;
            while (next[i] < c.size() && c[next[i]].time <= time)
                values[i] = c[next[i]++].value;
        }
        writer.sampleAt(time, values);
        // The earliest pending change among all traces; -1 once every trace is used up.
        std::int64_t following = -1;
        for (std::size_t i = 0; i < m_traces.size(); ++i)
            if (next[i] < m_traces[i].changes.size()
                && (following < 0 || m_traces[i].changes[next[i]].time < following))
                following = m_traces[i].changes[next[i]].time;
        if (following < 0)
            break;
        time = following;
    }
}

} // namespace px3
