#include "inputmodel/materials/BistableIsotropic.h"

#include "inputmodel/KeywordCode.h"
#include "inputmodel/xml/XMLElement.h"

namespace {

constexpr KeywordCode transitionWords[] = {
    {"dilation", 1},
    {"distortion", 2},
    {"vonmises", 3},
};

constexpr KeywordCode reversibleWords[] = {
    {"true", 1},
    {"yes", 1},
    {"false", 0},
    {"no", 0},
};

} // namespace

BistableIsotropic::BistableIsotropic(const QString &matID, const QString &name)
    : Material(matID, name, 10)
{
}

bool BistableIsotropic::addProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    struct Field
    {
        const char *keyword;
        double BistableIsotropic::*field;
        bool BistableIsotropic::*flag;
    };
    static constexpr Field fields[] = {
        {"k0", &BistableIsotropic::m_K0, nullptr},
        {"g0", &BistableIsotropic::m_G0, nullptr},
        {"a0", &BistableIsotropic::m_a0, nullptr},
        {"alpha0", &BistableIsotropic::m_a0, nullptr},
        {"kd", &BistableIsotropic::m_Kd, &BistableIsotropic::m_hasKd},
        {"gd", &BistableIsotropic::m_Gd, &BistableIsotropic::m_hasGd},
        {"ad", &BistableIsotropic::m_ad, &BistableIsotropic::m_hasad},
        {"alphad", &BistableIsotropic::m_ad, &BistableIsotropic::m_hasad},
        {"beta0", &BistableIsotropic::m_beta0, nullptr},
        {"betad", &BistableIsotropic::m_betad, nullptr},
        {"d0", &BistableIsotropic::m_diffCon0, nullptr},
        {"dd", &BistableIsotropic::m_diffCond, &BistableIsotropic::m_hasDiffCond},
        {"kcond0", &BistableIsotropic::m_kCond0, nullptr},
        {"kcondd", &BistableIsotropic::m_kCondd, &BistableIsotropic::m_hasKCondd},
        {"critical", &BistableIsotropic::m_dVcrit, nullptr},
        {"deltavoffset", &BistableIsotropic::m_dVii, nullptr},
    };
    for (const Field &entry : fields) {
        if (name != QLatin1String(entry.keyword))
            continue;
        if (!valid)
            return false;
        this->*entry.field = value;
        if (entry.flag)
            this->*entry.flag = true;
        return true;
    }
    if (name == QLatin1String("transition")) {
        const auto rule = keywordCode(strValue, transitionWords, false);
        if (!rule)
            return false;
        m_rule = *rule;
        return true;
    }
    if (name == QLatin1String("reversible")) {
        const auto reversible = keywordCode(strValue, reversibleWords, false);
        if (!reversible)
            return false;
        m_reversible = *reversible != 0;
        return true;
    }
    return Material::addProp(name, value, valid, strValue, cmd);
}

void BistableIsotropic::addToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    XMLElement *e = element.get();
    writeNumber(e, QStringLiteral("K0"), m_K0);
    writeNumber(e, QStringLiteral("G0"), m_G0);
    writeNumber(e, QStringLiteral("alpha0"), m_a0);
    if (m_hasKd)
        writeNumber(e, QStringLiteral("Kd"), m_Kd);
    if (m_hasGd)
        writeNumber(e, QStringLiteral("Gd"), m_Gd);
    if (m_hasad)
        writeNumber(e, QStringLiteral("alphad"), m_ad);
    if (np >= 10) {
        if (m_beta0 >= 0.0)
            writeNumber(e, QStringLiteral("beta0"), m_beta0);
        if (m_betad >= 0.0)
            writeNumber(e, QStringLiteral("betad"), m_betad);
        if (m_diffCon0 >= 0.0) {
            writeNumber(e, QStringLiteral("D0"), m_diffCon0);
            if (m_hasDiffCond)
                writeNumber(e, QStringLiteral("Dd"), m_diffCond);
        }
        if (m_kCond0 >= 0.0) {
            writeNumber(e, QStringLiteral("kCond0"), m_kCond0);
            if (m_hasKCondd)
                writeNumber(e, QStringLiteral("kCondd"), m_kCondd);
        }
    }
    writeInteger(e, QStringLiteral("transition"), m_rule);
    writeNumber(e, QStringLiteral("critical"), m_dVcrit);
    writeNumber(e, QStringLiteral("DeltaVOffset"), m_dVii);
    writeEmpty(e, m_reversible ? QStringLiteral("reversible") : QStringLiteral("irreversible"));
    endAddToNode(parent, std::move(element));
}

bool BistableIsotropic::decodeData(const QString &text, int index, int np)
{
    double line1[3];
    decodeLine(text, index, 1, line1, 3);
    m_K0 = line1[0];
    m_G0 = line1[1];
    m_a0 = line1[2];
    double line2[3];
    decodeLine(text, index, 2, line2, 3);
    m_Kd = line2[0];
    m_Gd = line2[1];
    m_ad = line2[2];
    return Material::decodeData(text, lineStart(text, index, 3), np);
}

QString BistableIsotropic::materialType() const
{
    return QStringLiteral("Bistable Isotropic");
}
