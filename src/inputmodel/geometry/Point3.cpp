#include "inputmodel/geometry/Point3.h"

double RotatedComponent(const QPointF &v, bool yComponent, double angleDegrees)
{
    if (angleDegrees == 0.0)
        return yComponent ? v.y() : v.x();
    const double theta = angleDegrees * 3.141592653589793 / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return yComponent ? v.x() * s + v.y() * c : v.x() * c - v.y() * s;
}

QString StringFromPoint3(const Point3 &p)
{
    return QString::asprintf("( %.8g, %.8g)", p.x, p.y);
}
