#include "inputmodel/materials/HillPlastic.h"

#include "inputmodel/xml/XMLElement.h"

#include <cmath>

HillPlastic::HillPlastic(const QString &matID, const QString &name)
    : Orthotropic(matID, name, 15)
{
}

bool HillPlastic::addProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    if (!valid)
        return Orthotropic::addProp(name, value, valid, strValue, cmd);
    static constexpr KeywordField<HillPlastic> fields[] = {
        {"yldxx", &HillPlastic::m_yldxx},
        {"yldyy", &HillPlastic::m_yldyy},
        {"yldzz", &HillPlastic::m_yldzz},
        {"yldxy", &HillPlastic::m_yldxy},
        {"yldyz", &HillPlastic::m_yldyz},
        {"yldxz", &HillPlastic::m_yldxz},
        {"khard", &HillPlastic::m_Khard},
        {"nhard", &HillPlastic::m_nhard},
    };
    if (setKeywordField(*this, name, value, fields))
        return true;
    return Orthotropic::addProp(name, value, valid, strValue, cmd);
}

std::unique_ptr<XMLElement> HillPlastic::beginAddToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = Orthotropic::beginAddToNode(parent, np);
    XMLElement *e = element.get();
    const struct
    {
        const char16_t *tag;
        double value;
    } yields[] = {{u"yldxx", m_yldxx}, {u"yldyy", m_yldyy}, {u"yldzz", m_yldzz}, {u"yldxy", m_yldxy},
        {u"yldyz", m_yldyz}, {u"yldxz", m_yldxz}, {u"Khard", m_Khard}};
    for (const auto &entry : yields) {
        if (entry.value > 0.0)
            writeNumber(e, QString::fromUtf16(entry.tag), entry.value);
    }
    if (std::fabs(m_nhard) > 1e-10)
        writeNumber(e, QStringLiteral("nhard"), m_nhard);
    return element;
}

QString HillPlastic::materialType() const
{
    return QStringLiteral("Hill Plastic");
}
