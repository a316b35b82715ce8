#include "mesh/ElementOutline.h"

#include <QPainter>

void ElementOutline::append(double x, double y)
{
    if (m_count >= Capacity)
        return;
    m_x[m_count] = float(x);
    m_y[m_count] = float(y);
    ++m_count;
}

bool ElementOutline::contains(double x, double y) const
{
    // The polyline returns to its start, so its segments already close the polygon; an outline
    // that does not (a stray open one) is closed here all the same.
    bool inside = false;
    for (int i = 0, j = m_count - 1; i < m_count; j = i++) {
        const double xi = m_x[i], yi = m_y[i], xj = m_x[j], yj = m_y[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

void ElementOutline::stroke(QPainter &painter) const
{
    QPointF points[Capacity];
    for (int i = 0; i < m_count; ++i)
        points[i] = point(i);
    painter.drawPolyline(points, m_count);
}

QPainterPath ElementOutline::painterPath() const
{
    QPainterPath path;
    if (m_count == 0)
        return path;
    path.moveTo(point(0));
    for (int i = 1; i < m_count; ++i)
        path.lineTo(point(i));
    return path;
}
