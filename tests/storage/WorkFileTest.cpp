/*
 * Tests the scrambled work file: the key stream's output, file sizes and header bytes per version,
 * round trips, refusal of damaged files, version and line-count checks, new-work values for the
 * blocks a Ver 2.2 file lacks, and version texts. scrambledWork fills every block from a seeded
 * mt19937 so that round trips carry arbitrary bytes, and dataOf drops the leading eight bytes of
 * the saved image that a save rewrites. Some tests rebuild the scrambled data by hand with
 * KeyStream to write values encodeWorkFile never would.
 */
#include "storage/WorkFile.h"

#include <gtest/gtest.h>

#include <random>

using namespace px3;

namespace {

// A work whose every block holds arbitrary bytes, as a hand-edited file may.
std::unique_ptr<Work> scrambledWork(unsigned seed)
{
    auto w = std::make_unique<Work>();
    std::mt19937 gen(seed);
    // workBlocks gives writable views into the work's storage, so assigning through them edits the
    // work in place.
    for (auto block : workBlocks(*w))
        for (auto &b : block)
            b = static_cast<Byte>(gen());
    return w;
}

std::vector<Byte> dataOf(const Work &w)
{
    auto img = savedStateImage(w);
    img.erase(img.begin(), img.begin() + 8); // version and line count are rewritten on save
    return img;
}

} // namespace

TEST(KeyStream, KnownSequences)
{
    const struct
    {
        Seed seed;
        std::vector<int> keys;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {22, 33, 46, 133, 232, 114, 178, 5, 193, 29, 156, 152, 247, 229, 251, 242}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 7, 7, 9, 22}},
    };
    // next() is called once per expected key, so any change to the generator's sequence shows
    // here.
    for (const auto &c : cases) {
        KeyStream ks(c.seed);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            got.push_back(ks.next());
        EXPECT_EQ(got, c.keys);
    }
}

TEST(WorkFile, SizesAndLayout)
{
    // Version 515 files are 117300 - 109368 = 7932 bytes longer than 514 files; 513 gets 20 bytes,
    // the size of the header before the data area at 20.
    EXPECT_EQ(GetLadderWorkFileSize(515), 117300u);
    EXPECT_EQ(GetLadderWorkFileSize(514), 109368u);
    EXPECT_EQ(GetLadderWorkFileSize(513), 20u);

    std::size_t total = 0;
    Work w;
    for (auto b : workBlocks(std::as_const(w)))
        total += b.size();
    // The blocks together cover exactly the 515 data area, with no byte outside a block.
    EXPECT_EQ(total, dataAreaSize(515));
    EXPECT_EQ(savedStateImage(w).size(), SavedStateSize);

    const Seed seed{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    for (std::int32_t v : {514, 515}) {
        const auto file = encodeWorkFile(*scrambledWork(3), v, seed);
        ASSERT_EQ(file.size(), GetLadderWorkFileSize(v));
        // Bytes 0 and 3 are the ends of the magic word; bytes 14 and 15 lie between the ten seed
        // bytes at 4 and the checksum at 16 and stay zero.
        EXPECT_EQ(file[0], 0x78);
        EXPECT_EQ(file[3], 0x12);
        EXPECT_EQ(file[14], 0);
        EXPECT_EQ(file[15], 0);
        // The last three bytes stay zero in the stored file.
        EXPECT_TRUE(file[file.size() - 1] == 0 && file[file.size() - 2] == 0 && file[file.size() - 3] == 0);
        EXPECT_EQ(readI32(file.data() + 16), workFileChecksum(file));
        // The first data bytes are the version code scrambled with the stream.
        KeyStream ks(seed);
        std::int32_t version = 0;
        // Byte i of the version word is XORed with the i-th key and shifted by 8 * i, so 515
        // (0x203) reads from plain bytes 03 02 00 00.
        for (int i = 0; i < 4; ++i)
            version |= (file[20 + i] ^ ks.next()) << (8 * i);
        EXPECT_EQ(version, v);
    }
}

TEST(WorkFile, RoundTripKeepsEveryByte)
{
    const auto original = scrambledWork(1);
    // A random seed is used because any seed must decode to the same data.
    const auto file = encodeWorkFile(*original, 515, randomSeed());
    Work back;
    ASSERT_TRUE(decodeWorkFile(file, back).has_value());
    EXPECT_EQ(back.WorkVersion, 515);
    EXPECT_EQ(dataOf(back), dataOf(*original));
}

TEST(WorkFile, SavingTwiceGivesDifferentFilesOfTheSameWork)
{
    const auto original = scrambledWork(2);
    const auto a = encodeWorkFile(*original, 515, Seed{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const auto b = encodeWorkFile(*original, 515, Seed{10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    // Different seeds give different bytes yet both decode to the same saved image.
    EXPECT_NE(a, b);
    Work wa, wb;
    ASSERT_TRUE(decodeWorkFile(a, wa));
    ASSERT_TRUE(decodeWorkFile(b, wb));
    EXPECT_EQ(savedStateImage(wa), savedStateImage(wb));
}

TEST(WorkFile, DamageIsRefused)
{
    const auto good = encodeWorkFile(*scrambledWork(4), 515, Seed{3, 1, 4, 1, 5, 9, 2, 6, 5, 3});
    struct Damage
    {
        const char *what;
        std::size_t offset;
        std::optional<ReadError> expected; // nullopt: version or line count refusal
    };
    const Damage cases[] = {
        {"magic", 0, ReadError::WrongFile},        {"checksum", 17, ReadError::WrongFile},
        {"first data byte", 20, ReadError::WrongFile}, {"a table byte", 60000, ReadError::WrongFile},
        {"last data byte", 117296, ReadError::WrongFile}, {"trailing zero", 117299, ReadError::WrongFile},
        {"seed", 10, std::nullopt}, // S[0] and S[1] never feed the stream; S[6] does
    };
    for (const auto &c : cases) {
        auto bad = good;
        bad[c.offset] ^= 0x5A;
        Work w;
        // LanguageFlag is changed from its new-work value so that a refused decode which still
        // reset the work would show in the compare below.
        w.LanguageFlag = 0;
        const auto before = savedStateImage(w);
        const auto r = decodeWorkFile(bad, w);
        ASSERT_FALSE(r.has_value()) << c.what;
        if (c.expected)
            EXPECT_EQ(r.error().error, *c.expected) << c.what;
        else
            EXPECT_NE(r.error().error, ReadError::WrongFile) << c.what;
        EXPECT_EQ(savedStateImage(w), before) << c.what << ": a refused file leaves the work alone";
    }
    // A file one byte short must also be refused as WrongFile.
    std::vector<Byte> truncated(good.begin(), good.end() - 1);
    Work w;
    EXPECT_EQ(decodeWorkFile(truncated, w).error().error, ReadError::WrongFile);
}

TEST(WorkFile, VersionAndLineCountChecks)
{
    struct Case
    {
        std::int32_t version, lines;
        std::optional<ReadError> error;
    };
    const Case cases[] = {
        {515, 256, std::nullopt},
        {514, 256, std::nullopt},
        {513, 256, std::nullopt},
        {516, 256, ReadError::UnsupportedVersion},
        {512, 256, ReadError::UnsupportedVersion},
        {11, 256, ReadError::UnsupportedVersion},
        {515, 255, ReadError::InvalidLineCount},
    };
    for (const auto &c : cases) {
        // Build the file by hand so any version code and line count can be written.
        Work w;
        // The encode and the KeyStream below use the same seed, so XORing the plain words with its
        // keys gives the bytes a real save of those values would store.
        auto file = encodeWorkFile(w, 515, Seed{});
        KeyStream ks(Seed{});
        std::array<Byte, 8> plain{};
        writeI32(plain.data(), c.version);
        writeI32(plain.data() + 4, c.lines);
        for (int i = 0; i < 8; ++i)
            file[20 + i] = plain[i] ^ ks.next();
        // The checksum is recomputed after the edit, so only the version and line-count checks can
        // refuse the file.
        writeI32(file.data() + 16, workFileChecksum(file));
        Work out;
        const auto r = decodeWorkFile(file, out);
        if (!c.error) {
            EXPECT_TRUE(r.has_value()) << c.version;
            EXPECT_EQ(out.WorkVersion, c.version);
        } else {
            ASSERT_FALSE(r.has_value()) << c.version;
            EXPECT_EQ(r.error().error, *c.error) << c.version;
            if (*c.error == ReadError::UnsupportedVersion) {
                // An UnsupportedVersion error also carries the version code it read.
                EXPECT_EQ(r.error().version, c.version);
            }
        }
    }
}

TEST(WorkFile, Ver22FileKeepsNewWorkValuesForLaterBlocks)
{
    auto w = scrambledWork(5);
    const auto file = encodeWorkFile(*w, 514, randomSeed());
    Work back;
    // The target starts with non-default values so the check below shows that blocks missing from
    // a 514 file are reset to new-work values, not left as they were.
    back.CommSpeed = 2;
    back.TimeZoneIndex = 7;
    ASSERT_TRUE(decodeWorkFile(file, back));
    EXPECT_EQ(back.WorkVersion, 514);
    const Work fresh;
    const auto got = workBlocks(std::as_const(back));
    const auto want = workBlocks(fresh);
    const auto src = workBlocks(std::as_const(*w));
    // Blocks from index 2 up to Ver22BlockCount come from the file; the first two are not
    // compared.
    for (int i = 2; i < Ver22BlockCount; ++i)
        EXPECT_TRUE(std::ranges::equal(got[i], src[i])) << "block " << i + 1;
    for (int i = Ver22BlockCount; i < BlockCount; ++i)
        EXPECT_TRUE(std::ranges::equal(got[i], want[i])) << "block " << i + 1;
}

TEST(WorkFile, VersionTexts)
{
    // Codes below 500 read as a number with one decimal, 11 as V1.1 and 112 as V11.2, while 514 to
    // 516 map to V2.2 to V2.4.
    const std::pair<std::int32_t, const char *> cases[] = {
        {515, "V2.3"}, {514, "V2.2"}, {516, "V2.4"}, {20, "V2.0"}, {11, "V1.1"}, {112, "V11.2"}, {0, "V0.0"},
    };
    for (const auto &[v, text] : cases)
        EXPECT_EQ(versionText(v), text) << v;
}
