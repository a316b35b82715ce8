/*
 * Keeps a shape as two points in data units and converts them to view units through the plot
 * header whenever it is drawn, hit or dragged. startPt and headPt do that conversion, and the
 * rectangle, the arrowheads, the hit test and the drag image are all built from them. Edits run
 * the other way: moveFrom and setArrowPoints end in setEndPoints, which registers the undo,
 * converts back to data units and posts the change. The scripting functions put the new shape into
 * the plot before they place it, because setEndPoints and setArrowPoints do nothing without a
 * header.
 */
#include "xyplot/PlotArrow.h"

#include "platform/UserDefaults.h"
#include "xyplot/ColorStrings.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotNotifications.h"

#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

const QString PlotArrow::PasteboardType = QStringLiteral("application/x-corvanta-plot-arrow");

namespace {

float floatDefault(const char *key)
{
    // The absolute value keeps a negative stored default from becoming a negative width or size.
    return std::abs(float(UserDefaults::standard().doubleForKey(QString::fromLatin1(key))));
}

bool within(const QPointF &a, const QPointF &b, double distance)
{
    // A square test with an open edge: at distance 6 an offset of (5, 5) is a hit although it is
    // about 7.1 away, while (6, 0) is not.
    return std::abs(a.x() - b.x()) < distance && std::abs(a.y() - b.y()) < distance;
}

QPen shapePen(const QColor &color, double width)
{
    // Mitred joins keep the corners of rectangles and the arrowhead tip pointed; Qt's default pen
    // would bevel them.
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

PlotArrow::PlotArrow(int shape)
    : PlotArray(2)
{
    setPtag(ShapeKind);
    // The code has to be settled before initShapeStyle runs, because the style defaults depend on
    // it. A code outside the enum becomes Arrow.
    m_shapeType = shape >= Arrow && shape <= Line ? shape : Arrow;
    initShapeStyle();
}

PlotArrow::PlotArrow(const double *x, const double *y, int count, int shape)
    : PlotArrow(shape)
{
    // Both arrays must hold at least count values. Only the first two points act as start and
    // head.
    for (int i = 0; i < count; ++i)
        addPtX(x[i], y[i]);
}

void PlotArrow::initShapeStyle()
{
    // Not in a display list yet: nothing registers undo or observes these.
    setObjLineWidth(floatDefault("Arrow line width"));
    setSymbolSize(floatDefault("Arrowhead size"));
    setColor(PlotDefaults::unarchiveColor(QStringLiteral("Arrow color"), Qt::black));
    setTransparency(0);
    if (m_shapeType == Rectangle || m_shapeType == Oval) {
        setSymbolLineColor(PlotDefaults::unarchiveColor(QStringLiteral("Rect/Oval line color"), Qt::black));
        setSymbolFillColor(PlotDefaults::unarchiveColor(QStringLiteral("Rect/Oval fill color"), Qt::white));
        setSymbolLineWidth(floatDefault("Rect/Oval line width"));
    } else {
        // Fill and outline of the head read the same key as the shaft colour, so a head normally
        // starts in one colour; setColor_inRegion recolours both together only while they match.
        setSymbolFillColor(PlotDefaults::unarchiveColor(QStringLiteral("Arrow color"), Qt::white));
        setSymbolLineColor(PlotDefaults::unarchiveColor(QStringLiteral("Arrow color"), Qt::black));
        setSymbolLineWidth(floatDefault("Arrow line width"));
    }
}

std::shared_ptr<PlotArrow> PlotArrow::copyArrow() const
{
    // copyInto runs after the constructor has loaded the style defaults, so whatever it copies
    // replaces them.
    auto other = std::make_shared<PlotArrow>(m_shapeType);
    copyInto(*other);
    return other;
}

std::shared_ptr<PlotArray> PlotArrow::newOfKind() const
{
    return std::make_shared<PlotArrow>(m_shapeType);
}

void PlotArrow::setShapeType(int type)
{
    changeProperty(&PlotArrow::setShapeType, m_shapeType, type >= Arrow && type <= Line ? type : Arrow,
                   Wz::SymbolChanged);
}

void PlotArrow::changeShape(int index)
{
    setShapeType(index);
    setUndoActionName(QStringLiteral("Shape Type Change"));
}

// ---- geometry

QPointF PlotArrow::startPt() const
{
    if (!header() || count() < 1)
        return QPointF();
    return header()->xfToPix(xData()[0], yData()[0]);
}

QPointF PlotArrow::headPt() const
{
    // With a single point both ends fall on the start, and shapeRect then has no extent.
    if (!header() || count() < 2)
        return startPt();
    return header()->xfToPix(xData()[1], yData()[1]);
}

QRectF PlotArrow::shapeRect() const
{
    // The ends may lie in either order, so the corner is taken from the minima and the size from
    // absolute differences: start (30, 10) and head (10, 40) give the corner (10, 10) and a size
    // of 20 by 30.
    const QPointF a = startPt();
    const QPointF b = headPt();
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

void PlotArrow::setEndPoints(const QList<QPointF> &viewPoints)
{
    if (!header() || viewPoints.size() < 2)
        return;
    // This has to come before the points are replaced: startPt and headPt still give the old ends
    // here, and those are what undo hands back to this method.
    registerInverse(&PlotArrow::setEndPoints, QList<QPointF>{startPt(), headPt()});
    const QPointF a = header()->pixToPt(viewPoints[0]);
    const QPointF b = header()->pixToPt(viewPoints[1]);
    std::vector<double> x = xData().values();
    std::vector<double> y = yData().values();
    // A shape with fewer than two points is filled up to two, and y is brought to the length of x.
    // Points after the second keep their values.
    x.resize(std::max<std::size_t>(x.size(), 2));
    y.resize(x.size());
    x[0] = float(a.x());
    x[1] = float(b.x());
    y[0] = float(a.y());
    y[1] = float(b.y());
    replacePoints(PlotValueList(std::move(x)), PlotValueList(std::move(y)));
    // Posted after the replacement, so that an observer reading the points gets the new ones.
    post(Wz::ArrayDataChanged);
}

void PlotArrow::moveFrom(const QPointF &from, const QPointF &to)
{
    // Both ends receive the same rounded offset, so the shape keeps its size and direction on
    // screen.
    const QPointF d(float(to.x() - from.x()), float(to.y() - from.y()));
    setEndPoints({startPt() + d, headPt() + d});
}

QList<double> PlotArrow::arrowPoints() const
{
    // Entries that do not exist read as 0. The x values come first here, whereas setArrowPoints
    // reads pairs: ends (1, 2) and (3, 4) are returned as [1, 3, 2, 4] but set with [1, 2, 3, 4].
    auto value = [](const PlotValueList &list, std::size_t i) { return i < list.size() ? list[i] : 0.0; };
    return {value(xData(), 0), value(xData(), 1), value(yData(), 0), value(yData(), 1)};
}

void PlotArrow::setArrowPoints(const QList<double> &points)
{
    PlotHeader *list = header();
    if (!list)
        return;
    // A pair counts only when complete: three numbers place the start, and the head goes to the
    // view point (1, 1).
    const QPointF start = points.size() >= 2 ? list->xfToPix(points[0], points[1]) : QPointF(0, 0);
    const QPointF head = points.size() >= 4 ? list->xfToPix(points[2], points[3]) : QPointF(1, 1);
    setEndPoints({start, head});
    list->setRefreshed(false);
}

// ---- drawing

void PlotArrow::drawArrowFrom(QPainter &painter, const QPointF &p, const QPointF &q) const
{
    // The head is built with its tip at the origin, pointing along +x, then moved and turned into
    // place. For a size of 10 the corners are (0, 0), (-10, 5), (-8, 0) and (-10, -5); the third
    // makes the notch at the back.
    const double m = drawSymbolSize();
    QPainterPath head;
    head.setFillRule(Qt::WindingFill);
    head.moveTo(0, 0);
    head.lineTo(-m, 0.5 * m);
    head.lineTo(-0.8 * m, 0);
    head.lineTo(-m, -0.5 * m);
    head.closeSubpath();
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    double angle = 0;
    // atan only covers -90 to 90 degrees, so a head pointing left needs another half turn: dx =
    // -1, dy = 1 gives -45 + 180 = 135. For a vertical shaft the quotient is infinite and atan
    // yields 90 or -90. Coinciding ends leave the angle 0.
    if (dy != 0)
        angle = std::atan(dy / dx) + (dx < 0 ? 3.141592654 : 0);
    else if (dx < 0)
        angle = 3.141592654;
    painter.save();
    painter.translate(q);
    painter.rotate(angle * 180 / 3.141592654);
    // The fill is painted first without a pen and the outline over it, so that the inner half of
    // the outline is not covered by the fill.
    painter.setPen(Qt::NoPen);
    painter.setBrush(symbolFillColorWithTrans());
    painter.drawPath(head);
    painter.setPen(shapePen(symbolLineColor(), drawSymbolLineWidth()));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(head);
    painter.restore();
}

QPainterPath PlotArrow::bodyPath() const
{
    QPainterPath path;
    if (m_shapeType == Oval)
        path.addEllipse(shapeRect());
    else
        path.addRect(shapeRect());
    return path;
}

void PlotArrow::stroke(QPainter &painter)
{
    if (!header() || count() < 2)
        return;
    switch (m_shapeType) {
    case Rectangle:
    case Oval:
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(symbolFillColorWithTrans());
        painter.drawPath(bodyPath());
        painter.setPen(shapePen(symbolLineColor(), drawSymbolLineWidth()));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(bodyPath());
        painter.restore();
        break;
    case DoubleArrow:
        // The data set's own drawing supplies the shaft; the heads follow and lie on top of its
        // ends. Swapping the two points turns the second head round.
        PlotArray::stroke(painter);
        drawArrowFrom(painter, startPt(), headPt());
        drawArrowFrom(painter, headPt(), startPt());
        break;
    case Line:
        PlotArray::stroke(painter);
        break;
    default:
        PlotArray::stroke(painter);
        drawArrowFrom(painter, startPt(), headPt());
        break;
    }
}

void PlotArrow::showSelected(QPainter &painter, bool windowIsMain)
{
    // Without a header or a second point there are no ends to ring, so the general selection mark
    // is used.
    if (!header() || count() < 2) {
        PlotObject::showSelected(painter, windowIsMain);
        return;
    }
    painter.save();
    painter.setPen(selectionPen(windowIsMain));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(startPt(), 4.0, 4.0);
    painter.drawEllipse(headPt(), 4.0, 4.0);
    painter.restore();
}

int PlotArrow::objectContainsPoint(const QPointF &p) const
{
    if (!header() || count() < 2)
        return NoHit;
    const QPointF start = startPt();
    const QPointF head = headPt();
    // The ends are tested before the outline because an oval's start and head are corners of its
    // bounding rectangle, which lie outside the oval itself.
    if (m_shapeType == Rectangle || m_shapeType == Oval || m_shapeType == Line) {
        if (within(p, start, 6) || within(p, head, 6))
            return BodyRegion;
        if (m_shapeType == Line)
            return PlotArray::objectContainsPoint(p) ? BodyRegion : NoHit;
        // A rectangle thinner than 3 units is widened by one unit on either side, so that even a
        // width of 0 leaves something to click.
        QRectF r = shapeRect();
        if (r.width() < 3)
            r.adjust(-1, 0, 1, 0);
        if (r.height() < 3)
            r.adjust(0, -1, 0, 1);
        if (m_shapeType == Rectangle)
            return r.contains(p) ? BodyRegion : NoHit;
        QPainterPath oval;
        oval.addEllipse(r);
        return oval.contains(p) ? BodyRegion : NoHit;
    }
    // The heads go first, since the shaft runs into them and would otherwise claim the click as
    // body.
    if (within(p, head, 12) || (m_shapeType == DoubleArrow && within(p, start, 12)))
        return HeadRegion;
    return PlotArray::objectContainsPoint(p) ? BodyRegion : NoHit;
}

QImage PlotArrow::dragImage(QPointF *lowerLeft) const
{
    const QPointF start = startPt();
    const QPointF head = headPt();
    const double m = drawSymbolSize();
    // Arrowheads can reach beyond the box of the two ends, so the image gets a margin of one head
    // size on each side: x from 10 to 50 with a head of 8 gives a width of 56 starting at 2. The
    // lower bound of 1 keeps the image paintable when the ends coincide.
    const double h = m_shapeType == Arrow || m_shapeType == DoubleArrow ? m : 0;
    const double width = std::max(1.0, std::abs(head.x() - start.x()) + 2 * h);
    const double height = std::max(1.0, std::abs(head.y() - start.y()) + 2 * h);
    const QPointF corner((start.x() + head.x()) / 2 - width / 2, (start.y() + head.y()) / 2 - height / 2);
    if (lowerLeft)
        *lowerLeft = corner;
    QImage image(int(std::ceil(width)), int(std::ceil(height)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image is drawn in the plot's own units, y up, its corner at the shape's.
    painter.translate(0, image.height());
    // Painter transforms apply to points in reverse order of these calls: first the corner moves
    // to the origin, then y is flipped, then the picture is shifted into the image.
    painter.scale(1, -1);
    painter.translate(-corner);
    if (m_shapeType == Rectangle || m_shapeType == Oval) {
        QPainterPath whole;
        if (m_shapeType == Oval)
            whole.addEllipse(QRectF(corner, QSizeF(width, height)));
        else
            whole.addRect(QRectF(corner, QSizeF(width, height)));
        painter.setPen(shapePen(symbolLineColor(), drawSymbolLineWidth()));
        painter.setBrush(symbolFillColorWithTrans());
        painter.drawPath(whole);
    } else {
        painter.setPen(QPen(color(), drawLineWidth()));
        painter.drawLine(start, head);
        if (m_shapeType == Arrow || m_shapeType == DoubleArrow)
            drawArrowFrom(painter, start, head);
        if (m_shapeType == DoubleArrow)
            drawArrowFrom(painter, head, start);
    }
    return image;
}

// ---- display list interface

void PlotArrow::copyObject(QMimeData &data)
{
    data.setData(PasteboardType, textRepresentation(4, true).toUtf8());
    data.setText(textRepresentation(4, false));
}

int PlotArrow::beginDrag(const QPointF &mouseViewPoint, QMimeData &data)
{
    m_dragOrigin = mouseViewPoint;
    // The start is tested first, so it wins when both ends are close to the mouse. Only a drag of
    // the whole shape fills data.
    if (within(mouseViewPoint, startPt(), 6))
        return 1;
    if (within(mouseViewPoint, headPt(), 6))
        return 3;
    copyObject(data);
    return 2;
}

void PlotArrow::setColor_inRegion(const ColorOrText &color, int region)
{
    if (region != HeadRegion) {
        PlotArray::setColor_inRegion(color, region);
        return;
    }
    // Compared before the fill changes, since afterwards the old match could not be seen. The fill
    // enters with its transparency, so a translucent fill does not match an opaque outline of the
    // same colour.
    const bool matched =
        ColorStrings::colorAsRGBAString(symbolFillColorWithTrans()) == ColorStrings::colorAsRGBAString(symbolLineColor());
    setSymbolFillColor(color);
    if (matched)
        setSymbolLineColor(color);
}

bool PlotArrow::isNudgeable() const
{
    return true;
}

QString PlotArrow::textRepresentation(int version, bool classLabel) const
{
    // The base class is told to leave out its label, so that the text carries at most this one.
    return (classLabel ? QStringLiteral("#beginClass::ZVPlotArrow\n") : QString())
        + PlotArray::textRepresentation(version, false);
}

// ---- scripting

std::shared_ptr<PlotArrow> PlotArrow::scriptAddShape(PlotHeader &plot, int shape, const QList<double> &arrowPoints)
{
    plot.setRefreshed(false);
    const QLineF corners = plot.newShapeCorners();
    // The corners are stored directly as the shape's points, hence in data units: p1 is the start
    // and p2 the head.
    const double x[2] = {corners.p1().x(), corners.p2().x()};
    const double y[2] = {corners.p1().y(), corners.p2().y()};
    auto arrow = std::make_shared<PlotArrow>(x, y, 2, shape);
    // The shape must belong to the plot before setArrowPoints, which needs the header to convert
    // its numbers.
    plot.addPlotArrowObj(arrow);
    if (!arrowPoints.isEmpty())
        arrow->setArrowPoints(arrowPoints);
    return arrow;
}

std::shared_ptr<PlotArrow> PlotArrow::scriptAddArrow(PlotHeader &plot, const QList<double> &arrowPoints)
{
    return scriptAddShape(plot, Arrow, arrowPoints);
}

std::shared_ptr<PlotArrow> PlotArrow::scriptAddDoubleArrow(PlotHeader &plot, const QList<double> &arrowPoints)
{
    return scriptAddShape(plot, DoubleArrow, arrowPoints);
}

std::shared_ptr<PlotArrow> PlotArrow::scriptAddRectangle(PlotHeader &plot, const QList<double> &arrowPoints)
{
    return scriptAddShape(plot, Rectangle, arrowPoints);
}

std::shared_ptr<PlotArrow> PlotArrow::scriptAddOval(PlotHeader &plot, const QList<double> &arrowPoints)
{
    return scriptAddShape(plot, Oval, arrowPoints);
}

std::shared_ptr<PlotArrow> PlotArrow::scriptAddLine(PlotHeader &plot, const QList<double> &arrowPoints)
{
    return scriptAddShape(plot, Line, arrowPoints);
}
