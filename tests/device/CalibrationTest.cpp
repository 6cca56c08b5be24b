// Calibration and clock setting against the in-memory virtual controller, the
// figures the calibration window shows, the access codes and the 4-20 mA
// calculator.

#include "DeviceFixture.h"

#include "device/Calibration.h"
#include "device/Conversion.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace px3;

// The volts text puts the point before the last two digits and keeps at least two integer digits.
// The ohms text puts it before the last digit: values below 1000 get a leading space and are
// padded to four digits (56 gives " 005.6"), while 1234 gives "123.4" with no space.
TEST(CalibrationTexts, VoltsAndOhms)
{
    const struct
    {
        std::uint16_t value;
        const char *volts;
        const char *ohms;
    } cases[] = {
        {1234, "12.34 Volt", "123.4 Ohm"},
        {5, "00.05 Volt", " 000.5 Ohm"},
        {56, "00.56 Volt", " 005.6 Ohm"},
        {123, "01.23 Volt", " 012.3 Ohm"},
        {0, "00.00 Volt", " 000.0 Ohm"},
        {12345, "123.45 Volt", "1234.5 Ohm"},
        {65535, "655.35 Volt", "6553.5 Ohm"},
    };
    // Streaming the value names the failing case in the message.
    for (const auto &c : cases) {
        EXPECT_EQ(calibrationVoltsText(c.value), c.volts) << c.value;
        EXPECT_EQ(calibrationOhmsText(c.value), c.ohms) << c.value;
    }
}

// The nominal frequency is 3276800, and 100 Hz below it is about 30.5 ppm. Fine codes set 0x80 and
// add the step count, as 0x80 + 30 = 0x9E. 0x40 marks fast, as 0x80 | 0x40 | 60 = 0xFC. Coarse
// codes clear 0x80 and cap the count at 63 (0x3F).
TEST(CalibrationTexts, ClockTrimCodes)
{
    const struct
    {
        int frequency;
        std::optional<Byte> code;
    } cases[] = {
        {3276800, 0x80}, // no correction, fine range
        {3276700, 0x9E}, // 30.5 ppm slow: 30 fine steps
        {3277000, 0xFC}, // 61.0 ppm fast: 60 fine steps, fast bit
        {3276500, 0x1E}, // 91.6 ppm slow: 30 coarse steps
        {3280000, 0x7F}, // 976.6 ppm fast: coarse steps limited to 63
        {3270000, 0x3F}, // the lowest accepted: 2075 ppm slow, limited
        {3276797, 0x81}, // 0.9 ppm: one fine step
        {3269999, std::nullopt},
        {3280001, std::nullopt},
        {0, std::nullopt},
    };
    // Frequencies outside 3270000..3280000 give no code, zero included.
    for (const auto &c : cases)
        EXPECT_EQ(clockTrimCode(c.frequency), c.code) << c.frequency;
}

// In these cases the step count depends only on the input: 1 for supply, 3 for analog, 2 for PTC.
// The bar position picks the direction, with 50 giving no steps, and the PTC direction is
// reversed.
TEST(CalibrationTexts, NudgeBars)
{
    const struct
    {
        CalibrationInput input;
        int position;
        bool increase;
        int steps;
    } cases[] = {
        {CalibrationInput::Supply, 49, false, 1}, {CalibrationInput::Supply, 60, true, 1},
        {CalibrationInput::Analog1, 40, false, 3}, {CalibrationInput::Analog2, 51, true, 3},
        {CalibrationInput::Ptc, 40, true, 2}, // the PTC bar runs the other way
        {CalibrationInput::Ptc, 99, false, 2}, {CalibrationInput::Analog1, 50, false, 0},
    };
    // The test also checks that nudgeFor passes the input through unchanged.
    for (const auto &c : cases) {
        const Nudge n = nudgeFor(c.input, c.position);
        EXPECT_EQ(n.input, c.input);
        EXPECT_EQ(n.increase, c.increase) << int(c.input) << " at " << c.position;
        EXPECT_EQ(n.steps, c.steps) << int(c.input) << " at " << c.position;
    }
}

// Matching is exact, case-sensitive and length-sensitive. Two empty strings do not match.
TEST(CalibrationAccess, CodesMatchExactly)
{
    EXPECT_TRUE(accessCodeMatches("Ab3dE6g8", "Ab3dE6g8"));
    for (const char *wrong : {"ab3dE6g8", "Ab3dE6g", "Ab3dE6g88", "", "Ab3dE6g9", "xb3dE6g8"})
        EXPECT_FALSE(accessCodeMatches("Ab3dE6g8", wrong)) << wrong;
    EXPECT_FALSE(accessCodeMatches("", ""));

    // Eight letters or digits pass. Shorter or longer codes, spaces and hyphens are refused.
    EXPECT_TRUE(isAccessCode("Ab3dE6g8"));
    for (const char *bad : {"Ab3dE6g", "Ab3dE6g8x", "Ab3d E6g", "Ab3d-6g8", ""})
        EXPECT_FALSE(isAccessCode(bad)) << bad;

    ::unsetenv("PX3_CALIBRATION_CODE1");
    ::unsetenv("PX3_CALIBRATION_CODE2");
    // Both variables must be set and valid, otherwise nothing is returned. The test unsets both at
    // the end so later tests see neither.
    EXPECT_FALSE(accessCodesFromEnvironment());
    ::setenv("PX3_CALIBRATION_CODE1", "Ab3dE6g8", 1);
    EXPECT_FALSE(accessCodesFromEnvironment()); // both or none
    ::setenv("PX3_CALIBRATION_CODE2", "short", 1);
    EXPECT_FALSE(accessCodesFromEnvironment());
    ::setenv("PX3_CALIBRATION_CODE2", "9Zy8Xw7V", 1);
    const auto codes = accessCodesFromEnvironment();
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->first, "Ab3dE6g8");
    EXPECT_EQ(codes->second, "9Zy8Xw7V");
    ::unsetenv("PX3_CALIBRATION_CODE1");
    ::unsetenv("PX3_CALIBRATION_CODE2");
}

// --- the session -------------------------------------------------------------------

namespace {

// Counts every service command with this sub-code and argument that the virtual controller has
// received since the bench was built.
int count(const VirtualController &c, Byte sub, Byte argument)
{
    return static_cast<int>(std::ranges::count_if(c.commands(), [&](const PacketFields &f) {
        return f.code == CmdService && f.p1 == sub && f.p2 == argument;
    }));
}

} // namespace

TEST(CalibrationSession, StartReadNudgeClockAndStop)
{
    DeviceBench b;
    CalibrationSession session(b.port, b.dialogs);
    // On success no dialog is shown. The port stays open and the controller is left in
    // calibration.
    ASSERT_EQ(session.start("/dev/ttyS0", 7), CalibrationStart::Started);
    EXPECT_TRUE(session.active());
    EXPECT_EQ(session.modelName(), "PX3-101-K");
    EXPECT_TRUE(b.controller.calibrating());
    EXPECT_TRUE(b.port.isOpen());
    EXPECT_TRUE(b.dialogs.shown.empty());

    std::vector<CalibrationReading> readings;
    // readCycle(true) reports nine readings: five raw ones with indexes 0..4, then four calibrated
    // ones with indexes 0..3. It also turns the relays on.
    ASSERT_TRUE(session.readCycle(true, [&](const CalibrationReading &r) { readings.push_back(r); }));
    ASSERT_EQ(readings.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(readings[i].calibrated, i >= 5);
        EXPECT_EQ(readings[i].index, i < 5 ? i : i - 5);
    }
    EXPECT_NEAR(readings[5].value, 1200, 2); // supply, hundredths of a volt
    EXPECT_NEAR(readings[8].value, 1000, 2); // PTC, tenths of an ohm
    EXPECT_TRUE(b.controller.relaysOn());
    // Two Up commands on input 3 raise parameter word 3 by exactly 2, one per step.
    const std::uint16_t ptcBefore = b.controller.parameterMemory()[3];

    // The PTC bar moved to 40: two increases of input 3.
    ASSERT_TRUE(session.nudge(nudgeFor(CalibrationInput::Ptc, 40)));
    EXPECT_EQ(count(b.controller, SvcCalibrationUp, 3), 2);
    EXPECT_EQ(b.controller.parameterMemory()[3], ptcBefore + 2);
    // Analog1 at 10 gives the three Down steps nudgeFor returns for analog bars, sent as commands
    // on input 1.
    ASSERT_TRUE(session.nudge(nudgeFor(CalibrationInput::Analog1, 10)));
    EXPECT_EQ(count(b.controller, SvcCalibrationDown, 1), 3);

    // readCycle(false) with an empty callback turns the relays off.
    ASSERT_TRUE(session.readCycle(false, {}));
    EXPECT_FALSE(b.controller.relaysOn());

    // Each date field goes out as two BCD digits of the decimal value: 2026 becomes 0x26, 59
    // becomes 0x59 and 7 becomes 0x07. The call also counts one clock setting and turns the clock
    // output on.
    ASSERT_TRUE(session.clockOut({2026, 12, 13, 23, 59, 7}));
    EXPECT_EQ(b.controller.clockFields(), (std::array<Byte, 6>{0x26, 0x12, 0x13, 0x23, 0x59, 0x07}));
    EXPECT_EQ(b.controller.clockSettings(), 1);
    EXPECT_TRUE(b.controller.clockOutput());
    // The untouched trim reads 0x80, the no-correction code. Writing 0x9E then reads back
    // unchanged.
    EXPECT_EQ(session.readTrim(), Byte(0x80));
    ASSERT_TRUE(session.writeTrim(0x9E));
    EXPECT_EQ(b.controller.clockTrim(), 0x9E);
    EXPECT_EQ(session.readTrim(), Byte(0x9E));
    ASSERT_TRUE(session.setClock({1999, 1, 2, 3, 4, 5}));
    EXPECT_EQ(b.controller.clockFields()[0], 0x00); // years before 2000 go as 0

    // stop saves the calibration once, closes the port and shows only msg(195). No exchange failed
    // during the whole run.
    EXPECT_EQ(session.stop(), CalibrationStop::Saved);
    EXPECT_FALSE(session.active());
    EXPECT_FALSE(b.port.isOpen());
    EXPECT_FALSE(b.controller.calibrating());
    EXPECT_EQ(b.controller.calibrationsSaved(), 1);
    EXPECT_EQ(b.texts(), std::vector<std::string>{msg(195)});
    EXPECT_EQ(session.commErrors(), 0);
}

TEST(CalibrationSession, StartOutcomes)
{
    // Each refused start shows exactly one message and leaves the session inactive, the port
    // closed and the controller out of calibration. Firmware 0x0201 and 0x0204 are refused, while
    // 0x0202 starts in the next test.
    const struct
    {
        std::uint16_t type;
        std::uint16_t firmware;
        CalibrationStart outcome;
        int message;
    } cases[] = {
        {0x0142, 0x0201, CalibrationStart::FirmwareMismatch, 63},
        {0x0142, 0x0204, CalibrationStart::FirmwareMismatch, 63},
        {0x0001, 0x0203, CalibrationStart::Modem, 170},
        {0x0142, 0x0000, CalibrationStart::Modem, 170},
        {0x0999, 0x0203, CalibrationStart::Unsupported, 62},
    };
    for (const auto &c : cases) {
        DeviceBench b({c.type, c.firmware});
        CalibrationSession session(b.port, b.dialogs);
        EXPECT_EQ(session.start("/dev/ttyS0", 1), c.outcome) << c.type << " " << c.firmware;
        EXPECT_EQ(b.texts(), std::vector<std::string>{msg(c.message)});
        EXPECT_FALSE(session.active());
        EXPECT_FALSE(b.port.isOpen());
        EXPECT_FALSE(b.controller.calibrating());
    }

    // Nothing behind the port: it cannot open, and nothing answers.
    DeviceBench none;
    // A port that cannot open shows msg(33) and then msg(34). A later readCycle fails because no
    // session exists.
    none.port.setOpenFails(true);
    CalibrationSession session(none.port, none.dialogs);
    EXPECT_EQ(session.start("/dev/ttyS0", 1), CalibrationStart::NoAnswer);
    EXPECT_EQ(none.texts(), (std::vector<std::string>{msg(33), msg(34)}));
    EXPECT_FALSE(session.readCycle(false, {}));
}

TEST(CalibrationSession, FirmwareTwoPointTwoCalibratesButDoesNotConfirmSaving)
{
    // Firmware 0x0202 starts and reads, but stop reports NotConfirmed. It shows the mismatch text
    // for 0x0202 and still closes the port.
    DeviceBench b({0x0142, 0x0202});
    CalibrationSession session(b.port, b.dialogs);
    ASSERT_EQ(session.start("/dev/ttyS0", 1), CalibrationStart::Started);
    ASSERT_TRUE(session.readCycle(false, {}));
    // The stop commands go out once; the count of failures does not grow.
    EXPECT_EQ(session.stop(), CalibrationStop::NotConfirmed);
    EXPECT_EQ(count(b.controller, SvcCalibration, 4), 1);
    EXPECT_EQ(b.texts(), std::vector<std::string>{firmwareMismatchText(0x0202, Language::English)});
    EXPECT_FALSE(b.port.isOpen());
}

TEST(CalibrationSession, AControllerThatStopsAnsweringEndsTheRun)
{
    DeviceBench b;
    CalibrationSession session(b.port, b.dialogs);
    int failures = 0;
    // The hook runs after each failed exchange, so its count tracks commErrors.
    session.setBetweenAttempts([&] { ++failures; });
    ASSERT_EQ(session.start("/dev/ttyS0", 1), CalibrationStart::Started);
    ASSERT_TRUE(session.readCycle(false, {}));

    // A lost reply now and then is retried within the budget.
    b.port.injectFault(b.port.packetsWritten() + 3, VirtualControllerPort::Fault::LoseReply);
    ASSERT_TRUE(session.readCycle(false, {}));
    EXPECT_EQ(session.commErrors(), 1);
    EXPECT_EQ(failures, 1);

    // With every exchange failing, the cycle ends before any reading is reported. The session
    // closes and only msg(34) is shown.
    b.port.setLineFaults(1.0, 1); // the cable is pulled
    std::vector<CalibrationReading> readings;
    EXPECT_FALSE(session.readCycle(false, [&](const CalibrationReading &r) { readings.push_back(r); }));
    EXPECT_TRUE(readings.empty());
    EXPECT_FALSE(session.active());
    EXPECT_FALSE(b.port.isOpen());
    EXPECT_EQ(b.texts(), std::vector<std::string>{msg(34)});
    // The budget of seven failed exchanges is the operation's, then one try
    // of the stop commands.
    EXPECT_EQ(session.commErrors(), OperationFailureLimit + 1);
    EXPECT_EQ(failures, OperationFailureLimit + 1);
    // Nothing more is sent once the run has ended.
    const std::size_t sent = b.port.packetsWritten();
    // Once the run has ended, nudge returns false without writing a packet.
    EXPECT_FALSE(session.nudge(nudgeFor(CalibrationInput::Supply, 60)));
    EXPECT_EQ(b.port.packetsWritten(), sent);
}

// --- the 4-20 mA calculator -----------------------------------------------------------

namespace {

// Shunt digits (tenths of an ohm) and the two values, as the bars set them.
ConversionDigits digits(int shuntTenths, int at4, int at20)
{
    // d[0..3] are the shunt digits, thousands first. d[4..7] hold the value at 4 mA and d[8..11]
    // the value at 20 mA: a sign digit, then three digits. The sign digit is 0 for negative, 1
    // below 1000 and 2 for 1000..1999, so -100 gives 0,1,0,0.
    ConversionDigits d{};
    d[0] = shuntTenths / 1000;
    d[1] = shuntTenths / 100 % 10;
    d[2] = shuntTenths / 10 % 10;
    d[3] = shuntTenths % 10;
    const auto value = [&d](int first, int v) {
        d[first] = v < 0 ? 0 : v < 1000 ? 1 : 2;
        // For 1000 and above, % 1000 drops the thousand that sign digit 2 already carries, so 1999
        // gives 2,9,9,9. A negative value keeps only its magnitude.
        const int n = v < 0 ? -v : v % 1000;
        d[first + 1] = n / 100;
        d[first + 2] = n / 10 % 10;
        d[first + 3] = n % 10;
    };
    value(4, at4);
    value(8, at20);
    return d;
}

} // namespace

TEST(Conversion, ReadingValues)
{
    const ConversionDigits initial = initialConversionDigits();
    // The initial digits are a 500.0 ohm shunt, -100 at 4 mA and 500 at 20 mA.
    EXPECT_EQ(initial, digits(5000, -100, 500));
    EXPECT_DOUBLE_EQ(shuntOhms(initial), 500.0);
    EXPECT_EQ(valueAt4mA(initial), -100);
    EXPECT_EQ(valueAt20mA(initial), 500);

    const struct
    {
        ConversionDigits digits;
        int zero, ten;
        bool zeroOut, tenOut;
    } cases[] = {
        {initial, -250, 518, false, false},
        {digits(5000, 0, 1000), -250, 1031, false, true},
        {digits(5000, 300, 300), 300, 300, false, false}, // slope 0
        {digits(5000, -999, -999), -999, -999, false, false},
        {digits(5000, 1999, -999), 2749, -1091, true, true},
        {digits(4000, 0, 1000), -250, 1343, false, true},
        {digits(5999, 1000, 1999), 750, 1822, false, true},
    };
    // The zero-volt value follows at4 - (at20 - at4) / 4. For example, -100 - 600/4 = -250, and
    // 1999 + 2998/4 = 2748.5, which rounds to 2749. In these cases results beyond ±999 are flagged
    // out of range.
    for (const auto &c : cases) {
        const ConversionResult r = convertFourToTwenty(c.digits);
        EXPECT_EQ(r.zeroVolt, c.zero);
        EXPECT_EQ(r.tenVolt, c.ten);
        EXPECT_EQ(r.zeroVoltOutOfRange, c.zeroOut);
        EXPECT_EQ(r.tenVoltOutOfRange, c.tenOut);
    }
    EXPECT_STREQ(signDigitText(0), "-");
    EXPECT_STREQ(signDigitText(2), "1");
}

TEST(Conversion, RoundsHalfAwayFromZero)
{
    // Ties round away from zero on both sides. 517.6 rounds to 518, the ten-volt figure of the
    // initial digits.
    const std::pair<long double, int> cases[] = {{2.5L, 3},   {-2.5L, -3}, {2.49L, 2}, {-2.49L, -2},
                                                 {0.5L, 1},   {-0.5L, -1}, {0.4L, 0},  {-0.4L, 0},
                                                 {517.6L, 518}, {0.0L, 0}};
    for (const auto &[value, rounded] : cases)
        EXPECT_EQ(roundHalfAwayFromZero(value), rounded) << static_cast<double>(value);
}
