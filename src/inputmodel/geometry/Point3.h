// The 3D point (or vector) record and the routines on it that the input model, the results
// reader and the plots share.
#pragma once

#include <QPointF>
#include <QString>

#include <cmath>
#include <utility>

/// A point or a vector; nothing in the record says which.
struct Point3
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

constexpr Point3 Point3FromXY(double x, double y)
{
    return {x, y, 0.0};
}

constexpr Point3 Point3FromXYZ(double x, double y, double z)
{
    return {x, y, z};
}

constexpr Point3 Point3Zero()
{
    return {0.0, 0.0, 0.0};
}

/// The same triple as Point3FromXY, named for places where it is a vector.
constexpr Point3 Vector3FromXY(double x, double y)
{
    return {x, y, 0.0};
}

/// (x, y) each rounded to single precision and widened back; z is dropped.
inline QPointF FloatRoundedPoint(const Point3 &p)
{
    return QPointF(double(float(p.x)), double(float(p.y)));
}

inline void SwapXY(Point3 &p)
{
    std::swap(p.x, p.y);
}

inline void SwapXY(QPointF &p)
{
    p = QPointF(p.y(), p.x());
}

/// Scales x and y to unit length; z untouched. A zero (x, y) is not guarded: callers never pass
/// one, and the components would become non-numbers.
inline void Normalize2D(Point3 &p)
{
    const double length = std::sqrt(p.x * p.x + p.y * p.y);
    p.x /= length;
    p.y /= length;
}

/// Scales the vector to unit length; a zero vector is not guarded (see Normalize2D).
inline void Normalize3D(Point3 &p)
{
    const double length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    p.x /= length;
    p.y /= length;
    p.z /= length;
}

/// Square of the distance in the x-y plane; z is ignored.
inline double DistanceSquared2D(const Point3 &a, const Point3 &b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

inline double Distance2D(const Point3 &a, const Point3 &b)
{
    return std::sqrt(DistanceSquared2D(a, b));
}

inline double Distance3D(const Point3 &a, const Point3 &b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/// One component of `v` turned counter-clockwise by `angleDegrees`: y when `yComponent` is set,
/// else x. An angle of exactly 0 returns the stored component bit for bit.
double RotatedComponent(const QPointF &v, bool yComponent, double angleDegrees);

/// "( x, y)" in "%.8g"; z is not shown.
QString StringFromPoint3(const Point3 &p);
