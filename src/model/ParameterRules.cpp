/*
 * Parses numeric edit masks into parts of digit positions (MaskShape) and turns key sequences into
 * text on them. apply folds one key into a Typed state, and layout writes that state into the
 * mask's positions. MaskedEntry keeps only its accepted keys and a fresh flag, and replays the
 * keys from an empty Typed on every call. maskedEditText builds a box's opening text through the
 * same layout, and maskedEntryValue reads any such text back as an integer. Preset limits and
 * composed messages complete the rules the editors share.
 */
#include "ParameterRules.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace px3 {

namespace {

// The mask proper: the part before the first ';' without a leading '!'.
std::string_view maskBody(std::string_view mask)
{
    // When find returns npos the whole mask is kept, so a mask without ';' is its own body.
    mask = mask.substr(0, mask.find(';'));
    return !mask.empty() && mask.front() == '!' ? mask.substr(1) : mask;
}

bool isDigitPosition(char c)
{
    return c == '9' || c == '0' || c == '#';
}

bool isSeparatorKey(char c)
{
    return c == '.' || c == ',' || c == ':';
}

// The digit positions of a mask in parts split by its separators.
struct MaskShape
{
    std::string_view body;
    std::vector<std::size_t> sizes; // digit positions of each part
    std::vector<char> separators;   // the separator after each part but the last
    std::size_t total = 0;
    bool signedLead = false; // the first position takes a '-'

    explicit MaskShape(std::string_view mask) : body(maskBody(mask))
    {
        signedLead = !body.empty() && body.front() == '#';
        sizes.push_back(0);
        // Any literal after a digit position starts a new part, so "99:99" gives sizes {2, 2},
        // separators {':'} and total 4; a literal before any digit, or right after another
        // literal, starts none.
        for (std::size_t i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (isDigitPosition(c)) {
                ++sizes.back();
                ++total;
            } else if (c == '\\') {
                ++i; // an escaped literal
            } else if (sizes.back() > 0) {
                separators.push_back(c);
                sizes.push_back(0);
            }
        }
        if (sizes.size() > 1 && sizes.back() == 0) { // a trailing literal ends no part
            sizes.pop_back();
            separators.pop_back();
        }
    }

    // The most digits an entry holds before a separator is typed.
    std::size_t capacity(bool negative) const { return negative && signedLead ? total - 1 : total; }
};

// What a sequence of keys has entered: the digits of each part reached so far.
struct Typed
{
    std::vector<std::string> parts{std::string()};
    bool negative = false;
};

// Returns whether the key is taken, and a refused key leaves typed unchanged. Digits of part 0 are
// bounded by the whole capacity, not by sizes[0], which is how "130" fills "99:99" across the
// colon; later parts are bounded by their own size.
bool apply(const MaskShape &shape, Typed &typed, char key)
{
    std::string &part = typed.parts.back();
    const std::size_t index = typed.parts.size() - 1;
    if (key >= '0' && key <= '9') {
        if (index == 0) {
            if (part.empty() && key == '0')
                return true; // a leading zero takes no position
            // After a '-' on a '#' mask the sign holds one position, so "#999" then takes three
            // digits instead of four.
            if (part.size() >= shape.capacity(typed.negative))
                return false;
        } else if (part.size() >= shape.sizes[index]) {
            return false;
        }
        part += key;
        return true;
    }
    if (isSeparatorKey(key)) {
        // A separator is refused after the last part, and also once part 0 has spilled past its
        // own size ("130" then ':' in "99:99"), because those digits already fill the later
        // positions.
        if (index + 1 >= shape.sizes.size() || (index == 0 && part.size() > shape.sizes[0]))
            return false;
        typed.parts.emplace_back();
        return true;
    }
    if (key == '-' || key == '+') {
        // '-' needs a free position for the sign, so it is refused once part 0 holds total digits;
        // '+' only clears the sign.
        if (!shape.signedLead || (key == '-' && typed.parts[0].size() >= shape.total))
            return false;
        typed.negative = key == '-';
        return true;
    }
    return false;
}

// The text of an entry: each part's digits in its positions, zeros in the
// rest, the separators in between.
std::string layout(const MaskShape &shape, const Typed &typed)
{
    std::string digits; // every digit position in order
    bool signFree = false;
    // A single part is right-aligned over every position and keeps only its last total digits:
    // "130" in "99:99" gives digits "0130".
    if (typed.parts.size() == 1) {
        const std::string &d = typed.parts[0];
        digits = std::string(shape.total - std::min(d.size(), shape.total), '0')
                 + d.substr(d.size() - std::min(d.size(), shape.total));
        signFree = d.size() < shape.total;
    } else {
        for (std::size_t i = 0; i < shape.sizes.size(); ++i) {
            const std::string d = i < typed.parts.size() ? typed.parts[i].substr(0, shape.sizes[i]) : std::string();
            const std::string zeros(shape.sizes[i] - d.size(), '0');
            // Part 0 and parts after a colon are right-aligned, parts after any other separator
            // left-aligned: "5" and "2" in "99.99" give "05" and "20".
            const bool decimal = i > 0 && shape.separators[i - 1] != ':';
            digits += decimal ? d + zeros : zeros + d;
        }
        signFree = typed.parts[0].size() < shape.sizes[0];
    }
    // The '#' shows the sign only where no typed digit reaches it: "-25" in "#999" gives "-025"
    // and "12" gives " 012", while "1000" keeps its '1'.
    if (shape.signedLead && signFree && !digits.empty())
        digits[0] = typed.negative ? '-' : ' ';

    std::string out;
    std::size_t next = 0;
    // Walks the body again, taking digits in order for the positions and copying literals; next
    // stays within digits because both walks count the same positions.
    for (std::size_t i = 0; i < shape.body.size(); ++i) {
        const char c = shape.body[i];
        if (isDigitPosition(c))
            out += digits[next++];
        else if (c == '\\' && i + 1 < shape.body.size())
            out += shape.body[++i];
        else
            out += c;
    }
    return out;
}

// Zero yields an empty string, which layout pads to all zeros.
std::string decimalDigits(std::int64_t v)
{
    // Written from the magnitude's digits so that INT64_MIN has none to overflow.
    std::string s;
    for (std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); m > 0; m /= 10)
        s.insert(s.begin(), char('0' + m % 10));
    return s;
}

} // namespace

std::string EditMessage::text(Language lang) const
{
    // A negative number means value is the whole text; value and after are written only when a
    // closing entry is set.
    if (number < 0)
        return value;
    std::string s = messageText(number, lang);
    if (tail >= 0)
        s += value + messageText(tail, lang) + after;
    return s;
}

std::int32_t maskedEntryValue(std::string_view, std::string_view editText)
{
    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    bool negative = false;
    // The running value is capped at 2^31 at every step, which keeps value * 10 within int64 and
    // lets a negative reach INT32_MIN exactly: "01:30" reads 130 and "-025" reads -25.
    for (const char c : editText) {
        if (c == '-')
            negative = true;
        else if ((c >= '0' && c <= '9') || c == ' ')
            value = std::min(value * 10 + (c == ' ' ? 0 : c - '0'), Max + 1);
    }
    if (negative)
        return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min(value, Max));
}

int maskDigitCount(std::string_view mask)
{
    return static_cast<int>(MaskShape(mask).total);
}

std::string maskedEditText(std::string_view mask, std::int64_t digits)
{
    const MaskShape shape(mask);
    Typed typed;
    typed.negative = digits < 0;
    std::string number = decimalDigits(digits);
    // The value fits when its digits fit the capacity, counting the sign where the mask has one:
    // "!#999" writes -999 as "-999" but not -1000.
    if (number.size() <= shape.capacity(typed.negative) && (shape.signedLead || !typed.negative)) {
        typed.parts[0] = number;
        return layout(shape, typed);
    }
    // A value wider than the mask, or negative where the mask has no sign (a
    // foreign file): the digits that do not fit go in front, and a sign
    // before them.
    const std::size_t extra = number.size() - std::min(number.size(), shape.total);
    // Example: 12345 in "99:99" gives extra 1, so "1" + "23:45"; -1000 in "#999" gives "-" +
    // "1000".
    typed.parts[0] = number.substr(extra);
    typed.negative = false;
    return (digits < 0 ? "-" : "") + number.substr(0, extra) + layout(shape, typed);
}

// ---- MaskedEntry

MaskedEntry::MaskedEntry(std::string_view mask, std::string_view opened) : m_mask(mask), m_opened(opened) {}

bool MaskedEntry::accepts(const std::string &keys, char key) const
{
    // Rebuilds the state by replaying every stored key; their results are not checked, since each
    // was accepted when stored.
    const MaskShape shape(m_mask);
    Typed typed;
    for (const char k : keys)
        apply(shape, typed, k);
    return apply(shape, typed, key);
}

bool MaskedEntry::type(char key)
{
    // A blank is passed over: nothing is recorded and the key counts as taken.
    if (key == ' ')
        return true;
    // The first key replaces the opened text instead of extending it; a refused key leaves the box
    // fresh.
    const std::string keys = m_fresh ? std::string() : m_keys;
    if (!accepts(keys, key))
        return false;
    // A leading '0' is recorded although apply ignores it, so a later backspace removes a key
    // without changing the text.
    m_keys = keys + key;
    m_fresh = false;
    return true;
}

bool MaskedEntry::backspace()
{
    // Backspace on a fresh box drops the opened text and shows zeros; it fails only on an entry
    // with no keys.
    if (!m_fresh && m_keys.empty())
        return false;
    if (!m_fresh)
        m_keys.pop_back();
    m_fresh = false;
    return true;
}

void MaskedEntry::clear()
{
    m_keys.clear();
    m_fresh = false;
}

std::string MaskedEntry::text() const
{
    if (m_fresh)
        return m_opened;
    const MaskShape shape(m_mask);
    Typed typed;
    for (const char k : m_keys)
        apply(shape, typed, k);
    return layout(shape, typed);
}

EditResult enterPresetValue(PresetValues &p, PresetField f, std::int32_t v, const PresetLimits &limits)
{
    switch (f) {
    case PresetField::Value:
        // Each field is checked against the other two, which keeps Min.SET at or below Max.SET and
        // the value between them.
        if (v < p.minSet || v > p.maxSet)
            return EditResult::refused(limits.valueOutside);
        p.value = v;
        return EditResult::done();
    case PresetField::MinSet:
        if (v < limits.lowest || v > p.maxSet)
            return EditResult::refused(limits.minOutside);
        p.minSet = v;
        if (p.value < v) {
            p.value = v;
            return EditResult::warned(limits.raised);
        }
        return EditResult::done();
    case PresetField::MaxSet:
        if (v < p.minSet || v > limits.highest)
            return EditResult::refused(limits.maxOutside);
        // Example: value 5 within 0..10 and a new Max.SET of 3 stores 3, lowers the value to 3 and
        // warns with limits.lowered.
        p.maxSet = v;
        if (p.value > v) {
            p.value = v;
            return EditResult::warned(limits.lowered);
        }
        return EditResult::done();
    }
    // Reached only for a field value outside the enum's three.
    return EditResult::ignored();
}

std::string_view yesNoText(bool yes, Language lang)
{
    static constexpr Bilingual Yes{"Yes", "Var"};
    static constexpr Bilingual No{"No", "Yok"};
    return yes ? Yes(lang) : No(lang);
}

} // namespace px3
