/*
 * Covers the mapping from a material's type word to its numeric code, and from the code to the
 * class, display name and answers that depend on it. Several results depend on the analysis as
 * well as the code, so the tables carry an mpm flag: code 5 is an interface in FEA and a
 * viscoelastic material in MPM. The last test asks a plain Material for every code in a range,
 * showing which answers follow from the number alone.
 */
#include "MaterialTestSupport.h"

#include "inputmodel/materials/BistableIsotropic.h"
#include "inputmodel/materials/CubicTraction.h"
#include "inputmodel/materials/HillPlastic.h"
#include "inputmodel/materials/ImperfectInterface.h"
#include "inputmodel/materials/IsotropicMat.h"
#include "inputmodel/materials/LinearTraction.h"
#include "inputmodel/materials/Mooney.h"
#include "inputmodel/materials/RigidMaterial.h"
#include "inputmodel/materials/TransIsotropic.h"
#include "inputmodel/materials/TrilinearTractionLaw.h"
#include "inputmodel/materials/Viscoelastic.h"
#include "inputmodel/materials/VonMises.h"

#include <gtest/gtest.h>

#include <typeinfo>

TEST(MaterialTypeCode, TypeWordsOfEachAnalysis)
{
    struct Case
    {
        const char *word;
        bool mpm;
        std::optional<int> code;
    };
    // Case is ignored, but spacing is not: "transverse  2" with two spaces has no code. A trailing
    // number selects a variant, so "transverse 1" is 2 and "Transverse 2" is 3. Some words exist
    // in one analysis only, such as interface in FEA. Integers skip the word list and need not
    // belong to a known material, though "00" gives no code.
    const Case cases[] = {
        {"isotropic", false, 1},
        {"Isotropic", true, 1},
        {"transverse", false, 2},
        {"Transverse 2", false, 3},
        {"TRANSVERSE 1", true, 2},
        {"transverse  2", true, std::nullopt},
        {"orthotropic", true, 4},
        {"interface", false, 5},
        {"interface", true, std::nullopt},
        {"tiviscoelastic", true, 5},
        {"tiviscoelastic", false, std::nullopt},
        {"tiviscoelastic 2", true, 6},
        {"tiviscoelastic 2", false, std::nullopt},
        {"viscoelastic", true, 7},
        {"JohnsonCook", true, 9},
        {"rigidbc", true, 11},
        {"mixedmodetraction", true, 33},
        {"transisosoftening", true, 51},
        {"transisosoftening 2", true, 52},
        {"debondinginterface", true, 66},
        {"mooney", false, std::nullopt},
        {"steel", true, std::nullopt},
        // Any integer is a code, in either analysis.
        {"7", false, 7},
        {"17", false, 17},
        {"0", true, 0},
        {"-3", true, -3},
        {"999", true, 999},
        {"00", true, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MaterialTypeCode::codeForWord(QString::fromUtf8(c.word), c.mpm), c.code) << c.word << " mpm " << c.mpm;
}

TEST(MaterialTypeCode, EachCodeMakesItsClassWithItsDisplayName)
{
    struct Case
    {
        int code;
        bool mpm;
        // type_info cannot be copied, so the row holds a reference. The objects that typeid refers
        // to live until the program ends.
        const std::type_info &type;
        const char *display;
    };
    // Several codes may share a class, as 12, 23 and 34 do, so the object has to keep its code to
    // tell them apart. A code without a class, including 0 and negative ones, still gives a usable
    // Material named Unknown rather than null.
    const Case cases[] = {
        {1, false, typeid(IsotropicMat), "Isotropic"},
        {2, false, typeid(TransIsotropic), "Transversely Isotropic"},
        {3, true, typeid(TransIsotropic), "Transversely Isotropic"},
        {4, true, typeid(Orthotropic), "Orthotropic"},
        {5, false, typeid(ImperfectInterface), "Imperfect Interface"},
        {5, true, typeid(Viscoelastic), "Transversely Isotropic Viscoelastic"},
        {6, true, typeid(Viscoelastic), "Transversely Isotropic Viscoelastic"},
        {7, true, typeid(Viscoelastic), "Isotropic Viscoelastic"},
        {8, true, typeid(Mooney), "Mooney-Rivlin Hyperelastic"},
        {9, true, typeid(VonMises), "Isotropic Elastic-Plastic"},
        {10, true, typeid(BistableIsotropic), "Bistable Isotropic"},
        {11, true, typeid(RigidMaterial), "Rigid Material"},
        {12, true, typeid(TractionLaw), "Triangular Traction Law"},
        {13, true, typeid(LinearTraction), "Linear Elastic Traction Law"},
        {14, true, typeid(CubicTraction), "Cubic Traction Law"},
        {15, true, typeid(HillPlastic), "Hill Plastic"},
        {17, false, typeid(Material), "Unknown"},
        {20, true, typeid(TrilinearTractionLaw), "Trilinear Traction Law"},
        {23, true, typeid(TractionLaw), "Triangular Traction Law"},
        {33, true, typeid(TrilinearTractionLaw), "Trilinear Traction Law"},
        {34, true, typeid(TractionLaw), "Triangular Traction Law"},
        {35, true, typeid(RigidMaterial), "Rigid Material"},
        {36, true, typeid(RigidMaterial), "Rigid Material"},
        {0, true, typeid(Material), "Unknown"},
        {-4, true, typeid(Material), "Unknown"},
        {62, true, typeid(Material), "Unknown"},
    };
    for (const Case &c : cases) {
        auto material = MaterialTypeCode::makeMaterial(c.code, QStringLiteral("steel"), QStringLiteral("Steel"), c.mpm);
        const Material &made = *material;
        // The comparison is for the exact dynamic type, so a base class is not enough: code 15
        // must give HillPlastic and not the Orthotropic it builds on.
        EXPECT_EQ(typeid(made), c.type) << c.code;
        EXPECT_EQ(material->matType(), c.code) << c.code;
        EXPECT_EQ(material->materialType(), QString::fromUtf8(c.display)) << c.code;
        EXPECT_EQ(material->matID(), QStringLiteral("steel")) << c.code;
        EXPECT_EQ(material->isRigid(), c.type == typeid(RigidMaterial)) << c.code;
        // The answer goes by the code alone, so the Viscoelastic made for code 5 in MPM is
        // expected to say true as well.
        EXPECT_EQ(material->isInterfaceMaterial(), c.code == 5) << c.code;
    }
}

TEST(MaterialTypeCode, MPMOnlyDescriptions)
{
    // A null description means there is no MPM-only restriction to report. Code 5 has a
    // description only with the mpm flag set, since without it the number stands for the interface
    // material. The texts are compared letter for letter.
    const struct
    {
        int code;
        bool mpm;
        const char *description;
    } cases[] = {
        {5, true, "'Transversely Isotropic Viscoelastic' material"},
        {5, false, nullptr},
        {6, false, "'Transversely Isotropic Viscoelastic' material"},
        {7, false, "'Viscoelastic' material"},
        {9, false, "'Isotropic Plasticity' material"},
        {36, false, "'Rigid' materials"},
        {23, false, "'Cojpled Traction Law' material"},
        {34, false, "'Exponential Traction Law' material"},
        {1, false, nullptr},
        {4, false, nullptr},
        {17, false, nullptr},
        {62, true, nullptr},
    };
    for (const auto &c : cases) {
        const QString description = MaterialTypeCode::mpmOnlyDescription(c.code, c.mpm);
        // A null QString compares equal to an empty one, so isNull() is needed to tell "no
        // description" from an empty text.
        if (c.description)
            EXPECT_EQ(description, QString::fromUtf8(c.description)) << c.code;
        else
            EXPECT_TRUE(description.isNull()) << c.code;
    }
}

TEST(MaterialTypeCode, WhatTheParticleModelAsks)
{
    // Both ends of a range are included, and the ranges join without a gap from -5 to 70. A new
    // code with another answer means splitting the range that holds it.
    const struct
    {
        int first, last, altStrain;
    } ranges[] = {{-5, 0, 1}, {1, 3, 0}, {4, 4, 1}, {5, 7, 0}, {8, 8, 3}, {9, 9, 1}, {10, 11, 0}, {12, 20, 1},
        {21, 21, 4}, {22, 22, 3}, {23, 23, 1}, {24, 25, 2}, {26, 26, 1}, {27, 29, 3}, {30, 30, 2}, {31, 31, 3},
        {32, 32, 0}, {33, 34, 1}, {35, 36, 0}, {37, 58, 1}, {59, 70, 1}};
    for (const auto &range : ranges) {
        for (int code = range.first; code <= range.last; ++code) {
            // The plain base class is used for every code, so the answers cannot come from an
            // override in a derived class.
            Material material(QStringLiteral("id"), QStringLiteral("M"), code);
            EXPECT_EQ(material.AltStrainContains(), range.altStrain) << code;
            // Code 9 and codes 15 to 19 carry plastic strain for the gradient, and passing true
            // turns the answer off for those too.
            const bool plastic = code == 9 || (code >= 15 && code <= 19);
            EXPECT_EQ(material.hasPlasticStrainForGradient(false), plastic) << code;
            EXPECT_FALSE(material.hasPlasticStrainForGradient(true)) << code;
            EXPECT_EQ(MaterialTypeCode::isRigidCode(code), code == 11 || code == 35 || code == 36) << code;
        }
    }
}
