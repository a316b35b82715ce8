// Cubic traction law (code 14): only the two peak stresses are written.
#pragma once

#include "inputmodel/materials/TractionLaw.h"

class CubicTraction : public TractionLaw
{
public:
    CubicTraction(const QString &matID, const QString &name);

    void addToNode(XMLNode *parent, int np) override;
    QString materialType() const override;
};
