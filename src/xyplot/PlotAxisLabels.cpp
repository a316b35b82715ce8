/*
 * Works out the limits, tick interval, number format and label texts of one x or y axis and draws
 * the labels. setLimitsFrom receives the data's span, chooses round limits when the axis is
 * automatic, and calls setFormat, which derives the format and the logarithms of the limits that
 * positions and label widths rely on. For drawing, tickLabels lists values with their texts,
 * drawnLabels thins them where they would collide, and stroke places them through the plot header.
 * setAxis and setCommand store limits without renewing the format, so setLimitsFrom has to follow
 * them.
 */
#include "xyplot/PlotAxisLabels.h"

#include "platform/UserDefaults.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotNotifications.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The steps of the automatic limits; the label loops stop after these many labels.
constexpr int kMaxLimitSteps = 50;
// setAxis allows up to 50 intervals, which make 51 labels; the rest is slack for rounding at the
// ends.
constexpr int kMaxLinearLabels = 53;
// Every power of ten a double can hold, and a few more.
constexpr int kMaxLogLabels = 700;
// Labels that need more decimals than these read better as a mantissa and a power of ten.
constexpr int kMaxFixedDecimals = 6;
// With the leading digit this makes 17 significant digits, enough to tell any two doubles apart.
constexpr int kMaxMantissaDecimals = 16;

} // namespace

PlotAxisLabels::PlotAxisLabels(int kind)
    : PlotFontObject(kind)
{
    pickDefaultFont(QStringLiteral("Label font"), QStringLiteral("Label color"));
    const UserDefaults &defaults = UserDefaults::standard();
    const int frameTicks = defaults.integerForKey(QStringLiteral("Frame ticks"));
    const int axesTicks = defaults.integerForKey(QStringLiteral("Axes ticks"));
    // Bit 1 of the setting stands for inside and bit 2 for outside, so 3 puts ticks on both sides.
    m_axis.frameInside = frameTicks & 1;
    m_axis.frameOutside = frameTicks & 2;
    m_axis.axesInside = axesTicks & 1;
    m_axis.axesOutside = axesTicks & 2;
    m_axis.dmax = 10;
    m_axis.dint = 2;
    // The format is derived from the limits and the interval, so they have to be set first.
    setFormat();
    setColorChangeNotification(Wz::AxisColorChanged);
    m_range = PlotRange::empty();
}

void PlotAxisLabels::setAxis(const AxisProps &record)
{
    // The complete old record is registered before anything changes. Of the new record only the
    // limits, the interval and the minor ticks are taken over; the logarithm flag and the tick
    // sides stay as they are.
    registerInverse(&PlotAxisLabels::setAxis, m_axis);
    m_axis.dmin = record.dmin;
    m_axis.dmax = record.dmax;
    m_axis.dint = record.dint;
    m_axis.dminor = std::clamp(record.dminor, 0, AxisProps::maxMinorTicks);
    if (m_axis.isLog) {
        // On a logarithmic axis the interval counts whole decades and is at least 1: 2.5 becomes
        // 3, while 0.2 and -3 both become 1.
        m_axis.dint = m_axis.dint < 0 ? 1 : std::floor(m_axis.dint + 0.5);
        m_axis.dint = std::max(1.0, m_axis.dint);
    } else {
        m_axis.dint = std::abs(m_axis.dint);
        // Limits the number of ticks: 0 to 100 with interval 1 would take 100 steps and gets the
        // interval 5 instead. An interval of 0 makes the quotient infinite when dmax is above
        // dmin, so it is replaced the same way.
        if ((m_axis.dmax - m_axis.dmin) / m_axis.dint > kMaxLimitSteps)
            m_axis.dint = (m_axis.dmax - m_axis.dmin) / 20;
    }
    post(Wz::ChangeAxisRange);
}

QList<double> PlotAxisLabels::axisArray() const
{
    return {m_axis.dmin, m_axis.dmax, m_axis.dint, double(m_axis.dminor)};
}

void PlotAxisLabels::setAxisArray(const QList<double> &values)
{
    AxisProps record = m_axis;
    // Missing entries read as 0, 10, 0 and 0. The interval 0 is then repaired by setAxis, on a
    // linear axis from 0 to 10 to 0.5.
    record.dmin = values.value(0, 0);
    record.dmax = values.value(1, 10);
    record.dint = values.value(2, 0);
    record.dminor = AxisProps::boundedMinor(values.value(3, 0));
    setAxis(record);
}

void PlotAxisLabels::setLimitsFrom(double from, double to)
{
    // On a manual axis the limits stay untouched, but the format is still renewed and the change
    // posted.
    if (m_automatic) {
        // A range that is not finite would make every step below meaningless: scale as for no data.
        if (!std::isfinite(from) || !std::isfinite(to)) {
            from = 0;
            to = 10;
        }
        double lo = from;
        double hi = to;
        if (m_axis.isLog) {
            // A logarithm needs a start above 0: for data from -5 to 50 the axis starts from 0.05,
            // a thousandth of the top, and never from more than 1. Data with nothing above 0 gets
            // 1 to 100.
            lo = from > 0 ? from : std::min(1.0, to / 1000);
            hi = to;
            if (to <= 0) {
                lo = 1;
                hi = 100;
            }
        } else if (m_includeZero) {
            lo = std::min(from, 0.0);
            hi = std::max(0.0, to);
        }
        // A single value has no span to scale by. A linear 7 becomes 6.5 to 7.5, a logarithmic 5
        // becomes 0.5 to 50.
        if (std::abs(hi - lo) < 1e-10) {
            if (m_axis.isLog) {
                lo /= 10;
                hi *= 10;
            } else {
                lo -= 0.5;
                hi += 0.5;
            }
        }
        double d = hi - lo;
        // At 1e17 the 0.5 above is lost in rounding and the span is still 0; the pad is then 1e11.
        if (!m_axis.isLog && !(d > 0 && std::isfinite(d))) {
            // Values so large that adding 0.5 changes nothing: widen relative to their size.
            const double pad = std::max(0.5, std::abs(hi) * 1e-6);
            lo -= pad;
            hi += pad;
            d = hi - lo;
        }
        if (m_axis.isLog) {
            // The limits are widened to whole decades. The top always moves to the next power,
            // even from an exact one: data from 3 to 100 gives 1 to 1000. Eight minor ticks mark
            // the multiples 2 to 9 in between.
            m_axis.dmin = std::pow(10.0, std::floor(std::log10(lo)));
            m_axis.dmax = std::pow(10.0, std::floor(std::log10(hi)) + 1);
            m_axis.dint = 1;
            m_axis.dminor = 8;
        } else {
            // The interval is 1, 0.5 or 0.2 times a power of ten, so that the span holds from 4 to
            // just under 10 intervals. A span of 7 keeps 1; a span of 3 takes 0.5; a span of 1.5
            // gives only 3 steps of 0.5 and goes on to 0.2.
            double f = std::pow(10.0, std::floor(std::log10(d)));
            if (d / f < 4)
                f *= 0.5;
            if (d / f < 4)
                f *= 0.4;
            m_axis.dint = f;
            // The quotients stay doubles: data far from zero relative to their span would leave
            // the range of a 32-bit integer.
            m_axis.dmax = std::trunc(hi / f) * f;
            // Truncation goes towards zero and may land below the data: 7.3 with interval 1 gives
            // 7, then 8. The step count is bounded because adding a small interval to a huge limit
            // may not change it.
            for (int i = 0; i < kMaxLimitSteps && hi > m_axis.dmax; ++i)
                m_axis.dmax += f;
            // Starts one interval above the truncated value and walks down until the data fits:
            // 0.3 with interval 1 goes from 1 to 0, and -0.3 goes from 1 through 0 to -1.
            m_axis.dmin = std::trunc(lo / f) * f + f;
            for (int i = 0; i < kMaxLimitSteps && m_axis.dmin > lo; ++i)
                m_axis.dmin -= f;
            m_axis.dminor = 0;
        }
    }
    // The format must match the new limits before observers are told about them.
    setFormat();
    post(Wz::AxisChanged);
}

void PlotAxisLabels::setFormat()
{
    if (m_axis.isLog) {
        // The number printed is the exponent, behind a literal 10. logLabel counts on exactly
        // these leading characters, including the blank on the y axis.
        m_axis.setFormat(isX() ? "10%.0lf" : " 10%.0lf ");
        // Limits that are not above 0 are replaced before the logarithms below are taken. If the
        // top is not above 0 either, both limits are replaced.
        if (m_axis.dmin <= 0)
            m_axis.dmin = std::min(1.0, m_axis.dmax / 1000);
        if (m_axis.dmax <= 0) {
            m_axis.dmin = 1;
            m_axis.dmax = 100;
        }
        m_axis.dLogmin = std::log10(m_axis.dmin);
        m_axis.dLogmax = std::log10(m_axis.dmax);
        return;
    }
    const QByteArray interval = QByteArray::number(m_axis.dint, 'g', 6);
    // The interval's own text tells how many decimals the labels need: 0.25 gives 2, 20 gives 0.
    const int point = int(interval.lastIndexOf('.'));
    const int decimals = point < 0 ? 0 : int(interval.size()) - point - 1;
    QByteArray format = "%." + QByteArray::number(decimals) + "lf";
    // The decimals of the interval's text fail where it prints as an exponent (5e-05 gives none)
    // and every label would read "0": then more decimals, or a mantissa and a power of ten.
    if (!formatTellsTicksApart(format)) {
        QList<QByteArray> candidates;
        // Candidates are listed in order of preference and the first that works is taken: fixed
        // notation with as few decimals as possible, then exponents. Ticks from 0 in steps of
        // 5e-05 fail up to four decimals and get five, so the first label after zero reads
        // 0.00005.
        for (int n = decimals + 1; n <= kMaxFixedDecimals; ++n)
            candidates.append("%." + QByteArray::number(n) + "lf");
        for (int n = 0; n <= kMaxMantissaDecimals; ++n)
            candidates.append("%." + QByteArray::number(n) + "e");
        const auto found = std::find_if(candidates.cbegin(), candidates.cend(),
                                        [this](const QByteArray &c) { return formatTellsTicksApart(c); });
        format = found != candidates.cend() ? *found : candidates.last();
    }
    // On the y axis the blanks keep the number clear of the axis line.
    m_axis.setFormat(isX() ? format.constData() : (" " + format + " ").constData());
}

bool PlotAxisLabels::formatTellsTicksApart(const QByteArray &format) const
{
    if (!(m_axis.dint > 0))
        return true;
    QString previous;
    for (const double v : linearTickValues()) {
        const QString text = QString::asprintf(format.constData(), v);
        // A format fails if two neighbours print alike or if a text is off by more than half an
        // interval. The negated comparison also turns down a result that is not a number.
        if (text == previous || !(std::abs(text.toDouble() - v) <= 0.5 * m_axis.dint))
            return false;
        previous = text;
    }
    return true;
}

std::vector<double> PlotAxisLabels::linearTickValues() const
{
    const AxisProps &a = m_axis;
    std::vector<double> values;
    // The running value is held in single precision, unless single precision cannot tell two
    // neighbouring ticks apart (data far from zero for their span).
    const bool single = std::max(std::abs(a.dmin), std::abs(a.dmax)) * FLT_EPSILON < 0.001 * a.dint;
    // The test compares the rounding of the largest limit with a thousandth of the interval. At
    // 1000 with interval 1 it is about 0.0001, so floats are used; at 1000000 it is about 0.12, so
    // the values stay doubles.
    auto held = [single](double v) { return single ? double(float(v)) : v; };
    double start = held(a.dmin);
    if (a.dint > 0) {
        // The first tick is the lowest multiple of the interval not below dmin, with 1 % of
        // tolerance: for dmin 3 and interval 2 the multiple 2 is too low and 4 is taken, while a
        // dmin of 4 stays at 4.
        start = held(std::floor(a.dmin / a.dint) * a.dint);
        if (a.dmin - 0.01 * a.dint > start)
            start = held(start + a.dint);
    }
    double v = start;
    // The 1 % margin keeps the tick at dmax when rounding puts it slightly above. The count bounds
    // the loop for intervals that were stored unchecked.
    for (int n = 0; n < kMaxLinearLabels && v < a.dmax + 0.01 * a.dint; ++n) {
        // A sum that should be zero is a tiny remainder, which would print as "-0.0".
        values.push_back(std::abs(v) < 1e-6 * a.dint ? 0.0 : v);
        // In double precision each tick is computed from the start instead of the previous one, so
        // rounding errors do not add up.
        v = single ? held(v + a.dint) : start + (n + 1) * a.dint;
    }
    return values;
}

double PlotAxisLabels::relativePosition(double value) const
{
    // Gives 0 at dmin and 1 at dmax, and values outside the limits fall beyond these. On a
    // logarithmic axis from 1 to 1000 the value 10 lies at one third. Values without a logarithm
    // are put at 0.
    if (m_axis.isLog) {
        if (value <= 0)
            return 0;
        return (std::log10(value) - m_axis.dLogmin) / (m_axis.dLogmax - m_axis.dLogmin);
    }
    return (value - m_axis.dmin) / (m_axis.dmax - m_axis.dmin);
}

AttributedText PlotAxisLabels::logLabel(const QString &text) const
{
    AttributedText attributed(text, getFont(), color());
    // Skips the 10, and on the y axis the blank before it; everything after that is set as the
    // exponent.
    const int from = isX() ? 2 : 3;
    attributed.setScript(from, int(text.size()) - from, getScriptFont(), 1);
    return attributed;
}

AttributedText PlotAxisLabels::labelText(const TickLabel &label) const
{
    // Bar chart labels are names, so they must not be split into a ten and an exponent even when
    // the logarithm flag is set.
    if (m_axis.isLog && !isBarChartAxis())
        return logLabel(label.text);
    return AttributedText(label.text, getFont(), color());
}

double PlotAxisLabels::height() const
{
    // A sample text is enough, since the height does not depend on which digits are shown. The
    // tick shift counts only if this is the x axis.
    const AttributedText text = m_axis.isLog ? logLabel(QStringLiteral("100"))
                                             : AttributedText(QStringLiteral("0"), getFont(), color());
    return text.size().height() + tickShift(XAxisScaleKind);
}

double PlotAxisLabels::width() const
{
    // Only the labels at the two limits are measured. For a logarithmic axis the value passed in
    // is already the exponent, as the format expects.
    auto labelWidth = [this](double value) {
        const QString text = QString::asprintf(m_axis.format, value);
        return m_axis.isLog ? logLabel(text).size().width() : AttributedText(text, getFont(), color()).size().width();
    };
    double widest = 0;
    if (m_axis.isLog)
        widest = std::max(labelWidth(std::floor(m_axis.dLogmin)), labelWidth(std::floor(m_axis.dLogmax)));
    else
        widest = std::max(labelWidth(m_axis.dmin), labelWidth(m_axis.dmax));
    return widest + tickShift(YAxisScaleKind);
}

double PlotAxisLabels::crossPosition(bool boxedLabelsOnly) const
{
    // Needs a header. stroke and labelStride return before they get here when there is none.
    PlotHeader *list = header();
    const AxisProps other = isX() ? list->yAxisProps() : list->xAxisProps();
    bool boxed = true;
    QPointF origin;
    list->frameBox(&boxed, &origin);
    // In a frame the labels stand at the lower limit of the other axis. Without one they follow
    // the axis line through the origin, unless that lies on or outside the other axis's limits.
    if (boxed || boxedLabelsOnly)
        return other.dmin;
    const double o = isX() ? origin.y() : origin.x();
    return (o > other.dmin && o < other.dmax) ? o : other.dmin;
}

QRectF PlotAxisLabels::minLabelRect() const
{
    PlotHeader *list = header();
    if (!list)
        return QRectF();
    // The lowest decade at or below dmin, so a minimum of 20 measures the label of 10.
    const double value = m_axis.isLog ? std::pow(10.0, std::floor(m_axis.dLogmin)) : m_axis.dmin;
    const QString text = QString::asprintf(m_axis.format, m_axis.isLog ? std::log10(value) : value);
    const AttributedText label = m_axis.isLog ? logLabel(text) : AttributedText(text, getFont(), color());
    const QSizeF size = label.size();
    bool boxed = true;
    QPointF origin;
    list->frameBox(&boxed, &origin);
    const AxisProps other = isX() ? list->yAxisProps() : list->xAxisProps();
    const double cross = boxed ? other.dmin : (isX() ? origin.y() : origin.x());
    const QPointF p = isX() ? list->xfToPix(value, cross) : list->xfToPix(cross, value);
    const double blank = QFontMetricsF(getFont()).horizontalAdvance(u' ');
    if (isX())
        return QRectF(p.x() - size.width() / 2, p.y() - size.height() - label.descender(), size.width(),
                      label.ascender());
    // The trailing blank of the y format is taken off, so that the overlap test in stroke looks at
    // the digits only.
    return QRectF(p.x() - size.width(), p.y() - size.height() / 2 - label.descender(), size.width() - blank,
                  label.ascender());
}

double PlotAxisLabels::tickShift(int kind) const
{
    PlotHeader *list = header();
    // The caller names the axis it asks for, and labels of the other axis add nothing. That lets
    // height and width ask without checking which axis this is.
    if (kind != ptag() || !list)
        return 0;
    const double length = list->tickLength();
    const bool inside = ticksInside();
    const bool outside = ticksOutside();
    // Ticks on both sides are split across the line, so only half of the length pushes the labels
    // away.
    if (outside && inside)
        return length / 2;
    return outside ? length : 0;
}

std::vector<PlotAxisLabels::TickLabel> PlotAxisLabels::tickLabels() const
{
    std::vector<TickLabel> labels;
    const AxisProps &a = m_axis;
    if (isBarChartAxis()) {
        // isBarChartAxis has made sure that both the header and the bar values exist.
        const auto &slotsOf = *header()->barValues();
        for (auto it = slotsOf.constBegin(); it != slotsOf.constEnd(); ++it) {
            const double s = it.value();
            if (a.dmin - 0.01 * a.dint <= s && s < a.dmax + 0.01 * a.dint)
                labels.push_back({s, it.key()});
        }
        // Ordered by position rather than by name, because labelStride measures the room between
        // the first two labels and drawnLabels thins by index.
        std::sort(labels.begin(), labels.end(), [](const TickLabel &l, const TickLabel &r) { return l.value < r.value; });
        return labels;
    }
    if (a.isLog) {
        // An interval read from a file may be below one decade; it would never leave the loop.
        const double decades = a.dint >= 1 ? a.dint : 1;
        const float step = float(std::pow(10.0, decades));
        // Starts at the power of ten at or below dmin and moves up one step if that is below the
        // axis: a minimum of 20 starts at 100 for an interval of one decade. The steps multiply,
        // so an interval of 2 labels every hundredfold.
        float v = float(std::pow(10.0, std::floor(a.dLogmin)));
        if (a.dmin > v)
            v = v * step;
        // The 2 % margin keeps the label at dmax despite single precision. A value that has
        // underflowed to 0 could never grow again, so it ends the loop.
        for (int n = 0; n < kMaxLogLabels && v > 0 && v <= 1.02 * a.dmax; ++n) {
            labels.push_back({v, QString::asprintf(a.format, std::log10(double(v)))});
            v = v * step;
        }
        return labels;
    }
    for (const double v : linearTickValues())
        labels.push_back({v, QString::asprintf(a.format, v)});
    return labels;
}

void PlotAxisLabels::stroke(QPainter &painter)
{
    PlotHeader *list = header();
    if (!list)
        return;
    bool boxed = true;
    QPointF origin;
    list->frameBox(&boxed, &origin);
    const double cross = crossPosition(false);
    const double shift = tickShift(ptag());
    bool first = true;
    for (const TickLabel &label : drawnLabels()) {
        const AttributedText text = labelText(label);
        const QSizeF size = text.size();
        const QPointF p = isX() ? list->xfToPix(label.value, cross) : list->xfToPix(cross, label.value);
        // The position is the lower left corner of the text, with y growing upwards: x labels hang
        // centred below their tick, y labels end left of it at mid height.
        QPointF at = isX() ? QPointF(p.x() - size.width() / 2, p.y() - size.height() - shift)
                           : QPointF(p.x() - size.width() - shift, p.y() - size.height() / 2);
        if (!isX() && first && boxed) {
            // The lowest y label gives way to the lowest x label where the two would overlap.
            auto *xScale = dynamic_cast<PlotAxisLabels *>(list->findPlotElement(XAxisScaleKind));
            if (xScale) {
                // Only the first y label of a framed plot can meet the first x label in the
                // corner. With y upwards, bottom() is the upper edge of the x label's rectangle,
                // and the y label is lifted just above it.
                const QRectF x = xScale->minLabelRect();
                const QRectF own = minLabelRect();
                if (own.right() > x.left() + 2 && at.y() < x.bottom())
                    at.setY(x.bottom() + 0.5 * text.descender());
            }
        }
        first = false;
        text.draw(painter, at);
    }
}

std::vector<PlotAxisLabels::TickLabel> PlotAxisLabels::drawnLabels() const
{
    std::vector<TickLabel> labels = tickLabels();
    const int every = labelStride(labels);
    if (every <= 1)
        return labels;
    // Thinned numbers keep the multiples of the wider step, so that 0 stays labelled.
    const bool byIndex = m_axis.isLog || isBarChartAxis() || !(m_axis.dint > 0);
    std::vector<TickLabel> drawn;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // With interval 5 and a stride of 2, the labels 5, 10, 15 and 20 have the steps 1, 2, 3
        // and 4, so 10 and 20 remain. Rounding is needed because the quotient is seldom exact.
        // Logarithmic and bar labels are counted by index, which keeps the first one.
        const long long step = byIndex ? (long long)i : std::llround(labels[i].value / m_axis.dint);
        if (step % every == 0)
            drawn.push_back(labels[i]);
    }
    return drawn;
}

bool PlotAxisLabels::isBarChartAxis() const
{
    return isX() && header() && header()->barValues();
}

int PlotAxisLabels::labelStride(const std::vector<TickLabel> &labels) const
{
    PlotHeader *list = header();
    if (labels.size() < 2 || !list)
        return 1;
    // Labels wider (or, on the y axis, taller) than the room between their ticks run into each
    // other and tell nothing apart: then only every second, fifth, ... tick is labelled.
    double needed = 0;
    for (const TickLabel &label : labels) {
        const QSizeF size = labelText(label).size();
        needed = std::max(needed, isX() ? size.width() : size.height());
    }
    // One blank is the least gap between neighbours.
    needed += QFontMetricsF(getFont()).horizontalAdvance(u' ');
    const double cross = crossPosition(false);
    auto at = [&](double v) { return isX() ? list->xfToPix(v, cross).x() : list->xfToPix(cross, v).y(); };
    // The first two labels stand for all, as linear ticks and decades are evenly spaced on the
    // plot. A room of 0, or one that is not a number, switches the thinning off.
    const double room = std::abs(at(labels[1].value) - at(labels[0].value));
    if (!(room > 0) || room >= needed)
        return 1;
    // Takes the smallest stride that gives enough room: labels needing 45 units with 10 between
    // ticks fail at 20 and 40 and pass at 50, so every fifth is drawn. If even 50 ticks are too
    // narrow, the stride is the number of labels.
    for (const int stride : {2, 4, 5, 10, 20, 25, 50})
        if (stride * room >= needed)
            return stride;
    return int(labels.size());
}

int PlotAxisLabels::objectContainsPoint(const QPointF &viewPoint) const
{
    PlotHeader *list = header();
    if (!list)
        return 0;
    const QRectF r = list->plotRect();
    bool boxed = true;
    QPointF origin;
    list->frameBox(&boxed, &origin);
    QRectF band;
    if (isX()) {
        // The clickable band lies along the frame's edge, or along the axis line through the
        // origin when there is no frame. Only the y of the converted point is used, so the 0
        // passed for x does not matter.
        const double top = boxed ? r.y() : list->xfToPix(0, origin.y()).y();
        band = QRectF(r.x(), top - height(), r.width(), height());
    } else {
        const double right = boxed ? r.x() : list->xfToPix(origin.x(), 0).x();
        band = QRectF(right - width(), r.y(), width(), r.height());
    }
    return band.contains(viewPoint) ? 1 : 0;
}

void PlotAxisLabels::swapXandY()
{
    swapKinds(XAxisScaleKind, YAxisScaleKind);
}

int PlotAxisLabels::tabIndex() const
{
    return isX() ? 0 : 1;
}

void PlotAxisLabels::changeFlag(void (PlotAxisLabels::*setter)(bool), bool &field, bool value,
                                const QString &notification, bool refreshes)
{
    // Compared first, because field refers to the member that changeProperty is about to
    // overwrite. The plot is marked for a refresh only on a real change, and only for the flags
    // that affect the scale, not for tick sides.
    const bool changed = field != value;
    changeProperty(setter, field, value, notification);
    if (refreshes && changed && header())
        header()->setRefreshed(false);
}

void PlotAxisLabels::setIsLog(bool flag)
{
    changeFlag(&PlotAxisLabels::setIsLog, m_axis.isLog, flag, Wz::IsLogChanged, true);
}

void PlotAxisLabels::setAutomatic(bool flag)
{
    changeFlag(&PlotAxisLabels::setAutomatic, m_automatic, flag, Wz::AutomaticChanged, true);
}

void PlotAxisLabels::setIncludeZero(bool flag)
{
    changeFlag(&PlotAxisLabels::setIncludeZero, m_includeZero, flag, Wz::WithZeroChanged, true);
}

void PlotAxisLabels::setFrameInside(bool flag)
{
    changeFlag(&PlotAxisLabels::setFrameInside, m_axis.frameInside, flag, Wz::TicksInsideChanged, false);
}

void PlotAxisLabels::setFrameOutside(bool flag)
{
    changeFlag(&PlotAxisLabels::setFrameOutside, m_axis.frameOutside, flag, Wz::TicksOutsideChanged, false);
}

void PlotAxisLabels::setAxesInside(bool flag)
{
    changeFlag(&PlotAxisLabels::setAxesInside, m_axis.axesInside, flag, Wz::TicksInsideChanged, false);
}

void PlotAxisLabels::setAxesOutside(bool flag)
{
    changeFlag(&PlotAxisLabels::setAxesOutside, m_axis.axesOutside, flag, Wz::TicksOutsideChanged, false);
}

bool PlotAxisLabels::ticksInside() const
{
    // Labels outside a plot count as framed, the same assumption changeTicksInside and
    // changeTicksOutside make when they choose which pair of flags to write.
    const bool framed = header() ? header()->isFramedPlot() : true;
    return framed ? m_axis.frameInside : m_axis.axesInside;
}

bool PlotAxisLabels::ticksOutside() const
{
    const bool framed = header() ? header()->isFramedPlot() : true;
    return framed ? m_axis.frameOutside : m_axis.axesOutside;
}

void PlotAxisLabels::changeRangeCell(int tag, const QString &text)
{
    // Acts only after a real edit of the cell, and clears the mark so that one edit is not applied
    // twice.
    if (!textPropertyChanged())
        return;
    setTextPropertyChanged(false);
    AxisProps record = m_axis;
    // Text that is not a number reads as 0. In the interval cell setAxis then turns it into a
    // twentieth of the range, or into one decade on a logarithmic axis.
    const double value = text.trimmed().toDouble();
    switch (tag) {
    case 0: record.dmin = value; break;
    case 1: record.dmax = value; break;
    case 2: record.dint = value; break;
    case 3: record.dminor = AxisProps::boundedMinor(text.trimmed().toDouble()); break;
    default: break;
    }
    setAxis(record);
    setUndoActionName(QStringLiteral("Axis Limits Change"));
}

void PlotAxisLabels::changeAutomatic(int value)
{
    setAutomatic(value != 0);
    setUndoActionName(QStringLiteral("Automatic Setting"));
}

void PlotAxisLabels::changeIsLog(int value)
{
    setIsLog(value != 0);
    setUndoActionName(QStringLiteral("Log Axis Setting"));
}

void PlotAxisLabels::changeWithZero(int value)
{
    setIncludeZero(value != 0);
    setUndoActionName(QStringLiteral("Include Zero Setting"));
}

void PlotAxisLabels::changeTicksInside(int value)
{
    if (header() && !header()->isFramedPlot())
        setAxesInside(value != 0);
    else
        setFrameInside(value != 0);
    setUndoActionName(QStringLiteral("Ticks Inside Setting"));
}

void PlotAxisLabels::changeTicksOutside(int value)
{
    if (header() && !header()->isFramedPlot())
        setAxesOutside(value != 0);
    else
        setFrameOutside(value != 0);
    setUndoActionName(QStringLiteral("Ticks Outside Setting"));
}

QString PlotAxisLabels::textRepresentation(int version, bool classLabel) const
{
    QString text;
    if (classLabel)
        text = isX() ? QStringLiteral("#beginClass::ZVXAxisLabels\n") : QStringLiteral("#beginClass::ZVYAxisLabels\n");
    // The order of the fields in these rows is the one setCommand reads back, so both have to
    // change together.
    text += QStringLiteral("#setRange\t%1,%2,%3,%4\n")
                .arg(fileNumber(m_axis.dmin), fileNumber(m_axis.dmax), fileNumber(m_axis.dint))
                .arg(m_axis.dminor);
    text += QStringLiteral("#setOptions\t%1,%2,%3\n")
                .arg(trueOrFalse(m_automatic), trueOrFalse(m_axis.isLog), trueOrFalse(m_includeZero));
    text += QStringLiteral("#setTickSides\t%1,%2,%3,%4\n")
                .arg(trueOrFalse(m_axis.frameInside), trueOrFalse(m_axis.frameOutside), trueOrFalse(m_axis.axesInside),
                     trueOrFalse(m_axis.axesOutside));
    return text + PlotFontObject::textRepresentation(version, false);
}

void PlotAxisLabels::applyFlags(const QStringList &fields, std::initializer_list<void (PlotAxisLabels::*)(bool)> setters)
{
    qsizetype i = 0;
    for (auto setter : setters) {
        // A shorter row ends the loop, and the flags it does not mention keep their values.
        if (i >= fields.size())
            break;
        (this->*setter)(isTrueText(fields[i++]));
    }
}

void PlotAxisLabels::setCommand(const QString &word, const QString &argument)
{
    const QStringList fields = argument.split(u',');
    // A field that is missing or not a number takes the fallback, so a row with just "0,5" yields
    // the limits 0 and 5, interval 1 and no minor ticks.
    auto number = [&fields](int i, double fallback) {
        bool ok = false;
        const double value = fields.value(i).trimmed().toDouble(&ok);
        return ok ? value : fallback;
    };
    // Options and tick sides go through the setters and behave like edits. The range is written
    // straight into the record, without the undo step, the checks and the notification of setAxis.
    if (word == u"#setOptions") {
        applyFlags(fields, {&PlotAxisLabels::setAutomatic, &PlotAxisLabels::setIsLog, &PlotAxisLabels::setIncludeZero});
    } else if (word == u"#setRange") {
        // Stored as read; the next rescale normalises what the format step covers.
        m_axis.dmin = number(0, 0);
        m_axis.dmax = number(1, 10);
        m_axis.dint = number(2, 1);
        m_axis.dminor = AxisProps::boundedMinor(number(3, 0));
    } else if (word == u"#setTickSides") {
        applyFlags(fields, {&PlotAxisLabels::setFrameInside, &PlotAxisLabels::setFrameOutside,
                            &PlotAxisLabels::setAxesInside, &PlotAxisLabels::setAxesOutside});
    } else {
        // Words that do not belong to an axis are left to the font object.
        PlotFontObject::setCommand(word, argument);
    }
}
