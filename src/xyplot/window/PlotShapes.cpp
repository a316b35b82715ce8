#include "xyplot/window/PlotShapes.h"

#include "language/StringHelpers.h"
#include "xyplot/OrientArrow.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotObject.h"

#include <QGuiApplication>

#include <vector>

namespace {

bool shiftHeld()
{
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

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
    // The shape's block: its class label, its command rows and the rows of its two points. The
    // shape code and the points make the shape; the style rows wait for the data table reader.
    QString block = text;
    block.replace(u'\r', u'\n');
    int shape = PlotArrow::Arrow;
    std::vector<double> xs;
    std::vector<double> ys;
    for (const QString &line : block.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList words = zvq_notWhiteArgs(line);
        if (words.isEmpty())
            continue;
        if (words.first().startsWith(u'#')) {
            if (words.first().compare(u"#setShape", Qt::CaseInsensitive) == 0 && words.size() > 1)
                shape = words.at(1).toInt();
            continue;
        }
        bool okX = false;
        bool okY = false;
        const double x = words.first().toDouble(&okX);
        const double y = words.size() > 1 ? words.at(1).toDouble(&okY) : 0;
        if (!okX || !okY)
            return nullptr;
        xs.push_back(x);
        ys.push_back(y);
    }
    if (xs.size() < 2)
        return nullptr;
    return std::make_shared<PlotArrow>(xs.data(), ys.data(), 2, shape);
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
    if (!inside.contains(s))
        s = c - d;
    if (!inside.contains(h))
        h = c + d;
    shape->setEndPoints({s, h});
}

std::unique_ptr<PlotShapes::EndDrag> PlotShapes::beginEndDrag(PlotObject &object, int end)
{
    PlotHeader *plot = object.header();
    std::shared_ptr<PlotObject> shared = plot ? plot->sharedObject(&object) : nullptr;
    auto shape = std::dynamic_pointer_cast<PlotArrow>(shared);
    if (!shape)
        return nullptr;
    std::unique_ptr<OrientArrow> drag = OrientArrow::dragForArrow(shape, end);
    if (!drag)
        return nullptr;
    return std::make_unique<ArrowEndDrag>(std::move(drag));
}
