/*
 * Defines the byte layout of the two fixed-size records behind the SET menu: a 100-byte menu line
 * and a 56-byte password prompt. Each record is a RawRecord buffer that typed accessors read and
 * write at fixed byte offsets. Texts go in and come out as cp1254 bytes, not UTF-8. The
 * static_asserts keep each record at its exact byte size with alignment 1.
 */
#pragma once

// The front-panel SET menu of three levels: 32 menu lines and an entry
// password per level.

#include "Operands.h"
#include "Records.h"

#include <span>

namespace px3 {

struct MenuLineRecord : RawRecord<100>
{
    // Byte offsets into the 100-byte buffer. The four integer fields sit four bytes apart from 36
    // to 48, and the comment text starts at 52, which leaves it the last 48 bytes.
    enum : std::uint32_t {
        EndMarkOffset = 0,
        Line1Offset = 1,
        Line2Offset = 18,
        ColumnOffset = 36,
        RowOffset = 40,
        ParameterTypeOffset = 44,
        ParameterNoOffset = 48,
        CommentOffset = 52,
    };

    // 1 when the line is at or after the end of the level's menu.
    Byte EndMark() const { return u8(EndMarkOffset); }
    void setEndMark(Byte v) { setU8(EndMarkOffset, v); }
    // Line1 is read from offset 1, right after the one-byte end mark, with LcdLineCapacity bytes;
    // Line2 starts at 18.
    std::string Line1() const { return text(Line1Offset, LcdLineCapacity); }
    void setLine1(std::string_view cp1254) { setText(Line1Offset, LcdLineCapacity, cp1254); }
    std::string Line2() const { return text(Line2Offset, LcdLineCapacity); }
    void setLine2(std::string_view cp1254) { setText(Line2Offset, LcdLineCapacity, cp1254); }
    std::int32_t Column() const { return i32(ColumnOffset); }
    void setColumn(std::int32_t v) { setI32(ColumnOffset, v); }
    std::int32_t Row() const { return i32(RowOffset); }
    void setRow(std::int32_t v) { setI32(RowOffset, v); }
    std::int32_t ParameterType() const { return i32(ParameterTypeOffset); }
    void setParameterType(std::int32_t v) { setI32(ParameterTypeOffset, v); }
    std::int32_t ParameterNo() const { return i32(ParameterNoOffset); }
    void setParameterNo(std::int32_t v) { setI32(ParameterNoOffset, v); }
    std::string Comment() const { return text(CommentOffset, CommentCapacity); }
    void setComment(std::string_view cp1254) { setText(CommentOffset, CommentCapacity, cp1254); }

    // level 1..3, line 1..32; a new menu is empty (every line end-marked).
    void reset(int level, int line);
};
// Any field added or widened must keep the record at exactly 100 bytes, or this assert stops the
// build.
static_assert(sizeof(MenuLineRecord) == 100 && alignof(MenuLineRecord) == 1);

struct MenuPasswordRecord : RawRecord<56>
{
    // Line2 starts at 17 here, one byte earlier than in MenuLineRecord, while Column, Row and the
    // active flag use the same offsets 36, 40 and 44 as a menu line. The password at 48 takes the
    // last 8 bytes.
    enum : std::uint32_t {
        Line1Offset = 0,
        Line2Offset = 17,
        ColumnOffset = 36,
        RowOffset = 40,
        PasswordActiveOffset = 44,
        PasswordOffset = 48,
    };

    std::string Line1() const { return text(Line1Offset, LcdLineCapacity); }
    void setLine1(std::string_view cp1254) { setText(Line1Offset, LcdLineCapacity, cp1254); }
    std::string Line2() const { return text(Line2Offset, LcdLineCapacity); }
    void setLine2(std::string_view cp1254) { setText(Line2Offset, LcdLineCapacity, cp1254); }
    std::int32_t Column() const { return i32(ColumnOffset); }
    void setColumn(std::int32_t v) { setI32(ColumnOffset, v); }
    std::int32_t Row() const { return i32(RowOffset); }
    void setRow(std::int32_t v) { setI32(RowOffset, v); }
    std::int32_t PasswordActive() const { return i32(PasswordActiveOffset); }
    void setPasswordActive(std::int32_t v) { setI32(PasswordActiveOffset, v); }
    std::string Password() const { return text(PasswordOffset, PasswordCapacity); }
    void setPassword(std::string_view cp1254) { setText(PasswordOffset, PasswordCapacity, cp1254); }

    // level 1..3; only level 3 asks for its password in a new work.
    void reset(int level);
};
// Any change to the offsets must keep the record at exactly 56 bytes, or this assert stops the
// build.
static_assert(sizeof(MenuPasswordRecord) == 56 && alignof(MenuPasswordRecord) == 1);

// List texts of the menu line parameter types 0..11.
inline constexpr int MenuParameterTypeCount = 12;
// Indexed by parameter type; menuLineCellText reads it only after checking that the type is in
// 0..MenuParameterTypeCount-1.
std::span<const Bilingual> menuParameterTypes();

} // namespace px3
