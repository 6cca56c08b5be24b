#pragma once

// The serial port as the device code needs it, kept small so that it maps onto
// any port library (QSerialPort in the editor and the command-line tool, an
// in-memory link in the tests). Reads and writes wait at most their
// time-out and report how many bytes moved; a short count is the caller's to
// judge.

#include "model/Bytes.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace px3 {

enum class PortError {
    NotFound, // no such device
    AccessDenied, // permissions
    Busy, // another program holds the port
    NotSupported, // the device cannot do this (DTR/RTS on a pseudo-terminal)
    ConfigureFailed, // the line settings were refused
    NotOpen,
    Failed, // anything else the system reports
};

enum class Parity { None, Even, Odd };

struct LineSettings
{
    int baudRate = 56000;
    int dataBits = 8;
    Parity parity = Parity::None;
    int stopBits = 1;
    bool flowControl = false; // neither hardware nor software
};

enum class PurgeDirection { Receive, Transmit, Both };

class SerialPort
{
public:
    virtual ~SerialPort() = default;

    // Opens an existing device for exclusive reading and writing and keeps its
    // current settings, to be put back by close().
    virtual std::expected<void, PortError> open(const std::string &path) = 0;
    virtual std::expected<void, PortError> configure(const LineSettings &settings) = 0;
    virtual std::expected<void, PortError> setDtrRts(bool dtr, bool rts) = 0;
    // Drops what was received and not read yet, or what was written and not sent.
    virtual void purge(PurgeDirection direction) = 0;
    // Writes data within the time-out; returns the bytes written.
    virtual std::size_t write(std::span<const Byte> data, std::chrono::milliseconds timeout) = 0;
    // Waits until buffer is full or the time-out has passed since the call;
    // returns the bytes read.
    virtual std::size_t read(std::span<Byte> buffer, std::chrono::milliseconds timeout) = 0;
    // Restores the settings found at open() and closes; harmless when closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

// --- COM1..COM4 -----------------------------------------------------------------

inline constexpr int CommPortCount = 4;

// "COM1".."COM4"; any other setting means COM1.
int effectiveCommPort(std::int32_t commPort);
std::string commPortName(std::int32_t commPort);

// The device path behind each of COM1..COM4 (empty when none).
using PortMap = std::array<std::string, CommPortCount>;

// COM n is the n-th detected port unless an override names a path for it.
PortMap makePortMap(std::span<const std::string> detected,
                    const std::array<std::optional<std::string>, CommPortCount> &overrides = {});

// The serial devices of a /dev-like folder in the order COM ports are given
// out: ttyS*, then ttyUSB*, then ttyACM*, each in numeric order.
std::vector<std::string> orderSerialPorts(std::vector<std::string> paths);
std::vector<std::string> detectSerialPorts(const std::filesystem::path &devDir = "/dev");

// COM1..COM4 for this machine: the detected serial devices in order, each
// replaced by the environment variable PX3_COM1..PX3_COM4 when it is set.
PortMap portMapFromEnvironment();

// The path to open for a port typed by the user: "COM1".."COM4" (any case)
// through the map, anything else as a device path.
std::string resolvePortName(std::string_view name, const PortMap &map);

} // namespace px3
