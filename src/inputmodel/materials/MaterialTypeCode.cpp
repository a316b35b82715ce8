/*
 * Turns a type word into an integer code, and a code into a material object and into answers about
 * it: whether its density is written or read, what its alternate strain holds, whether it counts
 * as rigid. Words are looked up in constant tables that differ between FEA and MPM, and several
 * words may share one code, as the three that give 9. From there on the bare number decides, so a
 * code typed as a number behaves like one named by a word, and the kind of analysis matters again
 * just for code 5.
 */
#include "inputmodel/materials/MaterialTypeCode.h"

#include "inputmodel/KeywordCode.h"
#include "inputmodel/materials/BistableIsotropic.h"
#include "inputmodel/materials/CubicTraction.h"
#include "inputmodel/materials/HillPlastic.h"
#include "inputmodel/materials/ImperfectInterface.h"
#include "inputmodel/materials/IsotropicMat.h"
#include "inputmodel/materials/LinearTraction.h"
#include "inputmodel/materials/Mooney.h"
#include "inputmodel/materials/Orthotropic.h"
#include "inputmodel/materials/RigidMaterial.h"
#include "inputmodel/materials/TractionLaw.h"
#include "inputmodel/materials/TransIsotropic.h"
#include "inputmodel/materials/TrilinearTractionLaw.h"
#include "inputmodel/materials/Viscoelastic.h"
#include "inputmodel/materials/VonMises.h"

namespace {

constexpr KeywordCode feaWords[] = {
    {"isotropic", 1},
    {"transverse", 2},
    {"orthotropic", 4},
    {"interface", 5},
};

// "interface" is left out here: in MPM code 5 is the transversely isotropic viscoelastic
// material, which that word does not describe; an MPM run naming it gets the "not valid" message.
constexpr KeywordCode mpmWords[] = {
    {"isotropic", 1},
    {"transverse", 2},
    {"orthotropic", 4},
    {"tiviscoelastic", 5},
    {"viscoelastic", 7},
    {"mooney", 8},
    {"isoplasticity", 9},
    {"vonmises", 9},
    {"johnsoncook", 9},
    {"bistable", 10},
    {"rigid", 11},
    {"rigidbc", 11},
    {"triangulartraction", 12},
    {"lineartraction", 13},
    {"cubictraction", 14},
    {"hillplastic", 15},
    {"mgeosmaterial", 17},
    {"mgscglmaterial", 17},
    {"slmaterial", 17},
    {"trilineartraction", 20},
    {"idealgas", 22},
    {"coupledtraction", 23},
    {"heisotropic", 24},
    {"hemgeosmaterial", 25},
    {"pressuretraction", 26},
    {"taitliquid", 27},
    {"neohookean", 28},
    {"clampedneohookean", 29},
    {"phasetransition", 30},
    {"reactionphase", 31},
    {"jwlplusplus", 32},
    {"mixedmodetraction", 33},
    {"exponentialtraction", 34},
    {"rigidcontact", 35},
    {"rigidblock", 36},
    {"isosoftening", 50},
    {"transisosoftening", 51},
    {"isoplasticsoftening", 53},
    {"orthosoftening", 54},
    {"isoplasticinterface", 55},
    {"orthoplasticsoftening", 56},
    {"isophasefieldsoftening", 57},
    {"isodamagemechanics", 58},
    {"ignorecontact", 60},
    {"coulombfriction", 61},
    {"linearinterface", 62},
    {"adhesivefriction", 63},
    {"liquidcontact", 64},
    {"nonlinearinterface", 65},
    {"debondinginterface", 66},
};

// The digit picks one of two neighbouring codes: "transverse 1" gives 2, as plain "transverse"
// does, and "transverse 2" gives 3.
constexpr KeywordCode feaBlankWords[] = {
    {"transverse 1", 2},
    {"transverse 2", 3},
};

constexpr KeywordCode mpmBlankWords[] = {
    {"transverse 1", 2},
    {"transverse 2", 3},
    {"tiviscoelastic 1", 5},
    {"tiviscoelastic 2", 6},
    {"transisosoftening 1", 51},
    {"transisosoftening 2", 52},
};

struct MpmOnly
{
    int code;
    const char *description;
};

// One row per code, since the lookup compares single numbers; the three rigid codes therefore
// repeat their text. The inner quotes and the noun are part of the description.
constexpr MpmOnly mpmOnly[] = {
    {5, "'Transversely Isotropic Viscoelastic' material"},
    {6, "'Transversely Isotropic Viscoelastic' material"},
    {7, "'Viscoelastic' material"},
    {8, "'Mooney-Rivlin' material"},
    {9, "'Isotropic Plasticity' material"},
    {10, "'Bistable Isotropic' material"},
    {11, "'Rigid' materials"},
    {35, "'Rigid' materials"},
    {36, "'Rigid' materials"},
    {12, "'Triangular Traction Law' material"},
    {13, "'Linear Elastic Traction Law' material"},
    {14, "'Cubic Traction Law' material"},
    {15, "'Hill Plastic' material"},
    {20, "'Trilinear Traction Law' material"},
    {23, "'Cojpled Traction Law' material"},
    {33, "'Mixed Mode Traction Law' material"},
    {34, "'Exponential Traction Law' material"},
};

bool isContactLaw(int code)
{
    return code >= 60 && code <= 65;
}

} // namespace

std::optional<int> MaterialTypeCode::codeForWord(QStringView word, bool mpm)
{
    // The main list goes first and also takes integers, so "9" ends here; "transverse 2" is not in
    // it and falls through to the list of words with a blank, which gives 3.
    if (const auto code = mpm ? keywordCode(word, mpmWords, true) : keywordCode(word, feaWords, true))
        return code;
    return mpm ? keywordCode(word, mpmBlankWords, false) : keywordCode(word, feaBlankWords, false);
}

QString MaterialTypeCode::mpmOnlyDescription(int code, bool mpm)
{
    // Must come before the loop: the table has a row for 5 and knows nothing of the analysis, so
    // an FEA interface would otherwise be described as viscoelastic.
    if (code == Interface && !mpm)
        return QString();
    for (const MpmOnly &entry : mpmOnly) {
        if (entry.code == code)
            return QString::fromLatin1(entry.description);
    }
    return QString();
}

// The caller owns the result. A class made under several codes is handed the code, so that the
// object keeps which of them it stands for.
std::unique_ptr<Material> MaterialTypeCode::makeMaterial(int code, const QString &matID, const QString &name, bool mpm)
{
    switch (code) {
    case 1:
        return std::make_unique<IsotropicMat>(matID, name, code);
    case 2:
    case 3:
        return std::make_unique<TransIsotropic>(matID, name, code);
    case 4:
        return std::make_unique<Orthotropic>(matID, name, code);
    case 5:
        // 5 is the one code whose class depends on the analysis; 6 and 7 give Viscoelastic even
        // when `mpm` is false.
        if (!mpm)
            return std::make_unique<ImperfectInterface>(matID, name);
        return std::make_unique<Viscoelastic>(matID, name, code);
    case 6:
    case 7:
        return std::make_unique<Viscoelastic>(matID, name, code);
    case 8:
        return std::make_unique<Mooney>(matID, name);
    case 9:
        return std::make_unique<VonMises>(matID, name);
    case 10:
        return std::make_unique<BistableIsotropic>(matID, name);
    case 11:
    case 35:
    case 36:
        return std::make_unique<RigidMaterial>(matID, name, code);
    case 12:
    case 23:
    case 34:
        return std::make_unique<TractionLaw>(matID, name, code);
    case 13:
        return std::make_unique<LinearTraction>(matID, name);
    case 14:
        return std::make_unique<CubicTraction>(matID, name);
    case 15:
        return std::make_unique<HillPlastic>(matID, name);
    case 20:
    case 33:
        return std::make_unique<TrilinearTractionLaw>(matID, name, code);
    default:
        // Codes such as 24 or 60, and numbers that no table lists, still give an object, so the
        // result is not null.
        return std::make_unique<Material>(matID, name, code);
    }
}

bool MaterialTypeCode::writesDensity(int code)
{
    return code != 30 && !isContactLaw(code);
}

bool MaterialTypeCode::readsResultsDensity(int code)
{
    // Stricter than writesDensity: 11 and 35 write a density but have no line looked for in the
    // results, while 36 does both.
    return code != Rigid && code != 30 && code != RigidContact && !isContactLaw(code);
}

// Codes are grouped by answer, and the default gives 1 to a code without a case, so a new type
// whose strain holds something else needs a case of its own.
int MaterialTypeCode::altStrainContains(int code)
{
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 10:
    case 11:
    case 32:
    case 35:
    case 36:
        return 0;
    case 8:
    case 22:
    case 27:
    case 28:
    case 29:
    case 31:
        return 3;
    case 21:
        return 4;
    case 24:
    case 25:
    case 30:
        return 2;
    default:
        // 4, 9, 12 to 20, 23, 26, 33, 34, 37 to 58, and every code outside 1 to 58.
        return 1;
    }
}

bool MaterialTypeCode::hasPlasticStrainForGradient(int code)
{
    // Narrower than altStrainContains returning 1: code 12 gets 1 there but false here, while 9
    // and 15 to 19 satisfy both.
    return code == 9 || (code >= 15 && code <= 19);
}

bool MaterialTypeCode::isRigidCode(int code)
{
    return code == Rigid || code == RigidContact || code == RigidBlock;
}
