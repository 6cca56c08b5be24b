// The program and parameter images built from a work: compiled ladder,
// packed parameter sections, LCD texts and the header.

#include "DeviceFixture.h"

#include <gtest/gtest.h>

using namespace px3;

namespace {

// Reads byte offset from a word image, with even offsets in the low half and odd in the high;
// offset 0x0E2D, for example, is the high byte of word 0x0716.
Byte byteAt(std::span<const std::uint16_t> image, std::size_t offset)
{
    return static_cast<Byte>(image[offset / 2] >> (8 * (offset % 2)));
}

std::uint16_t u16At(std::span<const std::uint16_t> image, std::size_t offset)
{
    // Joins two bytes low first, so an odd offset reads across a word boundary, taking the high
    // half of one word and the low half of the next.
    return static_cast<std::uint16_t>(byteAt(image, offset) | byteAt(image, offset + 1) << 8);
}

bool bitSet(std::span<const std::uint16_t> image, std::size_t offset, int bit)
{
    return (byteAt(image, offset) >> bit) & 1;
}

std::vector<Byte> bytes(std::span<const std::uint16_t> image, std::size_t offset, std::size_t count)
{
    std::vector<Byte> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(byteAt(image, offset + i));
    return out;
}

} // namespace

// Each contact row maps (kind, number, mode) to its code. Out-of-range numbers (29, 0), an unknown
// mode (7), the coil-only kind Scr and Empty all give 0x0100, the empty-cell code, while Link and
// Inverter give 0x0200. An unusable coil gives 0.
TEST(OperandCodes, ContactsAndCoils)
{
    const struct
    {
        std::int32_t kind, number, mode;
        std::uint16_t code;
    } contacts[] = {
        {Kind::DIn, 1, NormallyOpen, 0x0101},   {Kind::DIn, 9, NormallyClosed, 0x0106},
        {Kind::Aux, 48, FallingEdge, 0x8044},   {Kind::KeyFlt, 2, RisingEdge, 0x2077},
        {Kind::Pswd, 1, NormallyOpen, 0x109D},  {Kind::Key, 3, NormallyOpen, 0x0475},
        {Kind::DQ, 20, FallingEdge, 0x082C},    {Kind::SmBQ, 16, NormallyClosed, 0x8070},
        {Kind::Sys, 7, NormallyOpen, 0x4095},   {Kind::RTCYA, 8, NormallyClosed, 0x80A2},
        {Kind::Link, 0, 0, 0x0200},             {Kind::Inverter, 0, 0, 0x0200},
        {Kind::Empty, 0, 0, 0x0100},            {Kind::Scr, 1, 0, 0x0100}, // a coil-only kind
        {Kind::DIn, 29, NormallyOpen, 0x0100},  {Kind::DIn, 0, NormallyOpen, 0x0100},
        {Kind::DIn, 1, 7, 0x0100},
    };
    for (const auto &c : contacts)
        EXPECT_EQ(contactOperandCode({c.kind, c.number, c.mode}), c.code) << c.kind << "/" << c.number << "/" << c.mode;
    // Edge modes on these flag kinds give no code at all; the error is the message number that
    // download later shows.
    EXPECT_EQ(contactOperandCode({Kind::CfgFlg, 1, RisingEdge}).error(), 226);
    EXPECT_EQ(contactOperandCode({Kind::RTCWA, 2, FallingEdge}).error(), 227);

    const struct
    {
        std::int32_t kind, number, type;
        std::uint16_t code;
    } coils[] = {
        {Kind::Aux, 9, 3, 0x010E},     {Kind::Aux, 9, 4, 0x0108},     {Kind::DQ, 1, 0, 0x0101},
        {Kind::DQ, 20, 5, 0x0806},     {Kind::SmAIn, 4, 0, 0x0833},   {Kind::SmBIn, 5, 0, 0x0136},
        {Kind::SmBIn, 1, 0, 0x1033},   {Kind::SmAIn, 20, 0, 0x8035},  {Kind::TmrTick, 2, 0, 0x0238},
        {Kind::Tmr, 1, 2, 0x011B},     {Kind::Cnt, 32, 1, 0x8026},    {Kind::Scr, 32, 3, 0x8032},
        {Kind::Tmr, 1, 3, 0},          {Kind::DQ, 21, 0, 0},          {Kind::Empty, 0, 0, 0},
    };
    for (const auto &c : coils)
        EXPECT_EQ(coilOperandCode({c.kind, c.number, c.type}), c.code) << c.kind << "/" << c.number << "/" << c.type;
}

// The contact area runs from 0x0180 to 0x0B80, which is 0x0A00 bytes = 1280 words = 5 columns ×
// 256 lines, each holding the empty code. The bytes around it are zero, and the end mark sits at
// 0x3A93.
TEST(ProgramImage, NewWorkIsEmptyLadder)
{
    const auto work = std::make_unique<Work>();
    const auto images = buildImages(*work);
    ASSERT_TRUE(images);
    const ProgramImage &p = images->program;
    for (std::size_t off = 0x0180; off < 0x0B80; off += 2)
        ASSERT_EQ(u16At(p, off), 0x0100) << off;
    for (std::size_t off = 0; off < 0x0180; ++off)
        ASSERT_EQ(byteAt(p, off), 0) << off;
    for (std::size_t off = 0x0B80; off < 0x0E6E; ++off)
        ASSERT_EQ(byteAt(p, off), 0) << off;
    EXPECT_EQ(bytes(p, 0x3A93, 4), (std::vector<Byte>{0x55, 0xAA, 0x88, 0xE2}));
    for (std::size_t off = 14999; off < 15040; ++off)
        ASSERT_EQ(byteAt(p, off), 0) << off;
}

// Each column takes 0x200 bytes, so column c, line n is at 0x0180 + 0x200·(c−1) + 2·(n−1). Coils
// take 2 bytes per line from 0x0C20.
TEST(ProgramImage, CompiledCells)
{
    auto work = std::make_unique<Work>();
    LadderDiagram &d = work->ladder;
    // Line 1: DIn1, then links all along to a DQ1 level coil.
    d.SetContact(1, 1, Kind::DIn, 1);
    for (int c = 1; c <= 5; ++c)
        d.SetLink(c, 1, 1);
    for (int c = 2; c <= 5; ++c)
        d.SetContact(c, 1, Kind::Link, 0);
    d.SetCoil(1, Kind::DQ, 1);
    d.SetLink(2, 9, 7); // cross
    d.SetContact(5, 256, Kind::Inverter, 0);
    d.SetCoil(3, Kind::Aux, 9);
    d.SetCoilType(3, Kind::Aux, 3); // RESET latch
    const auto images = buildImages(*work);
    ASSERT_TRUE(images);
    const ProgramImage &p = images->program;

    EXPECT_EQ(u16At(p, 0x0180), 0x0101);
    for (int c = 2; c <= 5; ++c)
        EXPECT_EQ(u16At(p, 0x0180 + 0x200 * (c - 1)), 0x0200);
    for (std::size_t off = 0x0040; off < 0x0180; ++off) {
        if (off != 0x0081 && off != 0x00A1) {
            ASSERT_EQ(byteAt(p, off), 0) << off; // horizontal links send nothing
        }
    }
    EXPECT_EQ(u16At(p, 0x0C20), 0x0101);
    EXPECT_TRUE(bitSet(p, 0x0E20, 0));

    EXPECT_EQ(byteAt(p, 0x0081), 0x01);
    EXPECT_EQ(byteAt(p, 0x00A1), 0x01);

    EXPECT_EQ(u16At(p, 0x0B7E), 0x0200);
    EXPECT_EQ(byteAt(p, 0x0C1F), 0x80);

    EXPECT_EQ(u16At(p, 0x0C20 + 4), 0x010E);
    EXPECT_EQ(byteAt(p, 0x0E58), 0x01);
    EXPECT_EQ(byteAt(p, 0x0E20 + 4), 0); // not in the level group
}

// Errors come out as {column, line, message}, ordered by line (3, 7, 9), and PrepareDownload shows
// one error dialog for each, in that order.
TEST(ProgramImage, EdgeOnFlagContactIsRefusedWithItsMessage)
{
    auto work = std::make_unique<Work>();
    work->ladder.contact(2, 7) = {Kind::Pswd, 1, FallingEdge};
    work->ladder.contact(1, 9) = {Kind::CfgFlg, 2, RisingEdge};
    work->ladder.contact(4, 3) = {Kind::RTCYA, 1, FallingEdge};
    const auto built = buildImages(*work);
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error(), (std::vector<CellError>{{4, 3, 227}, {2, 7, 227}, {1, 9, 226}}));

    FakeDialogs dialogs;
    DeviceImages images;
    EXPECT_FALSE(PrepareDownload(*work, dialogs, images));
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].text, msg(227));
    EXPECT_EQ(dialogs.shown[2].text, msg(226));
    EXPECT_EQ(dialogs.shown[2].kind, MsgError);

    // Nothing reaches the controller, not even an erase.
    DeviceBench refused;
    refused.work->ladder.contact(1, 1) = {Kind::Pswd, 1, FallingEdge};
    EXPECT_FALSE(refused.download().result);
    refused.dialogs.answers = {1};
    EXPECT_FALSE(EraseSoftware(*refused.work, refused.env)->result);
    EXPECT_EQ(refused.texts(), (std::vector<std::string>{msg(227), msg(64), msg(227)}));
    EXPECT_EQ(refused.port.opens(), 0);
    EXPECT_TRUE(refused.progress.empty());
}

// Text is mapped byte by byte into exactly 16 display bytes. Turkish letters get their own codes,
// unprintable bytes such as 0x1F and 0x80 become spaces, and short text is padded with 0x20.
TEST(LcdText, TurkishLettersAndPadding)
{
    const auto t = lcdText("S\xFD" "cakl\xFD" "k");
    EXPECT_EQ(std::vector<Byte>(t.begin(), t.end()),
              (std::vector<Byte>{0x53, 0x06, 0x63, 0x61, 0x6B, 0x6C, 0x06, 0x6B, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                                 0x20, 0x20}));
    const auto all = lcdText("\xB0\xC7\xD0\xD6\xF6\xDC\xFC\xDD\xDE\xE7\xF0\xFD\xFE\x1F\x80~");
    EXPECT_EQ(std::vector<Byte>(all.begin(), all.end()),
              (std::vector<Byte>{0xDF, 0x04, 0x00, 0xEF, 0xEF, 0x07, 0x07, 0x69, 0x02, 0x05, 0x01, 0x06, 0x03, 0x20,
                                 0x20, 0x7E}));
    EXPECT_EQ(lcdText("0123456789ABCDEFGH")[15], 'F'); // never more than 16
}

// An all-zero image gives the fixed header words, with words 6 and 7 at zero. An all-0xFFFF image
// makes them nonzero, so those two words depend on the body, while the image's own words 0..31 are
// left out.
TEST(Header, WordsAndSum)
{
    ProgramImage zeros{};
    const auto h = buildHeader(zeros);
    EXPECT_EQ(h[0], 7488);
    EXPECT_EQ(h[1], 0xAAAA);
    EXPECT_EQ(h[2], 0x5555);
    EXPECT_EQ(h[3], 0x3377);
    EXPECT_EQ(h[4], 0xCCEE);
    EXPECT_EQ(h[5], 7488);
    EXPECT_EQ(h[6], 0);
    EXPECT_EQ(h[7], 0);
    EXPECT_EQ(h[31], 0x8888);
    for (int i = 8; i < 31; ++i)
        EXPECT_EQ(h[i], 0);

    ProgramImage ones;
    ones.fill(0xFFFF);
    const auto g = buildHeader(ones); // words 0..31 do not count
    EXPECT_EQ(g[6], 0xE2C0);
    EXPECT_EQ(g[7], 0x1D3F);
}

// --- parameter sections ---------------------------------------------------------

TEST(ParameterSections, NewWork)
{
    const auto work = std::make_unique<Work>();
    const DeviceImages im = *buildImages(*work);
    const ProgramImage &p = im.program;
    for (int m = 1; m <= 32; ++m) {
        EXPECT_EQ(byteAt(p, 0x0EF8 + 4 * (m - 1)), 1) << m;
        EXPECT_EQ(byteAt(p, 0x0EF9 + 4 * (m - 1)), 0) << m;
        EXPECT_EQ(byteAt(p, 0x0F79 + 4 * (m - 1)), 3) << m;
        EXPECT_EQ(byteAt(p, 0x0FF9 + (m - 1)), 10) << m;
    }
    for (std::size_t off : {0x0EA8, 0x3A52, 0x3A58, 0x3A5C, 0x3A72})
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(byteAt(p, off + i), 0) << off + i;
    EXPECT_EQ(bytes(p, 0x109D + 32 * 6, 10), (std::vector<Byte>{'7', '.', ' ', 'E', 'k', 'r', 'a', 'n', ' ', ' '}));
    EXPECT_EQ(byteAt(p, 0x3A92), 0x83); // GMT+2 (index 2) with automatic daylight saving
    EXPECT_EQ(bytes(p, 0x250F, 3), (std::vector<Byte>{0, 0, 0})); // empty menus

    const ParameterImage &q = im.parameter;
    EXPECT_EQ(bytes(q, 0, 20), (std::vector<Byte>{0x30, 0x0D, 0xF6, 0x27, 0xF6, 0x27, 0xF0, 0x55, 0, 0, 100, 100,
                                                  0xD0, 0x07, 0xD0, 0x07, 0xD0, 0x07, 0xD0, 0x07}));
    // Parameter bytes from 725 onwards stay zero. The read-back test refuses a nonzero word 400
    // (bytes 800–801) inside this range.
    for (std::size_t off = 725; off < 1024; ++off)
        ASSERT_EQ(byteAt(q, off), 0) << off;
}

// Sets a few fields in several tables and checks how each one is packed: counter comparator
// operands, a negative analog preset, a weekly alarm's times and days, state machine outputs, menu
// end marks, and live values on screens.
TEST(ParameterSections, PackedExamples)
{
    auto work = std::make_unique<Work>();
    Work &w = *work;
    CounterComparatorRecord &cc = w.counterComparators[0];
    cc.setParameterA(0);
    cc.setParamANo(5);
    cc.setOffset(-250);
    cc.setOperator(2);
    cc.setParameterB(1);
    cc.setParamBNo(12);
    w.analogComparators[3].setPreset(-50);
    w.passwordFlags[1].setPassword("1A0F");
    WeeklyAlarmRecord &wa = w.weeklyAlarms[2][1];
    wa.setOnEnabled(1);
    wa.setOnTime(7 * 60 + 30);
    wa.setOffEnabled(1);
    wa.setOffTime(18 * 60 + 5);
    wa.setDays(1, 1); // Monday
    wa.setDays(5, 1); // Friday
    wa.setLcdProg(1);
    w.weeklyAlarms[2][3].setOffEnabled(1); // channel 4 switches off, not shown
    w.TimeZoneIndex = 2;
    w.DaylightSavingMode = 1;
    w.stateMachines.state(MachineB, 2).setQ(1, 2); // PLS counts as on
    w.stateMachines.state(MachineB, 2).setQ(16, 1);
    w.stateMachines.state(MachineB, 2).setC1Next(7);
    w.menuLines[1][0].setEndMark(0);
    w.menuLines[1][1].setEndMark(0);
    w.menuLines[1][2].setEndMark(1);
    w.menuLines[1][4].setEndMark(1);
    w.menuLines[1][1].setParameterType(6);
    w.menuLines[1][1].setParameterNo(4);
    w.analogComparators[3].setPresetLcdFormat(2);
    w.runTimeScreens[9][1].setParameterType(17);
    w.runTimeScreens[9][1].setParameterNo(2);
    w.runTimeScreens[9][1].setRow(2);
    w.runTimeScreens[9][1].setColumn(5);
    w.analogInputs[1].setLcdFormat(1);
    w.yearlyAlarms[0][0].setOnDay(24);
    w.yearlyAlarms[0][0].setOnMonth(12);
    w.yearlyAlarms[0][0].setLcdProg(1);

    const DeviceImages im = *buildImages(w);
    const ProgramImage &p = im.program;
    EXPECT_EQ(bytes(p, 0x34D8, 7), (std::vector<Byte>{0x00, 0x04, 0x02, 0x01, 0x0B, 0x16, 0x26}));
    // Analog comparator 4's preset of −50 is stored as 1950 in parameter word 237, so the value is
    // not kept as two's complement.
    EXPECT_EQ(u16At(im.parameter, 468 + 2 * 3), 1950);
    EXPECT_EQ(bytes(p, 0x3A62 + 4, 4), (std::vector<Byte>{15, 0, 10, 1}));
    EXPECT_EQ(bytes(im.parameter, 562, 5), (std::vector<Byte>{0x07, 0x30, 0x18, 0x05, 0x11}));
    EXPECT_EQ(bytes(p, 0x3A72 + 6, 3), (std::vector<Byte>{0x82, 0x02, 0x0A}));
    EXPECT_EQ(byteAt(p, 0x3A92), 0x83);

    // The record for state 2 of machine B starts 9 bytes after 0x32C2.
    const std::size_t smB2 = 0x32C2 + 9;
    EXPECT_EQ(byteAt(p, smB2 + 2), 6);
    // Q1, set as a pulse, and Q16, set as on, end up as bit 0 and bit 15 of the same word: 0x8001.
    EXPECT_EQ(u16At(p, smB2 + 6), 0x8001);

    EXPECT_EQ(byteAt(p, 0x250F + 1), 2); // lines before the first end mark
    EXPECT_EQ(bytes(p, 0x240F + 4, 4), (std::vector<Byte>{6, 3, 21, 10})); // row 2, column 6
    // Screen 9, sub-screen 2 live value: backlight, type, number - 1, row 2 col 5, input format + 9.
    EXPECT_EQ(bytes(p, 0x213D + 5 * 8, 5), (std::vector<Byte>{1, 17, 1, 20, 10}));
    EXPECT_EQ(byteAt(p, 0x3A8A), 0x86);
    EXPECT_EQ(bytes(im.parameter, 677, 6), (std::vector<Byte>{0x24, 0x12, 0x08, 0x00, 0x00, 0x08}));
}

// differingAreas names each area where two images differ once, in area order. With the extra
// argument 10, the changed calibration word 3 is not named, while timer presets at word 10 are. A
// copy with no changes gives an empty list.
TEST(ImageAreas, NameWhereImagesDiffer)
{
    const auto work = busyWork();
    const DeviceImages a = *buildImages(*work);
    DeviceImages b = a;
    EXPECT_TRUE(differingAreas(programImageAreas(), a.program, b.program).empty());
    b.program[0x0180 / 2 + 3] ^= 1;
    b.program[0x3A93 / 2] ^= 0x100; // the odd byte 0x3A93: end mark
    b.parameter[3] ^= 1; // calibration
    b.parameter[20 / 2] ^= 1; // timer presets
    const auto program = differingAreas(programImageAreas(), a.program, b.program);
    ASSERT_EQ(program.size(), 2u);
    EXPECT_EQ(program[0]->name.en, "ladder diagram: contacts");
    EXPECT_EQ(program[1]->name.en, "end mark");
    const auto parameter = differingAreas(parameterImageAreas(), a.parameter, b.parameter, 10);
    ASSERT_EQ(parameter.size(), 1u);
    EXPECT_EQ(parameter[0]->name.en, "timer presets");
}
