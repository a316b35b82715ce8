#include "inputmodel/materials/IsotropicMat.h"

#include "inputmodel/xml/XMLElement.h"

IsotropicMat::IsotropicMat(const QString &matID, const QString &name, int type)
    : Material(matID, name, type)
{
}

bool IsotropicMat::addProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    if (!valid)
        return Material::addProp(name, value, valid, strValue, cmd);
    if (name == QLatin1String("e"))
        m_E = value;
    else if (name == QLatin1String("g"))
        m_G = value;
    else if (name == QLatin1String("nu"))
        m_nu = value;
    else if (!takeThermalProp(name, value, m_a, m_beta))
        return Material::addProp(name, value, valid, strValue, cmd);
    return true;
}

void IsotropicMat::addToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    addProperties(element.get(), np);
    endAddToNode(parent, std::move(element));
}

void IsotropicMat::addProperties(XMLElement *element, int np) const
{
    if (m_E > 0.0)
        writeNumber(element, QStringLiteral("E"), m_E);
    if (m_G > 0.0)
        writeNumber(element, QStringLiteral("G"), m_G);
    if (m_nu > -0.5)
        writeNumber(element, QStringLiteral("nu"), m_nu);
    writeThermalProps(element, m_a, m_beta, np, true);
}

bool IsotropicMat::decodeData(const QString &text, int index, int np)
{
    double line1[2];
    decodeLine(text, index, 1, line1, 2);
    m_E = line1[0];
    m_nu = line1[1];
    m_G = m_E / (2.0 * (1.0 + m_nu));
    decodeLine(text, index, 2, &m_a, 1);
    return Material::decodeData(text, lineStart(text, index, 3), np);
}

QString IsotropicMat::materialType() const
{
    return QStringLiteral("Isotropic");
}
