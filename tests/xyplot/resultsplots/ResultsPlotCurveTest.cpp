// Computed curves as data sets: colours by their place, axis titles from the first curve.
#include "xyplot/DefaultPlotColors.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/resultsplots/ResultsPlotCurve.h"

#include <gtest/gtest.h>

// Adds the same two points to one plot over and over through addCurve and checks what each call
// leaves behind. The first curve is black and writes both axis titles; later ones take list
// colours and keep those titles. The order counts, since being first is what sets a curve apart.
TEST(ResultsPlotCurve, coloursAndTitlesByPlace)
{
    PlotHeader plot;
    plot.addBasicObjects();
    const std::vector<QPointF> points = {{0.5, 1.0}, {1.0, 2.0}};
    const auto first = ResultsPlotCurve::addCurve(plot, points, QStringLiteral("Velocity x (pt 1)"),
                                                  QStringLiteral("Time (ms)"), QStringLiteral("Velocity x (mm/s)"));
    EXPECT_EQ(first->color(), QColor(Qt::black));
    EXPECT_EQ(first->plotName(), QStringLiteral("Velocity x (pt 1)"));
    ASSERT_EQ(first->count(), 2u);
    EXPECT_DOUBLE_EQ(first->yData()[1], 2.0);
    const auto title = [&plot](int kind) { return static_cast<PlotLabels *>(plot.findPlotElement(kind))->label(); };
    EXPECT_EQ(title(PlotObject::XAxisTitleKind), QStringLiteral("Time (ms)"));
    EXPECT_EQ(title(PlotObject::YAxisTitleKind), QStringLiteral("Velocity x (mm/s)"));

    // Later curves take the list's colours in turn, wrapping, and leave the titles.
    for (size_t k = 0; k < DefaultPlotColors.size() + 1; ++k) {
        // With n colours in the list, k runs from 0 to n, so the last pass expects entry 0 again.
        // The black first curve uses up no entry.
        const auto later = ResultsPlotCurve::addCurve(plot, points, QStringLiteral("more"), QStringLiteral("x"),
                                                      QStringLiteral("y"));
        EXPECT_EQ(later->color(), DefaultPlotColors[k % DefaultPlotColors.size()]) << k;
    }
    EXPECT_EQ(title(PlotObject::XAxisTitleKind), QStringLiteral("Time (ms)"));
}
