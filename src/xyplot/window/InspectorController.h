// The one inspector of the x-y plot windows: seven tabs showing the main plot's axes, titles
// and frame, its selected data set, shape or label, the data transforms, expression plots and
// the data table. The inspector edits nothing itself: every control is pointed at the plot
// object it edits and calls that object's change operation; the objects' notifications bring
// the controls back up to date, at most once per pass of the event loop.
#pragma once

#include "platform/NotificationCenter.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotObject.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class ColorWell;
class PlotArray;
class PlotAxisLabels;
class PlotFrame;
class PlotLabels;
class PlotObject;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

class InspectorController : public QWidget
{
    Q_OBJECT
public:
    /// Tab indexes.
    enum Tab { XAxisTab = 0, YAxisTab = 1, FrameTab = 2, ObjectTab = 3, DataTab = 4, ExpressionTab = 5, TableTab = 6 };

    /// Replaces a data set by the table read from the text; none on success, else the reader's
    /// information (its "error" entry explains).
    using TableReplacer = std::function<std::optional<QVariantMap>(PlotHeader &, PlotArray &, const QString &)>;
    /// The document's choice in a data set pop-up: a data set id, or PopupMenu::CommentsTag.
    using SelectPlotArray = std::function<void(PlotHeader &, int tag)>;

    explicit InspectorController(QWidget *parent = nullptr);
    ~InspectorController() override;

    /// The shared inspector; none while none exists.
    static InspectorController *shared();
    /// Makes the shared inspector on first use.
    static InspectorController *sharedOrNew();
    /// Selects a tab of the shared inspector (nothing without one).
    static void select(int tab);
    /// The shared inspector's tab, -1 without one.
    static int currentTabIndex();
    /// Shows the shared inspector's table tab with the current table loaded afresh.
    static void editSelection();
    /// On the next pass of the event loop, the data tab's data set menu selects that data set.
    static void selectInDataTab(int dataSetId);
    /// Closes the shared inspector's window; the inspector stays (a sheet opens on a plot).
    static void hideInspector();
    /// Rebuilds the table editor's text style, after the "Data editing font" changed.
    static void resetEditStyle();
    /// A window about to close: when it is the last visible plot window, the shared inspector
    /// closes and is released (the next open makes a new one).
    static void checkInspector(const QWidget *closing);
    /// A window became main: any window that is not a plot window hides the inspector.
    void mainWindowChanged(const QWidget *window);

    /// Fills every tab for the display list and its selected object.
    void fillProperties(PlotHeader *header);
    /// Shows the object (none: no object) of the display list.
    void fillProperties_inPlot(PlotObject *object, PlotHeader *header);
    /// The display list shown.
    PlotHeader *currentHeader() const { return m_header; }
    /// The object shown on the object tab; none when none.
    PlotObject *currentObject() const { return m_current; }
    /// Stops showing a display list that goes away.
    void forgetHeader(PlotHeader *header);

    void setTableReplacer(TableReplacer replacer) { m_replaceTable = std::move(replacer); }
    void setSelectPlotArray(SelectPlotArray select) { m_selectPlotArray = std::move(select); }

    /// Whether a change from `m_current` to `object` may go ahead: asks about unsaved table edits.
    bool willChangeArrayTo(PlotObject *object);
    /// Saves edited comments (when the window stops being the key window, before a save).
    void saveChangedComments();
    /// Replot (table mode) or save the comments; false when a table could not be replotted.
    bool changePlotArray();
    /// Sends the transform chosen on the data tab.
    void beginTransformation();
    /// Plots the expression of the expression tab.
    void plotExpression();
    /// Converts the plot's colours by the chosen scheme.
    void convertToBandW();
    /// Row 0 x, row 1 y: retitles the transform cells and shows the menus of that axis.
    void setTransformAxis(int axis);
    /// The title with every `other` letter made `chosen`, or else every `chosen` made `other`.
    static QString insertAxis(const QString &chosen, const QString &other, const QString &title);

    // ---- controls, for the objects' handlers and for tests

    struct AxisControls
    {
        QGroupBox *rangeBox = nullptr;
        QGroupBox *titleBox = nullptr;
        QCheckBox *automatic = nullptr;
        QCheckBox *log = nullptr;
        QCheckBox *withZero = nullptr;
        QCheckBox *ticksIn = nullptr;
        QCheckBox *ticksOut = nullptr;
        /// dmin, dmax, dint, dminor: the tags of PlotAxisLabels::changeRangeCell.
        std::array<QLineEdit *, 4> range{};
        QLineEdit *title = nullptr;
        ColorWell *titleColor = nullptr;
        /// The font panel for the title, and for the tick labels.
        QPushButton *titleFont = nullptr;
        ColorWell *labelColor = nullptr;
        QPushButton *labelFont = nullptr;
    };
    const AxisControls &axisControls(int axis) const { return m_axis[std::size_t(axis)]; }
    QTabWidget *panelTabs() const { return m_tabs; }

    struct FrameControls
    {
        QLineEdit *lineWidth = nullptr;
        QLineEdit *tickLength = nullptr;
        QLineEdit *patternSpacing = nullptr;
        QCheckBox *majorTicks = nullptr;
        QCheckBox *minorTicks = nullptr;
        ColorWell *frameColor = nullptr;
        ColorWell *tickColor = nullptr;
        ColorWell *backgroundColor = nullptr;
        ColorWell *edgeColor = nullptr;
        QDoubleSpinBox *backgroundOpacity = nullptr;
        QDoubleSpinBox *edgeOpacity = nullptr;
        QCheckBox *separateEdgeColor = nullptr;
        /// Tag 1 box, 0 axes.
        QButtonGroup *frameType = nullptr;
        QLineEdit *xOrigin = nullptr;
        QLineEdit *yOrigin = nullptr;
        QCheckBox *axesLabels = nullptr;
    };
    const FrameControls &frameControls() const { return m_frameControls; }

    struct ArrayControls
    {
        QGroupBox *lineBox = nullptr;
        QGroupBox *symbolBox = nullptr;
        QGroupBox *errorBox = nullptr;
        QLineEdit *name = nullptr;
        QComboBox *select = nullptr;
        QLineEdit *lineWidth = nullptr;
        QLineEdit *symbolSize = nullptr;
        QLineEdit *errorBarSize = nullptr;
        QLineEdit *statsTolerance = nullptr;
        QLineEdit *symbolLineWidth = nullptr;
        QLineEdit *errorBarLineWidth = nullptr;
        ColorWell *lineColor = nullptr;
        QComboBox *line = nullptr;
        QComboBox *barType = nullptr;
        QComboBox *symbol = nullptr;
        QComboBox *pattern = nullptr;
        /// Shapes only: the item index is the shape code.
        QComboBox *shapeType = nullptr;
        ColorWell *symbolLineColor = nullptr;
        ColorWell *errorBarLineColor = nullptr;
        ColorWell *boxFillColor = nullptr;
        QDoubleSpinBox *boxOpacity = nullptr;
        ColorWell *symbolFill = nullptr;
        QDoubleSpinBox *fillOpacity = nullptr;
        QCheckBox *hideErrorBars = nullptr;
    };
    const ArrayControls &arrayControls() const { return m_arrayControls; }

    struct DataControls
    {
        QComboBox *transformArray = nullptr;
        QButtonGroup *selectAxis = nullptr;
        /// Id column × 5 + row: the transform code.
        QButtonGroup *transformType = nullptr;
        QLineEdit *transformConstant = nullptr;
        QComboBox *crossPlotStyle = nullptr;
        QComboBox *crossPlotArray = nullptr;
        QComboBox *fitPlotArray = nullptr;
        /// The cross-plot and fit menus, shown on the y axis only.
        QWidget *yAxisMenus = nullptr;
        QPushButton *transform = nullptr;
        QLineEdit *functionExpr = nullptr;
        QLineEdit *functionXmin = nullptr;
        QLineEdit *functionXmax = nullptr;
        QLineEdit *functionPts = nullptr;
        QCheckBox *useLogSpacing = nullptr;
        QPushButton *plotFunction = nullptr;
        QComboBox *colorScheme = nullptr;
    };
    const DataControls &dataControls() const { return m_dataControls; }

    QLineEdit *labelText() const { return m_labelText; }
    ColorWell *labelColor() const { return m_labelColor; }
    QPushButton *labelFont() const { return m_labelFont; }
    QStackedWidget *objectViews() const { return m_objectViews; }
    QWidget *textObjectView() const { return m_textObjectView; }
    QWidget *arrayObjectView() const { return m_arrayObjectView; }
    QWidget *emptyObjectView() const { return m_emptyObject; }
    QPlainTextEdit *editPlotTable() const { return m_editPlotTable; }
    QPushButton *replotData() const { return m_replotData; }
    QComboBox *editSelect() const { return m_editSelect; }
    /// The comments, not a table, are in the editor.
    bool editingComments() const { return m_editingComments; }
    /// The editor text was edited since it was loaded or saved.
    bool tableChanged() const { return m_tableChanged; }

protected:
    bool event(QEvent *event) override;

private:
    QWidget *makeAxisTab(int axis);
    QWidget *makeFrameTab();
    QWidget *makeObjectTab();
    QWidget *makeDataTab();
    QWidget *makeExpressionTab();
    QWidget *makeTableTab();

    // Binding: the handlers reach the objects through these pointers, set at every fill.
    void bindObjects(PlotHeader *header);
    /// Connects a text field to an object's change operation: typing marks the object edited,
    /// finishing the edit runs the change (the object acts only after a real edit).
    void connectField(QLineEdit *field, std::function<PlotObject *()> target,
                      std::function<void(PlotObject &, const QString &)> change,
                      PlotObject::TextField kind = PlotObject::TextField::Other);

    /// Runs a change of one control as one undo step, named by the object it reaches.
    void userChange(const std::function<void()> &change);

    // Filling and refreshing: always under a signal blocker with undo registration off.
    void refreshNow();
    void scheduleRefresh();
    void updateWindow();
    void updateObject();
    void updateArrayProperties(PlotArray &set);
    /// The symbol, shape and line controls a data set or the kind of shape has.
    void updateSymbolControls(const PlotArray &set);
    void updateLabelProperties(PlotLabels &label);
    void updateTransformArray();
    void updateEditDataMenu();
    void updatePlotTable();
    void checkEditPane();
    void setEditStyle();
    void selectInDataTabNow(int dataSetId);
    void fillMenu(QComboBox *combo, PlotHeader::PopupMenu &menu, const std::type_info &type,
                  const PlotObject *current, bool noCurrent, int style);
    int menuTag(const QComboBox *combo) const;
    void reselectToEdit(PlotObject *object);
    /// 1000 Replot, 1001 Don't Replot, 1002 Cancel.
    int askAboutEditedTable(const QString &question);
    void tabAboutToChange(int index);

    static InspectorController *s_shared;

    PlotHeader *m_header = nullptr;
    PlotObject *m_current = nullptr;
    std::array<PlotAxisLabels *, 2> m_scale{};
    std::array<PlotLabels *, 2> m_title{};
    PlotFrame *m_frame = nullptr;

    QTabWidget *m_tabs = nullptr;
    int m_shownTab = 0;
    std::array<AxisControls, 2> m_axis;
    FrameControls m_frameControls;
    ArrayControls m_arrayControls;
    DataControls m_dataControls;
    QStackedWidget *m_objectViews = nullptr;
    QWidget *m_textObjectView = nullptr;
    QWidget *m_arrayObjectView = nullptr;
    QWidget *m_emptyObject = nullptr;
    QComboBox *m_altArraySelect = nullptr;
    QLineEdit *m_labelText = nullptr;
    ColorWell *m_labelColor = nullptr;
    QPushButton *m_labelFont = nullptr;
    QPlainTextEdit *m_editPlotTable = nullptr;
    QPushButton *m_replotData = nullptr;
    QComboBox *m_editSelect = nullptr;

    PlotHeader::PopupMenu m_arrayMenu;
    PlotHeader::PopupMenu m_altArrayMenu;
    PlotHeader::PopupMenu m_transformMenu;
    PlotHeader::PopupMenu m_crossPlotMenu;
    PlotHeader::PopupMenu m_editMenu;

    bool m_editingComments = true;
    bool m_tableChanged = false;
    bool m_loadingTable = false;
    bool m_refreshDue = false;
    bool m_filling = false;

    /// The remembered expression plot settings, kept for every plot while the inspector lives.
    QString m_plotExpr = QStringLiteral("x*cos(2*x)");
    double m_plotXmin = -10;
    double m_plotXmax = 10;
    int m_plotPts = 200;
    bool m_useLogSpacing = false;

    TableReplacer m_replaceTable;
    SelectPlotArray m_selectPlotArray;
    NotificationCenter::Token m_observer{};
};
