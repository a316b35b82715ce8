// The nodes or particles a boundary-condition zone of the solver input applies to.
#pragma once

#include "standins/common/InputElement.h"
#include "standins/writer/ResultsTextWriter.h"

#include <QList>

#include <vector>

namespace standin {

class ZoneSelection {
public:
    /// The 0-based positions in points that the zone selects: BCLine the points within its
    /// tolerance (or the given one) of the segment, BCPt the one nearest point, BCBox and
    /// LdRect the points in the box, BCShape the points in its shapes. Zones named by a path
    /// or keypoint, and arcs, select nothing here.
    static QList<qsizetype> select(const InputElement &zone, const std::vector<NodeRow> &points, double tolerance);
    /// Whether the element is a zone that select() understands.
    static bool isZone(const InputElement &element);
};

} // namespace standin
