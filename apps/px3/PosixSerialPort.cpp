/*
 * Drives a POSIX terminal device as the tool's serial port. open takes an exclusive flock and
 * TIOCEXCL and saves the whole line state through saveLine. configure then writes raw termios
 * fields and the baud rate through setBaudRate. read and write share one deadline-bound transfer
 * loop over the non-blocking descriptor, and close puts the saved line state back before releasing
 * the locks. Every call other than open needs an open port: otherwise it reports NotOpen, does
 * nothing, or moves 0 bytes.
 */
#include "PosixSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace px3cli {

using px3::PortError;
using Clock = std::chrono::steady_clock;

namespace {

// Maps an errno from open, flock or ioctl onto the port error kinds; any errno not listed here
// becomes Failed.
PortError errorFromErrno(int e)
{
    switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return PortError::NotFound;
    case EACCES:
    case EPERM:
        return PortError::AccessDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return PortError::Busy;
    default:
        return PortError::Failed;
    }
}

// Waits for the descriptor to become ready, at most until `deadline`. False
// on time-out and when the other end has hung up.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    // The time left is recomputed on every call, so the repeated waits inside one transfer share a
    // single deadline instead of each getting the full time-out.
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero())
        return false;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    // Splits the nanoseconds into seconds and remainder for ppoll; e.g. 1,250,000,000 ns becomes 1
    // s and 250,000,000 ns.
    const timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd p{fd, events, 0};
    const int r = ::ppoll(&p, 1, &ts, nullptr);
    // An interrupted wait reports ready, so the caller loops and tries the read or write again;
    // the next call still measures against the same deadline.
    if (r < 0)
        return errno == EINTR;
    // r == 0 is the time-out; only the requested events count as ready.
    return r > 0 && (p.revents & events);
}

} // namespace

std::expected<void, PortError> PosixSerialPort::open(const std::string &path)
{
    // A second open on the same object is refused as Busy, and the descriptor and saved state
    // already held are left untouched.
    if (m_fd >= 0)
        return std::unexpected(PortError::Busy);
    // O_NONBLOCK makes later reads and writes return at once, so transfer enforces its own
    // deadline; O_NOCTTY keeps the device from becoming the process's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(errorFromErrno(errno));
    // Exclusive use: another program that follows the lock convention keeps out,
    // and the terminal refuses further opens.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is copied first because close may overwrite it.
        const int e = errno;
        ::close(fd);
        return std::unexpected(e == EWOULDBLOCK ? PortError::Busy : errorFromErrno(e));
    }
    // The line state is saved before anything changes it, so close can put the original settings
    // back; a path that is not a terminal fails here as ConfigureFailed.
    if (!::isatty(fd) || !saveLine(fd, m_saved)) {
        ::close(fd);
        return std::unexpected(PortError::ConfigureFailed);
    }
    ::ioctl(fd, TIOCEXCL);
    // m_fd is set only after every step succeeded, so a failed open leaves the port closed.
    m_fd = fd;
    return {};
}

std::expected<void, PortError> PosixSerialPort::configure(const px3::LineSettings &s)
{
    if (m_fd < 0)
        return std::unexpected(PortError::NotOpen);
    // Starting from the current attributes keeps the fields this function does not touch, such as
    // the control characters other than VMIN and VTIME.
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0)
        return std::unexpected(PortError::ConfigureFailed);
    // Raw bytes both ways: no echo, no line editing, no character translation,
    // no flow control, no parity checking.
    t.c_iflag = 0;
    t.c_oflag = 0;
    t.c_lflag = 0;
    // Clears every framing and line-control bit before the requested ones are set, so nothing from
    // the saved state or an earlier configure leaks through.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL);
    // CLOCAL makes the line ignore the modem status lines; CREAD enables the receiver.
    t.c_cflag |= CREAD | CLOCAL;
    // Any dataBits other than 5, 6 or 7 falls back to 8.
    switch (s.dataBits) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
    }
    // Odd parity sets PARENB and PARODD; any other parity except None sets PARENB alone.
    if (s.parity != px3::Parity::None)
        t.c_cflag |= PARENB | (s.parity == px3::Parity::Odd ? PARODD : 0);
    // Any stopBits other than 2 means one stop bit.
    if (s.stopBits == 2)
        t.c_cflag |= CSTOPB;
    if (s.flowControl)
        t.c_cflag |= CRTSCTS;
    // With VMIN and VTIME both 0, read returns at once with whatever is buffered, possibly 0
    // bytes; transfer relies on this and waits in ppoll instead.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(m_fd, TCSANOW, &t) != 0)
        return std::unexpected(PortError::ConfigureFailed);
    // Runs after tcsetattr and rereads the state that call wrote, changing only the speed fields,
    // so the raw settings above stay and a rate such as 56000 applies.
    if (setBaudRate(m_fd, s.baudRate) != 0)
        return std::unexpected(PortError::ConfigureFailed);
    return {};
}

std::expected<void, PortError> PosixSerialPort::setDtrRts(bool dtr, bool rts)
{
    if (m_fd < 0)
        return std::unexpected(PortError::NotOpen);
    // DTR is set first, then RTS; TIOCMBIS raises a line and TIOCMBIC lowers it, and a failure on
    // DTR returns before RTS is touched.
    for (const auto &[line, on] : {std::pair{TIOCM_DTR, dtr}, std::pair{TIOCM_RTS, rts}}) {
        int bits = line;
        if (::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
            // A pseudo-terminal has no modem lines ("Inappropriate ioctl").
            if (errno == ENOTTY || errno == EINVAL)
                return std::unexpected(PortError::NotSupported);
            return std::unexpected(errorFromErrno(errno));
        }
    }
    return {};
}

void PosixSerialPort::purge(px3::PurgeDirection direction)
{
    if (m_fd < 0)
        return;
    // Receive drops unread input, Transmit drops unsent output, any other direction drops both.
    const int which = direction == px3::PurgeDirection::Receive    ? TCIFLUSH
                      : direction == px3::PurgeDirection::Transmit ? TCOFLUSH
                                                                   : TCIOFLUSH;
    ::tcflush(m_fd, which);
}

namespace {

// Moves bytes with `op` (::read or ::write) until all are done, an error
// other than "try again", or the deadline. A raw terminal without a minimum
// count reads 0 when nothing is there yet, so 0 and EAGAIN both wait.
template<typename Op, typename Byte>
std::size_t transfer(int fd, std::span<Byte> bytes, short events, std::chrono::milliseconds timeout, Op op)
{
    if (fd < 0)
        return 0;
    // One deadline for the whole transfer: partial progress does not extend it.
    const auto deadline = Clock::now() + timeout;
    std::size_t done = 0;
    // An empty span skips the loop and returns 0 without a system call.
    while (done < bytes.size()) {
        const ssize_t n = op(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Any other error ends the transfer, and the bytes moved so far are returned.
        if (n < 0 && errno != EAGAIN)
            break;
        // Reached on 0 bytes or EAGAIN; a time-out or hang-up ends the loop with a short count.
        if (!waitFor(fd, events, deadline))
            break;
    }
    // The count may fall short of the span; callers tell a time-out from completion by comparing
    // it with the span's size.
    return done;
}

} // namespace

std::size_t PosixSerialPort::write(std::span<const px3::Byte> data, std::chrono::milliseconds timeout)
{
    // write and read differ only in the poll event and the system call they hand to transfer.
    return transfer(m_fd, data, POLLOUT, timeout,
                    [](int fd, const px3::Byte *p, std::size_t n) { return ::write(fd, p, n); });
}

std::size_t PosixSerialPort::read(std::span<px3::Byte> buffer, std::chrono::milliseconds timeout)
{
    return transfer(m_fd, buffer, POLLIN, timeout, [](int fd, px3::Byte *p, std::size_t n) { return ::read(fd, p, n); });
}

void PosixSerialPort::close()
{
    if (m_fd < 0)
        return;
    // The saved line state goes back before the exclusive mode and the lock are released and the
    // descriptor closed; the results are not checked.
    restoreLine(m_fd, m_saved);
    ::ioctl(m_fd, TIOCNXCL);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    // Clearing m_saved resets valid, so restoreLine refuses this state until a new open saves one.
    m_saved = {};
}

px3::PortMap portMapFromEnvironment()
{
    // Entry i holds the override for COM(i+1), e.g. i = 0 reads PX3_COM1; an unset variable leaves
    // its entry empty for makePortMap.
    std::array<std::optional<std::string>, px3::CommPortCount> overrides;
    for (int i = 0; i < px3::CommPortCount; ++i) {
        const std::string name = "PX3_COM" + std::to_string(i + 1);
        if (const char *value = std::getenv(name.c_str()))
            overrides[i] = value;
    }
    return px3::makePortMap(px3::detectSerialPorts(), overrides);
}

} // namespace px3cli
