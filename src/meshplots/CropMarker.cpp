/*
 * Keeps the crop rectangle and turns mouse presses, drags and releases into changes of it. A press
 * picks the mode, Selecting or Moving; drags and the release then follow that mode, and the
 * release sets it back to Idle. m_lastLocation is the fixed corner while selecting but the
 * previous mouse point while moving.
 */
#include "meshplots/CropMarker.h"

#include <QPainter>
#include <QPen>

#include <cmath>

QRectF RectFromCorners(const QPointF &a, const QPointF &b)
{
    // Corners may come in any order: (5, 2) and (1, 6) give origin (1, 2) and size 4 by 4.
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

void CropMarker::mouseDown(const QPointF &point)
{
    // QRectF::contains counts an empty rectangle as containing nothing, as the click test wants.
    if (m_selectedRect.width() > 0 && m_selectedRect.height() > 0 && m_selectedRect.contains(point))
        startMovingAtPoint(point);
    else
        startSelectingAtPoint(point);
}

void CropMarker::mouseDragged(const QPointF &point)
{
    switch (m_trackingMode) {
    case Selecting: continueSelectingAtPoint(point); break;
    case Moving: continueMovingAtPoint(point); break;
    default: qWarning("Bad tracking mode in [CropMarker mouseDragged]"); break;
    }
}

void CropMarker::mouseUp(const QPointF &point)
{
    switch (m_trackingMode) {
    case Selecting: stopSelectingAtPoint(point); break;
    case Moving: stopMovingAtPoint(point); break;
    default: qWarning("Bad tracking mode in [CropMarker mouseUp]"); break;
    }
}

void CropMarker::startSelectingAtPoint(const QPointF &point)
{
    m_lastLocation = point;
    m_trackingMode = Selecting;
    // The old selection is dropped at once; a click without a drag leaves a rectangle of no size,
    // which is not drawn.
    m_selectedRect = RectFromCorners(point, point);
}

void CropMarker::continueSelectingAtPoint(const QPointF &point)
{
    m_selectedRect = RectFromCorners(m_lastLocation, point);
}

void CropMarker::stopSelectingAtPoint(const QPointF &point)
{
    // The release point counts as the last drag, so the rectangle ends where the button came up.
    continueSelectingAtPoint(point);
    m_trackingMode = Idle;
}

void CropMarker::startMovingAtPoint(const QPointF &point)
{
    m_lastLocation = point;
    m_trackingMode = Moving;
}

void CropMarker::continueMovingAtPoint(const QPointF &point)
{
    // Each drag adds only the distance since the last one, so m_lastLocation must advance with it
    // or the shifts would add up twice.
    m_selectedRect.translate(point - m_lastLocation);
    m_lastLocation = point;
}

void CropMarker::stopMovingAtPoint(const QPointF &point)
{
    continueMovingAtPoint(point);
    m_trackingMode = Idle;
}

void CropMarker::drawCropMarker(QPainter &painter, double lineWidth) const
{
    // isNull() needs both sides to be zero, so a selection dragged along one axis still shows as a
    // line.
    if (m_selectedRect.isNull())
        return;
    painter.save();
    QPen pen(m_strokeColor);
    pen.setWidthF(lineWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_selectedRect);
    painter.restore();
}
