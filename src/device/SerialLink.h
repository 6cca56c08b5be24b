#pragma once

// The PC's end of the serial link: the port opened with the controller's line
// settings, the link key, the count of failed exchanges, the three exchanges
// and one sender per command. Senders take the addresses and words they send
// and hand back what they read; the device operations keep the images and the
// PC's copies of the controller's addresses.

#include "Protocol.h"
#include "SerialPort.h"

#include "model/Messages.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>

namespace px3 {

class SerialLink
{
public:
    explicit SerialLink(SerialPort &port) : m_port(port) {}

    // Opens and configures the port; message 33 when that fails. The link
    // then runs without a port and every exchange fails.
    bool OpenCommPort(const std::string &path, Dialogs &dialogs);
    void CloseCommPort();
    bool portOpen() const { return m_open; }

    // The start of every device operation: the random source reseeded, no
    // failures counted, the fixed link key.
    void startOperation(std::uint32_t seed);

    int CommErrorCount() const { return m_commErrorCount; }
    Byte linkKey() const { return m_linkKey; }
    void setLinkKey(Byte key) { m_linkKey = key; }

    // --- exchanges; each failure adds one to CommErrorCount ---
    bool SendCommand(Byte code, Byte p1, Byte p2);
    // The last good reply's value: byte 2 × 256 + byte 1.
    std::uint16_t replyWord() const { return m_reply.word(); }
    Byte replyByte() const { return m_reply.p1; }
    bool ReadBlock(Byte code, Byte p1, Byte p2);
    const BlockWordsArray &receivedWords() const { return m_receivedWords; }
    bool WriteBlock(Byte code, Byte p1, Byte p2, std::span<const std::uint16_t, BlockWords> words);

    // The first contact of a download: 66 zero bytes, unscrambled, nothing
    // read back, the result ignored.
    void sendZeroBlock();

    // --- command senders ---
    bool KeyExchange();
    bool KeyReset();
    bool Ping();
    std::optional<std::uint16_t> ReadDeviceType();
    std::optional<std::uint16_t> ReadFirmwareVersion();
    bool Service(Byte subCommand, Byte argument);

    bool SetProgramReadAddress(std::uint16_t address);
    bool SetProgramWriteAddress(std::uint16_t address);
    bool SetParameterReadAddress(std::uint16_t address);
    bool SetParameterWriteAddress(std::uint16_t address);
    std::optional<std::uint16_t> ReadProgramWord(std::uint16_t readAddress);
    std::optional<std::uint16_t> ReadParameterWord(std::uint16_t readAddress);
    bool WriteProgramWord(std::uint16_t word);
    bool WriteParameterWord(std::uint16_t word);
    std::optional<BlockWordsArray> ReadProgramBlock();
    std::optional<BlockWordsArray> ReadParameterBlock();
    bool WriteProgramBlock(std::span<const std::uint16_t, BlockWords> words);

    // Every byte moved over the port so far, both directions.
    std::uint64_t bytesWritten() const { return m_bytesWritten; }
    std::uint64_t bytesRead() const { return m_bytesRead; }

    // Called after each failed exchange (a time-out has passed by then).
    void setFailureHook(std::function<void()> hook) { m_failureHook = std::move(hook); }

    // 1000 ms unless a test wants it shorter.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    bool fail();
    bool writeAll(std::span<const Byte> bytes);
    bool readAll(std::span<Byte> bytes);
    Byte randomByte();

    SerialPort &m_port;
    bool m_open = false;
    Byte m_linkKey = FixedLinkKey;
    int m_commErrorCount = 0;
    PacketFields m_reply;
    BlockWordsArray m_receivedWords{};
    std::mt19937 m_random;
    std::chrono::milliseconds m_timeout{1000};
    std::uint64_t m_bytesWritten = 0;
    std::uint64_t m_bytesRead = 0;
    std::function<void()> m_failureHook;
};

// Failed exchanges one device operation may count. CommErrorCount starts at 0
// when the operation starts (startOperation) and is never reset in between:
// failures of the first contact and of every earlier group use up the same
// budget.
inline constexpr int OperationFailureLimit = 7;

// Runs `group` (a key exchange and the commands that belong to it) again
// after each failure; false once the operation's count has reached
// OperationFailureLimit.
template<typename Group>
bool retryGroup(SerialLink &link, Group group)
{
    while (!group()) {
        if (link.CommErrorCount() >= OperationFailureLimit)
            return false;
    }
    return true;
}

// The first contact of an operation: pings until one is answered, with a key
// reset after each failure from `keyResetFrom` counted failures on; gives up
// when the count reaches `giveUpAt`.
struct FirstContactBudget
{
    int giveUpAt;
    int keyResetFrom;
};
// Download, erase, compare and calibration.
inline constexpr FirstContactBudget LongFirstContact{12, 5};
// Identify and reset.
inline constexpr FirstContactBudget ShortFirstContact{4, 2};

bool pingUntilAnswered(SerialLink &link, FirstContactBudget budget);

} // namespace px3
