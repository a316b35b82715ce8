/*
 * Pins down the numeric behaviour of the geometry helpers: two tolerance comparisons, point and
 * vector arithmetic, component rotation, box accessors and diagnostic text. The comparisons run
 * from tables, each row tried with its arguments in both orders. The other tests use inputs whose
 * results can be worked out by hand, and compare exactly where the arithmetic allows it. Edge
 * cases such as NaN, infinities, signed zeros and negative sizes are part of what is fixed here.
 */
#include "inputmodel/geometry/Point3.h"
#include "inputmodel/geometry/Rect3.h"
#include "inputmodel/geometry/Tolerance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// One row of a comparison table. The name is printed on failure, since the values alone would not
// tell which rule broke.
struct ToleranceCase
{
    const char *name;
    double a;
    double b;
    bool expected;
};

} // namespace

TEST(Geometry, NearlyEqualTable)
{
    // The inclusive relative bound, built so that the difference is exactly 1e-7 of the larger.
    const double big = 1e9;
    // The bound is 100 for 1e9, which puts this value at 999999900. The assertion below confirms
    // that rounding has not moved the difference off the bound, without which the inclusive row
    // would prove nothing.
    const double atBound = big - 1e-7 * big;
    ASSERT_EQ(big - atBound, 1e-7 * big);
    // The next double towards zero, about 1.2e-7 lower, which is enough to push the difference
    // over 100.
    const double pastBound = std::nextafter(atBound, 0.0);

    // Two values match when they differ by at most 1e-16, or by at most 1e-7 of the larger
    // magnitude. For 1000 that allows 1e-4, so 1000.00005 passes and 1000.001 fails. Infinities
    // need care: infinity minus itself is NaN, so equal ones must match before any subtraction,
    // and a finite value against infinity must not pass by comparing an infinite difference with
    // an infinite bound.
    const ToleranceCase cases[] = {
        {"identical", 3.5, 3.5, true},
        {"signed zeros", 0.0, -0.0, true},
        {"absolute floor", 0.0, 1e-17, true},
        {"absolute floor, inclusive", 0.0, 1e-16, true},
        {"just above the floor", 0.0, std::nextafter(1e-16, 1.0), false},
        {"tiny but far apart", 1e-10, 2e-10, false},
        {"relative: 1000 and 1000.00005", 1000.0, 1000.00005, true},
        {"relative: 1000 and 1000.001", 1000.0, 1000.001, false},
        {"relative bound, inclusive", big, atBound, true},
        {"just past the relative bound", big, pastBound, false},
        {"opposite signs", 1.0, -1.0, false},
        {"largest doubles", std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), true},
        {"largest of opposite signs", std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), false},
        {"NaN with itself", notANumber, notANumber, false},
        {"NaN with zero", notANumber, 0.0, false},
        {"zero with NaN", 0.0, notANumber, false},
        {"infinity with itself", inf, inf, true},
        {"negative infinity with itself", -inf, -inf, true},
        {"infinity with its opposite", inf, -inf, false},
        {"infinity with zero", inf, 0.0, false},
        {"largest double with infinity", std::numeric_limits<double>::max(), inf, false},
        {"infinity with NaN", inf, notANumber, false},
    };
    for (const ToleranceCase &c : cases) {
        EXPECT_EQ(NearlyEqual(c.a, c.b), c.expected) << c.name;
        // Guards symmetry, which would be lost if the bound were scaled by the first argument
        // instead of the larger.
        EXPECT_EQ(NearlyEqual(c.b, c.a), c.expected) << c.name << " (swapped)";
    }
}

TEST(Geometry, RelativelyEqualTable)
{
    // Looser than the table above. Two magnitudes below 1e-12 match whatever their signs, and
    // otherwise the relative difference must be strictly under 1e-4: 10000 against 9999 gives
    // exactly 1e-4 and fails. A NaN beside a tiny value must not slip through the small-magnitude
    // rule.
    const ToleranceCase cases[] = {
        {"identical", 2.25, 2.25, true},
        {"zeros", 0.0, -0.0, true},
        {"small magnitudes although relatively far", 0.0, 1e-13, true},
        {"both just below 1e-12", 9.99e-13, -9.99e-13, true},
        {"one at 1e-12 is not small", 1e-12, 0.0, false},
        {"1 and 1 + 5e-5", 1.0, 1.0 + 5e-5, true},
        {"1 and 1 + 2e-4", 1.0, 1.0 + 2e-4, false},
        {"relative difference exactly 1e-4 is not below it", 10000.0, 9999.0, false},
        {"just below 1e-4", 10000.0, 9999.0001, true},
        {"opposite signs", 1.0, -1.0, false},
        {"NaN with itself", notANumber, notANumber, false},
        {"NaN with one", notANumber, 1.0, false},
        {"NaN with a tiny value", notANumber, 1e-20, false},
        {"infinity with itself", inf, inf, true},
        {"infinity with its opposite", inf, -inf, false},
        {"infinity with zero", inf, 0.0, false},
        {"largest double with infinity", std::numeric_limits<double>::max(), inf, false},
    };
    for (const ToleranceCase &c : cases) {
        EXPECT_EQ(RelativelyEqual(c.a, c.b), c.expected) << c.name;
        EXPECT_EQ(RelativelyEqual(c.b, c.a), c.expected) << c.name << " (swapped)";
    }
}

TEST(Geometry, PointBuildersMeasuresAndInPlaceChanges)
{
    const Point3 p = Point3FromXY(1.5, -2.0);
    EXPECT_EQ(p.z, 0.0);
    EXPECT_EQ(Vector3FromXY(1.5, -2.0).y, -2.0);
    // Differs from p by 3, 4 and 12, so the plane distance is 5 and the full one is 13. These
    // values are exact in binary, which permits EXPECT_EQ.
    const Point3 q = Point3FromXYZ(4.5, 2.0, 12.0);
    EXPECT_EQ(DistanceSquared2D(p, q), 25.0);
    EXPECT_EQ(Distance2D(p, q), 5.0);
    EXPECT_EQ(Distance3D(p, q), 13.0);
    // Points that differ only in z are at distance 0 in the plane.
    EXPECT_EQ(Distance2D(Point3Zero(), Point3FromXYZ(0.0, 0.0, 7.0)), 0.0);

    Point3 s = Point3FromXYZ(1.0, 2.0, 3.0);
    SwapXY(s);
    EXPECT_EQ(s.x, 2.0);
    EXPECT_EQ(s.y, 1.0);
    EXPECT_EQ(s.z, 3.0);
    QPointF s2(1.0, 2.0);
    SwapXY(s2);
    EXPECT_EQ(s2, QPointF(2.0, 1.0));

    Point3 n2 = Point3FromXYZ(3.0, 4.0, 7.0);
    // Divides x and y by their length in the plane, 5, and leaves z at 7.
    Normalize2D(n2);
    EXPECT_DOUBLE_EQ(n2.x, 0.6);
    EXPECT_DOUBLE_EQ(n2.y, 0.8);
    EXPECT_EQ(n2.z, 7.0);
    Point3 n3 = Point3FromXYZ(2.0, 3.0, 6.0);
    // Here z counts towards the length: 4 + 9 + 36 = 49, so each coordinate is divided by 7.
    Normalize3D(n3);
    EXPECT_DOUBLE_EQ(n3.x, 2.0 / 7.0);
    EXPECT_DOUBLE_EQ(n3.y, 3.0 / 7.0);
    EXPECT_DOUBLE_EQ(n3.z, 6.0 / 7.0);
    // Not guarded: a zero vector turns into non-numbers, which is why callers never pass one.
    Point3 zero = Point3FromXYZ(0.0, 0.0, 5.0);
    Normalize2D(zero);
    EXPECT_TRUE(std::isnan(zero.x));
    EXPECT_EQ(zero.z, 5.0);

    // Coordinates pass through float and back, so 0.1 returns as the nearest float and no longer
    // equals the double 0.1. The z value is dropped.
    const QPointF rounded = FloatRoundedPoint(Point3FromXYZ(0.1, -1.0 / 3.0, 9.0));
    EXPECT_EQ(rounded.x(), double(0.1f));
    EXPECT_EQ(rounded.y(), double(-1.0f / 3.0f));
    EXPECT_NE(rounded.x(), 0.1);
}

TEST(Geometry, RotatedComponent)
{
    // The flag selects y instead of x, and positive angles turn counterclockwise: (1, 0) turned by
    // 90 degrees becomes (0, 1). A small tolerance is needed because the cosine of 90 degrees does
    // not come out as exactly zero.
    EXPECT_NEAR(RotatedComponent(QPointF(1.0, 0.0), false, 90.0), 0.0, 1e-15);
    EXPECT_NEAR(RotatedComponent(QPointF(1.0, 0.0), true, 90.0), 1.0, 1e-15);
    EXPECT_NEAR(RotatedComponent(QPointF(2.0, 0.0), false, 30.0), std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(RotatedComponent(QPointF(2.0, 0.0), true, 30.0), 1.0, 1e-15);
    EXPECT_NEAR(RotatedComponent(QPointF(0.0, 1.0), false, -90.0), 1.0, 1e-15);

    // Exactly 0 degrees returns the stored component bit for bit, negative zero included.
    const QPointF v(0.1 + 0.2, -0.0);
    // Bits are compared because == treats 0.0 and -0.0 as equal. Going through the rotation
    // formula would lose the sign: 0.3 * 0 + (-0.0) * 1 is positive zero.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(RotatedComponent(v, false, 0.0)), std::bit_cast<std::uint64_t>(v.x()));
    EXPECT_TRUE(std::signbit(RotatedComponent(v, true, 0.0)));
}

TEST(Geometry, BoxAccessorsTakeOriginAsMinEvenForNegativeSizes)
{
    // The height is negative, so maximum y is -1 + -4 = -5, below the minimum of -1, and the
    // middle is -3. Nothing reorders the edges, and code using these accessors cannot assume that
    // min is below max.
    const Rect3 r = Rect3Make(2.0, -1.0, 10.0, 4.0, -4.0, 0.5);
    EXPECT_EQ(Rect3MinX(r), 2.0);
    EXPECT_EQ(Rect3MidX(r), 4.0);
    EXPECT_EQ(Rect3MaxX(r), 6.0);
    EXPECT_EQ(Rect3Width(r), 4.0);
    EXPECT_EQ(Rect3MinY(r), -1.0);
    EXPECT_EQ(Rect3MidY(r), -3.0);
    EXPECT_EQ(Rect3MaxY(r), -5.0);
    EXPECT_EQ(Rect3Height(r), -4.0);
    EXPECT_EQ(Rect3MinZ(r), 10.0);
    EXPECT_EQ(Rect3MidZ(r), 10.25);
    EXPECT_EQ(Rect3MaxZ(r), 10.5);
    EXPECT_EQ(Rect3Depth(r), 0.5);

    // The flat rectangle drops z and depth but keeps the negative height.
    const QRectF flat = Rect3To2D(r);
    EXPECT_EQ(flat.x(), 2.0);
    EXPECT_EQ(flat.y(), -1.0);
    EXPECT_EQ(flat.width(), 4.0);
    EXPECT_EQ(flat.height(), -4.0);
}

TEST(Geometry, DiagnosticTexts)
{
    // Points print x and y only, so the 99 does not appear. Numbers carry at most eight
    // significant digits.
    EXPECT_EQ(StringFromPoint3(Point3FromXYZ(1.5, -2.0, 99.0)), QStringLiteral("( 1.5, -2)"));
    EXPECT_EQ(StringFromPoint3(Point3FromXYZ(1.0 / 3.0, 1e21, 0.0)), QStringLiteral("( 0.33333333, 1e+21)"));
    // Unlike the point text, a box shows all three origin values and all three sizes.
    EXPECT_EQ(StringFromRect3(Rect3Make(0.0, 1.0, 2.0, 1.0 / 3.0, 4.0, -5.0)),
        QStringLiteral("(origin: 0, 1, 2 size: 0.33333333, 4, -5)"));
}
