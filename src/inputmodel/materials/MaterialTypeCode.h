// The solver's material type numbers: the type words of the Material command, the class each code
// makes, and what the particle model asks of a code.
#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

class Material;

/// Any integer is a type code; the codes without a class of their own make a plain Material.
class MaterialTypeCode
{
public:
    static constexpr int Isotropic = 1;
    static constexpr int Interface = 5;
    static constexpr int IsotropicViscoelastic = 7;
    static constexpr int Rigid = 11;
    static constexpr int RigidContact = 35;
    static constexpr int RigidBlock = 36;
    /// Given by the results reader to a material type it does not know.
    static constexpr int UnknownResultsType = 67;

    /// The code of a type word of the Material command (one argument, any case): the analysis'
    /// main list, where any integer is also accepted, then the words with a blank. None when the
    /// word is in neither list.
    static std::optional<int> codeForWord(QStringView word, bool mpm);
    /// The description of an MPM-only code for the analysis-type check ("'Viscoelastic' material"),
    /// or null when the code needs no check (code 5 is MPM-only only in MPM, where it is the
    /// viscoelastic material; in FEA it is the interface material).
    static QString mpmOnlyDescription(int code, bool mpm);
    /// A new material of the class the code selects, with that code.
    static std::unique_ptr<Material> makeMaterial(int code, const QString &matID, const QString &name, bool mpm);

    /// Whether an MPM material of this code writes its density.
    static bool writesDensity(int code);
    /// Whether the results reader looks for a density line of this code.
    static bool readsResultsDensity(int code);
    /// What the archived alternate strain of the code holds (see Material::AltStrainContains).
    static int altStrainContains(int code);
    static bool hasPlasticStrainForGradient(int code);
    /// The codes the particle model counts as rigid.
    static bool isRigidCode(int code);
};
