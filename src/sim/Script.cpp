/*
 * Runs a line-based test script against a Simulation. run cuts the script into lines and
 * splitWords cuts each line into words. execute picks a run* method from the lowercased first
 * word; each returns an empty string on success or a message that stops the run at that line.
 * Names resolve through a case-insensitive probe table built once, and probeNumber and probeText
 * read the named values from the simulation. Commands that change the simulation call the step
 * observer afterwards, expect counts mismatches and reports them without stopping, and print
 * writes the simulated time with the asked values.
 */
#include "Script.h"

#include "model/Cp1254.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>

namespace px3 {

namespace {

// Each byte goes through unsigned char because std::tolower is undefined for negative char values,
// which bytes above 127 give. Table keys and lookups both pass through here, so names match
// whatever their ASCII case.
std::string lower(std::string_view s)
{
    std::string r(s);
    std::ranges::transform(r, r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r;
}

// Only spaces are stripped, not tabs, so LCD rows compare without their padding.
std::string rightTrimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

const std::map<std::string, Probe> &probeTable()
{
    // Built on first use by a function-local static, so every later call shares one table. Keys
    // are lowercased, while each Probe keeps the spelling it was added with. emplace keeps the
    // first entry for a key, so a name produced twice is never replaced by a later loop.
    static const std::map<std::string, Probe> table = [] {
        std::map<std::string, Probe> t;
        const auto add = [&t](ProbeKind kind, std::int32_t operandKind, int number, std::string name) {
            const std::string key = lower(name);
            t.emplace(key, Probe{kind, operandKind, number, std::move(name)});
        };
        for (const ContactKindInfo &k : contactKinds()) {
            // Every other contact kind gets numbers 1..maxNumber, named as contactLabel spells
            // them.
            if (k.code == Kind::Empty || k.code == Kind::Link || k.code == Kind::Inverter)
                continue;
            for (int n = 1; n <= k.maxNumber; ++n)
                add(ProbeKind::Operand, k.code, n, contactLabel(k.code, n));
        }
        // Screen numbers here start at 1, so screen 0 has no ScreenShown probe.
        for (int n = 1; n < ScreenCount; ++n)
            add(ProbeKind::ScreenShown, Kind::Scr, n, coilLabel(Kind::Scr, n));
        for (int i = 1; i <= MachineInputCount; ++i) {
            // The machine goes into operandKind and the input index into number; probeNumber uses
            // that number directly as the index into the machine's inputs.
            add(ProbeKind::MachineInputBit, MachineA, i, coilLabel(Kind::SmAIn, i));
            add(ProbeKind::MachineInputBit, MachineB, i, coilLabel(Kind::SmBIn, i));
        }
        for (int k = 1; k <= TimerTickCount; ++k)
            add(ProbeKind::TimerTickBit, Kind::TmrTick, k, coilLabel(Kind::TmrTick, k));
        // The ".value" suffix keeps these apart from the Tmr/Cnt contact labels, which name the
        // output bit.
        for (int n = 1; n <= TimerCount; ++n)
            add(ProbeKind::TimerValue, Kind::Tmr, n, "Tmr" + std::to_string(n) + ".value");
        for (int n = 1; n <= CounterCount; ++n)
            add(ProbeKind::CounterValue, Kind::Cnt, n, "Cnt" + std::to_string(n) + ".value");
        add(ProbeKind::MachineState, MachineA, 0, "SmA.state");
        add(ProbeKind::MachineState, MachineB, 0, "SmB.state");
        add(ProbeKind::MachineTimer, MachineA, 0, "SmA.timer");
        add(ProbeKind::MachineTimer, MachineB, 0, "SmB.timer");
        add(ProbeKind::LcdScreen, 0, 0, "LCD.screen");
        // The row number 1 or 2 rides in number, and probeText passes it to lcd().row.
        add(ProbeKind::LcdRow1, 0, 1, "LCD.row1");
        add(ProbeKind::LcdRow2, 0, 2, "LCD.row2");
        add(ProbeKind::LcdBacklight, 0, 0, "LCD.backlight");
        add(ProbeKind::ScanPasses, 0, 0, "Scan.passes");
        return t;
    }();
    return table;
}

// Accepts only a string that from_chars consumes completely: "", " 12" and "12x" give nothing, and
// so does a value outside T's range. A leading '-' is read for signed T, while a leading '+' is
// rejected.
template <typename T> std::optional<T> parseInteger(std::string_view s)
{
    T v{};
    const char *end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || p != end)
        return std::nullopt;
    return v;
}

// The words of a line; a quoted text is one word with its quotes. A '#'
// outside quotes starts a comment.
std::optional<std::vector<std::string>> splitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Spaces, tabs and carriage returns separate words, so CRLF line ends leave no stray '\r'
        // in the last word.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // A '#' inside quotes stays part of the text; a quote with no partner fails the whole
            // line.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            words.emplace_back(line.substr(i, close - i + 1));
            i = close + 1;
        } else {
            std::size_t j = i;
            // A bare word ends at a blank or at '#', so "x#y" gives the word x followed by a
            // comment.
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != '#')
                ++j;
            words.emplace_back(line.substr(i, j - i));
            i = j;
        }
    }
    return words;
}

// "2.5s", "300ms", "2m", "1h", "365d" as whole ticks; nothing when malformed,
// not a multiple of 100 ms or too long to count.
std::optional<std::int64_t> parseDuration(std::string_view s)
{
    // "ms" is tried before "m" and "s", so "300ms" is read as milliseconds rather than as "300m"
    // followed by "s".
    std::int64_t unitMs = 0;
    for (const auto &[suffix, ms] :
         {std::pair<std::string_view, std::int64_t>{"ms", 1}, {"s", 1000}, {"m", 60'000}, {"h", 3'600'000}, {"d", 86'400'000}}) {
        if (s.ends_with(suffix)) {
            unitMs = ms;
            s.remove_suffix(suffix.size());
            break;
        }
    }
    if (unitMs == 0 || s.empty())
        return std::nullopt;
    const std::size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    // "." alone is rejected, while "5." and ".5" pass, with each missing side counting as 0.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    const auto w = whole.empty() ? std::optional<std::int64_t>(0) : parseInteger<std::int64_t>(whole);
    const auto f = fraction.empty() ? std::optional<std::int64_t>(0) : parseInteger<std::int64_t>(fraction);
    // from_chars reads a leading '-', so "-1s" parses but is rejected here. The caps on the whole
    // part and the fraction digits keep scaled within about 1e15.
    if (!w || !f || *w < 0 || *f < 0 || *w > 1'000'000'000 || fraction.size() > 6)
        return std::nullopt;
    // Example: for "2.5s", unitMs is 1000 and the fraction "5" makes scale 10, so scaled is 25 and
    // numerator is 25000. Dividing by 10 * 100 gives 25 ticks. For "150ms", numerator is 150, and
    // 150 % 100 rejects it.
    std::int64_t scale = 1;
    for (std::size_t i = 0; i < fraction.size(); ++i)
        scale *= 10;
    const std::int64_t scaled = *w * scale + *f; // at most 1e15
    // Checked before multiplying: the product would overflow int64 for a whole of 1e9 with six
    // fraction digits in days.
    if (scaled > std::numeric_limits<std::int64_t>::max() / unitMs)
        return std::nullopt;
    const std::int64_t numerator = scaled * unitMs;
    // One tick is 100 ms. Scaled by 10^digits, the remainder check rejects any duration that ends
    // between two ticks.
    if (numerator % (scale * 100) != 0)
        return std::nullopt;
    return numerator / (scale * 100);
}

} // namespace

bool Probe::isBit() const
{
    switch (kind) {
    case ProbeKind::Operand:
    case ProbeKind::ScreenShown:
    case ProbeKind::MachineInputBit:
    case ProbeKind::TimerTickBit:
    case ProbeKind::LcdBacklight:
        return true;
    default:
        return false;
    }
}

std::optional<Probe> parseProbe(std::string_view name)
{
    const auto &table = probeTable();
    const auto it = table.find(lower(name));
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

// MachineInputBit indexes inputs by the stored number without a range check; the table only
// creates numbers 1..MachineInputCount.
std::int64_t probeNumber(const Simulation &sim, const Probe &p)
{
    switch (p.kind) {
    case ProbeKind::Operand:
        return sim.operand(p.operandKind, p.number).state;
    case ProbeKind::ScreenShown:
        return sim.screen(p.number).shown;
    case ProbeKind::MachineInputBit:
        return sim.machine(p.operandKind).inputs[static_cast<std::size_t>(p.number)].bit;
    case ProbeKind::TimerTickBit:
        return sim.timerTickBit(p.number);
    case ProbeKind::TimerValue:
        return sim.timer(p.number).value;
    case ProbeKind::CounterValue:
        return sim.counter(p.number).value;
    case ProbeKind::MachineState:
        return sim.machine(p.operandKind).state;
    case ProbeKind::MachineTimer:
        return sim.machine(p.operandKind).timerValue;
    case ProbeKind::LcdScreen:
        return sim.activeScreen();
    case ProbeKind::LcdBacklight:
        return sim.lcd().backlight;
    case ProbeKind::ScanPasses:
        return sim.lastScanPasses();
    case ProbeKind::LcdRow1:
    case ProbeKind::LcdRow2:
        return 0;
    }
    // Reached only for a kind value outside the enumerators.
    return 0;
}

std::string probeText(const Simulation &sim, const Probe &p)
{
    if (p.isText())
        return "\"" + cp1254ToUtf8(sim.lcd().row(p.number)) + "\"";
    return std::to_string(probeNumber(sim, p));
}

std::string simulatedTime(std::int64_t ticks)
{
    // Whole seconds, a point, then the leftover ticks. When a second is ten 100 ms ticks, 25 ticks
    // print as "2.5".
    return std::to_string(ticks / TicksPerSecond) + "." + std::to_string(ticks % TicksPerSecond);
}

// --- the interpreter ----------------------------------------------------------------

ScriptOutcome ScriptRunner::run(std::string_view script)
{
    ScriptOutcome outcome;
    int lineNumber = 0;
    // Each pass removes one line through its '\n'. A final '\n' ends the loop without an empty
    // last line. Blank and comment-only lines still count toward lineNumber, so error lines match
    // the script text.
    while (!script.empty()) {
        const std::size_t eol = script.find('\n');
        const std::string_view line = script.substr(0, eol);
        script = eol == std::string_view::npos ? std::string_view() : script.substr(eol + 1);
        ++lineNumber;
        const auto words = splitWords(line);
        if (!words) {
            outcome.error = ScriptError{lineNumber, "unterminated quoted text"};
            break;
        }
        if (words->empty())
            continue;
        // The first failing command stops the run, and what earlier commands did to the simulation
        // stays. A failed expect returns no message, so the run carries on.
        if (std::string message = execute(*words, lineNumber, outcome); !message.empty()) {
            outcome.error = ScriptError{lineNumber, std::move(message)};
            break;
        }
    }
    return outcome;
}

void ScriptRunner::stepped()
{
    if (m_observer)
        m_observer();
}

std::string ScriptRunner::execute(const std::vector<std::string> &words, int line, ScriptOutcome &outcome)
{
    // run skips empty word lists, so words[0] always exists here. Commands match without regard to
    // case.
    const std::string command = lower(words[0]);
    if (command == "set" || command == "press" || command == "release")
        return runInput(words);
    if (command == "analog")
        return runAnalog(words);
    if (command == "clock")
        return runClock(words);
    // A run that long is a typing error, not a test: it would never end.
    constexpr std::int64_t MaxTicks = std::int64_t(100) * 366 * 24 * 3600 * TicksPerSecond;
    // MaxTicks counts 366-day years, so any span of 100 years fits. Both tick and wait are checked
    // against it before anything advances.
    const std::string tooLong = "longer than 100 simulated years";
    if (command == "tick") {
        if (words.size() > 2)
            return "tick takes at most one count";
        // Without a count, tick runs one tick; words[1] is read in the error text only when a
        // count was given.
        const auto n = words.size() == 2 ? parseInteger<std::int64_t>(words[1]) : std::optional<std::int64_t>(1);
        if (!n || *n < 0)
            return "tick needs a count of 0 or more, not '" + words[1] + "'";
        if (*n > MaxTicks)
            return "tick " + words[1] + " is " + tooLong;
        return runTicks(*n);
    }
    if (command == "wait") {
        if (words.size() != 2)
            return "wait needs one duration (2.5s, 300ms, 2m, 1h, 1d)";
        // "wait 0s" parses to 0 ticks, so runTicks advances nothing and the observer is not
        // called.
        const auto ticks = parseDuration(words[1]);
        if (!ticks)
            return "'" + words[1] + "' is no duration in whole tenths of a second (2.5s, 300ms, 2m, 1h, 1d)";
        if (*ticks > MaxTicks)
            return "wait " + words[1] + " is " + tooLong;
        return runTicks(*ticks);
    }
    if (command == "expect")
        return runExpect(words, line, outcome);
    if (command == "print")
        return runPrint(words);
    return "unknown command '" + words[0] + "'";
}

std::string ScriptRunner::runInput(const std::vector<std::string> &words)
{
    const std::string command = lower(words[0]);
    const bool set = command == "set";
    if (words.size() != (set ? 3u : 2u))
        return set ? "set needs a name and 0 or 1" : command + " needs one name";
    const auto probe = parseProbe(words[1]);
    if (!probe)
        return "unknown name '" + words[1] + "'";
    // Only operand probes keep their kind code; every other probe is treated as Kind::Empty, so
    // only operand names reach the DIn, Key, DQ and Aux cases.
    const std::int32_t kind = probe->kind == ProbeKind::Operand ? probe->operandKind : Kind::Empty;
    const int n = probe->number;

    if (set) {
        const auto value = parseInteger<int>(words[2]);
        if (!value || (*value != 0 && *value != 1))
            return "set takes 0 or 1, not '" + words[2] + "'";
        // differs compares the current state with the asked value. The actions below toggle, so
        // they run only when the two differ, and "set X 1" twice leaves X at 1.
        const bool differs = (m_sim.operand(kind, n).state != 0) != (*value == 1);
        switch (kind) {
        case Kind::DIn:
            // The input is marked permanent before the press, so the click flips the ticked box
            // instead of acting as a momentary push.
            m_sim.setInputPermanent(n, true);
            if (differs)
                m_sim.pressInput(n); // one click on a ticked box toggles
            break;
        case Kind::Key:
            m_sim.setKeyPermanent(n, true);
            if (differs)
                m_sim.pressKey(n);
            break;
        case Kind::DQ:
            if (differs)
                m_sim.clickOutput(n);
            break;
        case Kind::Aux:
            if (differs)
                m_sim.clickAuxiliary(n);
            break;
        default:
            return "'" + words[1] + "' cannot be set (DIn, Key, DQ and Aux can)";
        }
        stepped();
        return {};
    }

    const bool press = command == "press";
    switch (kind) {
    case Kind::DIn:
        // press and release first clear the permanent mark, so the button acts momentarily even if
        // an earlier set had ticked it.
        m_sim.setInputPermanent(n, false);
        press ? m_sim.pressInput(n) : m_sim.releaseInput(n);
        break;
    case Kind::Key:
        m_sim.setKeyPermanent(n, false);
        press ? m_sim.pressKey(n) : m_sim.releaseKey(n);
        break;
    case Kind::Pswd:
        if (press)
            m_sim.pressPassword(n); // the button has no release action
        break;
    default:
        return "'" + words[1] + "' has no button to " + command + " (DIn, Key and Pswd have)";
    }
    stepped();
    return {};
}

std::string ScriptRunner::runAnalog(const std::vector<std::string> &words)
{
    if (words.size() != 3)
        return "analog needs a name (PTC1, PTC2, AnIn1..AnIn4) and a value";
    const std::string name = lower(words[1]);
    const auto value = parseInteger<int>(words[2]);
    if (name == "ptc1" || name == "ptc2") {
        if (!value || *value < -50 || *value > 150)
            return "a PTC temperature is -50..150 degrees, not '" + words[2] + "'";
        // The name is lowercased, so its last character is the digit 1 or 2, and subtracting '0'
        // gives the PTC number.
        m_sim.setPtc(name.back() - '0', *value);
    } else if (name.size() == 5 && name.starts_with("anin") && name[4] >= '1' && name[4] <= '4') {
        if (!value || *value < 0 || *value > 100)
            return "an analog input position is 0..100 tenths of a volt, not '" + words[2] + "'";
        m_sim.setAnalogPosition(name.back() - '0', *value);
    } else {
        return "unknown analog input '" + words[1] + "' (PTC1, PTC2, AnIn1..AnIn4)";
    }
    stepped();
    return {};
}

std::string ScriptRunner::runClock(const std::vector<std::string> &words)
{
    const std::string usage = "clock needs YYYY-MM-DD HH:MM with a year of 2009..2099, run or hold";
    // run and hold only start or stop the clock; the time it shows stays as it was.
    if (words.size() == 2 && (lower(words[1]) == "run" || lower(words[1]) == "hold")) {
        m_sim.setClockRunning(lower(words[1]) == "run");
        stepped();
        return {};
    }
    if (words.size() != 3)
        return usage;
    const std::string &date = words[1];
    const std::string &time = words[2];
    // The shape is checked before parsing, so each substr below stays inside its word. A field
    // such as "-1" still parses and is then refused by the ranges.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 5 || time[2] != ':')
        return usage;
    const auto y = parseInteger<int>(std::string_view(date).substr(0, 4));
    const auto mo = parseInteger<int>(std::string_view(date).substr(5, 2));
    const auto d = parseInteger<int>(std::string_view(date).substr(8, 2));
    const auto h = parseInteger<int>(std::string_view(time).substr(0, 2));
    const auto mi = parseInteger<int>(std::string_view(time).substr(3, 2));
    if (!y || !mo || !d || !h || !mi || *y < 2009 || *y > 2099 || *mo < 1 || *mo > 12 || *d < 1 || *d > 31 || *h < 0
        || *h > 23 || *mi < 0 || *mi > 59)
        return usage;
    // A day past the month's end is moved to its last day, as the day slider does.
    m_sim.setClock(*y, *mo, *d, *h * 60 + *mi);
    stepped();
    return {};
}

std::string ScriptRunner::runTicks(std::int64_t ticks)
{
    // Idle stretches in one go: the observer sees the same values as after
    // every single tick, since nothing it samples moves within them.
    while (ticks > 0) {
        // advance may cover several ticks in one call and returns how many it covered. The loop
        // repeats until the asked count is used up and calls the observer after each stretch.
        ticks -= m_sim.advance(ticks);
        stepped();
    }
    return {};
}

std::string ScriptRunner::runExpect(const std::vector<std::string> &words, int line, ScriptOutcome &outcome)
{
    if (words.size() != 3)
        return "expect needs a name and a value";
    const auto probe = parseProbe(words[1]);
    if (!probe)
        return "unknown name '" + words[1] + "'";
    // got is read before the wanted value is parsed, so a mismatch reports the state at this line.
    const std::string got = probeText(m_sim, *probe);
    bool same = false;
    if (probe->isText()) {
        const std::string &want = words[2];
        // A word starting with a quote is a whole quoted text from splitWords, so dropping its
        // first and last characters leaves the text. A word shorter than 2 or without a leading
        // quote is an error that ends the run.
        if (want.size() < 2 || want.front() != '"')
            return words[1] + " is compared with a quoted text";
        // Trailing blanks do not count: the rows are always 16 characters.
        same = rightTrimmed(want.substr(1, want.size() - 2)) == rightTrimmed(got.substr(1, got.size() - 2));
    } else {
        const auto want = parseInteger<std::int64_t>(words[2]);
        if (!want)
            return words[1] + " is compared with a number, not '" + words[2] + "'";
        // A non-number for a numeric probe stops the run; a wrong number only counts as a failed
        // expect.
        same = *want == probeNumber(m_sim, *probe);
    }
    if (!same) {
        ++outcome.failedExpects;
        // The report uses the names and value as the script typed them, and shows got as probeText
        // gives it.
        m_out << "line " << line << ": expected " << words[1] << "=" << words[2] << ", got " << got << '\n';
    }
    return {};
}

std::string ScriptRunner::runPrint(const std::vector<std::string> &words)
{
    if (words.size() < 2)
        return "print needs at least one name";
    // The line is built first and written only after every name resolves, so an unknown name
    // leaves no partial line.
    std::string text = "t=" + simulatedTime(m_sim.ticks());
    for (std::size_t i = 1; i < words.size(); ++i) {
        const auto probe = parseProbe(words[i]);
        if (!probe)
            return "unknown name '" + words[i] + "'";
        text += " " + words[i] + "=" + probeText(m_sim, *probe);
    }
    m_out << text << '\n';
    return {};
}

} // namespace px3
