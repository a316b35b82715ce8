// A shape drawn between two data points: an arrow, a double arrow, a rectangle, an oval or a
// line. It is a data set whose first two points are the start and the head: the curve's style
// draws the shaft, the symbol size is the arrowhead size, the symbol colours and line width draw
// heads, rectangles and ovals.
#pragma once

#include "xyplot/PlotArray.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

class PlotHeader;

class PlotArrow : public PlotArray
{
public:
    /// Shape codes.
    enum Shape : int { Arrow = 0, DoubleArrow = 1, Rectangle = 2, Oval = 3, Line = 4 };
    /// The private clipboard and drag type of a shape: its text block with the class label.
    static const QString PasteboardType;
    /// The hit regions.
    enum Region : int { NoHit = 0, BodyRegion = 1, HeadRegion = 2 };

    /// initWithShape: a shape with no points yet (the table reader adds them).
    explicit PlotArrow(int shape = Arrow);
    /// initWithX_Y_number_type: a shape through the first points of two arrays.
    PlotArrow(const double *x, const double *y, int count, int shape = Arrow);

    /// copyWithZone: the data set's copy plus the shape code.
    std::shared_ptr<PlotArrow> copyArrow() const;

    /// The shape code.
    int shapeType() const override { return m_shapeType; }
    /// A new shape of this code with the shape defaults.
    std::shared_ptr<PlotArray> newOfKind() const override;
    /// Undoable; codes outside 0 to 4 store 0; posts "WzSymbolChanged".
    void setShapeType(int type);
    /// Inspector pop-up ("Shape Type Change"): the item index is the code.
    void changeShape(int index);

    /// The start (point 0) in view units.
    QPointF startPt() const;
    /// The head (point 1) in view units.
    QPointF headPt() const;
    /// The rectangle the two view points span.
    QRectF shapeRect() const;
    /// Undoable: the two view points (start first) become the shape's data points, in single
    /// precision; posts "WzArrayDataChanged".
    void setEndPoints(const QList<QPointF> &viewPoints);
    /// Moves both ends by to - from (view units).
    void moveFrom(const QPointF &from, const QPointF &to);
    /// Scripting: [x0, x1, y0, y1].
    QList<double> arrowPoints() const;
    /// Scripting: [x0, y0, x1, y1] in data units; missing pairs are the view points (0, 0) and (1, 1).
    void setArrowPoints(const QList<double> &points);
    /// Where the last drag of the whole shape started (view units).
    const QPointF &dragOrigin() const { return m_dragOrigin; }
    /// One arrowhead at q pointing away from p.
    void drawArrowFrom(QPainter &painter, const QPointF &p, const QPointF &q) const;

    /// The picture dragged with the shape, its lower left corner in view units with `lowerLeft`.
    QImage dragImage(QPointF *lowerLeft) const;

    /// Adds a shape of a kind to a plot the way scripts do: at the new-shape corners with undo
    /// ("Add Shape"), selected, then at `arrowPoints` when given.
    static std::shared_ptr<PlotArrow> scriptAddShape(PlotHeader &plot, int shape, const QList<double> &arrowPoints);
    /// scriptAddShape of an arrow.
    static std::shared_ptr<PlotArrow> scriptAddArrow(PlotHeader &plot, const QList<double> &arrowPoints);
    /// scriptAddShape of a double arrow.
    static std::shared_ptr<PlotArrow> scriptAddDoubleArrow(PlotHeader &plot, const QList<double> &arrowPoints);
    /// scriptAddShape of a rectangle.
    static std::shared_ptr<PlotArrow> scriptAddRectangle(PlotHeader &plot, const QList<double> &arrowPoints);
    /// scriptAddShape of an oval.
    static std::shared_ptr<PlotArrow> scriptAddOval(PlotHeader &plot, const QList<double> &arrowPoints);
    /// scriptAddShape of a line.
    static std::shared_ptr<PlotArrow> scriptAddLine(PlotHeader &plot, const QList<double> &arrowPoints);

    // ---- display list interface

    /// Shaft and heads, or the filled and stroked rectangle or oval.
    void stroke(QPainter &painter) override;
    /// A shape is drawn whole by its stroke: the data set's symbols and error bars are not its own.
    void strokeMore(QPainter &) override {}
    /// Dashed rings around the two ends.
    void showSelected(QPainter &painter, bool windowIsMain) override;
    /// A region code (above): 6-unit squares at the ends, 12-unit squares at arrowheads.
    int objectContainsPoint(const QPointF &viewPoint) const override;
    /// The private shape type and plain text.
    void copyObject(QMimeData &data) override;
    /// 1 near the start and 3 near the head (the view then drags that end through OrientArrow),
    /// else 2 with the shape copied into `data` (the view drags dragImage).
    int beginDrag(const QPointF &mouseViewPoint, QMimeData &data) override;
    /// Region 2 recolours the arrowhead fill (and its outline when the two matched).
    void setColor_inRegion(const ColorOrText &color, int region) override;
    /// Arrow keys move shapes.
    bool isNudgeable() const override;
    /// The data table with its "#setShape" row, after the class label when asked.
    QString textRepresentation(int version, bool classLabel) const override;

private:
    void initShapeStyle();
    QPainterPath bodyPath() const;

    /// Where the last drag of the whole shape started.
    QPointF m_dragOrigin;
    /// Shape code.
    int m_shapeType = Arrow;
};
