#pragma once

// The 4-20 mA calculator: which "0V Reading Value" and "10V Reading Value" a
// 0-10 V analog input needs so that a 4..20 mA sensor, read through an
// external shunt resistor, shows its own engineering values. The inputs are
// the positions of twelve digit bars.

#include <array>

namespace px3 {

inline constexpr int ConversionDigitCount = 12;
using ConversionDigits = std::array<int, ConversionDigitCount>;

struct ConversionBar
{
    int minimum;
    int maximum;
    int initial;
};
// Bars 1..4: the shunt in tenths of an ohm (first digit 4..5); bar 5: the
// sign and thousands of the 4 mA value (0 "-", 1 "0", 2 "1"), bars 6..8 its
// digits; bars 9..12 likewise for the 20 mA value.
extern const std::array<ConversionBar, ConversionDigitCount> ConversionBars;
ConversionDigits initialConversionDigits();

// The results a 0-10 V input accepts.
inline constexpr int ReadingValueMin = -999;
inline constexpr int ReadingValueMax = 1000;

struct ConversionResult
{
    int zeroVolt = 0; // reading value at 0 V
    int tenVolt = 0; // reading value at 10 V
    bool zeroVoltOutOfRange = false;
    bool tenVoltOutOfRange = false;
};

// Shunt in ohms, 400.0..599.9.
double shuntOhms(const ConversionDigits &digits);
// The value at 4 mA (bars 5..8) or 20 mA (bars 9..12), -999..1999.
int valueAt4mA(const ConversionDigits &digits);
int valueAt20mA(const ConversionDigits &digits);
// The sign-and-thousands bar's label: "-", "0" or "1".
const char *signDigitText(int position);

ConversionResult convertFourToTwenty(const ConversionDigits &digits);

// Half away from zero: 2.5 -> 3, -2.5 -> -3.
int roundHalfAwayFromZero(long double value);

} // namespace px3
