#include "ParameterRules.h"

#include <limits>

namespace px3 {

namespace {

// The mask proper: the part before the first ';' without a leading '!'.
std::string_view maskBody(std::string_view mask, bool *rightAligned = nullptr)
{
    mask = mask.substr(0, mask.find(';'));
    const bool bang = !mask.empty() && mask.front() == '!';
    if (rightAligned)
        *rightAligned = bang;
    return bang ? mask.substr(1) : mask;
}

bool isDigitPosition(char c)
{
    return c == '9' || c == '0' || c == '#';
}

} // namespace

std::string EditMessage::text(Language lang) const
{
    std::string s = messageText(number, lang);
    if (tail >= 0)
        s += value + messageText(tail, lang);
    return s;
}

std::int32_t maskedEntryValue(std::string_view mask, std::string_view editText)
{
    bool rightAligned = false;
    maskBody(mask, &rightAligned);

    std::string entry; // digits and blanks in order
    for (const char c : editText)
        if ((c >= '0' && c <= '9') || c == ' ')
            entry += c;
    if (rightAligned) {
        // Untyped positions at the end become leading ones.
        while (!entry.empty() && entry.back() == ' ')
            entry.pop_back();
    }

    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (const char c : entry) {
        value = value * 10 + (c == ' ' ? 0 : c - '0');
        if (value > Max)
            return static_cast<std::int32_t>(Max);
    }
    return static_cast<std::int32_t>(value);
}

int maskDigitCount(std::string_view mask)
{
    int n = 0;
    for (const char c : maskBody(mask))
        n += isDigitPosition(c) ? 1 : 0;
    return n;
}

std::string maskedEditText(std::string_view mask, std::int64_t digits)
{
    const std::string_view body = maskBody(mask);
    // Wide enough that the magnitude of any stored int32 (and its digit form) fits.
    std::string number = std::to_string(digits < 0 ? -digits : digits);
    const std::size_t positions = static_cast<std::size_t>(maskDigitCount(mask));
    if (number.size() < positions)
        number.insert(0, positions - number.size(), '0');

    // Fill the mask from the right; digits that do not fit go in front.
    std::string out;
    std::size_t next = number.size();
    for (std::size_t i = body.size(); i-- > 0;) {
        if (isDigitPosition(body[i])) {
            if (next > 0)
                out.insert(out.begin(), number[--next]);
        } else if (body[i] != '\\') {
            out.insert(out.begin(), body[i]);
        }
    }
    out.insert(0, number.substr(0, next));
    if (digits < 0)
        out.insert(out.begin(), '-');
    return out;
}

std::string_view yesNoText(bool yes, Language lang)
{
    static constexpr Bilingual Yes{"Yes", "Var"};
    static constexpr Bilingual No{"No", "Yok"};
    return yes ? Yes(lang) : No(lang);
}

} // namespace px3
