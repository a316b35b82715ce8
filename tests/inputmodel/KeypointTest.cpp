/*
 * Checks how keypoints are compared, written as XML and read back. Comparison goes by position
 * alone, within a relative tolerance, so two keypoints with different names can be the same point.
 */
#include "inputmodel/Keypoint.h"
#include "inputmodel/xml/XMLElement.h"

#include <gtest/gtest.h>

TEST(Keypoint, SamePointComparesEachCoordinateWithinTolerance)
{
    struct Case
    {
        const char *name;
        double x, y;
        bool same;
    };
    // A shift of one part in 1e8 is tolerated and one part in 1e6 is not, for each coordinate
    // separately.
    const Case cases[] = {
        {"identical", 1.5, -2.0, true},
        {"x off by a part in 1e8", 1.5 * (1 + 1e-8), -2.0, true},
        {"y off by a part in 1e8", 1.5, -2.0 * (1 + 1e-8), true},
        {"x off by a part in 1e6", 1.5 * (1 + 1e-6), -2.0, false},
        {"y off by a part in 1e6", 1.5, -2.0 * (1 + 1e-6), false},
        {"coordinates swapped", -2.0, 1.5, false},
    };
    const Keypoint reference(QStringLiteral("P"), 1.5, -2.0);
    for (const Case &c : cases) {
        const Keypoint other(QStringLiteral("Q"), c.x, c.y);
        EXPECT_EQ(reference.samePtAs(other), c.same) << c.name;
        // Asked both ways round, because the answer must not depend on which point is the
        // reference.
        EXPECT_EQ(other.samePtAs(reference), c.same) << c.name;
    }
}

TEST(Keypoint, WritesPtWithCoordinatesThenNameAndKeepsNamesSafeForMarkup)
{
    XMLElement keypoints(QStringLiteral("Keypoints"));
    Keypoint(QStringLiteral("P1"), 0.1, -2.5e-9).addToNode(&keypoints);
    Keypoint(QStringLiteral("it's<&"), 1.0 / 3.0, 1e20).addToNode(&keypoints);
    // Coordinates are cut to eight significant digits, so 1/3 is stored as 0.33333333. The name is
    // escaped on writing, including the apostrophe that would otherwise end the attribute.
    EXPECT_EQ(keypoints.xmlString(),
        QStringLiteral("<Keypoints>\n      <pt x='0.1' y='-2.5e-09' id='P1'/>"
                       "\n      <pt x='0.33333333' y='1e+20' id='it&apos;s&lt;&amp;'/></Keypoints>"));
}

TEST(Keypoint, NameAndCoordinatesCanBeReadBack)
{
    Keypoint keypoint(QStringLiteral("A"), 3.0, 4.0);
    keypoint.setNameID(QStringLiteral("B"));
    double x = 0;
    double y = 0;
    // Despite its name, this fills both coordinates through its reference arguments.
    keypoint.getX(x, y);
    EXPECT_EQ(keypoint.nameID(), QStringLiteral("B"));
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);
}
