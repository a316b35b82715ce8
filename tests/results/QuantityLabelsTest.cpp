// Titles, axis titles and availability of the plotted quantities.
#include "results/MPMArchive.h"

#include "results/ArchiveFormat.h"
#include "results/ZVUnits.h"

#include <gtest/gtest.h>

TEST(QuantityLabels, titles)
{
    struct Case
    {
        int code;
        bool hasPP;
        QString title;
    };
    // The numbered titles follow from the code. From 116 to 130 the material history number is the
    // code less 111, so 130 gives 19; from 131 to 140 the traction history number is the code less
    // 130, so 140 gives 10. The hasPP flag turns the concentration titles of codes 53 to 56 into
    // pore pressure ones.
    const Case cases[] = {
        {1, false, "Stress xx"},
        {1015, false, "Stress xx"},
        {29, false, "Displacment x"},
        {91, false, "Strain xz"},
        {80, false, "Material History 2"},
        {130, false, "Material History 19"},
        {131, false, "Traction History 1"},
        {140, false, "Traction History 10"},
        {53, false, "Concentration"},
        {53, true, "Pore Pressure"},
        {54, false, QStringLiteral("Conc Grad \u2202c/\u2202x")},
        {55, true, QStringLiteral("Pore Press Grad \u2202p/\u2202y")},
        {56, true, QStringLiteral("Pore Press Grad \u2202p/\u2202z")},
        {1014, false, QStringLiteral("Strain \u2202u/\u2202y")},
        {1029, false, "Rotational Strain xy"},
        {104, false, "Gradient Fzy"},
        {112, false, "Ang. momentum z"},
        {144, false, "Mass"},
        {1032, false, "Pressure"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MPMArchive::plotLabel(c.code, c.hasPP), c.title) << c.code;
    // "Unknown" here says nothing about the other lookups: 83, 108 and 109 have axis titles of
    // their own in the next test, and 145 can be reported as available.
    for (int code : {39, 40, 41, 43, 71, 83, 108, 109, 0, 145, 2000})
        EXPECT_EQ(MPMArchive::plotLabel(code, false), QStringLiteral("Unknown")) << code;
    // These two codes answer a null string and not "Unknown", so a caller can tell them apart. An
    // empty string that is not null would fail the check.
    EXPECT_TRUE(MPMArchive::plotLabel(35, false).isNull());
    EXPECT_TRUE(MPMArchive::plotLabel(1022, true).isNull());
}

TEST(QuantityLabels, axisTitlesCarryTheDisplayUnits)
{
    // Each scale is set to a different kind of unit because some labels combine several: energy
    // density takes energy and length (mJ/cm^3), angular momentum takes energy and time (mJ-μs).
    // Velocity has a scale of its own, so its label is in/s although length is in cm and time in
    // μs.
    ZVUnits units;
    units.setMassScaleIndex(1);   // mg
    units.setTimeScaleIndex(0);   // μs
    units.setEnergyScaleIndex(2); // mJ
    units.setLengthScaleIndex(3); // cm
    units.setVelocityScaleIndex(4);
    struct Case
    {
        int code;
        bool hasPP;
        bool fea;
        QString title;
    };
    // Not every label follows the scales: stress stays in MPa, and stress intensity keeps the
    // metre under its root although lengths are in cm. Code 1029 depends on the fea flag; without
    // it the axis carries the plain title, the same as plotLabel() gives. A code with no axis
    // title, such as 39, falls back to "Y Axis".
    const Case cases[] = {
        {1, false, false, "Stress (MPa)"},
        {1032, false, false, "Stress (MPa)"},
        {92, false, false, "Strain (%)"},
        {83, false, false, "Velocity (in/s)"},
        {22, false, false, "Energy Density (mJ/cm^3)"},
        {62, false, false, "Energy (mJ)"},
        {78, false, false, "Displacement (cm)"},
        {38, false, false, "Temperature (K)"},
        {47, false, false, QStringLiteral("Stress Intensity (MPa \u221Am)")},
        {50, false, false, "Density (mg/cm^3)"},
        {51, false, false, QStringLiteral("Time (\u03BCs)")},
        {53, false, false, "Concentration"},
        {53, true, false, "Pore Pressure (MPa)"},
        {54, false, false, "Conc Grad (1/cm)"},
        {56, true, false, "Pore Press Grad (MPa/cm)"},
        {57, false, false, "Energy Release Force (N)"},
        {1029, false, true, "Material Angle"},
        {1029, false, false, "Rotational Strain xy"},
        {95, false, false, "Rotational Strain (%)"},
        {108, false, false, "Damage Normal"},
        {109, false, false, "Damage COD"},
        {110, false, false, QStringLiteral("Ang. Momentum (mJ-\u03BCs)")},
        {115, false, false, QStringLiteral("Ang. Velocity (1/\u03BCs)")},
        {141, false, false, "Energy Released (N/cm)"},
        {144, false, false, "Mass (mg)"},
        {1025, false, true, "Interface Traction (MPa)"},
        {39, false, false, "Y Axis"},
        {145, false, false, "Y Axis"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MPMArchive::plotNameUnits(c.code, units, c.hasPP, c.fea), c.title) << c.code;
    EXPECT_TRUE(MPMArchive::plotNameUnits(35, units, false, false).isNull());
    EXPECT_TRUE(MPMArchive::plotNameUnits(1022, units, false, true).isNull());

    // Masses shown in grams carry the gram label.
    units.setMassScaleIndex(2);
    // The label is made from the scale in force at the call: the same code gave "Mass (mg)" above,
    // under index 1.
    EXPECT_EQ(MPMArchive::plotNameUnits(144, units, false, false), QStringLiteral("Mass (g)"));
}

TEST(QuantityLabels, availability)
{
    // The two unit sets matter for total strain, code 87. With only plastic strain archived it is
    // available under the legacy units and refused under the named ones. The cases keep pointers
    // to both objects, so these must outlive the table.
    ZVUnits named;
    named.setOutputUnits(QStringLiteral("mm-g-ms"));
    ZVUnits legacy;
    legacy.setOutputUnits(QStringLiteral("_none_"));

    struct Case
    {
        const char *name;
        const char *mpm;
        const char *crack;
        const char *fea;
        bool threeD;
        const ZVUnits *units;
        int code;
        bool available;
    };
    // A history flag is either Y, which stands for the first history of its group, or a character
    // whose low bits each switch on one history. '!' is 0x21 with bit 1 set, giving history 5; 'p'
    // is 0x70 with bit 16 set, giving history 19; '3' is 0x33 and has bit 2, giving history 2. For
    // tractions 'c' is 0x63, with bits 1 and 2 but not 4, so traction 2 is there and traction 3 is
    // not.
    const Case cases[] = {
        {"history 5 by Y", "iYNNNNNNNNNNNNNNNNNNNY", "iY", "NNNNN", false, &named, 116, true},
        {"history 6 not by Y", "iYNNNNNNNNNNNNNNNNNNNY", "iY", "NNNNN", false, &named, 117, false},
        {"history 5 by bit 1", "iYNNNNNNNNNNNNNNNNNNN!", "iY", "NNNNN", false, &named, 116, true},
        {"history 5 by N", "iYNNNNNNNNNNNNNNNNNNNN", "iY", "NNNNN", false, &named, 116, false},
        {"history 19 by bit 16", "iYNNNNNNNNNNNNNNNNNNNNNp", "iY", "NNNNN", false, &named, 130, true},
        {"history 2 by '3'", "iYNNNNNNNNNNN3", "iY", "NNNNN", false, &named, 80, true},
        {"history 2 by Y", "iYNNNNNNNNNNNY", "iY", "NNNNN", false, &named, 80, false},
        {"velocity y needs nothing", "iY", "iY", "NNNNN", false, &named, 20, true},
        {"velocity x follows velocity", "iY", "iY", "NNNNN", false, &named, 19, false},
        {"velocity x archived", "iYY", "iY", "NNNNN", false, &named, 19, true},
        {"total energy needs velocity", "iYNNNNNNNNNNY", "iY", "NNNNN", false, &named, 24, false},
        {"strain energy", "iYNNNNNNNNNNY", "iY", "NNNNN", false, &named, 22, true},
        {"legacy total strain from plastic strain", "iYNNNY", "iY", "NNNNN", false, &legacy, 87, true},
        {"named total strain needs strain", "iYNNNY", "iY", "NNNNN", false, &named, 87, false},
        {"elastic strain from plastic strain", "iYNNNY", "iY", "NNNNN", false, &named, 7, true},
        {"damage COD needs plastic strain", "iYNNNNNNNNNNNNNNNNY", "iY", "NNNNN", false, &named, 109, false},
        {"traction 2 by 'c'", "iY", "iYNNNc", "NNNNN", false, &named, 132, true},
        {"traction 3 by 'c'", "iY", "iYNNNc", "NNNNN", false, &named, 133, false},
        {"traction 6 by Y", "iY", "iYNNNNY", "NNNNN", false, &named, 136, true},
        {"cohesive zone", "iY", "iYNNY", "NNNNN", false, &named, 143, true},
        {"J integral", "iY", "iYN", "NNNNN", false, &named, 45, false},
        {"crack profile in 2D", "iY", "iY", "NNNNN", false, &named, 63, true},
        {"crack profile in 3D", "iY", "iY", "NNNNN", true, &named, 63, false},
        {"particle size", "iYNNNNNNNNNNNNNNNNNNNNNNY", "iY", "NNNNN", false, &named, 145, true},
        {"interface traction without element stresses", "iY", "iY", "NNNNNY", false, &named, 1025, false},
        {"interface traction", "iY", "iY", "NNYNNY", false, &named, 1025, true},
        {"nodal displacements", "iY", "iY", "YNNNN", false, &named, 1013, true},
        {"unlisted mesh code", "iY", "iY", "NNNNN", false, &named, 1030, true},
    };
    for (const Case &c : cases) {
        // A new format for each case keeps flags of an earlier one from leaking in. The orders and
        // the other fields are filled before getArchiveSize() runs, and the query comes last.
        ArchiveFormat format;
        format.setMpmOrder(c.mpm);
        format.setCrackOrder(c.crack);
        // The flag strings differ in length, five or six characters. qstrncpy stops at the size of
        // the array and always ends the copy with a zero.
        qstrncpy(format.feaResults, c.fea, sizeof format.feaResults);
        format.is3D = c.threeD;
        format.units = c.units;
        MPMArchive::getArchiveSize(format);
        EXPECT_EQ(MPMArchive::isDataAvailable(c.code, format), c.available) << c.name;
    }
}
