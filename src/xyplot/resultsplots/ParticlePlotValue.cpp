#include "xyplot/resultsplots/ParticlePlotValue.h"

ParticlePlotValue::ParticlePlotValue(int code, double angle, const ArchiveFormat &arch, int np, double time,
                                     const MaterialPointDocument &doc, const QString &expression)
    : m_code(code), m_angle(angle), m_arch(arch), m_np(np), m_time(time), m_doc(doc)
{
    // Each computation has its own context, so no expression state is shared between plots.
    if (code == 35)
        m_expression.emplace(expression);
}

double ParticlePlotValue::operator()(const MaterialPoint &point)
{
    double value = 0.0;
    // With a value pointer the particle itself is not written.
    const_cast<MaterialPoint &>(point).loadForPlot(m_code, m_angle, m_arch, m_np, m_time, &value, m_doc,
                                                   m_expression ? &*m_expression : nullptr);
    return value;
}
