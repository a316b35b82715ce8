// Transversely isotropic elastic material (codes 2 and 3: axis along z or along y).
#pragma once

#include "inputmodel/materials/Material.h"

class TransIsotropic : public Material
{
public:
    TransIsotropic(const QString &matID, const QString &name, int type);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    /// Derives the missing one of ET and nuT from GT and stores it.
    void addToNode(XMLNode *parent, int np) override;
    bool decodeData(const QString &text, int index, int np) override;
    QString materialType() const override;

    double EA() const { return m_EA; }
    double GA() const { return m_GA; }
    double ET() const { return m_ET; }
    double GT() const { return m_GT; }
    double nuA() const { return m_nuA; }
    double nuT() const { return m_nuT; }
    double aA() const { return m_aA; }
    double aT() const { return m_aT; }

private:
    double m_EA = -1.0;
    double m_GA = -1.0;
    double m_ET = -1.0;
    /// Never written; only derives ET or nuT.
    double m_GT = -1.0;
    double m_nuA = 0.33;
    /// Written when above -99.
    double m_nuT = -100.0;
    double m_aA = 40.0;
    double m_aT = 40.0;
    double m_betaA = -1.0;
    double m_betaT = -1.0;
    double m_diffConA = -1.0;
    double m_diffConT = -1.0;
    double m_kcondA = -1.0;
    double m_kcondT = -1.0;
    /// Written when not 0.
    qint32 m_swapz = 0;
};
