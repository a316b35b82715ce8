// The base of every mesh and particle plot window of a results document: one PlotType, the
// choice of the plotted quantity, the rotation angle, the colour range (computed, fixed by the
// user, or carried over from archive to archive), expression plots, the options pane, the
// toolbar and the export of a still picture. It is the PlotValueSource the value loaders read.
#pragma once

#include "mesh/PlotExpressionHolder.h"
#include "meshplots/MovieComponents.h"
#include "meshplots/MoviePlotSource.h"
#include "platform/window/DocumentWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QToolBar>

#include <functional>

class PlotKeyView;
#include "results/ResultsDocument.h"
class TrackingGraphView;
class ZoomScrollView;

class MovieController : public DocumentWindow, public MoviePlotSource, public PlotExpressionHolder
{
    Q_OBJECT
public:
    /// What the plot windows ask of the application; installed with the plot hooks.
    struct Services
    {
        std::function<void()> showHelp;
        /// Shows the plot-expression panel loaded from the window in front.
        std::function<void()> showExpressionPanel;
        std::function<void(bool)> setPlotExprEnabled;
        /// Gives a new plot window the application's menus.
        std::function<void(QMainWindow *)> installMenus;
    };
    static void setServices(Services services);
    static const Services &services();

    /// Process-wide: the last component chosen in a particle window (types 0, 1, 3) and in an
    /// FEA window, and the last angle entered in any window.
    static int LastMpmPlotComponent;
    static int LastFeaPlotComponent;
    static double LastStressAngle;

    ~MovieController() override;

    ResultsDocument *resultsDocument() const { return m_doc; }
    /// Builds the window's contents and loads its first values; called once after construction.
    virtual void windowDidLoad();

    // ---- PlotValueSource and PlotExpressionHolder
    PlotDrawingContext *plotView() const override;
    QString expression() const override { return MoviePlotSource::expression(); }
    QString expressionTitle() const override { return expressionTitleText(); }
    bool isPlottingExpression() const override;
    /// Checks the expression against the archives (not in FEA windows), takes it with its title
    /// and plots it.
    void replotExpression(const QString &expression, const QString &title) override;

    // ---- what subclasses override
    virtual void selectControls() {}
    virtual void setupToolBar();
    virtual void loadMoviePlotData();
    /// "ChangePlotData" of the window's document: settings re-read, then the values reload.
    virtual void didChangeData();
    virtual bool movieRunning() const { return false; }
    virtual QStringList graphicsExtensions() const;
    /// Writes a still of the plot to `path` by its extension; on failure the "File Error" alert
    /// and no file under the name. Answers whether it was written.
    virtual bool writeFrameToFile(const QString &path);

    // ---- the actions of the window's controls
    void changeComponent();
    void changeAngle();
    /// The user-limits check box (`optionHeld` turns it on).
    void openUserLimitsPanel(bool optionHeld = false);
    /// The limits panel's buttons: tag 0 OK, any other Cancel.
    void userLimitsDone(int tag);
    void setUserLimits(bool on);
    void toggleOptions();
    /// "Show Options" or "Hide Options", as the pane stands.
    void updateOptionsItem();
    void saveGraphics();
    /// Selects the menu items of a remembered component (at set-up).
    void selectComponent(int component);

    /// While a frame export has the document, says that no still can be saved now and answers
    /// true: the views draw nothing meanwhile.
    bool stillRefusedWhileExporting();
    /// On the main thread while a frame export has the document: remembers that the window's
    /// values are to be loaded and answers true, so that the caller loads nothing now. Asked
    /// by every load of the window's values on the main thread.
    bool loadWaitsForExport();
    /// After the export: the load that waited, if any.
    void catchUpAfterExport();

    // ---- parts, for the windows' own code and the tests
    TrackingGraphView *trackingView() const { return m_plotView; }
    ZoomScrollView *scrollView() const { return m_scroll2DView; }
    PlotKeyView *plotKey() const { return m_plotKey; }
    QComboBox *componentMenu() const { return m_plotComponent; }
    QComboBox *tensorMenu() const { return m_tensorComponent; }
    QComboBox *vectorMenu() const { return m_vectorComponent; }
    QLineEdit *angleCell() const { return m_angleCell; }
    QLabel *angleLabel() const { return m_showAngle; }
    QCheckBox *userLimitsBox() const { return m_userLimitsBox; }
    QLineEdit *userLimitsMin() const { return m_userLimitsMin; }
    QLineEdit *userLimitsMax() const { return m_userLimitsMax; }
    QDialog *userLimitsPanel() const { return m_userLimitsPanel; }
    QLabel *zUnitsText() const { return m_zUnitsText; }
    /// The time unit beside the time read-out of the MPM windows; none in FEA windows.
    QLabel *timeUnitsText() const { return m_timeUnitsText; }
    QToolBar *toolBar() const { return m_toolBar; }
    QWidget *optionsPane() const { return m_optionsPane; }
    QSplitter *plotPanes() const { return m_plotPanes; }
    /// The title of the export menu item: "Graphics File (pdf,tiff,...) ...".
    QString exportItemTitle() const;

    /// The picture of the plot (view pixels, the crop rectangle inset by 2 when one is set) in
    /// a painter; what stills and frames show.
    QRectF exportCrop() const;
    void paintExport(QPainter &painter, const QRectF &crop);

protected:
    MovieController(ResultsDocument *document, PlotType type);

    /// The options pane's controls; the particle windows add the size fields.
    virtual void addOptionControls(class QFormLayout *form);
    /// The movie controls of the MPM windows (slider, time, buttons); none for FEA.
    QWidget *runMovieView() const { return m_runMovieView; }
    void setRunMovieView(QWidget *view) { m_runMovieView = view; }
    QLabel *timeCell() const { return m_timeCell; }
    void setTimeCell(QLabel *cell) { m_timeCell = cell; }
    /// Adds an observer that lives as long as the window.
    void observe(const QString &name, const void *object, std::function<void()> handler);
    /// Names the toolbar and makes each of its own allowed items once, then shows the user's
    /// choice of them, the defaults at first.
    void setupToolBarItems(const QString &name, const QStringList &own, const QStringList &defaults);
    /// The name of an item in the customise dialog; empty where the item's text serves.
    static QString toolbarItemLabel(const QString &id);
    void rangeChanged() override;
    void resizeEvent(QResizeEvent *event) override;
    /// The first showing zooms the 2D view to show all of it.
    void showEvent(QShowEvent *event) override;
    void addDocumentMenus(QMenuBar *bar) override;

    QLineEdit *m_diameterCell = nullptr;
    QLineEdit *m_maxElongCell = nullptr;
    QPushButton *m_createMovie = nullptr;

private:
    void buildWindow();
    void fillSecondMenu(QComboBox *menu, const std::vector<MovieComponents::MenuItem> &items);
    void setZUnits(int tag);
    void enableSecondMenus(int tag, int itemTag);
    void installOptions();

    QPointer<ResultsDocument> m_doc;
    /// A load was asked for while a frame export had the document.
    bool m_loadAfterExport = false;
    QSplitter *m_plotPanes = nullptr;
    /// The Plot menu's item that shows or hides the options pane, named for what it does.
    QPointer<QAction> m_optionsItem;
    /// The 2D view was zoomed to fit at the first showing.
    bool m_zoomFitted = false;
    QWidget *m_optionsPane = nullptr;
    int m_optionsWidth = 240;
    ZoomScrollView *m_scroll2DView = nullptr;
    TrackingGraphView *m_plotView = nullptr;
    PlotKeyView *m_plotKey = nullptr;
    QComboBox *m_plotComponent = nullptr;
    QComboBox *m_tensorComponent = nullptr;
    QComboBox *m_vectorComponent = nullptr;
    QComboBox *m_zoomButton = nullptr;
    QLineEdit *m_angleCell = nullptr;
    QLabel *m_showAngle = nullptr;
    QCheckBox *m_userLimitsBox = nullptr;
    QDialog *m_userLimitsPanel = nullptr;
    QLineEdit *m_userLimitsMin = nullptr;
    QLineEdit *m_userLimitsMax = nullptr;
    QLabel *m_xUnitsText = nullptr;
    QLabel *m_yUnitsText = nullptr;
    QLabel *m_zUnitsText = nullptr;
    QLabel *m_timeUnitsText = nullptr;
    QToolBar *m_toolBar = nullptr;
    QWidget *m_runMovieView = nullptr;
    QLabel *m_timeCell = nullptr;
    QLabel *m_xCell = nullptr, *m_yCell = nullptr, *m_elemCell = nullptr, *m_nodeCell = nullptr,
           *m_matptCell = nullptr, *m_zCell = nullptr;
    bool m_loaded = false;
};
