// A 2D drawing context over an image, for the drawing tests: model units 0 to 10 map to pixels
// 0 to 100 (y downward, as images go), and labels are recorded instead of painted.
#pragma once

#include "mesh/PlotDrawingContext2D.h"

#include <QImage>
#include <QPainter>

#include <vector>

class TestDrawingContext : public PlotDrawingContext2D
{
public:
    struct Label
    {
        QString text;
        double angle;
        double x;
        double y;
        int options;
    };

    TestDrawingContext()
        : m_image(100, 100, QImage::Format_ARGB32)
    {
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
        m_painter.scale(10.0, 10.0);
    }
    ~TestDrawingContext() override { m_painter.end(); }

    /// The colour at model point (x, y), after finishing the drawing so far.
    QColor colorAt(double x, double y)
    {
        m_painter.end();
        const QColor c = m_image.pixelColor(int(x * 10.0), int(y * 10.0));
        m_painter.begin(&m_image);
        m_painter.scale(10.0, 10.0);
        return c;
    }

    /// How many pixels differ from white, after finishing the drawing so far.
    int paintedPixels()
    {
        m_painter.end();
        int count = 0;
        for (int y = 0; y < m_image.height(); ++y) {
            for (int x = 0; x < m_image.width(); ++x)
                count += m_image.pixel(x, y) != qRgb(255, 255, 255);
        }
        m_painter.begin(&m_image);
        m_painter.scale(10.0, 10.0);
        return count;
    }

    std::vector<Label> labels;
    quint32 nodeBits = 0;
    quint32 mpmBits = 0;
    int diameterPercent = 100;
    Point3 radiiValue;

    QPainter *painter() override { return &m_painter; }
    float pixel() const override { return 0.1f; }
    void paintLabel(const QString &text, double angle, double x, double y, int options) override
    {
        labels.push_back({text, angle, x, y, options});
    }
    quint32 nodeOptions() const override { return nodeBits; }
    quint32 elementOptions() const override { return 0; }
    Point3 radii() const override { return radiiValue; }
    QFont attributes() const override { return {}; }
    QPainterPath mpmClip() const override { return {}; }
    ResultsDocument *document() const override { return nullptr; }
    quint32 mpmOptions() const override { return mpmBits; }
    int diameter() const override { return diameterPercent; }
    float radius() const override { return 0.0f; }
    float cellMinSide() const override { return 1.0f; }
    float cellMaxSide() const override { return 1.0f; }
    double currentTime() const override { return 0.0; }
    QColor background() const override { return Qt::white; }
    QColor labelColor() const override { return Qt::black; }

private:
    QImage m_image;
    QPainter m_painter;
};
