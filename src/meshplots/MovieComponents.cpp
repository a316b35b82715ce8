/*
 * Turns plotted component numbers into a pair of menu choices and back into availability and unit
 * labels. A component number is a main item's tag plus an offset, and that offset is the tag of an
 * item in the second menu: 8 is tag 7 (elastic strain) plus 1 (yy). History values are split over
 * two number ranges, so several functions treat them apart. selectComponent does the splitting,
 * while validItemTag moves a choice to an item that the archive and the dimension allow. Nothing
 * is stored here; each call works from its arguments.
 */
#include "meshplots/MovieComponents.h"

#include "results/ArchiveFormat.h"
#include "results/MPMArchive.h"
#include "results/ZVUnits.h"

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>

namespace MovieComponents {

namespace {

// Looks the text up when called, so a list built after a change of translator gets the new
// language. Without a translation the source text comes back.
QString tr(const char *text)
{
    return QCoreApplication::translate("MovieComponents", text);
}

bool among(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The second-menu tensors except 96, the deformation gradient, whose xy and yx differ and so need
// separate items.
bool isSymmetricTensorTag(int tag)
{
    return among(tag, {1, 7, 13, 87, 1002, 1009, 1015});
}

const QChar kTheta(0x03B8);
const QChar kPartial(0x2202);

} // namespace

// The tags are fixed numbers that the other functions here test directly, so changing one means
// changing those tests too. The title is only for display.
std::vector<MenuItem> componentItems(PlotType type, bool hasPorePressure)
{
    std::vector<MenuItem> items;
    if (type == PlotFEAMesh2D) {
        items = {{tr("Mesh Only"), 1001},      {tr("Stress"), 1002},          {tr("Displacement"), 1006},
                 {tr("Material"), 1008},       {tr("Strain"), 1009},          {tr("Shear Components"), 1013},
                 {tr("Element Stress"), 1015}, {tr("Force"), 1019},           {tr("Strain Energy"), 1021},
                 {tr("Expression"), 1022},     {tr("Interface Traction"), 1025},
                 {tr("Rotational Strain"), 1027}, {tr("Pressure"), 1032}};
    } else {
        items = {{tr("Stress"), 1},
                 {tr("Elastic Strain"), 7},
                 {tr("Plastic Strain"), 13},
                 {tr("Velocity"), 19},
                 {tr("Strain Energy"), 22},
                 {tr("Kinetic Energy"), 23},
                 {tr("Total Energy"), 24},
                 {tr("Material"), 28},
                 {tr("Displacement"), 29},
                 {tr("Expression"), 35},
                 {tr("Work Energy"), 36},
                 {tr("Plastic Energy"), 37},
                 {tr("Temperature"), 38},
                 {tr("Density"), 50},
                 {tr("Concentration"), 53},
                 {tr("Conc. Gradient"), 54},
                 {tr("Heat Energy"), 61},
                 {tr("Rotational Strain"), 66},
                 {tr("Element Crossings"), 69},
                 {tr("History"), 79},
                 {tr("Velocity Vectors"), 83},
                 {tr("Material Axes"), 84},
                 {tr("Total Strain"), 87},
                 {tr("Deformation Gradient"), 96},
                 {tr("Equivalent Stress"), 105},
                 {tr("Equivalent Strain"), 106},
                 {tr("Pressure"), 107},
                 {tr("Damage Normal"), 108},
                 {tr("Damage COD"), 109},
                 {tr("Ang. Momentum"), 110},
                 {tr("Ang. Velocity"), 113},
                 {tr("Mass"), 144}};
    }
    // Tag 53 occurs only in the particle list, so the mesh list passes through unchanged. The
    // gradient is renamed by position, which requires tag 54 to stay directly after 53.
    if (hasPorePressure) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].tag == 53) {
                items[i].title = tr("Pore Pressure");
                if (i + 1 < items.size())
                    items[i + 1].title = tr("Pore Press. Gradient");
                break;
            }
        }
    }
    return items;
}

// Decides how offsets from the tag are read. A new main item with components must be added here,
// or selectComponent gives it -1 as its item.
SecondMenu secondMenuFor(int tag)
{
    if (among(tag, {1, 7, 13, 87, 96, 1002, 1009, 1015}))
        return TensorMenu;
    if (among(tag, {19, 29, 54, 66, 84, 110, 113, 1006, 1013, 1019, 1025, 1027}))
        return VectorMenu;
    if (tag == 79)
        return HistoryMenu;
    return NoSecondMenu;
}

// Both forms use the same tags 0 to 8 and differ only in titles, so a stored choice survives a
// switch between them.
std::vector<MenuItem> tensorItems(bool axisymmetric)
{
    if (!axisymmetric) {
        return {{QStringLiteral("xx"), 0}, {QStringLiteral("yy"), 1}, {QStringLiteral("xy"), 2},
                {QStringLiteral("zz"), 3}, {QStringLiteral("xz"), 4}, {QStringLiteral("yz"), 5},
                {QStringLiteral("yx"), 6}, {QStringLiteral("zx"), 7}, {QStringLiteral("zy"), 8}};
    }
    return {{QStringLiteral("RR"), 0},
            {QStringLiteral("ZZ"), 1},
            {QStringLiteral("RZ"), 2},
            {QString(kTheta) + kTheta, 3},
            {QStringLiteral("R") + kTheta, 4},
            {QStringLiteral("Z") + kTheta, 5},
            {QStringLiteral("ZR"), 6},
            {QString(kTheta) + QLatin1Char('R'), 7},
            {QString(kTheta) + QLatin1Char('Z'), 8}};
}

// Titles 1 to 4 get offsets 0 to 3, titles 5 to 19 get 37 to 51. Added to 79 these give components
// 79 to 82 and 116 to 130; title 5, for instance, is 79 + 37 = 116.
std::vector<MenuItem> historyItems()
{
    std::vector<MenuItem> items;
    for (int i = 1; i <= 19; ++i)
        items.push_back({QString::number(i), i <= 4 ? i - 1 : i + 32});
    return items;
}

std::vector<MenuItem> vectorItems(bool axisymmetric)
{
    if (!axisymmetric)
        return {{QStringLiteral("x"), 0}, {QStringLiteral("y"), 1}, {QStringLiteral("z"), 2}};
    return {{QStringLiteral("R or ") + kPartial + QStringLiteral("/") + kPartial + QStringLiteral("R"), 0},
            {QStringLiteral("Z or ") + kPartial + QStringLiteral("/") + kPartial + QStringLiteral("Z"), 1}};
}

// Vector glyph plots are refused for both mesh plot types, whatever the archive holds.
bool componentEnabled(int tag, PlotType type, const ArchiveFormat &arch)
{
    if ((type == PlotMPMMesh2D || type == PlotFEAMesh2D) && isVectorPlot(tag))
        return false;
    // The history item stands for nineteen components in two ranges, so one available value is
    // enough to enable it.
    if (tag == 79) {
        for (int c = 79; c <= 82; ++c) {
            if (MPMArchive::isDataAvailable(c, arch))
                return true;
        }
        for (int c = 116; c <= 130; ++c) {
            if (MPMArchive::isDataAvailable(c, arch))
                return true;
        }
        return false;
    }
    return MPMArchive::isDataAvailable(tag, arch);
}

// Tells whether one second-menu item can be chosen under main item `tag`. Only history items ask
// the archive; tensors and vectors go by the item and the dimension.
bool secondItemEnabled(int tag, int itemTag, bool is3D, const ArchiveFormat &arch)
{
    switch (secondMenuFor(tag)) {
    case HistoryMenu:
        return MPMArchive::isDataAvailable(79 + itemTag, arch);
    case TensorMenu:
        if (itemTag >= 0 && itemTag <= 3)
            return true;
        // In 2D the deformation gradient offers yx besides the first four items, and in 3D all
        // nine. The symmetric tensors get xz and yz in 3D and never the mirrored items 6 to 8.
        if (tag == 96)
            return itemTag == 6 || is3D;
        return (itemTag == 4 || itemTag == 5) && is3D;
    case VectorMenu: {
        if (is3D)
            return true;
        // In 2D, rotation-like vectors have only a z component and the others only x and y. Tag 66
        // thus enables item 2 alone, tag 19 items 0 and 1.
        const int c = tag + itemTag;
        const bool outOfPlane = (c >= 66 && c <= 68) || (c >= 110 && c <= 115) || (c >= 1027 && c <= 1029);
        return outOfPlane ? itemTag == 2 : (itemTag == 0 || itemTag == 1);
    }
    case NoSecondMenu:
        return false;
    }
    return false;
}

namespace {

// Serves only for looking up tags, so the plain axis titles do. The axisymmetric vector list would
// lack tag 2.
std::vector<MenuItem> secondItems(int tag)
{
    switch (secondMenuFor(tag)) {
    case HistoryMenu: return historyItems();
    case TensorMenu: return tensorItems(false);
    case VectorMenu: return vectorItems(false);
    case NoSecondMenu: break;
    }
    return {};
}

/// The item tag itself when the second pop-up of `tag` holds it, else its first item's.
int heldItemTag(int tag, int itemTag)
{
    const std::vector<MenuItem> items = secondItems(tag);
    if (items.empty())
        return -1;
    const bool held = std::any_of(items.begin(), items.end(), [&](const MenuItem &m) { return m.tag == itemTag; });
    return held ? itemTag : items.front().tag;
}

} // namespace

// Keeps the item if it is enabled, else takes the first enabled one: in 2D, tag 66 with item 0
// becomes 2. With none enabled the first item is returned all the same, so the result may be
// disabled; -1 means there is no second menu.
int validItemTag(int tag, int itemTag, bool is3D, const ArchiveFormat &arch)
{
    const std::vector<MenuItem> items = secondItems(tag);
    if (items.empty())
        return -1;
    itemTag = heldItemTag(tag, itemTag);
    if (secondItemEnabled(tag, itemTag, is3D, arch))
        return itemTag;
    for (const MenuItem &m : items) {
        if (secondItemEnabled(tag, m.tag, is3D, arch))
            return m.tag;
    }
    return items.front().tag;
}

// Splits a component number into main tag and item tag. It checks that the main item is enabled
// but not the second one, since it doesn't know the dimension; validItemTag does that.
Selection selectComponent(int component, PlotType type, const ArchiveFormat &arch, bool hasPorePressure)
{
    const std::vector<MenuItem> items = componentItems(type, hasPorePressure);
    Selection s;
    int offset = 0;
    if (type != PlotFEAMesh2D && component >= 116 && component <= 130) {
        // History values 5 to 19 sit above other menu tags but belong to the history item.
        s.tag = 79;
        // Component 118 gives 39, the tag historyItems assigns to title 7.
        offset = component - 79;
    } else {
        s.tag = items.front().tag;
        // Finds the largest tag not above the component, so numbers between two tags belong to the
        // lower one: 97 yields tag 96 and offset 1.
        for (const MenuItem &m : items) {
            if (m.tag <= component && m.tag >= s.tag)
                s.tag = m.tag;
        }
        offset = component - s.tag;
    }
    // A component below the first tag leaves a negative offset, so it is caught here too. The
    // fallbacks, mesh only and material, have no second menu and end with item -1.
    if (!componentEnabled(s.tag, type, arch) || component < items.front().tag) {
        s.tag = type == PlotFEAMesh2D ? 1001 : 28;
        offset = 0;
    }
    switch (secondMenuFor(s.tag)) {
    case TensorMenu:
        if (s.tag >= 1002 && offset >= 4)
            offset = 0;
        // Folds mirrored components onto their equals, as the menu enables only one of each pair.
        // Component 95 is tag 87 with offset 8 (zy), which becomes 5 (yz).
        if (isSymmetricTensorTag(s.tag)) {
            if (offset == 6)
                offset = 2;
            else if (offset == 7)
                offset = 4;
            else if (offset == 8)
                offset = 5;
        }
        s.itemTag = heldItemTag(s.tag, offset);
        break;
    case VectorMenu:
    case HistoryMenu:
        // An offset the menu lacks falls back to its first item: component 32 is tag 29 with
        // offset 3, so it selects x.
        s.itemTag = heldItemTag(s.tag, offset);
        break;
    case NoSecondMenu:
        s.itemTag = -1;
        break;
    }
    return s;
}

// Expects the main item's tag, not a component number: 19 gives the velocity units, but 20 matches
// no case and gives an empty string.
QString zUnitLabel(int tag, const ZVUnits &units, bool hasPorePressure)
{
    if (among(tag, {1, 1002, 1015, 1025}))
        return units.stressUnits();
    if (among(tag, {7, 13, 87, 96, 1009}))
        return units.strainUnits();
    if (tag == 19)
        return units.velocityUnits();
    if (among(tag, {22, 23, 24, 36, 37, 61, 1021}))
        return QStringLiteral("%1/%2^3").arg(units.energyUnits(), units.lengthUnits());
    if (among(tag, {28, 35, 41, 53, 66, 79, 83, 84, 1013, 1027}))
        return hasPorePressure ? units.stressUnits() : QString();
    if (among(tag, {29, 1006}))
        return units.lengthUnits();
    if (tag == 38)
        return QStringLiteral("K");
    if (tag == 50)
        return QStringLiteral("%1/%2^3").arg(units.massUnits(), units.lengthUnits());
    if (tag == 54)
        return QStringLiteral("1/%1").arg(units.lengthUnits());
    if (tag == 110)
        return QStringLiteral("%1-%2").arg(units.energyUnits(), units.timeUnits());
    if (tag == 113)
        return QStringLiteral("1/%1").arg(units.timeUnits());
    if (tag == 144)
        return units.massUnits();
    if (tag == 1019)
        return units.forceUnits();
    return QString();
}

// Covers the components 84 to 86 as well as the menu tags, so it works for a full component number
// and for a tag alone.
bool isVectorPlot(int component)
{
    return (component >= 83 && component <= 86) || component == 108 || component == 109;
}

} // namespace MovieComponents
