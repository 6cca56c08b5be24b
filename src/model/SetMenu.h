#pragma once

// The older controllers' SET menu: 32 parameter entries, 8 information notes,
// two level passwords and a two-line password prompt. Kept and carried in
// every work although the menu designer replaces it.

#include "Records.h"

namespace px3 {

// The entry and note records share one layout behind their first two fields.
// The comment's 46 bytes fill 42..87: the record has no pad byte.
struct SetMenuTextRecord : RawRecord<88>
{
    enum : std::uint32_t { TextAOffset = 8, TextBOffset = 25, CommentOffset = 42 };

    // The display texts in the controller's languages A and B.
    std::string TextA() const { return text(TextAOffset, LcdLineCapacity); }
    void setTextA(std::string_view cp1254) { setText(TextAOffset, LcdLineCapacity, cp1254); }
    std::string TextB() const { return text(TextBOffset, LcdLineCapacity); }
    void setTextB(std::string_view cp1254) { setText(TextBOffset, LcdLineCapacity, cp1254); }
    std::string Comment() const { return text(CommentOffset, CommentCapacity); }
    void setComment(std::string_view cp1254) { setText(CommentOffset, CommentCapacity, cp1254); }
};

struct SetMenuEntryRecord : SetMenuTextRecord
{
    enum : std::uint32_t { LevelOffset = 0, ParameterOffset = 4 };

    std::int32_t Level() const { return i32(LevelOffset); } // 0 = level 1, 1 = level 2
    void setLevel(std::int32_t v) { setI32(LevelOffset, v); }
    std::int32_t Parameter() const { return i32(ParameterOffset); } // item index, -1 = unused
    void setParameter(std::int32_t v) { setI32(ParameterOffset, v); }

    // number 1..32.
    void reset(int number);
};
static_assert(sizeof(SetMenuEntryRecord) == 88 && alignof(SetMenuEntryRecord) == 1);

struct SetMenuNoteRecord : SetMenuTextRecord
{
    enum : std::uint32_t { ParameterOffset = 0, DurationOffset = 4 };

    std::int32_t Parameter() const { return i32(ParameterOffset); } // item index, -1 = unused
    void setParameter(std::int32_t v) { setI32(ParameterOffset, v); }
    std::int32_t Duration() const { return i32(DurationOffset); } // seconds, 0 = latched
    void setDuration(std::int32_t v) { setI32(DurationOffset, v); }

    // number 1..8.
    void reset(int number);
};
static_assert(sizeof(SetMenuNoteRecord) == 88 && alignof(SetMenuNoteRecord) == 1);

using SetMenuPassword = TextBlock<PasswordCapacity + 1>;
using SetMenuMessageLine = TextBlock<LcdLineCapacity + 1>;

inline constexpr std::string_view DefaultSetMenuPassword = "7596";
// Code page 1254: five blanks and "Şifre:", four blanks and "Password:".
inline constexpr std::string_view DefaultSetMenuLineA = "     \xDE"
                                                         "ifre:";
inline constexpr std::string_view DefaultSetMenuLineB = "    Password:";

} // namespace px3
