#include "Json.h"

#include "model/Assert.h"
#include "model/Cp1254.h"
#include "model/Schema.h"
#include "model/Work.h"

#include <array>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace px3 {

// ---------------------------------------------------------------------------
// Value

namespace {

template <typename T> const T &emptyOf()
{
    static const T empty{};
    return empty;
}

} // namespace

bool JsonValue::asBool() const
{
    const bool *b = std::get_if<bool>(&m_value);
    return PX3_CHECK(b) ? *b : false;
}

std::int64_t JsonValue::asInteger() const
{
    const std::int64_t *i = std::get_if<std::int64_t>(&m_value);
    return PX3_CHECK(i) ? *i : 0;
}

const std::string &JsonValue::asString() const
{
    const std::string *s = std::get_if<std::string>(&m_value);
    return PX3_CHECK(s) ? *s : emptyOf<std::string>();
}

const JsonValue::Array &JsonValue::asArray() const
{
    const Array *a = std::get_if<Array>(&m_value);
    return PX3_CHECK(a) ? *a : emptyOf<Array>();
}

const JsonValue::Object &JsonValue::asObject() const
{
    const Object *o = std::get_if<Object>(&m_value);
    return PX3_CHECK(o) ? *o : emptyOf<Object>();
}

JsonValue::Array &JsonValue::asArray()
{
    if (!PX3_CHECK(isArray()))
        m_value = Array{};
    return std::get<Array>(m_value);
}

JsonValue::Object &JsonValue::asObject()
{
    if (!PX3_CHECK(isObject()))
        m_value = Object{};
    return std::get<Object>(m_value);
}

const JsonValue *JsonValue::find(std::string_view key) const
{
    const Object *o = std::get_if<Object>(&m_value);
    if (!o)
        return nullptr;
    for (const auto &[k, v] : *o)
        if (k == key)
            return &v;
    return nullptr;
}

JsonValue &JsonValue::set(std::string_view key, JsonValue value)
{
    Object &o = asObject();
    for (auto &[k, v] : o) {
        if (k == key) {
            v = std::move(value);
            return v;
        }
    }
    o.emplace_back(std::string(key), std::move(value));
    return o.back().second;
}

JsonValue &JsonValue::push(JsonValue value)
{
    Array &a = asArray();
    a.push_back(std::move(value));
    return a.back();
}

// ---------------------------------------------------------------------------
// Writer

std::string jsonQuote(std::string_view utf8)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

namespace {

bool isContainer(const JsonValue &v)
{
    return v.isArray() || v.isObject();
}

void writeValue(std::string &out, const JsonValue &v, int indent)
{
    const auto newline = [&out](int spaces) {
        out += '\n';
        out.append(static_cast<std::size_t>(spaces), ' ');
    };
    switch (v.type()) {
    case JsonValue::Type::Null:
        out += "null";
        break;
    case JsonValue::Type::Bool:
        out += v.asBool() ? "true" : "false";
        break;
    case JsonValue::Type::Integer:
        out += std::to_string(v.asInteger());
        break;
    case JsonValue::Type::String:
        out += jsonQuote(v.asString());
        break;
    case JsonValue::Type::Array: {
        const auto &a = v.asArray();
        bool nested = false;
        for (const auto &e : a)
            nested = nested || isContainer(e);
        out += '[';
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i > 0)
                out += nested ? "," : ", ";
            if (nested)
                newline(indent + 2);
            writeValue(out, a[i], indent + 2);
        }
        if (nested)
            newline(indent);
        out += ']';
        break;
    }
    case JsonValue::Type::Object: {
        const auto &o = v.asObject();
        out += '{';
        for (std::size_t i = 0; i < o.size(); ++i) {
            if (i > 0)
                out += ',';
            newline(indent + 2);
            out += jsonQuote(o[i].first);
            out += ": ";
            writeValue(out, o[i].second, indent + 2);
        }
        if (!o.empty())
            newline(indent);
        out += '}';
        break;
    }
    }
}

} // namespace

std::string writeJson(const JsonValue &value)
{
    std::string out;
    writeValue(out, value, 0);
    out += '\n';
    return out;
}

// ---------------------------------------------------------------------------
// Parser

std::string JsonParseError::text() const
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (no overlongs, no
// surrogates, nothing above U+10FFFF), 0 when it is not one.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
        return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF; // bounds of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80)
            return 0;
    }
    return n;
}

// Decodes the code point of a sequence already known to be well formed.
char32_t decodeUtf8(std::string_view s, std::size_t &i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    const std::size_t n = utf8SequenceLength(s, i);
    if (n <= 1) {
        ++i;
        return b0;
    }
    char32_t cp = b0 & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    return cp;
}

constexpr int MaxDepth = 512;

class Parser
{
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::expected<JsonValue, JsonParseError> parse()
    {
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_pos = 3;
        JsonValue v;
        if (!parseValue(v, 0))
            return std::unexpected(m_error);
        skipWhitespace();
        if (m_pos < m_text.size()) {
            fail(m_pos, "unexpected " + describe(m_pos) + " after the JSON value");
            return std::unexpected(m_error);
        }
        return v;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return m_text[m_pos]; }

    void skipWhitespace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_pos;
    }

    bool fail(std::size_t at, std::string message)
    {
        m_error.line = 1;
        m_error.column = 1;
        at = std::min(at, m_text.size());
        for (std::size_t i = 0; i < at; ++i) {
            const auto c = static_cast<unsigned char>(m_text[i]);
            if (c == '\n') {
                ++m_error.line;
                m_error.column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++m_error.column;
            }
        }
        m_error.message = std::move(message);
        return false;
    }

    // "'x'", "end of input" or "character U+0007" for error messages.
    std::string describe(std::size_t at) const
    {
        if (at >= m_text.size())
            return "end of input";
        const auto c = static_cast<unsigned char>(m_text[at]);
        if (c >= 0x20 && c < 0x7F)
            return std::string("'") + static_cast<char>(c) + "'";
        static constexpr char Hex[] = "0123456789ABCDEF";
        std::string s = "byte 0x";
        s += Hex[c >> 4];
        s += Hex[c & 0xF];
        return s;
    }

    bool expectChar(char c, std::string_view what)
    {
        skipWhitespace();
        if (atEnd() || peek() != c)
            return fail(m_pos, "expected " + std::string(what) + ", found " + describe(m_pos));
        ++m_pos;
        return true;
    }

    bool parseValue(JsonValue &out, int depth)
    {
        skipWhitespace();
        if (atEnd())
            return fail(m_pos, "unexpected end of input, expected a value");
        switch (peek()) {
        case '{':
            return parseObject(out, depth + 1);
        case '[':
            return parseArray(out, depth + 1);
        case '"': {
            std::string s;
            if (!parseString(s))
                return false;
            out = JsonValue(std::move(s));
            return true;
        }
        case 't':
            return parseLiteral("true", JsonValue(true), out);
        case 'f':
            return parseLiteral("false", JsonValue(false), out);
        case 'n':
            return parseLiteral("null", JsonValue(), out);
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9'))
                return parseNumber(out);
            return fail(m_pos, "unexpected " + describe(m_pos) + ", expected a value");
        }
    }

    bool parseLiteral(std::string_view word, JsonValue value, JsonValue &out)
    {
        if (m_text.substr(m_pos, word.size()) != word)
            return fail(m_pos, "invalid literal, expected '" + std::string(word) + "'");
        m_pos += word.size();
        out = std::move(value);
        return true;
    }

    bool parseNumber(JsonValue &out)
    {
        const std::size_t start = m_pos;
        const bool negative = peek() == '-';
        if (negative)
            ++m_pos;
        if (atEnd() || peek() < '0' || peek() > '9')
            return fail(start, "invalid number");
        if (peek() == '0' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] >= '0' && m_text[m_pos + 1] <= '9')
            return fail(start, "invalid number: leading zeros are not allowed");
        // Magnitude limit: 2^63 for a negative number, 2^63 - 1 otherwise.
        const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
        std::uint64_t magnitude = 0;
        bool overflow = false;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            const auto d = static_cast<std::uint64_t>(peek() - '0');
            if (magnitude > (limit - d) / 10)
                overflow = true;
            else
                magnitude = magnitude * 10 + d;
            ++m_pos;
        }
        if (!atEnd() && (peek() == '.' || peek() == 'e' || peek() == 'E'))
            return fail(start, "only integers are allowed here");
        if (overflow)
            return fail(start, "integer out of the 64-bit range");
        if (negative)
            out = JsonValue(magnitude == 0 ? std::int64_t(0) : -std::int64_t(magnitude - 1) - 1);
        else
            out = JsonValue(static_cast<std::int64_t>(magnitude));
        return true;
    }

    bool parseHex4(std::size_t at, char32_t &out)
    {
        if (at + 4 > m_text.size())
            return fail(at, "incomplete \\u escape");
        out = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = m_text[at + k];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return fail(at + k, "invalid hexadecimal digit in \\u escape");
            out = (out << 4) | static_cast<char32_t>(d);
        }
        return true;
    }

    bool parseString(std::string &out)
    {
        const std::size_t start = m_pos;
        ++m_pos; // opening quote
        for (;;) {
            if (atEnd())
                return fail(start, "unterminated string");
            const auto c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++m_pos;
                return true;
            }
            if (c < 0x20)
                return fail(m_pos, "control character in a string (write it as an escape)");
            if (c >= 0x80) {
                const std::size_t n = utf8SequenceLength(m_text, m_pos);
                if (n == 0)
                    return fail(m_pos, "invalid UTF-8 in a string");
                out.append(m_text.substr(m_pos, n));
                m_pos += n;
                continue;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                ++m_pos;
                continue;
            }
            const std::size_t escape = m_pos;
            ++m_pos;
            if (atEnd())
                return fail(start, "unterminated string");
            const char e = peek();
            ++m_pos;
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char32_t cp = 0;
                if (!parseHex4(m_pos, cp))
                    return false;
                m_pos += 4;
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    return fail(escape, "unpaired surrogate in \\u escape");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    char32_t low = 0;
                    if (m_text.substr(m_pos, 2) != "\\u" || !parseHex4(m_pos + 2, low) || low < 0xDC00 || low > 0xDFFF)
                        return fail(escape, "unpaired surrogate in \\u escape");
                    m_pos += 6;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return fail(escape, "invalid escape sequence");
            }
        }
    }

    bool parseArray(JsonValue &out, int depth)
    {
        if (depth > MaxDepth)
            return fail(m_pos, "nesting deeper than " + std::to_string(MaxDepth) + " levels");
        ++m_pos; // '['
        JsonValue::Array items;
        skipWhitespace();
        if (!atEnd() && peek() == ']') {
            ++m_pos;
            out = JsonValue(std::move(items));
            return true;
        }
        for (;;) {
            skipWhitespace();
            if (!atEnd() && peek() == ']' && !items.empty())
                return fail(m_pos, "trailing comma before ']'");
            JsonValue item;
            if (!parseValue(item, depth))
                return false;
            items.push_back(std::move(item));
            skipWhitespace();
            if (atEnd() || (peek() != ',' && peek() != ']'))
                return fail(m_pos, "expected ',' or ']', found " + describe(m_pos));
            if (m_text[m_pos++] == ']')
                break;
        }
        out = JsonValue(std::move(items));
        return true;
    }

    bool parseObject(JsonValue &out, int depth)
    {
        if (depth > MaxDepth)
            return fail(m_pos, "nesting deeper than " + std::to_string(MaxDepth) + " levels");
        ++m_pos; // '{'
        JsonValue::Object members;
        std::unordered_set<std::string> keys;
        skipWhitespace();
        if (!atEnd() && peek() == '}') {
            ++m_pos;
            out = JsonValue(std::move(members));
            return true;
        }
        for (;;) {
            skipWhitespace();
            if (!atEnd() && peek() == '}' && !members.empty())
                return fail(m_pos, "trailing comma before '}'");
            if (atEnd() || peek() != '"')
                return fail(m_pos, "expected a string key, found " + describe(m_pos));
            const std::size_t keyStart = m_pos;
            std::string key;
            if (!parseString(key))
                return false;
            if (!keys.insert(key).second)
                return fail(keyStart, "duplicate key " + jsonQuote(key));
            if (!expectChar(':', "':'"))
                return false;
            JsonValue value;
            if (!parseValue(value, depth))
                return false;
            members.emplace_back(std::move(key), std::move(value));
            skipWhitespace();
            if (atEnd() || (peek() != ',' && peek() != '}'))
                return fail(m_pos, "expected ',' or '}', found " + describe(m_pos));
            if (m_text[m_pos++] == '}')
                break;
        }
        out = JsonValue(std::move(members));
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    JsonParseError m_error;
};

} // namespace

std::expected<JsonValue, JsonParseError> parseJson(std::string_view text)
{
    return Parser(text).parse();
}

// ---------------------------------------------------------------------------
// The work's JSON form

namespace {

// Stored texts in UTF-8 and back. The bytes the code page leaves undefined
// travel as the C1 control of the same number, so that whatever a file holds
// comes back byte for byte; characters outside the code page are refused
// rather than replaced.
class TextCodec
{
public:
    static const TextCodec &instance()
    {
        static const TextCodec codec;
        return codec;
    }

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
            const char32_t cp = decodeUtf8(utf8, i);
            const auto it = m_reverse.find(cp);
            if (it == m_reverse.end())
                return std::unexpected(cp);
            out += static_cast<char>(it->second);
        }
        return out;
    }

private:
    TextCodec()
    {
        for (int b = 0; b < 256; ++b) {
            std::string s = cp1254ToUtf8(std::string(1, static_cast<char>(b)));
            if (s == "\xEF\xBF\xBD") { // undefined in the code page
                s.clear();
                appendUtf8(s, static_cast<char32_t>(b));
            }
            std::size_t i = 0;
            m_reverse.emplace(decodeUtf8(s, i), static_cast<Byte>(b));
            m_forward[static_cast<std::size_t>(b)] = std::move(s);
        }
    }

    std::array<std::string, 256> m_forward;
    std::unordered_map<char32_t, Byte> m_reverse;
};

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
    if (!PX3_CHECK(std::size_t(t.offset) + std::size_t(t.recordSize) * t.outer * t.inner <= blockSize))
        return false;
    for (const auto &f : t.fields)
        if (!PX3_CHECK(f.offset + fieldSize(f) <= t.recordSize))
            return false;
    return true;
}

template <typename B> auto recordAt(B block, const TableDesc &t, int outer, int inner)
{
    return block.subspan(t.offset + std::size_t(outer * t.inner + inner) * t.recordSize, t.recordSize);
}

// A setting stored on its own (one record of one field called "value") is
// written as a plain value: "language": 1 rather than "language": {"value": 1}.
enum class Shape { Scalar, Single, List, Grid };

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

JsonValue fieldToJson(std::span<const Byte> rec, const FieldDesc &f)
{
    const Byte *p = rec.data() + f.offset;
    switch (f.type) {
    case FieldType::I32:
        return JsonValue(std::int64_t(readI32(p)));
    case FieldType::U8:
        return JsonValue(int(*p));
    case FieldType::Text:
        return JsonValue(TextCodec::instance().toUtf8(readText(p, f.capacity)));
    }
    return {};
}

JsonValue recordToJson(std::span<const Byte> rec, const TableDesc &t)
{
    JsonValue o = JsonValue::object();
    for (const auto &f : t.fields)
        o.set(f.name, fieldToJson(rec, f));
    return o;
}

JsonValue tableToJson(std::span<const Byte> block, const TableDesc &t)
{
    switch (shapeOf(t)) {
    case Shape::Scalar:
        return fieldToJson(recordAt(block, t, 0, 0), t.fields[0]);
    case Shape::Single:
        return recordToJson(recordAt(block, t, 0, 0), t);
    case Shape::List: {
        JsonValue a = JsonValue::array();
        for (int o = 0; o < t.outer; ++o)
            a.push(recordToJson(recordAt(block, t, o, 0), t));
        return a;
    }
    case Shape::Grid: {
        JsonValue a = JsonValue::array();
        for (int o = 0; o < t.outer; ++o) {
            JsonValue row = JsonValue::array();
            for (int i = 0; i < t.inner; ++i)
                row.push(recordToJson(recordAt(block, t, o, i), t));
            a.push(std::move(row));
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
    std::string label = contactLabel(c.kind, c.number);
    if (label.empty() && c.kind != Kind::Empty && validContactOperand(c.kind, c.number))
        label = std::string(contactKind(c.kind)->caption.en);
    return label;
}

JsonValue ladderLineToJson(const LadderDiagram &d, int line)
{
    JsonValue o = JsonValue::object();
    o.set("line", line);
    JsonValue contacts = JsonValue::array();
    JsonValue links = JsonValue::array();
    for (int c = 1; c <= ContactColumns; ++c) {
        const ContactCell &cell = d.contact(c, line);
        // A cell with stray bytes behind an empty kind is still written out,
        // so nothing the file holds is lost.
        if (cell == ContactCell{}) {
            contacts.push(JsonValue());
        } else {
            JsonValue co = JsonValue::object();
            co.set("kind", cell.kind);
            co.set("number", cell.number);
            co.set("mode", cell.mode);
            if (const std::string label = contactLabelOf(cell); !label.empty())
                co.set("label", label);
            contacts.push(std::move(co));
        }
        links.push(d.link(c, line));
    }
    o.set("contacts", std::move(contacts));
    o.set("links", std::move(links));
    const CoilCell &coil = d.coil(line);
    if (coil == CoilCell{}) {
        o.set("coil", JsonValue());
    } else {
        JsonValue co = JsonValue::object();
        co.set("kind", coil.kind);
        co.set("number", coil.number);
        co.set("coilType", coil.coilType);
        if (const std::string label = coilLabel(coil.kind, coil.number); !label.empty())
            co.set("label", label);
        o.set("coil", std::move(co));
    }
    o.set("comment", TextCodec::instance().toUtf8(d.comment(line).text()));
    return o;
}

JsonValue ladderToJson(const LadderDiagram &d)
{
    JsonValue lines = JsonValue::array();
    for (int n = 1; n <= MaxLadderLines; ++n)
        if (!d.lineEmpty(n))
            lines.push(ladderLineToJson(d, n));
    return lines;
}

// --- import ---

using Result = std::expected<void, std::string>;

std::unexpected<std::string> error(const std::string &path, std::string_view message)
{
    return std::unexpected(path + ": " + std::string(message));
}

std::string indexed(const std::string &path, std::size_t i)
{
    return path + "[" + std::to_string(i) + "]";
}

std::expected<std::int32_t, std::string> readInt(const JsonValue &v, const std::string &path, std::int64_t min,
                                                 std::int64_t max)
{
    if (!v.isInteger())
        return error(path, "expected an integer");
    const std::int64_t i = v.asInteger();
    if (i < min || i > max)
        return error(path, std::to_string(i) + " is out of range " + std::to_string(min) + ".." + std::to_string(max));
    return static_cast<std::int32_t>(i);
}

std::expected<std::int32_t, std::string> readI32Value(const JsonValue &v, const std::string &path)
{
    return readInt(v, path, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

std::expected<std::string, std::string> readTextValue(const JsonValue &v, const std::string &path, std::size_t capacity)
{
    if (!v.isString())
        return error(path, "expected a string");
    auto stored = TextCodec::instance().fromUtf8(v.asString());
    if (!stored) {
        static constexpr char Hex[] = "0123456789ABCDEF";
        std::string u = "U+";
        for (int shift = (stored.error() > 0xFFFF ? 20 : 12); shift >= 0; shift -= 4)
            u += Hex[(stored.error() >> shift) & 0xF];
        return error(path, "character " + u + " cannot be stored (the controller's texts use code page 1254)");
    }
    if (stored->size() > capacity)
        return error(path, "text of " + std::to_string(stored->size()) + " characters is longer than the "
                               + std::to_string(capacity) + " this field holds");
    return std::move(*stored);
}

Result fieldFromJson(const JsonValue &v, const std::string &path, const FieldDesc &f, std::span<Byte> rec)
{
    Byte *p = rec.data() + f.offset;
    switch (f.type) {
    case FieldType::I32: {
        const auto i = readI32Value(v, path);
        if (!i)
            return std::unexpected(i.error());
        writeI32(p, *i);
        break;
    }
    case FieldType::U8: {
        const auto i = readInt(v, path, 0, 255);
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

Result recordFromJson(const JsonValue &v, const std::string &path, const TableDesc &t, std::span<Byte> rec)
{
    if (!v.isObject())
        return error(path, "expected an object");
    for (const auto &[key, value] : v.asObject()) {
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

Result expectArray(const JsonValue &v, const std::string &path, int count, std::string_view what)
{
    if (!v.isArray())
        return error(path, "expected an array of " + std::to_string(count) + " " + std::string(what));
    if (v.asArray().size() != std::size_t(count))
        return error(path, "expected " + std::to_string(count) + " " + std::string(what) + ", found "
                               + std::to_string(v.asArray().size()));
    return {};
}

Result tableFromJson(const JsonValue &v, const std::string &path, const TableDesc &t, std::span<Byte> block)
{
    switch (shapeOf(t)) {
    case Shape::Scalar:
        return fieldFromJson(v, path, t.fields[0], recordAt(block, t, 0, 0));
    case Shape::Single:
        return recordFromJson(v, path, t, recordAt(block, t, 0, 0));
    case Shape::List: {
        if (auto r = expectArray(v, path, t.outer, "records"); !r)
            return r;
        for (int o = 0; o < t.outer; ++o)
            if (auto r = recordFromJson(v.asArray()[o], indexed(path, o), t, recordAt(block, t, o, 0)); !r)
                return r;
        return {};
    }
    case Shape::Grid: {
        if (auto r = expectArray(v, path, t.outer, "rows"); !r)
            return r;
        for (int o = 0; o < t.outer; ++o) {
            const JsonValue &row = v.asArray()[o];
            const std::string rowPath = indexed(path, o);
            if (auto r = expectArray(row, rowPath, t.inner, "records"); !r)
                return r;
            for (int i = 0; i < t.inner; ++i)
                if (auto r = recordFromJson(row.asArray()[i], indexed(rowPath, i), t, recordAt(block, t, o, i)); !r)
                    return r;
        }
        return {};
    }
    }
    return {};
}

// Reads {"kind", "number", <third>, "label"} into three integers; the label is
// only for the reader and is not applied.
Result cellFromJson(const JsonValue &v, const std::string &path, std::string_view third,
                    std::array<std::int32_t, 3> &out)
{
    if (!v.isObject())
        return error(path, "expected an object or null");
    const std::array<std::string_view, 3> names = {"kind", "number", third};
    for (const auto &[key, value] : v.asObject()) {
        const std::string keyPath = path + "." + key;
        if (key == "label") {
            if (!value.isString())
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

Result ladderLineFromJson(const JsonValue &v, const std::string &path, LadderDiagram &d,
                          std::array<bool, MaxLadderLines> &seen)
{
    if (!v.isObject())
        return error(path, "expected an object");
    const JsonValue *lineValue = v.find("line");
    if (!lineValue)
        return error(path + ".line", "missing");
    const auto line = readInt(*lineValue, path + ".line", 1, MaxLadderLines);
    if (!line)
        return std::unexpected(line.error());
    if (seen[std::size_t(*line - 1)])
        return error(path + ".line", "line " + std::to_string(*line) + " is given twice");
    seen[std::size_t(*line - 1)] = true;

    for (const auto &[key, value] : v.asObject()) {
        const std::string keyPath = path + "." + key;
        if (key == "line") {
            continue;
        } else if (key == "contacts") {
            if (auto r = expectArray(value, keyPath, ContactColumns, "contacts"); !r)
                return r;
            for (int c = 1; c <= ContactColumns; ++c) {
                const JsonValue &cell = value.asArray()[std::size_t(c - 1)];
                if (cell.isNull())
                    continue;
                std::array<std::int32_t, 3> f{};
                if (auto r = cellFromJson(cell, indexed(keyPath, std::size_t(c - 1)), "mode", f); !r)
                    return r;
                d.contact(c, *line) = ContactCell{f[0], f[1], f[2]};
            }
        } else if (key == "links") {
            if (auto r = expectArray(value, keyPath, ContactColumns, "link codes"); !r)
                return r;
            for (int c = 1; c <= ContactColumns; ++c) {
                const auto code
                    = readI32Value(value.asArray()[std::size_t(c - 1)], indexed(keyPath, std::size_t(c - 1)));
                if (!code)
                    return std::unexpected(code.error());
                d.link(c, *line) = *code;
            }
        } else if (key == "coil") {
            if (value.isNull())
                continue;
            std::array<std::int32_t, 3> f{};
            if (auto r = cellFromJson(value, keyPath, "coilType", f); !r)
                return r;
            d.coil(*line) = CoilCell{f[0], f[1], f[2]};
        } else if (key == "comment") {
            const auto text = readTextValue(value, keyPath, LineCommentCapacity);
            if (!text)
                return std::unexpected(text.error());
            d.comment(*line).setText(*text);
        } else {
            return error(keyPath, "unknown key");
        }
    }
    return {};
}

Result ladderFromJson(const JsonValue &v, LadderDiagram &d)
{
    if (!v.isArray())
        return error("ladder", "expected an array of lines");
    std::array<bool, MaxLadderLines> seen{};
    const auto &lines = v.asArray();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (auto r = ladderLineFromJson(lines[i], indexed("ladder", i), d, seen); !r)
            return r;
    return {};
}

constexpr int FirstBlockAfterLadder = 10;

} // namespace

JsonValue workToJson(const Work &work)
{
    JsonValue doc = JsonValue::object();
    doc.set("format", WorkJsonFormat);
    doc.set("formatVersion", WorkJsonFormatVersion);
    const auto blocks = workBlocks(work);
    bool ladderWritten = false;
    // Keys follow the file's block order, the diagram standing where its blocks lie.
    for (const auto &t : workSchema()) {
        if (!ladderWritten && t.block >= FirstBlockAfterLadder) {
            doc.set("ladder", ladderToJson(work.ladder));
            ladderWritten = true;
        }
        if (!PX3_CHECK(t.block >= 1 && t.block <= BlockCount))
            continue;
        const auto block = blocks[std::size_t(t.block - 1)];
        if (tableFits(t, block.size()))
            doc.set(t.name, tableToJson(block, t));
    }
    if (!ladderWritten)
        doc.set("ladder", ladderToJson(work.ladder));
    return doc;
}

std::string exportWorkJson(const Work &work)
{
    return writeJson(workToJson(work));
}

std::expected<void, std::string> workFromJson(const JsonValue &doc, Work &work)
{
    if (!doc.isObject())
        return std::unexpected(std::string("the document is not a JSON object"));
    const JsonValue *format = doc.find("format");
    if (!format)
        return error("format", "missing (a work exported by px3 starts with \"format\": \"px3-work\")");
    if (!format->isString() || format->asString() != WorkJsonFormat)
        return error("format", "expected \"" + std::string(WorkJsonFormat) + "\"");
    const JsonValue *version = doc.find("formatVersion");
    if (!version)
        return error("formatVersion", "missing");
    if (!version->isInteger())
        return error("formatVersion", "expected an integer");
    if (version->asInteger() != WorkJsonFormatVersion)
        return error("formatVersion", "version " + std::to_string(version->asInteger())
                                          + " is not supported (this program reads version "
                                          + std::to_string(WorkJsonFormatVersion) + ")");

    auto scratch = std::make_unique<Work>(); // a new work
    scratch->WorkVersion = CurrentWorkVersion;
    auto blocks = workBlocks(*scratch);
    for (const auto &[key, value] : doc.asObject()) {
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
        if (!table || table->block < 1 || table->block > BlockCount)
            return error(key, "unknown key");
        const auto block = blocks[std::size_t(table->block - 1)];
        if (!tableFits(*table, block.size()))
            return error(key, "this table cannot be read (internal layout fault)");
        if (auto r = tableFromJson(value, key, *table, block); !r)
            return r;
    }
    work = *scratch;
    return {};
}

std::expected<void, std::string> importWorkJson(std::string_view json, Work &work)
{
    auto doc = parseJson(json);
    if (!doc)
        return std::unexpected(doc.error().text());
    return workFromJson(*doc, work);
}

} // namespace px3
