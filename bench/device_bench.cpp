// Device figures: how long the images take to build, what `px3 compile` costs
// as a process, and how close a whole download comes to the time its bytes
// need on a 56000 baud wire (counters "wire_s" and "ratio").

#include "PtyEmulator.h"
#include "device/qt/QtSerialPort.h"

#include "check/CheckSyntax.h"
#include "device/Image.h"
#include "device/Operations.h"
#include "storage/WorkFile.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

extern char **environ;

namespace {

class SilentDialogs : public px3::Dialogs
{
public:
    int ShowLadderMessageText(std::string_view, int, int, int) override { return 0; }
    px3::Language language() const override { return px3::Language::English; }
};

// Every line used (five contacts joined to a coil of its own) and tables with
// values off their defaults: as much as a work can hold, and still passing the
// syntax check.
std::unique_ptr<px3::Work> fullWork()
{
    using namespace px3;
    auto w = std::make_unique<Work>();
    LadderDiagram &d = w->ladder;
    std::vector<std::array<std::int32_t, 3>> coils;
    for (int n = 1; n <= 20; ++n)
        coils.push_back({Kind::DQ, n, 0});
    for (int n = 1; n <= 48; ++n)
        coils.push_back({Kind::Aux, n, 0});
    for (int t = 0; t < 3; ++t)
        for (int n = 1; n <= 32; ++n) {
            coils.push_back({Kind::Tmr, n, t});
            coils.push_back({Kind::Cnt, n, t});
        }
    const std::int32_t contactKinds[] = {Kind::DIn, Kind::Aux, Kind::Tmr, Kind::Cnt, Kind::DInFlt};
    const int contactMax[] = {28, 48, 32, 32, 28};
    for (int n = 1; n <= MaxLadderLines; ++n) {
        for (int c = 1; c <= ContactColumns; ++c) {
            d.SetContact(c, n, contactKinds[c - 1], (n + c) % contactMax[c - 1] + 1);
            d.contact(c, n).mode = (n + c) % 4;
            d.SetLink(c, n, 1);
        }
        const auto &coil = coils[static_cast<std::size_t>(n - 1)];
        d.SetCoil(n, coil[0], coil[1]);
        d.coil(n).coilType = coil[2];
    }
    for (int i = 1; i <= TimerCount; ++i)
        w->timer(i).setTA(100 + i);
    for (int i = 1; i <= CounterCount; ++i)
        w->counter(i).setPreset(1000 + i);
    for (int m = 1; m < ScreenCount; ++m)
        for (int s = 1; s <= SubScreenCount; ++s)
            w->runTimeScreens[m][s - 1].setLine2("\xDE" "alter " + std::to_string(m * 10 + s));
    return w;
}

double wireSeconds(std::uint64_t bytes) { return static_cast<double>(bytes) * 10.0 / 56000.0; }

void BM_BuildImages(benchmark::State &state)
{
    const auto work = fullWork();
    for (auto _ : state)
        benchmark::DoNotOptimize(px3::buildImages(*work));
}
BENCHMARK(BM_BuildImages)->Unit(benchmark::kMicrosecond);

// `px3 compile` of a full work, timed as the child's user + system time.
void BM_CompileProcess(benchmark::State &state)
{
    const auto work = fullWork();
    SilentDialogs dialogs;
    if (!px3::CheckSyntax(*work, dialogs)) {
        state.SkipWithError("the full work does not pass the syntax check");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("px3-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string workPath = (dir / "full.ldr").string();
    const std::string prefix = (dir / "full").string();
    {
        const auto bytes = px3::encodeWorkFile(*work, px3::CurrentWorkVersion, px3::randomSeed());
        std::ofstream(workPath, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> args = {PX3_CLI_PATH, "compile", workPath, "-o", prefix};
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    double worst = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start px3");
            break;
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("px3 compile failed");
            break;
        }
        const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        worst = std::max(worst, cpu);
        state.SetIterationTime(cpu);
    }
    state.counters["worst_ms"] = worst * 1000;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CompileProcess)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// A whole download of the full work to the pseudo-terminal controller with
// every byte taking its time at 56000 baud, against the wire time of the bytes
// that moved (both directions: the line is half duplex).
void BM_DownloadWireTiming(benchmark::State &state)
{
    const auto work = fullWork();
    work->CommSpeed = static_cast<std::int32_t>(state.range(0));
    double ratio = 0;
    double wire = 0;
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        px3cli::EmulatorOptions options;
        options.wireTiming = true;
        auto created = px3cli::PtyEmulator::create(options);
        if (!created) {
            state.SkipWithError(created.error().c_str());
            break;
        }
        auto &emulator = **created;
        std::atomic<bool> stop = false;
        std::thread server([&] { emulator.serve(stop); });
        px3::QtSerialPort port;
        SilentDialogs dialogs;
        px3::DeviceEnvironment env{port, emulator.path(), dialogs, 1, {}};

        const auto start = std::chrono::steady_clock::now();
        const px3::DownloadReport r = px3::HandleDownloadAll(*work, false, env);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stop = true;
        server.join();
        if (r.result != px3::ResultDownloaded || r.commErrors != 0) {
            state.SkipWithError("the download did not go through cleanly");
            break;
        }
        state.SetIterationTime(elapsed);
        bytes = emulator.bytesReceived() + emulator.bytesSent();
        wire = wireSeconds(bytes);
        ratio = elapsed / wire;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["wire_s"] = wire;
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_DownloadWireTiming)
    ->ArgName("CommSpeed")
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The same download without wire timing: what the code itself costs.
void BM_DownloadInMemory(benchmark::State &state)
{
    const auto work = fullWork();
    work->CommSpeed = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        px3::VirtualController controller;
        px3::VirtualControllerPort port(controller);
        SilentDialogs dialogs;
        px3::DeviceEnvironment env{port, "memory", dialogs, 1, {}};
        benchmark::DoNotOptimize(px3::HandleDownloadAll(*work, false, env));
    }
}
BENCHMARK(BM_DownloadInMemory)->ArgName("CommSpeed")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

// The serial port is QSerialPort, which needs a QCoreApplication.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
