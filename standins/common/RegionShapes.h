// Whether a point lies in the shapes of a Body, a Hole or a boundary-condition zone.
#pragma once

#include "standins/common/InputElement.h"

#include <utility>
#include <vector>

namespace standin {

/// Shapes read once from the input, then tested for millions of points. Rect, Oval and
/// Polygon test x and y; Box, Sphere (the ellipsoid in its box) and Cylinder (along its axis
/// attribute) test x, y and z; Line selects points within its tolerance. A shape nested in
/// another is cut out of it (and a shape nested in that one put back). Other elements
/// (rotations, arcs, tori, polyhedra) are passed over.
class RegionShapes {
public:
    enum class Kind { Rect, Oval, Polygon, Box, Sphere, Cylinder, Line, Other };

    static Kind kindOf(const InputElement &element);
    /// The shapes a holder (Body, Hole, BCShape) lists; lineTolerance serves Lines without a
    /// tolerance attribute.
    static RegionShapes of(const InputElement &holder, double lineTolerance = 0.0);
    /// One element read as a shape of the given kind: a BCLine as a Line, an LdRect as a Rect.
    static RegionShapes as(const InputElement &element, Kind kind, double lineTolerance = 0.0);

    bool contains(const double p[3]) const;
    /// The box around the shapes; false when there are none. 2D shapes leave z open.
    bool bounds(double min[3], double max[3]) const;

private:
    struct Shape {
        Kind kind = Kind::Other;
        double min[3] = {};
        double max[3] = {};
        int axis = 2;
        /// Line: its ends (x1, y1, x2, y2) and tolerance.
        double line[4] = {};
        double tolerance = 0.0;
        std::vector<std::pair<double, double>> polygon;
        std::vector<Shape> cuts;
    };

    static Shape read(const InputElement &element, Kind kind, double lineTolerance);
    static bool inside(const Shape &shape, const double p[3]);
    static bool insideItself(const Shape &shape, const double p[3]);

    std::vector<Shape> m_shapes;
};

} // namespace standin
