#pragma once

// The warnings check: things a syntactically correct work may do but that are
// suspicious (an output read but never driven, a latch never reset, a missing
// timer input, unhandled sensor and clock faults). It never blocks anything;
// it fills the list the warnings window shows.

#include "model/Operands.h"
#include "model/Work.h"

#include <string>
#include <vector>

namespace px3 {

inline constexpr int WarningEntryCount = 43;

// Text of warning entry 1..43 with every "|" replaced by `number` and every
// "~" by the timer mode letter `mode` (kept when mode is 0). Empty for an
// entry out of range.
std::string warningText(int entry, int number, Language lang, char mode = 0);

// The list of the warnings window: numbered lines under a total line.
class WarningList
{
public:
    // Empties the list; no warnings, counter 0.
    void clear();
    // Appends "<counter>. <text of entry>" and counts it.
    void add(int entry, int number, Language lang, char mode = 0);
    // Puts the total line and an empty line in front.
    void finish(Language lang);

    const std::vector<std::string> &lines() const { return m_lines; }
    // The lines joined by newlines, as the window's text box holds them.
    std::string text() const;
    int count() const { return m_counter; }
    // Decides whether the main window shows the warning panel.
    bool warningsExist() const { return m_warningsExist; }

private:
    std::vector<std::string> m_lines;
    int m_counter = 0;
    bool m_warningsExist = false;
};

// One warning found: its entry, the number shown for "|" and, for entries 10
// to 13, the timer's mode letter shown for "~".
struct WarningItem
{
    int entry = 0;
    int number = 0;
    char mode = 0;
    bool operator==(const WarningItem &) const = default;
};

// Every warning rule in order over the work. Pure.
std::vector<WarningItem> findWarnings(const Work &work);

// The warnings window's list for the work: cleared, filled from findWarnings
// and finished, in `lang` (the work's own language for the editor). The
// main window shows its warning panel when warningsExist().
WarningList CheckWarnings(const Work &work, Language lang);
inline WarningList CheckWarnings(const Work &work)
{
    return CheckWarnings(work, work.language());
}

// Whether the diagram reads any weekly alarm, any yearly alarm and the clock
// error flag ErrRTC; the download asks about clockless devices from these too.
struct RtcUsage
{
    bool weeklyAlarms = false;
    bool yearlyAlarms = false;
    bool errRtc = false;
};
RtcUsage CheckRTCUsage(const Work &work);

} // namespace px3
