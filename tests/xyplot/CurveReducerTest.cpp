#include "xyplot/CurveReducer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<std::vector<QPointF>> reduce(const std::vector<QPointF> &points, const QRectF &clip, double column)
{
    std::vector<std::vector<QPointF>> runs;
    CurveReducer reducer(clip, column, 0.25, [&](const std::vector<QPointF> &run) { runs.push_back(run); });
    for (const QPointF &p : points)
        reducer.add(p);
    reducer.finish();
    return runs;
}

QRectF boundsOf(const std::vector<QPointF> &points)
{
    double x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
    for (const QPointF &p : points) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

} // namespace

TEST(CurveReducer, DenseColumnsKeepTheirEndsAndExtremes)
{
    // 100 points a column, swinging between about -5 and 5.
    std::vector<QPointF> points;
    for (int i = 0; i <= 1000; ++i)
        points.push_back(QPointF(i * 0.01, (i % 2 ? 5 : -5) * std::cos(i * 0.003)));
    const auto runs = reduce(points, QRectF(-100, -100, 200, 200), 1);
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<QPointF> &run = runs[0];
    EXPECT_LE(run.size(), 4u * 11);
    EXPECT_EQ(run.front(), points.front());
    EXPECT_EQ(run.back(), points.back());
    const QRectF in = boundsOf(points);
    const QRectF out = boundsOf(run);
    EXPECT_NEAR(out.top(), in.top(), 1e-12);
    EXPECT_NEAR(out.bottom(), in.bottom(), 1e-12);
    // Within each column the lowest and highest values are kept.
    for (int c = 0; c < 10; ++c) {
        double lo = 1e9, hi = -1e9, outLo = 1e9, outHi = -1e9;
        for (const QPointF &p : points) {
            if (std::floor(p.x()) == c) {
                lo = std::min(lo, p.y());
                hi = std::max(hi, p.y());
            }
        }
        for (const QPointF &p : run) {
            if (std::floor(p.x()) == c) {
                outLo = std::min(outLo, p.y());
                outHi = std::max(outHi, p.y());
            }
        }
        EXPECT_EQ(outLo, lo) << "column " << c;
        EXPECT_EQ(outHi, hi) << "column " << c;
    }
}

TEST(CurveReducer, StraightRunsMergeAndLeavingTheClipEndsARun)
{
    // Points within the tolerance of one straight piece become that piece; a bend is kept.
    std::vector<QPointF> points;
    for (int i = 0; i <= 100; ++i)
        points.push_back(QPointF(i, 0.001 * (i % 2)));
    points.push_back(QPointF(100, 50));
    auto runs = reduce(points, QRectF(-10, -10, 200, 200), 0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<QPointF>{{0, 0}, {100, 0}, {100, 50}}));

    // Out through the top edge and back in: two runs, cut at the edge.
    runs = reduce({{0, 0}, {10, 0}, {10, 20}, {20, 20}, {20, 0}, {30, 0}}, QRectF(-5, -5, 40, 15), 0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].back(), QPointF(10, 10));
    EXPECT_EQ(runs[1].front(), QPointF(20, 10));
    EXPECT_EQ(runs[1].back(), QPointF(30, 0));

    // A point that is not a number breaks the curve.
    runs = reduce({{0, 0}, {10, 0}, {qQNaN(), 0}, {20, 0}, {30, 5}}, QRectF(-5, -5, 40, 15), 0);
    EXPECT_EQ(runs.size(), 2u);
}
