// Feeds arbitrary bytes to the work-file reader, the Ver 1.1 import and the
// JSON import, then saves and reads back what was accepted. The first byte
// picks the target. For the binary formats the input is taken as the plain
// data area and scrambled with a fixed seed, so the fuzzer works on the
// content the reader interprets instead of dying on the checksum.

#include "storage/WorkJson.h"
#include "storage/Ver11.h"
#include "storage/WorkFile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::vector<px3::Byte> wrap(std::vector<px3::Byte> plain, std::size_t fileSize)
{
    using namespace px3;
    const Seed seed{11, 22, 33, 44, 55, 66, 77, 88, 99, 111};
    plain.resize(fileSize - WorkFileHeaderSize, 0);
    std::vector<Byte> file(WorkFileHeaderSize, 0);
    writeI32(file.data(), static_cast<std::int32_t>(WorkFileMagic));
    std::copy(seed.begin(), seed.end(), file.begin() + 4);
    const std::size_t scrambled = fileSize == Ver11FileSize ? plain.size() : plain.size() - 3;
    KeyStream(seed).apply(std::span(plain).first(scrambled));
    file.insert(file.end(), plain.begin(), plain.end());
    writeI32(file.data() + 16, workFileChecksum(file));
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace px3;
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0] % 5;
    std::vector<Byte> bytes(data + 1, data + size);
    auto work = std::make_unique<Work>();

    switch (mode) {
    case 0:
    case 1: {
        // Let most inputs through the version and line-count checks.
        if (bytes.size() < 8)
            bytes.resize(8, 0);
        if (bytes[0] & 1) {
            writeI32(bytes.data(), mode == 0 ? 515 : 514);
            writeI32(bytes.data() + 4, 256);
        }
        const auto file = wrap(bytes, mode == 0 ? Ver23FileSize : Ver22FileSize);
        if (decodeWorkFile(file, *work)) {
            work->WorkVersion = CurrentWorkVersion;
            const auto again = encodeWorkFile(*work, CurrentWorkVersion, Seed{});
            auto back = std::make_unique<Work>();
            if (!decodeWorkFile(again, *back) || savedStateImage(*back) != savedStateImage(*work))
                __builtin_trap();
            (void)CheckVer2_3(*work, Language::English);
            (void)exportWorkJson(*work);
        }
        break;
    }
    case 2: {
        if (bytes.size() < 8)
            bytes.resize(8, 0);
        if (bytes[0] & 1) {
            writeI32(bytes.data(), 11);
            writeI32(bytes.data() + 4, 1);
        }
        if (importVer11(wrap(bytes, Ver11FileSize), *work))
            (void)CheckVer2_3(*work, Language::Turkish);
        break;
    }
    case 3: {
        const std::string_view json(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        if (importWorkJson(json, *work))
            (void)exportWorkJson(*work);
        break;
    }
    default:
        // Raw files of any size: the header checks themselves.
        (void)decodeWorkFile(bytes, *work);
        break;
    }
    return 0;
}
