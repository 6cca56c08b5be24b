/*
 * Holds the constant tables of the operand kinds a contact or a coil can name, and answers lookups
 * against them. Every lookup scans a table for a kind code, and the validity checks build on those
 * lookups. Labels are made from a kind's name prefix and number, with named exceptions for system
 * flags and state machine inputs. Coil type captions are chosen per coil kind from fixed bilingual
 * lists.
 */
#include "Operands.h"

#include <array>

namespace px3 {

namespace {

// Each row holds the code, label prefix, highest number (0 when the kind takes no number), popup
// caption and allowed contact modes. There are 21 rows covering codes 0..22 without 9 and 17.
constexpr std::array<ContactKindInfo, 21> ContactKinds = {{
    {Kind::Empty, "", 0, {"", ""}, ModeSet::None},
    {Kind::Link, "Link", 0, {"Link", "Bağlantı"}, ModeSet::None},
    {Kind::DIn, "DIn", 28, {"DIn - Discrete Input", "DIn - Sayısal Giriş"}, ModeSet::All},
    {Kind::DQ, "DQ", 20, {"DQ  - Discrete Output", "DQ  - Sayısal Çıkış"}, ModeSet::All},
    {Kind::Aux, "Aux", 48, {"Aux - Auxiliary Coil", "Aux - Yardımcı Röle"}, ModeSet::All},
    {Kind::Tmr, "Tmr", 32, {"Tmr - Timer", "Tmr - Zaman Rölesi"}, ModeSet::All},
    {Kind::Cnt, "Cnt", 32, {"Cnt - Counter", "Cnt - Sayıcı"}, ModeSet::All},
    {Kind::Inverter, "", 0, {"Inverter", "Değil - İnvertör"}, ModeSet::None},
    {Kind::DInFlt, "DInFlt", 28, {"DInFlt - Filtered Discrete Input", "DInFlt - Filtreli Sayısal Giriş"}, ModeSet::All},
    {Kind::SmAQ, "SmAQ", 16, {"SmAQ - State Machine A", "SmAQ - Durum Makinesi A"}, ModeSet::All},
    {Kind::SmBQ, "SmBQ", 16, {"SmBQ - State Machine B", "SmBQ - Durum Makinesi B"}, ModeSet::All},
    {Kind::Key, "Key", 3, {"Key - Front Panel F Key", "Key - Ön Panel F Tuşu"}, ModeSet::All},
    {Kind::KeyFlt, "KeyFlt", 3, {"KeyFlt - Filtered Front Panel F Key", "KeyFlt - Filtreli Ön Panel F Tuşu"}, ModeSet::All},
    {Kind::CntCmp, "CntCmp", 32, {"CntCmp - Counter Comparator", "CntCmp - Sayıcı Karşılaştırıcısı"}, ModeSet::All},
    {Kind::FstCnt, "FstCnt", 2, {"FstCnt - Fast Counter", "FstCnt - Hızlı Sayıcı"}, ModeSet::All},
    {Kind::Sys, "Sys", 7, {"Sys - System Flags", "Sys - Sistem Kontakları"}, ModeSet::All},
    {Kind::AnCmp, "AnCmp", 16, {"AnCmp - Analog Comparator", "AnCmp - Analog Karşılaştırıcı"}, ModeSet::All},
    {Kind::Pswd, "Pswd", 4, {"Pswd - Special Password Flags", "Pswd - Özel Şifre Kontakları"}, ModeSet::OpenClosed},
    {Kind::CfgFlg, "CfgFlg", 4, {"CfgFlg - Configuration Flags", "CfgFlg - Konfigürasyon Kontakları"}, ModeSet::OpenClosed},
    {Kind::RTCWA, "RTCWA", 8, {"RTCWA - Weekly Alarms", "RTCWA - Haftalık Alarmlar"}, ModeSet::OpenClosed},
    {Kind::RTCYA, "RTCYA", 8, {"RTCYA - Yearly Alarms", "RTCYA - Yıllık Alarmlar"}, ModeSet::OpenClosed},
}};

// Nine coil kinds. Scr and TmrTick exist only here, while SmAIn and SmBIn reuse the codes of SmAQ
// and SmBQ.
constexpr std::array<CoilKindInfo, 9> CoilKinds = {{
    {Kind::Empty, "", 0, {"", ""}},
    {Kind::DQ, "DQ", 20, {"DQ  - Discrete Output", "DQ  - Sayısal Çıkış"}},
    {Kind::Aux, "Aux", 48, {"Aux - Auxiliary Relay", "Aux - Yardımcı Röle"}},
    {Kind::Tmr, "Tmr", 32, {"Tmr - Timer", "Tmr - Zaman Rölesi"}},
    {Kind::Cnt, "Cnt", 32, {"Cnt - Counter", "Cnt - Sayıcı"}},
    {Kind::Scr, "Scr", 32, {"Scr - Run Time Screen", "Scr - Güncel Ekran"}},
    {Kind::SmAIn, "SmAIn", 20, {"SmAIn - State Machine A", "SmAIn - Durum Makinesi A"}},
    {Kind::SmBIn, "SmBIn", 20, {"SmBIn - State Machine B", "SmBIn - Durum Makinesi B"}},
    {Kind::TmrTick, "TmrTick", 2, {"TmrTick - Timer Tick", "TmrTick - Zaman Rölesi Tiki"}},
}};

// Names for Sys 1..7 in order; systemFlagName reads index number-1.
constexpr std::array<std::string_view, 7> SystemFlagNames = {
    "PowerONRst", "ErrRetention", "ErrPTC1", "ErrPTC2", "ErrCommAny", "ErrCommG1", "ErrRTC"};

// Indexed by coil type 0..5 for DQ and Aux. Index 0 is the level coil, which coilTypeName shows in
// English as "Coil".
constexpr std::array<Bilingual, 6> DqAuxTypes = {{
    {"Coil Type", "Bobin, seviye"},
    {"Toggle, pulse", "Evirme, tetik"},
    {"SET, latch", "SET, seviye"},
    {"RESET, latch", "RESET, seviye"},
    {"SET, pulse", "SET, tetik"},
    {"RESET, pulse", "RESET, tetik"},
}};

// Same layout as DqAuxTypes except index 1.
constexpr std::array<Bilingual, 6> ScrTypes = {{
    {"Coil Type", "Bobin, seviye"},
    {"Timed - with Ris.Edge", "Süre Ayarlı-Yük.Ken.ile"},
    {"SET, latch", "SET, seviye"},
    {"RESET, latch", "RESET, seviye"},
    {"SET, pulse", "SET, tetik"},
    {"RESET, pulse", "RESET, tetik"},
}};

// A timer's three coil types are its inputs, in this order.
constexpr std::array<Bilingual, 3> TmrInputs = {{
    {"START", "Başlat - START"},
    {"RESET", "Sıfırla - RESET"},
    {"GATE", "Dondur - GATE"},
}};

constexpr std::array<Bilingual, 3> CntInputs = {{
    {"Count IN", "Sayma Girişi"},
    {"Reset IN", "RESET Girişi"},
    {"Direction IN", "Yön Girişi"},
}};

// State machine input names: 1 Rst, 2 Jmp, 3 Int, 4 En, 5..20 In1..In16.
std::string machineInputName(char machine, int number)
{
    // For example, machine 'A' with number 2 gives "SmAJmp", and number 7 gives "SmAIn3".
    static constexpr std::array<std::string_view, 4> Special = {"Rst", "Jmp", "Int", "En"};
    std::string s = "Sm";
    s += machine;
    if (number <= 4)
        s += Special[number - 1];
    else
        s += "In" + std::to_string(number - 4);
    return s;
}

} // namespace

std::span<const ContactKindInfo> contactKinds() { return ContactKinds; }
std::span<const CoilKindInfo> coilKinds() { return CoilKinds; }

// Linear scan by code; a code absent from the table, such as 9 or 17, gives nullptr.
const ContactKindInfo *contactKind(std::int32_t code)
{
    for (const auto &k : ContactKinds)
        if (k.code == code)
            return &k;
    return nullptr;
}

const CoilKindInfo *coilKind(std::int32_t code)
{
    for (const auto &k : CoilKinds)
        if (k.code == code)
            return &k;
    return nullptr;
}

// Empty is excluded explicitly even though it is in the table.
bool validContactOperand(std::int32_t kind, std::int32_t number)
{
    const auto *k = contactKind(kind);
    if (!k || kind == Kind::Empty)
        return false;
    // Link and Inverter have maximum 0, so they are valid only with number 0. Every other kind
    // needs a number from 1 to its maximum, for example DIn 1..28.
    if (k->maxNumber == 0)
        return number == 0;
    return number >= 1 && number <= k->maxNumber;
}

bool validCoilOperand(std::int32_t kind, std::int32_t number)
{
    // Unlike contacts, every coil kind needs a number of at least 1.
    const auto *k = coilKind(kind);
    return k && kind != Kind::Empty && number >= 1 && number <= k->maxNumber;
}

// Numbers outside 1..7 give an empty view instead of indexing past the table.
std::string_view systemFlagName(int number)
{
    if (number < 1 || number > 7)
        return {};
    return SystemFlagNames[number - 1];
}

std::string contactLabel(std::int32_t kind, std::int32_t number)
{
    if (!validContactOperand(kind, number))
        return {};
    const auto *k = contactKind(kind);
    // Link and Inverter are valid with number 0 but still get no label.
    if (k->maxNumber == 0)
        return {};
    // Sys 2 is labelled "ErrRetention" instead of a prefix and number.
    if (kind == Kind::Sys)
        return std::string(systemFlagName(number));
    // Other kinds join prefix and number: DIn with 5 gives "DIn5".
    return std::string(k->name) + std::to_string(number);
}

std::string coilLabel(std::int32_t kind, std::int32_t number)
{
    if (!validCoilOperand(kind, number))
        return {};
    // State machine input coils get the names built by machineInputName instead of "SmAIn" plus
    // the number.
    if (kind == Kind::SmAIn)
        return machineInputName('A', number);
    if (kind == Kind::SmBIn)
        return machineInputName('B', number);
    return std::string(coilKind(kind)->name) + std::to_string(number);
}

std::string_view contactModeName(std::int32_t mode, Language lang)
{
    static constexpr std::array<Bilingual, 4> Modes = {{{"normally open", "normalde açık"},
                                                        {"normally closed", "normalde kapalı"},
                                                        {"rising edge", "yükselen kenar"},
                                                        {"falling edge", "düşen kenar"}}};
    // Modes outside 0..3 give an empty view.
    return mode >= 0 && mode < 4 ? Modes[std::size_t(mode)](lang) : std::string_view();
}

// The returned span views a static table. Kinds other than DQ, Aux, Scr, Tmr and Cnt get an empty
// span, and coilTypeName then rejects every type for them.
std::span<const Bilingual> coilTypeCaptions(std::int32_t coilKindCode)
{
    switch (coilKindCode) {
    case Kind::DQ:
    case Kind::Aux:
        return DqAuxTypes;
    case Kind::Scr:
        return ScrTypes;
    case Kind::Tmr:
        return TmrInputs;
    case Kind::Cnt:
        return CntInputs;
    default:
        return {};
    }
}

std::string_view coilTypeName(std::int32_t coilKindCode, int type, Language lang)
{
    const auto captions = coilTypeCaptions(coilKindCode);
    if (type < 0 || type >= static_cast<int>(captions.size()))
        return {};
    // Type 0 of DQ, Aux and Scr is the level coil; a timer's and a counter's
    // types are their inputs.
    if (type == 0 && lang == Language::English && coilKindCode != Kind::Tmr && coilKindCode != Kind::Cnt)
        return "Coil";
    // For example, a Turkish DQ of type 0 gets "Bobin, seviye", and a Tmr of type 1 gets "RESET"
    // in English.
    return captions[static_cast<std::size_t>(type)](lang);
}

// True for exactly the four kinds with codes 19..22.
bool kindIsVer23Only(std::int32_t k)
{
    return k == Kind::Pswd || k == Kind::CfgFlg || k == Kind::RTCWA || k == Kind::RTCYA;
}

} // namespace px3
