/*
 * Turns a keyed object archive into print settings and plot objects, and puts those objects into a
 * display list. PlotArchive::read turns away the sequential kind, opens the keyed one and lets
 * readRoot walk the root list: the first item gives the print settings, each later one goes by its
 * class name to a reader, and the readers share the decoders of their base classes. A failure
 * anywhere below is thrown as WzFileReadError and becomes the caller's reason text, so a partly
 * read plot is dropped whole. Only install touches a PlotHeader, and it expects contents that were
 * read completely.
 */
#include "xyplot/PlotArchive.h"

#include "platform/KeyedUnarchiver.h"
#include "xyplot/PlotArrow.h"
#include "xyplot/PlotAxisLabels.h"
#include "xyplot/PlotFrame.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotText.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>

Q_LOGGING_CATEGORY(lcPlotArchive, "corvanta.plotarchive", QtWarningMsg)

namespace {

/// The newest version of the plot object classes that this reader knows.
constexpr int kPlotObjectVersion = 5;

/// A failed read: the reason shown to the user.
struct WzFileReadError
{
    // Already localized where it is thrown; PlotArchive::read passes it on as it stands.
    QString reason;
};

QString localized(const QString &english)
{
    return PlotHeader::localized(english);
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

/// One archived object being read: the archive and the object's reference.
struct Coder
{
    // Held by reference, so a Coder must not outlive the archive it reads from.
    KeyedUnarchiver &archive;
    int ref;

    bool has(const char *name) const { return archive.contains(ref, key(name)); }
    double number(const char *name, double absent = 0) const
    {
        // A missing entry and a stored NaN or infinity both end as `absent`, so the setters get a
        // finite number from here.
        const double v = archive.number(ref, key(name)).value_or(absent);
        return std::isfinite(v) ? v : absent;
    }
    float real(const char *name, float absent = 0) const { return float(number(name, absent)); }
    int integer(const char *name, int absent = 0) const
    {
        const double v = number(name, absent);
        // The bound keeps the value inside a 32-bit int, because converting a double outside it is
        // undefined. 3.7 reads as 3, while 3e9 reads as `absent`.
        return std::abs(v) < 2.0e9 ? int(v) : absent;
    }
    bool flag(const char *name, bool absent = false) const
    {
        return archive.boolean(ref, key(name)).value_or(absent);
    }
    QString string(const char *name) const { return archive.string(ref, key(name)); }
    std::optional<QColor> color(const char *name) const { return archive.color(ref, key(name)); }
    std::optional<std::vector<double>> numbers(const char *name) const { return archive.numbers(ref, key(name)); }
};

// ---- the base classes

/// The kinds each class may carry: a display list finds its basic objects by kind, so a kind
/// that does not belong to the class is damage.
bool kindFits(const QString &className, int ptag)
{
    // The axis scales and titles come in an x and a y kind under one class, so two kinds fit
    // there; the other classes have exactly one.
    if (className == u"PlotFrame")
        return ptag == PlotObject::FrameKind;
    if (className == u"PlotAxisLabels")
        return ptag == PlotObject::XAxisScaleKind || ptag == PlotObject::YAxisScaleKind;
    if (className == u"PlotLabels")
        return ptag == PlotObject::XAxisTitleKind || ptag == PlotObject::YAxisTitleKind;
    if (className == u"PlotText")
        return ptag == PlotObject::TextKind;
    if (className == u"PlotArrow")
        return ptag == PlotObject::ShapeKind;
    // Any other name is treated as a data set. readObject asks only after the name matched its
    // table, which leaves PlotArray for this line.
    return ptag == PlotObject::DataSetKind;
}

// Reads what every plot object has in common. The other decoders call it first, then add the
// entries of their own level.
void decodeObject(const Coder &c, PlotObject &object)
{
    object.setObjLineWidth(c.real("WzFobjLineWidth"));
    // A colour missing from the archive keeps the new object's colour rather than none, which
    // would draw as nothing.
    if (const std::optional<QColor> color = c.color("WzFcolor"))
        object.setColor(*color);
}

void decodeFontObject(const Coder &c, PlotFontObject &object)
{
    decodeObject(c, object);
    // Comes before the size, so that a stored size is applied on top of the font.
    object.setFont(c.archive.font(c.ref, key("WzFfont")));
    // A size of 0 would draw no text: without one the font's own size stays.
    const float size = c.real("WzFfontSize");
    if (size > 0)
        object.setFontSize(size);
}

void decodeLabels(const Coder &c, PlotLabels &object)
{
    decodeFontObject(c, object);
    object.setLabel(c.string("WzFlabel"));
}

// ---- each class

std::shared_ptr<PlotObject> readFrame(const Coder &c)
{
    auto frame = std::make_shared<PlotFrame>();
    decodeObject(c, *frame);
    frame->setTickSize(c.real("PFFtickSize"));
    frame->setFrameWithBox(c.flag("WzFframeWithBox"));
    frame->setLabelsOnAxes(c.flag("WzFlabelsOnAxes"));
    frame->setOrigin(QPointF(c.real("WzForiginx"), c.real("WzForiginy")));
    frame->setMajorGrid(c.flag("WzFmajorGrid"));
    if (const std::optional<QColor> background = c.color("WzFbackgroundColor"))
        frame->setBackgroundColor(*background);
    // The size goes in as command text, with nine digits because that many give a single-precision
    // value back exactly. If just one of the two entries is stored, the other is sent as 0; with
    // neither, the new frame keeps its own size.
    if (c.has("WzFplotwidth") || c.has("WzFplotheight"))
        frame->setCommand(QStringLiteral("#setPlotSize"), QString::asprintf("%.9g,%.9g", c.real("WzFplotwidth"),
                                                                            c.real("WzFplotheight")));
    frame->setTransparency(c.number("WzFrameTransparency"));
    frame->setHoldComments(c.string("WzPlotComments"));
    frame->setMinorGrid(c.flag("WzFminorGrid"));
    frame->setUseSeparateEdgeColor(c.flag("WzFseparateEdgeColor"));
    // Without a stored edge colour the edge takes the background colour, so this has to follow the
    // background colour set above.
    frame->setEdgeColor(c.color("WzFedgeColor").value_or(frame->backgroundColor()));
    frame->setEdgeTransparency(c.number("WzFEdgeTransparency"));
    // Asked for first, since real() would turn a missing entry into 0 and overwrite the frame's
    // own spacing.
    if (c.has("WzFpatternSpacing"))
        frame->setPatternSpacing(c.real("WzFpatternSpacing"));
    // No tick colour is read from the archive: the ticks take the frame's colour, which
    // decodeObject has set by now.
    frame->setTickColor(frame->color());
    return frame;
}

std::shared_ptr<PlotObject> readAxisLabels(const Coder &c, int ptag)
{
    auto scale = std::make_shared<PlotAxisLabels>(ptag);
    decodeFontObject(c, *scale);
    scale->setIsLog(c.flag("WzFaxisisLog"));
    const bool automatic = c.flag("WzFautomatic");
    scale->setAutomatic(automatic);
    // The stored limits are used only for an axis that is not automatic. Seventeen digits bring
    // each double back exactly.
    if (!automatic) {
        // Stored as they stand, as the plot document text stores them.
        scale->setCommand(QStringLiteral("#setRange"),
                          QString::asprintf("%.17g,%.17g,%.17g,%d", c.number("WzFaxisdmin"), c.number("WzFaxisdmax"),
                                            c.number("WzFaxisdint"), c.integer("WzFaxisdminor")));
    }
    scale->setIncludeZero(c.flag("WzFincludeZero"));
    // The fallbacks matter for an archive without these entries: it gets frame ticks inside only,
    // and axis ticks on both sides.
    scale->setFrameInside(c.flag("WzFaxisframeInside", true));
    scale->setFrameOutside(c.flag("WzFaxisframeOutside", false));
    scale->setAxesInside(c.flag("WzFaxisaxesInside", true));
    scale->setAxesOutside(c.flag("WzFaxisaxesOutside", true));
    return scale;
}

std::shared_ptr<PlotObject> readLabels(const Coder &c, int ptag)
{
    auto title = std::make_shared<PlotLabels>(QString(), ptag);
    decodeLabels(c, *title);
    return title;
}

std::shared_ptr<PlotObject> readText(const Coder &c)
{
    auto text = std::make_shared<PlotText>(QString());
    decodeLabels(c, *text);
    text->setPt(QPointF(c.real("WzFptx"), c.real("WzFpty")));
    return text;
}

// None for a missing entry. The point lists replace that by an empty list, while the error-bar
// setters are handed the none itself.
std::optional<PlotValueList> valueList(const Coder &c, const char *name)
{
    std::optional<std::vector<double>> values = c.numbers(name);
    if (!values)
        return std::nullopt;
    return PlotValueList(std::move(*values));
}

// Fills a plain data set as well as a shape, since readArrow passes its PlotArrow through here
// too. It uses the ordinary setters, so values are cleaned and the extent is worked out just as
// for an edited set.
void readDataSet(const Coder &c, PlotArray &set)
{
    decodeObject(c, set);
    const QString name = c.string("WzFplotName");
    // Only a null name is replaced. An empty one stays empty, and PlotArray::setObjId then names
    // the set after its id.
    set.setPlotName(name.isNull() ? QStringLiteral("unnamed") : name);
    const PlotValueList x = valueList(c, "WzFXData").value_or(PlotValueList());
    const PlotValueList y = valueList(c, "WzFYData").value_or(PlotValueList());
    // Drawing and table text pair the two lists by index, so lists of unequal length fail the
    // whole read before any point is set.
    if (x.size() != y.size())
        throw WzFileReadError{localized(QStringLiteral("A data set of the archive has %1 x values and %2 y values."))
                            .arg(x.size())
                            .arg(y.size())};
    set.setXData(x);
    set.setYData(y);
    set.setLineType(c.integer("WzFlineType"));
    set.setSymbolType(c.integer("WzFsymbolType"));
    set.setSymbolSize(c.real("WzFsymbolSize"));
    set.setSymbolLineWidth(c.real("WzFsymbolLineWidth"));
    if (const std::optional<QColor> color = c.color("WzFsymbolLineColor"))
        set.setSymbolLineColor(*color);
    if (const std::optional<QColor> color = c.color("WzFsymbolFillColor"))
        set.setSymbolFillColor(*color);
    set.setErrorBarLineWidth(c.real("WzFerrorBarLineWidth"));
    set.setErrorBarSize(c.real("WzFerrorBarSize"));
    if (const std::optional<QColor> color = c.color("WzFerrorBarLineColor"))
        set.setErrorBarLineColor(*color);
    const int xBars = c.integer("WzFnumXBars");
    // setXErrorBars puts each list into the next free place, the upper first and then the lower.
    // The plus list therefore has to be set before the minus list, here and for y below.
    if (xBars > 0)
        set.setXErrorBars(valueList(c, "WzFxplus"));
    if (xBars > 1)
        set.setXErrorBars(valueList(c, "WzFxminus"));
    const int yBars = c.integer("WzFnumYBars");
    if (yBars > 0)
        set.setYErrorBars(valueList(c, "WzFyplus"));
    if (yBars > 1)
        set.setYErrorBars(valueList(c, "WzFyminus"));
    set.setHideErrorBars(c.flag("WzFhideErrorBars"));
    set.setTransparency(c.number("WzFfillTransparency"));
    set.setStatsTolerance(c.real("WzFStatsTolerance"));
    // The fallback is 1 rather than integer()'s usual 0, because PlotArray::drawnPoints shows the
    // points themselves for type 1 only and groups them for other types.
    set.setErrorBarType(c.integer("WzFErrorBarType", 1));
    set.setPatternType(c.integer("WzFPatternType"));
    if (const std::optional<QColor> color = c.color("WzFboxFillColor"))
        set.setBoxFillColor(*color);
    set.setBoxTransparency(c.number("WzFboxTransparency"));
}

std::shared_ptr<PlotObject> readArray(const Coder &c)
{
    auto set = std::make_shared<PlotArray>();
    readDataSet(c, *set);
    return set;
}

std::shared_ptr<PlotObject> readArrow(const Coder &c)
{
    // The type is needed twice: the constructor wants one, and it is set again after the data set
    // entries are in.
    auto shape = std::make_shared<PlotArrow>(c.integer("WzFshapeType"));
    readDataSet(c, *shape);
    shape->setShapeType(c.integer("WzFshapeType"));
    return shape;
}

std::shared_ptr<PlotObject> readObject(KeyedUnarchiver &archive, int ref)
{
    KeyedScope scope(archive, ref);
    if (!scope)
        return nullptr;
    const QString className = archive.className(ref);
    const Coder c{archive, ref};
    const double tag = c.number("WzFptag", -1);
    // The cast is made only from 0 to 7, where it is defined. The raw number stays in `tag` for
    // the message: a stored 12 gives kind -1 but is reported as 12.
    const int ptag = tag >= 0 && tag <= 7 ? int(tag) : -1;
    using Reader = std::shared_ptr<PlotObject> (*)(const Coder &, int);
    // The small lambdas give all readers one signature, so those that need no kind fit into the
    // same table. A new archived class needs a row here and a case in kindFits.
    static const std::pair<const char *, Reader> readers[] = {
        {"PlotFrame", [](const Coder &c, int) { return readFrame(c); }},
        {"PlotAxisLabels", [](const Coder &c, int ptag) { return readAxisLabels(c, ptag); }},
        {"PlotLabels", [](const Coder &c, int ptag) { return readLabels(c, ptag); }},
        {"PlotText", [](const Coder &c, int) { return readText(c); }},
        {"PlotArray", [](const Coder &c, int) { return readArray(c); }},
        {"PlotArrow", [](const Coder &c, int) { return readArrow(c); }},
    };
    // Only the plot classes are made, whatever class the file names.
    for (const auto &[name, reader] : readers) {
        if (className != QLatin1String(name))
            continue;
        // Tested before the object is made, so the reader never builds an object under a kind that
        // its class cannot have.
        if (!kindFits(className, ptag))
            throw WzFileReadError{localized(QStringLiteral("The archive holds a %1 object of kind %2, which that class "
                                                     "cannot be."))
                                .arg(className)
                                .arg(tag)};
        std::shared_ptr<PlotObject> object = reader(c, ptag);
        // Set for every class alike, since four of the six readers are not told the kind.
        object->setPtag(ptag);
        return object;
    }
    // Reached when no name in the table matched; an empty class name gets a message of its own, as
    // there is nothing to show for %1.
    throw WzFileReadError{className.isEmpty()
                        ? localized(QStringLiteral("The archive's list holds something that is not a plot object."))
                        : localized(QStringLiteral("The archive holds an object of the class %1, which a plot "
                                                   "document cannot hold."))
                              .arg(className)};
}

std::optional<PlotPrintSettings> readPrintInfo(KeyedUnarchiver &archive, int ref)
{
    // Print settings are optional: each early return below means "none", and the plot objects can
    // still be read.
    KeyedScope scope(archive, ref);
    if (!scope || !archive.isKindOf(ref, QStringLiteral("NSPrintInfo")))
        return std::nullopt;
    const int attributes = archive.object(ref, QStringLiteral("NSAttributes"));
    if (attributes < 0)
        return std::nullopt;
    KeyedScope inner(archive, attributes);
    if (!inner)
        return std::nullopt;
    PlotPrintSettings settings;
    // The values start from a new PlotPrintSettings and are replaced one by one, so a missing or
    // unusable entry leaves its default in place.
    QMarginsF margins = settings.pageLayout.margins(QPageLayout::Point);
    QPageSize size = settings.pageLayout.pageSize();
    QPageLayout::Orientation orientation = settings.pageLayout.orientation();
    for (const auto &[name, value] : archive.dictionaryEntries(attributes)) {
        const std::optional<double> number = archive.numberAt(value);
        // Limits in points that suit a margin; a negative, huge or non-finite number is passed
        // over.
        const bool usable = number && std::isfinite(*number) && *number >= 0 && *number < 1.0e5;
        // Needs a number but not the margin limits, since it is a choice: 1 is landscape and every
        // other number portrait.
        if (name == u"NSOrientation" && number)
            orientation = *number == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
        else if (name == u"NSLeftMargin" && usable)
            margins.setLeft(*number);
        else if (name == u"NSRightMargin" && usable)
            margins.setRight(*number);
        else if (name == u"NSTopMargin" && usable)
            margins.setTop(*number);
        else if (name == u"NSBottomMargin" && usable)
            margins.setBottom(*number);
        else if (name == u"NSPaperSize") {
            // A size value: its text "{width, height}" in points.
            KeyedScope sizeScope(archive, value);
            static const QRegularExpression pair(QStringLiteral("^\\{\\s*([0-9.]+)\\s*,\\s*([0-9.]+)\\s*\\}$"));
            const QRegularExpressionMatch m = pair.match(sizeScope ? archive.string(value, QStringLiteral("NS.sizeval"))
                                                                   : QString());
            const double w = m.hasMatch() ? m.captured(1).toDouble() : 0;
            const double h = m.hasMatch() ? m.captured(2).toDouble() : 0;
            // FuzzyMatch lets a size that is off by a few points still count as the standard page
            // it is close to.
            if (w >= 1 && h >= 1 && w < 1.0e5 && h < 1.0e5)
                size = QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::FuzzyMatch);
        }
    }
    // Built after the loop, so the result does not depend on the order in which the dictionary
    // lists its entries.
    settings.pageLayout = QPageLayout(size, orientation, margins, QPageLayout::Point);
    return settings;
}

PlotArchive::Contents readRoot(KeyedUnarchiver &archive)
{
    // Each plot class carries the version of the plot object class; a newer one was written
    // by a newer program than this reader knows.
    if (archive.versionForClassName(QStringLiteral("PlotObject")) > kPlotObjectVersion)
        throw WzFileReadError{localized(QStringLiteral("This file's version is not supported by this plot document."))};
    const int root = archive.root();
    if (root < 0 || !archive.isKindOf(root, QStringLiteral("NSArray")))
        throw WzFileReadError{localized(QStringLiteral("The archive does not hold the list of a plot."))};
    KeyedScope scope(archive, root);
    const std::vector<int> items = archive.arrayElements(root);
    // The archive's own reason goes first, because an empty list may be just the result of a
    // failure inside it.
    if (archive.failed() || items.empty())
        throw WzFileReadError{archive.failed() ? archive.error()
                                         : localized(QStringLiteral("The archive does not hold the list of a plot."))};
    PlotArchive::Contents contents;
    contents.printSettings = readPrintInfo(archive, items.front());
    // Starts at 1, since item 0 has gone to readPrintInfo.
    for (std::size_t i = 1; i < items.size(); ++i) {
        std::shared_ptr<PlotObject> object = readObject(archive, items[i]);
        // Asked after each object and before it is kept, so the first damage ends the read with
        // the archive's own reason.
        if (archive.failed())
            throw WzFileReadError{archive.error()};
        contents.objects.push_back(std::move(object));
    }
    // The display list finds its frame, axis scales and titles by kind and cannot do without them.
    for (int kind : {PlotObject::FrameKind, PlotObject::XAxisScaleKind, PlotObject::YAxisScaleKind,
                     PlotObject::XAxisTitleKind, PlotObject::YAxisTitleKind}) {
        const bool found = std::any_of(contents.objects.begin(), contents.objects.end(),
                                       [kind](const auto &object) { return object->ptag() == kind; });
        if (!found)
            throw WzFileReadError{localized(QStringLiteral("The archive does not hold the frame, the axes and the axis "
                                                     "titles of a plot."))};
    }
    return contents;
}

// Byte 1 holds the length, 11, of the name in bytes 2 to 12, which makes 13 bytes the least to
// look at. The size test stands first so that at(1) stays within the data.
bool isSequentialArchive(const QByteArray &data)
{
    return data.size() >= 13 && data.at(1) == 11
           && (data.mid(2, 11) == QByteArrayLiteral("typedstream") || data.mid(2, 11) == QByteArrayLiteral("streamtyped"));
}

} // namespace

bool PlotArchive::isArchive(const QByteArray &data)
{
    // Whatever does not begin with the text form's mark counts as an archive; whether it can be
    // read as one shows only in read.
    return !data.startsWith("#Bri");
}

std::optional<PlotArchive::Contents> PlotArchive::read(const QByteArray &data, QString *error)
{
    // Stores the reason if the caller wants it and returns the empty result, so every failure is a
    // single return statement.
    auto failed = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // Tested before the keyed reader is tried, so the user hears what to do about this kind
    // instead of a general failure.
    if (isSequentialArchive(data)) {
        qCInfo(lcPlotArchive, "Warning: Reading old style non-keyed archive file");
        return failed(localized(QStringLiteral("This plot file is an archive of the older sequential kind "
                                               "(\"typedstream\"), which cannot be read here; archived plot files of "
                                               "the keyed kind can. Open it where it was made and save it again as "
                                               "a \"wzltj\" plot document.")));
    }
    qCInfo(lcPlotArchive, "Warning: Reading old style keyed archive file");
    KeyedUnarchiver archive;
    QString reason;
    if (!archive.open(data, &reason))
        return failed(localized(QStringLiteral("This plot file cannot be read: it is neither plot document text "
                                               "nor an archived plot (%1)"))
                          .arg(reason));
    try {
        return readRoot(archive);
    } catch (const WzFileReadError &e) {
        return failed(e.reason);
    }
}

void PlotArchive::install(PlotHeader &plot, const Contents &contents)
{
    // The old objects go first, so the frame looked up below is the one just read.
    plot.clear();
    for (const std::shared_ptr<PlotObject> &object : contents.objects)
        plot.addPlotElement(object);
    // readFrame only parked the comments in the frame. They can move on to the list now that the
    // frame belongs to one.
    if (auto *frame = dynamic_cast<PlotFrame *>(plot.findPlotElement(PlotObject::FrameKind)))
        frame->readComments();
}

std::optional<PlotPrintSettings> PlotArchive::printSettings(const QByteArray &data)
{
    // Stored settings may be in another format; those give none without an attempt to open them.
    if (!KeyedUnarchiver::isPropertyList(data))
        return std::nullopt;
    KeyedUnarchiver archive;
    if (!archive.open(data, nullptr))
        return std::nullopt;
    // Here the print settings are the root itself, not the first item of a list as in readRoot.
    const int root = archive.root();
    std::optional<PlotPrintSettings> settings = root < 0 ? std::nullopt : readPrintInfo(archive, root);
    // The failure state is asked last, so settings read from an archive that broke on the way are
    // dropped.
    return archive.failed() ? std::nullopt : settings;
}
