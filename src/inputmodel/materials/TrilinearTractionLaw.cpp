/*
 * Extends the traction law with a second break point for each mode, and lets the mixed-mode type
 * choose a law per mode. addProp takes the extra keywords and leaves the rest to TractionLaw,
 * whose protected fields hold the first break point. addToNode gathers the values and tags of one
 * mode in a Mode and calls writeMode twice, so both modes go through the same rules.
 */
#include "inputmodel/materials/TrilinearTractionLaw.h"

#include "inputmodel/xml/XMLElement.h"

namespace {

// This number serves both as a material code and as the law number of a mode, while 33 is only
// compared with the material code.
constexpr int trilinear = 20;
constexpr int mixedMode = 33;

} // namespace

// A mixed-mode material starts with law 12 in both modes; any other type starts with the trilinear
// law.
TrilinearTractionLaw::TrilinearTractionLaw(const QString &matID, const QString &name, int type)
    : TractionLaw(matID, name, type)
    , m_modelI(type == mixedMode ? 12 : trilinear)
    , m_modelII(type == mixedMode ? 12 : trilinear)
{
}

// The second-point keywords work for both types, but modeli and modelii are taken only by the
// mixed-mode type. Otherwise they fall through to TractionLaw like any other name.
bool TrilinearTractionLaw::addProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    if (!valid)
        return TractionLaw::addProp(name, value, valid, strValue, cmd);
    if (name == QLatin1String("sigmai2"))
        m_sigmaI2 = value;
    else if (name == QLatin1String("sigmaii2"))
        m_sigmaII2 = value;
    else if (name == QLatin1String("delpki2"))
        m_delpkI2 = value;
    else if (name == QLatin1String("delpkii2"))
        m_delpkII2 = value;
    else if (matType() == mixedMode && name == QLatin1String("modeli"))
        m_modelI = integerPart(value + 0.1);
    else if (matType() == mixedMode && name == QLatin1String("modelii"))
        m_modelII = integerPart(value + 0.1);
    else
        return TractionLaw::addProp(name, value, valid, strValue, cmd);
    return true;
}

// Writes what the law of one mode needs, leaving early once it is complete. Law 14 writes the
// stress only, law 12 adds stiffness and peak opening, law 34 adds alpha to those, and law 20 goes
// on to the second break point. A number outside these four skips the first block and writes only
// the second point.
void TrilinearTractionLaw::writeMode(XMLElement *element, const Mode &mode)
{
    const bool known = mode.model == 12 || mode.model == 14 || mode.model == trilinear || mode.model == 34;
    if (known) {
        if (mode.sigma > 0.0)
            writeNumber(element, QString::fromUtf16(mode.sigmaTag), mode.sigma);
        if (mode.model == 14)
            return;
        if (mode.k > 0.0)
            writeNumber(element, QString::fromUtf16(mode.kTag), mode.k);
        if (mode.delpk >= 0.0)
            writeNumber(element, QString::fromUtf16(mode.delpkTag), mode.delpk);
        if (mode.model == 12)
            return;
        if (mode.model == 34) {
            if (mode.alpha >= 0.0)
                writeNumber(element, QString::fromUtf16(mode.alphaTag), mode.alpha);
            return;
        }
    }
    // The trilinear law, and any other law named, adds the second break point.
    if (mode.sigma2AtZero ? mode.sigma2 >= 0.0 : mode.sigma2 > 0.0)
        writeNumber(element, QString::fromUtf16(mode.sigma2Tag), mode.sigma2);
    if (mode.delpk2 >= 0.0)
        writeNumber(element, QString::fromUtf16(mode.delpk2Tag), mode.delpk2);
}

void TrilinearTractionLaw::addToNode(XMLNode *parent, int np)
{
    // Opens the element itself and does not call TractionLaw::addToNode, which would write the
    // first break point of both modes whatever their laws.
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    XMLElement *e = element.get();
    if (matType() == trilinear) {
        m_modelI = trilinear;
        m_modelII = trilinear;
    } else {
        // Law 12 is left out as the default, but writeMode below still receives it and acts on it.
        if (m_modelI != 12)
            writeInteger(e, QStringLiteral("modelI"), m_modelI);
        if (m_modelII != 12)
            writeInteger(e, QStringLiteral("modelII"), m_modelII);
    }
    // The initialisers are matched to the members of Mode by position. Several neighbours share a
    // type, so a swapped pair would compile and write a value under the wrong tag.
    writeMode(e, {m_modelI, m_sigmaI, m_kIe, m_delpkI, m_alphaI, m_sigmaI2, m_delpkI2, u"sigmaI", u"kIe", u"delpkI",
                     u"alphaI", u"sigmaI2", u"delpkI2", false});
    writeMode(e, {m_modelII, m_sigmaII, m_kIIe, m_delpkII, m_alphaII, m_sigmaII2, m_delpkII2, u"sigmaII", u"kIIe",
                     u"delpkII", u"alphaII", u"sigmaII2", u"delpkII2", true});
    endAddToNode(parent, std::move(element));
}

QString TrilinearTractionLaw::materialType() const
{
    return QStringLiteral("Trilinear Traction Law");
}
