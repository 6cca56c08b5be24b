#pragma once

// The options of `px3 print`: the sections as numbered in the print window
// ("1,6,23-24") and the ladder line range ("250-256"). Shared by px3, which
// refuses a bad line before anything starts, and px3-print, which prints.

#include <bitset>
#include <charconv>
#include <expected>
#include <string>
#include <string_view>

namespace px3cli {

inline constexpr int PrintSectionCount = 28;
inline constexpr int LadderLineCount = 256;

namespace detail {

// A whole decimal number in lo..hi, nothing else.
inline std::expected<int, std::string> number(std::string_view s, int lo, int hi, std::string_view what)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
        return std::unexpected(std::string(what) + " '" + std::string(s) + "' is not a number from "
                               + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

// "A-B" or, when single is allowed, "A"; lo <= A <= B <= hi.
inline std::expected<std::pair<int, int>, std::string> range(std::string_view s, int lo, int hi, std::string_view what,
                                                             bool single)
{
    const auto dash = s.find('-');
    if (dash == std::string_view::npos) {
        if (!single)
            return std::unexpected(std::string(what) + " '" + std::string(s) + "' is not a range A-B");
        const auto v = number(s, lo, hi, what);
        if (!v)
            return std::unexpected(v.error());
        return std::pair{*v, *v};
    }
    const auto a = number(s.substr(0, dash), lo, hi, what);
    if (!a)
        return std::unexpected(a.error());
    const auto b = number(s.substr(dash + 1), lo, hi, what);
    if (!b)
        return std::unexpected(b.error());
    if (*a > *b)
        return std::unexpected(std::string(what) + " '" + std::string(s) + "' ends before it starts");
    return std::pair{*a, *b};
}

} // namespace detail

using PrintSections = std::bitset<PrintSectionCount>; // bit n - 1: section n

// "1,6,23-24": section numbers 1..28 and ranges, comma separated.
inline std::expected<PrintSections, std::string> parsePrintSections(std::string_view list)
{
    PrintSections sections;
    if (list.empty())
        return std::unexpected(std::string("--sections is empty"));
    while (true) {
        const auto comma = list.find(',');
        const auto item = list.substr(0, comma);
        const auto r = detail::range(item, 1, PrintSectionCount, "section", true);
        if (!r)
            return std::unexpected(r.error());
        for (int n = r->first; n <= r->second; ++n)
            sections.set(std::size_t(n - 1));
        if (comma == std::string_view::npos)
            return sections;
        list.remove_prefix(comma + 1);
    }
}

// "A-B": ladder lines, 1 <= A <= B <= 256.
inline std::expected<std::pair<int, int>, std::string> parsePrintRows(std::string_view rows)
{
    return detail::range(rows, 1, LadderLineCount, "row range", false);
}

} // namespace px3cli
