/*
 * Writes JSON values in a fixed layout and parses text strictly into ordered JSON. writeJson walks
 * the value recursively through writeValue, which puts each object member on its own line and
 * keeps arrays of plain values on one line, while scalarText renders every leaf and key. parseJson
 * runs nlohmann's parser with a callback that passes each event to a KeyTracker. A thrown
 * Duplicate or TooDeep, like nlohmann's own parse_error, becomes a JsonParseError that carries
 * either a line and column or a path. jsonInteger narrows a parsed number to int64.
 */
#include "Json.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace px3 {

namespace {

std::string scalarText(const Json &v)
{
    // Replacement rather than an exception for a text that is no UTF-8: the
    // writer never fails.
    return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends v to out, where indent is the column of the line the value starts on, and children go
// two spaces deeper. Example: {"a": [1, 2], "b": {}} gives "{", then "  \"a\": [1, 2],", then "
// \"b\": {}", then "}", each on its own line.
void writeValue(std::string &out, const Json &v, int indent)
{
    const auto newline = [&out](int spaces) {
        out += '\n';
        out.append(static_cast<std::size_t>(spaces), ' ');
    };
    if (v.is_array()) {
        // An array breaks onto lines as soon as any one element is an object or array, so [1, [2]]
        // puts 1 and [2] on lines of their own, while [1, 2] stays on one line.
        bool nested = false;
        for (const auto &e : v)
            nested = nested || e.is_structured();
        out += '[';
        bool first = true;
        for (const auto &e : v) {
            if (!first)
                out += nested ? "," : ", ";
            first = false;
            if (nested)
                newline(indent + 2);
            writeValue(out, e, indent + 2);
        }
        // An empty array is never nested, so it stays "[]".
        if (nested)
            newline(indent);
        out += ']';
    } else if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const auto &[key, value] : v.items()) {
            if (!first)
                out += ',';
            first = false;
            newline(indent + 2);
            out += scalarText(Json(key));
            out += ": ";
            writeValue(out, value, indent + 2);
        }
        // Only a non-empty object gets a closing line of its own, so an empty one prints as {}.
        if (!v.empty())
            newline(indent);
        out += '}';
    } else {
        out += scalarText(v);
    }
}

// Walks the parser's events to refuse duplicate keys (nlohmann keeps the last
// one silently) and to name where one was found.
class KeyTracker
{
public:
    // At most this many objects and arrays may be open at once; the container that would be the
    // 513th open one throws TooDeep.
    static constexpr std::size_t MaxDepth = 512;

    struct Duplicate
    {
        std::string path;
    };
    struct TooDeep
    {
    };

    // Called for every parser event. Returning true keeps every value, so the tracker only watches
    // and throws. Each open object or array has a Frame. A value or container inside an array
    // bumps that array's element count before anything else, so path() can name the index.
    bool event(nlohmann::detail::parse_event_t event, const Json &parsed)
    {
        using E = nlohmann::detail::parse_event_t;
        switch (event) {
        case E::object_start:
        case E::array_start:
            countElement();
            if (m_frames.size() >= MaxDepth)
                throw TooDeep{};
            m_frames.push_back({event == E::object_start, {}, {}, 0});
            break;
        case E::value:
            countElement();
            break;
        case E::key: {
            Frame &f = m_frames.back();
            f.key = parsed.get<std::string>();
            // Keys are remembered per object frame, so the same key in two sibling objects is
            // allowed. A repeat within one object throws with a path ending in that key.
            if (!f.keys.insert(f.key).second)
                throw Duplicate{path()};
            break;
        }
        case E::object_end:
        case E::array_end:
            m_frames.pop_back();
            break;
        }
        return true;
    }

private:
    // One open container: whether it is an object, the keys seen in it, the key read last and, for
    // an array, how many elements have started.
    struct Frame
    {
        bool object;
        std::unordered_set<std::string> keys;
        std::string key;
        std::size_t elements;
    };

    void countElement()
    {
        if (!m_frames.empty() && !m_frames.back().object)
            ++m_frames.back().elements;
    }

    // Builds the path from the outermost frame inward. Object frames add their last key, dotted
    // after the first; array frames add the index of their current element, which is elements - 1.
    // For {"timers": [{}, {}, {}, {"unit": 1, "unit": 2}]} the frames give "timers", "[3]" and
    // ".unit".
    std::string path() const
    {
        std::string p;
        for (const Frame &f : m_frames) {
            if (f.object)
                p += (p.empty() ? "" : ".") + f.key;
            else
                p += "[" + std::to_string(f.elements - 1) + "]";
        }
        return p;
    }

    std::vector<Frame> m_frames;
};

// Line and column (in characters) of byte `at`.
void locate(std::string_view text, std::size_t at, JsonParseError &e)
{
    // Counts newlines for the line and, within a line, every byte that is not a UTF-8 continuation
    // byte, so a two-byte character moves the column by one.
    e.line = 1;
    e.column = 1;
    at = std::min(at, text.size());
    for (std::size_t i = 0; i < at; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++e.line;
            e.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++e.column;
        }
    }
}

} // namespace

std::string writeJson(const Json &value)
{
    std::string out;
    writeValue(out, value, 0);
    out += '\n';
    return out;
}

std::string JsonParseError::text() const
{
    // A zero line marks a fault named by its path (duplicate key or nesting depth), as parseJson
    // sets it.
    if (line == 0)
        return path + ": " + message;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

std::expected<Json, JsonParseError> parseJson(std::string_view text)
{
    KeyTracker tracker;
    // The callback only forwards events. The depth argument nlohmann passes goes unused because
    // the tracker keeps its own frames.
    const Json::parser_callback_t callback = [&tracker](int, nlohmann::detail::parse_event_t event, Json &parsed) {
        return tracker.event(event, parsed);
    };
    JsonParseError error;
    try {
        // Parses with exceptions enabled and with comments not ignored, so a comment in the text
        // is a syntax error.
        return Json::parse(text.begin(), text.end(), callback, true, false);
    } catch (const Json::parse_error &e) {
        // nlohmann counts the byte it stopped at from 1.
        locate(text, e.byte > 0 ? e.byte - 1 : 0, error);
        // nlohmann's message carries its own byte-based position. Everything up to the first ": "
        // is dropped so that text() can put the character-based line and column in front instead.
        std::string message = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 4: syntax error ..."
        if (const auto colon = message.find(": "); colon != std::string::npos)
            message.erase(0, colon + 2);
        error.message = message;
    } catch (const KeyTracker::Duplicate &d) {
        error.path = d.path;
        error.message = "duplicate key";
    } catch (const KeyTracker::TooDeep &) {
        // Excess depth has no single key to name, so the whole document stands as the path.
        error.path = "(document)";
        error.message = "nesting deeper than " + std::to_string(KeyTracker::MaxDepth) + " levels";
    }
    return std::unexpected(std::move(error));
}

// Unsigned numbers above INT64_MAX, such as 9223372036854775808, and every non-integer, floats
// such as 1.0 included, give nullopt.
std::optional<std::int64_t> jsonInteger(const Json &value)
{
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return std::nullopt;
}

} // namespace px3
