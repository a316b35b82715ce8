/*
 * Draws the border or the two axis lines of a plot with their tick marks and grid lines, and holds
 * the settings that shape them. stroke asks tickMarks for the tick values of one axis, tickLines
 * turns each value into pixel lines through the header's mapping, and the frame goes on top.
 * Settings arrive from the inspector through the change methods and from a file through
 * setCommand, and both end in the same setters. textRepresentation writes the lines that
 * setCommand reads back, so the two must agree on words and field order. Without a header there is
 * nothing to draw or hit.
 */
#include "xyplot/PlotFrame.h"

#include "platform/UserDefaults.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotGeometry.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotNotifications.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// Bounds of the tick loops: a record read from a file may hold any interval.
constexpr int kMaxLinearTicks = 52;
// Doubles cover about 632 powers of ten, from 1e-323 to 1e308, so this count exceeds what the log
// loop can step through before d reaches infinity and fails the test against dmax.
constexpr int kMaxLogDecades = 700;
constexpr float kMinorWidthFactor = 0.6f;
constexpr float kMinorLengthFactor = 0.7f;

float floatDefault(const char *key)
{
    return float(UserDefaults::standard().doubleForKey(QString::fromLatin1(key)));
}

bool flagDefault(const char *key)
{
    return UserDefaults::standard().integerForKey(QString::fromLatin1(key)) != 0;
}

} // namespace

// The settings start from the keys that PlotDefaults::setDefaults registers. Members are
// initialised in the order of their declaration, not of this list, so m_backgroundColor has to be
// declared ahead of m_edgeColor, which starts as a copy of it.
PlotFrame::PlotFrame()
    : PlotObject(FrameKind)
    , m_tickSize(floatDefault("Tick mark length"))
    , m_patternSpacing(floatDefault("Pattern line spacing"))
    , m_majorGrid(flagDefault("Draw major grid lines"))
    , m_minorGrid(flagDefault("Draw minor grid lines"))
    , m_frameWithBox(flagDefault("Frame the plot"))
    , m_labelsOnAxes(flagDefault("Labels on axes"))
    , m_backgroundColor(PlotDefaults::unarchiveColor(QStringLiteral("Background color"), Qt::white))
    , m_edgeColor(m_backgroundColor)
    , m_tickColor(PlotDefaults::unarchiveColor(QStringLiteral("Tick color"), Qt::black))
{
    setObjLineWidth(floatDefault("Frame line width"));
    setColor(PlotDefaults::unarchiveColor(QStringLiteral("Frame color"), Qt::black));
    setColorChangeNotification(Wz::FrameColorChanged);
    setLineWidthChangeNotification(Wz::FrameLineWidth);
    m_range = PlotRange::empty();
}

// The simple setters from here to setEdgeTransparency share one pattern: each hands changeProperty
// its own address, the member, the new value and the notification that belongs to it. Assigning a
// member directly would bypass that shared path.
void PlotFrame::setTickSize(float size)
{
    changeProperty(&PlotFrame::setTickSize, m_tickSize, size, Wz::FrameTickSize);
}

void PlotFrame::setPatternSpacing(float spacing)
{
    changeProperty(&PlotFrame::setPatternSpacing, m_patternSpacing, spacing, Wz::PatternSpacing);
}

void PlotFrame::setMajorGrid(bool flag)
{
    changeProperty(&PlotFrame::setMajorGrid, m_majorGrid, flag, Wz::MajorTicksChanged);
}

void PlotFrame::setMinorGrid(bool flag)
{
    changeProperty(&PlotFrame::setMinorGrid, m_minorGrid, flag, Wz::MinorTicksChanged);
}

void PlotFrame::setFrameWithBox(bool flag)
{
    changeProperty(&PlotFrame::setFrameWithBox, m_frameWithBox, flag, Wz::AxisStyleChanged);
}

void PlotFrame::setLabelsOnAxes(bool flag)
{
    changeProperty(&PlotFrame::setLabelsOnAxes, m_labelsOnAxes, flag, Wz::AxesLabelsChanged);
}

void PlotFrame::setOrigin(const QPointF &origin)
{
    changeProperty(&PlotFrame::setOrigin, m_origin, origin, Wz::OriginChanged);
}

void PlotFrame::setTickColor(const ColorOrText &color)
{
    changeProperty(&PlotFrame::setTickColor, m_tickColor, color.color(), Wz::TickColorChanged);
}

void PlotFrame::setTransparency(double transparency)
{
    changeProperty(&PlotFrame::setTransparency, m_transparency, transparency, Wz::BackgroundTransparencyChanged);
}

void PlotFrame::setUseSeparateEdgeColor(bool flag)
{
    changeProperty(&PlotFrame::setUseSeparateEdgeColor, m_useSeparateEdgeColor, flag, Wz::SepEdgeColorChanged);
}

void PlotFrame::setEdgeTransparency(double transparency)
{
    changeProperty(&PlotFrame::setEdgeTransparency, m_edgeTransparency, transparency,
                   Wz::EdgeBackgroundTransparencyChanged);
}

// The opacity of the fill is kept apart from the colour, in m_transparency, so the transparency
// setter and its current value go along with the colour. setEdgeColor does the same with the edge
// pair.
void PlotFrame::setBackgroundColor(const ColorOrText &color)
{
    changeFillColor(&PlotFrame::setBackgroundColor, m_backgroundColor, color, &PlotFrame::setTransparency,
                 m_transparency, Wz::BackgroundColorChanged);
}

void PlotFrame::setEdgeColor(const ColorOrText &color)
{
    changeFillColor(&PlotFrame::setEdgeColor, m_edgeColor, color, &PlotFrame::setEdgeTransparency, m_edgeTransparency,
                 Wz::EdgeBackgroundColorChanged);
}

QList<double> PlotFrame::axisOrigin() const
{
    return PointAsFloatList(m_origin);
}

void PlotFrame::setAxisOrigin(const QList<double> &origin)
{
    setOrigin(PointFromList(m_origin, origin));
}

void PlotFrame::readComments()
{
    // Comments read before the frame has a header wait in m_holdComments. The test is for null
    // rather than empty, so a comment text that is empty but was really set still reaches the
    // header. Resetting to a null string makes the hand-over happen once.
    if (m_holdComments.isNull() || !header())
        return;
    header()->setPlotComments(m_holdComments);
    m_holdComments = QString();
}

void PlotFrame::changeAxisStyle(int selectedTag)
{
    // The undo name is set here and not in setFrameWithBox because setCommand calls that setter
    // too. The other change methods split the work in the same way.
    setFrameWithBox(selectedTag != 0);
    setUndoActionName(QStringLiteral("Axis Style Change"));
}

void PlotFrame::changeAxesLabels(bool on)
{
    setLabelsOnAxes(on);
    setUndoActionName(QStringLiteral("Axes Labels Change"));
}

void PlotFrame::changeMajorTicks(int value)
{
    setMajorGrid(value != 0);
    setUndoActionName(QStringLiteral("Major Ticks Change"));
}

void PlotFrame::changeMinorTicks(int value)
{
    setMinorGrid(value != 0);
    setUndoActionName(QStringLiteral("Minor Ticks Change"));
}

void PlotFrame::changeSepEdgeColor(int value)
{
    setUseSeparateEdgeColor(value != 0);
    setUndoActionName(QStringLiteral("Use Separate Edge Color"));
}

void PlotFrame::changeOriginCoordinate(int coordinate, const QString &text)
{
    // The flag gates the change, and clearing it first keeps a second call for the same edit from
    // setting the origin again. The other coordinate is kept: with an origin of (2, 5), coordinate
    // 0 and the text " 3 " give (3, 5).
    if (!textPropertyChanged())
        return;
    setTextPropertyChanged(false);
    QPointF p = m_origin;
    if (coordinate == 0)
        p.setX(text.trimmed().toFloat());
    else
        p.setY(text.trimmed().toFloat());
    setOrigin(p);
    setUndoActionName(QStringLiteral("Axes Origin Change"));
}

void PlotFrame::changeXOrigin(const QString &text)
{
    changeOriginCoordinate(0, text);
}

void PlotFrame::changeYOrigin(const QString &text)
{
    changeOriginCoordinate(1, text);
}

void PlotFrame::changeTickSize(const QString &text)
{
    changeFromEditedField(&PlotFrame::setTickSize, text, QStringLiteral("Tick Length Change"), true);
}

void PlotFrame::changePatternSpacing(const QString &text)
{
    changeFromEditedField(&PlotFrame::setPatternSpacing, text, QStringLiteral("Pattern Spacing Change"), true);
}

void PlotFrame::changeBackgroundColor(const QColor &wellColor)
{
    QColor color = wellColor;
    // The alpha of the colour well is replaced by the stored opacity, so picking a new colour
    // leaves the transparency as it was: a transparency of 0.25 gives an alpha of 0.75.
    color.setAlphaF(float(1 - m_transparency));
    setBackgroundColor(color);
    setUndoActionName(QStringLiteral("Background Color Change"));
}

void PlotFrame::changeTickColor(const QColor &wellColor)
{
    QColor color = wellColor;
    color.setAlphaF(1);
    setTickColor(color);
    setUndoActionName(QStringLiteral("Tick Color Change"));
}

void PlotFrame::changeTransparency(double opacity)
{
    // The control delivers opacity while the member holds transparency, so 0.8 is stored as 0.2.
    if (m_transparency != 1 - opacity)
        setTransparency(1 - opacity);
    setUndoActionName(QStringLiteral("Background Transparency Change"));
}

void PlotFrame::changeEdgeColor(const QColor &wellColor)
{
    QColor color = wellColor;
    color.setAlphaF(float(1 - m_edgeTransparency));
    setEdgeColor(color);
    setUndoActionName(QStringLiteral("Edge Background Color Change"));
}

void PlotFrame::changeEdgeTransparency(double opacity)
{
    if (m_edgeTransparency != 1 - opacity)
        setEdgeTransparency(1 - opacity);
    setUndoActionName(QStringLiteral("Edge Background Transparency Change"));
}

std::vector<PlotFrame::TickMark> PlotFrame::tickMarks(bool alongX) const
{
    std::vector<TickMark> ticks;
    if (!header())
        return ticks;
    const AxisProps a = alongX ? header()->xAxisProps() : header()->yAxisProps();
    // Adds the minor ticks of the interval that ends at v, working backwards from it. With dint 2
    // and dminor 3 the step is 2 / 4 = 0.5, so v = 4 yields 3.5, 3 and 2.5. The strict limits drop
    // those on or beyond the ends of the axis.
    auto minorBefore = [&](double v) {
        if (a.dminor <= 0)
            return;
        const double step = a.dint / (a.dminor + 1);
        for (int i = 1; i <= a.dminor; ++i) {
            const double t = v - i * step;
            if (a.dmin < t && t < a.dmax)
                ticks.push_back({t, true});
        }
    };
    if (!a.isLog) {
        // In a box, a tick at either limit would lie along the side of the frame, so the ends get
        // one only for separate axes or when ticks reach outside the box.
        const bool endTicks = !m_frameWithBox || a.frameOutside;
        if (endTicks)
            ticks.push_back({a.dmin, false});
        // Starts at the first multiple of dint above dmin: 1.3 with an interval of 0.5 gives
        // floor(2.6) × 0.5 + 0.5 = 1.5. The test on dint avoids a division by zero; v then does
        // not advance, and the count in the loop is what ends it.
        double v = a.dint > 0 ? std::floor(a.dmin / a.dint) * a.dint + a.dint : a.dmin + a.dint;
        for (int n = 0; n < kMaxLinearTicks && v < a.dmax; ++n) {
            minorBefore(v);
            ticks.push_back({v, false});
            v += a.dint;
        }
        // The loop stops with v at or past dmax, and the last, possibly partial, interval still
        // needs its minor ticks. With dmax 9.5, dint 2 and dminor 1, v is 10 and the tick at 9 is
        // added here.
        minorBefore(v);
        if (v == a.dmax && endTicks)
            ticks.push_back({a.dmax, false});
        return ticks;
    }
    double d = std::pow(10.0, std::floor(a.dLogmin));
    // Limits read from a file may not be positive; they give no decades at all.
    if (!(d > 0) || !std::isfinite(d))
        return ticks;
    // Walks the decades from the one at or below dmin. For limits 2 and 50, d = 1 gives no major
    // tick but minor ones at 3 to 9, d = 10 gives a major tick and minor ones at 20, 30 and 40,
    // and 100 ends the loop. A positive dminor switches on the multiples 2 to 9, whatever its
    // size.
    for (int n = 0; n < kMaxLogDecades && d < a.dmax; ++n) {
        if (d > a.dmin || (d == a.dmin && !m_frameWithBox))
            ticks.push_back({d, false});
        if (a.dminor > 0) {
            for (int k = 2; k <= 9; ++k) {
                if (a.dmin < k * d && k * d < a.dmax)
                    ticks.push_back({k * d, true});
            }
        }
        d *= 10;
    }
    if (d == a.dmax && !m_frameWithBox)
        ticks.push_back({d, false});
    return ticks;
}

std::vector<QLineF> PlotFrame::tickLines(const TickMark &tick, bool alongX) const
{
    std::vector<QLineF> lines;
    PlotHeader *list = header();
    if (!list)
        return lines;
    const AxisProps a = alongX ? list->xAxisProps() : list->yAxisProps();
    const AxisProps b = alongX ? list->yAxisProps() : list->xAxisProps();
    // Lets the rest of the method think in terms of along and across the axis: a belongs to the
    // axis that carries the tick, b to the one it crosses, and the arguments are swapped for y
    // ticks.
    auto map = [&](double along, double across) {
        return alongX ? list->xfToPix(along, across) : list->xfToPix(across, along);
    };
    const double length = list->tickLength() * (tick.minor ? kMinorLengthFactor : 1.0);
    // A grid line spans the whole plot and takes the place of the tick mark, so the inside and
    // outside flags have no effect on that kind of tick.
    if (tick.minor ? m_minorGrid : m_majorGrid) {
        lines.emplace_back(map(tick.value, b.dmin), map(tick.value, b.dmax));
        return lines;
    }
    const bool inside = m_frameWithBox ? a.frameInside : a.axesInside;
    const bool outside = m_frameWithBox ? a.frameOutside : a.axesOutside;
    if (!inside && !outside)
        return lines;
    // The offsets run across the axis: up for x ticks, right for y ticks, into the plot.
    auto tickAt = [&](double across, double sign) {
        // The position is mapped to pixels before the offset is added, so the tick keeps its
        // length whatever the scale of the crossing axis, logarithmic or not.
        const QPointF p = map(tick.value, across);
        const QPointF unit = alongX ? QPointF(0, sign) : QPointF(sign, 0);
        double from = 0;
        double to = 0;
        // Ticks on both sides keep the same total length: 8 pixels run from -4 to 4, against 0 to
        // 8 for inside and 0 to -8 for outside. The sign of -1 passed for the far edge mirrors
        // this, so inside points into the plot from both edges.
        if (inside && outside) {
            from = -length / 2;
            to = length / 2;
        } else if (inside) {
            to = length;
        } else {
            to = -length;
        }
        lines.emplace_back(p + unit * from, p + unit * to);
    };
    if (m_frameWithBox) {
        tickAt(b.dmin, 1);
        tickAt(b.dmax, -1);
    } else {
        tickAt(alongX ? m_origin.y() : m_origin.x(), 1);
    }
    return lines;
}

void PlotFrame::strokeTicksAlongX(QPainter &painter, bool alongX)
{
    const float width = drawLineWidth();
    for (const TickMark &tick : tickMarks(alongX)) {
        QPen pen(m_tickColor, tick.minor ? width * kMinorWidthFactor : width);
        painter.setPen(pen);
        for (const QLineF &line : tickLines(tick, alongX))
            painter.drawLine(line);
    }
}

void PlotFrame::stroke(QPainter &painter)
{
    PlotHeader *list = header();
    if (!list)
        return;
    painter.save();
    m_tickLength = list->tickLength();
    // Ticks go first so that the frame or axis lines cover the ends that touch them.
    // strokeTicksAlongX leaves its own pen behind, which is why the frame's pen is set after both
    // calls.
    strokeTicksAlongX(painter, true);
    strokeTicksAlongX(painter, false);
    painter.setPen(QPen(color(), drawLineWidth()));
    painter.setBrush(Qt::NoBrush);
    if (m_frameWithBox) {
        painter.drawRect(list->plotRect());
    } else {
        const AxisProps x = list->xAxisProps();
        const AxisProps y = list->yAxisProps();
        painter.drawLine(list->xfToPix(m_origin.x(), y.dmin), list->xfToPix(m_origin.x(), y.dmax));
        painter.drawLine(list->xfToPix(x.dmin, m_origin.y()), list->xfToPix(x.dmax, m_origin.y()));
    }
    painter.restore();
}

int PlotFrame::objectContainsPoint(const QPointF &viewPoint) const
{
    // The whole plot rectangle counts as a hit, not just the lines drawn.
    return header() && header()->plotRect().contains(viewPoint) ? 1 : 0;
}

void PlotFrame::swapXandY()
{
    setOrigin(QPointF(m_origin.y(), m_origin.x()));
}

void PlotFrame::convertBandW(int option)
{
    // The base converts first, and does so even without a header; the fills need one because
    // backBWColor comes from it. Nonzero options turn both fills grey, while 0 takes the
    // background from the header and derives the edge from its own colour.
    PlotObject::convertBandW(option);
    if (!header())
        return;
    if (option != 0) {
        setBackgroundColor(PlotHeader::makeGrayColor(m_backgroundColor, option));
        setEdgeColor(PlotHeader::makeGrayColor(m_edgeColor, option));
    } else {
        setBackgroundColor(header()->backBWColor());
        setEdgeColor(PlotHeader::makeBWColor(m_edgeColor));
    }
}

int PlotFrame::tabIndex() const
{
    return 2;
}

QString PlotFrame::textRepresentation(int version, bool classLabel) const
{
    QString text = classLabel ? QStringLiteral("#beginClass::ZVPlotFrame\n") : QString();
    // The origin reads back in single precision.
    text += QStringLiteral("#setStyle\t%1,%2,%3,%4\n")
                .arg(trueOrFalse(m_frameWithBox), fileNumber(float(m_origin.x())), fileNumber(float(m_origin.y())),
                     trueOrFalse(m_labelsOnAxes));
    text += QStringLiteral("#setTickColor\t%1\n").arg(ColorStrings::colorAsString(m_tickColor));
    // Transparency has no field of its own in the file and travels as the alpha of the colour. A
    // transparency of 0.25 is written as alpha 0.75, and setCommand gets it back as 1 - 0.75.
    QColor background = m_backgroundColor;
    background.setAlphaF(float(1 - m_transparency));
    text += QStringLiteral("#setBGColor\t%1\n").arg(ColorStrings::colorAsString(background));
    // Reading "#setEdgeBGColor" switches the separate edge colour on, so the line must be left out
    // while the option is off, or the plot would come back with it on.
    if (m_useSeparateEdgeColor) {
        QColor edge = m_edgeColor;
        edge.setAlphaF(float(1 - m_edgeTransparency));
        text += QStringLiteral("#setEdgeBGColor\t%1\n").arg(ColorStrings::colorAsString(edge));
    }
    text += QStringLiteral("#setTicks\t%1,%2,%3,%4\n")
                .arg(fileNumber(objLineWidth()), fileNumber(m_tickSize), trueOrFalse(m_majorGrid), trueOrFalse(m_minorGrid));
    text += QStringLiteral("#setPatternSpacing\t%1\n").arg(fileNumber(m_patternSpacing));
    // The size of the view at its last layout; a plot never laid out (no window, or not shown
    // yet) keeps the size it was read with.
    if (header() && !header()->viewBounds().isEmpty())
        m_plotSize = header()->viewBounds().size();
    text += QStringLiteral("#setPlotSize\t%1,%2\n").arg(fileNumber(m_plotSize.width()), fileNumber(m_plotSize.height()));
    return text + PlotObject::textRepresentation(version, false);
}

void PlotFrame::setCommand(const QString &word, const QString &argument)
{
    const QStringList fields = argument.split(u',');
    auto number = [&fields](int i) { return fields.value(i).trimmed().toDouble(); };
    if (word == u"#setBGColor") {
        const QColor color = ColorStrings::colorFromStringWz(argument);
        setBackgroundColor(color);
        setTransparency(1 - color.alphaF());
    } else if (word == u"#setTickColor") {
        setTickColor(argument);
    } else if (word == u"#setEdgeBGColor") {
        const QColor color = ColorStrings::colorFromStringWz(argument);
        setEdgeColor(color);
        setEdgeTransparency(1 - color.alphaF());
        setUseSeparateEdgeColor(true);
    } else if (word == u"#setPlotSize") {
        // A size needs both numbers; a line with one leaves the saved size alone.
        if (fields.size() >= 2)
            m_plotSize = QSizeF(number(0), number(1));
    } else if (word == u"#setStyle") {
        setFrameWithBox(isTrueText(fields.value(0)));
        if (fields.size() >= 3)
            setOrigin(QPointF(float(number(1)), float(number(2))));
        if (fields.size() >= 4)
            setLabelsOnAxes(isTrueText(fields[3]));
    } else if (word == u"#setTicks") {
        setObjLineWidth(float(number(0)));
        if (fields.size() >= 2)
            setTickSize(float(number(1)));
        if (fields.size() >= 3) {
            // Three fields settle both grids: without a fourth, the minor grid is turned off
            // rather than left as it was.
            setMajorGrid(isTrueText(fields[2]));
            setMinorGrid(fields.size() >= 4 && isTrueText(fields[3]));
        }
    } else if (word == u"#setPatternSpacing") {
        setPatternSpacing(float(number(0)));
    } else {
        // Hands on the words not handled above, among them those of the base text that
        // textRepresentation appends after the frame's own lines.
        PlotObject::setCommand(word, argument);
    }
}
