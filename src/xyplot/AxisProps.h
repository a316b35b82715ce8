// The record of one plot axis: limits, tick interval, minor ticks, kind, label format and the
// sides on which ticks are drawn. Passed and returned by value.
#pragma once

#include <cmath>
#include <cstring>

struct AxisProps
{
    /// The most minor ticks between two major ones: more cannot be told apart on any plot, and a
    /// count from a file, a script or the inspector stays within what drawing can hold.
    static constexpr int maxMinorTicks = 100;
    /// A minor tick count as kept: its whole part within 0 to maxMinorTicks, 0 for no number.
    static int boundedMinor(double count)
    {
        if (!(count > 0))
            return 0;
        return count >= maxMinorTicks ? maxMinorTicks : int(count);
    }

    /// Lower limit in data units.
    double dmin = 0;
    /// Upper limit.
    double dmax = 0;
    /// Major tick interval; on a log axis the decades between labelled powers of ten.
    double dint = 0;
    /// Minor ticks between two major ticks; on a log axis any value above 0 draws 2 to 9 × each decade.
    int dminor = 0;
    /// Logarithmic axis.
    bool isLog = false;
    /// log10(dmin), kept by the label format step.
    double dLogmin = 0;
    /// log10(dmax).
    double dLogmax = 0;
    /// printf format of one double, used for every tick label.
    char format[20] = {};
    /// Boxed plot: ticks point into the plot.
    bool frameInside = false;
    /// Boxed plot: ticks point out of the plot.
    bool frameOutside = false;
    /// Axes through an origin: ticks on the inner side.
    bool axesInside = false;
    /// Axes through an origin: ticks on the outer side.
    bool axesOutside = false;

    /// The view coordinate of a value on an axis drawn from `origin` over `length` view units;
    /// on a log axis values not above 0 lie at the origin.
    double toPixel(double v, double origin, double length) const
    {
        if (isLog) {
            if (v <= 0)
                return origin;
            return origin + (std::log10(v) - dLogmin) * length / (dLogmax - dLogmin);
        }
        return origin + (v - dmin) * length / (dmax - dmin);
    }

    /// Copies a format text, cut to fit.
    void setFormat(const char *text)
    {
        std::strncpy(format, text, sizeof format - 1);
        format[sizeof format - 1] = '\0';
    }
};
