// The materials of a results text, rebuilt as objects of the material classes from their type
// lines, and the per-material draw flags of the particle plots.
#include "results/ResultsDocument.h"

#include "inputmodel/materials/BistableIsotropic.h"
#include "inputmodel/materials/HillPlastic.h"
#include "inputmodel/materials/ImperfectInterface.h"
#include "inputmodel/materials/IsotropicMat.h"
#include "inputmodel/materials/LinearTraction.h"
#include "inputmodel/materials/Mooney.h"
#include "inputmodel/materials/MaterialTypeCode.h"
#include "inputmodel/materials/Orthotropic.h"
#include "inputmodel/materials/RigidMaterial.h"
#include "inputmodel/materials/TractionLaw.h"
#include "inputmodel/materials/TransIsotropic.h"
#include "inputmodel/materials/Viscoelastic.h"
#include "inputmodel/materials/VonMises.h"
#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"
#include "results/ResultsLineWords.h"

#include <QtDebug>

namespace {

// Besides newline and carriage return, the Unicode line and paragraph separators count. A CR LF
// pair needs no special case, since the character just before the next line is then the newline.
bool isLineEnd(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

/// The next "Material" at the start of a line at or after `from`; -1 when none is left. An
/// occurrence inside a line is passed over.
qsizetype nextMaterialHeading(const QString &text, qsizetype from)
{
    // A miss moves the search on by one character. In "Types" followed by a newline and
    // "Material", the heading is found at 6, as character 5 is a line end. A match at position 0
    // has no line end before it and is not taken.
    for (qsizetype p = text.indexOf(u"Material", from); p >= 0; p = text.indexOf(u"Material", p + 1)) {
        if (p > 0 && isLineEnd(text[p - 1]))
            return p;
    }
    return -1;
}

/// The material of a type line, by the first row of the type-word table that matches.
std::unique_ptr<Material> materialForTypeLine(QStringView typeLine, const QString &name)
{
    const QString id = QStringLiteral("results");
    const QList<QStringView> words = wordsOf(typeLine);
    // A missing word is the empty text, so short lines fail the comparisons below without a length
    // check. Matching is case-sensitive: Softening after Isotropic, but softening after
    // Orthotropic.
    const QStringView w1 = word(words, 1), w2 = word(words, 2);
    auto plain = [&](int code) { return std::make_unique<Material>(id, name, code); };

    if (w1 == u"Isotropic") {
        if (w2 == u"Elastic-Plastic")
            return std::make_unique<VonMises>(id, name);
        if (w2 == u"Softening")
            return plain(50);
        if (w2 == u"Plastic")
            return plain(53);
        if (w2 == u"Damage")
            return plain(58);
        if (w2 == u"Phase")
            return plain(57);
        // An Isotropic line whose second word is none of the above, or is absent, ends here.
        return std::make_unique<IsotropicMat>(id, name, 1);
    }
    if (w1 == u"Tranversely") {
        const QStringView w5 = word(words, 5), w7 = word(words, 7), w8 = word(words, 8);
        // The rows of the table in order: the fifth word wins over the seventh.
        if (w5 == u"normal")
            return std::make_unique<TransIsotropic>(id, name, 2);
        if (w5 == u"in")
            return std::make_unique<TransIsotropic>(id, name, 3);
        if (w7 == u"z")
            return std::make_unique<TransIsotropic>(id, name, 2);
        if (w7 == u"y")
            return std::make_unique<TransIsotropic>(id, name, 3);
        // Reached when neither the fifth nor the seventh word decided. A line of fewer than eight
        // words has an empty w8 and so gets 52.
        return plain(w8 == u"z" ? 51 : 52);
    }
    if (w1 == u"Orthotropic") {
        if (w2 == u"softening")
            return std::make_unique<Orthotropic>(id, name, 54);
        if (w2 == u"plastic")
            return std::make_unique<Orthotropic>(id, name, 56);
        return std::make_unique<Orthotropic>(id, name, 4);
    }
    if (w1 == u"Bistable")
        return std::make_unique<BistableIsotropic>(id, name);
    if (w1 == u"Von")
        return std::make_unique<VonMises>(id, name);
    if (w1 == u"Mooney-Rivlin")
        return std::make_unique<Mooney>(id, name);
    if (w1 == u"Viscoelastic")
        return std::make_unique<Viscoelastic>(id, name, 7);
    if (w1 == u"Interface")
        return std::make_unique<ImperfectInterface>(id, name);
    if (w1 == u"Rigid") {
        if (w2 == u"Block")
            return std::make_unique<RigidMaterial>(id, name, 36);
        if (w2 == u"Contact")
            return std::make_unique<RigidMaterial>(id, name, 35);
        return std::make_unique<RigidMaterial>(id, name, 11);
    }
    if (w1 == u"Triangular")
        return std::make_unique<TractionLaw>(id, name, 12);
    if (w1 == u"Linear") {
        if (w2 == u"Imperfect")
            return plain(62);
        return std::make_unique<LinearTraction>(id, name);
    }
    // As the first word this selects HillPlastic; as the second word after Isotropic it has
    // already selected VonMises.
    if (w1 == u"Elastic-Plastic")
        return std::make_unique<HillPlastic>(id, name);
    if (w1 == u"Hyperelastic") {
        if (w2 == u"Isotropic")
            return plain(24);
        if (w2 == u"MGEOS")
            return plain(25);
        return plain(21);
    }

    // Type words that make a plain material of a fixed code.
    struct PlainType
    {
        const char16_t *word;
        int code;
    };
    // Words are split at white space only, so the comma belongs to "M-G,". Only first words not
    // taken by a branch above reach this table, so a row for one of those would have no effect.
    static constexpr PlainType plainTypes[] = {
        {u"Nonlinear", 62},    {u"M-G,", 17},      {u"MGEOS", 17},         {u"Steinberg-Lund", 18},
        {u"Johnson-Cook", 16}, {u"Wood", 19},      {u"Ideal", 22},         {u"Neohookean", 28},
        {u"ClampedNeohookean", 29}, {u"Tait", 27}, {u"Phase", 30},         {u"Contact", 60},
        {u"Coulomb", 61},      {u"Adhesion", 63},  {u"Liquid/Wall", 64},
    };
    for (const PlainType &type : plainTypes) {
        if (w1 == QStringView(type.word))
            return plain(type.code);
    }
    // An unknown type is logged but does not stop the parse. readMaterials uses the returned
    // object without a null check, so each path here has to return one.
    qInfo("%s", qUtf8Printable(LocalizedMessage(
                    "Unknown material type found beginning in '%@'. It was read as an unknown material.",
                    {w1.toString()})));
    return plain(MaterialTypeCode::UnknownResultsType);
}

} // namespace

// Takes each material in three steps: the heading line gives the name, the line after it the type,
// and decodeData reads the properties from the line after that. Returns null text on success and a
// message otherwise. After a corrupted material, those read before it stay in m_materials and the
// draw flags are not extended.
QString ResultsDocument::readMaterials()
{
    const QString section = resultsSection(u"DEFINED MATERIALS");
    if (section.isEmpty())
        return LocalizedMessage("No material definitions were found.");

    // Emptied only once the section is known to exist, so a text without one leaves the earlier
    // materials in place. Without this a re-parse would add to the old list.
    m_materials = MaterialList();
    qsizetype from = 0;
    for (qsizetype p = nextMaterialHeading(section, from); p >= 0; p = nextMaterialHeading(section, from)) {
        int typeStart = 0;
        // getLine also reports where the following line starts, which is how typeStart and then
        // propertiesStart are found.
        const QString name = zvq_deleteFirstWord(getLine(section, 0, int(p), &typeStart));
        int propertiesStart = 0;
        const QString typeLine = getLine(section, 0, typeStart, &propertiesStart);
        std::unique_ptr<Material> material = materialForTypeLine(typeLine, name);
        if (!material->decodeData(section, propertiesStart, m_np))
            return LocalizedMessage("The material named '%@' is allowed, but its properties in the results are corrupted.",
                                    {material->name()});
        m_materials.push_back(std::move(material));
        // The search resumes right after the type line, so a heading that follows at once, with no
        // property lines between, is still found.
        from = propertiesStart;
    }

    // The flags outlive parses, so that a re-parse keeps which rigid materials are shown; a
    // later parse with more materials shows the new ones.
    if (m_drawMaterials.size() < qsizetype(m_materials.size()))
        m_drawMaterials.append(qsizetype(m_materials.size()) - m_drawMaterials.size(), 'Y');
    return {};
}

// The names are in the order of m_materials, so a position here is also the index drawMaterial
// takes.
QStringList ResultsDocument::materialNames() const
{
    QStringList names;
    names.reserve(qsizetype(m_materials.size()));
    for (const std::unique_ptr<Material> &material : m_materials)
        names.append(material->name());
    return names;
}

// The index is 0-based. One without a flag counts as drawn, so only a stored flag other than 'Y'
// hides a material.
bool ResultsDocument::drawMaterial(int index) const
{
    return index < 0 || index >= m_drawMaterials.size() || m_drawMaterials[index] == 'Y';
}

// Changes the flags of rigid materials only; the others keep theirs. Flags belong to positions,
// not names, so after a re-parse a flag applies to whatever material now stands at its index.
void ResultsDocument::setRigidVisible(bool visible)
{
    // The two lengths can differ: flags are not removed when a later parse finds fewer materials,
    // and a failed parse can leave materials without flags. With five flags and three materials,
    // only the first three are visited.
    const qsizetype count = std::min(m_drawMaterials.size(), qsizetype(m_materials.size()));
    for (qsizetype i = 0; i < count; ++i) {
        if (m_materials[size_t(i)]->isRigid())
            m_drawMaterials[i] = visible ? 'Y' : 'N';
    }
}
