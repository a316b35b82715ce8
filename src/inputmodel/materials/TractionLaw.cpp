/*
 * Keeps the parameters of cohesive laws that relate crack opening to traction, and writes those
 * that were given. addProp stores the keywords of every law whatever the material code, and
 * addToNode then picks by matType() which of them belong in the output. The fields are shared with
 * derived laws, and -1 marks a number as not given.
 */
#include "inputmodel/materials/TractionLaw.h"

#include "inputmodel/xml/XMLElement.h"

TractionLaw::TractionLaw(const QString &matID, const QString &name, int type)
    : Material(matID, name, type)
{
    setRho(-1.0);
}

bool TractionLaw::addProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    if (!valid)
        return Material::addProp(name, value, valid, strValue, cmd);
    // The type is not checked here: alpha given to a code 12 law is accepted and stored, but
    // addToNode leaves it out.
    static constexpr KeywordField<TractionLaw> fields[] = {
        {"kie", &TractionLaw::m_kIe},
        {"kiie", &TractionLaw::m_kIIe},
        {"sigmai", &TractionLaw::m_sigmaI},
        {"sigmaii", &TractionLaw::m_sigmaII},
        {"delpki", &TractionLaw::m_delpkI},
        {"delpkii", &TractionLaw::m_delpkII},
        {"alphai", &TractionLaw::m_alphaI},
        {"alphaii", &TractionLaw::m_alphaII},
        {"alpha", &TractionLaw::m_alpha},
    };
    if (setKeywordField(*this, name, value, fields))
        return true;
    if (name == QLatin1String("model")) {
        // The added 0.1 lets a number just under a whole one count as that one: 11.95 becomes 12.
        m_model = integerPart(value + 0.1);
        return true;
    }
    return Material::addProp(name, value, valid, strValue, cmd);
}

void TractionLaw::addToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    XMLElement *e = element.get();
    if (m_kIe > 0.0)
        writeNumber(e, QStringLiteral("kIe"), m_kIe);
    if (m_kIIe > 0.0)
        writeNumber(e, QStringLiteral("kIIe"), m_kIIe);
    if (m_sigmaI > 0.0)
        writeNumber(e, QStringLiteral("sigmaI"), m_sigmaI);
    if (m_sigmaII > 0.0)
        writeNumber(e, QStringLiteral("sigmaII"), m_sigmaII);
    // Stiffness and stress need to be above 0, but an opening of 0 is meaningful and is written,
    // hence the different test.
    if (m_delpkI >= 0.0)
        writeNumber(e, QStringLiteral("delpkI"), m_delpkI);
    if (m_delpkII >= 0.0)
        writeNumber(e, QStringLiteral("delpkII"), m_delpkII);
    if (matType() == 34) {
        if (m_alphaI >= 0.0)
            writeNumber(e, QStringLiteral("alphaI"), m_alphaI);
        if (m_alphaII >= 0.0)
            writeNumber(e, QStringLiteral("alphaII"), m_alphaII);
    }
    if (matType() == 23) {
        if (m_alpha >= 0.0)
            writeNumber(e, QStringLiteral("alpha"), m_alpha);
        if (m_model != 12)
            writeInteger(e, QStringLiteral("model"), m_model);
    }
    endAddToNode(parent, std::move(element));
}

bool TractionLaw::decodeData(const QString &, int, int)
{
    // Returns success without calling Material::decodeData, so the fields of the base class are
    // left alone too.
    return true;
}

QString TractionLaw::materialType() const
{
    return QStringLiteral("Triangular Traction Law");
}
