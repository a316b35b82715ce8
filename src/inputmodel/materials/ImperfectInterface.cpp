#include "inputmodel/materials/ImperfectInterface.h"

#include "inputmodel/materials/MaterialTypeCode.h"
#include "inputmodel/xml/XMLElement.h"

ImperfectInterface::ImperfectInterface(const QString &matID, const QString &name)
    : Material(matID, name, MaterialTypeCode::Interface)
{
}

bool ImperfectInterface::addProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    if (valid && name == QLatin1String("dn")) {
        m_Dn = value;
        return true;
    }
    if (valid && name == QLatin1String("dt")) {
        m_Dt = value;
        return true;
    }
    return Material::addProp(name, value, valid, strValue, cmd);
}

void ImperfectInterface::addToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    writeNumber(element.get(), QStringLiteral("Dn"), m_Dn);
    writeNumber(element.get(), QStringLiteral("Dt"), m_Dt);
    endAddToNode(parent, std::move(element));
}

bool ImperfectInterface::decodeData(const QString &text, int index, int)
{
    double values[2];
    decodeLine(text, index, 1, values, 2);
    m_Dn = values[0];
    m_Dt = values[1];
    return true;
}

QString ImperfectInterface::materialType() const
{
    return QStringLiteral("Imperfect Interface");
}
