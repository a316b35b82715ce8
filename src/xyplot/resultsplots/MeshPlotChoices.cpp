/*
 * Builds the menus and tool tips of the mesh x-y plot sheet and carries the sheet's choices from
 * one use to the next. A new object copies the process-wide last values into its fields, and the
 * request setters then change those fields or, where there is no field, the shared values
 * themselves. `open` fits the line-kind position and the archive to the results, so a requested
 * archive has to be set before it runs. When the sheet plots, `save` writes the choices back to
 * the shared values, and `sheetValues` hands them over in the numbering the plot request uses.
 */
#include "xyplot/resultsplots/MeshPlotChoices.h"

#include "meshplots/MovieComponents.h"
#include "results/ResultsDocument.h"

#include <algorithm>
#include <cstdlib>

namespace {

/// The last values of the mesh sheets, shared by all of them.
struct LastValues
{
    // MPM and FEA results have different quantity tags, so the last choice is kept separately for
    // the two.
    int mpmComponent = 1;
    int feaComponent = 1002;
    double angle = 0.0;
    // Kept as text because the field holds an expression or a bracketed list of numbers, depending
    // on the line kind.
    QString contour = QStringLiteral("0");
    double contourRange = 0.0;
    int crackNumber = 1;
    int functionVariable = 0;
    int tensorPosition = 0;
    int vectorPosition = 0;
};

// Returns a reference to the one instance, built on first use, so assignments through it are seen
// by later sheets.
LastValues &lastValues()
{
    static LastValues values;
    return values;
}

// The order is part of the numbering: 0 to 3 are the contours, 4 and 5 the particle kinds, 6 the
// histogram. `lineKindItems` cuts the list by position and `sheetValues` adds 4 for 3D, so moving
// an entry changes what a position means.
const QStringList &allLineKinds()
{
    static const QStringList kinds = {QStringLiteral("x ="),          QStringLiteral("y ="),
                                      QStringLiteral("D ="),          QStringLiteral("T ="),
                                      QStringLiteral("Particles"),    QStringLiteral("Initial Particles"),
                                      QStringLiteral("Histogram")};
    return kinds;
}

} // namespace

const QList<MeshPlotChoices::MenuItem> &MeshPlotChoices::mpmQuantityMenu()
{
    static const QList<MenuItem> menu = [] {
        // The particle quantities are titled as in the time plots; a tag below 0 is a mesh
        // plot's own item, and 0 a separator.
        const QList<MenuItem> own = {
            {QStringLiteral("Equivalent Stress"), 105},
            {QStringLiteral("Equivalent Strain"), 106},
            {QStringLiteral("Pressure"), 107},
            {QStringLiteral("Density"), 50},
            {QStringLiteral("Element Crossings"), 69},
            {QStringLiteral("Mass"), 144},
            {QStringLiteral("Crack Profile"), 63},
            {QStringLiteral("Normal Opening"), 59},
            {QStringLiteral("Shear Opening"), 60},
            {QStringLiteral("Opening Mode Fraction"), 64},
            {QStringLiteral("Shear Mode Fraction"), 65},
            {QStringLiteral("Traction History"), 131},
            {QStringLiteral("Mode I Energy Released"), 141},
            {QStringLiteral("Mode II Energy Released"), 142},
        };
        // The sign picks the source list: -105 finds "Equivalent Stress" in `own`, while 19 is
        // looked up in the time plots' menu.
        const int order[] = {1,  7,  13, 87, 96,  79,  -105, -106, -107, 0,    19,   29,  32,  33,   34,
                             66, 0,  22, 23, 24,  36,  37,   61,   0,    38,   -50,  53,  54,  -69,  -144,
                             0,  -63, -59, -60, -64, -65, -131, -141, -142, 0, 35};
        const QList<MenuItem> &timeMenu = TimePlotChoices::quantityMenu();
        QList<MenuItem> items;
        for (int tag : order) {
            const QList<MenuItem> &from = tag < 0 ? own : timeMenu;
            const auto found = std::find_if(from.begin(), from.end(),
                                            [tag](const MenuItem &item) { return item.tag == std::abs(tag); });
            // A tag found in neither list yields the same default item as a separator, which keeps
            // the end iterator from being dereferenced.
            items.append(tag == 0 || found == from.end() ? MenuItem() : *found);
        }
        return items;
    }();
    return menu;
}

const QList<MeshPlotChoices::MenuItem> &MeshPlotChoices::feaQuantityMenu()
{
    static const QList<MenuItem> menu = [] {
        QList<MenuItem> items;
        // The mesh plot window's quantities, less its picture of the bare mesh.
        for (const MovieComponents::MenuItem &item : MovieComponents::componentItems(PlotFEAMesh2D, false)) {
            if (item.tag != 1001)
                items.append({item.title, item.tag});
        }
        return items;
    }();
    return menu;
}

// Asks the request class, so that the sheet and the request agree on which quantities belong to a
// crack.
bool MeshPlotChoices::isCrackItem(int tag)
{
    return MeshPlotRequest::isCrackComponent(tag);
}

QStringList MeshPlotChoices::lineKindItems(const ResultsDocument &doc)
{
    QStringList items = allLineKinds();
    if (doc.isAxisymmetric()) {
        items[0] = QStringLiteral("r =");
        items[1] = QStringLiteral("z =");
    }
    // Leaves the entries from position 4 on, so menu position 0 is "Particles" here. This test
    // comes before the FEA one and wins when both hold.
    if (doc.is3D())
        return items.mid(items.size() - 3);
    if (doc.isFEAAnalysis())
        return items.mid(0, 4);
    return items;
}

// `position` counts within the menu `lineKindItems` gives for the same results, so position 0 is a
// particle line in 3D but the first contour in 2D.
QString MeshPlotChoices::lineKindTip(int position, const ResultsDocument &doc)
{
    if (doc.is3D()) {
        if (position == 0)
            return QStringLiteral("(n1,n2,n3,n4) to find currrent particles along n4th axis others constant or "
                                  "(n1,n2,n3,n4,n5,n6) to look along the line (n1,n2,n3)+d*(n4,n5,n6)");
        if (position == 1)
            return QStringLiteral("(n1,n2,n3,n4) to initial particles along n4th axis others constant or "
                                  "(n1,n2,n3,n4,n5,n6) to look along the line (n1,n2,n3)+d*(n4,n5,n6)");
        return QStringLiteral("Histogram with entered box width");
    }
    const bool axisymmetric = doc.isAxisymmetric();
    switch (position) {
    case 0:
        return axisymmetric ? QStringLiteral("Expression for R as a function #Z")
                            : QStringLiteral("Expression for x as a function #y");
    case 1:
        return axisymmetric ? QStringLiteral("Expression for Z as a function #R")
                            : QStringLiteral("Expression for y as a function #x");
    case 2:
        return QStringLiteral("Expression for D as a function #T");
    case 3:
        return QStringLiteral("Expression for T as a function #D");
    case 4:
        return QStringLiteral("(n1) to find current particles along x=n1, (n1,n2) to look along y=n2, "
                              "(n1,n2,n3,n4) to look along line (n1,n2)+d*(n3,n4)");
    case 5:
        return QStringLiteral("(n1) to find initial particles along x=n1, (n1,n2) to look along y=n2, "
                              "(n1,n2,n3,n4) to look along line (n1,n2)+d*(n3,n4)");
    default:
        return QStringLiteral("Histogram with entered box width");
    }
}

// A step past an end lands on the opposite end without carrying the excess: with 5 archives, 5 + 1
// gives 1, 1 - 1 gives 5, and 4 + 3 gives 1 too. The result lies within 1 to `count` only if
// `count` is at least 1.
int MeshPlotChoices::steppedArchive(int value, int delta, int count)
{
    const int next = value + delta;
    if (next < 1)
        return count;
    return next > count ? 1 : next;
}

// The archive fields are not among the shared values and keep their defaults until a request or
// `open` sets them.
MeshPlotChoices::MeshPlotChoices()
{
    const LastValues &last = lastValues();
    functionVariable = last.functionVariable;
    contour = last.contour;
    contourRange = last.contourRange;
    crackNumber = last.crackNumber;
    angle = last.angle;
}

void MeshPlotChoices::resetLastValues()
{
    lastValues() = LastValues();
}

// The setters capture `this`, so the table must not be used after this object is gone. The tensor
// and vector positions have no field and go straight to the shared values; "variable" goes to both
// places; the rest stay in this object until `save`.
PlotRequestProperties::Setters MeshPlotChoices::setters()
{
    using P = PlotRequestProperties;
    return {
        {QStringLiteral("tensorindex"), [](const QVariant &v) { lastValues().tensorPosition = P::toInt(v); }},
        {QStringLiteral("vectorindex"), [](const QVariant &v) { lastValues().vectorPosition = P::toInt(v); }},
        {QStringLiteral("variable"),
         [this](const QVariant &v) { functionVariable = lastValues().functionVariable = P::toInt(v); }},
        {QStringLiteral("contour"), [this](const QVariant &v) { contour = P::toText(v); }},
        {QStringLiteral("contourrange"), [this](const QVariant &v) { contourRange = P::toDouble(v); }},
        {QStringLiteral("cracknumber"), [this](const QVariant &v) { crackNumber = P::toInt(v); }},
        {QStringLiteral("archive"), [this](const QVariant &v) { firstArchive = P::toInt(v); }},
    };
}

void MeshPlotChoices::open(const ResultsDocument &doc)
{
    const int kinds = int(lineKindItems(doc).size());
    // The last position may come from a longer menu: 6, the histogram of 2D MPM results, is
    // outside the three 3D entries and becomes 0. A position that fits is kept even if it names
    // another kind in this menu.
    if (functionVariable < 0 || functionVariable >= kinds)
        functionVariable = 0;
    const int count = doc.isMPMAnalysis() ? int(doc.archives().size()) : 0;
    // A requested archive within range comes first, then the loaded one, then the first.
    // `currentLoaded` counts from 0, so a loaded index of 4 shows as archive 5.
    if (count == 0)
        archive = 0;
    else if (firstArchive >= 1 && firstArchive <= count)
        archive = firstArchive;
    else if (doc.currentLoaded() >= 0)
        archive = doc.currentLoaded() + 1;
    else
        archive = 1;
}

int MeshPlotChoices::lastComponent(bool mpm) const
{
    return mpm ? lastValues().mpmComponent : lastValues().feaComponent;
}

int MeshPlotChoices::lastTensorPosition() { return lastValues().tensorPosition; }
int MeshPlotChoices::lastVectorPosition() { return lastValues().vectorPosition; }
double MeshPlotChoices::lastAngle() { return lastValues().angle; }

// Sheets that already exist keep the contour they copied at construction, and a later `save` by
// one of them replaces this text.
void MeshPlotChoices::setLast2DContour(const QString &text)
{
    lastValues().contour = text;
}

// Only the component of the given results' kind is replaced; the other kind keeps its last choice.
// The archive is not remembered.
void MeshPlotChoices::save(bool mpm, int component, double sheetAngle, int tensorPosition, int vectorPosition)
{
    LastValues &last = lastValues();
    // The angle is the one field the sheet passes in here, so `save` has to run before
    // `sheetValues` for the request to get the new angle.
    angle = sheetAngle;
    (mpm ? last.mpmComponent : last.feaComponent) = component;
    last.angle = angle;
    last.contour = contour;
    last.contourRange = contourRange;
    last.crackNumber = crackNumber;
    last.functionVariable = functionVariable;
    last.tensorPosition = tensorPosition;
    last.vectorPosition = vectorPosition;
}

MeshPlotSheetValues MeshPlotChoices::sheetValues(bool is3D) const
{
    MeshPlotSheetValues values;
    // The 3D menu lacks the four contour kinds, so adding 4 restores the common numbering:
    // position 2 becomes 6, the histogram.
    values.kind = is3D ? functionVariable + 4 : functionVariable;
    values.halfWidth = contourRange;
    values.contour = contour;
    values.crackNumber = crackNumber;
    values.angle = angle;
    // Turns the 1-based archive into a 0-based index; archive 0, meaning no archives, becomes -1.
    values.selectedTime = archive - 1;
    return values;
}
