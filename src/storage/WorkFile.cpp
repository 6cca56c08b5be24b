/*
 * Builds and reads the scrambled work file, and provides the helpers around it. encodeWorkFile
 * lays the work's blocks behind the 20-byte header, scrambles them with a KeyStream drawn from the
 * seed and stores the checksum last. decodeWorkFile reverses this: it checks size, magic and
 * checksum before unscrambling, and the version and line count before it touches the work.
 * randomSeed supplies the seeds.
 */
#include "WorkFile.h"

#include <algorithm>
#include <random>

namespace px3 {

std::size_t GetLadderWorkFileSize(std::int32_t version)
{
    switch (version) {
    case Ver22WorkVersion:
        return Ver22FileSize;
    case CurrentWorkVersion:
        return Ver23FileSize;
    default:
        return WorkFileHeaderSize;
    }
}

std::string versionText(std::int32_t v)
{
    // Codes from 256 up are major * 256 + minor, so 515 gives "V2.3". Smaller codes are read as
    // decimal digits with the last one as the minor: 11 becomes "10011" and then "V1.1", and 112
    // becomes "10112" and then "V11.2". Adding 10000 guarantees that the three digits read here
    // exist.
    if (v >= 256)
        return "V" + std::to_string(v / 256) + "." + std::to_string(v % 256);
    const std::string d = std::to_string(static_cast<std::int64_t>(v) + 10000);
    std::string s = "V";
    const std::size_t n = d.size();
    if (d[n - 3] != '0')
        s += d[n - 3];
    s += d[n - 2];
    s += '.';
    s += d[n - 1];
    return s;
}

std::int32_t workFileChecksum(std::span<const Byte> file)
{
    std::uint32_t sum = 0;
    // An unsigned 32-bit sum that wraps on overflow. Bytes 0..19, the checksum field among them,
    // never count, so the checksum can be stored at 16 after it is computed.
    for (std::size_t i = WorkFileHeaderSize; i < file.size(); ++i)
        sum += file[i];
    return static_cast<std::int32_t>(sum);
}

std::vector<Byte> encodeWorkFile(const Work &work, std::int32_t version, const Seed &seed)
{
    const std::size_t size = GetLadderWorkFileSize(version);
    std::vector<Byte> file(size, 0);
    writeI32(file.data(), static_cast<std::int32_t>(WorkFileMagic));
    std::copy(seed.begin(), seed.end(), file.begin() + 4);

    // A 514 file holds only the first Ver22BlockCount blocks.
    const int blockCount = version > Ver22WorkVersion ? BlockCount : Ver22BlockCount;
    const auto blocks = workBlocks(work);
    std::size_t pos = WorkFileHeaderSize;
    // The version and line count go out as written, whatever the work held.
    std::array<Byte, 4> versionBytes, lineBytes;
    writeI32(versionBytes.data(), version);
    writeI32(lineBytes.data(), MaxLadderLines);
    for (int i = 0; i < blockCount; ++i) {
        std::span<const Byte> b = blocks[i];
        if (i == 0)
            b = versionBytes;
        else if (i == 1)
            b = lineBytes;
        std::copy(b.begin(), b.end(), file.begin() + static_cast<std::ptrdiff_t>(pos));
        pos += b.size();
    }
    // The three bytes after the last block stay zero and unscrambled.
    KeyStream(seed).apply(std::span(file).subspan(WorkFileHeaderSize, pos - WorkFileHeaderSize));
    // The checksum covers the scrambled bytes, so it is written last.
    writeI32(file.data() + 16, workFileChecksum(file));
    return file;
}

std::expected<void, ReadFailure> decodeWorkFile(std::span<const Byte> file, Work &work)
{
    if (file.size() != Ver22FileSize && file.size() != Ver23FileSize)
        return std::unexpected(ReadFailure{ReadError::WrongFile});
    if (static_cast<std::uint32_t>(readI32(file.data())) != WorkFileMagic
        || readI32(file.data() + 16) != workFileChecksum(file))
        return std::unexpected(ReadFailure{ReadError::WrongFile});

    // Unscramble a copy of the data area; the stream runs over all blocks in order.
    std::vector<Byte> data(file.begin() + WorkFileHeaderSize, file.end() - 3);
    KeyStream(file.subspan(4, 10)).apply(data);

    const std::int32_t version = readI32(data.data());
    // Only codes 513..515 are read; the failure carries the decoded code for its message.
    if (version > CurrentWorkVersion || version <= 512)
        return std::unexpected(ReadFailure{ReadError::UnsupportedVersion, version});
    if (readI32(data.data() + 4) != MaxLadderLines)
        return std::unexpected(ReadFailure{ReadError::InvalidLineCount, version});

    // The block set follows the file size, not the version code.
    const int blockCount = file.size() == Ver23FileSize ? BlockCount : Ver22BlockCount;
    work.Initialize_All();
    auto blocks = workBlocks(work);
    std::size_t pos = 0;
    for (int i = 0; i < blockCount; ++i) {
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(pos), blocks[i].size(), blocks[i].begin());
        pos += blocks[i].size();
    }
    // Set after the copy, so the work holds the decoded version and the fixed line count whatever
    // the blocks carried.
    work.WorkVersion = version;
    work.LineCount = MaxLadderLines;
    return {};
}

Seed randomSeed()
{
    // Seeded once from random_device on the first call and shared by every later call; each byte
    // is uniform over 0..255.
    static std::mt19937 gen{std::random_device{}()};
    std::uniform_int_distribution<int> dist(0, 255);
    Seed s;
    for (auto &b : s)
        b = static_cast<Byte>(dist(gen));
    return s;
}

} // namespace px3
