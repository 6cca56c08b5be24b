// Reading a work back from the images a controller holds: the round trip over
// random works, the ladder and tables as drawn, and the damaged images that
// are refused.

#include "RandomWorks.h"

#include "check/CheckSyntax.h"
#include "device/ImageDecode.h"
#include "storage/FakeDialogs.h"

#include <gtest/gtest.h>

using namespace px3;

namespace {

// Pairs the two memories so a test can damage either one and hand both to the reader; the program
// image carries the header, just as the controller stores it.
struct Held
{
    ProgramImage program;
    ParameterImage parameter;
};

// The memories as a completed download leaves them.
Held held(const Work &w)
{
    // Dereferences the build result without checking it, so it serves only works that build;
    // withHeader adds the header words in front of the program image.
    const DeviceImages im = *buildImages(w);
    return {withHeader(im.program), im.parameter};
}

// Writes one byte into an image of 16-bit words, where even byte offsets are the low half of a
// word and odd offsets the high half; for example, offset 0x3A95 lands in word 0x1D4A with shift
// 8.
void setByte(std::span<std::uint16_t> image, std::size_t offset, Byte value)
{
    std::uint16_t &word = image[offset / 2];
    const int shift = 8 * static_cast<int>(offset % 2);
    // The mask clears only the chosen half, so the other byte of the word keeps its value.
    word = static_cast<std::uint16_t>((word & ~(0xFF << shift)) | value << shift);
}

} // namespace

// For each of 60 seeds, a generated work must pass the syntax check, be read back from its images,
// rebuild to the same words, pass the check again and give back the same contacts, links and
// coils.
TEST(Decompile, RandomWorksRoundTrip)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const auto original = test::RandomWork(seed).make();
        FakeDialogs dialogs;
        ASSERT_TRUE(CheckSyntax(*original, dialogs)) << "generator made an invalid work";
        // Requires more than 60 coils in use, so the round trip runs over a well-filled ladder and
        // not over a nearly empty one.
        ASSERT_GT(std::ranges::count_if(original->ladder.coils, [](const CoilCell &c) { return !c.empty(); }), 60);
        const Held h = held(*original);

        const auto back = decompileImages(h.program, h.parameter);
        ASSERT_TRUE(back.has_value()) << imageFaultText(back.error(), Language::English);
        const auto again = buildImages(**back);
        ASSERT_TRUE(again.has_value());
        // The held program includes the header, so the rebuilt image gets its header before the
        // comparison.
        EXPECT_EQ(withHeader(again->program), h.program);
        EXPECT_EQ(again->parameter, h.parameter);
        FakeDialogs checkDialogs;
        EXPECT_TRUE(CheckSyntax(**back, checkDialogs));
        // Links are decided by what they join, so the drawing comes back whole.
        EXPECT_EQ((*back)->ladder.links, original->ladder.links);
        EXPECT_EQ((*back)->ladder.contacts, original->ladder.contacts);
        EXPECT_EQ((*back)->ladder.coils, original->ladder.coils);
    }
}

// A default Work, once built and read back, must return its default screen, password texts, time
// zone and daylight saving mode, and an end mark of 1 on every menu line.
TEST(Decompile, NewWorkComesBackAsNewWork)
{
    const Work fresh;
    const Held h = held(fresh);
    const auto back = decompileImages(h.program, h.parameter);
    ASSERT_TRUE(back.has_value());
    const Work &w = **back;
    EXPECT_EQ(w.runTimeScreens[0][0].Line1(), "  PX3 - Ladder");
    EXPECT_EQ(w.menuPasswords[0].Line1(), "\xDE" "ifre / Password");
    EXPECT_EQ(w.menuPasswords[2].Password(), "7596");
    EXPECT_EQ(w.passwordFlags[0].Password(), "5B2E");
    EXPECT_EQ(w.TimeZoneIndex, 2);
    EXPECT_EQ(w.DaylightSavingMode, 1);
    for (const auto &level : w.menuLines)
        for (const MenuLineRecord &l : level)
            EXPECT_EQ(l.EndMark(), 1);
}

// The controller keeps no comments and only one bit for a Q output, so a pulse output (2) and ON
// (1) both come back as 1, comments come back empty, and letters that share a display character
// come back as a single one of them.
TEST(Decompile, WhatTheControllerCannotHoldComesBackPlain)
{
    Work w;
    w.ladder.comment(1).setText("pump");
    w.timers[0].setLadderComment("delay");
    w.timers[0].setComment("a note");
    StateRecord &st = w.stateMachines.state(MachineA, 1);
    st.setQ(1, 2); // a pulse output: one bit in the controller, like ON
    st.setQ(2, 1);
    w.runTimeScreens[1][0].setLine1("\xD6l\xE7\xFC \xDDst"); // Ölçü İst
    const Held h = held(w);
    const auto back = decompileImages(h.program, h.parameter);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)->ladder.comment(1).text(), "");
    EXPECT_EQ((*back)->timers[0].LadderComment(), "");
    EXPECT_EQ((*back)->timers[0].Comment(), "");
    EXPECT_EQ((*back)->stateMachines.state(MachineA, 1).Q(1), 1);
    EXPECT_EQ((*back)->stateMachines.state(MachineA, 1).Q(2), 1);
    // Ö and ö share one display character, as do İ and i.
    EXPECT_EQ((*back)->runTimeScreens[1][0].Line1(), "\xF6l\xE7\xFC ist");
}

// Each case checks both directions: display bytes turned back into text give the expected result,
// and that text turns into the same display bytes again. Leading spaces survive, while trailing
// padding does not, as in "  centred  " becoming "  centred".
TEST(Decompile, LcdTextInverse)
{
    const struct
    {
        std::string_view in, out;
    } cases[] = {
        {"S\xFD" "cakl\xFD" "k", "S\xFD" "cakl\xFD" "k"}, // Sıcaklık
        {"\xC7\xD0\xDE\xE7\xF0\xFE", "\xC7\xD0\xDE\xE7\xF0\xFE"},
        {"25\xB0" "C", "25\xB0" "C"},
        {"\xDC\xFC\xD6\xF6\xDD", "\xFC\xFC\xF6\xF6i"},
        {"a\tb\x80", "a b"}, // unprintable bytes were blanks
        {"  centred  ", "  centred"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const auto lcd = lcdText(c.in);
        EXPECT_EQ(textFromLcd(lcd), c.out) << c.in;
        EXPECT_EQ(lcdText(textFromLcd(lcd)), lcd) << c.in;
    }
}

TEST(Decompile, DamagedImagesAreRefused)
{
    Work w;
    w.ladder.contact(1, 3) = {Kind::DIn, 4, NormallyOpen};
    w.ladder.link(1, 3) = 1;
    w.ladder.contact(2, 3) = {Kind::Link, 0, 0};
    for (int c = 2; c <= 5; ++c) {
        w.ladder.contact(c, 3) = {Kind::Link, 0, 0};
        w.ladder.link(c, 3) = 1;
    }
    w.ladder.coil(3) = {Kind::DQ, 1, 0};
    const Held good = held(w);
    constexpr int ContactWord = (0x0180 + 2 * 2) / 2; // column 1, line 3
    constexpr int CoilWord = (0x0C20 + 2 * 2) / 2;

    // The expected word comes from the damage itself. Zeroing byte 0x3A95 leaves 0x00AA in word
    // 0x1D4A, because the end mark's 0xAA sits in the low half. A preset changed in both images is
    // caught in header word 6, which depends on the image's content.
    const struct
    {
        const char *name;
        std::function<void(Held &)> damage;
        ImageFault fault;
    } cases[] = {
        {"erased", [](Held &h) { h.program.fill(0xFFFF); h.parameter.fill(0xFFFF); },
         {ImageFault::Erased, false, 0, 0xFFFF}},
        {"header erased, body written",
         [](Held &h) { std::fill_n(h.program.begin(), HeaderWords, 0xFFFF); },
         {ImageFault::Erased, false, 0, 0xFFFF}},
        {"end mark corrupted", [](Held &h) { setByte(h.program, 0x3A95, 0x00); },
         {ImageFault::EndMark, false, 0x3A95 / 2, 0x00AA}},
        {"end mark missing",
         [](Held &h) { std::fill(h.program.begin() + 0x3A92 / 2, h.program.end(), 0); },
         {ImageFault::EndMark, false, 0x3A93 / 2, 0x0000}},
        {"contact code no operand has", [](Held &h) { h.program[ContactWord] = 0x03A3; },
         {ImageFault::OperandCode, false, ContactWord, 0x03A3}},
        {"contact code of two bits", [](Held &h) { h.program[ContactWord] = 0x0301; },
         {ImageFault::OperandCode, false, ContactWord, 0x0301}},
        {"coil code no operand has", [](Held &h) { h.program[CoilWord] = 0x0139; },
         {ImageFault::OperandCode, false, CoilWord, 0x0139}},
        {"coil-type bit without its coil", [](Held &h) { setByte(h.program, 0x0E2D, 0x01); },
         {ImageFault::Inconsistent, false, 0x0E2C / 2, static_cast<std::uint16_t>(good.program[0x0E2C / 2] | 0x0100)}},
        {"padding byte set", [](Held &h) { setByte(h.program, 0x0EA7, 0x05); },
         {ImageFault::Inconsistent, false, 0x0EA6 / 2, static_cast<std::uint16_t>(good.program[0x0EA6 / 2] | 0x0500)}},
        {"unused parameter memory", [](Held &h) { h.parameter[400] = 1; },
         {ImageFault::Inconsistent, true, 400, 1}},
        {"preset changed after the checksum", [](Held &h) { h.parameter[20 / 2] ^= 1; h.program[0x35BA / 2] ^= 1; },
         {ImageFault::Header, false, 6, good.program[6]}},
        {"header magic", [](Held &h) { h.program[1] = 0xAAAB; }, {ImageFault::Header, false, 1, 0xAAAB}},
    };
    // Copying good in each pass keeps one case's damage out of the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Held h = good;
        c.damage(h);
        const auto back = decompileImages(h.program, h.parameter);
        ASSERT_FALSE(back.has_value());
        EXPECT_EQ(back.error(), c.fault) << imageFaultText(back.error(), Language::English);
    }
    // The controller's own calibration and offsets are not the work's.
    Held h = good;
    // Parameter words 0 and 5 can change without the read being refused.
    h.parameter[0] = 1234;
    h.parameter[5] = 0x6461;
    EXPECT_TRUE(decompileImages(h.program, h.parameter).has_value());
}

// The English text gives the word number both in decimal and as four hex digits, together with the
// value. The Turkish text must still carry the hex value, and the Erased reason alone, with no
// word, gives the blank or erased wording.
TEST(Decompile, FaultTextsNameTheWord)
{
    const ImageFault f{ImageFault::OperandCode, false, 194, 0x03A3};
    EXPECT_EQ(imageFaultText(f, Language::English),
              "The device memory is damaged. Program memory word 194 (0x00C2) holds 0x03A3: no operand has this "
              "code. Nothing was read.");
    EXPECT_NE(imageFaultText(f, Language::Turkish).find("0x03A3"), std::string::npos);
    EXPECT_NE(imageFaultText({ImageFault::Erased}, Language::English).find("blank or erased"), std::string::npos);
}

// --- reading a controller ------------------------------------------------------------------

#include "DeviceFixture.h"

// Downloads a random work and then clears the progress log and dialogs, so only the upload is
// judged. The uploaded work must rebuild to the controller's program memory and to the parameter
// image built from the work, with no dialog shown.
TEST(Upload, ReadsBackWhatWasDownloaded)
{
    for (unsigned seed : {101u, 102u}) {
        SCOPED_TRACE(seed);
        DeviceBench bench;
        bench.work = test::RandomWork(seed).make();
        ASSERT_EQ(bench.download().result, ResultDownloaded);
        // Without these clears, the download's own progress entries and dialogs would satisfy the
        // checks below.
        bench.progress.clear();
        bench.dialogs.shown.clear();

        const UploadReport r = UploadDevice(Speed::Fast, bench.env);
        ASSERT_EQ(r.outcome, UploadOutcome::Read);
        ASSERT_TRUE(r.work);
        EXPECT_TRUE(bench.dialogs.shown.empty());
        const DeviceImages again = *buildImages(*r.work);
        EXPECT_EQ(withHeader(again.program), bench.controller.programMemory());
        EXPECT_EQ(again.parameter, bench.images().parameter);
        // The bar moved and was hidden at the end.
        ASSERT_GT(bench.progress.size(), 100u);
        EXPECT_TRUE(bench.progress.front().visible);
        EXPECT_EQ(bench.progress.front().label, "Reading from device : ");
        EXPECT_FALSE(bench.progress.back().visible);
    }
}

// Covers three cases. A blank controller gives Refused with an Erased fault, shown as a single
// dialog. One bad contact word gives Refused with that word and value. A port that cannot open
// gives NoAnswer, with messages 33 and 34.
TEST(Upload, BlankDamagedAndSilentControllers)
{
    DeviceBench blank; // a new controller reads 0xFFFF everywhere
    UploadReport r = UploadDevice(Speed::Normal, blank.env);
    EXPECT_EQ(r.outcome, UploadOutcome::Refused);
    EXPECT_FALSE(r.work);
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->reason, ImageFault::Erased);
    ASSERT_EQ(blank.texts().size(), 1u);
    EXPECT_EQ(blank.texts()[0], imageFaultText(*r.fault, Language::English));

    DeviceBench damaged;
    ASSERT_EQ(damaged.download().result, ResultDownloaded);
    damaged.controller.programMemory()[0x0180 / 2 + 7] = 0x0303;
    damaged.dialogs.shown.clear();
    r = UploadDevice(Speed::Fast, damaged.env);
    EXPECT_EQ(r.outcome, UploadOutcome::Refused);
    EXPECT_FALSE(r.work);
    EXPECT_EQ(r.fault, (ImageFault{ImageFault::OperandCode, false, 0x0180 / 2 + 7, 0x0303}));

    DeviceBench none;
    none.port.setOpenFails(true);
    r = UploadDevice(Speed::Fast, none.env);
    EXPECT_EQ(r.outcome, UploadOutcome::NoAnswer);
    EXPECT_EQ(none.texts(), (std::vector<std::string>{msg(33), msg(34)}));
}
