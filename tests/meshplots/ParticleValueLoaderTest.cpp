// The parallel particle value loader: how it slices, and that its merged results are those of
// one pass over every particle.
#include "MeshPlotFixtures.h"

#include "mesh/SpectrumSettings.h"
#include "meshplots/MoviePlotSource.h"
#include "meshplots/ParticleSlices.h"
#include "meshplots/ParticleValueLoader.h"
#include "standins/SolverFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The expected slices follow from a length of count / cores, raised to fifty when that is less.
// For 120 particles on 8 cores, 120 / 8 = 15 becomes 50, giving 50, 50 and a last slice of 20, so
// the last one may fall short of fifty. For 1003 on 8 the length is 125 and the last slice takes
// 128. Zero cores still give one slice, and zero particles give none.
TEST(ParticleSlices, AtMostOneSliceACoreNoneBelowFiftyTheLastTakesTheRest)
{
    struct Case
    {
        qsizetype count;
        int cores;
        // Start and end of each slice in order. The end is exclusive and equals the start of the
        // next slice, so no particle is skipped or shared.
        std::vector<ParticleSlice> slices;
    };
    const Case cases[] = {
        {1000, 8, {{0, 125}, {125, 250}, {250, 375}, {375, 500}, {500, 625}, {625, 750}, {750, 875}, {875, 1000}}},
        {1000, 4, {{0, 250}, {250, 500}, {500, 750}, {750, 1000}}},
        {120, 8, {{0, 50}, {50, 100}, {100, 120}}},
        {1003, 8, {{0, 125}, {125, 250}, {250, 375}, {375, 500}, {500, 625}, {625, 750}, {750, 875}, {875, 1003}}},
        {30, 8, {{0, 30}}},
        {7, 0, {{0, 7}}},
        {0, 8, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(particleSlices(c.count, c.cores), c.slices) << c.count << " on " << c.cores;
}

class ParticleValueLoaderTest : public ::testing::Test
{
protected:
    // The results are made once for the whole suite, and the tests share just the path. SetUp
    // parses them anew for each test, so a test may truncate or reload its document without
    // affecting the next.
    static void SetUpTestSuite()
    {
        s_path = new QString(standinResults("TarvekMPM", mpm2DInput("iYYYYYNYYYNNY", "iYYY")));
    }
    static void TearDownTestSuite()
    {
        delete s_path;
        s_path = nullptr;
    }
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so the tests can use doc
        // without checking it.
        ASSERT_FALSE(s_path->isEmpty());
        doc = parseResults(*s_path);
        ASSERT_TRUE(doc);
        // The last archive is the step the tests start from.
        ASSERT_TRUE(doc->readArchive(int(doc->archives().size()) - 1));
        // With slices of at least fifty, more than fifty particles are needed for a load on 8
        // cores to split at all. The checks that tasks exceeds 1 rest on this.
        ASSERT_GT(doc->mpmPoints().size(), 50);
    }

    /// The values of one pass over the step, as a single-threaded caller computes them.
    std::vector<double> serialValues(int component, double angle)
    {
        std::vector<double> values;
        // The time has to come from the archive that is loaded now, as the test may have changed
        // steps.
        const double time = doc->archives()[size_t(doc->currentLoaded())]->time();
        for (MaterialPoint &p : doc->plotPoints()) {
            double v = 0.0;
            // The value is returned through v, and values keeps the order of plotPoints(), so an
            // index here matches the same particle after a parallel load.
            p.loadForPlot(component, angle, doc->arch(), doc->np(), time, &v, *doc);
            values.push_back(v);
        }
        return values;
    }

    // Created in SetUpTestSuite and deleted in TearDownTestSuite, so it is valid while any test of
    // the suite runs.
    static QString *s_path;
    std::unique_ptr<ResultsDocument> doc;
};

QString *ParticleValueLoaderTest::s_path = nullptr;

TEST_F(ParticleValueLoaderTest, SlicesGiveTheValuesAndRangeOfOnePass)
{
    for (const int component : {1, 19, 29, 3}) {
        MoviePlotSource source(PlotMPMParticles2D);
        source.setPlotComp(component);
        // Component 3 is loaded at an angle of 30 and the others at 0. The serial pass reads the
        // angle back from the source, so both sides use the same one.
        source.setStressAngle(component == 3 ? 30.0 : 0.0);
        const std::vector<double> expected = serialValues(component, source.stressAngle());
        const ParticleLoadResult result = loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 8);
        // Without this check a load in one slice would pass too, and the merging of slices would
        // go untested.
        EXPECT_GT(result.tasks, 1);
        std::vector<double> loaded;
        for (const MaterialPoint &p : doc->mpmPoints())
            loaded.push_back(p.plotValue());
        // The comparison is exact and in particle order: slicing may change neither the arithmetic
        // for a particle nor where its value lands.
        EXPECT_EQ(loaded, expected) << "component " << component;
        // Dereferencing lo and hi needs a non-empty vector, which the particle count checked in
        // SetUp provides.
        const auto [lo, hi] = std::minmax_element(expected.begin(), expected.end());
        EXPECT_EQ(result.minimum, *lo);
        EXPECT_EQ(result.maximum, *hi);
        // The load reports its range twice, in the result and in the source, and both must agree
        // with the serial pass.
        EXPECT_EQ(source.dataMin(), *lo);
        EXPECT_EQ(source.dataMax(), *hi);
        // The clip covers every particle position.
        const QRectF clip = result.clip.boundingRect();
        for (const MaterialPoint &p : doc->mpmPoints())
            EXPECT_TRUE(clip.contains(QPointF(p.pt().x, p.pt().y)));
    }
}

TEST_F(ParticleValueLoaderTest, OneCoreAndEightCoresAgree)
{
    // Two sources, so that a range left in the first by its load cannot widen that of the second.
    MoviePlotSource one(PlotMPMParticles2D), eight(PlotMPMParticles2D);
    one.setPlotComp(2);
    eight.setPlotComp(2);
    const ParticleLoadResult a = loadMPMDataParallel(*doc, one, ParticleShapeOptions(), 1);
    const ParticleLoadResult b = loadMPMDataParallel(*doc, eight, ParticleShapeOptions(), 8);
    EXPECT_EQ(a.tasks, 1);
    EXPECT_EQ(a.minimum, b.minimum);
    EXPECT_EQ(a.maximum, b.maximum);
    EXPECT_EQ(a.clip.boundingRect(), b.clip.boundingRect());
}

TEST_F(ParticleValueLoaderTest, EverySliceEvaluatesTheExpressionThroughItsOwnCopy)
{
    // The two terms of the expression are computed one by one at the angle the source uses below,
    // so their sum is the value expected from component 35.
    const std::vector<double> sxx = serialValues(1, 20.0), syy = serialValues(2, 20.0);
    MoviePlotSource source(PlotMPMParticles2D);
    source.setPlotComp(35);
    source.setStressAngle(20.0);
    source.setExpressionText("#sxx + #syy");
    const ParticleLoadResult result = loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 8);
    EXPECT_GT(result.tasks, 1);
    size_t i = 0;
    for (const MaterialPoint &p : doc->plotPoints()) {
        // The sum comes from the expression evaluator here, so a difference of a few units in the
        // last place is allowed.
        EXPECT_DOUBLE_EQ(p.plotValue(), sxx[i] + syy[i]) << i;
        ++i;
    }
    // A failing expression gives every particle the failure value, which takes part in the range.
    source.setExpressionText("#sxx +");
    // A range component of -1 matches no plotted component, so the range of the sums loaded above
    // is not merged into the next one.
    source.setRangeComp(-1);
    const ParticleLoadResult failed = loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 8);
    // Minimum and maximum both being the failure value shows that no particle kept a value from
    // the load before.
    EXPECT_EQ(failed.minimum, -1e-20);
    EXPECT_EQ(failed.maximum, -1e-20);
}

TEST_F(ParticleValueLoaderTest, MaterialPlotsStartAtZeroAndReachOne)
{
    MoviePlotSource source(PlotMPMParticles2D);
    // For component 28 the minimum is fixed at 0 and the maximum raised to at least 1, whatever
    // the particles hold. The loop over single particles further down applies the same rule.
    source.setPlotComp(28);
    const ParticleLoadResult result = loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 4);
    EXPECT_EQ(result.minimum, 0.0);
    EXPECT_GE(result.maximum, 1.0);
}

TEST_F(ParticleValueLoaderTest, UserLimitsReplaceTheRangeAndACarriedRangeOnlyWidens)
{
    MoviePlotSource source(PlotMPMParticles2D);
    source.setPlotComp(19);
    source.setUserLimitsOn(true);
    // The limits given here come back as the result's range in place of the one found from the
    // particles.
    source.setUserRange(-5.0, 5.0);
    ParticleLoadResult result = loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 4);
    EXPECT_EQ(result.minimum, -5.0);
    EXPECT_EQ(result.maximum, 5.0);

    // With global ranges, the range of the same component carries over and only widens.
    source.setUserLimitsOn(false);
    source.setGlobalRanges(true);
    // A range carries over when its component equals the plotted one, here 19 for both. The limits
    // of -1e9 and 1e9 lie far outside the particle values, so merging must leave them as they are.
    source.setRangeComp(19);
    source.setDataMin(-1e9);
    source.setDataMax(1e9);
    result = loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 4);
    EXPECT_EQ(result.minimum, -1e9);
    EXPECT_EQ(result.maximum, 1e9);
    // Another component starts fresh.
    source.setPlotComp(20);
    // The range still belongs to component 19 while 20 is plotted, so the old limits are dropped.
    // The load then records 20 as the owner of the new range.
    result = loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 4);
    EXPECT_GT(result.minimum, -1e9);
    EXPECT_EQ(source.rangeComp(), 20);
    // Without global ranges nothing carries over.
    source.setGlobalRanges(false);
    // Switching global ranges off resets the component at once, without another load.
    EXPECT_EQ(source.rangeComp(), -1);
}

TEST_F(ParticleValueLoaderTest, AStepWithoutParticlesLoadsNothingAndDoesNotFail)
{
    // The step stays loaded but its particle list is empty, so there is nothing to slice.
    doc->plotPoints().truncate(0);
    MoviePlotSource source(PlotMPMParticles2D);
    source.setPlotComp(1);
    const ParticleLoadResult result = loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 8);
    EXPECT_EQ(result.tasks, 0);
    EXPECT_TRUE(result.clip.isEmpty());
    // With no values to take a range from, the source gets 0 to 1, which still has a width to
    // scale colours by.
    EXPECT_EQ(source.dataMin(), 0.0);
    EXPECT_EQ(source.dataMax(), 1.0);
}

/// The rainbow for the length of a test, so that colours tell values apart.
struct Rainbow
{
    // The settings are shared by the whole process, so the change reaches the colouring inside the
    // loader without being passed to it.
    Rainbow()
    {
        SpectrumSettings::shared().setScheme(2);
        SpectrumSettings::shared().setBrightness(0.8f);
    }
    // Runs at the end of the test's scope, also when a failed ASSERT returns early, so later tests
    // do not inherit the rainbow.
    ~Rainbow()
    {
        SpectrumSettings::shared().setScheme(0);
        SpectrumSettings::shared().setBrightness(0.0f);
    }
};

ParticleShapeOptions squareShape()
{
    ParticleShapeOptions square;
    square.mpmOptions = ParticleShapeOptions::DrawParticles | ParticleShapeOptions::SquareShape;
    return square;
}

ParticleShapeOptions deformedShape()
{
    ParticleShapeOptions deformed = squareShape();
    deformed.mpmOptions |= ParticleShapeOptions::DeformedShape;
    return deformed;
}

/// What a load leaves on the particles and in its result, to compare two roads by.
struct LoadedState
{
    std::vector<double> values;
    std::vector<QRgb> colours;
    std::vector<ParticleOutline> outlines;
    QRectF clip;
    double minimum = 0.0, maximum = 0.0;

    // Copies values, colours and outlines off the particles, so the state must be taken after the
    // load it describes and before the next load on that document.
    LoadedState(ResultsDocument &doc, const ParticleLoadResult &result)
        : clip(result.clip.boundingRect()), minimum(result.minimum), maximum(result.maximum)
    {
        for (const MaterialPoint &p : doc.mpmPoints()) {
            values.push_back(p.plotValue());
            colours.push_back(p.color().rgba());
            outlines.push_back(p.baseParticlePath());
        }
    }
    // A failed ASSERT in here returns from this method alone. The calling loop goes on to its next
    // load, and what tells the failures apart.
    void expectSame(const LoadedState &other, const char *what) const
    {
        EXPECT_EQ(values, other.values) << what;
        EXPECT_EQ(colours, other.colours) << what;
        EXPECT_EQ(clip, other.clip) << what;
        EXPECT_EQ(minimum, other.minimum) << what;
        EXPECT_EQ(maximum, other.maximum) << what;
        // Equal sizes are required before the loop indexes both vectors with the same i.
        ASSERT_EQ(outlines.size(), other.outlines.size()) << what;
        for (size_t i = 0; i < outlines.size(); ++i) {
            const ParticleOutline &a = outlines[i], &b = other.outlines[i];
            ASSERT_EQ(a.shape, b.shape) << what << " particle " << i;
            ASSERT_EQ(a.roundJoins, b.roundJoins) << what << " particle " << i;
            ASSERT_TRUE(std::equal(a.x, a.x + 4, b.x) && std::equal(a.y, a.y + 4, b.y)) << what << " particle " << i;
        }
    }
};

TEST_F(ParticleValueLoaderTest, ReloadsThatKeepTheOutlinesLeaveWhatAFreshLoadLeaves)
{
    // Needs a name: an unnamed temporary would be destroyed at the end of this line, and its
    // settings with it.
    const Rainbow rainbow;
    const ParticleShapeOptions square = squareShape(), deformed = deformedShape();
    struct Load
    {
        int component;
        ParticleShapeOptions shape;
        const char *what;
    };
    // Each load follows the one before on the same document; the fresh document loads only it.
    const Load loads[] = {
        {1, ParticleShapeOptions(), "first load"},
        {19, ParticleShapeOptions(), "other component, outlines kept"},
        {35, ParticleShapeOptions(), "expression, outlines kept"},
        {2, square, "square shape"},
        {29, square, "square kept"},
        {3, deformed, "deformed shape"},
        {1, deformed, "deformed again"},
        {28, ParticleShapeOptions(), "back to ovals"},
    };
    for (const Load &load : loads) {
        MoviePlotSource source(PlotMPMParticles2D), freshSource(PlotMPMParticles2D);
        for (MoviePlotSource *s : {&source, &freshSource}) {
            s->setPlotComp(load.component);
            // Set for each load, though just component 35 plots the expression.
            s->setExpressionText("#sxx * 2 + #syy");
            s->setGlobalRanges(false);
        }
        const ParticleLoadResult reloaded = loadMPMDataParallel(*doc, source, load.shape, 8);
        const LoadedState kept(*doc, reloaded);
        // A newly parsed document has no outlines from earlier loads, so it shows what the load
        // gives without anything kept.
        std::unique_ptr<ResultsDocument> fresh = parseResults(*s_path);
        ASSERT_TRUE(fresh->readArchive(int(fresh->archives().size()) - 1));
        const ParticleLoadResult plain = loadMPMDataParallel(*fresh, freshSource, load.shape, 8);
        kept.expectSame(LoadedState(*fresh, plain), load.what);
    }

    // Particles dropped from the step take their outlines out of the kept extent, and another
    // step gets outlines of its own.
    MoviePlotSource source(PlotMPMParticles2D);
    source.setPlotComp(1);
    const qsizetype half = doc->mpmPoints().size() / 2;
    // Taken before the truncation, as the extent of all particles, to compare with the extent of
    // the first half.
    QRectF before = loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 8).clip.boundingRect();
    doc->plotPoints().truncate(half);
    // A null rectangle means no outline has been taken yet, so the first one replaces it and the
    // others are united with it. These are the outlines still on the remaining particles from the
    // load above.
    QRectF expected;
    for (const MaterialPoint &p : doc->mpmPoints())
        expected = expected.isNull() ? p.baseParticlePath().bounds() : expected.united(p.baseParticlePath().bounds());
    const QRectF after = loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 8).clip.boundingRect();
    EXPECT_EQ(after, expected);
    // Shows that the dropped particles did stretch the extent. Otherwise a stale clip could pass
    // the check above.
    EXPECT_NE(after, before);
    // Switches the same document to its first step, whose particles must not be left without
    // outlines because the shape options are unchanged.
    ASSERT_TRUE(doc->readArchive(0));
    loadMPMDataParallel(*doc, source, ParticleShapeOptions(), 8);
    for (const MaterialPoint &p : doc->mpmPoints())
        ASSERT_NE(p.baseParticlePath().shape, ParticleOutline::None);
}

TEST_F(ParticleValueLoaderTest, ColoursAreTheSameOnOneThreadAndOnMany)
{
    const Rainbow rainbow;
    std::vector<QRgb> colours[2];
    for (int k = 0; k < 2; ++k) {
        MoviePlotSource source(PlotMPMParticles2D);
        source.setPlotComp(19);
        // The thread count is given both to the source and to the loader, so the two stay in step.
        source.setThreads(k == 0 ? 1 : 8);
        loadMPMDataParallel(*doc, source, ParticleShapeOptions(), k == 0 ? 1 : 8);
        for (const MaterialPoint &p : doc->mpmPoints())
            colours[k].push_back(p.color().rgba());
    }
    EXPECT_EQ(colours[0], colours[1]);
    // Runs of many particles are shared out in turn: every particle is coloured once.
    std::vector<int> visits(100'000, 0);
    // The lambda may run on several threads at once and takes no lock. That works because the
    // ranges do not overlap, so each counter is written from one range.
    runParticleSlices(qsizetype(visits.size()), 8, [&](qsizetype start, qsizetype end) {
        for (qsizetype i = start; i < end; ++i)
            ++visits[size_t(i)];
    });
    // Counting the entries equal to 1 catches both a skipped index, left at 0, and one handed out
    // twice, at 2.
    EXPECT_EQ(std::count(visits.begin(), visits.end(), 1), qsizetype(visits.size()));
}

TEST_F(ParticleValueLoaderTest, LoadsWhatOneParticleAtATimeGives)
{
    const Rainbow rainbow;
    const ParticleShapeOptions square = squareShape(), deformed = deformedShape();
    struct Case
    {
        int component;
        double angle;
        ParticleShapeOptions shape;
        int threads;
    };
    const Case cases[] = {
        {1, 0.0, ParticleShapeOptions(), 1}, {1, 0.0, ParticleShapeOptions(), 4}, {3, 30.0, square, 4},
        {83, 0.0, ParticleShapeOptions(), 3}, {105, 0.0, deformed, 1},          {29, 15.0, deformed, 4},
        {28, 0.0, square, 4},                 {90, 0.0, ParticleShapeOptions(), 1},
    };
    for (const Case &c : cases) {
        const std::string what = "component " + std::to_string(c.component) + " on " + std::to_string(c.threads);
        // The reference values go onto a document of their own, so nothing the loader writes can
        // leak into them. The loader's document is reused from case to case.
        std::unique_ptr<ResultsDocument> reference = parseResults(*s_path);
        ASSERT_TRUE(reference->readArchive(int(reference->archives().size()) - 1));
        MoviePlotSource source(PlotMPMParticles2D);
        source.setPlotComp(c.component);
        source.setStressAngle(c.angle);
        source.setGlobalRanges(false);
        source.setThreads(c.threads);
        const ParticleLoadResult result = loadMPMDataParallel(*doc, source, c.shape, c.threads);

        // One particle after another, as a single caller computes them.
        const double time = reference->archives()[size_t(reference->currentLoaded())]->time();
        MaterialPointList &points = reference->plotPoints();
        double lo = 0.0, hi = 0.0, xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
        for (qsizetype i = 0; i < points.size(); ++i) {
            MaterialPoint &p = points[i];
            // With a null pointer for the value, the result is read from the particle itself
            // through plotValue() below.
            p.loadForPlot(c.component, c.angle, reference->arch(), reference->np(), time, nullptr, *reference);
            p.setBaseParticlePath(c.shape, *reference);
            const QRectF box = p.baseParticlePath().bounds();
            // The first particle sets the limits. Starting from the zeros above would pull 0 into
            // the range: values from 3 to 6 would give 0 to 6.
            lo = i == 0 ? p.plotValue() : std::min(lo, p.plotValue());
            hi = i == 0 ? p.plotValue() : std::max(hi, p.plotValue());
            xmin = i == 0 ? box.left() : std::min(xmin, box.left());
            xmax = i == 0 ? box.right() : std::max(xmax, box.right());
            ymin = i == 0 ? box.top() : std::min(ymin, box.top());
            ymax = i == 0 ? box.bottom() : std::max(ymax, box.bottom());
        }
        // Must come before the colour scale is worked out, since colours depend on the adjusted
        // range.
        if (c.component == 28) {
            lo = 0.0;
            hi = std::max(hi, 1.0);
        }
        EXPECT_EQ(result.minimum, lo) << what;
        EXPECT_EQ(result.maximum, hi) << what;
        QPainterPath clip;
        // The expected rectangle goes through a path and a width of xmax - xmin, so that its edges
        // are rounded in the same way as the clip's before the exact comparison.
        clip.addRect(QRectF(xmin, ymin, xmax - xmin, ymax - ymin));
        EXPECT_EQ(result.clip.boundingRect(), clip.boundingRect()) << what;
        // The scale needs the range of all particles, so colouring takes a second loop after the
        // first has finished.
        const auto [minimum, scale] = MoviePlotSource::colourScale(lo, hi);
        const MaterialPointList &loaded = doc->mpmPoints();
        ASSERT_EQ(loaded.size(), points.size());
        for (qsizetype i = 0; i < points.size(); ++i) {
            MaterialPoint &p = points[i];
            // Component 28 takes its colours with the help of the document, where other components
            // need just the value and the scale.
            if (c.component == 28)
                p.setMaterialColorFrom(minimum, scale, *reference);
            else
                p.setColorFrom(minimum, scale);
            // Converted because the loaded colours are required to be in RGB form. The comparison
            // then uses 16 bits a channel, finer than the 8 bits of rgba().
            const QColor colour = p.color().toRgb();
            ASSERT_EQ(loaded[i].plotValue(), p.plotValue()) << what << " particle " << i;
            ASSERT_EQ(loaded[i].color().spec(), QColor::Rgb) << what << " particle " << i;
            ASSERT_EQ(loaded[i].color().rgba64(), colour.rgba64()) << what << " particle " << i;
            const ParticleOutline &a = loaded[i].baseParticlePath(), &b = p.baseParticlePath();
            ASSERT_EQ(a.shape, b.shape) << what << " particle " << i;
            ASSERT_EQ(a.roundJoins, b.roundJoins) << what << " particle " << i;
            // Coordinates must match byte for byte, not merely compare equal.
            ASSERT_EQ(std::memcmp(a.x, b.x, sizeof a.x), 0) << what << " particle " << i;
            ASSERT_EQ(std::memcmp(a.y, b.y, sizeof a.y), 0) << what << " particle " << i;
        }
    }
}

TEST(MoviePlotSource, ANarrowRangeColoursAsIfOneWiderOnEachSide)
{
    // Doubles near 3 are about 4.4e-16 apart, so 3.0 + 1e-16 is 3.0 and the range has no width.
    // Widened by one on each side it runs from 2 to 4, and the scale is 1 / 2 = 0.5 instead of a
    // division by zero.
    const auto [minimum, scale] = MoviePlotSource::colourScale(3.0, 3.0 + 1e-16);
    EXPECT_EQ(minimum, 2.0);
    EXPECT_DOUBLE_EQ(scale, 0.5);
    // A wide enough range is used as it is: from -2 to 6 the width is 8 and the scale 1 / 8 =
    // 0.125.
    const auto [m2, s2] = MoviePlotSource::colourScale(-2.0, 6.0);
    EXPECT_EQ(m2, -2.0);
    EXPECT_DOUBLE_EQ(s2, 0.125);
}

} // namespace
