#pragma once

// The operand kinds a contact or a coil can refer to, kept in one table so that
// a new kind touches one place: code as stored, label prefix, number range and
// the popup captions of both languages.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace px3 {

enum class Language : std::int32_t { English = 0, Turkish = 1 };

// Any stored value other than 0 counts as Turkish.
inline Language languageFromFlag(std::int32_t flag) { return flag == 0 ? Language::English : Language::Turkish; }

// A pair of texts, English first; both UTF-8.
struct Bilingual
{
    std::string_view en;
    std::string_view tr;
    std::string_view operator()(Language l) const { return l == Language::English ? en : tr; }
};

namespace Kind {
// Contact and coil kinds share one code space.
enum : std::int32_t {
    Empty = 0,
    Link = 1,
    DIn = 2,
    DQ = 3,
    Aux = 4,
    Tmr = 5,
    Cnt = 6,
    Inverter = 7,
    DInFlt = 8,
    Scr = 9, // coil only
    SmAQ = 10, // as a contact; SmAIn as a coil
    SmBQ = 11, // as a contact; SmBIn as a coil
    Key = 12,
    KeyFlt = 13,
    CntCmp = 14,
    FstCnt = 15,
    Sys = 16,
    TmrTick = 17, // coil only
    AnCmp = 18,
    Pswd = 19,
    CfgFlg = 20,
    RTCWA = 21,
    RTCYA = 22,
};
inline constexpr std::int32_t SmAIn = SmAQ;
inline constexpr std::int32_t SmBIn = SmBQ;
inline constexpr std::int32_t Count = 23;
} // namespace Kind

enum ContactMode : std::int32_t { NormallyOpen = 0, NormallyClosed = 1, RisingEdge = 2, FallingEdge = 3 };

enum class ModeSet { None, OpenClosed, All };

// "normally open", "normally closed", "rising edge", "falling edge"; empty for
// a mode outside 0..3.
std::string_view contactModeName(std::int32_t mode, Language lang);

struct ContactKindInfo
{
    std::int32_t code;
    std::string_view name; // label prefix
    int maxNumber; // 0 for kinds without a number
    Bilingual caption; // contact popup caption
    ModeSet modes;
};

struct CoilKindInfo
{
    std::int32_t code;
    std::string_view name;
    int maxNumber;
    Bilingual caption; // coil popup caption
};

// Contact kinds in code order (codes 9 and 17 are coil-only and absent).
std::span<const ContactKindInfo> contactKinds();
// Coil kinds in code order.
std::span<const CoilKindInfo> coilKinds();

// nullptr for a code that is not a contact (or coil) kind: out-of-range codes
// from a foreign file are treated as empty cells by every caller.
const ContactKindInfo *contactKind(std::int32_t code);
const CoilKindInfo *coilKind(std::int32_t code);

// True when the (kind, number) pair names a real operand: known kind, number in range.
bool validContactOperand(std::int32_t kind, std::int32_t number);
bool validCoilOperand(std::int32_t kind, std::int32_t number);

// "PowerONRst" ... "ErrRTC" for Sys 1..7.
std::string_view systemFlagName(int number);

// Operand labels as drawn in the grid: DIn5, PowerONRst, SmAIn3, Scr7. Empty
// for empty, Link and Inverter cells and for anything out of range.
std::string contactLabel(std::int32_t kind, std::int32_t number);
std::string coilLabel(std::int32_t kind, std::int32_t number);

// Coil-type captions for a coil kind: DQ/Aux (6), Scr (6), Tmr (3), Cnt (3);
// empty for kinds without a choosable type.
std::span<const Bilingual> coilTypeCaptions(std::int32_t coilKind);
// A coil's type as a text about the coil names it (the cross reference):
// its menu caption, except the plain level coil, whose English menu caption
// "Coil Type" reads as a heading: "Coil". Empty for no such type.
std::string_view coilTypeName(std::int32_t coilKind, int type, Language lang);

// Version 514 (V2.2) knows none of these contact kinds.
bool kindIsVer23Only(std::int32_t contactKind);

} // namespace px3
