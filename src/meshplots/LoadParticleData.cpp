#include "meshplots/LoadParticleData.h"

#include "mesh/PlotValueSource.h"
#include "meshplots/ParticleBox.h"
#include "results/ResultsDocument.h"

#include <algorithm>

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
    const ArchiveFormat &arch = m_doc->arch();
    const int np = m_doc->np();
    const int component = m_parent->plotComp();
    const double angle = m_parent->stressAngle();
    const double time = m_doc->loadedTime();
    ParticleExpressionContext *expression = m_expression ? &*m_expression : nullptr;
    MaterialPointList &points = m_doc->plotPoints();
    // The range and extent grow in locals: tasks sit side by side in memory, and members
    // written for every particle would bounce one cache line between the cores.
    double dmin = 0.0, dmax = 0.0;
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    for (qsizetype i = m_imin; i < m_imax; ++i) {
        MaterialPoint &p = points[i];
        p.loadForPlot(component, angle, arch, np, time, nullptr, *m_doc, expression);
        const double v = p.plotValue();
        dmin = i == m_imin ? v : std::min(dmin, v);
        dmax = i == m_imin ? v : std::max(dmax, v);
        if (!m_buildOutlines)
            continue;
        p.setBaseParticlePath(m_shape, *m_doc);
        // The merged clip only needs the outlines' extent (the view skips particles by its
        // bounds), so no path of millions of outlines is made.
        const QRectF box = particleBox(p);
        const double x0 = box.left(), x1 = box.right(), y0 = box.top(), y1 = box.bottom();
        if (i == m_imin) {
            xmin = x0, xmax = x1, ymin = y0, ymax = y1;
        } else {
            xmin = std::min(xmin, x0), xmax = std::max(xmax, x1);
            ymin = std::min(ymin, y0), ymax = std::max(ymax, y1);
        }
    }
    m_dmin = dmin;
    m_dmax = dmax;
    if (m_buildOutlines && m_imax > m_imin)
        m_clipBounds = QRectF(xmin, ymin, xmax - xmin, ymax - ymin);
    m_executing = false;
}
