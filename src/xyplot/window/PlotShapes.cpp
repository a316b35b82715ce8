/*
 * Finds out whether a plot object is an arrow-type shape and, if so, moves it, places it, starts
 * dragging one of its ends, or builds a new one from clipboard text. Callers hand in a plain
 * PlotObject, and a cast to PlotArrow decides; another kind of object gets false, null or no
 * change. The drag of an end is wrapped in a small adapter, so the view that feeds it mouse points
 * needs no knowledge of the class that does the work.
 */
#include "xyplot/window/PlotShapes.h"

#include "xyplot/OrientArrow.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotObject.h"
#include "xyplot/PlotTable.h"

#include <QGuiApplication>

namespace {

// Asked again at each drag and release event, so pressing or letting go of Shift in mid-drag takes
// effect with the next event.
bool shiftHeld()
{
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

// Owns the running drag and passes each call on to it, adding the state of the Shift key to the
// mouse events.
class ArrowEndDrag : public PlotShapes::EndDrag
{
public:
    explicit ArrowEndDrag(std::unique_ptr<OrientArrow> drag)
        : m_drag(std::move(drag))
    {
    }
    void drag(const QPointF &viewPoint) override { m_drag->mouseDragged(viewPoint, shiftHeld()); }
    void finish(const QPointF &viewPoint) override { m_drag->mouseUp(viewPoint, shiftHeld()); }
    void draw(QPainter &painter) const override { m_drag->drawDragArrow(painter); }
    PlotObject *shape() const override { return m_drag->target(); }

private:
    std::unique_ptr<OrientArrow> m_drag;
};

/// A view point rounded to single precision, as shape ends are stored.
QPointF singlePrecision(const QPointF &p)
{
    return QPointF(float(p.x()), float(p.y()));
}

} // namespace

QString PlotShapes::pasteboardType()
{
    return PlotArrow::PasteboardType;
}

std::shared_ptr<PlotObject> PlotShapes::shapeFromText(PlotHeader &, const QString &text)
{
    // The shape's block is its class label and its data table: the table reader makes the shape
    // with every style row, in a list of its own so that nothing reaches the plot before the caller
    // adds it.
    QByteArray table = text.toUtf8();
    // The label line has to go before the table is read. A label with no line end after it leaves
    // an empty table.
    if (table.startsWith("#beginClass::")) {
        const qsizetype end = table.indexOf('\n');
        table = end < 0 ? QByteArray() : table.mid(end + 1);
    }
    const PlotTable rows = PlotTable::wholeTable(table);
    PlotHeader scratch;
    if (rows.rowCount() <= rows.commandRows() || !scratch.importTable(rows, 1, rows.commandRows(), nullptr))
        return nullptr;
    // Taken out before the scratch list is cleared; the shared pointer then keeps the shape alive
    // by itself.
    std::shared_ptr<PlotArrow> shape = std::dynamic_pointer_cast<PlotArrow>(scratch.objects().back());
    scratch.clear();
    // A shape needs both its ends, so fewer than two points counts as no shape.
    if (!shape || shape->count() < 2)
        return nullptr;
    return shape;
}

bool PlotShapes::moveShape(PlotObject &object, const QPointF &from, const QPointF &to)
{
    auto *shape = dynamic_cast<PlotArrow *>(&object);
    if (!shape)
        return false;
    shape->moveFrom(from, to);
    return true;
}

bool PlotShapes::moveDraggedShape(PlotObject &object, const QPointF &dropPoint)
{
    auto *shape = dynamic_cast<PlotArrow *>(&object);
    if (!shape)
        return false;
    shape->moveFrom(shape->dragOrigin(), dropPoint);
    return true;
}

void PlotShapes::centreOn(PlotObject &object, const QPointF &viewPoint)
{
    auto *shape = dynamic_cast<PlotArrow *>(&object);
    if (!shape)
        return;
    const QPointF s = shape->startPt();
    const QPointF h = shape->headPt();
    // The shift is rounded once and added to both ends, which keeps length and direction. With
    // ends (10, 10) and (30, 20) and a target of (100, 50), the middle is (20, 15), the shift (80,
    // 35), and the ends become (90, 45) and (110, 55).
    const QPointF d = singlePrecision(viewPoint - (s + h) / 2);
    shape->setEndPoints({s + d, h + d});
}

void PlotShapes::placeInside(PlotObject &object, const QRectF &plotRect)
{
    auto *shape = dynamic_cast<PlotArrow *>(&object);
    if (!shape)
        return;
    const QRectF inside = plotRect.adjusted(12, 12, -12, -12);
    const QPointF c = plotRect.center();
    const QPointF d(plotRect.width() / 10, plotRect.height() / 10);
    QPointF s = shape->startPt();
    QPointF h = shape->headPt();
    // Each end is tested alone, so one that already lies inside stays put. In a 400 by 300
    // rectangle at the origin, a replaced start goes to (160, 120) and a replaced head to (240,
    // 180).
    if (!inside.contains(s))
        s = c - d;
    if (!inside.contains(h))
        h = c + d;
    shape->setEndPoints({s, h});
}

std::unique_ptr<PlotShapes::EndDrag> PlotShapes::beginEndDrag(PlotObject &object, int end)
{
    PlotHeader *plot = object.header();
    // The drag needs shared ownership of the shape, which its plot provides. An object without a
    // plot therefore cannot start one.
    std::shared_ptr<PlotObject> shared = plot ? plot->sharedObject(&object) : nullptr;
    auto shape = std::dynamic_pointer_cast<PlotArrow>(shared);
    if (!shape)
        return nullptr;
    std::unique_ptr<OrientArrow> drag = OrientArrow::dragForArrow(shape, end);
    if (!drag)
        return nullptr;
    return std::make_unique<ArrowEndDrag>(std::move(drag));
}
