#include "RecordingPainter.h"
#include "XyPlotFixture.h"

#include "xyplot/DataSetPainter.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotFrame.h"
#include "xyplot/PlotPainter.h"

#include <QPicture>

#include <cmath>

namespace {

constexpr int symbol(char letter)
{
    return DataSetPainter::symbol(letter);
}

/// A plot whose rectangle is (100, 100, 400 x 300) showing x and y from 0 to 10: one data unit
/// is 40 view units across and 30 up. The view diagonal is 750, so 2 percent is 15 units.
class DataSetDrawingTest : public XyPlotTest
{
protected:
    void SetUp() override
    {
        XyPlotTest::SetUp();
        plot->setPlotRect(QRectF(100, 100, 400, 300));
        setAxis(PlotObject::XAxisScaleKind, 0, 10);
        setAxis(PlotObject::YAxisScaleKind, 0, 10);
    }
    void setAxis(int kind, double lo, double hi)
    {
        auto &s = *static_cast<PlotAxisLabels *>(plot->findPlotElement(kind));
        s.setCommand(QStringLiteral("#setRange"), QStringLiteral("%1,%2,1,0").arg(lo).arg(hi));
        s.setFormat();
    }
    std::shared_ptr<PlotArray> add(const std::vector<std::pair<double, double>> &points)
    {
        auto set = std::make_shared<PlotArray>();
        for (auto [x, y] : points)
            set->addPtX(x, y);
        plot->addPlotElement(set);
        return set;
    }
    enum Pass { First, Second, Selection };
    static std::vector<RecordedOp> draw(PlotObject &object, Pass pass)
    {
        RecordingDevice device;
        QPainter painter(&device);
        if (pass == First)
            object.stroke(painter);
        else if (pass == Second)
            object.strokeMore(painter);
        else
            object.showSelected(painter, true);
        painter.end();
        return std::move(device.ops());
    }
    static QPointF centre(const RecordedOp &op) { return op.path.boundingRect().center(); }
};

} // namespace

TEST_F(DataSetDrawingTest, EmptySetDrawsNothingAndIsNeverHit)
{
    auto set = add({});
    set->setSymbolType(symbol('B'));
    set->setErrorBarType(4);
    EXPECT_TRUE(draw(*set, First).empty());
    EXPECT_TRUE(draw(*set, Second).empty());
    EXPECT_TRUE(draw(*set, Selection).empty());
    EXPECT_EQ(set->objectContainsPoint(QPointF(300, 250)), 0);
}

TEST_F(DataSetDrawingTest, HitAreas)
{
    // One point at view (300, 250): a 12 by 12 square.
    auto lone = add({{5, 5}});
    struct Probe
    {
        QPointF at;
        int hit;
    };
    for (const Probe &p : {Probe{{305.9, 244.1}, 1}, Probe{{306.1, 250}, 0}, Probe{{300, 256.1}, 0}})
        EXPECT_EQ(lone->objectContainsPoint(p.at), p.hit) << p.at.x() << "," << p.at.y();

    // A curve from view (140, 250) to (460, 250) and up to (460, 370): a band of 5 units on each
    // side, reaching 5 units beyond both ends.
    auto curve = add({{1, 5}, {9, 5}, {9, 9}});
    for (const Probe &p : {Probe{{300, 254}, 1}, Probe{{300, 246}, 1}, Probe{{300, 256}, 0}, Probe{{136, 250}, 1},
                           Probe{{134, 250}, 0}, Probe{{464, 300}, 1}, Probe{{466, 300}, 0}, Probe{{460, 374}, 1},
                           Probe{{460, 376}, 0}})
        EXPECT_EQ(curve->objectContainsPoint(p.at), p.hit) << p.at.x() << "," << p.at.y();

    // Nothing outside the plot rectangle hits, even on the curve's band.
    auto edge = add({{0, 5}, {5, 5}});
    EXPECT_EQ(edge->objectContainsPoint(QPointF(101, 250)), 1);
    EXPECT_EQ(edge->objectContainsPoint(QPointF(99, 250)), 0);
}

TEST_F(DataSetDrawingTest, SelectionMarksTwentyOfManyPoints)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 100; ++i)
        points.push_back({i * 0.1, 5});
    auto set = add(points);
    std::vector<int> marked;
    for (const RecordedOp &op : draw(*set, Selection)) {
        EXPECT_NEAR(op.path.boundingRect().width(), 8, 1e-9);
        EXPECT_EQ(op.pen.widthF(), 2);
        marked.push_back(int(std::lround((centre(op).x() - 100) / 4)));
    }
    EXPECT_EQ(marked, (std::vector<int>{0, 5, 10, 16, 21, 26, 31, 36, 42, 47, 52, 57, 63, 68, 73, 78, 83, 89, 94, 99}));

    auto few = add({{1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(draw(*few, Selection).size(), 3u);
}

TEST_F(DataSetDrawingTest, BarsShareTheirSlotAndHangFromTheZeroLine)
{
    std::vector<std::shared_ptr<PlotArray>> sets;
    for (int k = 0; k < 3; ++k) {
        auto set = plot->beginArray(2);
        set->addLabelX(QStringLiteral("a"), 4);
        set->addLabelX(QStringLiteral("b"), -2);
        set->setSymbolType(symbol('I'));
        set->setLineType(PlotArray::NoLine);
        set->setSymbolSize(20);
        sets.push_back(set);
    }
    plot->getRange();
    ASSERT_EQ(plot->barCharts(), 3);
    setAxis(PlotObject::XAxisScaleKind, 0, 3);
    setAxis(PlotObject::YAxisScaleKind, -5, 5);
    const double unit = 400.0 / 3;
    const std::vector<RecordedOp> ops = draw(*sets[0], First);
    std::vector<QRectF> outlines;
    for (const RecordedOp &op : ops) {
        if (op.brush.style() == Qt::NoBrush)
            outlines.push_back(op.path.boundingRect());
        EXPECT_EQ(op.clip, plot->plotRect());
    }
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_NEAR(outlines[0].width(), unit / 3, 1e-9);
    // y = 0 lies at view 250: the positive bar stands on it, the negative hangs below it.
    EXPECT_NEAR(outlines[0].top(), 250, 1e-9);
    EXPECT_NEAR(outlines[0].bottom(), 250 + 4 * 30, 1e-9);
    EXPECT_NEAR(outlines[1].bottom(), 250, 1e-9);
    EXPECT_NEAR(outlines[1].top(), 250 - 2 * 30, 1e-9);

    // A zero line below the axis is clamped to the plot rectangle's edge.
    setAxis(PlotObject::YAxisScaleKind, 1, 5);
    EXPECT_NEAR(draw(*sets[0], First)[1].path.boundingRect().top(), 100, 1e-9);
}

TEST_F(DataSetDrawingTest, HistogramBarsStandOnZeroAndStayInsideTheFrame)
{
    // Densities far above zero, bins of quantities in very different units, laid out as a new
    // plot window lays them out.
    struct Case
    {
        double first, width;
        int bins;
    };
    const Case cases[] = {{1.5, 1, 5}, {2.0825e-06, 1e-10, 20}, {1.2e5, 350, 100}, {-40, 8, 10}};
    std::shared_ptr<PlotArray> previous;
    for (const Case &c : cases) {
        if (previous)
            plot->removeRestorePlotElement(previous);
        plot->setPlotRect(QRectF());
        auto set = std::make_shared<PlotArray>();
        previous = set;
        for (int j = 0; j < c.bins; ++j)
            set->addPtX(c.first + j * c.width, 1e5 + 2e5 * std::sin(j + 1.0) * std::sin(j + 1.0));
        set->setSymbolType(symbol('I'));
        set->setLineType(PlotArray::NoLine);
        set->setSymbolSize(100 / (2 * std::sqrt(2.0) * c.bins));
        plot->addPlotElement(set);
        plot->setUpPlot();
        EXPECT_EQ(plot->yAxisProps().dmin, 0) << c.first;
        const QRectF frame = plot->plotRect();
        const double thickness = set->drawSymbolSize();
        int bars = 0;
        for (const RecordedOp &op : draw(*set, First)) {
            if (op.brush.style() != Qt::NoBrush)
                continue;
            const QRectF bar = op.path.boundingRect();
            ++bars;
            EXPECT_NEAR(bar.width(), thickness, 1e-6) << c.first;
            EXPECT_GE(bar.left(), frame.left() - 1e-6) << c.first << " bar " << bars;
            EXPECT_LE(bar.right(), frame.right() + 1e-6) << c.first << " bar " << bars;
            // The view's y points up: the zero line is the frame's lower edge.
            EXPECT_NEAR(bar.top(), frame.top(), 1e-6) << c.first << " bar " << bars;
        }
        EXPECT_EQ(bars, c.bins);
    }
}

TEST_F(DataSetDrawingTest, CurveStyles)
{
    auto set = add({{1, 1}, {5, 9}, {9, 1}});
    set->setLineType(PlotArray::FilledLine);
    std::vector<RecordedOp> ops = draw(*set, First);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].brush.color(), set->color());
    EXPECT_EQ(ops[0].pen.style(), Qt::NoPen);
    EXPECT_TRUE(ops[0].path.contains(QPointF(300, 200)));
    EXPECT_EQ(ops[0].path.fillRule(), Qt::WindingFill);

    // A dashed curve keeps its whole path, points outside the plot included, and is clipped.
    auto dashed = add({{-5, 5}, {5, 5}, {15, 5}});
    dashed->setLineType(PlotArray::DashedLine);
    ops = draw(*dashed, First);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].pen.dashPattern(), (QList<qreal>{5.0, 2.5}));
    EXPECT_EQ(ops[0].path.elementCount(), 3);
    EXPECT_EQ(ops[0].clip, plot->plotRect());

    // A solid one is cut to the plot rectangle (grown by its width) before stroking.
    auto solid = add({{-5, 5}, {5, 5}, {15, 5}, {15, 20}, {5, 20}});
    ops = draw(*solid, First);
    ASSERT_EQ(ops.size(), 1u);
    const QRectF bounds = ops[0].path.boundingRect();
    const double lw = solid->drawLineWidth();
    EXPECT_NEAR(bounds.left(), 100 - lw, 1e-9);
    EXPECT_NEAR(bounds.right(), 500 + lw, 1e-9);
}

TEST_F(DataSetDrawingTest, ErrorBarsAndDeviations)
{
    auto set = add({{5, 5}});
    set->setYErrors({PlotValueList{1}, PlotValueList{-2}});
    set->setErrorBarSize(2);
    std::vector<RecordedOp> ops = draw(*set, Second);
    // A negative lower bar counts as none: one bar of 30 units up with a 15-unit cap.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].path.boundingRect(), QRectF(292.5, 250, 15, 30));
    EXPECT_EQ(ops[0].pen.color(), set->errorBarLineColor());

    auto groups = add({{2, 4}, {2, 6}, {4, 5}});
    groups->setErrorBarType(2);
    groups->setErrorBarSize(2);
    ops = draw(*groups, Second);
    // The group at x = 4 has no deviation and no bar.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].path.boundingRect(), QRectF(180 - 7.5, 220, 15, 60));
}

TEST_F(DataSetDrawingTest, BoxesViolinsAndWhatHidesThem)
{
    std::vector<std::pair<double, double>> points;
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.9})
        points.push_back({3, v});
    for (int i = 0; i < 5; ++i)
        points.push_back({6, 4});
    auto set = add(points);
    set->setErrorBarType(4);
    set->setErrorBarSize(1);
    set->setSymbolType(symbol('B'));
    set->setLineType(PlotArray::NoLine);
    std::vector<RecordedOp> ops = draw(*set, Second);
    // The group at x = 6 has equal values: only its symbol. The box at x = 3: fill, outline, lines.
    int boxOps = 0;
    for (const RecordedOp &op : ops) {
        if (op.pen.color() == set->errorBarLineColor() && op.path.boundingRect().center().x() == 220)
            ++boxOps;
    }
    EXPECT_GE(boxOps, 2);
    const double e = set->drawErrorBarSize();
    bool boxFound = false;
    for (const RecordedOp &op : ops) {
        const QRectF b = op.path.boundingRect();
        if (std::abs(b.width() - 2 * e) < 1e-9 && std::abs(b.top() - (100 + 2.5 * 30)) < 1e-9)
            boxFound = true;
    }
    EXPECT_TRUE(boxFound);

    set->setHideErrorBars(true);
    ops = draw(*set, Second);
    EXPECT_EQ(ops.size(), 2u) << "two symbols";

    // A violin whose group has no spread to estimate a density from draws nothing of itself.
    std::vector<std::pair<double, double>> flat;
    for (double v : {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 5.0})
        flat.push_back({5, v});
    auto violin = add(flat);
    violin->setErrorBarType(5);
    EXPECT_TRUE(draw(*violin, Second).empty());

    // A violin with a density: its outline is 2e wide at most and runs from lo to hi.
    auto spread = add({{5, 2}, {5, 4}, {5, 5}, {5, 8}});
    spread->setErrorBarType(5);
    spread->setBoxTransparency(1);
    ops = draw(*spread, Second);
    ASSERT_FALSE(ops.empty());
    const QRectF outline = ops[0].path.boundingRect();
    EXPECT_LE(outline.width(), 2 * spread->drawErrorBarSize() + 1e-9);
    EXPECT_NEAR(outline.center().x(), 300, 1e-6);
    const std::vector<double> &d = spread->statistics()->vstats[0];
    EXPECT_NEAR(outline.top(), plot->xfToPix(5, d[0]).y(), 1e-6);
    EXPECT_NEAR(outline.bottom(), plot->xfToPix(5, d[1]).y(), 1e-6);
}

TEST_F(DataSetDrawingTest, SymbolsNearTheEdgeAndTheirShapes)
{
    // View x 99.5 is just outside by less than one unit; 98 by more.
    auto set = add({{-0.0125, 5}, {-0.05, 5}, {5, 5}});
    set->setSymbolType(symbol('C'));
    set->setLineType(PlotArray::NoLine);
    set->setSymbolSize(2);
    const std::vector<RecordedOp> ops = draw(*set, Second);
    // One call fills and outlines each symbol drawn.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].brush.color(), set->symbolFillColorWithTrans());
    EXPECT_EQ(ops[0].pen.color(), set->symbolLineColor());
    const double r = 15 / 1.772453851021233;
    EXPECT_NEAR(ops[0].path.boundingRect().width(), 2 * r, 1e-9);
    EXPECT_NEAR(centre(ops[0]).x(), 99.5, 1e-9);
    EXPECT_NEAR(ops[0].clip.left(), 100 - 1 - r, 1e-9);

    struct Shape
    {
        char code;
        bool closed;
        double reach;
    };
    const double m = 15;
    for (const Shape &s : {Shape{'B', true, m / 2}, Shape{'D', true, m * 0.7071067811865476},
                           Shape{'E', true, 0.6838521 * m}, Shape{'K', false, m * 0.7071067811865476},
                           Shape{'L', false, r}}) {
        double grow = 0;
        const QPainterPath path = DataSetPainter::symbolPath(symbol(s.code), m, &grow);
        EXPECT_NEAR(path.boundingRect().right(), s.reach, 1e-6) << s.code;
        EXPECT_EQ(DataSetPainter::isOpenSymbol(symbol(s.code)), !s.closed) << s.code;
    }
    EXPECT_TRUE(DataSetPainter::symbolPath(symbol('A'), m, nullptr).isEmpty());
    // The triangle points up (y up), the inverted one down.
    EXPECT_GT(DataSetPainter::symbolPath(symbol('E'), m, nullptr).boundingRect().bottom(), 5);
    EXPECT_LT(DataSetPainter::symbolPath(symbol('F'), m, nullptr).boundingRect().top(), -5);
}

TEST_F(DataSetDrawingTest, HatchLines)
{
    // Symbol size 1.25 with spacing 0.7: two lines each way, s = (m - sw) / 3.
    const QRectF box(-7.5, -7.5, 15, 15);
    std::vector<QLineF> lines = DataSetPainter::hatchLines(3, box, 1.25, 0.7, 15, 1.5);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FLOAT_EQ(float(lines[0].y1()), 7.5f - 0.75f - 4.5f);
    EXPECT_EQ(lines[0].y1(), lines[0].y2());
    EXPECT_EQ(lines[2].x1(), lines[2].x2());

    const std::vector<QLineF> slants = DataSetPainter::hatchLines(6, box, 1.25, 0.7, 15, 1.5);
    EXPECT_FALSE(slants.empty());
    EXPECT_EQ(slants.size() % 2, 0u);

    // A spacing of 0, a symbol no wider than its outline and an empty box end at once.
    EXPECT_EQ(DataSetPainter::hatchLines(1, box, 1.25, 0, 15, 1.5).size(), 1u);
    for (int pattern = 1; pattern <= 6; ++pattern) {
        EXPECT_TRUE(DataSetPainter::hatchLines(pattern, box, 1.25, 0.7, 1.5, 1.5).empty());
        EXPECT_TRUE(DataSetPainter::hatchLines(pattern, box, 1.25, 0.7, 1.0, 1.5).empty());
        EXPECT_TRUE(DataSetPainter::hatchLines(pattern, QRectF(3, 3, 0, 0), 1.25, 0.7, 15, 1.5).empty());
    }
    EXPECT_LE(DataSetPainter::hatchLines(3, box, 1.25, 1e-30, 15, 1.5).size(), 2 * 4096u);
    EXPECT_TRUE(DataSetPainter::hatchLines(7, box, 1.25, 0.7, 15, 1.5).empty());

    // Through the drawing: a zero spacing on the frame still draws a finite set of clipped lines.
    static_cast<PlotFrame *>(plot->findPlotElement(PlotObject::FrameKind))->setPatternSpacing(0);
    auto bars = add({{5, 5}});
    bars->setSymbolType(symbol('I'));
    bars->setPatternType(1);
    bars->setLineType(PlotArray::NoLine);
    const std::vector<RecordedOp> ops = draw(*bars, First);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, RecordedOp::Lines);
    EXPECT_GT(ops[0].lineCount, 0);
    EXPECT_EQ(ops[0].clip, ops[1].path.boundingRect());
}

TEST_F(DataSetDrawingTest, CachedSymbolImagesMatchTheSymbolPaths)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 200; ++i)
        points.push_back({0.3 + i * 0.047, 5 + 4 * std::sin(i * 0.1)});
    auto set = add(points);
    set->setSymbolType(symbol('E'));
    set->setSymbolSize(1.5);
    set->setLineType(PlotArray::NoLine);
    set->setSymbolFillColor(QColor(Qt::yellow));
    plot->setViewBounds(QRectF(0, 0, 600, 450));

    auto render = [&](bool throughPicture) {
        QImage image(600, 450, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PlotPainter::setViewTransform(painter, plot->viewBounds(), QRectF(0, 0, 600, 450));
        if (throughPicture) {
            // A picture records paths: the symbols are drawn one path at a time.
            QPicture picture;
            QPainter recorder(&picture);
            recorder.setRenderHint(QPainter::Antialiasing);
            set->strokeMore(recorder);
            recorder.end();
            painter.drawPicture(0, 0, picture);
        } else {
            set->strokeMore(painter);
        }
        painter.end();
        return image;
    };
    const QImage sprites = render(false);
    const QImage paths = render(true);
    // Quarter-pixel placement: small differences on the edges, and no shift on average.
    qint64 difference = 0;
    double weight[2] = {0, 0}, sumX[2] = {0, 0}, sumY[2] = {0, 0};
    for (int y = 0; y < 450; ++y) {
        for (int x = 0; x < 600; ++x) {
            const QRgb pixels[2] = {sprites.pixel(x, y), paths.pixel(x, y)};
            for (int k = 0; k < 2; ++k) {
                const double ink = 3 * 255 - qRed(pixels[k]) - qGreen(pixels[k]) - qBlue(pixels[k]);
                weight[k] += ink;
                sumX[k] += ink * x;
                sumY[k] += ink * y;
            }
            difference += std::abs(qRed(pixels[0]) - qRed(pixels[1])) + std::abs(qGreen(pixels[0]) - qGreen(pixels[1]))
                + std::abs(qBlue(pixels[0]) - qBlue(pixels[1]));
        }
    }
    EXPECT_LT(double(difference) / (600 * 450), 2.5);
    ASSERT_GT(weight[0], 0);
    EXPECT_NEAR(weight[0], weight[1], 0.01 * weight[1]);
    EXPECT_NEAR(sumX[0] / weight[0], sumX[1] / weight[1], 0.03);
    EXPECT_NEAR(sumY[0] / weight[0], sumY[1] / weight[1], 0.03);
}
