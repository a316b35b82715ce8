/*
 * Reads the input's Material elements and prepares the text lines with which the results list
 * them. readAll() takes the type and basic constants from each element, finds the type's words in
 * kTypes and has propertyLines() write the lines that go with them. A density line, and a colour
 * line if the element has a colour, follow whatever the type. Missing numbers are replaced by
 * fallbacks, so no element is rejected.
 */
#include "standins/common/InputMaterial.h"

namespace standin {

namespace {

/// Which property lines a material class reads back after its type line.
enum class Lines { Isotropic, VonMises, TransverselyIsotropic, Orthotropic, Bistable, Interface, None };

// One row of the type table: the number in the input, the words printed for it and the set of
// property lines to follow. Rows are found by comparing the number, not by position, so gaps in
// the numbering do not matter. Several numbers may share the same words, as 12, 23 and 34 do, so
// the type line alone does not give the number back.
struct TypeWords {
    int type;
    const char *typeLine;
    Lines lines;
};

// The first words of a type line choose the class that rebuilds a material from the results.
// Type 5 is the FEA interface or, in MPM, a transversely isotropic viscoelastic material.
constexpr TypeWords kTypes[] = {
    {1, "Isotropic", Lines::Isotropic},
    {2, "Tranversely isotropic with axis normal to plane", Lines::TransverselyIsotropic},
    {3, "Tranversely isotropic with axis in plane", Lines::TransverselyIsotropic},
    {4, "Orthotropic", Lines::Orthotropic},
    {5, "Viscoelastic transversely isotropic", Lines::None},
    {6, "Viscoelastic transversely isotropic", Lines::None},
    {7, "Viscoelastic isotropic", Lines::None},
    {8, "Mooney-Rivlin hyperelastic", Lines::None},
    {9, "Isotropic Elastic-Plastic", Lines::VonMises},
    {10, "Bistable isotropic", Lines::Bistable},
    {11, "Rigid material", Lines::None},
    {12, "Triangular traction law", Lines::None},
    {13, "Linear traction law", Lines::None},
    {15, "Elastic-Plastic Hill orthotropic", Lines::Orthotropic},
    {16, "Johnson-Cook plasticity", Lines::None},
    {17, "MGEOS material", Lines::None},
    {18, "Steinberg-Lund plasticity", Lines::None},
    {19, "Wood material", Lines::None},
    {21, "Hyperelastic material", Lines::None},
    {22, "Ideal gas", Lines::None},
    {23, "Triangular traction law", Lines::None},
    {24, "Hyperelastic Isotropic", Lines::None},
    {25, "Hyperelastic MGEOS", Lines::None},
    {27, "Tait liquid", Lines::None},
    {28, "Neohookean material", Lines::None},
    {29, "ClampedNeohookean material", Lines::None},
    {30, "Phase transition", Lines::None},
    {34, "Triangular traction law", Lines::None},
    {35, "Rigid Contact material", Lines::None},
    {36, "Rigid Block material", Lines::None},
    {50, "Isotropic Softening", Lines::None},
    {51, "Tranversely isotropic softening material with axial direction z", Lines::None},
    {52, "Tranversely isotropic softening material with axial direction y", Lines::None},
    {53, "Isotropic Plastic softening", Lines::None},
    {54, "Orthotropic softening", Lines::Orthotropic},
    {56, "Orthotropic plastic softening", Lines::Orthotropic},
    {57, "Isotropic Phase field softening", Lines::None},
    {58, "Isotropic Damage mechanics", Lines::None},
    {60, "Contact law", Lines::None},
    {61, "Coulomb friction", Lines::None},
    {62, "Linear Imperfect interface", Lines::None},
    {63, "Adhesion friction", Lines::None},
    {64, "Liquid/Wall contact", Lines::None},
};

// The numbers of all property lines, density and colour included, pass through here, which keeps
// them in the results text's own format.
QString num(double value)
{
    return QString::fromLatin1(ResultsTextWriter::number(value));
}

/// "name= value" for each property, read from the element's children with their fallbacks.
QString fields(const InputElement &m, std::initializer_list<std::pair<const char16_t *, double>> properties)
{
    QStringList parts;
    for (const auto &[tag, fallback] : properties)
        parts.append(QString::fromUtf16(tag) + QStringLiteral("= ") + num(m.childNumber(tag, fallback)));
    return parts.join(QLatin1Char(' '));
}

// Each string returned is one line, and which properties share a line is part of the form that is
// read back. A property the element lacks is still written with its fallback: an isotropic
// material with only E = 2500 gets 2500 and nu 0.33 on the first line and alpha 40 on the second.
QStringList propertyLines(const InputElement &m, Lines lines)
{
    switch (lines) {
    case Lines::Isotropic:
        return {fields(m, {{u"E", 1000}, {u"nu", 0.33}}), fields(m, {{u"alpha", 40}})};
    case Lines::VonMises:
        return {fields(m, {{u"E", 1000}, {u"nu", 0.33}}), fields(m, {{u"alpha", 40}}), fields(m, {{u"yield", 1e12}})};
    case Lines::TransverselyIsotropic:
        return {fields(m, {{u"EA", 1000}, {u"ET", 1000}, {u"nuA", 0.33}, {u"nuT", 0.33}}),
                fields(m, {{u"GA", 375}}), fields(m, {{u"alphaA", 40}, {u"alphaT", 40}})};
    // Types 15, 54 and 56 share these lines with type 4; further properties in their elements are
    // not listed.
    case Lines::Orthotropic:
        return {fields(m, {{u"Ex", 1}, {u"Ey", 1}, {u"Ez", 1}, {u"nuxy", 0.33}}),
                fields(m, {{u"nuxz", 0.33}, {u"nuyz", 0.33}, {u"Gxy", 0.3}, {u"Gxz", 0.3}}), fields(m, {{u"Gyz", 0.3}}),
                fields(m, {{u"alphax", 40}, {u"alphay", 40}, {u"alphaz", 40}})};
    case Lines::Bistable:
        return {fields(m, {{u"K0", 1000}, {u"G0", 1000}, {u"alpha0", 40}}),
                fields(m, {{u"Kd", 1000}, {u"Gd", 1000}, {u"alphad", 40}})};
    case Lines::Interface:
        return {fields(m, {{u"Dn", 0}, {u"Dt", 0}})};
    // These types list no constants of their own, but readAll() still adds the density line.
    case Lines::None: break;
    }
    return {};
}

} // namespace

QList<InputMaterial> InputMaterial::readAll(const InputElement &root, bool fea)
{
    QList<InputMaterial> materials;
    for (const InputElement *m : root.childrenNamed(u"Material")) {
        InputMaterial material;
        // A missing or unreadable Type counts as 1, the isotropic material.
        material.type = int(m->number(u"Type", 1));
        material.rho = m->childNumber(u"rho", 1.0);
        // The fallbacks nest, so E wins over EA and EA over Ex, and 1000 is left when none of them
        // is a number. An element with EA = 5000 and Ex = 20 but no E gives 5000.
        material.modulus = m->childNumber(u"E", m->childNumber(u"EA", m->childNumber(u"Ex", 1000.0)));
        material.poisson = m->childNumber(u"nu", m->childNumber(u"nuA", m->childNumber(u"nuxy", 0.3)));

        MaterialEntry &entry = material.entry;
        entry.name = m->attribute(u"Name");
        Lines lines = Lines::None;
        // This catches the FEA type 5 before the table is searched, so the table's row for 5
        // serves MPM alone.
        if (fea && material.type == 5) {
            entry.typeLine = QStringLiteral("Interface");
            lines = Lines::Interface;
        } else {
            // Set first and overwritten on a match. Type 14 has no row, so it keeps "Unknown
            // material type 14" and gets no class lines.
            entry.typeLine = QStringLiteral("Unknown material type %1").arg(material.type);
            for (const TypeWords &t : kTypes) {
                if (t.type == material.type) {
                    entry.typeLine = QString::fromLatin1(t.typeLine);
                    lines = t.lines;
                    break;
                }
            }
        }
        entry.properties = propertyLines(*m, lines);
        // The density goes behind the class's own lines and is written even when the input gives
        // none, then with the fallback 1.
        entry.properties.append(QStringLiteral("rho= ") + num(material.rho));
        // Without a color element there is no such line; within one, a missing red, green or blue
        // counts as 0 and a missing alpha as 1.
        if (const InputElement *c = m->child(u"color")) {
            entry.properties.append(QStringLiteral("color= %1,%2,%3,%4")
                                        .arg(num(c->number(u"red", 0)), num(c->number(u"green", 0)),
                                             num(c->number(u"blue", 0)), num(c->number(u"alpha", 1))));
        }
        materials.append(material);
    }
    return materials;
}

} // namespace standin
