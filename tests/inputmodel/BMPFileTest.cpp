/*
 * Compares the exact XML of an image entry and its intensity ranges as the settings change. The np
 * argument decides how much is written: 12 adds the z parts and 11 leaves them out. The image
 * writes its own settings first and then its intensities and region pieces in the order they were
 * added.
 */
#include "inputmodel/BMPFile.h"
#include "inputmodel/xml/XMLElement.h"

#include <gtest/gtest.h>

namespace {

QString written(const BMPFile &image, int np)
{
    XMLElement parent(QStringLiteral("MaterialPoints"));
    image.addToNode(&parent, np);
    return parent.xmlString();
}

// Writes one intensity without an image around it, so its children can be checked alone.
QString entry(const Intensity &intensity, int np)
{
    XMLElement parent(QStringLiteral("BMP"));
    intensity.addToNode(&parent, np);
    return parent.xmlString();
}

} // namespace

TEST(BMPFile, SizesSchemeAndOrigin)
{
    // A size of -1e9 counts as not given and its attribute is left out. The two sizes are judged
    // separately, as the image with width 1 and no height shows further down.
    BMPFile plain(QStringLiteral("a&b.bmp"), -1e9, -1e9);
    EXPECT_EQ(written(plain, 11),
        "<MaterialPoints>\n    <BMP name='a&amp;b.bmp'>\n      <Origin x='0' y='0'/>\n    </BMP></MaterialPoints>");

    BMPFile solid(QStringLiteral("grains.bmp"), 10, 5);
    // Each letter of the scheme names the axis of the angle file at the same index: file 0 goes to
    // X, file 1 to Y and file 2 to Z. Index 3 has no place and is dropped.
    solid.setScheme(QStringLiteral("XYZ"));
    solid.setAnglesFile(QStringLiteral("ax.bmp"), 0);
    solid.setAnglesFile(QStringLiteral("ay.bmp"), 1);
    solid.setAnglesFile(QStringLiteral("az'.bmp"), 2);
    solid.setAnglesFile(QStringLiteral("ignored.bmp"), 3);
    solid.setMapOrigin(true, {1, 2, 3});
    // The size of the number counts, not its sign: -3 gives 3*3*3=27 points per element for np 12
    // and 3*3=9 for np 11.
    solid.setPtsperside(-3);
    EXPECT_EQ(written(solid, 12),
        "<MaterialPoints>\n    <BMP name='grains.bmp' width='10' height='5' anglesX='ax.bmp' anglesY='ay.bmp'"
        " anglesZ='az&apos;.bmp'>"
        "\n      <MatlPtsPerElement>27</MatlPtsPerElement>"
        "\n      <Origin x='1' y='2' z='3' flipped='yes'/>"
        "\n    </BMP></MaterialPoints>");

    // Only the scheme changes, not the files, so file 0 now belongs to Z and the other two go
    // unwritten.
    solid.setScheme(QStringLiteral("Z"));
    solid.setMapOrigin(false, {1, 2, 3});
    EXPECT_EQ(written(solid, 11),
        "<MaterialPoints>\n    <BMP name='grains.bmp' width='10' height='5' anglesZ='ax.bmp'>"
        "\n      <MatlPtsPerElement>9</MatlPtsPerElement>"
        "\n      <Origin x='1' y='2'/>"
        "\n    </BMP></MaterialPoints>");

    EXPECT_EQ(BMPFile().name(), QStringLiteral("unnamed"));
}

TEST(BMPFile, EntriesInCommandOrder)
{
    BMPFile image(QStringLiteral("g.bmp"), 1, -1e9);
    // No scheme is set on this image, so the file has no axis and doesn't appear in the output.
    image.setAnglesFile(QStringLiteral("angles.bmp"), 0);
    image.addIntensity(Intensity(2, 0, 100));
    image.addPiece(RegionPiece::command(QStringLiteral("RotateZ"), QStringLiteral("30")));
    // Material 0 leaves out mat and the default thickness; this range only maps gray values to
    // angles.
    Intensity angles(0, 101, 255);
    angles.setMinAngle(-10, 45);
    image.addIntensity(angles);
    EXPECT_EQ(written(image, 11),
        "<MaterialPoints>\n    <BMP name='g.bmp' width='1'>"
        "\n      <Origin x='0' y='0'/>"
        "\n      <Intensity mat='2' imin='0' imax='100'>\n        <Thickness>1</Thickness>\n      </Intensity>"
        "\n      <RotateZ>30</RotateZ>"
        "\n      <Intensity imin='101' imax='255' minAngle='-10' maxAngle='45'/>"
        "\n    </BMP></MaterialPoints>");
}

TEST(BMPFile, IntensityChildren)
{
    Intensity full(1, 10, 20);
    full.setThickness(2);
    full.setVelx(0.5);
    full.setAngle(30);
    full.setTemperature(300);
    full.setConcentration(0.25);
    EXPECT_EQ(entry(full, 11),
        "<BMP>\n      <Intensity mat='1' imin='10' imax='20'>"
        "\n        <Thickness>2</Thickness>"
        "\n        <vel x='0.5' y='0'/>"
        "\n        <Angle>30</Angle>\n        <Temperature>300</Temperature>\n        <Concentration>0.25</Concentration>"
        "\n      </Intensity></BMP>");

    // Only the z velocity is set: the vel element still comes, without z in 2D.
    Intensity zOnly(1, 0, 255);
    zOnly.setVelz(2);
    EXPECT_EQ(entry(zOnly, 11),
        "<BMP>\n      <Intensity mat='1' imin='0' imax='255'>"
        "\n        <Thickness>1</Thickness>\n        <vel x='0' y='0'/>\n      </Intensity></BMP>");
    // With np 12 the z velocity appears and the thickness, written as 1 for np 11, is gone.
    EXPECT_EQ(entry(zOnly, 12),
        "<BMP>\n      <Intensity mat='1' imin='0' imax='255'>\n        <vel x='0' y='0' z='2'/>\n      </Intensity></BMP>");
}
