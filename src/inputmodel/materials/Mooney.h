// Mooney-Rivlin hyperelastic rubber (code 8).
#pragma once

#include "inputmodel/materials/Material.h"

class Mooney : public Material
{
public:
    Mooney(const QString &matID, const QString &name);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    void addToNode(XMLNode *parent, int np) override;
    QString materialType() const override;

private:
    /// Bulk modulus; written when 0 or more.
    double m_Kbulk = -1.0;
    double m_G1 = -1.0;
    /// Tensile modulus; written when 0 or more.
    double m_Etens = -1.0;
    /// Tensile Poisson's ratio; written when -1 or more.
    double m_nutens = -2.0;
    double m_G2 = 0.0;
    bool m_rubber = false;
    double m_a = 40.0;
    double m_beta = -1.0;
    /// Written when 0 or more.
    qint32 m_UofJOption = -1;
};
