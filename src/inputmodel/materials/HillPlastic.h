// Orthotropic material with Hill plasticity (code 15).
#pragma once

#include "inputmodel/materials/Orthotropic.h"

class HillPlastic : public Orthotropic
{
public:
    HillPlastic(const QString &matID, const QString &name);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    /// The common element followed by the yield and hardening elements; the orthotropic elements
    /// come after them.
    std::unique_ptr<XMLElement> beginAddToNode(XMLNode *parent, int np) override;
    QString materialType() const override;

private:
    /// Yield stresses, written when above 0.
    double m_yldxx = -1.0;
    double m_yldyy = -1.0;
    double m_yldzz = -1.0;
    double m_yldxy = -1.0;
    double m_yldyz = -1.0;
    double m_yldxz = -1.0;
    /// Written when above 0.
    double m_Khard = -1.0;
    /// Written when its magnitude is above 1e-10.
    double m_nhard = 0.0;
};
