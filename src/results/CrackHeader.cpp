/*
 * Keeps a crack's facet arrays and turns its segments into value lists for plots. Segments go in
 * first, then createFacets fixes the facet count, and addFacet copies corner coordinates out of
 * the segments, so segments must exist before a facet refers to them. The plot methods rebuild
 * their lists at each call with one entry per segment in order, so lists from different calls pair
 * up by index. Colour and line width are shared by all cracks.
 */
#include "results/CrackHeader.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

/// Set by the plot views on the main thread whenever they read their settings, and read by
/// the crack drawing on the same thread.
std::optional<QColor> g_crackColor;
float g_crackLineWidth = 1.0f;

/// Room for the value lists of the crack plots.
constexpr qsizetype kPlotListRoom = 50;

// Replaces the caller's list, so old values never mix with new ones. 10 segments reserve 50
// entries, 120 reserve 120.
void startList(QList<double> &list, qsizetype segments)
{
    list = QList<double>();
    list.reserve(qMax(kPlotListRoom, segments));
}

} // namespace

CrackHeader::CrackHeader()
{
    m_segments.reserve(100);
}

CrackHeader::~CrackHeader() = default;
CrackHeader::CrackHeader(CrackHeader &&) noexcept = default;
CrackHeader &CrackHeader::operator=(CrackHeader &&) noexcept = default;

bool CrackHeader::createFacets(qint64 n)
{
    clearFacets();
    // The bound keeps 9 * n within int, which glFacetLoops relies on for its int offsets; the
    // largest n is 2147483647 / 9 = 238609294.
    if (n < 0 || n > std::numeric_limits<int>::max() / 9)
        return false;
    const size_t floats = size_t(9 * n);
    for (int layer = 0; layer < FacetLayers; ++layer) {
        // A failed nothrow allocation gives null, which the check below turns into false. The
        // trailing parentheses zero the floats.
        m_facets[layer].reset(new (std::nothrow) float[floats]());
        m_facetNorms[layer].reset(new (std::nothrow) float[floats]());
        if (!m_facets[layer] || !m_facetNorms[layer]) {
            clearFacets();
            return false;
        }
    }
    // Set last, so after a failure the count is 0 and addFacet refuses every index.
    m_numFacets = int(n);
    return true;
}

bool CrackHeader::addFacet(qint64 index, const qint64 corners[3])
{
    if (index < 0 || index >= m_numFacets)
        return false;
    // All three corners are checked before the first write, so a refused facet changes no layer.
    for (int c = 0; c < 3; ++c) {
        if (corners[c] < 0 || corners[c] >= m_segments.size())
            return false;
    }
    for (int layer = 0; layer < FacetLayers; ++layer) {
        // Facet 2 starts at float 18, and its second corner at float 21.
        float *f = m_facets[layer].get() + 9 * index;
        for (int c = 0; c < 3; ++c) {
            // Layer 0 is the crack itself (pt(0)), layers 1 and 2 its surfaces.
            const Point3 &p = m_segments.at(corners[c]).pt(layer);
            f[3 * c] = float(p.x);
            f[3 * c + 1] = float(p.y);
            f[3 * c + 2] = float(p.z);
        }
        // The normal comes from the stored single-precision corners.
        const float ax = f[3] - f[0], ay = f[4] - f[1], az = f[5] - f[2];
        const float bx = f[6] - f[0], by = f[7] - f[1], bz = f[8] - f[2];
        // Cross product of the two edges from corner 0, so corner order decides the side it faces:
        // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and swapping the last two gives (0,0,-1).
        float nx = ay * bz - az * by;
        float ny = az * bx - ax * bz;
        float nz = ax * by - ay * bx;
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A facet whose corners coincide has no direction; it keeps a zero normal rather than
        // non-numbers that the lighting would spread.
        if (length > 0.0f) {
            nx /= length;
            ny /= length;
            nz /= length;
        }
        float *n = m_facetNorms[layer].get() + 9 * index;
        for (int c = 0; c < 3; ++c) {
            n[3 * c] = nx;
            n[3 * c + 1] = ny;
            n[3 * c + 2] = nz;
        }
    }
    return true;
}

void CrackHeader::clearFacets()
{
    for (int layer = 0; layer < FacetLayers; ++layer) {
        m_facets[layer].reset();
        m_facetNorms[layer].reset();
    }
    m_numFacets = 0;
}

const float *CrackHeader::facets(int layer) const
{
    return layer >= 0 && layer < FacetLayers ? m_facets[layer].get() : nullptr;
}

const float *CrackHeader::facetNorms(int layer) const
{
    return layer >= 0 && layer < FacetLayers ? m_facetNorms[layer].get() : nullptr;
}

void CrackHeader::crackSurface(int surface, QList<double> &xpts, QList<double> &ypts) const
{
    startList(xpts, m_segments.size());
    startList(ypts, m_segments.size());
    for (const CrackSegment &segment : m_segments) {
        const Point3 &p = segment.pt(surface);
        xpts.append(p.x);
        ypts.append(p.y);
    }
}

void CrackHeader::crackTraction(int number, QList<double> &hpts) const
{
    startList(hpts, m_segments.size());
    for (const CrackSegment &segment : m_segments)
        hpts.append(segment.tractionMatnum() > 0 ? segment.getTractionHistory(number) : 0.0);
}

void CrackHeader::crackZoneERR(int code, QList<double> &hpts) const
{
    startList(hpts, m_segments.size());
    for (const CrackSegment &segment : m_segments) {
        const Point3 g = segment.CZMDeltaG();
        // z is a flag, 1 with cohesive-zone data and -1 without; the 0 appended in the second case
        // keeps the list aligned with the segments.
        hpts.append(g.z > 0.0 ? (code == 141 ? g.x : g.y) : 0.0);
    }
}

std::optional<QColor> CrackHeader::color()
{
    return g_crackColor;
}

void CrackHeader::setColor(const QColor &color)
{
    g_crackColor = color;
}

float CrackHeader::lineWidth()
{
    return g_crackLineWidth;
}

void CrackHeader::setLineWidth(float width)
{
    g_crackLineWidth = width;
}
