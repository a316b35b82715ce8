// The statistics a data set draws in place of its points when its error-bar type is 2 to 6:
// the points grouped by x, and per group the mean, the deviation (type 2), the five-number
// summary (3 and 5), whiskers and outliers (4 and 6) and a density curve (5 and 6).
#pragma once

#include "xyplot/PlotArray.h"

#include <utility>
#include <vector>

class GroupedStatistics
{
public:
    /// The number of density values of a violin.
    static constexpr int kDensityPoints = 100;

    /// The statistics of points sorted by x: a group runs from its first point as long as x
    /// stays within `tolerance` of that first point's x.
    static PlotArray::Statistics compute(const std::vector<std::pair<double, double>> &sortedPoints, int type,
                                         double tolerance);
    /// The summary of one group's y values sorted ascending: [s1, q1, median, q3, sn] for types
    /// 3 and 5, whiskers and the high and low outlier lists for 4 and 6 (five values for one point).
    static std::vector<double> summary(const std::vector<double> &sorted, int type,
                                       std::vector<double> *highOutliers, std::vector<double> *lowOutliers);
    /// [lo, hi, peak, density 0 .. 99] of a group's sorted values with its deviation and
    /// quartile spread; empty when the bandwidth is 0 (all values equal).
    static std::vector<double> density(const std::vector<double> &sorted, double deviation, double iqr);
};

/// 1 for an even number, else 0.
int IsEvenInt(int n);
/// exp(-0.5 u²), the kernel of the density curves.
double GaussianKernel(double u);
