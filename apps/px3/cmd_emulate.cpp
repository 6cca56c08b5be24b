// px3 emulate: a virtual controller on a new pseudo-terminal, served until
// SIGINT or SIGTERM. Prints "port: PATH" on stdout as soon as the terminal
// exists, so that scripts can read the path and start talking.

#include "cmd_device.h"

#include "PtyEmulator.h"

#include "device/DeviceModels.h"
#include "device/Image.h"
#include "storage/Document.h"

#include <csignal>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>

namespace px3cli {

namespace {

// stopServing writes this flag from signal context and serve is handed it, so saving the memory
// files and printing the byte counts happen only after SIGINT or SIGTERM has set it.
std::atomic<bool> g_stop = false;

// It has C linkage so that it can be installed through sigaction, and it only stores the flag,
// leaving all output to the code after serve.
extern "C" void stopServing(int) { g_stop.store(true); }

// This returns a copy of the option's value, or nullopt when the option was not given; a given but
// empty value still counts as a value.
std::optional<std::string> option(const std::map<std::string_view, std::string> &options, std::string_view name)
{
    const auto it = options.find(name);
    return it == options.end() ? std::nullopt : std::optional(it->second);
}

// It returns the usage status 2, so that callers can write return usage(...) directly.
int usage(const std::string &message)
{
    std::cerr << "px3: " << message << "\nRun 'px3 emulate --help' for help.\n";
    return 2;
}

// "0x0142", "322"; for versions also "2.3".
std::optional<std::uint16_t> parseWord(std::string_view text, bool version)
{
    // With a dot in a version, "2.3" gives major 2 and minor 3, so 0x0203 (515); both parts must
    // be decimal, fill their side exactly and be at most 255, so "2.", ".3" and "2.300" are
    // refused.
    if (version) {
        if (const auto dot = text.find('.'); dot != std::string_view::npos) {
            unsigned major = 0, minor = 0;
            const auto a = std::from_chars(text.data(), text.data() + dot, major);
            const auto b = std::from_chars(text.data() + dot + 1, text.data() + text.size(), minor);
            if (a.ec != std::errc() || a.ptr != text.data() + dot || b.ec != std::errc()
                || b.ptr != text.data() + text.size() || major > 255 || minor > 255)
                return std::nullopt;
            return static_cast<std::uint16_t>(major << 8 | minor);
        }
    }
    // Otherwise the text is one word: "0x0142" is read in hex as 322 and "322" in decimal as 322;
    // a bare "0x" leaves empty text and is refused, as is anything above 0xFFFF.
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// A missing file, or one whose existence cannot be checked, leaves the array as it is and counts
// as success. Any other file must read as exactly 2*N bytes, taken as N 16-bit words at even
// offsets through readU16; anything else is reported and returns false.
template<std::size_t N>
bool loadMemory(const std::string &path, std::array<std::uint16_t, N> &memory)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    const auto bytes = px3::readWholeFile(path, 2 * N);
    if (!bytes || bytes->size() != 2 * N) {
        std::cerr << "px3: " << path << " must hold " << 2 * N << " bytes\n";
        return false;
    }
    for (std::size_t i = 0; i < N; ++i)
        memory[i] = px3::readU16(bytes->data() + 2 * i);
    return true;
}

// A failed write is reported but not returned, so the command still exits 0 after serving.
template<std::size_t N>
void saveMemory(const std::string &path, const std::array<std::uint16_t, N> &memory)
{
    if (auto written = px3::writeFileSafely(path, px3::imageBytes(memory)); !written)
        std::cerr << "px3: cannot write " << path << ": " << written.error() << '\n';
}

} // namespace

int runEmulateCommand(const std::map<std::string_view, std::string> &options)
{
    EmulatorOptions o;
    if (const auto t = option(options, "--type")) {
        const auto v = parseWord(*t, false);
        if (!v)
            return usage("--type takes a device type code such as 0x0142");
        o.controller.deviceType = *v;
    }
    if (const auto f = option(options, "--firmware")) {
        const auto v = parseWord(*f, true);
        if (!v)
            return usage("--firmware takes a version such as 0x0203 or 2.3");
        o.controller.firmwareVersion = *v;
    }
    // The rate must parse as a number that fills the whole text and lies in 0..1, so "0.5x" and
    // "1.5" are refused.
    if (const auto r = option(options, "--fault-rate")) {
        double rate = -1;
        const auto res = std::from_chars(r->data(), r->data() + r->size(), rate);
        if (res.ec != std::errc() || res.ptr != r->data() + r->size() || rate < 0 || rate > 1)
            return usage("--fault-rate takes a fraction between 0 and 1");
        o.faultRate = rate;
    }
    if (const auto s = option(options, "--seed")) {
        const auto res = std::from_chars(s->data(), s->data() + s->size(), o.seed);
        if (res.ec != std::errc() || res.ptr != s->data() + s->size())
            return usage("--seed takes a whole number");
    }
    // --wire-timing is a flag: its presence alone turns it on, whatever value it carries.
    o.wireTiming = options.contains("--wire-timing");
    const auto memory = option(options, "--memory");

    // The terminal exists before the memory files are read, and a bad file then ends the command
    // with status 2.
    auto created = PtyEmulator::create(o);
    if (!created) {
        std::cerr << "px3: " << created.error() << '\n';
        return 1;
    }
    PtyEmulator &emulator = **created;
    // The program file is loaded first, and when it fails the parameter file is not read at all.
    if (memory) {
        if (!loadMemory(*memory + ".program.bin", emulator.controller().programMemory())
            || !loadMemory(*memory + ".parameter.bin", emulator.controller().parameterMemory()))
            return 2;
    }

    // The handlers are installed after loading and before the path is printed, so a signal sent
    // once a script has seen the port stops serving instead of ending the process outright.
    struct sigaction action{};
    action.sa_handler = stopServing;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    // An empty model name prints as "unknown model", and the firmware prints as major.minor, so
    // 0x0203 becomes "2.3".
    const std::string_view name = px3::modelName(o.controller.deviceType, px3::ModelLookup::Identify);
    std::cerr << "px3 emulate: " << (name.empty() ? std::string("unknown model") : std::string(name)) << ", firmware "
              << (o.controller.firmwareVersion >> 8) << "." << (o.controller.firmwareVersion & 0xFF)
              << (o.wireTiming ? ", wire timing" : "") << (o.faultRate > 0 ? ", faults" : "")
              << "; stop with Ctrl+C\n";
    // This is the only line on stdout, and std::endl flushes it, so a script reading through a
    // pipe gets the path at once; all status goes to stderr.
    std::cout << "port: " << emulator.path() << std::endl;

    emulator.serve(g_stop);

    // The memory is written back only after serve has returned, once the stop flag was set.
    if (memory) {
        saveMemory(*memory + ".program.bin", emulator.controller().programMemory());
        saveMemory(*memory + ".parameter.bin", emulator.controller().parameterMemory());
    }
    std::cerr << "px3 emulate: " << emulator.bytesReceived() << " bytes received, " << emulator.bytesSent()
              << " sent, " << emulator.faults() << " line faults\n";
    return 0;
}

} // namespace px3cli
