/*
 * Plays the controller's end of the serial link in software and wraps it in an in-memory port that
 * can lose or damage traffic. Bytes the PC writes go through VirtualControllerPort::write and a
 * FaultInjector into VirtualController::receive. There they are assembled into a packet, or into a
 * data block after a block-write request, acted on, and answered. The answer passes the injector
 * again and waits in a queue for read. A read that finds too few bytes counts a time-out and calls
 * lineIdle, which drops any half-assembled unit. The four address registers and the link key
 * persist between packets and decide where the next word or block goes and how its answer is
 * encoded.
 */
#include "VirtualController.h"

#include <algorithm>

namespace px3 {

namespace {

// The calibration words a controller leaves the factory with, and neutral
// offsets (0 with a bias of 100 for the PTC inputs, 2000 for the 0-10 V inputs).
constexpr std::uint16_t FactoryCalibration[] = {3376, 10230, 10230, 22000, 0};
// Two byte-sized offsets packed into one word, both 100: 100 << 8 | 100 is 25700.
constexpr std::uint16_t NeutralPtcOffsets = 100 << 8 | 100;
constexpr std::uint16_t NeutralAnalogOffset = 2000;
// Calibrated readings before any nudge: supply, analog inputs 1 and 2, PTC.
constexpr int CalibratedBase[] = {1200, 500, 500, 1000};

} // namespace

// Both memories start erased to 0xFFFF. Then words 0..4 get the factory calibration, word 5 the
// packed PTC offsets and words 6..9 the analog offset; higher parameter words stay erased.
VirtualController::VirtualController(ControllerConfig config) : m_config(config)
{
    m_program.fill(0xFFFF);
    m_parameter.fill(0xFFFF);
    std::ranges::copy(FactoryCalibration, m_parameter.begin());
    m_parameter[5] = NeutralPtcOffsets;
    for (int a = 6; a <= 9; ++a)
        m_parameter[a] = NeutralAnalogOffset;
}

void VirtualController::receive(std::span<const Byte> bytes, std::vector<Byte> &out)
{
    for (Byte b : bytes)
        receive(b, out);
}

void VirtualController::receive(Byte byte, std::vector<Byte> &out)
{
    // While a block write is pending, every byte goes into the block, even one with bit 7 set.
    // Packet framing stays off until BlockBytes have arrived or lineIdle cancels the wait.
    if (m_expectBlock) {
        m_block.push_back(byte);
        if (m_block.size() == BlockBytes)
            handleBlock(out);
        return;
    }
    // Bit 7 marks the first byte of a packet and appears nowhere else in one:
    // it resynchronises after a lost byte, and bytes before it are noise.
    if (byte & 0x80)
        m_packet.assign(1, byte);
    else if (!m_packet.empty())
        m_packet.push_back(byte);
    // The buffer is copied out and cleared before handling, so the next byte starts a fresh
    // packet.
    if (m_packet.size() == PacketBytes) {
        Packet p;
        std::ranges::copy(m_packet, p.begin());
        m_packet.clear();
        handlePacket(p, out);
    }
}

// This also cancels a pending block write, so after a quiet line the next byte is framed as a
// packet again.
void VirtualController::lineIdle()
{
    m_packet.clear();
    m_block.clear();
    m_expectBlock = false;
}

// Raw and calibrated readings share one counter. Readings 0 to 4 give -2, -1, 0, +1, +2, and
// reading 5 gives -2 again.
int VirtualController::drift()
{
    // -2..+2, repeating every five readings.
    return static_cast<int>(m_readings++ % 5) - 2;
}

// The value goes out low byte first in the two parameter bytes, so 0x0203 becomes p1 0x03 and p2
// 0x02, encoded under the key held at that moment.
void VirtualController::reply(Byte code, std::uint16_t value, std::vector<Byte> &out)
{
    const Packet p = buildPacket(code, static_cast<Byte>(value & 0xFF), static_cast<Byte>(value >> 8), m_key);
    out.insert(out.end(), p.begin(), p.end());
}

void VirtualController::handlePacket(const Packet &packet, std::vector<Byte> &out)
{
    // The ping that opens an operation comes under the fixed key while the
    // controller may still hold the key of the last one.
    constexpr PacketFields OpeningPing{CmdService, SvcPing, PingArgument};
    // This check runs before decoding under the current key. A packet that decodes under the fixed
    // key to exactly the opening ping resets the key, so the ping is then decoded and answered
    // under the fixed key.
    if (decodePacket(packet, FixedLinkKey) == OpeningPing)
        m_key = FixedLinkKey;
    const auto decoded = decodePacket(packet, m_key);
    if (!decoded)
        return; // a damaged packet gets no answer; the PC times out and retries
    const PacketFields f = *decoded;
    // Every packet that decodes is logged, even when its code is then ignored.
    m_commands.push_back(f);
    const std::uint16_t w = f.word();
    switch (f.code) {
    case CmdSetProgramReadAddress:
        m_programRead = w;
        break;
    case CmdSetProgramWriteAddress:
        m_programWrite = w;
        break;
    // A read answers and advances the read address. Past the end of memory it answers 0xFFFF and
    // still advances. The return skips the echo at the end.
    case CmdReadProgramWord:
        reply(f.code, m_programRead < ProgramWords ? m_program[m_programRead] : 0xFFFF, out);
        ++m_programRead;
        return;
    // A write past the end of memory is dropped, yet it still advances the address and counts as a
    // memory write.
    case CmdWriteProgramWord:
        if (m_programWrite < ProgramWords)
            m_program[m_programWrite] = w;
        ++m_programWrite;
        ++m_memoryWrites;
        break;
    case CmdSetParameterReadAddress:
        m_parameterRead = w;
        break;
    case CmdSetParameterWriteAddress:
        m_parameterWrite = w;
        break;
    case CmdReadParameterWord:
        reply(f.code, m_parameterRead < ParameterWords ? m_parameter[m_parameterRead] : 0xFFFF, out);
        ++m_parameterRead;
        return;
    case CmdWriteParameterWord:
        if (m_parameterWrite < ParameterWords)
            m_parameter[m_parameterWrite] = w;
        ++m_parameterWrite;
        ++m_memoryWrites;
        break;
    case CmdService:
        handleService(f, out);
        return;
    case CmdKeyExchange:
        // The answer goes under the fixed key (command 9); the new key holds from then on.
        m_key = static_cast<Byte>(f.p1 ^ f.p2);
        break;
    default:
        return; // codes 10..15 mean nothing to the controller
    }
    // Address settings, word writes and the key exchange are acknowledged by echoing their code
    // and word.
    reply(f.code, w, out);
}

// Sends BlockWords words from address onward, filling positions past the end of memory with
// 0xFFFF. It encodes the block with the link key and moves the caller's address register forward
// by BlockWords, so repeated block reads walk through the memory.
void VirtualController::sendBlock(std::span<const std::uint16_t> memory, int &address, std::vector<Byte> &out)
{
    BlockWordsArray words;
    for (int i = 0; i < BlockWords; ++i) {
        const int a = address + i;
        words[i] = a < static_cast<int>(memory.size()) ? memory[a] : 0xFFFF;
    }
    DataBlock block = makeDataBlock(words);
    applyKeyStream(block, m_key);
    out.insert(out.end(), block.begin(), block.end());
    address += BlockWords;
}

void VirtualController::handleService(const PacketFields &f, std::vector<Byte> &out)
{
    // arg is the second parameter byte. value starts as the request's own word, so a sub-command
    // that sets nothing echoes it back.
    const Byte arg = f.p2;
    std::uint16_t value = f.word();
    switch (f.p1) {
    case SvcReadFirmwareVersion:
        value = m_config.firmwareVersion;
        break;
    case SvcReadDeviceType:
        value = m_config.deviceType;
        break;
    case SvcCalibration:
        // The erase touches only program memory, and it counts as a memory write even when
        // eraseTakes is false and nothing changes.
        if (arg == CalibrationErase) {
            if (m_config.eraseTakes)
                m_program.fill(0xFFFF);
            ++m_memoryWrites;
        } else if (arg == 0) {
            // Argument 0 starts calibration, and 2 and 3 switch the relay test off and on. A stop
            // step 4 counts as a save only if calibration was started.
            m_calibrating = true;
        } else if (arg == 2 || arg == 3) {
            m_relaysOn = arg == 3;
        } else if (arg == 4 && m_calibrating) {
            // The last stop step: the values in words 0..4 are kept.
            m_calibrating = false;
            ++m_calibrationsSaved;
        }
        break;
    case SvcRawReading:
        // Converter counts that drift a little from one reading to the next.
        value = static_cast<std::uint16_t>(512 + 100 * arg + drift());
        break;
    // Each nudge shifts the reading by one. If word 0 was raised 3 above its factory value, a
    // first supply reading gives 1200 - 2 + 3 = 1201. An arg of 4 or more echoes the request word.
    case SvcCalibratedValue:
        // Supply about 12.00 V, inputs about 5.00 V, PTC about 100.0 ohm,
        // moved by the nudges.
        if (arg < 4)
            value = static_cast<std::uint16_t>(CalibratedBase[arg] + drift() + m_parameter[arg]
                                               - FactoryCalibration[arg]);
        break;
    case SvcCalibrationUp:
    case SvcCalibrationDown:
        // Only words 0..3 can be nudged. The cast wraps, so nudging a word of 0 down gives 0xFFFF.
        if (arg < 4)
            m_parameter[arg] = static_cast<std::uint16_t>(m_parameter[arg] + (f.p1 == SvcCalibrationUp ? 1 : -1));
        break;
    case SvcReset:
        ++m_resets;
        // Reset zeroes only the four address registers; memory, key, clock and calibration state
        // are kept.
        m_programRead = m_programWrite = m_parameterRead = m_parameterWrite = 0;
        break;
    case SvcBlockRead:
        if (arg == 0)
            sendBlock(m_program, m_programRead, out);
        else
            sendBlock(m_parameter, m_parameterRead, out);
        return; // the block is the answer
    case SvcBlockWrite:
        // From now on receive routes the next BlockBytes bytes to handleBlock.
        m_expectBlock = true;
        m_block.clear();
        return; // the answer follows the block
    case SvcClockYear:
    case SvcClockMonth:
    case SvcClockDay:
    case SvcClockHour:
    case SvcClockMinute:
    case SvcClockSecond:
        // The field index is the sub-command's offset from SvcClockYear, 0..5.
        m_clock[f.p1 - SvcClockYear] = arg;
        break;
    case SvcReadTrim:
        value = m_trim;
        break;
    case SvcWriteTrim:
        m_trim = arg;
        break;
    case SvcClockEnd:
        ++m_clockSettings;
        break;
    case SvcClockOutput:
        m_clockOutput = true;
        break;
    default: // ping and the like: acknowledged
        break;
    }
    // Service answers carry code CmdService and the echoed word, unless a case above replaced
    // value.
    reply(CmdService, value, out);
}

// A block that decodes is written to program memory starting at the program write address, and
// words past the end are dropped. The address then advances by BlockWords, and the answer is a
// service reply carrying SvcBlockWrite.
void VirtualController::handleBlock(std::vector<Byte> &out)
{
    // Cleared first, so even a damaged block puts receive back into packet framing.
    m_expectBlock = false;
    DataBlock block;
    std::ranges::copy(m_block, block.begin());
    m_block.clear();
    applyKeyStream(block, m_key);
    const auto words = readDataBlock(block);
    if (!words)
        return; // a damaged block is not written and not answered
    for (int i = 0; i < BlockWords; ++i)
        if (m_programWrite + i < ProgramWords)
            m_program[m_programWrite + i] = (*words)[i];
    m_programWrite += BlockWords;
    ++m_memoryWrites;
    reply(CmdService, static_cast<std::uint16_t>(SvcBlockWrite), out);
}

// --- faults ---------------------------------------------------------------------------

void FaultInjector::pass(std::span<const Byte> in, std::vector<Byte> &out)
{
    // With a rate of 0 or less, bytes pass untouched and no random numbers are drawn.
    if (m_rate <= 0) {
        out.insert(out.end(), in.begin(), in.end());
        return;
    }
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (Byte b : in) {
        // Each byte costs one draw. A faulted byte takes a second draw whose low bit chooses drop
        // or flip, and a flip takes a third draw choosing which of the 8 bits.
        if (chance(m_random) >= m_rate) {
            out.push_back(b);
            continue;
        }
        if (m_random() & 1) {
            ++m_dropped;
            continue;
        }
        ++m_corrupted;
        out.push_back(static_cast<Byte>(b ^ (1u << (m_random() % 8))));
    }
}

// --- in-memory port -------------------------------------------------------------------

std::expected<void, PortError> VirtualControllerPort::open(const std::string &path)
{
    // A forced failure is checked first, so it reports NotFound even while the port is open.
    if (m_openFails)
        return std::unexpected(PortError::NotFound);
    if (m_open)
        return std::unexpected(PortError::Busy);
    m_open = true;
    m_path = path;
    ++m_opens;
    return {};
}

std::expected<void, PortError> VirtualControllerPort::configure(const LineSettings &settings)
{
    if (!m_open)
        return std::unexpected(PortError::NotOpen);
    m_settings = settings;
    return {};
}

std::expected<void, PortError> VirtualControllerPort::setDtrRts(bool dtr, bool rts)
{
    if (!m_open)
        return std::unexpected(PortError::NotOpen);
    if (m_modemLinesMissing)
        return std::unexpected(PortError::NotSupported);
    m_dtr = dtr;
    m_rts = rts;
    return {};
}

// Only the receive queue exists, because written bytes reach the controller at once; a transmit
// purge does nothing.
void VirtualControllerPort::purge(PurgeDirection direction)
{
    if (direction != PurgeDirection::Transmit)
        m_received.clear();
}

std::size_t VirtualControllerPort::write(std::span<const Byte> data, std::chrono::milliseconds)
{
    if (!m_open)
        return 0;
    m_written.insert(m_written.end(), data.begin(), data.end());
    // Only a write of exactly PacketBytes counts as a command and looks up its fault. Any other
    // write, such as a block, keeps the fault of the packet before it.
    if (data.size() == PacketBytes) {
        const auto it = m_faults.find(m_packetIndex++);
        m_currentFault = it != m_faults.end() ? std::optional(it->second) : std::nullopt;
    }
    // The PC is told all bytes went out.
    if (m_currentFault == Fault::LoseCommand)
        return data.size();

    std::vector<Byte> toController;
    // One injector serves both directions, so its random sequence interleaves commands and
    // answers.
    m_lineFaults.pass(data, toController);
    std::vector<Byte> answer;
    m_controller.receive(toController, answer);
    // The controller has already acted on the command; only its answer is changed.
    if (m_currentFault == Fault::LoseReply)
        answer.clear();
    else if (m_currentFault == Fault::ShortReply && !answer.empty())
        answer.pop_back();
    std::vector<Byte> toPc;
    m_lineFaults.pass(answer, toPc);
    m_received.insert(m_received.end(), toPc.begin(), toPc.end());
    return data.size();
}

std::size_t VirtualControllerPort::read(std::span<Byte> buffer, std::chrono::milliseconds)
{
    if (!m_open)
        return 0;
    // Takes only what is already queued and never waits.
    const std::size_t n = std::min(buffer.size(), m_received.size());
    std::copy_n(m_received.begin(), n, buffer.begin());
    m_received.erase(m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(n));
    if (n < buffer.size()) {
        // The time-out passed: the controller has seen a quiet line as long.
        ++m_timeouts;
        m_controller.lineIdle();
    }
    return n;
}

void VirtualControllerPort::close()
{
    // Only closing an open port is counted. The queue is cleared either way.
    if (m_open)
        ++m_closes;
    m_open = false;
    m_received.clear();
}

} // namespace px3
