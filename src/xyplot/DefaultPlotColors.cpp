/*
 * Defines the shared colour table; the included header's extern declaration gives this const array
 * external linkage, without which other files could not link to it.
 */
#include "xyplot/DefaultPlotColors.h"

const std::array<QColor, 8> DefaultPlotColors = {
    QColor::fromRgbF(0, 0, 1),          // blue
    QColor::fromRgbF(1, 0, 0),          // red
    QColor::fromRgbF(0, 1, 0),          // green
    QColor::fromRgbF(1, 0, 1),          // magenta
    QColor::fromRgbF(0.6f, 0.4f, 0.2f), // brown
    QColor::fromRgbF(0, 1, 1),          // cyan
    QColor::fromRgbF(1, 0.5f, 0),       // orange
    QColor::fromRgbF(0, 0, 0),          // black
};
