#pragma once

// One description of every stored table: where it lies in the work, how many
// records it has and what fields each record holds. The JSON export/import and
// the generic table code walk it instead of knowing each table.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace px3 {

struct Work;

enum class FieldType { I32, U8, Text };

struct FieldDesc
{
    std::string_view name; // JSON key, lowerCamelCase
    std::uint32_t offset; // within the record
    FieldType type;
    std::uint32_t capacity = 0; // characters, for Text
    // The values the field may hold, for I32 and U8 (the whole storage where
    // the program gives a value no meaning of its own).
    std::int64_t minimum = std::numeric_limits<std::int32_t>::min();
    std::int64_t maximum = std::numeric_limits<std::int32_t>::max();

    std::int64_t lowest() const { return type == FieldType::U8 ? std::max<std::int64_t>(minimum, 0) : minimum; }
    std::int64_t highest() const { return type == FieldType::U8 ? std::min<std::int64_t>(maximum, 255) : maximum; }
};

// The field with its range of values.
constexpr FieldDesc ranged(FieldDesc f, std::int64_t minimum, std::int64_t maximum)
{
    f.minimum = minimum;
    f.maximum = maximum;
    return f;
}

struct TableDesc
{
    std::string_view name; // JSON key, lowerCamelCase
    int block; // 1..40, the work-file block that holds it
    std::uint32_t offset; // byte offset of the first record within the block
    std::uint32_t recordSize;
    int outer; // records in the outer dimension (1 for a single record)
    int inner; // records in the inner dimension (1 for a one-dimensional table)
    std::span<const FieldDesc> fields;
};

// Every table and setting of the work except the ladder diagram (blocks 6..9),
// in block order.
std::span<const TableDesc> workSchema();

} // namespace px3
