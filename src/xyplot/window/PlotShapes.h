// What the plot window does with shapes (arrows, rectangles, ovals, lines), in one place: the
// clipboard type, moving, building a shape from its clipboard text, and the drag of one end.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class PlotHeader;
class PlotObject;
class QPainter;

class PlotShapes
{
public:
    /// The drag of one end of a shape, from the first drag event to the release.
    class EndDrag
    {
    public:
        virtual ~EndDrag() = default;
        /// The mouse moved to a view point.
        virtual void drag(const QPointF &viewPoint) = 0;
        /// The release: the end is set (undoable).
        virtual void finish(const QPointF &viewPoint) = 0;
        /// The rubber band drawn over the plot while dragging.
        virtual void draw(QPainter &painter) const = 0;
        /// The shape whose end moves.
        virtual PlotObject *shape() const = 0;
    };

    /// The private clipboard type of a shape.
    static QString pasteboardType();
    /// A shape built from its clipboard text (not yet in the plot); none when the text is no shape.
    static std::shared_ptr<PlotObject> shapeFromText(PlotHeader &plot, const QString &text);
    /// Moves a shape by a distance in view units; false for an object that is no shape.
    static bool moveShape(PlotObject &object, const QPointF &from, const QPointF &to);
    /// Moves a shape dragged within its view from its drag origin to the drop point.
    static bool moveDraggedShape(PlotObject &object, const QPointF &dropPoint);
    /// Moves a shape so that the middle of its two ends lies on a view point.
    static void centreOn(PlotObject &object, const QPointF &viewPoint);
    /// A pasted shape whose ends lie outside the plot rectangle inset by 12 gets them around
    /// the rectangle's centre.
    static void placeInside(PlotObject &object, const QRectF &plotRect);
    /// Starts dragging an end (1 start, 3 head) of a shape; none for an object that is no shape.
    static std::unique_ptr<EndDrag> beginEndDrag(PlotObject &object, int end);
};
