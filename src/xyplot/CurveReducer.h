// Turns the vertices of a long solid curve into the few polylines a device can show: runs of
// points within one device column become their first, lowest, highest and last points; the
// pieces are cut to a rectangle; points within a tolerance of one straight piece extend it.
// Dashed curves must not go through it: cutting would restart their dash pattern.
#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <vector>

class CurveReducer
{
public:
    /// `column`: the width of one device column in view units (0: no column merging);
    /// `tolerance`: how far a point may lie from the straight piece that stands for it.
    /// `draw` receives each finished polyline of two or more points.
    CurveReducer(const QRectF &clip, double column, double tolerance,
                 std::function<void(const std::vector<QPointF> &)> draw);
    /// The next vertex of the curve.
    void add(const QPointF &point);
    /// Draws what is pending; the next vertex starts a new curve.
    void finish();

private:
    void addColumnPoint(const QPointF &point);
    void flushColumn();
    void addClipped(const QPointF &point);
    void addToRun(const QPointF &point);
    void endRun();
    void startPiece(const QPointF &point);

    // Column stage: the points of the current column in order.
    double m_column;
    bool m_inColumn = false;
    std::int64_t m_columnIndex = 0;
    QPointF m_first, m_last, m_low, m_high;
    std::size_t m_lowAt = 0, m_highAt = 0, m_count = 0;

    // Clip stage.
    QRectF m_clip;
    bool m_havePrevious = false;
    QPointF m_previous;

    // Simplifier stage: the run being built and its open straight piece.
    double m_tolerance;
    std::vector<QPointF> m_run;
    bool m_havePiece = false;
    QPointF m_anchor, m_direction, m_far, m_runLast;
    double m_reach = 0;

    std::function<void(const std::vector<QPointF> &)> m_draw;
};
