/*
 * Holds the constants of a material with three principal axes and moves them between three forms.
 * addProp fills the fields from input keywords, decodeData fills the elastic and expansion fields
 * from numbered lines of results text, and addToNode writes the fields as XML children. The fields
 * start at marker values, and for the ratios and the transport values addToNode uses these to
 * leave out what was not given. What this class does not know goes on to Material.
 */
#include "inputmodel/materials/Orthotropic.h"

#include "inputmodel/xml/XMLElement.h"

Orthotropic::Orthotropic(const QString &matID, const QString &name, int type)
    : Material(matID, name, type)
{
}

bool Orthotropic::addProp(const QString &name, double value, bool valid, const QString &strValue,
    const QStringList &cmd)
{
    if (!valid)
        return Material::addProp(name, value, valid, strValue, cmd);
    // Both spellings of a shear modulus, such as gxy and gyx, set one field because shear moduli
    // are symmetric. The ratios nuxy and nuyx keep separate fields, since they differ whenever Ex
    // and Ey differ.
    static constexpr KeywordField<Orthotropic> fields[] = {
        {"ex", &Orthotropic::m_Ex},
        {"ey", &Orthotropic::m_Ey},
        {"ez", &Orthotropic::m_Ez},
        {"gxy", &Orthotropic::m_Gxy},
        {"gyx", &Orthotropic::m_Gxy},
        {"gxz", &Orthotropic::m_Gxz},
        {"gzx", &Orthotropic::m_Gxz},
        {"gyz", &Orthotropic::m_Gyz},
        {"gzy", &Orthotropic::m_Gyz},
        {"nuxy", &Orthotropic::m_nuxy},
        {"nuxz", &Orthotropic::m_nuxz},
        {"nuyz", &Orthotropic::m_nuyz},
        {"nuyx", &Orthotropic::m_nuyx},
        {"nuzx", &Orthotropic::m_nuzx},
        {"nuzy", &Orthotropic::m_nuzy},
        {"ax", &Orthotropic::m_ax},
        {"alphax", &Orthotropic::m_ax},
        {"ay", &Orthotropic::m_ay},
        {"alphay", &Orthotropic::m_ay},
        {"az", &Orthotropic::m_az},
        {"alphaz", &Orthotropic::m_az},
        {"betax", &Orthotropic::m_betax},
        {"betay", &Orthotropic::m_betay},
        {"betaz", &Orthotropic::m_betaz},
        {"kx", &Orthotropic::m_kcondx},
        {"kcondx", &Orthotropic::m_kcondx},
        {"ky", &Orthotropic::m_kcondy},
        {"kcondy", &Orthotropic::m_kcondy},
        {"kz", &Orthotropic::m_kcondz},
        {"kcondz", &Orthotropic::m_kcondz},
        {"dx", &Orthotropic::m_diffx},
        {"dy", &Orthotropic::m_diffy},
        {"dz", &Orthotropic::m_diffz},
    };
    if (setKeywordField(*this, name, value, fields))
        return true;
    return Material::addProp(name, value, valid, strValue, cmd);
}

void Orthotropic::addToNode(XMLNode *parent, int np)
{
    // The unique_ptr owns the element until it is moved into endAddToNode. The raw pointer e is
    // only for writing children before that move.
    std::unique_ptr<XMLElement> element = beginAddToNode(parent, np);
    XMLElement *e = element.get();
    // Moduli are written without a test, so one that was not given goes out with its default of
    // 1.0 or 0.3.
    writeNumber(e, QStringLiteral("Ex"), m_Ex);
    writeNumber(e, QStringLiteral("Ey"), m_Ey);
    writeNumber(e, QStringLiteral("Ez"), m_Ez);
    writeNumber(e, QStringLiteral("Gxy"), m_Gxy);
    writeNumber(e, QStringLiteral("Gxz"), m_Gxz);
    writeNumber(e, QStringLiteral("Gyz"), m_Gyz);

    const struct
    {
        const char16_t *tag;
        double value;
    } ratios[] = {{u"nuxy", m_nuxy}, {u"nuyx", m_nuyx}, {u"nuxz", m_nuxz}, {u"nuzx", m_nuzx}, {u"nuyz", m_nuyz},
        {u"nuzy", m_nuzy}};
    for (const auto &ratio : ratios) {
        // The cutoff is -9 and not 0 because a negative Poisson's ratio is a legal value: -0.2 is
        // written, while the default of -10 is skipped.
        if (ratio.value > -9.0)
            writeNumber(e, QString::fromUtf16(ratio.tag), ratio.value);
    }

    writeNumber(e, QStringLiteral("alphax"), m_ax);
    writeNumber(e, QStringLiteral("alphay"), m_ay);
    writeNumber(e, QStringLiteral("alphaz"), m_az);

    // Below 10, np leaves out all nine transport values, even those that were given. From 10 on, a
    // value of 0 is written and the default of -1 is not.
    if (np >= 10) {
        const struct
        {
            const char16_t *tag;
            double value;
        } transport[] = {{u"betax", m_betax}, {u"betay", m_betay}, {u"betaz", m_betaz}, {u"kCondx", m_kcondx},
            {u"kCondy", m_kcondy}, {u"kCondz", m_kcondz}, {u"Dx", m_diffx}, {u"Dy", m_diffy}, {u"Dz", m_diffz}};
        for (const auto &entry : transport) {
            if (entry.value >= 0.0)
                writeNumber(e, QString::fromUtf16(entry.tag), entry.value);
        }
    }
    endAddToNode(parent, std::move(element));
}

// Reads four lines in fixed order: three moduli and nuxy, then two ratios and two shear moduli,
// then Gyz alone, then the three expansion coefficients. The transport fields are not touched.
bool Orthotropic::decodeData(const QString &text, int index, int np)
{
    double line1[4];
    decodeLine(text, index, 1, line1, 4);
    m_Ex = line1[0];
    m_Ey = line1[1];
    m_Ez = line1[2];
    m_nuxy = line1[3];
    double line2[4];
    decodeLine(text, index, 2, line2, 4);
    m_nuxz = line2[0];
    m_nuyz = line2[1];
    m_Gxy = line2[2];
    m_Gxz = line2[3];
    decodeLine(text, index, 3, &m_Gyz, 1);
    double line4[3];
    decodeLine(text, index, 4, line4, 3);
    m_ax = line4[0];
    m_ay = line4[1];
    m_az = line4[2];
    m_nuyx = m_nuxy * m_Ey / m_Ex;
    m_nuzx = m_nuxz * m_Ez / m_Ex;
    m_nuzy = m_nuyz * m_Ez / m_Ey;
    return Material::decodeData(text, lineStart(text, index, 5), np);
}

QString Orthotropic::materialType() const
{
    return QStringLiteral("Orthotropic");
}
