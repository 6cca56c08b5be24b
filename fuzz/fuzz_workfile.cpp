// Feeds arbitrary bytes to the work-file reader, the Ver 1.1 import and the
// JSON import, then saves and reads back what was accepted. Sizes that select
// a real layout are taken most of the time, with the checksum made to pass so
// the fuzzer gets past it into the data.

#include "storage/Json.h"
#include "storage/Ver11.h"
#include "storage/WorkFile.h"

#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace px3;
    if (size < 2)
        return 0;
    const std::uint8_t mode = data[0] % 4;
    std::vector<Byte> bytes(data + 1, data + size);

    auto work = std::make_unique<Work>();
    if (mode == 3) {
        std::string_view json(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        if (importWorkJson(json, *work))
            (void)exportWorkJson(*work);
        return 0;
    }

    const std::size_t target = mode == 0 ? Ver23FileSize : mode == 1 ? Ver22FileSize : Ver11FileSize;
    bytes.resize(target, 0);
    writeI32(bytes.data(), static_cast<std::int32_t>(WorkFileMagic));
    writeI32(bytes.data() + 16, workFileChecksum(bytes));

    if (mode == 2) {
        if (importVer11(bytes, *work))
            (void)CheckVer2_3(*work, Language::Turkish);
        return 0;
    }
    if (decodeWorkFile(bytes, *work)) {
        work->WorkVersion = CurrentWorkVersion;
        const auto again = encodeWorkFile(*work, CurrentWorkVersion, Seed{});
        auto back = std::make_unique<Work>();
        if (!decodeWorkFile(again, *back) || savedStateImage(*back) != savedStateImage(*work))
            __builtin_trap();
        (void)CheckVer2_3(*work, Language::English);
    }
    return 0;
}
