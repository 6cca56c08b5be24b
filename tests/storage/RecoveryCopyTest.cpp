// Recovery copies: a work and its file name come back as they were; a
// damaged or foreign copy is refused without reading past its end.

#include "storage/RecoveryCopy.h"

#include <gtest/gtest.h>

using namespace px3;

namespace {

// Differs from a new work in the language flag, a contact, a coil and a timer unit, so a decode
// that fell back to new-work values would fail the compare.
Work editedWork()
{
    Work w;
    w.LanguageFlag = 0;
    w.ladder.SetContact(2, 7, Kind::DIn, 3);
    w.ladder.SetCoil(7, Kind::DQ, 2);
    w.timers[4].setUnit(UnitTmrTick1);
    return w;
}

} // namespace

TEST(RecoveryCopy, WorkAndFileNameComeBack)
{
    const Work w = editedWork();
    // The empty path is tried too: it must come back empty, not as some default name.
    for (const std::filesystem::path &name : {std::filesystem::path(), std::filesystem::path("/home/u/pompa çalışma.ldr")}) {
        const auto copy = encodeRecoveryCopy(w, name);
        const auto back = decodeRecoveryCopy(copy);
        ASSERT_TRUE(back.has_value()) << back.error();
        EXPECT_EQ(back->fileName, name);
        // savedStateImage covers every saved byte of the work, not only the edited fields.
        EXPECT_EQ(savedStateImage(*back->work), savedStateImage(w));
    }
}

TEST(RecoveryCopy, DamagedCopiesAreRefused)
{
    const auto good = encodeRecoveryCopy(editedWork(), "/w/a.ldr");
    // The damage cases index from this offset into the name length and name bytes, so it must move
    // if the magic line's length changes.
    const std::size_t nameLengthAt = 15; // after the magic line
    struct Case
    {
        const char *what;
        std::function<void(std::vector<Byte> &)> damage;
    };
    const Case cases[] = {
        {"empty", [](auto &c) { c.clear(); }},
        {"header only", [](auto &c) { c.resize(nameLengthAt + 2); }},
        {"foreign magic", [](auto &c) { c[0] = 'Q'; }},
        {"name longer than the copy", [&](auto &c) { c[nameLengthAt + 2] = 0x20; }},
        {"name length at its maximum", [&](auto &c) { c[nameLengthAt + 3] = 0xFF; }},
        {"zero byte in the name", [&](auto &c) { c[nameLengthAt + 4] = 0; }},
        {"work cut short", [](auto &c) { c.resize(c.size() - 1); }},
        {"work byte changed", [](auto &c) { c[c.size() - 100] ^= 0x5A; }},
    };
    for (const Case &c : cases) {
        // Each case damages its own copy of the good bytes, so no case sees another's damage.
        auto copy = good;
        c.damage(copy);
        EXPECT_FALSE(decodeRecoveryCopy(copy).has_value()) << c.what;
    }
}
