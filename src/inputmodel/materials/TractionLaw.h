// Cohesive traction law for crack surfaces and interfaces: triangular (code 12), coupled (code 23)
// and exponential (code 34); the base of the other traction laws.
#pragma once

#include "inputmodel/materials/Material.h"

class TractionLaw : public Material
{
public:
    /// No density is written unless one is given.
    TractionLaw(const QString &matID, const QString &name, int type);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    void addToNode(XMLNode *parent, int np) override;
    /// Traction laws read nothing from results and keep their defaults.
    bool decodeData(const QString &text, int index, int np) override;
    QString materialType() const override;

protected:
    /// Mode I and mode II stiffness, written when above 0.
    double m_kIe = -1.0;
    double m_kIIe = -1.0;
    /// Peak stresses, written when above 0.
    double m_sigmaI = -1.0;
    double m_sigmaII = -1.0;
    /// Opening at the peak, written when 0 or more.
    double m_delpkI = -1.0;
    double m_delpkII = -1.0;
    /// Exponential shape factors (code 34), written when 0 or more.
    double m_alphaI = -1.0;
    double m_alphaII = -1.0;
    /// Coupling factor (code 23), written when 0 or more.
    double m_alpha = -1.0;
    /// Mode law of a coupled law (code 23), written when not 12.
    qint32 m_model = 12;
};
