// The outline of one element as a short polyline in single precision that returns to its start.
// A fixed array rather than a general path object: a mesh of a million elements keeps a million
// outlines, and none of them needs the heap.
#pragma once

#include <QPainterPath>
#include <QPointF>

class QPainter;

class ElementOutline
{
public:
    /// The longest outline: the eight outline nodes of a quadratic quadrilateral and the return.
    static constexpr int Capacity = 10;

    /// Adds a point, rounded to single precision; points beyond the capacity are dropped.
    void append(double x, double y);

    int count() const { return m_count; }
    QPointF point(int i) const { return QPointF(double(m_x[i]), double(m_y[i])); }

    /// Whether (x, y) lies inside the closed polygon the outline traces (crossing rule; a point
    /// on an edge belongs to one side consistently, so neighbours never both claim it).
    bool contains(double x, double y) const;
    /// Strokes the polyline with the painter's pen.
    void stroke(QPainter &painter) const;
    QPainterPath painterPath() const;

private:
    int m_count = 0;
    float m_x[Capacity] = {};
    float m_y[Capacity] = {};
};
