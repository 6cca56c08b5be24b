/*
 * Tests the JSON layer (Json, writeJson, parseJson, jsonInteger) and the Work export and import
 * built on it. Writer tests fix the exact text layout and key order; parser tests cover escapes, a
 * byte order mark, 64-bit integer limits and error positions. The WorkJson tests fill every schema
 * field of a Work with random in-range bytes and export it. Re-importing must reproduce the same
 * saved image and the same encoded file. Import must start from a new work, and malformed or
 * out-of-range documents must be rejected with a message that begins with the JSON path.
 */
#include "storage/WorkJson.h"

#include "model/Schema.h"
#include "model/Work.h"
#include "storage/WorkFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <limits>
#include <random>

using namespace px3;

// --- the JSON layer ------------------------------------------------------------

TEST(Json, WriterLayoutIsStable)
{
    // Objects keep insertion order, and assigning an existing key replaces its value in its first
    // position, as the final assignment to "name" shows.
    Json doc = Json::object();
    doc["name"] = "Pompa \"A\"\n\x01";
    doc["codes"] = Json::array({1, -2, 3});
    doc["empty"] = Json::array();
    doc["none"] = Json::object();
    Json rows = Json::array();
    rows.push_back(nullptr);
    Json rec = Json::object();
    rec["on"] = true;
    // The minimum int64 is written as -9223372036854775807 - 1 because 9223372036854775808 does
    // not fit as a positive literal.
    rec["n"] = std::int64_t(-9223372036854775807 - 1);
    rec["text"] = "a\"b\\c\n\t\x01\x1f/ç";
    rows.push_back(std::move(rec));
    doc["rows"] = std::move(rows);
    doc["name"] = "replaced in place"; // keeps its first position

    EXPECT_EQ(writeJson(doc), R"({
  "name": "replaced in place",
  "codes": [1, -2, 3],
  "empty": [],
  "none": {},
  "rows": [
    null,
    {
      "on": true,
      "n": -9223372036854775808,
      "text": "a\"b\\c\n\t\u0001\u001f/ç"
    }
  ]
}
)");
}

TEST(Json, ParsesWhatItWritesAndStandardEscapes)
{
    Json doc = Json::object();
    // Mixes quotes, backslash, DEL, a control byte and a four-byte UTF-8 sequence, so escaping and
    // multi-byte passthrough must both survive the round trip.
    doc["text"] = "çalış \"x\" \\ \x7f \x01 \xf0\x9f\x98\x80";
    doc["max"] = std::int64_t(9223372036854775807);
    doc["min"] = std::int64_t(-9223372036854775807 - 1);
    doc["list"] = Json::array({nullptr, false, Json::object(), "", 0});
    const auto back = parseJson(writeJson(doc));
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, doc);

    const auto esc = parseJson(R"(  ["\u00e7\u011F\/\b\f\r\t", "\ud83d\ude00", -0]  )");
    ASSERT_TRUE(esc) << esc.error().text();
    EXPECT_EQ((*esc)[0], "\xc3\xa7\xc4\x9f/\b\f\r\t");
    EXPECT_EQ((*esc)[1], "\xf0\x9f\x98\x80");
    EXPECT_EQ(jsonInteger((*esc)[2]), 0);

    // A leading UTF-8 byte order mark is skipped.
    const auto bom = parseJson("\xEF\xBB\xBF{\"a\": 1}");
    ASSERT_TRUE(bom);
    EXPECT_EQ(jsonInteger(bom->at("a")), 1);

    // The whole array parses, but jsonInteger gives a value only for integer literals within
    // int64. One past the maximum, a fraction and an exponent form give nullopt.
    const auto numbers = parseJson("[9223372036854775807, 9223372036854775808, 1.5, 1e3, -9223372036854775808]");
    ASSERT_TRUE(numbers);
    EXPECT_EQ(jsonInteger((*numbers)[0]), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(jsonInteger((*numbers)[1]), std::nullopt) << "beyond 64 bits signed";
    EXPECT_EQ(jsonInteger((*numbers)[2]), std::nullopt) << "fractions are no integers";
    EXPECT_EQ(jsonInteger((*numbers)[3]), std::nullopt);
    EXPECT_EQ(jsonInteger((*numbers)[4]), std::numeric_limits<std::int64_t>::min());
}

TEST(Json, RejectsWithLineOrPath)
{
    const struct
    {
        std::string text;
        int line, column;
        std::string message; // a part of text()
    } cases[] = {
        {"", 1, 1, "unexpected end of input"},
        {"[1, 2,]", 1, 7, "unexpected ']'"},
        {"{\"a\": 1,}", 1, 9, "unexpected '}'"},
        {"{\"a\" 1}", 1, 6, "expected ':'"},
        {"[1 2]", 1, 4, "expected ']'"},
        {"[01]", 1, 3, "expected ']'"},
        {"[-]", 1, 3, "invalid number"},
        {"[tru]", 1, 5, "invalid literal"},
        {"// note\n{}", 1, 1, "invalid literal"},
        {"{}\n  x", 2, 3, "expected end of input"},
        {"[\"abc", 1, 6, "missing closing quote"},
        {"[\"a\tb\"]", 1, 4, "control character"},
        {"[\"\\x\"]", 1, 4, "forbidden character after backslash"},
        {"[\"\\udc00\"]", 1, 8, "surrogate"},
        {"[\"\xff\"]", 1, 3, "ill-formed UTF-8"},
        {"[\"\xc0\xaf\"]", 1, 3, "ill-formed UTF-8"}, // overlong '/'
        {"{\n  \"çş\": [1,\n\t\"ğ\" x", 3, 6, "expected ']'"}, // columns count characters
        {"{\"a\": 1, \"a\": 2}", 0, 0, "a: duplicate key"},
        {R"({"t": [{}, {"u": 1, "v": [1, {"u": 2}], "u": 3}]})", 0, 0, "t[1].u: duplicate key"},
        {std::string(600, '['), 0, 0, "nesting deeper than 512 levels"},
    };
    for (const auto &c : cases) {
        const auto r = parseJson(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().line, c.line) << c.text << " -> " << r.error().text();
        EXPECT_EQ(r.error().column, c.column) << c.text << " -> " << r.error().text();
        EXPECT_NE(r.error().text().find(c.message), std::string::npos) << c.text << " -> " << r.error().text();
    }
    // text() prefixes positioned errors with their place: "[1,]" fails at the ']' in column 4.
    EXPECT_TRUE(parseJson("[1,]").error().text().starts_with("line 1, column 4: ")) << parseJson("[1,]").error().text();
}

namespace {

// Fills every field the schema knows and a few ladder lines with arbitrary
// values, texts drawing on the whole code page (undefined bytes and NUL included).
std::unique_ptr<Work> arbitraryWork(unsigned seed)
{
    auto w = std::make_unique<Work>();
    std::mt19937 gen(seed);
    auto blocks = workBlocks(*w);
    // From nothing, not from the new work's texts: import starts from those,
    // and a text setter that left their tails would show here.
    for (auto block : blocks)
        std::ranges::fill(block, Byte{0});
    // Length runs from 0 to the capacity inclusive, and each character takes a whole random byte.
    const auto randomText = [&gen](std::size_t capacity) {
        std::string s(gen() % (capacity + 1), '\0');
        for (auto &ch : s)
            ch = static_cast<char>(gen());
        return s;
    };
    // Draws uniformly from [lowest, highest]. The span is taken as uint64 for the distribution; a
    // full int32 field spans 4294967295.
    const auto inRange = [&gen](const FieldDesc &f) {
        const auto span = std::uint64_t(f.highest() - f.lowest());
        return f.lowest() + std::int64_t(std::uniform_int_distribution<std::uint64_t>(0, span)(gen));
    };
    for (const auto &t : workSchema()) {
        for (int o = 0; o < t.outer; ++o) {
            for (int i = 0; i < t.inner; ++i) {
                // Schema blocks are numbered from 1, and records lie outer-major at offset + (o *
                // inner + i) * recordSize. For example, with inner 4, o = 1 and i = 2 selects
                // record 6.
                Byte *rec
                    = blocks[std::size_t(t.block - 1)].data() + t.offset + std::size_t(o * t.inner + i) * t.recordSize;
                for (const auto &f : t.fields) {
                    switch (f.type) {
                    case FieldType::I32:
                        writeI32(rec + f.offset, static_cast<std::int32_t>(inRange(f)));
                        break;
                    case FieldType::U8:
                        rec[f.offset] = static_cast<Byte>(inRange(f));
                        break;
                    case FieldType::Text:
                        writeText(rec + f.offset, f.capacity, randomText(f.capacity));
                        break;
                    }
                }
            }
        }
    }
    LadderDiagram &d = w->ladder;
    const auto contacts = contactKinds();
    const auto coils = coilKinds();
    // Covers the first two lines, one in the middle and the last two of the 256.
    for (int line : {1, 2, 17, 255, 256}) {
        for (int c = 1; c <= ContactColumns; ++c) {
            // About two cells in three get a contact.
            if (gen() % 3 != 0) {
                const ContactKindInfo &k = contacts[gen() % contacts.size()];
                // The number of modes follows the kind's ModeSet: All allows 4, OpenClosed 2, and
                // any other set only mode 0.
                const int modes = k.modes == ModeSet::All ? 4 : k.modes == ModeSet::OpenClosed ? 2 : 1;
                d.contact(c, line) = {k.code, std::int32_t(gen() % (k.maxNumber + 1)), std::int32_t(gen() % modes)};
            }
            d.link(c, line) = static_cast<std::int32_t>(gen() % LinkCodeCount);
        }
        if (gen() % 2) {
            const CoilKindInfo &k = coils[gen() % coils.size()];
            // A coil kind without type captions still counts one type, so the modulo never divides
            // by zero.
            const auto types = std::max<std::size_t>(coilTypeCaptions(k.code).size(), 1);
            d.coil(line) = {k.code, std::int32_t(gen() % (k.maxNumber + 1)), std::int32_t(gen() % types)};
        }
        d.comment(line).setText("L" + randomText(LineCommentCapacity - 1)); // keeps the line non-empty
    }
    d.contact(3, 2) = {0, 7, 0}; // stray bytes behind an empty kind
    // A line holding only a comment must still be written and restored.
    d.comment(200).setText("only a comment");
    return w;
}

// "[{}, ..., record, ..., {}]": `count` records, the one at `index` given.
std::string records(int count, int index, std::string_view record)
{
    std::string s = "[";
    for (int i = 0; i < count; ++i)
        s += (i > 0 ? ", " : "") + std::string(i == index ? record : "{}");
    return s + "]";
}

// The smallest document import accepts, plus `extra` members.
std::string docWith(std::string_view extra)
{
    std::string s = R"({"format": "px3-work", "formatVersion": 1)";
    if (!extra.empty())
        s += ", " + std::string(extra);
    return s + "}";
}

} // namespace

TEST(WorkJson, RoundTripKeepsEveryByte)
{
    // Each seed builds a different arbitrary work.
    for (unsigned seed : {1u, 2u, 3u}) {
        const auto original = arbitraryWork(seed);
        const std::string json = exportWorkJson(*original);

        auto back = std::make_unique<Work>();
        back->ladder.SetCoil(9, Kind::DQ, 1); // must not survive: import starts from a new work
        const auto imported = importWorkJson(json, *back);
        ASSERT_TRUE(imported) << imported.error();

        // Re-exporting must give identical text. The saved images and encoded files are then
        // compared byte for byte.
        EXPECT_EQ(exportWorkJson(*back), json) << "seed " << seed;
        EXPECT_TRUE(savedStateImage(*back) == savedStateImage(*original)) << "seed " << seed;
        // A fixed seed makes encodeWorkFile deterministic, so works with equal bytes encode to
        // equal files.
        const Seed fileSeed{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
        EXPECT_TRUE(encodeWorkFile(*back, CurrentWorkVersion, fileSeed)
                    == encodeWorkFile(*original, CurrentWorkVersion, fileSeed));
    }
}

TEST(WorkJson, LayoutOfSettingsTablesAndLadder)
{
    auto w = std::make_unique<Work>();
    w->LanguageFlag = 0;
    w->timer(3).setTA(250);
    w->discreteOutputs[0].setComment("Pompa \xe7\x61l\xfd\xfe\xfdyor"); // "Pompa çalışıyor" in code page 1254
    LadderDiagram &d = w->ladder;
    d.SetContact(1, 5, Kind::DIn, 5);
    d.SetContact(2, 5, Kind::Sys, 1);
    // Toggles the Sys contact set just above to mode 1, as the expected JSON shows.
    d.NormallyClosedClick(2, 5);
    d.SetContact(3, 5, Kind::Link, 0);
    // Link code 1 at column 4 becomes the fourth entry of "links".
    d.SetLink(4, 5, 1);
    d.SetCoil(5, Kind::SmAIn, 1);
    d.comment(5).setText("\xdd\xe7\x65ri"); // "İçeri"

    const Json doc = workToJson(*w);
    std::vector<std::string> keys;
    for (const auto &[key, value] : doc.items())
        keys.push_back(key);
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys[0], "format");
    EXPECT_EQ(keys[1], "formatVersion");
    // Keys follow the work file: the diagram sits between the settings and the tables.
    std::size_t ladderAt = 0, timersAt = 0, languageAt = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "ladder")
            ladderAt = i;
        if (keys[i] == "timers")
            timersAt = i;
        if (keys[i] == "language")
            languageAt = i;
    }
    EXPECT_LT(languageAt, ladderAt);
    EXPECT_LT(ladderAt, timersAt);

    ASSERT_TRUE(doc.contains("language"));
    EXPECT_EQ(doc["language"], Json(0)) << "a lone setting is a plain value";
    EXPECT_EQ(doc["timers"].size(), std::size_t(TimerCount));
    // timer(3) appears at index 2 because timer numbers start at 1 and JSON arrays at 0.
    EXPECT_EQ(doc["timers"][2]["tA"], Json(250));
    EXPECT_EQ(doc["discreteOutputs"][0]["comment"], Json("Pompa çalışıyor"));
    const auto &screens = doc["runTimeScreens"];
    ASSERT_EQ(screens.size(), std::size_t(ScreenCount));
    // Run-time screens form a two-level table: ScreenCount rows of SubScreenCount records each.
    EXPECT_EQ(screens[0].size(), std::size_t(SubScreenCount));

    const auto &ladder = doc["ladder"];
    ASSERT_EQ(ladder.size(), 1u) << "only non-empty lines are written";
    // Empty contact cells are null, and contacts and coils carry a label derived from kind and
    // number. The line number is explicit because empty lines are left out.
    const auto parsedLine = parseJson(R"({
      "line": 5,
      "contacts": [
        {"kind": 2, "number": 5, "mode": 0, "label": "DIn5"},
        {"kind": 16, "number": 1, "mode": 1, "label": "PowerONRst"},
        {"kind": 1, "number": 0, "mode": 0, "label": "Link"},
        null,
        null
      ],
      "links": [0, 0, 0, 1, 0],
      "coil": {"kind": 10, "number": 1, "coilType": 0, "label": "SmARst"},
      "comment": "İçeri"
    })");
    ASSERT_TRUE(parsedLine) << parsedLine.error().text();
    EXPECT_EQ(ladder[0], *parsedLine) << writeJson(ladder[0]);
}

TEST(WorkJson, ImportStartsFromANewWorkAndAppliesWhatIsGiven)
{
    auto w = arbitraryWork(7); // everything here must go
    // Members not given keep a new work's values. The records helper sets tA only on the second
    // timer record, which is timer(2). The coil's label is ignored on import.
    const auto r = importWorkJson(
        docWith(
            R"("commPort": 3, "timers": )" + records(TimerCount, 1, R"({"tA": 55})")
            + R"(, "ladder": [{"line": 7, "coil": {"kind": 3, "number": 2, "coilType": 1, "label": "not checked"}}])"),
        *w);
    ASSERT_TRUE(r) << r.error();

    auto expected = std::make_unique<Work>();
    expected->CommPort = 3;
    expected->timer(2).setTA(55);
    expected->ladder.coil(7) = {Kind::DQ, 2, 1};
    EXPECT_TRUE(savedStateImage(*w) == savedStateImage(*expected));
}

TEST(WorkJson, ImportErrorsNameThePathAndLeaveTheWork)
{
    // 46 characters is one more than the 45 a discrete output comment holds.
    const std::string longText(46, 'a');
    const struct
    {
        std::string json;
        std::string error;
    } cases[] = {
        {"[]", "the document is not a JSON object"},
        {"{}", "format: missing"},
        {R"({"format": "other", "formatVersion": 1})", "format: expected \"px3-work\""},
        {R"({"format": "px3-work", "formatVersion": 2})", "formatVersion: version 2 is not supported"},
        {docWith(R"("bogus": 1)"), "bogus: unknown key"},
        {docWith(R"("language": "tr")"), "language: expected an integer"},
        {docWith(R"("language": 2147483648)"), "language: 2147483648 is out of range -2147483648..2147483647"},
        {docWith(R"("language": 18446744073709551615)"),
         "language: 18446744073709551615 is out of range -2147483648..2147483647"},
        {docWith(R"("setMenuCodeFlag": 256)"), "setMenuCodeFlag: 256 is out of range 0..255"},
        {docWith(R"("timers": [{}])"), "timers: expected 32 records, found 1"},
        {docWith(R"("timers": {})"), "timers: expected an array of 32 records"},
        {docWith(R"("runTimeScreens": [[]])"), "runTimeScreens: expected 33 rows, found 1"},
        {docWith(R"("discreteOutputs": )" + records(DiscreteOutputCount, 2, R"({"comment": ")" + longText + R"("})")),
         "discreteOutputs[2].comment: text of 46 characters is longer than the 45 this field holds"},
        {docWith(R"("discreteOutputs": )" + records(DiscreteOutputCount, 19, R"({"Comment": ""})")),
         "discreteOutputs[19].Comment: unknown key"},
        {docWith(R"("screenSettings": 5)"), "screenSettings: expected an object"},
        {docWith(R"("setMenuLineA": "日本")"), "setMenuLineA: character U+65E5 cannot be stored"},
        {docWith(R"("setMenuPassword1": "12345")"),
         "setMenuPassword1: text of 5 characters is longer than the 4 this field holds"},
        {docWith(R"("ladder": {})"), "ladder: expected an array of lines"},
        {docWith(R"("ladder": [{"contacts": []}])"), "ladder[0].line: missing"},
        {docWith(R"("ladder": [{"line": 257}])"), "ladder[0].line: 257 is out of range 1..256"},
        {docWith(R"("ladder": [{"line": 3}, {"line": 3}])"), "ladder[1].line: line 3 is given twice"},
        {docWith(R"("ladder": [{"line": 3, "contacts": [null, null, null, null]}])"),
         "ladder[0].contacts: expected 5 contacts, found 4"},
        {docWith(R"("ladder": [{"line": 3, "contacts": [null, {"kind": "DIn"}, null, null, null]}])"),
         "ladder[0].contacts[1].kind: expected an integer"},
        {docWith(R"("ladder": [{"line": 3, "contacts": [null, null, 2, null, null]}])"),
         "ladder[0].contacts[2]: expected an object or null"},
        {docWith(R"("ladder": [{"line": 3, "coil": {"kind": 3, "label": 7}}])"),
         "ladder[0].coil.label: expected a string"},
        {docWith(R"("ladder": [{"line": 3, "coil": {"kind": 3, "mode": 0}}])"), "ladder[0].coil.mode: unknown key"},
        {docWith(R"("ladder": [{"line": 3, "links": [0, 0, 0, 0, true]}])"), "ladder[0].links[4]: expected an integer"},
        {docWith(R"("ladder": [{"line": 3, "comment": ")" + std::string(39, 'x') + R"("}])"),
         "ladder[0].comment: text of 39 characters is longer than the 38 this field holds"},
        {docWith(R"("ladder": [{"line": 3, "note": ""}])"), "ladder[0].note: unknown key"},
        {"{\"format\": \"px3-work\",\n \"formatVersion\": 1,,}", "line 2, column 21: syntax error"},
        {docWith(R"("esc\u001b[2J": 1)"), "esc\\x1b[2J: unknown key"}, // printable on a terminal
        {docWith(R"("timers": )" + records(TimerCount, 3, R"({"unit": 1.5})")), "timers[3].unit: expected an integer"},
        {docWith(R"("timers": )" + records(TimerCount, 3, R"({"unit": "s"})")), "timers[3].unit: expected an integer"},
        {docWith(R"("timers": )" + records(TimerCount, 3, R"({"unit": 1, "unit": 2})")),
         "timers[3].unit: duplicate key"},
    };
    // Each import targets an already modified work. Comparing saved images before and after shows
    // that a rejected document applies nothing, not even the members before the fault.
    for (const auto &c : cases) {
        auto w = std::make_unique<Work>();
        w->CommPort = 4;
        w->ladder.SetCoil(1, Kind::DQ, 1);
        const auto before = savedStateImage(*w);
        const auto r = importWorkJson(c.json, *w);
        ASSERT_FALSE(r) << c.json;
        // starts_with leaves room for detail after the path and reason.
        EXPECT_TRUE(r.error().starts_with(c.error)) << c.json << "\n -> " << r.error();
        EXPECT_TRUE(savedStateImage(*w) == before) << c.json;
    }
}

TEST(WorkJson, ImportRefusesValuesOutsideTheirRange)
{
    const auto line = [](std::string_view members) {
        return docWith(R"("ladder": [{"line": 3, )" + std::string(members) + "}]");
    };
    const auto timer = [](std::string_view member) {
        return docWith(R"("timers": )" + records(TimerCount, 4, "{" + std::string(member) + "}"));
    };
    const struct
    {
        std::string json;
        std::string error; // the path, the value and the range allowed
    } cases[] = {
        {line(R"("contacts": [null, {"kind": 9999}, null, null, null])"),
         "ladder[0].contacts[1].kind: 9999 is not a contact kind (0..8, 10..16, 18..22)"},
        {line(R"("contacts": [{"kind": 2, "number": 1, "mode": 77}, null, null, null, null])"),
         "ladder[0].contacts[0].mode: 77 is out of range 0..3"},
        {line(R"("contacts": [{"kind": 1, "number": 0, "mode": 1}, null, null, null, null])"),
         "ladder[0].contacts[0].mode: 1 is out of range 0..0"}, // a Link has no mode
        {line(R"("contacts": [{"kind": 2, "number": 99}, null, null, null, null])"),
         "ladder[0].contacts[0].number: 99 is out of range 0..28"},
        {line(R"("contacts": [{"kind": 2, "number": -2147483648}, null, null, null, null])"),
         "ladder[0].contacts[0].number: -2147483648 is out of range 0..28"},
        {line(R"("links": [0, -5, 0, 0, 0])"), "ladder[0].links[1]: -5 is out of range 0..11"},
        {line(R"("links": [0, 0, 0, 0, 12])"), "ladder[0].links[4]: 12 is out of range 0..11"},
        {line(R"("coil": {"kind": 99, "number": 1, "coilType": 0})"), "ladder[0].coil.kind: 99 is not a coil kind (0"},
        {line(R"("coil": {"kind": 3, "number": 1, "coilType": 6})"),
         "ladder[0].coil.coilType: 6 is out of range 0..5"},
        {timer(R"("unit": -1)"), "timers[4].unit: -1 is out of range 0..8"},
        {timer(R"("function": 12)"), "timers[4].function: 12 is out of range 0..11"},
        {timer(R"("tA": -2147483648)"), "timers[4].tA: -2147483648 is out of range 0..65535"},
        {timer(R"("retentive": 2)"), "timers[4].retentive: 2 is out of range 0..1"},
        {docWith(R"("counters": )" + records(CounterCount, 0, R"({"maxSet": 65536})")),
         "counters[0].maxSet: 65536 is out of range 0..65535"},
        {docWith(R"("fastCounters": )" + records(FastCounterCount, 1, R"({"preset": 0})")),
         "fastCounters[1].preset: 0 is out of range 1..250"},
        {docWith(R"("discreteInputs": )" + records(DiscreteInputCount, 0, R"({"ftOn": 256})")),
         "discreteInputs[0].ftOn: 256 is out of range 0..255"},
    };
    // These cases check only the message. The contact kind list "0..8, 10..16, 18..22" shows that
    // the allowed kinds have gaps.
    for (const auto &c : cases) {
        auto w = std::make_unique<Work>();
        const auto r = importWorkJson(c.json, *w);
        ASSERT_FALSE(r) << c.json;
        EXPECT_TRUE(r.error().starts_with(c.error)) << c.json << "\n -> " << r.error();
    }
}
