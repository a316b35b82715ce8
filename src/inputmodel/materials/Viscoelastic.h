// Viscoelastic material with Prony series: isotropic (code 7), with series for shear and bulk
// relaxation, or transversely isotropic (codes 5 and 6), with a series for each of five properties.
#pragma once

#include "inputmodel/materials/Material.h"

#include <vector>

class Viscoelastic : public Material
{
public:
    Viscoelastic(const QString &matID, const QString &name, int type);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    void addToNode(XMLNode *parent, int np) override;
    QString materialType() const override;

    /// Writes one Prony series: its length, then each value (0 when the values run short) and
    /// time (1 when the times run short); nothing for an empty series. The label "Kk" names the
    /// bulk series, whose count and times have their own tags.
    static void addSeries(const std::vector<double> &values, const std::vector<double> &times, XMLElement *element,
        const QString &label);

private:
    struct Series
    {
        std::vector<double> values;
        std::vector<double> times;
    };

    bool isIsotropic() const;
    /// The series a "pk", "gk" or "tauk" line of a transversely isotropic material extends; none
    /// before the first property that selects one.
    Series *selectedSeries();

    double m_KBulk = 1.5;
    double m_G0 = 0.375;
    double m_a = 40.0;
    double m_beta = -1.0;
    /// Transversely isotropic properties, each written with its series when 0 or more.
    double m_GA0 = -1.0;
    double m_KT0 = -1.0;
    double m_n0 = -1.0;
    double m_ell0 = -1.0;
    /// Shear series (transverse shear for codes 5 and 6).
    Series m_G;
    /// Bulk series (code 7).
    Series m_K;
    Series m_GA;
    Series m_KT;
    Series m_n;
    Series m_ell;
    /// 1 transverse shear, 2 GA, 3 KT, 4 n, 5 ell, 0 none yet.
    qint32 m_whichProp = 0;
};
