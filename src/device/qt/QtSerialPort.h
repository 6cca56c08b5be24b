#pragma once

// The serial port of the editor and of the px3 tool: the device core's
// SerialPort on top of QSerialPort, used blocking from the thread that made it
// (the operations run to completion inside their command). Opened
// exclusively; the line settings the port had before open() are put back by
// close(). Needs a QCoreApplication, no display.

#include "device/SerialPort.h"

#include <QString>

#include <memory>

class QSerialPort;

namespace px3 {

class QtSerialPort final : public SerialPort
{
public:
    QtSerialPort();
    ~QtSerialPort() override;
    QtSerialPort(const QtSerialPort &) = delete;
    QtSerialPort &operator=(const QtSerialPort &) = delete;

    std::expected<void, PortError> open(const std::string &path) override;
    std::expected<void, PortError> configure(const LineSettings &settings) override;
    std::expected<void, PortError> setDtrRts(bool dtr, bool rts) override;
    void purge(PurgeDirection direction) override;
    std::size_t write(std::span<const Byte> data, std::chrono::milliseconds timeout) override;
    std::size_t read(std::span<Byte> buffer, std::chrono::milliseconds timeout) override;
    void close() override;
    bool isOpen() const override;

    // What the system said about the last failure, for a log or a tooltip.
    QString lastErrorText() const { return m_lastError; }

private:
    PortError failure(PortError error);

    std::unique_ptr<QSerialPort> m_port;
    QString m_lastError;
};

} // namespace px3
