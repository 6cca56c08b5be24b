// The device commands of px3 run as a user runs them, against `px3 emulate`
// on a pseudo-terminal.

#include "CliRun.h"
#include "DeviceFixture.h"
#include "RandomWorks.h"

#include "storage/WorkFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// posix_spawn receives environ, so the emulator inherits this process's environment.
extern char **environ;

using namespace px3;
namespace fs = std::filesystem;

namespace {

using CliRun = clirun::Result;
using clirun::readText;

// `px3 emulate` in the background, stopped with SIGTERM at the end.
class Emulate
{
public:
    // The emulator's stdout goes into a pipe and its stderr to /dev/null. If the first line does
    // not start with "port: ", m_port stays empty, which the tests check before using it.
    explicit Emulate(const std::vector<std::string> &extra)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error("pipe");
        std::vector<std::string> args = {PX3_CLI_PATH, "emulate"};
        args.insert(args.end(), extra.begin(), extra.end());
        // argv points into the strings held by args, so args must stay alive until posix_spawn
        // returns.
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0)
            throw std::runtime_error("cannot start px3 emulate");
        // The first line names the terminal.
        std::string line;
        char c;
        // The parent has already closed its write end, so the loop also stops at end of file if
        // the child exits before writing a newline.
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(fds[0]);
        if (line.starts_with("port: "))
            m_port = line.substr(6);
    }
    // Stopping in the destructor keeps a failed assertion from leaving the emulator running.
    ~Emulate() { stop(); }

    const std::string &port() const { return m_port; }
    // Further calls return the stored status. The result is 0 only if the child exits normally
    // with code 0 after SIGTERM; death by a signal gives -1.
    int stop()
    {
        if (m_pid <= 0)
            return m_status;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_status;
    }

private:
    pid_t m_pid = -1;
    int m_status = -1;
    std::string m_port;
};

class DeviceCli : public ::testing::Test
{
protected:
    // Every test starts with busy.ldr, written from busyWork() in the current format.
    void SetUp() override
    {
        const auto work = busyWork();
        const auto bytes = encodeWorkFile(*work, CurrentWorkVersion, randomSeed());
        std::ofstream(path("busy.ldr"), std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string path(std::string_view name) const { return m_folder.path(name).string(); }

    // The command runs in the test folder, so relative names such as "busy.ldr" resolve there.
    CliRun px3(const std::vector<std::string> &words) const { return m_folder.px3(words); }

    clirun::Folder m_folder{"px3-device-cli"};
};

} // namespace

TEST_F(DeviceCli, DownloadVerifyAndTheEmulatorsMemory)
{
    // With -o busy, compile writes busy.program.bin and busy.parameter.bin, of 15040 and 1024
    // bytes.
    ASSERT_EQ(px3({"compile", "busy.ldr", "-o", "busy"}).exitCode, 0);
    const std::string program = readText(path("busy.program.bin"));
    const std::string parameter = readText(path("busy.parameter.bin"));
    ASSERT_EQ(program.size(), 15040u);
    ASSERT_EQ(parameter.size(), 1024u);

    // The emulator runs on files under path("device"). After stop, the test reads
    // device.program.bin and device.parameter.bin from there.
    Emulate emulator({"--memory", path("device")});
    ASSERT_FALSE(emulator.port().empty());
    // Both speeds must download and verify the same work. verify names the device on stderr.
    for (const std::string speed : {"fast", "normal"}) {
        SCOPED_TRACE(speed);
        const CliRun d = px3({"download", "busy.ldr", "--port", emulator.port(), "--speed", speed});
        EXPECT_EQ(d.exitCode, 0) << d.err;
        EXPECT_EQ(d.out, "Information: " + msg(61) + "\n");
        const CliRun v = px3({"verify", "busy.ldr", "--port", emulator.port(), "--speed", speed});
        EXPECT_EQ(v.exitCode, 0) << v.err;
        EXPECT_EQ(v.out, "Information: The device holds exactly this work.\n");
        EXPECT_NE(v.err.find("device: PX3-101-K, firmware 2.3"), std::string::npos);
    }
    const CliRun id = px3({"identify", "--port", emulator.port()});
    EXPECT_EQ(id.exitCode, 0);
    EXPECT_EQ(id.out, "Information: Device Type: PX3-101-K, Firmware Version: 2.3\n");

    // What the controller holds is byte for byte what compile wrote (the
    // calibration words 0..4 excepted: they are the controller's).
    EXPECT_EQ(emulator.stop(), 0);
    EXPECT_EQ(readText(path("device.program.bin")), program);
    // substr(10) skips the first ten bytes, the five 16-bit calibration words 0..4.
    EXPECT_EQ(readText(path("device.parameter.bin")).substr(10), parameter.substr(10));
}

TEST_F(DeviceCli, QuestionsRefusalsAndUsage)
{
    // Against type 0x0102 with firmware 2.2, even --yes ends in exit 1 with the mismatch text for
    // 0x0202.
    Emulate clockless({"--type", "0x0102", "--firmware", "2.2"});
    ASSERT_FALSE(clockless.port().empty());
    const CliRun d = px3({"download", "busy.ldr", "--port", clockless.port(), "--yes"});
    EXPECT_EQ(d.exitCode, 1);
    EXPECT_EQ(d.out, "Error: " + firmwareMismatchText(0x0202, Language::English) + "\n");

    Emulate emulator({});
    // With no terminal, the reset question is answered No. The question goes to stderr, nothing
    // goes to stdout, and the exit code is 1.
    const CliRun reset = px3({"reset", "--port", emulator.port()}); // not a terminal: No
    EXPECT_EQ(reset.exitCode, 1);
    EXPECT_NE(reset.err.find(msg(213)), std::string::npos);
    EXPECT_EQ(reset.out, "");
    const CliRun resetYes = px3({"reset", "--port", emulator.port(), "--yes"});
    EXPECT_EQ(resetYes.exitCode, 0);

    const CliRun erase = px3({"erase", "--port", emulator.port(), "--yes"});
    EXPECT_EQ(erase.exitCode, 0) << erase.err;
    EXPECT_EQ(erase.out, "Information: " + msg(65) + "\n");

    // A missing port path puts msg(33) on stderr and msg(34) as the error on stdout.
    const CliRun absent = px3({"identify", "--port", path("no-such-port")});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_NE(absent.err.find(msg(33)), std::string::npos);
    EXPECT_EQ(absent.out, "Error: " + msg(34) + "\n");

    // Bad usage exits with 2: an unknown speed, both --yes and --no, compile without -o, and a
    // fault rate of 2.
    EXPECT_EQ(px3({"download", "busy.ldr", "--speed", "warp"}).exitCode, 2);
    EXPECT_EQ(px3({"download", "busy.ldr", "--yes", "--no"}).exitCode, 2);
    EXPECT_EQ(px3({"compile", "busy.ldr"}).exitCode, 2);
    EXPECT_EQ(px3({"emulate", "--fault-rate", "2"}).exitCode, 2);
}

TEST_F(DeviceCli, UploadReadsTheWorkBack)
{
    Emulate emulator({});
    ASSERT_FALSE(emulator.port().empty());

    // A new controller holds nothing: refused, no file.
    const CliRun blank = px3({"upload", "--port", emulator.port(), "-o", "back.ldr"});
    EXPECT_EQ(blank.exitCode, 1);
    EXPECT_NE(blank.out.find("blank or erased"), std::string::npos) << blank.out;
    EXPECT_FALSE(fs::exists(path("back.ldr")));

    // Random works and the busy one: what comes back compiles to the same images.
    for (unsigned seed : {0u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        if (seed != 0) {
            const auto work = test::RandomWork(seed).make();
            const auto bytes = encodeWorkFile(*work, CurrentWorkVersion, randomSeed());
            std::ofstream(path("busy.ldr"), std::ios::binary)
                .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        ASSERT_EQ(px3({"download", "busy.ldr", "--port", emulator.port()}).exitCode, 0);
        // --lang tr is given before the subcommand and switches the output to Turkish, "Bilgi:"
        // included.
        const CliRun up = px3({"--lang", "tr", "upload", "--port", emulator.port(), "-o", "back.ldr"});
        ASSERT_EQ(up.exitCode, 0) << up.err;
        EXPECT_EQ(up.out, "Bilgi: " + uploadedText("back.ldr", Language::Turkish) + "\n");
        ASSERT_EQ(px3({"compile", "busy.ldr", "-o", "busy"}).exitCode, 0);
        ASSERT_EQ(px3({"compile", "back.ldr", "-o", "back"}).exitCode, 0);
        EXPECT_EQ(readText(path("back.program.bin")), readText(path("busy.program.bin")));
        EXPECT_EQ(readText(path("back.parameter.bin")), readText(path("busy.parameter.bin")));
    }

    // An erase leaves the header blank: refused again.
    ASSERT_EQ(px3({"erase", "--port", emulator.port(), "--yes"}).exitCode, 0);
    // Removing the file first lets the later exists check show that the refused upload wrote
    // nothing.
    fs::remove(path("back.ldr"));
    const CliRun erased = px3({"upload", "--port", emulator.port(), "-o", "back.ldr"});
    EXPECT_EQ(erased.exitCode, 1);
    EXPECT_FALSE(fs::exists(path("back.ldr")));
    // upload without -o is a usage error.
    EXPECT_EQ(px3({"upload", "--port", emulator.port()}).exitCode, 2);
}

TEST_F(DeviceCli, UploadRefusesADamagedMemory)
{
    // The emulator starts from images whose end mark is gone.
    ASSERT_EQ(px3({"compile", "busy.ldr", "-o", "device"}).exitCode, 0);
    std::string program = readText(path("device.program.bin"));
    // Zeroing byte 0x3A94 removes the end mark. The fault names word 0x3A94 / 2 = 7498, which is
    // 0x1D4A.
    program[0x3A94] = 0;
    std::ofstream(path("device.program.bin"), std::ios::binary) << program;
    Emulate emulator({"--memory", path("device")});
    ASSERT_FALSE(emulator.port().empty());
    const CliRun up = px3({"upload", "--port", emulator.port(), "-o", "back.ldr"});
    EXPECT_EQ(up.exitCode, 1);
    EXPECT_EQ(up.out, "Error: " + imageFaultText({ImageFault::EndMark, false, 0x3A94 / 2, 0x8800}, Language::English)
                          + "\n");
    EXPECT_NE(up.out.find("word 7498 (0x1D4A)"), std::string::npos);
    EXPECT_FALSE(fs::exists(path("back.ldr")));
}
