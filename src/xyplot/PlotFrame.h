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

    /// Tick length in percent of the plot rectangle's diagonal.
    float tickSize() const { return m_tickSize; }
    /// Tick length in view units at the last draw.
    float tickLength() const { return m_tickLength; }
    /// Spacing of hatch pattern lines.
    float patternSpacing() const { return m_patternSpacing; }
    /// Major ticks are grid lines.
    bool majorGrid() const { return m_majorGrid; }
    /// Minor ticks are grid lines.
    bool minorGrid() const { return m_minorGrid; }
    /// A box, else axes through the origin.
    bool frameWithBox() const { return m_frameWithBox; }
    /// Axes style: labels along the axis lines.
    bool labelsOnAxes() const { return m_labelsOnAxes; }
    /// Where the axes cross, in data units.
    const QPointF &origin() const { return m_origin; }
    /// The plot area's background, opaque.
    const QColor &backgroundColor() const { return m_backgroundColor; }
    /// The background's transparency.
    double transparency() const { return m_transparency; }
    /// The background around the plot rectangle, opaque.
    const QColor &edgeColor() const { return m_edgeColor; }
    /// Its transparency.
    double edgeTransparency() const { return m_edgeTransparency; }
    /// The area around the plot has its own colour.
    bool useSeparateEdgeColor() const { return m_useSeparateEdgeColor; }
    /// Colour of ticks and grid lines.
    const QColor &tickColor() const { return m_tickColor; }
    /// The view size saved with a document; 0 by 0 when none.
    const QSizeF &plotSize() const { return m_plotSize; }

    /// Each setter is undoable and posts its notification.
    void setTickSize(float size);
    /// Hatch spacing.
    void setPatternSpacing(float spacing);
    /// Major grid on or off.
    void setMajorGrid(bool flag);
    /// Minor grid on or off.
    void setMinorGrid(bool flag);
    /// Box or axes style.
    void setFrameWithBox(bool flag);
    /// Labels along the axes.
    void setLabelsOnAxes(bool flag);
    /// Where the axes cross.
    void setOrigin(const QPointF &origin);
    /// Tick colour, from a colour or its text.
    void setTickColor(const ColorOrText &color);
    /// The colour's alpha moves into `transparency`; the colour is stored opaque.
    void setBackgroundColor(const ColorOrText &color);
    /// The background's transparency.
    void setTransparency(double transparency);
    /// A separate colour around the plot rectangle.
    void setUseSeparateEdgeColor(bool flag);
    /// As for the background, with `edgeTransparency`.
    void setEdgeColor(const ColorOrText &color);
    /// The edge colour's transparency.
    void setEdgeTransparency(double transparency);

    /// Scripting: 1 - transparency.
    double opacity() const { return 1 - m_transparency; }
    /// Scripting: the transparency becomes 1 - opacity.
    void setOpacity(double opacity) { setTransparency(1 - opacity); }
    /// Scripting: 1 - edge transparency.
    double edgeOpacity() const { return 1 - m_edgeTransparency; }
    /// Scripting: the edge transparency becomes 1 - opacity.
    void setEdgeOpacity(double opacity) { setEdgeTransparency(1 - opacity); }
    /// Scripting: the origin as two single-precision numbers; a missing entry keeps its coordinate.
    QList<double> axisOrigin() const;
    /// Scripting: the origin from a list.
    void setAxisOrigin(const QList<double> &origin);

    /// The comments found in a legacy document, handed to the display list once.
    void readComments();
    /// Keeps the comments an archived document's frame carries until `readComments`.
    void setHoldComments(const QString &comments) { m_holdComments = comments; }

    // Inspector actions.
    /// Style cells: tag 0 axes, any other a box ("Axis Style Change").
    void changeAxisStyle(int selectedTag);
    /// Labels-on-axes check box ("Axes Labels Change").
    void changeAxesLabels(bool on);
    /// Major grid check box ("Major Ticks Change").
    void changeMajorTicks(int value);
    /// Minor grid check box ("Minor Ticks Change").
    void changeMinorTicks(int value);
    /// Separate edge colour check box ("Use Separate Edge Color").
    void changeSepEdgeColor(int value);
    /// After a text edit: one coordinate of the origin.
    void changeXOrigin(const QString &text);
    /// As changeXOrigin, for y.
    void changeYOrigin(const QString &text);
    /// After a text edit: the absolute value of the entry.
    void changeTickSize(const QString &text);
    /// As changeTickSize, for the hatch spacing.
    void changePatternSpacing(const QString &text);
    /// Background colour well, keeping the transparency.
    void changeBackgroundColor(const QColor &wellColor);
    /// Tick colour well, opaque.
    void changeTickColor(const QColor &wellColor);
    /// Background opacity slider.
    void changeTransparency(double opacity);
    /// Edge colour well, keeping its transparency.
    void changeEdgeColor(const QColor &wellColor);
    /// Edge opacity slider.
    void changeEdgeTransparency(double opacity);

    /// The ticks along one axis (x when `alongX`), in drawing order.
    std::vector<TickMark> tickMarks(bool alongX) const;
    /// The lines one tick draws in view units: a grid line, or the tick and its mirror on a box.
    std::vector<QLineF> tickLines(const TickMark &tick, bool alongX) const;

    /// Draws the ticks (or grid lines), then the box or the two axes.
    void stroke(QPainter &painter) override;
    /// Hit anywhere in the plot rectangle.
    int objectContainsPoint(const QPointF &viewPoint) const override;
    /// Exchanges the origin's coordinates.
    void swapXandY() override;
    /// The frame colour, background and edge colour converted.
    void convertBandW(int option) override;
    /// 2: the frame page.
    int tabIndex() const override;
    /// Style, colours, ticks, pattern spacing and plot size lines, then the base's.
    QString textRepresentation(int version, bool classLabel) const override;
    /// The frame's commands; others to the base.
    void setCommand(const QString &word, const QString &argument) override;

private:
    /// Draws the ticks of one axis.
    void strokeTicksAlongX(QPainter &painter, bool alongX);
    /// One coordinate of the origin from an edited field.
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
