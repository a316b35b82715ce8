// The quantity menus: where a remembered component lands, which items the results can feed,
// and the unit label of a quantity.
#include "meshplots/MovieComponents.h"
#include "results/ArchiveFormat.h"
#include "results/MPMArchive.h"
#include "results/ZVUnits.h"

#include <gtest/gtest.h>

namespace {

using namespace MovieComponents;

/// A 2D archive format holding what the stand-ins archive by default.
ArchiveFormat format2D()
{
    ArchiveFormat arch;
    arch.setMpmOrder("iYYYYNNNNNNNNNNNNNNNN");
    arch.setCrackOrder("iY");
    arch.is3D = false;
    MPMArchive::getArchiveSize(arch);
    return arch;
}

TEST(MovieComponents, ARememberedComponentSelectsItsItems)
{
    const ArchiveFormat arch = format2D();
    struct Case
    {
        int remembered;
        int tag;
        int itemTag;
    };
    const Case cases[] = {
        {4, 1, 3},     // stress zz
        {7, 7, 0},     // elastic strain xx
        {87 + 6, 87, 2}, // yx of a symmetric tensor is xy
        {87 + 7, 87, 4}, // zx is xz
        {87 + 8, 87, 5}, // zy is yz
        {96 + 7, 96, 7}, // the deformation gradient keeps its offset
        {8, 7, 1},       // elastic strain yy
        {20, 19, 1},   // velocity y
        {28, 28, -1},  // no second menu: no offset
        {1, 1, 0},
    };
    for (const Case &c : cases) {
        const Selection s = selectComponent(c.remembered, PlotMPMParticles2D, arch, false);
        EXPECT_EQ(s.tag, c.tag) << c.remembered;
        EXPECT_EQ(s.itemTag, c.itemTag) << c.remembered;
    }
}

TEST(MovieComponents, UnavailableDataAndUnheldOffsetsFallBack)
{
    const ArchiveFormat arch = format2D();
    // Not archived (no history): the material item.
    EXPECT_EQ(selectComponent(79, PlotMPMParticles2D, arch, false).component(), 28);
    EXPECT_EQ(selectComponent(2, PlotFEAMesh2D, arch, false).tag, 1001);

    // With histories and concentrations archived: history values 5 to 19 belong to the history
    // item, and an offset the second menu holds no item for takes its first item.
    ArchiveFormat rich;
    rich.setMpmOrder("iYYYYNNNNNNNNYYNNNNNNYYY");
    rich.setCrackOrder("iY");
    MPMArchive::getArchiveSize(rich);
    const Selection history = selectComponent(118, PlotMPMParticles2D, rich, false);
    EXPECT_EQ(history.tag, 79);
    EXPECT_EQ(history.itemTag, 39);
    const Selection gradient = selectComponent(57, PlotMPMParticles2D, rich, false);
    EXPECT_EQ(gradient.tag, 54);
    EXPECT_EQ(gradient.itemTag, 0);
}

TEST(MovieComponents, SecondMenuItemsFollowTheDimension)
{
    const ArchiveFormat arch = format2D();
    // In 2D an out-of-plane vector allows only z; others only x and y.
    EXPECT_FALSE(secondItemEnabled(66, 0, false, arch));
    EXPECT_TRUE(secondItemEnabled(66, 2, false, arch));
    EXPECT_TRUE(secondItemEnabled(19, 1, false, arch));
    EXPECT_FALSE(secondItemEnabled(19, 2, false, arch));
    EXPECT_TRUE(secondItemEnabled(19, 2, true, arch));
    // Tensors: xz and yz only in 3D, yx only for the deformation gradient.
    EXPECT_TRUE(secondItemEnabled(1, 3, false, arch));
    EXPECT_FALSE(secondItemEnabled(1, 4, false, arch));
    EXPECT_TRUE(secondItemEnabled(1, 4, true, arch));
    EXPECT_FALSE(secondItemEnabled(1, 6, true, arch));
    EXPECT_TRUE(secondItemEnabled(96, 6, false, arch));
    EXPECT_EQ(validItemTag(66, 0, false, arch), 2);
    EXPECT_EQ(validItemTag(1, 5, false, arch), 0);
    // Particle glyph plots are not offered in mesh windows.
    EXPECT_FALSE(componentEnabled(83, PlotMPMMesh2D, arch));
    EXPECT_TRUE(componentEnabled(83, PlotMPMParticles2D, arch));
}

TEST(MovieComponents, MenusAndUnitLabels)
{
    EXPECT_EQ(historyItems().size(), 19u);
    EXPECT_EQ(historyItems()[4].tag, 37);
    EXPECT_EQ(tensorItems(true)[3].title, QString(QChar(0x03B8)) + QChar(0x03B8));
    EXPECT_EQ(vectorItems(true).size(), 2u);
    const std::vector<MenuItem> plain = componentItems(PlotMPMParticles2D, false);
    const std::vector<MenuItem> pore = componentItems(PlotMPMParticles2D, true);
    for (size_t i = 0; i < pore.size(); ++i) {
        if (pore[i].tag == 53) {
            EXPECT_EQ(pore[i].title, "Pore Pressure");
            EXPECT_EQ(pore[i + 1].title, "Pore Press. Gradient");
        }
    }
    ZVUnits units;
    EXPECT_EQ(zUnitLabel(1, units, false), units.stressUnits());
    EXPECT_EQ(zUnitLabel(22, units, false), units.energyUnits() + "/" + units.lengthUnits() + "^3");
    EXPECT_EQ(zUnitLabel(28, units, false), "");
    EXPECT_EQ(zUnitLabel(28, units, true), units.stressUnits());
    EXPECT_EQ(zUnitLabel(38, units, false), "K");
    EXPECT_EQ(zUnitLabel(2, units, false), "");
}

} // namespace
