// The drag of one end of a shape: the other end stays, the dragged end follows the mouse (with
// the shift key snapping lines and arrows to the horizontal, the vertical or 45 degrees), and
// the mouse release sets both ends as one undoable step ("Orient Arrow"). The view owns it from
// the first drag event to the release and draws its rubber band after every object.
#pragma once

#include <QPointF>

#include <memory>

class PlotArrow;
class QPainter;

class OrientArrow
{
public:
    /// The end being dragged.
    enum EndCode : int { StartEnd = 1, HeadEnd = 3 };

    /// dragForArrow: a drag of the start (1) or the head (3) of the shape.
    static std::unique_ptr<OrientArrow> dragForArrow(const std::shared_ptr<PlotArrow> &target, int endCode);
    /// initForArrow.
    OrientArrow(const std::shared_ptr<PlotArrow> &target, int endCode);

    /// Sets the moving end from the mouse's view point.
    void findMovePt(const QPointF &viewPoint, bool shiftKey);
    /// findMovePt; the caller redraws the view.
    void mouseDragged(const QPointF &viewPoint, bool shiftKey);
    /// The rubber band between the two ends.
    void drawDragArrow(QPainter &painter) const;
    /// findMovePt, then the shape's end points as one step named "Orient Arrow"; the caller
    /// redraws, selects the shape and drops the drag.
    void mouseUp(const QPointF &viewPoint, bool shiftKey);

    /// The shape.
    PlotArrow *target() const { return m_target.get(); }
    /// The end that stays.
    const QPointF &fixPt() const { return m_fixPt; }
    /// The end that follows the mouse.
    const QPointF &movePt() const { return m_movePt; }
    /// 1 or 3.
    int endCode() const { return m_endCode; }

private:
    /// The shape whose end is dragged; held while the drag lasts.
    std::shared_ptr<PlotArrow> m_target;
    /// The end that stays (view units).
    QPointF m_fixPt;
    /// The end that follows the mouse.
    QPointF m_movePt;
    /// 1 start, 3 head.
    int m_endCode;
};
