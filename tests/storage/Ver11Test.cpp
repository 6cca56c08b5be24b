/*
 * Tests the import of Ver 1.1 ladder files into a work, the check that lists what a Ver 2.2 save
 * cannot hold, and a JSON round trip of a converted work. Ver11File places fields at fixed offsets
 * of a plain data area, and bytes() adds the magic, the seed and the checksum around it,
 * scrambling the data with the key stream. The imports run through importVer11 directly and
 * through Document::OpenLadderFile, which reports its outcome through FakeDialogs. Files for the
 * document test are written under the system temp directory and removed at the end.
 */
#include "FakeDialogs.h"

#include "storage/Document.h"
#include "storage/Ver11.h"
#include "storage/WorkJson.h"
#include "storage/WorkFile.h"

#include <gtest/gtest.h>

#include <limits>

#include <fstream>

using namespace px3;
namespace fs = std::filesystem;

namespace {

// Builds a Ver 1.1 file: fields are written into the plain data area, which is
// then scrambled and summed like the real thing.
class Ver11File
{
public:
    Ver11File()
    {
        // Offset 0 holds the word the foreign-file test overwrites with 12 to get the file
        // refused, so 11 here is what the import accepts.
        writeI32(m_data.data(), 11);
        writeI32(m_data.data() + 4, 1);
        // Every SET menu entry starts unused.
        for (int i = 0; i < 32; ++i)
            writeI32(m_data.data() + 22172 + i * 88 + 4, -1);
    }
    void i32(std::size_t off, std::int32_t v) { writeI32(m_data.data() + off, v); }
    void text(std::size_t off, std::size_t cap, std::string_view s) { writeText(m_data.data() + off, cap, s); }
    // Writes one SET menu entry into its 88-byte slot: the level word at +0, the code word at +4
    // and a text of at most 16 bytes at +8.
    void entry(int i, std::int32_t level, std::int32_t code, std::string_view textA)
    {
        const std::size_t base = 22172 + static_cast<std::size_t>(i) * 88;
        i32(base, level);
        i32(base + 4, code);
        text(base + 8, 16, textA);
    }
    // The fixed default seed makes bytes() repeatable, so two calls on the same fields give
    // identical files.
    std::vector<Byte> bytes(const Seed &seed = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}) const
    {
        // The magic word goes at 0, the ten seed bytes at 4 and the checksum word at 16, and the
        // data area starts at 20; bytes past the data area stay zero until scrambling.
        std::vector<Byte> f(Ver11FileSize, 0);
        writeI32(f.data(), static_cast<std::int32_t>(WorkFileMagic));
        std::copy(seed.begin(), seed.end(), f.begin() + 4);
        std::copy(m_data.begin(), m_data.end(), f.begin() + 20);
        // Everything from offset 20 is scrambled, the zero tail included, and the checksum is
        // computed afterwards, so it covers the bytes as stored.
        KeyStream(seed).apply(std::span(f).subspan(20));
        writeI32(f.data() + 16, workFileChecksum(f));
        return f;
    }

private:
    // Every offset the tests write falls inside these 25740 bytes; the highest, the 16-byte prompt
    // at 25703, ends at 25719.
    std::array<Byte, 25740> m_data{};
};

} // namespace

TEST(Ver11, ImportCopiesDiagramAndTables)
{
    Ver11File f;
    f.i32(8, 0); // English
    // Offsets 12 and 16 come back as CommPort and DiagramMode below.
    f.i32(12, 2);
    f.i32(16, 1);
    // Contact of column 2, line 120, and the link and coil of line 120.
    const std::size_t cell = (1 * 120 + 119);
    // cell is 1 * 120 + 119 = 239, the zero-based column times 120 plus the zero-based line, so
    // this contact's three words start at 20 + 239 * 12 = 2888.
    f.i32(20 + cell * 12, Kind::DIn);
    f.i32(20 + cell * 12 + 4, 12);
    f.i32(20 + cell * 12 + 8, NormallyClosed);
    // The link table uses the same cell index with 4-byte entries from 7220, while coils from 9620
    // (12 bytes) and comments from 11060 (39 bytes) are indexed by line only.
    f.i32(7220 + cell * 4, 7);
    f.i32(9620 + 119 * 12, Kind::DQ);
    f.i32(9620 + 119 * 12 + 4, 8);
    f.text(11060 + 119 * 39, 38, "last line");
    // Timer 16 and counter 3.
    f.i32(15740 + 15 * 88, 9);
    f.i32(15740 + 15 * 88 + 4, 2);
    f.i32(15740 + 15 * 88 + 8, 125);
    f.i32(15740 + 15 * 88 + 16, 1);
    f.text(15740 + 15 * 88 + 20, 20, "heater");
    f.text(15740 + 15 * 88 + 41, 45, "warms the tank");
    // Counter records are 80 bytes from 17148 (index 2 is counter 3), and auxiliary records 72
    // bytes from 19868 with their ladder comment at +4.
    f.i32(17148 + 2 * 80, 1);
    f.i32(17148 + 2 * 80 + 4, 500);
    f.text(19868 + 31 * 72 + 4, 20, "aux 32");

    Work w;
    ASSERT_TRUE(importVer11(f.bytes(), w));
    EXPECT_EQ(w.LanguageFlag, 0);
    EXPECT_EQ(w.CommPort, 2);
    EXPECT_EQ(w.DiagramMode, 1);
    EXPECT_EQ(w.ladder.contact(2, 120), (ContactCell{Kind::DIn, 12, NormallyClosed}));
    EXPECT_EQ(w.ladder.link(2, 120), 7);
    EXPECT_EQ(w.ladder.coil(120), (CoilCell{Kind::DQ, 8, 0}));
    EXPECT_EQ(w.ladder.comment(120).text(), "last line");
    EXPECT_TRUE(w.ladder.lineEmpty(121));

    const auto &t = w.timers[15];
    EXPECT_EQ(t.Function(), 9);
    EXPECT_EQ(t.Unit(), 2);
    EXPECT_EQ(t.tA(), 125);
    EXPECT_EQ(t.LadderCommentShown(), 1);
    EXPECT_EQ(t.LadderComment(), "heater");
    EXPECT_EQ(t.Comment(), "warms the tank");
    EXPECT_EQ(t.tAMax(), Work().timers[15].tAMax()) << "limits keep their new-work values";
    EXPECT_EQ(w.counters[2].Type(), 1);
    EXPECT_EQ(w.counters[2].Preset(), 500);
    EXPECT_EQ(w.auxiliaries[31].LadderComment(), "aux 32");
}

TEST(Ver11, SetMenuBecomesMenuDesignerLines)
{
    Ver11File f;
    // As the expectations below show, code 3 becomes type 1 number 2, code 30 type 0 number 16,
    // and code 47 type 2 number 16 on the second level's lines.
    f.entry(0, 0, 3, "tB two");
    f.entry(1, 1, 47, "cnt sixteen");
    f.entry(2, 0, -1, "unused");
    // A negative level lands on level 1, right after "tB two", and code 48 comes back as type 0
    // number 1.
    f.entry(3, -5, 48, "odd code");
    f.entry(4, 2, 4, "level three");
    f.entry(5, 0, 30, "tA sixteen");
    // This entry appears on no level's lines: level 1 ends after three lines, level 2 after one,
    // and level 3 is empty.
    f.entry(6, std::numeric_limits<std::int32_t>::max(), 5, "no level"); // no overflow (UBSan)
    // Two password texts of up to 4 bytes and a 16-byte prompt; the passwords come back
    // zero-padded to four digits in menuPasswords[0] and [1], and the prompt as the first one's
    // Line1.
    f.text(25693, 4, "12");
    f.text(25698, 4, "7");
    f.text(25703, 16, "Sifre girin");

    Work w;
    ASSERT_TRUE(importVer11(f.bytes(), w));
    const auto &l1 = w.menuLines[0];
    struct Expect
    {
        const MenuLineRecord &line;
        std::int32_t type, number;
        const char *text;
    };
    // Converted lines are packed per level in file order, so the unused entry leaves no gap and
    // "odd code" follows "tB two" directly.
    const Expect expected[] = {
        {l1[0], 1, 2, "tB two"},
        {l1[1], 0, 1, "odd code"},
        {l1[2], 0, 16, "tA sixteen"},
        {w.menuLines[1][0], 2, 16, "cnt sixteen"},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(e.line.EndMark(), 0) << e.text;
        EXPECT_EQ(e.line.ParameterType(), e.type) << e.text;
        EXPECT_EQ(e.line.ParameterNo(), e.number) << e.text;
        EXPECT_EQ(e.line.Line1(), e.text);
    }
    // An end mark of 1 follows the last converted line of each level.
    EXPECT_EQ(l1[3].EndMark(), 1) << "nothing more on level 1";
    EXPECT_EQ(w.menuLines[1][1].EndMark(), 1);
    EXPECT_EQ(w.menuLines[2][0].EndMark(), 1) << "level 3 entries are not converted";

    EXPECT_EQ(w.menuPasswords[0].Password(), "0012");
    EXPECT_EQ(w.menuPasswords[0].PasswordActive(), 0);
    EXPECT_EQ(w.menuPasswords[0].Line1(), "Sifre girin");
    EXPECT_EQ(w.menuPasswords[1].Password(), "0007");
    EXPECT_EQ(w.menuPasswords[1].PasswordActive(), 1);
}

TEST(Ver11, DocumentOpensAndReportsImport)
{
    // The process id keeps the directories of test runs running at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("px3-v11-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const char *name, const std::vector<Byte> &b) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
        return dir / name;
    };
    Ver11File f;
    f.i32(8, 0);
    const auto good = write("old.ldr", f.bytes());
    // bytes() gives the same file again, so flipping one bit at 1000 leaves a file whose checksum
    // no longer matches.
    auto damagedBytes = f.bytes();
    damagedBytes[1000] ^= 1;
    const auto damaged = write("bad.ldr", damagedBytes);
    Ver11File wrongVersion;
    wrongVersion.i32(0, 12);
    const auto foreign = write("foreign.ldr", wrongVersion.bytes());

    FakeDialogs dialogs;
    Document doc(dialogs);
    // The coil set before each open makes the work non-empty, so the checks that follow show the
    // open replaced it.
    doc.work().ladder.SetCoil(5, Kind::DQ, 1);
    EXPECT_EQ(doc.OpenLadderFile(good), OpenOutcome::Imported);
    // A successful import is reported as message 67, shown as information rather than as an error.
    EXPECT_EQ(dialogs.last(), messageText(67, Language::English));
    EXPECT_EQ(dialogs.shown.back().kind, MsgInformation);
    EXPECT_TRUE(doc.fileName().empty()) << "the next Save asks for a name";
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(doc.work().LanguageFlag, 0);

    for (const auto &path : {damaged, foreign}) {
        doc.work().ladder.SetCoil(5, Kind::DQ, 1);
        EXPECT_EQ(doc.OpenLadderFile(path), OpenOutcome::ImportFailed);
        // A refused file, damaged or of another version, is reported as message 66.
        EXPECT_EQ(dialogs.last(), messageText(66, Language::English));
        EXPECT_EQ(savedStateImage(doc.work()), savedStateImage(Work())) << "left with a new, empty work";
        EXPECT_FALSE(doc.modified());
    }
    fs::remove_all(dir);
}

// CheckVer2_3 returns an empty string when nothing is missing; otherwise it lists the ladder
// operands first, then the Menu Designer and Runtime Screen features, joined with "and" or "ve" by
// language.
TEST(Ver22, CheckListsWhatVersion514Lacks)
{
    Work w;
    EXPECT_EQ(CheckVer2_3(w, Language::English), "");

    w.ladder.SetContact(1, 1, Kind::Sys, 1); // PowerONRst exists in 514
    EXPECT_EQ(CheckVer2_3(w, Language::English), "");
    // A Sys contact of number 1 passes while number 7 is reported as ErrRTC, so the check looks at
    // the operand number and not only the kind.
    w.ladder.SetContact(1, 2, Kind::Sys, 7);
    EXPECT_EQ(CheckVer2_3(w, Language::English), "ErrRTC");

    Work example;
    example.ladder.SetContact(3, 200, Kind::Pswd, 1);
    example.ladder.SetContact(5, 256, Kind::RTCYA, 8);
    example.menuLines[2][31].setParameterType(9); // behind the end mark still counts
    EXPECT_EQ(CheckVer2_3(example, Language::English), "Pswd, RTCYA, and PTC Offset in Menu Designer");

    example.menuLines[0][0].setParameterType(11);
    // Setting runTimeScreens[32][3] shows the check reaches outer index 32 as well as index 0.
    example.runTimeScreens[32][3].setParameterType(20);
    example.runTimeScreens[0][0].setParameterType(19);
    EXPECT_EQ(CheckVer2_3(example, Language::Turkish),
              "Pswd, RTCYA, ve PTC Offset, Özel Şifre Menü Tasarımında, ve Saat; SA:DA:SN, Tarih; GG/AA/YYYY "
              "Güncel Ekranlarda");

    Work screensOnly;
    screensOnly.runTimeScreens[4][1].setParameterType(19);
    EXPECT_EQ(CheckVer2_3(screensOnly, Language::English), "Time; HR:MM:SC in Runtime Screens");
}

TEST(Ver22, SaveAsVer22RefusesWithTheList)
{
    FakeDialogs dialogs;
    Document doc(dialogs);
    doc.work().ladder.SetContact(1, 1, Kind::Pswd, 1);
    doc.work().ladder.SetContact(2, 1, Kind::RTCYA, 1);
    doc.work().menuLines[0][0].setParameterType(9);
    // The target is removed first, so exists() afterwards shows the refused save wrote nothing.
    const fs::path target = fs::temp_directory_path() / "px3-never-written.ldr";
    fs::remove(target);
    const auto r = doc.saveAsVer22(target);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().error, SaveError::RefusedForVer22);
    EXPECT_FALSE(fs::exists(target));
    // The error text is the refusal sentence with the list from CheckVer2_3 appended and closed
    // with a period.
    EXPECT_EQ(dialogs.last(), "Can not save as Ver 2.2. The following Contact(s)/Coil(s) or feature(s) used in "
                              "Ladder Diagram are not defined in Ver 2.2: Pswd, RTCYA, and PTC Offset in Menu "
                              "Designer.");
    EXPECT_EQ(dialogs.shown.back().kind, MsgError);
}

TEST(Ver11, ConvertedWorkComesBackByteForByteThroughJson)
{
    Ver11File f;
    f.entry(0, 0, 3, "tB two");
    f.entry(1, 1, 47, "cnt");
    f.text(25703, 16, "Sifre");
    Work converted;
    ASSERT_TRUE(importVer11(f.bytes(), converted));

    // One fixed seed for both encodes makes the scrambled files comparable byte for byte;
    // different seeds give different files even for equal works.
    const Seed seed{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    auto back = std::make_unique<Work>();
    const auto imported = importWorkJson(exportWorkJson(converted), *back);
    ASSERT_TRUE(imported) << imported.error();
    EXPECT_TRUE(encodeWorkFile(*back, CurrentWorkVersion, seed) == encodeWorkFile(converted, CurrentWorkVersion, seed));
}
