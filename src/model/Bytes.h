#pragma once

// Raw little-endian records: every table of the work is kept as the exact bytes
// the work file holds, and typed accessors read and write fields at their offsets.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "the work file and the controller images are little-endian; this code assumes a little-endian host");

namespace px3 {

using Byte = std::uint8_t;

inline std::int32_t readI32(const Byte *p)
{
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void writeI32(Byte *p, std::int32_t v) { std::memcpy(p, &v, 4); }

inline std::uint16_t readU16(const Byte *p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline void writeU16(Byte *p, std::uint16_t v) { std::memcpy(p, &v, 2); }

// A length-prefixed text of capacity `cap` (one length byte, then cap bytes of
// code page 1254). A foreign or hand-edited file may hold a length above the
// capacity: readers clamp it so nothing reads past the field.
inline std::string readText(const Byte *p, std::size_t cap)
{
    const std::size_t len = std::min<std::size_t>(p[0], cap);
    return std::string(reinterpret_cast<const char *>(p + 1), len);
}

// Writes the length and the characters and zero-fills the rest of the field,
// so no text set before reaches a file behind the new one. (Bytes read from a
// file stay as they were: loading copies whole blocks.)
inline void writeText(Byte *p, std::size_t cap, std::string_view cp1254)
{
    const std::size_t len = std::min(cp1254.size(), cap);
    p[0] = static_cast<Byte>(len);
    std::memcpy(p + 1, cp1254.data(), len);
    std::memset(p + 1 + len, 0, cap - len);
}

// Base of every stored record: N raw bytes plus field helpers for the typed
// accessors of the derived record.
template<std::size_t N>
struct RawRecord
{
    static constexpr std::size_t Size = N;
    std::array<Byte, N> raw{};

    std::int32_t i32(std::size_t off) const { return readI32(raw.data() + off); }
    void setI32(std::size_t off, std::int32_t v) { writeI32(raw.data() + off, v); }
    std::string text(std::size_t off, std::size_t cap) const { return readText(raw.data() + off, cap); }
    void setText(std::size_t off, std::size_t cap, std::string_view cp1254)
    {
        writeText(raw.data() + off, cap, cp1254);
    }
    Byte u8(std::size_t off) const { return raw[off]; }
    void setU8(std::size_t off, Byte v) { raw[off] = v; }

    std::span<Byte> bytes() { return raw; }
    std::span<const Byte> bytes() const { return raw; }

    bool operator==(const RawRecord &) const = default;
};

// View any trivially copyable object or array of them as its stored bytes.
template<typename T>
std::span<Byte> asBytes(T &obj)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return {reinterpret_cast<Byte *>(&obj), sizeof(T)};
}

template<typename T>
std::span<const Byte> asBytes(const T &obj)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return {reinterpret_cast<const Byte *>(&obj), sizeof(T)};
}

} // namespace px3
