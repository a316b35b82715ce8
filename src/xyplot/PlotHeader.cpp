/*
 * Keeps the ordered list of objects that make up one x-y plot and derives from it the data range,
 * the plot rectangle and the mapping between data and view units. Changes to the list raise flags
 * instead of computing at once; `setUpPlot` then works them off in order: range, axis limits,
 * label sizes, plot rectangle. The mapping, the default places of new objects and the tick length
 * all read that rectangle, so they hold only after a layout. Edits made by the user pass through
 * `removeRestorePlotElement`, which registers its own inverse, while building a plot uses
 * `addPlotElement` directly and leaves no undo step.
 */
#include "xyplot/PlotHeader.h"

#include "language/StringHelpers.h"
#include "mesh/PlotColorOptions.h"
#include "platform/Alerts.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotCanvas.h"
#include "xyplot/PlotFrame.h"
#include "xyplot/PlotGeometry.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotNotifications.h"
#include "xyplot/PlotText.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

const char *const kDefaultComments = "Enter comments on this plot document";

// A uniform fraction in [0, 1), as the placeholder data set draws them.
double randomFraction()
{
    // The remainder is at most 32766, so the quotient stays below 1.
    return double(QRandomGenerator::global()->generate() % 32767) / 32767.0;
}

// The black-and-white measure of a colour: its gray level.
double whiteComponent(const QColor &color)
{
    return PlotColorOptions::colorIntensity(color.toRgb());
}

} // namespace

// The view may be null: undo, redrawing, beeps and inspector calls are then skipped, and the list
// and the mapping work without it.
PlotHeader::PlotHeader(PlotCanvas *view)
    : m_plotView(view)
    , m_plotComments(localized(QString::fromLatin1(kDefaultComments)))
{
}

PlotHeader::~PlotHeader()
{
    // Objects are shared and can outlive this list, so `clear` takes back the pointer each one
    // holds to it.
    clear();
}

// Takes the English text as the lookup key; Qt hands the same text back when no translation is
// installed.
QString PlotHeader::localized(const QString &english)
{
    return QCoreApplication::translate("WzLocalize", english.toUtf8().constData());
}

// ---- building and lookup

void PlotHeader::addBasicObjects()
{
    // These go in without undo steps or notifications, as the groundwork of a plot. Layout later
    // finds each of them by its kind, not by its place in the list.
    addPlotElement(std::make_shared<PlotFrame>());
    addPlotElement(std::make_shared<PlotLabels>(localized(QStringLiteral("X Axis")), PlotObject::XAxisTitleKind));
    addPlotElement(std::make_shared<PlotLabels>(localized(QStringLiteral("Y Axis")), PlotObject::YAxisTitleKind));
    addPlotElement(std::make_shared<PlotAxisLabels>(PlotObject::XAxisScaleKind));
    addPlotElement(std::make_shared<PlotAxisLabels>(PlotObject::YAxisScaleKind));
    // A starting range only: `getRange` replaces it as soon as a recompute is due.
    m_dataRange = PlotRange{-1, 1, -1, 1, 0};
}

// Appends without undo, notification or redraw. Ids come from a running counter, so within one
// filling of the list no id is handed out twice, and an object put back by undo receives a fresh
// one.
void PlotHeader::addPlotElement(const std::shared_ptr<PlotObject> &object)
{
    if (!object)
        return;
    object->setHeader(this);
    object->setObjId(++m_lastId);
    m_objects.push_back(object);
    if (object->changesRange())
        m_needsRange = true;
}

// A toggle: an object in the list is taken out, any other is appended. The undo step calls the
// same method, which then finds the opposite state and so reverses the change, registering the
// next inverse as it goes.
void PlotHeader::removeRestorePlotElement(const std::shared_ptr<PlotObject> &object)
{
    if (!object)
        return;
    if (UndoManager *manager = undoManager()) {
        // The undo step owns the object, so a removed object lives as long as it can be restored.
        manager->registerUndo([this, object]() { removeRestorePlotElement(object); });
    }
    redrawUnlessSuspended();
    // An object that was never in this list (every new one) is added without a search.
    const int index = object->header() == this ? indexOf(object.get()) : -1;
    if (index >= 0) {
        m_objects.erase(m_objects.begin() + index);
        // The objects behind the gap move down one place, so the remembered lead may now reach
        // past a data set. With a lead of 5, removing object 2 brings the old object 5 to place 4,
        // which the next search would skip.
        m_leadWithoutDataSet = 0;
        // The selection is a plain pointer and must not outlast the object's place in the list.
        if (m_selectedObject == object.get())
            m_selectedObject = nullptr;
        // Removing an object that never counted must not cancel a recompute still due.
        if (object->changesRange())
            m_needsRange = true;
    } else {
        addPlotElement(object);
    }
    // Posted for an addition and a removal alike; a receiver has to ask `contains` to tell them
    // apart.
    NotificationCenter::defaultCenter().post(Wz::ElementAddOrDelete, object.get());
}

// Empties the list without undo steps or notifications. The back pointers go first, while the
// objects can still be reached through the list.
void PlotHeader::clear()
{
    for (const auto &object : m_objects)
        object->setHeader(nullptr);
    m_objects.clear();
    m_leadWithoutDataSet = 0;
    m_selectedObject = nullptr;
    // The comments become a null string, not the default text the constructor sets.
    m_plotComments = QString();
    // A list filled again numbers its objects from the start, as a new one does.
    m_lastId = -1;
}

// Adds an empty set for the caller to fill. No undo step is registered, in contrast to
// `addDataSet` and `plot`.
std::shared_ptr<PlotArray> PlotHeader::beginArray(int capacity)
{
    auto dataSet = std::make_shared<PlotArray>(capacity);
    addPlotElement(dataSet);
    return dataSet;
}

std::shared_ptr<PlotArray> PlotHeader::beginArrayX(const PlotValueList &x, const PlotValueList &y)
{
    auto dataSet = std::make_shared<PlotArray>(x, y);
    addPlotElement(dataSet);
    return dataSet;
}

// Gives the first match in list order, so of several objects of one kind only the earliest is
// found this way.
PlotObject *PlotHeader::findPlotElement(int ptag) const
{
    for (const auto &object : m_objects) {
        if (object->ptag() == ptag)
            return object.get();
    }
    return nullptr;
}

PlotObject *PlotHeader::findPlotElementID(int id) const
{
    for (const auto &object : m_objects) {
        if (object->objId() == id)
            return object.get();
    }
    return nullptr;
}

PlotObject *PlotHeader::findPlotElement_withId(int ptag, int id) const
{
    for (const auto &object : m_objects) {
        if (object->ptag() == ptag && object->objId() == id)
            return object.get();
    }
    return nullptr;
}

// Compares addresses, not contents. A null argument gives -1, because `addPlotElement` lets no
// null entry into the list.
int PlotHeader::indexOf(const PlotObject *object) const
{
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].get() == object)
            return int(i);
    }
    return -1;
}

// Null both for the first object and for one that is not in the list.
PlotObject *PlotHeader::findPreviousElement(const PlotObject *object) const
{
    const int index = indexOf(object);
    return index > 0 ? m_objects[std::size_t(index - 1)].get() : nullptr;
}

bool PlotHeader::contains(const PlotObject *object) const
{
    return indexOf(object) >= 0;
}

// Turns a plain pointer, such as the selection, into a shared one that keeps the object alive
// beyond its removal.
std::shared_ptr<PlotObject> PlotHeader::sharedObject(const PlotObject *object) const
{
    const int index = indexOf(object);
    return index >= 0 ? m_objects[std::size_t(index)] : nullptr;
}

// The exact type is compared, so a class derived from `PlotArray` would be left out here, although
// the `dynamic_cast` in `getRange` would accept it.
std::vector<PlotArray *> PlotHeader::dataSets() const
{
    std::vector<PlotArray *> sets;
    for (const auto &object : m_objects) {
        if (typeid(*object) == typeid(PlotArray))
            sets.push_back(static_cast<PlotArray *>(object.get()));
    }
    return sets;
}

// The index counts data sets only, in list order; it is not a position in the whole object list.
PlotArray *PlotHeader::dataObjectAtIndex(int index) const
{
    const std::vector<PlotArray *> sets = dataSets();
    return index >= 0 && index < int(sets.size()) ? sets[std::size_t(index)] : nullptr;
}

// Judged by the first data set alone: 0 when there is none, 2 when it has text labels along x, 1
// when it has numbers.
int PlotHeader::plotXType() const
{
    // Appending never changes which objects lead the list, so the lead known to hold no data
    // set is not walked again: a file of many shapes asks this once a shape.
    for (std::size_t i = m_leadWithoutDataSet; i < m_objects.size(); ++i) {
        const PlotObject &object = *m_objects[i];
        if (typeid(object) == typeid(PlotArray))
            return static_cast<const PlotArray &>(object).xLabels() ? 2 : 1;
        // Moves on only past objects that are not data sets. Once one is found the lead stops in
        // front of it, and the next call starts right there.
        m_leadWithoutDataSet = i + 1;
    }
    return 0;
}

PlotObject *PlotHeader::firstObject() const
{
    return m_objects.empty() ? nullptr : m_objects.front().get();
}

PlotObject *PlotHeader::lastObject() const
{
    return m_objects.empty() ? nullptr : m_objects.back().get();
}

// An unknown object gives null instead of the first object, since its index of -1 is tested before
// 1 is added.
PlotObject *PlotHeader::nextObject(const PlotObject *object) const
{
    const int index = indexOf(object);
    return index >= 0 && index + 1 < int(m_objects.size()) ? m_objects[std::size_t(index + 1)].get() : nullptr;
}

// Measured on the whole view as of the last `setUpPlot`, whereas `tickLength` uses the diagonal of
// the plot rectangle.
float PlotHeader::diagonal() const
{
    return RectDiagonal(m_viewBounds);
}

UndoManager *PlotHeader::undoManager() const
{
    return m_plotView ? m_plotView->undoManager() : nullptr;
}

void PlotHeader::setRefreshed(bool refreshed)
{
    if (m_plotView)
        m_plotView->setRefreshed(refreshed);
}

// Callers pass the English name untranslated; translating it beforehand would look up the
// translation as a key.
void PlotHeader::setUndoActionName(const QString &englishName)
{
    if (UndoManager *manager = undoManager())
        manager->setActionName(localized(englishName));
}

void PlotHeader::setNeedsDisplay()
{
    if (m_plotView)
        m_plotView->setNeedsDisplay();
}

// Without a view nothing counts as suspended, which is why `redrawUnlessSuspended` tests the view
// separately.
bool PlotHeader::drawingSuspended() const
{
    return m_plotView && m_plotView->suspendState() == PlotCanvas::Suspended;
}

void PlotHeader::redrawUnlessSuspended()
{
    if (!m_plotView || drawingSuspended())
        return;
    m_plotView->setNeedsDisplay();
    // Written only when the state is not `Suspended`, so a suspension in force is never lifted
    // from here.
    m_plotView->setSuspendState(PlotCanvas::RedrawThenRefresh);
}

// ---- selection and order

void PlotHeader::selectObject(PlotObject *object)
{
    // The inspector's menus select the object they mark at every refresh: the same selection
    // draws nothing again, or drawing and refreshing would call each other for ever.
    if (object == m_selectedObject)
        return;
    m_selectedObject = object;
    setNeedsDisplay();
}

// Moves the selected object within the list: code 1 to the end, 2 one step later, 3 one step
// earlier, 4 to the earliest movable place. Steps are counted among movable objects, so fixed ones
// such as those in between are jumped over. A move that would change nothing beeps and returns
// false.
bool PlotHeader::arrangeObject(int code)
{
    auto beep = [this] {
        if (m_plotView)
            m_plotView->beep();
    };
    const int selected = indexOf(m_selectedObject);
    // With no selection the index is -1, and the test ends before the null pointer is used.
    if (selected < 0 || !m_selectedObject->isMoveable()) {
        beep();
        return false;
    }
    std::vector<int> movable;
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i]->isMoveable())
            movable.push_back(int(i));
    }
    // The search always succeeds, because the selected object has just been found movable; the
    // neighbours can be read without testing for the end.
    const auto position = std::find(movable.begin(), movable.end(), selected);
    const bool isFirst = position == movable.begin();
    const bool isLast = position + 1 == movable.end();
    const int previous = isFirst ? selected : *(position - 1);
    const int next = isLast ? selected : *(position + 1);
    const int first = movable.front();

    std::shared_ptr<PlotObject> object = m_objects[std::size_t(selected)];
    // `before` is a position in the list as it stands ahead of the removal, so it drops by one
    // when it lies behind the object. With the selection at 2 and the next movable object at 4,
    // code 2 passes 5; after the removal that becomes 4, directly behind the old neighbour, now at
    // 3.
    auto moveTo = [this, &object, selected](int before) {
        // The order changes, so the lead known to hold no data set has to be searched again.
        m_leadWithoutDataSet = 0;
        m_objects.erase(m_objects.begin() + selected);
        if (before > selected)
            --before;
        m_objects.insert(m_objects.begin() + before, object);
    };
    switch (code) {
    case 1:
        if (isLast) {
            beep();
            return false;
        }
        // The end of the whole list, behind any fixed objects there as well.
        moveTo(int(m_objects.size()));
        break;
    case 2:
        if (isLast) {
            beep();
            return false;
        }
        moveTo(next + 1);
        break;
    case 3:
        if (isFirst) {
            beep();
            return false;
        }
        moveTo(previous);
        break;
    case 4:
        if (isFirst) {
            beep();
            return false;
        }
        // The place of the first movable object, not 0, so fixed objects leading the list keep
        // their lead.
        moveTo(first);
        break;
    default:
        beep();
        break;
    }
    redrawUnlessSuspended();
    return true;
}

// ---- new objects

void PlotHeader::addWithUndo(const std::shared_ptr<PlotObject> &object, const QString &actionName)
{
    // The step is registered before it is named, so that the name lands on the step just made.
    removeRestorePlotElement(object);
    setUndoActionName(actionName);
}

std::shared_ptr<PlotText> PlotHeader::addPlotTextObj()
{
    // Taken in view units and then converted, which keeps the text in the visual middle on a log
    // axis too: between 1 and 100 that is 10, not 50.5.
    const QPointF centre = pixToPt(m_plotRect.center());
    std::shared_ptr<PlotText> label = addPlotTextObj_at(localized(QStringLiteral("Text")), centre);
    selectObject(label.get());
    return label;
}

// The point is in data units. The label is not selected here; `addPlotTextObj` does that for the
// interactive case.
std::shared_ptr<PlotText> PlotHeader::addPlotTextObj_at(const QString &text, const QPointF &dataPoint)
{
    auto label = std::make_shared<PlotText>(text);
    label->setPt(dataPoint);
    addWithUndo(label, QStringLiteral("Add Text"));
    return label;
}

// Two opposite corners of a box one fifth as wide and high as the plot rectangle, around its
// centre. In a rectangle starting at 50 and 400 wide, x runs from 210 to 290 before the conversion
// to data units.
QLineF PlotHeader::newShapeCorners() const
{
    const QPointF c = m_plotRect.center();
    const double dx = m_plotRect.width() / 10;
    const double dy = m_plotRect.height() / 10;
    return QLineF(pixToPt(QPointF(c.x() - dx, c.y() - dy)), pixToPt(QPointF(c.x() + dx, c.y() + dy)));
}

void PlotHeader::addPlotArrowObj(const std::shared_ptr<PlotObject> &shape)
{
    addWithUndo(shape, QStringLiteral("Add Shape"));
    selectObject(shape.get());
}

// Creates a data set in one of two ways: the view reads a table when the settings hold one, else
// two placeholder points are drawn at random within the present axis limits.
void PlotHeader::addDataSet(const QVariantMap &settings)
{
    const QString table = settings.value(QStringLiteral("dataTable")).toString();
    // The presence of the key decides, not its text. Without a view there is nobody to read the
    // table, and nothing is added.
    if (settings.contains(QStringLiteral("dataTable"))) {
        if (m_plotView) {
            m_plotView->readTable(table, settings);
            selectObject(lastObject());
            m_plotView->openInspector(3);
        }
        return;
    }
    const AxisProps xa = xAxisProps();
    const AxisProps ya = yAxisProps();
    // On a log axis the span is counted in decades, otherwise in data units.
    auto span = [](const AxisProps &a) { return a.isLog ? a.dLogmax - a.dLogmin : a.dmax - a.dmin; };
    // Offsets from the lower and the upper limit, in data units also on a log axis.
    auto offsets = [&span](const AxisProps &a, double scale, double f1, double f2) {
        // A log axis steps in decades and converts back. With limits 1 and 100, scale 0.3 and f1
        // 0.5, s is 0.6 and the first offset is 10^0.3 - 1, about 0.995, which puts the point near
        // 1.995.
        const double s = span(a) * scale;
        if (!a.isLog)
            return std::pair<double, double>(s * f1, s * f2);
        return std::pair<double, double>(std::pow(10.0, a.dLogmin + s * f1) - a.dmin,
                                         a.dmax - std::pow(10.0, a.dLogmax - s * f2));
    };
    const double fy1 = randomFraction();
    const double fy2 = randomFraction();
    const auto [oy1, oy2] = offsets(ya, 1.0, fy1, fy2);
    auto dataSet = std::make_shared<PlotArray>(2);
    // Run before the new set joins the list, so the labels describe the existing sets only.
    // `m_barValues` is filled only if there is at least one data set and all of them have text
    // labels.
    setBarChartValues();
    if (m_barValues) {
        QStringList labels(2);
        // The map leads from label to slot number. Reusing the labels of slots 1 and 2 sets the
        // new bars beside existing ones instead of opening new slots.
        for (auto it = m_barValues->constBegin(); it != m_barValues->constEnd(); ++it) {
            if (it.value() == 1)
                labels[0] = it.key();
            else if (it.value() == 2)
                labels[1] = it.key();
        }
        // A null string means that no label holds the slot; an empty label that does hold it is
        // kept.
        dataSet->addLabelX(labels[0].isNull() ? QStringLiteral("Label1") : labels[0], ya.dmin + oy1);
        dataSet->addLabelX(labels[1].isNull() ? QStringLiteral("Label2") : labels[1], ya.dmax - oy2);
        dataSet->setSymbolType(PlotArray::SymbolVerticalBar);
    } else {
        const double fx1 = randomFraction();
        const double fx2 = randomFraction();
        // With a scale of 0.3 the first point stays in the left 30 percent of the axis and the
        // second in the right 30 percent, so the first is always left of the second. The y offsets
        // use the full span and may fall in either order.
        const auto [ox1, ox2] = offsets(xa, 0.3, fx1, fx2);
        dataSet->addPtX(xa.dmin + ox1, ya.dmin + oy1);
        dataSet->addPtX(xa.dmax - ox2, ya.dmax - oy2);
    }
    // Comes after the symbol choice above, so a symbol type in the settings wins over the vertical
    // bar.
    applySettings(*dataSet, settings, 1);
    removeRestorePlotElement(dataSet);
    selectObject(dataSet.get());
    if (m_plotView) {
        m_plotView->openInspector(3);
        m_plotView->startEditingSelection();
    }
}

// A key that is absent leaves the set's own value alone. Numbers in the settings count from 0 and
// are shifted to the values `PlotArray` uses.
void PlotHeader::applySettings(PlotArray &dataSet, const QVariantMap &settings, int column)
{
    if (settings.contains(QStringLiteral("name"))) {
        const QString name = settings.value(QStringLiteral("name")).toString();
        // Only later columns are numbered: "Flow" stays as it is for column 1 and becomes "Flow 2"
        // for column 2.
        dataSet.setPlotName(column > 1 ? QStringLiteral("%1 %2").arg(name).arg(column) : name);
    }
    if (settings.contains(QStringLiteral("lineType"))) {
        const int b = settings.value(QStringLiteral("lineType")).toInt();
        // 0 to 4 become line types 1 to 5; any other number means no line.
        dataSet.setLineType(b >= 0 && b < 5 ? b + 1 : PlotArray::NoLine);
    }
    if (settings.contains(QStringLiteral("symbolType"))) {
        const int b = settings.value(QStringLiteral("symbolType")).toInt();
        // 0 to 10 count on from `SymbolSquare`, so these eleven symbol values must stay
        // consecutive.
        dataSet.setSymbolType(b >= 0 && b < 11 ? PlotArray::SymbolSquare + b : PlotArray::SymbolNone);
    }
}

// Samples the expression at `count` points from `from` to `to` and adds the result as an undoable
// data set. Returns null, with an alert already raised, when the expression or the limits do not
// serve.
std::shared_ptr<PlotArray> PlotHeader::plot(const QString &expression, double from, double to, int count,
                                            bool logSpacing)
{
    QObject *window = m_plotView ? m_plotView->window() : nullptr;
    std::shared_ptr<PlotArray> dataSet;
    // Equal ends give a vertical line over the present y limits. The expression is not evaluated
    // then and serves only as the name.
    if (from == to) {
        const AxisProps y = yAxisProps();
        dataSet = std::make_shared<PlotArray>(2);
        dataSet->addPtX(from, y.dmin);
        dataSet->addPtX(from, y.dmax);
    } else {
        VariableTable variables;
        // Tried once in the middle of the interval. On failure `prepareFunction` raises the alert
        // itself, so only the return is left here.
        std::optional<Expression> function = prepareFunction(expression, &variables, (from + to) / 2, window);
        if (!function)
            return nullptr;
        if (logSpacing && (from <= 0 || to <= 0)) {
            Alerts::beginSheet(
                AlertRequest{localized(QStringLiteral("Use of log spacing requires postive minimum and maximum values.")),
                             QString(), {}, AlertStyle::Critical},
                window);
            return nullptr;
        }
        // At least two points, which also keeps the divisor n - 1 from being zero.
        const int n = std::max(count, 2);
        dataSet = std::make_shared<PlotArray>(n);
        VariableTable point;
        QString xText;
        for (int i = 0; i < n; ++i) {
            // Log spacing keeps the ratio between neighbours constant: from 1 to 100 in three
            // points it gives 1, 10, 100, where even spacing gives 1, 50.5, 100.
            const double x = logSpacing ? std::exp(std::log(from) + i * std::log(to / from) / (n - 1))
                                        : from + i * (to - from) / (n - 1);
            // The variable table takes its values as text, so each x is written out before the
            // evaluation.
            zvq_setDouble(xText, x);
            point.setValue(QStringLiteral("#x"), xText);
            function->evaluateWith(point);
            double y = 0;
            function->numericValue(&y);
            dataSet->addPtX(x, y);
        }
    }
    dataSet->setPlotName(expression);
    removeRestorePlotElement(dataSet);
    setUndoActionName(QStringLiteral("Plot Expression"));
    return dataSet;
}

// ---- comments

void PlotHeader::setPlotComments(const QString &comments)
{
    // Sets the text and notifies without an undo step; `changePlotComments` wraps this for edits
    // by the user.
    m_plotComments = comments;
    NotificationCenter::defaultCenter().post(Wz::PlotCommentsChanged, this);
}

void PlotHeader::changePlotComments(const QString &comments)
{
    if (UndoManager *manager = undoManager()) {
        // Copied before the change and held by the undo step, which calls this method again and so
        // registers the way back.
        const QString old = m_plotComments;
        manager->registerUndo([this, old]() { changePlotComments(old); });
    }
    setPlotComments(comments);
    setUndoActionName(QStringLiteral("Save Comments"));
}

// ---- transforms and expressions

void PlotHeader::transform(int axis, int dataSetId, int otherId, int code, const QString &constant)
{
    // Code 5 works with a fixed constant of 10, whatever the caller passes.
    const QString k = code == 5 ? QStringLiteral("10.") : constant;
    QString error;
    bool transformed = false;
    // A copy: a transform may not change the list, but an object's handler must not be cut short.
    const std::vector<std::shared_ptr<PlotObject>> objects = m_objects;
    for (const auto &object : objects) {
        // An id of -1 addresses all objects; the last argument of the call below tells each object
        // which of the two cases it is in.
        if (dataSetId != -1 && object->objId() != dataSetId)
            continue;
        error = object->transform(axis, code, k, otherId, dataSetId == -1);
        // A null string means success, so even an empty but non-null one stops the loop. Objects
        // transformed before that point keep their new values.
        if (!error.isNull())
            break;
        transformed = true;
    }
    if (!error.isNull()) {
        if (m_plotView)
            m_plotView->beep();
        Alerts::runModal(AlertRequest{localized(QStringLiteral("Plot data transformation error occurred:")), error, {},
                                      AlertStyle::Critical});
    }
    // Code 8 on axis 0 exchanges x and y. Doing it twice restores the start, so the undo step
    // simply repeats the call with the same arguments.
    if (code == 8 && axis == 0 && transformed) {
        if (dataSetId == -1) {
            // Only an exchange of the whole plot carries the other parts along, the frame's origin
            // for instance; a single data set leaves them as they are.
            for (const auto &object : objects)
                object->swapXandY();
        }
        if (UndoManager *manager = undoManager())
            manager->registerUndo([this, axis, dataSetId, otherId, code, constant]() {
                transform(axis, dataSetId, otherId, code, constant);
            });
        NotificationCenter::defaultCenter().post(Wz::ArrayDataChanged, this);
    }
    if (transformed)
        setUndoActionName(QStringLiteral("Transform Data"));
}

// Rewrites x and y into the variable names #x and #y and tries the expression out. Returns it only
// if the trial succeeds.
std::optional<Expression> PlotHeader::prepareFunction(const QString &text, VariableTable *variables,
                                                      std::optional<double> checkValue,
                                                      std::optional<QObject *> alertWindow)
{
    QString prepared = text;
    // The x in "exp" and "box" must not be taken for the variable, so both words are disguised
    // during the replacement: "x*exp(y)" becomes "x*ezp(y)", then "#x*ezp(#y)", then "#x*exp(#y)".
    // The search ignores case, so "EXP" comes out in lower case.
    const bool hasExp = prepared.contains(QStringLiteral("exp"), Qt::CaseInsensitive);
    const bool hasBox = prepared.contains(QStringLiteral("box"), Qt::CaseInsensitive);
    prepared.replace(QStringLiteral("exp"), QStringLiteral("ezp"), Qt::CaseInsensitive);
    prepared.replace(QStringLiteral("box"), QStringLiteral("boz"), Qt::CaseInsensitive);
    prepared.replace(QStringLiteral("x"), QStringLiteral("#x"), Qt::CaseInsensitive);
    prepared.replace(QStringLiteral("y"), QStringLiteral("#y"), Qt::CaseInsensitive);
    // Undone only if the word was there at first; otherwise an "ezp" typed by the user would be
    // altered.
    if (hasExp)
        prepared.replace(QStringLiteral("ezp"), QStringLiteral("exp"));
    if (hasBox)
        prepared.replace(QStringLiteral("boz"), QStringLiteral("box"));
    Expression::removeWhiteSpaces(prepared);
    Expression expression(prepared);

    VariableTable used;
    QString error;
    if (checkValue) {
        // With a check value only x is defined, and the absence of an error is enough; the result
        // is not tested for being a number.
        used.setValue(QStringLiteral("#x"), zvq_DbleToString(*checkValue));
        error = expression.evaluateWith(used);
    } else {
        // One pair for each combination of signs, so a function defined in part of the plane can
        // still pass: one that gives NaN for positive x gets its number from the second pair. The
        // first number ends the search, and so does an evaluation error.
        static const char *const kChecks[4][2] = {
            {"0.7834", "0.618"}, {"-0.7834", "0.618"}, {"-0.7834", "-0.618"}, {"0.7834", "-0.618"}};
        bool number = false;
        for (const auto &check : kChecks) {
            used.setValue(QStringLiteral("#x"), QString::fromLatin1(check[0]));
            used.setValue(QStringLiteral("#y"), QString::fromLatin1(check[1]));
            error = expression.evaluateWith(used);
            if (!error.isNull())
                break;
            double value = 0;
            if (expression.numericValue(&value) && !std::isnan(value)) {
                number = true;
                break;
            }
        }
        if (error.isNull() && !number)
            error = localized(QStringLiteral("The function does not appear to evaluate to a number"));
    }
    // Handed out on failure too, holding the values of the last trial.
    if (variables)
        *variables = used;
    if (error.isNull())
        return expression;
    // No value at all means silence, while a null window still raises the alert, just without a
    // parent.
    if (alertWindow)
        Alerts::beginSheet(AlertRequest{localized(QStringLiteral("The function to plot or the k(x,y) is not valid.")),
                                        error, {}, AlertStyle::Critical},
                           *alertWindow);
    return std::nullopt;
}

// ---- menus

void PlotHeader::fillMenu(PopupMenu &menu, const std::type_info &type, const PlotObject *current, bool noCurrent,
                          int style)
{
    // Read before the items are rebuilt, so that the choice can survive a refresh.
    int remembered = menu.selectedIndex;
    // "All Plots" is the last item, and its index moves with the number of sets. With three sets
    // it is 3; after a fourth is added, 3 would be a data set, so -1 is used to pick the new last
    // item below.
    if (style == 2 && !current && !noCurrent && remembered == int(menu.items.size()) - 1)
        remembered = -1;
    if (style == 1) {
        // Style 1 also makes `current` the selection, and a null one clears it.
        selectObject(const_cast<PlotObject *>(current));
        remembered = -1;
    }
    menu.items.clear();
    // The prompt takes index 0 and shifts the data sets by one.
    if ((current || noCurrent) && style != 1)
        menu.items.push_back({localized(noCurrent ? QStringLiteral("Select data set for inspection")
                                                  : QStringLiteral("Select other set")),
                              PopupMenu::PromptTag});
    for (const auto &object : m_objects) {
        if (typeid(*object) != type)
            continue;
        const auto *set = dynamic_cast<const PlotArray *>(object.get());
        QString title = set ? set->plotName() : QString();
        if (!noCurrent && object.get() == current) {
            if (style != 1)
                title = localized(QStringLiteral("%1 (current selection)")).arg(title);
            remembered = int(menu.items.size());
        }
        // The tag is the object's id, so a choice can be resolved with `findPlotElementID` however
        // the items are ordered.
        menu.items.push_back({title, object->objId()});
    }
    const int count = int(menu.items.size());
    if (style == 2) {
        menu.items.push_back({localized(QStringLiteral("All Plots")), PopupMenu::AllPlotsTag});
        // `count` was taken before "All Plots" was added and is therefore that item's index, which
        // makes it both a valid choice and the fallback.
        menu.selectedIndex = remembered >= 0 && remembered <= count ? remembered : count;
    } else if (style == 1) {
        menu.items.push_back({localized(QStringLiteral("Plot Comments")), PopupMenu::CommentsTag});
        menu.selectedIndex = -1;
    } else {
        // An index that no longer fits falls back to the first item, or to -1 in an empty menu.
        menu.selectedIndex = remembered >= 0 && remembered < count ? remembered : (count > 0 ? 0 : -1);
    }
}

// ---- layout and mapping

PlotFrame *PlotHeader::frame() const
{
    // Null without a frame; the callers here each supply a substitute, such as a white background
    // or a boxed plot.
    return dynamic_cast<PlotFrame *>(findPlotElement(PlotObject::FrameKind));
}

PlotAxisLabels *PlotHeader::axisScale(int ptag) const
{
    return dynamic_cast<PlotAxisLabels *>(findPlotElement(ptag));
}

// Lays out the plot: the view's bounds less the room for titles and tick labels give the plot
// rectangle. Without a view the last bounds are kept.
void PlotHeader::setUpPlot()
{
    if (m_plotView)
        m_viewBounds = m_plotView->bounds();
    // Comes first because it may set new axis limits, and the label sizes and axis properties are
    // read afterwards.
    getRange();
    const PlotAxisLabels *xScale = axisScale(PlotObject::XAxisScaleKind);
    const PlotAxisLabels *yScale = axisScale(PlotObject::YAxisScaleKind);
    const auto *xTitle = dynamic_cast<PlotLabels *>(findPlotElement(PlotObject::XAxisTitleKind));
    const auto *yTitle = dynamic_cast<PlotLabels *>(findPlotElement(PlotObject::YAxisTitleKind));
    const double Hx = xScale ? xScale->height() : 0;
    const double Wx = xScale ? xScale->width() : 0;
    const double Tx = xTitle ? xTitle->height() : 0;
    const double Wy = yScale ? yScale->width() : 0;
    const double Hy = yScale ? yScale->height() : 0;
    const double Ty = yTitle ? yTitle->height() : 0;
    // A tick label is centred on its tick, so half of the outermost one reaches past the end of
    // the axis.
    const double hx = Wx / 2;
    const double hy = Hy / 2;
    double L = Wy;
    double B = Hx;
    const PlotFrame *f = frame();
    // Labels that run along axes inside the plot need less margin, or none, outside it.
    if (f && !f->frameWithBox() && f->labelsOnAxes() && xScale && yScale) {
        const QPointF o = f->origin();
        const AxisProps x = xScale->axis();
        const AxisProps y = yScale->axis();
        // The label height less the distance of the axis from the lower edge, estimated with the
        // full margin. In a view 400 high with hy 8 and Hx 20, an origin at 0.03 of the y axis
        // leaves 20 - 372 * 0.03 = 8.84. It never drops below hy, the half height of the lowest y
        // label. An origin on or beyond a limit keeps the full margin.
        if (o.y() > y.dmin && o.y() < y.dmax)
            B = std::max(hy, Hx - (m_viewBounds.height() - hy - Hx) * yScale->relativePosition(o.y()));
        if (o.x() > x.dmin && o.x() < x.dmax)
            L = std::max(hx, Wy - (m_viewBounds.width() - Wy - hx) * xScale->relativePosition(o.x()));
    }
    const QRectF &b = m_viewBounds;
    // The low y side is the bottom. A view 500 wide with Ty 15, L 40 and hx 20 leaves a rectangle
    // starting at 55 and 420 wide, the last 5 being a gap at the right.
    m_plotRect = QRectF(b.x() + Ty + L, b.y() + Tx + 5 + B, b.width() - Ty - L - hx - 5, b.height() - Tx - 5 - B - hy - 5);
}

// Works in two stages, each behind its own flag: the union of the objects' ranges, then the axis
// limits taken from it. New limits can thus be asked for without walking the objects again.
void PlotHeader::getRange()
{
    if (m_needsRange) {
        // Gives the number of label slots, or 0 unless all data sets have text labels.
        const int slotsOf = setBarChartValues();
        bool any = false;
        PlotRange range;
        for (const auto &object : m_objects) {
            PlotRange r = object->plotRange();
            if (const auto *set = dynamic_cast<const PlotArray *>(object.get()))
                r = set->barRange(r);
            if (!r.counts())
                continue;
            // The first range is taken whole, so the initial values of `range` do not enter the
            // union.
            if (!any) {
                range = r;
                any = true;
            } else {
                range.xmin = std::min(range.xmin, r.xmin);
                range.xmax = std::max(range.xmax, r.xmax);
                range.ymin = std::min(range.ymin, r.ymin);
                range.ymax = std::max(range.ymax, r.ymax);
            }
        }
        if (any && slotsOf > 0) {
            // Slots are numbered from 1, so this leaves a free place at both ends: four slots give
            // an axis from 0 to 5.
            range.xmin = std::min(range.xmin, 0.0);
            range.xmax = std::max(range.xmax, double(slotsOf + 1));
        }
        // With nothing to measure both axes run from 0 to 10.
        if (!any)
            range = PlotRange{0, 10, 0, 10, 0};
        m_dataRange = range;
        m_needsRange = false;
        m_needsScale = true;
    }
    if (m_needsScale) {
        if (PlotAxisLabels *x = axisScale(PlotObject::XAxisScaleKind))
            x->setLimitsFrom(m_dataRange.xmin, m_dataRange.xmax);
        if (PlotAxisLabels *y = axisScale(PlotObject::YAxisScaleKind))
            y->setLimitsFrom(m_dataRange.ymin, m_dataRange.ymax);
    }
}

// The room that tick labels take outside the plot rectangle: `sized` is the scale whose labels are
// measured, `scale` the one along which the origin is located. It follows the margin rule of
// `setUpPlot` but uses the finished plot rectangle, so it has to be called after it.
double PlotHeader::tickLabelZone(const PlotAxisLabels *sized, const PlotAxisLabels *scale, bool vertical) const
{
    if (!sized)
        return 0;
    const double size = vertical ? sized->height() : sized->width();
    const PlotFrame *f = frame();
    if (!f || !scale || f->frameWithBox() || !f->labelsOnAxes())
        return size;
    const AxisProps a = scale->axis();
    const double o = vertical ? f->origin().y() : f->origin().x();
    // Written as a negation so that an origin that is not a number also gets the full size.
    if (!(o > a.dmin && o < a.dmax))
        return size;
    const double along = scale->relativePosition(o) * (vertical ? m_plotRect.height() : m_plotRect.width());
    return std::max(size - along, (vertical ? scale->height() : scale->width()) / 2);
}

namespace {

double toPixel(const AxisProps &a, double v, double origin, double length)
{
    return a.toPixel(v, origin, length);
}

// The inverse of `toPixel`, interpolating exponents on a log axis. With limits 1 and 100, origin
// 50 and length 400, pixel 250 lies halfway and gives 10.
double fromPixel(const AxisProps &a, double pixel, double origin, double length)
{
    if (a.isLog)
        return std::pow(10.0, (a.dLogmax - a.dLogmin) * (pixel - origin) / length + a.dLogmin);
    return (a.dmax - a.dmin) * (pixel - origin) / length + a.dmin;
}

} // namespace

QPointF PlotHeader::xfToPix(double x, double y) const
{
    return QPointF(toPixel(xAxisProps(), x, m_plotRect.x(), m_plotRect.width()),
                   toPixel(yAxisProps(), y, m_plotRect.y(), m_plotRect.height()));
}

// Undoes `xfToPix` for the same plot rectangle and axis limits. Points outside the rectangle are
// extrapolated, not clipped.
QPointF PlotHeader::pixToPt(const QPointF &viewPoint) const
{
    return QPointF(fromPixel(xAxisProps(), viewPoint.x(), m_plotRect.x(), m_plotRect.width()),
                   fromPixel(yAxisProps(), viewPoint.y(), m_plotRect.y(), m_plotRect.height()));
}

// Without a scale object the default properties stand in, so the mapping can still be called.
AxisProps PlotHeader::xAxisProps() const
{
    const PlotAxisLabels *scale = axisScale(PlotObject::XAxisScaleKind);
    return scale ? scale->axis() : AxisProps{};
}

AxisProps PlotHeader::yAxisProps() const
{
    const PlotAxisLabels *scale = axisScale(PlotObject::YAxisScaleKind);
    return scale ? scale->axis() : AxisProps{};
}

// Either pointer may be null. Axes whose labels stay at the edge count as boxed here, whereas
// `isFramedPlot` asks for the box alone.
void PlotHeader::frameBox(bool *boxed, QPointF *origin) const
{
    const PlotFrame *f = frame();
    if (boxed)
        *boxed = !f || f->frameWithBox() || !f->labelsOnAxes();
    if (origin)
        *origin = f ? f->origin() : QPointF();
}

bool PlotHeader::isFramedPlot() const
{
    const PlotFrame *f = frame();
    return !f || f->frameWithBox();
}

double PlotHeader::tickLength() const
{
    const PlotFrame *f = frame();
    // Worked out afresh from the current rectangle instead of reading the frame's length from its
    // last draw: 2 percent of a 300 by 400 rectangle, with a diagonal of 500, is 10.
    return f ? f->tickSize() * RectDiagonal(m_plotRect) / 100.0 : 0.0;
}

QSizeF PlotHeader::getPlotSize() const
{
    const PlotFrame *f = frame();
    return f ? f->plotSize() : QSizeF();
}

// Decides whether the plot is a bar chart and numbers its labels. It is all or nothing: a single
// data set without text labels leaves `m_barValues` empty and gives 0.
int PlotHeader::setBarChartValues()
{
    m_barValues.reset();
    m_barCharts = 0;
    const std::vector<PlotArray *> sets = dataSets();
    for (PlotArray *set : sets) {
        ++m_barCharts;
        if (!set->xLabels())
            return 0;
    }
    if (sets.empty())
        return 0;
    m_barValues.emplace();
    int counter = 0;
    // The map and the counter pass from set to set, so all sets share one numbering of labels.
    for (std::size_t k = 0; k < sets.size(); ++k)
        sets[k]->syncLabels(*m_barValues, counter, int(k));
    return counter;
}

// ---- colours

QColor PlotHeader::background() const
{
    const PlotFrame *f = frame();
    return f ? f->backgroundColor() : QColor(Qt::white);
}

double PlotHeader::backgroundTransparency() const
{
    const PlotFrame *f = frame();
    return f ? f->transparency() : 0;
}

// No value means that the area around the plot has no colour of its own. The frame stores the
// colour opaque, so the alpha is put back here: a transparency of 0.25 gives an alpha of 0.75.
std::optional<QColor> PlotHeader::edgeBackground() const
{
    const PlotFrame *f = frame();
    if (!f || !f->useSeparateEdgeColor())
        return std::nullopt;
    QColor edge = f->edgeColor();
    edge.setAlphaF(float(1 - f->edgeTransparency()));
    return edge;
}

QColor PlotHeader::backBWColor() const
{
    return whiteComponent(background()) < 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

// Uses the same threshold as `backBWColor` with the results exchanged, so the two always contrast.
QColor PlotHeader::foreBWColor() const
{
    return whiteComponent(background()) < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

QColor PlotHeader::makeBWColor(const QColor &color)
{
    return whiteComponent(color) < 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

QColor PlotHeader::highlight() const
{
    return whiteComponent(background()) < 0.5 ? QColor(Qt::lightGray) : QColor(Qt::darkGray);
}

QColor PlotHeader::makeGrayColor(const QColor &color, int style)
{
    const double intensity = PlotColorOptions::colorIntensity(color.toRgb());
    // Nearly black and nearly white become exact, whatever the style; only the grays between
    // depend on it.
    if (intensity < 1e-4)
        return Qt::black;
    if (intensity > 0.9999)
        return Qt::white;
    return PlotColorOptions::colorForIntensity(intensity, style);
}

void PlotHeader::makeBandW(int option)
{
    // A copy for the same reason as in `transform`: a handler that changes the list must not
    // disturb the loop.
    const std::vector<std::shared_ptr<PlotObject>> objects = m_objects;
    for (const auto &object : objects)
        object->convertBandW(option);
    setUndoActionName(QStringLiteral("Make B&W or Gray Scale"));
}
