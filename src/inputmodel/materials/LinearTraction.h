// Linear elastic traction law (code 13): only the two stiffnesses are written.
#pragma once

#include "inputmodel/materials/TractionLaw.h"

class LinearTraction : public TractionLaw
{
public:
    LinearTraction(const QString &matID, const QString &name);

    void addToNode(XMLNode *parent, int np) override;
    QString materialType() const override;
};
