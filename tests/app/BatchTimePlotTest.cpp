// corvanta --batch on a control script that plots against time over the archives of a stand-in
// run: the curves come back as lists, "close" closes the plot, the curve's name says how it
// was totalled, and a quantity the archives lack is reported while the script goes on.
#include "app/AppScripting.h"
#include "app/BatchMode.h"
#include "commands/ScriptApplication.h"
#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "results/MPMArchive.h"
#include "results/ResultsDocument.h"
#include "support/TestEnvironment.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/resultsplots/window/TimePlotDocument.h"

#include "WindowedAppFixture.h"

#include <QFile>

namespace {

class BatchTimePlotTest : public WindowedAppTest
{
protected:
    void SetUp() override
    {
        WindowedAppTest::SetUp();
        ScriptApplication::install(&AppScripting::shared());
        copyExample("MPMExample.kvcmd");
    }

    int runBatch(const QByteArray &text, QString *out, QString *err)
    {
        // Each plot document that closes is noted with its curves' names and the number of time
        // plots opened by then.
        QObject guard;
        int opened = 0;
        DocumentController &documents = DocumentController::shared();
        QObject::connect(&documents, &DocumentController::documentAdded, &guard, [&opened](Document *document) {
            opened += qobject_cast<TimePlotDocument *>(document) != nullptr;
        });
        QObject::connect(&documents, &DocumentController::documentRemoved, &guard, [this, &opened](Document *document) {
            auto *plot = qobject_cast<TimePlotDocument *>(document);
            if (!plot)
                return;
            QString note = QStringLiteral("after %1:").arg(opened);
            for (const PlotArray *set : plot->plotObjects()->dataSets())
                note += " [" + set->plotName() + "]";
            closed << note;
        });
        return runBatchScript(text, out, err);
    }

    QStringList closed;
};

} // namespace

TEST_F(BatchTimePlotTest, curvesOverTheArchivesComeBackAsLists)
{
    QString out;
    QString err;
    const int status = runBatch("Open cmds, \"MPMExample.kvcmd\"\n"
                                "cmds.run res, \"MPMExample.mpm\"\n"
                                // One particle, closed at once.
                                "CreateDictionary one\n"
                                "one.setstringforkey \"Velocity\", \"menutext\"\n"
                                "one.setnumberforkey 1, \"initialpoint\"\n"
                                "one.setstringforkey \"yes\", \"close\"\n"
                                "res.timeplot v, one\n"
                                "WriteLine \"velocity\", @v.count, @one.count\n"
                                "v.0.get X\n"
                                "#n = @X.count\n"
                                "Repeat \"#i\",0,#n-1\n"
                                "X.#i.get \"#t\"\n"
                                "WriteLine \"t\", #t\n"
                                "EndRepeat\n"
                                // A quantity the stand-in does not archive.
                                "CreateDictionary temp\n"
                                "temp.setstringforkey \"Temperature\", \"menutext\"\n"
                                "temp.setstringforkey \"yes\", \"close\"\n"
                                "res.timeplot c, temp\n"
                                "IfDef c\nWriteLine \"temperature defined\"\nElse\nWriteLine \"temperature none\"\nEndIf\n"
                                // Summed over all particles; left open until the script ends.
                                "CreateDictionary total\n"
                                "total.setstringforkey \"Kinetic Energy Density\", \"menutext\"\n"
                                "total.setnumberforkey 3, \"materialoption\"\n"
                                "res.timeplot k, total\n"
                                "k.1.get Y\n"
                                "WriteLine \"total\", @Y.count\n",
                                &out, &err);
    ASSERT_EQ(status, BatchMode::Success) << qPrintable(err) << qPrintable(out);

    // The archive times, read independently from the results file.
    ResultsDocument results;
    QFile file(folder + "/MPMExample.mpm");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    results.setFilePath(file.fileName());
    results.setResults(QString::fromUtf8(file.readAll()));
    ASSERT_TRUE(results.decodeResults(false).isNull());
    ASSERT_GE(results.archives().size(), 2u);
    QStringList expected;
    for (const auto &archive : results.archives())
        expected << QStringLiteral("t\t%1").arg(QString::number(archive->time(), 'g', 8));

    const QStringList lines = out.split('\n');
    const qsizetype velocity = lines.indexOf("velocity\t2\t4");
    ASSERT_GE(velocity, 0) << qPrintable(out);
    // "close" "yes" closes a plot before the next one opens; the last one closes with the script.
    EXPECT_EQ(closed, QStringList({"after 1: [Velocity x (pt 1)]", "after 2:", "after 3: [Total Kinetic Energy (total all pts)]"}));
    EXPECT_EQ(lines.mid(velocity + 1, expected.size()), expected);

    EXPECT_TRUE(out.contains("temperature none\n")) << qPrintable(out);
    EXPECT_TRUE(TestEnvironment::alerts().messages().contains(
        "The archived results do not hold \"Temperature\", so it cannot be plotted against time."))
        << qPrintable(TestEnvironment::alerts().messages().join('\n'));

    EXPECT_TRUE(out.contains(QStringLiteral("total\t%1\n").arg(expected.size()))) << qPrintable(out);
    EXPECT_TRUE(DocumentController::shared().documents().empty());
}
