// The two tolerance tests on doubles that coordinates, angles and results comparisons share.
// They sit on hot paths of the mesh and particle code, so they are inline.
#pragma once

#include <algorithm>
#include <cmath>

/// Equal when the values differ by at most 1e-16, or by at most 1e-7 of the larger magnitude.
/// A non-number is never equal. An infinity equals only the same infinity: the relative bound
/// would otherwise grow infinite and call it equal to anything.
inline bool NearlyEqual(double a, double b)
{
    const double d = std::fabs(a - b);
    if (d <= 1e-16)
        return true;
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    return d <= 1e-7 * std::max(std::fabs(a), std::fabs(b));
}

/// Equal when identical, when the relative difference is below 1e-4, or when both magnitudes are
/// below 1e-12. A non-number is never equal.
inline bool RelativelyEqual(double a, double b)
{
    if (a == b)
        return true;
    const double r = std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
    if (r < 1e-4)
        return true;
    return std::fabs(a) < 1e-12 && std::fabs(b) < 1e-12;
}
