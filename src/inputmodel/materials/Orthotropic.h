// Orthotropic elastic material (code 4; the results reader also gives it the softening codes).
#pragma once

#include "inputmodel/materials/Material.h"

// Keeps every constant as a plain double, with out-of-range defaults standing for "not given" in
// the ratios and the transport values.
class Orthotropic : public Material
{
public:
    Orthotropic(const QString &matID, const QString &name, int type);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    void addToNode(XMLNode *parent, int np) override;
    bool decodeData(const QString &text, int index, int np) override;
    QString materialType() const override;

    // The getters return the stored fields as they are, so a ratio that was never set reads as
    // -10. Callers must test for that before computing with it.
    double Ex() const { return m_Ex; }
    double Ey() const { return m_Ey; }
    double Ez() const { return m_Ez; }
    double Gxy() const { return m_Gxy; }
    double Gxz() const { return m_Gxz; }
    double Gyz() const { return m_Gyz; }
    double nuxy() const { return m_nuxy; }
    double nuxz() const { return m_nuxz; }
    double nuyz() const { return m_nuyz; }
    double nuyx() const { return m_nuyx; }
    double nuzx() const { return m_nuzx; }
    double nuzy() const { return m_nuzy; }
    double ax() const { return m_ax; }
    double ay() const { return m_ay; }
    double az() const { return m_az; }

private:
    double m_Ex = 1.0;
    double m_Ey = 1.0;
    double m_Ez = 1.0;
    double m_Gxy = 0.3;
    double m_Gxz = 0.3;
    double m_Gyz = 0.3;
    /// Poisson's ratios are written when above -9.
    double m_nuxy = -10.0;
    double m_nuxz = -10.0;
    double m_nuyz = -10.0;
    // These three are set by their own keywords or derived in decodeData from the ratios above.
    // addProp does not keep the two sets consistent with each other.
    double m_nuyx = -10.0;
    double m_nuzx = -10.0;
    double m_nuzy = -10.0;
    double m_ax = 40.0;
    double m_ay = 40.0;
    double m_az = 40.0;
    /// Expansion, conduction and diffusion coefficients are written when 0 or more (MPM).
    double m_betax = -1.0;
    double m_betay = -1.0;
    double m_betaz = -1.0;
    // Conduction and diffusion come only from addProp; decodeData leaves them unset.
    double m_kcondx = -1.0;
    double m_kcondy = -1.0;
    double m_kcondz = -1.0;
    double m_diffx = -1.0;
    double m_diffy = -1.0;
    double m_diffz = -1.0;
};
