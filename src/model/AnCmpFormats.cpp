/*
 * Decides for each analog comparator whether its two operands share one LCD format, and whether a
 * hysteresis operator's hysteresis shares it too. The formats are read from the work's analog
 * input and comparator records. The per-row marks go to the editor, and CheckAnCmpLCDFormats
 * reduces them to a single flag.
 */
#include "AnCmpFormats.h"

#include <algorithm>

namespace px3 {

std::int32_t anCmpOperandLcdFormat(const Work &work, std::int32_t parameterType, std::int32_t number)
{
    switch (parameterType) {
    case AnCmpAnIn:
        // Operand numbers start at 1. An out-of-range number reads format 0 without indexing the
        // arrays.
        if (number >= 1 && number <= AnalogInputCount)
            return work.analogInputs[static_cast<std::size_t>(number - 1)].LcdFormat();
        return 0;
    case AnCmpPrst:
        if (number >= 1 && number <= AnalogComparatorCount)
            return work.analogComparators[static_cast<std::size_t>(number - 1)].PresetLcdFormat();
        return 0;
    default: // PTC, or an unknown type
        return 0;
    }
}

AnCmpRowMarks anCmpLcdFormatMarks(const Work &work)
{
    AnCmpRowMarks marks{};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const AnalogComparatorRecord &r = work.analogComparators[i];
        const std::int32_t a = anCmpOperandLcdFormat(work, r.ParameterA(), r.ParamANo());
        const std::int32_t b = anCmpOperandLcdFormat(work, r.ParameterB(), r.ParamBNo());
        bool bad = a != b;
        // The hysteresis is compared only when A and B already agree, since a mismatch has already
        // marked the row.
        if (!bad && (r.Operator() == OpPlusHys || r.Operator() == OpMinusHys)) {
            const std::int32_t h = r.AnCmpHysNo();
            // The format is read from comparator h's record rather than this row's. For example,
            // operands at format 1 with AnCmpHys3 at format 2 mark the row.
            const std::int32_t hysFormat
                = h >= 1 && h <= AnalogComparatorCount
                      ? work.analogComparators[static_cast<std::size_t>(h - 1)].HysteresisLcdFormat()
                      : 0;
            bad = a != hysFormat;
        }
        marks[i] = bad;
    }
    return marks;
}

bool CheckAnCmpLCDFormats(const Work &work)
{
    const AnCmpRowMarks marks = anCmpLcdFormatMarks(work);
    return std::ranges::any_of(marks, [](bool m) { return m; });
}

} // namespace px3
