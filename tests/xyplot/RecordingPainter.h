// A paint device that records what is drawn on it, in the painter's logical units: the kind of
// each drawing call, its geometry, pen, brush and clip, so tests can check what a plot object
// drew without reading pixels.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <vector>

struct RecordedOp
{
    enum Kind { Path, Polyline, Polygon, Lines, Rects, Image };
    Kind kind;
    /// The geometry as a path (lines and polylines as open subpaths).
    QPainterPath path;
    QPen pen;
    QBrush brush;
    /// The clip's bounds; empty without a clip.
    QRectF clip;
    /// The number of lines of a Lines call.
    int lineCount = 0;
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath &path) override { record(RecordedOp::Path, path); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        record(mode == PolylineMode ? RecordedOp::Polyline : RecordedOp::Polygon, path);
    }
    void drawLines(const QLineF *lines, int count) override
    {
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            path.moveTo(lines[i].p1());
            path.lineTo(lines[i].p2());
        }
        record(RecordedOp::Lines, path).lineCount = count;
    }
    void drawRects(const QRectF *rects, int count) override
    {
        QPainterPath path;
        for (int i = 0; i < count; ++i)
            path.addRect(rects[i]);
        record(RecordedOp::Rects, path);
    }
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
    {
        QPainterPath path;
        path.addRect(r);
        record(RecordedOp::Image, path);
    }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        QPainterPath path;
        path.addRect(r);
        record(RecordedOp::Image, path);
    }
    void drawTextItem(const QPointF &, const QTextItem &) override {}

    std::vector<RecordedOp> ops;

private:
    RecordedOp &record(RecordedOp::Kind kind, const QPainterPath &path)
    {
        QPainter *p = painter();
        RecordedOp op{kind, p->transform().map(path), p->pen(), p->brush(), {}};
        if (p->hasClipping())
            op.clip = p->transform().mapRect(p->clipBoundingRect());
        ops.push_back(op);
        return ops.back();
    }
};

class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    std::vector<RecordedOp> &ops() { return engine.ops; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    mutable RecordingEngine engine;
};
