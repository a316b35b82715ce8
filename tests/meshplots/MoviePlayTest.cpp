// Play of the 2D particle window: the next archive is read ahead while the shown one draws, and
// particles of a pixel or two are painted in bands of rows on several threads. Its frames are
// those of loading and painting one archive after the other on one thread, and what was read
// ahead goes when play stops, another archive is asked for or the window closes.
#include "MeshPlotFixtures.h"
#include "ParticleStep2D.h"

#include "meshplots/window/MPMMovie.h"
#include "meshplots/window/MeshPlotWindows.h"
#include "meshplots/window/TrackingGraphView.h"
#include "platform/TestAlertResponder.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

constexpr char kMpmOrder[] = "iYYYYYNYYYNNY";
constexpr qsizetype kRow = 300;
constexpr int kArchives = 4;

/// Archives of 300 by 300 particles a millimetre apart in a corner of the 2000 mm mesh, each a
/// pixel or two across and overlapping their neighbours; they move and their stress changes
/// from archive to archive.
std::unique_ptr<ParticleStep2D> smallMovie()
{
    auto made = std::make_unique<ParticleStep2D>();
    QList<standin::ArchiveEntry> entries;
    for (int a = 0; a < kArchives; ++a) {
        const QString name = QStringLiteral("run.%1").arg(100 * (a + 1));
        writeParticleArchive(made->folder.filePath(name), kMpmOrder, "iY", false, kRow * kRow,
                             [a](qsizetype i, standin::ParticleRecord &record) {
                                 record.element = 2;
                                 record.position[0] = 100.0 + double(i % kRow) * (1.0 + 0.2 * a);
                                 record.position[1] = 100.0 + double(i / kRow) + 20.0 * a;
                                 record.stress[0] = std::sin(double(i) * 0.01 + a);
                             });
        entries.push_back({100 * (a + 1), double(a + 1), name});
    }
    writeResults2D(*made, kRow * kRow, kMpmOrder, "iY", 6.0, entries);
    return made;
}

/// Keeps the picture of each archive as the view first painted it (a paint's picture is taken
/// as the next one begins), whether it was painted in bands and the archive read ahead then.
class FrameGrabber : public QObject
{
public:
    FrameGrabber(MPMMovie *window, const ResultsDocument &doc)
        : m_view(window->trackingView())
        , m_doc(doc)
    {
        m_view->installEventFilter(this);
    }
    /// Takes the picture of the last paint.
    void finish() { keepLast(); }
    std::map<int, QImage> frames;
    std::map<int, int> readAhead;
    std::map<int, bool> inBands;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            keepLast();
            m_painting = m_doc.currentLoaded();
            if (!frames.count(m_painting))
                readAhead[m_painting] = m_doc.prefetchedArchive();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void keepLast()
    {
        if (m_painting >= 0 && !frames.count(m_painting)) {
            frames[m_painting] = m_view->lastPaint();
            inBands[m_painting] = m_view->paintedInBands();
        }
    }
    TrackingGraphView *m_view;
    const ResultsDocument &m_doc;
    int m_painting = -1;
};

class MoviePlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerApplicationDefaults();
        MeshPlotWindows::install({});
        TestEnvironment::alerts().clear();
        MovieController::LastMpmPlotComponent = 1;
        movie = smallMovie();
        ASSERT_TRUE(movie->error.isNull()) << qPrintable(movie->error);
    }
    void TearDown() override
    {
        if (movie && movie->document)
            MeshPlotWindows::closePlotWindows(*movie->document);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        movie.reset();
    }
    /// The window of `type` over the movie at archive `index`.
    MPMMovie *windowAt(int type, int index)
    {
        EXPECT_TRUE(doc().readArchive(index));
        auto *window = qobject_cast<MPMMovie *>(MeshPlotWindows::showPlotWindow(doc(), type));
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
        return window;
    }
    static void closeWindow(MPMMovie *window)
    {
        window->closeWithoutAsking();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ResultsDocument &doc() { return *movie->document; }

    std::unique_ptr<ParticleStep2D> movie;
};

TEST_F(MoviePlayTest, PlayDrawsTheFramesOfLoadingAndPaintingEachArchiveInTurn)
{
    // One archive after the other, each read when asked for and painted on one thread.
    MPMMovie *window = windowAt(PlotMPMParticles2D, 0);
    ASSERT_TRUE(window);
    window->trackingView()->setPaintThreads(1);
    QList<QImage> expected;
    for (int a = 0; a < kArchives; ++a) {
        if (a > 0)
            window->moveFrame(1);
        EXPECT_EQ(doc().prefetchedArchive(), -1);
        window->trackingView()->repaint();
        expected << window->trackingView()->lastPaint();
        EXPECT_FALSE(window->trackingView()->paintedInBands());
        if (a > 0) {
            EXPECT_NE(expected[a], expected[a - 1]) << a;
        }
    }
    closeWindow(window);

    // Played from the first archive in a window of its own, painting on four threads.
    window = windowAt(PlotMPMParticles2D, 0);
    ASSERT_TRUE(window);
    window->trackingView()->setPaintThreads(4);
    QCoreApplication::processEvents();
    FrameGrabber grabber(window, doc());
    window->trackingView()->update();
    window->startMovie();
    ASSERT_TRUE(waitUntil([&] { return !window->movieRunning(); }));
    QCoreApplication::processEvents();
    grabber.finish();
    EXPECT_EQ(doc().currentLoaded(), kArchives - 1);
    for (int a = 0; a < kArchives; ++a) {
        ASSERT_TRUE(grabber.frames.count(a)) << "archive " << a << " was not drawn";
        const QImage &played = grabber.frames[a];
        ASSERT_FALSE(played.isNull()) << a;
        ASSERT_EQ(played.size(), expected[a].size()) << a;
        int differing = 0;
        for (int y = 0; y < played.height(); ++y) {
            for (int x = 0; x < played.width(); ++x)
                differing += played.pixel(x, y) != expected[a].pixel(x, y);
        }
        EXPECT_EQ(differing, 0) << "pixels of archive " << a << " differ";
        EXPECT_TRUE(grabber.inBands[a]) << a;
        // Each frame after the first drew with the next archive read ahead.
        if (a > 0) {
            EXPECT_EQ(grabber.readAhead[a], a + 1 < kArchives ? a + 1 : -1) << a;
        }
    }
    EXPECT_EQ(doc().prefetchedArchive(), -1);
}

TEST_F(MoviePlayTest, StoppingAnotherArchiveAskedForAndClosingDropWhatWasReadAhead)
{
    MPMMovie *mesh = windowAt(PlotMPMMesh2D, 1);
    ASSERT_TRUE(mesh);
    MPMMovie *particles = qobject_cast<MPMMovie *>(MeshPlotWindows::showPlotWindow(doc(), PlotMPMParticles2D));
    ASSERT_TRUE(particles);
    particles->startMovie();
    EXPECT_EQ(doc().prefetchedArchive(), 2);
    particles->stopMovie();
    EXPECT_EQ(doc().prefetchedArchive(), -1);
    EXPECT_EQ(doc().currentLoaded(), 1);

    // Another window steps back, or its slider jumps, while the particles play.
    particles->startMovie();
    mesh->moveFrame(-1);
    EXPECT_EQ(doc().prefetchedArchive(), -1);
    EXPECT_EQ(doc().currentLoaded(), 0);
    ASSERT_TRUE(waitUntil([&] { return doc().currentLoaded() == 1; }));
    EXPECT_EQ(doc().prefetchedArchive(), 2);
    mesh->timeSelector()->setValue(kArchives);
    EXPECT_EQ(doc().prefetchedArchive(), -1);
    EXPECT_EQ(doc().currentLoaded(), kArchives - 1);
    ASSERT_TRUE(waitUntil([&] { return !particles->movieRunning(); }));

    // Closing the playing window.
    mesh->resetMovie();
    particles->startMovie();
    EXPECT_EQ(doc().prefetchedArchive(), 1);
    closeWindow(particles);
    EXPECT_EQ(doc().prefetchedArchive(), -1);
    mesh->moveFrame(1);
    EXPECT_EQ(doc().currentLoaded(), 1);
    EXPECT_EQ(doc().mpmPoints().size(), kRow * kRow);
    EXPECT_TRUE(TestEnvironment::alerts().messages().isEmpty())
        << qPrintable(TestEnvironment::alerts().messages().join('\n'));
}

} // namespace
