// Isotropic elastic material (code 1).
#pragma once

#include "inputmodel/materials/Material.h"

class IsotropicMat : public Material
{
public:
    IsotropicMat(const QString &matID, const QString &name, int type);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    void addToNode(XMLNode *parent, int np) override;
    bool decodeData(const QString &text, int index, int np) override;
    QString materialType() const override;

    /// Writes E, G, nu, alpha, beta, D and kCond by their conditions.
    void addProperties(XMLElement *element, int np) const;

    double E() const { return m_E; }
    double G() const { return m_G; }
    double nu() const { return m_nu; }
    double a() const { return m_a; }
    double beta() const { return m_beta; }

private:
    /// Young's modulus; written when above 0.
    double m_E = -1.0;
    /// Shear modulus; written when above 0.
    double m_G = 0.0;
    /// Poisson's ratio; written when above -0.5.
    double m_nu = -1.0;
    /// Thermal expansion coefficient, always written as alpha.
    double m_a = 40.0;
    /// Second expansion coefficient; written when 0 or more (MPM).
    double m_beta = -1.0;
};
