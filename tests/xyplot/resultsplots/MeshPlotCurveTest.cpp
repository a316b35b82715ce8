// Mesh x-y plot requests over an archived step: the new data sets are styled, named and titled
// by their kind and their place in the plot, or removed when there is no curve.
#include "MPMResultsFolder.h"

#include "platform/NotificationCenter.h"
#include "results/ResultsDocument.h"
#include "xyplot/DefaultPlotColors.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotLabels.h"
#include "xyplot/resultsplots/MeshPlotCurve.h"

#include <gtest/gtest.h>

namespace {

/// One step of two particles with a two-segment crack: top surface 0.1 above the crack line,
/// bottom 0.1 below it, along +x.
MPMResultsFolder crackStep()
{
    MPMResultsFolder results;
    MPMResultsFolder::Step step = MPMResultsFolder::simpleStep(10, 0.5, true);
    // Archives number elements from 1 and keep the first for the reservoir.
    for (standin::ParticleRecord &p : step.particles)
        p.element = 2;
    // Both surfaces keep the x of the crack line, so they are apart in y alone. The normal opening
    // expected further down is therefore 0.1 - (-0.1) = 0.2.
    for (standin::CrackRecord &c : step.cracks) {
        c.surfacePosition[0][0] = c.surfacePosition[1][0] = c.position[0];
        c.surfacePosition[0][1] = 0.1;
        c.surfacePosition[1][1] = -0.1;
    }
    results.steps.append(step);
    return results;
}

// The label of the title element of the given kind. The cast is unchecked, so the plot must
// already hold its basic objects and the kind must be one of a title.
QString title(const PlotHeader &plot, int kind)
{
    return static_cast<PlotLabels *>(plot.findPlotElement(kind))->label();
}

// A loaded document and a plot with its titles. A test builds a job with job() and passes it to
// run(), which adds the data sets to the same plot each time, so the order of the calls decides
// colours and titles.
struct Fixture
{
    MPMResultsFolder results = crackStep();
    ResultsDocument doc;
    PlotHeader plot;

    Fixture()
    {
        // The folder has to be parsed before an archive can be read, and the archive read before
        // job() can take the loaded step and time from the document.
        EXPECT_TRUE(results.parse(doc).isNull());
        EXPECT_TRUE(doc.readArchive(0));
        plot.addBasicObjects();
    }

    // Fills a job by hand for the step already loaded, without the archive loading that
    // MeshPlotJob::prepare does. The parse must succeed, so an empty contour is usable only with a
    // crack code.
    MeshPlotJob job(int code, int kind, const QString &contour, int crack = 1)
    {
        MeshPlotJob job;
        job.code = code;
        job.crackNumber = crack;
        EXPECT_FALSE(MeshPlotRequest::parse(job.request, kind, 0.0, contour, code, false, doc.meshBounds()));
        job.step = doc.loadedStep();
        job.time = doc.loadedTime();
        return job;
    }

    /// Runs one request as a document does, with its data sets made first.
    QString run(MeshPlotJob job, std::shared_ptr<PlotArray> &set, std::shared_ptr<PlotArray> &second,
                int *progressCalls = nullptr)
    {
        // The sets go into the plot before the curve is computed, so each has its place there even
        // if it is removed later. The references let a test look at the sets afterwards, since its
        // shared pointers keep a removed set alive.
        set = plot.beginArray(200);
        second = job.needsSecondSet() ? plot.beginArray(200) : nullptr;
        MeshPlotCurve::Progress progress;
        // The counter is optional, so the callback tests the pointer before it counts.
        progress.advance = [&] {
            if (progressCalls)
                ++*progressCalls;
        };
        // Computing works without the plot; apply() then fills and styles the sets or takes them
        // out again. The message is null unless the request ended without a curve.
        const MeshPlotCurve curve = MeshPlotCurve::compute(doc, job, progress);
        curve.apply(plot, set, second);
        return curve.message;
    }
};

} // namespace

TEST(MeshPlotCurve, aHistogramIsDrawnAsBarsOfProbabilityDensity)
{
    Fixture f;
    std::shared_ptr<PlotArray> set, second;
    int progress = 0;
    // A negative entry is a number of bars and not a width, so -20 asks for 20 bars.
    EXPECT_TRUE(f.run(f.job(19, MeshPlotRequest::Histogram, QStringLiteral("-20")), set, second, &progress).isNull());
    EXPECT_GT(progress, 0);
    ASSERT_EQ(set->count(), 20u);
    // Both particles move at the same speed: bars of width 1, the first holding both.
    EXPECT_DOUBLE_EQ(set->yData()[0], 1.0);
    EXPECT_EQ(set->symbolType(), PlotArray::SymbolVerticalBar);
    EXPECT_EQ(set->lineType(), 0);
    // The symbol size shrinks with the number of bars: 100 / (2.828 * 20) is about 1.77.
    EXPECT_FLOAT_EQ(set->symbolSize(), float(100.0 / (2.0 * std::sqrt(2.0) * 20)));
    EXPECT_EQ(set->symbolFillColor(), QColor::fromRgbF(1.0, 0.75, 0.5));
    EXPECT_EQ(set->color(), QColor(Qt::black));
    EXPECT_EQ(title(f.plot, PlotObject::YAxisTitleKind), QStringLiteral("Probability Density"));

    // A second histogram is black too and leaves the titles.
    std::shared_ptr<PlotArray> later;
    // An entry of 0 leaves the number of bars to the default, which is five.
    f.run(f.job(19, MeshPlotRequest::Histogram, QStringLiteral("0")), later, second);
    EXPECT_EQ(later->color(), QColor(Qt::black));
    EXPECT_EQ(later->count(), 5u);
}

TEST(MeshPlotCurve, aCrackProfileFillsTwoDataSetsAndAMissingCrackRemovesThem)
{
    Fixture f;
    std::shared_ptr<PlotArray> top, bottom;
    // The contour is empty because a crack quantity does not read it, and the line kind passed
    // here is replaced by the crack kind.
    EXPECT_TRUE(f.run(f.job(63, MeshPlotRequest::XOfY, QString()), top, bottom).isNull());
    ASSERT_TRUE(bottom);
    EXPECT_EQ(top->plotName(), QStringLiteral("Crack 1 Top"));
    EXPECT_EQ(bottom->plotName(), QStringLiteral("Crack 1 Bottom"));
    EXPECT_EQ(top->color(), QColor(Qt::black));
    // The first set of a plot is black and later ones take the default colours in turn, so the
    // second gets index 0 and the third, the opening below, gets index 1.
    EXPECT_EQ(bottom->color(), DefaultPlotColors[0]);
    ASSERT_EQ(top->count(), 2u);
    EXPECT_DOUBLE_EQ(top->yData()[0], 0.1);
    EXPECT_DOUBLE_EQ(bottom->yData()[1], -0.1);
    const QString position = QStringLiteral("Position (%1)").arg(f.doc.units().lengthUnits());
    EXPECT_EQ(title(f.plot, PlotObject::XAxisTitleKind), position);
    EXPECT_EQ(title(f.plot, PlotObject::YAxisTitleKind), position);

    // The normal opening of a later request: the next colour, its own name.
    std::shared_ptr<PlotArray> opening, none;
    EXPECT_TRUE(f.run(f.job(59, MeshPlotRequest::XOfY, QString()), opening, none).isNull());
    EXPECT_EQ(opening->color(), DefaultPlotColors[1]);
    EXPECT_TRUE(opening->plotName().endsWith(QStringLiteral(" crack 1")));
    ASSERT_EQ(opening->count(), 2u);
    // The surfaces lie at 0.1 and -0.1, which makes the opening 0.2 at the first point.
    EXPECT_NEAR(opening->yData()[0], 0.2, 1e-12);
    EXPECT_EQ(title(f.plot, PlotObject::XAxisTitleKind), position);

    // Counted before the request, because run() adds two sets first. The count is the same
    // afterwards only if both were removed.
    const int before = f.plot.numObjects();
    std::shared_ptr<PlotArray> gone, goneToo;
    EXPECT_EQ(f.run(f.job(63, MeshPlotRequest::XOfY, QString(), 2), gone, goneToo),
              QStringLiteral("The selected crack number does not exist."));
    EXPECT_EQ(f.plot.numObjects(), before);
    // The pointers are still valid for this comparison, as the test holds the sets although the
    // plot has dropped them.
    EXPECT_FALSE(f.plot.contains(gone.get()));
    EXPECT_FALSE(f.plot.contains(goneToo.get()));
}

TEST(MeshPlotCurve, particlesAlongALineAreSquaresAndAMissedContourRemovesItsCurve)
{
    Fixture f;
    std::shared_ptr<PlotArray> set, second;
    // The particles sit at y = 0.5; a band of 0 still takes those whose half-size reaches it.
    EXPECT_TRUE(f.run(f.job(19, MeshPlotRequest::CurrentParticles, QStringLiteral("0,0.5")), set, second).isNull());
    // The text "0,0.5" is a line along +x at y = 0.5 that starts at the smallest x of the mesh, so
    // it meets both particles.
    EXPECT_EQ(set->count(), 2u);
    EXPECT_EQ(set->symbolType(), PlotArray::SymbolSquare);
    EXPECT_EQ(set->lineType(), 0);
    EXPECT_EQ(set->color(), QColor(Qt::black));
    EXPECT_EQ(set->symbolLineColor(), QColor(Qt::black));
    EXPECT_TRUE(set->plotName().contains(QStringLiteral("(p=(")));
    EXPECT_EQ(title(f.plot, PlotObject::XAxisTitleKind),
              QStringLiteral("Distance (%1)").arg(f.doc.units().lengthUnits()));

    // Nobody near the line: an empty curve, styled, and no message.
    std::shared_ptr<PlotArray> empty;
    EXPECT_TRUE(f.run(f.job(19, MeshPlotRequest::CurrentParticles, QStringLiteral("0,50")), empty, second).isNull());
    EXPECT_EQ(empty->count(), 0u);
    // The empty curve still counts as the second set of the plot and takes the first default
    // colour for its symbols.
    EXPECT_EQ(empty->symbolLineColor(), DefaultPlotColors[0]);

    // Taken with the empty curve in the plot. That one stays, while a contour outside the mesh
    // brings a message and loses its set.
    const int before = f.plot.numObjects();
    std::shared_ptr<PlotArray> missed;
    EXPECT_EQ(f.run(f.job(19, MeshPlotRequest::XOfY, QStringLiteral("1e9")), missed, second),
              QStringLiteral("The selected plot contour did not pass through the mesh."));
    EXPECT_EQ(f.plot.numObjects(), before);
}

TEST(MeshPlotCurve, aRequestLoadsItsArchiveAndHoldsTheStep)
{
    MPMResultsFolder results = crackStep();
    // Three archives with different parts to play: the first has a crack, the second has none, and
    // the third is listed but not written, so reading it fails.
    results.steps.append(MPMResultsFolder::simpleStep(20, 1.0));
    MPMResultsFolder::Step unwritten = MPMResultsFolder::simpleStep(30, 1.5);
    unwritten.written = false;
    results.steps.append(unwritten);
    ResultsDocument doc;
    ASSERT_TRUE(results.parse(doc).isNull());
    ASSERT_TRUE(doc.readArchive(0));
    int posted = 0;
    // The callback refers to a local counter, whose address also identifies the observer, so it
    // must be removed before the test returns.
    NotificationCenter::defaultCenter().addObserver(&posted, QStringLiteral("ChangePlotData"), &doc,
                                                    [&](const Notification &) { ++posted; });

    MeshPlotSheetValues values;
    values.kind = MeshPlotRequest::CurrentParticles;
    values.contour = QStringLiteral("0,0.5");
    MeshPlotJob first;
    // The asked archive is the one already loaded, so it is not read again and no change is
    // posted.
    ASSERT_FALSE(MeshPlotJob::prepare(doc, 19, values, QString(), QString(), first));
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(first.step, doc.loadedStep());

    values.selectedTime = 1;
    MeshPlotJob second;
    // Asking for another archive loads it into the document and posts one change, so other users
    // of the document see the new step too.
    ASSERT_FALSE(MeshPlotJob::prepare(doc, 19, values, QString(), QString(), second));
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(doc.currentLoaded(), 1);
    EXPECT_DOUBLE_EQ(second.time, doc.loadedTime());
    // The earlier request still reads its own step, cracks included.
    EXPECT_EQ(first.step->cracks.size(), 1u);
    EXPECT_EQ(first.step->points.size(), 2);
    EXPECT_TRUE(second.step->cracks.empty());

    values.selectedTime = 2;
    MeshPlotJob failed;
    // A failed load leaves the document as it was: archive 1 stays current and nothing is posted.
    const auto error = MeshPlotJob::prepare(doc, 19, values, QString(), QString(), failed);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, QStringLiteral("MPM archive file error."));
    EXPECT_EQ(doc.currentLoaded(), 1);
    EXPECT_EQ(posted, 1);

    values.kind = MeshPlotRequest::Histogram;
    values.contour = QStringLiteral("1 2");
    // The selected archive is still the unreadable one, yet the histogram message comes back. The
    // entry is checked before an archive is loaded, so a mistyped request does not change the
    // document.
    EXPECT_EQ(MeshPlotJob::prepare(doc, 19, values, QString(), QString(), failed)->message,
              QStringLiteral("Histograms must specify only a number."));

    // While a frame export steps through the archives, a request loads nothing under it.
    doc.setExportingFrames(true);
    values.contour = QStringLiteral("-20");
    // Archive 0 is not the loaded one and the entry is now valid, so this request would load if
    // the export did not stop it.
    values.selectedTime = 0;
    const auto busy = MeshPlotJob::prepare(doc, 19, values, QString(), QString(), failed);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->message, QStringLiteral("These results are busy exporting movie frames."));
    EXPECT_EQ(doc.currentLoaded(), 1);
    EXPECT_EQ(posted, 1);
    doc.setExportingFrames(false);
    // The same request passes once the export flag is cleared, which shows that the flag alone had
    // refused it.
    EXPECT_FALSE(MeshPlotJob::prepare(doc, 19, values, QString(), QString(), failed));
    EXPECT_EQ(doc.currentLoaded(), 0);
    NotificationCenter::defaultCenter().removeObserver(&posted);
}
