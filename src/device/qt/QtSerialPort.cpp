#include "QtSerialPort.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#endif

namespace px3 {

namespace {

PortError openError(QSerialPort::SerialPortError error, const QString &path)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return PortError::NotFound;
    case QSerialPort::PermissionError: {
        // Qt reports a port held by another program (its lock file, or the
        // exclusive flag) the same way as a lack of rights.
        const QFileInfo info(path);
        return info.isReadable() && info.isWritable() ? PortError::Busy : PortError::AccessDenied;
    }
    case QSerialPort::OpenError:
        return PortError::Busy;
    case QSerialPort::UnsupportedOperationError:
        return PortError::NotSupported;
    default:
        return PortError::Failed;
    }
}

// True when the device has no modem control lines at all, as a
// pseudo-terminal: asking for their state fails with "Inappropriate ioctl".
bool hasNoModemLines(qintptr handle)
{
#ifdef Q_OS_UNIX
    int lines = 0;
    if (::ioctl(int(handle), TIOCMGET, &lines) == 0)
        return false;
    return errno == ENOTTY || errno == EINVAL;
#else
    Q_UNUSED(handle);
    return false;
#endif
}

int msLeft(const QDeadlineTimer &deadline) { return int(std::max<qint64>(0, deadline.remainingTime())); }

} // namespace

QtSerialPort::QtSerialPort() : m_port(std::make_unique<QSerialPort>()) {}

QtSerialPort::~QtSerialPort() { close(); }

PortError QtSerialPort::failure(PortError error)
{
    m_lastError = m_port->errorString();
    m_port->clearError();
    return error;
}

std::expected<void, PortError> QtSerialPort::open(const std::string &path)
{
    close();
    const QString name = QString::fromLocal8Bit(path.data(), qsizetype(path.size()));
    if (name.isEmpty())
        return std::unexpected(PortError::NotFound);
    // A full path is taken as the system location of the port.
    m_port->setPortName(name);
    if (!m_port->open(QIODevice::ReadWrite))
        return std::unexpected(failure(openError(m_port->error(), name)));
    return {};
}

std::expected<void, PortError> QtSerialPort::configure(const LineSettings &settings)
{
    if (!m_port->isOpen())
        return std::unexpected(PortError::NotOpen);
    const auto dataBits = settings.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8;
    const auto parity = settings.parity == Parity::Even  ? QSerialPort::EvenParity
                        : settings.parity == Parity::Odd ? QSerialPort::OddParity
                                                         : QSerialPort::NoParity;
    const auto stopBits = settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
    // 56000 is no standard rate: Qt sets it as a custom one.
    const bool ok = m_port->setBaudRate(settings.baudRate) && m_port->setDataBits(dataBits)
                    && m_port->setParity(parity) && m_port->setStopBits(stopBits)
                    && m_port->setFlowControl(settings.flowControl ? QSerialPort::HardwareControl
                                                                   : QSerialPort::NoFlowControl);
    if (!ok)
        return std::unexpected(failure(PortError::ConfigureFailed));
    return {};
}

std::expected<void, PortError> QtSerialPort::setDtrRts(bool dtr, bool rts)
{
    if (!m_port->isOpen())
        return std::unexpected(PortError::NotOpen);
    const bool ok = m_port->setDataTerminalReady(dtr) && m_port->setRequestToSend(rts);
    if (ok)
        return {};
    // The failed call leaves an error behind that would stop the next wait.
    return std::unexpected(failure(hasNoModemLines(m_port->handle()) ? PortError::NotSupported : PortError::Failed));
}

void QtSerialPort::purge(PurgeDirection direction)
{
    if (!m_port->isOpen())
        return;
    m_port->clear(direction == PurgeDirection::Receive    ? QSerialPort::Input
                  : direction == PurgeDirection::Transmit ? QSerialPort::Output
                                                          : QSerialPort::AllDirections);
}

std::size_t QtSerialPort::write(std::span<const Byte> data, std::chrono::milliseconds timeout)
{
    if (!m_port->isOpen() || data.empty())
        return 0;
    const QDeadlineTimer deadline(timeout.count());
    const qint64 queued = m_port->write(reinterpret_cast<const char *>(data.data()), qint64(data.size()));
    if (queued < 0) {
        failure(PortError::Failed);
        return 0;
    }
    while (m_port->bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port->waitForBytesWritten(msLeft(deadline)) && m_port->error() != QSerialPort::TimeoutError
            && m_port->error() != QSerialPort::NoError) {
            failure(PortError::Failed);
            break;
        }
    }
    // What did not leave in time must not go out later, in the middle of the
    // next exchange.
    const qint64 unsent = m_port->bytesToWrite();
    if (unsent > 0)
        m_port->clear(QSerialPort::Output);
    m_port->clearError();
    return std::size_t(std::max<qint64>(0, queued - unsent));
}

std::size_t QtSerialPort::read(std::span<Byte> buffer, std::chrono::milliseconds timeout)
{
    if (!m_port->isOpen())
        return 0;
    const QDeadlineTimer deadline(timeout.count());
    std::size_t got = 0;
    while (got < buffer.size()) {
        if (m_port->bytesAvailable() > 0) {
            const qint64 n = m_port->read(reinterpret_cast<char *>(buffer.data() + got), qint64(buffer.size() - got));
            if (n < 0) {
                failure(PortError::Failed);
                break;
            }
            got += std::size_t(n);
            continue;
        }
        if (deadline.hasExpired())
            break;
        if (!m_port->waitForReadyRead(msLeft(deadline))) {
            const bool timedOut = m_port->error() == QSerialPort::TimeoutError || m_port->error() == QSerialPort::NoError;
            if (!timedOut) {
                // The device went away (unplugged): nothing more will come.
                failure(PortError::Failed);
                break;
            }
            m_port->clearError();
        }
    }
    return got;
}

void QtSerialPort::close()
{
    // QSerialPort puts back the terminal settings it found at open.
    if (m_port && m_port->isOpen())
        m_port->close();
}

bool QtSerialPort::isOpen() const { return m_port && m_port->isOpen(); }

} // namespace px3
