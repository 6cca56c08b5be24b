#pragma once

// The work file (.ldr): a 20-byte header (magic, ten-byte seed, checksum) and
// the work's blocks scrambled with a key stream drawn from the seed.

#include "model/Work.h"

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace px3 {

inline constexpr std::uint32_t WorkFileMagic = 0x12345678;
inline constexpr std::size_t WorkFileHeaderSize = 20;
inline constexpr std::size_t Ver23FileSize = 117300;
inline constexpr std::size_t Ver22FileSize = 109368;
inline constexpr std::size_t Ver11FileSize = 25760;

using Seed = std::array<Byte, 10>;

// The scrambling key stream on a ten-byte state S: k = (S[2] * S[6]) mod 255 + 1,
// then S[9] := k and S[0..8] := S[1..9]. S[0], S[1] and S[9] of the seed never
// feed a key, and each new key lands at S[8]: the state is a sliding window over
// the seed bytes S[0..8] followed by the keys, which a ring buffer walks without
// shifting.
class KeyStream
{
public:
    explicit KeyStream(std::span<const Byte> seed)
    {
        for (std::size_t i = 0; i < 9; ++i)
            m_ring[i] = i < seed.size() ? seed[i] : 0;
    }
    explicit KeyStream(const Seed &seed) : KeyStream(std::span<const Byte>(seed)) {}
    Byte next()
    {
        const Byte k = static_cast<Byte>(
            (unsigned(m_ring[(m_next - 7) & 15]) * unsigned(m_ring[(m_next - 3) & 15])) % 255 + 1);
        m_ring[m_next & 15] = k;
        ++m_next;
        return k;
    }
    void apply(std::span<Byte> data)
    {
        for (auto &b : data)
            b ^= next();
    }

private:
    std::array<Byte, 16> m_ring{};
    std::size_t m_next = 9; // index in the window sequence the next key takes
};

// 109368 for 514, 117300 for 515 and 20 for any other code.
std::size_t GetLadderWorkFileSize(std::int32_t version);

// "V2.3" for 515, "V1.1" for 11, "V11.2" for 112.
std::string versionText(std::int32_t version);

// Sum of the bytes from offset 20 to the end, as unsigned bytes.
std::int32_t workFileChecksum(std::span<const Byte> file);

// The bytes of a work file of version 514 or 515 holding `work` (with its
// WorkVersion and LineCount fields as written: version and 256).
std::vector<Byte> encodeWorkFile(const Work &work, std::int32_t version, const Seed &seed);

enum class ReadError {
    WrongFile, // size, magic or checksum: message 47
    UnsupportedVersion, // messages 59 + version text + 60; the work counts as saved
    InvalidLineCount, // message 58; the work counts as saved
};

struct ReadFailure
{
    ReadError error;
    std::int32_t version = 0; // the decoded version code, for UnsupportedVersion
};

// Decodes a 109368- or 117300-byte work file into `work`. `work` is reset and
// filled only when every check passed; on failure it is untouched. Blocks a
// 514-sized file lacks keep their new-work values.
std::expected<void, ReadFailure> decodeWorkFile(std::span<const Byte> file, Work &work);

// A fresh random seed (the seed is not secret; any uniform source will do).
Seed randomSeed();

} // namespace px3
