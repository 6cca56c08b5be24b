// `px3 check WORK` run as a user runs it: what it prints and its exit status.

#include "model/Work.h"
#include "storage/Document.h"
#include "storage/FakeDialogs.h"

#include "CliRun.h"
#include "Fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace px3;
using namespace checkfixture;
namespace fs = std::filesystem;

namespace {

using CliRun = clirun::Result;

// Each test saves works into the fixture's scratch folder and then runs the px3 command line on
// the saved file, checking its exit code and its stdout and stderr text.
class CheckCommand : public ::testing::Test
{
protected:
    // Saves the work through a Document, the same object used for saving documents, into the test
    // folder. A failed save is only a non-fatal expectation, so the path is still returned and the
    // later run then sees a file that is not there.
    fs::path save(const Work &w, const std::string &name)
    {
        FakeDialogs dialogs;
        Document doc(dialogs);
        doc.work() = w;
        const fs::path path = m_folder.path(name);
        EXPECT_TRUE(doc.saveAs(path));
        return path;
    }

    // Passes the whole argument string as one command line; the result carries exitCode, out and
    // err.
    CliRun run(const std::string &args) const { return m_folder.px3Line(args); }

    clirun::Folder m_folder{"px3-check-cli"};
};

TEST_F(CheckCommand, WiringFaultGivesMessageAndCell)
{
    auto w = newWork();
    seriesLine(w->ladder, 3, {contact(Kind::DIn, 1)}, coil(Kind::DQ, 1));
    // Clears the horizontal link in column 1 that seriesLine set, so the DIn1 contact in column 1
    // has no link on its right; that contact's cell is grid column 1.
    w->ladder.SetLink(1, 3, 0);
    const fs::path path = save(*w, "wiring.ldr");

    CliRun r = run("check " + path.string());
    // Exit status 1 means the check found a fault; stdout holds the message and then the selected
    // cell.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "Missing Link...\ncell: line=3 grid-column=1\n");

    // With --lang before the subcommand, only the message switches to Turkish; the "cell:" line
    // keeps the same wording.
    r = run("--lang tr check " + path.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, messageText(2, Language::Turkish) + "\ncell: line=3 grid-column=1\n");
}

TEST_F(CheckCommand, CoilFaultHasNoCell)
{
    auto w = newWork();
    w->LanguageFlag = 0; // the CLI's language wins over the work's
    // Both lines have no contacts, so seriesLine fills all five columns with Link contacts and the
    // wiring passes; only the doubled type 2 coil of Tmr2 is a fault, and such a fault prints no
    // "cell:" line.
    seriesLine(w->ladder, 1, {}, coil(Kind::Tmr, 2, 2));
    seriesLine(w->ladder, 2, {}, coil(Kind::Tmr, 2, 2));
    const CliRun r = run("check --lang tr " + save(*w, "coils.ldr").string());
    EXPECT_EQ(r.exitCode, 1);
    // The text is the operand, the coil type's Turkish name, and then message 56, with nothing
    // between them.
    EXPECT_EQ(r.out, "Tmr2, Dondur - GATE" + messageText(56, Language::Turkish) + "\n");
}

TEST_F(CheckCommand, PassPrintsTheWarningsList)
{
    auto w = newWork();
    // DQ3 gets a coil of type 2 and no other coil, which the expected output reports as a SET
    // input without a RESET input. A warning still lets the check pass with exit status 0.
    seriesLine(w->ladder, 1, {contact(Kind::DIn, 1)}, coil(Kind::DQ, 3, 2));
    seriesLine(w->ladder, 2, {contact(Kind::DQ, 3)}, coil(Kind::DQ, 4));
    CliRun r = run("check " + save(*w, "pass.ldr").string());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Total 1 Warning(s)...\n\n1. Discrete Output (DQ3) has SET input but no RESET input...\n");

    // Turning the coil into a plain type 0 coil removes the only warning; it is saved under a new
    // name so the first file stays unchanged.
    w->ladder.coil(1).coilType = 0;
    r = run("check " + save(*w, "clean.ldr").string());
    EXPECT_EQ(r.exitCode, 0);
    // The header and its blank line are printed even when the list is empty.
    EXPECT_EQ(r.out, "Total 0 Warning(s)...\n\n");
}

TEST_F(CheckCommand, MissingFileIsUsageError)
{
    // The file is never created, so this is a usage error: exit status 2 and nothing on stdout.
    const CliRun r = run("check " + m_folder.path("none.ldr").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
}

} // namespace

// `px3 xref`: the whole list, one operand, and the usage errors.
TEST_F(CheckCommand, CrossReference)
{
    auto w = newWork();
    seriesLine(w->ladder, 1, {contact(Kind::Aux, 5)}, coil(Kind::DQ, 1));
    seriesLine(w->ladder, 2, {contact(Kind::DIn, 2)}, coil(Kind::DQ, 1));
    // Sub-screen index 0 of screen index 4 is listed as "screen 4.1"; parameter type 1 with number
    // 3 names Tmr3.
    w->runTimeScreens[4][0].setParameterType(1);
    w->runTimeScreens[4][0].setParameterNo(3);
    const fs::path path = save(*w, "xref.ldr");

    // Entries come grouped by operand kind, not by line, and any marks follow the name in
    // brackets. DQ1 is marked because two lines drive it, and Aux5 because it is read but never
    // driven.
    CliRun r = run("xref " + path.string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "DIn2\n"
                     "  line 2, column 1, contact, normally open\n"
                     "DQ1  [coil driven from more than one line]\n"
                     "  line 1, coil, Coil\n"
                     "  line 2, coil, Coil\n"
                     "Aux5  [contact never driven]\n"
                     "  line 1, column 1, contact, normally open\n"
                     "Tmr3\n"
                     "  screen 4.1, Tmr; Timer\n");

    // The operand name is matched without regard to case. In Turkish only the place word changes,
    // to "ekran", while "Tmr; Timer" stays the same.
    r = run("--lang tr xref " + path.string() + " --operand tmr3");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Tmr3\n  ekran 4.1, Tmr; Timer\n");

    // A valid operand that appears nowhere still gives exit status 0 and a "not used" line.
    r = run("xref " + path.string() + " --operand Tmr4");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Tmr4: not used\n");

    // Each of these is a usage error: a number out of range, --operand with no value, no file, and
    // a file that does not exist. Each must exit with 2, leave stdout empty and explain the error
    // on stderr.
    for (const std::string &args : {"xref " + path.string() + " --operand Tmr33", "xref " + path.string() + " --operand",
                                   std::string("xref"), "xref " + m_folder.path("missing.ldr").string()}) {
        r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
}
