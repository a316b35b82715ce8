/*
 * Collects the constants of a material of code 8 and writes them into its Material element.
 * addProp fills the fields and hands keywords it does not know to the base class; addToNode later
 * writes them between beginAddToNode and endAddToNode, leaving out most values below their limits.
 */
#include "inputmodel/materials/Mooney.h"

#include "inputmodel/xml/XMLElement.h"

Mooney::Mooney(const QString &matID, const QString &name)
    : Material(matID, name, 8)
{
}

bool Mooney::addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd)
{
    // An argument that is not a number goes straight to the base, so the branches below can rely
    // on `value`.
    if (!valid)
        return Material::addProp(name, value, valid, strValue, cmd);
    // The ujoption branch rounds by adding 0.5 and cutting: 1.6 becomes 2.1, then 2.
    if (name == QLatin1String("k"))
        m_Kbulk = value;
    else if (name == QLatin1String("g1"))
        m_G1 = value;
    else if (name == QLatin1String("e"))
        m_Etens = value;
    else if (name == QLatin1String("nu"))
        m_nutens = value;
    else if (name == QLatin1String("g2"))
        m_G2 = value;
    else if (name == QLatin1String("idealrubber"))
        m_rubber = value > 0.1;
    else if (name == QLatin1String("ujoption"))
        m_UofJOption = integerPart(value + 0.5);
    else if (!takeThermalProp(name, value, m_a, m_beta))
        return Material::addProp(name, value, valid, strValue, cmd);
    return true;
}

void Mooney::addToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    XMLElement *e = element.get();
    if (m_Kbulk >= 0.0)
        writeNumber(e, QStringLiteral("K"), m_Kbulk);
    if (m_G1 >= 0.0)
        writeNumber(e, QStringLiteral("G1"), m_G1);
    if (m_Etens >= 0.0)
        writeNumber(e, QStringLiteral("E"), m_Etens);
    // The limit is -1 rather than 0 because a Poisson's ratio may be negative: -0.2 is written,
    // -1.5 is not.
    if (m_nutens >= -1.0)
        writeNumber(e, QStringLiteral("nu"), m_nutens);
    writeNumber(e, QStringLiteral("G2"), m_G2);
    if (m_rubber)
        writeEmpty(e, QStringLiteral("IdealRubber"));
    writeThermalProps(e, m_a, m_beta, np, false);
    if (m_UofJOption >= 0)
        writeInteger(e, QStringLiteral("UJOption"), m_UofJOption);
    endAddToNode(parent, std::move(element));
}

QString Mooney::materialType() const
{
    return QStringLiteral("Mooney-Rivlin Hyperelastic");
}
