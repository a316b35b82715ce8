// Isotropic elastic-plastic material (code 9).
#pragma once

#include "inputmodel/materials/IsotropicMat.h"

class VonMises : public IsotropicMat
{
public:
    VonMises(const QString &matID, const QString &name);

    /// Refuses a tangent modulus at or above Young's modulus (in either order of the lines): the
    /// plastic modulus derived from them would be infinite or negative.
    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    /// Writes the plastic modulus it derives from ET back into Ep.
    void addToNode(XMLNode *parent, int np) override;
    bool decodeData(const QString &text, int index, int np) override;
    QString materialType() const override;

    double yield() const { return m_yield; }
    double ET() const { return m_ET; }
    double Ep() const { return m_Ep; }

private:
    /// Yield stress; nothing plastic is written unless above 0.
    double m_yield = -1.0;
    /// Tangent modulus.
    double m_ET = -1.0;
    /// Plastic modulus.
    double m_Ep = -1.0;
};
