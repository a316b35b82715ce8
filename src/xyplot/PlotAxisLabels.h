// An axis scale (x kind 2, y kind 3): the axis record, automatic limits and tick interval from
// the data range, the tick label format, the tick labels and the room they need.
#pragma once

#include "xyplot/AxisProps.h"
#include "xyplot/PlotFontObject.h"

#include <QList>
#include <QRectF>

#include <initializer_list>
#include <vector>

class PlotAxisLabels : public PlotFontObject
{
public:
    /// One tick label: where it stands on its axis and its text.
    struct TickLabel
    {
        /// The value (or bar slot) on the axis.
        double value;
        /// The label text; for a log axis the exponent follows "10".
        QString text;
    };

    /// initWithTag: linear, automatic, without zero, font and ticks from the user defaults.
    explicit PlotAxisLabels(int kind);

    /// The axis record.
    const AxisProps &axis() const { return m_axis; }
    /// Undoable: limits, interval and minor ticks from `record`, normalised; posts "WzChangeAxisRange".
    void setAxis(const AxisProps &record);
    /// Scripting: [dmin, dmax, dint, dminor].
    QList<double> axisArray() const;
    void setAxisArray(const QList<double> &values);

    /// Automatic limits and interval from the data's lowest and highest value.
    void setLimitsFrom(double from, double to);
    /// The tick label format and the log limits.
    void setFormat();
    /// The value's position along the axis, 0 at dmin and 1 at dmax.
    double relativePosition(double value) const;

    /// Room for the labels: the height of an x scale's labels, the width of a y scale's.
    double height() const;
    double width() const;
    /// The rectangle of the lowest label.
    QRectF minLabelRect() const;
    /// How far ticks stick out beyond the axis line of `kind` (0 when that is not this axis).
    double tickShift(int kind) const;
    /// The labels of the ticks, in order.
    std::vector<TickLabel> tickLabels() const;
    /// Those drawn: every one, or every second, fifth, ... where they would run into each other.
    std::vector<TickLabel> drawnLabels() const;
    /// A power-of-ten label: what follows "10" is raised, in the script font.
    AttributedText logLabel(const QString &text) const;

    /// Limits and interval follow the data.
    bool automatic() const { return m_automatic; }
    /// Automatic linear limits include 0.
    bool includeZero() const { return m_includeZero; }
    /// Logarithmic axis.
    bool isLog() const { return m_axis.isLog; }
    /// Boxed plot: ticks point in.
    bool frameInside() const { return m_axis.frameInside; }
    /// Boxed plot: ticks point out.
    bool frameOutside() const { return m_axis.frameOutside; }
    /// Axes style: ticks on the inner side.
    bool axesInside() const { return m_axis.axesInside; }
    /// Axes style: ticks on the outer side.
    bool axesOutside() const { return m_axis.axesOutside; }
    /// Each flag setter is undoable and posts its notification; kind and limit options also mark the plot not refreshed.
    void setIsLog(bool flag);
    /// Automatic limits on or off.
    void setAutomatic(bool flag);
    /// Include zero on or off.
    void setIncludeZero(bool flag);
    /// Inside ticks of a boxed plot.
    void setFrameInside(bool flag);
    /// Outside ticks of a boxed plot.
    void setFrameOutside(bool flag);
    /// Inside ticks of axes through an origin.
    void setAxesInside(bool flag);
    /// Outside ticks of axes through an origin.
    void setAxesOutside(bool flag);
    /// The inside and outside flags of the frame style that applies.
    bool ticksInside() const;
    /// The outside flag of the style that applies.
    bool ticksOutside() const;

    // Inspector actions.
    /// After a text edit: field `tag` (0 dmin, 1 dmax, 2 dint, 3 dminor) from the text.
    void changeRangeCell(int tag, const QString &text);
    /// Automatic check box ("Automatic Setting").
    void changeAutomatic(int value);
    /// Log check box ("Log Axis Setting").
    void changeIsLog(int value);
    /// Include-zero check box ("Include Zero Setting").
    void changeWithZero(int value);
    /// Inside ticks of the style that applies ("Ticks Inside Setting").
    void changeTicksInside(int value);
    /// Outside ticks of the style that applies ("Ticks Outside Setting").
    void changeTicksOutside(int value);

    /// Draws the tick labels.
    void stroke(QPainter &painter) override;
    /// Hit in the band of the tick labels.
    int objectContainsPoint(const QPointF &viewPoint) const override;
    /// The x scale becomes the y scale and the reverse.
    void swapXandY() override;
    /// 0 for the x scale, 1 for the y scale.
    int tabIndex() const override;
    /// "#setRange", "#setOptions", "#setTickSides", then the font lines.
    QString textRepresentation(int version, bool classLabel) const override;
    /// "#setOptions", "#setRange" (stored raw), "#setTickSides"; others to the font object.
    void setCommand(const QString &word, const QString &argument) override;

private:
    /// Whether this is the x scale.
    bool isX() const { return ptag() == XAxisScaleKind; }
    /// Where the labels run: a y value for the x scale, an x value for the y scale.
    double crossPosition(bool boxedLabelsOnly) const;
    /// The values of a linear axis's tick labels, in order.
    std::vector<double> linearTickValues() const;
    /// Whether `format` gives every linear tick its own label that reads back within half an interval.
    bool formatTellsTicksApart(const QByteArray &format) const;
    /// The x scale of a bar chart, labelled by the bars' texts.
    bool isBarChartAxis() const;
    /// 1 when every label fits between its ticks, else how many ticks one label stands for.
    int labelStride(const std::vector<TickLabel> &labels) const;
    /// A tick label as attributed text.
    AttributedText labelText(const TickLabel &label) const;
    /// The flags of a command line, each through its setter, as far as the fields reach.
    void applyFlags(const QStringList &fields, std::initializer_list<void (PlotAxisLabels::*)(bool)> setters);
    void changeFlag(void (PlotAxisLabels::*setter)(bool), bool &field, bool value, const QString &notification,
                    bool refreshes);

    /// The axis record.
    AxisProps m_axis;
    /// Limits and interval follow the data at every rescale.
    bool m_automatic = true;
    /// Automatic linear limits include 0.
    bool m_includeZero = false;
};
