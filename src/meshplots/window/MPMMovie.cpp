#include "meshplots/window/MPMMovie.h"

#include "language/StringHelpers.h"
#include "meshplots/GraphicsExport.h"
#include "meshplots/window/MeshPlotWindows.h"
#include "meshplots/window/PlotKeyView.h"
#include "meshplots/window/TrackingGraphView.h"
#include "platform/Alerts.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "results/ResultsDocument.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QThread>

MPMMovie::MPMMovie(ResultsDocument *document, PlotType type)
    : MovieController(document, type)
{
    setPlotComp(LastMpmPlotComponent);
    m_movieTimer.setInterval(1000 / 30);
    connect(&m_movieTimer, &QTimer::timeout, this, &MPMMovie::timeMovie);
    m_pendingSelect.setSingleShot(true);
    m_pendingSelect.setInterval(0);
    connect(&m_pendingSelect, &QTimer::timeout, this, &MPMMovie::selectTime);

    auto *view = new QWidget;
    auto *layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rewindMovie = new QPushButton(tr("Rewind"));
    m_runMovie = new QPushButton(tr("Play"));
    m_createMovie = new QPushButton(tr("Export"));
    m_timeSelector = new QSlider(Qt::Horizontal);
    m_timeSelector->setMinimumWidth(150);
    m_timeSelector->setRange(1, 1);
    m_timeSelector->setFocusPolicy(Qt::NoFocus);
    auto *time = new QLabel(QStringLiteral("t:"));
    time->setMinimumWidth(110);
    setTimeCell(time);
    for (QWidget *w : std::initializer_list<QWidget *>{m_rewindMovie, m_runMovie, m_timeSelector, time, m_createMovie})
        layout->addWidget(w);
    setRunMovieView(view);
    connect(m_rewindMovie, &QPushButton::clicked, this, &MPMMovie::resetMovie);
    connect(m_runMovie, &QPushButton::clicked, this, [this] {
        if (m_movieRunning)
            stopMovie();
        else
            startMovie();
    });
    connect(m_createMovie, &QPushButton::clicked, this, &MPMMovie::exportMovieFrames);
    connect(m_timeSelector, &QSlider::valueChanged, this, &MPMMovie::takeTimeValueFrom);
}

MPMMovie::~MPMMovie()
{
    dropPlayPrefetch();
    m_movieRunning = false;
    // Closing waits for the worker; a window deleted without closing still must not leave it
    // running: its last main-thread steps run here until it ends.
    if (m_worker) {
        m_movieTimer.stop();
        while (!m_workerDone)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The worker's ending step may have run meanwhile and joined it already.
        if (m_worker) {
            m_worker->join();
            m_worker.reset();
        }
        ResultsDocument *doc = resultsDocument();
        if (doc) {
            doc->setExportingFrames(false);
            for (MovieController *window : MeshPlotWindows::plotWindowsOf(*doc)) {
                if (window == this)
                    continue;
                window->trackingView()->restoreDraw();
                window->catchUpAfterExport();
            }
        }
    }
}

bool MPMMovie::documentBusy(const ResultsDocument *document)
{
    return document && document->exportingFrames();
}

void MPMMovie::windowDidLoad()
{
    MovieController::windowDidLoad();
    m_movieRunning = false;
    ResultsDocument *doc = resultsDocument();
    const int count = int(doc->archives().size());
    if (count > 0) {
        const QSignalBlocker block(m_timeSelector);
        m_timeSelector->setMaximum(count);
        m_timeSelector->setValue(doc->currentLoaded() < 0 ? 1 : doc->currentLoaded() + 1);
    }
    if (count > 0)
        selectTime();
}

void MPMMovie::didChangeData()
{
    // Every window of the document reloads here: each follows the preference as it is now.
    setGlobalRanges(UserDefaults::standard().boolForKey(QStringLiteral("Global Ranges in Movies")));
    trackingView()->readSettings();
    updateTimeDisplay(true);
    loadMoviePlotData();
}

void MPMMovie::updateTimeDisplay(bool moveSlider)
{
    ResultsDocument *doc = resultsDocument();
    if (!doc)
        return;
    if (moveSlider && doc->currentLoaded() >= 0 && m_timeSelector->value() != doc->currentLoaded() + 1) {
        const QSignalBlocker block(m_timeSelector);
        m_timeSelector->setValue(doc->currentLoaded() + 1);
    }
    const int i = m_timeSelector->value() - 1;
    if (i >= 0 && size_t(i) < doc->archives().size())
        timeCell()->setText(QString::asprintf("t: %g", doc->archives()[size_t(i)]->time()));
}

void MPMMovie::takeTimeValueFrom()
{
    ResultsDocument *doc = resultsDocument();
    const double estimate = doc->readTime() + double(trackingView()->fullDrawTime());
    if (estimate > 1.5) {
        updateTimeDisplay(false);
        m_pendingSelect.start();
        return;
    }
    selectTime();
}

void MPMMovie::selectTime()
{
    ResultsDocument *doc = resultsDocument();
    if (!doc)
        return;
    m_pendingSelect.stop();
    const int i = m_timeSelector->value() - 1;
    if (documentBusy(doc)) {
        // Another window's frame export steps through the archives: this one may not load.
        QApplication::beep();
        updateTimeDisplay(true);
        return;
    }
    if (i >= 0 && size_t(i) < doc->archives().size())
        timeCell()->setText(QString::asprintf("t: %g", doc->archives()[size_t(i)]->time()));
    // Carrying the range over from archive to archive follows the preference as it is now.
    setGlobalRanges(UserDefaults::standard().boolForKey(QStringLiteral("Global Ranges in Movies")));
    // While playing, the next archive is read while this one's values load and draw.
    if (doc->readArchive(i, m_movieRunning && !exporting() ? i + 1 : -1)) {
        NotificationCenter::defaultCenter().post(QString::fromLatin1(ChangePlotDataNotification), doc);
        doc->showArchiveNote(this);
        return;
    }
    // The previous step stays loaded: the slider and time go back to it.
    updateTimeDisplay(true);
    if (m_movieRunning && !exporting())
        stopMovie();
    Alerts::beginSheet({tr("MPM archive file error."),
                        tr("The selected archive file could not be read or it has an incompatible version"),
                        {},
                        AlertStyle::Informational},
                       this);
}

void MPMMovie::moveFrame(int step)
{
    ResultsDocument *doc = resultsDocument();
    const int j = doc->currentLoaded() + step;
    if (j < 0 || size_t(j) >= doc->archives().size()) {
        QApplication::beep();
        return;
    }
    {
        const QSignalBlocker block(m_timeSelector);
        m_timeSelector->setValue(j + 1);
    }
    selectTime();
}

void MPMMovie::keyPressEvent(QKeyEvent *event)
{
    ResultsDocument *doc = resultsDocument();
    const bool canStep = doc && !doc->archives().empty() && m_timeSelector->isEnabled();
    if (canStep && event->key() == Qt::Key_Right)
        moveFrame(1);
    else if (canStep && event->key() == Qt::Key_Left)
        moveFrame(-1);
    else
        QApplication::beep();
}

void MPMMovie::resetMovie()
{
    if (resultsDocument()->currentLoaded() < 0)
        return;
    {
        const QSignalBlocker block(m_timeSelector);
        m_timeSelector->setValue(1);
    }
    selectTime();
}

void MPMMovie::startMovie()
{
    m_timeSelector->setEnabled(false);
    m_rewindMovie->setEnabled(false);
    m_runMovie->setText(tr("Pause"));
    m_movieRunning = true;
    resultsDocument()->prefetchArchive(resultsDocument()->currentLoaded() + 1);
    m_movieTimer.start();
}

void MPMMovie::timeMovie()
{
    ResultsDocument *doc = resultsDocument();
    const int next = doc->currentLoaded() + 1;
    if (next >= 0 && size_t(next) < doc->archives().size() && !documentBusy(doc)) {
        {
            const QSignalBlocker block(m_timeSelector);
            m_timeSelector->setValue(next + 1);
        }
        selectTime();
        // Each frame is drawn before the next tick: a step read ahead is at hand at once, and
        // the view's own update could come after the tick that replaces it.
        if (m_movieRunning)
            trackingView()->repaint();
    } else {
        stopMovie();
    }
}

void MPMMovie::stopMovie()
{
    dropPlayPrefetch();
    m_movieRunning = false;
    m_movieTimer.stop();
    m_timeSelector->setEnabled(true);
    m_rewindMovie->setEnabled(true);
    m_createMovie->setEnabled(true);
    m_runMovie->setText(tr("Play"));
    trackingView()->setDisableMoves(false);
}

void MPMMovie::dropPlayPrefetch()
{
    // Play read the next archive ahead; no one asks for it now.
    ResultsDocument *doc = resultsDocument();
    if (doc && m_movieRunning && !exporting())
        doc->dropPrefetch();
}

bool MPMMovie::windowShouldClose()
{
    dropPlayPrefetch();
    m_movieRunning = false;
    m_movieTimer.stop();
    m_pendingSelect.stop();
    // A running export ends after its current frame; the window goes once its worker ended.
    waitForExport();
    return MovieController::windowShouldClose();
}

// ---- values

ParticleLoadResult MPMMovie::loadMPMDataParallel(ResultsDocument &document)
{
    // The shape options come from the user defaults, which only the main thread reads; a
    // frame export's worker uses those read when its frame was selected.
    if (MainThread::isMainThread())
        m_shapeOptions = ParticleShapeOptions::fromContext(trackingView());
    ParticleLoadResult result = ::loadMPMDataParallel(document, *this, m_shapeOptions);
    if (MainThread::isMainThread())
        trackingView()->setMpmClip(result.clip);
    return result;
}

ParticleLoadResult MPMMovie::loadFrameValues()
{
    return ParticleLoadResult();
}

void MPMMovie::takeFrameValues(const ParticleLoadResult &)
{
}

// ---- frame export

QByteArray MPMMovie::frameData(GraphicsExport::Kind kind, const QRectF &crop, QString *error)
{
    return GraphicsExport::pictureData(kind, crop, [&](QPainter &p) { paintExport(p, crop); }, 72.0, error);
}

QString MPMMovie::frameFileName(const QString &base, int number, const QString &extension) const
{
    return GraphicsExport::movieFrameName(base, number, extension);
}

void MPMMovie::exportMovieFrames()
{
    PanelRequest request;
    request.title = tr("Export Movie Frames");
    request.extensions = graphicsExtensions();
    request.directory = QFileInfo(resultsDocument()->filePath()).absolutePath();
    const QString path = Alerts::runSavePanel(request);
    if (!path.isEmpty())
        startFrameExport(path);
}

bool MPMMovie::startFrameExport(const QString &path)
{
    ResultsDocument *doc = resultsDocument();
    if (!doc || exporting() || documentBusy(doc) || doc->archives().empty())
        return false;
    QString extension = QFileInfo(path).suffix();
    if (extension.isEmpty())
        extension = QStringLiteral("tiff");
    const QString base = QFileInfo(path).suffix().isEmpty() ? path : zvq_pathWithoutExtension(path);
    m_movieTimer.stop();
    m_pendingSelect.stop();
    m_timeSelector->setEnabled(false);
    m_rewindMovie->setEnabled(false);
    m_createMovie->setEnabled(false);
    m_runMovie->setText(tr("Pause"));
    trackingView()->setDisableMoves(true);
    // The worker reads the quantity, angle and limits of the window: they stay as they are.
    optionsPane()->setEnabled(false);
    // The export reads every archive itself, on its worker.
    doc->dropPrefetch();
    m_movieRunning = true;
    // The export has the document until it ends: no window loads another archive under it,
    // and none draws a step the worker is replacing.
    doc->setExportingFrames(true);
    for (MovieController *window : MeshPlotWindows::plotWindowsOf(*doc)) {
        if (window != this)
            window->trackingView()->suspendDraw();
    }
    m_workerDone = false;
    m_worker = std::make_unique<std::thread>([this, base, extension] { exportWorker(base, extension); });
    return true;
}

void MPMMovie::exportWorker(QString base, QString extension)
{
    ResultsDocument *doc = resultsDocument();
    const GraphicsExport::Kind kind = GraphicsExport::kindForExtension(extension);
    QRectF crop;
    int first = 0;
    int count = 0;
    MainThread::performAndWait([&] {
        crop = exportCrop();
        first = std::max(0, doc->currentLoaded());
        count = int(doc->archives().size());
    });
    for (int i = first; i < count && m_movieRunning; ++i) {
        MainThread::performAndWait([&] {
            trackingView()->suspendDraw();
            // The worker reads no user defaults: they are read here for its frame.
            m_shapeOptions = ParticleShapeOptions::fromContext(trackingView());
            m_contourOptions = Element::ContourOptions::fromDefaults();
            setGlobalRanges(UserDefaults::standard().boolForKey(QStringLiteral("Global Ranges in Movies")));
            {
                const QSignalBlocker block(m_timeSelector);
                m_timeSelector->setValue(i + 1);
            }
            updateTimeDisplay(false);
        });
        if (!doc->readArchive(i)) {
            MainThread::performAndWait([&] {
                trackingView()->restoreDraw();
                Alerts::beginSheet({tr("MPM archive file error."), tr("The selected archive file could not be read"),
                                    {}, AlertStyle::Informational},
                                   this);
            });
            break;
        }
        const ParticleLoadResult values = loadFrameValues();
        QByteArray data;
        QString error;
        MainThread::performAndWait([&] {
            takeFrameValues(values);
            doc->showArchiveNote(this);
            trackingView()->setPlotComponent(plotComp());
            trackingView()->setDataMax(dataMax());
            trackingView()->restoreDraw();
            data = frameData(kind, crop, &error);
            trackingView()->update();
        });
        const QString name = frameFileName(base, i + 1, extension);
        if (error.isNull())
            error = GraphicsExport::saveData(name, data);
        if (!error.isNull()) {
            MainThread::performAndWait([&] {
                Alerts::beginSheet({tr("File Error"), tr("Cannot save movie frame '%1': %2").arg(name, error), {},
                                    AlertStyle::Critical},
                                   this);
            });
            break;
        }
    }
    m_workerDone = true;
    // The window may be gone by the time the main thread gets to this.
    MainThread::perform([window = QPointer<MPMMovie>(this)] {
        if (window)
            window->endExport();
    });
}

void MPMMovie::endExport()
{
    if (m_worker) {
        m_worker->join();
        m_worker.reset();
    }
    ResultsDocument *doc = resultsDocument();
    if (doc)
        doc->setExportingFrames(false);
    optionsPane()->setEnabled(true);
    trackingView()->restoreDraw();
    stopMovie();
    catchUpAfterExport();
    trackingView()->update();
    plotKey()->updateLimits();
    plotKey()->update();
    // The other windows of the document did not follow the export: they catch up with the
    // archive it left loaded.
    for (MovieController *window : MeshPlotWindows::plotWindowsOf(*doc)) {
        if (window == this)
            continue;
        window->trackingView()->restoreDraw();
        // This load is also the one that waited, if any.
        window->didChangeData();
    }
}

void MPMMovie::waitForExport()
{
    while (m_worker) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}
