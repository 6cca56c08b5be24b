#pragma once

// The operations on a connected controller: download (and erase, which is a
// download that stops after the blank check), identify, reset, and a
// read-only comparison of the controller's memory with a work. Each opens the
// port, runs its sequence within its retry budget, closes the port and
// reports through the Dialogs interface; none waits on anything but the port.

#include "Image.h"
#include "ImageDecode.h"
#include "SerialLink.h"
#include "SerialPort.h"

#include "model/Messages.h"
#include "model/Work.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace px3 {

enum class Speed { Fast, Normal };

// CommSpeed 2 is Normal; 1, and anything a foreign file may hold, Fast.
Speed speedFromSetting(std::int32_t commSpeed);

// The progress bar and its label as the editor shows them during an operation.
// The main window stays disabled while `visible` is true and repaints at every
// report.
struct Progress
{
    static constexpr int Maximum = 200;
    bool visible = false;
    int position = 0; // 0..Maximum; wraps to 0 after Maximum
    std::string label; // UTF-8
    double fraction = 0; // share of the words moved so far, 0..1, for a bar that does not wrap
};

using ProgressCallback = std::function<void(const Progress &)>;

// What every operation works with. The port path is the device behind the
// chosen COM port (see resolvePortName); the seed reseeds the key exchange's
// random source and is taken from the clock by the caller.
struct DeviceEnvironment
{
    SerialPort &port;
    std::string portPath;
    Dialogs &dialogs;
    std::uint32_t seed = 0;
    ProgressCallback progress; // may be empty
};

// --- download and erase ------------------------------------------------------------

enum DownloadResult : int {
    ResultFailed = -1, // no answer, retries used up, or a comparison failed: message 34
    ResultDownloaded = 0, // message 61
    ResultUnsupportedDevice = 1, // message 62
    ResultFirmwareMismatch = 2, // messages 203 + version + 63
    ResultErased = 3, // message 65
    ResultModem = 4, // message 170
    ResultCancelled = 5, // message 250
};

// The checks a download must pass first.
enum class DownloadGate {
    Proceed,
    SyntaxFailed, // the syntax check showed its message
    ReviewWarnings, // the user wants to see the warnings (message 55 answered Yes)
};

// The syntax check (its message shown, the faulty cell selected through
// `selectCell` with a grid column 1..11), then the warnings check with
// question 55.
DownloadGate checkBeforeDownload(const Work &work, Dialogs &dialogs,
                                 const std::function<void(int line, int gridColumn)> &selectCell = {});

struct DownloadReport
{
    // Empty when the images could not be built (messages 226/227 shown) and
    // nothing was sent.
    std::optional<int> result;
    std::uint16_t deviceType = 0;
    std::uint16_t firmwareVersion = 0;
    int commErrors = 0;
    std::uint64_t bytesWritten = 0;
    std::uint64_t bytesRead = 0;
};

// True when the ladder diagram reads the clock: an RTCWA or RTCYA contact, or
// the ErrRTC flag (Sys 7).
bool ladderUsesClock(const Work &work);

// The sequence on a link whose operation was started (startOperation) and
// whose port is open or failed to open: returns the result code. The images
// must outlive the sequence. Questions 247, 248 and 249 and the warnings 253, 251 and 252 go
// through `dialogs`; `label` is the text beside the progress bar, to which the
// model name is appended once known.
class DownloadSequence
{
public:
    DownloadSequence(SerialLink &link, const Work &work, const DeviceImages &images, bool erase, Speed speed,
                     Dialogs &dialogs, ProgressCallback progress, std::string label);

    int HandleDownload();

    // The read-only sequence behind VerifyDevice: first contact, device type
    // and firmware, then every program word and the parameter words from 5
    // into the read-back arrays. ResultDownloaded when all was read,
    // ResultModem or ResultFailed otherwise.
    int ReadAllMemory();

    std::uint16_t deviceType() const { return m_deviceType; }
    std::uint16_t firmwareVersion() const { return m_firmwareVersion; }
    const ProgramImage &programReadBack() const { return m_programReadBack; }
    const ParameterImage &parameterReadBack() const { return m_parameterReadBack; }
    int parameterStartAddress() const { return m_parameterStart; }

private:
    int identifyForDownload(bool requireDownloadable);
    template<typename Group>
    bool phase(int &address, int end, Group group, int blockSteps);
    bool readOffsets();
    bool writeProgramGroup();
    bool readProgramGroup();
    bool writeParameterGroup();
    bool readParameterGroup();
    void step(int count = 1);
    void report();

    SerialLink &m_link;
    const Work &m_work;
    ProgramImage m_program;
    const ParameterImage &m_parameter;
    bool m_erase;
    Speed m_speed;
    Dialogs &m_dialogs;
    ProgressCallback m_progressCallback;
    Progress m_progress;
    std::size_t m_wordsMoved = 0;
    std::size_t m_wordsToMove = 1;

    ProgramImage m_programReadBack;
    ParameterImage m_parameterReadBack;
    std::uint16_t m_deviceType = 0;
    std::uint16_t m_firmwareVersion = 0;
    int m_programWrite = 0;
    int m_programRead = 0;
    int m_parameterWrite = 0;
    int m_parameterRead = 0;
    int m_parameterStart = 5;
    bool m_clockWarning = false;
    bool m_offsetsFound = false;
    std::string m_offsetsText;
};

// Builds the images, shows the progress, opens the port, runs the sequence,
// hides the progress, shows the result's message and closes the port.
DownloadReport HandleDownloadAll(const Work &work, bool erase, DeviceEnvironment &env);

// Question 64, then the erase; empty when the user said No.
std::optional<DownloadReport> EraseSoftware(const Work &work, DeviceEnvironment &env);

// The message of a result code (203 + version + 63 for a firmware mismatch).
void showDownloadResult(Dialogs &dialogs, int result, std::uint16_t firmwareVersion);

// "Device firmware version is 2.2 .Device firmware version mismatch. ..."
std::string firmwareMismatchText(std::uint16_t version, Language lang);

// --- identify and reset -----------------------------------------------------------------

enum class IdentifyOutcome { Identified, Unknown, Modem, NoAnswer };

struct IdentifyReport
{
    IdentifyOutcome outcome = IdentifyOutcome::NoAnswer;
    std::uint16_t deviceType = 0;
    std::uint16_t firmwareVersion = 0;
    std::string modelName;
};

// Check Device: identifies the controller and shows what it found.
IdentifyReport CheckDevice(DeviceEnvironment &env);

// "Device Type: PX3-102-K, Firmware Version: 2.3"
std::string identifyText(std::string_view modelName, std::uint16_t version, Language lang);

enum class ResetOutcome { NotAsked, Reset, NoAnswer };

// Question 213, then the reset command; message 34 when it cannot be sent.
ResetOutcome ResetDevice(DeviceEnvironment &env);

// --- compare with device -------------------------------------------------------------------

enum class VerifyOutcome { Identical, Differs, NotBuilt, Modem, NoAnswer };

struct VerifyReport
{
    VerifyOutcome outcome = VerifyOutcome::NoAnswer;
    std::uint16_t deviceType = 0;
    std::uint16_t firmwareVersion = 0;
    // Where the controller's memory differs from the work, in memory order.
    std::vector<const ImageArea *> programAreas;
    std::vector<const ImageArea *> parameterAreas;
    // "PTC1 Offset=3, AnIn2 Offset=-15" when the controller holds offsets of
    // its own (these belong to the controller, not to the work).
    std::string offsetsText;
    ProgramImage programMemory{};
    ParameterImage parameterMemory{};
};

// Reads the controller's program and parameter memory back, nothing written,
// and tells whether it holds exactly this work as a download leaves it. The
// calibration words 0..4 and the offsets 5..9 are the controller's own and are
// not compared.
VerifyReport VerifyDevice(const Work &work, Speed speed, DeviceEnvironment &env);

// The text VerifyDevice shows for a report.
std::string verifyText(const VerifyReport &report, Language lang);

// --- read a work back ---------------------------------------------------------------------

enum class UploadOutcome { Read, Refused, Modem, NoAnswer };

struct UploadReport
{
    UploadOutcome outcome = UploadOutcome::NoAnswer;
    std::uint16_t deviceType = 0;
    std::uint16_t firmwareVersion = 0;
    std::unique_ptr<Work> work; // only when Read
    std::optional<ImageFault> fault; // only when Refused: blank, erased or damaged memory
};

// Reads both memories with the reads of VerifyDevice (progress shown, nothing
// written) and rebuilds the work they hold. A blank, erased or damaged memory
// is refused with its message; so are no answer (34) and a modem (170).
// Nothing is shown when the work was read.
UploadReport UploadDevice(Speed speed, DeviceEnvironment &env);

// "The work was read from the device and saved as WORK."
std::string uploadedText(std::string_view savedAs, Language lang);

// The caption mark of a work read from a controller and not saved yet.
inline constexpr Bilingual ReadFromDeviceMark{"read from device", "cihazdan okundu"};

} // namespace px3
