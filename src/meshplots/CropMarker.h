// The rubber-band rectangle of the 2D view: dragging outside it selects a new one, dragging
// inside moves it. Points are in the view's model units; the rectangle is the crop of stills and
// movie frames.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

/// The rectangle spanning two points: origin the smaller coordinates, size the differences.
QRectF RectFromCorners(const QPointF &a, const QPointF &b);

class CropMarker
{
public:
    enum TrackingMode { Idle = 0, Selecting = 1, Moving = 2 };

    CropMarker() = default;

    const QRectF &selectedRect() const { return m_selectedRect; }
    void setSelectedRect(const QRectF &rect) { m_selectedRect = rect; }
    void setSelectedRectOrigin(const QPointF &origin) { m_selectedRect.moveTopLeft(origin); }
    void setSelectedRectSize(const QSizeF &size) { m_selectedRect.setSize(size); }
    void moveSelectedRectBy(const QSizeF &delta) { m_selectedRect.translate(delta.width(), delta.height()); }
    void setStrokeColor(const QColor &color) { m_strokeColor = color; }
    int trackingMode() const { return m_trackingMode; }

    /// Starts moving when the point lies inside the rectangle, else selecting a new one.
    void mouseDown(const QPointF &point);
    void mouseDragged(const QPointF &point);
    void mouseUp(const QPointF &point);

    void startSelectingAtPoint(const QPointF &point);
    void continueSelectingAtPoint(const QPointF &point);
    void stopSelectingAtPoint(const QPointF &point);
    void startMovingAtPoint(const QPointF &point);
    void continueMovingAtPoint(const QPointF &point);
    void stopMovingAtPoint(const QPointF &point);

    /// Strokes the rectangle in the stroke colour with the painter's current pen width.
    void drawCropMarker(QPainter &painter, double lineWidth) const;

private:
    QRectF m_selectedRect;
    QPointF m_lastLocation;
    QColor m_strokeColor = QColor(Qt::blue);
    int m_trackingMode = Idle;
};
