// A stress plot along a line through the FEA example's mesh, computed from the stand-in's
// results as a mesh x-y plot computes it: its ends carry the nodal values where the line
// enters and leaves the plate.
#include "MeshPlotFixtures.h"

#include "xyplot/resultsplots/MeshContourSampler.h"

#include "mesh/FixedPlotValueSource.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The plot value of the element's node at `point`; NaN when the element has none there.
double nodalValueAt(const ResultsDocument &doc, const Point3 &point)
{
    for (const std::unique_ptr<Element> &element : doc.elements()) {
        for (int i = 0; i < element->numnds(); ++i) {
            if (Distance2D(element->node_nodes(i, doc.nodes()).pt(), point) < 1e-9)
                return element->plotValues()[i];
        }
    }
    return NAN;
}

TEST(MeshContourExampleTest, AVerticalLineThroughTheFEAExampleEndsOnTheNodalValues)
{
    registerApplicationDefaults();
    const QString input = exampleInput("FEAExample.kvcmd");
    ASSERT_FALSE(input.isEmpty());
    auto doc = parseResults(standinResults("TarvekFEA", input));
    ASSERT_TRUE(doc);
    FixedPlotValueSource source(1002, PlotFEAMesh2D);
    Element::load2DPlotData(*doc, 1002, source);

    // x = 1.25 runs through the midside nodes of the first column of elements only.
    const Rect3 &bounds = doc->meshBounds();
    MeshPlotRequest request;
    ASSERT_FALSE(MeshPlotRequest::parse(request, MeshPlotRequest::XOfY, 0.0, "1.25", 1002, false, bounds));
    const std::vector<QPointF> points =
        MeshContourSampler::sample(request, bounds, doc->elements(), MeshContourSampler::copyValues(doc->elements()),
                                   doc->nodes(), false);
    ASSERT_EQ(points.size(), size_t(MeshContourSampler::Samples));
    EXPECT_NEAR(points.back().x(), Rect3Height(bounds), 1e-9);

    const double bottom = nodalValueAt(*doc, Point3FromXY(1.25, Rect3MinY(bounds)));
    const double top = nodalValueAt(*doc, Point3FromXY(1.25, Rect3MaxY(bounds)));
    ASSERT_FALSE(std::isnan(bottom));
    ASSERT_FALSE(std::isnan(top));
    EXPECT_NEAR(points.front().y(), bottom, 1e-6 * std::max(1.0, std::fabs(bottom)));
    EXPECT_NEAR(points.back().y(), top, 1e-6 * std::max(1.0, std::fabs(top)));
    // The stress of a plate in tension is not the same everywhere along the line.
    EXPECT_NE(points.front().y(), points[100].y());
}

} // namespace
