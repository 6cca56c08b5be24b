/*
 * Packs unsaved work into a recovery copy and reads it back. The copy is the magic text, a
 * four-byte little-endian name length, the file name bytes and an encoded work file. Decoding
 * checks each part in that order and passes the remainder to decodeWorkFile.
 */
#include "RecoveryCopy.h"

#include "WorkFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace px3 {

namespace {

constexpr std::string_view Magic = "PX3-RECOVERY 1\n";
constexpr std::size_t LengthSize = 4;

} // namespace

std::vector<Byte> encodeRecoveryCopy(const Work &work, const std::filesystem::path &fileName)
{
    std::string name = fileName.string();
    if (name.size() > MaxRecoveryNameSize)
        name.clear(); // no such file can be saved to again; the work itself counts
    // A fresh random seed on each call, so two copies of the same work differ in their scrambled
    // bytes.
    const std::vector<Byte> file = encodeWorkFile(work, CurrentWorkVersion, randomSeed());
    std::vector<Byte> copy;
    copy.reserve(Magic.size() + LengthSize + name.size() + file.size());
    copy.insert(copy.end(), Magic.begin(), Magic.end());
    const auto length = static_cast<std::uint32_t>(name.size());
    // Least significant byte first: a 300-byte name gives the bytes 2C 01 00 00.
    for (std::size_t i = 0; i < LengthSize; ++i)
        copy.push_back(static_cast<Byte>(length >> (8 * i)));
    copy.insert(copy.end(), name.begin(), name.end());
    copy.insert(copy.end(), file.begin(), file.end());
    return copy;
}

std::expected<RecoveredWork, std::string> decodeRecoveryCopy(std::span<const Byte> copy)
{
    if (copy.size() < Magic.size() + LengthSize
        || !std::equal(Magic.begin(), Magic.end(), copy.begin(), [](char m, Byte b) { return Byte(m) == b; }))
        return std::unexpected(std::string("not a recovery copy"));
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < LengthSize; ++i)
        length |= std::uint32_t(copy[Magic.size() + i]) << (8 * i);
    const std::size_t nameAt = Magic.size() + LengthSize;
    // The first header check guarantees copy.size() >= nameAt, so the subtraction cannot wrap. The
    // length must be within the limit and within the bytes that remain.
    if (length > MaxRecoveryNameSize || length > copy.size() - nameAt)
        return std::unexpected(std::string("damaged file name"));
    const auto name = copy.subspan(nameAt, length);
    if (std::ranges::find(name, Byte(0)) != name.end())
        return std::unexpected(std::string("damaged file name"));
    RecoveredWork recovered{std::make_unique<Work>(), std::string(name.begin(), name.end())};
    if (!decodeWorkFile(copy.subspan(nameAt + length), *recovered.work))
        return std::unexpected(std::string("damaged work"));
    return recovered;
}

} // namespace px3
