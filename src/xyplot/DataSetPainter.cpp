/*
 * Paints one data set in two passes: strokeFirst draws bars and the curve, strokeSecond draws
 * error bars, deviations or boxes and then the symbols, so symbols end up on top. The constructor
 * fetches the coordinates, the map to view units and the drawing sizes that both passes share.
 * Long solid curves go through CurveReducer, and many equal symbols on an image are copied from
 * small prepared pictures. The stroke methods work within a saved painter state and restore it, so
 * they leave no pen, clip or transform behind.
 */
#include "xyplot/DataSetPainter.h"

#include "xyplot/CurveReducer.h"

#include "platform/UserDefaults.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotFrame.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// A circle of radius m / kSqrtPi has the area of a square of side m, so round and square symbols
// look equally large.
constexpr double kSqrtPi = 1.772453851021233;
constexpr double kHalfRoot2 = 0.70710678;

double defaultRatio(const char *key, double fallback)
{
    const double v = UserDefaults::standard().doubleForKey(QString::fromLatin1(key));
    // A stored ratio that is 0, negative or not a number gives way to the fallback, so a dash
    // pattern has no empty element.
    return v > 0 ? v : fallback;
}

/// The dash pattern of a line type in pen widths; empty for solid and filled lines.
QList<qreal> dashPattern(int lineType)
{
    const double dot = defaultRatio("Dot aspect ratio", 1.3);
    const double dotSpace = defaultRatio("Dot space aspect ratio", 1.6);
    const double dash = defaultRatio("Dash aspect ratio", 5.0);
    const double dashSpace = defaultRatio("Dash space aspect ratio", 2.5);
    // The lists alternate drawn and blank lengths, as Qt expects, in multiples of the pen width.
    // With the fallbacks a dash-dot line of width 2 draws 10, skips 3.2, draws 2.6 and skips 3.2.
    switch (lineType) {
    case PlotArray::DottedLine:
        return {dot, dotSpace};
    case PlotArray::DashedLine:
        return {dash, dashSpace};
    case PlotArray::DashDotLine:
        return {dash, dotSpace, dot, dotSpace};
    default:
        return {};
    }
}

QPen solidPen(const QColor &color, double width)
{
    // Flat caps end a line exactly at its value and mitred joins keep corners sharp; Qt's default
    // square cap would lengthen each end by half the width.
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

/// How many device pixels one view unit covers.
double deviceScale(const QPainter &painter)
{
    const QTransform t = painter.combinedTransform();
    // The root of the determinant is the mean scale of both axes: 2 for a scale of 2 by 2, and
    // also for 1 by 4. The absolute value removes the sign of the y flip.
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

} // namespace

DataSetPainter::DataSetPainter(const PlotArray &set, const PlotHeader &plot)
    : m_set(set)
    , m_plot(plot)
    , m_map(plot.pixelMap())
{
    const auto drawn = set.drawnPoints();
    // The loops run to the length of m_y and use the same index in m_x, so both must hold the same
    // points in the same order.
    m_x = drawn.first;
    m_y = drawn.second;
    m_m = set.drawSymbolSize();
    m_sw = set.drawSymbolLineWidth();
    m_lw = set.drawLineWidth();
    m_e = set.drawErrorBarSize();
    m_ew = set.drawErrorBarLineWidth();
}

// ---- first pass

void DataSetPainter::strokeFirst(QPainter &painter) const
{
    if (m_y->empty())
        return;
    const int code = m_set.symbolType();
    // These two codes stand for bars, which are painted before the curve so that the line stays
    // visible over them.
    if (code == symbol('I') || code == symbol('J'))
        strokeBars(painter);
    if (m_set.lineType() != PlotArray::NoLine)
        strokeCurve(painter);
}

void DataSetPainter::strokeBars(QPainter &painter) const
{
    const bool vertical = m_set.symbolType() == symbol('I');
    double t = m_m;
    const qint64 n = m_plot.barCharts();
    // The bars of one slot share its width only in a bar chart; elsewhere (a histogram) one x
    // unit has nothing to do with the bars and may be far below a pixel.
    if (vertical && n > 0 && m_plot.barValues()) {
        // One x unit is the slot that all bar charts share: if it covers 40 view units and there
        // are 4 charts, a bar is at most 10 wide.
        const double unit = m_map.px(1) - m_map.px(0);
        t = std::min(t, unit / double(n));
    }
    const QRectF &r = m_map.rect;
    // Bars grow from the value 0, or from the nearest frame edge when 0 is outside the limits: on
    // a y axis from 10 to 50 they stand on the lower edge.
    const double x0 = std::clamp(m_map.px(0), r.left(), r.right());
    const double y0 = std::clamp(m_map.py(0), r.top(), r.bottom());
    const QColor fill = m_set.symbolFillColorWithTrans();
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    for (std::size_t i = 0; i < m_y->size(); ++i) {
        const double px = m_map.px((*m_x)[i]);
        const double py = m_map.py((*m_y)[i]);
        // The smaller coordinate and the absolute difference give a rectangle of positive size for
        // values below the base line too.
        const QRectF bar = vertical ? QRectF(px - t / 2, std::min(y0, py), t, std::abs(py - y0))
                                    : QRectF(std::min(x0, px), py - t / 2, std::abs(px - x0), t);
        QPainterPath path;
        path.addRect(bar);
        // The fill comes first, so that it does not cover the inner half of the outline.
        fillSymbol(painter, path, fill);
        painter.setPen(solidPen(m_set.symbolLineColor(), m_sw));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bar);
    }
    painter.restore();
}

void DataSetPainter::strokeCurve(QPainter &painter) const
{
    const int type = m_set.lineType();
    const QRectF &r = m_map.rect;
    const std::size_t count = m_y->size();
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    if (type == PlotArray::SolidLine) {
        // Solid lines go through the reducer, so a million points cost what the pixels they
        // cover cost; dashed lines keep their whole path.
        QPen pen(m_set.color(), m_lw);
        // Round caps of neighbouring pieces overlap. On an opaque line that is invisible, but a
        // translucent one would show darker spots, so it gets flat caps and is stroked as a whole.
        const bool opaque = m_set.color().alpha() == 255;
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(opaque ? Qt::RoundCap : Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QTransform t = painter.combinedTransform();
        const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
        // The lower bound keeps a degenerate transform from causing a division by zero below.
        const double scale = std::max(deviceScale(painter), 1e-9);
        // Raster devices merge whole device columns; vector devices keep 1/20 of a unit.
        double column = 0;
        // View columns match device columns only without rotation or shear. Merging can leave four
        // points a column, so it starts above four points per view unit of width: over 2000 points
        // for a width of 500. At a horizontal scale of 2 a raster column is 0.5 units wide.
        if (t.type() <= QTransform::TxScale && count > 4 * std::size_t(std::max(1.0, r.width())))
            column = raster ? 1 / std::max(std::abs(t.m11()), 1e-9) : 0.05;
        // The tolerance is set in device pixels and converted to view units: a quarter pixel at
        // scale 2 is 0.125.
        const double tolerance = (raster ? 0.25 : 0.02) / scale;
        // The rectangle is wider than the painter's clip by the line width, so the ends made by
        // cutting, with their caps, lie outside the visible area.
        CurveReducer reducer(r.adjusted(-m_lw, -m_lw, m_lw, m_lw), column, tolerance,
                             [&](const std::vector<QPointF> &points) {
                                 // An opaque line is stroked in short pieces that share their end
                                 // points (round ends meeting as a round join would): the
                                 // antialiased rasteriser's cost grows with the extent of a path,
                                 // not only with its length.
                                 const std::size_t piece = opaque ? 4 : points.size();
                                 // Ten points of an opaque line are drawn as 0-4, 4-8 and 8-9. The
                                 // condition stops before a piece of one point, and a translucent
                                 // line takes a single turn.
                                 for (std::size_t k = 0; k + 1 < points.size(); k += piece)
                                     painter.drawPolyline(points.data() + k,
                                                          int(std::min(piece + 1, points.size() - k)));
                             });
        for (std::size_t i = 0; i < count; ++i)
            reducer.add(m_map((*m_x)[i], (*m_y)[i]));
        // Without this call the last column and the last polyline would stay undrawn.
        reducer.finish();
    } else {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        // The first point exists because strokeFirst returns early for an empty set.
        path.moveTo(m_map((*m_x)[0], (*m_y)[0]));
        for (std::size_t i = 1; i < count; ++i)
            path.lineTo(m_map((*m_x)[i], (*m_y)[i]));
        // The area is closed by a straight line from the last point to the first and gets no
        // outline. Winding fill also colours parts where the outline overlaps itself in the same
        // direction.
        if (type == PlotArray::FilledLine) {
            path.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_set.color());
            painter.drawPath(path);
        } else {
            QPen pen(m_set.color(), m_lw);
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern(dashPattern(type));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        }
    }
    painter.restore();
}

// ---- second pass

void DataSetPainter::strokeSecond(QPainter &painter) const
{
    if (m_y->empty())
        return;
    if (!m_set.hideErrorBars()) {
        // Types 1 and 2 are bars with caps; any other value is left to strokeBoxes, which sorts
        // out boxes, violins and outliers.
        switch (m_set.errorBarType()) {
        case 1:
            strokeErrorBars(painter);
            break;
        case 2:
            strokeDeviations(painter);
            break;
        default:
            strokeBoxes(painter);
            break;
        }
    }
    strokeSymbols(painter);
}

void DataSetPainter::beginErrorBars(QPainter &painter) const
{
    // This save is matched by the restore at the end of the calling method, so a caller must not
    // return early after beginErrorBars.
    painter.save();
    painter.setClipRect(m_map.rect, Qt::IntersectClip);
    painter.setPen(solidPen(m_set.errorBarLineColor(), m_ew));
    painter.setBrush(Qt::NoBrush);
}

void DataSetPainter::strokeErrorBars(QPainter &painter) const
{
    const bool hasX = m_set.xplus().has_value();
    const bool hasY = m_set.yplus().has_value();
    if (!hasX && !hasY)
        return;
    const double half = 0.5 * m_e;
    beginErrorBars(painter);
    // The bars take their centres from the set's own data arrays, not from the drawn points used
    // for curve and symbols.
    const std::vector<double> &xs = m_set.xData().values();
    const std::vector<double> &ys = m_set.yData().values();
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const double x = xs[i];
        const double y = ys[i];
        const QPointF p = m_map(x, y);
        QPainterPath path;
        // Adds a stem from the point to the end of the range and a cap across it. The cap is m_e
        // long in all, so a size of 6 reaches 3 to either side.
        auto bar = [&](const QPointF &end, bool horizontalBar) {
            path.moveTo(p);
            path.lineTo(end);
            if (horizontalBar) {
                path.lineTo(end.x(), end.y() - half);
                path.lineTo(end.x(), end.y() + half);
            } else {
                path.lineTo(end.x() - half, end.y());
                path.lineTo(end.x() + half, end.y());
            }
        };
        if (hasX) {
            // Each direction has its own length, so bars may be lopsided; a length that is 0,
            // negative or not a number draws nothing on that side.
            const auto [up, down] = PlotArray::getRange(i, m_set.xplus(), m_set.xminus());
            if (up > 0)
                bar(m_map(x + up, y), true);
            if (down > 0)
                bar(m_map(x - down, y), true);
        }
        if (hasY) {
            const auto [up, down] = PlotArray::getRange(i, m_set.yplus(), m_set.yminus());
            if (up > 0)
                bar(m_map(x, y + up), false);
            if (down > 0)
                bar(m_map(x, y - down), false);
        }
        if (!path.isEmpty())
            painter.drawPath(path);
    }
    painter.restore();
}

void DataSetPainter::strokeDeviations(QPainter &painter) const
{
    const auto &stats = m_set.statistics();
    if (!stats)
        return;
    const double half = 0.5 * m_e;
    beginErrorBars(painter);
    for (std::size_t i = 0; i < stats->xbox.size(); ++i) {
        // In this mode the first statistic is the distance drawn above and below the mean point;
        // strokeBoxes reads five values from the same list. The test below also drops a value that
        // is not a number.
        const double s = stats->stats[i].empty() ? 0 : stats->stats[i][0];
        if (!(s > 0))
            continue;
        const QPointF top = m_map(stats->xbox[i], stats->ybox[i] + s);
        const QPointF bottom = m_map(stats->xbox[i], stats->ybox[i] - s);
        QPainterPath path;
        // Draws the upper cap, returns to its middle and runs down the stem in one stroke; the
        // lower cap is a separate one.
        path.moveTo(top.x() - half, top.y());
        path.lineTo(top.x() + half, top.y());
        path.lineTo(top);
        path.lineTo(bottom);
        path.moveTo(bottom.x() - half, bottom.y());
        path.lineTo(bottom.x() + half, bottom.y());
        painter.drawPath(path);
    }
    painter.restore();
}

void DataSetPainter::strokeBoxes(QPainter &painter) const
{
    const auto &stats = m_set.statistics();
    if (!stats)
        return;
    const int type = m_set.errorBarType();
    // Type 6 is a violin with outliers, 5 a violin alone and 4 a box with outliers; other values
    // reaching this method give a plain box.
    const bool violin = type == 5 || type == 6;
    const bool outliers = type == 4 || type == 6;
    const double e = m_e;
    const QPen pen = solidPen(m_set.errorBarLineColor(), m_ew);
    for (std::size_t i = 0; i < stats->xbox.size(); ++i) {
        const std::vector<double> &v = stats->stats[i];
        // The five values are, from low to high, whisker end, box edge, middle line, box edge and
        // whisker end. A group without spread between the whisker ends is skipped, outliers
        // included.
        if (v.size() < 5 || !(v[4] > v[0]))
            continue;
        const double mx = stats->xbox[i];
        const QPointF L = m_map(mx, v[0]);
        const QPointF Q1 = m_map(mx, v[1]);
        const QPointF M = m_map(mx, v[2]);
        const QPointF Q3 = m_map(mx, v[3]);
        const QPointF U = m_map(mx, v[4]);

        QPainterPath body;
        body.setFillRule(Qt::WindingFill);
        bool drawGlyph = true;
        if (violin) {
            const std::vector<double> &d = i < stats->vstats.size() ? stats->vstats[i] : std::vector<double>();
            // A group without a density curve (no spread to estimate it from) has no violin.
            drawGlyph = d.size() >= 3 + 2 && d[2] > 0 && std::isfinite(d[2]);
            if (drawGlyph) {
                // The curve holds its lowest and highest y, the density drawn at full width, and
                // then evenly spaced densities. At least two of these are required above, so the
                // step is finite: 5 densities from 0 to 8 lie 2 apart.
                const double lo = d[0];
                const double hi = d[1];
                const int points = int(d.size()) - 3;
                const double h = (hi - lo) / (points - 1);
                // Scales a density equal to d[2] to the half width e.
                const double k = e / d[2];
                const double p = m_map.px(mx);
                body.moveTo(p + k * d[3], m_map.py(lo));
                for (int j = 1; j < points; ++j)
                    body.lineTo(p + k * d[3 + j], m_map.py(lo + j * h));
                // The second side mirrors the first and runs back from the top to the bottom,
                // which makes one closed outline.
                for (int j = points - 1; j >= 0; --j)
                    body.lineTo(p - k * d[3 + j], m_map.py(hi - (points - 1 - j) * h));
                body.closeSubpath();
            }
        } else {
            // Here m_e is half the width, so a box is 2 * m_e wide, while an error bar cap of the
            // same set spans m_e.
            body.moveTo(Q1.x() - e, Q1.y());
            body.lineTo(Q1.x() + e, Q1.y());
            body.lineTo(Q3.x() + e, Q3.y());
            body.lineTo(Q3.x() - e, Q3.y());
            body.closeSubpath();
        }
        if (drawGlyph) {
            painter.save();
            painter.setClipRect(m_map.rect, Qt::IntersectClip);
            // A fully transparent box gets no fill at all; its outline is drawn either way.
            if (m_set.boxTransparency() < 1) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(m_set.boxFillColorWithTrans());
                painter.drawPath(body);
            }
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(body);
            if (violin) {
                // Inside a violin, a line three times as thick takes the place of the box between
                // its edges.
                painter.setPen(solidPen(m_set.errorBarLineColor(), 3 * m_ew));
                painter.drawLine(Q1, Q3);
                painter.setPen(pen);
            }
            QPainterPath lines;
            if (violin) {
                lines.moveTo(M.x() - 6 * m_ew, M.y());
                lines.lineTo(M.x() + 6 * m_ew, M.y());
            } else {
                // The whisker caps are half as wide as the box, and the middle line spans it
                // completely.
                lines.moveTo(L.x() - 0.5 * e, L.y());
                lines.lineTo(L.x() + 0.5 * e, L.y());
                lines.moveTo(U.x() - 0.5 * e, U.y());
                lines.lineTo(U.x() + 0.5 * e, U.y());
                lines.moveTo(M.x() - e, M.y());
                lines.lineTo(M.x() + e, M.y());
            }
            // The whiskers stop at the box edges, so they do not cross a transparent box.
            lines.moveTo(L);
            lines.lineTo(Q1);
            lines.moveTo(Q3);
            lines.lineTo(U);
            painter.drawPath(lines);
            painter.restore();
        }
        // Outliers are drawn even when a violin had no usable density. Only the length of
        // highOutliers is tested, so lowOutliers must have an entry for the same groups.
        if (outliers && i < stats->highOutliers.size()) {
            strokeOutliers(painter, mx, stats->highOutliers[i]);
            strokeOutliers(painter, mx, stats->lowOutliers[i]);
        }
    }
}

void DataSetPainter::strokeOutliers(QPainter &painter, double meanX, const std::vector<double> &values) const
{
    if (values.empty())
        return;
    const double r = m_m / kSqrtPi;
    // Shortens the diagonal offsets so that all eight arms have the length r: with a symbol size
    // of 10, r is about 5.64 and d about 3.99.
    const double d = kHalfRoot2 * r;
    painter.save();
    // The clip is widened by the radius so that a star centred on the frame is drawn whole.
    painter.setClipRect(m_map.rect.adjusted(-1 - r, -1 - r, 1 + r, 1 + r), Qt::IntersectClip);
    painter.setPen(solidPen(m_set.errorBarLineColor(), m_sw));
    QPainterPath stars;
    for (double y : values) {
        const QPointF c = m_map(meanX, y);
        stars.moveTo(c.x(), c.y() - r);
        stars.lineTo(c.x(), c.y() + r);
        stars.moveTo(c.x() - r, c.y());
        stars.lineTo(c.x() + r, c.y());
        stars.moveTo(c.x() - d, c.y() + d);
        stars.lineTo(c.x() + d, c.y() - d);
        stars.moveTo(c.x() - d, c.y() - d);
        stars.lineTo(c.x() + d, c.y() + d);
    }
    painter.drawPath(stars);
    painter.restore();
}

// ---- symbols

QPainterPath DataSetPainter::symbolPath(int code, double m, double *grow)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // The triangles have half side a, with h from their centre to a side and 2 * h to the tip; a
    // size of 10 gives about 6.84, 3.95 and 7.90. The half diagonal d makes the diamond a square
    // of side m standing on its corner.
    const double a = 0.6838521 * m;
    const double h = a * 0.5773502691896257;
    const double d = m * 0.7071067811865476;
    const double r = m / kSqrtPi;
    // The amount by which strokeSymbols widens its clip for this shape. A code without a shape
    // leaves it 0 and the path empty.
    double g = 0;
    auto polygon = [&path](std::initializer_list<QPointF> points) {
        path.moveTo(*points.begin());
        for (auto it = points.begin() + 1; it != points.end(); ++it)
            path.lineTo(*it);
        path.closeSubpath();
    };
    if (code == symbol('B')) {
        path.addRect(-m / 2, -m / 2, m, m);
        g = m;
    } else if (code == symbol('C')) {
        path.addEllipse(QPointF(0, 0), r, r);
        g = r;
    } else if (code == symbol('D')) {
        polygon({{0, -d}, {d, 0}, {0, d}, {-d, 0}});
        g = d;
    } else if (code == symbol('E')) {
        // The painter's y axis points up, so this triangle stands on its base and the next one on
        // its tip.
        polygon({{-a, -h}, {a, -h}, {0, 2 * h}});
        g = a;
    } else if (code == symbol('F')) {
        polygon({{a, h}, {-a, h}, {0, -2 * h}});
        g = a;
    } else if (code == symbol('G')) {
        polygon({{-h, -a}, {2 * h, 0}, {-h, a}});
        g = a;
    } else if (code == symbol('H')) {
        polygon({{h, -a}, {-2 * h, 0}, {h, a}});
        g = a;
    } else if (code == symbol('K')) {
        // Separate strokes that enclose no area, so this symbol is made by its outline pen alone.
        path.moveTo(0, -d);
        path.lineTo(0, d);
        path.moveTo(-d, 0);
        path.lineTo(d, 0);
        g = d;
    } else if (code == symbol('L')) {
        const double k = kHalfRoot2 * r;
        path.moveTo(0, -r);
        path.lineTo(0, r);
        path.moveTo(-r, 0);
        path.lineTo(r, 0);
        path.moveTo(-k, k);
        path.lineTo(k, -k);
        path.moveTo(-k, -k);
        path.lineTo(k, k);
        g = r;
    }
    if (grow)
        *grow = g;
    return path;
}

void DataSetPainter::paintSymbol(QPainter &painter, const QPainterPath &path) const
{
    // Open symbols let what lies behind them show through. For the others the outline follows the
    // fill and covers its edge.
    if (!isOpenSymbol(m_set.symbolType()))
        fillSymbol(painter, path, m_set.symbolFillColorWithTrans());
    painter.setPen(solidPen(m_set.symbolLineColor(), m_sw));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void DataSetPainter::strokeSymbols(QPainter &painter) const
{
    const int code = m_set.symbolType();
    // Bars were painted in the first pass, and the code A paints no symbol.
    if (code == symbol('A') || code == symbol('I') || code == symbol('J'))
        return;
    double g = 0;
    const QPainterPath path = symbolPath(code, m_m, &g);
    if (path.isEmpty())
        return;
    // Symbols on the frame may stick out of it by their own size, while the test on the centre
    // further down admits points at most one unit outside.
    const QRectF clip = m_map.rect.adjusted(-1 - g, -1 - g, 1 + g, 1 + g);
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    // A false result means that nothing was drawn yet, so the whole set is then drawn as paths.
    if (!drawSymbolSprites(painter, path, clip)) {
        const QRectF inside = m_map.rect.adjusted(-1, -1, 1, 1);
        // A plain closed symbol is filled and outlined by one call; the pen and brush are set once.
        const bool oneCall = m_set.patternType() == 0 && !isOpenSymbol(code);
        const QPen pen = solidPen(m_set.symbolLineColor(), m_sw);
        if (oneCall) {
            painter.setPen(pen);
            painter.setBrush(m_set.symbolFillColorWithTrans());
        }
        // Points of a dense curve a hundredth of the symbol size or less from the last symbol
        // drawn add nothing that shows, and would only swell a vector file.
        const double skip = 0.01 * m_m;
        // The infinite start value makes the first visible point pass the distance test.
        QPointF last(qInf(), qInf());
        const QTransform base = painter.worldTransform();
        for (std::size_t i = 0; i < m_y->size(); ++i) {
            const QPointF p = m_map((*m_x)[i], (*m_y)[i]);
            if (!inside.contains(p))
                continue;
            // Compares with the last symbol drawn and not with the last point, so a slow drift
            // still gets a new symbol. For a size of 8 the limit is 0.08 in both x and y.
            if (std::abs(p.x() - last.x()) <= skip && std::abs(p.y() - last.y()) <= skip)
                continue;
            last = p;
            // Starts from the saved transform each time, so the shifts do not add up, and applies
            // the shift in view units before the device scale.
            painter.setWorldTransform(QTransform::fromTranslate(p.x(), p.y()) * base);
            if (oneCall) {
                painter.drawPath(path);
            } else {
                paintSymbol(painter, path);
            }
        }
        painter.setWorldTransform(base);
    }
    painter.restore();
}

bool DataSetPainter::drawSymbolSprites(QPainter &painter, const QPainterPath &path, const QRectF &clip) const
{
    // On an image with a plain scale, the symbol is drawn once per quarter-pixel offset into
    // small images and copied onto each point; a vector device gets every symbol as a path.
    if (m_set.patternType() != 0 || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const QTransform t = painter.combinedTransform();
    // Devices with their own pixel ratio (high-density screens) scale behind the transform.
    if (t.type() > QTransform::TxScale || m_y->size() < 64 || painter.device()->devicePixelRatioF() != 1)
        return false;
    constexpr int kSteps = 4;
    const double reach = path.boundingRect().width() / 2 + m_sw;
    // Half the symbol's width plus the outline, in pixels, with 2 spare for the fractional offset
    // and soft edges. A width of 10 with an outline of 1 at scale 2 gives 14, hence images 29
    // pixels wide.
    const int radius = int(std::ceil(reach * std::max(std::abs(t.m11()), std::abs(t.m22())))) + 2;
    // Bounds the memory: at a radius of 256 the 16 images of 513 by 513 pixels already take about
    // 17 MB.
    if (radius > 256)
        return false;
    const int side = 2 * radius + 1;
    std::array<QImage, kSteps * kSteps> sprites;
    for (int sy = 0; sy < kSteps; ++sy) {
        for (int sx = 0; sx < kSteps; ++sx) {
            QImage &image = sprites[sy * kSteps + sx];
            image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHints(painter.renderHints());
            // Puts the symbol's centre at the middle pixel plus 0 to 3 quarters. Only the scale,
            // with its y flip, is taken over; the position comes when the image is copied.
            p.translate(radius + double(sx) / kSteps, radius + double(sy) / kSteps);
            p.scale(t.m11(), t.m22());
            paintSymbol(p, path);
        }
    }
    const QRectF inside = m_map.rect.adjusted(-1, -1, 1, 1);
    painter.save();
    // The clip must be mapped while the device transform is still known. Resetting it afterwards
    // lets the images land pixel for pixel, without being scaled again.
    const QRect deviceClip = t.mapRect(clip).toAlignedRect();
    painter.resetTransform();
    painter.setClipRect(deviceClip, Qt::IntersectClip);
    qint64 lastX = std::numeric_limits<qint64>::min();
    qint64 lastY = lastX;
    for (std::size_t i = 0; i < m_y->size(); ++i) {
        const QPointF p = m_map((*m_x)[i], (*m_y)[i]);
        if (!inside.contains(p))
            continue;
        const QPointF d = t.map(p);
        // Rounds to the nearest quarter pixel: 10.3 becomes 41, which is whole pixel 10 and offset
        // 1, so the symbol is drawn at 10.25.
        const qint64 qx = qint64(std::floor(d.x() * kSteps + 0.5));
        const qint64 qy = qint64(std::floor(d.y() * kSteps + 0.5));
        // The same symbol again on the same spot right after itself changes nothing.
        if (qx == lastX && qy == lastY)
            continue;
        lastX = qx;
        lastY = qy;
        // Integer division rounds towards zero, so negative positions need their own form to round
        // down: -5 quarters become pixel -2 and offset 3, which is -1.25 again and keeps the
        // offset within 0 to 3.
        const qint64 ix = qx >= 0 ? qx / kSteps : -((-qx + kSteps - 1) / kSteps);
        const qint64 iy = qy >= 0 ? qy / kSteps : -((-qy + kSteps - 1) / kSteps);
        const int fx = int(qx - ix * kSteps);
        const int fy = int(qy - iy * kSteps);
        painter.drawImage(QPoint(int(ix) - radius, int(iy) - radius), sprites[fy * kSteps + fx]);
    }
    painter.restore();
    return true;
}

// ---- fill patterns

std::vector<QLineF> DataSetPainter::hatchLines(int pattern, const QRectF &b, double symbolSize, double spacing,
                                               double m, double sw)
{
    // The lines cover the bounding box only; slanted ones even run past it, and fillSymbol clips
    // them to the shape.
    std::vector<QLineF> lines;
    if (pattern < 1 || pattern > 6)
        return lines;
    // A spacing of 0 (or any that is not a number) would make the count infinite: one line.
    const double ratio = spacing > 0 ? symbolSize / spacing + 0.5 : 1;
    // The line count is the rounded ratio of size to spacing, at least 1. For size 10, spacing 3,
    // drawn size 10 and outline 1, n is 3 and the step 9 / 4 = 2.25, which leaves n + 1 equal gaps
    // inside the outline.
    const double n = std::isfinite(ratio) ? std::max(1.0, std::floor(ratio)) : 1;
    const float s = float((m - sw) / (n + 1));
    const double left = b.left();
    const double right = b.right();
    // With y pointing up, the smaller y that QRectF calls its top is the lower edge.
    const double bottom = b.top();
    const double top = b.bottom();
    // A symbol no wider than its outline, or an empty box, leaves no room for lines; a step
    // this small would otherwise never reach the far side.
    if (!(s > 0) || !std::isfinite(s) || !(right > left) || !(top > bottom))
        return lines;
    // Ends the loops even when a tiny step vanishes in float rounding and the position no longer
    // moves.
    constexpr int kMaxLines = 4096;
    if (pattern == 1 || pattern == 3) {
        int k = 0;
        // In a box from -5 to 5 with the step of 2.25 above, the lines lie at 2.25, 0 and -2.25;
        // the next, at -4.5, would touch the outline.
        for (float y = float(top - sw / 2 - s); y > bottom + sw && k < kMaxLines; y -= s, ++k)
            lines.emplace_back(QPointF(float(left), y), QPointF(float(right), y));
    }
    if (pattern == 2 || pattern == 3) {
        int k = 0;
        for (float x = float(left + sw / 2 + s); x < right - sw && k < kMaxLines; x += s, ++k)
            lines.emplace_back(QPointF(x, float(bottom)), QPointF(x, float(top)));
    }
    const float w2 = float((right - left) / 2);
    const float c = float((top + bottom) / 2);
    // Lines at 45 degrees must be shifted vertically by the root of 2 times the step to lie one
    // step apart.
    const float s2 = s * 1.4142135f;
    auto slant = [&](bool down) {
        const float dy = down ? w2 : -w2;
        auto line = [&](float shift) {
            lines.emplace_back(QPointF(float(left), c + dy + shift), QPointF(float(right), c - dy + shift));
        };
        line(0);
        // Adds lines in pairs around the middle one until the lower one has left the box at its
        // corner. In the same box the shift is about 3.18 and the limit -9, so two pairs join the
        // middle line.
        for (int k = 1; c - k * s2 > bottom - w2 + sw && k < kMaxLines; ++k) {
            line(k * s2);
            line(-k * s2);
        }
    };
    // Pattern 6 crosses both slants, as pattern 3 crosses the horizontal and vertical lines.
    if (pattern == 4 || pattern == 6)
        slant(true);
    if (pattern == 5 || pattern == 6)
        slant(false);
    return lines;
}

void DataSetPainter::fillSymbol(QPainter &painter, const QPainterPath &path, const QColor &color) const
{
    painter.save();
    if (m_set.patternType() == 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(path);
    } else {
        const auto *frame = dynamic_cast<const PlotFrame *>(m_plot.findPlotElement(PlotObject::FrameKind));
        // A plot without a frame element gives a spacing of 0, for which hatchLines takes a line
        // count of 1.
        const double spacing = frame ? frame->patternSpacing() : 0;
        // The count follows from the set's nominal symbol size, the step from the drawn size m_m,
        // so a bar is hatched as densely as a symbol of the same set.
        const std::vector<QLineF> lines =
            hatchLines(m_set.patternType(), path.boundingRect(), m_set.symbolSize(), spacing, m_m, m_sw);
        if (!lines.empty()) {
            // Confines the lines to the shape itself; the restore at the end lifts this clip
            // again.
            painter.setClipPath(path, Qt::IntersectClip);
            painter.setPen(QPen(color, m_sw));
            painter.drawLines(lines.data(), int(lines.size()));
        }
    }
    painter.restore();
}
