// px3: the command-line face of the editor's core. Each command is one entry
// of the command table below (name, usage, options, handler); the parsing, the
// help texts and the exit codes are shared.
//
// Exit codes: 0 the command did what was asked; 1 refused (the work file was
// refused, with the editor's message); 2 usage errors and input that cannot
// be read (missing or unreadable files, bad JSON).

#include "CliDialogs.h"
#include "cmd_check.h"
#include "cmd_xref.h"
#include "cmd_parameters.h"
#include "cmd_device.h"
#include "cmd_print.h"
#include "cmd_simulate.h"
#include "model/Cp1254.h"
#include "model/Messages.h"
#include "model/Work.h"
#include "OpenWork.h"
#include "storage/Document.h"
#include "storage/WorkJson.h"
#include "storage/WorkFile.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

using px3cli::ExitCode;
using px3cli::ExitOk;
using px3cli::ExitRefused;
using px3cli::ExitUsage;
using CliDialogs = px3cli::CliDialogs;

// --- command line --------------------------------------------------------------

struct OptionSpec
{
    // lookupOption compares names exactly as typed, and a short name only when it is non-empty, so
    // an option with an empty shortName can be given only by its long name.
    std::string_view shortName; // "-o", or empty
    std::string_view longName;  // "--output"
    // A non-empty valueName makes the parser require a value, either inline after '=' or from the
    // next argument; an empty one makes the option a switch that refuses any value.
    std::string_view valueName; // "FILE"; empty for a switch
    std::string_view help;
};

// Declared ahead so that Handler can name Invocation before Command, which Invocation points to,
// is complete.
struct Invocation;
using Handler = int (*)(const Invocation &);

struct Command
{
    // findCommand matches this exactly against the first positional argument and returns the first
    // match, so names must differ.
    std::string_view name;
    std::string_view arguments; // usage after the name
    std::string_view summary;
    // Options this command accepts besides the global ones; parseCommandLine refuses any other
    // known option with a usage error that shows this command's usage line.
    std::span<const OptionSpec> options;
    // Bounds on the positional arguments after the command name. They are not checked when --help
    // was given; set uses 4096 as a practical upper limit.
    std::size_t minArgs;
    std::size_t maxArgs;
    // main calls this with the parsed Invocation and returns its result as the exit code;
    // runDevice serves several commands and tells them apart by command->name.
    Handler run;
};

struct Invocation
{
    // Every Invocation that parseCommandLine returns has this set, so main and the handlers
    // dereference it without a check.
    const Command *command = nullptr;
    std::vector<std::string> args;                   // positional, after the command name
    // Keys view the static long names of the specs, so they stay valid. A switch is stored with an
    // empty value, so for a switch only its presence counts.
    std::map<std::string_view, std::string> options; // by long name
    px3::Language language = px3::Language::English;
    // Lets print pass a language on only when one was asked for; otherwise the default English
    // would replace the work's own language.
    bool languageGiven = false; // --lang was on the line
    // When set, main prints the command's help instead of running it, and the argument count check
    // is skipped.
    bool help = false;

    // Returns a copy of the value; nullopt means the option was absent, while an empty string
    // means a switch or an empty value such as --output=.
    std::optional<std::string> option(std::string_view longName) const
    {
        const auto it = options.find(longName);
        if (it == options.end())
            return std::nullopt;
        return it->second;
    }
};

constexpr OptionSpec LangOption{"", "--lang", "en|tr", "language of the messages (default en)"};
constexpr OptionSpec HelpOption{"-h", "--help", "", "show help and exit"};
// parseCommandLine tells the global options apart by address, so index 0 must stay --lang and
// index 1 --help.
constexpr OptionSpec GlobalOptions[] = {LangOption, HelpOption};

// Each command has its own --output spec. lookupOption always returns the first one in table order
// (export's), but commandTakes compares long names, so import, new and the others still accept
// theirs.
constexpr OptionSpec ExportOptions[] = {{"-o", "--output", "FILE.json", "write to FILE.json instead of stdout"}};
constexpr OptionSpec WriteWorkOptions[] = {{"-o", "--output", "WORK", "the work file (.ldr) to write"}};

// Declared ahead so that the Commands table below can point at the handlers.
int runHelp(const Invocation &inv);
int runInfo(const Invocation &inv);
int runExport(const Invocation &inv);
int runImport(const Invocation &inv);
int runNew(const Invocation &inv);
int runCheck(const Invocation &inv);
int runXref(const Invocation &inv);
int runGet(const Invocation &inv);
int runSet(const Invocation &inv);
int runDevice(const Invocation &inv);
int runSimulate(const Invocation &inv);
#ifdef PX3_PRINT
int runPrint(const Invocation &inv);
#endif

constexpr OptionSpec XrefOptions[] = {{"", "--operand", "NAME", "only this operand (DQ3, Tmr12, PowerONRst, SmAEn...)"}};

constexpr OptionSpec CompileOptions[] = {{"-o", "--output", "PREFIX", "write PREFIX.program.bin and PREFIX.parameter.bin"}};
// The arrays below hold copies of these specs, so lookupOption finds the copy in the first command
// that lists the option, and the other commands accept it by long name.
constexpr OptionSpec PortOption{"", "--port", "PORT", "COM1..COM4 (PX3_COM1..4 or the detected ports) or a device path"};
constexpr OptionSpec SpeedOption{"", "--speed", "fast|normal", "transfer speed (default: the work's setting)"};
constexpr OptionSpec YesOption{"", "--yes", "", "answer Yes to the device's questions"};
constexpr OptionSpec NoOption{"", "--no", "", "answer No to the device's questions (also the default off a terminal)"};
constexpr OptionSpec DownloadOptions[] = {PortOption, SpeedOption, YesOption, NoOption};
constexpr OptionSpec EraseOptions[] = {PortOption, YesOption, NoOption};
constexpr OptionSpec PortOptions[] = {PortOption};
constexpr OptionSpec VerifyOptions[] = {PortOption, SpeedOption};
constexpr OptionSpec UploadOptions[] = {{"-o", "--output", "WORK", "the work file (.ldr) to write"}, PortOption, SpeedOption};
// The parser only checks that each of these has a value; the defaults named in the help texts are
// not applied here.
constexpr OptionSpec EmulateOptions[] = {
    {"", "--type", "CODE", "device type code (default 0x0142, PX3-101-K)"},
    {"", "--firmware", "VERSION", "firmware version, 0x0203 or 2.3 (default)"},
    {"", "--fault-rate", "R", "drop or corrupt this fraction of the bytes, both ways"},
    {"", "--wire-timing", "", "every byte takes its time at 56000 baud"},
    {"", "--seed", "N", "seed of the line faults (default 1)"},
    {"", "--memory", "PREFIX", "load PREFIX.program.bin/.parameter.bin at start, save them at exit"},
};

constexpr OptionSpec SimulateFlags[] = {
    {"", "--script", "FILE|-", "the script to run (- for stdin); without it, print the state after the start"},
    {"", "--vcd", "OUT.vcd", "write a timing diagram of the run (Value Change Dump)"},
};

#ifdef PX3_PRINT
constexpr OptionSpec PrintFlags[] = {
    {"-o", "--output", "OUT.pdf", "the PDF file to write"},
    {"", "--sections", "LIST", "sections as numbered in the print window, 1..28: 1,6,23-24 (default: all)"},
    {"", "--rows", "A-B", "the ladder lines to print (default 1-256)"},
};
#endif

// This order is the order of 'px3 --help' and of lookupOption's search. compile, download, erase,
// identify, reset, verify, upload and emulate all go to runDevice.
constexpr Command Commands[] = {
    {"info", "WORK", "Show the settings of a work and what its ladder diagram uses.", {}, 1, 1, runInfo},
    {"export", "WORK [-o FILE.json]", "Write a work as JSON (texts in UTF-8).", ExportOptions, 1, 1, runExport},
    {"import", "FILE.json -o WORK", "Make a work file (version V2.3) from JSON written by export.", WriteWorkOptions, 1,
     1, runImport},
    {"new", "-o WORK", "Write a new, empty work file.", WriteWorkOptions, 0, 0, runNew},
    {"get", "WORK KEY", "Show one value of a work by its JSON key (timers[0].tA), as its window shows it.", {}, 2, 2,
     runGet},
    {"set", "WORK KEY=VALUE...",
     "Set values as their windows take them; a refused value exits 1 and the work is left unchanged.", {}, 2, 4096,
     runSet},
    {"check", "WORK", "Run the syntax check, then list the warnings (exit 1 on a fault).", {}, 1, 1, runCheck},
    {"compile", "WORK -o PREFIX", "Build the controller's program and parameter images of a work.", CompileOptions, 1, 1,
     runDevice},
    {"xref", "WORK [--operand NAME]",
     "List every operand the work uses and where; marks coils on several lines and contacts nothing drives.",
     XrefOptions, 1, 1, runXref},
    {"download", "WORK [--port PORT] [--speed fast|normal] [--yes|--no]", "Download a work to the controller.",
     DownloadOptions, 1, 1, runDevice},
    {"erase", "[--port PORT] [--yes|--no]", "Erase the controller's program.", EraseOptions, 0, 0, runDevice},
    {"identify", "[--port PORT]", "Show the controller's model and firmware version.", PortOptions, 0, 0, runDevice},
    {"reset", "[--port PORT] [--yes|--no]", "Reset (reboot) the controller.", EraseOptions, 0, 0, runDevice},
    {"verify", "WORK [--port PORT] [--speed fast|normal]",
     "Tell whether the controller holds exactly this work (reads only).", VerifyOptions, 1, 1, runDevice},
    {"upload", "--port PORT -o WORK [--speed fast|normal]",
     "Read the work a controller holds back into a work file (comments do not come back).", UploadOptions, 0, 0,
     runDevice},
    {"emulate", "[--type CODE] [--firmware VERSION] [--fault-rate R] [--wire-timing]",
     "Play a controller on a new pseudo-terminal until stopped; prints 'port: PATH'.", EmulateOptions, 0, 0, runDevice},
    {"simulate", "WORK [--script FILE|-] [--vcd OUT.vcd]",
     "Simulate a work, driven by a script (exit 1 when an expect fails).", SimulateFlags, 1, 1, runSimulate},
#ifdef PX3_PRINT
    {"print", "WORK -o OUT.pdf [--sections LIST] [--rows A-B]",
     "Print the documentation of a work into a PDF file, portrait pages then landscape (--lang: its language).", PrintFlags, 1, 1,
     runPrint},
#endif
    {"help", "[COMMAND]", "Show help for the tool or for one command.", {}, 0, 1, runHelp},
};

// Linear scan of the table. nullptr for an unknown name, which both parseCommandLine and runHelp
// report as a usage error.
const Command *findCommand(std::string_view name)
{
    for (const auto &c : Commands)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Builds the left column of an option listing: {"-o","--output","FILE.json"} gives "-o, --output
// FILE.json", and the --lang spec gives "--lang en|tr".
std::string optionLabel(const OptionSpec &o)
{
    std::string s;
    if (!o.shortName.empty())
        s += std::string(o.shortName) + ", ";
    s += o.longName;
    if (!o.valueName.empty())
        s += " " + std::string(o.valueName);
    return s;
}

void printOptions(std::ostream &out, std::span<const OptionSpec> options)
{
    for (const auto &o : options) {
        std::string label = optionLabel(o);
        // Pads to 24 columns, or to the label's length plus two when that is longer, so help texts
        // line up and always have two spaces before them; a 23-character label becomes 25 wide.
        label.resize(std::max<std::size_t>(label.size() + 2, 24), ' ');
        out << "  " << label << o.help << '\n';
    }
}

void printToolHelp(std::ostream &out)
{
    out << "usage: px3 [--lang en|tr] COMMAND [ARGS...]\n\n"
           "Reads and writes work files (.ldr) of the PX3 programmable relay.\n\n"
           "commands:\n";
    for (const auto &c : Commands) {
        std::string usage = std::string(c.name) + " " + std::string(c.arguments);
        // Same rule at 30 columns for the command list; a long usage such as download's just gets
        // two spaces before its summary.
        usage.resize(std::max<std::size_t>(usage.size() + 2, 30), ' ');
        out << "  " << usage << c.summary << '\n';
    }
    out << "\noptions (anywhere on the line):\n";
    printOptions(out, GlobalOptions);
    out << "\nexit status: 0 done, 1 refused (the message says why), 2 usage error or unreadable input.\n"
           "Run 'px3 COMMAND --help' for the options of a command.\n";
}

void printCommandHelp(std::ostream &out, const Command &c)
{
    out << "usage: px3 " << c.name << " " << c.arguments << "\n\n" << c.summary << "\n";
    if (!c.options.empty()) {
        out << "\noptions:\n";
        printOptions(out, c.options);
    }
    out << "\nglobal options:\n";
    // Listed for every command because the parser accepts the global options with any of them.
    printOptions(out, GlobalOptions);
}

// Reports on stderr and returns ExitUsage, so callers can return the result directly; with a
// command it also shows that command's usage line.
int usageError(const std::string &message, const Command *c = nullptr)
{
    std::cerr << "px3: " << message << '\n';
    if (c)
        std::cerr << "usage: px3 " << c->name << " " << c->arguments << '\n';
    std::cerr << "Run 'px3 --help' for help.\n";
    return ExitUsage;
}

// Finds an option by the name as typed, among the global options and those of
// every command, so options may stand anywhere on the line.
const OptionSpec *lookupOption(std::string_view name)
{
    for (const auto &o : GlobalOptions)
        if (name == o.longName || (!o.shortName.empty() && name == o.shortName))
            return &o;
    for (const auto &c : Commands)
        for (const auto &o : c.options)
            if (name == o.longName || (!o.shortName.empty() && name == o.shortName))
                return &o;
    return nullptr;
}

bool isGlobal(const OptionSpec *o)
{
    for (const auto &g : GlobalOptions)
        if (g.longName == o->longName)
            return true;
    return false;
}

// Matching by long name rather than by address is what lets a command accept an option whose spec
// lookupOption found in another command's array.
bool commandTakes(const Command &c, const OptionSpec *o)
{
    for (const auto &own : c.options)
        if (own.longName == o->longName)
            return true;
    return false;
}

// The parsed line, or the exit code of a usage error already reported.
std::variant<Invocation, int> parseCommandLine(int argc, char **argv)
{
    Invocation inv;
    std::vector<std::string> positional;
    // Options are only collected in the loop and interpreted after the whole line has been read,
    // because the command that decides which options are allowed may come after them.
    std::vector<std::pair<const OptionSpec *, std::string>> given;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Anything not starting with '-', a lone '-' (as import uses for stdin), and every
        // argument after '--' is positional.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            positional.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string> value;
        // Only long options take an inline value after '='; "-o=x" is looked up whole as a name
        // and fails as an unknown option.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = std::string(arg.substr(eq + 1));
        }
        const OptionSpec *option = lookupOption(name);
        if (!option)
            return usageError("unknown option " + std::string(name));
        if (option->valueName.empty()) {
            if (value)
                return usageError(std::string(name) + " takes no value");
        } else if (!value) {
            if (i + 1 >= argc)
                return usageError(std::string(name) + " needs a value");
            // The next argument becomes the value even when it starts with '-', so "-o --lang"
            // names an output file "--lang".
            value = argv[++i];
        }
        // A repeat is refused even when the option is given once by its short and once by its long
        // name, because both resolve to the same spec.
        for (const auto &[s, v] : given)
            if (s == option)
                return usageError(std::string(option->longName) + " is given twice");
        given.emplace_back(option, value.value_or(std::string()));
    }

    for (const auto &[option, value] : given) {
        // Global options are applied before the command is looked up, so --help works without a
        // command and a bad --lang is reported first.
        if (option == &GlobalOptions[0]) {
            if (value == "en")
                inv.language = px3::Language::English;
            else if (value == "tr")
                inv.language = px3::Language::Turkish;
            else
                return usageError("--lang takes en or tr, not '" + value + "'");
            inv.languageGiven = true;
        } else if (option == &GlobalOptions[1]) {
            inv.help = true;
        }
    }

    if (positional.empty()) {
        // 'px3 --help' alone runs the help command, which prints the tool help.
        if (inv.help) {
            inv.command = findCommand("help");
            return inv;
        }
        return usageError("no command given");
    }
    inv.command = findCommand(positional.front());
    if (!inv.command)
        return usageError("unknown command '" + positional.front() + "'");
    inv.args.assign(positional.begin() + 1, positional.end());

    // Command options can only be checked now that the command is known; the error then carries
    // its usage line.
    for (const auto &[option, value] : given) {
        if (isGlobal(option))
            continue;
        if (!commandTakes(*inv.command, option))
            return usageError(std::string(inv.command->name) + " does not take " + std::string(option->longName),
                              inv.command);
        inv.options[option->longName] = value;
    }
    // With --help the count is not checked, so 'px3 import --help' works without the file
    // argument.
    if (!inv.help && (inv.args.size() < inv.command->minArgs || inv.args.size() > inv.command->maxArgs))
        return usageError(inv.args.size() < inv.command->minArgs ? "missing argument" : "too many arguments",
                          inv.command);
    return inv;
}

// --- shared steps ------------------------------------------------------------

// Writes a work file of the current version; false (reported) on failure.
bool saveWork(px3::Document &doc, const std::string &path)
{
    const auto saved = doc.saveAs(path);
    if (!saved) {
        std::cerr << "px3: cannot write " << path << ": " << saved.error().detail << '\n';
        return false;
    }
    return true;
}

// --- commands ----------------------------------------------------------------

int runHelp(const Invocation &inv)
{
    if (inv.args.empty()) {
        printToolHelp(std::cout);
        return ExitOk;
    }
    const Command *c = findCommand(inv.args.front());
    if (!c)
        return usageError("unknown command '" + inv.args.front() + "'");
    printCommandHelp(std::cout, *c);
    return ExitOk;
}

// Falls back to the English caption when a contact kind has no name of its own.
std::string_view contactKindName(const px3::ContactKindInfo &k)
{
    return k.name.empty() ? k.caption.en : k.name;
}

int runInfo(const Invocation &inv)
{
    CliDialogs dialogs(inv.language);
    px3::Document doc(dialogs);
    if (const auto code = px3cli::openWork(doc, inv.args[0]))
        return *code;
    const px3::Work &w = doc.work();
    const px3::LadderDiagram &d = w.ladder;

    // Only non-empty lines count. A kind is counted once per cell, so a kind used in two columns
    // of one line counts twice.
    int usedLines = 0;
    std::map<std::int32_t, int> contacts, coils;
    // Lines and columns are 1-based, hence the inclusive upper bounds.
    for (int n = 1; n <= px3::MaxLadderLines; ++n) {
        if (d.lineEmpty(n))
            continue;
        ++usedLines;
        for (int c = 1; c <= px3::ContactColumns; ++c)
            if (!d.contact(c, n).empty())
                ++contacts[d.contact(c, n).kind];
        if (!d.coil(n).empty())
            ++coils[d.coil(n).kind];
    }

    std::ostream &out = std::cout;
    out << "file: " << inv.args[0] << '\n';
    out << "version: " << px3::versionText(w.WorkVersion) << '\n';
    out << "language: " << (w.language() == px3::Language::English ? "English" : "Turkish") << '\n';
    out << "COM port: COM" << w.CommPort << '\n';
    out << "speed: "
        << (w.CommSpeed == 1   ? "fast"
            : w.CommSpeed == 2 ? "normal"
                               : "unknown (" + std::to_string(w.CommSpeed) + ")")
        << '\n';
    out << "diagram: "
        << (w.DiagramMode == 0   ? "ladder symbols"
            : w.DiagramMode == 1 ? "electrical symbols"
                                 : "unknown (" + std::to_string(w.DiagramMode) + ")")
        << '\n';
    out << "used lines: " << usedLines << '\n';

    // nameOf returns an empty string for a kind the tables do not know, which prints as "unknown
    // kind N"; std::map lists the kinds in ascending order.
    const auto printCounts = [&out](std::string_view title, std::map<std::int32_t, int> &counts, auto nameOf) {
        out << title << ':';
        if (counts.empty())
            out << " none";
        out << '\n';
        for (const auto &[kind, count] : counts) {
            const std::string name = nameOf(kind);
            out << "  " << (name.empty() ? "unknown kind " + std::to_string(kind) : name) << ": " << count << '\n';
        }
    };
    printCounts("contacts", contacts, [](std::int32_t kind) {
        const auto *k = px3::contactKind(kind);
        return k ? std::string(contactKindName(*k)) : std::string();
    });
    printCounts("coils", coils, [](std::int32_t kind) {
        const auto *k = px3::coilKind(kind);
        return k ? std::string(k->name) : std::string();
    });
    return ExitOk;
}

int runExport(const Invocation &inv)
{
    CliDialogs dialogs(inv.language);
    px3::Document doc(dialogs);
    if (const auto code = px3cli::openWork(doc, inv.args[0]))
        return *code;
    const std::string json = px3::exportWorkJson(doc.work());
    // With -o the JSON goes to a file through writeFileSafely; otherwise it goes to stdout, where
    // a failed write or flush also exits with ExitUsage.
    if (const auto out = inv.option("--output")) {
        // Views the UTF-8 text as bytes without copying it.
        const auto bytes = std::span(reinterpret_cast<const px3::Byte *>(json.data()), json.size());
        if (auto written = px3::writeFileSafely(*out, bytes); !written) {
            std::cerr << "px3: cannot write " << *out << ": " << written.error() << '\n';
            return ExitUsage;
        }
        return ExitOk;
    }
    std::cout << json << std::flush;
    return std::cout ? ExitOk : ExitUsage;
}

int runImport(const Invocation &inv)
{
    const auto output = inv.option("--output");
    // An empty value, as in --output=, is refused the same as a missing one.
    if (!output || output->empty())
        return usageError("import needs -o WORK", inv.command);
    const std::string &input = inv.args[0];

    CliDialogs dialogs(inv.language);
    std::error_code ec;
    // '-' skips the check and goes to readWholeFile as it is. symlink_status counts a dangling
    // link as existing, and the error code overload keeps the check from throwing.
    if (input != "-" && !fs::exists(fs::symlink_status(input, ec))) {
        dialogs.errorText("\"" + input + "\"" + px3::messageText(196, inv.language));
        return ExitUsage;
    }
    const auto bytes = px3::readWholeFile(input);
    if (!bytes) {
        std::cerr << "px3: " << bytes.error() << '\n';
        return ExitUsage;
    }
    const std::string_view text(reinterpret_cast<const char *>(bytes->data()), bytes->size());
    // Text that is no JSON is unreadable input; a document that says what no
    // work can hold (a wrong type, a value out of its range) is refused.
    const auto json = px3::parseJson(text);
    if (!json) {
        std::cerr << "px3: " << input << ": " << px3::escapeControls(json.error().text()) << '\n';
        return ExitUsage;
    }
    // The import fills a separate Work that is copied into the document only after workFromJson
    // succeeds.
    auto work = std::make_unique<px3::Work>();
    if (const auto imported = px3::workFromJson(*json, *work); !imported) {
        std::cerr << "px3: " << input << ": " << imported.error() << '\n';
        return ExitRefused;
    }
    px3::Document doc(dialogs);
    doc.work() = *work;
    // saveWork has already reported a write failure; it maps to ExitUsage, not ExitRefused.
    return saveWork(doc, *output) ? ExitOk : ExitUsage;
}

int runNew(const Invocation &inv)
{
    const auto output = inv.option("--output");
    if (!output || output->empty())
        return usageError("new needs -o WORK", inv.command);
    CliDialogs dialogs(inv.language);
    px3::Document doc(dialogs);
    doc.newWork();
    return saveWork(doc, *output) ? ExitOk : ExitUsage;
}

int runCheck(const Invocation &inv)
{
    CliDialogs dialogs(inv.language);
    px3::Document doc(dialogs);
    if (const auto code = px3cli::openWork(doc, inv.args[0]))
        return *code;
    return px3cli::runCheckCommand(doc.work(), inv.language, std::cout);
}

int runXref(const Invocation &inv)
{
    CliDialogs dialogs(inv.language);
    px3::Document doc(dialogs);
    if (const auto code = px3cli::openWork(doc, inv.args[0]))
        return *code;
    // Without --operand, runXrefCommand lists every operand.
    return px3cli::runXrefCommand(doc.work(), inv.option("--operand"), inv.language, std::cout, std::cerr);
}

int runGet(const Invocation &inv)
{
    // get and set take the path rather than an opened document; their arguments were only counted
    // here.
    return px3cli::runGetCommand(inv.args[0], inv.args[1], inv.language, std::cout, std::cerr);
}

int runSet(const Invocation &inv)
{
    // Every argument after the work path goes on as a KEY=VALUE assignment; maxArgs caps them at
    // 4095.
    return px3cli::runSetCommand(inv.args[0], {inv.args.begin() + 1, inv.args.end()}, inv.language, std::cerr);
}

int runDevice(const Invocation &inv)
{
    // Device commands receive the command name and the raw option map and check the values
    // themselves.
    return px3cli::runDeviceCommand(inv.command->name, inv.args, inv.options, inv.language);
}

int runSimulate(const Invocation &inv)
{
    CliDialogs dialogs(inv.language);
    px3::Document doc(dialogs);
    if (const auto code = px3cli::openWork(doc, inv.args[0]))
        return *code;
    return px3cli::simulate(doc.work(), dialogs, {inv.args[0], inv.option("--script"), inv.option("--vcd")});
}

#ifdef PX3_PRINT
int runPrint(const Invocation &inv)
{
    const auto output = inv.option("--output");
    if (!output || output->empty())
        return usageError("print needs -o OUT.pdf", inv.command);
    // Sections are parsed here only to report a bad list early with the usage line; the raw text
    // is what goes on to the printer.
    const auto sections = inv.option("--sections");
    if (sections) {
        if (const auto parsed = px3cli::parsePrintSections(*sections); !parsed)
            return usageError(parsed.error(), inv.command);
    }
    // The PDF must not take the place of the work it documents.
    std::error_code ec;
    // With the error code overload, a missing output file makes equivalent return false instead of
    // throwing.
    if (fs::equivalent(inv.args[0], *output, ec))
        return usageError("print would write over the work " + inv.args[0], inv.command);
    // The row range always goes on as text with the default filled in, so the printer always
    // receives a range.
    const std::string rows = inv.option("--rows").value_or("1-256");
    if (const auto parsed = px3cli::parsePrintRows(rows); !parsed)
        return usageError(parsed.error(), inv.command);
    // The language goes on as "en", "tr" or empty; empty makes px3-print keep the work's own
    // language.
    return px3cli::runPrinter({inv.args[0], *output, sections.value_or(std::string()), rows,
                               inv.languageGiven ? (inv.language == px3::Language::English ? "en" : "tr") : ""});
}
#endif

} // namespace

// A failed parse has already printed its message. --help with any command other than help prints
// that command's help instead of running it, while 'px3 help --help' runs help itself.
int main(int argc, char **argv)
{
    auto parsed = parseCommandLine(argc, argv);
    if (const int *code = std::get_if<int>(&parsed))
        return *code;
    const Invocation &inv = std::get<Invocation>(parsed);
    if (inv.help && inv.command->run != runHelp) {
        printCommandHelp(std::cout, *inv.command);
        return ExitOk;
    }
    return inv.command->run(inv);
}
