// The bridge between data sets and the fitting library: number lists copied into library
// vectors (point i into element i + 1), the library called, and its answers copied back.
#pragma once

#include "xyplot/PlotValueList.h"

#include <QString>

#include <optional>
#include <vector>

/// The least-squares coefficients c0 to c-order (constant first); none when the library fails.
std::optional<std::vector<double>> FitDataPolynomial(int order, const PlotValueList &x, const PlotValueList &y);

/// The interpolating curve through the points in their stored order, sampled at `n` points
/// (derivative order `derivative` of the splines). None and the out lists filled, or an error
/// text with the out lists left empty.
QString FitDataInterpolant(int n, int derivative, const PlotValueList &x, const PlotValueList &y,
                           std::vector<double> &outX, std::vector<double> &outY);

/// The least-squares cubic spline with `intervals` equal intervals between the smallest and the
/// largest x, sampled at `n` equally spaced x. None and the out lists filled, or an error text.
QString FitDataSmoothing(int n, int intervals, const PlotValueList &x, const PlotValueList &y,
                         std::vector<double> &outX, std::vector<double> &outY);
