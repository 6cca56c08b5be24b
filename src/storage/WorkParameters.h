#pragma once

// One value of the work named by its key in the JSON export ("timers[3].tA",
// "language", "runTimeScreens[2][1].line1", "screenSettings.flashOnTime"),
// read and set the way the parameter windows show and take it: a value typed
// into a masked box goes key by key through the box's MaskedEntry, and what
// leaving the box stores, clamps or refuses is the window's own rule.

#include "model/ParameterRules.h"
#include "model/Schema.h"

#include <expected>
#include <string>
#include <string_view>

namespace px3 {

struct Work;

struct ParameterKey
{
    const TableDesc *table = nullptr;
    int outer = 0; // array indexes counted from 0, as in the export
    int inner = 0;
    const FieldDesc *field = nullptr; // null: the whole record or table (get only)
    bool wholeTable = false;          // the key names the table, no record
    std::string text;                 // the key as written
};

// The key checked against the export's tables, records and fields; the
// error text names what is wrong ("timers[32]: index out of range 0..31").
std::expected<ParameterKey, std::string> parseParameterKey(std::string_view key);

// The value as `set` takes it back: the box's text for a value typed into a
// masked box (a 1/10 s timer's tA "012.5", a filter "0.05"), otherwise the
// export's number or UTF-8 text; a record or table as the export's JSON.
std::string parameterText(const Work &work, const ParameterKey &key);

// Whether the key names a value the command line can set (the values of the
// parameter windows); the file's version and line count, for example, not.
bool parameterSettable(const ParameterKey &key);

// Sets one value through its window's rule: the EditResult says whether it was
// stored (perhaps clamped, with a warning) or refused with the window's
// message. The error is a malformed value, one the window's box or list could
// not take at all (a letter in a number, a choice outside the list, a text too
// long for its field or a character code page 1254 lacks).
std::expected<EditResult, std::string> setParameter(Work &work, const ParameterKey &key, std::string_view value);

} // namespace px3
