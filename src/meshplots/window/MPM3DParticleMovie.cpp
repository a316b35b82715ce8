/*
 * Keeps the 3D particle window's OpenGL view, camera controls and picture output in step. Values
 * take the 2D window's path first; viewShowsValues() then copies component, range and diameter to
 * the OpenGL view and tells it that the particles changed. The camera holds the angles and
 * distances: each control writes to it, then showAngles() or showDistances() reads it back into
 * all the controls with slider signals blocked, so no change loops back. The hidden 2D view stays
 * in use as the holder of the diameter and of the drawing suspension. Stills and export frames
 * both go through captureData().
 */
#include "meshplots/window/MPM3DParticleMovie.h"

#include "meshplots/window/MyOpenGLView.h"
#include "meshplots/window/RotateTextField.h"
#include "meshplots/window/TrackingGraphView.h"
#include "meshplots/window/ZoomScrollView.h"
#include "platform/Alerts.h"
#include "platform/window/ToolbarCustomizeDialog.h"
#include "results/ResultsDocument.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolBar>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
/// The distance sliders step in hundredths of a model unit.
constexpr double SliderUnits = 100.0;


/// The kind of a 3D picture: as the 2D windows, except that there is no PDF.
GraphicsExport::Kind captureKind(GraphicsExport::Kind kind)
{
    return kind == GraphicsExport::Pdf ? GraphicsExport::Tiff : kind;
}

} // namespace

// Neither the view nor the controls have a parent yet: windowDidLoad() gives the view to the
// splitter, and setupToolBar() gives the controls to a tool bar.
MPM3DParticleMovie::MPM3DParticleMovie(ResultsDocument *document)
    : MPM2DParticleMovie(document, PlotMPMParticles3D)
{
    m_glPlotView = new MyOpenGLView;
    build3DControls();
}

// Code that asks for the plot view gets the OpenGL view, while trackingView() still means the
// hidden 2D view.
PlotDrawingContext *MPM3DParticleMovie::plotView() const
{
    return m_glPlotView;
}

QStringList MPM3DParticleMovie::graphicsExtensions() const
{
    return {QStringLiteral("tiff"), QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("bmp")};
}

void MPM3DParticleMovie::build3DControls()
{
    m_view3DView = new QWidget;
    auto *grid = new QGridLayout(m_view3DView);
    grid->setContentsMargins(4, 0, 4, 0);
    const char *angleNames[3] = {"Theta:", "Phi:", "Omega:"};
    // Each setting takes three grid columns for label, field and slider: the angles fill columns 0
    // to 8, distance 9 to 11 and clip 12 to 14.
    for (int tag = 0; tag < 3; ++tag) {
        auto *field = new RotateTextField;
        field->setMaximumWidth(56);
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 360);
        slider->setMinimumWidth(90);
        slider->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(new QLabel(tr(angleNames[tag])), 0, 3 * tag);
        grid->addWidget(field, 0, 3 * tag + 1);
        grid->addWidget(slider, 0, 3 * tag + 2);
        connect(field, &RotateTextField::action, this, [this, tag, field] { takeViewAngleFrom(tag, field->text().toDouble()); });
        connect(field, &QLineEdit::editingFinished, this, [this, tag, field] {
            // editingFinished also comes when the field merely loses focus. The text is a rounded
            // copy of the camera's angle, so taking it unedited would turn 33.6 degrees into 34.
            // setText() clears the modified flag, so only typed text counts.
            if (field->isModified())
                takeViewAngleFrom(tag, field->text().toDouble());
        });
        connect(slider, &QSlider::valueChanged, this, [this, tag](int value) { takeViewAngleFrom(tag, value); });
        m_angleFields[tag] = field;
        m_angleSliders[tag] = slider;
    }
    m_viewDistance = new QLineEdit;
    m_viewClip = new QLineEdit;
    m_viewDistanceSlider = new QSlider(Qt::Horizontal);
    m_viewClipSlider = new QSlider(Qt::Horizontal);
    const char *distanceNames[2] = {"Distance:", "Clip:"};
    QLineEdit *fields[2] = {m_viewDistance, m_viewClip};
    QSlider *sliders[2] = {m_viewDistanceSlider, m_viewClipSlider};
    for (int tag = 0; tag < 2; ++tag) {
        fields[tag]->setMaximumWidth(72);
        sliders[tag]->setMinimumWidth(90);
        sliders[tag]->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(new QLabel(tr(distanceNames[tag])), 0, 9 + 3 * tag);
        grid->addWidget(fields[tag], 0, 10 + 3 * tag);
        grid->addWidget(sliders[tag], 0, 11 + 3 * tag);
        QLineEdit *field = fields[tag];
        connect(field, &QLineEdit::editingFinished, this, [this, tag, field] {
            if (field->isModified())
                takeViewDistanceFrom(tag, field->text().toDouble());
        });
        // Return applies the text even when it was not edited, unlike a loss of focus.
        connect(field, &QLineEdit::returnPressed, this, [this, tag, field] { takeViewDistanceFrom(tag, field->text().toDouble()); });
        connect(sliders[tag], &QSlider::valueChanged, this,
                [this, tag](int value) { takeViewDistanceFrom(tag, double(value) / SliderUnits); });
    }
    connect(m_glPlotView, &MyOpenGLView::anglesChanged, this, &MPM3DParticleMovie::showAngles);
    connect(m_glPlotView, &MyOpenGLView::distancesChanged, this, &MPM3DParticleMovie::showDistances);
}

void MPM3DParticleMovie::windowDidLoad()
{
    ResultsDocument *doc = resultsDocument();
    MyOpenGLView *view = m_glPlotView;
    // The view gets its document, geometry and settings before the base set-up, because that
    // selects an archive and announces new plot data when the document has any.
    view->setDocument(doc);
    const SideRange sides = doc->findSideRange();
    view->setCellSideRange(sides.first, sides.second);
    view->setGridScaling(doc->axisRatios());
    view->getRangeAndScaleView();
    view->readSettings();
    // The hidden 2D view keeps the window's drawing suspension (frame export): this view
    // follows it.
    view->setDrawGate([this] { return trackingView()->drawActive(); });

    MPM2DParticleMovie::windowDidLoad();

    // The OpenGL view takes the 2D view's place in the split view.
    const QList<int> sizes = plotPanes()->sizes();
    scrollView()->hide();
    plotPanes()->insertWidget(0, view);
    plotPanes()->setStretchFactor(0, 1);
    // The sizes were read before the insertion: {700, 200} becomes {700, 0, 200}, so the OpenGL
    // view gets the 2D view's width and the hidden pane none.
    if (sizes.size() >= 2)
        plotPanes()->setSizes({sizes[0], 0, sizes[1]});
    for (QComboBox *menu : optionsPane()->findChildren<QComboBox *>()) {
        if (menu != componentMenu() && menu != tensorMenu() && menu != vectorMenu())
            menu->setEnabled(false);
    }
    // The base class connected changeDiameter() to this signal first, and Qt calls slots in order
    // of connection, so the 2D view already holds the accepted size here. Rejected text leaves
    // both sizes equal and nothing is drawn.
    connect(m_diameterCell, &QLineEdit::editingFinished, this, [this] {
        if (m_glPlotView->diameter() != trackingView()->diameter()) {
            m_glPlotView->setDiameter(trackingView()->diameter());
            m_glPlotView->update();
        }
    });
    observe(QStringLiteral("ChangeMovie"), nullptr, [this] {
        m_glPlotView->readSettings();
        m_glPlotView->update();
    });
    observe(QStringLiteral("ChangeSpectrum"), nullptr, [this] {
        // During a frame export the worker may be replacing the particle values, so the picture is
        // not rebuilt from them.
        if (loadWaitsForExport())
            return;
        m_glPlotView->particlesChanged();
        m_glPlotView->update();
    });
    // Needed even when the base set-up loaded no archive: the view still has to get the component,
    // range and diameter.
    viewShowsValues();
    showAngles();
    const ViewCamera &camera = view->camera();
    {
        // A new range can move a slider's value, and the signal would write that value into the
        // camera. With distMax 12.5 and meshDiag 5 the maxima become 1250 and 1750;
        // takeViewDistanceFrom() uses them as its caps too.
        const QSignalBlocker a(m_viewDistanceSlider);
        const QSignalBlocker b(m_viewClipSlider);
        m_viewDistanceSlider->setRange(0, int(std::lround(camera.distMax() * SliderUnits)));
        m_viewClipSlider->setRange(0, int(std::lround((camera.distMax() + camera.meshDiag()) * SliderUnits)));
    }
    // Must follow the ranges: under QSlider's default maximum of 99 the handles would stop at 0.99
    // units.
    showDistances();
}

void MPM3DParticleMovie::setupToolBar()
{
    // The view settings are wider than most windows: they keep a bar of their own below the
    // customisable one, always shown.
    const QString space = ToolbarItemSet::flexibleSpaceId;
    setupToolBarItems(QStringLiteral("MPM3DToolBar"),
                      {QStringLiteral("ControlMovie"), QStringLiteral("ExportMovie"), QStringLiteral("ShowOptions"),
                       QStringLiteral("ToolBarHelpItem")},
                      {QStringLiteral("ControlMovie"), space, QStringLiteral("ExportMovie"), space,
                       QStringLiteral("ShowOptions")});
    // The tool bar becomes the controls' parent, so a second call adds no second bar.
    if (!m_view3DView->parent()) {
        addToolBarBreak(Qt::TopToolBarArea);
        auto *bar = new QToolBar(QStringLiteral("View3D"), this);
        bar->setObjectName(QStringLiteral("View3D"));
        bar->setMovable(false);
        bar->addWidget(m_view3DView);
        m_view3DView->setToolTip(tr("Control viewing position for 3D plot"));
        addToolBar(Qt::TopToolBarArea, bar);
    }
}

void MPM3DParticleMovie::viewShowsValues()
{
    m_glPlotView->setPlotComponent(plotComp());
    m_glPlotView->setDataMax(dataMax());
    m_glPlotView->setDiameter(trackingView()->diameter());
    m_glPlotView->particlesChanged();
    m_glPlotView->update();
}

void MPM3DParticleMovie::loadMoviePlotData()
{
    // The base method makes the same check, but its early return does not show here, and
    // viewShowsValues() would then run while the export is changing the values.
    if (loadWaitsForExport())
        return;
    MPM2DParticleMovie::loadMoviePlotData();
    viewShowsValues();
}

void MPM3DParticleMovie::didChangeData()
{
    // The base call ends in loadMoviePlotData(), which rebuilds the particles, so the view's
    // settings must be read before it.
    m_glPlotView->readSettings();
    MPM2DParticleMovie::didChangeData();
}

void MPM3DParticleMovie::takeFrameValues(const ParticleLoadResult &result)
{
    MPM2DParticleMovie::takeFrameValues(result);
    // The exporter passes component and range only to the 2D view, so the OpenGL view must get
    // them here, before frameData() grabs it.
    viewShowsValues();
}

// ---- camera fields

void MPM3DParticleMovie::takeViewAngleFrom(int tag, double degrees)
{
    const double radians = degrees * Pi / 180.0;
    ViewCamera &camera = m_glPlotView->camera();
    if (tag == 0)
        camera.setTheta(radians);
    else if (tag == 1)
        camera.setPhi(radians);
    else
        camera.setOmega(radians);
    showAngles();
    m_glPlotView->useLiveDrawStepSize();
}

void MPM3DParticleMovie::takeViewDistanceFrom(int tag, double value)
{
    QSlider *slider = distanceSlider(tag);
    // With a slider maximum of 1250, a typed 20 becomes 12.5.
    value = std::min(value, double(slider->maximum()) / SliderUnits);
    if (tag == 0)
        m_glPlotView->camera().setDist(value);
    else
        m_glPlotView->camera().setClip(value);
    showDistances();
    m_glPlotView->useLiveDrawStepSize();
}

void MPM3DParticleMovie::showAngles()
{
    const ViewCamera &camera = m_glPlotView->camera();
    const double degrees[3] = {camera.theta() * 180.0 / Pi, camera.phi() * 180.0 / Pi, camera.omega() * 180.0 / Pi};
    for (int tag = 0; tag < 3; ++tag) {
        m_angleFields[tag]->setText(QString::asprintf("%.0lf", degrees[tag]));
        if (m_angleSliders[tag]->value() != int(degrees[tag])) {
            // Unblocked, the slider would send its whole degrees back, and a camera angle of 44.6
            // would become 44.
            const QSignalBlocker block(m_angleSliders[tag]);
            m_angleSliders[tag]->setValue(int(degrees[tag]));
        }
    }
}

void MPM3DParticleMovie::showDistances()
{
    const ViewCamera &camera = m_glPlotView->camera();
    const double values[2] = {camera.dist(), camera.clip()};
    for (int tag = 0; tag < 2; ++tag) {
        distanceField(tag)->setText(QString::asprintf("%.2lf", values[tag]));
        // Field and slider round alike: 2.346 shows as 2.35 and puts the slider at 235. The
        // blocker below keeps the camera at 2.346, also when the slider has to stop at the end of
        // its range.
        const int position = int(std::lround(values[tag] * SliderUnits));
        if (distanceSlider(tag)->value() != position) {
            const QSignalBlocker block(distanceSlider(tag));
            distanceSlider(tag)->setValue(position);
        }
    }
}

// ---- stills and frames

QImage MPM3DParticleMovie::captureView()
{
    return m_glPlotView->captureFrame();
}

QByteArray MPM3DParticleMovie::captureData(GraphicsExport::Kind kind, QString *error)
{
    QImage image = captureView();
    if (image.isNull()) {
        if (error)
            *error = tr("the 3D view could not be captured (it has no OpenGL context)");
        return QByteArray();
    }
    // On a display with a pixel ratio of 2, a grab of 1600 by 1200 pixels would be painted 800 by
    // 600 and fill a quarter of the picture, whose size is taken in pixels. A ratio of 1 makes
    // them match.
    image.setDevicePixelRatio(1.0);
    return GraphicsExport::pictureData(captureKind(kind), QRectF(QPointF(0, 0), QSizeF(image.size())),
                                       [&image](QPainter &p) { p.drawImage(QPointF(0, 0), image); }, 72.0, error);
}

// The crop is ignored: a frame is the whole OpenGL view. The exporter calls this on the main
// thread.
QByteArray MPM3DParticleMovie::frameData(GraphicsExport::Kind kind, const QRectF &, QString *error)
{
    return captureData(kind, error);
}

// The number is padded to four digits: "run", 7 and "png" give "run0007.png", and 12345 keeps all
// five digits.
QString MPM3DParticleMovie::frameFileName(const QString &base, int number, const QString &extension) const
{
    // The 3D frames keep the extension as it was typed.
    return QStringLiteral("%1%2.%3").arg(base).arg(number, 4, 10, QLatin1Char('0')).arg(extension);
}

bool MPM3DParticleMovie::writeFrameToFile(const QString &path)
{
    if (stillRefusedWhileExporting())
        return false;
    QString error;
    const QByteArray data = captureData(GraphicsExport::kindForExtension(QFileInfo(path).suffix()), &error);
    // A null error means success at each step, so an empty picture that came without an error gets
    // a message of its own instead of being saved.
    if (error.isNull() && !data.isEmpty())
        error = GraphicsExport::saveData(path, data);
    else if (error.isNull())
        error = tr("the picture is empty");
    if (error.isNull())
        return true;
    Alerts::beginSheet({tr("File Error"), tr("Cannot save file '%1': %2").arg(path, error), {}, AlertStyle::Critical},
                       this);
    return false;
}

bool MPM3DParticleMovie::displayFrame(const QString &name)
{
    m_glPlotView->restoreDraw();
    return writeFrameToFile(name);
}
