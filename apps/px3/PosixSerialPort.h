#pragma once

// The serial port of the command-line tool: a terminal device driven through
// termios, opened exclusively, raw 8-N-1 without flow control, any baud rate
// the driver accepts. Works on real ports and on pseudo-terminals (which have
// no modem lines: lowering DTR/RTS there reports NotSupported).

#include "LineSpeed.h"

#include "device/SerialPort.h"

#include <array>
#include <optional>
#include <string>

namespace px3cli {

class PosixSerialPort : public px3::SerialPort
{
public:
    PosixSerialPort() = default;
    ~PosixSerialPort() override { close(); }
    PosixSerialPort(const PosixSerialPort &) = delete;
    PosixSerialPort &operator=(const PosixSerialPort &) = delete;

    std::expected<void, px3::PortError> open(const std::string &path) override;
    std::expected<void, px3::PortError> configure(const px3::LineSettings &settings) override;
    std::expected<void, px3::PortError> setDtrRts(bool dtr, bool rts) override;
    void purge(px3::PurgeDirection direction) override;
    std::size_t write(std::span<const px3::Byte> data, std::chrono::milliseconds timeout) override;
    std::size_t read(std::span<px3::Byte> buffer, std::chrono::milliseconds timeout) override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }

private:
    int m_fd = -1;
    SavedLine m_saved;
};

// COM1..COM4 for this machine: the detected serial devices in order, each
// replaced by the environment variable PX3_COM1..PX3_COM4 when it is set.
px3::PortMap portMapFromEnvironment();

} // namespace px3cli
