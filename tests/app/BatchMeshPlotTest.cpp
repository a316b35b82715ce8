// corvanta --batch on control scripts that make mesh x-y plots from stand-in runs: a histogram
// of a particle quantity, a refused bar width that does not hold the script up, a "superpose"
// request that adds its curve to the open plot, and a line through the FEA example's mesh.
#include "app/AppScripting.h"
#include "app/BatchMode.h"
#include "commands/ScriptApplication.h"
#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "support/TestEnvironment.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/resultsplots/window/Mesh2DPlotDocument.h"

#include "WindowedAppFixture.h"


namespace {

class BatchMeshPlotTest : public WindowedAppTest
{
protected:
    void SetUp() override
    {
        WindowedAppTest::SetUp();
        ScriptApplication::install(&AppScripting::shared());
    }

    /// Runs the script; each mesh plot document that closes leaves its data sets in `closed`.
    int runBatch(const QByteArray &text, QString *out, QString *err)
    {
        // Ties the connection to this call. When guard is destroyed on return, the lambda is
        // disconnected and can no longer reach this fixture.
        QObject guard;
        QObject::connect(&DocumentController::shared(), &DocumentController::documentRemoved, &guard,
                         [this](Document *document) {
                             // Documents of other kinds are removed too, such as the commands and
                             // results documents; the cast gives null for them.
                             auto *plot = qobject_cast<Mesh2DPlotDocument *>(document);
                             if (!plot)
                                 return;
                             // The values are copied out here because the document and its data
                             // sets do not outlast the script.
                             QList<Curve> sets;
                             for (const PlotArray *set : plot->plotObjects()->dataSets()) {
                                 Curve curve;
                                 curve.name = set->plotName();
                                 curve.x.assign(set->xData().begin(), set->xData().end());
                                 curve.y.assign(set->yData().begin(), set->yData().end());
                                 sets.append(curve);
                             }
                             // A plot without data sets is added as well, so a refused request can
                             // be seen as an empty entry.
                             closed.append(sets);
                         });
        return runBatchScript(text, out, err);
    }

    // A copy of one data set, independent of the plot it came from.
    struct Curve
    {
        QString name;
        std::vector<double> x;
        std::vector<double> y;
    };
    // One entry for each mesh plot document, in the order of closing.
    QList<QList<Curve>> closed;
};

} // namespace

TEST_F(BatchMeshPlotTest, aHistogramARefusedWidthAndASuperposedCurve)
{
    copyExample("MPMExample.kvcmd");
    QString out;
    QString err;
    // Three requests are made on one results document, differing mainly in "contour": "-20" gives
    // 20 bars, "1 2" is refused, and "0" gives 5. The last also asks for "superpose", so it joins
    // the open plot. Its variable still reads the new curve at index 0, which is why 5 is printed
    // and not 20.
    const int status = runBatch("Open cmds, \"MPMExample.kvcmd\"\n"
                                "cmds.run res, \"MPMExample.mpm\"\n"
                                "CreateDictionary h\n"
                                "h.setstringforkey \"Velocity\", \"menutext\"\n"
                                "h.setnumberforkey 6, \"variable\"\n"
                                "h.setstringforkey \"-20\", \"contour\"\n"
                                "res.xyplot bars, h\n"
                                "bars.0.get X\n"
                                "WriteLine \"bars\", @X.count\n"
                                "CreateDictionary bad\n"
                                "bad.setstringforkey \"Velocity\", \"menutext\"\n"
                                "bad.setnumberforkey 6, \"variable\"\n"
                                "bad.setstringforkey \"1 2\", \"contour\"\n"
                                "res.xyplot b, bad\n"
                                "IfDef b\nWriteLine \"refused defined\"\nElse\nWriteLine \"refused none\"\nEndIf\n"
                                "CreateDictionary more\n"
                                "more.setstringforkey \"Velocity\", \"menutext\"\n"
                                "more.setnumberforkey 6, \"variable\"\n"
                                "more.setstringforkey \"0\", \"contour\"\n"
                                "more.setstringforkey \"yes\", \"superpose\"\n"
                                "res.xyplot five, more\n"
                                "five.0.get F\n"
                                "WriteLine \"five\", @F.count\n",
                                &out, &err);
    // The refused request counts as no failure of the script, so the status is still Success. The
    // output is added to the message to show how far the script got.
    ASSERT_EQ(status, BatchMode::Success) << qPrintable(err) << qPrintable(out);
    EXPECT_TRUE(out.contains("bars\t20\n")) << qPrintable(out);
    EXPECT_TRUE(out.contains("refused none\n")) << qPrintable(out);
    EXPECT_TRUE(out.contains("five\t5\n")) << qPrintable(out);
    // The refusal is reported through an alert, which the responder records while the script goes
    // on.
    EXPECT_TRUE(TestEnvironment::alerts().messages().contains("Histograms must specify only a number."))
        << qPrintable(TestEnvironment::alerts().messages().join('\n'));

    // The refused request's plot closed at once, empty; the other closed with the script,
    // holding both histograms.
    ASSERT_EQ(closed.size(), 2);
    EXPECT_TRUE(closed[0].isEmpty());
    // The sizes are asserted before indexing, since a missing curve would otherwise be read out of
    // bounds.
    ASSERT_EQ(closed[1].size(), 2);
    const Curve &bars = closed[1][0];
    ASSERT_EQ(bars.x.size(), 20u);
    // The bars are equally wide, so the distance between the first two positions serves for all of
    // them.
    const double width = bars.x[1] - bars.x[0];
    double area = 0.0;
    for (double density : bars.y)
        area += density * width;
    // The heights are densities, not counts, so height times width over all 20 bars adds up to 1
    // whatever the number of particles.
    EXPECT_NEAR(area, 1.0, 1e-9);
    EXPECT_EQ(closed[1][1].x.size(), 5u);
}

TEST_F(BatchMeshPlotTest, aLineThroughTheFEAExampleMesh)
{
    copyExample("FEAExample.kvcmd");
    QString out;
    QString err;
    // A single request without "superpose", so one plot with one curve is expected at the end.
    const int status = runBatch("Open cmds, \"FEAExample.kvcmd\"\n"
                                "cmds.run res, \"FEAExample.fea\"\n"
                                "CreateDictionary line\n"
                                "line.setstringforkey \"Stress\", \"menutext\"\n"
                                "line.setnumberforkey 0, \"variable\"\n"
                                "line.setstringforkey \"1.25\", \"contour\"\n"
                                "line.setstringforkey \"yes\", \"close\"\n"
                                "res.xyplot s, line\n"
                                "s.0.get D\n"
                                "WriteLine \"samples\", @D.count\n",
                                &out, &err);
    ASSERT_EQ(status, BatchMode::Success) << qPrintable(err) << qPrintable(out);
    // The line is sampled at 200 points, counted here through the script's own view of the data.
    EXPECT_TRUE(out.contains("samples\t200\n")) << qPrintable(out);
    ASSERT_EQ(closed.size(), 1);
    ASSERT_EQ(closed[0].size(), 1);
    EXPECT_EQ(closed[0][0].name, QStringLiteral("Stress xx"));
    // The horizontal axis starts at exactly 0 at the first sample.
    EXPECT_DOUBLE_EQ(closed[0][0].x.front(), 0.0);
}
