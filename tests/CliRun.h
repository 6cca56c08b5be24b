#pragma once

// The built px3 run as a user runs it, in a folder of the test's own: every
// word quoted for the shell, standard input from a text, standard output and
// error caught apart, the exit status as the shell saw it. The suites that
// run px3 set PX3_CLI_PATH to the built tool.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace clirun {

struct Result
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readText(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string shellQuote(std::string_view s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A fresh folder named after the test, removed again when the test ends.
class Folder
{
public:
    explicit Folder(std::string_view prefix)
    {
        // A parameterized test's name holds a slash: one folder all the same.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::ranges::replace(test, '/', '-');
        m_dir = std::filesystem::temp_directory_path()
                / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    ~Folder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    const std::filesystem::path &dir() const { return m_dir; }
    std::filesystem::path path(std::string_view name) const { return m_dir / name; }

    void write(std::string_view name, std::string_view text) const
    {
        std::ofstream(path(name), std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    // px3 with these words, each passed as it is.
    Result px3(const std::vector<std::string> &words, std::string_view stdinText = {}) const
    {
        std::string line;
        for (const std::string &w : words)
            line += " " + shellQuote(w);
        return px3Line(line, stdinText);
    }

    // px3 with an argument line the shell splits (for tests that want its
    // quoting, or none).
    Result px3Line(std::string_view arguments, std::string_view stdinText = {}) const
    {
        write(".stdin", stdinText);
        const std::string command = "cd " + shellQuote(m_dir.string()) + " && " + shellQuote(PX3_CLI_PATH) + " "
                                    + std::string(arguments) + " <.stdin >.stdout 2>.stderr";
        const int status = std::system(command.c_str());
        Result r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readText(path(".stdout"));
        r.err = readText(path(".stderr"));
        return r;
    }

private:
    std::filesystem::path m_dir;
};

} // namespace clirun
