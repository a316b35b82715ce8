// The power routine of the data transforms: whole exponents by multiplication, so that negative
// bases with whole exponents keep their sign.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

inline double RaisePower(double x, double y)
{
    if (y == std::floor(y) && y >= double(INT_MIN) && y <= double(INT_MAX)) {
        const std::int64_t n = std::int64_t(y);
        if (n == 0)
            return x == 0 ? 0 : 1;
        if (x == 0)
            return 0;
        std::uint64_t m = std::uint64_t(n > 0 ? n : -n);
        double product = 1;
        if (m <= 64) {
            // Small exponents keep the plain product of factors, rounding step by step as ever.
            for (std::uint64_t i = 0; i < m; ++i)
                product *= x;
        } else {
            // Large ones by squaring: a billion-fold exponent takes thirty steps, not a billion.
            for (double factor = x; m > 0; m >>= 1, factor *= factor) {
                if (m & 1)
                    product *= factor;
            }
        }
        return n > 0 ? product : 1 / product;
    }
    return x > 0 ? std::pow(x, y) : 0;
}
