// Trilinear traction law (code 20) and the mixed-mode law (code 33), which picks a traction law of
// its own for each mode.
#pragma once

#include "inputmodel/materials/TractionLaw.h"

class TrilinearTractionLaw : public TractionLaw
{
public:
    TrilinearTractionLaw(const QString &matID, const QString &name, int type);

    bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd) override;
    void addToNode(XMLNode *parent, int np) override;
    QString materialType() const override;

    qint32 modelI() const { return m_modelI; }
    qint32 modelII() const { return m_modelII; }

private:
    /// Writes the elements of one mode by the law it uses.
    struct Mode
    {
        qint32 model;
        double sigma, k, delpk, alpha, sigma2, delpk2;
        const char16_t *sigmaTag, *kTag, *delpkTag, *alphaTag, *sigma2Tag, *delpk2Tag;
        /// Whether a second peak stress of 0 is written (mode II); mode I writes one only above 0.
        bool sigma2AtZero;
    };
    static void writeMode(XMLElement *element, const Mode &mode);

    double m_sigmaI2 = -1.0;
    double m_sigmaII2 = -1.0;
    double m_delpkI2 = -1.0;
    double m_delpkII2 = -1.0;
    /// Mode laws by traction-law code: 12 triangular, 14 cubic, 20 trilinear, 34 exponential.
    qint32 m_modelI;
    qint32 m_modelII;
};
