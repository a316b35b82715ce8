/*
 * Keeps a node's FEA results behind one pointer that is null, the shared zero block, or a block of
 * the node's own from ElementStore. The copy, move and destroy functions see to it that an own
 * block has one owner, and resultsForWriting is where such a block is made. A plot value comes
 * either from a round of zeroPlotValue, addPlotValue and normPlotValue, or directly from stress
 * and displacement through loadForMeshPlot. Drawing uses a colour and radius shared by all nodes.
 */
#include "mesh/NodalPoint.h"

#include "inputmodel/geometry/Tolerance.h"
#include "mesh/ElementStore.h"
#include "mesh/PlotDrawingContext2D.h"

#include <QPainter>

#include <cmath>

namespace {
QColor nodeColor = Qt::black;
float nodeRadius = 2.0f;
} // namespace

// A mesh of a million nodes is one block of 64 MB: keep it so.
static_assert(sizeof(NodalPoint) <= 64);

// Its address is what counts: ownsResults compares with it, so a node pointing here has nothing to
// free.
const NodalPoint::Results NodalPoint::NoResults;

NodalPoint::NodalPoint(const NodalPoint &other)
    : m_pt(other.m_pt)
    , m_plotValue(other.m_plotValue)
    , m_weight(other.m_weight)
    , m_absWeight(other.m_absWeight)
    , m_results(other.m_results ? &NoResults : nullptr)
    , m_index(other.m_index)
    , m_numpts(other.m_numpts)
    , m_noPlotValue(other.m_noPlotValue)
{
    // m_results is null or NoResults at this point, so resultsForWriting makes a new block. Had
    // the pointer been copied, both nodes would write to and release the same one.
    if (other.ownsResults())
        resultsForWriting() = *other.m_results;
}

// Being noexcept lets a growing std::vector move its nodes instead of copying every results block.
NodalPoint::NodalPoint(NodalPoint &&other) noexcept
    : m_pt(other.m_pt)
    , m_plotValue(other.m_plotValue)
    , m_weight(other.m_weight)
    , m_absWeight(other.m_absWeight)
    , m_results(other.m_results)
    , m_index(other.m_index)
    , m_numpts(other.m_numpts)
    , m_noPlotValue(other.m_noPlotValue)
{
    // Gives up the block, so that the source's destructor does not release it; the source is left
    // without FEA storage.
    other.m_results = nullptr;
}

NodalPoint &NodalPoint::operator=(const NodalPoint &other)
{
    if (this != &other) {
        // The copy is finished before this node changes, so an exception while copying leaves the
        // old contents in place.
        NodalPoint copy(other);
        *this = std::move(copy);
    }
    return *this;
}

NodalPoint &NodalPoint::operator=(NodalPoint &&other) noexcept
{
    if (this != &other) {
        // The old block has to go before the pointer is overwritten, or nothing would refer to it
        // any more.
        releaseResults();
        m_pt = other.m_pt;
        m_plotValue = other.m_plotValue;
        m_weight = other.m_weight;
        m_absWeight = other.m_absWeight;
        m_results = other.m_results;
        m_index = other.m_index;
        m_numpts = other.m_numpts;
        m_noPlotValue = other.m_noPlotValue;
        other.m_results = nullptr;
    }
    return *this;
}

NodalPoint::~NodalPoint()
{
    releaseResults();
}

void NodalPoint::releaseResults() noexcept
{
    if (ownsResults()) {
        // The block was built by placement new in store memory, so it is destroyed by hand and
        // returned to the store; a plain delete would not match.
        m_results->~Results();
        ElementStore::release(const_cast<Results *>(m_results));
    }
    m_results = nullptr;
}

// Makes a block for a null pointer too, which would turn a plain node into one with FEA storage.
// That is why setDisplace and setStress test m_results first. A new block starts zeroed, so
// setting the stress alone leaves the displacement 0.
NodalPoint::Results &NodalPoint::resultsForWriting()
{
    if (!ownsResults())
        m_results = new (ElementStore::allocate(sizeof(Results))) Results();
    return *const_cast<Results *>(m_results);
}

NodalPoint NodalPoint::ptWithX(double x, double y, double z, int number, bool fea)
{
    NodalPoint node;
    node.initWithX(x, y, z, number, fea);
    return node;
}

void NodalPoint::initWithX(double x, double y, double z, int number, bool fea)
{
    *this = NodalPoint();
    m_pt = Point3FromXYZ(x, y, z);
    m_index = number;
    // FEA nodes begin on the shared zeros, so nothing is allocated until a value is stored.
    m_results = fea ? &NoResults : nullptr;
}

void NodalPoint::setDisplace(const Point3 &displacement)
{
    if (m_results)
        resultsForWriting().displace = displacement;
}

void NodalPoint::setStress(const double values[6])
{
    if (!m_results)
        return;
    double *stress = resultsForWriting().stress;
    for (int i = 0; i < 6; ++i)
        stress[i] = values[i];
}

Point3 NodalPoint::ptDisplaced(bool displaced) const
{
    if (!displaced || !m_results)
        return m_pt;
    const Point3 &d = m_results->displace;
    return Point3FromXYZ(m_pt.x + d.x, m_pt.y + d.y, m_pt.z + d.z);
}

void NodalPoint::zeroPlotValue()
{
    m_plotValue = 0.0;
    m_weight = 0.0;
    m_absWeight = 0.0;
    m_numpts = 0;
    m_noPlotValue = false;
}

void NodalPoint::addPlotValue(double value, double weight)
{
    m_plotValue += value * weight;
    m_weight += weight;
    m_absWeight += std::fabs(weight);
    ++m_numpts;
}

// Call it once a round, since it divides in place. Value 10 with weight 0.75 and 20 with 0.25 give
// 12.5 / 1 = 12.5. A node without contributions keeps its 0 and still counts as having a value.
void NodalPoint::normPlotValue()
{
    if (m_numpts == 0)
        return;
    // Weights of particles just outside their element are negative and can cancel the others;
    // dividing by what is left of them would give an unbounded or undefined value.
    if (!(std::fabs(m_weight) > 1e-10 * m_absWeight)) {
        m_plotValue = 0.0;
        m_noPlotValue = true;
        return;
    }
    m_plotValue /= m_weight;
}

void NodalPoint::loadForMeshPlot(int component, double angle)
{
    // The weights and the no-value flag stay as the last round left them; only zeroPlotValue
    // clears them.
    m_plotValue = meshPlotValue(component, angle);
}

double NodalPoint::meshPlotValue(int component, double angle) const
{
    if (!m_results)
        return 0.0;
    const double *stress = m_results->stress;
    const double xx = stress[0], yy = stress[1], zz = stress[2], xy = stress[3];
    const double ux = m_results->displace.x, uy = m_results->displace.y;
    // The stored components serve unrotated when the angle counts as 0, so that an unrotated
    // plot shows the file's values bit for bit.
    const bool rotated = !NearlyEqual(angle, 0.0);
    // With xx = 10 and the rest 0, 45 degrees gives 5 for each of 1002, 1003 and 1004. The zz
    // stress and the pressure do not depend on an in-plane turn, so they ignore the angle.
    const double t = angle * M_PI / 180.0;
    const double c = rotated ? std::cos(t) : 1.0;
    const double s = rotated ? std::sin(t) : 0.0;
    switch (component) {
    case 1002: return rotated ? c * c * xx + s * s * yy - 2.0 * c * s * xy : xx;
    case 1003: return rotated ? s * s * xx + c * c * yy + 2.0 * c * s * xy : yy;
    case 1004: return rotated ? (c * c - s * s) * xy + c * s * (xx - yy) : xy;
    case 1005: return zz;
    case 1006: return rotated ? c * ux - s * uy : ux;
    case 1007: return rotated ? s * ux + c * uy : uy;
    case 1032: return -(xx + yy + zz) / 3.0;
    default: return 0.0;
    }
}

void NodalPoint::stroke(PlotDrawingContext2D &context, bool displaced) const
{
    QPainter *painter = context.painter();
    const QColor color = nodeColor;
    const Point3 at = ptDisplaced(displaced);
    const QPointF position(double(float(at.x)), double(float(at.y)));
    const double pixel = context.pixel();
    const quint32 options = context.nodeOptions();
    if (options & 1) {
        const double r = double(nodeRadius) * pixel;
        painter->setPen(Qt::NoPen);
        painter->setBrush(color);
        painter->drawEllipse(position, r, r);
        // Without this, shapes drawn later with the same painter would be filled in the node
        // colour.
        painter->setBrush(Qt::NoBrush);
    }
    if (options & 2) {
        painter->setPen(color);
        context.paintLabel(nodeLabel(), 0.0, position.x() + 2.0 * pixel, position.y() + 2.0 * pixel, 0);
    }
}

QColor NodalPoint::color()
{
    return nodeColor;
}

void NodalPoint::setColor(const QColor &color)
{
    nodeColor = color;
}

float NodalPoint::radius()
{
    return nodeRadius;
}

void NodalPoint::setRadius(float radius)
{
    nodeRadius = radius;
}
