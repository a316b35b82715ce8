// The FEA interface material (code 5): the stiffnesses of interface elements between two areas.
#pragma once

#include "inputmodel/materials/Material.h"

class ImperfectInterface : public Material
{
public:
    ImperfectInterface(const QString &matID, const QString &name);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    void addToNode(XMLNode *parent, int np) override;
    /// Reads Dn and Dt from the line at `index`; nothing else.
    bool decodeData(const QString &text, int index, int np) override;
    QString materialType() const override;

    double Dn() const { return m_Dn; }
    double Dt() const { return m_Dt; }

private:
    /// Normal stiffness.
    double m_Dn = 1e10;
    /// Tangential stiffness.
    double m_Dt = 1e10;
};
