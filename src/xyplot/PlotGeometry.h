// Small rectangle helpers of the x-y plots.
#pragma once

#include <QRectF>

#include <cmath>

/// The length of the rectangle's diagonal, in single precision: the unit of every relative size.
inline float RectDiagonal(const QRectF &rect)
{
    return float(std::sqrt(rect.width() * rect.width() + rect.height() * rect.height()));
}

/// The rectangle moved in by `left` and `bottom` and shrunk by both margins of each axis.
inline QRectF InsetRectBy(const QRectF &rect, double left, double right, double bottom, double top)
{
    return QRectF(rect.x() + left, rect.y() + bottom, rect.width() - left - right, rect.height() - bottom - top);
}
