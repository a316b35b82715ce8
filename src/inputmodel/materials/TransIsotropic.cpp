/*
 * Holds constants along an axis (names ending in A) and across it (names ending in T), filled by
 * addProp or decodeData and written by addToNode. In the transverse plane the material is
 * isotropic, so ET, GT and nuT are tied and two of them give the third. addToNode uses this to
 * complete ET or nuT from GT, and decodeData uses it to get GT.
 */
#include "inputmodel/materials/TransIsotropic.h"

#include "inputmodel/xml/XMLElement.h"

TransIsotropic::TransIsotropic(const QString &matID, const QString &name, int type)
    : Material(matID, name, type)
{
}

bool TransIsotropic::addProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    if (!valid)
        return Material::addProp(name, value, valid, strValue, cmd);
    // The expansion and conduction fields each have a short and a long keyword; the last one given
    // wins.
    static constexpr KeywordField<TransIsotropic> fields[] = {
        {"ea", &TransIsotropic::m_EA},
        {"ga", &TransIsotropic::m_GA},
        {"et", &TransIsotropic::m_ET},
        {"gt", &TransIsotropic::m_GT},
        {"nua", &TransIsotropic::m_nuA},
        {"nut", &TransIsotropic::m_nuT},
        {"aa", &TransIsotropic::m_aA},
        {"alphaa", &TransIsotropic::m_aA},
        {"at", &TransIsotropic::m_aT},
        {"alphat", &TransIsotropic::m_aT},
        {"betaa", &TransIsotropic::m_betaA},
        {"betat", &TransIsotropic::m_betaT},
        {"da", &TransIsotropic::m_diffConA},
        {"dt", &TransIsotropic::m_diffConT},
        {"ka", &TransIsotropic::m_kcondA},
        {"kconda", &TransIsotropic::m_kcondA},
        {"kt", &TransIsotropic::m_kcondT},
        {"kcondt", &TransIsotropic::m_kcondT},
    };
    if (setKeywordField(*this, name, value, fields))
        return true;
    if (name == QLatin1String("swapz")) {
        // The small offset only absorbs rounding: 0.995 becomes 1, while 0.5 becomes 0.
        m_swapz = integerPart(value + 0.01);
        return true;
    }
    return Material::addProp(name, value, valid, strValue, cmd);
}

void TransIsotropic::addToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    XMLElement *e = element.get();
    if (m_EA > 0.0)
        writeNumber(e, QStringLiteral("EA"), m_EA);
    if (m_GA > 0.0)
        writeNumber(e, QStringLiteral("GA"), m_GA);
    // Uses ET = 2 GT (1 + nuT). With GT = 4 and nuT = 0.25, ET becomes 10; with GT = 4 and ET =
    // 10, nuT becomes 0.25. When both are given, GT has no effect. When neither is, the nuT marker
    // of -100 makes ET negative, and both stay out of the output. This must run before ET and nuT
    // are written below.
    if (m_GT > 0.0) {
        if (m_ET < 0.0)
            m_ET = 2.0 * m_GT * (1.0 + m_nuT);
        else if (m_nuT < -99.0)
            m_nuT = m_ET / (2.0 * m_GT) - 1.0;
    }
    if (m_ET > 0.0)
        writeNumber(e, QStringLiteral("ET"), m_ET);
    // nuA and both expansion coefficients have usable defaults and are written without a test.
    writeNumber(e, QStringLiteral("nuA"), m_nuA);
    if (m_nuT > -99.0)
        writeNumber(e, QStringLiteral("nuT"), m_nuT);
    writeNumber(e, QStringLiteral("alphaA"), m_aA);
    writeNumber(e, QStringLiteral("alphaT"), m_aT);
    // Expansion by solvent, diffusion and conduction go out only from np 10 on, and there 0 counts
    // as given.
    if (np >= 10) {
        if (m_betaA >= 0.0)
            writeNumber(e, QStringLiteral("betaA"), m_betaA);
        if (m_betaT >= 0.0)
            writeNumber(e, QStringLiteral("betaT"), m_betaT);
        if (m_diffConA >= 0.0)
            writeNumber(e, QStringLiteral("DA"), m_diffConA);
        if (m_diffConT >= 0.0)
            writeNumber(e, QStringLiteral("DT"), m_diffConT);
        if (m_kcondA >= 0.0)
            writeNumber(e, QStringLiteral("kCondA"), m_kcondA);
        if (m_kcondT >= 0.0)
            writeNumber(e, QStringLiteral("kCondT"), m_kcondT);
    }
    if (m_swapz != 0)
        writeInteger(e, QStringLiteral("swapz"), m_swapz);
    endAddToNode(parent, std::move(element));
}

bool TransIsotropic::decodeData(const QString &text, int index, int np)
{
    double line1[4];
    decodeLine(text, index, 1, line1, 4);
    m_EA = line1[0];
    m_ET = line1[1];
    m_nuA = line1[2];
    m_nuT = line1[3];
    // GT is not in the text, so it is computed from the two values just read: ET = 10 and nuT =
    // 0.25 give 4. The value of nuT must not be -1.
    m_GT = m_ET / (2.0 * (1.0 + m_nuT));
    decodeLine(text, index, 2, &m_GA, 1);
    double line3[2];
    decodeLine(text, index, 3, line3, 2);
    m_aA = line3[0];
    m_aT = line3[1];
    return Material::decodeData(text, lineStart(text, index, 4), np);
}

QString TransIsotropic::materialType() const
{
    return QStringLiteral("Transversely Isotropic");
}
