#pragma once

// px3 simulate WORK [--script FILE|-] [--vcd OUT.vcd]: runs the simulation of
// an opened work, driven by a script, and optionally records a timing diagram.

#include "model/Messages.h"
#include "model/Work.h"

#include <optional>
#include <string>

namespace px3cli {

struct SimulateOptions
{
    std::string workPath;              // names the timing diagram's scope
    std::optional<std::string> script; // a file, or "-" for stdin; none: print the start state
    std::optional<std::string> vcd;
};

// The syntax check first (its message through `dialogs`), then the run.
// Exit code: 0 every expect held, 1 the check refused the work or an expect
// failed, 2 the script or the timing diagram file could not be read, parsed
// or written.
int simulate(const px3::Work &work, px3::Dialogs &dialogs, const SimulateOptions &options);

} // namespace px3cli
