// Small meshes for the element tests: one element of each type on nodes numbered 1 to n in local
// order, in shapes distorted enough that a wrong formula shows.
#pragma once

#include "mesh/Element.h"
#include "mesh/NodalPoint.h"

#include <memory>
#include <string>
#include <vector>

namespace ElementFixtures {

inline NodeList nodesAt(const std::vector<Point3> &points, bool fea = false)
{
    NodeList nodes;
    int number = 0;
    for (const Point3 &p : points)
        nodes.push_back(NodalPoint::ptWithX(p.x, p.y, p.z, ++number, fea));
    return nodes;
}

/// The element of `type` whose local node i is node i + 1 of the list.
inline std::unique_ptr<Element> elementOn(int type, qint64 number = 1)
{
    int numbers[Element::MaxNodes];
    for (int i = 0; i < Element::MaxNodes; ++i)
        numbers[i] = i + 1;
    return Element::elementOfType(type, numbers, number);
}

inline Point3 mid(const Point3 &a, const Point3 &b)
{
    return Point3FromXYZ((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

/// A convex quadrilateral that is no parallelogram, counter-clockwise.
inline std::vector<Point3> quad4()
{
    return {{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {2.4, 1.8, 0.0}, {-0.2, 1.5, 0.0}};
}

inline std::vector<Point3> quad8()
{
    std::vector<Point3> p = quad4();
    for (int k = 0; k < 4; ++k)
        p.push_back(mid(p[size_t(k)], p[size_t((k + 1) % 4)]));
    return p;
}

inline std::vector<Point3> quad9()
{
    std::vector<Point3> p = quad8();
    const std::vector<Point3> c = quad4();
    p.push_back(Point3FromXY((c[0].x + c[1].x + c[2].x + c[3].x) / 4.0, (c[0].y + c[1].y + c[2].y + c[3].y) / 4.0));
    return p;
}

/// Corners 1, 2, 3 of a triangle at area coordinates (1, 0), (0, 1), (0, 0).
inline std::vector<Point3> triangle3()
{
    return {{2.0, 0.2, 0.0}, {0.5, 1.5, 0.0}, {0.0, 0.0, 0.0}};
}

inline std::vector<Point3> triangle6()
{
    std::vector<Point3> p = triangle3();
    p.push_back(mid(p[0], p[1]));
    p.push_back(mid(p[1], p[2]));
    p.push_back(mid(p[2], p[0]));
    return p;
}

/// The nodes of a solid element type in its reference shape.
inline std::vector<Point3> shapeOf(int type)
{
    switch (type) {
    case 1: return triangle3();
    case 2: return quad4();
    case 3: return quad8();
    case 4: return triangle6();
    case 8: return quad9();
    default: return {};
    }
}

inline std::string typeName(int type)
{
    return "type " + std::to_string(type);
}

} // namespace ElementFixtures
