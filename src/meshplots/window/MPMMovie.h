// The MPM plot windows' time axis: the archive slider, previous and next keys, rewind, timed
// play through the archives and the export of one numbered picture per archive on a worker
// thread. Choosing an archive loads it into the results document and posts "ChangePlotData",
// so every plot window of the document shows the same archive.
#pragma once

#include "meshplots/GraphicsExport.h"
#include "meshplots/ParticleValueLoader.h"
#include "meshplots/window/MovieController.h"

#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

class MPMMovie : public MovieController
{
    Q_OBJECT
public:
    ~MPMMovie() override;

    void windowDidLoad() override;
    void selectControls() override {}
    void didChangeData() override;
    bool movieRunning() const override { return m_movieRunning; }

    /// The slider's action: loads its archive now, or on the next turn when loading and drawing
    /// take longer than 1.5 s (so a drag loads only where it rests).
    void takeTimeValueFrom();
    /// Loads the archive the slider shows and posts "ChangePlotData"; a failure puts the slider
    /// back on the archive still shown and says why.
    void selectTime();
    /// With `moveSlider`, a slider that differs from the loaded archive moves to it; the time
    /// label then shows the time of the slider's archive.
    void updateTimeDisplay(bool moveSlider);
    /// Steps +1 or -1 archive; a beep beyond the ends.
    void moveFrame(int step);
    void resetMovie();
    void startMovie();
    void stopMovie();
    /// Asks for a base path, then writes one picture per archive from the loaded one to the
    /// last on a worker: "base0005.png" for the fifth archive.
    void exportMovieFrames();
    /// The export without the panel: frames to `path`'s base with its extension. False when
    /// the document is busy with another export.
    bool startFrameExport(const QString &path);
    /// Whether a frame export of the window runs (its worker has not ended).
    bool exporting() const { return bool(m_worker); }
    /// Waits (running events) until the export's worker ended.
    void waitForExport();

    /// The particle value load of the window, on the calling thread; its clip goes to the view
    /// only on the main thread (the caller hands it over otherwise).
    ParticleLoadResult loadMPMDataParallel(ResultsDocument &document);
    /// Whether a frame export has the document (no other window may load an archive meanwhile).
    static bool documentBusy(const ResultsDocument *document);

    QSlider *timeSelector() const { return m_timeSelector; }
    QLabel *timeLabel() const { return timeCell(); }
    QPushButton *runButton() const { return m_runMovie; }
    QPushButton *rewindButton() const { return m_rewindMovie; }
    QPushButton *exportButton() const { return m_createMovie; }

protected:
    MPMMovie(ResultsDocument *document, PlotType type);
    /// The values of one archive during a frame export, on the worker thread; the particle
    /// windows hand back their clip.
    virtual ParticleLoadResult loadFrameValues();
    /// Hands a worker's load result to the view (main thread).
    virtual void takeFrameValues(const ParticleLoadResult &result);
    /// The picture of one frame as bytes of `kind` (main thread); null with `error` set when it
    /// cannot be made.
    virtual QByteArray frameData(GraphicsExport::Kind kind, const QRectF &crop, QString *error);
    /// The contour options of the user defaults as read for the frame being exported.
    const Element::ContourOptions &frameContourOptions() const { return m_contourOptions; }
    /// The file of the frame of the 1-based archive `number`.
    virtual QString frameFileName(const QString &base, int number, const QString &extension) const;
    void keyPressEvent(QKeyEvent *event) override;
    bool windowShouldClose() override;

private:
    void timeMovie();
    /// Drops the archive play read ahead, when this window plays.
    void dropPlayPrefetch();
    void exportWorker(QString base, QString extension);
    void endExport();

    QSlider *m_timeSelector = nullptr;
    QPushButton *m_runMovie = nullptr;
    QPushButton *m_rewindMovie = nullptr;
    QTimer m_movieTimer;
    QTimer m_pendingSelect;
    std::atomic<bool> m_movieRunning{false};
    std::unique_ptr<std::thread> m_worker;
    /// Set by the worker as it leaves.
    std::atomic<bool> m_workerDone{true};
    ParticleShapeOptions m_shapeOptions;
    Element::ContourOptions m_contourOptions;
};
