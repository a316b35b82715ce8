// The curve colours the results plots give their data sets, in order.
#pragma once

#include <QColor>

#include <array>

/// Blue, red, green, magenta, brown, cyan, orange and black. Fixed before any thread starts and
/// never changed, so plot threads read it freely.
extern const std::array<QColor, 8> DefaultPlotColors;
