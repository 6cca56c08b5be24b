/*
 * Packs a command into a 4-byte packet and 32 words into a 66-byte block, and unpacks both, for
 * either end of the link. buildPacket and decodePacket mirror each other: a sum over the three
 * plain bytes, a key on bytes 1..3, then bit 7 of those bytes folded into bits 6..4 of byte 0.
 * Blocks carry a 16-bit sum and are scrambled separately by applyKeyStream.
 */
#include "Protocol.h"

namespace px3 {

Packet buildPacket(Byte code, Byte p1, Byte p2, Byte linkKey)
{
    Byte b0 = static_cast<Byte>((code & 0x0F) | 0x80);
    Byte b1 = p1;
    Byte b2 = p2;
    // The sum is taken with bit 7 of byte 0 set and wraps modulo 256; decodePacket recomputes it
    // the same way.
    Byte b3 = static_cast<Byte>(b0 + b1 + b2);
    b0 &= 0x8F;
    const Byte key = usesFixedKey(b0) ? FixedLinkKey : linkKey;
    b1 ^= key;
    b2 ^= static_cast<Byte>(key ^ 0xA7);
    b3 ^= key;
    // Only byte 0 may carry bit 7 on the wire: it marks the start of a packet.
    if (b1 & 0x80)
        b0 |= 0x40;
    if (b2 & 0x80)
        b0 |= 0x20;
    if (b3 & 0x80)
        b0 |= 0x10;
    // Example: b2 keyed to 0xC5 sets 0x20 in byte 0 and goes out as 0x45.
    return {b0, static_cast<Byte>(b1 & 0x7F), static_cast<Byte>(b2 & 0x7F), static_cast<Byte>(b3 & 0x7F)};
}

std::optional<PacketFields> decodePacket(const Packet &wire, Byte linkKey)
{
    Byte r0 = wire[0];
    Byte r1 = wire[1];
    Byte r2 = wire[2];
    Byte r3 = wire[3];
    if (r0 & 0x40)
        r1 |= 0x80;
    if (r0 & 0x20)
        r2 |= 0x80;
    if (r0 & 0x10)
        r3 |= 0x80;
    // Drops the fold bits so byte 0 is bit 7 plus the code again, as it was when the sender summed
    // it.
    r0 &= 0x8F;
    const Byte key = usesFixedKey(r0) ? FixedLinkKey : linkKey;
    r1 ^= key;
    r2 ^= static_cast<Byte>(key ^ 0xA7);
    r3 ^= key;
    if (static_cast<Byte>(r0 + r1 + r2) != r3)
        return std::nullopt;
    return PacketFields{static_cast<Byte>(r0 & 0x0F), r1, r2};
}

void applyKeyStream(std::span<Byte> bytes, Byte &key)
{
    for (Byte &b : bytes) {
        b ^= key;
        key = nextBlockKey(key);
    }
}

std::uint16_t blockSum(std::span<const Byte> data)
{
    std::uint16_t sum = 0;
    for (Byte b : data)
        sum = static_cast<std::uint16_t>(sum + b);
    return sum;
}

DataBlock makeDataBlock(std::span<const std::uint16_t, BlockWords> words)
{
    DataBlock block{};
    for (int i = 0; i < BlockWords; ++i)
        writeU16(block.data() + 2 * i, words[i]);
    writeU16(block.data() + BlockDataBytes, blockSum(std::span(block).first(BlockDataBytes)));
    return block;
}

std::optional<BlockWordsArray> readDataBlock(const DataBlock &block)
{
    if (readU16(block.data() + BlockDataBytes) != blockSum(std::span(block).first(BlockDataBytes)))
        return std::nullopt;
    BlockWordsArray words{};
    for (int i = 0; i < BlockWords; ++i)
        words[i] = readU16(block.data() + 2 * i);
    return words;
}

} // namespace px3
