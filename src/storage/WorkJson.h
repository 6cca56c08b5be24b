#pragma once

// The work as JSON: "format", "formatVersion", then every table of the schema
// and the ladder's non-empty lines, texts in UTF-8. Numbers are integers only:
// nothing the work stores is fractional, and refusing fractions keeps the
// round trip exact.

#include "storage/Json.h"

#include <expected>
#include <string>
#include <string_view>

namespace px3 {

struct Work;

Json workToJson(const Work &work);
std::string exportWorkJson(const Work &work);

// Fills `work` from a document written by exportWorkJson (or by hand): starts
// from a new work and applies what the document gives; absent tables and
// fields keep their new-work values. On error `work` is left as it was and the
// message names the offending path ("timers[3].unit: expected an integer"),
// control characters of the document escaped.
std::expected<void, std::string> workFromJson(const Json &doc, Work &work);
std::expected<void, std::string> importWorkJson(std::string_view json, Work &work);

inline constexpr std::string_view WorkJsonFormat = "px3-work";
inline constexpr int WorkJsonFormatVersion = 1;

} // namespace px3
