// px3 simulate as a user runs it: the built tool on a work file and a script.

#include "../CliRun.h"
#include "Fixture.h"

#include "storage/Document.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../storage/FakeDialogs.h"

using namespace px3;
using namespace simtest;
namespace fs = std::filesystem;

namespace {

using clirun::readText;
using clirun::Result;

// Each test gets its own folder; save writes a work through Document with fake dialogs, and run
// invokes px3 in that folder with optional standard input.
class SimulateCli : public ::testing::Test
{
protected:
    fs::path path(const std::string &name) const { return m_folder.path(name); }

    void save(const Work &w, const std::string &name)
    {
        FakeDialogs dialogs;
        Document doc(dialogs);
        doc.work() = w;
        ASSERT_TRUE(doc.saveAs(path(name)));
    }

    void write(const std::string &name, const std::string &text) { m_folder.write(name, text); }

    Result run(const std::string &arguments, const std::string &stdinText = {})
    {
        return m_folder.px3Line(arguments, stdinText);
    }

    clirun::Folder m_folder{"px3-simulate"};
};

// This is the same ladder as the script tests, without a welcome text.
std::unique_ptr<Work> lampWork()
{
    auto w = newWork();
    w->timer(1).setTA(15);
    rung(*w, 1, "DIn1", "Tmr1:start");
    rung(*w, 2, "Tmr1", "DQ1");
    return w;
}

TEST_F(SimulateCli, RunsTheScriptAndReportsExpectations)
{
    save(*lampWork(), "lamp.ldr");
    write("good.txt", "set DIn1 1\nwait 1.5s\nexpect DQ1 1\nprint DQ1 Tmr1.value\n");
    Result r = run("simulate lamp.ldr --script good.txt");
    // Exit code 0 means every expect passed; a failed expect gives 1, with its report still on
    // stdout.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "t=1.5 DQ1=1 Tmr1.value=0\n");

    write("bad.txt", "set DIn1 1\nwait 1.4s\nexpect DQ1 1\nprint DQ1\n");
    r = run("simulate lamp.ldr --script bad.txt");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "line 3: expected DQ1=1, got 0\nt=1.4 DQ1=0\n");

    // "-" reads the script from standard input, and the error names it as "-".
    r = run("simulate lamp.ldr --script -", "set DIn1 1\njump\nprint DQ1\n");
    // Script mistakes and unreadable scripts give exit code 2.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "px3: -: line 2: unknown command 'jump'\n");
    EXPECT_EQ(r.out, "");

    r = run("simulate lamp.ldr --script missing.txt");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot read the script missing.txt"), std::string::npos);

    // Without a script, px3 prints every timing probe once at t=0.0.
    r = run("simulate lamp.ldr");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "t=0.0 DIn1=0 DQ1=0 Tmr1=0 Tmr1.value=15 LCD.screen=0 LCD.backlight=1\n");
}

TEST_F(SimulateCli, RefusesAWorkThatFailsTheSyntaxCheck)
{
    auto w = lampWork();
    w->ladder.link(5, 2) = 0; // the last contact of line 2 leads nowhere
    save(*w, "broken.ldr");
    write("s.txt", "print DQ1\n");
    // A work that fails the syntax check exits with 1, prints nothing to stdout and writes no VCD
    // file.
    const Result r = run("simulate broken.ldr --script s.txt --vcd out.vcd");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Missing Link"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cell: line=2 grid-column=9\n"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("out.vcd")));
}

TEST_F(SimulateCli, WritesATimingDiagram)
{
    save(*lampWork(), "lamp.ldr");
    write("s.txt", "set DIn1 1\nwait 2s\n");
    const Result r = run("simulate lamp.ldr --script s.txt --vcd out.vcd");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string vcd = readText(path("out.vcd"));
    EXPECT_TRUE(vcd.starts_with("$version px3 simulate $end\n$timescale 1us $end\n$scope module lamp $end\n")) << vcd;
    EXPECT_NE(vcd.find("\n#1500000\n1\"\n1#\n"), std::string::npos) << vcd;

    // A VCD path that cannot be created is treated like the other input errors and gives exit code
    // 2.
    const Result bad = run("simulate lamp.ldr --script s.txt --vcd no/such/dir/out.vcd");
    EXPECT_EQ(bad.exitCode, 2);
}

// The LCD's time while the clock is held is the script's own clock, going
// on from where the running clock left it, whatever stretch was jumped.
TEST_F(SimulateCli, AHeldClockGoesOnFromWhereTheRunningOneStood)
{
    auto w = newWork();
    SubScreenRecord &sub = w->runTimeScreens[1][0];
    sub.setLine1("");
    sub.setLine2("");
    sub.setParameterType(19); // the time
    sub.setRow(1);
    sub.setColumn(1);
    sub.setDuration(0); // shown without moving on
    // The welcome screen's duration of 1 lets the contact-less rung on Scr1 take over the display.
    w->runTimeScreens[0][0].setDuration(1);
    rung(*w, 1, "-", "Scr1");
    save(*w, "clock.ldr");
    // Running for 150 s from 10:00 shows 10:02:30; after the hold, the script's own 5 s wait moves
    // the display on to 10:02:35.
    write("s.txt",
          "clock 2024-01-01 10:00\nclock run\nwait 150s\nprint LCD.row1\nclock hold\nwait 5s\nprint LCD.row1\n");
    const Result r = run("simulate clock.ldr --script s.txt");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "t=150.0 LCD.row1=\"10:02:30        \"\nt=155.0 LCD.row1=\"10:02:35        \"\n");
}

} // namespace
