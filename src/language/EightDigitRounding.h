// The "%.8g" rounding of numbers, worked out in doubles: the digits, and the number the text
// of those digits reads back as. Inline, because setting and evaluating numbers does little
// else: a number stored in a variable table or given by an expression is rounded every time.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace EightDigitRounding {

inline constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// 10^(7-e) for the decimal exponents e from -14 to 29 that eightDigits handles: exact up to
/// e = 7, the nearest doubles of the negative powers above.
inline constexpr double ScaleForExponent[] = {
    1e21, 1e20, 1e19, 1e18, 1e17, 1e16, 1e15, 1e14, 1e13, 1e12, 1e11, 1e10, 1e9,   1e8,   1e7,
    1e6,  1e5,  1e4,  1e3,  1e2,  1e1,  1e0,  1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6,  1e-7,  1e-8,
    1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
inline constexpr int SmallestExponent = -14;
inline constexpr int LargestExponent = 29;

/// a (finite, above zero) rounded to eight significant digits, as the digits `rounded`
/// (10000000 to 99999999, a whole number) and the decimal exponent of the first digit. Works
/// in doubles: the scaled value is off by at most 2.3e-8 (two roundings, of the scale and of
/// the product), so rounding is decided only when it is farther than 1e-6 from a tie; false
/// when it is not, or when the exponent is out of the exact range. Every number goes through
/// here, so it is written for the length of its chain of steps: no logarithm, no loop.
inline bool eightDigits(double a, double *rounded, int *exponent)
{
    // The binary exponent times log10(2), rounded down, is the decimal exponent of the power of
    // two below a (78913 / 2^18 is log10(2) closely enough for every exponent a double has);
    // a's own is that or one more. Both scalings are made at once and the one that gives eight
    // digits before the point is kept, which is shorter than deciding first.
    const int binary = int((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
    int e = (binary * 78913) >> 18;
    if (e < SmallestExponent - 1 || e > LargestExponent)
        return false;
    const double lower = e >= SmallestExponent ? a * ScaleForExponent[e - SmallestExponent] : 0.0;
    const double upper = e < LargestExponent ? a * ScaleForExponent[e + 1 - SmallestExponent] : 1e300;
    const bool up = lower >= 1e8 || e < SmallestExponent;
    const double scaled = up ? upper : lower;
    e += up ? 1 : 0;
    // (out of this range when a is within a rounding of a power of ten, or below 1e-14)
    if (scaled < 1e7 || scaled >= 1e8)
        return false;
    // The nearest whole number (ties to even, which the check below keeps away from anyway):
    // adding and taking away 2^52 leaves no fraction bits.
    constexpr double Shift = 4503599627370496.0;
    double digits = (scaled + Shift) - Shift;
    if (std::fabs(scaled - digits) > 0.5 - 1e-6)
        return false;
    if (digits == 1e8) {
        digits = 1e7;
        ++e;
        if (e > LargestExponent)
            return false;
    }
    *rounded = digits;
    *exponent = e;
    return true;
}

/// The number eight digits and the decimal exponent of the first stand for: the digits (below
/// 2^53) times or over an exact power of ten, one correctly rounded operation.
inline double digitsValue(double digits, int e)
{
    const int power = e - 7;
    return power < 0 ? digits / PowersOfTen[-power] : digits * PowersOfTen[power];
}

/// Whether a is a whole number of at most eight digits: one that "%.8g" writes as it is, and
/// that its text reads back as exactly. Loop counters and sums of them mostly are.
inline bool smallInteger(double a)
{
    return a > -1e8 && a < 1e8 && a == double(std::int64_t(a)) && a != 0;
}

/// The number the "%.8g" text of a finite number reads back as, for all but the rare numbers
/// (near a tie, or of a decimal exponent beyond -14 to 29) where the text must decide: false
/// for those, and for infinities and not-a-number.
inline bool quickReadBack(double number, double *readBack)
{
    if (number == 0 || smallInteger(number)) {
        *readBack = number;
        return true;
    }
    double digits = 0;
    int e = 0;
    // (an infinity or a not-a-number has no exponent in range)
    if (!eightDigits(std::fabs(number), &digits, &e))
        return false;
    const double magnitude = digitsValue(digits, e);
    *readBack = number < 0 ? -magnitude : magnitude;
    return true;
}

} // namespace EightDigitRounding
