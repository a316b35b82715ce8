/*
 * Turns points ordered by x into figures for each group of neighbouring x values. compute finds
 * the groups and their means, then either stores a deviation or sorts the y values and has summary
 * find quartiles and whiskers, with density adding a smoothed curve for some types. The results
 * are parallel lists, one entry per group, plus a range over all groups. summary and density rely
 * on the ascending, non-empty values that compute hands them.
 */
#include "xyplot/GroupedStatistics.h"

#include <algorithm>
#include <cmath>

int IsEvenInt(int n)
{
    return n % 2 == 0 ? 1 : 0;
}

double GaussianKernel(double u)
{
    return std::exp(-0.5 * u * u);
}

namespace {

constexpr double kOutlierFence = 1.5;

/// s(i) with i counted from 1.
double at(const std::vector<double> &s, std::size_t i)
{
    return s[i - 1];
}

} // namespace

// Returns lower end, first quartile, median, third quartile and upper end, in that order; compute
// reads the quartiles by index.
std::vector<double> GroupedStatistics::summary(const std::vector<double> &s, int type, std::vector<double> *highOutliers,
                                               std::vector<double> *lowOutliers)
{
    const std::size_t n = s.size();
    if (n == 1)
        return {s[0], s[0], s[0], s[0], s[0]};
    const double median = n % 2 == 1 ? at(s, (n + 1) / 2) : (at(s, n / 2) + at(s, n / 2 + 1)) / 2;
    double q1 = s.front();
    double q3 = s.back();
    // Each quartile is the median of one half, with the middle value left out when n is odd. For n
    // = 6 they are values 2 and 5; for n = 8 they are the means of values 2 and 3 and of 6 and 7.
    // Below four values they stay at the smallest and largest.
    if (n >= 4) {
        const std::size_t q = n / 4;
        const std::size_t h = n / 2;
        if (h % 2 == 1) {
            q1 = at(s, q + 1);
            q3 = at(s, n - q);
        } else {
            q1 = (at(s, q) + at(s, q + 1)) / 2;
            q3 = (at(s, n - q) + at(s, n - q + 1)) / 2;
        }
    }
    if (type != 4 && type != 6)
        return {s.front(), q1, median, q3, s.back()};

    // For 1, 2, 3, 4, 5, 6, 7, 30 the quartiles are 2.5 and 6.5, so the fence is 6 and the upper
    // limit 12.5. 30 becomes an outlier and the upper end is 7.
    const double fence = kOutlierFence * (q3 - q1);
    double high = q3;
    // Walking inwards from the end lets the loop stop at the first value within the limit. High
    // outliers are therefore listed largest first, low ones smallest first.
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (*it > q3 + fence) {
            if (highOutliers)
                highOutliers->push_back(*it);
        } else {
            high = *it;
            break;
        }
    }
    double low = q1;
    for (double v : s) {
        if (v < q1 - fence) {
            if (lowOutliers)
                lowOutliers->push_back(v);
        } else {
            low = v;
            break;
        }
    }
    return {low, q1, median, q3, high};
}

std::vector<double> GroupedStatistics::density(const std::vector<double> &s, double deviation, double iqr)
{
    const double m = double(s.size());
    // With 16 values, a deviation of 2 and a quartile spread of 2.64, h is 0.9 * 2 * 0.5 = 0.9.
    const double h = 0.9 * std::min(deviation, iqr / 1.32) * std::pow(m, -0.25);
    // Equal values (or a zero quartile spread) leave no bandwidth: no curve rather than NaNs.
    if (!(h > 0) || !std::isfinite(h))
        return {};
    const double lo = s.front() - 3 * h;
    const double hi = s.back() + 3 * h;
    // Layout: lower end, upper end, peak, then the samples. The sums are not normalised; dividing
    // by the peak scales them to at most 1.
    std::vector<double> out(3 + kDensityPoints);
    out[0] = lo;
    out[1] = hi;
    double peak = 0;
    for (int j = 0; j < kDensityPoints; ++j) {
        const double y = lo + j * (hi - lo) / (kDensityPoints - 1);
        double sum = 0;
        for (double v : s) {
            const double u = (y - v) / h;
            sum += std::exp(-0.5 * u * u);
        }
        out[3 + j] = sum;
        peak = std::max(peak, sum);
    }
    out[2] = peak;
    return out;
}

// Points must come in ascending x, since only adjacent ones are grouped. No points give empty
// lists.
PlotArray::Statistics GroupedStatistics::compute(const std::vector<std::pair<double, double>> &points, int type,
                                                 double tolerance)
{
    PlotArray::Statistics result;
    const bool violin = type == 5 || type == 6;
    const bool outliers = type == 4 || type == 6;
    bool first = true;
    std::vector<double> values;
    for (std::size_t start = 0; start < points.size();) {
        const double x0 = points[start].first;
        std::size_t end = start + 1;
        // The distance is measured from the group's first x, not from the previous point: with
        // tolerance 0.5, x of 1.0, 1.4 and 1.8 makes two groups, the last point alone.
        while (end < points.size() && points[end].first - x0 <= tolerance)
            ++end;
        const double m = double(end - start);
        double sx = 0, sy = 0, syy = 0;
        values.clear();
        for (std::size_t i = start; i < end; ++i) {
            sx += points[i].first;
            sy += points[i].second;
            syy += points[i].second * points[i].second;
            values.push_back(points[i].second);
        }
        const double meanX = sx / m;
        const double meanY = sy / m;
        // Rounding can leave the variance a hair below zero for equal values.
        const double deviation = std::sqrt(std::max(0.0, syy / m - meanY * meanY));
        result.xbox.push_back(meanX);
        result.ybox.push_back(meanY);

        double ylo = meanY;
        double yhi = meanY;
        if (type == 2) {
            result.stats.push_back({deviation});
            ylo = meanY - deviation;
            yhi = meanY + deviation;
        } else {
            std::sort(values.begin(), values.end());
            std::vector<double> high, low;
            std::vector<double> entry = summary(values, type, &high, &low);
            // The range uses the extreme values, not the whisker ends, so outliers stay inside it.
            ylo = values.front();
            yhi = values.back();
            if (violin) {
                std::vector<double> curve;
                if (values.size() > 1)
                    curve = density(values, deviation, entry[3] - entry[1]);
                if (!curve.empty()) {
                    ylo = std::min(ylo, curve[0]);
                    yhi = std::max(yhi, curve[1]);
                }
                // An empty curve is stored too, which keeps the index in step with xbox.
                result.vstats.push_back(std::move(curve));
            }
            if (outliers) {
                result.highOutliers.push_back(std::move(high));
                result.lowOutliers.push_back(std::move(low));
            }
            result.stats.push_back(std::move(entry));
        }

        PlotRange &r = result.statsRange;
        // The first group sets the range outright, so its initial values cannot widen it.
        if (first) {
            r = PlotRange{meanX, meanX, ylo, yhi, 0};
            first = false;
        } else {
            r.xmin = std::min(r.xmin, meanX);
            r.xmax = std::max(r.xmax, meanX);
            r.ymin = std::min(r.ymin, ylo);
            r.ymax = std::max(r.ymax, yhi);
        }
        start = end;
    }
    return result;
}
