/*
 * Records an edit as the byte runs where a work changed between a snapshot and its current state,
 * and writes those runs back for undo or redo. Snapshots join the blocks with no padding, so run
 * offsets are positions in that unpadded image. Both images come from the same Work layout and so
 * are the same size.
 */
#include "WorkDiff.h"

#include <algorithm>

namespace px3 {

namespace {

// Two changed bytes closer than this share one run, so a line edit is one run.
constexpr std::size_t MergeGap = 16;

template<typename Fn>
void forEachByteRange(Work &w, std::uint32_t offset, std::size_t size, Fn &&fn)
{
    std::size_t pos = 0;
    for (auto block : workBlocks(w)) {
        const std::size_t end = pos + block.size();
        // A block overlaps the run when each starts before the other ends. For a block at 100 of
        // size 8 and a run at 104 of size 10, bytes 104..107 are written from source offset 0, and
        // the next block goes on from offset 4.
        if (offset < end && offset + size > pos) {
            const std::size_t from = std::max<std::size_t>(offset, pos);
            const std::size_t to = std::min<std::size_t>(offset + size, end);
            fn(block.subspan(from - pos, to - from), from - offset);
        }
        pos = end;
    }
}

} // namespace

WorkSnapshot::WorkSnapshot(const Work &w)
{
    m_bytes.reserve(SavedStateSize);
    for (auto block : workBlocks(w))
        m_bytes.insert(m_bytes.end(), block.begin(), block.end());
}

WorkDiff::WorkDiff(const WorkSnapshot &before, const Work &w)
{
    const WorkSnapshot after(w);
    const auto &a = before.bytes();
    const auto &b = after.bytes();
    std::size_t i = 0;
    while (i < a.size()) {
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1, lastDiff = i;
        // A run grows while the next byte is at most MergeGap past the last differing one: changes
        // at 10 and 26 share one run, changes at 10 and 27 make two.
        while (end < a.size() && end - lastDiff <= MergeGap) {
            if (a[end] != b[end])
                lastDiff = end;
            ++end;
        }
        // The run stops after its last changed byte, so the equal bytes scanned past it are left
        // for the next run.
        const std::size_t stop = lastDiff + 1;
        m_runs.push_back({static_cast<std::uint32_t>(i), std::vector<Byte>(a.begin() + i, a.begin() + stop),
                          std::vector<Byte>(b.begin() + i, b.begin() + stop)});
        i = stop;
    }
}

std::size_t WorkDiff::byteCount() const
{
    std::size_t n = 0;
    for (const auto &r : m_runs)
        n += r.before.size();
    return n;
}

void WorkDiff::apply(Work &w, bool forward) const
{
    for (const auto &r : m_runs) {
        const auto &src = forward ? r.after : r.before;
        forEachByteRange(w, r.offset, src.size(), [&](std::span<Byte> dst, std::size_t srcOffset) {
            std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(srcOffset), dst.size(), dst.begin());
        });
    }
}

} // namespace px3
