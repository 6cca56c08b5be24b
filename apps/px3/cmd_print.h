#pragma once

// px3 print: the printing itself needs Qt's painter and the parameter
// windows, so it runs in the px3-print program next to px3 (built with the
// editor), and px3 stays a plain command-line program for every other command.

#include "PrintOptions.h"

#include <string>

namespace px3cli {

// What px3 hands px3-print, in this order on its command line.
struct PrintArguments
{
    std::string work;
    std::string output;
    std::string sections; // as given; empty: every section
    std::string rows;     // "A-B"
    std::string language; // "en", "tr", or empty: the work's
};

// Replaces this process by px3-print; returns only when that failed (exit 2, reported).
int runPrinter(const PrintArguments &arguments);

} // namespace px3cli
