/*
 * Implements what the mesh element classes share: node numbers, outlines, analysis results,
 * interpolation, drawing and the walks along element edges at a crack. setElemPath stores the
 * outline that elemPath, ptInElement, stroke and the base extent read, so it has to run before
 * them. Interpolation rests on the virtual shape: getXi inverts it, and findValueAtPt feeds the
 * result to findValueAtXi. Nodes are stored counting from 0, while the crack methods take edges
 * and node numbers counting from 1. Line width and colours are shared by all elements.
 */
#include "mesh/Element.h"

#include "inputmodel/geometry/Tolerance.h"
#include "mesh/CSTriangle.h"
#include "mesh/EightNodeIso.h"
#include "mesh/EightNodeIsoBrick.h"
#include "mesh/ElementStore.h"
#include "mesh/FourNodeIso.h"
#include "mesh/Lagrange2D.h"
#include "mesh/LinearInt.h"
#include "mesh/PlotDrawingContext2D.h"
#include "mesh/QuadInt.h"
#include "mesh/SixNodeIso.h"

#include <QPainter>
#include <QPen>
#include <QtDebug>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {
float meshLineWidth = 0.5f;
QColor meshLineColor;
QColor displacedMeshColor;

/// The Newton search stops when its step is shorter than this (in natural coordinates).
constexpr double NewtonTolerance = 0.001;
constexpr int NewtonSteps = 100;
} // namespace

Element::Element(int *storage, int outlinePoints, const int *nodeNumbers, int count, qint64 number)
    : m_index(number)
    , m_node(storage)
    , m_nodeCount(quint8(count))
    , m_outlineCapacity(quint8(outlinePoints))
{
    // Input numbers count from 1 and are stored from 0. The storage is the derived class's own
    // array, filled before that class's members are initialised, so an initialiser on the array
    // there would wipe these numbers.
    for (int i = 0; i < count; ++i)
        m_node[i] = nodeNumbers[i] - 1;
    // Repeating the first node after the last lets a closing side read corner k + 1 without a
    // wrap: with 4 nodes, slot 4 holds the first node again.
    m_node[count] = m_node[0];
}

Element::~Element() = default;

void *Element::operator new(std::size_t size)
{
    return ElementStore::allocate(size);
}

void Element::operator delete(void *element) noexcept
{
    ElementStore::release(element);
}

std::unique_ptr<Element> Element::elementOfType(int type, const int *nodeNumbers, qint64 number)
{
    switch (type) {
    case 1: return std::make_unique<CSTriangle>(nodeNumbers, number);
    case 2: return std::make_unique<FourNodeIso>(nodeNumbers, number);
    case 3: return std::make_unique<EightNodeIso>(nodeNumbers, number);
    case 4: return std::make_unique<SixNodeIso>(nodeNumbers, number);
    case 5: return std::make_unique<LinearInt>(nodeNumbers, number);
    case 6: return std::make_unique<QuadInt>(nodeNumbers, number);
    case 7: return std::make_unique<EightNodeIsoBrick>(nodeNumbers, number);
    case 8: return std::make_unique<Lagrange2D>(nodeNumbers, number);
    // Callers must expect null for a type outside 1 to 8.
    default: return nullptr;
    }
}

// ---- FEA data

void Element::setFEAMat(int material, double angle, double thickness)
{
    m_material = material;
    m_angle = angle;
    m_thickness = thickness;
    m_hasFEAStorage = true;
    // Results stored under the earlier material data are dropped; the next write starts again from
    // zeros.
    if (m_extras)
        m_extras->feaValues.reset();
}

ElementExtras &Element::extras()
{
    if (!m_extras)
        m_extras = std::make_unique<ElementExtras>();
    return *m_extras;
}

double *Element::feaValuesForWriting()
{
    if (!m_hasFEAStorage)
        return nullptr;
    std::unique_ptr<double[]> &values = extras().feaValues;
    // The first write makes one zeroed block: three force components for each node, then six
    // stress components for each node. For 4 nodes that is 36 doubles, with the stresses starting
    // at index 12.
    if (!values)
        values = std::make_unique<double[]>(size_t(9 * numnds()));
    return values.get();
}

void Element::setEnergy(double energy)
{
    extras().energy = energy;
}

void Element::setForceX(double fx, double fy, int local)
{
    if (!m_hasFEAStorage || local < 0 || local >= numnds())
        return;
    double *force = feaValuesForWriting() + 3 * local;
    force[0] = fx;
    force[1] = fy;
}

void Element::setSigX(double sxx, double syy, double sxy, int local)
{
    if (!m_hasFEAStorage || local < 0 || local >= numnds())
        return;
    // For local node 2 of 4 the offset is 12 + 12 = 24. The components run xx, yy, zz, xy; index 2
    // is left to setSigZ.
    double *stress = feaValuesForWriting() + 3 * numnds() + 6 * local;
    stress[0] = sxx;
    stress[1] = syy;
    stress[3] = sxy;
}

void Element::setSigZ(double szz, int local)
{
    if (!m_hasFEAStorage || local < 0 || local >= numnds())
        return;
    feaValuesForWriting()[3 * numnds() + 6 * local + 2] = szz;
}

Point3 Element::forceOnNode(int local) const
{
    const double *values = extrasOrNone().feaValues.get();
    if (!m_hasFEAStorage || !values || local < 0 || local >= numnds())
        return Point3Zero();
    const double *force = values + 3 * local;
    return Point3FromXYZ(force[0], force[1], force[2]);
}

const double *Element::stressOnNode(int local) const
{
    // Static, so that the returned pointer outlives the call. An element with FEA data but no
    // results yet reads as zeros, while one without FEA data gives null.
    static constexpr double NoStress[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    if (!m_hasFEAStorage || local < 0 || local >= numnds())
        return nullptr;
    const double *values = extrasOrNone().feaValues.get();
    return values ? values + 3 * numnds() + 6 * local : NoStress;
}

void Element::setElemPath(const NodeList &nodes)
{
    const std::optional<ElementOutline> path = makeElemPath(nodes, false);
    // The outline state is reset before the early return, so that an element that now has no
    // outline does not keep points from an earlier call.
    m_hasOutline = path.has_value();
    m_outlinePoints = 0;
    m_outlineClosed = false;
    if (!path)
        return;
    int count = path->count();
    // A closed outline loses its repeated end point and keeps only this flag: the 5 points of a
    // four-sided path are stored as 4, and elemPath adds the fifth again.
    m_outlineClosed = count > 1 && path->point(count - 1) == path->point(0);
    if (m_outlineClosed)
        --count;
    // Every outline a class makes fits its storage; points beyond them are dropped as the
    // outline itself drops points beyond its capacity.
    count = std::min(count, int(m_outlineCapacity));
    int *storage = outlineSlots();
    for (int i = 0; i < count; ++i) {
        const QPointF p = path->point(i);
        // Coordinates are kept as the bits of a float in int slots, so each reader has to cast
        // them back the same way.
        storage[2 * i] = std::bit_cast<int>(float(p.x()));
        storage[2 * i + 1] = std::bit_cast<int>(float(p.y()));
    }
    m_outlinePoints = quint8(count);
}

std::optional<ElementOutline> Element::elemPath() const
{
    if (!m_hasOutline)
        return std::nullopt;
    ElementOutline path;
    const int *storage = outlineSlots();
    for (int i = 0; i < m_outlinePoints; ++i)
        path.append(double(std::bit_cast<float>(storage[2 * i])), double(std::bit_cast<float>(storage[2 * i + 1])));
    if (m_outlineClosed)
        path.append(double(std::bit_cast<float>(storage[0])), double(std::bit_cast<float>(storage[1])));
    return path;
}

Rect3 Element::extent() const
{
    if (!m_hasOutline || m_outlinePoints == 0)
        return Rect3();
    const int *storage = outlineSlots();
    float minX = std::bit_cast<float>(storage[0]), maxX = minX;
    float minY = std::bit_cast<float>(storage[1]), maxY = minY;
    for (int i = 1; i < m_outlinePoints; ++i) {
        const float x = std::bit_cast<float>(storage[2 * i]), y = std::bit_cast<float>(storage[2 * i + 1]);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    return Rect3Make(minX, minY, 0.0, double(maxX) - double(minX), double(maxY) - double(minY), 0.0);
}

void Element::setDispPath(const NodeList &nodes)
{
    std::optional<ElementOutline> path = makeElemPath(nodes, true);
    // Only an element with a displaced outline allocates extras here; otherwise an outline left
    // from an earlier call is cleared.
    if (path)
        extras().dispPath = *path;
    else if (m_extras)
        m_extras->dispPath.reset();
}

// ---- coordinates

void Element::getCoordinates(Point3 *coords, const NodeList &nodes) const
{
    for (int i = 0, n = numnds(); i < n; ++i)
        coords[i] = nodes[size_t(m_node[i])].pt();
}

void Element::getDisplacedCoords(Point3 *coords, const NodeList &nodes) const
{
    for (int i = 0, n = numnds(); i < n; ++i) {
        // Only x and y are written; z in the caller's array keeps what it held.
        const Point3 p = nodes[size_t(m_node[i])].ptDisplaced(true);
        coords[i].x = p.x;
        coords[i].y = p.y;
    }
}

void Element::shapeFunction(double *N, double xi, double eta) const
{
    // With ShapeOnly the derivative arrays and the coordinates are null, so an override of shape
    // must not touch them for this type.
    shape(N, nullptr, nullptr, nullptr, ShapeOnly, xi, eta, nullptr);
}

bool Element::ptInElement(const Point3 &point) const
{
    if (!m_hasOutline)
        return false;
    // The crossing rule counts a side only when its ends lie on both sides of the point's y:
    // with every point above it, or none, the point is outside, and a search through a large
    // mesh answers most elements without making their outlines.
    const int *storage = outlineSlots();
    int above = 0;
    for (int i = 0; i < m_outlinePoints; ++i)
        above += double(std::bit_cast<float>(storage[2 * i + 1])) > point.y;
    // For a unit square from y = 0 to 1, a point at y = 2 counts 0 above and one at y = -1 counts
    // all 4; only a mixed count needs the full test. The strict comparison puts a point level with
    // the top outside.
    if (above == 0 || above == m_outlinePoints)
        return false;
    return elemPath()->contains(point.x, point.y);
}

int Element::nearestNode(const Point3 &point, const NodeList &nodes, bool displaced) const
{
    int best = 0;
    double bestDistance = 0.0;
    for (int i = 0, n = numnds(); i < n; ++i) {
        const double d = DistanceSquared2D(point, nodes[size_t(m_node[i])].ptDisplaced(displaced));
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return nodes[size_t(m_node[best])].index();
}

void Element::faceStart(Point3 &start, Point3 &slope, int face, int half, const NodeList &nodes) const
{
    const int faces = numFaces();
    if (face < 0 || face >= faces) {
        start = slope = Point3Zero();
        return;
    }
    const Point3 first = nodes[size_t(m_node[face])].pt();
    const Point3 second = nodes[size_t(m_node[(face + 1) % faces])].pt();
    // The mid-side node of a face is local node face + faces: face 2 of an 8-node element uses
    // node 6. Without such nodes the middle is computed, so both halves are equally long.
    const Point3 middle = hasMidSideNodes()
        ? nodes[size_t(m_node[face + faces])].pt()
        : Point3FromXYZ((first.x + second.x) / 2.0, (first.y + second.y) / 2.0, (first.z + second.z) / 2.0);
    // Half 1 runs from the first corner to the middle, any other value from the middle to the
    // second corner. slope is the whole difference rather than a unit vector, so start + slope is
    // the far end of the half.
    const Point3 from = half == 1 ? first : middle;
    const Point3 to = half == 1 ? middle : second;
    start = from;
    slope = Point3FromXYZ(to.x - from.x, to.y - from.y, to.z - from.z);
}

// ---- the virtual interface

std::optional<ElementOutline> Element::makeElemPath(const NodeList &nodes, bool displaced)
{
    ElementOutline path;
    auto add = [&](int local) {
        const Point3 p = nodes[size_t(m_node[local])].ptDisplaced(displaced);
        path.append(p.x, p.y);
    };

    const int faces = numFaces();
    // Integer division gives the number of corners for 6, 8 and 9 nodes, 3, 4 and 4, so a ninth
    // node is left out of the outline.
    const int firstMidSide = numnds() / 2;
    add(0);
    for (int k = 0; k < faces; ++k) {
        if (hasMidSideNodes()) {
            add(firstMidSide + k);
            // The slot after the last corner is a mid-side node in these classes, so the last
            // side closes on the start point instead.
            add(k == faces - 1 ? 0 : k + 1);
        } else {
            add(k + 1);
        }
    }
    return path;
}

SideRange Element::sideRange() const
{
    const Rect3 box = extent();
    const double w = box.size.x, h = box.size.y;
    return {float(std::min(w, h)), float(std::max(w, h))};
}

void Element::getCentroidXi(double &xi, double &eta) const
{
    // findValueAtPt starts its search here, so a class whose middle is not at the natural origin
    // needs an override.
    xi = 0.0;
    eta = 0.0;
}

Point3 Element::plotLimits() const
{
    const double *values = plotValues();
    double low = values[0], high = values[0];
    for (int i = 1, n = numnds(); i < n; ++i) {
        low = std::min(low, values[i]);
        high = std::max(high, values[i]);
    }
    return Point3FromXYZ(low, high, 0.0);
}

// Applies Newton's method to the interpolated position. xi and eta must hold a starting guess on
// entry, and they hold the last values reached on return, also after false, which reports a
// singular or non-finite step.
bool Element::getXi(double &xi, double &eta, const Point3 &point, const Point3 *coords) const
{
    // Zeroed so that a class that computes no derivatives (interfaces, bricks) gives a singular
    // Jacobian instead of reading garbage.
    double N[MaxNodes] = {}, dNdxi[MaxNodes] = {}, dNdeta[MaxNodes] = {};
    const int n = numnds();
    for (int step = 0; step < NewtonSteps; ++step) {
        shape(N, dNdxi, dNdeta, nullptr, NaturalDerivatives, xi, eta, coords);
        // fx and fy are the distance by which the current guess misses the point; a, b, c and d
        // become dx/dxi, dx/deta, dy/dxi and dy/deta.
        double fx = -point.x, fy = -point.y, a = 0.0, b = 0.0, c = 0.0, d = 0.0;
        for (int i = 0; i < n; ++i) {
            fx += N[i] * coords[i].x;
            fy += N[i] * coords[i].y;
            a += coords[i].x * dNdxi[i];
            b += coords[i].x * dNdeta[i];
            c += coords[i].y * dNdxi[i];
            d += coords[i].y * dNdeta[i];
        }
        const double det = a * d - b * c;
        if (det == 0.0 || !std::isfinite(det))
            return false;
        // The step solves J (dxi, deta) = -(fx, fy). For a 4-node square from -1 to 1, J is the
        // identity: from (0, 0) the point (0.5, 0) is reached in one step, and the next step, of
        // length zero, ends the loop.
        const double dxi = (b * fy - d * fx) / det;
        const double deta = (c * fx - a * fy) / det;
        if (!std::isfinite(dxi) || !std::isfinite(deta))
            return false;
        xi += dxi;
        eta += deta;
        if (std::sqrt(dxi * dxi + deta * deta) < NewtonTolerance)
            break;
    }
    return true;
}

double Element::findValueAtPt(const Point3 &point, const Point3 *coords, bool *ok, const double *values) const
{
    double xi = 0.0, eta = 0.0;
    getCentroidXi(xi, eta);
    const bool found = getXi(xi, eta, point, coords);
    if (ok)
        *ok = found;
    // A failed search still gives a value, taken at the last xi and eta reached; only ok tells the
    // caller about it.
    return findValueAtXi(xi, eta, values);
}

double Element::findValueAtXi(double xi, double eta, const double *values) const
{
    double N[MaxNodes] = {};
    shapeFunction(N, xi, eta);
    const int n = numnds();
    if (!values)
        values = plotValues();
    double value = 0.0;
    for (int i = 0; i < n; ++i)
        value += N[i] * values[i];
    if (std::isnan(value)) {
        qWarning("(xi,eta) = (%lf,%lf)", xi, eta);
        for (int i = 0; i < n; ++i)
            qWarning("%d %lf %lf", i, N[i], values[i]);
    }
    return value;
}

void Element::shape(double *, double *, double *, double *, int, double, double, const Point3 *) const
{
    qWarning("element without shape function override");
}

void Element::finishCartesian(const double *N, double *dNdxi, double *dNdeta, double *asbe, const Point3 *coords) const
{
    const int n = numnds();
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0, r = 0.0;
    for (int i = 0; i < n; ++i) {
        // a to d are the same Jacobian terms as in getXi, and r is the interpolated x of the
        // point, by which N is divided for asbe.
        a += coords[i].x * dNdxi[i];
        b += coords[i].x * dNdeta[i];
        c += coords[i].y * dNdxi[i];
        d += coords[i].y * dNdeta[i];
        r += N[i] * coords[i].x;
    }
    const double det = a * d - b * c;
    for (int i = 0; i < n; ++i) {
        // Both natural derivatives are copied first, because the arrays are overwritten in place
        // with dN/dx and dN/dy.
        const double dxi = dNdxi[i], deta = dNdeta[i];
        dNdxi[i] = (d * dxi - c * deta) / det;
        dNdeta[i] = (a * deta - b * dxi) / det;
        // At r = 0 the quotient has no finite value, so zero is used.
        if (asbe)
            asbe[i] = r == 0.0 ? 0.0 : N[i] / r;
    }
}

void Element::stroke(PlotDrawingContext2D &context) const
{
    const std::optional<ElementOutline> path = elemPath();
    if (!path)
        return;
    QPainter *painter = context.painter();
    painter->setPen(QPen(meshLineColor, double(meshLineWidth * context.pixel())));
    painter->setBrush(Qt::NoBrush);
    path->stroke(*painter);
}

void Element::glStroke(PlotDrawingContextGL &, const NodeList &) const {}

void Element::strokeNumber(PlotDrawingContext2D &context, bool displaced, const NodeList &nodes) const
{
    strokeNumberAt(context, displaced, nodes, 0.0, 0.0);
}

void Element::strokeNumberAt(PlotDrawingContext2D &context, bool displaced, const NodeList &nodes, double xi,
                             double eta) const
{
    QPainter *painter = context.painter();
    painter->setPen(meshLineColor);
    Point3 coords[MaxNodes];
    if (displaced)
        getDisplacedCoords(coords, nodes);
    else
        getCoordinates(coords, nodes);
    Point3 at;
    findCoords(at, xi, eta, coords);
    context.paintLabel(elementLabel(), 0.0, at.x, at.y,
                       PlotDrawingContext2D::LabelCentred | PlotDrawingContext2D::LabelFramed);
    painter->setPen(meshLineColor);
}

void Element::strokeDisplaced(PlotDrawingContext2D &context) const
{
    const ElementOutline *path = dispPath();
    if (!path)
        return;
    QPainter *painter = context.painter();
    painter->setPen(QPen(displacedMeshColor, double(meshLineWidth * context.pixel())));
    painter->setBrush(Qt::NoBrush);
    path->stroke(*painter);
}

void Element::findCoords(Point3 &point, double xi, double eta, const Point3 *coords) const
{
    double N[MaxNodes] = {};
    shapeFunction(N, xi, eta);
    double x = 0.0, y = 0.0;
    for (int i = 0, n = numnds(); i < n; ++i) {
        x += N[i] * coords[i].x;
        y += N[i] * coords[i].y;
    }
    point.x = x;
    point.y = y;
}

int Element::numnds() const
{
    return 4;
}

bool Element::hasMidSideNodes() const
{
    return false;
}

int Element::numFaces() const
{
    return 4;
}

void Element::getNode_xi_eta_nodes(int local, double &xi, double &eta, const Point3 *coords) const
{
    if (local < 0 || local >= numnds() || !coords)
        return;
    // This suits elements whose natural coordinates are the model point itself, as in CSTriangle;
    // a class with fixed natural node positions, such as EightNodeIso, overrides it.
    xi = coords[local].x;
    eta = coords[local].y;
}

double Element::area(const NodeList &nodes) const
{
    // The outline polygon: corners in order, each followed by its mid-side node.
    Point3 polygon[MaxNodes];
    int count = 0;
    const int faces = numFaces();
    for (int k = 0; k < faces; ++k) {
        polygon[count++] = nodes[size_t(m_node[k])].pt();
        if (hasMidSideNodes())
            polygon[count++] = nodes[size_t(m_node[faces + k])].pt();
    }
    // The sum of cross products is twice the area, positive for counter-clockwise nodes and
    // negative for clockwise ones. A unit square taken counter-clockwise from (0, 0) adds 0 + 0 +
    // 1 + 1 = 2, hence area 1. A side with a middle node counts as two straight pieces.
    double twice = 0.0;
    for (int i = 0, j = count - 1; i < count; j = i++)
        twice += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
    return twice / 2.0;
}

bool Element::solidElement() const
{
    return false;
}

// ---- class side

int Element::numnds(int type)
{
    static constexpr int counts[] = {3, 4, 8, 6, 4, 6, 8, 9};
    return type >= 1 && type <= 8 ? counts[type - 1] : 0;
}

bool Element::isInterfaceElement(int type)
{
    return type == 5 || type == 6;
}

bool Element::allowedForType(int type, int np, int oldType)
{
    bool allowed;
    // Below 10 each known type but the brick passes. From 10 up, np = 12 takes only the brick and
    // other values only type 2, so np = 11 refuses type 3.
    if (np < 10)
        allowed = type >= 1 && type <= 8 && type != 7;
    else if (type == 7)
        allowed = np == 12;
    else if (type == 2)
        allowed = np != 12;
    else
        allowed = false;
    return allowed && element_compatibleWith(type, oldType);
}

bool Element::element_compatibleWith(int type, int oldType)
{
    if (oldType == 0 || type == oldType)
        return true;
    auto family = [](int t) {
        // Family 1 holds the types with 3 or 4 nodes and family 2 those with 6, 8 or 9. The brick
        // falls to family 0, so it matches only itself or an oldType of 0.
        switch (t) {
        case 1:
        case 2:
        case 5: return 1;
        case 3:
        case 4:
        case 6:
        case 8: return 2;
        default: return 0;
        }
    };
    return family(type) != 0 && family(type) == family(oldType);
}

Element *Element::findPt(const Point3 &point, Element *hint, const ElementList &elements)
{
    // A hint that still contains the point saves the scan. Otherwise the first match in list order
    // wins, and an element without an outline is never found.
    if (hint && hint->ptInElement(point))
        return hint;
    for (const std::unique_ptr<Element> &element : elements) {
        if (element->ptInElement(point))
            return element.get();
    }
    return nullptr;
}

SideRange Element::findElemSideRange(const ElementList &elements)
{
    if (elements.empty())
        return {1.0f, 1.0f};
    SideRange range = elements.front()->sideRange();
    for (const std::unique_ptr<Element> &element : elements) {
        const SideRange sides = element->sideRange();
        range.first = std::min(range.first, sides.first);
        range.second = std::min(range.second, sides.second);
    }
    return range;
}

float Element::lineWidth()
{
    return meshLineWidth;
}

void Element::setLineWidth(float width)
{
    meshLineWidth = width;
}

QColor Element::color()
{
    return meshLineColor;
}

void Element::setColor(const QColor &color)
{
    meshLineColor = color;
}

QColor Element::dispColor()
{
    return displacedMeshColor;
}

void Element::setDispColor(const QColor &color)
{
    displacedMeshColor = color;
}

// ---- crack closure

int Element::outlineEdgeCount() const
{
    return numFaces();
}

void Element::edgeNodes(int edge, bool forward, int &startNode, int &middleNode, int &endNode) const
{
    const int faces = numFaces();
    // Edges count from 1 and wrap both ways: with 4 faces, edge 5 is edge 1 and edge 0 is edge 4.
    // Adding faces before the second modulo is needed because C++ gives a negative remainder for a
    // negative edge - 1.
    const int k = ((edge - 1) % faces + faces) % faces;
    const int first = k, second = (k + 1) % faces;
    startNode = forward ? first : second;
    // -1 marks a side without a middle node, and callers must test for it before using the value
    // as an index.
    middleNode = hasMidSideNodes() ? faces + k : -1;
    endNode = forward ? second : first;
}

bool Element::edgeAngle(int edge, bool forward, double &length, double &angle, int &midPoint, double &rmid,
                        double &delr, const NodeList &nodes) const
{
    int s, m, e;
    edgeNodes(edge, forward, s, m, e);
    const Point3 &from = node_nodes(s, nodes).pt();
    const Point3 &to = node_nodes(e, nodes).pt();
    const double dx = to.x - from.x, dy = to.y - from.y;
    length = std::hypot(dx, dy);
    // Axis-parallel edges get exact angles, so that their cosines and sines rotate without noise.
    if (dy == 0.0)
        angle = dx >= 0.0 ? 0.0 : M_PI;
    else if (dx == 0.0)
        angle = dy > 0.0 ? M_PI_2 : -M_PI_2;
    else
        angle = std::atan2(dy, dx);
    rmid = (from.x + to.x) / 2.0;
    delr = dx;
    // midPoint tells where the middle node lies as seen from the start node: 1 for half way or no
    // such node, 2 for a quarter, 3 for three quarters. Running the edge the other way swaps 2 and
    // 3.
    midPoint = 1;
    if (m < 0)
        return true;
    const Point3 &middle = node_nodes(m, nodes).pt();
    const auto at = [&](double f) {
        return NearlyEqual(middle.x, from.x + f * dx) && NearlyEqual(middle.y, from.y + f * dy);
    };
    if (at(0.5))
        return true;
    if (at(0.75)) {
        midPoint = 3;
        return true;
    }
    if (at(0.25)) {
        midPoint = 2;
        return true;
    }
    // The length, angle, rmid and delr are set in this case too; false says only that the middle
    // node is at none of the three places.
    return false;
}

Point3 Element::rotatedPair(const Point3 &v, double cosrot, double sinrot)
{
    // These are the components of v along axes turned by the angle: at 90 degrees, with cosine 0
    // and sine 1, (0, 1) becomes (1, 0).
    return Point3FromXYZ(cosrot * v.x + sinrot * v.y, cosrot * v.y - sinrot * v.x, 0.0);
}

void Element::edgeDisplacements(int edge, bool forward, Point3 &endPt, Point3 &midPt, const NodeList &nodes,
                                double cosrot, double sinrot) const
{
    int s, m, e;
    edgeNodes(edge, forward, s, m, e);
    const auto displacementOf = [&](int local) {
        const Point3 *d = node_nodes(local, nodes).displace();
        return d ? rotatedPair(*d, cosrot, sinrot) : Point3Zero();
    };
    endPt = displacementOf(e);
    midPt = m < 0 ? Point3Zero() : displacementOf(m);
}

void Element::edgeForces(int edge, bool forward, Point3 &ftip, Point3 &fmid, Point3 &fend, double cosrot,
                         double sinrot) const
{
    int s, m, e;
    edgeNodes(edge, forward, s, m, e);
    ftip = rotatedPair(forceOnNode(s), cosrot, sinrot);
    fmid = m < 0 ? Point3Zero() : rotatedPair(forceOnNode(m), cosrot, sinrot);
    fend = rotatedPair(forceOnNode(e), cosrot, sinrot);
}

int Element::cornerOfNode(int nodeNumber) const
{
    const int edges = outlineEdgeCount();
    // Each corner starts exactly one edge, so the start nodes cover all corners. A mid-side node
    // is not found and gives -1, for which forceOnNode answers zero.
    for (int k = 1; k <= edges; ++k) {
        int s, m, e;
        edgeNodes(k, true, s, m, e);
        if (m_node[s] == nodeNumber - 1)
            return s;
    }
    return -1;
}

Element *Element::findEdge(const ElementList &elements, int tip, int toNode, int startElem, int skipElem, int &edge,
                           bool &start)
{
    for (size_t i = size_t(std::max(startElem, 0)); i < elements.size(); ++i) {
        // Skipping lets a caller look for the neighbour across an edge without getting its own
        // element back; -1 skips none.
        if (int(i) == skipElem)
            continue;
        Element *element = elements[i].get();
        const int edges = element->outlineEdgeCount();
        for (int k = 1; k <= edges; ++k) {
            int s, m, e;
            element->edgeNodes(k, true, s, m, e);
            const int a = element->m_node[s] + 1, b = element->m_node[e] + 1;
            // Two neighbours numbered in the same sense run along their shared edge in opposite
            // directions, so both orders have to match. start tells whether this element's edge
            // leaves tip.
            if ((a == tip && b == toNode) || (a == toNode && b == tip)) {
                edge = k;
                start = a == tip;
                return element;
            }
        }
    }
    return nullptr;
}

bool Element::findAdj(const ElementList &elements, int tip, int &start, int &prev, int &next)
{
    for (size_t i = size_t(std::max(start, 0)); i < elements.size(); ++i) {
        const Element &element = *elements[i];
        const int edges = element.outlineEdgeCount();
        for (int k = 1; k <= edges; ++k) {
            int s, m, e;
            element.edgeNodes(k, true, s, m, e);
            if (element.m_node[e] != tip - 1)
                continue;
            // Edge k ends at the tip and edge k + 1 leaves it.
            int s2, m2, e2;
            element.edgeNodes(k % edges + 1, true, s2, m2, e2);
            prev = element.m_node[s] + 1;
            next = element.m_node[e2] + 1;
            // start is both input and output: the next call goes on after this element, so
            // repeated calls visit each element with a corner at the tip once, until false.
            start = int(i) + 1;
            return true;
        }
    }
    return false;
}

// Turns about tipNode from the given edge, one element at a time, until an edge continues the
// start edge in a straight line. force sums the corner forces of the elements passed, without the
// start element, in axes turned by angle. On success final, length, midPoint and valid describe
// the found edge of the returned element. After null, force may hold a partial sum.
Element *Element::searchCrackElements(const ElementList &elements, const NodeList &nodes, const Element *element,
                                      int edge, double angle, int tipNode, int lookInc, double &length, bool &valid,
                                      int &midPoint, Point3 &force, int &final)
{
    force = Point3Zero();
    valid = false;
    midPoint = 1;
    length = 0.0;
    final = 0;
    if (!element || lookInc == 0)
        return nullptr;
    const double cosrot = std::cos(angle), sinrot = std::sin(angle);

    // The direction of the start edge from the node outward; the edge sought runs the other way.
    const auto outward = [&](const Element &in, int k, int &farNode, bool &fromNode) {
        int s, m, e;
        in.edgeNodes(k, true, s, m, e);
        fromNode = in.m_node[s] == tipNode - 1;
        if (!fromNode && in.m_node[e] != tipNode - 1) {
            farNode = 0;
            return Point3Zero();
        }
        const int far = fromNode ? e : s;
        farNode = in.m_node[far] + 1;
        const Point3 &p = nodes[size_t(tipNode - 1)].pt();
        const Point3 &q = in.node_nodes(far, nodes).pt();
        const double dx = q.x - p.x, dy = q.y - p.y, d = std::hypot(dx, dy);
        return d > 0.0 ? Point3FromXY(dx / d, dy / d) : Point3Zero();
    };
    int farNode;
    bool fromNode;
    const Point3 startDirection = outward(*element, edge, farNode, fromNode);
    if (farNode == 0 || tipNode < 1 || size_t(tipNode) > nodes.size())
        return nullptr;

    const Element *current = element;
    int entry = edge;
    // The bound ends a walk that circles among elements without coming back to the first one.
    for (size_t step = 0; step <= elements.size(); ++step) {
        const int edges = current->outlineEdgeCount();
        // The element's other edge at the node is the next or the previous one, by the sign of
        // lookInc: of 4 edges, entry 4 leaves by 1 going up, and entry 1 leaves by 4 going down.
        const int leave = lookInc > 0 ? entry % edges + 1 : (entry + edges - 2) % edges + 1;
        const Point3 direction = outward(*current, leave, farNode, fromNode);
        if (farNode == 0)
            return nullptr;
        if (current != element) {
            const Point3 f = rotatedPair(current->forceOnNode(current->cornerOfNode(tipNode)), cosrot, sinrot);
            force.x += f.x;
            force.y += f.y;
            // A straight continuation: the unit directions are opposite.
            if (RelativelyEqual(-(direction.x * startDirection.x + direction.y * startDirection.y), 1.0)) {
                double theta, rmid, delr;
                final = leave;
                // Passing fromNode makes the edge run outward from tipNode, so midPoint is
                // measured from that node.
                valid = current->edgeAngle(leave, fromNode, length, theta, midPoint, rmid, delr, nodes);
                return const_cast<Element *>(current);
            }
        }
        // Into the element across the leaving edge.
        int position = -1;
        // findEdge skips by list position; without it, current would match its own leaving edge.
        for (size_t i = 0; i < elements.size(); ++i) {
            if (elements[i].get() == current) {
                position = int(i);
                break;
            }
        }
        int nextEdge;
        bool start;
        const Element *neighbour = findEdge(elements, tipNode, farNode, 0, position, nextEdge, start);
        // No neighbour means that no other element shares the leaving edge, as at the mesh
        // boundary; meeting the start element means a full turn without a straight continuation.
        if (!neighbour || neighbour == element)
            return nullptr;
        current = neighbour;
        entry = nextEdge;
    }
    return nullptr;
}
