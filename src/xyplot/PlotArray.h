// A data set: one curve of an x-y plot. Points (or labelled points of a bar chart), optional
// error bars on x and y, the styles it is drawn with, the statistics kind drawn in the error-bar
// slot, its extent, and every style property with undo and change notification.
#pragma once

#include "xyplot/PlotObject.h"
#include "xyplot/PlotValueList.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

/// A four-character code as the symbol and scripting codes use them.
constexpr int FourCharCode(const char (&code)[5])
{
    return (int(code[0]) << 24) | (int(code[1]) << 16) | (int(code[2]) << 8) | int(code[3]);
}

class Expression;
class QPainterPath;
class VariableTable;

class PlotArray : public PlotObject
{
public:
    /// Line types.
    enum LineType : int { NoLine = 0, SolidLine = 1, DottedLine = 2, DashedLine = 3, DashDotLine = 4, FilledLine = 5 };
    /// Symbol codes 'symA' (none) to 'symL' (star).
    static constexpr int SymbolNone = FourCharCode("symA");
    /// The first symbol of the inspector's list.
    static constexpr int SymbolSquare = FourCharCode("symB");
    /// Bars from the zero line, as bar charts draw them.
    static constexpr int SymbolVerticalBar = FourCharCode("symI");
    static constexpr int SymbolHorizontalBar = FourCharCode("symJ");
    /// The last symbol code.
    static constexpr int SymbolStar = FourCharCode("symL");

    /// The statistics drawn for error-bar types above 1 (made on demand by the statistics code).
    struct Statistics
    {
        /// Mean x of each group.
        std::vector<double> xbox;
        /// Mean y of each group.
        std::vector<double> ybox;
        /// Per group summary: [deviation] for type 2, five values for the box types.
        std::vector<std::vector<double>> stats;
        /// Types 4 and 6: per group the values above the upper fence, the largest first.
        std::vector<std::vector<double>> highOutliers;
        /// Types 4 and 6: per group the values below the lower fence, ascending.
        std::vector<std::vector<double>> lowOutliers;
        /// Per group density curve of violin plots.
        std::vector<std::vector<double>> vstats;
        /// Extent of the statistics drawing.
        PlotRange statsRange;
    };

    /// initForPts: an empty data set with room for `capacity` points and the default style.
    explicit PlotArray(int capacity = 10);
    /// initWithX_Y_number: the points of two plain arrays.
    PlotArray(const double *x, const double *y, int count);
    /// initWithXpts_Ypts: the points of two lists, as far as both reach.
    PlotArray(const PlotValueList &x, const PlotValueList &y);

    /// copyWithZone: the points (not the bar labels), the style, the error lists and the name.
    std::shared_ptr<PlotArray> copy() const;
    /// -1: a plain data set, not a shape.
    virtual int shapeType() const;
    /// A new set of this kind in its first style: what the table reader starts this set from.
    virtual std::shared_ptr<PlotArray> newOfKind() const;

    // ---- points

    /// Appends a point and grows the extent (error bars count only when whole lists are set).
    void addPtX(double x, double y);
    /// addPtX for each index of both lists.
    void addPoints(const PlotValueList &x, const PlotValueList &y);
    /// Appends a bar-chart point at the next slot of this set.
    void addLabelX(const QString &label, double y);
    /// Places the bars of the k-th bar-chart data set, numbering new labels in `table`.
    void syncLabels(QHash<QString, int> &table, int &counter, int k);

    /// The x values (bar slots for a bar chart).
    const PlotValueList &xData() const { return m_x; }
    /// The y values.
    const PlotValueList &yData() const { return m_y; }
    /// The bar labels; none for a numeric set.
    const std::optional<QStringList> &xLabels() const { return m_xLabels; }
    /// The number of points.
    std::size_t count() const { return m_y.size(); }
    /// Undoable; recomputes the x limits with the x error bars, clears the statistics, posts "WzArrayDataChanged".
    void setXData(const PlotValueList &values);
    /// As setXData, for y.
    void setYData(const PlotValueList &values);
    /// The labels (not undoable), then x becomes 1, 2, ... n.
    void setXLabels(const QStringList &labels);
    /// Scripting: [labels or x, y].
    QVariantList plotData() const;
    /// Scripting: sets [labels or x, y] (an empty pair changes nothing); false, changing nothing,
    /// when the x and y lists would differ in length.
    bool setPlotData(const QVariantList &data);
    /// The points sorted by x.
    std::vector<std::pair<double, double>> sortedNumericData() const;
    /// The labelled points sorted by label.
    std::vector<std::pair<QString, double>> sortedLabelData() const;

    // ---- error bars

    /// The x error bars to the right (both sides when there is no lower list).
    const std::optional<PlotValueList> &xplus() const { return m_xplus; }
    /// The x error bars to the left.
    const std::optional<PlotValueList> &xminus() const { return m_xminus; }
    /// The y error bars above.
    const std::optional<PlotValueList> &yplus() const { return m_yplus; }
    /// The y error bars below.
    const std::optional<PlotValueList> &yminus() const { return m_yminus; }
    /// [] , [upper] or [upper, lower].
    QList<PlotValueList> XErrors() const;
    /// The y error lists, as XErrors.
    QList<PlotValueList> YErrors() const;
    /// Replaces the bars by the zero to two lists given.
    void setXErrors(const QList<PlotValueList> &lists);
    /// As setXErrors, for y.
    void setYErrors(const QList<PlotValueList> &lists);
    /// A stack of two: a list becomes the upper bars, or replaces the lower; none or an empty
    /// list removes the lower bars, else the upper. Undoable; posts "WzArrayDataChanged".
    void setXErrorBars(const std::optional<PlotValueList> &list);
    /// As setXErrorBars, for y.
    void setYErrorBars(const std::optional<PlotValueList> &list);
    /// The (upper, lower) error magnitudes at a point: never negative, 0 past a list's end.
    static std::pair<double, double> getRange(std::size_t index, const std::optional<PlotValueList> &upper,
                                              const std::optional<PlotValueList> &lower);
    /// The lowest value minus its lower bar and the highest plus its upper bar; 0 and 0 when empty.
    static void dataRange(const PlotValueList &values, const std::optional<PlotValueList> &upper,
                          const std::optional<PlotValueList> &lower, double *minimum, double *maximum);

    // ---- statistics cache

    /// Whether the statistics cache is present (and so valid).
    bool hasStats() const { return m_stats.has_value(); }
    /// The statistics cache.
    const std::optional<Statistics> &statistics() const { return m_stats; }
    /// Stores the statistics the grouped-statistics code computed.
    void setStatistics(Statistics statistics) { m_stats = std::move(statistics); }
    /// Drops the statistics cache.
    void clearStats() { m_stats.reset(); }
    /// Fills the statistics cache from the points when it is absent (error-bar types above 1).
    void getStats() const;
    /// The extent the plot's axis limits use: the points' range for error-bar type 1, else the
    /// statistics drawing's, widened for boxes and violins by their drawn half-width.
    PlotRange plotRange() override;
    /// The extent of `range` with the bars drawn over it: from the zero line, and half a bar
    /// beyond the outermost points; `range` itself when the set draws no bars.
    PlotRange barRange(PlotRange range) const;
    /// The points drawn: the points themselves for error-bar type 1, else the group means.
    std::pair<const std::vector<double> *, const std::vector<double> *> drawnPoints() const;

    // ---- style properties (each setter undoable, posting its notification)

    /// The set's name.
    const QString &plotName() const { return m_plotName; }
    /// The line type code.
    int lineType() const { return m_lineType; }
    /// The symbol code.
    int symbolType() const { return m_symbolType; }
    /// The fill pattern: 0 plain, 1 to 6 hatches.
    int patternType() const { return m_patternType; }
    /// The error-bar slot is not drawn.
    bool hideErrorBars() const { return m_hideErrorBars; }
    /// What the error-bar slot shows, 1 to 6.
    int errorBarType() const { return m_errorBarType; }
    /// Symbol size in percent of the view diagonal.
    float symbolSize() const { return m_symbolSize; }
    /// Error-bar cap and box width in percent of the view diagonal.
    float errorBarSize() const { return m_errorBarSize; }
    /// x distance within which points form one statistics group.
    float statsTolerance() const { return m_statsTolerance; }
    /// Symbol outline width in percent of the view diagonal.
    float symbolLineWidth() const { return m_symbolLineWidth; }
    /// Error bar and box line width in percent of the view diagonal.
    float errorBarLineWidth() const { return m_errorBarLineWidth; }
    /// Symbol outline colour.
    const QColor &symbolLineColor() const { return m_symbolLineColor; }
    /// Error bar and box outline colour.
    const QColor &errorBarLineColor() const { return m_errorBarLineColor; }
    /// Box and violin fill, opaque.
    const QColor &boxFillColor() const { return m_boxFillColor; }
    /// Symbol, bar and area fill, opaque.
    const QColor &symbolFillColor() const { return m_symbolFillColor; }
    /// Transparency of the symbol fill, 0 opaque to 1 clear.
    double transparency() const { return m_transparency; }
    /// Transparency of the box fill.
    double boxTransparency() const { return m_boxTransparency; }

    /// Stored trimmed and without enclosing quotes.
    void setPlotName(const QString &name);
    /// The line type code.
    void setLineType(int type);
    /// 'symA' to 'symL' as they are, 0 to 11 as 'symA' plus the number, anything else 'symA'.
    void setSymbolType(int type);
    /// The fill pattern.
    void setPatternType(int type);
    /// The sizes and widths store their absolute value.
    void setSymbolLineWidth(float width);
    /// As the symbol line width.
    void setErrorBarLineWidth(float width);
    /// As the symbol line width.
    void setSymbolSize(float size);
    /// As the symbol line width.
    void setErrorBarSize(float size);
    /// Negative becomes 0; a change clears the statistics.
    void setStatsTolerance(float tolerance);
    /// Hides or shows the error-bar slot.
    void setHideErrorBars(bool hide);
    /// A change clears the statistics.
    void setErrorBarType(int type);
    /// The symbol fill's transparency.
    void setTransparency(double transparency);
    /// The box fill's transparency.
    void setBoxTransparency(double transparency);
    /// Symbol outline colour, from a colour or its text.
    void setSymbolLineColor(const ColorOrText &color);
    /// Error bar outline colour, from a colour or its text.
    void setErrorBarLineColor(const ColorOrText &color);
    /// The colour's alpha moves into `transparency` (its own undo step); stored opaque.
    void setSymbolFillColor(const ColorOrText &color);
    /// As the symbol fill, with `boxTransparency`.
    void setBoxFillColor(const ColorOrText &color);

    /// Sizes in view units: percent of the view diagonal (0 without a display list).
    float drawSymbolSize() const;
    /// The error-bar size in view units.
    float drawErrorBarSize() const;
    /// The symbol line width in view units.
    float drawSymbolLineWidth() const;
    /// The error-bar line width in view units.
    float drawErrorBarLineWidth() const;
    /// The fill colours with alpha 1 - transparency.
    QColor symbolFillColorWithTrans() const;
    /// The box fill with its transparency.
    QColor boxFillColorWithTrans() const;
    /// Scripting: 1 - transparency.
    double opacity() const { return 1 - m_transparency; }
    /// Scripting: the transparency becomes 1 - opacity.
    void setOpacity(double opacity) { setTransparency(1 - opacity); }
    /// Scripting: 1 - box transparency.
    double boxOpacity() const { return 1 - m_boxTransparency; }
    /// Scripting: the box transparency becomes 1 - opacity.
    void setBoxOpacity(double opacity) { setBoxTransparency(1 - opacity); }
    /// The setters for values handed over from worker threads as number objects.
    void setLineTypeNum(const QVariant &number) { setLineType(number.toInt()); }
    /// As setLineTypeNum, for the symbol.
    void setSymbolTypeNum(const QVariant &number) { setSymbolType(number.toInt()); }
    /// As setLineTypeNum, for the symbol size.
    void setSymbolSizeNum(const QVariant &number) { setSymbolSize(number.toFloat()); }

    // ---- inspector change handlers

    /// Colour well of the symbol outline ("Color Change").
    void changeSymLineColor(const QColor &wellColor);
    /// Colour well of the error bars ("Color Change").
    void changeErrBarLineColor(const QColor &wellColor);
    /// Colour well of the symbol fill, keeping the transparency ("Color Change").
    void changeSymFillColor(const QColor &wellColor);
    /// Colour well of the box fill, keeping the transparency ("Color Change").
    void changeBoxFillColor(const QColor &wellColor);
    /// Symbol pop-up: index i is symbol i + 1, the last item none.
    void changeSymbol(int index);
    /// Pattern pop-up.
    void changePattern(int index);
    /// Line pop-up: index i is line type i + 1, the last item none.
    void changeLine(int index);
    /// Error-bar type pop-up: index i is type i + 1.
    void changeBarType(int index);
    /// The text field handlers act only after the field was edited.
    void changePlotName(const QString &text);
    /// Symbol size field.
    void changeSymSize(const QString &text);
    /// Error-bar size field.
    void changeErrBarSize(const QString &text);
    /// Statistics tolerance field.
    void changeStatsTolerance(const QString &text);
    /// Symbol line width field.
    void changeSymLineWidth(const QString &text);
    /// Error-bar line width field.
    void changeErrBarLineWidth(const QString &text);
    /// Hide check box.
    void changeHideErrorBars(int value);
    /// Opacity slider of the symbol fill.
    void changeFillTransparency(double opacity);
    /// Opacity slider of the box fill.
    void changeBoxTransparency(double opacity);

    // ---- scripting

    /// The line type as a four-character code ('Sold' for an unknown type).
    int sLineType() const;
    /// Any unknown code makes the line solid.
    void setSLineType(int code);
    /// [mean x, min x, max x, mean y, min y, max y] of the points with x not above `before`
    /// and not below `after`; six zeros when none.
    QList<double> handleGetLimitsScriptCommand(std::optional<double> before, std::optional<double> after) const;

    // ---- drawing (view units, y up)

    /// Bars and the curve, below every object's second pass.
    void stroke(QPainter &painter) override;
    /// Error bars, statistics glyphs and symbols.
    void strokeMore(QPainter &painter) override;
    /// Dashed rings around up to 20 of the drawn points; the base's mark for an empty set.
    void showSelected(QPainter &painter, bool windowIsMain) override;
    /// 1 inside the 12-unit square of a lone point or the 5-unit band around the curve, else 0.
    int objectContainsPoint(const QPointF &viewPoint) const override;
    /// Fills a closed path (symbol or bar) with the painter's brush colour, plainly or hatched.
    void fillSymbol(QPainter &painter, const QPainterPath &path) const;
    /// The view point 5 units beyond point b on the line from point a; point b itself when the
    /// two are less than 1e-6 apart.
    QPointF endCapPointFrom(std::size_t a, std::size_t b, const std::vector<double> &x,
                            const std::vector<double> &y) const;
    /// The closed band the hit test uses, in view units; empty below two drawn points.
    QPainterPath hitBand() const;

    /// The hit test's step for a segment: 5 view units a quarter turn clockwise from its direction.
    static QPointF orient(const QPointF &from, const QPointF &to, int *directionId);

    // ---- data table text

    /// The set as a data table: its command rows (only those that differ from a new set of its
    /// kind, and its name) and its data rows, columns separated by `separator`.
    std::pair<QString, QString> makeTable(const QString &separator) const;
    /// The command rows of makeTable alone.
    QString tableCommands(const QString &separator) const;
    /// The lists of error bars present, in table order: x plus, x minus, y plus, y minus.
    std::vector<const PlotValueList *> tableErrorLists() const;

    // ---- transforms and fits

    /// Applies one transform request to this set (the all-objects flag is not used); none, or
    /// the error text, in which case the set is unchanged.
    QString transform(int axis, int code, const QString &constant, int otherId, bool all) override;
    /// Exchanges the x and y values, their error bars and limits; no undo, no notification.
    void swapXandYData();
    /// Replots against the set with that id (styles 100 to 104), its y interpolated at this set's x.
    void replotVs(int otherId, int style);
    /// Adds a fitted or smoothed curve of this set as a new, undoable data set (options 0 to 9);
    /// none, or the error text.
    QString fitData(int option, const QString &constant);

    // ---- display list interface

    /// Stores the id; an unnamed set is named "id" and its id.
    void setObjId(int id) override;
    /// Data sets change place in the drawing order.
    bool isMoveable() const override;
    /// Data sets count in the plot's data range.
    bool changesRange() const override;
    /// The curve and every style colour converted.
    void convertBandW(int option) override;
    /// The data table text, as plain text.
    void copyObject(QMimeData &data) override;
    /// Copies the table into the drag data; the view drags it with the import icon.
    int beginDrag(const QPointF &mouseViewPoint, QMimeData &data) override;
    /// The data table alone: it carries the colour itself.
    QString textRepresentation(int version, bool classLabel) const override;

protected:
    /// The copy's fields: those copy() carries over.
    void copyInto(PlotArray &other) const;
    /// Replaces the points without undo or notification, recomputing the extent.
    void replacePoints(const PlotValueList &x, const PlotValueList &y);

private:
    /// k at one point: "#x" and "#y" set to the point's values as texts; an evaluation error is
    /// answered as the message, a result that is not a number gives 0.
    static QString evaluateK(Expression &expression, VariableTable &variables, double x, double y, double *k);
    void initStyle();
    void growRange(double x, double y);
    void recomputeRange(bool xAxis);
    /// Clears one axis's error bars through `setter` (undoable) and sets up to two lists;
    /// `upper` and `lower` are that axis's members, read as they change.
    void replaceErrors(void (PlotArray::*setter)(const std::optional<PlotValueList> &),
                       const std::optional<PlotValueList> &upper, const std::optional<PlotValueList> &lower,
                       const QList<PlotValueList> &lists);
    void errorBarsStep(void (PlotArray::*setter)(const std::optional<PlotValueList> &),
                       std::optional<PlotValueList> &upper, std::optional<PlotValueList> &lower,
                       const std::optional<PlotValueList> &list);
    bool takeTextEdit();

    /// The set's name; never enclosing quotes.
    QString m_plotName;
    /// x values; for a bar chart the slot of each label.
    PlotValueList m_x;
    /// Bar labels, one per point; none for a numeric set.
    std::optional<QStringList> m_xLabels;
    /// x error bars above and below; the lower only with the upper.
    std::optional<PlotValueList> m_xplus;
    std::optional<PlotValueList> m_xminus;
    /// y values, as many as x.
    PlotValueList m_y;
    /// y error bars above and below.
    std::optional<PlotValueList> m_yplus;
    std::optional<PlotValueList> m_yminus;
    /// Statistics cache; valid while present.
    mutable std::optional<Statistics> m_stats;
    /// Line type code.
    int m_lineType = SolidLine;
    /// Symbol code.
    int m_symbolType = SymbolNone;
    /// Fill pattern: 0 plain, 1 to 6 hatches.
    int m_patternType = 0;
    /// The error-bar slot is not drawn.
    bool m_hideErrorBars = false;
    /// What the error-bar slot shows, 1 to 6.
    int m_errorBarType = 1;
    /// Symbol size in percent of the view diagonal.
    float m_symbolSize = 0;
    /// Width of error-bar caps and boxes in percent of the view diagonal.
    float m_errorBarSize = 0;
    /// x distance within which points form one statistics group.
    float m_statsTolerance = 0;
    /// Line width of symbol outlines in percent of the view diagonal.
    float m_symbolLineWidth = 0;
    /// Line width of error bars and boxes.
    float m_errorBarLineWidth = 0;
    /// Symbol outline colour.
    QColor m_symbolLineColor;
    /// Error bar and box outline colour.
    QColor m_errorBarLineColor;
    /// Fill of boxes and violins, stored opaque.
    QColor m_boxFillColor;
    /// Fill of symbols, bars and areas, stored opaque.
    QColor m_symbolFillColor;
    /// Transparency of the symbol fill, 0 opaque to 1 clear.
    double m_transparency = 0;
    /// Transparency of the box fill.
    double m_boxTransparency = 0;
};
