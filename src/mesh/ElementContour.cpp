// The contour plot of the mesh: node values of every mesh quantity, the extrapolation of
// particle values to the nodes, the sub-elements each element is cut into, their values and
// colours, and the loaders that put it together for a window.
#include "mesh/Element.h"

#include "inputmodel/geometry/Tolerance.h"
#include "mesh/Element3.h"
#include "mesh/Interface.h"
#include "mesh/MeshExpressionContext.h"
#include "mesh/MeshPlotDocument.h"
#include "mesh/ParticleExpressionContext.h"
#include "mesh/PlotDrawingContext2D.h"
#include "mesh/PlotValueSource.h"
#include "mesh/SpectrumColor.h"
#include "platform/UserDefaults.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

/// The in-plane rotation of a plot at `angle` degrees; none when the angle counts as 0, so that
/// an unrotated plot shows the stored values bit for bit.
struct Rotation
{
    // When the angle counts as 0, c and s keep 1 and 0, and the flag sends the methods down the
    // branches that return their arguments untouched.
    explicit Rotation(double angle)
        : rotated(!NearlyEqual(angle, 0.0))
    {
        if (rotated) {
            const double t = angle * std::numbers::pi / 180.0;
            c = std::cos(t);
            s = std::sin(t);
        }
    }
    /// Component 0 (xx), 1 (yy) or 2 (xy) of a tensor.
    double tensor(double xx, double yy, double xy, int component) const
    {
        if (!rotated)
            return component == 0 ? xx : component == 1 ? yy : xy;
        // At 45 degrees a pure shear xy = 10 gives xx = -10, yy = 10 and xy = 0. At 90 degrees xx
        // and yy change places and xy changes sign.
        switch (component) {
        case 0: return c * c * xx + s * s * yy - 2.0 * c * s * xy;
        case 1: return s * s * xx + c * c * yy + 2.0 * c * s * xy;
        default: return (c * c - s * s) * xy + c * s * (xx - yy);
        }
    }
    /// Component 0, 1 or 2 of an engineering strain triple (exx, eyy, gxy).
    double strain(double exx, double eyy, double gxy, int component) const
    {
        if (!rotated)
            return component == 0 ? exx : component == 1 ? eyy : gxy;
        // An engineering shear is twice the tensor shear, so gxy enters the normal strains with c
        // s instead of 2 c s, and the shear row takes 2 c s times the difference. For exx = 0.02
        // alone at 45 degrees the triple becomes 0.01, 0.01, 0.02.
        switch (component) {
        case 0: return c * c * exx + s * s * eyy - c * s * gxy;
        case 1: return s * s * exx + c * c * eyy + c * s * gxy;
        default: return (c * c - s * s) * gxy + 2.0 * c * s * (exx - eyy);
        }
    }
    /// Component 0 (x) or 1 (y) of a vector.
    double vector(double x, double y, int component) const
    {
        if (!rotated)
            return component == 0 ? x : y;
        return component == 0 ? c * x - s * y : s * x + c * y;
    }
    bool rotated;
    double c = 1.0;
    double s = 0.0;
};

/// A user default, or `fallback` when nothing registered it (a bare test run).
QVariant defaultOr(const char *key, const QVariant &fallback)
{
    const QVariant v = UserDefaults::standard().value(QString::fromLatin1(key));
    return v.isValid() ? v : fallback;
}


// The count must be at least 1, since the first point is read unconditionally. The last line
// returns to that point, so the stroked outline has no open side.
QPainterPath closedPath(const Point3 *points, int count)
{
    QPainterPath path;
    path.moveTo(double(float(points[0].x)), double(float(points[0].y)));
    for (int i = 1; i < count; ++i)
        path.lineTo(double(float(points[i].x)), double(float(points[i].y)));
    path.lineTo(double(float(points[0].x)), double(float(points[0].y)));
    return path;
}

} // namespace

// ---- node values

double Element::getNode_value_angle_source(int local, int component, double angle, const MeshPlotDocument &doc,
                                           MeshExpressionContext *expression) const
{
    const NodeList &nodes = doc.nodes();
    const NodalPoint &node = node_nodes(local, nodes);
    const Rotation rot(angle);
    switch (component) {
    case 1002:
    case 1003:
    case 1004:
    case 1005:
    case 1006:
    case 1007:
    case 1032:
        return node.meshPlotValue(component, angle);
    case 1008: return m_material;
    case 1009:
    case 1010:
    case 1011:
    case 1012:
    case 1013:
    case 1014: {
        // The strains are evaluated at the node's own natural coordinates from this element's
        // nodes alone, so two elements that share a node can give different values there.
        Point3 coords[MaxNodes];
        getCoordinates(coords, nodes);
        double xi = 0.0, eta = 0.0;
        getNode_xi_eta_nodes(local, xi, eta, coords);
        double N[MaxNodes] = {}, dNdx[MaxNodes] = {}, dNdy[MaxNodes] = {}, asbe[MaxNodes] = {};
        shape(N, dNdx, dNdy, asbe, CartesianDerivatives, xi, eta, coords);
        double exx = 0.0, eyy = 0.0, gxy = 0.0, dvdx = 0.0, dudy = 0.0, hoop = 0.0;
        for (int i = 0, n = numnds(); i < n; ++i) {
            const Point3 *d = node_nodes(i, nodes).displace();
            // A node without displacements counts as unmoved and adds nothing to the sums.
            const double u = d ? d->x : 0.0, v = d ? d->y : 0.0;
            exx += dNdx[i] * u;
            eyy += dNdy[i] * v;
            gxy += dNdx[i] * v + dNdy[i] * u;
            dvdx += dNdx[i] * v;
            dudy += dNdy[i] * u;
            // On the axis u/r has the limit du/dr.
            hoop += (coords[local].x != 0.0 ? asbe[i] : dNdx[i]) * u;
        }
        // Strains and displacement gradients are given in percent, so 0.002 is answered as 0.2.
        // The hoop sum counts only for analysis type 2, and the two gradients are returned without
        // rotation.
        switch (component) {
        case 1009:
        case 1010:
        case 1011:
            return 100.0 * rot.strain(exx, eyy, gxy, component - 1009);
        case 1012: return doc.np() == 2 ? 100.0 * hoop : 0.0;
        case 1013: return 100.0 * dvdx;
        default: return 100.0 * dudy;
        }
    }
    case 1015:
    case 1016:
    case 1017: {
        const double *s = stressOnNode(local);
        // Slot 3 is the in-plane shear; slot 2 is the out-of-plane stress, which a turn about the
        // z axis leaves alone and which case 1018 therefore returns as stored.
        return s ? rot.tensor(s[0], s[1], s[3], component - 1015) : 0.0;
    }
    case 1018: {
        const double *s = stressOnNode(local);
        return s ? s[2] : 0.0;
    }
    case 1019:
    case 1020: {
        const Point3 f = forceOnNode(local);
        return rot.vector(f.x, f.y, component - 1019);
    }
    case 1021: return energy();
    case 1022: {
        if (!expression)
            return MeshExpressionContext::FailedValue;
        const std::vector<int> &codes = expression->codes();
        // Values are stored by their position in the code list, which the expression relies on
        // when it is evaluated. The inner calls get no expression, so a 1022 among the codes
        // yields FailedValue instead of recursing without end.
        for (size_t i = 0; i < codes.size(); ++i)
            expression->setValue(qsizetype(i), getNode_value_angle_source(local, codes[i], angle, doc, nullptr));
        return expression->evaluate();
    }
    case 1023: return node.pt().x;
    case 1024: return node.pt().y;
    case 1025:
    case 1026: {
        if (!isInterfaceElement(elementType()))
            return 0.0;
        // Interfaces keep their traction vector in slots 0 (x) and 3 (y), so it turns as a vector
        // and not as a tensor.
        const double *s = stressOnNode(local);
        return s ? rot.vector(s[0], s[3], component - 1025) : 0.0;
    }
    case 1029: return m_angle;
    case 1030: return std::hypot(node.pt().x, node.pt().y);
    case 1031: {
        const double x = node.pt().x, y = node.pt().y;
        const double r = std::sqrt(x * x + y * y);
        if (r == 0.0)
            return 0.0;
        // The arcsine covers only the right half plane, so points with negative x are reflected.
        // The result is in radians from -pi/2 up to 3 pi/2: (-1, 1) gives 3 pi/4 and (-1, -1)
        // gives 5 pi/4. The clamp keeps a rounded ratio just beyond 1 from turning into NaN.
        const double a = std::asin(std::clamp(y / r, -1.0, 1.0));
        return x < 0.0 ? std::numbers::pi - a : a;
    }
    default: return 0.0;
    }
}

void Element::getPlotValues(int component, double angle, const MeshPlotDocument &doc,
                            MeshExpressionContext *expression)
{
    ElementExtras &x = extras();
    // Each node gets a computed value here, so bits left by an earlier extrapolation must go, or
    // setSubValue would still mark the sub-elements as having no value.
    x.missingValues = 0;
    for (int i = 0, n = numnds(); i < n; ++i)
        x.plotValues[i] = getNode_value_angle_source(i, component, angle, doc, expression);
}

void Element::getPlotValuesFromNodes(const NodeList &nodes)
{
    ElementExtras &x = extras();
    x.missingValues = 0;
    for (int i = 0, n = numnds(); i < n; ++i) {
        const NodalPoint &node = node_nodes(i, nodes);
        // The number is copied even for a node without a value; the bit is what tells them apart.
        // Local node 2 without a value sets bit value 4.
        x.plotValues[i] = node.plotValue();
        if (!node.hasPlotValue())
            x.missingValues |= 1u << i;
    }
}

// ---- sub-elements

void Element::clearSubElements()
{
    // An element that never held plot data stays without extras; calling extras() here would
    // create them just to clear them.
    if (!m_extras)
        return;
    m_extras->subPaths.clear();
    m_extras->subValues.clear();
    m_extras->subColors.clear();
    m_extras->subValid.clear();
}

void Element::subElementCoords(Point3 *coords, const NodeList &nodes, bool displaced) const
{
    if (displaced)
        getDisplacedCoords(coords, nodes);
    else
        getCoordinates(coords, nodes);
}

void Element::resetSubElements(size_t count)
{
    // The four lists are parallel and are indexed with one another's positions, so they are
    // resized together. Stale values and colours go with the old paths.
    ElementExtras &x = extras();
    x.subPaths.assign(count, QPainterPath());
    x.subValues.assign(count, 0.0);
    x.subColors.assign(count, QColor(Qt::red));
    x.subValid.assign(count, true);
}

void Element::quadrilateralSubPaths(const Point3 *coords, int density)
{
    // The density must be at least 1, as it is a divisor. Cells are stored row by row, eta outside
    // and xi inside, and setPlotValues must walk them in the same order. With density 2 the cell
    // width is 1, and the cell i = 1, j = 0 spans xi -1 to 0 and eta 0 to 1 at position 2.
    resetSubElements(size_t(density) * size_t(density));
    const double d = 2.0 / density;
    for (int i = 0; i < density; ++i) {
        // Both bounds come from the same expression, so the upper bound of one row equals the
        // lower bound of the next exactly and neighbouring cells share their corners without gaps.
        const double eta0 = -1.0 + i * d, eta1 = -1.0 + (i + 1) * d;
        for (int j = 0; j < density; ++j) {
            const double xi0 = -1.0 + j * d, xi1 = -1.0 + (j + 1) * d;
            Point3 corners[4];
            findCoords(corners[0], xi0, eta0, coords);
            findCoords(corners[1], xi1, eta0, coords);
            findCoords(corners[2], xi1, eta1, coords);
            findCoords(corners[3], xi0, eta1, coords);
            extras().subPaths[size_t(i * density + j)] = closedPath(corners, 4);
        }
    }
}

void Element::allocateSubElements(const NodeList &nodes, int density, bool displaced, bool nowDisplaced)
{
    const size_t count = size_t(density) * size_t(density);
    // The list size stands for the density: going from 4 to 5 changes 16 paths to 25. Node
    // positions are not compared. Paths that are kept still get new values from the setPlotValues
    // call that follows in the loader.
    if (!subPaths().empty() && subPaths().size() == count && displaced == nowDisplaced)
        return;
    Point3 coords[MaxNodes];
    subElementCoords(coords, nodes, displaced);
    quadrilateralSubPaths(coords, density);
}

void Element::setSubValue(size_t i, double xi, double eta)
{
    const double value = findValueAtXi(xi, eta);
    ElementExtras &x = extras();
    x.subValues[i] = value;
    // Interpolation draws on the element's nodes together, so one node without a value invalidates
    // each of its sub-elements. The finite test also drops overflows and NaN. The colour stays as
    // it was until setColorsFrom runs.
    x.subValid[i] = allPlotValues() && std::isfinite(value);
}

void Element::setPlotValues()
{
    if (subPaths().empty())
        return;
    // The density is not stored but recovered from the n squared paths, and rounding guards
    // against a root just below the whole number. Values are taken at the cell centres: for n = 2
    // these are -0.5 and 0.5 in each direction.
    const int n = int(std::lround(std::sqrt(double(subPaths().size()))));
    const double d = 2.0 / n;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            setSubValue(size_t(i * n + j), -1.0 + (j + 0.5) * d, -1.0 + (i + 0.5) * d);
    }
}

void Element::setColorsFrom(double min, double scale)
{
    if (!m_extras)
        return;
    ElementExtras &x = *m_extras;
    // The invalid colour is the signal by which fill leaves a sub-element out. With min 10 and
    // scale 0.05 a value of 15 asks for the spectrum colour at 0.25.
    for (size_t i = 0; i < x.subValues.size(); ++i)
        x.subColors[i] = x.subValid[i] ? SpectrumColor((x.subValues[i] - min) * scale) : QColor();
}

void Element::fill(PlotDrawingContext2D &context) const
{
    const ElementExtras &x = extrasOrNone();
    if (x.subPaths.empty())
        return;
    QPainter *painter = context.painter();
    const double width = double(context.pixel()) * (isInterfaceElement(elementType()) ? 4.0 : 1.0);
    // This pen sets the width for the whole run. The loop compares pens by colour only, so without
    // it a pen already in the first colour would be kept at whatever width it had.
    painter->setPen(QPen(Qt::black, width));
    for (size_t i = 0; i < x.subPaths.size(); ++i) {
        const QColor &color = x.subColors[i];
        // A sub-element without a value is left for the background to show.
        if (!color.isValid())
            continue;
        // Neighbours of one contour level share their pen and brush.
        if (painter->pen().color() != color)
            painter->setPen(QPen(color, width));
        // The style is tested too, because a brush that is switched off still reports a colour,
        // black by default, and a black sub-element would otherwise go unfilled.
        if (painter->brush().color() != color || painter->brush().style() != Qt::SolidPattern)
            painter->setBrush(color);
        painter->drawPath(x.subPaths[i]);
    }
    // The brush is switched off again so that outlines drawn next with this painter are not
    // filled.
    painter->setBrush(Qt::NoBrush);
}

bool Element::getValue(double &value, const QPointF &point) const
{
    const ElementExtras &x = extrasOrNone();
    for (size_t i = 0; i < x.subPaths.size(); ++i) {
        // The first path that contains the point decides, so a point on a shared edge goes to the
        // earlier sub-element, and an invalid one ends the search. The caller's value is left
        // unchanged when the answer is false.
        if (x.subPaths[i].contains(point)) {
            if (!x.subValid[i])
                return false;
            value = x.subValues[i];
            return true;
        }
    }
    return false;
}

// ---- triangles

void Element3::allocateSubElements(const NodeList &nodes, int density, bool displaced, bool)
{
    Point3 coords[MaxNodes];
    subElementCoords(coords, nodes, displaced);
    // Row i holds density - i upright and density - i - 1 inverted triangles, which sums to
    // density squared. For density 2 that is 3 in the first row and 1 in the second, 4 in all.
    resetSubElements(size_t(density) * size_t(density));
    const double d = 1.0 / density;
    size_t k = 0;
    for (int i = 0; i < density; ++i) {
        const double eta0 = i * d, eta1 = (i + 1) * d;
        for (int j = 0; j < density - i; ++j) {
            const double xi0 = j * d, xi1 = (j + 1) * d;
            Point3 corners[3];
            findCoords(corners[0], xi0, eta0, coords);
            findCoords(corners[1], xi1, eta0, coords);
            findCoords(corners[2], xi0, eta1, coords);
            extras().subPaths[k++] = closedPath(corners, 3);
            // The last upright triangle of a row touches the slanted side xi + eta = 1, and an
            // inverted one beside it would lie outside the element. The upright-then-inverted
            // order fixes the position k that setPlotValues relies on.
            if (j < density - i - 1) {
                findCoords(corners[0], xi1, eta0, coords);
                findCoords(corners[1], xi1, eta1, coords);
                findCoords(corners[2], xi0, eta1, coords);
                extras().subPaths[k++] = closedPath(corners, 3);
            }
        }
    }
}

void Element3::setPlotValues()
{
    if (subPaths().empty())
        return;
    // n^2 triangles: recover n from the list size.
    const int n = int(std::lround(std::sqrt(double(subPaths().size()))));
    const double d = 1.0 / n;
    size_t k = 0;
    for (int i = 0; i < n; ++i) {
        const double eta0 = i * d;
        for (int j = 0; j < n - i; ++j) {
            const double xi0 = j * d;
            // The sample points lie a quarter and three quarters of the way across the small
            // square that an upright and an inverted triangle share. For n = 2 the first pair is
            // (0.125, 0.125) and (0.375, 0.375), one on each side of their common edge.
            setSubValue(k++, xi0 + d / 4.0, eta0 + d / 4.0);
            if (j < n - i - 1)
                setSubValue(k++, xi0 + 3.0 * d / 4.0, eta0 + 3.0 * d / 4.0);
        }
    }
}

// ---- interfaces

void Interface::getPlotValuesFromNodes(const NodeList &nodes)
{
    // Extrapolated particle values are no tractions, so clearing the flag makes
    // allocateSubElements drop the interface's contour strip and keeps plotLimits out of the
    // range.
    m_plottingTraction = false;
    Element::getPlotValuesFromNodes(nodes);
}

void Interface::getPlotValues(int component, double angle, const MeshPlotDocument &doc,
                              MeshExpressionContext *expression)
{
    // For other components the element's plot values are left as they were. The flag keeps them
    // from use, since it empties the limits and the sub-element lists.
    m_plottingTraction = component == 1025 || component == 1026;
    if (m_plottingTraction)
        Element::getPlotValues(component, angle, doc, expression);
}

Point3 Interface::plotLimits() const
{
    // A minimum above the maximum marks an empty range, which the loader recognises and skips, so
    // interfaces do not stretch the range of quantities they do not show.
    if (!m_plottingTraction)
        return Point3FromXYZ(1.0, 0.0, 0.0);
    return Element::plotLimits();
}

void Interface::allocateSubElements(const NodeList &nodes, int density, bool displaced, bool nowDisplaced)
{
    if (!m_plottingTraction) {
        clearSubElements();
        return;
    }
    // An interface is cut along its length only, so the list size is the density itself and not
    // its square.
    if (!subPaths().empty() && subPaths().size() == size_t(density) && displaced == nowDisplaced)
        return;
    Point3 coords[MaxNodes];
    subElementCoords(coords, nodes, displaced);
    // The second face runs against the first; turn it so both run the same way.
    const int n = numnds(), half = n / 2;
    Point3 second[MaxNodes];
    // With 4 nodes the second face becomes nodes 3, 2; with 6 nodes it becomes 5, 4, 3. Only these
    // first entries of the array hold nodes.
    for (int k = 0; k < half; ++k)
        second[k] = coords[n - 1 - k];
    resetSubElements(size_t(density));
    const double d = 2.0 / density;
    for (int k = 0; k < density; ++k) {
        const double xi0 = -1.0 + k * d, xi1 = -1.0 + (k + 1) * d;
        Point3 corners[4];
        // The corners run forward along the first face and back along the second, so the strip
        // piece does not cross itself. Without the turned copy, equal xi would meet opposite ends
        // of the interface.
        findCoords(corners[0], xi0, 0.0, coords);
        findCoords(corners[1], xi1, 0.0, coords);
        findCoords(corners[2], xi1, 0.0, second);
        findCoords(corners[3], xi0, 0.0, second);
        extras().subPaths[size_t(k)] = closedPath(corners, 4);
    }
}

void Interface::setPlotValues()
{
    if (subPaths().empty())
        return;
    const int n = int(subPaths().size());
    const double d = 2.0 / n;
    // Each piece takes the value at its middle along the interface: for n = 4 at xi = -0.75,
    // -0.25, 0.25 and 0.75.
    for (int k = 0; k < n; ++k)
        setSubValue(size_t(k), -1.0 + (k + 0.5) * d, 0.0);
}

// ---- loaders

void Element::mpmExtrapolation(MeshPlotDocument &doc, int component, double angle,
                               ParticleExpressionContext *expression)
{
    NodeList &nodes = doc.plotNodes();
    // The sums of the previous plot must be cleared before particles add to them, and normalised
    // only after the last particle has been added.
    for (NodalPoint &node : nodes)
        node.zeroPlotValue();
    const ElementList &elements = doc.elements();
    const ArchiveFormat &arch = doc.arch();
    const int np = doc.np();
    const double time = doc.loadedTime();
    for (MaterialPoint &p : doc.plotPoints()) {
        if (p.inReservoir() || p.isRigid(doc))
            continue;
        // The element position comes from the archive: one outside the mesh is no element.
        const size_t e = size_t(p.inElem());
        // A negative position turns into a huge unsigned number, so this one comparison rejects
        // both ends of the range.
        if (e >= elements.size() || !elements[e])
            continue;
        Element &element = *elements[e];
        double value = 0.0;
        p.loadForPlot(component, angle, arch, np, time, &value, doc, expression);
        const double volume = p.deformedVolume(doc);
        double xi = 0.0, eta = 0.0;
        // Natural coordinates the particle already holds are reused. Otherwise the search starts
        // from the element's centroid and its result is stored in the particle, so that a later
        // load can skip it. When the search fails, the last finite iterate is used.
        if (!p.getXi(&xi, &eta)) {
            Point3 coords[MaxNodes];
            element.getCoordinates(coords, nodes);
            element.getCentroidXi(xi, eta);
            element.getXi(xi, eta, p.pt(), coords);
            p.setXi(xi, eta);
        }
        double N[MaxNodes] = {};
        element.shapeFunction(N, xi, eta);
        // The volume factor lets a large particle count for more than a small one at the same
        // place, and the shape function favours the nodes near it.
        for (int i = 0, n = element.numnds(); i < n; ++i)
            nodes[size_t(element.node(i))].addPlotValue(value, N[i] * volume);
    }
    // Quadratic shape functions can be negative inside an element, so the weights at a node can
    // cancel although particles reached it.
    for (NodalPoint &node : nodes)
        node.normPlotValue();
}

void Element::load2DPlotData(MeshPlotDocument &doc, int component, PlotValueSource &source)
{
    const double angle = source.stressAngle();
    const ElementList &elements = doc.elements();
    if (doc.isMPMResults()) {
        std::unique_ptr<ParticleExpressionContext> expression;
        // For other components the pointer stays null and is passed on as such. The expression is
        // made once and serves the whole particle loop.
        if (component == 35)
            expression = std::make_unique<ParticleExpressionContext>(source.expression());
        mpmExtrapolation(doc, component, angle, expression.get());
        for (const auto &element : elements)
            element->getPlotValuesFromNodes(doc.plotNodes());
        return;
    }
    std::unique_ptr<MeshExpressionContext> expression;
    if (component == 1022)
        expression = std::make_unique<MeshExpressionContext>(source.expression());
    for (const auto &element : elements)
        element->getPlotValues(component, angle, doc, expression.get());
}

Element::ContourOptions Element::ContourOptions::fromDefaults()
{
    ContourOptions options;
    // At most 100 (10,000 sub-elements an element), since the preference takes any number and
    // n^2 paths for every element must still fit in memory.
    options.density = std::clamp(defaultOr("Subelement in Mesh Plots", 2).toInt(), 1, 100);
    options.displaced = defaultOr("Contours in Displaced Mesh", true).toBool();
    return options;
}

Element::PlotRange Element::loadPlotDataForElements(MeshPlotDocument &doc, PlotValueSource &source)
{
    return loadPlotDataForElements(doc, source, ContourOptions::fromDefaults());
}

Element::PlotRange Element::loadPlotDataForElements(MeshPlotDocument &doc, PlotValueSource &source,
                                                    const ContourOptions &options)
{
    PlotRange range;
    const int component = source.plotComp();
    if (component == 1001)
        return range;
    const double angle = source.stressAngle();
    const ElementList &elements = doc.elements();
    NodeList &nodes = doc.plotNodes();
    bool displaced = false;
    // The first value sets both ends of the range, so the initial zeros do not count: values from
    // 5 to 9 give 5 to 9 and not 0 to 9.
    bool started = false;
    if (source.plotType() == PlotMPMMesh2D) {
        std::unique_ptr<ParticleExpressionContext> expression;
        if (component == 35)
            expression = std::make_unique<ParticleExpressionContext>(source.expression());
        mpmExtrapolation(doc, component, angle, expression.get());
        // A node that no particle reaches keeps 0, which counts; one whose weights cancel has
        // no value and stays out.
        for (const NodalPoint &node : nodes) {
            if (!node.hasPlotValue())
                continue;
            const double v = node.plotValue();
            range.min = started ? std::min(range.min, v) : v;
            range.max = started ? std::max(range.max, v) : v;
            started = true;
        }
        if (component == 28) {
            // Half a unit at each end keeps the range from having zero width: a lone value v gives
            // v - 0.5 to v + 0.5.
            range.min -= 0.5;
            range.max += 0.5;
        }
        for (const auto &element : elements)
            element->getPlotValuesFromNodes(nodes);
    } else {
        std::unique_ptr<MeshExpressionContext> expression;
        if (component == 1022)
            expression = std::make_unique<MeshExpressionContext>(source.expression());
        for (const auto &element : elements)
            element->getPlotValues(component, angle, doc, expression.get());
        for (const auto &element : elements) {
            const Point3 limits = element->plotLimits();
            // Reversed limits mean that the element has nothing to show for this component.
            if (limits.x > limits.y)
                continue;
            range.min = started ? std::min(range.min, limits.x) : limits.x;
            range.max = started ? std::max(range.max, limits.y) : limits.y;
            started = true;
        }
        if (component == 1008) {
            // Material numbers are whole, so this puts each in the middle of a band of width 1:
            // materials 1 to 3 give a range of 0.5 to 3.5.
            range.min -= 0.5;
            range.max += 0.5;
        }
        // Particle results leave this false, so their contours are built on the undeformed mesh
        // whatever the option says.
        displaced = options.displaced;
    }
    source.adjustRangeFor(component, range.min, range.max);
    const int density = std::clamp(options.density, 1, 100);
    // The document still tells how the existing paths were built. Its flag must change only after
    // this loop; set earlier, it would match the new state and the elements would keep paths from
    // the wrong mesh.
    for (const auto &element : elements)
        element->allocateSubElements(nodes, density, displaced, doc.subDisplaced());
    doc.setSubDisplaced(displaced);
    // Values come after allocation, because setPlotValues derives its sample points from the
    // number of paths and does nothing when there are none.
    for (const auto &element : elements)
        element->setPlotValues();
    source.setRangeComp(component);
    source.setDataMin(range.min);
    source.setDataMax(range.max);
    // The spectrum is set last, when the source already holds the component and both ends of the
    // adjusted range.
    source.setSpectrum(doc.resultsDocument());
    // The result counts as loaded even when no node or element gave a value; the range before
    // adjustment then starts from 0 to 0.
    range.valid = true;
    return range;
}
