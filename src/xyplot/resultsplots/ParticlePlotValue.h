// The plotted value of one particle of the loaded step, as the particle x-y plots compute it,
// and which particles they count (neither rigid nor in the reservoir).
#pragma once

#include "mesh/MaterialPoint.h"
#include "mesh/MaterialPointDocument.h"
#include "mesh/ParticleExpressionContext.h"

#include <optional>

struct ArchiveFormat;

class ParticlePlotValue
{
public:
    /// `expression` is the document's expression for code 35 (ignored for other codes).
    ParticlePlotValue(int code, double angle, const ArchiveFormat &arch, int np, double time,
                      const MaterialPointDocument &doc, const QString &expression = QString());

    bool counts(const MaterialPoint &point) const { return !point.inReservoir() && !point.isRigid(m_doc); }
    double operator()(const MaterialPoint &point);

    const MaterialPointDocument &document() const { return m_doc; }

private:
    int m_code;
    double m_angle;
    const ArchiveFormat &m_arch;
    int m_np;
    double m_time;
    const MaterialPointDocument &m_doc;
    std::optional<ParticleExpressionContext> m_expression;
};
