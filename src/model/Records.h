#pragma once

// Pieces shared by the parameter tables: text capacities, the ladder-comment
// fields that every operand table carries, and texts stored on their own.

#include "Assert.h"
#include "Bytes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace px3 {

inline constexpr std::size_t LadderCommentCapacity = 20;
inline constexpr std::size_t CommentCapacity = 45;
inline constexpr std::size_t LcdLineCapacity = 16;
inline constexpr std::size_t PasswordCapacity = 4;

// 0-based slot of a 1-based number; a number out of 1..count is a programming
// error: it is logged and clamped so the caller still touches a valid slot.
inline std::size_t slotOf(int n, int count)
{
    if (!PX3_CHECK(n >= 1 && n <= count))
        n = std::clamp(n, 1, count);
    return static_cast<std::size_t>(n - 1);
}

// A record carrying the operand's ladder comment, its show flag and a note.
template<std::size_t N, std::uint32_t ShownAt, std::uint32_t LadderCommentAt, std::uint32_t CommentAt>
struct NotedRecord : RawRecord<N>
{
    static constexpr std::uint32_t LadderCommentShownOffset = ShownAt;
    static constexpr std::uint32_t LadderCommentOffset = LadderCommentAt;
    static constexpr std::uint32_t CommentOffset = CommentAt;

    std::int32_t LadderCommentShown() const { return this->i32(ShownAt); }
    void setLadderCommentShown(std::int32_t v) { this->setI32(ShownAt, v); }
    std::string LadderComment() const { return this->text(LadderCommentAt, LadderCommentCapacity); }
    void setLadderComment(std::string_view cp1254) { this->setText(LadderCommentAt, LadderCommentCapacity, cp1254); }
    std::string Comment() const { return this->text(CommentAt, CommentCapacity); }
    void setComment(std::string_view cp1254) { this->setText(CommentAt, CommentCapacity, cp1254); }
};

// A text of capacity N - 1 stored on its own (passwords, message lines, the
// state machines' note arrays).
template<std::size_t N>
struct TextBlock : RawRecord<N>
{
    static constexpr std::size_t Capacity = N - 1;
    std::string value() const { return this->text(0, Capacity); }
    void setValue(std::string_view cp1254) { this->setText(0, Capacity, cp1254); }
    void reset() { this->raw.fill(0); }
};

} // namespace px3
