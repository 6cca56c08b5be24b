/*
 * Implements the device commands of px3 (compile, download, erase, identify, reset, verify,
 * upload, and the dispatch to emulate) behind runDeviceCommand. Each command checks its options,
 * opens the work through openWork when it takes one, and resolves the port from --port or a
 * default. It loads the serial port module only once it must reach a controller, then hands a
 * DeviceEnvironment to the core operation. DeviceDialogs answers the core's questions and holds
 * back the last plain message so that it lands on stdout as the result; TerminalProgress draws the
 * bar. Usage errors, an unloadable port module and an unwritable image exit 2; refusals and failed
 * operations exit 1.
 */
#include "cmd_device.h"

#include "check/CheckSyntax.h"
#include "check/CheckWarnings.h"
#include "device/DeviceModels.h"
#include "device/Image.h"
#include "device/Operations.h"
#include "model/Messages.h"
#include "OpenWork.h"
#include "SerialModule.h"
#include "storage/Document.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <expected>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <variant>

namespace px3cli {

namespace {

using px3cli::ExitCode;
using px3cli::ExitOk;
using px3cli::ExitRefused;
using px3cli::ExitUsage;

// Ask decides at run time: the user is asked on a terminal, otherwise the answer is No.
enum class Answer { Ask, Yes, No };

// Messages on the terminal. Questions are answered by --yes/--no, asked when
// stdin is a terminal, and answered No otherwise. The last plain message of a
// device command is its result and goes to stdout; the others go to stderr.
class DeviceDialogs : public px3::Dialogs
{
public:
    // resultToStdout chooses whether plain messages are held for stdout or go straight to stderr;
    // compile passes false, the device commands true.
    DeviceDialogs(px3::Language lang, Answer answer, bool resultToStdout)
        : m_lang(lang)
        , m_answer(answer)
        , m_resultToStdout(resultToStdout)
    {
    }
    // The destructor prints any held result, so a command that returns early still shows its last
    // message on stdout.
    ~DeviceDialogs() override { finish(); }

    int ShowLadderMessageText(std::string_view text, int kind, int buttons, int /*defaultButton*/) override
    {
        const std::string line = std::string(px3::messageTitle(kind, m_lang)) + ": " + std::string(text);
        // Each new message pushes the held one to stderr, so only the last plain message reaches
        // stdout.
        flushHeld();
        // A message whose buttons include neither No nor Cancel is plain information and counts as
        // accepted with 1.
        if (!(buttons & (px3::BtnNo | px3::BtnCancel))) {
            if (m_resultToStdout)
                m_held = line;
            else
                std::cerr << line << '\n';
            return 1;
        }
        // Questions always go to stderr, and the caption of the chosen button is echoed after the
        // answer.
        std::cerr << line << '\n';
        const bool yes = ask();
        std::cerr << "  -> " << (yes ? px3::firstButtonCaption(buttons, m_lang) : px3::secondButtonCaption(buttons, m_lang))
                  << '\n';
        // 1 stands for the first button, 0 for the second.
        return yes ? 1 : 0;
    }

    px3::Language language() const override { return m_lang; }

    // The result message, on stdout.
    void finish()
    {
        // std::endl flushes stdout, so the result is written at once.
        if (!m_held.empty())
            std::cout << m_held << std::endl;
        m_held.clear();
    }

    // True only when the user will actually be asked: neither --yes nor --no was given and stdin
    // is a terminal.
    bool interactive() const { return m_answer == Answer::Ask && ::isatty(STDIN_FILENO); }

private:
    void flushHeld()
    {
        if (!m_held.empty())
            std::cerr << m_held << '\n';
        m_held.clear();
    }

    bool ask()
    {
        // --yes or --no decides without reading input.
        if (m_answer != Answer::Ask)
            return m_answer == Answer::Yes;
        if (!::isatty(STDIN_FILENO))
            return false;
        std::cerr << "  [y/N] " << std::flush;
        std::string reply;
        // End of input or a read error counts as No.
        if (!std::getline(std::cin, reply))
            return false;
        // Only these exact replies, English or Turkish, mean Yes; anything else, an empty line
        // included, is No.
        return reply == "y" || reply == "Y" || reply == "yes" || reply == "e" || reply == "E" || reply == "evet";
    }

    px3::Language m_lang;
    Answer m_answer;
    bool m_resultToStdout;
    std::string m_held;
};

// A progress bar on stderr when it is a terminal; nothing otherwise.
class TerminalProgress
{
public:
    // Decided once at construction: when stderr is not a terminal, every call returns at once.
    TerminalProgress() : m_enabled(::isatty(STDERR_FILENO)) {}

    void operator()(const px3::Progress &p)
    {
        if (!m_enabled)
            return;
        // Hiding the bar erases its line with a carriage return and the clear-to-end-of-line
        // escape, but only if a bar was drawn.
        if (!p.visible) {
            if (m_shown)
                std::cerr << "\r\033[K" << std::flush;
            m_shown = false;
            return;
        }
        // Rounds to the nearest percent: a fraction of 0.424 gives 42, 0.426 gives 43.
        const int percent = static_cast<int>(p.fraction * 100.0 + 0.5);
        // Redraws only when the percent or the label changed, so frequent callbacks do not flood
        // the terminal.
        if (m_shown && percent == m_percent && p.label == m_label)
            return;
        m_shown = true;
        m_percent = percent;
        m_label = p.label;
        constexpr int Width = 30;
        // The bar is 30 characters wide: 50% fills 15 of them, 42% fills 12 (1260 / 100).
        const int filled = percent * Width / 100;
        // The leading carriage return sends each draw back over the previous one on the same line.
        std::cerr << "\r[" << std::string(filled, '#') << std::string(Width - filled, ' ') << "] " << percent << "% "
                  << p.label << "\033[K" << std::flush;
    }

private:
    bool m_enabled;
    bool m_shown = false;
    int m_percent = -1;
    std::string m_label;
};

// Returns a copy of the option's value, or nothing when the option is absent.
std::optional<std::string> option(const std::map<std::string_view, std::string> &options, std::string_view name)
{
    const auto it = options.find(name);
    if (it == options.end())
        return std::nullopt;
    return it->second;
}

// Prints the message and a pointer to the command's help on stderr, and returns ExitUsage so
// callers can return it directly.
int usage(std::string_view command, const std::string &message)
{
    std::cerr << "px3: " << message << "\nRun 'px3 " << command << " --help' for help.\n";
    return ExitUsage;
}

// The serial port from its module, or nullptr after saying why it did not load.
std::unique_ptr<px3::SerialPort> loadSerialPort()
{
    auto serial = newSerialPort();
    // The module's own error text is printed, and callers turn the null result into ExitUsage.
    if (!serial) {
        std::cerr << "px3: " << serial.error() << '\n';
        return nullptr;
    }
    return std::move(*serial);
}

// Mixes a random_device value with the steady clock's tick count into the 32-bit seed the device
// environment takes.
std::uint32_t clockSeed()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(std::random_device{}() ^ static_cast<std::uint32_t>(ticks));
}

// The answer mode and the port from the command line: portName as given (COM1..COM4 or a path) and
// portPath, the device it resolves to.
struct DeviceLine
{
    Answer answer = Answer::Ask;
    std::string portName;
    std::string portPath;
};

// --yes/--no and --port; the exit status of a usage error otherwise.
std::variant<DeviceLine, int> deviceLine(std::string_view command, const std::map<std::string_view, std::string> &options,
                                         std::string defaultPort)
{
    DeviceLine line;
    const bool yes = options.contains("--yes");
    const bool no = options.contains("--no");
    if (yes && no)
        return usage(command, "--yes and --no exclude each other");
    line.answer = yes ? Answer::Yes : no ? Answer::No : Answer::Ask;
    // --port overrides the default, which each caller picks: COM1 or the port stored in the work.
    line.portName = option(options, "--port").value_or(std::move(defaultPort));
    if (line.portName.empty())
        return usage(command, "--port needs COM1..COM4 or a device path");
    line.portPath = px3::resolvePortName(line.portName, px3::portMapFromEnvironment());
    // An unmapped name is only reported, not refused; the line is returned with an empty portPath.
    if (line.portPath.empty())
        std::cerr << "px3: " << line.portName << " is not mapped to a device (no serial port detected for it; set PX3_"
                  << line.portName << ")\n";
    return line;
}

// An absent value and an unknown word both give nothing; callers tell them apart by checking
// whether the text was given.
std::optional<px3::Speed> parseSpeed(const std::optional<std::string> &value)
{
    if (!value)
        return std::nullopt;
    if (*value == "fast")
        return px3::Speed::Fast;
    if (*value == "normal")
        return px3::Speed::Normal;
    return std::nullopt;
}

// Always four uppercase digits after 0x, highest nibble first: 42 becomes 0x002A.
std::string hex4(std::uint16_t v)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string s = "0x";
    for (int shift = 12; shift >= 0; shift -= 4)
        s += digits[(v >> shift) & 0xF];
    return s;
}

// --- compile ---------------------------------------------------------------------

// Images are build output, made again at will: written in place, without the
// flush and rename that guard a work file.
std::expected<void, std::string> writeImageFile(const std::string &path, std::span<const px3::Byte> bytes)
{
    // O_TRUNC overwrites an existing image in place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return std::unexpected(std::string(std::strerror(errno)));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Loops because write may accept only part of the buffer.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would make no progress, so it ends the loop as a failure too.
        if (n <= 0) {
            const std::string error = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            px3::removePartialOutput(path);
            return std::unexpected(error);
        }
        done += static_cast<std::size_t>(n);
    }
    // close can report a delayed write error, so its failure also removes the file.
    if (::close(fd) != 0) {
        const std::string error = std::strerror(errno);
        px3::removePartialOutput(path);
        return std::unexpected(error);
    }
    return {};
}

int runCompile(const std::vector<std::string> &args, const std::map<std::string_view, std::string> &options,
               px3::Language lang)
{
    const auto prefix = option(options, "--output");
    if (!prefix || prefix->empty())
        return usage("compile", "compile needs -o PREFIX");
    // compile answers every question No and sends all messages to stderr: it writes files and has
    // no result message.
    DeviceDialogs dialogs(lang, Answer::No, false);
    px3::Document doc(dialogs);
    // openWork gives a code only when the work did not load.
    if (const auto code = px3cli::openWork(doc, args[0]))
        return *code;
    const px3::Work &work = doc.work();
    if (!px3::CheckSyntax(work, dialogs))
        return ExitRefused;
    px3::DeviceImages images;
    if (!px3::PrepareDownload(work, dialogs, images))
        return ExitRefused;

    // The program image gets a header before it is turned into bytes; the parameter image is
    // written as it is.
    const auto program = px3::imageBytes(px3::withHeader(images.program));
    const auto parameter = px3::imageBytes(images.parameter);
    std::vector<std::string> written;
    // Writes PREFIX.program.bin, then PREFIX.parameter.bin; e.g. -o out gives out.program.bin and
    // out.parameter.bin.
    for (const auto &[suffix, bytes] : {std::pair{".program.bin", &program}, std::pair{".parameter.bin", &parameter}}) {
        const std::string path = *prefix + suffix;
        if (auto result = writeImageFile(path, *bytes); !result) {
            std::cerr << "px3: cannot write " << path << ": " << result.error() << '\n';
            // Half a pair would be taken for a build of this work.
            for (const auto &done : written)
                px3::removePartialOutput(done);
            // A write failure exits 2 after the image written before it has been removed.
            return ExitUsage;
        }
        written.push_back(path);
    }
    return ExitOk;
}

// --- download and erase -----------------------------------------------------------------

int runDownload(const std::vector<std::string> &args, const std::map<std::string_view, std::string> &options,
                px3::Language lang, bool erase)
{
    const std::string_view command = erase ? "erase" : "download";
    const auto speedText = option(options, "--speed");
    const auto speed = parseSpeed(speedText);
    if (speedText && !speed)
        return usage(command, "--speed takes fast or normal, not '" + *speedText + "'");

    // The answer mode is needed before the work is opened (its messages).
    const bool yes = options.contains("--yes");
    const bool no = options.contains("--no");
    if (yes && no)
        return usage(command, "--yes and --no exclude each other");
    // Download and erase send their result message to stdout.
    DeviceDialogs dialogs(lang, yes ? Answer::Yes : no ? Answer::No : Answer::Ask, true);
    px3::Document doc(dialogs);
    // erase reads no work file and runs on the document's empty work.
    if (!erase) {
        if (const auto code = px3cli::openWork(doc, args[0]))
            return *code;
    }
    px3::Work &work = doc.work();
    // download defaults to the port stored in the work; erase, having no work file, defaults to
    // COM1.
    auto line = deviceLine(command, options, erase ? "COM1" : px3::commPortName(work.CommPort));
    if (const int *code = std::get_if<int>(&line))
        return *code;
    const DeviceLine &device = std::get<DeviceLine>(line);
    // --speed overrides the work's CommSpeed: normal stores 2, fast stores 1.
    if (speed)
        work.CommSpeed = *speed == px3::Speed::Normal ? 2 : 1;

    if (!erase) {
        if (!px3::CheckSyntax(work, dialogs))
            return ExitRefused;
        const px3::WarningList warnings = px3::CheckWarnings(work, lang);
        if (warnings.warningsExist()) {
            // Reviewing means reading the list; only someone at the terminal can
            // decide to stop for that, so --yes and --no both go on.
            if (dialogs.interactive() && dialogs.askYesNo(55)) {
                // Answering Yes prints the list on stdout and exits 1 before the port is touched.
                for (const std::string &l : warnings.lines())
                    std::cout << l << '\n';
                return ExitRefused;
            }
            // Otherwise the warnings are only counted on stderr and the download goes ahead.
            std::cerr << "px3: the work has " << warnings.count() << " warning(s); 'px3 check' lists them\n";
        }
    }

    // The module is loaded only after every check passed, so a refused work never needs it.
    const std::unique_ptr<px3::SerialPort> port = loadSerialPort();
    if (!port)
        return ExitUsage;
    TerminalProgress bar;
    // The bar is passed by reference, so its remembered percent and label persist across progress
    // callbacks.
    px3::DeviceEnvironment env{*port, device.portPath, dialogs, clockSeed(), std::ref(bar)};
    std::optional<px3::DownloadReport> report;
    if (erase)
        report = px3::EraseSoftware(work, env);
    else
        report = px3::HandleDownloadAll(work, false, env);
    if (!report)
        return ExitRefused; // question 64 answered No
    // Success means the report's result is exactly the one this command aims for; any other result
    // exits 1.
    const int wanted = erase ? px3::ResultErased : px3::ResultDownloaded;
    return report->result == wanted ? ExitOk : ExitRefused;
}

// --- identify, reset, verify ------------------------------------------------------------

int runIdentify(const std::map<std::string_view, std::string> &options, px3::Language lang)
{
    auto line = deviceLine("identify", options, "COM1");
    if (const int *code = std::get_if<int>(&line))
        return *code;
    const DeviceLine &device = std::get<DeviceLine>(line);
    DeviceDialogs dialogs(lang, device.answer, true);
    const std::unique_ptr<px3::SerialPort> port = loadSerialPort();
    if (!port)
        return ExitUsage;
    px3::DeviceEnvironment env{*port, device.portPath, dialogs, clockSeed(), {}};
    const px3::IdentifyReport r = px3::CheckDevice(env);
    // The type code is printed for every outcome except NoAnswer and Modem.
    if (r.outcome != px3::IdentifyOutcome::NoAnswer && r.outcome != px3::IdentifyOutcome::Modem)
        std::cerr << "device type code " << hex4(r.deviceType) << '\n';
    // Only a full identification exits 0.
    return r.outcome == px3::IdentifyOutcome::Identified ? ExitOk : ExitRefused;
}

int runReset(const std::map<std::string_view, std::string> &options, px3::Language lang)
{
    auto line = deviceLine("reset", options, "COM1");
    if (const int *code = std::get_if<int>(&line))
        return *code;
    const DeviceLine &device = std::get<DeviceLine>(line);
    DeviceDialogs dialogs(lang, device.answer, true);
    const std::unique_ptr<px3::SerialPort> port = loadSerialPort();
    if (!port)
        return ExitUsage;
    px3::DeviceEnvironment env{*port, device.portPath, dialogs, clockSeed(), {}};
    // Exits 0 only when the controller was reset.
    return px3::ResetDevice(env) == px3::ResetOutcome::Reset ? ExitOk : ExitRefused;
}

int runVerify(const std::vector<std::string> &args, const std::map<std::string_view, std::string> &options,
              px3::Language lang)
{
    const auto speedText = option(options, "--speed");
    const auto speed = parseSpeed(speedText);
    if (speedText && !speed)
        return usage("verify", "--speed takes fast or normal, not '" + *speedText + "'");
    // verify answers every question No and keeps its last plain message for stdout.
    DeviceDialogs dialogs(lang, Answer::No, true);
    px3::Document doc(dialogs);
    if (const auto code = px3cli::openWork(doc, args[0]))
        return *code;
    const px3::Work &work = doc.work();
    auto line = deviceLine("verify", options, px3::commPortName(work.CommPort));
    if (const int *code = std::get_if<int>(&line))
        return *code;
    const DeviceLine &device = std::get<DeviceLine>(line);

    const std::unique_ptr<px3::SerialPort> port = loadSerialPort();
    if (!port)
        return ExitUsage;
    TerminalProgress bar;
    px3::DeviceEnvironment env{*port, device.portPath, dialogs, clockSeed(), std::ref(bar)};
    // --speed wins over the speed stored in the work.
    const px3::VerifyReport r = px3::VerifyDevice(work, speed.value_or(px3::speedFromSetting(work.CommSpeed)), env);
    if (r.outcome == px3::VerifyOutcome::Identical || r.outcome == px3::VerifyOutcome::Differs) {
        const std::string_view name = px3::modelName(r.deviceType, px3::ModelLookup::Identify);
        std::cerr << "device: " << (name.empty() ? hex4(r.deviceType) : std::string(name)) << ", firmware "
                  << (r.firmwareVersion >> 8) << "." << (r.firmwareVersion & 0xFF) << '\n';
    }
    return r.outcome == px3::VerifyOutcome::Identical ? ExitOk : ExitRefused;
}

// --- upload ------------------------------------------------------------------------------

int runUpload(const std::map<std::string_view, std::string> &options, px3::Language lang)
{
    const auto output = option(options, "--output");
    if (!output || output->empty())
        return usage("upload", "upload needs -o WORK");
    const auto speedText = option(options, "--speed");
    const auto speed = parseSpeed(speedText);
    if (speedText && !speed)
        return usage("upload", "--speed takes fast or normal, not '" + *speedText + "'");
    auto line = deviceLine("upload", options, "COM1");
    if (const int *code = std::get_if<int>(&line))
        return *code;
    const DeviceLine &device = std::get<DeviceLine>(line);

    DeviceDialogs dialogs(lang, Answer::No, true);
    const std::unique_ptr<px3::SerialPort> port = loadSerialPort();
    if (!port)
        return ExitUsage;
    TerminalProgress bar;
    px3::DeviceEnvironment env{*port, device.portPath, dialogs, clockSeed(), std::ref(bar)};
    // Without --speed the upload runs Fast.
    px3::UploadReport r = px3::UploadDevice(speed.value_or(px3::Speed::Fast), env);
    if (r.outcome != px3::UploadOutcome::NoAnswer && r.outcome != px3::UploadOutcome::Modem) {
        const std::string_view name = px3::modelName(r.deviceType, px3::ModelLookup::Identify);
        std::cerr << "device: " << (name.empty() ? hex4(r.deviceType) : std::string(name)) << ", firmware "
                  << (r.firmwareVersion >> 8) << "." << (r.firmwareVersion & 0xFF) << '\n';
    }
    // Any outcome other than Read exits 1 before the output file is created.
    if (r.outcome != px3::UploadOutcome::Read)
        return ExitRefused; // nothing written
    px3::Document doc(dialogs);
    // The uploaded work replaces the new document's work, and saveAs writes it to the path given
    // with -o.
    doc.work() = *r.work;
    if (const auto saved = doc.saveAs(*output); !saved) {
        std::cerr << "px3: cannot write " << *output << ": " << saved.error().detail << '\n';
        return ExitRefused;
    }
    // The confirmation goes through the dialogs, so it is held and printed on stdout as the
    // command's result when dialogs is destroyed.
    dialogs.ShowLadderMessageText(px3::uploadedText(*output, lang), px3::MsgInformation, px3::BtnOk, 1);
    return ExitOk;
}

} // namespace

// Dispatches by exact command name; any other name is a usage error.
int runDeviceCommand(std::string_view name, const std::vector<std::string> &args,
                     const std::map<std::string_view, std::string> &options, px3::Language lang)
{
    if (name == "compile")
        return runCompile(args, options, lang);
    if (name == "download")
        return runDownload(args, options, lang, false);
    if (name == "erase")
        return runDownload(args, options, lang, true);
    if (name == "identify")
        return runIdentify(options, lang);
    if (name == "reset")
        return runReset(options, lang);
    if (name == "verify")
        return runVerify(args, options, lang);
    if (name == "upload")
        return runUpload(options, lang);
    if (name == "emulate")
        return runEmulateCommand(options);
    return usage(name, "unknown device command");
}

} // namespace px3cli
