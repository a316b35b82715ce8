// Small rectangle helpers of the x-y plots.
#pragma once

#include <QList>
#include <QPointF>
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

/// A point for scripts: its two coordinates in single precision.
inline QList<double> PointAsFloatList(const QPointF &point)
{
    // Appended one by one: GCC 12 at -O3 drops the rounding to float inside a braced list.
    QList<double> list;
    list.append(float(point.x()));
    list.append(float(point.y()));
    return list;
}

/// A point from a script's list: x from the first entry and y from the second, each kept from
/// `current` when the list does not reach it.
inline QPointF PointFromList(const QPointF &current, const QList<double> &list)
{
    return QPointF(list.size() > 0 ? list[0] : current.x(), list.size() > 1 ? list[1] : current.y());
}
