// Works no editor can make (a damaged or crafted file, a hand-written JSON)
// through the whole pipeline: the checks, a few seconds of simulation with
// every input moved, and the image builder. Every stored int32 takes values
// at and beyond its limits. The test asserts little itself: it is there for
// the sanitizer build, where any overflow or out-of-range index stops it.

#include "check/CheckSyntax.h"
#include "check/CheckWarnings.h"
#include "device/Image.h"
#include "model/AnCmpFormats.h"
#include "model/Bytes.h"
#include "model/Schema.h"
#include "model/TimerRules.h"
#include "model/Work.h"
#include "sim/Simulation.h"
#include "sim/Vcd.h"
#include "storage/FakeDialogs.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <sstream>

using namespace px3;

namespace {

constexpr std::int32_t Extremes[] = {INT_MIN, INT_MIN + 1, -65536, -10001, -2001, -1, 0, 1, 2, 4, 5, 7, 8, 9,
                                     11, 12, 16, 17, 32, 33, 48, 49, 61, 255, 256, 9999, 10000, 65535, 65536,
                                     INT_MAX - 1, INT_MAX};

class ExtremeValues
{
public:
    explicit ExtremeValues(unsigned seed) : m_gen(seed) {}

    std::int32_t next()
    {
        switch (m_gen() % 4) {
        case 0:
        case 1:
            return Extremes[m_gen() % std::size(Extremes)];
        case 2:
            return static_cast<std::int32_t>(m_gen() % 70) - 5; // near the valid codes
        default:
            return static_cast<std::int32_t>(m_gen());
        }
    }
    Byte byte() { return static_cast<Byte>(m_gen()); }
    bool coin() { return m_gen() % 2 == 0; }

private:
    std::mt19937 m_gen;
};

std::unique_ptr<Work> extremeWork(unsigned seed)
{
    auto w = std::make_unique<Work>();
    ExtremeValues v(seed);
    auto blocks = workBlocks(*w);
    for (const TableDesc &t : workSchema()) {
        for (int o = 0; o < t.outer; ++o) {
            for (int i = 0; i < t.inner; ++i) {
                Byte *rec = blocks[std::size_t(t.block - 1)].data() + t.offset
                            + std::size_t(o * t.inner + i) * t.recordSize;
                for (const FieldDesc &f : t.fields) {
                    if (f.type == FieldType::I32)
                        writeI32(rec + f.offset, v.next());
                    else if (f.type == FieldType::U8)
                        rec[f.offset] = v.byte();
                }
            }
        }
    }
    for (ContactCell &c : w->ladder.contacts)
        c = {v.next(), v.next(), v.next()};
    for (std::int32_t &l : w->ladder.links)
        l = v.next();
    for (CoilCell &c : w->ladder.coils)
        c = {v.next(), v.next(), v.next()};
    w->LineCount = v.next();
    w->LanguageFlag = v.next();
    w->DiagramMode = v.next();
    w->CommSpeed = v.next();
    w->DaylightSavingMode = v.next();
    w->TimeZoneIndex = v.next();
    return w;
}

// Every input the panel and the script language have, at its limits.
void moveEveryInput(Simulation &sim, ExtremeValues &v)
{
    for (int n = 1; n <= DiscreteInputCount; ++n)
        v.coin() ? sim.pressInput(n) : sim.releaseInput(n);
    for (int n = 1; n <= KeyCount; ++n)
        v.coin() ? sim.pressKey(n) : sim.releaseKey(n);
    for (int n = 1; n <= 2; ++n)
        sim.setPtc(n, v.next());
    for (int n = 1; n <= AnalogInputCount; ++n)
        sim.setAnalogPosition(n, v.next());
    sim.clickOutput(1 + static_cast<int>(static_cast<unsigned>(v.next()) % DiscreteOutputCount));
    sim.clickAuxiliary(1 + static_cast<int>(static_cast<unsigned>(v.next()) % AuxiliaryCount));
    sim.pressPassword(1 + static_cast<int>(static_cast<unsigned>(v.next()) % PasswordFlagCount));
}

TEST(ExtremeWorks, PassCheckSimulationAndImageBuilderWithoutUndefinedBehaviour)
{
    constexpr unsigned Works = 300;
    int built = 0;
    for (unsigned seed = 1; seed <= Works; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto w = extremeWork(seed);

        FakeDialogs dialogs;
        CheckSyntax(*w, dialogs);
        findWarnings(*w);
        CheckWarnings(*w, Language::English);
        CheckRTCUsage(*w);
        anCmpLcdFormatMarks(*w);
        for (const TimerRecord &t : w->timers)
            for (const TimerField f : {TimerField::Function, TimerField::Unit, TimerField::TA, TimerField::TB,
                                       TimerField::TAMin, TimerField::TBMax})
                timerCellText(t, f, Language::Turkish);

        Simulation sim(*w);
        sim.setHostTime({2024, 2, 29, 23, 59, 59});
        sim.start();
        ExtremeValues v(seed * 7919);
        std::ostringstream vcd;
        VcdWriter writer(vcd, timingProbes(*w));
        writer.writeHeader("extreme");
        for (int tick = 0; tick < 40; ++tick) {
            if (tick % 8 == 0)
                moveEveryInput(sim, v);
            if (tick == 20)
                sim.setClock(v.next(), v.next(), v.next(), v.next());
            sim.Timer1Timer();
            writer.sample(sim);
            sim.lcd();
        }

        const auto images = buildImages(*w);
        if (images)
            ++built;
        else
            EXPECT_FALSE(images.error().empty());
    }
    // Most cells of a random work name no operand the builder could refuse;
    // some works still build, so the packing ran on extreme tables too.
    RecordProperty("built", built);
}

} // namespace
