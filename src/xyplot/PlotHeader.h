// The model of one x-y plot: the display list of plot objects in drawing order, their ids and
// the selection, undoable adding, removing and reordering, comments, new labels, shapes and data
// sets, plot expressions, the dispatch of data transforms, and the geometry of the plot (size
// unit, plot rectangle, union data range and automatic axes, bar-chart slots, data-to-view
// mapping, black-and-white and gray conversion).
#pragma once

#include "language/Expression.h"
#include "language/VariableTable.h"
#include "xyplot/AxisProps.h"
#include "xyplot/PlotRange.h"
#include "xyplot/PlotValueList.h"

#include <QColor>
#include <QHash>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

class PlotArray;
class PlotAxisLabels;
class PlotCanvas;
class PlotFrame;
class PlotLabels;
class PlotObject;
class PlotTable;
class PlotText;
class QObject;
class UndoManager;

class PlotHeader
{
public:
    /// The data set pop-ups of the inspector, as items and a selection.
    struct PopupMenu
    {
        /// One item: its title and its tag (an object id, or one of the tags below).
        struct Item
        {
            /// The title shown.
            QString title;
            /// The object id, or a tag below.
            int tag;
        };
        /// The tag of "All Plots".
        static constexpr int AllPlotsTag = -1;
        /// The tag of "Plot Comments".
        static constexpr int CommentsTag = -2;
        /// The tag of the leading "Select ..." prompt.
        static constexpr int PromptTag = -3;
        /// The items in order.
        std::vector<Item> items;
        /// The selected item; -1 for none.
        int selectedIndex = -1;
    };

    /// The frame, the two titles and the two axis scales.
    static constexpr int numBasic = 5;

    /// initInView: an empty list bound to `view` (none: unbound, as in tests and batch reading).
    explicit PlotHeader(PlotCanvas *view = nullptr);
    /// Clears the list, releasing its objects.
    ~PlotHeader();
    PlotHeader(const PlotHeader &) = delete;
    PlotHeader &operator=(const PlotHeader &) = delete;

    /// A user-visible text looked up in the "WzLocalize" table.
    static QString localized(const QString &english);

    // ---- building and lookup

    /// Frame, "X Axis", "Y Axis", x scale, y scale; the data range becomes -1..1.
    void addBasicObjects();
    /// More than the basic objects.
    bool beyondBasic() const { return numObjects() > numBasic; }
    /// Appends without undo: the object gets this list and the next id.
    void addPlotElement(const std::shared_ptr<PlotObject> &object);
    /// The undoable toggle: removes the object when it is in the list, else appends it.
    void removeRestorePlotElement(const std::shared_ptr<PlotObject> &object);
    /// Releases every object; nothing selected, no comments.
    void clear();
    /// Appends a new empty data set (no undo).
    std::shared_ptr<PlotArray> beginArray(int capacity);
    /// Appends a data set of the two lists (no undo).
    std::shared_ptr<PlotArray> beginArrayX(const PlotValueList &x, const PlotValueList &y);

    /// The first object of a kind; none when absent.
    PlotObject *findPlotElement(int ptag) const;
    /// The first object with an id.
    PlotObject *findPlotElementID(int id) const;
    /// The first object of a kind with an id.
    PlotObject *findPlotElement_withId(int ptag, int id) const;
    /// The object before the given one; none for the head or an absent object.
    PlotObject *findPreviousElement(const PlotObject *object) const;
    /// Whether the object is in the list.
    bool contains(const PlotObject *object) const;
    /// The shared handle of an object in the list; none when absent.
    std::shared_ptr<PlotObject> sharedObject(const PlotObject *object) const;
    /// The objects of class T or its subclasses, in list order.
    template <class T>
    std::vector<T *> objectsWithClass() const
    {
        std::vector<T *> found;
        for (const auto &object : m_objects) {
            if (auto *t = dynamic_cast<T *>(object.get()))
                found.push_back(t);
        }
        return found;
    }
    /// The data sets: objects of exactly the data set class (shapes do not count).
    std::vector<PlotArray *> dataSets() const;
    /// The number of data sets.
    int numDataObjects() const { return int(dataSets().size()); }
    /// The data set at a 0-based index among them; none past the end.
    PlotArray *dataObjectAtIndex(int index) const;
    /// 0 no data set, 2 when the first has bar labels, 1 otherwise.
    int plotXType() const;

    /// The objects in drawing order.
    const std::vector<std::shared_ptr<PlotObject>> &objects() const { return m_objects; }
    /// The number of objects.
    int numObjects() const { return int(m_objects.size()); }
    /// The head (drawn first, at the back); none when empty.
    PlotObject *firstObject() const;
    /// The tail (drawn last, in front); none when empty.
    PlotObject *lastObject() const;
    /// The object after the given one; none for the tail or an absent object.
    PlotObject *nextObject(const PlotObject *object) const;
    /// The selected object; none when nothing is.
    PlotObject *selectedObject() const { return m_selectedObject; }
    /// The view the list is bound to.
    PlotCanvas *plotView() const { return m_plotView; }
    /// Binds the list to a view.
    void setPlotView(PlotCanvas *view) { m_plotView = view; }
    /// The data range is due to be recomputed.
    bool needsRange() const { return m_needsRange; }
    /// Marks the data range due (or not).
    void setNeedsRange(bool flag) { m_needsRange = flag; }
    /// The automatic limits are due to be recomputed.
    bool needsScale() const { return m_needsScale; }
    /// Marks the automatic limits due (or not).
    void setNeedsScale(bool flag) { m_needsScale = flag; }
    /// The plot area in view units.
    const QRectF &plotRect() const { return m_plotRect; }
    /// Sets the plot area.
    void setPlotRect(const QRectF &rect) { m_plotRect = rect; }
    /// The view bounds at the last layout.
    const QRectF &viewBounds() const { return m_viewBounds; }
    /// Sets the view bounds.
    void setViewBounds(const QRectF &bounds) { m_viewBounds = bounds; }
    /// The union extent of the objects that count.
    const PlotRange &dataRange() const { return m_dataRange; }
    /// Label text to bar slot; none unless every data set has labels.
    const std::optional<QHash<QString, int>> &barValues() const { return m_barValues; }
    /// The number of bar-chart data sets.
    qint64 barCharts() const { return m_barCharts; }
    /// The plot's comments.
    const QString &plotComments() const { return m_plotComments; }
    /// The unit of every relative size: the diagonal of the view bounds.
    float diagonal() const;

    /// The undo manager of the view's document; none without one.
    UndoManager *undoManager() const;
    /// Passes the refreshed flag to the view.
    void setRefreshed(bool refreshed);
    /// Names the current undo action ("WzLocalize").
    void setUndoActionName(const QString &englishName);
    /// Asks the view to redraw.
    void setNeedsDisplay();
    /// The view is suspended (a worker fills data sets).
    bool drawingSuspended() const;

    // ---- selection and order

    /// Selects an object (or none) and redraws.
    void selectObject(PlotObject *object);
    /// Moves the selected movable object: 1 to front, 2 forward, 3 backward, 4 to back.
    bool arrangeObject(int code);

    // ---- new objects (undoable)

    /// "Text" at the data point under the centre of the plot rectangle, selected.
    std::shared_ptr<PlotText> addPlotTextObj();
    /// A label with the text at a data point ("Add Text"), not selected.
    std::shared_ptr<PlotText> addPlotTextObj_at(const QString &text, const QPointF &dataPoint);
    /// The two data points a new shape spans: ±1/10 of the plot rectangle about its centre.
    QLineF newShapeCorners() const;
    /// Adds a shape made from newShapeCorners with undo ("Add Shape") and selects it.
    void addPlotArrowObj(const std::shared_ptr<PlotObject> &shape);
    /// The add-data-set sheet: its table, or a two-point placeholder inside the axis limits.
    void addDataSet(const QVariantMap &settings);
    /// The sheet's "name", "lineType" and "symbolType" for the data set of column `column`.
    static void applySettings(PlotArray &dataSet, const QVariantMap &settings, int column);
    /// Adds f(x) sampled at `count` points from `from` to `to`; none when the function fails.
    std::shared_ptr<PlotArray> plot(const QString &expression, double from, double to, int count, bool logSpacing);

    // ---- data tables

    /// The command rows of one table: each known command word (lowercase) with its row, the
    /// "#setkey:" rows with their keys, and the shape type of "#setshape" (-1: data sets).
    struct TableCommands
    {
        /// Command word to row; -1 for a word without a row.
        QHash<QString, int> rows;
        /// Context keys (letter case kept) and their rows.
        std::vector<std::pair<QString, int>> keys;
        /// The shape every data set of the table is made as; -1 for plain data sets.
        int shapeType = -1;
    };
    /// Imports every table of a UTF-8 text into the list; true when a table added a data set.
    /// The reason of a failure goes into `info` under "error", skipped cells under "warning".
    bool readTable(const QByteArray &utf8, QVariantMap *info);
    /// The same for a text.
    bool readTable(const QString &text, QVariantMap *info) { return readTable(text.toUtf8(), info); }
    /// Imports one table: a data set per y column (at most `maximum`, 0 for no limit), error
    /// columns handed to the set before them, the command rows applied. True when it added a set.
    bool importTable(const PlotTable &table, int maximum, int commandRows, QVariantMap *info);
    /// The command words a table may use, each without a row.
    static TableCommands makeCommandDictionary();
    /// Applies a table's command rows to the data set made from a column (0-based cell index).
    void performCommands(const PlotTable &table, const TableCommands &commands, PlotArray &dataSet, int column);
    /// A cell as a number, a percentage or a date.
    static bool scanColumn(QStringView cell, double *value);
    /// Replaces a data set by the one read from its edited table ("Replot Data"); none on
    /// success, else a dictionary holding "error" when the reason is known.
    std::optional<QVariantMap> changeArray(PlotArray *dataSet, const QString &text);

    // ---- the plot document text

    /// The file version written.
    static constexpr int fileVersion = 4;
    /// The text of a plot document: header, version, comments, one block per object in list
    /// order, then the print settings block when `printArchive` holds data.
    QString documentText(const QByteArray &printArchive) const;
    /// Applies the text of a plot document to a list that holds its basic objects. A newer
    /// version shows an informational alert and reading goes on. Answers the decoded print
    /// settings block; none when the text has none.
    std::optional<QByteArray> loadTextRepresentation(const QString &text);

    // ---- comments

    /// Posts "WzPlotCommentsChanged".
    void setPlotComments(const QString &comments);
    /// Undoable ("Save Comments").
    void changePlotComments(const QString &comments);

    // ---- transforms and expressions

    /// Hands a transform to one data set (by id) or to every object (-1).
    void transform(int axis, int dataSetId, int otherId, int code, const QString &constant);
    /// An f(x) or k(x,y) expression that evaluates to a number, with the variables used last;
    /// none on failure, shown as a critical alert when `alertWindow` holds a value (a null
    /// window gives a modal alert).
    static std::optional<Expression> prepareFunction(const QString &text, VariableTable *variables,
                                                     std::optional<double> checkValue,
                                                     std::optional<QObject *> alertWindow);

    // ---- menus

    /// Refills `menu` with the objects of exactly the class `type`. Style 0 selects the
    /// remembered item, style 1 (the data editor) selects `current` in the list and ends with
    /// "Plot Comments", style 2 ends with "All Plots". `noCurrent` stands for the marker that
    /// means "no object" (the prompt then asks for a data set to inspect).
    void fillMenu(PopupMenu &menu, const std::type_info &type, const PlotObject *current, bool noCurrent, int style);

    // ---- layout and mapping

    /// Lays out the plot rectangle in the view bounds; run at the start of every drawing.
    void setUpPlot();
    /// The union data range and automatic axis limits, when due.
    void getRange();
    /// The room an axis title leaves for the tick labels beside it.
    double tickLabelZone(const PlotAxisLabels *sized, const PlotAxisLabels *scale, bool vertical) const;
    /// A data point in view units.
    QPointF xfToPix(double x, double y) const;
    /// The same for a point.
    QPointF ptToPix(const QPointF &point) const { return xfToPix(point.x(), point.y()); }
    /// A view point in data units.
    QPointF pixToPt(const QPointF &viewPoint) const;
    /// The data-to-view mapping of the axes as they stand, taken once to map many points.
    struct PixelMap
    {
        /// The x axis record.
        AxisProps x;
        /// The y axis record.
        AxisProps y;
        /// The plot rectangle.
        QRectF rect;
        /// View x of a data x.
        double px(double value) const { return x.toPixel(value, rect.x(), rect.width()); }
        /// View y of a data y.
        double py(double value) const { return y.toPixel(value, rect.y(), rect.height()); }
        /// A data point in view units.
        QPointF operator()(double vx, double vy) const { return QPointF(px(vx), py(vy)); }
    };
    /// The mapping of xfToPix for the current axes and plot rectangle.
    PixelMap pixelMap() const { return PixelMap{xAxisProps(), yAxisProps(), m_plotRect}; }
    /// The axis records; all zero when a scale is missing.
    AxisProps xAxisProps() const;
    /// The y axis record.
    AxisProps yAxisProps() const;
    /// Boxed labels (a box, or labels not on the axes) and the axes origin.
    void frameBox(bool *boxed, QPointF *origin) const;
    /// The frame draws a box.
    bool isFramedPlot() const;
    /// Tick length in view units: the frame's tick size in percent of the plot rectangle's diagonal.
    double tickLength() const;
    /// The view size saved in the frame.
    QSizeF getPlotSize() const;
    /// Rebuilds the bar slots; the number of slots, 0 when the plot is not a bar chart.
    int setBarChartValues();

    // ---- colours

    /// The frame's background colour.
    QColor background() const;
    /// The frame's background transparency.
    double backgroundTransparency() const;
    /// The edge colour with its transparency; none without a separate edge colour.
    std::optional<QColor> edgeBackground() const;
    /// Black on a dark background, white on a light one.
    QColor backBWColor() const;
    /// White on a dark background, black on a light one.
    QColor foreBWColor() const;
    /// Black for a dark colour, white for a light one.
    static QColor makeBWColor(const QColor &color);
    /// Light gray on a dark background, dark gray otherwise.
    QColor highlight() const;
    /// The colour of the same intensity on a colour scale style; black and white at the ends.
    static QColor makeGrayColor(const QColor &color, int style);
    /// Every object's black-and-white or gray conversion ("Make B&W or Gray Scale").
    void makeBandW(int option);

private:
    /// The frame; none when missing.
    PlotFrame *frame() const;
    /// An axis scale by kind; none when missing.
    PlotAxisLabels *axisScale(int ptag) const;
    /// importTable's work; throws std::bad_alloc when the table's cells do not fit in memory.
    bool importCells(const PlotTable &table, int maximum, int commandRows, QVariantMap *info);
    /// The object's place in the list; -1 when absent.
    int indexOf(const PlotObject *object) const;
    /// Redraws and refreshes the inspector unless suspended.
    void redrawUnlessSuspended();
    /// Adds an object undoably and names the step.
    void addWithUndo(const std::shared_ptr<PlotObject> &object, const QString &actionName);

    /// The objects in drawing order (back to front); the list owns them.
    std::vector<std::shared_ptr<PlotObject>> m_objects;
    /// The leading objects known to be no data set; reset whenever objects are removed or moved.
    mutable std::size_t m_leadWithoutDataSet = 0;
    /// The selected object or none; not owned.
    PlotObject *m_selectedObject = nullptr;
    /// Last id handed out.
    int m_lastId = -1;
    /// The view drawn in; not owned.
    PlotCanvas *m_plotView;
    /// The data range must be recomputed before the next layout.
    bool m_needsRange = true;
    /// The automatic axis limits must be recomputed from the data range.
    bool m_needsScale = false;
    /// Free comments of the plot document.
    QString m_plotComments;
    /// Bar slots of the labels; none unless every data set has labels.
    std::optional<QHash<QString, int>> m_barValues;
    /// Number of bar-chart data sets.
    qint64 m_barCharts = 0;
    /// Union extent of the objects whose extent counts.
    PlotRange m_dataRange;
    /// The plot area inside the view, in view units.
    QRectF m_plotRect;
    /// The view bounds at the last layout.
    QRectF m_viewBounds;
};
