/*
 * Runs what the plot windows have in common: the plot view in a splitter, the options pane with
 * its component pop-ups, the toolbar, the colour limits and the saving of stills. The constructor
 * only builds widgets; windowDidLoad() must follow to fill them from the document and to subscribe
 * to notifications. A change of component, angle, limits or archive updates the plot source state
 * and then ends in loadMoviePlotData(), which the window classes supply. While a frame export has
 * the document, loads are put off through loadWaitsForExport() and made good by
 * catchUpAfterExport().
 */
#include "meshplots/window/MovieController.h"

#include "mesh/ParticleExpressionContext.h"
#include "meshplots/GraphicsExport.h"
#include "meshplots/window/PlotKeyView.h"
#include "meshplots/window/TrackingGraphView.h"
#include "meshplots/window/ZoomScrollView.h"
#include "platform/window/ToolbarCustomizeDialog.h"
#include "platform/window/WindowFrame.h"
#include "platform/Alerts.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "results/ResultsDocument.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cmath>
#include <cstring>

// Choices shared by the windows of the program run: changeComponent() stores the component, FEA
// windows in one variable and the other types in the second, and changeAngle() stores the angle,
// with which the constructor starts the next window.
int MovieController::LastMpmPlotComponent = 1;
int MovieController::LastFeaPlotComponent = 1001;
double MovieController::LastStressAngle = 0.0;

namespace {

// A static inside the function is constructed at its first use, so the order in which source files
// initialise their globals does not matter. Until setServices() runs its functions are empty,
// which is why callers test each one before calling it.
MovieController::Services &installedServices()
{
    static MovieController::Services s;
    return s;
}

/// Enables or disables one item of a pop-up (its model is the standard item model).
void setItemEnabled(QComboBox *menu, int index, bool enabled)
{
    if (auto *model = qobject_cast<QStandardItemModel *>(menu->model())) {
        if (QStandardItem *item = model->item(index))
            item->setEnabled(enabled);
    }
}

} // namespace

void MovieController::setServices(Services services)
{
    installedServices() = std::move(services);
}

const MovieController::Services &MovieController::services()
{
    return installedServices();
}

// The window deletes itself when closed, so a plain pointer to it must not be used after that.
// Component menus, toolbar items and notifications wait for windowDidLoad(), which needs the
// finished object.
MovieController::MovieController(ResultsDocument *document, PlotType type)
    : DocumentWindow(document)
    , MoviePlotSource(type)
    , m_doc(document)
{
    setStressAngle(LastStressAngle);
    setRangeComp(-1);
    setGlobalRanges(UserDefaults::standard().boolForKey(QStringLiteral("Global Ranges in Movies")));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
}

MovieController::~MovieController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

PlotDrawingContext *MovieController::plotView() const
{
    return m_plotView;
}

bool MovieController::isPlottingExpression() const
{
    return MovieComponents::isExpressionComponent(plotComp());
}

QStringList MovieController::graphicsExtensions() const
{
    return GraphicsExport::graphicsExtensions();
}

QString MovieController::exportItemTitle() const
{
    return tr("Graphics File (%1) ...").arg(graphicsExtensions().join(QLatin1Char(',')));
}

// Registers under this window as the observer, so the one removeObserver() call in the destructor
// drops all these handlers; they capture the window and must not outlive it. The notification
// itself is not passed on, as the handlers work from the window's own state.
void MovieController::observe(const QString &name, const void *object, std::function<void()> handler)
{
    NotificationCenter::defaultCenter().addObserver(this, name, object,
                                                    [handler = std::move(handler)](const Notification &) { handler(); });
}

// ---- building the window

void MovieController::buildWindow()
{
    resize(1000, 720);
    m_plotPanes = new QSplitter(Qt::Horizontal, this);
    m_scroll2DView = new ZoomScrollView(m_plotPanes);
    m_plotView = new TrackingGraphView;
    m_plotView->setMovieCtrl(this);
    const UserDefaults &d = UserDefaults::standard();
    const double width = d.doubleForKey(QStringLiteral("Movie Width"));
    const double height = d.doubleForKey(QStringLiteral("Movie Height"));
    // A stored side below 100 falls back to the built-in one, each side by itself: a width of 0
    // and a height of 650 give 1100 x 650.
    const QSize base(width >= 100.0 ? int(width) : 1100, height >= 100.0 ? int(height) : 700);
    m_scroll2DView->setPlotView(m_plotView, base);
    m_plotPanes->addWidget(m_scroll2DView);
    setCentralWidget(m_plotPanes);

    // The readouts are made before the toolbar items because the view needs them now;
    // setupToolBarItems() later puts them into layouts, which gives them a parent.
    m_xCell = new QLabel(QStringLiteral("x:"));
    m_yCell = new QLabel(QStringLiteral("y:"));
    m_elemCell = new QLabel(QStringLiteral("el:"));
    m_nodeCell = new QLabel(QStringLiteral("nd:"));
    m_matptCell = new QLabel(QStringLiteral("pt:"));
    m_zCell = new QLabel(QStringLiteral("z:"));
    for (QLabel *cell : {m_xCell, m_yCell, m_elemCell, m_nodeCell, m_matptCell, m_zCell})
        cell->setMinimumWidth(72);
    m_plotView->setReadouts(m_elemCell, m_nodeCell, m_xCell, m_yCell, m_matptCell, m_zCell);

    m_toolBar = new QToolBar(QStringLiteral("MPMToolBar"), this);
    m_toolBar->setObjectName(QStringLiteral("MPMToolBar"));
    m_toolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_userLimitsPanel = new QDialog(this);
    m_userLimitsPanel->setWindowModality(Qt::WindowModal);
    m_userLimitsPanel->setWindowTitle(tr("Plot Limits"));
    auto *limitsForm = new QFormLayout(m_userLimitsPanel);
    m_userLimitsMin = new QLineEdit;
    m_userLimitsMax = new QLineEdit;
    limitsForm->addRow(tr("Minimum:"), m_userLimitsMin);
    limitsForm->addRow(tr("Maximum:"), m_userLimitsMax);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    limitsForm->addRow(buttons);
    // The tags tell userLimitsDone() how the panel ended: 0 for OK, 1 for Cancel.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { userLimitsDone(0); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { userLimitsDone(1); });
}

void MovieController::addOptionControls(QFormLayout *form)
{
    m_plotComponent = new QComboBox;
    m_tensorComponent = new QComboBox;
    m_vectorComponent = new QComboBox;
    m_angleCell = new QLineEdit;
    m_showAngle = new QLabel;
    m_zoomButton = new QComboBox;
    m_userLimitsBox = new QCheckBox(tr("User limits"));
    m_zUnitsText = new QLabel;
    m_xUnitsText = new QLabel;
    m_yUnitsText = new QLabel;
    m_plotKey = new PlotKeyView;
    m_plotKey->setMovieCtrl(this);
    form->addRow(tr("Plot:"), m_plotComponent);
    auto *second = new QHBoxLayout;
    second->addWidget(m_tensorComponent);
    second->addWidget(m_vectorComponent);
    form->addRow(tr("Component:"), second);
    // The row's label is itself a readout: it shows the angle in use beside the field where the
    // next one is typed.
    form->addRow(m_showAngle, m_angleCell);
    form->addRow(tr("Zoom:"), m_zoomButton);
    form->addRow(m_userLimitsBox);
    form->addRow(tr("Units:"), m_zUnitsText);
    form->addRow(m_plotKey);
    auto *units = new QHBoxLayout;
    units->addWidget(new QLabel(tr("x:")));
    units->addWidget(m_xUnitsText);
    units->addWidget(new QLabel(tr("y:")));
    units->addWidget(m_yUnitsText);
    form->addRow(units);
}

void MovieController::installOptions()
{
    m_optionsPane = new QWidget;
    auto *form = new QFormLayout(m_optionsPane);
    addOptionControls(form);
    m_plotPanes->addWidget(m_optionsPane);
    // Keeps the pane between 220 and 320 pixels: a hint of 180 gives 220, one of 400 gives 320.
    // toggleOptions() and resizeEvent() restore this width, so a width dragged by hand does not
    // last.
    m_optionsWidth = qBound(220, m_optionsPane->sizeHint().width(), 320);
    m_plotPanes->setStretchFactor(0, 1);
    m_plotPanes->setStretchFactor(1, 0);
    m_plotPanes->setCollapsible(1, true);
    m_plotPanes->setSizes({qMax(200, width() - m_optionsWidth), m_optionsWidth});
    connect(m_plotPanes, &QSplitter::splitterMoved, this, &MovieController::updateOptionsItem);
    updateOptionsItem();

    // activated is emitted for a choice by the user and not for setCurrentIndex(), so
    // selectComponent() and enableSecondMenus() can move the pop-ups without starting a load.
    connect(m_plotComponent, &QComboBox::activated, this, [this] { changeComponent(); });
    connect(m_tensorComponent, &QComboBox::activated, this, [this] { changeComponent(); });
    connect(m_vectorComponent, &QComboBox::activated, this, [this] { changeComponent(); });
    connect(m_angleCell, &QLineEdit::editingFinished, this, [this] { changeAngle(); });
    // clicked, unlike toggled, stays silent when setChecked() changes the box, so setUserLimits()
    // does not open the panel. Holding Alt is passed on as the wish to edit the limits.
    connect(m_userLimitsBox, &QCheckBox::clicked, this,
            [this] { openUserLimitsPanel(QApplication::keyboardModifiers() & Qt::AltModifier); });
    m_scroll2DView->setZoomButton(m_zoomButton);
}

// Order matters here: the view gets its document, type and scaling before it is fitted,
// installOptions() makes the controls that the later steps fill, and the menus need their items
// before selectComponent() can find one. This version itself loads no plot values.
void MovieController::windowDidLoad()
{
    setFrameAutosaveName(QStringLiteral("MovieWindow"));
    ResultsDocument *doc = m_doc;
    m_plotView->setDocument(doc);
    m_plotView->setPlotType(plotType());
    m_plotView->setPlotComponent(plotComp());
    const SideRange sides = doc->findSideRange();
    m_plotView->setCellSideRange(sides.first, sides.second);
    m_plotView->setGridScaling(doc->axisRatios());
    m_plotView->readSettings();
    m_plotView->getRangeAndScaleView();

    installOptions();
    selectControls();
    const bool axisymmetric = doc->isAxisymmetric();
    fillSecondMenu(m_tensorComponent, MovieComponents::tensorItems(axisymmetric));
    fillSecondMenu(m_vectorComponent, MovieComponents::vectorItems(axisymmetric));
    for (const MovieComponents::MenuItem &item : MovieComponents::componentItems(plotType(), doc->hasPorePressure()))
        m_plotComponent->addItem(item.title, item.tag);
    // Entries the archive has no data for stay in the menu but cannot be chosen.
    for (int i = 0; i < m_plotComponent->count(); ++i) {
        setItemEnabled(m_plotComponent, i,
                       MovieComponents::componentEnabled(m_plotComponent->itemData(i).toInt(), plotType(), doc->arch()));
    }
    selectComponent(plotComp());

    m_angleCell->setText(QString::asprintf("%.1lf", stressAngle()));
    m_showAngle->setText(tr("Angle: %1").arg(m_angleCell->text()));
    setupToolBar();
    m_xUnitsText->setText(doc->units().lengthUnits());
    m_yUnitsText->setText(doc->units().lengthUnits());
    // Windows without movie controls have no such row and get no time unit; in the others the unit
    // goes directly behind the time itself.
    if (auto *row = m_runMovieView ? qobject_cast<QHBoxLayout *>(m_runMovieView->layout()) : nullptr) {
        m_timeUnitsText = new QLabel(doc->units().timeUnits());
        m_timeUnitsText->setObjectName(QStringLiteral("timeUnitsText"));
        row->insertWidget(row->indexOf(m_timeCell) + 1, m_timeUnitsText);
    }

    setUserLimits(false);
    m_plotKey->updateLimits();
    m_scroll2DView->horizontalScrollBar()->setValue(0);
    m_scroll2DView->verticalScrollBar()->setValue(0);

    // Subscribing comes last, so the handlers find every control they use already made. Only the
    // plot data notification is tied to this window's document.
    observe(QStringLiteral("ChangeMovie"), nullptr, [this] {
        m_plotView->readSettings();
        m_plotView->update();
    });
    observe(QStringLiteral("ChangeSpectrum"), nullptr, [this] {
        // Recolouring writes to the document, which a frame export is using; the change is then
        // left to the reload in catchUpAfterExport().
        if (loadWaitsForExport())
            return;
        setSpectrum(m_doc);
        m_plotView->update();
        m_plotKey->update();
    });
    observe(QString::fromLatin1(ChangePlotDataNotification), doc, [this] { didChangeData(); });
    // From here on resizeEvent() may touch the plot view and the options pane.
    m_loaded = true;
}

void MovieController::fillSecondMenu(QComboBox *menu, const std::vector<MovieComponents::MenuItem> &items)
{
    menu->clear();
    for (const MovieComponents::MenuItem &item : items)
        menu->addItem(item.title, item.tag);
}

// The first list holds what the user may choose from, the second what the toolbar shows by
// default. Help is in the first only, so it appears once the user adds it.
void MovieController::setupToolBar()
{
    const QString space = ToolbarItemSet::flexibleSpaceId;
    setupToolBarItems(QStringLiteral("MPMToolBar"),
                      {QStringLiteral("ControlMovie"), QStringLiteral("ExportMovie"), QStringLiteral("DisplayPosition"),
                       QStringLiteral("DisplayElement"), QStringLiteral("ShowOptions"),
                       QStringLiteral("ToolBarHelpItem")},
                      {QStringLiteral("ControlMovie"), space, QStringLiteral("ExportMovie"), space,
                       QStringLiteral("DisplayPosition"), QStringLiteral("DisplayElement"),
                       QStringLiteral("ShowOptions")});
}

void MovieController::setupToolBarItems(const QString &name, const QStringList &own, const QStringList &defaults)
{
    m_toolBar->clear();
    m_toolBar->setObjectName(name);
    m_toolBar->setWindowTitle(name);
    auto *items = new ToolbarItemSet(m_toolBar, {ToolbarItemSet::spacerIds() + own, defaults, {},
                                                 [](const QString &id) { return toolbarItemLabel(id); }});
    // A null view makes no item at all, so a window without movie controls does not offer them in
    // the customise dialog either.
    auto viewItem = [this, items](const QString &id, QWidget *view, const QString &tip) {
        if (!view)
            return;
        QAction *action = m_toolBar->addWidget(view);
        action->setObjectName(id);
        action->setToolTip(tip);
        view->setToolTip(tip);
        items->add(id, action);
    };
    auto add = [this, items](const QString &id, const QString &label, const QString &tip) {
        QAction *action = m_toolBar->addAction(label);
        action->setObjectName(id);
        action->setToolTip(tip);
        items->add(id, action);
        return action;
    };
    // Every allowed item is made once; the user's choice then shows some of them in its order.
    for (const QString &id : own) {
        if (id == QLatin1String("ControlMovie")) {
            viewItem(id, m_runMovieView, tr("Control movie of MPM results"));
        } else if (id == QLatin1String("ExportMovie")) {
            connect(add(id, tr("Export Movie"), tr("Export frames of result to construct a movie")),
                    &QAction::triggered, this, [this] {
                        // The item presses the real export button, so both share one action, and a
                        // disabled button also disarms the item, since click() does nothing then.
                        if (m_createMovie)
                            m_createMovie->click();
                    });
        } else if (id == QLatin1String("DisplayPosition")) {
            auto *view = new QWidget;
            auto *layout = new QHBoxLayout(view);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_xCell);
            layout->addWidget(m_yCell);
            viewItem(id, view, tr("Show location of mouse in the plot"));
        } else if (id == QLatin1String("DisplayElement")) {
            auto *view = new QWidget;
            auto *layout = new QHBoxLayout(view);
            layout->setContentsMargins(0, 0, 0, 0);
            for (QLabel *cell : {m_elemCell, m_nodeCell, m_matptCell, m_zCell})
                layout->addWidget(cell);
            viewItem(id, view, tr("Show mesh information at location of mouse"));
        } else if (id == QLatin1String("ShowOptions")) {
            connect(add(id, tr("Options"), tr("open drawer with plot options")), &QAction::triggered, this,
                    &MovieController::toggleOptions);
        } else if (id == QLatin1String("ToolBarHelpItem")) {
            connect(add(id, tr("Help"), tr("Help")), &QAction::triggered, this, [] {
                if (services().showHelp)
                    services().showHelp();
            });
        } else {
            // An id without a case above becomes a plain item labelled with the id and connected
            // to nothing here.
            add(id, id, QString());
        }
    }
    items->showSavedAndInstall();
}

QString MovieController::toolbarItemLabel(const QString &id)
{
    // The names in the customise dialog where they differ from the item's own.
    static const QHash<QString, const char *> labels{{QStringLiteral("ControlMovie"), "Movie Controls"},
                                                     {QStringLiteral("DisplayPosition"), "Display Position"},
                                                     {QStringLiteral("DisplayElement"), "Display Mesh Info"}};
    // value() gives a null pointer for an id outside the table, and the empty string returned then
    // leaves the item its own name.
    const char *label = labels.value(id);
    return label ? tr(label) : QString();
}

void MovieController::addDocumentMenus(QMenuBar *bar)
{
    QMenu *plot = bar->addMenu(tr("Plot"));
    QAction *exportItem = plot->addAction(exportItemTitle());
    exportItem->setData(2301);
    connect(exportItem, &QAction::triggered, this, &MovieController::saveGraphics);
    m_optionsItem = plot->addAction(tr("Show Options"));
    connect(m_optionsItem, &QAction::triggered, this, &MovieController::toggleOptions);
    // The item starts out as "Show Options" although the pane is normally open, so its title is
    // corrected at once.
    updateOptionsItem();
}

// Called from installOptions() before the menu may exist, hence the test. A pane narrower than 5
// pixels counts as hidden, the same limit as in toggleOptions() and resizeEvent(): sizes of 780
// and 220 read "Hide Options", 1000 and 0 "Show Options".
void MovieController::updateOptionsItem()
{
    if (!m_optionsItem || !m_plotPanes)
        return;
    const QList<int> sizes = m_plotPanes->sizes();
    const bool shown = sizes.size() > 1 && sizes[1] >= 5;
    m_optionsItem->setText(shown ? tr("Hide Options") : tr("Show Options"));
}

// ---- components

void MovieController::setZUnits(int tag)
{
    if (m_zUnitsText && m_doc)
        m_zUnitsText->setText(MovieComponents::zUnitLabel(tag, m_doc->units(), m_doc->hasPorePressure()));
}

// Tensor and history items share one pop-up, which is refilled for the quantity `tag`. Refilling
// loses the current choice, so `itemTag` is selected again at the end; a tag that is not among the
// items leaves the selection as it is.
void MovieController::enableSecondMenus(int tag, int itemTag)
{
    using namespace MovieComponents;
    const SecondMenu kind = secondMenuFor(tag);
    const bool is3D = m_doc->is3D();
    if (kind == HistoryMenu)
        fillSecondMenu(m_tensorComponent, historyItems());
    else if (kind == TensorMenu)
        fillSecondMenu(m_tensorComponent, tensorItems(m_doc->isAxisymmetric()));
    m_tensorComponent->setEnabled(kind == TensorMenu || kind == HistoryMenu);
    m_vectorComponent->setEnabled(kind == VectorMenu);
    QComboBox *menu = kind == VectorMenu ? m_vectorComponent : m_tensorComponent;
    if (kind == NoSecondMenu)
        return;
    for (int i = 0; i < menu->count(); ++i) {
        setItemEnabled(menu, i, secondItemEnabled(tag, menu->itemData(i).toInt(), is3D, m_doc->arch()));
    }
    const int index = menu->findData(itemTag);
    if (index >= 0)
        menu->setCurrentIndex(index);
}

// Splits a component number into a main tag and an item tag and sets both pop-ups to match. The
// component stored is the one put together from that selection, which need not be the one asked
// for. Nothing is loaded; that is up to the caller.
void MovieController::selectComponent(int component)
{
    const MovieComponents::Selection s =
        MovieComponents::selectComponent(component, plotType(), m_doc->arch(), m_doc->hasPorePressure());
    const int index = m_plotComponent->findData(s.tag);
    if (index >= 0)
        m_plotComponent->setCurrentIndex(index);
    enableSecondMenus(s.tag, s.itemTag);
    setPlotComp(s.component());
    setZUnits(s.tag);
}

// Builds the component as the main tag plus the item tag of the second pop-up, then reloads.
// replotExpression() calls it directly too, since setting a pop-up from code does not trigger it.
void MovieController::changeComponent()
{
    using namespace MovieComponents;
    const int oldComp = plotComp();
    const int tag = m_plotComponent->currentData().toInt();
    if (isExpressionComponent(tag)) {
        if (services().showExpressionPanel)
            services().showExpressionPanel();
        if (services().setPlotExprEnabled)
            services().setPlotExprEnabled(false);
    } else if (services().setPlotExprEnabled) {
        services().setPlotExprEnabled(true);
    }
    setZUnits(tag);
    int component = tag;
    const SecondMenu kind = secondMenuFor(tag);
    if (kind != NoSecondMenu) {
        QComboBox *menu = kind == VectorMenu ? m_vectorComponent : m_tensorComponent;
        // The item count tells which list the shared pop-up holds: 9 items when history is chosen
        // are still the tensor ones, so the item becomes 0. The numbers 19 and 9 must follow the
        // lengths of historyItems() and tensorItems(), or the user's choice is reset each time.
        int itemTag = menu->currentData().toInt();
        // The second pop-up kept its items from another quantity: check against this one.
        if (kind == HistoryMenu && menu->count() != 19)
            itemTag = 0;
        else if (kind == TensorMenu && menu->count() != 9)
            itemTag = 0;
        itemTag = validItemTag(tag, itemTag, m_doc->is3D(), m_doc->arch());
        enableSecondMenus(tag, itemTag);
        component += itemTag;
    } else {
        m_tensorComponent->setEnabled(false);
        m_vectorComponent->setEnabled(false);
    }
    setPlotComp(component);
    if (plotType() == PlotFEAMesh2D)
        LastFeaPlotComponent = component;
    else
        LastMpmPlotComponent = component;
    // Choosing the same quantity again needs no load. An expression is the exception, as its text
    // may have changed while its component number stayed the same.
    if (component == oldComp && !isExpressionComponent(component))
        return;
    // Limits typed for the previous quantity would be meaningless for the new one.
    setUserLimits(false);
    loadMoviePlotData();
}

void MovieController::changeAngle()
{
    // The fraction is cut off towards zero: 12.7 gives 12 and -12.7 gives -12. Text that is not a
    // number counts as 0.
    const double angle = std::trunc(m_angleCell->text().toDouble());
    if (angle == stressAngle())
        return;
    setStressAngle(angle);
    LastStressAngle = angle;
    setRangeComp(-1);
    m_showAngle->setText(QString::asprintf("Angle: %.1lf", angle));
    loadMoviePlotData();
}

// ---- user limits

void MovieController::setUserLimits(bool on)
{
    setUserLimitsOn(on);
    // The box does not exist until installOptions() has run.
    if (m_userLimitsBox)
        m_userLimitsBox->setChecked(on);
}

// The click has already toggled the box when this runs. Alt ticks it again, so an Alt-click on a
// ticked box reopens the panel to edit the limits instead of turning them off.
void MovieController::openUserLimitsPanel(bool optionHeld)
{
    if (optionHeld)
        m_userLimitsBox->setChecked(true);
    setUserLimitsOn(m_userLimitsBox->isChecked());
    if (!userLimits()) {
        setRangeComp(-1);
        loadMoviePlotData();
        return;
    }
    m_userLimitsMin->setText(QString::asprintf("%g", dataMin()));
    m_userLimitsMax->setText(QString::asprintf("%g", dataMax()));
    // open() returns at once; the answer arrives later in userLimitsDone(). The fields start with
    // the present data range, so the user can change just one end.
    m_userLimitsPanel->open();
    m_userLimitsMin->setFocus();
}

void MovieController::userLimitsDone(int tag)
{
    int code = tag;
    if (tag == 0) {
        // A field that does not hold a number is read as 0.
        setUserRange(m_userLimitsMin->text().toDouble(), m_userLimitsMax->text().toDouble());
        code = 0;
    } else {
        setUserLimits(false);
    }
    m_userLimitsPanel->hide();
    if (code != 1)
        loadMoviePlotData();
}

// ---- loading and colours

void MovieController::loadMoviePlotData()
{
    // This version loads nothing and only logs a warning, so a window type needs a load of its own
    // behind this call.
    qWarning("invalid loadMoviePlotData");
}

// True means the caller must return without loading, and however many requests arrive meanwhile,
// one flag stands for them all. Off the main thread the answer is false, otherwise the export's
// worker would be held up by its own export.
bool MovieController::loadWaitsForExport()
{
    if (!m_doc || !m_doc->exportingFrames() || !MainThread::isMainThread()) {
        // The caller loads now: nothing waits any more.
        m_loadAfterExport = false;
        return false;
    }
    m_loadAfterExport = true;
    return true;
}

void MovieController::catchUpAfterExport()
{
    // The flag is cleared before the load, so one reload answers the waiting requests and a new
    // request raised during it is not lost.
    if (!std::exchange(m_loadAfterExport, false))
        return;
    m_plotView->readSettings();
    loadMoviePlotData();
}

void MovieController::didChangeData()
{
    m_plotView->readSettings();
    loadMoviePlotData();
}

void MovieController::rangeChanged()
{
    // The key is missing until installOptions() has made it.
    if (m_plotKey)
        m_plotKey->updateLimits();
}

void MovieController::replotExpression(const QString &expression, const QString &title)
{
    // Only particle plots need this check against the archive's contents. It comes before any
    // state changes, so a refused expression leaves the present plot untouched.
    if (plotType() != PlotFEAMesh2D && !MaterialPoint::checkExpression(expression, m_doc->arch())) {
        Alerts::beginSheet({ParticleExpressionContext::notArchivedMessage(),
                            ParticleExpressionContext::notArchivedInformation(), {}, AlertStyle::Informational},
                           this);
        return;
    }
    setRangeComp(-1);
    setExpressionText(expression);
    setExpressionTitleText(title);
    // The tag of the expression entry in the component menu, which differs between mesh results
    // and particle results.
    const int tag = plotType() == PlotFEAMesh2D ? 1022 : 35;
    const int index = m_plotComponent->findData(tag);
    if (index >= 0)
        m_plotComponent->setCurrentIndex(index);
    changeComponent();
}

// ---- the options pane and the window

void MovieController::toggleOptions()
{
    QList<int> sizes = m_plotPanes->sizes();
    if (sizes.size() < 2)
        return;
    // The total stays the same, so the window keeps its size: with an options width of 220, 780
    // and 220 become 1000 and 0, and the next call turns them back.
    const int total = sizes[0] + sizes[1];
    if (sizes[1] < 5)
        m_plotPanes->setSizes({qMax(0, total - m_optionsWidth), m_optionsWidth});
    else
        m_plotPanes->setSizes({total, 0});
    // Setting sizes from code does not emit splitterMoved, so the menu title is updated by hand.
    updateOptionsItem();
}

void MovieController::showEvent(QShowEvent *event)
{
    DocumentWindow::showEvent(event);
    // The fit happens once, so showing the window again keeps the user's zoom. While the scroll
    // view is hidden the flag stays unset and a later show event tries again.
    if (m_zoomFitted || !m_scroll2DView || !m_scroll2DView->isVisibleTo(this))
        return;
    m_zoomFitted = true;
    // At 100 % the view is larger than most windows and shows only a corner of the model;
    // where even the smallest zoom does not show it all, the window grows as far as the
    // screen allows.
    const QSize more = m_scroll2DView->zoomToFit();
    if (more.width() > 0 || more.height() > 0) {
        resize(size() + more);
        WindowFrame::fitOnScreen(this);
    }
}

void MovieController::resizeEvent(QResizeEvent *event)
{
    DocumentWindow::resizeEvent(event);
    // buildWindow() already resizes the window, and such early events would reach a plot view
    // without its document and a splitter without its options pane.
    if (!m_loaded)
        return;
    m_plotView->noteLiveResize();
    QList<int> sizes = m_plotPanes->sizes();
    if (sizes.size() == 2 && sizes[1] >= 5) {
        const int total = sizes[0] + sizes[1];
        // The plot takes up the whole change in width: growing from a total of 1000 to 1200 with a
        // pane of 220 gives 980 and 220. A hidden pane stays hidden.
        if (total > m_optionsWidth)
            m_plotPanes->setSizes({total - m_optionsWidth, m_optionsWidth});
    }
}

// ---- stills

QRectF MovieController::exportCrop() const
{
    return GraphicsExport::cropForFrame(m_plotView->convertInFrame(m_plotView->currentRect()),
                                        m_plotView->viewSize());
}

void MovieController::paintExport(QPainter &painter, const QRectF &crop)
{
    m_plotView->paintView(painter, crop);
}

// True means the user has been told and the caller must give up.
bool MovieController::stillRefusedWhileExporting()
{
    // The views draw nothing while a frame export has the document: the still would be blank.
    if (!m_doc || !m_doc->exportingFrames())
        return false;
    Alerts::beginSheet({tr("These results are busy exporting movie frames."),
                        tr("Save the picture when the frame export has finished or has been stopped."), {},
                        AlertStyle::Informational},
                       this);
    return true;
}

void MovieController::saveGraphics()
{
    if (stillRefusedWhileExporting())
        return;
    PanelRequest request;
    request.title = tr("Save Graphics");
    request.extensions = graphicsExtensions();
    if (m_doc)
        request.directory = QFileInfo(m_doc->filePath()).absolutePath();
    const QString path = Alerts::runSavePanel(request);
    if (path.isEmpty())
        return;
    // The write waits for the next turn of the event loop, after the panel has returned. With the
    // window as context the call is dropped if the window is deleted first.
    QTimer::singleShot(0, this, [this, path] { writeFrameToFile(path); });
}

bool MovieController::writeFrameToFile(const QString &path)
{
    // Asked again because a frame export may have begun since saveGraphics() checked, and because
    // this method can be called without the panel.
    if (stillRefusedWhileExporting())
        return false;
    const QRectF crop = exportCrop();
    const QString error =
        GraphicsExport::writePicture(path, GraphicsExport::kindForExtension(QFileInfo(path).suffix()), crop,
                                     [this](QPainter &p) { paintExport(p, exportCrop()); });
    // A null string stands for success; an error text, even an empty one that is not null, counts
    // as failure and is shown.
    if (error.isNull())
        return true;
    Alerts::beginSheet({tr("File Error"), tr("Cannot save file '%1': %2").arg(path, error), {}, AlertStyle::Critical},
                       this);
    return false;
}
