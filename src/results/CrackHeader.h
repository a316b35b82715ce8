// One crack of an archive step: its crack particles in file order and, for 3D results with
// archived crack surfaces, the triangular facets of the crack and of its two surfaces. The
// crack x-y plots read their value lists from it.
#pragma once

#include "results/CrackSegment.h"

#include <QColor>
#include <QtGlobal>
#include <QList>

#include <memory>
#include <optional>

class PlotDrawingContext2D;
class PlotDrawingContextGL;

class CrackHeader
{
public:
    /// Layers of the facets: the crack itself, surface 1 (above) and surface 2 (below).
    static constexpr int FacetLayers = 3;

    /// An empty crack (room for 100 segments), without facets.
    CrackHeader();
    ~CrackHeader();
    CrackHeader(CrackHeader &&) noexcept;
    CrackHeader &operator=(CrackHeader &&) noexcept;
    CrackHeader(const CrackHeader &) = delete;
    CrackHeader &operator=(const CrackHeader &) = delete;

    void addSegment(const CrackSegment &segment) { m_segments.append(segment); }
    const QList<CrackSegment> &segments() const { return m_segments; }
    qsizetype numSegments() const { return m_segments.size(); }

    /// Drops any facets and makes room for n of them in every layer, zeroed. False when n is
    /// negative or too large, or the memory cannot be had; the crack then has no facets.
    bool createFacets(qint64 n);
    int numFacets() const { return m_numFacets; }
    /// Stores facet `index` from the 0-based positions of its three corner segments, in every
    /// layer, with its unit normal. False, storing nothing, when the index or a corner lies
    /// outside the facets or the segments.
    bool addFacet(qint64 index, const qint64 corners[3]);
    void clearFacets();
    /// 9 floats per facet (x, y, z of its three corners) of a layer, or null without facets.
    const float *facets(int layer) const;
    /// The unit normal of each facet, repeated for each of its corners; null without facets.
    const float *facetNorms(int layer) const;

    /// Per segment, the x and y of its position (surface 0) or of surface 1 or 2.
    void crackSurface(int surface, QList<double> &xpts, QList<double> &ypts) const;
    /// Per segment, traction history `number`, 0 where the segment has no traction law.
    void crackTraction(int number, QList<double> &hpts) const;
    /// Per segment, the mode I (code 141) or mode II (any other code) cohesive-zone energy
    /// released, 0 where the segment has no cohesive-zone data.
    void crackZoneERR(int code, QList<double> &hpts) const;

    /// The MpmOptionBits the crack drawing reads.
    enum : quint32 { CrackLines = 8, CrackSurfaces = 16, CrackPoints = 128 };
    /// Draws the crack in the 2D view: its line (bit 8), its surfaces and their traction links
    /// (bit 16) and its particles as dots (bit 128), line width lineWidth() pixels.
    void stroke(PlotDrawingContext2D &context, quint32 options) const;
    /// Draws the crack in the OpenGL view: facets as line loops when there are any, else
    /// spheres at the particles; the traction links always.
    void glStroke(PlotDrawingContextGL &context, quint32 options) const;

    /// The colour of every crack drawing; none until a plot view sets it.
    static std::optional<QColor> color();
    static void setColor(const QColor &color);
    /// The crack line width in screen pixels (1 at start).
    static float lineWidth();
    static void setLineWidth(float width);

private:
    QList<CrackSegment> m_segments;
    int m_numFacets = 0;
    std::unique_ptr<float[]> m_facets[FacetLayers];
    std::unique_ptr<float[]> m_facetNorms[FacetLayers];
};
