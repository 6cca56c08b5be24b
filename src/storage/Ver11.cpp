/*
 * Converts a Ver 1.1 work file into the current work, and checks what a current work uses that the
 * older format cannot store. importVer11 verifies and unscrambles the file with the same magic,
 * checksum and key stream as current work files. It then copies each fixed-offset area of the V11
 * layout into the work's tables and derives the menu designer lines and passwords from the old SET
 * menu data it has just copied. CheckVer2_3 scans the contacts, menu lines and run-time
 * sub-screens and joins what it finds into one message text.
 */
#include "Ver11.h"

#include "WorkFile.h"
#include "model/Messages.h"

#include <algorithm>
#include <vector>

namespace px3 {

namespace {

// Offsets within the Ver 1.1 data area (file offset 20 on).
namespace V11 {
// DataSize is the file size less the 20-byte header. The other constants are byte offsets into
// that area, record sizes or record counts.
constexpr std::size_t DataSize = 25740;
constexpr std::size_t Lines = 120;
constexpr std::size_t Language = 8, CommPort = 12, DiagramMode = 16;
constexpr std::size_t Contacts = 20, Links = 7220, Coils = 9620, Comments = 11060;
constexpr std::size_t Timers = 15740, TimerSize = 88, TimerCount = 16;
constexpr std::size_t Counters = 17148, CounterSize = 80, CounterCount = 16;
constexpr std::size_t Inputs = 18428, Outputs = 19292, Auxiliaries = 19868, NoteSize = 72;
constexpr std::size_t InputCount = 12, OutputCount = 8, AuxiliaryCount = 32;
constexpr std::size_t SetEntries = 22172, SetNotes = 24988, SetRecordSize = 88;
constexpr std::size_t CodeFlag = 25692, Password1 = 25693, Password2 = 25698, LineA = 25703, LineB = 25720;
} // namespace V11

// Copies a Ver 1.1 note record (LC flag, ladder comment, comment) into a
// current table record that carries the same three fields.
template<typename Record>
void copyNotes(const Byte *src, Record &dst, std::size_t lcFlagAt, std::size_t lcAt, std::size_t commentAt)
{
    dst.setLadderCommentShown(readI32(src + lcFlagAt));
    dst.setLadderComment(readText(src + lcAt, 20));
    dst.setComment(readText(src + commentAt, 45));
}

// "7" → "0007": Ver 1.1 passwords may be shorter than four characters.
std::string padPassword(std::string p)
{
    // An empty password becomes "0000"; passwords of four or more characters are kept as they are.
    if (p.size() < 4)
        p.insert(0, 4 - p.size(), '0');
    return p;
}

// The menu designer parameter that a Ver 1.1 SET menu parameter code stood for.
std::pair<std::int32_t, std::int32_t> menuParameterOf(std::int32_t code)
{
    // Even codes 0..30 map to type 0 (Tmr; tA) of timer code/2 + 1, and odd codes 1..31 map to
    // type 1 (Tmr; tB) of timer (code + 1)/2. So 0 gives timer 1, 5 gives timer 3 and 31 gives
    // timer 16. Codes 32..47 give counter presets 1..16, and any other code falls back to type 0,
    // number 1.
    if (code >= 0 && code <= 30 && code % 2 == 0)
        return {0, code / 2 + 1}; // Tmr; tA
    if (code >= 1 && code <= 31 && code % 2 == 1)
        return {1, (code + 1) / 2}; // Tmr; tB
    if (code >= 32 && code <= 47)
        return {2, code - 31}; // Cnt; Preset
    return {0, 1};
}

} // namespace

bool importVer11(std::span<const Byte> file, Work &work)
{
    // The file is accepted only when its size, magic and checksum all match; the checksum is
    // stored at offset 16 and covers the bytes from 20 on. Nothing is written to work until these
    // checks and the version check below pass.
    if (file.size() != Ver11FileSize || static_cast<std::uint32_t>(readI32(file.data())) != WorkFileMagic
        || readI32(file.data() + 16) != workFileChecksum(file))
        return false;
    // The data area is unscrambled in a copy, with the key stream seeded from the ten bytes at
    // offset 4.
    std::vector<Byte> d(file.begin() + WorkFileHeaderSize, file.end());
    KeyStream(file.subspan(4, 10)).apply(d);
    // The first two words of the unscrambled data must read 11 and 1.
    if (readI32(d.data()) != 11 || readI32(d.data() + 4) != 1)
        return false;

    const Byte *p = d.data();
    work.LanguageFlag = readI32(p + V11::Language);
    work.CommPort = readI32(p + V11::CommPort);
    work.DiagramMode = readI32(p + V11::DiagramMode);

    auto &ladder = work.ladder;
    for (int c = 1; c <= ContactColumns; ++c) {
        for (int n = 1; n <= static_cast<int>(V11::Lines); ++n) {
            const std::size_t i = static_cast<std::size_t>((c - 1) * V11::Lines + (n - 1));
            const Byte *cell = p + V11::Contacts + i * 12;
            ladder.contact(c, n) = {readI32(cell), readI32(cell + 4), readI32(cell + 8)};
            ladder.link(c, n) = readI32(p + V11::Links + i * 4);
        }
    }
    for (int n = 1; n <= static_cast<int>(V11::Lines); ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const Byte *coil = p + V11::Coils + i * 12;
        // Coils take 12 bytes per line and line comments 39; line n sits at index n - 1.
        ladder.coil(n) = {readI32(coil), readI32(coil + 4), readI32(coil + 8)};
        // The comment's raw bytes come over whole, bytes behind the length included.
        std::copy_n(p + V11::Comments + i * 39, 39, ladder.comment(n).raw.begin());
    }

    for (std::size_t i = 0; i < V11::TimerCount; ++i) {
        const Byte *src = p + V11::Timers + i * V11::TimerSize;
        auto &t = work.timers[i];
        t.setFunction(readI32(src));
        t.setUnit(readI32(src + 4));
        t.setTA(readI32(src + 8));
        t.setTB(readI32(src + 12));
        // Timer notes follow the four timer settings: the flag is at 16, the ladder comment at 20
        // and the comment at 41 within the 88-byte record.
        copyNotes(src, t, 16, 20, 41);
    }
    for (std::size_t i = 0; i < V11::CounterCount; ++i) {
        const Byte *src = p + V11::Counters + i * V11::CounterSize;
        auto &c = work.counters[i];
        c.setType(readI32(src));
        c.setPreset(readI32(src + 4));
        copyNotes(src, c, 8, 12, 33);
    }
    for (std::size_t i = 0; i < V11::InputCount; ++i)
        copyNotes(p + V11::Inputs + i * V11::NoteSize, work.discreteInputs[i], 0, 4, 25);
    for (std::size_t i = 0; i < V11::OutputCount; ++i)
        copyNotes(p + V11::Outputs + i * V11::NoteSize, work.discreteOutputs[i], 0, 4, 25);
    for (std::size_t i = 0; i < V11::AuxiliaryCount; ++i)
        copyNotes(p + V11::Auxiliaries + i * V11::NoteSize, work.auxiliaries[i], 0, 4, 25);

    // The SET menu blocks have the same layout in both versions.
    for (std::size_t i = 0; i < work.setMenuEntries.size(); ++i)
        std::copy_n(p + V11::SetEntries + i * V11::SetRecordSize, V11::SetRecordSize, work.setMenuEntries[i].raw.begin());
    for (std::size_t i = 0; i < work.setMenuNotes.size(); ++i)
        std::copy_n(p + V11::SetNotes + i * V11::SetRecordSize, V11::SetRecordSize, work.setMenuNotes[i].raw.begin());
    // The code flag is a single byte. The passwords and the two lines are copied raw, as their
    // full 5- and 17-byte fields.
    work.setMenuCodeFlag = p[V11::CodeFlag];
    std::copy_n(p + V11::Password1, 5, work.setMenuPassword1.raw.begin());
    std::copy_n(p + V11::Password2, 5, work.setMenuPassword2.raw.begin());
    std::copy_n(p + V11::LineA, 17, work.setMenuLineA.raw.begin());
    std::copy_n(p + V11::LineB, 17, work.setMenuLineB.raw.begin());

    // SET menu parameter entries become menu designer lines of levels 1 and 2,
    // in the order of the old entries.
    std::array<std::size_t, 2> nextLine{0, 0};
    for (const auto &entry : work.setMenuEntries) {
        // Offset 4 of an entry holds its parameter code and offset 0 its level; a negative code
        // marks an entry with no parameter.
        const std::int32_t code = entry.i32(4);
        if (code < 0)
            continue;
        // In 64 bits: a damaged file may hold any level.
        const std::int64_t level = std::max<std::int64_t>(std::int64_t{entry.i32(0)} + 1, 1);
        // Stored levels below 0 count as level 1, so a stored 0 gives level 1 and a stored 1 gives
        // level 2; anything that comes out above 2 is dropped.
        if (level > 2)
            continue;
        auto &slot = nextLine[static_cast<std::size_t>(level - 1)];
        // Each level takes at most MenuLineCount lines, and entries beyond that are dropped.
        if (slot >= static_cast<std::size_t>(MenuLineCount))
            continue;
        auto &line = work.menuLines[static_cast<std::size_t>(level - 1)][slot++];
        const auto [type, number] = menuParameterOf(code);
        line.setEndMark(0);
        line.setLine1(entry.text(8, 16));
        line.setParameterType(type);
        line.setParameterNo(number);
        // The line text is the 16 characters at offset 8 and the comment the 45 at offset 42.
        line.setComment(entry.text(42, 45));
    }

    const std::string lineA = work.setMenuLineA.value();
    auto &level1 = work.menuPasswords[0];
    level1.setLine1(lineA);
    level1.setPassword(padPassword(work.setMenuPassword1.value()));
    // Level 1's password is active only when the old code flag is 1, while level 2's is always set
    // active; both levels show line A.
    if (work.setMenuCodeFlag == 1)
        level1.setPasswordActive(1);
    auto &level2 = work.menuPasswords[1];
    level2.setLine1(lineA);
    level2.setPassword(padPassword(work.setMenuPassword2.value()));
    level2.setPasswordActive(1);
    return true;
}

std::string CheckVer2_3(const Work &work, Language lang)
{
    // Contacts first, in a fixed order.
    bool pswd = false, cfg = false, rtcwa = false, rtcya = false, errRtc = false;
    // Any contact of kind Pswd, CfgFlg, RTCWA or RTCYA counts, as does a Sys contact numbered 7
    // (listed as ErrRTC), wherever it sits in the diagram.
    for (const auto &c : work.ladder.contacts) {
        pswd |= c.kind == Kind::Pswd;
        cfg |= c.kind == Kind::CfgFlg;
        rtcwa |= c.kind == Kind::RTCWA;
        rtcya |= c.kind == Kind::RTCYA;
        errRtc |= c.kind == Kind::Sys && c.number == 7;
    }
    // Joins the names with ", " and gives an empty text for an empty list.
    auto join = [](std::vector<std::string_view> items) {
        std::string s;
        for (auto item : items) {
            if (!s.empty())
                s += ", ";
            s += item;
        }
        return s;
    };
    std::vector<std::string_view> contacts;
    if (pswd)
        contacts.push_back("Pswd");
    if (cfg)
        contacts.push_back("CfgFlg");
    if (rtcwa)
        contacts.push_back("RTCWA");
    if (rtcya)
        contacts.push_back("RTCYA");
    if (errRtc)
        contacts.push_back("ErrRTC");
    std::string text = join(contacts);

    // Adds a non-empty group, preceded by message 257 when something is already listed and
    // followed by its own suffix message; the contact names get no suffix. With Pswd and one menu
    // type, the result is "Pswd", then message 257, then the type's name, then message 256.
    auto appendGroup = [&](const std::string &group, int suffixMessage) {
        if (group.empty())
            return;
        if (!text.empty())
            text += messageText(257, lang);
        text += group + messageText(suffixMessage, lang);
    };

    // Menu designer lines, whether or not they come before the end mark:
    // types 8..11 (CfgFlg, PTC Offset, AnIn Offset, Special Password).
    std::array<bool, MenuParameterTypeCount> menuUsed{};
    for (const auto &level : work.menuLines)
        for (const auto &line : level)
            if (line.ParameterType() >= 8 && line.ParameterType() <= 11)
                menuUsed[static_cast<std::size_t>(line.ParameterType())] = true;
    std::vector<std::string_view> menu;
    // Names come out once each, in type order 8..11, whichever lines they sit on.
    for (int t = 8; t <= 11; ++t)
        if (menuUsed[static_cast<std::size_t>(t)])
            menu.push_back(menuParameterTypes()[static_cast<std::size_t>(t)](lang));
    appendGroup(join(menu), 256);

    // Run-time sub-screens, active or not: types 19 (time) and 20 (date).
    std::array<bool, ScreenParameterTypeCount> screenUsed{};
    for (const auto &screen : work.runTimeScreens)
        for (const auto &sub : screen)
            if (sub.ParameterType() == 19 || sub.ParameterType() == 20)
                screenUsed[static_cast<std::size_t>(sub.ParameterType())] = true;
    std::vector<std::string_view> screens;
    for (int t = 19; t <= 20; ++t)
        if (screenUsed[static_cast<std::size_t>(t)])
            screens.push_back(screenParameterTypes()[static_cast<std::size_t>(t)](lang));
    // The screen names follow with message 258, so an empty result means that none of the three
    // groups found anything.
    appendGroup(join(screens), 258);
    return text;
}

} // namespace px3
