#include "Operations.h"

#include "DeviceModels.h"

#include "check/CheckSyntax.h"
#include "check/CheckWarnings.h"

#include <algorithm>
#include <string>

namespace px3 {

namespace {

// Every operation counts its failed exchanges from its start (SerialLink's
// CommErrorCount, reset only by startOperation): a failed group is tried again
// while the operation's count stays below OperationFailureLimit, so failures
// of the first contact and of earlier groups use up the budget of later ones.

constexpr int ProgramEnd = ProgramWords - 1; // 7519
constexpr int ParameterEnd = ParameterWords - 1; // 511
// Fast mode moves parameter words 32 to a group below this address.
constexpr int ParameterGroupLimit = 479;

constexpr int OffsetsFirstAddress = 5;
constexpr int OffsetsLastAddress = 9;
// Words 5..9 hold the controller's offsets. A download that overwrites them starts its parameter
// writes and compares at word 5; one that keeps them starts at 10, the same word the decoder
// starts comparing at.
constexpr int ParameterStartWithOffsets = 5;
constexpr int ParameterStartKeepingOffsets = 10;

// The text of the offsets a controller holds, as the question shows it:
// "PTC1 Offset=3, AnIn2 Offset=-15".
void appendOffsets(std::string &text, int address, std::uint16_t word)
{
    // The separator goes in whenever the text already holds something, so items from earlier
    // addresses in the same string are joined too.
    const auto item = [&text](const std::string &name, int value) {
        if (!text.empty())
            text += ", ";
        text += name + " Offset=" + std::to_string(value);
    };
    // Word 5 packs two PTC offsets, one per byte, each stored with a bias of 100. A low byte of
    // 103 gives "PTC1 Offset=3"; a byte of exactly 100 means no offset and adds nothing.
    if (address == OffsetsFirstAddress) {
        const int low = word & 0xFF;
        const int high = word >> 8;
        if (low != 100)
            item("PTC1", low - 100);
        if (high != 100)
            item("PTC2", high - 100);
    } else if (word != 2000) {
        item("AnIn" + std::to_string(address - OffsetsFirstAddress), static_cast<int>(word) - 2000);
    }
}

void showWarningOk(Dialogs &dialogs, int number) { dialogs.ShowLadderMessage(number, MsgWarning, BtnOk, 1); }

std::string versionText(std::uint16_t version)
{
    // The high byte is the major number and the low byte the minor: 0x0203 gives "2.3".
    return std::to_string(version >> 8) + "." + std::to_string(version & 0xFF);
}

} // namespace

// Only a setting of 2 selects Normal; 0 and every other value give Fast.
Speed speedFromSetting(std::int32_t commSpeed) { return commSpeed == 2 ? Speed::Normal : Speed::Fast; }

DownloadGate checkBeforeDownload(const Work &work, Dialogs &dialogs,
                                 const std::function<void(int line, int gridColumn)> &selectCell)
{
    const auto select = [&selectCell](const FaultCell &cell) {
        if (selectCell)
            selectCell(cell.line, cell.gridColumn);
    };
    // A syntax fault stops the download. Each fault cell goes to the caller's callback only if one
    // was given.
    if (!CheckSyntax(work, dialogs, select))
        return DownloadGate::SyntaxFailed;
    // Warnings alone never block. Only when warnings exist and the user answers yes to question 55
    // is the caller told to review them instead of downloading.
    if (CheckWarnings(work, dialogs.language()).warningsExist() && dialogs.askYesNo(55))
        return DownloadGate::ReviewWarnings;
    return DownloadGate::Proceed;
}

bool ladderUsesClock(const Work &work)
{
    const RtcUsage usage = CheckRTCUsage(work);
    return usage.weeklyAlarms || usage.yearlyAlarms || usage.errRtc;
}

// --- the download sequence ------------------------------------------------------------

DownloadSequence::DownloadSequence(SerialLink &link, const Work &work, const DeviceImages &images, bool erase,
                                   Speed speed, Dialogs &dialogs, ProgressCallback progress, std::string label)
    : m_link(link)
    , m_work(work)
    , m_program(images.program)
    , m_parameter(images.parameter)
    , m_erase(erase)
    , m_speed(speed)
    , m_dialogs(dialogs)
    , m_progressCallback(std::move(progress))
{
    // The read-back buffers start at 0xFFFF, the erased value. Words that are never read stay
    // 0xFFFF, such as parameter words 0..4 in ReadAllMemory.
    m_progress.visible = true;
    m_progress.label = std::move(label);
    m_programReadBack.fill(0xFFFF);
    m_parameterReadBack.fill(0xFFFF);
}

void DownloadSequence::report()
{
    // The fraction is words moved over words to move, capped at 1.
    m_progress.fraction = std::min(1.0, static_cast<double>(m_wordsMoved) / static_cast<double>(m_wordsToMove));
    if (m_progressCallback)
        m_progressCallback(m_progress);
}

void DownloadSequence::step(int count)
{
    for (int i = 0; i < count; ++i) {
        // The position runs up to Progress::Maximum and wraps to 0, so it keeps moving however
        // long the operation lasts.
        m_progress.position = m_progress.position < Progress::Maximum ? m_progress.position + 1 : 0;
        report();
    }
}

// Reads words 5..9 one at a time, each as its own retried group, and appends their text to
// m_offsetsText. That text is cleared only by HandleDownload. m_offsetsFound becomes true only
// when a word adds text, that is, when it holds a non-neutral offset.
bool DownloadSequence::readOffsets()
{
    for (int address = OffsetsFirstAddress; address <= OffsetsLastAddress; ++address) {
        std::optional<std::uint16_t> word;
        const auto a = static_cast<std::uint16_t>(address);
        if (!retryGroup(m_link, [&] {
                return m_link.KeyExchange() && m_link.SetParameterReadAddress(a)
                       && (word = m_link.ReadParameterWord(a)).has_value();
            }))
            return false;
        const std::size_t before = m_offsetsText.size();
        appendOffsets(m_offsetsText, address, *word);
        if (m_offsetsText.size() != before)
            m_offsetsFound = true;
    }
    return true;
}

// A group restarts from its first address after a failure: whatever the
// controller did with the part that got through is written or read again.
bool DownloadSequence::writeProgramGroup()
{
    // In Fast mode the whole block goes out in one exchange. Otherwise the words go out one by one
    // after the write address is set once. Either way m_programWrite ends BlockWords further on.
    if (!m_link.KeyExchange() || !m_link.SetProgramWriteAddress(static_cast<std::uint16_t>(m_programWrite)))
        return false;
    if (m_speed == Speed::Fast) {
        // The span must hold BlockWords words from the write address, so the program range a phase
        // covers must end on a whole block.
        if (!m_link.WriteProgramBlock(std::span(m_program).subspan(m_programWrite).first<BlockWords>()))
            return false;
        m_programWrite += BlockWords;
        return true;
    }
    for (int i = 0; i < BlockWords; ++i) {
        // The address moves on as the word goes out, whatever the answer.
        const std::uint16_t word = m_program[m_programWrite++];
        if (!m_link.WriteProgramWord(word))
            return false;
    }
    return true;
}

bool DownloadSequence::readProgramGroup()
{
    if (!m_link.KeyExchange() || !m_link.SetProgramReadAddress(static_cast<std::uint16_t>(m_programRead)))
        return false;
    if (m_speed == Speed::Fast) {
        const auto words = m_link.ReadProgramBlock();
        if (!words)
            return false;
        // The block lands at the group's address in the read-back image, so the image keeps the
        // controller's word layout.
        std::ranges::copy(*words, m_programReadBack.begin() + m_programRead);
        m_programRead += BlockWords;
        return true;
    }
    for (int i = 0; i < BlockWords; ++i) {
        // Slow mode still names each word's address in the read request.
        const auto word = m_link.ReadProgramWord(static_cast<std::uint16_t>(m_programRead));
        if (!word)
            return false;
        m_programReadBack[m_programRead++] = *word;
    }
    return true;
}

bool DownloadSequence::writeParameterGroup()
{
    if (!m_link.KeyExchange() || !m_link.SetParameterWriteAddress(static_cast<std::uint16_t>(m_parameterWrite)))
        return false;
    // Fast mode writes a block only when the group starts below ParameterGroupLimit. From that
    // word to the end, every group is a single word. The test looks only at the group's first
    // address, so a block starting just below the limit still writes its full BlockWords.
    const int count = m_speed == Speed::Fast && m_parameterWrite < ParameterGroupLimit ? BlockWords : 1;
    for (int i = 0; i < count; ++i) {
        const std::uint16_t word = m_parameter[m_parameterWrite++];
        if (!m_link.WriteParameterWord(word))
            return false;
    }
    return true;
}

bool DownloadSequence::readParameterGroup()
{
    if (!m_link.KeyExchange() || !m_link.SetParameterReadAddress(static_cast<std::uint16_t>(m_parameterRead)))
        return false;
    // Reads use the same rule as writes, so read groups and write groups cover the same words.
    if (m_speed == Speed::Fast && m_parameterRead < ParameterGroupLimit) {
        const auto words = m_link.ReadParameterBlock();
        if (!words)
            return false;
        std::ranges::copy(*words, m_parameterReadBack.begin() + m_parameterRead);
        m_parameterRead += BlockWords;
        return true;
    }
    const auto word = m_link.ReadParameterWord(static_cast<std::uint16_t>(m_parameterRead));
    if (!word)
        return false;
    m_parameterReadBack[m_parameterRead++] = *word;
    return true;
}

// The first contact, the device type and the firmware version, with the
// model name added to the label. ResultDownloaded means "go on".
int DownloadSequence::identifyForDownload(bool requireDownloadable)
{
    // Downloads use the long first contact; identify and reset use the short one.
    if (!pingUntilAnswered(m_link, LongFirstContact))
        return ResultFailed;

    std::optional<std::uint16_t> reply;
    if (!retryGroup(m_link, [&] { return m_link.KeyExchange() && (reply = m_link.ReadDeviceType()).has_value(); }))
        return ResultFailed;
    m_deviceType = *reply;
    // A modem is recognised by its device type before any name lookup, so it is never reported as
    // an unsupported device.
    if (m_deviceType == ModemDeviceType)
        return ResultModem;
    const std::string_view name =
        modelName(m_deviceType, requireDownloadable ? ModelLookup::Download : ModelLookup::Identify);
    // An unknown model refuses only a download. A read goes on, and the label gets nothing added.
    if (name.empty() && requireDownloadable)
        return ResultUnsupportedDevice;
    // This only sets a flag. HandleDownload asks the question before anything is written.
    if (!deviceHasClock(m_deviceType) && ladderUsesClock(m_work))
        m_clockWarning = true;
    m_progress.label += name;
    report();

    if (!retryGroup(m_link, [&] { return m_link.KeyExchange() && (reply = m_link.ReadFirmwareVersion()).has_value(); }))
        return ResultFailed;
    m_firmwareVersion = *reply;
    if (m_firmwareVersion == ModemFirmwareVersion)
        return ResultModem;
    // A firmware mismatch stops only a download; reads accept any version.
    if (m_firmwareVersion != RequiredFirmwareVersion && requireDownloadable)
        return ResultFirmwareMismatch;
    return ResultDownloaded;
}

// Groups one after the other until the address passes `end`, each retried
// from its first address; a progress step after every group but the last.
template<typename Group>
bool DownloadSequence::phase(int &address, int end, Group group, int blockSteps)
{
    while (address <= end) {
        const int start = address;
        // The group methods advance the address as they go, so each try resets it to the group's
        // start before running.
        if (!retryGroup(m_link, [&] {
                address = start;
                return group();
            }))
            return false;
        // Only the words of the successful try count towards the fraction.
        m_wordsMoved += static_cast<std::size_t>(address - start);
        // A group that moved a full block also adds blockSteps position steps. A single-word group
        // does not.
        if (blockSteps > 0 && address - start == BlockWords)
            step(blockSteps);
        if (address <= end)
            step();
    }
    return true;
}

int DownloadSequence::ReadAllMemory()
{
    m_deviceType = 0;
    m_firmwareVersion = 0;
    m_link.setLinkKey(FixedLinkKey);
    m_link.sendZeroBlock();
    if (const int identified = identifyForDownload(false); identified != ResultDownloaded)
        return identified;
    // ReadAllMemory reads the whole program memory and parameter words 5..511. With 7520 program
    // words and 512 parameter words, that is 7520 + 512 - 5 = 8027 words.
    m_wordsToMove = ProgramWords + ParameterWords - OffsetsFirstAddress;
    m_wordsMoved = 0;
    m_programRead = 0;
    // Parameter words 0..4 are not read, so they stay at the 0xFFFF the constructor put there.
    m_parameterRead = OffsetsFirstAddress;
    if (!phase(m_programRead, ProgramEnd, [this] { return readProgramGroup(); }, 0)
        || !phase(m_parameterRead, ParameterEnd, [this] { return readParameterGroup(); }, 0))
        return ResultFailed;
    return ResultDownloaded;
}

int DownloadSequence::HandleDownload()
{
    const Language lang = m_dialogs.language();
    // The flags, offsets text and identity are cleared, so nothing from an earlier run on this
    // object carries over.
    m_clockWarning = false;
    m_offsetsFound = false;
    m_offsetsText.clear();
    m_deviceType = 0;
    m_firmwareVersion = 0;
    m_link.setLinkKey(FixedLinkKey);
    m_link.sendZeroBlock();

    if (const int identified = identifyForDownload(true); identified != ResultDownloaded)
        return identified;

    // Declining the clock question cancels the download before anything is erased or written.
    if (m_clockWarning && !m_dialogs.askYesNo(247))
        return ResultCancelled;

    // The offsets are read before the erase, while the controller still holds them.
    if (!readOffsets())
        return ResultFailed;
    m_parameterStart = ParameterStartWithOffsets;
    // By default the offsets are overwritten. When some are found, any answer but 1 keeps them by
    // starting at word 10. An answer of 1 needs a second yes to question 249; a no there cancels
    // with nothing erased.
    if (m_offsetsFound) {
        const std::string question = m_offsetsText + messageText(248, lang);
        if (m_dialogs.ShowLadderMessageText(question, MsgWarning, BtnYes | BtnNo, 1) != 1)
            m_parameterStart = ParameterStartKeepingOffsets;
        else if (!m_dialogs.askYesNo(249))
            return ResultCancelled;
    }
    // Writes and read-backs of the parameters start at the same word, so the kept offsets are
    // neither written nor compared.
    m_parameterWrite = m_parameterRead = m_parameterStart;

    // From the erase on, the controller holds no valid program until the
    // header goes in at the very end.
    if (!retryGroup(m_link, [&] { return m_link.KeyExchange() && m_link.Service(SvcCalibration, CalibrationErase); }))
        return ResultFailed;
    if (!retryGroup(m_link, [&] { return m_link.KeyExchange() && m_link.SetProgramWriteAddress(0); }))
        return ResultFailed;

    // The header words of the read-back are zeroed first. A read that does not deliver them
    // therefore fails the blank check instead of passing on the buffer's old 0xFFFF.
    std::fill_n(m_programReadBack.begin(), HeaderWords, 0);
    m_programRead = 0;
    if (!retryGroup(m_link, [&] { m_programRead = 0; return readProgramGroup(); }))
        return ResultFailed;
    // After the erase, the first group must read back 0xFFFF across all header words. Otherwise
    // the erase is not confirmed and the download fails.
    if (!std::all_of(m_programReadBack.begin(), m_programReadBack.begin() + HeaderWords,
                     [](std::uint16_t w) { return w == 0xFFFF; }))
        return ResultFailed;
    // An erase command ends here and leaves the controller blank.
    if (m_erase)
        return ResultErased;

    const int parameterWords = ParameterWords - m_parameterStart;
    // Every body and parameter word is counted twice: once written and once read back.
    m_wordsToMove = 2 * static_cast<std::size_t>(ProgramBodyWords + parameterWords);
    m_wordsMoved = 0;
    // The body starts after the header. The header is written only after everything else has been
    // compared.
    m_programWrite = m_programRead = HeaderWords;
    if (!phase(m_programWrite, ProgramEnd, [this] { return writeProgramGroup(); }, 0)
        || !phase(m_programRead, ProgramEnd, [this] { return readProgramGroup(); }, 0))
        return ResultFailed;
    // In Fast mode each full parameter block written adds 10 position steps; other phases add
    // none.
    const int parameterSteps = m_speed == Speed::Fast ? 10 : 0;
    if (!phase(m_parameterWrite, ParameterEnd, [this] { return writeParameterGroup(); }, parameterSteps)
        || !phase(m_parameterRead, ParameterEnd, [this] { return readParameterGroup(); }, 0))
        return ResultFailed;

    // Any word that differs from the image fails the download. The header is then never written,
    // and the controller is left without a valid program. Parameter words below m_parameterStart
    // are not compared.
    if (!std::equal(m_program.begin() + HeaderWords, m_program.end(), m_programReadBack.begin() + HeaderWords)
        || !std::equal(m_parameter.begin() + m_parameterStart, m_parameter.end(),
                       m_parameterReadBack.begin() + m_parameterStart))
        return ResultFailed;

    // The header is built from the program image and copied into its first words, so the group
    // written next carries the header.
    const auto header = buildHeader(m_program);
    std::ranges::copy(header, m_program.begin());
    m_programWrite = 0;
    // The group written from address 0 also writes the body words after the header again, with the
    // same values.
    if (!retryGroup(m_link, [&] { m_programWrite = 0; return writeProgramGroup(); }))
        return ResultFailed;
    // The read-back header is set to 0xFFFF so that a read which does not deliver it cannot match
    // a built header.
    std::fill_n(m_programReadBack.begin(), HeaderWords, 0xFFFF);
    m_programRead = 0;
    if (!retryGroup(m_link, [&] { m_programRead = 0; return readProgramGroup(); }))
        return ResultFailed;
    if (!std::equal(header.begin(), header.end(), m_programReadBack.begin()))
        return ResultFailed;

    // These notes come only after a successful download: 253 for the clock, 251 when the offsets
    // were overwritten and 252 when they were kept.
    if (m_clockWarning)
        showWarningOk(m_dialogs, 253);
    if (m_offsetsFound)
        showWarningOk(m_dialogs, m_parameterStart == ParameterStartWithOffsets ? 251 : 252);
    return ResultDownloaded;
}

// --- download and erase commands ------------------------------------------------------

std::string firmwareMismatchText(std::uint16_t version, Language lang)
{
    // The version appears in major.minor form between messages 203 and 63.
    return messageText(203, lang) + versionText(version) + " ." + messageText(63, lang);
}

void showDownloadResult(Dialogs &dialogs, int result, std::uint16_t firmwareVersion)
{
    switch (result) {
    case ResultDownloaded:
        dialogs.information(61);
        break;
    case ResultUnsupportedDevice:
        dialogs.error(62);
        break;
    case ResultFirmwareMismatch:
        dialogs.errorText(firmwareMismatchText(firmwareVersion, dialogs.language()));
        break;
    case ResultErased:
        dialogs.information(65);
        break;
    case ResultModem:
        dialogs.error(170);
        break;
    case ResultCancelled:
        showWarningOk(dialogs, 250);
        break;
    // ResultFailed and any code not listed above show message 34.
    default:
        dialogs.error(34);
        break;
    }
}

DownloadReport HandleDownloadAll(const Work &work, bool erase, DeviceEnvironment &env)
{
    DownloadReport report;
    DeviceImages images;
    // If the work cannot be built, the port is never opened and the report keeps its default
    // values.
    if (!PrepareDownload(work, env.dialogs, images))
        return report;

    const std::string label = messageText(44, env.dialogs.language());
    if (env.progress)
        env.progress(Progress{true, 0, label, 0});

    SerialLink link(env.port);
    link.OpenCommPort(env.portPath, env.dialogs);
    // startOperation resets the failure count. The retry budget therefore covers this whole
    // download, from the first contact to the header.
    link.startOperation(env.seed);
    DownloadSequence sequence(link, work, images, erase, speedFromSetting(work.CommSpeed), env.dialogs,
                              env.progress, label);
    const int result = sequence.HandleDownload();

    // An empty Progress hides the indicator before the result dialog appears.
    if (env.progress)
        env.progress(Progress{});
    showDownloadResult(env.dialogs, result, sequence.firmwareVersion());
    link.CloseCommPort();

    report.result = result;
    report.deviceType = sequence.deviceType();
    report.firmwareVersion = sequence.firmwareVersion();
    // The counts cover the whole operation, including retried exchanges.
    report.commErrors = link.CommErrorCount();
    report.bytesWritten = link.bytesWritten();
    report.bytesRead = link.bytesRead();
    return report;
}

std::optional<DownloadReport> EraseSoftware(const Work &work, DeviceEnvironment &env)
{
    // Declining returns no report. Otherwise the full download path runs with erase set, so the
    // work is still built and checked and the offsets question is still asked. HandleDownload
    // stops after confirming the blank header.
    if (!env.dialogs.askYesNo(64))
        return std::nullopt;
    return HandleDownloadAll(work, true, env);
}

// --- identify and reset ---------------------------------------------------------------

namespace {

IdentifyOutcome identify(SerialLink &link, IdentifyReport &r)
{
    // Unlike a download, an unknown model stops identify before the firmware read. The device type
    // it read is still kept in the report.
    if (!pingUntilAnswered(link, ShortFirstContact))
        return IdentifyOutcome::NoAnswer;
    std::optional<std::uint16_t> reply;
    if (!retryGroup(link, [&] { return link.KeyExchange() && (reply = link.ReadDeviceType()).has_value(); }))
        return IdentifyOutcome::NoAnswer;
    r.deviceType = *reply;
    if (r.deviceType == ModemDeviceType)
        return IdentifyOutcome::Modem;
    r.modelName = std::string(modelName(r.deviceType, ModelLookup::Identify));
    if (r.modelName.empty())
        return IdentifyOutcome::Unknown;
    if (!retryGroup(link,
                             [&] { return link.KeyExchange() && (reply = link.ReadFirmwareVersion()).has_value(); }))
        return IdentifyOutcome::NoAnswer;
    r.firmwareVersion = *reply;
    if (r.firmwareVersion == ModemFirmwareVersion)
        return IdentifyOutcome::Modem;
    return IdentifyOutcome::Identified;
}

} // namespace

std::string identifyText(std::string_view name, std::uint16_t version, Language lang)
{
    // Shows the model name between messages 211 and 212, then the firmware version as major.minor.
    return messageText(211, lang) + std::string(name) + messageText(212, lang) + versionText(version);
}

IdentifyReport CheckDevice(DeviceEnvironment &env)
{
    SerialLink link(env.port);
    link.OpenCommPort(env.portPath, env.dialogs);
    link.startOperation(env.seed);
    IdentifyReport r;
    r.outcome = identify(link, r);
    // The port is closed before any dialog is shown.
    link.CloseCommPort();

    Dialogs &d = env.dialogs;
    switch (r.outcome) {
    case IdentifyOutcome::Identified:
        d.ShowLadderMessageText(identifyText(r.modelName, r.firmwareVersion, d.language()), MsgInformation, BtnOk, 1);
        break;
    case IdentifyOutcome::Unknown:
        showWarningOk(d, 210);
        break;
    case IdentifyOutcome::Modem:
        d.error(170);
        break;
    case IdentifyOutcome::NoAnswer:
        d.error(34);
        break;
    }
    return r;
}

ResetOutcome ResetDevice(DeviceEnvironment &env)
{
    if (!env.dialogs.askYesNo(213))
        return ResetOutcome::NotAsked;
    SerialLink link(env.port);
    link.OpenCommPort(env.portPath, env.dialogs);
    link.startOperation(env.seed);
    // The && means the reset service is sent only after the device has answered the first contact.
    const bool done = pingUntilAnswered(link, ShortFirstContact) && retryGroup(link, [&] {
        return link.KeyExchange() && link.Service(SvcReset, 0);
    });
    link.CloseCommPort();
    if (!done) {
        env.dialogs.error(34);
        return ResetOutcome::NoAnswer;
    }
    return ResetOutcome::Reset;
}

// --- compare with device --------------------------------------------------------------

namespace {

constexpr Bilingual VerifyLabel{"Comparing with device : ", "Cihazla karşılaştırılıyor : "};
constexpr Bilingual IdenticalText{"The device holds exactly this work.", "Cihaz tam olarak bu çalışmayı içeriyor."};
constexpr Bilingual DiffersText{"The device does not hold this work. Differing areas: ",
                                "Cihaz bu çalışmayı içermiyor. Farklı alanlar: "};
constexpr Bilingual OffsetsNote{" Offsets kept in the device: ", " Cihazda tutulan ofsetler: "};

// Both memories read into images, the progress shown and hidden, the port
// opened and closed: the reads of verify and upload.
struct MemoryRead
{
    int result = ResultFailed;
    std::uint16_t deviceType = 0;
    std::uint16_t firmwareVersion = 0;
    ProgramImage program{};
    ParameterImage parameter{};
};

MemoryRead readMemories(Speed speed, DeviceEnvironment &env, const std::string &label)
{
    if (env.progress)
        env.progress(Progress{true, 0, label, 0});
    // The read sequence needs no work: it only reads.
    static const Work none;
    const DeviceImages noImages{};
    SerialLink link(env.port);
    link.OpenCommPort(env.portPath, env.dialogs);
    link.startOperation(env.seed);
    DownloadSequence sequence(link, none, noImages, false, speed, env.dialogs, env.progress, label);
    MemoryRead r;
    // The images are copied even when the read fails. Words not reached then still hold 0xFFFF.
    r.result = sequence.ReadAllMemory();
    link.CloseCommPort();
    if (env.progress)
        env.progress(Progress{});
    r.deviceType = sequence.deviceType();
    r.firmwareVersion = sequence.firmwareVersion();
    r.program = sequence.programReadBack();
    r.parameter = sequence.parameterReadBack();
    return r;
}

} // namespace

VerifyReport VerifyDevice(const Work &work, Speed speed, DeviceEnvironment &env)
{
    VerifyReport r;
    DeviceImages images;
    if (!PrepareDownload(work, env.dialogs, images)) {
        r.outcome = VerifyOutcome::NotBuilt;
        return r;
    }
    const Language lang = env.dialogs.language();
    const MemoryRead read = readMemories(speed, env, std::string(VerifyLabel(lang)));
    r.deviceType = read.deviceType;
    r.firmwareVersion = read.firmwareVersion;
    if (read.result == ResultModem) {
        r.outcome = VerifyOutcome::Modem;
    } else if (read.result != ResultDownloaded) {
        r.outcome = VerifyOutcome::NoAnswer;
    } else {
        r.programMemory = read.program;
        r.parameterMemory = read.parameter;
        // The device's program memory includes the header, so the built image gets its header
        // before the comparison.
        const ProgramImage expected = withHeader(images.program);
        r.programAreas = differingAreas(programImageAreas(), r.programMemory, expected);
        // Parameter areas are compared from word 10. Calibration and offsets never count as a
        // difference.
        r.parameterAreas =
            differingAreas(parameterImageAreas(), r.parameterMemory, images.parameter, ParameterStartKeepingOffsets);
        // The offsets text comes from the device's memory, whichever way the last download handled
        // them.
        for (int a = OffsetsFirstAddress; a <= OffsetsLastAddress; ++a)
            appendOffsets(r.offsetsText, a, r.parameterMemory[a]);
        r.outcome = r.programAreas.empty() && r.parameterAreas.empty() ? VerifyOutcome::Identical
                                                                       : VerifyOutcome::Differs;
    }

    Dialogs &d = env.dialogs;
    switch (r.outcome) {
    case VerifyOutcome::Identical:
        d.ShowLadderMessageText(verifyText(r, lang), MsgInformation, BtnOk, 1);
        break;
    case VerifyOutcome::Differs:
        d.ShowLadderMessageText(verifyText(r, lang), MsgWarning, BtnOk, 1);
        break;
    case VerifyOutcome::Modem:
        d.error(170);
        break;
    case VerifyOutcome::NoAnswer:
    case VerifyOutcome::NotBuilt:
        d.error(34);
        break;
    }
    return r;
}

std::string verifyText(const VerifyReport &r, Language lang)
{
    std::string text;
    switch (r.outcome) {
    case VerifyOutcome::Identical:
        text = IdenticalText(lang);
        break;
    case VerifyOutcome::Differs: {
        text = DiffersText(lang);
        bool first = true;
        // Area names from program and parameter memory form one comma-separated list.
        for (const auto *areas : {&r.programAreas, &r.parameterAreas}) {
            for (const ImageArea *a : *areas) {
                if (!first)
                    text += ", ";
                text += a->name(lang);
                first = false;
            }
        }
        text += ".";
        break;
    }
    case VerifyOutcome::Modem:
        // Modem and no-answer results return at once, without the offsets note.
        return messageText(170, lang);
    case VerifyOutcome::NoAnswer:
    case VerifyOutcome::NotBuilt:
        return messageText(34, lang);
    }
    // The offsets note is added after both the identical and the differs text.
    if (!r.offsetsText.empty())
        text += std::string(OffsetsNote(lang)) + r.offsetsText + ".";
    return text;
}

// --- read a work back ----------------------------------------------------------------

namespace {

constexpr Bilingual UploadLabel{"Reading from device : ", "Cihazdan okunuyor : "};

} // namespace

UploadReport UploadDevice(Speed speed, DeviceEnvironment &env)
{
    UploadReport r;
    const Language lang = env.dialogs.language();
    // Upload needs no built work, so nothing is prepared before the memories are read.
    const MemoryRead read = readMemories(speed, env, std::string(UploadLabel(lang)));
    r.deviceType = read.deviceType;
    r.firmwareVersion = read.firmwareVersion;
    Dialogs &d = env.dialogs;
    if (read.result == ResultModem) {
        r.outcome = UploadOutcome::Modem;
        d.error(170);
    } else if (read.result != ResultDownloaded) {
        r.outcome = UploadOutcome::NoAnswer;
        d.error(34);
    } else if (auto work = decompileImages(read.program, read.parameter)) {
        r.outcome = UploadOutcome::Read;
        r.work = std::move(*work);
    } else {
        r.outcome = UploadOutcome::Refused;
        r.fault = work.error();
        d.ShowLadderMessageText(imageFaultText(work.error(), lang), MsgError, BtnOk, 1);
    }
    return r;
}

std::string uploadedText(std::string_view savedAs, Language lang)
{
    // Any language other than English gets the Turkish text.
    if (lang == Language::English)
        return "The work was read from the device and saved as " + std::string(savedAs) + ".";
    return "Çalışma cihazdan okundu ve " + std::string(savedAs) + " olarak kaydedildi.";
}

} // namespace px3
