/*
 * Applies the editors' rules for the plain bit operand tables: each enter or toggle function
 * checks a typed or clicked value, writes it into the record only when it passes, and returns an
 * EditResult that is done, ignored or refused with a message number. Password text always goes
 * through normalizedPassword first, and the box text, the bad-character count and the stored value
 * are all derived from that one normalized form, so what is shown, counted and stored agree.
 */
#include "IoRules.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace px3 {

std::string filterTimeText(int hundredths)
{
    // Digits placed from the right into "0.00"; bytes only reach 255.
    std::string digits = std::to_string(std::clamp(hundredths, 0, 999));
    // The clamp keeps the text at most three digits, so the insert count never goes negative: 5
    // gives "005" and then "0.05", 250 gives "2.50".
    digits.insert(0, 3 - digits.size(), '0');
    return digits.substr(0, 1) + '.' + digits.substr(1);
}

EditResult enterFilterTime(FilteredInputRecord &r, FilterField f, std::string_view editText)
{
    const std::int32_t n = maskedEntryValue(FilterTimeMask, editText);
    // A negative result from the mask reader is refused here along with anything above 250, and
    // the record is left unchanged.
    if (n < 0 || n > MaxFilterTime)
        return EditResult::refused(68);
    if (f == FilterField::FtON)
        r.setFtON(Byte(n));
    else
        r.setFtOFF(Byte(n));
    return EditResult::done();
}

EditResult toggleFilteredInputLc(FilteredInputRecord &r)
{
    // An empty comment makes the click a no-op without a message, rather than a refusal.
    if (r.LadderComment().empty())
        return EditResult::ignored();
    r.setLadderCommentShown(ladderCommentShown(r) ? 0 : 1);
    return EditResult::done();
}

EditResult toggleFlagSetting(FlagNoteRecord &r)
{
    r.setValue(toggled(r.Value()));
    return EditResult::done();
}

std::string_view flagValueText(std::int32_t value)
{
    return value != 0 ? "ON" : "OFF";
}

std::string normalizedPassword(std::string_view typed)
{
    std::string s(typed);
    for (char &c : s)
        c = c == ' ' ? '0' : char(std::toupper(static_cast<unsigned char>(c)));
    // Longer texts are kept whole here; passwordBoxText and enterPassword deal with the excess.
    if (s.size() < PasswordCapacity)
        s.insert(0, PasswordCapacity - s.size(), '0');
    return s;
}

std::string passwordBoxText(std::string_view typed)
{
    std::string s = normalizedPassword(typed);
    if (s.size() > PasswordCapacity)
        s.erase(0, s.size() - PasswordCapacity);
    return s;
}

namespace {

bool isPasswordCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

int passwordBadCharacters(std::string_view typed)
{
    int bad = 0;
    for (const char c : normalizedPassword(typed))
        bad += isPasswordCharacter(c) ? 0 : 1;
    return bad;
}

EditResult enterPassword(PasswordFlagRecord &r, std::string_view typed)
{
    const std::string password = normalizedPassword(typed);
    const int bad = passwordBadCharacters(typed);
    // max(bad, 1) makes an all-hexadecimal text of five or more characters, which has no bad
    // character, still report message 108 once.
    if (password.size() > PasswordCapacity || bad > 0)
        return EditResult::refused(EditMessage{108, MsgError, {}, -1, std::max(bad, 1)});
    r.setPassword(password);
    return EditResult::done();
}

bool passwordNonDefault(const PasswordFlagRecord &r)
{
    // An empty password has no character other than '0' either, so it counts as default.
    return r.Password().find_first_not_of('0') != std::string::npos;
}

int daylightSavingMessage(int index)
{
    return index == 0 ? 240 : index == 1 ? 241 : -1;
}

int timeZoneMessage(int index)
{
    static constexpr std::array<int, TimeZoneCount> Messages = {237, 238, 239, 245, 246};
    return index >= 0 && index < TimeZoneCount ? Messages[std::size_t(index)] : -1;
}

} // namespace px3
