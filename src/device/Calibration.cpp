/*
 * Formats the calibration window's readings, computes the clock trim code and the nudge for a
 * calibration input, checks access codes and runs a calibration session with a controller over a
 * serial link. A session must be started first: start opens the port, identifies device and
 * firmware and sends the begin step, and only on success sets the active flag every later group
 * needs. Each command group goes through runGroup, which retries it and, on failure, tries the
 * stop steps, closes the port and shows an error, so after any failed call the session stays
 * inactive until started again. stop ends a run and reports whether the firmware confirms the
 * saved values.
 */
#include "Calibration.h"

#include "DeviceModels.h"
#include "Operations.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace px3 {

// --- what the window shows ------------------------------------------------------------

std::string calibrationVoltsText(std::uint16_t hundredths)
{
    std::string digits = std::to_string(hundredths);
    // Pads to four digits so two stay before the point: 512 becomes "0512" and then "05.12 Volt";
    // 12345 gives "123.45 Volt".
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    digits.insert(digits.size() - 2, 1, '.');
    return digits + " Volt";
}

std::string calibrationOhmsText(std::uint16_t tenths)
{
    std::string digits = std::to_string(tenths);
    // Short values get a leading space and zero padding to four digits, longer ones neither: 512
    // becomes " 0512" then " 051.2 Ohm", while 12345 gives "1234.5 Ohm".
    if (digits.size() < 4)
        digits.insert(0, " " + std::string(4 - digits.size(), '0'));
    digits.insert(digits.size() - 1, 1, '.');
    return digits + " Ohm";
}

std::optional<Byte> clockTrimCode(int frequency)
{
    // Frequencies outside the accepted range give no code.
    if (frequency < ClockFrequencyMin || frequency > ClockFrequencyMax)
        return std::nullopt;
    // Parts per million, positive when the clock runs slow.
    const long double deviation = (1.0L - static_cast<long double>(frequency) / ClockFrequencyNominal) * 1e6L;
    const long double size = std::fabs(deviation);
    // The chip's two ranges: fine steps up to 62 ppm, coarse steps beyond.
    // nearbyint rounds ties to even in the default rounding mode.
    const bool fine = size < 62.0L;
    // The size is divided by its range's step and rounded: 30.5 ppm is fine, 30.5 / 1.017 ≈ 29.99
    // gives 30 and, with the fine bit, code 0x9E; 100 ppm is coarse, 100 / 3.052 ≈ 32.8 gives 33,
    // code 0x21.
    int code = static_cast<int>(std::nearbyint(size / (fine ? 1.017L : 3.052L)));
    // The step count has six bits, so it is capped at 63 before the flag bits are added.
    code = std::min(code, 63);
    // Bit 0x40 marks a clock running fast; a step count of zero never carries it.
    if (code != 0 && deviation < 0)
        code |= 0x40;
    if (fine)
        code |= 0x80;
    return static_cast<Byte>(code);
}

Nudge nudgeFor(CalibrationInput input, int position)
{
    // At the rest position no steps are sent.
    if (position == NudgeRest)
        return {input, false, 0};
    const bool above = position > NudgeRest;
    switch (input) {
    case CalibrationInput::Supply:
        return {input, above, 1};
    case CalibrationInput::Analog1:
    case CalibrationInput::Analog2:
        return {input, above, 3};
    // For Ptc the direction is inverted: a position above rest decreases.
    case CalibrationInput::Ptc:
        return {input, !above, 2};
    }
    return {input, false, 0};
}

// --- access codes ----------------------------------------------------------------

bool isAccessCode(std::string_view code)
{
    // Exactly eight characters, each a letter or digit as isalnum sees it.
    return code.size() == 8
           && std::ranges::all_of(code, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::optional<AccessCodes> accessCodesFromEnvironment()
{
    const char *first = std::getenv("PX3_CALIBRATION_CODE1");
    const char *second = std::getenv("PX3_CALIBRATION_CODE2");
    // Both variables must be set and valid; otherwise no codes are returned at all.
    if (!first || !second || !isAccessCode(first) || !isAccessCode(second))
        return std::nullopt;
    return AccessCodes{first, second};
}

bool accessCodeMatches(std::string_view code, std::string_view answer)
{
    // Every character of the longer text is looked at, whatever differed
    // before, so the time taken tells nothing about how much was right.
    const std::size_t length = std::max(code.size(), answer.size());
    // A length difference alone already makes a mismatch; the shorter text is compared as if
    // padded with zero bytes.
    volatile unsigned difference = code.size() == answer.size() ? 0u : 1u;
    for (std::size_t i = 0; i < length; ++i) {
        const auto a = static_cast<unsigned char>(i < code.size() ? code[i] : 0);
        const auto b = static_cast<unsigned char>(i < answer.size() ? answer[i] : 0);
        difference = difference | static_cast<unsigned>(a ^ b);
    }
    // An empty code never matches, even an empty answer.
    return difference == 0 && !code.empty();
}

// --- the session -------------------------------------------------------------------

namespace {

// Service sub-command 3: what its argument asks of the controller.
enum CalibrationStep : Byte {
    CalibrationBegin = 0,
    CalibrationStop1 = 1,
    RelaysOff = 2, // also the second stop step
    RelaysOn = 3,
    CalibrationStop3 = 4,
};

// START accepts firmware 2.2 and 2.3; only 2.3 confirms the saved values at STOP.
constexpr std::uint16_t OldestCalibratedFirmware = 0x0202;
constexpr std::uint16_t SavingFirmware = 0x0203;

} // namespace

int calibrationStartMessage(CalibrationStart outcome)
{
    switch (outcome) {
    case CalibrationStart::Started:
        return 0;
    case CalibrationStart::Unsupported:
        return 62;
    case CalibrationStart::FirmwareMismatch:
        return 63;
    case CalibrationStart::Modem:
        return 170;
    case CalibrationStart::NoAnswer:
        break;
    }
    return 34;
}

CalibrationSession::CalibrationSession(SerialPort &port, Dialogs &dialogs) : m_link(port), m_dialogs(dialogs) {}

// Destroying a session closes the port through close.
CalibrationSession::~CalibrationSession() { close(); }

void CalibrationSession::close()
{
    m_link.CloseCommPort();
    m_active = false;
}

std::string_view CalibrationSession::modelName() const { return px3::modelName(m_deviceType, ModelLookup::Identify); }

CalibrationStart CalibrationSession::start(const std::string &portPath, std::uint32_t seed)
{
    // Any earlier run is closed and the identity cleared, so a failed start leaves no old device
    // data.
    close();
    m_deviceType = 0;
    m_firmwareVersion = 0;
    m_link.OpenCommPort(portPath, m_dialogs);
    m_link.startOperation(seed);

    const CalibrationStart outcome = [this] {
        // Each step stops at the first failure; the lambda only returns the outcome so the cleanup
        // below is shared.
        if (!pingUntilAnswered(m_link, LongFirstContact))
            return CalibrationStart::NoAnswer;
        std::optional<std::uint16_t> reply;
        // Key exchange and the read are retried together as one group; the reply is kept outside
        // the lambda for use after it.
        if (!retryGroup(m_link, [&] { return m_link.KeyExchange() && (reply = m_link.ReadDeviceType()).has_value(); }))
            return CalibrationStart::NoAnswer;
        m_deviceType = *reply;
        if (m_deviceType == ModemDeviceType)
            return CalibrationStart::Modem;
        // A device type with no known model name is refused.
        if (modelName().empty())
            return CalibrationStart::Unsupported;
        if (!retryGroup(m_link,
                        [&] { return m_link.KeyExchange() && (reply = m_link.ReadFirmwareVersion()).has_value(); }))
            return CalibrationStart::NoAnswer;
        m_firmwareVersion = *reply;
        if (m_firmwareVersion == ModemFirmwareVersion)
            return CalibrationStart::Modem;
        if (m_firmwareVersion < OldestCalibratedFirmware || m_firmwareVersion > SavingFirmware)
            return CalibrationStart::FirmwareMismatch;
        if (!retryGroup(m_link,
                        [&] { return m_link.KeyExchange() && m_link.Service(SvcCalibration, CalibrationBegin); }))
            return CalibrationStart::NoAnswer;
        return CalibrationStart::Started;
    }();

    // On any failure the port is closed and the message number for the outcome is shown before
    // returning it.
    if (outcome != CalibrationStart::Started) {
        close();
        m_dialogs.error(calibrationStartMessage(outcome));
        return outcome;
    }
    // Only here does the session become active, which runGroup requires.
    m_active = true;
    return outcome;
}

template<typename Group>
bool CalibrationSession::runGroup(Group group)
{
    // Without a started session no command is sent.
    if (!m_active)
        return false;
    if (retryGroup(m_link, group))
        return true;
    // The run ends here. The stop commands get one more try (the budget is
    // used up), so a controller that answers again leaves calibration.
    retryGroup(m_link, [this] { return stopGroup(); });
    close();
    m_dialogs.error(34);
    return false;
}

bool CalibrationSession::readCycle(bool relaysOn, const std::function<void(const CalibrationReading &)> &onReading)
{
    return runGroup([&] {
        if (!m_link.KeyExchange())
            return false;
        // One group reads every raw channel and then every calibrated input, passing each reply
        // word to the callback flagged as calibrated or raw, and ends with the relay step, so a
        // failure anywhere retries the whole cycle.
        for (int channel = 0; channel < RawChannelCount; ++channel) {
            if (!m_link.Service(SvcRawReading, static_cast<Byte>(channel)))
                return false;
            if (onReading)
                onReading({false, channel, m_link.replyWord()});
        }
        for (int input = 0; input < CalibrationInputCount; ++input) {
            if (!m_link.Service(SvcCalibratedValue, static_cast<Byte>(input)))
                return false;
            if (onReading)
                onReading({true, input, m_link.replyWord()});
        }
        return m_link.Service(SvcCalibration, relaysOn ? RelaysOn : RelaysOff);
    });
}

bool CalibrationSession::nudge(const Nudge &nudge)
{
    const Byte command = nudge.increase ? SvcCalibrationUp : SvcCalibrationDown;
    // Each step is its own group; a failed step ends the loop after runGroup has already closed
    // the session.
    for (int i = 0; i < nudge.steps; ++i) {
        if (!runGroup([&] { return m_link.KeyExchange() && m_link.Service(command, static_cast<Byte>(nudge.input)); }))
            return false;
    }
    return true;
}

bool CalibrationSession::clockGroup(const ClockTime &t)
{
    // The controller keeps two digits of the year; the hour register keeps
    // its top bits for the 12/24-hour mode.
    const int year = std::clamp(t.year - 2000, 0, 99);
    return m_link.KeyExchange() && m_link.Service(SvcClockYear, toBcd(year))
           && m_link.Service(SvcClockMonth, toBcd(t.month)) && m_link.Service(SvcClockDay, toBcd(t.day))
           && m_link.Service(SvcClockHour, static_cast<Byte>(toBcd(t.hour) & 0x3F))
           && m_link.Service(SvcClockMinute, toBcd(t.minute)) && m_link.Service(SvcClockSecond, toBcd(t.second))
           && m_link.Service(SvcClockEnd, 0);
}

bool CalibrationSession::setClock(const ClockTime &time)
{
    return runGroup([&] { return clockGroup(time); });
}

bool CalibrationSession::clockOut(const ClockTime &time)
{
    // The clock output command is sent only after setting the clock succeeded.
    return setClock(time) && runGroup([this] { return m_link.KeyExchange() && m_link.Service(SvcClockOutput, 0); });
}

std::optional<Byte> CalibrationSession::readTrim()
{
    if (!runGroup([this] { return m_link.KeyExchange() && m_link.Service(SvcReadTrim, 0); }))
        return std::nullopt;
    // The trim code is the reply byte of the group just run.
    return m_link.replyByte();
}

bool CalibrationSession::writeTrim(Byte code)
{
    return runGroup([&] { return m_link.KeyExchange() && m_link.Service(SvcWriteTrim, code); });
}

bool CalibrationSession::stopGroup()
{
    return m_link.KeyExchange() && m_link.Service(SvcCalibration, CalibrationStop1)
           && m_link.Service(SvcCalibration, RelaysOff) && m_link.Service(SvcCalibration, CalibrationStop3);
}

CalibrationStop CalibrationSession::stop()
{
    // Stop steps go out only for an active session; the port is closed whether or not they got
    // through.
    const bool sent = m_active && retryGroup(m_link, [this] { return stopGroup(); });
    close();
    if (!sent) {
        m_dialogs.error(34);
        return CalibrationStop::NoAnswer;
    }
    // Stop steps that got through count as saved only with firmware 0x0203; 0x0202 gets the
    // mismatch text instead.
    if (m_firmwareVersion != SavingFirmware) {
        m_dialogs.errorText(firmwareMismatchText(m_firmwareVersion, m_dialogs.language()));
        return CalibrationStop::NotConfirmed;
    }
    m_dialogs.information(195);
    return CalibrationStop::Saved;
}

} // namespace px3
