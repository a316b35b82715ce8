/*
 * Keeps the plastic values of a metal-like solid on top of the isotropic elastic ones and writes
 * them as solver elements. Property lines and decoded text fill the fields, the base class takes
 * what is not plastic, and addToNode later turns the stored values into hardening relative to
 * yield.
 */
#include "inputmodel/materials/VonMises.h"

#include "inputmodel/xml/XMLElement.h"

VonMises::VonMises(const QString &matID, const QString &name)
    : IsotropicMat(matID, name, 9)
{
}

bool VonMises::addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd)
{
    if (!valid)
        return IsotropicMat::addProp(name, value, valid, strValue, cmd);
    if (name == QLatin1String("yield")) {
        m_yield = value;
        return true;
    }
    if (name == QLatin1String("et")) {
        // While E is not yet positive any ET is stored; the test on the "e" line then catches a
        // bad pair.
        if (value > 0.0 && E() > 0.0 && value >= E())
            return false;
        m_ET = value;
        return true;
    }
    if (name == QLatin1String("ep")) {
        m_Ep = value;
        return true;
    }
    if (name == QLatin1String("e") && value > 0.0 && m_ET > 0.0 && m_ET >= value)
        return false;
    return IsotropicMat::addProp(name, value, valid, strValue, cmd);
}

void VonMises::addToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    addProperties(element.get(), np);
    if (m_yield > 0.0) {
        writeNumber(element.get(), QStringLiteral("yield"), m_yield);
        if (m_Ep > 0.0)
            writeNumber(element.get(), QStringLiteral("Khard"), m_Ep / m_yield);
        // Keeps the divisor E - ET above zero. With E = 110, ET = 10 and yield = 5, Ep is 10 * 110
        // / 100 = 11 and Khard is 2.2.
        if (m_ET > 0.0 && E() > 0.0 && m_ET < E()) {
            m_Ep = m_ET * E() / (E() - m_ET);
            writeNumber(element.get(), QStringLiteral("Khard"), m_Ep / m_yield);
        }
    }
    endAddToNode(parent, std::move(element));
}

bool VonMises::decodeData(const QString &text, int index, int np)
{
    decodeLine(text, index, 3, &m_yield, 1);
    return IsotropicMat::decodeData(text, index, np);
}

QString VonMises::materialType() const
{
    return QStringLiteral("Isotropic Elastic-Plastic");
}
