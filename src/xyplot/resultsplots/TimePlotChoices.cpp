/*
 * Holds the choices of one time-plot sheet and carries them to the curve computation. The
 * constructor copies the last values of the process, setters() gives the callbacks through which a
 * request overwrites them, settings() packs them for the curve, and save() writes them back for
 * the next sheet. The menu index and text, the proceed flag and the expression with its title are
 * not among the shared values, so a new object starts them from their defaults.
 */
#include "xyplot/resultsplots/TimePlotChoices.h"

#include "results/MPMArchive.h"
#include "results/ResultsDocument.h"

namespace {

/// The last values of the time-plot sheets, shared by all of them.
struct LastValues
{
    int component = 1;
    int ptNum = 1;
    int matNum = 1;
    int crackNum = 1;
    bool averagePts = true;
    // The curve reads 0 as the start of the crack and 1 as its end.
    int tipNum = 0;
    // 0 plots the single particle ptNum, 1 takes all particles and 2 only those of material
    // matNum.
    int matNumOption = 0;
    double angle = 0.0;
    int tensorPosition = 0;
    int vectorPosition = 0;
};

// Made on the first call and returned by reference, so save and resetLastValues change the same
// copy that the constructor reads.
LastValues &lastValues()
{
    static LastValues values;
    return values;
}

// The history codes lie in two separate ranges, and one available code in either is enough. A
// history code outside them would not enable the menu item.
bool anyHistory(const ArchiveFormat &arch)
{
    for (int code = 79; code <= 82; ++code) {
        if (MPMArchive::isDataAvailable(code, arch))
            return true;
    }
    for (int code = 116; code <= 130; ++code) {
        if (MPMArchive::isDataAvailable(code, arch))
            return true;
    }
    return false;
}

} // namespace

const QList<TimePlotChoices::MenuItem> &TimePlotChoices::quantityMenu()
{
    // Built once and kept for the whole run, so references to it stay valid. The tags are what
    // itemAvailable tests, and the entries with tag 0 only divide the groups.
    static const QList<MenuItem> menu = {
        {QStringLiteral("Stress"), 1},
        {QStringLiteral("Elastic Strain"), 7},
        {QStringLiteral("Plastic Strain"), 13},
        {QStringLiteral("Total Strain"), 87},
        {QStringLiteral("Deformation Gradient"), 96},
        {QStringLiteral("Material History"), 79},
        {QString(), 0},
        {QStringLiteral("Velocity"), 19},
        {QStringLiteral("Displacement"), 29},
        {QStringLiteral("Position x"), 32},
        {QStringLiteral("Position y"), 33},
        {QStringLiteral("Position z"), 34},
        {QStringLiteral("Rotational Strain"), 66},
        {QString(), 0},
        {QStringLiteral("Strain Energy Density"), 22},
        {QStringLiteral("Kinetic Energy Density"), 23},
        {QStringLiteral("Energy Density"), 24},
        {QStringLiteral("Work Energy Density"), 36},
        {QStringLiteral("Plastic Energy Density"), 37},
        {QStringLiteral("Heat Energy"), 61},
        {QStringLiteral("Total Strain Energy"), 25},
        {QStringLiteral("Total Kinetic Energy"), 26},
        {QStringLiteral("Total Energy"), 27},
        {QStringLiteral("Total Work Energy"), 42},
        {QStringLiteral("Total Plastic Energy"), 44},
        {QStringLiteral("Total Thermal Energy"), 62},
        {QString(), 0},
        {QStringLiteral("Temperature"), 38},
        {QStringLiteral("Concentration"), 53},
        {QStringLiteral("Conc Gradient"), 54},
        {QString(), 0},
        {QStringLiteral("J1 Integral"), 45},
        {QStringLiteral("J2 Integral"), 46},
        {QStringLiteral("KI"), 47},
        {QStringLiteral("KII"), 48},
        {QStringLiteral("Crack Length"), 49},
        {QStringLiteral("Debonded Crack Length"), 76},
        {QStringLiteral("Mode I Force"), 57},
        {QStringLiteral("Mode II Force"), 58},
        {QStringLiteral("Normal CTOD"), 59},
        {QStringLiteral("Shear CTOD"), 60},
        {QStringLiteral("Debond Tip Normal COD"), 77},
        {QStringLiteral("Debond Tip Shear COD"), 78},
        {QStringLiteral("Cohesive Damage Length"), 143},
        {QString(), 0},
        {QStringLiteral("Expression"), 35},
        {QStringLiteral("Global Results"), 52},
    };
    return menu;
}

bool TimePlotChoices::itemAvailable(const MenuItem &item, const ResultsDocument &doc)
{
    if (item.tag == 0)
        return false;
    // Global results depend on a file of their own and not on what the archives hold, so this test
    // comes before the archive check.
    if (item.tag == 52)
        return !doc.globalPath().isEmpty();
    // This item stands for a whole family: archives that hold only code 120 still enable it,
    // though its own tag is 79.
    if (item.tag == 79)
        return anyHistory(doc.arch());
    return MPMArchive::isDataAvailable(item.tag, doc.arch());
}

TimePlotChoices::TimePlotChoices()
{
    const LastValues &last = lastValues();
    component.menuComponent = last.component;
    component.tensorPosition = last.tensorPosition;
    component.vectorPosition = last.vectorPosition;
    angle = last.angle;
    ptNum = last.ptNum;
    matNum = last.matNum;
    matNumOption = last.matNumOption;
    crackNum = last.crackNum;
    tipNum = last.tipNum;
    averagePts = last.averagePts;
}

// Objects that already exist keep their values; only those constructed afterwards start from the
// defaults.
void TimePlotChoices::resetLastValues()
{
    lastValues() = LastValues();
}

// The callbacks capture this object, so they must not be used after it is gone, and those taken
// from one object never write to a copy of it.
PlotRequestProperties::Setters TimePlotChoices::setters()
{
    using P = PlotRequestProperties;
    return {
        {QStringLiteral("plotindex"), [this](const QVariant &v) { menuIndex = P::toInt(v); }},
        {QStringLiteral("component"), [this](const QVariant &v) { component.menuComponent = P::toInt(v); }},
        {QStringLiteral("menutext"), [this](const QVariant &v) { menuText = P::toText(v); }},
        {QStringLiteral("angle"), [this](const QVariant &v) { angle = P::toFloat(v); }},
        {QStringLiteral("proceed"), [this](const QVariant &v) { proceed = P::toBool(v); }},
        {QStringLiteral("expression"), [this](const QVariant &v) { expression = P::toText(v); }},
        {QStringLiteral("expressiontitle"), [this](const QVariant &v) { expressionTitle = P::toText(v); }},
        {QStringLiteral("tensorindex"), [this](const QVariant &v) { component.tensorPosition = P::toInt(v); }},
        {QStringLiteral("vectorindex"), [this](const QVariant &v) { component.vectorPosition = P::toInt(v); }},
        {QStringLiteral("materialoption"),
         [this](const QVariant &v) {
             const int option = P::toInt(v);
             // Options 0 to 2 are kept and average; 3 and 4 are the summed forms of 1 and 2.
             // Option 4 gives matNumOption 2 with averagePts false: the total of one material.
             matNumOption = option < 3 ? option : option - 2;
             averagePts = option < 3;
         }},
        {QStringLiteral("initialpoint"), [this](const QVariant &v) { ptNum = P::toInt(v); }},
        {QStringLiteral("cracknumber"), [this](const QVariant &v) { crackNum = P::toInt(v); }},
        {QStringLiteral("tipnumber"), [this](const QVariant &v) { tipNum = P::toInt(v); }},
        {QStringLiteral("materialnumber"), [this](const QVariant &v) { matNum = P::toInt(v); }},
    };
}

// Until this call the choices live in the object alone, so a sheet that is dropped without it
// leaves the last values untouched. With several sheets, the last one to save wins.
void TimePlotChoices::save() const
{
    LastValues &last = lastValues();
    last.component = component.menuComponent;
    last.tensorPosition = component.tensorPosition;
    last.vectorPosition = component.vectorPosition;
    last.angle = angle;
    last.ptNum = ptNum;
    last.matNum = matNum;
    last.matNumOption = matNumOption;
    last.crackNum = crackNum;
    last.tipNum = tipNum;
    last.averagePts = averagePts;
}

int TimePlotChoices::theComponent() const
{
    // Worked out anew on each call from the current positions and matNumOption, so the setters may
    // run in any order before it.
    return PlotComponentChoice::timePlotTotal(component.theComponent(), matNumOption);
}

TimePlotSettings TimePlotChoices::settings() const
{
    // A copy of the present choices: later changes to this object do not reach settings already
    // handed out.
    TimePlotSettings s;
    s.code = theComponent();
    s.ptNum = ptNum;
    s.matNum = matNum;
    s.crackNum = crackNum;
    s.tipNum = tipNum;
    s.matNumOption = matNumOption;
    // When particles are combined, sumOnly adds their values, and otherwise they are weighted by
    // deformed volume. Values 2 and 4 with volumes 1 and 3 give 6 as a sum and (2 + 12) / 4 = 3.5
    // as an average.
    s.sumOnly = !averagePts;
    s.angle = angle;
    s.expression = expression;
    s.expressionTitle = expressionTitle;
    return s;
}
