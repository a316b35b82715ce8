#include "meshplots/LoadParticleData.h"

#include "mesh/PlotValueSource.h"
#include "meshplots/ParticleBox.h"
#include "results/ResultsDocument.h"

#include <algorithm>
#include <span>

namespace {

/// Particles whose size lists are asked for at a time.
constexpr qsizetype kSizeBatch = 256;
/// Particles ahead whose number and position are asked into the cache.
constexpr qsizetype kPointsAhead = 16;
/// Particles whose values are loaded at a time.
constexpr qsizetype kValueChunk = 2048;

} // namespace

LoadParticleData::LoadParticleData(qsizetype imin, qsizetype imax, PlotValueSource *parent, ResultsDocument *doc,
                                   const ParticleShapeOptions &shape)
    : m_imin(imin)
    , m_imax(imax)
    , m_parent(parent)
    , m_doc(doc)
    , m_shape(shape)
{
    setAutoDelete(false);
}

void LoadParticleData::run()
{
    if (!m_cancelled)
        main();
    m_finished = true;
}

void LoadParticleData::main()
{
    m_executing = true;
    loadValues();
    if (m_buildOutlines)
        buildOutlines();
    m_executing = false;
}

void LoadParticleData::loadValues()
{
    const int component = m_parent->plotComp();
    const double angle = m_parent->stressAngle();
    MaterialPointList &points = m_doc->plotPoints();
    double *values = points.plotValues();
    const MaterialPoint::ValueLayout &layout = points.valueLayout();
    const double *block = points.valueBlock();
    // The range grows in locals: tasks sit side by side in memory, and members written for
    // every particle would bounce one cache line between the cores.
    double dmin = 0.0, dmax = 0.0;
    const auto widen = [&](qsizetype i, double v) {
        dmin = i == m_imin ? v : std::min(dmin, v);
        dmax = i == m_imin ? v : std::max(dmax, v);
    };
    if (MaterialPoint::blockArray(component) != MaterialPoint::OptionalArrays) {
        // A quantity of the optional values alone is read straight from the step's block of
        // them: the particles themselves are not touched. A chunk's values are still in the
        // cache when its range is taken.
        for (qsizetype first = m_imin; first < m_imax; first += kValueChunk) {
            const qsizetype count = std::min(kValueChunk, m_imax - first);
            MaterialPoint::blockQuantities(component, angle, block ? block + first * layout.doubles : nullptr, layout,
                                           count, values + first);
            for (qsizetype i = first; i < first + count; ++i)
                widen(i, values[i]);
        }
    } else {
        const ArchiveFormat &arch = m_doc->arch();
        const int np = m_doc->np();
        const double time = m_doc->loadedTime();
        ParticleExpressionContext *expression = m_expression ? &*m_expression : nullptr;
        for (qsizetype i = m_imin; i < m_imax; ++i) {
            points[i].loadForPlot(component, angle, arch, np, time, values + i, *m_doc, expression);
            widen(i, values[i]);
        }
    }
    m_dmin = dmin;
    m_dmax = dmax;
}

void LoadParticleData::buildOutlines()
{
    MaterialPointList &points = m_doc->plotPoints();
    ParticleOutline *outlines = points.outlines();
    const bool deforms = MaterialPoint::deformsOutline(m_shape, points.valueLayout());
    const int step = m_doc->currentStep();
    qint64 indices[kSizeBatch];
    std::span<const double> sizes[kSizeBatch];
    // The merged clip only needs the outlines' extent (the view skips particles by its
    // bounds), so no path of millions of outlines is made.
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    for (qsizetype first = m_imin; first < m_imax; first += kSizeBatch) {
        const qsizetype count = std::min(kSizeBatch, m_imax - first);
        if (deforms) {
            for (qsizetype i = first; i < first + count; ++i)
                points[i].setBaseParticlePath(m_shape, *m_doc);
        } else {
            for (qsizetype k = 0; k < count; ++k) {
                // The particles lie far apart: their numbers and positions are asked into
                // the cache ahead.
                if (first + k + kPointsAhead < m_imax)
                    __builtin_prefetch(&points[first + k + kPointsAhead].pt());
                indices[k] = points[first + k].index();
            }
            m_doc->pointDimsOfMany(indices, count, sizes);
            MaterialPoint::undeformedOutlines(&points[first], sizes, step, count, m_shape, outlines + first);
        }
        for (qsizetype i = first; i < first + count; ++i) {
            const Point3 &at = points[i].pt();
            const QRectF box = particleBox(outlines[i], at.x, at.y);
            const double x0 = box.left(), x1 = box.right(), y0 = box.top(), y1 = box.bottom();
            if (i == m_imin) {
                xmin = x0, xmax = x1, ymin = y0, ymax = y1;
            } else {
                xmin = std::min(xmin, x0), xmax = std::max(xmax, x1);
                ymin = std::min(ymin, y0), ymax = std::max(ymax, y1);
            }
        }
    }
    if (m_imax > m_imin)
        m_clipBounds = QRectF(xmin, ymin, xmax - xmin, ymax - ymin);
}
