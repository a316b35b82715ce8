/*
 * Makes plot documents scriptable: install registers named commands, and each handler turns a map
 * of arguments into a Result holding a reply or an error text. Scripts find data sets, labels and
 * shapes either by position in a list of one element class or by object id, and get them back as
 * property maps built by specifier. Writing goes through setProperty, for existing objects and new
 * ones alike, and a table of style properties serves both directions, so reading and writing use
 * the same names. Commands that draw or edit mostly clear the plot's refreshed flag before they
 * change it.
 */
#include "app/window/PlotScripting.h"

#include "app/AppScripting.h"
#include "app/ScriptingCommands.h"

#include "language/LocalizedMessage.h"
#include "platform/DocumentController.h"
#include "platform/ScriptingRegistry.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotFrame.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/PlotText.h"
#include "xyplot/resultsplots/window/Mesh2DPlotDocument.h"
#include "xyplot/resultsplots/window/TimePlotDocument.h"
#include "xyplot/window/PlotDocument.h"
#include "xyplot/window/PlotView.h"
#include "xyplot/window/PlotWindow.h"

#include <QFileInfo>

#include <optional>
#include <typeinfo>
#include <vector>

// The kind under which the commands are registered, and also the first part of a plot's address,
// as in "plots:1".
const QString PlotScripting::PlotsKind = QStringLiteral("plots");

namespace {

using Result = ScriptingRegistry::Result;

/// The three element lists: data sets, free text labels and shapes, each of exactly its class.
enum class Element { XyPlots, TxLabels, PlArrows };

// Turns a script's key into an Element. On an unknown key it answers false and leaves *element
// unset, so callers must check the answer before they read it. The match is case-sensitive, and
// keyOf is the inverse.
bool elementNamed(const QString &key, Element *element)
{
    if (key == u"xyPlots")
        *element = Element::XyPlots;
    else if (key == u"txLabels")
        *element = Element::TxLabels;
    else if (key == u"plArrows")
        *element = Element::PlArrows;
    else
        return false;
    return true;
}

// The switch has no default, so a compiler can warn when a new Element is not handled here.
// PlArrows leaves the switch and takes the final return, which gives the function a value on all
// paths.
QString keyOf(Element element)
{
    switch (element) {
    case Element::XyPlots: return QStringLiteral("xyPlots");
    case Element::TxLabels: return QStringLiteral("txLabels");
    case Element::PlArrows: break;
    }
    return QStringLiteral("plArrows");
}

// Collects the plot's objects of one class, in plot order. The pointers are borrowed from the plot
// and are good only while it keeps the objects. With a data set, a text and a second data set in
// the plot, the list for XyPlots has two entries, and index 1 is the plot's third object.
std::vector<PlotObject *> elements(const PlotHeader &plot, Element element)
{
    // Comparing typeid demands the exact class. A dynamic_cast would also let derived classes
    // through, and shapes would then turn up among the data sets.
    const std::type_info &type = element == Element::XyPlots    ? typeid(PlotArray)
                                 : element == Element::TxLabels ? typeid(PlotText)
                                                                : typeid(PlotArrow);
    std::vector<PlotObject *> found;
    for (const auto &object : plot.objects()) {
        if (typeid(*object) == type)
            found.push_back(object.get());
    }
    return found;
}

/// A four-character code given as its text ("Dash") or as its number.
int scriptCode(const QVariant &value)
{
    const QString text = value.toString();
    // Only a string of exactly four characters is packed into a code; other values, including
    // shorter strings of digits, go through toInt, which gives 0 for text that is no number.
    if (value.typeId() == QMetaType::QString && text.size() == 4) {
        int code = 0;
        // Each character adds its low eight bits, the first one ending up in the highest byte:
        // "Dash" is 0x44, 0x61, 0x73, 0x68 and becomes 0x44617368, or 1147237224.
        for (const QChar c : text)
            code = (code << 8) | (c.unicode() & 0xff);
        return code;
    }
    return value.toInt();
}

/// A style property of data sets (and shapes, which are drawn with a data set's styles).
struct StyleProperty
{
    const char *name;
    // Plain function pointers, so the table's lambdas must not capture anything. The getter's
    // value goes into replies as it is.
    QVariant (*get)(const PlotArray &);
    // Receives the script's value unchecked; the setter converts it, and a value that does not
    // convert arrives as the conversion's default, such as 0 or false.
    void (*set)(PlotArray &, const QVariant &);
};

// The one table of style names, built on the first call and kept for the program's life. specifier
// reads each row into its reply and setProperty looks names up in it, so a new row becomes
// readable and writable at once. Colours are read as "#rrggbb" text, which carries no alpha.
// "lineType" and "sLineType" are two names for the same value.
const std::vector<StyleProperty> &styleProperties()
{
    // The line type travels as the script's four-character code, never as the stored number.
    static const std::vector<StyleProperty> list{
        {"lineType", [](const PlotArray &a) { return QVariant(a.sLineType()); },
         [](PlotArray &a, const QVariant &v) { a.setSLineType(scriptCode(v)); }},
        {"sLineType", [](const PlotArray &a) { return QVariant(a.sLineType()); },
         [](PlotArray &a, const QVariant &v) { a.setSLineType(scriptCode(v)); }},
        {"symbolType", [](const PlotArray &a) { return QVariant(a.symbolType()); },
         [](PlotArray &a, const QVariant &v) { a.setSymbolType(scriptCode(v)); }},
        {"patternType", [](const PlotArray &a) { return QVariant(a.patternType()); },
         [](PlotArray &a, const QVariant &v) { a.setPatternType(v.toInt()); }},
        {"symbolSize", [](const PlotArray &a) { return QVariant(a.symbolSize()); },
         [](PlotArray &a, const QVariant &v) { a.setSymbolSize(v.toFloat()); }},
        {"symbolLineWidth", [](const PlotArray &a) { return QVariant(a.symbolLineWidth()); },
         [](PlotArray &a, const QVariant &v) { a.setSymbolLineWidth(v.toFloat()); }},
        {"errorBarSize", [](const PlotArray &a) { return QVariant(a.errorBarSize()); },
         [](PlotArray &a, const QVariant &v) { a.setErrorBarSize(v.toFloat()); }},
        {"errorBarLineWidth", [](const PlotArray &a) { return QVariant(a.errorBarLineWidth()); },
         [](PlotArray &a, const QVariant &v) { a.setErrorBarLineWidth(v.toFloat()); }},
        {"statsTolerance", [](const PlotArray &a) { return QVariant(a.statsTolerance()); },
         [](PlotArray &a, const QVariant &v) { a.setStatsTolerance(v.toFloat()); }},
        {"hideErrorBars", [](const PlotArray &a) { return QVariant(a.hideErrorBars()); },
         [](PlotArray &a, const QVariant &v) { a.setHideErrorBars(v.toBool()); }},
        {"errorBarType", [](const PlotArray &a) { return QVariant(a.errorBarType()); },
         [](PlotArray &a, const QVariant &v) { a.setErrorBarType(v.toInt()); }},
        {"transparency", [](const PlotArray &a) { return QVariant(a.transparency()); },
         [](PlotArray &a, const QVariant &v) { a.setTransparency(v.toDouble()); }},
        {"boxTransparency", [](const PlotArray &a) { return QVariant(a.boxTransparency()); },
         [](PlotArray &a, const QVariant &v) { a.setBoxTransparency(v.toDouble()); }},
        {"opacity", [](const PlotArray &a) { return QVariant(a.opacity()); },
         [](PlotArray &a, const QVariant &v) { a.setOpacity(v.toDouble()); }},
        {"boxOpacity", [](const PlotArray &a) { return QVariant(a.boxOpacity()); },
         [](PlotArray &a, const QVariant &v) { a.setBoxOpacity(v.toDouble()); }},
        {"symbolLineColor", [](const PlotArray &a) { return QVariant(a.symbolLineColor().name()); },
         [](PlotArray &a, const QVariant &v) { a.setSymbolLineColor(v.toString()); }},
        {"errorBarLineColor", [](const PlotArray &a) { return QVariant(a.errorBarLineColor().name()); },
         [](PlotArray &a, const QVariant &v) { a.setErrorBarLineColor(v.toString()); }},
        {"symbolFillColor", [](const PlotArray &a) { return QVariant(a.symbolFillColor().name()); },
         [](PlotArray &a, const QVariant &v) { a.setSymbolFillColor(v.toString()); }},
        {"boxFillColor", [](const PlotArray &a) { return QVariant(a.boxFillColor().name()); },
         [](PlotArray &a, const QVariant &v) { a.setBoxFillColor(v.toString()); }},
    };
    return list;
}

// Finds a row by its exact, case-sensitive name, or answers null. The pointer stays valid because
// the list is static and never changes.
const StyleProperty *styleProperty(const QString &name)
{
    for (const StyleProperty &property : styleProperties()) {
        if (name == QLatin1String(property.name))
            return &property;
    }
    return nullptr;
}

/// The document's name in replies: its file name's last component.
QString documentName(const PlotDocument &document)
{
    // A document without a file path has no file name to give, so its display name stands in.
    return document.filePath().isEmpty() ? document.displayName() : QFileInfo(document.filePath()).fileName();
}

/// An object named by its unique id in its document's element list, with its properties.
QVariantMap specifier(const PlotDocument &document, const PlotObject *object)
{
    // A null object gives an empty map, so callers can pass on the result of a lookup or an
    // addition without testing it first.
    if (!object)
        return {};
    QVariantMap reply{{QStringLiteral("document"), documentName(document)}, {QStringLiteral("id"), object->objId()}};
    // Shapes are tested first because a PlotArrow also passes the cast to PlotArray; in the other
    // order a shape would be reported as an xyPlots element.
    if (const auto *shape = dynamic_cast<const PlotArrow *>(object)) {
        reply.insert(QStringLiteral("element"), keyOf(Element::PlArrows));
        reply.insert(QStringLiteral("shapeType"), shape->shapeType());
        reply.insert(QStringLiteral("arrowPoints"), QVariant::fromValue(shape->arrowPoints()));
    } else if (const auto *set = dynamic_cast<const PlotArray *>(object)) {
        reply.insert(QStringLiteral("element"), keyOf(Element::XyPlots));
        reply.insert(QStringLiteral("name"), set->plotName());
        reply.insert(QStringLiteral("plotData"), set->plotData());
    } else if (const auto *label = dynamic_cast<const PlotText *>(object)) {
        reply.insert(QStringLiteral("element"), keyOf(Element::TxLabels));
        reply.insert(QStringLiteral("text"), label->label());
        reply.insert(QStringLiteral("location"), QVariantList{label->pt().x(), label->pt().y()});
    }
    // Done apart from the chain above so that shapes get the style properties as well as data
    // sets. Text labels fail the cast and only get their colour.
    if (const auto *styled = dynamic_cast<const PlotArray *>(object)) {
        for (const StyleProperty &property : styleProperties())
            reply.insert(QString::fromLatin1(property.name), property.get(*styled));
    }
    reply.insert(QStringLiteral("color"), object->color().name());
    return reply;
}

// Describes the scale object of the given kind, or answers an empty map when the plot has none of
// that kind. The axis array is read by position: minimum, maximum, interval, minor ticks.
QVariantMap axisScale(const PlotHeader &plot, int kind)
{
    const auto *scale = dynamic_cast<const PlotAxisLabels *>(plot.findPlotElement(kind));
    if (!scale)
        return {};
    // QList::value answers 0 for a missing position, so a list shorter than four entries cannot be
    // read past its end.
    const QList<double> limits = scale->axisArray();
    return {{QStringLiteral("minimum"), limits.value(0)}, {QStringLiteral("maximum"), limits.value(1)},
            {QStringLiteral("interval"), limits.value(2)}, {QStringLiteral("minorTicks"), limits.value(3)},
            {QStringLiteral("automatic"), scale->automatic()}, {QStringLiteral("log"), scale->isLog()},
            {QStringLiteral("includeZero"), scale->includeZero()}};
}

// The frame's settings, or an empty map when the plot has no frame element. The origin travels as
// a list of x and y, the same form as a label's location.
QVariantMap frameOf(const PlotHeader &plot)
{
    const auto *frame = dynamic_cast<const PlotFrame *>(plot.findPlotElement(PlotObject::FrameKind));
    if (!frame)
        return {};
    return {{QStringLiteral("labelsOnAxes"), frame->labelsOnAxes()},
            {QStringLiteral("origin"), QVariantList{frame->origin().x(), frame->origin().y()}},
            {QStringLiteral("tickSize"), frame->tickSize()},
            {QStringLiteral("majorGrid"), frame->majorGrid()},
            {QStringLiteral("color"), frame->color().name()}};
}

// A missing title gives a null string, which a script sees as empty text.
QString titleOf(const PlotHeader &plot, int kind)
{
    const auto *title = dynamic_cast<const PlotLabels *>(plot.findPlotElement(kind));
    return title ? title->label() : QString();
}

// Converts a script's list to numbers. A value that is no list gives an empty list, and an item
// that is no number becomes 0, so the length matches the script's list and callers must check it
// or read with value().
QList<double> numbers(const QVariant &value)
{
    QList<double> list;
    for (const QVariant &item : value.toList())
        list << item.toDouble();
    return list;
}

// Marks the plot as not refreshed. The commands call it before their change, so that a refresh set
// off by the change itself is not wiped out afterwards.
void clearRefreshed(PlotDocument &document)
{
    document.plotObjects()->setRefreshed(false);
}

/// A handler on a plot document.
template <class F>
ScriptingRegistry::Handler on(F command)
{
    // Fixes the document type, so the commands below can take a PlotDocument directly.
    return ScriptingCommands::on<PlotDocument>(command);
}

// Plots a table given as text and replies with the plot's last object. readTable reports its
// reason through the "error" entry of info; when that is empty, a general text fills the message.
Result plotTable(PlotDocument &d, const QVariantMap &arguments)
{
    clearRefreshed(d);
    QVariantMap info;
    if (!d.readTable(arguments.value(QStringLiteral("tableData")).toString(), info)) {
        const QString error = info.value(QStringLiteral("error")).toString();
        const QString message = PlotDocument::localized(QStringLiteral("The plot table formatting is invalid: %1"))
                                    .arg(error.isEmpty() ? PlotDocument::localized(QStringLiteral("(unexpected error)"))
                                                         : error);
        // The failure is reported twice, to the document and in the returned Result, with the same
        // text.
        d.returnError(-1708, message);
        return Result::failure(message);
    }
    return Result{specifier(d, d.plotObjects()->lastObject()), {}};
}

// Plots an expression between xMinimum and xMaximum and replies with the object it added. An
// absent numPts means 100 points, and both limits default to 0 when absent.
Result plotExpression(PlotDocument &d, const QVariantMap &arguments)
{
    PlotHeader &plot = *d.plotObjects();
    // The last object is remembered because success is judged by whether the plot has a new last
    // object after the call.
    const PlotObject *before = plot.lastObject();
    clearRefreshed(d);
    // Anything below 3, including zero, negative numbers and text that is no number, is passed on
    // as 2; 3 and above go through unchanged.
    const int points = arguments.value(QStringLiteral("numPts"), 100).toInt();
    plot.plot(arguments.value(QStringLiteral("plotExpr")).toString(), arguments.value(QStringLiteral("xMinimum")).toDouble(),
              arguments.value(QStringLiteral("xMaximum")).toDouble(), points < 3 ? 2 : points, false);
    if (plot.lastObject() == before) {
        const QString message = PlotDocument::localized(QStringLiteral("The expression to plot is not valid."));
        d.returnError(-1708, message);
        return Result::failure(message);
    }
    return Result{specifier(d, plot.lastObject()), {}};
}

// Removes the element at a zero-based index within the list of its own class, as elements builds
// it, not within all of the plot's objects.
Result removeElement(PlotDocument &d, const QVariantMap &arguments)
{
    Element element;
    if (!elementNamed(arguments.value(QStringLiteral("element")).toString(), &element))
        return Result::failure(LocalizedMessage("The element must be xyPlots, txLabels or plArrows."));
    const std::vector<PlotObject *> list = elements(*d.plotObjects(), element);
    const int index = arguments.value(QStringLiteral("index")).toInt();
    // An index outside the list removes nothing and still answers success. An absent index reads
    // as 0 and so means the first element.
    if (index >= 0 && index < int(list.size()))
        d.removePlotElement(list[std::size_t(index)]);
    return Result{};
}

/// Sets one property of an element; answers why it could not, or an empty text.
QString setProperty(PlotObject &object, const QString &property, const QVariant &value)
{
    // The casts decide which properties apply. For a shape both set and shape are non-null, which
    // is why the data set branches also ask for !shape; a text label has only label.
    auto *set = dynamic_cast<PlotArray *>(&object);
    auto *shape = dynamic_cast<PlotArrow *>(&object);
    auto *label = dynamic_cast<PlotText *>(&object);
    // The branches run from the specific names to the style table. A shape given "name" or
    // "plotData" skips those branches, finds no such style and ends at the error.
    if (property == u"color")
        object.setColor(value.toString());
    else if (shape && property == u"arrowPoints")
        shape->setArrowPoints(numbers(value));
    else if (shape && property == u"shapeType")
        shape->setShapeType(value.toInt());
    else if (set && !shape && property == u"name")
        set->setPlotName(value.toString());
    else if (set && !shape && property == u"plotData") {
        if (!set->setPlotData(value.toList()))
            return LocalizedMessage("The x and y lists of plotData must have the same length.");
    } else if (const StyleProperty *style = set ? styleProperty(property) : nullptr)
        style->set(*set, value);
    else if (label && property == u"text")
        label->setLabel(value.toString());
    else if (label && property == u"location") {
        // A missing coordinate counts as 0, so a list holding only 5 places the label at (5, 0).
        const QList<double> xy = numbers(value);
        label->setPt(QPointF(xy.value(0), xy.value(1)));
    } else
        return LocalizedMessage("The element has no property %@.", {property});
    return QString();
}

// Finds an object by id and answers null if it is no PlotArray. Shapes pass this cast too, so a
// caller that wants data sets alone must exclude them itself.
PlotArray *dataSetOf(PlotDocument &d, const QVariantMap &arguments)
{
    return dynamic_cast<PlotArray *>(d.plotObjects()->findPlotElementID(arguments.value(QStringLiteral("id")).toInt()));
}

// Changes one property of an existing object and replies with its full description after the
// change, so the script sees the values as the object now holds them.
Result setElementProperty(PlotDocument &d, const QVariantMap &arguments)
{
    PlotObject *object = d.plotObjects()->findPlotElementID(arguments.value(QStringLiteral("id")).toInt());
    // Casting null gives null, so this also catches an id that finds no object. Shapes are let in
    // by the PlotArray cast.
    if (!dynamic_cast<PlotArray *>(object) && !dynamic_cast<PlotText *>(object))
        return Result::failure(LocalizedMessage("No plot element has that id."));
    clearRefreshed(d);
    const QString error = setProperty(*object, arguments.value(QStringLiteral("property")).toString(),
                                      arguments.value(QStringLiteral("value")));
    if (!error.isEmpty())
        return Result::failure(error);
    return Result{specifier(d, object), {}};
}

/// A new data set, text label or shape with the given properties, added with undo at the end
/// of the plot.
Result insertElement(PlotDocument &d, const QVariantMap &arguments)
{
    Element element;
    if (!elementNamed(arguments.value(QStringLiteral("element")).toString(), &element))
        return Result::failure(LocalizedMessage("The element must be xyPlots, txLabels or plArrows."));
    // Shared ownership keeps the new object alive for the reply and lets the plot hold on to it.
    // On an early return nothing else refers to it and it is freed.
    std::shared_ptr<PlotObject> object;
    switch (element) {
    case Element::XyPlots: object = std::make_shared<PlotArray>(); break;
    case Element::TxLabels: object = std::make_shared<PlotText>(PlotDocument::localized(QStringLiteral("Text"))); break;
    case Element::PlArrows: object = std::make_shared<PlotArrow>(); break;
    }
    // The properties are checked before the plot changes, so a wrong name adds nothing.
    const QVariantMap properties = arguments.value(QStringLiteral("properties")).toMap();
    // A QVariantMap iterates in key order, not in the order the script wrote: "opacity" is set
    // before "transparency" whatever the script said, so the later key wins where two properties
    // affect the same value.
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (const QString error = setProperty(*object, it.key(), it.value()); !error.isEmpty())
            return Result::failure(error);
    }
    // From here on nothing can fail, so the flag is cleared only when the plot is really going to
    // change.
    clearRefreshed(d);
    PlotHeader &plot = *d.plotObjects();
    plot.removeRestorePlotElement(object);
    plot.setUndoActionName(element == Element::XyPlots    ? QStringLiteral("Add Plot")
                           : element == Element::TxLabels ? QStringLiteral("Add Text")
                                                          : QStringLiteral("Add Shape"));
    return Result{specifier(d, object.get()), {}};
}

/// The mean, least and greatest x and y of the points of a data set between "after" and "before".
Result dataSetLimits(PlotDocument &d, const QVariantMap &arguments)
{
    const PlotArray *set = dataSetOf(d, arguments);
    // Shapes are turned away although they derive from the data set class.
    if (!set || dynamic_cast<const PlotArrow *>(set))
        return Result::failure(LocalizedMessage("No data set has that id."));
    // An absent argument gives no bound at all, which is different from a bound of 0: "after"
    // given as 0 still limits the points.
    auto bound = [&arguments](const char *key) -> std::optional<double> {
        const QVariant value = arguments.value(QString::fromLatin1(key));
        return value.isValid() ? std::optional<double>(value.toDouble()) : std::nullopt;
    };
    QVariantList limits;
    // The "before" bound is passed first and "after" second. Both are optional doubles, so
    // swapping them would compile without complaint.
    for (const double value : set->handleGetLimitsScriptCommand(bound("before"), bound("after")))
        limits << value;
    return Result{limits, {}};
}

} // namespace

// Registers the document kind, its commands and the application's list of plots. The handlers stay
// in the shared registry after this returns, so they may capture by value only.
void PlotScripting::install()
{
    ScriptingRegistry &registry = ScriptingRegistry::shared();
    // Time plots and 2D mesh plots share the kind with plain plots, so the commands below serve
    // all three.
    registry.registerDocumentKind(PlotsKind,
                                  {PlotDocument::TypeName, TimePlotDocument::TypeName, Mesh2DPlotDocument::TypeName});
    // A plot hands the message and log commands to the application, as every document does.
    ScriptingCommands::installApplicationCommands(PlotsKind);
    AppScripting::setPlotDocumentClass(&PlotDocument::staticMetaObject);
    // The application's element of every plot document, by name and by the address scripts use.
    registry.registerCommand(ScriptingRegistry::ApplicationKind, QStringLiteral("orderedPlots"),
                             [](QObject *, const QVariantMap &) {
                                 QVariantList plots;
                                 // Addresses count from 1 because the position is raised before
                                 // use: the first plot is "plots:1", the second "plots:2". They
                                 // follow the current order, so an address can mean another plot
                                 // once the order changes.
                                 int position = 0;
                                 for (Document *document : AppScripting::orderedPlots()) {
                                     auto *plot = qobject_cast<PlotDocument *>(document);
                                     plots << QVariantMap{{QStringLiteral("name"), documentName(*plot)},
                                                          {QStringLiteral("address"),
                                                           QStringLiteral("%1:%2").arg(PlotsKind).arg(++position)}};
                                 }
                                 return Result{plots, {}};
                             });
    // Captures the registry by reference, which is fine as this helper is only called within
    // install; the handler itself is moved into the registry.
    auto add = [&registry](const char *name, ScriptingRegistry::Handler handler) {
        registry.registerCommand(PlotsKind, QString::fromLatin1(name), std::move(handler));
    };
    // One listing command for each element class, named by the same key that insertElement and
    // removeElement take as "element". The handler copies the loop variable, which is gone by the
    // time a script calls it.
    for (const Element element : {Element::XyPlots, Element::TxLabels, Element::PlArrows}) {
        registry.registerCommand(PlotsKind, keyOf(element), on([element](PlotDocument &d, const QVariantMap &) {
                                     QVariantList list;
                                     for (PlotObject *object : elements(*d.plotObjects(), element))
                                         list << specifier(d, object);
                                     return Result{list, {}};
                                 }));
    }
    add("insertElement", on(insertElement));
    add("getLimits", on(dataSetLimits));
    add("removeElement", on(removeElement));
    add("setElementProperty", on(setElementProperty));
    add("xAxisLabel", on([](PlotDocument &d, const QVariantMap &) {
        return Result{titleOf(*d.plotObjects(), PlotObject::XAxisTitleKind), {}};
    }));
    add("yAxisLabel", on([](PlotDocument &d, const QVariantMap &) {
        return Result{titleOf(*d.plotObjects(), PlotObject::YAxisTitleKind), {}};
    }));
    add("xAxisScale", on([](PlotDocument &d, const QVariantMap &) {
        return Result{axisScale(*d.plotObjects(), PlotObject::XAxisScaleKind), {}};
    }));
    add("yAxisScale", on([](PlotDocument &d, const QVariantMap &) {
        return Result{axisScale(*d.plotObjects(), PlotObject::YAxisScaleKind), {}};
    }));
    add("plotFrame", on([](PlotDocument &d, const QVariantMap &) { return Result{frameOf(*d.plotObjects()), {}}; }));
    add("selectedPlot", on([](PlotDocument &d, const QVariantMap &) {
        PlotHeader &plot = *d.plotObjects();
        PlotObject *selected = plot.selectedObject();
        // Only a selected data set counts. With nothing selected, or with a label or shape
        // selected, the last data set is used instead, and a plot without data sets answers an
        // empty text rather than an empty map.
        if (!selected || typeid(*selected) != typeid(PlotArray)) {
            const std::vector<PlotArray *> sets = plot.dataSets();
            selected = sets.empty() ? nullptr : sets.back();
        }
        return Result{selected ? QVariant(specifier(d, selected)) : QVariant(QStringLiteral("")), {}};
    }));
    add("plotSize", on([](PlotDocument &d, const QVariantMap &) {
        // Without a view the size comes from the plot's own stored bounds, so the command also
        // answers for a document that is not shown.
        const QRectF bounds = d.plotView() ? d.plotView()->bounds() : d.plotObjects()->viewBounds();
        return Result{QVariantList{float(bounds.width()), float(bounds.height())}, {}};
    }));
    add("setPlotSize", on([](PlotDocument &d, const QVariantMap &arguments) {
        const QList<double> size = numbers(arguments.value(QStringLiteral("plotSize")));
        // Fewer than two numbers, or no view, leaves the window alone and still answers success.
        if (size.size() >= 2 && d.plotView()) {
            // The window's content grows or shrinks by what the view must change.
            const QSize change = QSize(int(size[0]), int(size[1])) - d.plotView()->size();
            // The window is resized, not the view, so its layout can pass the change on. With a
            // view of 400 by 300 in a window of 420 by 360, asking for 500 by 300 gives a change
            // of 100 by 0 and a window of 520 by 360.
            if (QWidget *window = d.window())
                window->resize(window->size() + change);
        }
        return Result{};
    }));
    add("barChart", on([](PlotDocument &d, const QVariantMap &) { return Result{d.plotObjects()->plotXType() == 2, {}}; }));
    // A document without a view has nothing waiting to be drawn and answers true, so a script that
    // waits for this does not wait forever.
    add("refreshed", on([](PlotDocument &d, const QVariantMap &) {
        return Result{d.plotView() ? d.plotView()->refreshed() : true, {}};
    }));
    add("plotTable", on(plotTable));
    add("plotExpression", on(plotExpression));
    add("addLabel", on([](PlotDocument &d, const QVariantMap &arguments) {
        clearRefreshed(d);
        // An absent or short location is filled with zeros, which puts the label at (0, 0) when
        // none is given.
        const QList<double> at = numbers(arguments.value(QStringLiteral("location")));
        auto label = d.plotObjects()->addPlotTextObj_at(arguments.value(QStringLiteral("labelText")).toString(),
                                                        QPointF(at.value(0), at.value(1)));
        return Result{specifier(d, label.get()), {}};
    }));
    // The shape commands differ only in their type, so one handler body serves them all; a new
    // shape needs just a row here.
    const std::pair<const char *, int> shapes[] = {{"addArrow", PlotArrow::Arrow},
                                                   {"addDoubleArrow", PlotArrow::DoubleArrow},
                                                   {"addRectangle", PlotArrow::Rectangle},
                                                   {"addOval", PlotArrow::Oval},
                                                   {"addLine", PlotArrow::Line}};
    // A plain copy of the pair, not a structured binding: clang 14 cannot capture bindings.
    for (const auto &shapeKind : shapes) {
        const int type = shapeKind.second;
        add(shapeKind.first, on([type](PlotDocument &d, const QVariantMap &arguments) {
                clearRefreshed(d);
                // The points are passed on as the script gave them, and an absent arrowPoints
                // arrives as an empty list. A null shape would give an empty reply through
                // specifier.
                auto shape = PlotArrow::scriptAddShape(*d.plotObjects(), type, numbers(arguments.value(QStringLiteral("arrowPoints"))));
                return Result{specifier(d, shape.get()), {}};
            }));
    }
    add("exportPDF", on([](PlotDocument &d, const QVariantMap &arguments) {
        const QString path = arguments.value(QStringLiteral("path")).toString();
        // writePdf answers a null string on success. An empty path answers false without trying to
        // write, and the script gets only true or false, not the reason for a failure.
        return Result{!path.isEmpty() && d.writePdf(path).isNull(), {}};
    }));
    add("closeNoSave", on([](PlotDocument &d, const QVariantMap &) {
        // The document is not used after this call, since closing may end its life; the reply is
        // therefore empty.
        DocumentController::shared().closeDocument(&d);
        return Result{};
    }));
}
