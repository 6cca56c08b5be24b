#pragma once

// Calibration and clock setting on a connected controller. Unlike the other
// device operations a calibration run keeps the port open from START to STOP:
// CalibrationSession opens and identifies once, then runs one group per call
// (a reading cycle, a nudge, the clock setting, a trim step), so a window can
// drive it from its timer and its buttons. A group that cannot be completed
// ends the run: the stop commands are tried once more, the port is closed and
// message 34 is shown. The session closes the port whatever happens.

#include "SerialLink.h"
#include "SerialPort.h"

#include "model/Messages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace px3 {

// --- what the window shows ------------------------------------------------------------

// Hundredths of a volt: at least four digits, the point before the last two
// ("12.34 Volt", "00.05 Volt", "123.45 Volt").
std::string calibrationVoltsText(std::uint16_t hundredths);
// Tenths of an ohm: a blank and zeros up to four digits, the point before the
// last one ("123.4 Ohm", " 005.6 Ohm").
std::string calibrationOhmsText(std::uint16_t tenths);

// The measured clock output in hundredths of a hertz.
inline constexpr int ClockFrequencyNominal = 3276800;
inline constexpr int ClockFrequencyMin = 3270000;
inline constexpr int ClockFrequencyMax = 3280000;

// The clock chip's trim register for a measured frequency: the deviation in
// parts per million in steps of 1.017 ppm below 62 ppm (bit 7 set), else in
// steps of 3.052 ppm up to 63 steps; bit 6 when the clock runs fast. Empty
// outside ClockFrequencyMin..ClockFrequencyMax.
std::optional<Byte> clockTrimCode(int frequency);

// The inputs whose calibration can be nudged (the argument of sub-commands 5..7).
enum class CalibrationInput : Byte { Supply = 0, Analog1 = 1, Analog2 = 2, Ptc = 3 };
inline constexpr int CalibrationInputCount = 4;
inline constexpr int RawChannelCount = 5;

// The nudge bars rest at 50; moving one off sends steps and puts it back.
inline constexpr int NudgeRest = 50;
struct Nudge
{
    CalibrationInput input = CalibrationInput::Supply;
    bool increase = false;
    int steps = 0; // 0 at the rest position
};
// One step for the supply, three for an analog input, two for the PTC input,
// whose bar runs the other way (below the rest increases).
Nudge nudgeFor(CalibrationInput input, int position);

struct ClockTime
{
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// --- access codes ----------------------------------------------------------------

// The two codes that open the calibration window, from the environment
// variables PX3_CALIBRATION_CODE1 and PX3_CALIBRATION_CODE2 (the editor also
// reads its settings file). A code is eight letters or digits.
struct AccessCodes
{
    std::string first;
    std::string second;
};
bool isAccessCode(std::string_view code);
// Both variables set to valid codes, or nothing.
std::optional<AccessCodes> accessCodesFromEnvironment();
// Exact, case-sensitive; the time taken does not depend on where the answer
// differs.
bool accessCodeMatches(std::string_view code, std::string_view answer);

// --- the session -------------------------------------------------------------------

enum class CalibrationStart {
    Started = 0,
    NoAnswer = -1, // message 34
    Unsupported = 1, // message 62
    FirmwareMismatch = 2, // message 63
    Modem = 4, // message 170
};

enum class CalibrationStop {
    Saved, // message 195
    NotConfirmed, // a 2.2 controller took the stop commands; it does not confirm saving
    NoAnswer, // message 34
};

// Which reading arrived: a raw channel 0..4 or a calibrated input.
struct CalibrationReading
{
    bool calibrated = false;
    int index = 0; // channel 0..4, or CalibrationInput 0..3
    std::uint16_t value = 0;
};

class CalibrationSession
{
public:
    CalibrationSession(SerialPort &port, Dialogs &dialogs);
    ~CalibrationSession();
    CalibrationSession(const CalibrationSession &) = delete;
    CalibrationSession &operator=(const CalibrationSession &) = delete;

    // Opens the port (message 33 when it cannot), identifies the controller
    // and puts it into calibration. Anything but Started shows its message and
    // closes the port again.
    CalibrationStart start(const std::string &portPath, std::uint32_t seed);
    bool active() const { return m_active; }
    std::uint16_t deviceType() const { return m_deviceType; }
    std::uint16_t firmwareVersion() const { return m_firmwareVersion; }
    std::string_view modelName() const;

    // One reading cycle: the five raw channels, the four calibrated values
    // (each handed to `onReading` as it arrives), then the relay test state.
    bool readCycle(bool relaysOn, const std::function<void(const CalibrationReading &)> &onReading);
    // The steps of a nudge, one group each.
    bool nudge(const Nudge &nudge);
    // The controller's clock set to `time`.
    bool setClock(const ClockTime &time);
    // The clock set, then its output switched on for measuring.
    bool clockOut(const ClockTime &time);
    // The clock chip's trim register.
    std::optional<Byte> readTrim();
    bool writeTrim(Byte code);

    // Leaves calibration (the controller saves its values), closes the port
    // and shows message 195, or the reason it could not confirm.
    CalibrationStop stop();

    // Called after every failed exchange, so that a window can repaint while
    // a silent controller runs out its time-outs.
    void setBetweenAttempts(std::function<void()> hook) { m_link.setFailureHook(std::move(hook)); }

    int commErrors() const { return m_link.CommErrorCount(); }

private:
    template<typename Group>
    bool runGroup(Group group);
    bool stopGroup();
    bool clockGroup(const ClockTime &time);
    void close();

    SerialLink m_link;
    Dialogs &m_dialogs;
    bool m_active = false;
    std::uint16_t m_deviceType = 0;
    std::uint16_t m_firmwareVersion = 0;
};

// The message number a start outcome shows (0 for Started).
int calibrationStartMessage(CalibrationStart outcome);

} // namespace px3
