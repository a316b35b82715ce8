#include "inputmodel/geometry/Rect3.h"

QString StringFromRect3(const Rect3 &r)
{
    return QString::asprintf("(origin: %.8g, %.8g, %.8g size: %.8g, %.8g, %.8g)", r.origin.x, r.origin.y, r.origin.z,
        r.size.x, r.size.y, r.size.z);
}
