#include "xyplot/window/PlotShapes.h"

#include "xyplot/PlotHeader.h"
#include "xyplot/PlotObject.h"

QString PlotShapes::pasteboardType()
{
    return QStringLiteral("WzPlotArrowPboardType");
}

std::shared_ptr<PlotObject> PlotShapes::makeShape(PlotHeader &, int)
{
    return nullptr;
}

std::shared_ptr<PlotObject> PlotShapes::shapeFromText(PlotHeader &, const QString &)
{
    return nullptr;
}

bool PlotShapes::moveShape(PlotObject &, const QPointF &, const QPointF &)
{
    return false;
}

bool PlotShapes::moveDraggedShape(PlotObject &, const QPointF &)
{
    return false;
}

void PlotShapes::centreOn(PlotObject &, const QPointF &)
{
}

void PlotShapes::placeInside(PlotObject &, const QRectF &)
{
}

std::unique_ptr<PlotShapes::EndDrag> PlotShapes::beginEndDrag(PlotObject &, int)
{
    return nullptr;
}
