#pragma once

// The bytes an edit changed in a work, kept as before/after runs so that the
// edit can be taken back and done again. Undo of any edit (diagram or table)
// goes through this, so a step costs only the bytes it touched.

#include "Work.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace px3 {

class WorkSnapshot
{
public:
    explicit WorkSnapshot(const Work &w);
    const std::vector<Byte> &bytes() const { return m_bytes; }

private:
    std::vector<Byte> m_bytes; // every block, back to back
};

class WorkDiff
{
public:
    WorkDiff() = default;
    // The runs where `w` now differs from `before`.
    WorkDiff(const WorkSnapshot &before, const Work &w);

    bool empty() const { return m_runs.empty(); }
    std::size_t byteCount() const;

    void undo(Work &w) const { apply(w, false); }
    void redo(Work &w) const { apply(w, true); }

private:
    struct Run
    {
        std::uint32_t offset; // in the back-to-back block image
        std::vector<Byte> before, after;
    };
    void apply(Work &w, bool forward) const;

    std::vector<Run> m_runs;
};

} // namespace px3
