#pragma once

// px3 compile, download, erase, identify, reset, verify, upload and emulate: the
// device commands of the command-line tool.

#include "model/Operands.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace px3cli {

// Runs the device command `name` with its positional arguments and its
// options by long name ("--port", "--yes", ...). Returns the exit status:
// 0 done, 1 refused or failed (the message says why), 2 usage error or
// unreadable input.
int runDeviceCommand(std::string_view name, const std::vector<std::string> &args,
                     const std::map<std::string_view, std::string> &options, px3::Language lang);

// px3 emulate: serves a virtual controller on a new pseudo-terminal until
// interrupted.
int runEmulateCommand(const std::map<std::string_view, std::string> &options);

} // namespace px3cli
