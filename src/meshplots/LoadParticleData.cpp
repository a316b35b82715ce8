#include "meshplots/LoadParticleData.h"

#include "mesh/PlotValueSource.h"
#include "results/ResultsDocument.h"

#include <algorithm>

LoadParticleData::LoadParticleData(qsizetype imin, qsizetype imax, PlotValueSource *parent, ResultsDocument *doc)
    : m_imin(imin)
    , m_imax(imax)
    , m_parent(parent)
    , m_doc(doc)
{
    setAutoDelete(false);
}

void LoadParticleData::run()
{
    if (!m_cancelled)
        main();
    m_finished = true;
}

double LoadParticleData::evalExpression(const MaterialPoint &point)
{
    Q_UNUSED(point)
    // MP1: expression copy
    return -1e-20;
}

void LoadParticleData::main()
{
    m_executing = true;
    const ArchiveFormat &arch = m_doc->arch();
    const int np = m_doc->np();
    const int component = m_parent->plotComp();
    const double angle = m_parent->stressAngle();
    double time = 0.0;
    if (const int loaded = m_doc->currentLoaded(); loaded >= 0 && size_t(loaded) < m_doc->archives().size())
        time = m_doc->archives()[size_t(loaded)]->time();
    MaterialPointList &points = m_doc->plotPoints();
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    for (qsizetype i = m_imin; i < m_imax; ++i) {
        MaterialPoint &p = points[i];
        p.loadForPlot(component, angle, arch, np, time, nullptr, *m_doc, this);
        const double v = p.plotValue();
        // MP1: base outline
        const Point3 r = p.particleRadius(*m_doc);
        const double x0 = p.pt().x - r.x, x1 = p.pt().x + r.x, y0 = p.pt().y - r.y, y1 = p.pt().y + r.y;
        if (i == m_imin) {
            m_dmin = m_dmax = v;
            xmin = x0, xmax = x1, ymin = y0, ymax = y1;
        } else {
            m_dmin = std::min(m_dmin, v);
            m_dmax = std::max(m_dmax, v);
            xmin = std::min(xmin, x0), xmax = std::max(xmax, x1);
            ymin = std::min(ymin, y0), ymax = std::max(ymax, y1);
        }
    }
    if (m_imax > m_imin)
        m_clipBounds = QRectF(xmin, ymin, xmax - xmin, ymax - ymin);
    m_executing = false;
}
