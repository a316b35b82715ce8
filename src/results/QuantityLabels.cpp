// The titles, axis titles and availability of every plotted quantity (PlotComponent), as
// class operations of MPMArchive. The menus enable their items with the availability test and
// the plots take their titles from the other two.
#include "results/MPMArchive.h"

#include "language/LocalizedMessage.h"
#include "results/ArchiveFormat.h"
#include "results/ZVUnits.h"

#include <initializer_list>

namespace {

// One row of the plot title table. plotLabel() takes the first row that lists its code, so a code
// belongs in one row only.
struct Title
{
    // The list only refers to its codes. They live as long as the table because the rows are
    // initialized in place; a Title built from a local list and handed out would refer to codes
    // that are gone.
    std::initializer_list<int> codes;
    // English text, localized each time a title is asked for and not when the table is built.
    const char *text;
};

/// Codes sharing a title are listed together; "%C" stands for the partial-derivative sign.
const Title kTitles[] = {
    {{1, 1002, 1015}, "Stress xx"},
    {{2, 1003, 1016}, "Stress yy"},
    {{3, 1004, 1017}, "Stress xy"},
    {{4, 1005, 1018}, "Stress zz"},
    {{5}, "Stress xz"},
    {{6}, "Stress yz"},
    {{7, 87, 1009}, "Strain xx"},
    {{8, 88, 1010}, "Strain yy"},
    {{9, 89, 1011}, "Strain xy"},
    {{10, 90, 1012}, "Strain zz"},
    {{11, 91}, "Strain xz"},
    {{12, 92}, "Strain yz"},
    {{13}, "Plastic Strain xx"},
    {{14}, "Plastic Strain yy"},
    {{15}, "Plastic Strain xy"},
    {{16}, "Plastic Strain zz"},
    {{17}, "Plastic Strain xz"},
    {{18}, "Plastic Strain yz"},
    {{19}, "Velocity x"},
    {{20}, "Velocity y"},
    {{21}, "Velocity z"},
    {{22, 1021}, "Strain Energy Density"},
    {{23}, "Kinetic Energy Density"},
    {{24}, "Energy Density"},
    {{25}, "Total Strain Energy"},
    {{26}, "Total Kinetic Energy"},
    {{27}, "Total Energy"},
    {{28}, "Position"},
    {{29, 1006}, "Displacment x"},
    {{30, 1007}, "Displacment y"},
    {{31}, "Displacment z"},
    {{32, 73}, "Position x"},
    {{33, 74}, "Position y"},
    {{34, 75}, "Position z"},
    {{36}, "Work Energy Density"},
    {{37}, "Plastic Energy Density"},
    {{38}, "Temperature"},
    {{42}, "Total Work Energy"},
    {{44}, "Total Plastic Energy"},
    {{45}, "J1 Integral"},
    {{46}, "J2 Integral"},
    {{47}, "KI"},
    {{48}, "KII"},
    {{49}, "Crack Length"},
    {{50}, "Density"},
    {{51}, "Time"},
    {{53}, "Concentration"},
    {{54}, "Conc Grad %Cc/%Cx"},
    {{55}, "Conc Grad %Cc/%Cy"},
    {{56}, "Conc Grad %Cc/%Cz"},
    {{57}, "Mode I Force"},
    {{58}, "Mode II Force"},
    {{59}, "Normal CTOD"},
    {{60}, "Shear CTOD"},
    {{61}, "Heat Energy"},
    {{62}, "Total Thermal Energy"},
    {{63}, "Crack Profile"},
    {{64}, "Opening Mode Fraction"},
    {{65}, "Shear Mode Fraction"},
    {{66, 95, 1027}, "Rotational Strain yz"},
    {{67, 94, 1028}, "Rotational Strain xz"},
    {{68, 93, 1029}, "Rotational Strain xy"},
    {{69}, "Element Crossings"},
    {{70}, "Total Element Crossings"},
    {{76}, "Debonded Crack Length"},
    {{77}, "Debond Tip Normal COD"},
    {{78}, "Debond Tip Shear COD"},
    {{84}, "Material x Axis"},
    {{85}, "Material y Axis"},
    {{86}, "Material z Axis"},
    {{96}, "Gradient Fxx"},
    {{97}, "Gradient Fyy"},
    {{98}, "Gradient Fxy"},
    {{99}, "Gradient Fzz"},
    {{100}, "Gradient Fxz"},
    {{101}, "Gradient Fyz"},
    {{102}, "Gradient Fyx"},
    {{103}, "Gradient Fzx"},
    {{104}, "Gradient Fzy"},
    {{105}, "Equivalent Stress"},
    {{106}, "Equivalent Strain"},
    {{107, 1032}, "Pressure"},
    {{110}, "Ang. momentum x"},
    {{111}, "Ang. momentum y"},
    {{112}, "Ang. momentum z"},
    {{113}, "Ang. velocity x"},
    {{114}, "Ang. velocity y"},
    {{115}, "Ang. velocity z"},
    {{141}, "Mode I Energy Released"},
    {{142}, "Mode II Energy Released"},
    {{143}, "Cohesive Damage Length"},
    {{144}, "Mass"},
    {{1008}, "Material"},
    {{1013}, "Strain %Cv/%Cx"},
    {{1014}, "Strain %Cu/%Cy"},
    {{1019}, "Force x"},
    {{1020}, "Force y"},
    {{1025}, "Interface Normal Traction"},
    {{1026}, "Interface Tangential Traction"},
};

/// The unit labels an axis title is filled with, in order.
enum class Unit { Stress, Strain, Velocity, Energy, Length, Mass, Time, Force };

// One row of the axis title table, which groups codes by what the axis measures: Stress xx and
// Pressure have titles of their own but share one axis title.
struct AxisTitle
{
    std::initializer_list<int> codes;
    const char *text;
    // One unit for each "%@" of the text, in the same order: "Energy Density (%@/%@^3)" needs
    // Energy, then Length. Empty for a text that takes no unit.
    std::initializer_list<Unit> units;
};

/// The ranges below are spelled out code by code; "%C" stands for the square-root sign.
const AxisTitle kAxisTitles[] = {
    {{1, 2, 3, 4, 5, 6, 105, 107, 1002, 1003, 1004, 1005, 1015, 1016, 1017, 1018, 1032}, "Stress (%@)", {Unit::Stress}},
    {{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 87, 88, 89, 90, 91, 92, 106, 1009, 1010, 1011, 1012},
     "Strain (%@)", {Unit::Strain}},
    {{19, 20, 21, 83}, "Velocity (%@)", {Unit::Velocity}},
    {{22, 23, 24, 36, 37, 61}, "Energy Density (%@/%@^3)", {Unit::Energy, Unit::Length}},
    {{25, 26, 27, 42, 44, 62, 1021}, "Energy (%@)", {Unit::Energy}},
    {{28, 1008}, "Material", {}},
    {{29, 30, 31, 59, 60, 77, 78, 1006, 1007}, "Displacement (%@)", {Unit::Length}},
    {{32, 33, 34, 63, 73, 74, 75}, "Position", {}},
    {{38}, "Temperature (K)", {}},
    {{45, 46}, "J Integral (J/m^2)", {}},
    {{47, 48}, "Stress Intensity (MPa %Cm)", {}},
    {{49, 76, 143}, "Length (%@)", {Unit::Length}},
    {{50}, "Density (%@/%@^3)", {Unit::Mass, Unit::Length}},
    {{51}, "Time (%@)", {Unit::Time}},
    {{52}, "Global Results", {}},
    {{57, 58}, "Energy Release Force (%@)", {Unit::Force}},
    {{64, 65}, "Fraction", {}},
    {{66, 1027}, "Rotational Strain yz", {}},
    {{67, 1028}, "Rotational Strain xz", {}},
    {{68}, "Rotational Strain xy", {}},
    {{69, 70}, "Element Crossings", {}},
    {{79, 80, 81, 82, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130}, "Material History", {}},
    {{84}, "Material X Axis", {}},
    {{85}, "Material Y Axis", {}},
    {{86}, "Material Z Axis", {}},
    {{93, 94, 95}, "Rotational Strain (%@)", {Unit::Strain}},
    {{96, 97, 98, 99, 100, 101, 102, 103, 104}, "Gradient", {}},
    {{108}, "Damage Normal", {}},
    {{109}, "Damage COD", {}},
    {{110, 111, 112}, "Ang. Momentum (%@-%@)", {Unit::Energy, Unit::Time}},
    {{113, 114, 115}, "Ang. Velocity (1/%@)", {Unit::Time}},
    {{131, 132, 133, 134, 135, 136, 137, 138, 139, 140}, "Traction History", {}},
    {{141, 142}, "Energy Released (%@/%@)", {Unit::Force, Unit::Length}},
    {{144}, "Mass (%@)", {Unit::Mass}},
    {{1013, 1014}, "Shear Component (%@)", {Unit::Strain}},
    {{1019, 1020}, "Force (%@)", {Unit::Force}},
    {{1025, 1026}, "Interface Traction (%@)", {Unit::Stress}},
};

// A plain scan, enough for lists this short. Passing the list by value copies no codes, and an
// empty list contains nothing.
bool contains(std::initializer_list<int> codes, int code)
{
    for (int c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

/// The localized text with "%C" replaced by `sign`.
QString withSign(const char *english, QChar sign, std::initializer_list<MessageArg> args = {})
{
    QString text = LocalizedMessage(english, args);
    // Replaced after localizing, so a translation must keep "%C" where the sign is to stand. A
    // text without it passes through unchanged.
    text.replace(QStringLiteral("%C"), QString(sign));
    return text;
}

// Turns a table's unit into the label in force for these results, so that the static rows need not
// know the unit system.
const QString &unitLabel(const ZVUnits &units, Unit unit)
{
    switch (unit) {
    case Unit::Stress: return units.stressUnits();
    case Unit::Strain: return units.strainUnits();
    case Unit::Velocity: return units.velocityUnits();
    case Unit::Energy: return units.energyUnits();
    case Unit::Length: return units.lengthUnits();
    case Unit::Mass: return units.massUnits();
    case Unit::Time: return units.timeUnits();
    // Force leaves the switch for the return at the end, and so would a new Unit without a case:
    // it would be labelled as a force.
    case Unit::Force: break;
    }
    return units.forceUnits();
}

// Both tables write the same "%C"; the caller picks the sign. Plot titles are given this one, axis
// titles the square root.
constexpr QChar kPartial(0x2202);
constexpr QChar kSquareRoot(0x221A);

} // namespace

// Settles the special codes first and searches the table last: codes with no title, numbered
// history codes, then the pore pressure names. `hasPP` changes only codes 53 to 56.
QString MPMArchive::plotLabel(int code, bool hasPP)
{
    // These two give a null text instead of the "Unknown" that other codes without a row end in.
    if (code == 35 || code == 1022)
        return QString();
    // The number is worked out from the code, so these need no rows: 79 gives history 1 and 82
    // gives 4.
    if (code >= 79 && code <= 82)
        return LocalizedMessage("Material History %d", {code - 78});
    // Continues the numbering after a gap in the codes: 116 gives history 5 and 130 gives 19.
    if (code >= 116 && code <= 130)
        return LocalizedMessage("Material History %d", {code - 111});
    // Traction histories count from 1 again: 131 gives 1 and 140 gives 10.
    if (code >= 131 && code <= 140)
        return LocalizedMessage("Traction History %d", {code - 130});
    // Must come before the table search, where the same codes have their concentration titles.
    if (hasPP) {
        switch (code) {
        case 53: return LocalizedMessage("Pore Pressure");
        case 54: return withSign("Pore Press Grad %Cp/%Cx", kPartial);
        case 55: return withSign("Pore Press Grad %Cp/%Cy", kPartial);
        case 56: return withSign("Pore Press Grad %Cp/%Cz", kPartial);
        default: break;
        }
    }
    for (const Title &title : kTitles) {
        if (contains(title.codes, code))
            return withSign(title.text, kPartial);
    }
    return LocalizedMessage("Unknown");
}

// Builds the axis title with the units of `units`. Codes whose wording depends on the kind of
// analysis are settled before the table, which has no rows for them.
QString MPMArchive::plotNameUnits(int code, const ZVUnits &units, bool hasPorePressure, bool isFEAAnalysis)
{
    if (code == 35 || code == 1022)
        return QString();
    if (code == 53)
        return hasPorePressure ? LocalizedMessage("Pore Pressure (%@)", {units.stressUnits()})
                               : LocalizedMessage("Concentration");
    // The three gradient components share one axis title; only plotLabel() tells x, y and z apart.
    if (code >= 54 && code <= 56)
        return hasPorePressure ? LocalizedMessage("Pore Press Grad (%@/%@)", {units.stressUnits(), units.lengthUnits()})
                               : LocalizedMessage("Conc Grad (1/%@)", {units.lengthUnits()});
    // Needs its own test because the title depends on the analysis; without it the code would end
    // as "Y Axis".
    if (code == 1029)
        return LocalizedMessage(isFEAAnalysis ? "Material Angle" : "Rotational Strain xy");
    for (const AxisTitle &title : kAxisTitles) {
        if (!contains(title.codes, code))
            continue;
        // At most two labels fill a title.
        const Unit *u = title.units.begin();
        // The number of units picks the call. `u` may be read only in the cases with units, since
        // an empty list has no first element. The sign is replaced only in titles without units,
        // so "%C" belongs in those rows alone.
        switch (title.units.size()) {
        case 0: return withSign(title.text, kSquareRoot);
        case 1: return LocalizedMessage(title.text, {unitLabel(units, u[0])});
        default: return LocalizedMessage(title.text, {unitLabel(units, u[0]), unitLabel(units, u[1])});
        }
    }
    return LocalizedMessage("Y Axis");
}

// Maps a code to the blocks that the archive format says were written and tests those; no archive
// data is read. Numbered histories come first, since each of them is one choice within a shared
// flag, then the switch handles the rest.
bool MPMArchive::isDataAvailable(int code, const ArchiveFormat &arch)
{
    using I = ArchiveOrderIndex;
    const auto p = [&arch](int position) { return arch.hasParticleBlock(position); };
    const auto c = [&arch](int position) { return arch.hasCrackBlock(position); };
    // FEA results are marked by a 'Y' at a fixed place; the cases below use places 0 to 5, so
    // feaResults must hold at least six.
    const auto fea = [&arch](int i) { return arch.feaResults[i] == 'Y'; };

    // The second argument counts from 0 within the flag, while the label counts from 1: code 80 is
    // history 2 and asks for place 1.
    if (code >= 79 && code <= 82)
        return ArchiveFormat::selects(arch.mpmFlag(I::History1to4Pos), code - 79);
    if (code >= 116 && code <= 130) {
        // Each flag covers five histories, so the quotient picks the flag and the remainder the
        // place in it. Code 123 is 7 past 116: group 1, place 2, which is history 12, as
        // plotLabel() names it.
        static constexpr int groups[3] = {I::History5to9Pos, I::History10to14Pos, I::History15to19Pos};
        return ArchiveFormat::selects(arch.mpmFlag(groups[(code - 116) / 5]), (code - 116) % 5);
    }
    // Two flags of five again: code 137 takes the second flag and place (137 - 131) % 5 = 1, which
    // is traction history 7.
    if (code >= 131 && code <= 140)
        return ArchiveFormat::selects(arch.crackFlag(code <= 135 ? I::Traction1to5Pos : I::Traction6to10Pos), (code - 131) % 5);

    // Related components are mostly represented by one code: 1 stands for the stresses and 19 for
    // the velocities. To test a whole family, ask with the code that has a case here.
    switch (code) {
    case 1:
    case 105:
    case 107:
        return p(I::StressPos);
    case 7:
    case 13:
        // Either strain block is enough for these codes.
        return p(I::StrainPos) || p(I::PlasticStrainPos);
    case 87:
    case 96:
    case 106: {
        // Legacy results may derive the total strain from the plastic strain alone.
        const bool namedUnits = arch.units ? arch.units->newUnitsVersion() : true;
        // An archive format without units counts as having named ones, so it needs the strain
        // block itself; plastic strain alone is enough only when newUnitsVersion() is false.
        return p(I::StrainPos) || (!namedUnits && p(I::PlasticStrainPos));
    }
    case 19:
    case 23:
    case 26:
    case 83:
        return p(I::VelocityPos);
    case 22:
    case 25:
        return p(I::StrainEnergyPos);
    case 24:
    case 27:
        // The sum of strain and kinetic energy needs the blocks of both.
        return p(I::StrainEnergyPos) && p(I::VelocityPos);
    case 36:
    case 42:
        return p(I::WorkEnergyPos);
    case 37:
    case 44:
        return p(I::PlasticEnergyPos);
    case 38: return p(I::TemperaturePos);
    case 45:
    case 46:
        return c(I::JIntegralPos);
    case 47:
    case 48:
        return c(I::StressIntensityPos);
    case 53:
    case 54:
        return p(I::ConcentrationPos);
    case 57:
    case 58:
    case 141:
    case 142:
    case 143:
        return c(I::CohesiveZonePos);
    case 59:
    case 60:
    case 63:
    case 64:
    case 65:
        // Depends on the dimension alone; no crack block is looked at.
        return !arch.is3D;
    case 61:
    case 62:
        return p(I::HeatEnergyPos);
    case 69:
    case 70:
        return p(I::ElementCrossingsPos);
    case 108: return p(I::DamageNormalPos);
    // Needs two blocks, unlike code 108, which makes do with the damage normal.
    case 109: return p(I::DamageNormalPos) && p(I::PlasticStrainPos);
    case 110: return p(I::SpinMomentumPos);
    case 113: return p(I::SpinVelocityPos);
    case 145: return p(I::ParticleSizePos);
    case 1002: return fea(1);
    case 1006:
    case 1009:
    case 1013:
        return fea(0);
    case 1015: return fea(2);
    case 1019: return fea(3);
    case 1021: return fea(4);
    // Interface tractions need their own mark and also the one that code 1015 tests.
    case 1025: return fea(5) && fea(2);
    // A code without a case counts as available, for instance 2 or 1003, so true here does not
    // prove that a block was written.
    default: return true;
    }
}
