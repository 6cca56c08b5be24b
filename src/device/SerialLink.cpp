/*
 * Runs each exchange over the port: purge the receive buffer so stale bytes are not taken as the
 * answer, write the packet (and, for a block write, the scrambled block), then read the fixed-size
 * answer and check it. Any short write, short read or bad sum goes through fail(), which counts
 * it, calls the hook and returns false. The link key is shared by every exchange; the key exchange
 * replaces it and startOperation restores the fixed key, so both ends must stay in step across
 * calls.
 */
#include "SerialLink.h"

namespace px3 {

bool SerialLink::OpenCommPort(const std::string &path, Dialogs &dialogs)
{
    // Closing first means a reopen never leaves the previous device held; an empty path is treated
    // as not found without touching the port.
    CloseCommPort();
    std::expected<void, PortError> opened = std::unexpected(PortError::NotFound);
    if (!path.empty())
        opened = m_port.open(path);
    bool ok = opened.has_value();
    if (ok)
        ok = m_port.configure(LineSettings{}).has_value();
    if (ok) {
        m_port.purge(PurgeDirection::Both);
        // A pseudo-terminal has no modem lines: that is no reason to refuse it.
        const auto lowered = m_port.setDtrRts(false, false);
        ok = lowered || lowered.error() == PortError::NotSupported;
    }
    if (!ok) {
        // Only a port that was actually opened is closed; m_open stays false, so every later
        // exchange fails at once and counts a failure.
        if (opened)
            m_port.close();
        dialogs.error(33);
        return false;
    }
    m_open = true;
    return true;
}

void SerialLink::CloseCommPort()
{
    if (m_open)
        m_port.close();
    m_open = false;
}

void SerialLink::startOperation(std::uint32_t seed)
{
    m_random.seed(seed);
    m_commErrorCount = 0;
    m_linkKey = FixedLinkKey;
}

bool SerialLink::fail()
{
    ++m_commErrorCount;
    if (m_failureHook)
        m_failureHook();
    // Always false, so exchanges can end with return fail().
    return false;
}

bool SerialLink::writeAll(std::span<const Byte> bytes)
{
    if (!m_open)
        return false;
    const std::size_t n = m_port.write(bytes, m_timeout);
    m_bytesWritten += n;
    // A short count is a failure, though the bytes that did move are still added to the totals.
    return n == bytes.size();
}

bool SerialLink::readAll(std::span<Byte> bytes)
{
    if (!m_open)
        return false;
    const std::size_t n = m_port.read(bytes, m_timeout);
    m_bytesRead += n;
    return n == bytes.size();
}

// The top 8 bits of the 32-bit generator output.
Byte SerialLink::randomByte() { return static_cast<Byte>(m_random() >> 24); }

bool SerialLink::SendCommand(Byte code, Byte p1, Byte p2)
{
    // Cleared first, so after a failed exchange replyWord reads 0 rather than an older reply.
    m_reply = {};
    const Packet packet = buildPacket(code, p1, p2, m_linkKey);
    if (m_open)
        m_port.purge(PurgeDirection::Receive);
    if (!writeAll(packet))
        return fail();
    Packet reply{};
    if (!readAll(reply))
        return fail();
    const auto decoded = decodePacket(reply, m_linkKey);
    if (!decoded)
        return fail();
    m_reply = *decoded;
    return true;
}

bool SerialLink::ReadBlock(Byte code, Byte p1, Byte p2)
{
    DataBlock block{};
    const Packet packet = buildPacket(code, p1, p2, m_linkKey);
    if (m_open)
        m_port.purge(PurgeDirection::Receive);
    if (!writeAll(packet))
        return fail();
    if (!readAll(block))
        return fail();
    // Steps m_linkKey once per byte; 66 is even, so the key ends where it began and the next
    // packet uses the same key.
    applyKeyStream(block, m_linkKey);
    const auto words = readDataBlock(block);
    if (!words)
        return fail();
    m_receivedWords = *words;
    return true;
}

bool SerialLink::WriteBlock(Byte code, Byte p1, Byte p2, std::span<const std::uint16_t, BlockWords> words)
{
    m_reply = {};
    DataBlock block = makeDataBlock(words);
    const Packet packet = buildPacket(code, p1, p2, m_linkKey);
    if (m_open)
        m_port.purge(PurgeDirection::Receive);
    if (!writeAll(packet))
        return fail();
    // The packet goes out first under the link key, then the block, scrambled starting from that
    // same key.
    applyKeyStream(block, m_linkKey);
    if (!writeAll(block))
        return fail();
    Packet reply{};
    if (!readAll(reply))
        return fail();
    const auto decoded = decodePacket(reply, m_linkKey);
    if (!decoded)
        return fail();
    m_reply = *decoded;
    return true;
}

void SerialLink::sendZeroBlock()
{
    if (!m_open)
        return;
    m_port.purge(PurgeDirection::Receive);
    const DataBlock zeros{};
    writeAll(zeros);
}

bool SerialLink::KeyExchange()
{
    const Byte p1 = randomByte();
    const Byte p2 = randomByte();
    // Both ends switch to the new key; the packet itself goes under the fixed key.
    m_linkKey = static_cast<Byte>(p1 ^ p2);
    // Example: p1 0x3C and p2 0x15 give the key 0x29.
    return SendCommand(CmdKeyExchange, p1, p2);
}

bool SerialLink::KeyReset()
{
    m_linkKey = FixedLinkKey;
    // Sending p2 = 0xFF ^ FixedLinkKey makes p1 ^ p2 equal FixedLinkKey, the same rule KeyExchange
    // uses to derive a key.
    return SendCommand(CmdKeyExchange, 0xFF, static_cast<Byte>(0xFF ^ FixedLinkKey));
}

bool SerialLink::Ping() { return Service(SvcPing, PingArgument); }

bool SerialLink::Service(Byte subCommand, Byte argument) { return SendCommand(CmdService, subCommand, argument); }

std::optional<std::uint16_t> SerialLink::ReadDeviceType()
{
    if (!Service(SvcReadDeviceType, 0))
        return std::nullopt;
    return replyWord();
}

std::optional<std::uint16_t> SerialLink::ReadFirmwareVersion()
{
    if (!Service(SvcReadFirmwareVersion, 0))
        return std::nullopt;
    return replyWord();
}

namespace {
// The low byte goes in p1 and the high byte in p2, matching PacketFields::word: 0x1234 is sent as
// 0x34, 0x12.
Byte lo(std::uint16_t w) { return static_cast<Byte>(w & 0xFF); }
Byte hi(std::uint16_t w) { return static_cast<Byte>(w >> 8); }
} // namespace

bool SerialLink::SetProgramReadAddress(std::uint16_t a) { return SendCommand(CmdSetProgramReadAddress, lo(a), hi(a)); }
bool SerialLink::SetProgramWriteAddress(std::uint16_t a) { return SendCommand(CmdSetProgramWriteAddress, lo(a), hi(a)); }
bool SerialLink::SetParameterReadAddress(std::uint16_t a)
{
    return SendCommand(CmdSetParameterReadAddress, lo(a), hi(a));
}
bool SerialLink::SetParameterWriteAddress(std::uint16_t a)
{
    return SendCommand(CmdSetParameterWriteAddress, lo(a), hi(a));
}

std::optional<std::uint16_t> SerialLink::ReadProgramWord(std::uint16_t readAddress)
{
    if (!SendCommand(CmdReadProgramWord, lo(readAddress), hi(readAddress)))
        return std::nullopt;
    return replyWord();
}

std::optional<std::uint16_t> SerialLink::ReadParameterWord(std::uint16_t readAddress)
{
    if (!SendCommand(CmdReadParameterWord, lo(readAddress), hi(readAddress)))
        return std::nullopt;
    return replyWord();
}

bool SerialLink::WriteProgramWord(std::uint16_t w) { return SendCommand(CmdWriteProgramWord, lo(w), hi(w)); }
bool SerialLink::WriteParameterWord(std::uint16_t w) { return SendCommand(CmdWriteParameterWord, lo(w), hi(w)); }

std::optional<BlockWordsArray> SerialLink::ReadProgramBlock()
{
    if (!ReadBlock(CmdService, SvcBlockRead, 0))
        return std::nullopt;
    return m_receivedWords;
}

std::optional<BlockWordsArray> SerialLink::ReadParameterBlock()
{
    if (!ReadBlock(CmdService, SvcBlockRead, 1))
        return std::nullopt;
    return m_receivedWords;
}

bool SerialLink::WriteProgramBlock(std::span<const std::uint16_t, BlockWords> words)
{
    return WriteBlock(CmdService, SvcBlockWrite, 0, words);
}

bool pingUntilAnswered(SerialLink &link, FirstContactBudget budget)
{
    // Each failed exchange adds one to the count, so the loop always ends. With LongFirstContact
    // {12, 5}, failed pings 1..4 just retry; from the fifth on, each failure is followed by a key
    // reset, which can itself fail and count; a count of 12 ends it. A success returns without
    // resetting the count, so the operation inherits what was used.
    for (;;) {
        if (link.Ping())
            return true;
        if (link.CommErrorCount() >= budget.giveUpAt)
            return false;
        if (link.CommErrorCount() >= budget.keyResetFrom) {
            link.KeyReset();
            if (link.CommErrorCount() >= budget.giveUpAt)
                return false;
        }
    }
}

} // namespace px3
