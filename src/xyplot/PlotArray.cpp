/*
 * Holds one data set: x and y lists read as pairs, optional bar labels, up to two error lists per
 * axis, a style and a cached extent. The data setters register their inverse, replace the value,
 * bring the extent up to date and post a change; inspector and scripting handlers go through
 * setters, while filling a new set writes the fields directly. Drawing, selection marks and hit
 * tests ask drawnPoints, which gives the raw points or the grouped statistics. Those are computed
 * on demand by getStats, so a change of points, tolerance or error-bar type has to call
 * clearStats.
 */
#include "xyplot/PlotArray.h"

#include "xyplot/DataSetPainter.h"
#include "xyplot/GroupedStatistics.h"

#include "language/StringHelpers.h"
#include "platform/UserDefaults.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotGeometry.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotNotifications.h"
#include "xyplot/PlotTable.h"

#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A negative setting counts by its magnitude, the same rule the size and width setters apply with
// std::abs.
float floatDefault(const char *key)
{
    return std::abs(float(UserDefaults::standard().doubleForKey(QString::fromLatin1(key))));
}

QColor colorDefault(const char *key, const QColor &fallback)
{
    return PlotDefaults::unarchiveColor(QString::fromLatin1(key), fallback);
}

// Scripting line type codes, indexed by line type.
const int kScriptLineCodes[] = {FourCharCode("None"), FourCharCode("Sold"), FourCharCode("Dotd"),
                                FourCharCode("Dash"), FourCharCode("Dadt"), FourCharCode("Fill")};

} // namespace

PlotArray::PlotArray(int capacity)
    : PlotObject(DataSetKind)
{
    setColorChangeNotification(Wz::PlotColorChanged);
    setLineWidthChangeNotification(Wz::PlotLineWidthChanged);
    // Only makes room; the set stays empty. A negative capacity counts as 0, because cast to
    // size_t a -1 would ask for a huge buffer.
    m_x.reserve(std::size_t(std::max(capacity, 0)));
    m_y.reserve(std::size_t(std::max(capacity, 0)));
    m_range = PlotRange{};
    initStyle();
}

PlotArray::PlotArray(const double *x, const double *y, int count)
    : PlotArray(count)
{
    for (int i = 0; i < count; ++i)
        addPtX(x[i], y[i]);
}

// The longer list decides the room to reserve, although addPoints takes only as many points as the
// shorter one has.
PlotArray::PlotArray(const PlotValueList &x, const PlotValueList &y)
    : PlotArray(int(std::max(x.size(), y.size())))
{
    addPoints(x, y);
}

void PlotArray::initStyle()
{
    // A new set is in no display list yet: nothing observes it, so the fields are set directly.
    m_lineType = SolidLine;
    m_symbolType = SymbolNone;
    m_patternType = 0;
    m_symbolSize = floatDefault("Symbol size");
    m_errorBarSize = floatDefault("Error bar size");
    m_symbolLineWidth = floatDefault("Symbol line width");
    m_errorBarLineWidth = floatDefault("Error bar line width");
    m_symbolLineColor = colorDefault("Symbol line color", Qt::black);
    m_errorBarLineColor = colorDefault("Error bar line color", Qt::black);
    m_transparency = 0;
    m_symbolFillColor = colorDefault("Symbol fill color", Qt::white);
    m_hideErrorBars = false;
    m_statsTolerance = 0;
    m_errorBarType = 1;
    m_boxTransparency = 0;
    m_boxFillColor = colorDefault("Box fill color", Qt::white);
}

// Gives a separate set of the same content through copyInto, which can also fill a set that exists
// already.
std::shared_ptr<PlotArray> PlotArray::copy() const
{
    auto other = std::make_shared<PlotArray>(int(count()));
    copyInto(*other);
    return other;
}

// Writes the fields of the other set directly, with no undo step for them; colour, line width and
// kind belong to the base class and go through its setters. A field reaches the copy only by a
// line of its own here.
void PlotArray::copyInto(PlotArray &copy) const
{
    PlotArray *other = &copy;
    other->m_plotName = m_plotName;
    other->m_x = m_x;
    other->m_y = m_y;
    other->m_range = m_range;
    other->setPtag(ptag());
    other->m_lineType = m_lineType;
    other->m_symbolType = m_symbolType;
    other->m_patternType = m_patternType;
    other->m_symbolSize = m_symbolSize;
    other->m_symbolLineColor = m_symbolLineColor;
    other->m_symbolFillColor = m_symbolFillColor;
    other->m_transparency = m_transparency;
    other->setColor(color());
    other->setObjLineWidth(objLineWidth());
    other->m_errorBarLineColor = m_errorBarLineColor;
    other->m_errorBarSize = m_errorBarSize;
    other->m_boxFillColor = m_boxFillColor;
    other->m_boxTransparency = m_boxTransparency;
    other->m_xplus = m_xplus;
    other->m_xminus = m_xminus;
    other->m_yplus = m_yplus;
    other->m_yminus = m_yminus;
    other->m_hideErrorBars = m_hideErrorBars;
    other->m_errorBarType = m_errorBarType;
    other->m_statsTolerance = m_statsTolerance;
}

// -1 stands for a plain data set. makeTable and tableCommands take 0 or more as a shape and write
// other rows for it.
int PlotArray::shapeType() const
{
    return -1;
}

// Widens the extent to take in one point. A NaN coordinate compares false with both limits and
// leaves them as they are.
void PlotArray::growRange(double x, double y)
{
    m_range.xmin = std::min(m_range.xmin, x);
    m_range.xmax = std::max(m_range.xmax, x);
    m_range.ymin = std::min(m_range.ymin, y);
    m_range.ymax = std::max(m_range.ymax, y);
}

void PlotArray::addPtX(double x, double y)
{
    // The first point sets both limits, so the extent starts from the data and not from the values
    // of a new PlotRange: one point at x = 5 gives 5 to 5. Points added this way make no undo step
    // and post nothing, which suits filling a set rather than editing one.
    if (m_x.empty()) {
        m_range.xmin = m_range.xmax = x;
        m_range.ymin = m_range.ymax = y;
    }
    m_x.append(x);
    m_y.append(y);
    growRange(x, y);
}

void PlotArray::addPoints(const PlotValueList &x, const PlotValueList &y)
{
    // Lists of unequal length add the points both of them reach.
    const std::size_t n = std::min(x.size(), y.size());
    if (m_x.empty() && m_y.empty() && x.size() == y.size() && n > 0) {
        // A new set takes the lists' buffers (shared until one side changes) and its extent in one pass.
        m_x = x;
        m_y = y;
        // Both iterators can be dereferenced because the condition above asks for at least one
        // point.
        const auto [xmin, xmax] = std::minmax_element(x.begin(), x.end());
        const auto [ymin, ymax] = std::minmax_element(y.begin(), y.end());
        m_range.xmin = *xmin;
        m_range.xmax = *xmax;
        m_range.ymin = *ymin;
        m_range.ymax = *ymax;
        return;
    }
    m_x.reserve(m_x.size() + n);
    m_y.reserve(m_y.size() + n);
    for (std::size_t i = 0; i < n; ++i)
        addPtX(x[i], y[i]);
}

void PlotArray::addLabelX(const QString &label, double y)
{
    if (m_x.empty()) {
        m_range.xmin = m_range.xmax = 1;
        m_range.ymin = m_range.ymax = y;
    }
    if (!m_xLabels)
        m_xLabels.emplace();
    m_xLabels->append(label);
    // Bars stand at slots 1, 2, 3 and so on: the third label gets x = 3, and the newest slot is
    // also the largest x. A repeated label gets a new slot here; syncLabels is what brings equal
    // labels together.
    const double slot = double(m_xLabels->size());
    m_x.append(slot);
    m_y.append(y);
    m_range.xmax = slot;
    m_range.ymin = std::min(m_range.ymin, y);
    m_range.ymax = std::max(m_range.ymax, y);
}

// Gives equal labels the same slot and sets the bars of several charts side by side. `table` and
// `counter` carry the slots from one call to the next, so sets that share an axis have to be
// passed the same two; `k` is the place of this set among the charts, from 0.
void PlotArray::syncLabels(QHash<QString, int> &table, int &counter, int k)
{
    if (!m_xLabels || m_xLabels->isEmpty())
        return;
    const double b = 2.0 * k + 1;
    // At least 1, because the shift below divides by it; a set outside a display list counts as
    // the only chart.
    const double n = header() ? double(std::max<qint64>(header()->barCharts(), 1)) : 1.0;
    std::vector<double> &x = m_x.mutableValues();
    x.resize(std::size_t(m_xLabels->size()));
    int firstSlot = 0;
    int lastSlot = 0;
    for (int i = 0; i < m_xLabels->size(); ++i) {
        const QString &label = m_xLabels->at(i);
        auto found = table.constFind(label);
        int slot;
        // An unknown label takes the next slot and is entered for the sets that follow; a known
        // one reuses its slot.
        if (found == table.constEnd()) {
            slot = ++counter;
            table.insert(label, slot);
        } else {
            slot = found.value();
        }
        if (i == 0)
            firstSlot = slot;
        lastSlot = slot;
        // Spreads n charts evenly around the slot. With two charts the shifts are -0.25 for k = 0
        // and +0.25 for k = 1; a single chart gets 0 and stays centred.
        x[std::size_t(i)] = slot + (b - n) / (2 * n);
    }
    // The extent is kept in whole slots without the shifts; room for the thickness of the bars is
    // added by barRange.
    m_range.xmin = firstSlot;
    m_range.xmax = lastSlot;
}

// Counts the error bars along with the values, so it has to run after a change of either on that
// axis.
void PlotArray::recomputeRange(bool xAxis)
{
    if (xAxis)
        dataRange(m_x, m_xplus, m_xminus, &m_range.xmin, &m_range.xmax);
    else
        dataRange(m_y, m_yplus, m_yminus, &m_range.ymin, &m_range.ymax);
}

void PlotArray::setXData(const PlotValueList &values)
{
    // Has to come before the assignment, as it records the old list. Undo calls this same setter
    // with it, and that call records the new list for redo.
    registerInverse(&PlotArray::setXData, m_x);
    m_x = values;
    recomputeRange(true);
    clearStats();
    post(Wz::ArrayDataChanged);
}

void PlotArray::setYData(const PlotValueList &values)
{
    registerInverse(&PlotArray::setYData, m_y);
    m_y = values;
    recomputeRange(false);
    clearStats();
    post(Wz::ArrayDataChanged);
}

void PlotArray::setXLabels(const QStringList &labels)
{
    m_xLabels = labels;
    std::vector<double> slotsOf(std::size_t(labels.size()));
    // Numbers the slots from 1, as addLabelX does. setXData then takes care of the extent, the
    // statistics and the notice.
    for (std::size_t i = 0; i < slotsOf.size(); ++i)
        slotsOf[i] = double(i + 1);
    setXData(PlotValueList(std::move(slotsOf)));
}

// Returns the x list and the y list, with the label texts in place of the slot numbers for a bar
// chart. setPlotData takes the same form back.
QVariantList PlotArray::plotData() const
{
    QVariantList x;
    if (m_xLabels) {
        for (const QString &label : *m_xLabels)
            x.append(label);
    } else {
        for (double v : m_x)
            x.append(v);
    }
    QVariantList y;
    for (double v : m_y)
        y.append(v);
    return {QVariant(x), QVariant(y)};
}

bool PlotArray::setPlotData(const QVariantList &data)
{
    // Nothing given means nothing to change, which counts as success.
    if (data.isEmpty())
        return true;
    // The first list is x. If it comes alone it has to be as long as the present y list, so the
    // check below can refuse the data before either list is touched.
    const QVariantList first = data[0].toList();
    // Every reader of the points (drawing, hit tests, fits) takes the two lists as pairs.
    if (first.size() != (data.size() > 1 ? data[1].toList().size() : qsizetype(m_y.size())))
        return false;
    if (m_xLabels) {
        QStringList labels;
        for (const QVariant &v : first)
            labels.append(v.toString());
        setXLabels(labels);
    } else {
        std::vector<double> x;
        x.reserve(std::size_t(first.size()));
        for (const QVariant &v : first)
            x.push_back(v.toDouble());
        setXData(PlotValueList(std::move(x)));
    }
    // A missing second list keeps the y values as they are.
    if (data.size() > 1) {
        std::vector<double> y;
        for (const QVariant &v : data[1].toList())
            y.push_back(v.toDouble());
        setYData(PlotValueList(std::move(y)));
    }
    if (header())
        header()->setRefreshed(false);
    return true;
}

std::vector<std::pair<double, double>> PlotArray::sortedNumericData() const
{
    std::vector<std::pair<double, double>> pairs;
    const std::size_t n = std::min(m_x.size(), m_y.size());
    pairs.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        pairs.emplace_back(m_x[i], m_y[i]);
    // GroupedStatistics needs x ascending. The sort is stable, so points of equal x keep the order
    // in which they were entered.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return pairs;
}

std::vector<std::pair<QString, double>> PlotArray::sortedLabelData() const
{
    std::vector<std::pair<QString, double>> pairs;
    if (!m_xLabels)
        return pairs;
    const std::size_t n = std::min(std::size_t(m_xLabels->size()), m_y.size());
    for (std::size_t i = 0; i < n; ++i)
        pairs.emplace_back(m_xLabels->at(int(i)), m_y[i]);
    // Compares the texts by character code: "B" comes before "a", and "10" before "9".
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return pairs;
}

namespace {

/// The error-bar lists of one axis: none, the upper alone, or the upper then the lower.
QList<PlotValueList> errorLists(const std::optional<PlotValueList> &upper, const std::optional<PlotValueList> &lower)
{
    QList<PlotValueList> lists;
    // The lower list is looked at only under an upper one, since errorBarsStep fills the upper
    // first and clears it last.
    if (upper) {
        lists.append(*upper);
        if (lower)
            lists.append(*lower);
    }
    return lists;
}

} // namespace

QList<PlotValueList> PlotArray::XErrors() const
{
    return errorLists(m_xplus, m_xminus);
}

QList<PlotValueList> PlotArray::YErrors() const
{
    return errorLists(m_yplus, m_yminus);
}

// Works through the one-list setter, so each removal and each addition is undone and posted like a
// single edit. `upper` and `lower` refer to the members that the setter changes: with both
// present, the first call empties the lower and the second then reaches the upper.
void PlotArray::replaceErrors(void (PlotArray::*setter)(const std::optional<PlotValueList> &),
                              const std::optional<PlotValueList> &upper, const std::optional<PlotValueList> &lower,
                              const QList<PlotValueList> &lists)
{
    // Each clearing step removes the lower list first, then the upper one.
    if (lower)
        (this->*setter)(std::nullopt);
    if (upper)
        (this->*setter)(std::nullopt);
    // The first list becomes the upper bars and the second the lower; further lists are ignored.
    for (int i = 0; i < 2 && i < lists.size(); ++i)
        (this->*setter)(lists[i]);
    if (header())
        header()->setRefreshed(false);
}

void PlotArray::setXErrors(const QList<PlotValueList> &lists)
{
    replaceErrors(&PlotArray::setXErrorBars, m_xplus, m_xminus, lists);
}

void PlotArray::setYErrors(const QList<PlotValueList> &lists)
{
    replaceErrors(&PlotArray::setYErrorBars, m_yplus, m_yminus, lists);
}

// Moves an axis one step between no bars, upper only, and upper with lower. A list with values
// goes one step up, or replaces the lower list when both exist; none or an empty list goes one
// step down. So an upper list cannot be replaced directly: both have to be cleared first, as
// replaceErrors does.
void PlotArray::errorBarsStep(void (PlotArray::*setter)(const std::optional<PlotValueList> &),
                              std::optional<PlotValueList> &upper, std::optional<PlotValueList> &lower,
                              const std::optional<PlotValueList> &list)
{
    using Bars = std::optional<PlotValueList>;
    if (list && !list->empty()) {
        if (!upper) {
            // Undoing the first list is a call with none, which finds no lower list and removes
            // the upper.
            registerInverse(setter, Bars());
            upper = list;
        } else {
            // The old lower list may be none. Undo then steps back to upper only; otherwise it
            // puts the old list back into the lower place.
            registerInverse(setter, lower);
            lower = list;
        }
    } else if (lower) {
        // The upper list is still there, so undoing with this list lands in the lower place again.
        registerInverse(setter, lower);
        lower.reset();
    } else if (upper) {
        registerInverse(setter, upper);
        upper.reset();
    }
}

void PlotArray::setXErrorBars(const std::optional<PlotValueList> &list)
{
    errorBarsStep(&PlotArray::setXErrorBars, m_xplus, m_xminus, list);
    // Longer or shorter bars move the extent, but clearStats is not needed: getStats works from x
    // and y alone.
    recomputeRange(true);
    post(Wz::ArrayDataChanged);
}

void PlotArray::setYErrorBars(const std::optional<PlotValueList> &list)
{
    errorBarsStep(&PlotArray::setYErrorBars, m_yplus, m_yminus, list);
    recomputeRange(false);
    post(Wz::ArrayDataChanged);
}

// How far the bars of one point reach up and down. Without a lower list the bar is symmetric: an
// upper value of 2 gives {2, 2}, and with a lower value of 0.5 it gives {2, 0.5}.
std::pair<double, double> PlotArray::getRange(std::size_t index, const std::optional<PlotValueList> &upper,
                                              const std::optional<PlotValueList> &lower)
{
    auto magnitude = [index](const PlotValueList &list) {
        // A list shorter than the points, a negative value and a NaN all give a bar of length 0;
        // std::max returns its first argument when the comparison with a NaN fails.
        return index < list.size() ? std::max(0.0f, float(list[index])) : 0.0f;
    };
    const double up = upper ? magnitude(*upper) : 0.0;
    const double down = lower ? magnitude(*lower) : up;
    return {up, down};
}

void PlotArray::dataRange(const PlotValueList &values, const std::optional<PlotValueList> &upper,
                          const std::optional<PlotValueList> &lower, double *minimum, double *maximum)
{
    *minimum = 0;
    *maximum = 0;
    // An empty list leaves both limits at 0.
    if (values.empty())
        return;
    double lo = values[0];
    double hi = values[0];
    const bool bars = upper.has_value();
    // Every point counts with its own bar, as the extreme value need not have the longest one.
    // Values 1 and 5 with upper bars 1 and 2 and no lower list give 0 to 7.
    for (std::size_t i = 0; i < values.size(); ++i) {
        double up = 0;
        double down = 0;
        if (bars)
            std::tie(up, down) = getRange(i, upper, lower);
        lo = std::min(lo, values[i] - down);
        hi = std::max(hi, values[i] + up);
    }
    *minimum = lo;
    *maximum = hi;
}

// ---- properties

void PlotArray::setPlotName(const QString &name)
{
    // This setter and those after it pass changeProperty their own address, the field, the new
    // value and the notice to post. Cleaning of the value, here the removal of quotes, therefore
    // has to happen in the call itself.
    changeProperty(&PlotArray::setPlotName, m_plotName, zvq_unquote(name), Wz::PlotNameChanged);
}

void PlotArray::setLineType(int type)
{
    changeProperty(&PlotArray::setLineType, m_lineType, type, Wz::LineTypeChanged);
}

void PlotArray::setSymbolType(int type)
{
    // Accepts a symbol code from SymbolNone to SymbolStar as it is, or a plain index from 0 to 11
    // counted from SymbolNone: 3 becomes SymbolNone + 3. Any other number means no symbol.
    int code = SymbolNone;
    if (type >= SymbolNone && type <= SymbolStar)
        code = type;
    else if (type >= 0 && type <= 11)
        code = SymbolNone + type;
    changeProperty(&PlotArray::setSymbolType, m_symbolType, code, Wz::SymbolChanged);
}

void PlotArray::setPatternType(int type)
{
    changeProperty(&PlotArray::setPatternType, m_patternType, type, Wz::PatternChanged);
}

void PlotArray::setSymbolLineWidth(float width)
{
    changeProperty(&PlotArray::setSymbolLineWidth, m_symbolLineWidth, std::abs(width), Wz::SymLineWidthChanged);
}

void PlotArray::setErrorBarLineWidth(float width)
{
    changeProperty(&PlotArray::setErrorBarLineWidth, m_errorBarLineWidth, std::abs(width),
                   Wz::ErrBarLineWidthChanged);
}

void PlotArray::setSymbolSize(float size)
{
    changeProperty(&PlotArray::setSymbolSize, m_symbolSize, std::abs(size), Wz::SymSizeChanged);
}

void PlotArray::setErrorBarSize(float size)
{
    changeProperty(&PlotArray::setErrorBarSize, m_errorBarSize, std::abs(size), Wz::ErrorBarSizeChanged);
}

void PlotArray::setStatsTolerance(float tolerance)
{
    const float value = std::max(tolerance, 0.0f);
    // The groups depend on the tolerance, so cached statistics are dropped, but only when the
    // cleaned value differs: going from 0 to -1 ends at 0 and keeps them.
    if (value != m_statsTolerance)
        clearStats();
    changeProperty(&PlotArray::setStatsTolerance, m_statsTolerance, value, Wz::StatsToleranceChanged);
}

void PlotArray::setHideErrorBars(bool hide)
{
    changeProperty(&PlotArray::setHideErrorBars, m_hideErrorBars, hide, Wz::HideErrorBarsChanged);
}

void PlotArray::setErrorBarType(int type)
{
    // The kind of summary follows the type, so statistics made for the old type cannot be used for
    // the new one.
    if (type != m_errorBarType)
        clearStats();
    changeProperty(&PlotArray::setErrorBarType, m_errorBarType, type, Wz::ErrorBarTypeChanged);
}

void PlotArray::setTransparency(double transparency)
{
    changeProperty(&PlotArray::setTransparency, m_transparency, transparency, Wz::SymFillTransparencyChanged);
}

void PlotArray::setBoxTransparency(double transparency)
{
    changeProperty(&PlotArray::setBoxTransparency, m_boxTransparency, transparency, Wz::BoxFillTransparencyChanged);
}

void PlotArray::setSymbolLineColor(const ColorOrText &color)
{
    changeProperty(&PlotArray::setSymbolLineColor, m_symbolLineColor, color.color(), Wz::SymLineColorChanged);
}

void PlotArray::setErrorBarLineColor(const ColorOrText &color)
{
    changeProperty(&PlotArray::setErrorBarLineColor, m_errorBarLineColor, color.color(), Wz::ErrBarLineColorChanged);
}

void PlotArray::setSymbolFillColor(const ColorOrText &color)
{
    // The transparency setter and its field go along, because a fill colour can bring an alpha of
    // its own. Callers that want the transparency kept put it into the colour first, as
    // changeSymFillColor does.
    changeFillColor(&PlotArray::setSymbolFillColor, m_symbolFillColor, color, &PlotArray::setTransparency,
                 m_transparency, Wz::SymFillColorChanged);
}

void PlotArray::setBoxFillColor(const ColorOrText &color)
{
    changeFillColor(&PlotArray::setBoxFillColor, m_boxFillColor, color, &PlotArray::setBoxTransparency,
                 m_boxTransparency, Wz::BoxFillColorChanged);
}

// Sizes are stored as a percentage of the display list's diagonal, so they scale with the plot:
// size 2 at a diagonal of 500 draws 10 units. The three methods that follow work alike, and all
// four give 0 outside a display list.
float PlotArray::drawSymbolSize() const
{
    return header() ? header()->diagonal() * m_symbolSize / 100.0f : 0.0f;
}

float PlotArray::drawErrorBarSize() const
{
    return header() ? header()->diagonal() * m_errorBarSize / 100.0f : 0.0f;
}

float PlotArray::drawSymbolLineWidth() const
{
    return header() ? header()->diagonal() * m_symbolLineWidth / 100.0f : 0.0f;
}

float PlotArray::drawErrorBarLineWidth() const
{
    return header() ? header()->diagonal() * m_errorBarLineWidth / 100.0f : 0.0f;
}

QColor PlotArray::symbolFillColorWithTrans() const
{
    QColor c = m_symbolFillColor;
    // Transparency is the complement of alpha: 0.25 draws with alpha 0.75.
    c.setAlphaF(float(1 - m_transparency));
    return c;
}

QColor PlotArray::boxFillColorWithTrans() const
{
    QColor c = m_boxFillColor;
    c.setAlphaF(float(1 - m_boxTransparency));
    return c;
}

// ---- inspector change handlers

bool PlotArray::takeTextEdit()
{
    // Reads and clears the edit flag together, so one typed change is used once; leaving a field
    // without typing changes nothing and makes no undo step.
    if (!textPropertyChanged())
        return false;
    setTextPropertyChanged(false);
    return true;
}

void PlotArray::changeSymLineColor(const QColor &wellColor)
{
    setSymbolLineColor(wellColor);
    setUndoActionName(QStringLiteral("Color Change"));
}

void PlotArray::changeErrBarLineColor(const QColor &wellColor)
{
    setErrorBarLineColor(wellColor);
    setUndoActionName(QStringLiteral("Color Change"));
}

void PlotArray::changeSymFillColor(const QColor &wellColor)
{
    QColor color = wellColor;
    // Replaces the alpha of the picked colour by the present transparency, so choosing another
    // colour does not alter how much shows through.
    color.setAlphaF(float(1 - m_transparency));
    setSymbolFillColor(color);
    setUndoActionName(QStringLiteral("Color Change"));
}

void PlotArray::changeBoxFillColor(const QColor &wellColor)
{
    QColor color = wellColor;
    color.setAlphaF(float(1 - m_boxTransparency));
    setBoxFillColor(color);
    setUndoActionName(QStringLiteral("Color Change"));
}

void PlotArray::changeSymbol(int index)
{
    // A negative index means that nothing is chosen, and the symbol stays.
    if (index < 0)
        return;
    // Entries 0 to 10 are the symbols from the square on; an entry after them means no symbol.
    setSymbolType(index < 11 ? SymbolSquare + index : SymbolNone);
    setUndoActionName(QStringLiteral("Symbol Type Change"));
}

void PlotArray::changePattern(int index)
{
    setPatternType(index);
    setUndoActionName(QStringLiteral("Pattern Type Change"));
}

void PlotArray::changeLine(int index)
{
    if (index < 0)
        return;
    // Entries 0 to 4 stand for the line types 1 to 5, and "no line" comes last in the list
    // although its type is not the highest.
    setLineType(index < 5 ? index + 1 : NoLine);
    setUndoActionName(QStringLiteral("Line Type Change"));
}

void PlotArray::changeBarType(int index)
{
    if (index < 0)
        return;
    // The list counts from 0 and the types from 1.
    setErrorBarType(index + 1);
    setUndoActionName(QStringLiteral("Error Bar Type Change"));
}

void PlotArray::changePlotName(const QString &text)
{
    // Without a typed change the name is left alone, so no empty undo step appears.
    if (!takeTextEdit())
        return;
    setPlotName(text);
    setUndoActionName(QStringLiteral("Plot Name Change"));
}

void PlotArray::changeSymSize(const QString &text)
{
    changeFromEditedField(&PlotArray::setSymbolSize, text, QStringLiteral("Symbol Size Change"));
}

void PlotArray::changeErrBarSize(const QString &text)
{
    changeFromEditedField(&PlotArray::setErrorBarSize, text, QStringLiteral("Error Bar Size Change"));
}

void PlotArray::changeStatsTolerance(const QString &text)
{
    changeFromEditedField(&PlotArray::setStatsTolerance, text, QStringLiteral("Stats Tolerance Change"));
}

void PlotArray::changeSymLineWidth(const QString &text)
{
    changeFromEditedField(&PlotArray::setSymbolLineWidth, text, QStringLiteral("Line Width Change"));
}

void PlotArray::changeErrBarLineWidth(const QString &text)
{
    changeFromEditedField(&PlotArray::setErrorBarLineWidth, text, QStringLiteral("Error Bar Line Width Change"));
}

void PlotArray::changeHideErrorBars(int value)
{
    setHideErrorBars(value != 0);
    setUndoActionName(QStringLiteral("Hide Error Bars Change"));
}

void PlotArray::changeFillTransparency(double opacity)
{
    // The control shows opacity while the set stores transparency: 0.8 is stored as 0.2.
    setTransparency(1 - opacity);
    setUndoActionName(QStringLiteral("Fill Transparency Change"));
}

void PlotArray::changeBoxTransparency(double opacity)
{
    setBoxTransparency(1 - opacity);
    setUndoActionName(QStringLiteral("Box Transparency Change"));
}

// ---- scripting

int PlotArray::sLineType() const
{
    // The table's index is the line type itself. A type outside it is reported as solid, so a
    // script gets a known code in any case.
    if (m_lineType >= 0 && m_lineType < int(std::size(kScriptLineCodes)))
        return kScriptLineCodes[m_lineType];
    return FourCharCode("Sold");
}

void PlotArray::setSLineType(int code)
{
    const auto found = std::find(std::begin(kScriptLineCodes), std::end(kScriptLineCodes), code);
    // The reverse of sLineType: the position of the code in the table is the type, and an unknown
    // code gives a solid line.
    setLineType(found == std::end(kScriptLineCodes) ? SolidLine : int(found - std::begin(kScriptLineCodes)));
}

// Returns mean, least and greatest x, then the same for y, over the points from `after` up to
// `before`, both included; a bound not given is open. For (1,10), (2,20) and (3,60) with `after` =
// 2 the result is 2.5, 2, 3, 40, 20, 60.
QList<double> PlotArray::handleGetLimitsScriptCommand(std::optional<double> before, std::optional<double> after) const
{
    double sumX = 0, sumY = 0;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::size_t n = 0;
    const std::size_t total = std::min(m_x.size(), m_y.size());
    for (std::size_t i = 0; i < total; ++i) {
        const double x = m_x[i];
        const double y = m_y[i];
        if ((before && x > *before) || (after && x < *after))
            continue;
        // The first point let through starts the extremes, so the zeros they were declared with
        // never take part.
        if (n == 0) {
            minX = maxX = x;
            minY = maxY = y;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        sumX += x;
        sumY += y;
        ++n;
    }
    // No point in the interval gives six zeros, which also avoids dividing by 0 below.
    if (n == 0)
        return {0, 0, 0, 0, 0, 0};
    return {sumX / double(n), minX, maxX, sumY / double(n), minY, maxY};
}

// Sorts a step into one of four directions by its larger component and returns a shift of 5 units
// across it. The shift lies on the same side of the way for all four, so walking a line back gives
// the other side; hitBand is built on this. From (0,0) to (10,3) is Right and gives (0,-5). A step
// of no length counts as Left.
QPointF PlotArray::orient(const QPointF &from, const QPointF &to, int *directionId)
{
    const float dx = float(to.x() - from.x());
    const float dy = float(to.y() - from.y());
    enum { Up = 0, Down = 1, Left = 2, Right = 3 };
    int direction;
    if (dx > 0)
        direction = dy > 0 ? (dx < dy ? Up : Right) : (dx < -dy ? Down : Right);
    else
        direction = dy > 0 ? (dy > -dx ? Up : Left) : (dx > dy ? Down : Left);
    // In the order of the enum above, whose values are the indexes.
    static const QPointF steps[] = {QPointF(5, 0), QPointF(-5, 0), QPointF(0, 5), QPointF(0, -5)};
    if (directionId)
        *directionId = direction;
    return steps[direction];
}

// ---- display list interface

void PlotArray::setObjId(int id)
{
    PlotObject::setObjId(id);
    // Only an unnamed set is called after its id, so a later id does not rename it: the first one,
    // say 7, gives "id 7".
    if (m_plotName.isEmpty())
        setPlotName(QStringLiteral("id %1").arg(id));
}

bool PlotArray::isMoveable() const
{
    return true;
}

bool PlotArray::changesRange() const
{
    return true;
}

void PlotArray::convertBandW(int option)
{
    PlotObject::convertBandW(option);
    PlotHeader *list = header();
    if (!list)
        return;
    // The grey and black-and-white colours are made without regard to the stored transparency. It
    // is put back as alpha here, because the fill setters take the alpha of the colour they are
    // given.
    auto withTransparency = [](QColor c, double t) {
        c.setAlphaF(float(1 - t));
        return c;
    };
    // With any option but 0 each colour becomes its own grey. With 0 the lines take the list's
    // foreground colour, and only the fills are converted one by one.
    if (option != 0) {
        setSymbolLineColor(PlotHeader::makeGrayColor(m_symbolLineColor, option));
        setErrorBarLineColor(PlotHeader::makeGrayColor(m_errorBarLineColor, option));
        setSymbolFillColor(withTransparency(PlotHeader::makeGrayColor(m_symbolFillColor, option), m_transparency));
        setBoxFillColor(withTransparency(PlotHeader::makeGrayColor(m_boxFillColor, option), m_boxTransparency));
    } else {
        setSymbolLineColor(list->foreBWColor());
        setErrorBarLineColor(list->foreBWColor());
        setSymbolFillColor(withTransparency(PlotHeader::makeBWColor(m_symbolFillColor), m_transparency));
        setBoxFillColor(withTransparency(PlotHeader::makeBWColor(m_boxFillColor), m_boxTransparency));
    }
}

// ---- data table text

std::shared_ptr<PlotArray> PlotArray::newOfKind() const
{
    // An empty set in default style, which tableCommands compares this one with to decide which
    // rows to write.
    return std::make_shared<PlotArray>(0);
}

std::vector<const PlotValueList *> PlotArray::tableErrorLists() const
{
    std::vector<const PlotValueList *> lists;
    // Upper before lower and x before y. tableCommands names the columns in this same order, so
    // the two have to be changed together. The pointers refer to this set's own lists and hold
    // only until those change.
    for (const std::optional<PlotValueList> *list : {&m_xplus, &m_xminus, &m_yplus, &m_yminus}) {
        if (list->has_value())
            lists.push_back(&**list);
    }
    return lists;
}

std::pair<QString, QString> PlotArray::makeTable(const QString &separator) const
{
    const std::vector<const PlotValueList *> errorLists = tableErrorLists();
    QString data;
    // A rough size per row that saves repeated growing; longer text is still taken in full.
    data.reserve(qsizetype(count()) * qsizetype(24 + 12 * errorLists.size()));
    const std::size_t n = std::min(m_x.size(), m_y.size());
    char buffer[32];
    auto number = [&](double value) { data += QLatin1StringView(buffer, zvq_formatDouble(value, buffer)); };
    // A shape's ends matter in single precision, which eight digits do not always give back;
    // then the shortest text of the single-precision value does (nine digits of the double
    // would not when it lies near halfway between two floats).
    const bool shape = shapeType() >= 0;
    auto point = [&](double value) {
        const int length = zvq_formatDouble(value, buffer);
        if (shape && std::isfinite(value) && float(zvq_roundedAsText(value)) != float(value))
            data += QLatin1StringView(buffer, std::to_chars(buffer, buffer + sizeof buffer, float(value)).ptr - buffer);
        else
            data += QLatin1StringView(buffer, length);
    };
    for (std::size_t i = 0; i < n; ++i) {
        // A bar chart writes its label in place of the slot number; a point beyond the labels
        // falls back to the number.
        if (m_xLabels && qsizetype(i) < m_xLabels->size())
            data += PlotTable::labelCell(m_xLabels->at(qsizetype(i)), i == 0);
        else
            point(m_x[i]);
        data += separator;
        point(m_y[i]);
        for (const PlotValueList *list : errorLists) {
            // A list shorter than the points is filled up with 0 and a negative value becomes 0,
            // the same as getRange uses for the extent, so every row has the same number of cells.
            const double value = i < list->size() ? (*list)[i] : 0;
            data += separator;
            number(value < 0 ? 0 : value);
        }
        data += u'\n';
    }
    return {tableCommands(separator), data};
}

QString PlotArray::tableCommands(const QString &separator) const
{
    const std::optional<PlotValueList> *errorLists[] = {&m_xplus, &m_xminus, &m_yplus, &m_yminus};
    // One separator per error list pads each command row to the width of the data rows: with two
    // lists, a command and its value plus two empty cells match x, y and two errors.
    QString tail;
    for (const auto *list : errorLists) {
        if (list->has_value())
            tail += separator;
    }
    QString commands;
    auto row = [&](const char *word, const QString &value) {
        // A null value drops the row altogether, while an empty one would still be written.
        if (!value.isNull())
            commands += QString::fromLatin1(word) + separator + value + tail + u'\n';
    };
    // A row is written where the set differs from what the reader starts a set of its kind
    // from: a shape starts from the shape defaults, not from a data set's.
    const std::shared_ptr<const PlotArray> fresh = newOfKind();
    auto colorRow = [&](const char *word, const QColor &value, const QColor &start) {
        // Compares the written forms, so a difference that the text cannot show does not produce a
        // row.
        const QString text = ColorStrings::colorAsString(value);
        if (text != ColorStrings::colorAsString(start))
            row(word, text);
    };
    auto number = [](float value) { return fileNumber(value); };

    const bool shape = shapeType() >= 0;
    const bool hasSymbol = m_symbolType != SymbolNone;
    if (shape)
        row("#setShape", QString::number(shapeType()));
    colorRow("#setColor", color(), fresh->color());
    if (m_lineType != SolidLine) {
        // Indexed by the line type. Types outside 2 to 5 are written as "none", so the first two
        // entries only keep the places.
        static const char *const kLines[] = {"none", "none", "dotted", "dashed", "dash-dot", "filled"};
        row("#setLineType", QString::fromLatin1(m_lineType >= 2 && m_lineType <= 5 ? kLines[m_lineType] : "none"));
    } else if (m_xLabels) {
        // A bar chart reads back with no line unless its table says otherwise.
        row("#setLineType", QStringLiteral("solid"));
    }
    if (objLineWidth() != fresh->objLineWidth())
        row("#setLineWidth", number(objLineWidth()));
    if (hasSymbol) {
        static const char *const kSymbols[] = {"square", "circle", "diamond", "triangle", "\"inverted triangle\"",
                                               "\"right triangle\"", "\"left triangle\"", "\"vertical bar\"",
                                               "\"horizontal bar\"", "plus", "star"};
        // Counted from the square, in the order of the names above; a code outside the eleven is
        // written as "square".
        const int index = m_symbolType - SymbolSquare;
        row("#setSymbolType", QString::fromLatin1(index >= 0 && index < 11 ? kSymbols[index] : "square"));
    } else if (m_xLabels) {
        // ... and with vertical bars.
        row("#setSymbolType", QStringLiteral("none"));
    }
    // Only pattern types 1 to 6 have a name, so 3 is written as "checkerboard" and 0 gives no row.
    if (!shape && hasSymbol && m_symbolType <= FourCharCode("symJ") && m_patternType >= 1 && m_patternType <= 6) {
        static const char *const kPatterns[] = {"horizontal", "vertical", "checkerboard", "\"slant down\"",
                                                "\"slant up\"", "\"slant both\""};
        row("#setPatternType", QString::fromLatin1(kPatterns[m_patternType - 1]));
    }
    // The symbol's style is written only where it has an effect, that is with a symbol or for a
    // shape, which uses the same fields.
    if (hasSymbol || shape) {
        if (m_symbolLineWidth != fresh->m_symbolLineWidth)
            row("#setSymbolLineWidth", number(m_symbolLineWidth));
        if (m_symbolSize != fresh->m_symbolSize)
            row("#setSymbolSize", number(m_symbolSize));
        colorRow("#setSymbolLineColor", m_symbolLineColor, fresh->m_symbolLineColor);
        colorRow("#setSymbolFillColor", symbolFillColorWithTrans(), fresh->symbolFillColorWithTrans());
    }
    if (!shape) {
        // The sign carries the hidden state: type 3 with hidden bars is written as -3. Type 1
        // needs a row only when it is hidden, since 1 is the default.
        if (m_errorBarType != 1 || m_hideErrorBars)
            row("#setErrorBarType", QString::number(m_hideErrorBars ? -m_errorBarType : m_errorBarType));
        if (m_errorBarSize != fresh->m_errorBarSize)
            row("#setErrorSize", number(m_errorBarSize));
        if (m_errorBarLineWidth != fresh->m_errorBarLineWidth)
            row("#setErrorLineWidth", number(m_errorBarLineWidth));
        colorRow("#setErrorLineColor", m_errorBarLineColor, fresh->m_errorBarLineColor);
        if (m_statsTolerance != 0)
            row("#setStatsTolerance", number(m_statsTolerance));
        // The box colour is written from type 3 on, as the types below draw no boxes.
        if (m_errorBarType > 2)
            colorRow("#setBoxFillColor", boxFillColorWithTrans(), fresh->boxFillColorWithTrans());
    }
    // The name row comes last and also heads the error columns. Upper and lower lists get the same
    // word, so only their order tells them apart: a set "a" with both y lists ends in #setName, a,
    // #WzYError, #WzYError.
    commands += QStringLiteral("#setName") + separator + PlotTable::quoteCell(m_plotName);
    for (int i = 0; i < 4; ++i) {
        if (errorLists[i]->has_value())
            commands += separator + (i < 2 ? QStringLiteral("#WzXError") : QStringLiteral("#WzYError"));
    }
    commands += u'\n';
    return commands;
}

void PlotArray::copyObject(QMimeData &data)
{
    const auto [commands, rows] = makeTable(QStringLiteral("\t"));
    data.setText(commands + rows);
}

int PlotArray::beginDrag(const QPointF &, QMimeData &data)
{
    copyObject(data);
    return 0;
}

QString PlotArray::textRepresentation(int, bool classLabel) const
{
    const auto [commands, rows] = makeTable(QStringLiteral("\t"));
    // The rows end with a line break already, so the extra one leaves an empty line after the set.
    return (classLabel ? QStringLiteral("#beginClass::ZVPlotArray\n") : QString()) + commands + rows + u'\n';
}

// ---- statistics and drawing

void PlotArray::getStats() const
{
    // Computed at the first need and then kept; clearStats makes the next call compute again.
    if (m_stats)
        return;
    // Labels stand on whole slots, where a tolerance of 1 or more would join neighbouring bars
    // into one group; a labelled set therefore groups equal x only.
    const double tolerance = m_xLabels ? 0.0 : double(m_statsTolerance);
    m_stats = GroupedStatistics::compute(sortedNumericData(), m_errorBarType, tolerance);
}

PlotRange PlotArray::plotRange()
{
    // The plain extent, with its error bars, serves as long as the points themselves are drawn.
    if (m_errorBarType < 2 || count() == 0)
        return m_range;
    getStats();
    PlotRange r = m_stats->statsRange;
    const PlotHeader *list = header();
    if (m_errorBarType >= 3 && list && list->viewBounds().width() > 0) {
        // Boxes reach to the sides of their x, so the extent grows by 1.25 box sizes turned from
        // view units into data units. A drawn size of 8, x from 0 to 10 and a view 400 wide give 8
        // · 1.25 · 10 / 400 = 0.25, hence -0.25 to 10.25.
        const double w = drawErrorBarSize() * 1.25 * (r.xmax - r.xmin) / list->viewBounds().width();
        r.xmin -= w;
        r.xmax += w;
    }
    return r;
}

PlotRange PlotArray::barRange(PlotRange range) const
{
    // Vertical bars have their values on y and stand along x; for horizontal ones the axes change
    // places. The references below let one piece of code serve both.
    const bool vertical = m_symbolType == SymbolVerticalBar;
    if ((!vertical && m_symbolType != SymbolHorizontalBar) || !range.counts() || count() == 0)
        return range;
    // Bars stand on zero, so a value axis that left it out would cut them off or let them float.
    double &low = vertical ? range.ymin : range.xmin;
    double &high = vertical ? range.ymax : range.xmax;
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    // Half a bar's thickness beyond the first and the last point, in data units of the plot
    // rectangle laid out last (before the first layout, the view less room for labels); the
    // axis rounded out to its ticks spans up to half as much again as the data.
    const PlotHeader *list = header();
    if (!list)
        return range;
    // Before the first layout the plot rectangle is empty and would give a width of 0, so the view
    // stands in for it.
    const bool laidOut = !list->plotRect().isEmpty();
    const QRectF &r = laidOut ? list->plotRect() : list->viewBounds();
    const double across = (vertical ? r.width() : r.height()) * (laidOut ? 1.0 : 0.8);
    double &first = vertical ? range.xmin : range.ymin;
    double &last = vertical ? range.xmax : range.ymax;
    // A single bar has no spread to scale by, so its extent along the bars stays as it is.
    if (across > 0 && last > first) {
        // 0.75 is half a bar times 1.5 for the rounded axis. Bars drawn 20 thick at x from 1 to 5
        // on a width of 400 give 0.75 · 20 · 4 / 400 = 0.15, hence 0.85 to 5.15.
        const double half = 0.75 * drawSymbolSize() * (last - first) / across;
        first -= half;
        last += half;
    }
    return range;
}

// The points as they appear on screen, shared by selection and hit testing so that both follow
// what is drawn. The pointers lead into this set and hold only until its points change or
// clearStats runs.
std::pair<const std::vector<double> *, const std::vector<double> *> PlotArray::drawnPoints() const
{
    if (m_errorBarType == 1)
        return {&m_x.values(), &m_y.values()};
    getStats();
    return {&m_stats->xbox, &m_stats->ybox};
}

void PlotArray::stroke(QPainter &painter)
{
    // The painter takes the display list by reference, so it can be made only when there is one.
    if (header() && count() > 0)
        DataSetPainter(*this, *header()).strokeFirst(painter);
}

void PlotArray::strokeMore(QPainter &painter)
{
    if (header() && count() > 0)
        DataSetPainter(*this, *header()).strokeSecond(painter);
}

void PlotArray::fillSymbol(QPainter &painter, const QPainterPath &path) const
{
    if (header())
        DataSetPainter(*this, *header()).fillSymbol(painter, path, painter.brush().color());
}

void PlotArray::showSelected(QPainter &painter, bool windowIsMain)
{
    const PlotHeader *list = header();
    // With no points to mark, the base class decides what a selection looks like.
    if (!list || count() == 0) {
        PlotObject::showSelected(painter, windowIsMain);
        return;
    }
    // Plain pointers, not a structured binding: clang before 16 cannot capture bindings in a lambda.
    const auto points = drawnPoints();
    const std::vector<double> *xs = points.first;
    const std::vector<double> *ys = points.second;
    const PlotHeader::PixelMap map = list->pixelMap();
    const std::size_t n = ys->size();
    painter.save();
    painter.setPen(selectionPen(windowIsMain));
    painter.setBrush(Qt::NoBrush);
    auto mark = [&](std::size_t i) { painter.drawEllipse(map((*xs)[i], (*ys)[i]), 4.0, 4.0); };
    // Up to 20 points are marked one by one; a longer set gets 20 marks, so selecting stays cheap
    // and the curve visible.
    if (n <= 20) {
        for (std::size_t i = 0; i < n; ++i)
            mark(i);
    } else {
        for (int k = 0; k < 20; ++k)
            mark(std::size_t(int(k * double(n - 1) / 19 + 0.5)));
    }
    painter.restore();
}

// Lengthens the line from point a to point b by 5 view units past b, so the hit band covers the
// ends as well. From (0,0) to (30,40) the result is (33,44). Needs a display list; hitBand tests
// for one before it calls.
QPointF PlotArray::endCapPointFrom(std::size_t a, std::size_t b, const std::vector<double> &x,
                                   const std::vector<double> &y) const
{
    const PlotHeader::PixelMap map = header()->pixelMap();
    const QPointF pa = map(x[a], y[a]);
    const QPointF pb = map(x[b], y[b]);
    const QPointF d = pb - pa;
    const double length = std::sqrt(d.x() * d.x() + d.y() * d.y());
    // Two points on the same spot give no direction, and the division below would blow up; the end
    // then stays at b.
    if (length < 1e-6)
        return pb;
    return pb + d * (5 / length);
}

// Builds a closed outline 5 view units to either side of the drawn line. It runs along the points
// with orient's shift, round the far end, and back again, where the reversed direction puts the
// shift on the other side: a level line gets -5 on the way out and +5 on the way back.
QPainterPath PlotArray::hitBand() const
{
    QPainterPath band;
    // A line that crosses itself makes the band overlap; the winding rule keeps such places
    // filled, where the default odd-even rule would cut holes.
    band.setFillRule(Qt::WindingFill);
    const PlotHeader *list = header();
    if (!list)
        return band;
    const auto [xs, ys] = drawnPoints();
    const std::size_t n = ys->size();
    // A line needs two points; the single point is handled by objectContainsPoint.
    if (n < 2)
        return band;
    const PlotHeader::PixelMap map = list->pixelMap();
    // The points are given in reverse, 1 then 0, to lengthen the line backwards past its start.
    const QPointF s0 = endCapPointFrom(1, 0, *xs, *ys);
    band.moveTo(s0);
    QPointF previous = s0;
    QPointF offset;
    int lastId = -1;
    auto step = [&](const QPointF &p) {
        int id = 0;
        offset = orient(previous, p, &id);
        // Where the direction changes, the corner is first drawn with the new shift at the old
        // point; otherwise the edge would run slantwise and narrow the band.
        if (lastId >= 0 && id != lastId)
            band.lineTo(previous + offset);
        band.lineTo(p + offset);
        lastId = id;
        previous = p;
    };
    for (std::size_t i = 0; i < n; ++i)
        step(map((*xs)[i], (*ys)[i]));
    const QPointF end = endCapPointFrom(n - 2, n - 1, *xs, *ys);
    band.lineTo(end + offset);
    previous = end;
    // Counts from n - 1 down to 0; the test before the decrement keeps the unsigned index from
    // wrapping round.
    for (std::size_t i = n; i-- > 0;)
        step(map((*xs)[i], (*ys)[i]));
    band.lineTo(s0 + offset);
    // Returns to the unshifted start, so the outline closes across the cap.
    band.lineTo(s0);
    band.closeSubpath();
    return band;
}

int PlotArray::objectContainsPoint(const QPointF &viewPoint) const
{
    const PlotHeader *list = header();
    // Points outside the plot rectangle never hit, even where the band reaches past its edge.
    if (!list || count() == 0 || !list->plotRect().contains(viewPoint))
        return 0;
    const auto [xs, ys] = drawnPoints();
    if (ys->size() == 1) {
        const QPointF p = list->pixelMap()((*xs)[0], (*ys)[0]);
        // A single point has no band, so a square of less than 6 units to each side takes its
        // place.
        return std::abs(viewPoint.x() - p.x()) < 6 && std::abs(viewPoint.y() - p.y()) < 6 ? 1 : 0;
    }
    return hitBand().contains(viewPoint) ? 1 : 0;
}

// Replaces both lists in one go without an undo step or a notice, so the caller has to see to
// both. The extents are worked out after both lists are in, and the statistics are dropped since
// they came from the old points.
void PlotArray::replacePoints(const PlotValueList &x, const PlotValueList &y)
{
    m_x = x;
    m_y = y;
    recomputeRange(true);
    recomputeRange(false);
    clearStats();
}
