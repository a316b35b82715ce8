// The frame of an x-y plot: a box around the plot rectangle or two axes crossing at an origin,
// the major and minor ticks or grid lines of both axes, and the plot-wide appearance
// (background, edge area, tick colour, hatch spacing, saved plot size).
#pragma once

#include "xyplot/AxisProps.h"
#include "xyplot/PlotObject.h"

#include <QLineF>
#include <QList>
#include <QSizeF>

#include <vector>

class PlotFrame : public PlotObject
{
public:
    /// One tick of an axis: its value and whether it is a minor one.
    struct TickMark
    {
        /// The value on the tick's own axis.
        double value;
        /// Minor ticks are shorter, thinner, and use the minor grid flag.
        bool minor;
    };

    /// A frame with the user defaults' appearance.
    PlotFrame();

    float tickSize() const { return m_tickSize; }
    float tickLength() const { return m_tickLength; }
    float patternSpacing() const { return m_patternSpacing; }
    bool majorGrid() const { return m_majorGrid; }
    bool minorGrid() const { return m_minorGrid; }
    bool frameWithBox() const { return m_frameWithBox; }
    bool labelsOnAxes() const { return m_labelsOnAxes; }
    const QPointF &origin() const { return m_origin; }
    const QColor &backgroundColor() const { return m_backgroundColor; }
    double transparency() const { return m_transparency; }
    const QColor &edgeColor() const { return m_edgeColor; }
    double edgeTransparency() const { return m_edgeTransparency; }
    bool useSeparateEdgeColor() const { return m_useSeparateEdgeColor; }
    const QColor &tickColor() const { return m_tickColor; }
    /// The view size saved with a document; 0 by 0 when none.
    const QSizeF &plotSize() const { return m_plotSize; }

    void setTickSize(float size);
    void setPatternSpacing(float spacing);
    void setMajorGrid(bool flag);
    void setMinorGrid(bool flag);
    void setFrameWithBox(bool flag);
    void setLabelsOnAxes(bool flag);
    void setOrigin(const QPointF &origin);
    void setTickColor(const ColorOrText &color);
    /// The colour's alpha moves into `transparency`; the colour is stored opaque.
    void setBackgroundColor(const ColorOrText &color);
    void setTransparency(double transparency);
    void setUseSeparateEdgeColor(bool flag);
    /// As for the background, with `edgeTransparency`.
    void setEdgeColor(const ColorOrText &color);
    void setEdgeTransparency(double transparency);

    /// Scripting: 1 - transparency.
    double opacity() const { return 1 - m_transparency; }
    void setOpacity(double opacity) { setTransparency(1 - opacity); }
    double edgeOpacity() const { return 1 - m_edgeTransparency; }
    void setEdgeOpacity(double opacity) { setEdgeTransparency(1 - opacity); }
    /// Scripting: the origin as two single-precision numbers; a missing entry keeps its coordinate.
    QList<double> axisOrigin() const;
    void setAxisOrigin(const QList<double> &origin);

    /// The comments found in a legacy document, handed to the display list once.
    void readComments();

    // Inspector actions.
    void changeAxisStyle(int selectedTag);
    void changeAxesLabels(bool on);
    void changeMajorTicks(int value);
    void changeMinorTicks(int value);
    void changeSepEdgeColor(int value);
    /// After a text edit: one coordinate of the origin.
    void changeXOrigin(const QString &text);
    void changeYOrigin(const QString &text);
    /// After a text edit: the absolute value of the entry.
    void changeTickSize(const QString &text);
    void changePatternSpacing(const QString &text);
    void changeBackgroundColor(const QColor &wellColor);
    void changeTickColor(const QColor &wellColor);
    void changeTransparency(double opacity);
    void changeEdgeColor(const QColor &wellColor);
    void changeEdgeTransparency(double opacity);

    /// The ticks along one axis (x when `alongX`), in drawing order.
    std::vector<TickMark> tickMarks(bool alongX) const;
    /// The lines one tick draws in view units: a grid line, or the tick and its mirror on a box.
    std::vector<QLineF> tickLines(const TickMark &tick, bool alongX) const;

    void stroke(QPainter &painter) override;
    int objectContainsPoint(const QPointF &viewPoint) const override;
    void swapXandY() override;
    void convertBandW(int option) override;
    int tabIndex() const override;
    QString textRepresentation(int version, bool classLabel) const override;
    void setCommand(const QString &word, const QString &argument) override;

private:
    void strokeTicksAlongX(QPainter &painter, bool alongX);
    void changeOriginCoordinate(int coordinate, const QString &text);

    /// Tick length in percent of the plot rectangle's diagonal.
    float m_tickSize;
    /// Tick length in view units, from the last draw.
    float m_tickLength = 0;
    /// Spacing of the hatch lines of pattern fills.
    float m_patternSpacing;
    /// Major ticks are grid lines across the plot.
    bool m_majorGrid;
    /// Minor ticks are grid lines across the plot.
    bool m_minorGrid;
    /// A box around the plot rectangle, else axes through the origin.
    bool m_frameWithBox;
    /// Axes style: tick labels run along the axis lines.
    bool m_labelsOnAxes;
    /// Where the axes cross, in data units.
    QPointF m_origin;
    /// Background of the plot area, stored opaque.
    QColor m_backgroundColor;
    /// Its transparency, 0 opaque to 1 clear.
    double m_transparency = 0;
    /// The view size saved with a document.
    mutable QSizeF m_plotSize;
    /// Comments of a legacy document, handed over once.
    QString m_holdComments;
    /// Background of the area around the plot rectangle, stored opaque.
    QColor m_edgeColor;
    /// Its transparency.
    double m_edgeTransparency = 0;
    /// The edge area has its own colour.
    bool m_useSeparateEdgeColor = false;
    /// Colour of ticks and grid lines.
    QColor m_tickColor;
};
