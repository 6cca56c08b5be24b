/*
 * Computes the "0V Reading Value" and "10V Reading Value" from the twelve bar positions. The
 * shunt, in parallel with the input's own resistance, gives the voltages at 4 and 20 mA. A
 * straight line through those two voltages and their chosen values is evaluated at 0 V and 10 V,
 * and each result is rounded and flagged when it falls outside ReadingValueMin..ReadingValueMax.
 */
#include "Conversion.h"

#include <cmath>
#include <limits>

namespace px3 {

const std::array<ConversionBar, ConversionDigitCount> ConversionBars = {{
    {4, 5, 5}, {0, 9, 0}, {0, 9, 0}, {0, 9, 0}, // 500.0 ohm
    {0, 2, 0}, {0, 9, 1}, {0, 9, 0}, {0, 9, 0}, // -100
    {0, 2, 1}, {0, 9, 5}, {0, 9, 0}, {0, 9, 0}, // 500
}};

ConversionDigits initialConversionDigits()
{
    ConversionDigits d{};
    for (int i = 0; i < ConversionDigitCount; ++i)
        d[i] = ConversionBars[i].initial;
    return d;
}

namespace {

// The input's own resistance, in parallel with the shunt.
constexpr long double InputOhms = 20330.0L;

// The first of the four bars picks the sign or the thousand: 0 gives a negative value, 1 a
// positive one, and any other position 1000 plus the digits. So positions 2,3,4,5 give 1345 and
// 0,1,0,0 give -100.
int signedValue(const ConversionDigits &d, int first)
{
    const int n = d[first + 1] * 100 + d[first + 2] * 10 + d[first + 3];
    switch (d[first]) {
    case 0:
        return -n;
    case 1:
        return n;
    default:
        return 1000 + n;
    }
}

bool outOfRange(int value) { return value < ReadingValueMin || value > ReadingValueMax; }

} // namespace

double shuntOhms(const ConversionDigits &d) { return (d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3]) / 10.0; }

int valueAt4mA(const ConversionDigits &d) { return signedValue(d, 4); }
int valueAt20mA(const ConversionDigits &d) { return signedValue(d, 8); }

const char *signDigitText(int position) { return position <= 0 ? "-" : position == 1 ? "0" : "1"; }

int roundHalfAwayFromZero(long double value)
{
    const long double rounded = value < 0 ? -std::floor(-value + 0.5L) : std::floor(value + 0.5L);
    // The inputs keep results within a few thousand; clamp what no input can give.
    constexpr long double limit = std::numeric_limits<int>::max();
    // Clamping before the cast keeps the conversion defined for any long double.
    return static_cast<int>(std::fmax(-limit, std::fmin(limit, rounded)));
}

// With the initial bars the shunt of 500.0 ohm in parallel gives about 488.0 ohm, which is 1.952 V
// at 4 mA and 9.760 V at 20 mA. The line from -100 to 500 then has a slope of about 76.84 and an
// intercept of -250, so 0 V reads -250 and 10 V reads 518.
ConversionResult convertFourToTwenty(const ConversionDigits &d)
{
    const long double shunt = shuntOhms(d);
    const long double r = shunt * InputOhms / (shunt + InputOhms);
    const long double u4 = r * 0.004L;
    const long double u20 = r * 0.02L;
    const long double v4 = valueAt4mA(d);
    const long double v20 = valueAt20mA(d);
    const long double slope = (v4 - v20) / (u4 - u20);
    const long double intercept = v4 - u4 * slope;
    ConversionResult result;
    result.zeroVolt = roundHalfAwayFromZero(intercept);
    result.tenVolt = roundHalfAwayFromZero(slope * 10 + intercept);
    result.zeroVoltOutOfRange = outOfRange(result.zeroVolt);
    result.tenVoltOutOfRange = outOfRange(result.tenVolt);
    return result;
}

} // namespace px3
