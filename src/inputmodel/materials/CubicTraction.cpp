#include "inputmodel/materials/CubicTraction.h"

#include "inputmodel/xml/XMLElement.h"

CubicTraction::CubicTraction(const QString &matID, const QString &name)
    : TractionLaw(matID, name, 14)
{
}

void CubicTraction::addToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    if (m_sigmaI > 0.0)
        writeNumber(element.get(), QStringLiteral("sigmaI"), m_sigmaI);
    if (m_sigmaII > 0.0)
        writeNumber(element.get(), QStringLiteral("sigmaII"), m_sigmaII);
    endAddToNode(parent, std::move(element));
}

QString CubicTraction::materialType() const
{
    return QStringLiteral("Cubic Traction Law");
}
