#include "inputmodel/materials/LinearTraction.h"

#include "inputmodel/xml/XMLElement.h"

LinearTraction::LinearTraction(const QString &matID, const QString &name)
    : TractionLaw(matID, name, 13)
{
}

void LinearTraction::addToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    if (m_kIe > 0.0)
        writeNumber(element.get(), QStringLiteral("kIe"), m_kIe);
    if (m_kIIe > 0.0)
        writeNumber(element.get(), QStringLiteral("kIIe"), m_kIIe);
    endAddToNode(parent, std::move(element));
}

QString LinearTraction::materialType() const
{
    return QStringLiteral("Linear Elastic Traction Law");
}
