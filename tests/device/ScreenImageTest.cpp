// Screens and menus edited through the editors' rules, saved, read back and
// packed: the image carries what the rules stored, column rule included.

#include "device/Image.h"
#include "model/MenuRules.h"
#include "model/ScreenRules.h"
#include "storage/WorkFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace px3;

namespace {

Byte byteAt(std::span<const std::uint16_t> image, std::size_t offset)
{
    return static_cast<Byte>(image[offset / 2] >> (8 * (offset % 2)));
}

std::string textAt(std::span<const std::uint16_t> image, std::size_t offset)
{
    std::string s;
    for (std::size_t i = 0; i < 16; ++i)
        s += char(byteAt(image, offset + i));
    return s;
}

std::unique_ptr<Work> throughFile(const Work &w)
{
    const std::vector<Byte> file = encodeWorkFile(w, CurrentWorkVersion, Seed{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    auto back = std::make_unique<Work>();
    EXPECT_TRUE(decodeWorkFile(file, *back).has_value());
    return back;
}

} // namespace

TEST(ScreenImage, EditedScreensReachTheImageAsStored)
{
    auto edited = std::make_unique<Work>();
    Work &w = *edited;
    w.timers[1].setUnit(1);
    // Screen 4: the date at row 2, column 12 (moved to 7 when stored), a second
    // sub-screen with a timer and a degree sign, flashing backlight.
    ASSERT_TRUE(chooseScreenParameterType(w, 4, 1, 20).stored);
    ASSERT_TRUE(chooseScreenRow(w, 4, 1, 2).stored);
    ASSERT_TRUE(chooseScreenColumn(w, 4, 1, 12).stored);
    ASSERT_TRUE(enterScreenLine(w.runTimeScreens[4][0], 1, "Tarih ÇĞŞ").stored);
    ASSERT_TRUE(toggleSubScreenActive(w.runTimeScreens[4], 2).stored);
    ASSERT_TRUE(chooseScreenParameterType(w, 4, 2, 2).stored);
    ASSERT_TRUE(chooseScreenParameterNo(w, 4, 2, 2).stored);
    ASSERT_TRUE(chooseScreenColumn(w, 4, 2, 12).stored); // row 1: stays
    ASSERT_TRUE(enterScreenLine(w.runTimeScreens[4][1], 2, "Isı 25\"C").stored);
    ASSERT_TRUE(enterScreenDuration(w.runTimeScreens[4][1], "240").stored);
    ASSERT_TRUE(chooseScreenBackLight(w.runTimeScreens[4][1], 2).stored);
    ASSERT_TRUE(enterScreenLoops(w.runTimeScreens[4], "7").stored);
    // Screen 32: PTC 2 at row 2, column 16 (moved to 12).
    ASSERT_TRUE(chooseScreenParameterType(w, 32, 1, 16).stored);
    ASSERT_TRUE(chooseScreenParameterNo(w, 32, 1, 2).stored);
    ASSERT_TRUE(chooseScreenRow(w, 32, 1, 2).stored);
    ASSERT_TRUE(chooseScreenColumn(w, 32, 1, 16).stored);
    ASSERT_TRUE(enterFlashTime(w.screenSettings, true, "1.2").stored);
    // Menu level 2: two lines, the second moved to the front; level 1 password.
    runMenuLineCommand(w.menuLines[1], MenuLineCommand::EraseLastMark, 2);
    ASSERT_TRUE(chooseMenuParameterType(w, 2, 2, 7).stored); // hysteresis "####"
    ASSERT_TRUE(chooseMenuParameterNo(w, 2, 2, 5).stored);
    ASSERT_TRUE(chooseMenuColumn(w, 2, 2, 16).stored); // row 2: 13
    runMenuLineCommand(w.menuLines[1], MenuLineCommand::Move, 2, 1);
    ASSERT_TRUE(togglePasswordActive(w.menuPasswords[0], 1).stored);
    ASSERT_TRUE(enterMenuPassword(w.menuPasswords[0], 1, "a1").stored);
    ASSERT_TRUE(choosePasswordColumn(w.menuPasswords[0], 16).stored);

    const auto loaded = throughFile(w);
    EXPECT_EQ(savedStateImage(*loaded), savedStateImage(w));
    const DeviceImages im = *buildImages(*loaded);
    const ProgramImage &p = im.program;

    // Screen 4, sub-screen 1: the date from position 16 + 6.
    const std::size_t live4 = 0x209D + 5 * 3;
    EXPECT_EQ(byteAt(p, live4 + 1), 20);
    EXPECT_EQ(byteAt(p, live4 + 3), 16 + 6);
    EXPECT_EQ(textAt(p, 0x109D + 32 * 3), std::string("Tarih \x04\x00\x02       ", 16));
    // Sub-screen 2: active, tA of timer 2 at row 1 column 12, 240 s, flashing.
    EXPECT_EQ(byteAt(p, 0x0EF8 + 4 * 3 + 1), 1);
    EXPECT_EQ(byteAt(p, 0x0F79 + 4 * 3 + 1), 240);
    const std::size_t live4b = 0x209D + 0xA0 + 5 * 3;
    EXPECT_EQ(byteAt(p, live4b), 2);
    EXPECT_EQ(byteAt(p, live4b + 1), 2);
    EXPECT_EQ(byteAt(p, live4b + 2), 1);
    EXPECT_EQ(byteAt(p, live4b + 3), 11);
    EXPECT_EQ(byteAt(p, live4b + 4), 2); // 1/10 s
    EXPECT_EQ(textAt(p, 0x109D + 0x400 + 32 * 3 + 16), "Is\x06 25\xDF" "C        ");
    EXPECT_EQ(byteAt(p, 0x0FF9 + 3), 7);
    // Screen 32: column 12 of row 2.
    EXPECT_EQ(byteAt(p, 0x209D + 5 * 31 + 3), 16 + 11);
    EXPECT_EQ(byteAt(p, 0x209D + 5 * 31 + 2), 1);
    EXPECT_EQ(byteAt(p, 0x1019), 12);

    // Level 2's menu: two lines, the hysteresis line first, column 13 of row 2.
    EXPECT_EQ(byteAt(p, 0x250F + 1), 2);
    const std::size_t entry = 0x238F + 0x80;
    EXPECT_EQ(byteAt(p, entry), 7);
    EXPECT_EQ(byteAt(p, entry + 1), 4);
    EXPECT_EQ(byteAt(p, entry + 2), 16 + 12);
    EXPECT_EQ(textAt(p, 0x2512 + 0x400), "  Parameter 2   ");
    EXPECT_EQ(byteAt(p, entry + 4), 0); // line 1 moved to place 2: type 0
    // Level 1 password: active, row 2 column 13, digits last first.
    EXPECT_EQ(byteAt(p, 0x231D), 1);
    EXPECT_EQ(byteAt(p, 0x231D + 1), 16 + 12);
    EXPECT_EQ(byteAt(p, 0x231D + 2), 1);
    EXPECT_EQ(byteAt(p, 0x231D + 3), 0xA);
    EXPECT_EQ(byteAt(p, 0x231D + 4), 0);
}
