/*
 * Passes vertices through three stages in a fixed order: column merging, clipping, then
 * straight-line simplification, whose finished runs go to the draw callback. Each stage holds back
 * points until later ones settle them, so finish() must follow the last add() or the tail of the
 * curve is lost. A gap flushes the stages in the same order, and the points keep their sequence
 * throughout.
 */
#include "xyplot/CurveReducer.h"

#include <algorithm>
#include <cmath>

namespace {

/// Liang-Barsky: cuts the segment a-b to the rectangle; false when nothing of it is inside.
bool clipSegment(const QRectF &r, QPointF &a, QPointF &b)
{
    // The visible part is the parameter range t0 to t1 along a-b. For x limits 0 and 10, a segment
    // from x -5 to 15 enters at 5/20 = 0.25 and leaves at 15/20 = 0.75, which gives x 0 and 10.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge has no crossing to divide for; it is either wholly
        // beyond the edge or not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    // Both cuts are measured from the original start, which the next step may overwrite. An end
    // that is not cut keeps its exact value, and addClipped relies on that to recognise cuts.
    const QPointF start = a;
    if (t0 > 0)
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    if (t1 < 1)
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    return true;
}

} // namespace

CurveReducer::CurveReducer(const QRectF &clip, double column, double tolerance,
                           std::function<void(const std::vector<QPointF> &)> draw)
    : m_column(column)
    , m_clip(clip)
    , m_tolerance(tolerance)
    , m_draw(std::move(draw))
{
}

void CurveReducer::add(const QPointF &point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
        // A point that cannot be drawn breaks the curve, as a gap.
        flushColumn();
        // The pending column was passed on first because its points still belong to this run.
        // Clearing m_havePrevious keeps the next point from being joined across the gap.
        endRun();
        m_havePrevious = false;
        return;
    }
    if (m_column > 0)
        addColumnPoint(point);
    else
        addClipped(point);
}

void CurveReducer::finish()
{
    flushColumn();
    endRun();
    m_havePrevious = false;
}

// ---- column stage

void CurveReducer::addColumnPoint(const QPointF &p)
{
    // Rounding down keeps columns equally wide on both sides of zero: with a width of 0.5, x -0.2
    // falls in column -1 and 0.2 in column 0.
    const auto index = std::int64_t(std::floor(p.x() / m_column));
    if (m_inColumn && index == m_columnIndex) {
        if (p.y() < m_low.y()) {
            m_low = p;
            m_lowAt = m_count;
        }
        if (p.y() > m_high.y()) {
            m_high = p;
            m_highAt = m_count;
        }
        m_last = p;
        ++m_count;
        return;
    }
    flushColumn();
    m_inColumn = true;
    m_columnIndex = index;
    // A single point starts as first, last, lowest and highest at once; the positions recorded
    // with the extremes later restore their order.
    m_first = m_last = m_low = m_high = p;
    m_lowAt = m_highAt = 0;
    m_count = 1;
}

void CurveReducer::flushColumn()
{
    if (!m_inColumn)
        return;
    m_inColumn = false;
    // Passes on at most four points in order of arrival: heights 3, 4, 9, 1, 2, 5 become 3, 9, 1,
    // 5.
    addClipped(m_first);
    const std::size_t lastAt = m_count - 1;
    // Skips an extreme that is also the first or last point, which is sent separately. Equal
    // positions mean that both extremes are the first point, so neither branch below is needed.
    auto inner = [&](std::size_t at, const QPointF &p) {
        if (at != 0 && at != lastAt)
            addClipped(p);
    };
    if (m_lowAt < m_highAt) {
        inner(m_lowAt, m_low);
        inner(m_highAt, m_high);
    } else if (m_highAt < m_lowAt) {
        inner(m_highAt, m_high);
        inner(m_lowAt, m_low);
    }
    if (lastAt > 0)
        addClipped(m_last);
}

// ---- clip stage

void CurveReducer::addClipped(const QPointF &next)
{
    if (!m_havePrevious) {
        m_havePrevious = true;
        m_previous = next;
        return;
    }
    QPointF a = m_previous;
    QPointF b = next;
    // Keeps the uncut vertex, since the next segment starts there and not at the border.
    m_previous = next;
    const QRectF &r = m_clip;
    const bool inside = a.x() >= r.left() && a.x() <= r.right() && a.y() >= r.top() && a.y() <= r.bottom()
        && b.x() >= r.left() && b.x() <= r.right() && b.y() >= r.top() && b.y() <= r.bottom();
    if (inside) {
        if (m_run.empty())
            addToRun(a);
        addToRun(b);
        return;
    }
    const QPointF original = a;
    if (!clipSegment(r, a, b)) {
        endRun();
        return;
    }
    // A cut start means the curve comes back in from outside, so a new polyline begins instead of
    // a line along the border from the old exit.
    if (a != original || m_run.empty()) {
        endRun();
        addToRun(a);
    }
    addToRun(b);
    // The curve leaves here, so the polyline ends at the border.
    if (b != next)
        endRun();
}

// ---- simplifier stage

void CurveReducer::addToRun(const QPointF &p)
{
    m_runLast = p;
    if (m_run.empty()) {
        m_run.push_back(p);
        m_anchor = p;
        m_havePiece = false;
        return;
    }
    if (!m_havePiece) {
        startPiece(p);
        return;
    }
    const QPointF d = p - m_anchor;
    // With the unit direction, these are the distances along and beside the open piece. For
    // direction (1, 0), reach 5 and tolerance 0.25, the point (8, 0.1) extends the piece to 8,
    // while (8, 1) is too far aside and (4, 0) turns back too far; both end it.
    const double along = d.x() * m_direction.x() + d.y() * m_direction.y();
    const double across = d.x() * m_direction.y() - d.y() * m_direction.x();
    if (std::abs(across) <= m_tolerance && along >= m_reach - m_tolerance) {
        if (along > m_reach) {
            m_reach = along;
            m_far = p;
        }
        return;
    }
    // The farthest accepted point becomes a vertex and the anchor of the piece towards p.
    m_run.push_back(m_far);
    m_anchor = m_far;
    m_havePiece = false;
    startPiece(p);
}

void CurveReducer::startPiece(const QPointF &p)
{
    const QPointF d = p - m_anchor;
    const double length = std::sqrt(d.x() * d.x() + d.y() * d.y());
    // Points this close to the last vertex are drawn by it.
    if (length <= m_tolerance)
        return;
    // The length is above 0 here even with a tolerance of 0, so the division is defined.
    m_direction = d / length;
    m_reach = length;
    m_far = p;
    m_havePiece = true;
}

void CurveReducer::endRun()
{
    if (m_run.empty())
        return;
    if (m_havePiece)
        m_run.push_back(m_far);
    // Points may have been absorbed without becoming vertices; the true last one is added if it
    // would otherwise be visibly missed.
    const QPointF d = m_runLast - m_run.back();
    if (std::abs(d.x()) + std::abs(d.y()) > m_tolerance)
        m_run.push_back(m_runLast);
    // A lone point makes no line and is dropped.
    if (m_run.size() > 1)
        m_draw(m_run);
    m_run.clear();
    m_havePiece = false;
}
