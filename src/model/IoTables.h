#pragma once

// The plain bit operands' tables: discrete inputs and outputs, auxiliary
// relays, front-panel F keys, system flags, configuration flags and special
// password flags. Most of what they hold is documentation.

#include "Records.h"

namespace px3 {

// Discrete inputs and F keys: filter times in hundredths of a second.
struct FilteredInputRecord : NotedRecord<76, 0, 6, 27>
{
    enum : std::uint32_t { FtONOffset = 4, FtOFFOffset = 5 };

    Byte FtON() const { return u8(FtONOffset); }
    void setFtON(Byte v) { setU8(FtONOffset, v); }
    Byte FtOFF() const { return u8(FtOFFOffset); }
    void setFtOFF(Byte v) { setU8(FtOFFOffset, v); }

    void reset() { raw.fill(0); }
};
static_assert(sizeof(FilteredInputRecord) == 76 && alignof(FilteredInputRecord) == 1);

// Discrete outputs and system flags: notes only.
struct NoteRecord : NotedRecord<72, 0, 4, 25>
{
    void reset() { raw.fill(0); }
};
static_assert(sizeof(NoteRecord) == 72 && alignof(NoteRecord) == 1);

// One 0/1 setting in front of the notes: `Retentive` for the auxiliaries,
// `Value` (power-on value) for the configuration flags.
struct FlagNoteRecord : NotedRecord<76, 4, 8, 29>
{
    enum : std::uint32_t { SettingOffset = 0 };

    std::int32_t Retentive() const { return i32(SettingOffset); }
    void setRetentive(std::int32_t v) { setI32(SettingOffset, v); }
    std::int32_t Value() const { return i32(SettingOffset); }
    void setValue(std::int32_t v) { setI32(SettingOffset, v); }

    void reset() { raw.fill(0); }
};
static_assert(sizeof(FlagNoteRecord) == 76 && alignof(FlagNoteRecord) == 1);

inline constexpr int PasswordFlagRecordCount = 4;

struct PasswordFlagRecord : NotedRecord<80, 8, 12, 33>
{
    enum : std::uint32_t { PasswordOffset = 0 };

    std::string Password() const { return text(PasswordOffset, PasswordCapacity); }
    void setPassword(std::string_view cp1254) { setText(PasswordOffset, PasswordCapacity, cp1254); }

    // Flags 1..4 come with their own factory passwords.
    void reset(int number);
};
static_assert(sizeof(PasswordFlagRecord) == 80 && alignof(PasswordFlagRecord) == 1);

using DiscreteInputRecord = FilteredInputRecord;
using FrontPanelKeyRecord = FilteredInputRecord;
using DiscreteOutputRecord = NoteRecord;
using SystemFlagRecord = NoteRecord;
using AuxiliaryRecord = FlagNoteRecord;
using ConfigurationFlagRecord = FlagNoteRecord;

// DaylightSavingMode: 0 manual, 1 automatic (European).
inline constexpr std::int32_t DefaultDaylightSavingMode = 1;
// TimeZoneIndex 2: GMT +2.
inline constexpr std::int32_t DefaultTimeZoneIndex = 2;

} // namespace px3
