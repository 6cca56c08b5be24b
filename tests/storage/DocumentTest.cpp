/*
 * Exercises Document, which owns the current Work, tracks whether it differs from its last saved
 * state, asks through a Dialogs object before discarding it, and saves or opens work files. Each
 * test gets a fresh Document wired to a FakeDialogs that records every message and answers from a
 * queue, plus its own temporary folder. Assertions can therefore inspect both the questions asked
 * and the files left on disk. Saves are checked for backup rotation, unchanged files after a
 * failure, kept modes and symlinks, and removal of stale temporaries. Opens are checked for what
 * they restore and for leaving the work untouched when they fail.
 */
#include "FakeDialogs.h"

#include "storage/Document.h"
#include "storage/WorkFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <sys/stat.h>

using namespace px3;
namespace fs = std::filesystem;

namespace {

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name joins the process id and the test name, so parallel test processes and
        // different tests get separate folders. The remove_all first clears a folder left by an
        // earlier run with the same name.
        m_dir = fs::temp_directory_path() / ("px3-doc-" + std::to_string(::getpid()) + "-"
                                             + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        // A test may leave the folder read-only, so owner permissions are restored first to let
        // remove_all delete its entries. The error_code overloads keep teardown from throwing.
        fs::permissions(m_dir, fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }
    std::vector<Byte> read(const fs::path &p) { return readWholeFile(p).value(); }

    fs::path m_dir;
    FakeDialogs m_dialogs;
    // Declared after m_dialogs because members initialise in declaration order; the Document must
    // receive a dialogs object that already exists.
    Document m_doc{m_dialogs};
};

} // namespace

TEST_F(DocumentTest, ModifiedFollowsTheBytes)
{
    EXPECT_FALSE(m_doc.modified());
    // modified() compares content with the saved state rather than keeping a dirty flag. Setting
    // LanguageFlag back to its starting value 1 therefore makes it false again.
    m_doc.work().LanguageFlag = 0;
    EXPECT_TRUE(m_doc.modified());
    m_doc.work().LanguageFlag = 1;
    EXPECT_FALSE(m_doc.modified()) << "an edit undone by hand leaves the work unmodified";
    m_doc.work().CommSpeed = 2; // a block only version 515 files carry
    EXPECT_TRUE(m_doc.modified());
}

TEST_F(DocumentTest, DiscardQuestionsOnlyWhenModified)
{
    // With nothing changed, confirmNew returns true without showing any dialog.
    EXPECT_TRUE(m_doc.confirmNew());
    EXPECT_TRUE(m_dialogs.shown.empty());

    m_doc.work().LanguageFlag = 0;
    // The answer queue is empty, so FakeDialogs returns 0 and confirmNew refuses. The question
    // offers Yes and No with default button 1.
    EXPECT_FALSE(m_doc.confirmNew());
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, messageText(52, Language::English));
    EXPECT_EQ(m_dialogs.shown[0].buttons, BtnYes | BtnNo);
    EXPECT_EQ(m_dialogs.shown[0].defaultButton, 1);

    // Queueing answer 1 lets ConfirmExit proceed; it shows a different message number than
    // confirmNew.
    m_dialogs.answers = {1};
    EXPECT_TRUE(m_doc.ConfirmExit());
    EXPECT_EQ(m_dialogs.last(), messageText(20, Language::English));

    // newWork replaces the edited work and takes the new one as the saved state, so modified() is
    // false despite the earlier edit.
    m_doc.newWork();
    EXPECT_EQ(m_doc.work().LanguageFlag, 1) << "a new work is Turkish";
    EXPECT_FALSE(m_doc.modified());
}

TEST_F(DocumentTest, ReadWorkIsUnsavedUntilSavedUnderAName)
{
    m_doc.adoptReadWork(std::make_unique<Work>()); // even a new work's content counts as unsaved
    // After adoptReadWork the document has no file name and counts as modified, even though its
    // content equals a new work. confirmOpen then asks with its own message and is refused by the
    // empty queue.
    EXPECT_TRUE(m_doc.readFromDevice());
    EXPECT_TRUE(m_doc.modified());
    EXPECT_TRUE(m_doc.fileName().empty());
    EXPECT_FALSE(m_doc.confirmOpen());
    EXPECT_EQ(m_dialogs.last(), messageText(53, Language::English));

    // Writing a Ver 2.2 copy leaves readFromDevice set; only saveAs in the current format clears
    // it together with the modified state.
    ASSERT_TRUE(m_doc.saveAsVer22(m_dir / "old.ldr").has_value());
    EXPECT_TRUE(m_doc.readFromDevice()) << "a Ver 2.2 copy does not name the work";
    ASSERT_TRUE(m_doc.saveAs(m_dir / "found.ldr").has_value());
    EXPECT_FALSE(m_doc.readFromDevice());
    EXPECT_FALSE(m_doc.modified());

    // newWork also clears the readFromDevice state that a fresh adoption sets.
    m_doc.adoptReadWork(std::make_unique<Work>());
    m_doc.newWork();
    EXPECT_FALSE(m_doc.readFromDevice());
}

TEST_F(DocumentTest, SaveKeepsOneBackupGeneration)
{
    const fs::path file = m_dir / "pump.ldr";
    // Each SetCoil changes the bytes, so every save writes distinct content and the backup can be
    // told apart from the current file.
    m_doc.work().ladder.SetCoil(1, Kind::DQ, 1);
    ASSERT_TRUE(m_doc.saveAs(file));
    EXPECT_FALSE(fs::exists(m_dir / "pump_backup_.ldr")) << "Save As makes no backup";
    EXPECT_EQ(m_doc.caption(), std::string(ProductName) + " - pump.ldr");
    const auto first = read(file);

    m_doc.work().ladder.SetCoil(2, Kind::DQ, 2);
    EXPECT_TRUE(m_doc.modified());
    // save() over an existing file first moves its previous content to pump_backup_.ldr, so the
    // backup equals the content written by saveAs.
    ASSERT_TRUE(m_doc.save());
    EXPECT_FALSE(m_doc.modified());
    EXPECT_EQ(read(m_dir / "pump_backup_.ldr"), first);
    const auto second = read(file);

    // A second save replaces the backup with the second content, so the first content is gone.
    ASSERT_TRUE(m_doc.save());
    EXPECT_EQ(read(m_dir / "pump_backup_.ldr"), second) << "one generation deep";
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2)
        << "no temporary files are left behind";
}

TEST_F(DocumentTest, FailedSaveLeavesFilesAsTheyWere)
{
    const fs::path file = m_dir / "a.ldr";
    ASSERT_TRUE(m_doc.saveAs(file));
    // The second save creates a_backup_.ldr, letting the test check that a failed save leaves the
    // backup unchanged too.
    ASSERT_TRUE(m_doc.save());
    const auto content = read(file);
    const auto backup = read(m_dir / "a_backup_.ldr");

    m_doc.work().LanguageFlag = 0;
    // Root bypasses directory permissions, so the read-only-folder case runs only for other users.
    if (::geteuid() != 0) {
        // With read and execute but no write on the folder, the save cannot create its files.
        // Write permission comes back before the assertion so the saveAs below fails only because
        // of the missing subfolder.
        fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
        const auto r = m_doc.save();
        fs::permissions(m_dir, fs::perms::owner_all);
        ASSERT_FALSE(r);
        EXPECT_FALSE(r.error().detail.empty());
    }
    // A folder that does not exist cannot be written either way.
    const auto r = m_doc.saveAs(m_dir / "missing" / "b.ldr");
    ASSERT_FALSE(r);
    EXPECT_TRUE(m_doc.modified()) << "the saved state is not retaken";
    // fileName keeps the absolute path of the last successful save, not the path of the failed
    // Save As.
    EXPECT_EQ(m_doc.fileName(), fs::absolute(file));
    EXPECT_EQ(read(file), content);
    EXPECT_EQ(read(m_dir / "a_backup_.ldr"), backup);
}

TEST_F(DocumentTest, SaveKeepsTheFileModeAndWritesThroughALink)
{
    const fs::path file = m_dir / "private.ldr";
    const fs::path link = m_dir / "link.ldr";
    ASSERT_TRUE(m_doc.saveAs(file));
    // The file's mode is narrowed to 0600 and a relative symlink to it is added. Every save below
    // must keep that mode and write to the target rather than replace the link.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("private.ldr", link);

    // Save, Save As and a save through the link: the mode stays 0600, the
    // link stays a link and the file it names gets the work.
    const struct
    {
        const char *name;
        std::function<std::expected<void, SaveFailure>(Document &)> save;
    } saves[] = {
        {"save", [](Document &d) { return d.save(); }},
        {"save as", [&](Document &d) { return d.saveAs(file); }},
        {"save as the link", [&](Document &d) { return d.saveAs(link); }},
        {"save as Ver 2.2 through the link", [&](Document &d) { return d.saveAsVer22(link); }},
    };
    // round counts the saves from 1. Each save stores a distinct CommPort, so decoding the target
    // proves that this save's content reached it.
    for (int round = 0; const auto &s : saves) {
        m_doc.work().CommPort = ++round;
        ASSERT_TRUE(s.save(m_doc)) << s.name;
        // perms::all is 0777, so the mask compares only the read, write and execute bits.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << s.name;
        EXPECT_TRUE(fs::is_symlink(link)) << s.name;
        EXPECT_EQ(fs::read_symlink(link), "private.ldr") << s.name;
        Work back;
        ASSERT_TRUE(decodeWorkFile(read(file), back)) << s.name;
        EXPECT_EQ(back.CommPort, round) << s.name;
    }

    // A new file takes the process's mask, not the temporary file's 0600.
    const auto mask = ::umask(022);
    ASSERT_TRUE(m_doc.saveAs(m_dir / "new.ldr"));
    ::umask(mask);
    EXPECT_EQ(fs::status(m_dir / "new.ldr").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(DocumentTest, SaveRemovesItsOwnStaleTemporaries)
{
    const fs::path file = m_dir / "w.ldr";
    ASSERT_TRUE(m_doc.saveAs(file));
    // What saves killed before their rename left behind, and a stranger's file.
    for (const char *name : {".w.ldr.Ab3dE9", ".w.ldr.x1Y2z3.bak", ".other.ldr.Ab3dE9", ".w.ldr.keep-me"})
        std::ofstream(m_dir / name) << "partial";
    ASSERT_TRUE(m_doc.save());
    EXPECT_FALSE(fs::exists(m_dir / ".w.ldr.Ab3dE9"));
    EXPECT_FALSE(fs::exists(m_dir / ".w.ldr.x1Y2z3.bak"));
    EXPECT_TRUE(fs::exists(m_dir / ".other.ldr.Ab3dE9")) << "another file's temporaries are its own business";
    EXPECT_TRUE(fs::exists(m_dir / ".w.ldr.keep-me"));
}

TEST_F(DocumentTest, OpenRestoresTheWorkAndItsLanguage)
{
    const fs::path file = m_dir / "w.ldr";
    // LanguageFlag 0 should reopen as Language::English; the CommPort and comment put content
    // beyond a new work's defaults into the saved image.
    m_doc.work().LanguageFlag = 0;
    m_doc.work().CommPort = 3;
    m_doc.work().ladder.comment(9).setText("motor");
    ASSERT_TRUE(m_doc.saveAs(file));
    const auto saved = savedStateImage(m_doc.work());

    // newWork runs first so the comparison below can pass only by restoring from the file.
    m_doc.newWork();
    EXPECT_EQ(m_doc.OpenLadderFile(file), OpenOutcome::Loaded);
    // A successful open of a current-version file shows no message.
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(savedStateImage(m_doc.work()), saved);
    EXPECT_EQ(m_doc.language(), Language::English);
    EXPECT_FALSE(m_doc.modified());
    EXPECT_EQ(m_doc.fileName(), fs::absolute(file));
}

TEST_F(DocumentTest, OpenFailuresLeaveTheWorkAlone)
{
    // A distinct, modified work lets the final checks show that no failed open replaced it or took
    // it as saved.
    m_doc.work().ladder.SetCoil(1, Kind::Aux, 4);
    const auto before = savedStateImage(m_doc.work());

    const fs::path missing = m_dir / "none.ldr";
    EXPECT_EQ(m_doc.OpenLadderFile(missing), OpenOutcome::Unreadable);
    EXPECT_EQ(m_dialogs.last(), "\"" + missing.string() + "\"" + messageText(196, Language::English));

    const fs::path readOnly = m_dir / "ro.ldr";
    {
        Work w;
        // The content is valid version-515 data, yet Failed is expected once the file is
        // read-only. Opening needs more than read access.
        const auto bytes = encodeWorkFile(w, 515, randomSeed());
        std::ofstream(readOnly, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
    }
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(m_doc.OpenLadderFile(readOnly), OpenOutcome::Failed);
    EXPECT_EQ(m_dialogs.last(), "\"" + readOnly.string() + "\"" + messageText(197, Language::English));

    const fs::path garbage = m_dir / "g.ldr";
    // 116 bytes of 'x' are readable but do not decode; the message is message 47 with no path.
    std::ofstream(garbage) << std::string(116, 'x');
    EXPECT_EQ(m_doc.OpenLadderFile(garbage), OpenOutcome::Failed);
    EXPECT_EQ(m_dialogs.last(), messageText(47, Language::English));

    // A folder is no work: the usual message, not an exception.
    EXPECT_EQ(m_doc.OpenLadderFile(m_dir), OpenOutcome::Unreadable);
    // The message is the path followed by an error description, not a numbered message text.
    EXPECT_EQ(m_dialogs.last(), m_dir.string() + ": Is a directory");

    EXPECT_EQ(savedStateImage(m_doc.work()), before);
    EXPECT_TRUE(m_doc.modified()) << "a failed open does not count the work as saved";
    EXPECT_TRUE(m_doc.fileName().empty());
}

TEST_F(DocumentTest, RefusedVersionCountsAsSaved)
{
    Work future;
    // The KeyStream starts from the same seed that encoded the file. XORing each byte of 516,
    // lowest byte first, with its successive outputs writes the new version in encoded form.
    auto bytes = encodeWorkFile(future, 515, Seed{});
    KeyStream ks(Seed{});
    const std::int32_t version = 516;
    for (int i = 0; i < 4; ++i)
        bytes[20 + i] = static_cast<Byte>((version >> (8 * i)) & 0xFF) ^ ks.next();
    // The checksum is recomputed after the edit so the file passes its integrity check and is
    // refused only for its version.
    writeI32(bytes.data() + 16, workFileChecksum(bytes));
    const fs::path file = m_dir / "future.ldr";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));

    m_doc.work().ladder.SetCoil(1, Kind::Aux, 4);
    const auto before = savedStateImage(m_doc.work());
    EXPECT_EQ(m_doc.OpenLadderFile(file), OpenOutcome::Refused);
    EXPECT_EQ(m_dialogs.last(), "The version of the file that you want to load is V2.4. This editor does not "
                                "support this version.");
    EXPECT_EQ(savedStateImage(m_doc.work()), before);
    // Unlike the failures above, a refused version leaves the work unchanged but counts it as
    // saved.
    EXPECT_FALSE(m_doc.modified());
}

TEST_F(DocumentTest, Ver22SaveAndReopen)
{
    const fs::path file = m_dir / "old.ldr";
    const fs::path current = m_dir / "current.ldr";
    // Saving as current.ldr first gives the document a name, which the Ver 2.2 save must not
    // replace.
    ASSERT_TRUE(m_doc.saveAs(current));
    // CommSpeed and TimeZoneIndex get non-default values so reopening shows what the 2.2 format
    // keeps.
    m_doc.work().CommSpeed = 2;
    m_doc.work().TimeZoneIndex = 2;
    m_doc.work().ladder.SetCoil(1, Kind::DQ, 1);
    ASSERT_TRUE(m_doc.saveAsVer22(file));
    EXPECT_EQ(fs::file_size(file), Ver22FileSize);
    EXPECT_EQ(m_doc.fileName(), fs::absolute(current)) << "Save As Ver. 2.2 keeps the current file name";
    EXPECT_FALSE(m_doc.modified());

    // Reopening shows message 254 and loads version 514. CommSpeed comes back as 1 and
    // TimeZoneIndex as a new work's default, while the coil survives.
    EXPECT_EQ(m_doc.OpenLadderFile(file), OpenOutcome::Loaded);
    EXPECT_EQ(m_dialogs.last(), messageText(254, Language::English));
    EXPECT_EQ(m_doc.work().WorkVersion, 514);
    EXPECT_EQ(m_doc.work().CommSpeed, 1);
    EXPECT_EQ(m_doc.work().TimeZoneIndex, Work().TimeZoneIndex);
    EXPECT_EQ(m_doc.work().ladder.coil(1), (CoilCell{Kind::DQ, 1, 0}));
}

// backupName inserts _backup_ before the extension and keeps the directory; a name without an
// extension gets .ldr.
TEST(BackupName, Forms)
{
    EXPECT_EQ(backupName("pump.ldr"), fs::path("pump_backup_.ldr"));
    EXPECT_EQ(backupName("/x/y/a.ldr"), fs::path("/x/y/a_backup_.ldr"));
    EXPECT_EQ(backupName("ab"), fs::path("ab_backup_.ldr"));
}
