// Open and save of a full work: every line of the diagram and every table filled.

#include "model/Messages.h"
#include "storage/Document.h"
#include "storage/RecoveryCopy.h"
#include "storage/WorkFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

class SilentDialogs : public px3::Dialogs
{
public:
    int ShowLadderMessageText(std::string_view, int, int, int) override { return 0; }
    px3::Language language() const override { return px3::Language::English; }
};

void fillWork(px3::Work &w)
{
    std::mt19937 gen(42);
    for (auto block : px3::workBlocks(w))
        for (auto &b : block)
            b = static_cast<px3::Byte>(gen());
    w.LineCount = 256;
}

void BM_EncodeWorkFile(benchmark::State &state)
{
    auto w = std::make_unique<px3::Work>();
    fillWork(*w);
    const auto seed = px3::randomSeed();
    for (auto _ : state)
        benchmark::DoNotOptimize(px3::encodeWorkFile(*w, 515, seed));
}
BENCHMARK(BM_EncodeWorkFile)->Unit(benchmark::kMicrosecond);

void BM_DecodeWorkFile(benchmark::State &state)
{
    auto w = std::make_unique<px3::Work>();
    fillWork(*w);
    const auto file = px3::encodeWorkFile(*w, 515, px3::randomSeed());
    auto out = std::make_unique<px3::Work>();
    for (auto _ : state)
        benchmark::DoNotOptimize(px3::decodeWorkFile(file, *out));
}
BENCHMARK(BM_DecodeWorkFile)->Unit(benchmark::kMicrosecond);

// Through the disk: Save (with its backup) then Open, as the user does it.
void BM_SaveAndOpenFile(benchmark::State &state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "px3-bench";
    fs::create_directories(dir);
    SilentDialogs dialogs;
    px3::Document doc(dialogs);
    fillWork(doc.work());
    const fs::path file = dir / "full.ldr";
    if (!doc.saveAs(file))
        state.SkipWithError("cannot write");
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.save());
        benchmark::DoNotOptimize(doc.OpenLadderFile(file));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveAndOpenFile)->Unit(benchmark::kMicrosecond);

void BM_ModifiedTest(benchmark::State &state)
{
    SilentDialogs dialogs;
    px3::Document doc(dialogs);
    fillWork(doc.work());
    doc.retakeSavedState();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.modified());
}
BENCHMARK(BM_ModifiedTest)->Unit(benchmark::kMicrosecond);

// What the editor does on its interface thread for a recovery copy: the
// modified test, the comparison with the last copy, the copy's bytes. The
// write itself runs on another thread (next benchmark). A frame at 60 Hz is
// 16.7 ms.
void BM_RecoveryCopySnapshot(benchmark::State &state)
{
    SilentDialogs dialogs;
    px3::Document doc(dialogs);
    fillWork(doc.work());
    const std::vector<px3::Byte> last = px3::savedStateImage(doc.work());
    doc.work().ladder.SetCoil(1, px3::Kind::DQ, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.modified());
        const auto image = px3::savedStateImage(doc.work());
        benchmark::DoNotOptimize(image == last);
        benchmark::DoNotOptimize(px3::encodeRecoveryCopy(doc.work(), "/home/user/plant/pump.ldr"));
    }
}
BENCHMARK(BM_RecoveryCopySnapshot)->Unit(benchmark::kMicrosecond);

// The write of a copy off the interface thread: a temporary file flushed to
// the disk and renamed into place.
void BM_RecoveryCopyWrite(benchmark::State &state)
{
    auto w = std::make_unique<px3::Work>();
    fillWork(*w);
    const auto copy = px3::encodeRecoveryCopy(*w, "/home/user/plant/pump.ldr");
    const auto dir = std::filesystem::temp_directory_path() / "px3-recovery-bench";
    std::filesystem::create_directories(dir);
    for (auto _ : state)
        benchmark::DoNotOptimize(px3::writeFileSafely(dir / "copy.px3recovery", copy));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RecoveryCopyWrite)->Unit(benchmark::kMillisecond);

} // namespace
