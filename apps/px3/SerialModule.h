#pragma once

// The serial port of the device commands, from the px3-serialport module:
// loaded on first use, so that the commands that never reach a controller
// start without QtCore.

#include "device/SerialPort.h"

#include <expected>
#include <memory>
#include <string>

namespace px3cli {

// A new port, or what kept the module from loading.
std::expected<std::unique_ptr<px3::SerialPort>, std::string> newSerialPort();

} // namespace px3cli
