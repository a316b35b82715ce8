// The quantity menus of the mesh plot windows: the component pop-up's items by plot type, the
// second pop-up (tensor, vector or history items) a component opens, how a remembered component
// selects its items, which items the results can feed, and the unit label of a quantity.
#pragma once

#include "mesh/PlotType.h"

#include <QString>
#include <QtGlobal>

#include <vector>

struct ArchiveFormat;
class ZVUnits;

namespace MovieComponents {

struct MenuItem
{
    QString title;
    int tag = 0;
};

/// What a component tag opens: nothing, the tensor items, the vector items or the history items.
enum SecondMenu { NoSecondMenu, TensorMenu, VectorMenu, HistoryMenu };

/// The component pop-up of a plot type in menu order: particle codes for types 0, 1 and 3, mesh
/// codes for type 2. `hasPorePressure` retitles 53 and the item after it.
std::vector<MenuItem> componentItems(PlotType type, bool hasPorePressure);
SecondMenu secondMenuFor(int tag);
/// The nine tensor items (tags 0-8), with R, Z and theta names for axisymmetric results.
std::vector<MenuItem> tensorItems(bool axisymmetric);
/// The 19 history items: "1" to "4" with tags 0-3, "5" to "19" with tags 37-51.
std::vector<MenuItem> historyItems();
/// x, y and z (tags 0-2); two partial-derivative items for axisymmetric results.
std::vector<MenuItem> vectorItems(bool axisymmetric);

/// Where a remembered component lands: the component pop-up's tag and the second pop-up's
/// item tag (-1 when the tag opens none).
struct Selection
{
    int tag = 0;
    int itemTag = -1;
    /// The component shown: tag plus item tag.
    int component() const { return tag + (itemTag < 0 ? 0 : itemTag); }
};
/// The menu item with the largest tag not above `component`; a tag whose data the archive
/// format lacks falls back to 1001 (type 2) or 28. Tensor offsets of symmetric tensors select
/// their symmetric partner; an offset the second pop-up holds no item for selects its first.
Selection selectComponent(int component, PlotType type, const ArchiveFormat &arch, bool hasPorePressure);

/// Whether the results can feed a component pop-up item.
bool componentEnabled(int tag, PlotType type, const ArchiveFormat &arch);
/// Whether a second pop-up item (its tag) is enabled under component tag `tag`.
bool secondItemEnabled(int tag, int itemTag, bool is3D, const ArchiveFormat &arch);
/// `itemTag` when the second pop-up of `tag` holds and enables it, else its first enabled item.
int validItemTag(int tag, int itemTag, bool is3D, const ArchiveFormat &arch);

/// The unit label of the plotted quantity; empty for codes without one.
QString zUnitLabel(int tag, const ZVUnits &units, bool hasPorePressure);

/// Components 83-86, 108 and 109: particle vector glyph plots.
bool isVectorPlot(int component);
/// The expression components 35 and 1022.
inline bool isExpressionComponent(int component) { return component == 35 || component == 1022; }

} // namespace MovieComponents
