/*
 * Draws a condition's stored glyph in 2D and supplies the geometry helpers for building one.
 * stroke() runs the sequence: it checks path, start time and kind, asks movePath for an offset,
 * outlines the path with color() and bcLineWidth(), then calls fillPath. The virtual defaults
 * describe an unfilled, unmoved glyph on the mesh, and subclasses override the steps that differ.
 * The shared size is read when makeArrow builds a path, so changing it later does not resize
 * existing arrows.
 */
#include "mesh/BoundaryCondition.h"

#include "mesh/Element.h"
#include "mesh/MaterialPointList.h"
#include "mesh/PlotDrawingContext2D.h"

#include <QPainter>

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
/// Set before any results are read and read on the main thread only.
float g_bcSize = 0.03f;
} // namespace

BoundaryCondition::~BoundaryCondition() = default;

void BoundaryCondition::setStyle(int style, double value, double ftime)
{
    m_style = style;
    m_value = value;
    m_ftime = ftime;
}

bool BoundaryCondition::bcOnPoints() const
{
    return false;
}

bool BoundaryCondition::rotates(const BoundaryCondition &) const
{
    return false;
}

float BoundaryCondition::bcLineWidth() const
{
    return 1.0f;
}

QColor BoundaryCondition::color() const
{
    return Element::color();
}

float BoundaryCondition::bcSize()
{
    return g_bcSize;
}

void BoundaryCondition::setBcSize(float size)
{
    g_bcSize = size;
}

double BoundaryCondition::largerSide(const QRectF &bounds)
{
    return std::max(std::abs(bounds.width()), std::abs(bounds.height()));
}

QPainterPath BoundaryCondition::makeArrow(const QRectF &bounds, float &scale)
{
    const float a = float(double(g_bcSize) * largerSide(bounds) * double(scale));
    // `scale` goes in as a factor and comes out as a length: bounds of 100 by 40 with factor 1 and
    // size 0.03 give 3. Reusing the variable for a second arrow would apply that length as the
    // factor.
    scale = a;
    QPainterPath arrow;
    arrow.moveTo(0.0, 0.0);
    arrow.lineTo(a, 0.0);
    // For a = 3 the barbs end at (2.4, ±0.375) and the notch between them lies at (2.5, 0).
    arrow.lineTo(a - a / 5.0, 0.125 * a);
    arrow.lineTo(a - a / 6.0, 0.0);
    arrow.lineTo(a - a / 5.0, -0.125 * a);
    arrow.lineTo(a, 0.0);
    return arrow;
}

QPainterPath BoundaryCondition::turnedAndMoved(const QPainterPath &path, double degrees, double dx, double dy)
{
    // Written out rather than through QTransform::rotate, whose sense depends on the y axis of
    // the device; model axes have y up, and positive angles turn counter-clockwise.
    double c, s;
    const double quarters = degrees / 90.0;
    // The magnitude limit also keeps infinity out, which equals its own truncation and would make
    // fmod return NaN, with no valid conversion to int.
    if (std::abs(quarters) < 1e9 && quarters == std::trunc(quarters)) {
        // Quarter turns exactly, so that glyphs along the axes stay on them.
        static constexpr double cosines[4] = {1.0, 0.0, -1.0, 0.0};
        // fmod keeps the sign, hence the added 4: -90 degrees gives -1, then 3, so c = 0 and s =
        // -1. The sine is the cosine one quarter turn earlier, which is index q + 3 modulo 4.
        const int q = int(std::fmod(quarters, 4.0) + 4.0) % 4;
        c = cosines[q];
        s = cosines[(q + 3) % 4];
    } else {
        const double radians = degrees * std::numbers::pi / 180.0;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    // QTransform maps x to c·x - s·y + dx and y to s·x + c·y + dy, so the move comes after the
    // turn and is not rotated itself. At 90 degrees (1, 0) lands on (0, 1) before the move.
    return QTransform(c, s, -s, c, dx, dy).map(path);
}

bool BoundaryCondition::notStarted(double time) const
{
    // A time equal to the start time counts as started. Styles other than these three are never
    // held back.
    return time < m_ftime && (m_style == 1 || m_style == 2 || m_style == 5);
}

void BoundaryCondition::stroke(PlotDrawingContext2D &context, const MaterialPointList *points, double time,
                               const MeshPlotDocument *doc)
{
    const QPainterPath *path = BCPath();
    if (!path || notStarted(time))
        return;
    // Particle glyphs are drawn with the particles, mesh glyphs with the mesh.
    if (bcOnPoints() != (points != nullptr))
        return;
    QPointF offset;
    if (!movePath(offset, points, time, context, doc))
        return;
    const QPainterPath placed = offset.isNull() ? *path : path->translated(offset);
    QPainter *painter = context.painter();
    painter->setPen(QPen(color(), double(bcLineWidth() * Element::lineWidth() * context.pixel())));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(placed);
    // Runs after the outline, so a fill paints over the inner half of the line.
    fillPath(context, placed);
}

void BoundaryCondition::glStroke(PlotDrawingContextGL &, const MaterialPointList *, const std::vector<NodalPoint> *,
                                 double, const Rect3 &, const MeshPlotDocument *)
{
}

bool BoundaryCondition::movePath(QPointF &offset, const MaterialPointList *, double, const PlotDrawingContext2D &,
                                 const MeshPlotDocument *)
{
    offset = QPointF();
    return true;
}

void BoundaryCondition::fillPath(PlotDrawingContext2D &, const QPainterPath &) {}

void BoundaryCondition::fillGlyph(PlotDrawingContext2D &context, const QPainterPath &placed, const QColor &color)
{
    QPainter *painter = context.painter();
    // Without a pen the fill adds no width to the shape. The pen is left off afterwards, and
    // stroke() sets its own before drawing.
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawPath(placed);
    painter->setBrush(Qt::NoBrush);
}
