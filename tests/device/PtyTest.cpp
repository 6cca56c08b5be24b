// End to end through a real pseudo-terminal: the serial port of both front
// ends (QtSerialPort) on one side, the virtual controller served as
// `px3 emulate` serves it on the other.

#include "DeviceFixture.h"

#include "ServedEmulator.h"
#include "device/qt/QtSerialPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace px3;

namespace px3test {
int lineRate(int fd);
}

namespace {

bool controllerHolds(const VirtualController &c, const Work &work, int from = 5)
{
    const DeviceImages im = *buildImages(work);
    return c.programMemory() == withHeader(im.program)
           && std::equal(im.parameter.begin() + from, im.parameter.end(), c.parameterMemory().begin() + from);
}

} // namespace

class PtyDownload : public ::testing::TestWithParam<std::int32_t>
{
};

TEST_P(PtyDownload, DownloadsAndVerifiesThroughAPseudoTerminal)
{
    ServedEmulator emulator;
    auto work = busyWork();
    work->CommSpeed = GetParam();
    QtSerialPort port;
    FakeDialogs dialogs;
    DeviceEnvironment env{port, emulator.path(), dialogs, 5, {}};

    const DownloadReport r = HandleDownloadAll(*work, false, env);
    EXPECT_EQ(r.result, ResultDownloaded);
    EXPECT_EQ(r.commErrors, 0);
    const VerifyReport v = VerifyDevice(*work, speedFromSetting(work->CommSpeed), env);
    EXPECT_EQ(v.outcome, VerifyOutcome::Identical);
    EXPECT_EQ(CheckDevice(env).outcome, IdentifyOutcome::Identified);
    EXPECT_FALSE(port.isOpen());

    const px3cli::PtyEmulator &served = emulator.stop();
    EXPECT_TRUE(controllerHolds(const_cast<px3cli::PtyEmulator &>(served).controller(), *work));
    std::vector<std::string> texts;
    for (const auto &s : dialogs.shown)
        texts.push_back(s.text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], msg(61));
    EXPECT_EQ(texts[1], "The device holds exactly this work.");
    EXPECT_EQ(texts[2], "Device Type: PX3-101-K, Firmware Version: 2.3");
}

INSTANTIATE_TEST_SUITE_P(Speeds, PtyDownload, ::testing::Values(1, 2),
                         [](const auto &info) { return info.param == 2 ? "Normal" : "Fast"; });

TEST(PtyPort, OpensExclusivelyConfiguresAndRestoresTheLine)
{
    ServedEmulator emulator;
    // Settings another program left on the line, to be found again after close.
    const int fd = ::open(emulator.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(fd, &before), 0);
    cfsetspeed(&before, B9600);
    before.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &before), 0);
    ASSERT_EQ(::tcgetattr(fd, &before), 0);

    QtSerialPort port;
    ASSERT_TRUE(port.open(emulator.path()));
    ASSERT_TRUE(port.configure(LineSettings{}));
    termios during{};
    ASSERT_EQ(::tcgetattr(fd, &during), 0);
    EXPECT_FALSE(during.c_lflag & ICANON);
    EXPECT_FALSE(during.c_cflag & CRTSCTS);
    EXPECT_EQ(during.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(px3test::lineRate(fd), 56000);
    // A pseudo-terminal has no modem lines: reported, harmless, the port stays usable.
    EXPECT_EQ(port.setDtrRts(false, false).error(), PortError::NotSupported);
    EXPECT_TRUE(port.isOpen());

    QtSerialPort second;
    EXPECT_EQ(second.open(emulator.path()).error(), PortError::Busy);

    // An idle line: a read gives up after its time-out with what it got.
    std::array<Byte, 4> reply{};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.read(reply, std::chrono::milliseconds(80)), 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));

    port.close();
    EXPECT_FALSE(port.isOpen());
    termios after{};
    ASSERT_EQ(::tcgetattr(fd, &after), 0);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    ::close(fd);

    EXPECT_TRUE(second.open(emulator.path()));
    second.close();
    QtSerialPort missing;
    EXPECT_EQ(missing.open("/dev/px3-no-such-port").error(), PortError::NotFound);
}

namespace {

// A pseudo-terminal whose far end nobody reads until the test does.
struct QuietLine
{
    QuietLine()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            path = ::ptsname(master);
    }
    ~QuietLine()
    {
        if (master >= 0)
            ::close(master);
    }
    // Everything that arrives within `wait`.
    std::vector<Byte> drain(std::chrono::milliseconds wait)
    {
        std::vector<Byte> got;
        std::array<Byte, 4096> chunk{};
        pollfd p{master, POLLIN, 0};
        while (::poll(&p, 1, int(wait.count())) > 0) {
            const ssize_t n = ::read(master, chunk.data(), chunk.size());
            if (n <= 0)
                break;
            got.insert(got.end(), chunk.begin(), chunk.begin() + n);
        }
        return got;
    }
    int master = -1;
    std::string path;
};

} // namespace

TEST(PtyPort, AWriteThatTimesOutSendsNothingLater)
{
    QuietLine line;
    ASSERT_FALSE(line.path.empty());
    QtSerialPort port;
    ASSERT_TRUE(port.open(line.path));
    ASSERT_TRUE(port.configure(LineSettings{}));
    // More than the terminal buffers while nobody reads.
    const std::vector<Byte> flood(1 << 20, 0x55);
    const std::size_t sent = port.write(flood, std::chrono::milliseconds(100));
    EXPECT_LT(sent, flood.size());
    line.drain(std::chrono::milliseconds(50));

    // The next unit goes out alone, without the rest of the flood before it.
    const std::array<Byte, 4> packet{0x88, 0x02, 0x55, 0x5F};
    EXPECT_EQ(port.write(packet, std::chrono::milliseconds(1000)), packet.size());
    const std::vector<Byte> after = line.drain(std::chrono::milliseconds(100));
    EXPECT_EQ(after, std::vector<Byte>(packet.begin(), packet.end()));
}

TEST(PtyWireTiming, NoAnswerIsCompleteBeforeTheWireCouldDeliverIt)
{
    px3cli::EmulatorOptions o;
    o.wireTiming = true;
    ServedEmulator emulator(o);
    QtSerialPort port;
    FakeDialogs dialogs;
    DeviceEnvironment env{port, emulator.path(), dialogs, 3, {}};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CheckDevice(env).outcome, IdentifyOutcome::Identified);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    px3cli::PtyEmulator &served = emulator.stop();
    // Ping, two groups of key exchange and query: five exchanges of 4 + 4 bytes,
    // each byte ten bits at 56000 baud.
    const std::uint64_t bytes = served.bytesReceived() + served.bytesSent();
    EXPECT_EQ(bytes, 40u);
    EXPECT_GE(elapsed, std::chrono::microseconds(bytes * 10'000'000 / 56000));
}

TEST(PtyLineFaults, FailuresAreReportedNeverSuccessOverWrongMemory)
{
    // Faults cost a 1 s time-out each on a real line, so few downloads here;
    // the soak script runs many more.
    int succeeded = 0;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        px3cli::EmulatorOptions o;
        o.faultRate = 0.00005;
        o.seed = seed;
        ServedEmulator emulator(o);
        auto work = busyWork();
        QtSerialPort port;
        FakeDialogs dialogs;
        DeviceEnvironment env{port, emulator.path(), dialogs, static_cast<std::uint32_t>(seed), {}};
        const DownloadReport r = HandleDownloadAll(*work, false, env);
        px3cli::PtyEmulator &served = emulator.stop();
        if (r.result == ResultDownloaded) {
            ++succeeded;
            EXPECT_TRUE(controllerHolds(served.controller(), *work)) << "seed " << seed;
        } else {
            EXPECT_EQ(r.result, ResultFailed);
            EXPECT_EQ(dialogs.last(), msg(34));
        }
    }
    EXPECT_GT(succeeded, 0);
}
