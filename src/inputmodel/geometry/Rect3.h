// The 3D box record and its accessors.
#pragma once

#include "inputmodel/geometry/Point3.h"

#include <QRectF>
#include <QString>

/// The box from origin to origin + size on each axis. Sizes may be negative: the builders of
/// boxes order their corners themselves where they need to, so "Min" is always the origin side
/// and "Max" the far side, whichever is smaller.
struct Rect3
{
    Point3 origin;
    Point3 size;
};

constexpr Rect3 Rect3Make(double x, double y, double z, double width, double height, double depth)
{
    return {{x, y, z}, {width, height, depth}};
}

/// The 2D rectangle of the x-y face, sizes kept as they are (a negative size is not normalised).
inline QRectF Rect3To2D(const Rect3 &r)
{
    return QRectF(r.origin.x, r.origin.y, r.size.x, r.size.y);
}

constexpr double Rect3Width(const Rect3 &r) { return r.size.x; }
constexpr double Rect3Height(const Rect3 &r) { return r.size.y; }
constexpr double Rect3Depth(const Rect3 &r) { return r.size.z; }
constexpr double Rect3MinX(const Rect3 &r) { return r.origin.x; }
constexpr double Rect3MinY(const Rect3 &r) { return r.origin.y; }
constexpr double Rect3MinZ(const Rect3 &r) { return r.origin.z; }
constexpr double Rect3MaxX(const Rect3 &r) { return r.origin.x + r.size.x; }
constexpr double Rect3MaxY(const Rect3 &r) { return r.origin.y + r.size.y; }
constexpr double Rect3MaxZ(const Rect3 &r) { return r.origin.z + r.size.z; }
constexpr double Rect3MidX(const Rect3 &r) { return r.origin.x + r.size.x * 0.5; }
constexpr double Rect3MidY(const Rect3 &r) { return r.origin.y + r.size.y * 0.5; }
constexpr double Rect3MidZ(const Rect3 &r) { return r.origin.z + r.size.z * 0.5; }

/// "(origin: x, y, z size: x, y, z)" in "%.8g", for diagnostics.
QString StringFromRect3(const Rect3 &r);
