#pragma once

// A small JSON document model with a diff-friendly writer and a strict parser,
// and the work's JSON form built on them. Numbers are integers only: nothing
// the work stores is fractional, and refusing fractions keeps the round trip
// exact.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace px3 {

struct Work;

class JsonValue
{
public:
    enum class Type { Null, Bool, Integer, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>; // members in insertion order

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : m_value(b) {}
    JsonValue(int i) : m_value(std::int64_t(i)) {}
    JsonValue(std::int64_t i) : m_value(i) {}
    JsonValue(std::string s) : m_value(std::move(s)) {}
    JsonValue(std::string_view s) : m_value(std::string(s)) {}
    JsonValue(const char *s) : m_value(std::string(s)) {}
    JsonValue(Array a) : m_value(std::move(a)) {}
    JsonValue(Object o) : m_value(std::move(o)) {}

    static JsonValue array() { return JsonValue(Array{}); }
    static JsonValue object() { return JsonValue(Object{}); }

    Type type() const { return static_cast<Type>(m_value.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    // Reading a value as another type is a programming error: it is logged and
    // yields false, 0 or an empty text, array or object.
    bool asBool() const;
    std::int64_t asInteger() const;
    const std::string &asString() const;
    const Array &asArray() const;
    const Object &asObject() const;
    Array &asArray();
    Object &asObject();

    // Object member by key, nullptr when absent (or when this is no object).
    const JsonValue *find(std::string_view key) const;
    // Replaces the member's value in place, or appends a new member.
    JsonValue &set(std::string_view key, JsonValue value);
    // Appends to an array.
    JsonValue &push(JsonValue value);

    bool operator==(const JsonValue &) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, std::string, Array, Object> m_value;
};

// Two-space indentation, one object member per line and one array element per
// line, except that arrays of plain values stay on one line. Ends with a newline.
std::string writeJson(const JsonValue &value);

// JSON text of a string (quotes and escapes included); UTF-8 passes through.
std::string jsonQuote(std::string_view utf8);

struct JsonParseError
{
    int line = 1;   // 1-based
    int column = 1; // 1-based, in characters
    std::string message;

    // "line 3, column 7: expected ',' or '}'"
    std::string text() const;
};

// RFC 8259 without leniency (no comments, no trailing commas, no duplicate
// keys, valid UTF-8), restricted to integers that fit 64 bits. A leading
// UTF-8 byte order mark is skipped.
std::expected<JsonValue, JsonParseError> parseJson(std::string_view text);

// The work as JSON: "format", "formatVersion", then every table of the schema
// and the ladder's non-empty lines, texts in UTF-8.
JsonValue workToJson(const Work &work);
std::string exportWorkJson(const Work &work);

// Fills `work` from a document written by exportWorkJson (or by hand): starts
// from a new work and applies what the document gives; absent tables and
// fields keep their new-work values. On error `work` is left as it was and the
// message names the offending path ("timers[3].unit: expected an integer").
std::expected<void, std::string> workFromJson(const JsonValue &doc, Work &work);
std::expected<void, std::string> importWorkJson(std::string_view json, Work &work);

inline constexpr std::string_view WorkJsonFormat = "px3-work";
inline constexpr int WorkJsonFormatVersion = 1;

} // namespace px3
