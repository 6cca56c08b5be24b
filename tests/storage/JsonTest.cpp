#include "storage/Json.h"

#include "model/Schema.h"
#include "model/Work.h"
#include "storage/WorkFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace px3;

// --- the JSON layer ------------------------------------------------------------

TEST(Json, WriterLayoutIsStable)
{
    JsonValue doc = JsonValue::object();
    doc.set("name", "Pompa \"A\"\n\x01");
    doc.set("codes", JsonValue(JsonValue::Array{1, -2, 3}));
    doc.set("empty", JsonValue::array());
    doc.set("none", JsonValue::object());
    JsonValue rows = JsonValue::array();
    rows.push(JsonValue());
    JsonValue rec = JsonValue::object();
    rec.set("on", true);
    rec.set("n", std::int64_t(-9223372036854775807 - 1));
    rows.push(std::move(rec));
    doc.set("rows", std::move(rows));
    doc.set("name", "replaced in place"); // keeps its first position

    EXPECT_EQ(writeJson(doc), R"({
  "name": "replaced in place",
  "codes": [1, -2, 3],
  "empty": [],
  "none": {},
  "rows": [
    null,
    {
      "on": true,
      "n": -9223372036854775808
    }
  ]
}
)");
    EXPECT_EQ(jsonQuote("a\"b\\c\n\t\x01\x1f\xc3\xa7"), "\"a\\\"b\\\\c\\n\\t\\u0001\\u001f\xc3\xa7\"");
}

TEST(Json, ParsesWhatItWritesAndStandardEscapes)
{
    JsonValue doc = JsonValue::object();
    doc.set("text", "çalış \"x\" \\ \x7f \x01 \xf0\x9f\x98\x80");
    doc.set("max", std::int64_t(9223372036854775807));
    doc.set("min", std::int64_t(-9223372036854775807 - 1));
    doc.set("list", JsonValue(JsonValue::Array{JsonValue(), false, JsonValue::object(), "", 0}));
    const auto back = parseJson(writeJson(doc));
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, doc);

    const auto esc = parseJson(R"(  ["\u00e7\u011F\/\b\f\r\t", "\ud83d\ude00", -0]  )");
    ASSERT_TRUE(esc) << esc.error().text();
    EXPECT_EQ(esc->asArray()[0].asString(), "\xc3\xa7\xc4\x9f/\b\f\r\t");
    EXPECT_EQ(esc->asArray()[1].asString(), "\xf0\x9f\x98\x80");
    EXPECT_EQ(esc->asArray()[2].asInteger(), 0);

    const auto bom = parseJson("\xEF\xBB\xBF{\"a\": 1}");
    ASSERT_TRUE(bom);
    ASSERT_NE(bom->find("a"), nullptr);
    EXPECT_EQ(bom->find("a")->asInteger(), 1);
}

TEST(Json, RejectsWithPosition)
{
    const struct
    {
        std::string text;
        int line, column;
        std::string message; // a part of the message
    } cases[] = {
        {"", 1, 1, "unexpected end of input"},
        {"[1, 2,]", 1, 7, "trailing comma"},
        {"{\"a\": 1,}", 1, 9, "trailing comma"},
        {"{\"a\" 1}", 1, 6, "expected ':'"},
        {"{\"a\": 1, \"a\": 2}", 1, 10, "duplicate key \"a\""},
        {"[1 2]", 1, 4, "expected ',' or ']'"},
        {"{\"a\": 1 \"b\": 2}", 1, 9, "expected ',' or '}'"},
        {"[01]", 1, 2, "leading zeros"},
        {"[1.5]", 1, 2, "only integers"},
        {"[1e3]", 1, 2, "only integers"},
        {"[9223372036854775808]", 1, 2, "64-bit range"},
        {"[-9223372036854775809]", 1, 2, "64-bit range"},
        {"[-]", 1, 2, "invalid number"},
        {"[tru]", 1, 2, "invalid literal"},
        {"['a']", 1, 2, "unexpected '''"},
        {"// note\n{}", 1, 1, "unexpected '/'"},
        {"{}\n  x", 2, 3, "after the JSON value"},
        {"[\"abc", 1, 2, "unterminated string"},
        {"[\"a\tb\"]", 1, 4, "control character"},
        {"[\"\\x\"]", 1, 3, "invalid escape"},
        {"[\"\\u12G4\"]", 1, 7, "hexadecimal"},
        {"[\"\\udc00\"]", 1, 3, "unpaired surrogate"},
        {"[\"\\ud800x\"]", 1, 3, "unpaired surrogate"},
        {"[\"\xff\"]", 1, 3, "invalid UTF-8"},
        {"[\"\xc0\xaf\"]", 1, 3, "invalid UTF-8"},                    // overlong '/'
        {"[\"\xed\xa0\x80\"]", 1, 3, "invalid UTF-8"},                // encoded surrogate
        {"{\n  \"çş\": [1,\n\t\"ğ\" x", 3, 6, "expected ',' or ']'"}, // columns count characters
        {std::string(600, '['), 1, 513, "nesting deeper"},
    };
    for (const auto &c : cases) {
        const auto r = parseJson(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error().line, c.line) << c.text;
        EXPECT_EQ(r.error().column, c.column) << c.text;
        EXPECT_NE(r.error().message.find(c.message), std::string::npos) << c.text << " -> " << r.error().text();
    }
    EXPECT_EQ(parseJson("[1,]").error().text(), "line 1, column 4: trailing comma before ']'");
}

// --- the work's JSON form ------------------------------------------------------

namespace {

// Fills every field the schema knows and a few ladder lines with arbitrary
// values, texts drawing on the whole code page (undefined bytes and NUL included).
std::unique_ptr<Work> arbitraryWork(unsigned seed)
{
    auto w = std::make_unique<Work>();
    std::mt19937 gen(seed);
    auto blocks = workBlocks(*w);
    const auto randomText = [&gen](std::size_t capacity) {
        std::string s(gen() % (capacity + 1), '\0');
        for (auto &ch : s)
            ch = static_cast<char>(gen());
        return s;
    };
    for (const auto &t : workSchema()) {
        for (int o = 0; o < t.outer; ++o) {
            for (int i = 0; i < t.inner; ++i) {
                Byte *rec
                    = blocks[std::size_t(t.block - 1)].data() + t.offset + std::size_t(o * t.inner + i) * t.recordSize;
                for (const auto &f : t.fields) {
                    switch (f.type) {
                    case FieldType::I32:
                        writeI32(rec + f.offset, static_cast<std::int32_t>(gen()));
                        break;
                    case FieldType::U8:
                        rec[f.offset] = static_cast<Byte>(gen());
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
    for (int line : {1, 2, 17, 255, 256}) {
        for (int c = 1; c <= ContactColumns; ++c) {
            if (gen() % 3 != 0)
                d.contact(c, line) = {static_cast<std::int32_t>(gen() % 25), static_cast<std::int32_t>(gen() % 40),
                                      static_cast<std::int32_t>(gen() % 4)};
            d.link(c, line) = static_cast<std::int32_t>(gen() % 12);
        }
        if (gen() % 2)
            d.coil(line) = {static_cast<std::int32_t>(gen() % 20), static_cast<std::int32_t>(gen()), 3};
        d.comment(line).setText("L" + randomText(LineCommentCapacity - 1)); // keeps the line non-empty
    }
    d.contact(3, 2) = {0, 7, 0}; // stray bytes behind an empty kind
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
    for (unsigned seed : {1u, 2u, 3u}) {
        const auto original = arbitraryWork(seed);
        const std::string json = exportWorkJson(*original);

        auto back = std::make_unique<Work>();
        back->ladder.SetCoil(9, Kind::DQ, 1); // must not survive: import starts from a new work
        const auto imported = importWorkJson(json, *back);
        ASSERT_TRUE(imported) << imported.error();

        EXPECT_EQ(exportWorkJson(*back), json) << "seed " << seed;
        EXPECT_TRUE(savedStateImage(*back) == savedStateImage(*original)) << "seed " << seed;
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
    d.NormallyClosedClick(2, 5);
    d.SetContact(3, 5, Kind::Link, 0);
    d.SetLink(4, 5, 1);
    d.SetCoil(5, Kind::SmAIn, 1);
    d.comment(5).setText("\xdd\xe7\x65ri"); // "İçeri"

    const JsonValue doc = workToJson(*w);
    const auto &members = doc.asObject();
    ASSERT_GE(members.size(), 4u);
    EXPECT_EQ(members[0].first, "format");
    EXPECT_EQ(members[1].first, "formatVersion");
    // Keys follow the work file: the diagram sits between the settings and the tables.
    std::size_t ladderAt = 0, timersAt = 0, languageAt = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].first == "ladder")
            ladderAt = i;
        if (members[i].first == "timers")
            timersAt = i;
        if (members[i].first == "language")
            languageAt = i;
    }
    EXPECT_LT(languageAt, ladderAt);
    EXPECT_LT(ladderAt, timersAt);

    ASSERT_NE(doc.find("language"), nullptr);
    EXPECT_EQ(*doc.find("language"), JsonValue(0)) << "a lone setting is a plain value";
    EXPECT_EQ(doc.find("timers")->asArray().size(), std::size_t(TimerCount));
    EXPECT_EQ(*doc.find("timers")->asArray()[2].find("tA"), JsonValue(250));
    EXPECT_EQ(*doc.find("discreteOutputs")->asArray()[0].find("comment"), JsonValue("Pompa çalışıyor"));
    const auto &screens = doc.find("runTimeScreens")->asArray();
    ASSERT_EQ(screens.size(), std::size_t(ScreenCount));
    EXPECT_EQ(screens[0].asArray().size(), std::size_t(SubScreenCount));

    const auto &ladder = doc.find("ladder")->asArray();
    ASSERT_EQ(ladder.size(), 1u) << "only non-empty lines are written";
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
        {"{\"format\": \"px3-work\",\n \"formatVersion\": 1,,}", "line 2, column 21: expected a string key"},
    };
    for (const auto &c : cases) {
        auto w = std::make_unique<Work>();
        w->CommPort = 4;
        w->ladder.SetCoil(1, Kind::DQ, 1);
        const auto before = savedStateImage(*w);
        const auto r = importWorkJson(c.json, *w);
        ASSERT_FALSE(r) << c.json;
        EXPECT_TRUE(r.error().starts_with(c.error)) << c.json << "\n -> " << r.error();
        EXPECT_TRUE(savedStateImage(*w) == before) << c.json;
    }

    // Fractions are refused by the parser, not rounded.
    auto w = std::make_unique<Work>();
    const auto r = importWorkJson(docWith(R"("timers": )" + records(TimerCount, 3, R"({"unit": 1.5})")), *w);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().starts_with("line 1, column ")) << r.error();
    EXPECT_NE(r.error().find("only integers"), std::string::npos) << r.error();
    const auto s = importWorkJson(docWith(R"("timers": )" + records(TimerCount, 3, R"({"unit": "s"})")), *w);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), "timers[3].unit: expected an integer");
}
