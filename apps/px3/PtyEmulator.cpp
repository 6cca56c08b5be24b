#include "PtyEmulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace px3cli {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// How long the line must stay quiet before the controller drops a
// half-received unit (well below the PC's 1 s time-out).
constexpr auto QuietLine = 100ms;
// Bytes on their way to the PC go out in bursts of whatever is due, at most
// one burst per this interval until the last byte of an answer is due: the
// PC sees the answer complete exactly when the wire would have delivered it,
// without a wake-up per byte on either side.
constexpr auto BurstInterval = 1ms;
// A timed sleep wakes late by some tens of microseconds, more on a busy
// machine. The emulator learns by how much and asks to be woken that much
// earlier, then spins the few microseconds left, so that an answer is
// complete on time without burning a processor.
constexpr auto SpinMargin = 20us;
constexpr auto InitialLateness = 60us;
constexpr auto MaxLateness = 400us;

// True when input is waiting; false after the time-out.
bool waitForInput(int fd, Clock::duration d)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    const timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    pollfd p{fd, POLLIN, 0};
    return ::ppoll(&p, 1, &ts, nullptr) > 0;
}

} // namespace

PtyEmulator::PtyEmulator(const EmulatorOptions &options)
    : m_options(options)
    , m_controller(options.controller)
    , m_toController(options.faultRate, options.seed)
    , m_toPc(options.faultRate, options.seed ^ 0x9E3779B97F4A7C15ull)
{
}

PtyEmulator::~PtyEmulator()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

std::expected<std::unique_ptr<PtyEmulator>, std::string> PtyEmulator::create(const EmulatorOptions &options)
{
    std::unique_ptr<PtyEmulator> e(new PtyEmulator(options));
    const auto failure = [](const char *what) { return std::unexpected(std::string(what) + ": " + std::strerror(errno)); };
    e->m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (e->m_master < 0)
        return failure("cannot open a pseudo-terminal");
    if (::grantpt(e->m_master) != 0 || ::unlockpt(e->m_master) != 0)
        return failure("cannot unlock the pseudo-terminal");
    std::array<char, 128> name{};
    if (::ptsname_r(e->m_master, name.data(), name.size()) != 0)
        return failure("cannot name the pseudo-terminal");
    e->m_path = name.data();
    e->m_slave = ::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (e->m_slave < 0)
        return failure("cannot open the pseudo-terminal's device");
    // Raw until the PC sets its own line: nothing echoed, nothing translated.
    termios t{};
    if (::tcgetattr(e->m_slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(e->m_slave, TCSANOW, &t);
    }
    const int flags = ::fcntl(e->m_master, F_GETFL);
    ::fcntl(e->m_master, F_SETFL, flags | O_NONBLOCK);
    return e;
}

void PtyEmulator::serve(const std::atomic<bool> &stop)
{
    // Precise sleeps matter when every byte has its time on the wire.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const Clock::duration byteTime =
        m_options.wireTiming ? std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::nanoseconds(10'000'000'000LL / std::max(1, m_options.baudRate)))
                             : Clock::duration::zero();

    struct Timed
    {
        px3::Byte byte;
        Clock::time_point at; // when it has crossed the wire
    };
    std::deque<Timed> outgoing;
    Clock::time_point inFree{}, outFree{};
    Clock::time_point lastInput = Clock::now();
    bool quiet = true;
    std::array<px3::Byte, 4096> buffer{};
    std::vector<px3::Byte> passed, answer, burst;
    Clock::duration lateness = InitialLateness;

    while (!stop.load(std::memory_order_relaxed)) {
        const auto now = Clock::now();
        for (;;) {
            const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            m_bytesReceived += static_cast<std::uint64_t>(n);
            lastInput = now;
            quiet = false;
            // Each byte is handled at once, but its answer leaves only after the
            // byte has crossed the wire: what the controller does meanwhile
            // nobody can see, and one timed wake-up per answer is enough.
            for (ssize_t i = 0; i < n; ++i) {
                inFree = std::max(inFree, now) + byteTime;
                passed.clear();
                m_toController.pass(std::span(&buffer[static_cast<std::size_t>(i)], 1), passed);
                answer.clear();
                m_controller.receive(passed, answer);
                if (answer.empty())
                    continue;
                passed.clear();
                m_toPc.pass(answer, passed);
                for (px3::Byte b : passed) {
                    outFree = std::max(outFree, inFree) + byteTime;
                    outgoing.push_back({b, outFree});
                }
            }
        }

        burst.clear();
        while (!outgoing.empty() && outgoing.front().at <= now) {
            burst.push_back(outgoing.front().byte);
            outgoing.pop_front();
        }
        if (!burst.empty()) {
            // What the PC's side cannot take is lost, as on a wire.
            const ssize_t n = ::write(m_master, burst.data(), burst.size());
            if (n > 0)
                m_bytesSent += static_cast<std::uint64_t>(n);
        }

        if (!quiet && now - lastInput > QuietLine) {
            m_controller.lineIdle();
            quiet = true;
        }

        Clock::time_point next = Clock::time_point::max();
        if (!outgoing.empty()) {
            // The next burst: a while from now, but never later than the end of the answer.
            const auto burst = std::max(outgoing.front().at, now + BurstInterval);
            next = std::min(next, std::min(burst, outgoing.back().at));
        }
        if (next == Clock::time_point::max()) {
            waitForInput(m_master, quiet ? Clock::duration(50ms) : Clock::duration(QuietLine));
            continue;
        }
        const auto left = next - Clock::now();
        if (left > lateness + SpinMargin) {
            const auto asked = left - lateness - SpinMargin;
            const auto before = Clock::now();
            if (!waitForInput(m_master, asked)) {
                const auto late = (Clock::now() - before) - asked;
                lateness = std::clamp((7 * lateness + late) / 8, Clock::duration::zero(),
                                      Clock::duration(MaxLateness));
            }
        } else {
            while (Clock::now() < next) {
            }
        }
    }
}

} // namespace px3cli
