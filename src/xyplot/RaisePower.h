// The power routine of the data transforms: whole exponents by repeated multiplication, so
// that negative bases with whole exponents keep their sign.
#pragma once

#include <climits>
#include <cmath>

inline double RaisePower(double x, double y)
{
    if (y == std::floor(y) && y >= double(INT_MIN) && y <= double(INT_MAX)) {
        const int n = int(y);
        if (n == 0)
            return x == 0 ? 0 : 1;
        if (x == 0)
            return 0;
        double product = 1;
        for (int i = 0; i < (n > 0 ? n : -n); ++i)
            product *= x;
        return n > 0 ? product : 1 / product;
    }
    return x > 0 ? std::pow(x, y) : 0;
}
