// Download, erase, identify, reset and verify against the virtual controller
// over the in-memory port.

#include "DeviceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace px3;

namespace {

using Fault = VirtualControllerPort::Fault;

// Counts the commands the controller received with the given code. A negative p1, the default,
// matches any first parameter, so countCommands(c, CmdService) counts every service command.
int countCommands(const VirtualController &c, Byte code, int p1 = -1)
{
    return static_cast<int>(std::ranges::count_if(
        c.commands(), [&](const PacketFields &f) { return f.code == code && (p1 < 0 || f.p1 == p1); }));
}

// These are the packets that change controller memory: single program or parameter word writes,
// the block-write service and the calibration-erase service. The verify test checks that none of
// them appear among its commands.
bool writesMemory(const PacketFields &f)
{
    return f.code == CmdWriteProgramWord || f.code == CmdWriteParameterWord
           || (f.code == CmdService && (f.p1 == SvcBlockWrite || (f.p1 == SvcCalibration && f.p2 == CalibrationErase)));
}

// Fills the controller's program memory with a recognisable old program.
void loadOldProgram(VirtualController &c)
{
    // Word i holds i * 7, so word 5 reads 35 and word 100 reads 700. Later tests check those words
    // to show that nothing was overwritten.
    for (int i = 0; i < ProgramWords; ++i)
        c.programMemory()[i] = static_cast<std::uint16_t>(i * 7);
}

} // namespace

// The parameter is the work's CommSpeed setting. Setting 2 runs the word-by-word exchanges, while
// 1 and 0 both take the block path.
class Download : public ::testing::TestWithParam<std::int32_t>
{
};

TEST_P(Download, WritesVerifiesAndValidatesTheProgram)
{
    DeviceBench b;
    b.work = busyWork();
    b.work->CommSpeed = GetParam();
    const DownloadReport r = b.download();
    ASSERT_EQ(r.result, ResultDownloaded);
    EXPECT_EQ(b.texts(), std::vector<std::string>{msg(61)});
    EXPECT_EQ(b.dialogs.shown.back().kind, MsgInformation);
    EXPECT_EQ(r.commErrors, 0);
    EXPECT_EQ(r.deviceType, 0x0142);
    EXPECT_TRUE(b.holdsWork());
    // The calibration words are the controller's own.
    EXPECT_EQ(b.controller.parameterMemory()[0], 3376);
    EXPECT_EQ(b.port.opens(), 1);
    EXPECT_EQ(b.port.closes(), 1);

    // The first contact: 66 zero bytes, then a ping under the fixed key.
    const std::vector<Byte> &w = b.port.written();
    // The checks below index 66 zero bytes and a four-byte ping, so at least that much must have
    // gone out.
    ASSERT_GT(w.size(), 70u);
    EXPECT_TRUE(std::all_of(w.begin(), w.begin() + 66, [](Byte x) { return x == 0; }));
    const Packet ping = buildPacket(8, 2, 0x55, FixedLinkKey);
    EXPECT_TRUE(std::equal(ping.begin(), ping.end(), w.begin() + 66));

    // Only setting 2 is word by word. Settings 1 and 0 expect the same block counts, which is why
    // both instantiations are named Fast.
    const bool fast = GetParam() != 2;
    // Program memory: 234 groups each way, plus the blank check and the header.
    EXPECT_EQ(countCommands(b.controller, CmdService, SvcBlockWrite), fast ? 235 : 0);
    // The word path writes 7520 program words one at a time, which is 235 × 32: the same memory
    // the block path covers with 235 block writes of 32 words.
    EXPECT_EQ(countCommands(b.controller, CmdWriteProgramWord), fast ? 0 : 7520);
    // The 236 reads match the 234 groups, the blank check and the header named above. The extra 15
    // equal the 15 in the parameter write-address count below.
    EXPECT_EQ(countCommands(b.controller, CmdService, SvcBlockRead), fast ? 236 + 15 : 0);
    // The word path reads back all 7520 written words plus 32 more, the size of one header block.
    EXPECT_EQ(countCommands(b.controller, CmdReadProgramWord), fast ? 0 : 7520 + 32);
    // Both modes send 507 single parameter word writes. Fast mode sets the write address 15 + 27
    // times, and 15 × 32 + 27 = 507, while normal mode sets it before every word.
    EXPECT_EQ(countCommands(b.controller, CmdWriteParameterWord), 507);
    EXPECT_EQ(countCommands(b.controller, CmdSetParameterWriteAddress), fast ? 15 + 27 : 507);
    // Both modes make five parameter word reads beyond those that match the writes.
    EXPECT_EQ(countCommands(b.controller, CmdReadParameterWord), fast ? 5 + 27 : 5 + 507);
}

// The name generator gives "Normal" for 2 and "Fast1" and "Fast0" for the others, so the two fast
// settings keep distinct names.
INSTANTIATE_TEST_SUITE_P(Speeds, Download, ::testing::Values(1, 2, 0),
                         [](const auto &info) { return info.param == 2 ? "Normal" : "Fast" + std::to_string(info.param); });

TEST(DownloadChecks, SyntaxThenWarnings)
{
    DeviceBench clean;
    // A fresh bench's work passes with no dialog at all.
    EXPECT_EQ(checkBeforeDownload(*clean.work, clean.dialogs), DownloadGate::Proceed);
    EXPECT_TRUE(clean.dialogs.shown.empty());

    DeviceBench faulty;
    faulty.work->ladder.SetContact(2, 1, Kind::DIn, 1); // nothing joins it on the left
    std::vector<std::pair<int, int>> selected;
    EXPECT_EQ(checkBeforeDownload(*faulty.work, faulty.dialogs,
                                  [&](int line, int column) { selected.emplace_back(line, column); }),
              DownloadGate::SyntaxFailed);
    EXPECT_EQ(faulty.texts(), std::vector<std::string>{msg(2)});
    EXPECT_EQ(selected, (std::vector<std::pair<int, int>>{{1, 3}}));

    // Answer 1 to message 55 sends the user back to review the warnings; answer 0 goes on with the
    // download.
    for (const int answer : {1, 0}) {
        DeviceBench warned;
        warned.work = busyWork(); // timers read but never started
        warned.dialogs.answers = {answer};
        EXPECT_EQ(checkBeforeDownload(*warned.work, warned.dialogs),
                  answer ? DownloadGate::ReviewWarnings : DownloadGate::Proceed);
        EXPECT_EQ(warned.texts(), std::vector<std::string>{msg(55)});
    }
}

TEST(DownloadProgress, LabelPositionsAndEnd)
{
    DeviceBench b;
    ASSERT_EQ(b.download().result, ResultDownloaded);
    // A default download reports more than 400 progress updates, counting the first and last.
    ASSERT_GT(b.progress.size(), 400u);
    EXPECT_TRUE(b.progress.front().visible);
    EXPECT_EQ(b.progress.front().position, 0);
    EXPECT_EQ(b.progress.front().label, msg(44));
    // The second update appends the device name to the label of the first.
    EXPECT_EQ(b.progress[1].label, msg(44) + "PX3-101-K");
    EXPECT_FALSE(b.progress.back().visible);
    // A wrap is a step from Maximum straight back to 0. Starting at i = 2 keeps the front entry
    // out of the comparison.
    int wraps = 0;
    double fraction = 0;
    for (std::size_t i = 1; i + 1 < b.progress.size(); ++i) {
        const Progress &p = b.progress[i];
        ASSERT_TRUE(p.visible);
        ASSERT_LE(p.position, Progress::Maximum);
        // The fraction never decreases, even when the position restarts at 0.
        ASSERT_GE(p.fraction, fraction);
        fraction = p.fraction;
        if (i > 1 && p.position == 0 && b.progress[i - 1].position == Progress::Maximum)
            ++wraps;
    }
    EXPECT_EQ(wraps, 3); // about 700 steps in Fast mode
    EXPECT_GT(fraction, 0.99);
}

// Every case must be refused before any memory write: memoryWrites stays 0 and word 5 still holds
// the 35 from loadOldProgram.
TEST(DownloadRefused, UnsupportedDeviceFirmwareAndModem)
{
    const struct
    {
        std::uint16_t type, firmware;
        int result;
        std::string message;
    } cases[] = {
        {0x0182, 0x0203, ResultUnsupportedDevice, msg(62)},
        {0x0199, 0x0203, ResultUnsupportedDevice, msg(62)},
        {0x0142, 0x0202, ResultFirmwareMismatch, firmwareMismatchText(0x0202, Language::English)},
        {0x0001, 0x0203, ResultModem, msg(170)},
        {0x0142, 0x0000, ResultModem, msg(170)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // The bench is built with the device type and firmware that the virtual controller
        // reports.
        DeviceBench b({c.type, c.firmware});
        loadOldProgram(b.controller);
        EXPECT_EQ(b.download().result, c.result);
        EXPECT_EQ(b.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(b.dialogs.shown.back().kind, MsgError);
        EXPECT_EQ(b.controller.memoryWrites(), 0);
        EXPECT_EQ(b.controller.programMemory()[5], 35);
    }
    // The mismatch text shows firmware 0x0202 as version 2.2.
    EXPECT_TRUE(firmwareMismatchText(0x0202, Language::English)
                    .starts_with("Device firmware version is 2.2 .Device firmware version mismatch."));
}

TEST(DownloadQuestions, ClocklessControllerWithClockContacts)
{
    for (const bool yes : {false, true}) {
        DeviceBench b({0x0102, 0x0203});
        // With type 0x0102, a clock contact (RTCWA) draws Yes/No question 247 before anything is
        // written.
        b.work->ladder.SetContact(1, 4, Kind::RTCWA, 2);
        loadOldProgram(b.controller);
        // The answers are consumed by the dialogs in order; here a single answer is given, for
        // question 247.
        b.dialogs.answers = {yes ? 1 : 0};
        const DownloadReport r = b.download();
        ASSERT_GE(b.dialogs.shown.size(), 2u);
        EXPECT_EQ(b.dialogs.shown[0].text, msg(247));
        EXPECT_EQ(b.dialogs.shown[0].buttons, BtnYes | BtnNo);
        if (yes) {
            EXPECT_EQ(r.result, ResultDownloaded);
            EXPECT_EQ(b.texts(), (std::vector<std::string>{msg(247), msg(253), msg(61)}));
            EXPECT_TRUE(b.holdsWork());
        } else {
            EXPECT_EQ(r.result, ResultCancelled);
            EXPECT_EQ(b.texts(), (std::vector<std::string>{msg(247), msg(250)}));
            EXPECT_EQ(b.controller.memoryWrites(), 0);
            // 700 is 100 × 7 from loadOldProgram, so after No the old program is untouched.
            EXPECT_EQ(b.controller.programMemory()[100], 700);
        }
    }
    // A controller with a clock, or a work without clock contacts: no question.
    DeviceBench withClock({0x0143, 0x0203});
    // On type 0x0143, a Sys contact draws no question at all.
    withClock.work->ladder.SetContact(1, 4, Kind::Sys, 7);
    EXPECT_EQ(withClock.download().result, ResultDownloaded);
    EXPECT_EQ(withClock.texts(), std::vector<std::string>{msg(61)});
}

TEST(DownloadQuestions, OffsetsHeldByTheController)
{
    const auto prepare = [](DeviceBench &b) {
        b.controller.parameterMemory()[5] = 97 << 8 | 100; // PTC2 offset -3
        b.controller.parameterMemory()[8] = 2010; // analog input 3 offset +10
    };
    // The question lists the held offsets, separated by a comma, followed directly by the text of
    // message 248, as the starts_with check below pins down.
    const std::string question = "PTC2 Offset=-3, AnIn3 Offset=10" + msg(248);
    ASSERT_TRUE(question.starts_with("PTC2 Offset=-3, AnIn3 Offset=10; Analog input(s) have pre-entered"));

    {   // Keep them: parameter words from 10 on only.
        DeviceBench b;
        prepare(b);
        b.dialogs.answers = {0};
        EXPECT_EQ(b.download().result, ResultDownloaded);
        EXPECT_EQ(b.texts(), (std::vector<std::string>{question, msg(252), msg(61)}));
        EXPECT_EQ(b.controller.parameterMemory()[5], 97 << 8 | 100);
        EXPECT_EQ(b.controller.parameterMemory()[8], 2010);
        // With the offsets kept, the work must match from parameter word 10 on, and no write
        // address below 10 is ever set, so words 5 and 8 keep the device's values.
        EXPECT_TRUE(b.holdsWork(10));
        for (const PacketFields &f : b.controller.commands()) {
            if (f.code == CmdSetParameterWriteAddress) {
                ASSERT_GE(f.word(), 10);
            }
        }
    }
    {   // Reset them: from word 5.
        DeviceBench b;
        prepare(b);
        // The first answer chooses to reset the offsets and the second confirms it at message 249.
        // The work is then written from parameter word 5.
        b.dialogs.answers = {1, 1};
        EXPECT_EQ(b.download().result, ResultDownloaded);
        EXPECT_EQ(b.texts(), (std::vector<std::string>{question, msg(249), msg(251), msg(61)}));
        EXPECT_TRUE(b.holdsWork(5));
    }
    {   // Yes, then not confirmed: nothing written.
        DeviceBench b;
        prepare(b);
        b.dialogs.answers = {1, 0};
        EXPECT_EQ(b.download().result, ResultCancelled);
        EXPECT_EQ(b.texts(), (std::vector<std::string>{question, msg(249), msg(250)}));
        EXPECT_EQ(b.controller.memoryWrites(), 0);
    }
}

TEST(Erase, AskedBlankCheckedAndReported)
{
    {
        // Without a Yes answer the erase returns an empty result and the port is never opened.
        DeviceBench b;
        EXPECT_FALSE(EraseSoftware(*b.work, b.env));
        EXPECT_EQ(b.texts(), std::vector<std::string>{msg(64)});
        EXPECT_EQ(b.port.opens(), 0);
    }
    {
        DeviceBench b;
        loadOldProgram(b.controller);
        b.dialogs.answers = {1};
        const auto r = EraseSoftware(*b.work, b.env);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->result, ResultErased);
        EXPECT_EQ(b.texts(), (std::vector<std::string>{msg(64), msg(65)}));
        // Erase leaves every program word at 0xFFFF and sends no parameter word writes.
        EXPECT_TRUE(std::ranges::all_of(b.controller.programMemory(), [](std::uint16_t w) { return w == 0xFFFF; }));
        EXPECT_EQ(countCommands(b.controller, CmdWriteParameterWord), 0);
    }
    {   // The erase command is answered but the memory stays as it was.
        // The third field makes the controller answer the erase without clearing its memory, and
        // the outcome is ResultFailed with message 34.
        DeviceBench b({0x0142, 0x0203, false});
        loadOldProgram(b.controller);
        b.dialogs.answers = {1};
        EXPECT_EQ(EraseSoftware(*b.work, b.env)->result, ResultFailed);
        EXPECT_EQ(b.texts(), (std::vector<std::string>{msg(64), msg(34)}));
    }
}

TEST(FailureBudget, SixFailuresAreToleratedTheSeventhEndsIt)
{
    for (const int failures : {6, 7}) {
        SCOPED_TRACE(failures);
        DeviceBench b;
        b.work = busyWork();
        // Spread over the phases: identification, program write and read, parameters.
        const std::size_t at[] = {3, 300, 700, 1000, 1300, 1500, 1700};
        for (int i = 0; i < failures; ++i)
            b.port.injectFault(at[i], i % 2 ? Fault::LoseCommand : Fault::ShortReply);
        const DownloadReport r = b.download();
        // Each injected fault counts as exactly one communication error.
        EXPECT_EQ(r.commErrors, failures);
        if (failures == 6) {
            EXPECT_EQ(r.result, ResultDownloaded);
            EXPECT_TRUE(b.holdsWork());
        } else {
            EXPECT_EQ(r.result, ResultFailed);
            EXPECT_EQ(b.texts(), std::vector<std::string>{msg(34)});
            // Erased and not yet valid: the header words read as after the erase.
            EXPECT_EQ(b.controller.programMemory()[0], 0xFFFF);
            EXPECT_EQ(b.controller.programMemory()[31], 0xFFFF);
        }
    }
}

TEST(FirstContact, KeyResetFromTheFifthFailedPing)
{
    DeviceBench b;
    // Replies to packets 0–4 and 6 are lost. Five pings fail, and from then on each ping is
    // preceded by a key reset, so the start reads ping ×5, reset, ping (lost), reset, ping.
    for (std::size_t i : {0, 1, 2, 3, 4, 6})
        b.port.injectFault(i, Fault::LoseReply);
    EXPECT_EQ(b.download().result, ResultDownloaded);
    const auto &cmds = b.controller.commands();
    ASSERT_GT(cmds.size(), 10u);
    const PacketFields ping{8, 2, 0x55};
    const PacketFields reset{9, 0xFF, 0xFF ^ FixedLinkKey};
    const std::vector<PacketFields> start(cmds.begin(), cmds.begin() + 9);
    EXPECT_EQ(start, (std::vector<PacketFields>{ping, ping, ping, ping, ping, reset, ping, reset, ping}));
    // After first contact the key exchange follows, then the device type query.
    EXPECT_EQ(cmds[9].code, CmdKeyExchange);
    EXPECT_EQ(cmds[10], (PacketFields{8, SvcReadDeviceType, 0}));

    // No controller at all: twelve failed exchanges, then message 34.
    DeviceBench none;
    // When the port cannot be opened, message 33 is shown before message 34.
    none.port.setOpenFails(true);
    EXPECT_EQ(none.download().result, ResultFailed);
    EXPECT_EQ(none.texts(), (std::vector<std::string>{msg(33), msg(34)}));
}

TEST(FirstContact, FailedPingsUseUpTheBudget)
{
    // Six failed pings leave no failure to spare; the next one ends it.
    DeviceBench b;
    // Packet 200 lies past first contact, and the download still ends failed. All eight lost
    // replies show in commErrors.
    for (std::size_t i : {0, 1, 2, 3, 4, 6, 7, 200})
        b.port.injectFault(i, Fault::LoseReply);
    const DownloadReport r = b.download();
    EXPECT_EQ(r.result, ResultFailed);
    EXPECT_EQ(r.commErrors, 8);
}

TEST(LineFaults, NoSuccessIsEverReportedOverWrongMemory)
{
    int succeeded = 0;
    int failed = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        DeviceBench b;
        b.work = busyWork();
        // Forty seeds are run. Every fourth seed runs Normal at a fault rate one fifth of the rate
        // used for Fast (0.00003 against 0.00015).
        b.work->CommSpeed = seed % 4 == 0 ? 2 : 1;
        b.port.setLineFaults(b.work->CommSpeed == 2 ? 0.00003 : 0.00015, seed);
        const DownloadReport r = b.download();
        if (r.result == ResultDownloaded) {
            ++succeeded;
            // A success must leave exactly the work in memory with only message 61. A failure must
            // be ResultFailed with only message 34.
            ASSERT_TRUE(b.holdsWork()) << "seed " << seed;
            ASSERT_EQ(b.texts(), std::vector<std::string>{msg(61)});
        } else {
            ++failed;
            ASSERT_EQ(r.result, ResultFailed) << "seed " << seed;
            ASSERT_EQ(b.texts(), std::vector<std::string>{msg(34)});
        }
    }
    // Both outcomes must occur, or the rates above test nothing.
    EXPECT_GT(succeeded, 5);
    EXPECT_GT(failed, 5);
}

// --- identify and reset -------------------------------------------------------------

TEST(CheckDevice, ShowsWhatAnswers)
{
    const struct
    {
        std::uint16_t type, firmware;
        IdentifyOutcome outcome;
        std::string text;
        int kind;
    } cases[] = {
        {0x0143, 0x0203, IdentifyOutcome::Identified, "Device Type: PX3-102-K, Firmware Version: 2.3", MsgInformation},
        {0x0182, 0x0202, IdentifyOutcome::Identified, "Device Type: PX3-107, Firmware Version: 2.2", MsgInformation},
        {0x01F0, 0x0203, IdentifyOutcome::Unknown, msg(210), MsgWarning},
        {0x0001, 0x0203, IdentifyOutcome::Modem, msg(170), MsgError},
        {0x0142, 0x0000, IdentifyOutcome::Modem, msg(170), MsgError},
    };
    // Each identify opens and closes the port once and shows exactly one dialog.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        DeviceBench b({c.type, c.firmware});
        const IdentifyReport r = CheckDevice(b.env);
        EXPECT_EQ(r.outcome, c.outcome);
        ASSERT_EQ(b.dialogs.shown.size(), 1u);
        EXPECT_EQ(b.dialogs.shown[0].text, c.text);
        EXPECT_EQ(b.dialogs.shown[0].kind, c.kind);
        EXPECT_EQ(b.port.closes(), 1);
    }
    DeviceBench silent;
    // Ten commands are set to be lost, yet only four packets are ever written.
    for (std::size_t i = 0; i < 10; ++i)
        silent.port.injectFault(i, Fault::LoseCommand);
    EXPECT_EQ(CheckDevice(silent.env).outcome, IdentifyOutcome::NoAnswer);
    EXPECT_EQ(silent.texts(), std::vector<std::string>{msg(34)});
    // Ping, ping, key reset, ping: the fourth failure ends it.
    EXPECT_EQ(silent.port.packetsWritten(), 4u);
}

TEST(ResetDevice, AskedThenSent)
{
    DeviceBench no;
    // Without a Yes answer nothing is sent and the port never opens.
    EXPECT_EQ(ResetDevice(no.env), ResetOutcome::NotAsked);
    EXPECT_EQ(no.texts(), std::vector<std::string>{msg(213)});
    EXPECT_EQ(no.port.opens(), 0);

    DeviceBench yes;
    yes.dialogs.answers = {1};
    EXPECT_EQ(ResetDevice(yes.env), ResetOutcome::Reset);
    EXPECT_EQ(yes.texts(), std::vector<std::string>{msg(213)});
    EXPECT_EQ(yes.controller.resets(), 1);

    DeviceBench absent;
    absent.dialogs.answers = {1};
    absent.port.setOpenFails(true);
    // The question is still shown first, then messages 33 and 34 from the failed open.
    EXPECT_EQ(ResetDevice(absent.env), ResetOutcome::NoAnswer);
    EXPECT_EQ(absent.texts(), (std::vector<std::string>{msg(213), msg(33), msg(34)}));
}

// --- compare with device --------------------------------------------------------------

TEST(Verify, ReadsOnlyAndNamesTheDifferences)
{
    // At each speed the work is downloaded keeping the offset (answer 0), then verified twice.
    for (const Speed speed : {Speed::Fast, Speed::Normal}) {
        DeviceBench b;
        b.work = busyWork();
        b.controller.parameterMemory()[6] = 1985; // analog input 1 offset -15, kept
        b.dialogs.answers = {0};
        ASSERT_EQ(b.download().result, ResultDownloaded);
        // The write count and command count are taken now so the verify's own commands can be told
        // apart and checked for writes.
        const int writes = b.controller.memoryWrites();
        const std::size_t before = b.controller.commands().size();

        b.dialogs.shown.clear();
        VerifyReport r = VerifyDevice(*b.work, speed, b.env);
        EXPECT_EQ(r.outcome, VerifyOutcome::Identical);
        EXPECT_EQ(r.offsetsText, "AnIn1 Offset=-15");
        ASSERT_EQ(b.dialogs.shown.size(), 1u);
        EXPECT_EQ(b.dialogs.shown[0].text,
                  "The device holds exactly this work. Offsets kept in the device: AnIn1 Offset=-15.");
        EXPECT_EQ(b.controller.memoryWrites(), writes);
        for (std::size_t i = before; i < b.controller.commands().size(); ++i)
            ASSERT_FALSE(writesMemory(b.controller.commands()[i]));

        // Two changes are made to the work: a timer preset and a contact. The verify then names
        // the header, the contacts and the timer presets.
        b.work->timer(3).setTA(999);
        b.work->ladder.SetContact(1, 200, Kind::DIn, 3);
        b.dialogs.shown.clear();
        r = VerifyDevice(*b.work, speed, b.env);
        EXPECT_EQ(r.outcome, VerifyOutcome::Differs);
        EXPECT_EQ(b.dialogs.shown.at(0).text,
                  "The device does not hold this work. Differing areas: header, ladder diagram: contacts, timer "
                  "presets. Offsets kept in the device: AnIn1 Offset=-15.");
        EXPECT_EQ(b.dialogs.shown.at(0).kind, MsgWarning);
    }

    DeviceBench blank;
    const VerifyReport r = VerifyDevice(*blank.work, Speed::Fast, blank.env);
    EXPECT_EQ(r.outcome, VerifyOutcome::Differs);
    // A blank controller already differs in the header, which is the first area listed.
    ASSERT_FALSE(r.programAreas.empty());
    EXPECT_EQ(r.programAreas.front()->name.en, "header");

    DeviceBench absent;
    absent.port.setOpenFails(true);
    // A port that cannot be opened gives NoAnswer with messages 33 and 34, the same texts as a
    // download.
    EXPECT_EQ(VerifyDevice(*absent.work, Speed::Fast, absent.env).outcome, VerifyOutcome::NoAnswer);
    EXPECT_EQ(absent.texts(), (std::vector<std::string>{msg(33), msg(34)}));
}
