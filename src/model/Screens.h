#pragma once

// Run-time screens: screen 0 is the welcome screen, 1..32 belong to the coils
// Scr1..Scr32; each is a cycle of up to four sub-screens.

#include "Operands.h"
#include "Records.h"

#include <span>

namespace px3 {

// Line 2 of a new work's welcome screen: the maker's web address, 15 characters.
inline constexpr std::string_view WelcomeScreenLine2 = "www.example.com";

struct SubScreenRecord : NotedRecord<140, 68, 72, 93>
{
    enum : std::uint32_t {
        ActiveOffset = 0,
        Line1Offset = 4,
        Line2Offset = 21,
        ColumnOffset = 40,
        RowOffset = 44,
        DurationOffset = 48,
        BackLightOffset = 52,
        ParameterTypeOffset = 56,
        ParameterNoOffset = 60,
        NumberOfLoopsOffset = 64,
    };

    std::int32_t Active() const { return i32(ActiveOffset); }
    void setActive(std::int32_t v) { setI32(ActiveOffset, v); }
    std::string Line1() const { return text(Line1Offset, LcdLineCapacity); }
    void setLine1(std::string_view cp1254) { setText(Line1Offset, LcdLineCapacity, cp1254); }
    std::string Line2() const { return text(Line2Offset, LcdLineCapacity); }
    void setLine2(std::string_view cp1254) { setText(Line2Offset, LcdLineCapacity, cp1254); }
    std::int32_t Column() const { return i32(ColumnOffset); }
    void setColumn(std::int32_t v) { setI32(ColumnOffset, v); }
    std::int32_t Row() const { return i32(RowOffset); }
    void setRow(std::int32_t v) { setI32(RowOffset, v); }
    std::int32_t Duration() const { return i32(DurationOffset); } // seconds
    void setDuration(std::int32_t v) { setI32(DurationOffset, v); }
    std::int32_t BackLight() const { return i32(BackLightOffset); } // 0 OFF, 1 ON, 2 flashing, 3 Aux48
    void setBackLight(std::int32_t v) { setI32(BackLightOffset, v); }
    std::int32_t ParameterType() const { return i32(ParameterTypeOffset); }
    void setParameterType(std::int32_t v) { setI32(ParameterTypeOffset, v); }
    std::int32_t ParameterNo() const { return i32(ParameterNoOffset); }
    void setParameterNo(std::int32_t v) { setI32(ParameterNoOffset, v); }
    // The loop count and the ladder comment count only in sub-screen 1.
    std::int32_t NumberOfLoops() const { return i32(NumberOfLoopsOffset); }
    void setNumberOfLoops(std::int32_t v) { setI32(NumberOfLoopsOffset, v); }

    // screen 0..32 (0 = welcome), sub 1..4.
    void reset(int screen, int sub);
};
static_assert(sizeof(SubScreenRecord) == 140 && alignof(SubScreenRecord) == 1);

struct ScreenSettings : RawRecord<12>
{
    enum : std::uint32_t { FlashOnTimeOffset = 0, FlashOffTimeOffset = 4, IOScreenBackLightOffset = 8 };

    // The flashing backlight's phases, in tenths of a second.
    std::int32_t FlashOnTime() const { return i32(FlashOnTimeOffset); }
    void setFlashOnTime(std::int32_t v) { setI32(FlashOnTimeOffset, v); }
    std::int32_t FlashOffTime() const { return i32(FlashOffTimeOffset); }
    void setFlashOffTime(std::int32_t v) { setI32(FlashOffTimeOffset, v); }
    std::int32_t IOScreenBackLight() const { return i32(IOScreenBackLightOffset); } // 0 OFF, 1 ON, 2 Aux48
    void setIOScreenBackLight(std::int32_t v) { setI32(IOScreenBackLightOffset, v); }

    void reset();
};
static_assert(sizeof(ScreenSettings) == 12 && alignof(ScreenSettings) == 1);

// List texts of the sub-screen parameter types 0..20.
inline constexpr int ScreenParameterTypeCount = 21;
std::span<const Bilingual> screenParameterTypes();

} // namespace px3
