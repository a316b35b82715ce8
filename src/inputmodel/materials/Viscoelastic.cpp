/*
 * Stores relaxation series, each a list of values and a list of times, for an isotropic or a
 * transversely isotropic material. In the isotropic case each keyword names its own list. In the
 * other case the keywords depend on order: a property such as ga0 makes its series current through
 * m_whichProp, and the pk and tauk entries that follow are appended to it. addToNode writes each
 * property followed by its series, using addSeries for both cases.
 */
#include "inputmodel/materials/Viscoelastic.h"

#include "inputmodel/materials/MaterialTypeCode.h"
#include "inputmodel/xml/XMLElement.h"

#include <algorithm>

Viscoelastic::Viscoelastic(const QString &matID, const QString &name, int type)
    : Material(matID, name, type)
{
}

// Decides both the accepted keywords and the XML layout. Every other type code is handled as
// transversely isotropic.
bool Viscoelastic::isIsotropic() const
{
    return matType() == MaterialTypeCode::IsotropicViscoelastic;
}

// Returns a pointer into this object, or null when m_whichProp is not 1 to 5, so callers must test
// it.
Viscoelastic::Series *Viscoelastic::selectedSeries()
{
    switch (m_whichProp) {
    case 1:
        return &m_G;
    case 2:
        return &m_GA;
    case 3:
        return &m_KT;
    case 4:
        return &m_n;
    case 5:
        return &m_ell;
    default:
        return nullptr;
    }
}

bool Viscoelastic::addProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    if (!valid)
        return Material::addProp(name, value, valid, strValue, cmd);

    // Values and times are appended separately and paired by position when written, so the first
    // gk belongs with the first tauk.
    if (isIsotropic()) {
        if (name == QLatin1String("k"))
            m_KBulk = value;
        else if (name == QLatin1String("g0"))
            m_G0 = value;
        else if (name == QLatin1String("gk"))
            m_G.values.push_back(value);
        else if (name == QLatin1String("tauk"))
            m_G.times.push_back(value);
        else if (name == QLatin1String("kk"))
            m_K.values.push_back(value);
        else if (name == QLatin1String("taukk"))
            m_K.times.push_back(value);
        else if (!takeThermalProp(name, value, m_a, m_beta))
            return Material::addProp(name, value, valid, strValue, cmd);
        return true;
    }

    struct Property
    {
        const char *keyword;
        double Viscoelastic::*field;
        qint32 series;
    };
    // The last column must agree with the cases in selectedSeries. g0 and gt0 are two names for
    // the same property.
    static constexpr Property properties[] = {
        {"g0", &Viscoelastic::m_G0, 1},
        {"gt0", &Viscoelastic::m_G0, 1},
        {"ga0", &Viscoelastic::m_GA0, 2},
        {"kt0", &Viscoelastic::m_KT0, 3},
        {"en0", &Viscoelastic::m_n0, 4},
        {"ell0", &Viscoelastic::m_ell0, 5},
    };
    for (const Property &entry : properties) {
        if (name == QLatin1String(entry.keyword)) {
            this->*entry.field = value;
            // Makes this series current until another property is named: after gt0, pk, tauk, ga0,
            // pk, the second pk lands in m_GA.
            m_whichProp = entry.series;
            return true;
        }
    }
    if (name == QLatin1String("pk") || name == QLatin1String("gk")) {
        // With no current series the entry is still accepted, but it is stored nowhere.
        if (Series *series = selectedSeries())
            series->values.push_back(value);
        return true;
    }
    if (name == QLatin1String("tauk")) {
        if (Series *series = selectedSeries())
            series->times.push_back(value);
        return true;
    }
    return Material::addProp(name, value, valid, strValue, cmd);
}

void Viscoelastic::addToNode(XMLNode *parent, int np)
{
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    XMLElement *e = element.get();
    if (isIsotropic()) {
        writeNumber(e, QStringLiteral("G0"), m_G0);
        addSeries(m_G.values, m_G.times, e, QStringLiteral("Gk"));
        writeNumber(e, QStringLiteral("K"), m_KBulk);
        addSeries(m_K.values, m_K.times, e, QStringLiteral("Kk"));
        writeThermalProps(e, m_a, m_beta, np, false);
    } else {
        const QString label = QStringLiteral("Pk");
        // GT0 is written even when it was not set, unlike the four properties below.
        writeNumber(e, QStringLiteral("GT0"), m_G0);
        addSeries(m_G.values, m_G.times, e, label);
        const struct
        {
            const char16_t *tag;
            double value;
            const Series &series;
        } properties[] = {{u"GA0", m_GA0, m_GA}, {u"KT0", m_KT0, m_KT}, {u"en0", m_n0, m_n}, {u"ell0", m_ell0, m_ell}};
        for (const auto &property : properties) {
            // A negative property is skipped together with its series, even if entries were added
            // to it.
            if (property.value < 0.0)
                continue;
            writeNumber(e, QString::fromUtf16(property.tag), property.value);
            addSeries(property.series.values, property.series.times, e, label);
        }
    }
    endAddToNode(parent, std::move(element));
}

// Writes the count and then alternating values and times. An empty series writes nothing, not even
// a count of 0.
void Viscoelastic::addSeries(const std::vector<double> &values, const std::vector<double> &times, XMLElement *element,
    const QString &label)
{
    // The longer list sets the count and the shorter one is filled up, with 0 for a value and 1
    // for a time. Values 5 and 3 with the single time 0.1 give a count of 2 and the pairs 5, 0.1
    // and 3, 1.
    const std::size_t n = std::max(values.size(), times.size());
    if (n == 0)
        return;
    // The label picks the count and time tags as well, so bulk entries stay apart from the shear
    // entries in the same element.
    const bool bulk = label == QLatin1String("Kk");
    writeInteger(element, bulk ? QStringLiteral("ntausK") : QStringLiteral("ntaus"), qint64(n));
    const QString timeTag = bulk ? QStringLiteral("tauKk") : QStringLiteral("tauk");
    for (std::size_t i = 0; i < n; ++i) {
        writeNumber(element, label, i < values.size() ? values[i] : 0.0);
        writeNumber(element, timeTag, i < times.size() ? times[i] : 1.0);
    }
}

QString Viscoelastic::materialType() const
{
    return isIsotropic() ? QStringLiteral("Isotropic Viscoelastic") : QStringLiteral("Transversely Isotropic Viscoelastic");
}
