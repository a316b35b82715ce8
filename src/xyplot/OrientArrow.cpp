/*
 * Tracks a fixed and a moving end for one shape while the mouse drags, and changes the shape
 * itself only on release. Construction picks the end that moves; every drag event works it out
 * again from the mouse point and the fixed end, and painting reads both. The release does that
 * once more and hands the pair over with the start first, whichever end was dragged.
 */
#include "xyplot/OrientArrow.h"

#include "xyplot/PlotArrow.h"
#include "xyplot/PlotHeader.h"

#include <QPainter>

#include <cmath>

std::unique_ptr<OrientArrow> OrientArrow::dragForArrow(const std::shared_ptr<PlotArrow> &target, int endCode)
{
    return std::make_unique<OrientArrow>(target, endCode);
}

// Any code but StartEnd becomes HeadEnd, so the other methods need to test for StartEnd only.
OrientArrow::OrientArrow(const std::shared_ptr<PlotArrow> &target, int endCode)
    : m_target(target)
    , m_endCode(endCode == StartEnd ? StartEnd : HeadEnd)
{
    const QPointF start = target->startPt();
    const QPointF head = target->headPt();
    m_movePt = m_endCode == StartEnd ? start : head;
    m_fixPt = m_endCode == StartEnd ? head : start;
}

void OrientArrow::findMovePt(const QPointF &viewPoint, bool shiftKey)
{
    m_movePt = viewPoint;
    const int shape = m_target->shapeType();
    if (!shiftKey || shape == PlotArrow::Rectangle || shape == PlotArrow::Oval)
        return;
    const double dx = m_movePt.x() - m_fixPt.x();
    const double dy = m_movePt.y() - m_fixPt.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    // With both ends on one point there is no direction to snap to, and the division below would
    // be by zero.
    if (length == 0)
        return;
    // The cosine of the angle to the horizontal. The limits are cos 22.5° and cos 67.5°, so each
    // direction owns an equal sector: from (0,0) the mouse at (10,3) gives 0.958 and snaps to
    // (10,0).
    const double c = std::abs(dx) / length;
    if (c >= 0.92388) {
        m_movePt.setY(m_fixPt.y());
    } else if (c <= 0.382683) {
        m_movePt.setX(m_fixPt.x());
    } else {
        // 1/√2 of the length on each axis keeps the drag as long as it was: (10,8) is 12.8 long
        // and snaps to about (9.06, 9.06).
        const double f = 0.707107 * length;
        m_movePt = m_fixPt + QPointF(dx < 0 ? -f : f, dy < 0 ? -f : f);
    }
}

void OrientArrow::mouseDragged(const QPointF &viewPoint, bool shiftKey)
{
    findMovePt(viewPoint, shiftKey);
}

void OrientArrow::drawDragArrow(QPainter &painter) const
{
    const int shape = m_target->shapeType();
    painter.save();
    if (shape == PlotArrow::Rectangle || shape == PlotArrow::Oval) {
        QPen pen = painter.pen();
        pen.setColor(m_target->symbolLineColor());
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF r = QRectF(m_fixPt, m_movePt).normalized();
        if (shape == PlotArrow::Oval)
            painter.drawEllipse(r);
        else
            painter.drawRect(r);
    } else {
        painter.setPen(QPen(m_target->color(), m_target->drawLineWidth()));
        painter.drawLine(m_fixPt, m_movePt);
        if (shape == PlotArrow::DoubleArrow) {
            m_target->drawArrowFrom(painter, m_fixPt, m_movePt);
            m_target->drawArrowFrom(painter, m_movePt, m_fixPt);
        } else if (shape == PlotArrow::Arrow) {
            if (m_endCode == StartEnd)
                m_target->drawArrowFrom(painter, m_movePt, m_fixPt);
            else
                m_target->drawArrowFrom(painter, m_fixPt, m_movePt);
        }
    }
    painter.restore();
}

void OrientArrow::mouseUp(const QPointF &viewPoint, bool shiftKey)
{
    findMovePt(viewPoint, shiftKey);
    if (m_endCode == StartEnd)
        m_target->setEndPoints({m_movePt, m_fixPt});
    else
        m_target->setEndPoints({m_fixPt, m_movePt});
    m_target->setUndoActionName(QStringLiteral("Orient Arrow"));
}
