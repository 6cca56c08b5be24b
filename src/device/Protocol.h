#pragma once

// The wire units shared by both ends of the serial link: the 4-byte command
// and reply packets, the 66-byte data block with its key stream and sum, and
// the command codes. Both the PC side (SerialLink) and the controller side
// (VirtualController) build and check units with these functions, so the two
// can never disagree about a bit.

#include "model/Bytes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace px3 {

inline constexpr Byte FixedLinkKey = 0x6A;

inline constexpr int ProgramWords = 7520;
inline constexpr int ParameterWords = 512;
inline constexpr int BlockWords = 32;
inline constexpr std::size_t PacketBytes = 4;
inline constexpr std::size_t BlockDataBytes = 2 * BlockWords;
inline constexpr std::size_t BlockBytes = BlockDataBytes + 2;

using Packet = std::array<Byte, PacketBytes>;
using DataBlock = std::array<Byte, BlockBytes>;
using BlockWordsArray = std::array<std::uint16_t, BlockWords>;

// Command codes (bits 3..0 of byte 0).
enum Command : Byte {
    CmdSetProgramReadAddress = 0,
    CmdSetProgramWriteAddress = 1,
    CmdReadProgramWord = 2,
    CmdWriteProgramWord = 3,
    CmdSetParameterReadAddress = 4,
    CmdSetParameterWriteAddress = 5,
    CmdReadParameterWord = 6,
    CmdWriteParameterWord = 7,
    CmdService = 8,
    CmdKeyExchange = 9,
};

// Service sub-commands (command 8, p1).
enum Service : Byte {
    SvcReadFirmwareVersion = 0,
    SvcReadDeviceType = 1,
    SvcPing = 2,
    SvcCalibration = 3, // argument 0 start, 1/2/4 stop steps, 2/3 relays, 5 erase
    SvcRawReading = 4,
    SvcCalibratedValue = 5,
    SvcCalibrationUp = 6,
    SvcCalibrationDown = 7,
    SvcReset = 8,
    SvcBlockRead = 9, // argument 0 program, 1 parameter
    SvcBlockWrite = 10,
    SvcClockYear = 11,
    SvcClockMonth = 12,
    SvcClockDay = 13,
    SvcClockHour = 14,
    SvcClockMinute = 15,
    SvcClockSecond = 16,
    SvcClockEnd = 17,
    SvcClockOutput = 18,
    SvcReadTrim = 19,
    SvcWriteTrim = 20,
};

inline constexpr Byte PingArgument = 0x55;
inline constexpr Byte CalibrationErase = 5;

// The three meaningful bytes of a packet: the code and the two parameters.
struct PacketFields
{
    Byte code = 0;
    Byte p1 = 0;
    Byte p2 = 0;
    std::uint16_t word() const { return static_cast<std::uint16_t>(p2 << 8 | p1); }
    bool operator==(const PacketFields &) const = default;
};

// True when the packet with this byte 0 travels under the fixed key (the key
// exchange, command 9).
inline bool usesFixedKey(Byte b0) { return (b0 & 0x09) == 0x09; }

// Builds a scrambled packet as it goes on the wire: sum, key, top bits folded
// into byte 0. Only the low nibble of `code` is used.
Packet buildPacket(Byte code, Byte p1, Byte p2, Byte linkKey);

// Unfolds and unscrambles a packet as received; nullopt when its sum does not
// match. The code returned is bits 3..0 of byte 0.
std::optional<PacketFields> decodePacket(const Packet &wire, Byte linkKey);

// The block key stream: each byte is XORed with the key, which then steps to
// -(key + 0x3E). The step is its own inverse, so after an even number of bytes
// (a whole block) the key is back where it started.
inline Byte nextBlockKey(Byte key) { return static_cast<Byte>(-(key + 0x3E)); }
void applyKeyStream(std::span<Byte> bytes, Byte &key);

// Sum of the 64 data bytes, each as an unsigned value, modulo 65536.
std::uint16_t blockSum(std::span<const Byte> data);

// 32 words low byte first, then their sum; not scrambled.
DataBlock makeDataBlock(std::span<const std::uint16_t, BlockWords> words);

// The 32 words of an unscrambled block, or nullopt when the sum is wrong.
std::optional<BlockWordsArray> readDataBlock(const DataBlock &block);

// Two BCD digits: tens × 16 + units.
inline Byte toBcd(int value) { return static_cast<Byte>((value / 10) * 16 + value % 10); }

} // namespace px3
