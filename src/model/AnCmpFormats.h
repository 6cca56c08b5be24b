#pragma once

// LCD format consistency of the analog comparators: parameter A, parameter B
// and, for the hysteresis operators, the hysteresis must be shown with the
// same number of decimals. The comparator editor marks the offending rows;
// the syntax check refuses simulation and download while any row is marked.

#include "Work.h"

#include <array>
#include <cstdint>

namespace px3 {

// The LCD format (0, 1 or 2 decimals) of a comparator operand. A PTC reads
// whole degrees. An unknown type or a number out of range (a foreign file)
// reads as format 0, as its value reads 0.
std::int32_t anCmpOperandLcdFormat(const Work &work, std::int32_t parameterType, std::int32_t number);

// Element n - 1 is true when analog comparator n is inconsistent.
using AnCmpRowMarks = std::array<bool, AnalogComparatorCount>;
AnCmpRowMarks anCmpLcdFormatMarks(const Work &work);

// True when any analog comparator is inconsistent.
bool CheckAnCmpLCDFormats(const Work &work);

} // namespace px3
