// One mesh x-y plot request as parsed on the main thread: what the worker reads to compute the
// curve. Each worker gets its own copy, so a new request may be parsed while an older worker
// still runs.
#pragma once

#include "inputmodel/geometry/Point3.h"
#include "inputmodel/geometry/Rect3.h"
#include "language/Expression.h"
#include "language/VariableTable.h"

#include <QString>

#include <optional>

struct MeshPlotRequest
{
    /// The line kinds of the mesh sheet, and the crack plot the document sets itself.
    enum Kind {
        XOfY = 0,
        YOfX = 1,
        DistanceOfAngle = 2,
        AngleOfDistance = 3,
        CurrentParticles = 4,
        InitialParticles = 5,
        Histogram = 6,
        Crack = 11
    };

    int kind = XOfY;
    /// The band half-width, and the number of lines across the band (1 or 10).
    double halfWidth = 0.0;
    int lines = 1;
    /// The contour of kinds 0 to 3: an expression with its variable table, or a constant.
    std::optional<Expression> expression;
    VariableTable variables;
    double constant = 0.0;
    /// The particle line of kinds 4 and 5: a point and a unit direction.
    Point3 p0;
    Point3 direction;
    /// The histogram bar width; negative asks for a number of bars.
    double barWidth = -1.0;

    /// The quantities plotted per crack.
    static bool isCrackComponent(int component);

    /// What a failed parse reports: a message and its details (none when there are none).
    struct Error
    {
        QString message;
        QString details;
    };
    /// Parses the sheet's saved line kind, band half-width and contour text for `component`;
    /// `bounds` is the undeformed mesh's bounding box. Answers the error that ends the request,
    /// or none with `request` filled.
    static std::optional<Error> parse(MeshPlotRequest &request, int kind, double halfWidth, const QString &contour,
                                      int component, bool is3D, const Rect3 &bounds);
};
