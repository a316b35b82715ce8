// The parsing of a mesh x-y plot request: the particle lines, the histogram entry and the
// contour expressions, each with the messages that end a bad request.
#include "xyplot/resultsplots/MeshPlotRequest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The origin comes first and the size second. The three minima -1, -2 and -3 differ, so a start
// point taken from the wrong axis shows up.
const Rect3 kBounds = Rect3Make(-1, -2, -3, 10, 20, 30);

struct LineCase
{
    const char *text;
    bool threeD;
    Point3 p0;
    Point3 e;
};

TEST(MeshPlotRequestTest, ParticleLinesTakeTheMeshMinimumAlongTheirAxis)
{
    const double r = std::sqrt(0.5);
    // In 2D one number is the x of a line along y, two numbers give a line along x at the second
    // one, and four are a point and a direction. In 3D the fourth of four numbers is the axis,
    // whose coordinate is replaced by the mesh minimum: "5,6,7,2" starts at y = -2. An axis of
    // 2.95 counts as 3 and is not cut to 2. Blanks separate numbers as well as commas.
    const LineCase cases[] = {
        {"3", false, {3, -2, 0}, {0, 1, 0}},
        {"0,4", false, {-1, 4, 0}, {1, 0, 0}},
        {"0 0 1 1", false, {0, 0, 0}, {r, r, 0}},
        {"5,6,7,2", true, {5, -2, 7}, {0, 1, 0}},
        {"5,6,7,2.95", true, {5, 6, -3}, {0, 0, 1}},
        {"1,2,3,0,0,-4", true, {1, 2, 3}, {0, 0, -1}},
    };
    for (const LineCase &c : cases) {
        MeshPlotRequest request;
        const auto error = MeshPlotRequest::parse(request, MeshPlotRequest::CurrentParticles, 0.0, c.text, 1, c.threeD,
                                                  kBounds);
        ASSERT_FALSE(error) << c.text << ": " << qPrintable(error->message);
        EXPECT_DOUBLE_EQ(request.p0.x, c.p0.x) << c.text;
        EXPECT_DOUBLE_EQ(request.p0.y, c.p0.y) << c.text;
        EXPECT_DOUBLE_EQ(request.p0.z, c.p0.z) << c.text;
        // The direction comes back with length 1, so distances along the line are in mesh units:
        // (1, 1) becomes (0.707, 0.707) and -4 becomes -1.
        EXPECT_NEAR(request.direction.x, c.e.x, 1e-15) << c.text;
        EXPECT_NEAR(request.direction.y, c.e.y, 1e-15) << c.text;
        EXPECT_NEAR(request.direction.z, c.e.z, 1e-15) << c.text;
    }
}

struct ErrorCase
{
    int kind;
    const char *text;
    bool threeD;
    const char *message;
    // A null pointer accepts any details that are not empty; an empty string demands that there
    // are none.
    const char *details;
};

TEST(MeshPlotRequestTest, BadRequestsAreRefusedWithTheirMessages)
{
    const char *numbers = "Point and direction numbers must all be valid numbers.";
    // Kinds 0 and 1 are contours, 4 and 5 particle lines and 6 the histogram. A line takes at most
    // four numbers in 2D and six in 3D, so five numbers are too many in the first case only.
    const ErrorCase cases[] = {
        {6, "1 2", false, "Histograms must specify only a number.", "The number is the width of the bars in the histogram."},
        {6, "wide", false, "Histograms must specify only a number.", "The number is the width of the bars in the histogram."},
        {4, "1,2,3,4,5", false, "Point and direction has two many numbers.", ""},
        {4, "1,2,3,4,5,6,7", true, "Point and direction has two many numbers.", ""},
        {5, "1,x", false, numbers, ""},
        // Three numbers or none leave the line undefined, and a zero direction has no line.
        {4, "1,2,3", false, numbers, nullptr},
        {4, "", false, numbers, nullptr},
        {4, "1,2,0,0", false, numbers, "The direction must not be zero."},
        {4, "1,2,3,0,0,0", true, numbers, "The direction must not be zero."},
        {4, "0,0,0,4", true, "3D contour axis is not valid.", "Axis argument #4 must be 1, 2, or 3."},
        {4, "1,2,3", true, "Point and direction plots in 3D needs 4 or 6 comma-separated values.",
         "First three define a point; rest define an axis or a 3D direction."},
        {0, "  ", false, "Invalid plot contour expression.", "The plot contour expression is empty"},
        {1, "2*(#x", false, "Invalid plot contour expression.", nullptr},
    };
    for (const ErrorCase &c : cases) {
        MeshPlotRequest request;
        const auto error = MeshPlotRequest::parse(request, c.kind, 0.0, c.text, 1, c.threeD, kBounds);
        ASSERT_TRUE(error) << c.text;
        EXPECT_EQ(error->message, c.message) << c.text;
        if (c.details)
            EXPECT_EQ(error->details, c.details) << c.text;
        else
            EXPECT_FALSE(error->details.isEmpty()) << c.text;
    }
}

TEST(MeshPlotRequestTest, HistogramContourAndCrackRequests)
{
    MeshPlotRequest request;
    // Blanks around the number are ignored, and the sign is kept because it marks a number of
    // bars.
    ASSERT_FALSE(MeshPlotRequest::parse(request, 6, 0.0, " -20 ", 38, false, kBounds));
    EXPECT_EQ(request.barWidth, -20.0);
    ASSERT_FALSE(MeshPlotRequest::parse(request, 6, 0.0, "0", 38, false, kBounds));
    // Zero can be neither a width nor a count, so it is stored as -1, which the histogram later
    // turns into its default of five bars.
    EXPECT_EQ(request.barWidth, -1.0);

    ASSERT_FALSE(MeshPlotRequest::parse(request, 0, 0.0, "5", 1, false, kBounds));
    // A plain number is kept as a constant and needs no expression to be evaluated along the
    // contour.
    EXPECT_FALSE(request.expression);
    EXPECT_EQ(request.constant, 5.0);
    EXPECT_EQ(request.lines, 1);

    ASSERT_FALSE(MeshPlotRequest::parse(request, 1, 0.5, "2 * #x", 1, false, kBounds));
    ASSERT_TRUE(request.expression);
    // A contour without a band is sampled along one line; any half width here, such as 0.5,
    // spreads the sampling over ten lines across the band.
    EXPECT_EQ(request.lines, 10);

    // A crack quantity plots the crack whatever the line kind and its text.
    for (int code : {59, 60, 63, 64, 65, 131, 140, 141, 142}) {
        // The text would be refused as a histogram entry, so success shows that it is not read for
        // these codes.
        ASSERT_FALSE(MeshPlotRequest::parse(request, 6, 0.0, "not a number", code, false, kBounds));
        EXPECT_EQ(request.kind, MeshPlotRequest::Crack) << code;
    }
    // Code 61 lies between crack codes but is not one of them, so the histogram and its entry are
    // used as usual.
    ASSERT_FALSE(MeshPlotRequest::parse(request, 6, 0.0, "2", 61, false, kBounds));
    EXPECT_EQ(request.kind, MeshPlotRequest::Histogram);
}

} // namespace
