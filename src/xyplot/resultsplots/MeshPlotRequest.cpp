/*
 * Turns the text and numbers saved by the mesh sheet into a checked request. The plotted component
 * is looked at first, since crack quantities need no contour text; otherwise the line kind decides
 * whether the text is read as a bar width, a particle line or a contour expression. Lines are
 * reduced to a point and a unit direction, and expressions are evaluated once on trial, so bad
 * input is reported here rather than while the curve is computed. The request is reset at the
 * start, but a failed parse may leave it partly filled.
 */
#include "xyplot/resultsplots/MeshPlotRequest.h"

#include "inputmodel/geometry/Tolerance.h"
#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"

#include <cmath>

namespace {

/// The whole text is one finite number. Inner blanks are not removed first, so "1 2" is no
/// number rather than 12.
bool oneNumber(const QString &text, double &number)
{
    bool ok = false;
    number = text.trimmed().toDouble(&ok);
    // Qt also converts texts such as "inf" and "nan", hence the separate finiteness test.
    return ok && std::isfinite(number);
}

MeshPlotRequest::Error error(const char *message, const char *details = nullptr)
{
    return {LocalizedMessage(message), details ? QString(LocalizedMessage(details)) : QString()};
}

std::optional<MeshPlotRequest::Error> parseLine(MeshPlotRequest &request, const QString &contour, bool is3D,
                                                const Rect3 &bounds)
{
    const QStringList args = zvq_notWhiteArgs(contour);
    // This limit also protects the array below, which has room for six numbers. Five numbers in 3D
    // pass here and are refused by the count test further on.
    if (args.size() > (is3D ? 6 : 4))
        return error("Point and direction has two many numbers.");
    double n[6] = {};
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!oneNumber(args[i], n[i]))
            return error("Point and direction numbers must all be valid numbers.");
    }
    const qsizetype count = args.size();
    Point3 p0;
    Point3 e;
    if (is3D) {
        if (count == 4) {
            // The added 0.1 absorbs small rounding below a whole number before truncation: 1.95
            // becomes 2.05 and gives axis 2, while 1.5 becomes 1.6 and gives axis 1.
            const int axis = int(n[3] + 0.1);
            if (axis < 1 || axis > 3)
                return error("3D contour axis is not valid.", "Axis argument #4 must be 1, 2, or 3.");
            p0 = Point3FromXYZ(n[0], n[1], n[2]);
            if (axis == 1) {
                e = Point3FromXYZ(1, 0, 0);
                // The coordinate along the chosen axis is replaced by the mesh's lower bound, so
                // distances start at the edge of the mesh and the number typed for that coordinate
                // has no effect.
                p0.x = Rect3MinX(bounds);
            } else if (axis == 2) {
                e = Point3FromXYZ(0, 1, 0);
                p0.y = Rect3MinY(bounds);
            } else {
                e = Point3FromXYZ(0, 0, 1);
                p0.z = Rect3MinZ(bounds);
            }
        } else if (count == 6) {
            p0 = Point3FromXYZ(n[0], n[1], n[2]);
            e = Point3FromXYZ(n[3], n[4], n[5]);
        } else {
            return error("Point and direction plots in 3D needs 4 or 6 comma-separated values.",
                         "First three define a point; rest define an axis or a 3D direction.");
        }
    } else if (count == 1) {
        // A single number n gives the vertical line x = n, with distance measured upwards from the
        // bottom of the mesh.
        p0 = Point3FromXY(n[0], Rect3MinY(bounds));
        e = Point3FromXY(0, 1);
    } else if (count == 2) {
        // With two numbers the first is checked but not used: "5,2" gives the horizontal line y =
        // 2 starting at the left edge of the mesh.
        p0 = Point3FromXY(Rect3MinX(bounds), n[1]);
        e = Point3FromXY(1, 0);
    } else if (count == 4) {
        p0 = Point3FromXY(n[0], n[1]);
        e = Point3FromXY(n[2], n[3]);
    } else {
        // Three numbers would leave the direction half given, and none give no line at all.
        return error("Point and direction numbers must all be valid numbers.",
                     "Enter (n1) for x=n1, (n1,n2) for y=n2, or (n1,n2,n3,n4) for the line (n1,n2)+d*(n3,n4).");
    }
    const double length = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
    // The negated comparison also refuses a NaN length, and the finiteness test refuses a
    // direction so large that its squares overflow.
    if (!(length > 0.0) || !std::isfinite(length))
        return error("Point and direction numbers must all be valid numbers.", "The direction must not be zero.");
    request.p0 = p0;
    // Scaling to unit length makes projections onto the direction true distances: (3,4) has length
    // 5 and becomes (0.6,0.8).
    request.direction = Point3FromXYZ(e.x / length, e.y / length, e.z / length);
    return std::nullopt;
}

std::optional<MeshPlotRequest::Error> parseContour(MeshPlotRequest &request, const QString &contour)
{
    QString text = contour;
    Expression::removeWhiteSpaces(text);
    if (text.isEmpty())
        return error("Invalid plot contour expression.", "The plot contour expression is empty");
    // A plain number is stored as the constant and leaves the expression unset, which is how the
    // two forms of contour can be told apart.
    if (oneNumber(text, request.constant))
        return std::nullopt;
    VariableTable variables;
    // Each kind defines the variables its expression may use, with 1 as a trial value. The default
    // case is reached for AngleOfDistance.
    switch (request.kind) {
    case MeshPlotRequest::XOfY:
        variables.setValue(QStringLiteral("#y"), QStringLiteral("1"));
        variables.setValue(QStringLiteral("#Z"), QStringLiteral("1"));
        break;
    case MeshPlotRequest::YOfX:
        variables.setValue(QStringLiteral("#x"), QStringLiteral("1"));
        variables.setValue(QStringLiteral("#R"), QStringLiteral("1"));
        break;
    case MeshPlotRequest::DistanceOfAngle:
        variables.setValue(QStringLiteral("#T"), QStringLiteral("1"));
        break;
    default:
        variables.setValue(QStringLiteral("#D"), QStringLiteral("1"));
        break;
    }
    Expression expression(text);
    const QString failure = expression.evaluateWith(variables);
    if (!failure.isNull())
        return MeshPlotRequest::Error{LocalizedMessage("Invalid plot contour expression."), failure};
    // The trial value is discarded; what counts is that the result is a number and not some other
    // type.
    double value = 0.0;
    if (!expression.numericValue(&value))
        return error("Invalid plot contour expression.", "The plot contour expression does not evaluate to a number");
    // Stored after both checks have passed, so a failed contour leaves no expression in the
    // request.
    request.expression = std::move(expression);
    request.variables = std::move(variables);
    return std::nullopt;
}

} // namespace

bool MeshPlotRequest::isCrackComponent(int component)
{
    return component == 59 || component == 60 || (component >= 63 && component <= 65)
           || (component >= 131 && component <= 142);
}

std::optional<MeshPlotRequest::Error> MeshPlotRequest::parse(MeshPlotRequest &request, int kind, double halfWidth,
                                                             const QString &contour, int component, bool is3D,
                                                             const Rect3 &bounds)
{
    request = MeshPlotRequest();
    request.kind = kind;
    request.halfWidth = halfWidth;
    // A band of practically zero width needs one line; a wider one is sampled along ten.
    request.lines = NearlyEqual(halfWidth, 0.0) ? 1 : 10;
    // The component overrides the sheet's line kind here, and the contour text is not read, so
    // whatever it holds cannot fail a crack plot.
    if (isCrackComponent(component)) {
        request.kind = Crack;
        return std::nullopt;
    }
    switch (kind) {
    case Histogram:
        if (!oneNumber(contour, request.barWidth))
            return error("Histograms must specify only a number.", "The number is the width of the bars in the histogram.");
        // Zero cannot serve as a width to divide by. As -1 it asks for one bar, which
        // ParticleHistogram::compute raises to its minimum of five.
        if (request.barWidth == 0.0)
            request.barWidth = -1.0;
        return std::nullopt;
    case CurrentParticles:
    case InitialParticles:
        return parseLine(request, contour, is3D, bounds);
    case XOfY:
    case YOfX:
    case DistanceOfAngle:
    case AngleOfDistance:
        return parseContour(request, contour);
    // Kinds without a contour to read are accepted as they are.
    default:
        return std::nullopt;
    }
}
