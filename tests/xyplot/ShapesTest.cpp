/*
 * Builds two-point shapes on a plot with a known scale and checks how they are hit, moved,
 * dragged, coloured, copied, drawn and added by scripts. The fixture pins the plot rectangle and
 * both axis ranges, so expected positions can be worked out by hand. A helper converts two view
 * points to data values and puts the shape in the plot, because a shape is built from data while
 * the probes and drags are in view units. Edits that must be undone together run as one explicit
 * undo group on the fake canvas.
 */
#include "RecordingPainter.h"
#include "XyPlotFixture.h"

#include "xyplot/OrientArrow.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"

#include <QMimeData>

#include <cmath>

namespace {

/// Data and view units as in the drawing tests: x and y from 0 to 10 on (100, 100, 400 x 300).
class ShapesTest : public XyPlotTest
{
protected:
    // The base set-up has to come first because it makes the plot changed here. Afterwards view x
    // is 100 + 40 * x and view y is 100 + 30 * y, so data point (1, 2) lies at (140, 160) and view
    // y grows with data y.
    void SetUp() override
    {
        XyPlotTest::SetUp();
        plot->setPlotRect(QRectF(100, 100, 400, 300));
        for (int kind : {PlotObject::XAxisScaleKind, PlotObject::YAxisScaleKind}) {
            auto &s = *static_cast<PlotAxisLabels *>(plot->findPlotElement(kind));
            s.setCommand(QStringLiteral("#setRange"), QStringLiteral("0,10,1,0"));
            s.setFormat();
        }
    }
    /// A shape from view point a to view point b, in the plot.
    std::shared_ptr<PlotArrow> shape(int type, QPointF a, QPointF b)
    {
        // The constructor takes data values, x and y in separate arrays, so view points are
        // converted first: (200, 250) becomes (2.5, 5).
        const QPointF da = plot->pixToPt(a);
        const QPointF db = plot->pixToPt(b);
        const double x[2] = {da.x(), db.x()};
        const double y[2] = {da.y(), db.y()};
        auto arrow = std::make_shared<PlotArrow>(x, y, 2, type);
        plot->addPlotElement(arrow);
        // The caller's shared pointer keeps the shape alive after an undo has taken it out of the
        // plot.
        return arrow;
    }
    static void expectNear(const QPointF &a, const QPointF &b, double tolerance = 1e-3)
    {
        EXPECT_NEAR(a.x(), b.x(), tolerance);
        EXPECT_NEAR(a.y(), b.y(), tolerance);
    }
};

} // namespace

// Probes lie just inside and just outside the limits, so a small change of tolerance shows up. An
// arrow's head still answers 11.9 units off in both directions, while a line's plain end answers
// at 5.9 but not at 10. A shaft is hit 4 units to the side but not 7.
TEST_F(ShapesTest, HitRegions)
{
    auto arrow = shape(PlotArrow::Arrow, {200, 250}, {300, 250});
    auto twoHeads = shape(PlotArrow::DoubleArrow, {200, 150}, {300, 150});
    auto line = shape(PlotArrow::Line, {200, 350}, {300, 350});
    auto flat = shape(PlotArrow::Rectangle, {350, 200}, {450, 200});
    auto oval = shape(PlotArrow::Oval, {350, 300}, {450, 380});
    struct Probe
    {
        PlotArrow *shape;
        QPointF at;
        int region;
    };
    // The flat rectangle has no height, yet a point 0.9 away hits it. The oval's centre is (400,
    // 340) with half axes 50 and 40, so (360, 310) gives 0.64 + 0.56 = 1.2 and is outside. (355,
    // 305) is outside the curve too, but counts as body because it is within reach of the end at
    // (350, 300).
    const Probe probes[] = {
        {arrow.get(), {310, 250}, PlotArrow::HeadRegion},
        {arrow.get(), {311.9, 261.9}, PlotArrow::HeadRegion},
        {arrow.get(), {250, 254}, PlotArrow::BodyRegion},
        {arrow.get(), {196, 250}, PlotArrow::BodyRegion},
        {arrow.get(), {190, 250}, PlotArrow::NoHit},
        {arrow.get(), {250, 257}, PlotArrow::NoHit},
        {twoHeads.get(), {190, 150}, PlotArrow::HeadRegion},
        {line.get(), {310, 350}, PlotArrow::NoHit},
        {line.get(), {305.9, 355.9}, PlotArrow::BodyRegion},
        {line.get(), {250, 353}, PlotArrow::BodyRegion},
        {flat.get(), {400, 200.9}, PlotArrow::BodyRegion},
        {flat.get(), {400, 201.5}, PlotArrow::NoHit},
        {oval.get(), {400, 340}, PlotArrow::BodyRegion},
        {oval.get(), {360, 310}, PlotArrow::NoHit},
        {oval.get(), {355, 305}, PlotArrow::BodyRegion},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(p.shape->objectContainsPoint(p.at), p.region)
            << "shape " << p.shape->shapeType() << " at " << p.at.x() << "," << p.at.y();
}

// Points go in as x, y pairs but come back as both x values followed by both y values, so {1, 2,
// 3, 4} reads back as {1, 3, 2, 4}.
TEST_F(ShapesTest, PointsInDataAndViewUnits)
{
    auto arrow = shape(PlotArrow::Arrow, {200, 250}, {300, 250});
    arrow->setArrowPoints({1, 2, 3, 4});
    EXPECT_EQ(arrow->arrowPoints(), (QList<double>{1, 3, 2, 4}));
    expectNear(arrow->startPt(), {140, 160});
    // The fake canvas starts with this flag true, so false means it was told that the plot is no
    // longer refreshed.
    EXPECT_FALSE(canvas.refreshed);
    EXPECT_EQ(arrow->range().xmax, 3);

    // Missing pairs are the view points (0, 0) and (1, 1).
    arrow->setArrowPoints({5});
    // A lone 5 is half a pair, so it is not used and both ends take their fallback points.
    expectNear(arrow->startPt(), {0, 0});
    expectNear(arrow->headPt(), {1, 1});

    arrow->setArrowPoints({1, 2, 3, 4});
    // The move is the difference of the two view points, (40, 30), which is one data unit on both
    // axes. The ends go from (1, 2) and (3, 4) to (2, 3) and (4, 5).
    arrow->moveFrom({10, 10}, {50, 40});
    EXPECT_EQ(arrow->arrowPoints(), (QList<double>{2, 4, 3, 5}));
    EXPECT_EQ(arrow->shapeRect(), QRectF(180, 190, 80, 60));
    EXPECT_TRUE(arrow->isNudgeable());
}

// A type outside the known shapes becomes an arrow, both in the setter and in the constructor. A
// plain data set answers -1, which tells it apart from a shape.
TEST_F(ShapesTest, ShapeTypeIsUndoableAndKeptInRange)
{
    auto arrow = shape(PlotArrow::Oval, {200, 250}, {300, 250});
    NotificationRecorder recorder;
    step([&] { arrow->setShapeType(7); });
    EXPECT_EQ(arrow->shapeType(), PlotArrow::Arrow);
    EXPECT_EQ(recorder.namesFor(arrow.get()), QStringList{QStringLiteral("WzSymbolChanged")});
    canvas.undo.undo();
    EXPECT_EQ(arrow->shapeType(), PlotArrow::Oval);
    EXPECT_EQ(PlotArrow(9).shapeType(), PlotArrow::Arrow);
    EXPECT_EQ(PlotArray().shapeType(), -1);
}

// Snapping works on the angle from the fixed end. Near a diagonal the dragged end keeps its
// distance and turns to 45 degrees; near an axis it drops the other coordinate instead, so its
// distance shrinks.
TEST_F(ShapesTest, EndDragsSnapAndUndoAsOneStep)
{
    auto arrow = shape(PlotArrow::Arrow, {200, 200}, {300, 200});
    auto drag = OrientArrow::dragForArrow(arrow, OrientArrow::HeadEnd);
    expectNear(drag->fixPt(), {200, 200});
    const double length = 100;
    // Gives the view point 100 units from the fixed start at an angle, with positive angles
    // towards larger y.
    auto at = [&](double degrees) {
        const double a = degrees * M_PI / 180;
        return QPointF(200 + length * std::cos(a), 200 + length * std::sin(a));
    };
    // 30 degrees snaps to the diagonal: 100 * cos 45 = 70.7107 on both axes. 20 degrees snaps to
    // the horizontal and keeps x = 200 + 100 * cos 20, about 293.97.
    drag->findMovePt(at(30), true);
    expectNear(drag->movePt(), QPointF(200 + 70.7107, 200 + 70.7107));
    drag->findMovePt(at(20), true);
    expectNear(drag->movePt(), QPointF(200 + length * std::cos(20 * M_PI / 180), 200));
    drag->findMovePt(at(-75), true);
    expectNear(drag->movePt(), QPointF(200, 200 - length * std::sin(75 * M_PI / 180)));
    drag->findMovePt(at(150), true);
    expectNear(drag->movePt(), QPointF(200 - 70.7107, 200 + 70.7107));
    drag->findMovePt(at(30), false);
    expectNear(drag->movePt(), at(30));

    // Releasing the mouse applies the snap and changes the arrow itself; the findMovePt calls
    // before it moved only the drag's own point.
    step([&] { drag->mouseUp(at(30), true); });
    expectNear(arrow->startPt(), {200, 200});
    expectNear(arrow->headPt(), {270.7107, 270.7107}, 0.01);
    EXPECT_EQ(canvas.undo.undoActionName(), "Orient Arrow");
    canvas.undo.undo();
    expectNear(arrow->startPt(), {200, 200});
    expectNear(arrow->headPt(), {300, 200});

    // Rectangle ends never snap; dragging the start keeps the head.
    auto rect = shape(PlotArrow::Rectangle, {200, 200}, {300, 300});
    auto startDrag = OrientArrow::dragForArrow(rect, OrientArrow::StartEnd);
    // An arrow would snap here: (-150, -130) from the head is about 41 degrees, near a diagonal.
    // The rectangle takes (150, 170) as it is, though snapping is asked for.
    startDrag->mouseUp(QPointF(150, 170), true);
    expectNear(rect->startPt(), {150, 170});
    expectNear(rect->headPt(), {300, 300});
}

// A drop on the head recolours its outline as well while outline and fill match. Once the outline
// has a colour of its own, a drop changes the fill alone.
TEST_F(ShapesTest, ColourDroppedOnAnArrowhead)
{
    auto same = shape(PlotArrow::Arrow, {200, 200}, {300, 200});
    same->setColor_inRegion(QColor(Qt::red), PlotArrow::HeadRegion);
    EXPECT_EQ(same->symbolFillColor(), QColor(Qt::red));
    EXPECT_EQ(same->symbolLineColor(), QColor(Qt::red));

    auto different = shape(PlotArrow::Arrow, {200, 200}, {300, 200});
    different->setSymbolLineColor(QColor(Qt::blue));
    different->setColor_inRegion(QColor(Qt::green), PlotArrow::HeadRegion);
    EXPECT_EQ(different->symbolFillColor(), QColor(Qt::green));
    EXPECT_EQ(different->symbolLineColor(), QColor(Qt::blue));

    // The body takes the colour as the curve's.
    different->setColor_inRegion(QColor(Qt::magenta), PlotArrow::BodyRegion);
    EXPECT_EQ(different->color(), QColor(Qt::magenta));
}

// The shape's own format is the plain text with a class line in front, so removing the first line
// must leave exactly the text format.
TEST_F(ShapesTest, ClipboardAndDragStart)
{
    auto oval = shape(PlotArrow::Oval, {200, 200}, {300, 260});
    QMimeData data;
    oval->copyObject(data);
    const QString labelled = QString::fromUtf8(data.data(PlotArrow::PasteboardType));
    EXPECT_TRUE(labelled.startsWith(QStringLiteral("#beginClass::ZVPlotArrow\n")));
    EXPECT_TRUE(labelled.contains(QStringLiteral("#setShape")));
    EXPECT_EQ(labelled.mid(labelled.indexOf(u'\n') + 1), data.text());

    QMimeData end;
    // beginDrag answers 1 at the start, 3 at the head and 2 on the body. Both end presses are a
    // few units off their end, and neither puts text on the clipboard data, since an end drag
    // reshapes instead of copying.
    EXPECT_EQ(oval->beginDrag(QPointF(204, 197), end), 1);
    EXPECT_EQ(oval->beginDrag(QPointF(296, 255), end), 3);
    EXPECT_FALSE(end.hasText());
    QMimeData body;
    EXPECT_EQ(oval->beginDrag(QPointF(250, 230), body), 2);
    EXPECT_EQ(oval->dragOrigin(), QPointF(250, 230));
    EXPECT_TRUE(body.hasFormat(PlotArrow::PasteboardType));
    QPointF corner;
    const QImage image = oval->dragImage(&corner);
    EXPECT_EQ(image.size(), QSize(100, 60));
    EXPECT_EQ(corner, QPointF(200, 200));
}

TEST_F(ShapesTest, DrawingArrowsAndOvals)
{
    // The painter must end before the device's operations are taken, and they are moved out
    // because the device dies with the call.
    auto draw = [](PlotObject &object) {
        RecordingDevice device;
        QPainter painter(&device);
        object.stroke(painter);
        painter.end();
        return std::move(device.ops());
    };
    auto arrow = shape(PlotArrow::Arrow, {200, 200}, {300, 200});
    std::vector<RecordedOp> ops = draw(*arrow);
    // The shaft, then the head filled and stroked, its tip at the head pointing away from the start.
    ASSERT_EQ(ops.size(), 3u);
    // The head is as long as it is wide, both equal to the symbol size, and its tip touches the
    // end point exactly.
    const double m = arrow->drawSymbolSize();
    EXPECT_NEAR(ops[1].path.boundingRect().right(), 300, 1e-6);
    EXPECT_NEAR(ops[1].path.boundingRect().left(), 300 - m, 1e-6);
    EXPECT_NEAR(ops[1].path.boundingRect().height(), m, 1e-6);

    auto back = shape(PlotArrow::DoubleArrow, {300, 300}, {300, 200});
    ops = draw(*back);
    // One shaft plus a fill and a stroke for both heads makes five. The arrow runs towards smaller
    // y, so the head's tip is the top edge at 200 and the start's tip is the bottom edge at 300.
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_NEAR(ops[1].path.boundingRect().top(), 200, 1e-6);
    EXPECT_NEAR(ops[3].path.boundingRect().bottom(), 300, 1e-6);

    auto oval = shape(PlotArrow::Oval, {350, 300}, {450, 380});
    ops = draw(*oval);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].clip, QRectF());
    EXPECT_NEAR(ops[1].path.boundingRect().width(), 100, 1e-6);
    EXPECT_EQ(ops[1].pen.color(), oval->symbolLineColor());

    // A symbol given to a shape anyway (by a script or a file) is not drawn at its ends.
    arrow->setSymbolType(PlotArray::SymbolSquare);
    RecordingDevice device;
    QPainter painter(&device);
    arrow->strokeMore(painter);
    painter.end();
    EXPECT_TRUE(device.ops().empty());
}

TEST_F(ShapesTest, ScriptsAddShapesAsOneUndoStep)
{
    // Emptying the undo stack first ensures that the action name and the undo below belong to the
    // script's call.
    canvas.undo.removeAllActions();
    auto added = PlotArrow::scriptAddRectangle(*plot, {2, 3, 4, 5});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->shapeType(), PlotArrow::Rectangle);
    EXPECT_EQ(added->ptag(), PlotObject::ShapeKind);
    EXPECT_EQ(plot->selectedObject(), added.get());
    EXPECT_EQ(added->arrowPoints(), (QList<double>{2, 4, 3, 5}));
    EXPECT_EQ(canvas.undo.undoActionName(), "Add Shape");
    canvas.undo.undo();
    EXPECT_FALSE(plot->contains(added.get()));

    // Without points the shape spans a tenth of the plot rectangle about its centre.
    auto line = PlotArrow::scriptAddLine(*plot, {});
    // The centre is (300, 250), and a tenth of the width and height, 40 and 30, goes to either
    // side of it.
    expectNear(line->startPt(), {260, 220});
    expectNear(line->headPt(), {340, 280});
    EXPECT_EQ(PlotArrow::scriptAddOval(*plot, {})->shapeType(), PlotArrow::Oval);
    EXPECT_EQ(PlotArrow::scriptAddArrow(*plot, {})->shapeType(), PlotArrow::Arrow);
    EXPECT_EQ(PlotArrow::scriptAddDoubleArrow(*plot, {})->shapeType(), PlotArrow::DoubleArrow);
}
