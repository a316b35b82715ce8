// Isotropic material with two states (code 10), each with its own moduli, expansion, conduction
// and diffusion, switched by a transition rule.
#pragma once

#include "inputmodel/materials/Material.h"

class BistableIsotropic : public Material
{
public:
    BistableIsotropic(const QString &matID, const QString &name);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    void addToNode(XMLNode *parent, int np) override;
    bool decodeData(const QString &text, int index, int np) override;
    QString materialType() const override;

    double K0() const { return m_K0; }
    double G0() const { return m_G0; }
    double a0() const { return m_a0; }
    double Kd() const { return m_Kd; }
    double Gd() const { return m_Gd; }
    double ad() const { return m_ad; }
    qint64 rule() const { return m_rule; }
    bool reversible() const { return m_reversible; }

private:
    double m_K0 = 1.0;
    double m_G0 = 0.375;
    double m_a0 = 40.0;
    /// The deformed-state values are written only once given.
    double m_Kd = 0.0;
    bool m_hasKd = false;
    double m_Gd = 0.0;
    bool m_hasGd = false;
    double m_ad = 0.0;
    bool m_hasad = false;
    double m_beta0 = -1.0;
    double m_betad = -1.0;
    double m_diffCon0 = -1.0;
    double m_diffCond = 0.0;
    bool m_hasDiffCond = false;
    double m_kCond0 = -1.0;
    double m_kCondd = 0.0;
    bool m_hasKCondd = false;
    /// Transition rule: 1 dilation, 2 distortion, 3 von Mises.
    qint64 m_rule = 1;
    double m_dVcrit = 0.0;
    double m_dVii = 0.0;
    bool m_reversible = true;
};
