// Takes what the work-file reader accepts through the rest of the program:
// the syntax and warnings checks, a few simulation ticks with every input
// moving, and the image builder. The input is the plain data area of a
// Ver 2.3 file (the version and line count are forced so that nearly every
// input decodes); the fuzzer varies the work's content, not the scrambling.

#include "check/CheckSyntax.h"
#include "check/CheckWarnings.h"
#include "device/Image.h"
#include "sim/Simulation.h"
#include "storage/WorkFile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class SilentDialogs : public px3::Dialogs
{
public:
    int ShowLadderMessageText(std::string_view, int, int, int) override { return 0; }
    px3::Language language() const override { return px3::Language::English; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace px3;
    std::vector<Byte> plain(data, data + size);
    plain.resize(Ver23FileSize - WorkFileHeaderSize, 0);
    writeI32(plain.data(), CurrentWorkVersion);
    writeI32(plain.data() + 4, MaxLadderLines);
    std::vector<Byte> file(WorkFileHeaderSize, 0);
    writeI32(file.data(), static_cast<std::int32_t>(WorkFileMagic));
    const Seed seed{};
    KeyStream(seed).apply(std::span(plain).first(plain.size() - 3));
    file.insert(file.end(), plain.begin(), plain.end());
    writeI32(file.data() + 16, workFileChecksum(file));

    auto work = std::make_unique<Work>();
    if (!decodeWorkFile(file, *work))
        return 0;
    SilentDialogs dialogs;
    CheckSyntax(*work, dialogs);
    CheckWarnings(*work, Language::English);

    auto sim = std::make_unique<Simulation>(*work);
    sim->setHostTime({2024, 2, 29, 23, 59, 59});
    sim->start();
    for (int tick = 0; tick < 5; ++tick) {
        const std::uint8_t b = size > 0 ? data[std::size_t(tick) % size] : 0;
        (b & 1) ? sim->pressInput(1 + b % DiscreteInputCount) : sim->releaseInput(1 + b % DiscreteInputCount);
        (b & 2) ? sim->pressKey(1 + b % KeyCount) : sim->releaseKey(1 + b % KeyCount);
        sim->setAnalogPosition(1 + b % AnalogInputCount, b);
        sim->Timer1Timer();
    }
    (void)buildImages(*work);
    return 0;
}
