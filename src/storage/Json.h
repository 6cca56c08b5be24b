#pragma once

// JSON through nlohmann/json: documents keep their members in insertion
// order, the writer lays them out in a fixed diff-friendly form, and the
// parser is strict (no comments, no trailing commas, no duplicate keys).

#include <nlohmann/json.hpp>

#include <expected>
#include <string>
#include <string_view>

namespace px3 {

using Json = nlohmann::ordered_json;

// Two-space indentation, one object member per line and one array element per
// line, except that arrays of plain values stay on one line. Ends with a newline.
std::string writeJson(const Json &value);

struct JsonParseError
{
    int line = 0;   // 1-based; 0 when the fault is named by its path instead
    int column = 0; // 1-based, in characters
    std::string path; // "timers[3].unit" for a duplicate key
    std::string message;

    // "line 3, column 7: syntax error ..." or "timers[3].unit: duplicate key"
    std::string text() const;
};

// RFC 8259 without leniency and without duplicate keys; a leading UTF-8 byte
// order mark is skipped. Numbers keep nlohmann's kinds: integers that fit 64
// bits signed or unsigned, anything else is a float.
std::expected<Json, JsonParseError> parseJson(std::string_view text);

// The value's integer when it is one that fits 64 bits signed.
std::optional<std::int64_t> jsonInteger(const Json &value);

} // namespace px3
