// Runs the built px3 tool as a user would and checks its exit codes, its
// messages and the files it writes.

#include "model/Work.h"
#include "storage/Document.h"
#include "storage/Json.h"
#include "storage/WorkJson.h"
#include "storage/WorkFile.h"

#include "../CliRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace px3;
namespace fs = std::filesystem;

namespace {

using RunResult = clirun::Result;
using clirun::readText;

// Writes the bytes as they are, with no text-mode conversion, replacing any existing file.
void writeBytes(const fs::path &p, std::span<const Byte> bytes)
{
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A work that uses a bit of everything the export shows.
std::unique_ptr<Work> sampleWork()
{
    // The info test expects English, COM2 and normal speed from these three settings, and counts
    // two DIn contacts, one Tmr contact and one coil each of DQ and Tmr.
    auto w = std::make_unique<Work>();
    w->LanguageFlag = 0;
    w->CommPort = 2;
    w->CommSpeed = 2;
    w->timer(1).setTA(123);
    w->timer(1).setComment("Fan gecikmesi \xfe\xfd"); // "şı" in code page 1254
    LadderDiagram &d = w->ladder;
    d.SetContact(1, 1, Kind::DIn, 1);
    d.SetContact(2, 1, Kind::Tmr, 1);
    d.SetLink(3, 1, 1);
    d.SetCoil(1, Kind::DQ, 1);
    d.comment(1).setText("\xc7\xfdk\xfd\xfe"); // "Çıkış"
    d.SetContact(1, 4, Kind::DIn, 2);
    d.SetCoil(4, Kind::Tmr, 1);
    return w;
}

// Each test gets its own folder from clirun::Folder, removed when the fixture is destroyed.
class Cli : public ::testing::Test
{
protected:
    fs::path path(std::string_view name) const { return m_folder.path(name); }

    // Runs px3 in the test's folder with the words given (each word quoted).
    RunResult px3(const std::vector<std::string> &words) const { return m_folder.px3(words); }

    // Encodes w as a work file of the given version, so tests can also write older versions, as
    // the stdout export test does.
    void writeWork(std::string_view name, const Work &w, std::int32_t version = CurrentWorkVersion) const
    {
        writeBytes(path(name), encodeWorkFile(w, version, randomSeed()));
    }

    clirun::Folder m_folder{"px3-cli"};
};

} // namespace

TEST_F(Cli, ExitCodesAndMessages)
{
    // 116 identical bytes that info must refuse with exit 1 and the corrupt-file message.
    writeBytes(path("garbage.ldr"), std::vector<Byte>(116, 0x5A));
    // A well-formed file whose version code this editor does not know.
    auto bytes = encodeWorkFile(Work(), CurrentWorkVersion, Seed{});
    // Takes the body between the header and the final three bytes, applies the key stream,
    // overwrites its first four bytes with the version, applies the stream again and copies it
    // back; the checksum at offset 16 is then recomputed over the whole file, so the reader gets
    // as far as the version code.
    std::vector<Byte> data(bytes.begin() + WorkFileHeaderSize, bytes.end() - 3);
    KeyStream(Seed{}).apply(data);
    writeI32(data.data(), 0x0302); // V3.2
    KeyStream(Seed{}).apply(data);
    std::copy(data.begin(), data.end(), bytes.begin() + WorkFileHeaderSize);
    writeI32(bytes.data() + 16, workFileChecksum(bytes));
    writeBytes(path("future.ldr"), bytes);
    // A default work that the argument and option cases can point at.
    writeWork("ok.ldr", Work());

    // Exit 0 is success, 1 a file the editor refuses, and 2 a usage or missing-file error, as the
    // cases show.
    const struct
    {
        std::vector<std::string> words;
        int exitCode;
        std::string expected; // in stdout or stderr
    } cases[] = {
        {{"info", "ok.ldr"}, 0, "version: V2.3"},
        {{"info", "missing.ldr"}, 2, "\"missing.ldr\" dosyası bulunamadı... / file does not exist..."},
        {{"info", "garbage.ldr"}, 1, "Error: Wrong file or file corrupted!"},
        {{"--lang", "tr", "info", "garbage.ldr"}, 1, "Hata: Yanlış dosya veya dosya bozuk!"},
        {{"export", "garbage.ldr", "--lang=tr"}, 1, "Yanlış dosya veya dosya bozuk!"},
        {{"info", "future.ldr"},
         1,
         "The version of the file that you want to load is V3.2. This editor does not support this version."},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{}, 2, "no command given"},
        {{"info"}, 2, "missing argument"},
        {{"info", "a.ldr", "b.ldr"}, 2, "too many arguments"},
        {{"new"}, 2, "new needs -o WORK"},
        {{"info", "ok.ldr", "-o", "x"}, 2, "info does not take --output"},
        {{"info", "ok.ldr", "--verbose"}, 2, "unknown option --verbose"},
        {{"--lang", "de", "info", "ok.ldr"}, 2, "--lang takes en or tr"},
        {{"export", "ok.ldr", "-o"}, 2, "-o needs a value"},
        {{"--help"}, 0, "usage: px3 [--lang en|tr] COMMAND"},
        {{"help", "import"}, 0, "usage: px3 import FILE.json -o WORK"},
        {{"export", "--help"}, 0, "-o, --output FILE.json"},
        {{"help", "nope"}, 2, "unknown command 'nope'"},
        {{"import", "missing.json", "-o", "x.ldr"}, 2, "\"missing.json\" dosyası bulunamadı"},
    };
    // line only labels failures; px3 still receives each word quoted on its own.
    for (const auto &c : cases) {
        std::string line;
        for (const auto &w : c.words)
            line += w + " ";
        const RunResult r = px3(c.words);
        EXPECT_EQ(r.exitCode, c.exitCode) << line << "\n" << r.out << r.err;
        // Both streams are searched together, since the cases do not say which one carries the
        // text.
        EXPECT_NE((r.out + r.err).find(c.expected), std::string::npos) << line << "\n" << r.out << r.err;
    }
}

TEST_F(Cli, InfoSummarisesTheWork)
{
    // Matches stdout exactly and expects nothing on stderr, so any change to the summary's wording
    // or order shows here.
    writeWork("pump.ldr", *sampleWork());
    const RunResult r = px3({"info", "pump.ldr"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "file: pump.ldr\n"
                     "version: V2.3\n"
                     "language: English\n"
                     "COM port: COM2\n"
                     "speed: normal\n"
                     "diagram: ladder symbols\n"
                     "used lines: 2\n"
                     "contacts:\n"
                     "  DIn: 2\n"
                     "  Tmr: 1\n"
                     "coils:\n"
                     "  DQ: 1\n"
                     "  Tmr: 1\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(Cli, ExportImportExportIsIdentical)
{
    // The JSON must carry the comment converted to UTF-8 and the contact label, the import must
    // write a file of Ver23FileSize bytes, a second export must equal the first byte for byte, and
    // the imported work's saved state must equal the original's.
    const auto original = sampleWork();
    writeWork("pump.ldr", *original);

    ASSERT_EQ(px3({"export", "pump.ldr", "-o", "pump.json"}).exitCode, 0);
    const std::string json = readText(path("pump.json"));
    EXPECT_NE(json.find("\"comment\": \"Fan gecikmesi şı\""), std::string::npos);
    EXPECT_NE(json.find("\"label\": \"DIn2\""), std::string::npos);

    const RunResult imported = px3({"import", "pump.json", "-o", "copy.ldr"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(fs::file_size(path("copy.ldr")), Ver23FileSize);

    const RunResult again = px3({"export", "copy.ldr"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, json);

    auto copy = std::make_unique<Work>();
    const auto bytes = readWholeFile(path("copy.ldr"));
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(decodeWorkFile(*bytes, *copy));
    EXPECT_TRUE(savedStateImage(*copy) == savedStateImage(*original));
}

TEST_F(Cli, ExportToStdoutCarriesOnlyTheJson)
{
    // An older file: the conversion notice goes to stderr, not into the JSON.
    writeWork("old.ldr", *sampleWork(), Ver22WorkVersion);
    // The JSON is parsed from stdout alone, so any notice mixed into it would fail the parse;
    // workVersion must keep the older version rather than the current one.
    const RunResult r = px3({"export", "old.ldr"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto doc = parseJson(r.out);
    ASSERT_TRUE(doc) << doc.error().text();
    ASSERT_TRUE(doc->contains("workVersion"));
    EXPECT_EQ(jsonInteger(doc->at("workVersion")), Ver22WorkVersion);
    EXPECT_NE(r.err.find("Older version work file has been converted"), std::string::npos) << r.err;
}

TEST_F(Cli, ImportRefusesBadJsonAndWritesNothing)
{
    const struct
    {
        std::string json;
        int exitCode; // 2: no JSON; 1: a document no work can hold
        std::string error;
    } cases[] = {
        {"{\n  \"format\": \"px3-work\",\n  \"formatVersion\": 1\n  \"language\": 0\n}", 2,
         "bad.json: line 4, column 12: syntax error while parsing object - unexpected string literal; expected '}'"},
        {R"({"format": "px3-work", "formatVersion": 1, "language": "en"})", 1, "bad.json: language: expected an integer"},
        {R"({"format": "px3-work", "formatVersion": 1, "ladder": [{"line": 2, "links": [0, 0, -5, 0, 0]}]})", 1,
         "bad.json: ladder[0].links[2]: -5 is out of range 0..11"},
        {"", 2, "bad.json: line 1, column 1: syntax error while parsing value - unexpected end of input"},
    };
    // bad.json is rewritten for each case, and out.ldr must still be missing afterwards, so a
    // refused import never leaves a partial work behind.
    for (const auto &c : cases) {
        std::ofstream(path("bad.json"), std::ios::binary) << c.json;
        const RunResult r = px3({"import", "bad.json", "-o", "out.ldr"});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.json;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(path("out.ldr")));
    }
}

TEST_F(Cli, NewWritesANewWork)
{
    // The new file must decode and hold exactly a default Work's saved state.
    const RunResult r = px3({"new", "-o", "fresh.ldr"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto w = std::make_unique<Work>();
    const auto bytes = readWholeFile(path("fresh.ldr"));
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(decodeWorkFile(*bytes, *w));
    EXPECT_TRUE(savedStateImage(*w) == savedStateImage(Work())) << "the new work's defaults, Turkish included";
}

// --- hostile paths and inputs ---------------------------------------------------------

namespace {

// One bad input: what the folder holds (made by `prepare`), the command, and
// the exit code and message the user must get. Each case is its own test with
// its own time limit (the TIMEOUT of the suite in CMakeLists.txt), so a read
// that blocks or grows shows as that case timing out.
struct HostileCase
{
    // name also becomes the test's name through the instantiation below, so it must be usable as
    // one.
    std::string name;
    std::vector<std::string> words;
    int exitCode;
    std::string message;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.name; }

class HostileInput : public Cli, public ::testing::WithParamInterface<HostileCase>
{
protected:
    void SetUp() override
    {
        // Cli::SetUp first, then every file the cases name; mkfifo must succeed, since the fifo
        // cases depend on it.
        Cli::SetUp();
        fs::create_directory(path("folder"));
        ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
        writeBytes(path("empty"), {});
        const auto work = encodeWorkFile(Work(), CurrentWorkVersion, Seed{});
        writeBytes(path("truncated.ldr"), std::span(work).first(work.size() / 2));
        writeWork("ok.ldr", Work());
        // A gigabyte that takes no disk space: only its size is ever looked at.
        std::ofstream(path("huge")).close();
        // 1 << 30 is 1073741824 bytes, well over the 67108864 (1 << 26) that the expected messages
        // give as the read limit.
        fs::resize_file(path("huge"), std::uintmax_t(1) << 30);
        std::ofstream(path("truncated.json")) << R"({"format": "px3-work", "formatVersion": 1, "timers": [)";
        // The key holds an ESC sequence and U+009B; the expected message shows them as \x1b and,
        // for the two UTF-8 bytes of U+009B, as \xc2\x9b.
        std::ofstream(path("key.json")) << R"({"format": "px3-work", "formatVersion": 1, "bad\u001b[2J\u009bkey": 1})";
        // Each script breaks one rule: an ESC sequence as a name, a negative time, and tick and
        // wait lengths past the 100 simulated years limit.
        std::ofstream(path("word.txt")) << "tick 1\nset \x1b[2J 1\n";
        std::ofstream(path("clock.txt")) << "clock 2024-01-01 -1:-5\n";
        std::ofstream(path("forever.txt")) << "tick 1000000000000\n";
        std::ofstream(path("wait.txt")) << "wait 1000000h\n";
    }
};

// A work file that is too big, empty or truncated exits 1 with the corrupt-file message, while the
// same inputs as JSON or scripts exit 2 with a read or parse error; a non-regular file exits 2 for
// every kind.
const HostileCase hostileCases[] = {
    {"WorkIsAFolder", {"info", "folder"}, 2, "folder: Is a directory"},
    {"WorkIsAFifo", {"check", "fifo"}, 2, "fifo: not a regular file"},
    {"WorkIsDevZero", {"export", "/dev/zero"}, 2, "/dev/zero: not a regular file"},
    {"WorkOfAGigabyte", {"info", "huge"}, 1, "Wrong file or file corrupted!"},
    {"WorkEmpty", {"info", "empty"}, 1, "Wrong file or file corrupted!"},
    {"WorkTruncated", {"simulate", "truncated.ldr"}, 1, "Wrong file or file corrupted!"},
    {"JsonIsAFolder", {"import", "folder", "-o", "out.ldr"}, 2, "folder: Is a directory"},
    {"JsonIsAFifo", {"import", "fifo", "-o", "out.ldr"}, 2, "fifo: not a regular file"},
    {"JsonIsDevZero", {"import", "/dev/zero", "-o", "out.ldr"}, 2, "/dev/zero: not a regular file"},
    {"JsonOfAGigabyte", {"import", "huge", "-o", "out.ldr"}, 2, "huge: larger than 67108864 bytes"},
    {"JsonEmpty", {"import", "empty", "-o", "out.ldr"}, 2, "line 1, column 1: syntax error"},
    {"JsonTruncated", {"import", "truncated.json", "-o", "out.ldr"}, 2, "unexpected end of input"},
    {"JsonKeyWithControls", {"import", "key.json", "-o", "out.ldr"}, 1, "bad\\x1b[2J\\xc2\\x9bkey: unknown key"},
    {"ScriptIsAFolder", {"simulate", "ok.ldr", "--script", "folder"}, 2, "cannot read the script folder: Is a directory"},
    {"ScriptIsAFifo", {"simulate", "ok.ldr", "--script", "fifo"}, 2, "cannot read the script fifo: not a regular file"},
    {"ScriptIsDevZero", {"simulate", "ok.ldr", "--script", "/dev/zero"}, 2, "/dev/zero: not a regular file"},
    {"ScriptOfAGigabyte", {"simulate", "ok.ldr", "--script", "huge"}, 2, "huge: larger than 67108864 bytes"},
    {"ScriptWordWithControls", {"simulate", "ok.ldr", "--script", "word.txt"}, 2, "line 2: unknown name '\\x1b[2J'"},
    {"ScriptNegativeClock", {"simulate", "ok.ldr", "--script", "clock.txt"}, 2, "line 1: clock needs YYYY-MM-DD HH:MM"},
    {"ScriptTicksForever", {"simulate", "ok.ldr", "--script", "forever.txt"}, 2, "longer than 100 simulated years"},
    {"ScriptWaitsForever", {"simulate", "ok.ldr", "--script", "wait.txt"}, 2, "longer than 100 simulated years"},
};

} // namespace

TEST_P(HostileInput, RefusedWithItsMessage)
{
    const HostileCase &c = GetParam();
    const RunResult r = px3(c.words);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // No raw ESC byte may reach stderr in any case; control bytes in names must arrive escaped, as
    // the expected messages show.
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a control character reached the terminal";
    // No case may leave an output file behind, even partly written.
    EXPECT_FALSE(fs::exists(path("out.ldr")));
}

// Names each instance after its case, so a timeout or failure names the bad input; gtest accepts
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Cli, HostileInput, ::testing::ValuesIn(hostileCases),
                         [](const auto &info) { return info.param.name; });

TEST_F(Cli, WritersKeepTheModeAndWriteThroughALink)
{
    // private.ldr is owner read/write only and link.ldr points at it; after each writer below, the
    // mode must be unchanged, the link still a link, and private.ldr must hold what was written.
    writeWork("private.ldr", Work());
    fs::permissions(path("private.ldr"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("private.ldr", path("link.ldr"));
    auto w = std::make_unique<Work>();
    w->CommPort = 3;
    std::ofstream(path("w.json")) << exportWorkJson(*w);

    // Order matters: new through the link resets CommPort to its default after the first import
    // set 3, and the last import sets 3 again, so each write shows in the file's content.
    for (const auto &words : std::vector<std::vector<std::string>>{
             {"import", "w.json", "-o", "link.ldr"}, {"new", "-o", "link.ldr"}, {"import", "w.json", "-o", "private.ldr"}}) {
        const RunResult r = px3(words);
        ASSERT_EQ(r.exitCode, 0) << words[0] << ": " << r.err;
        EXPECT_EQ(fs::status(path("private.ldr")).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << words[0];
        EXPECT_TRUE(fs::is_symlink(path("link.ldr"))) << words[0];
        Work back;
        ASSERT_TRUE(decodeWorkFile(readWholeFile(path("private.ldr")).value(), back));
        EXPECT_EQ(back.CommPort, words[0] == "new" ? Work().CommPort : 3) << words[0];
    }
}

// The hand-written example of docs/cli.md imports and passes the check.
TEST_F(Cli, TheDocumentedJsonExamplePassesTheCheck)
{
    // Finds the first json code block after the sentence that introduces it; 8 is the length of
    // the opening fence and its newline, skipped when searching for the closing fence and when
    // cutting.
    const std::string doc = readText(fs::path(PX3_SOURCE_DIR) / "docs" / "cli.md");
    const auto intro = doc.find("so a hand-written file may hold only what it changes");
    ASSERT_NE(intro, std::string::npos);
    const auto start = doc.find("```json\n", intro);
    ASSERT_NE(start, std::string::npos);
    const auto end = doc.find("```", start + 8);
    std::ofstream(path("example.json")) << doc.substr(start + 8, end - start - 8);

    RunResult r = px3({"import", "example.json", "-o", "example.ldr"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = px3({"check", "example.ldr"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

// px3 set: a refusal exits 1 with the window's numbered message and leaves
// the file as it was, several settings apply all or nothing, and a value
// the window could not take at all is a usage error.
TEST_F(Cli, SetAppliesAllOrNothingWithTheWindowsMessages)
{
    // group_read is added so the test can see that set keeps a mode it did not create; original
    // holds the bytes every refusal must leave untouched.
    writeWork("w.ldr", Work());
    fs::permissions(path("w.ldr"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string original = readText(path("w.ldr"));

    // Exit 1 is a value the window would refuse, with its numbered message; exit 2 is a word px3
    // cannot parse or apply at all. Cases mixing an acceptable setting with a refused one show
    // that nothing is stored.
    const struct
    {
        std::vector<std::string> words;
        int exitCode;
        std::string expected;
    } refused[] = {
        // The first setting alone would be stored; the second is refused.
        {{"set", "w.ldr", "counters[0].preset=20", "timers[0].tAMax=50.0", "timers[0].tA=60.0"}, 1,
         "Error 75: Valid range: tA.Min ... tA.Max"},
        {{"--lang", "tr", "set", "w.ldr", "counters[0].maxSet=70000"}, 1, "Hata 71: "},
        {{"set", "w.ldr", "timers[0].unit=2", "timers[0].tA=1:75"}, 1, "Error 9: "},
        {{"set", "w.ldr", "timers[0].tB=5"}, 1, "timers[0].tB cannot be changed here"},
        {{"set", "w.ldr", "counters[0].preset=20", "timers[0].tA=1x"}, 2, "'1x' does not fit the box 000.0"},
        {{"set", "w.ldr", "timers[32].tA=1"}, 2, "index 32 out of range 0..31"},
        {{"set", "w.ldr", "timers[0].frobnicate=1"}, 2, "has no field 'frobnicate'"},
        {{"set", "w.ldr", "timers[0].tA"}, 2, "is not KEY=VALUE"},
        {{"set", "w.ldr", "workVersion=514"}, 2, "workVersion cannot be set"},
        // A weekly time opens only once its ON is enabled; a year past 2099 is not in the list.
        {{"set", "w.ldr", "weeklyAlarms[0][0].onTime=08:00"}, 1, "cannot be changed here"},
        {{"set", "w.ldr", "yearlyAlarms[0][0].onYear=92"}, 2, "takes 0..91, not '92'"},
        // LC turns on only while there is a ladder comment to show.
        {{"set", "w.ldr", "stateMachineAInputsShown[0].ladderCommentShown=1"}, 1, "cannot be changed here"},
        {{"set", "w.ldr"}, 2, "missing argument"},
        {{"get", "w.ldr", "timers[0].nope"}, 2, "has no field 'nope'"},
    };
    for (const auto &c : refused) {
        const RunResult r = px3(c.words);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.words.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.words.back() << "\n" << r.err;
        // Byte equality with original proves the refused set wrote nothing, not even the settings
        // before the refused one.
        EXPECT_EQ(readText(path("w.ldr")), original) << c.words.back();
    }

    // Stored, with the clamping warning; get shows what the box shows.
    RunResult r = px3({"set", "w.ldr", "timers[2].tA=30.0", "timers[2].tAMax=20.0", "counters[1].comment=Pompa çalış"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Warning 80: "), std::string::npos) << r.err;
    EXPECT_EQ(px3({"get", "w.ldr", "timers[2].tA"}).out, "020.0\n");
    EXPECT_EQ(px3({"get", "w.ldr", "counters[1].comment"}).out, "Pompa çalış\n");
    // The rewrite keeps the file's mode bits.
    EXPECT_EQ(fs::status(path("w.ldr")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Work back;
    ASSERT_TRUE(decodeWorkFile(readWholeFile(path("w.ldr")).value(), back));
    EXPECT_EQ(back.timers[2].tA(), 200);
    EXPECT_EQ(back.timers[2].tAMax(), 200);

    // The alarms: enabling ON opens its time, in the order the window takes them.
    r = px3({"set", "w.ldr", "weeklyAlarms[2][1].onEnabled=1", "weeklyAlarms[2][1].onTime=07:45",
             "yearlyAlarms[1][0].onDay=29", "yearlyAlarms[1][0].onMonth=2", "yearlyAlarms[1][0].onYear=16"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // onEnabled comes before onTime in the same call and is applied first, so the weekly time is
    // open when it is set; the time is stored as minutes, 7 * 60 + 45 = 465.
    EXPECT_EQ(px3({"get", "w.ldr", "weeklyAlarms[2][1].onTime"}).out, "07:45\n");
    ASSERT_TRUE(decodeWorkFile(readWholeFile(path("w.ldr")).value(), back));
    EXPECT_EQ(back.weeklyAlarms[2][1].OnEnabled(), 1);
    EXPECT_EQ(back.weeklyAlarms[2][1].OnTime(), 7 * 60 + 45);
    EXPECT_EQ(back.yearlyAlarms[1][0].OnDay(), 29);
    EXPECT_EQ(back.yearlyAlarms[1][0].OnMonth(), 2);
    EXPECT_EQ(back.yearlyAlarms[1][0].OnYear(), 16);

    // A machine's note: a ladder comment entered shows on the diagram, as in the window.
    r = px3({"set", "w.ldr", "stateMachineBOutputsLadderComment[4].ladderComment=Vana aç",
             "stateMachineBOutputsComment[4].comment=Ana vana"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // ladderCommentShown was never set here, yet reads 1 once a ladder comment was entered, unlike
    // the refused case above where no comment existed.
    EXPECT_EQ(px3({"get", "w.ldr", "stateMachineBOutputsShown[4].ladderCommentShown"}).out, "1\n");
    EXPECT_EQ(px3({"get", "w.ldr", "stateMachineBOutputsLadderComment[4].ladderComment"}).out, "Vana aç\n");
    EXPECT_EQ(px3({"get", "w.ldr", "stateMachineBOutputsComment[4].comment"}).out, "Ana vana\n");
}
