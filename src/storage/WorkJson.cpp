// The work's JSON form: every table the schema describes and the ladder's
// non-empty lines, texts in UTF-8.

#include "WorkJson.h"

#include "Json.h"
#include "model/Assert.h"
#include "model/Cp1254.h"
#include "model/Schema.h"
#include "model/Work.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <unordered_map>

namespace px3 {

namespace {

// Assigning through operator[] replaces an existing key in place, so a key keeps its first
// position in the ordered object.
void set(Json &object, std::string_view key, Json value)
{
    object[std::string(key)] = std::move(value);
}

// Stored texts in UTF-8 and back. The bytes the code page leaves undefined
// travel as the C1 control of the same number, so that whatever a file holds
// comes back byte for byte; characters outside the code page are refused
// rather than replaced.
class TextCodec
{
public:
    // Built once on first use; its tables never change afterwards.
    static const TextCodec &instance()
    {
        static const TextCodec codec;
        return codec;
    }

    // Each stored byte becomes its whole mapped sequence, so the UTF-8 text can be longer than the
    // stored one.
    std::string toUtf8(std::string_view stored) const
    {
        std::string out;
        out.reserve(stored.size());
        for (char ch : stored)
            out += m_forward[static_cast<unsigned char>(ch)];
        return out;
    }

    // The stored bytes, or the first character that has no byte.
    std::expected<std::string, char32_t> fromUtf8(std::string_view utf8) const
    {
        std::string out;
        out.reserve(utf8.size());
        for (std::size_t i = 0; i < utf8.size();) {
            // nextCodePoint reads one code point and advances i. Every accepted code point becomes
            // exactly one stored byte, so the stored size equals the character count.
            const char32_t cp = nextCodePoint(utf8, i);
            const auto it = m_reverse.find(cp);
            if (it == m_reverse.end())
                return std::unexpected(cp);
            out += static_cast<char>(it->second);
        }
        return out;
    }

private:
    // For each byte b, the table holds the code page's UTF-8 text for b. If the conversion marks b
    // as undefined, it holds code point b instead, so an undefined 0x81 travels as U+0081. The
    // reverse map is keyed by the first code point of that text, and emplace keeps the lower byte
    // if two bytes ever yield the same code point.
    TextCodec()
    {
        for (int b = 0; b < 256; ++b) {
            std::string s = cp1254ToUtf8(std::string(1, static_cast<char>(b)));
            if (s == "\xEF\xBF\xBD") { // undefined in the code page
                s.clear();
                appendUtf8(s, static_cast<char32_t>(b));
            }
            std::size_t i = 0;
            m_reverse.emplace(nextCodePoint(s, i), static_cast<Byte>(b));
            m_forward[static_cast<std::size_t>(b)] = std::move(s);
        }
    }

    std::array<std::string, 256> m_forward;
    std::unordered_map<char32_t, Byte> m_reverse;
};

// The bytes a field takes in its record; a text takes one byte more than its capacity.
std::size_t fieldSize(const FieldDesc &f)
{
    switch (f.type) {
    case FieldType::I32:
        return 4;
    case FieldType::U8:
        return 1;
    case FieldType::Text:
        return 1 + f.capacity;
    }
    return 0;
}

// A table whose records do not fit its block, or whose fields do not fit its
// record, is a schema fault: it is logged and left out rather than read past.
bool tableFits(const TableDesc &t, std::size_t blockSize)
{
    // Example: offset 8 with 16 × 1 records of 88 bytes needs 8 + 1408 = 1416 bytes of the block.
    if (!PX3_CHECK(std::size_t(t.offset) + std::size_t(t.recordSize) * t.outer * t.inner <= blockSize))
        return false;
    for (const auto &f : t.fields)
        if (!PX3_CHECK(f.offset + fieldSize(f) <= t.recordSize))
            return false;
    return true;
}

// Records lie row-major: record (o, i) is number o * inner + i, so with inner 5, (2, 3) is record
// 13, at offset + 13 * recordSize. B is a span of const or mutable bytes, so export and import
// share this.
template <typename B> auto recordAt(B block, const TableDesc &t, int outer, int inner)
{
    return block.subspan(t.offset + std::size_t(outer * t.inner + inner) * t.recordSize, t.recordSize);
}

// A setting stored on its own (one record of one field called "value") is
// written as a plain value: "language": 1 rather than "language": {"value": 1}.
enum class Shape { Scalar, Single, List, Grid };

// Grid takes precedence over List when both counts exceed one. Scalar needs a single record, not
// just a single field.
Shape shapeOf(const TableDesc &t)
{
    if (t.inner > 1)
        return Shape::Grid;
    if (t.outer > 1)
        return Shape::List;
    if (t.fields.size() == 1 && t.fields[0].name == "value")
        return Shape::Scalar;
    return Shape::Single;
}

Json fieldToJson(std::span<const Byte> rec, const FieldDesc &f)
{
    const Byte *p = rec.data() + f.offset;
    switch (f.type) {
    case FieldType::I32:
        // The 32-bit value widens to int64 in the Json, and U8 is written as a plain number.
        return Json(std::int64_t(readI32(p)));
    case FieldType::U8:
        return Json(int(*p));
    case FieldType::Text:
        return Json(TextCodec::instance().toUtf8(readText(p, f.capacity)));
    }
    return {};
}

Json recordToJson(std::span<const Byte> rec, const TableDesc &t)
{
    Json o = Json::object();
    for (const auto &f : t.fields)
        set(o, f.name, fieldToJson(rec, f));
    return o;
}

Json tableToJson(std::span<const Byte> block, const TableDesc &t)
{
    switch (shapeOf(t)) {
    case Shape::Scalar:
        // Scalar uses only the first field of record (0, 0).
        return fieldToJson(recordAt(block, t, 0, 0), t.fields[0]);
    case Shape::Single:
        return recordToJson(recordAt(block, t, 0, 0), t);
    case Shape::List: {
        Json a = Json::array();
        for (int o = 0; o < t.outer; ++o)
            a.push_back(recordToJson(recordAt(block, t, o, 0), t));
        return a;
    }
    case Shape::Grid: {
        Json a = Json::array();
        for (int o = 0; o < t.outer; ++o) {
            Json row = Json::array();
            for (int i = 0; i < t.inner; ++i)
                row.push_back(recordToJson(recordAt(block, t, o, i), t));
            a.push_back(std::move(row));
        }
        return a;
    }
    }
    return {};
}

// Readable name of a cell's operand: "DIn5", "PowerONRst", "Link"; empty for
// codes that name nothing.
std::string contactLabelOf(const ContactCell &c)
{
    // Falls back to the kind's English caption when contactLabel gives nothing for a valid
    // operand.
    std::string label = contactLabel(c.kind, c.number);
    if (label.empty() && c.kind != Kind::Empty && validContactOperand(c.kind, c.number))
        label = std::string(contactKind(c.kind)->caption.en);
    return label;
}

Json ladderLineToJson(const LadderDiagram &d, int line)
{
    Json o = Json::object();
    set(o, "line", line);
    Json contacts = Json::array();
    Json links = Json::array();
    for (int c = 1; c <= ContactColumns; ++c) {
        const ContactCell &cell = d.contact(c, line);
        // A cell with stray bytes behind an empty kind is still written out,
        // so nothing the file holds is lost.
        if (cell == ContactCell{}) {
            contacts.push_back(Json());
        } else {
            Json co = Json::object();
            set(co, "kind", cell.kind);
            set(co, "number", cell.number);
            set(co, "mode", cell.mode);
            if (const std::string label = contactLabelOf(cell); !label.empty())
                set(co, "label", label);
            contacts.push_back(std::move(co));
        }
        // Links are written for every column, empty cells included, so the array always has
        // ContactColumns entries, as import requires.
        links.push_back(d.link(c, line));
    }
    set(o, "contacts", std::move(contacts));
    set(o, "links", std::move(links));
    const CoilCell &coil = d.coil(line);
    // A default coil is written as null; import then leaves the coil at the new work's value.
    if (coil == CoilCell{}) {
        set(o, "coil", Json());
    } else {
        Json co = Json::object();
        set(co, "kind", coil.kind);
        set(co, "number", coil.number);
        set(co, "coilType", coil.coilType);
        // The label is only for the reader; import accepts it but does not apply it.
        if (const std::string label = coilLabel(coil.kind, coil.number); !label.empty())
            set(co, "label", label);
        set(o, "coil", std::move(co));
    }
    set(o, "comment", TextCodec::instance().toUtf8(d.comment(line).text()));
    return o;
}

Json ladderToJson(const LadderDiagram &d)
{
    Json lines = Json::array();
    // Lines are numbered 1..MaxLadderLines. Empty lines are left out, and each kept line carries
    // its number, so import can place it.
    for (int n = 1; n <= MaxLadderLines; ++n)
        if (!d.lineEmpty(n))
            lines.push_back(ladderLineToJson(d, n));
    return lines;
}

// --- import ---

using Result = std::expected<void, std::string>;

// Every import error reads "path: message". The path can hold keys read from the document, which
// is why it goes through escapeControls.
std::unexpected<std::string> error(const std::string &path, std::string_view message)
{
    return std::unexpected(escapeControls(path) + ": " + std::string(message));
}

std::string indexed(const std::string &path, std::size_t i)
{
    return path + "[" + std::to_string(i) + "]";
}

Result inRange(const std::string &path, std::int64_t value, std::int64_t min, std::int64_t max)
{
    if (value < min || value > max)
        return error(path, std::to_string(value) + " is out of range " + std::to_string(min) + ".." + std::to_string(max));
    return {};
}

std::expected<std::int32_t, std::string> readInt(const Json &v, const std::string &path, std::int64_t min,
                                                 std::int64_t max)
{
    // An unsigned number too big for int64, such as 18446744073709551615, is reported with its own
    // text as out of range rather than as "expected an integer".
    if (v.is_number_unsigned() && !jsonInteger(v))
        return error(path, v.dump() + " is out of range " + std::to_string(min) + ".." + std::to_string(max));
    const auto integer = jsonInteger(v);
    // Floats fail here, 1.0 among them.
    if (!integer)
        return error(path, "expected an integer");
    if (auto r = inRange(path, *integer, min, max); !r)
        return std::unexpected(r.error());
    return static_cast<std::int32_t>(*integer);
}

std::expected<std::int32_t, std::string> readI32Value(const Json &v, const std::string &path)
{
    return readInt(v, path, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

std::expected<std::string, std::string> readTextValue(const Json &v, const std::string &path, std::size_t capacity)
{
    if (!v.is_string())
        return error(path, "expected a string");
    // Conversion comes before the length check, because the capacity counts stored bytes.
    auto stored = TextCodec::instance().fromUtf8(v.get_ref<const std::string &>());
    if (!stored) {
        static constexpr char Hex[] = "0123456789ABCDEF";
        std::string u = "U+";
        // Four hex digits for the basic plane and six above it: U+20AC, U+01F600.
        for (int shift = (stored.error() > 0xFFFF ? 20 : 12); shift >= 0; shift -= 4)
            u += Hex[(stored.error() >> shift) & 0xF];
        return error(path, "character " + u + " cannot be stored (the controller's texts use code page 1254)");
    }
    if (stored->size() > capacity)
        return error(path, "text of " + std::to_string(stored->size()) + " characters is longer than the "
                               + std::to_string(capacity) + " this field holds");
    return std::move(*stored);
}

Result fieldFromJson(const Json &v, const std::string &path, const FieldDesc &f, std::span<Byte> rec)
{
    Byte *p = rec.data() + f.offset;
    switch (f.type) {
    case FieldType::I32: {
        // The ranges for I32 and U8 come from the field description, so a U8 value has passed its
        // check before it is narrowed to one byte.
        const auto i = readInt(v, path, f.lowest(), f.highest());
        if (!i)
            return std::unexpected(i.error());
        writeI32(p, *i);
        break;
    }
    case FieldType::U8: {
        const auto i = readInt(v, path, f.lowest(), f.highest());
        if (!i)
            return std::unexpected(i.error());
        *p = static_cast<Byte>(*i);
        break;
    }
    case FieldType::Text: {
        const auto s = readTextValue(v, path, f.capacity);
        if (!s)
            return std::unexpected(s.error());
        writeText(p, f.capacity, *s);
        break;
    }
    }
    return {};
}

Result recordFromJson(const Json &v, const std::string &path, const TableDesc &t, std::span<Byte> rec)
{
    if (!v.is_object())
        return error(path, "expected an object");
    // Keys may come in any order. A field the object leaves out keeps the value the record already
    // held, which during import is the new work's value.
    for (const auto &[key, value] : v.items()) {
        const FieldDesc *f = nullptr;
        for (const auto &fd : t.fields)
            if (fd.name == key)
                f = &fd;
        if (!f)
            return error(path + "." + key, "unknown key");
        if (auto r = fieldFromJson(value, path + "." + key, *f, rec); !r)
            return r;
    }
    return {};
}

Result expectArray(const Json &v, const std::string &path, int count, std::string_view what)
{
    if (!v.is_array())
        return error(path, "expected an array of " + std::to_string(count) + " " + std::string(what));
    // Counts must match exactly: a List needs outer records, and a Grid needs outer rows of inner
    // records each.
    if (v.size() != std::size_t(count))
        return error(path, "expected " + std::to_string(count) + " " + std::string(what) + ", found "
                               + std::to_string(v.size()));
    return {};
}

Result tableFromJson(const Json &v, const std::string &path, const TableDesc &t, std::span<Byte> block)
{
    // The Json shape must mirror the one tableToJson gives for the same table; a Scalar table, for
    // instance, expects a bare number or string.
    switch (shapeOf(t)) {
    case Shape::Scalar:
        return fieldFromJson(v, path, t.fields[0], recordAt(block, t, 0, 0));
    case Shape::Single:
        return recordFromJson(v, path, t, recordAt(block, t, 0, 0));
    case Shape::List: {
        if (auto r = expectArray(v, path, t.outer, "records"); !r)
            return r;
        for (int o = 0; o < t.outer; ++o)
            if (auto r = recordFromJson(v[o], indexed(path, o), t, recordAt(block, t, o, 0)); !r)
                return r;
        return {};
    }
    case Shape::Grid: {
        if (auto r = expectArray(v, path, t.outer, "rows"); !r)
            return r;
        for (int o = 0; o < t.outer; ++o) {
            const Json &row = v[o];
            const std::string rowPath = indexed(path, o);
            if (auto r = expectArray(row, rowPath, t.inner, "records"); !r)
                return r;
            for (int i = 0; i < t.inner; ++i)
                if (auto r = recordFromJson(row[i], indexed(rowPath, i), t, recordAt(block, t, o, i)); !r)
                    return r;
        }
        return {};
    }
    }
    return {};
}

// Reads {"kind", "number", <third>, "label"} into three integers; the label is
// only for the reader and is not applied.
Result cellFromJson(const Json &v, const std::string &path, std::string_view third,
                    std::array<std::int32_t, 3> &out)
{
    if (!v.is_object())
        return error(path, "expected an object or null");
    // The third name is "mode" for contacts and "coilType" for coils. A key that is not given
    // leaves its slot at the caller's zero, so {"kind": 3} reads as kind 3, number 0, mode 0.
    const std::array<std::string_view, 3> names = {"kind", "number", third};
    for (const auto &[key, value] : v.items()) {
        const std::string keyPath = path + "." + key;
        if (key == "label") {
            if (!value.is_string())
                return error(keyPath, "expected a string");
            continue;
        }
        std::size_t k = 0;
        while (k < names.size() && names[k] != key)
            ++k;
        if (k == names.size())
            return error(keyPath, "unknown key");
        const auto i = readI32Value(value, keyPath);
        if (!i)
            return std::unexpected(i.error());
        out[k] = *i;
    }
    return {};
}

// "0..8, 10..16, 18..22": 0 (the empty cell) and the codes of the kinds.
template <typename K> std::string kindCodes(std::span<const K> kinds)
{
    // 0 is always listed, for the empty cell. The sorted, deduplicated codes collapse into runs,
    // so 0, 1, 2, 3, 5, 7, 8 gives "0..3, 5, 7..8".
    std::vector<std::int32_t> codes{0};
    for (const K &k : kinds)
        codes.push_back(k.code);
    std::ranges::sort(codes);
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    std::string text;
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1)
            ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(codes[i]);
        if (j > i)
            text += ".." + std::to_string(codes[j]);
        i = j + 1;
    }
    return text;
}

// A placed cell holds a kind of its table, a number of that kind and a mode
// (a coil type) the kind offers. An empty cell's other fields are stray bytes
// that nothing reads; they travel as they are.
Result contactInRange(const std::string &path, const ContactCell &c)
{
    // An empty kind passes with whatever number and mode it carries, matching what export writes
    // for such cells.
    if (c.kind == Kind::Empty)
        return {};
    const ContactKindInfo *k = contactKind(c.kind);
    if (!k)
        return error(path + ".kind",
                     std::to_string(c.kind) + " is not a contact kind (" + kindCodes(contactKinds()) + ")");
    if (auto r = inRange(path + ".number", c.number, 0, k->maxNumber); !r)
        return r;
    // All allows modes 0..3, OpenClosed allows 0..1, and any other set allows only 0.
    const int modes = k->modes == ModeSet::All ? 4 : k->modes == ModeSet::OpenClosed ? 2 : 1;
    return inRange(path + ".mode", c.mode, 0, modes - 1);
}

Result coilInRange(const std::string &path, const CoilCell &c)
{
    if (c.kind == Kind::Empty)
        return {};
    const CoilKindInfo *k = coilKind(c.kind);
    if (!k)
        return error(path + ".kind", std::to_string(c.kind) + " is not a coil kind (" + kindCodes(coilKinds()) + ")");
    if (auto r = inRange(path + ".number", c.number, 0, k->maxNumber); !r)
        return r;
    // A coil kind with no coil type captions still accepts coilType 0.
    const auto types = std::int64_t(coilTypeCaptions(c.kind).size());
    return inRange(path + ".coilType", c.coilType, 0, std::max<std::int64_t>(types, 1) - 1);
}

Result ladderLineFromJson(const Json &v, const std::string &path, LadderDiagram &d,
                          std::array<bool, MaxLadderLines> &seen)
{
    if (!v.is_object())
        return error(path, "expected an object");
    // "line" is read before the other keys, wherever it stands in the object, so every other key
    // knows which line it fills.
    const auto lineValue = v.find("line");
    if (lineValue == v.end())
        return error(path + ".line", "missing");
    const auto line = readInt(*lineValue, path + ".line", 1, MaxLadderLines);
    if (!line)
        return std::unexpected(line.error());
    // seen is indexed by line - 1 once the 1..MaxLadderLines check has passed, so a line number
    // repeated anywhere in the array fails.
    if (seen[std::size_t(*line - 1)])
        return error(path + ".line", "line " + std::to_string(*line) + " is given twice");
    seen[std::size_t(*line - 1)] = true;

    for (const auto &[key, value] : v.items()) {
        const std::string keyPath = path + "." + key;
        if (key == "line") {
            continue;
        } else if (key == "contacts") {
            if (auto r = expectArray(value, keyPath, ContactColumns, "contacts"); !r)
                return r;
            for (int c = 1; c <= ContactColumns; ++c) {
                const Json &cell = value[std::size_t(c - 1)];
                // A null cell is skipped and keeps the new work's value.
                if (cell.is_null())
                    continue;
                std::array<std::int32_t, 3> f{};
                const std::string cellPath = indexed(keyPath, std::size_t(c - 1));
                if (auto r = cellFromJson(cell, cellPath, "mode", f); !r)
                    return r;
                const ContactCell contact{f[0], f[1], f[2]};
                if (auto r = contactInRange(cellPath, contact); !r)
                    return r;
                // Each cell is written right after its own check. A later failure aborts the whole
                // import, and only the scratch work holds the partial line.
                d.contact(c, *line) = contact;
            }
        } else if (key == "links") {
            if (auto r = expectArray(value, keyPath, ContactColumns, "link codes"); !r)
                return r;
            for (int c = 1; c <= ContactColumns; ++c) {
                // Every column's link code must be present and within 0..LinkCodeCount - 1; unlike
                // a contact, a link may not be null.
                const auto code
                    = readInt(value[std::size_t(c - 1)], indexed(keyPath, std::size_t(c - 1)), 0, LinkCodeCount - 1);
                if (!code)
                    return std::unexpected(code.error());
                d.link(c, *line) = *code;
            }
        } else if (key == "coil") {
            if (value.is_null())
                continue;
            std::array<std::int32_t, 3> f{};
            if (auto r = cellFromJson(value, keyPath, "coilType", f); !r)
                return r;
            const CoilCell coil{f[0], f[1], f[2]};
            if (auto r = coilInRange(keyPath, coil); !r)
                return r;
            d.coil(*line) = coil;
        } else if (key == "comment") {
            const auto text = readTextValue(value, keyPath, LineCommentCapacity);
            if (!text)
                return std::unexpected(text.error());
            // The comment may hold at most LineCommentCapacity stored bytes, as readTextValue
            // checks.
            d.comment(*line).setText(*text);
        } else {
            return error(keyPath, "unknown key");
        }
    }
    return {};
}

// Lines may come in any order and as any subset; a line that is not given stays empty, as in a new
// work.
Result ladderFromJson(const Json &v, LadderDiagram &d)
{
    if (!v.is_array())
        return error("ladder", "expected an array of lines");
    std::array<bool, MaxLadderLines> seen{};
    const auto &lines = v;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (auto r = ladderLineFromJson(lines[i], indexed("ladder", i), d, seen); !r)
            return r;
    return {};
}

// Tables of blocks before this one come ahead of the ladder key in the export.
constexpr int FirstBlockAfterLadder = 10;

} // namespace

Json workToJson(const Work &work)
{
    // format and formatVersion always lead the document, so an importer can check them first.
    Json doc = Json::object();
    set(doc, "format", WorkJsonFormat);
    set(doc, "formatVersion", WorkJsonFormatVersion);
    const auto blocks = workBlocks(work);
    bool ladderWritten = false;
    // Keys follow the file's block order, the diagram standing where its blocks lie.
    for (const auto &t : workSchema()) {
        // Relies on the schema listing its tables in block order. The ladder key goes in before
        // the first table of a block from 10 on, or at the end if there is no such table.
        if (!ladderWritten && t.block >= FirstBlockAfterLadder) {
            set(doc, "ladder", ladderToJson(work.ladder));
            ladderWritten = true;
        }
        // A table that names a block outside 1..BlockCount is logged and left out, as is one that
        // tableFits refuses.
        if (!PX3_CHECK(t.block >= 1 && t.block <= BlockCount))
            continue;
        const auto block = blocks[std::size_t(t.block - 1)];
        if (tableFits(t, block.size()))
            set(doc, t.name, tableToJson(block, t));
    }
    if (!ladderWritten)
        set(doc, "ladder", ladderToJson(work.ladder));
    return doc;
}

std::string exportWorkJson(const Work &work)
{
    return writeJson(workToJson(work));
}

std::expected<void, std::string> workFromJson(const Json &doc, Work &work)
{
    if (!doc.is_object())
        return std::unexpected(std::string("the document is not a JSON object"));
    // The format name and version are both checked before any table is read; apart from them, keys
    // may come in any order.
    const auto format = doc.find("format");
    if (format == doc.end())
        return error("format", "missing (a work exported by px3 starts with \"format\": \"px3-work\")");
    if (!format->is_string() || format->get_ref<const std::string &>() != WorkJsonFormat)
        return error("format", "expected \"" + std::string(WorkJsonFormat) + "\"");
    const auto version = doc.find("formatVersion");
    if (version == doc.end())
        return error("formatVersion", "missing");
    const auto versionNumber = jsonInteger(*version);
    if (!versionNumber)
        return error("formatVersion", "expected an integer");
    if (*versionNumber != WorkJsonFormatVersion)
        return error("formatVersion", "version " + std::to_string(*versionNumber)
                                          + " is not supported (this program reads version "
                                          + std::to_string(WorkJsonFormatVersion) + ")");

    // Tables are read into a new work, not into work, so missing tables and fields keep their
    // new-work values. The first error returns at once, which means work is replaced only when the
    // whole document has passed.
    auto scratch = std::make_unique<Work>(); // a new work
    // Imported work counts as the current version, whatever version work had before.
    scratch->WorkVersion = CurrentWorkVersion;
    auto blocks = workBlocks(*scratch);
    for (const auto &[key, value] : doc.items()) {
        if (key == "format" || key == "formatVersion")
            continue;
        if (key == "ladder") {
            if (auto r = ladderFromJson(value, scratch->ladder); !r)
                return r;
            continue;
        }
        const TableDesc *table = nullptr;
        for (const auto &t : workSchema())
            if (t.name == key)
                table = &t;
        // Any key that is neither ladder nor the name of a schema table with a valid block is an
        // error, so a misspelled key is not silently ignored.
        if (!table || table->block < 1 || table->block > BlockCount)
            return error(key, "unknown key");
        const auto block = blocks[std::size_t(table->block - 1)];
        // A table the schema cannot fit is refused on import, just as export leaves it out.
        if (!tableFits(*table, block.size()))
            return error(key, "this table cannot be read (internal layout fault)");
        if (auto r = tableFromJson(value, key, *table, block); !r)
            return r;
    }
    // Copies the whole scratch work over the caller's work.
    work = *scratch;
    return {};
}

std::expected<void, std::string> importWorkJson(std::string_view json, Work &work)
{
    auto doc = parseJson(json);
    // The parse error's text also goes through escapeControls, because its path or nlohmann's
    // message can hold characters from the document.
    if (!doc)
        return std::unexpected(escapeControls(doc.error().text()));
    return workFromJson(*doc, work);
}

} // namespace px3
