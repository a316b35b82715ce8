// Plot documents scripted through the registry, as D-Bus and batch callers reach them: a table
// plotted, a label added and the PDF exported, the element lists and the documents' properties.
#include "app/window/PlotScripting.h"
#include "platform/DocumentController.h"
#include "platform/ScriptingRegistry.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/window/PlotDocument.h"

#include <QCoreApplication>
#include <QProcess>

#include "WindowedAppFixture.h"

#include <gtest/gtest.h>

namespace {

using Result = ScriptingRegistry::Result;

class PlotScriptingTest : public WindowedAppTest
{
protected:
    void SetUp() override
    {
        WindowedAppTest::SetUp();
        ScriptingRegistry::shared().clear();
        PlotScripting::install();
        ScriptingRegistry::shared().setApplicationObject(&application);
        QString error;
        document = qobject_cast<PlotDocument *>(
            DocumentController::shared().makeUntitledDocumentOfType(PlotDocument::TypeName, true, &error));
        ASSERT_NE(document, nullptr) << qPrintable(error);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        WindowedAppTest::TearDown();
        ScriptingRegistry::shared().clear();
    }
    static Result call(const QString &command, const QVariantMap &arguments = {})
    {
        return ScriptingRegistry::shared().call("plots:1", command, arguments);
    }
    PlotDocument *document = nullptr;
    QObject application;
};

TEST_F(PlotScriptingTest, AScriptPlotsATableLabelsItAndExportsThePdf)
{
    const Result set = call("plotTable", {{"tableData", "#setName\tLoad\n0\t1\n1\t3\n2\t2\n"}});
    ASSERT_TRUE(set.ok()) << qPrintable(set.error);
    EXPECT_EQ(set.value.toMap().value("element").toString(), "xyPlots");
    EXPECT_EQ(set.value.toMap().value("name").toString(), "Load");
    EXPECT_FALSE(call("refreshed").value.toBool());

    const Result label = call("addLabel", {{"labelText", "Peak load"}, {"location", QVariantList{1, 3}}});
    ASSERT_TRUE(label.ok());
    EXPECT_EQ(label.value.toMap().value("text").toString(), "Peak load");
    ASSERT_EQ(call("txLabels").value.toList().size(), 1);

    const QVariantList plots = ScriptingRegistry::shared().call("application", "orderedPlots", {}).value.toList();
    ASSERT_EQ(plots.size(), 1);
    EXPECT_EQ(plots[0].toMap().value("address").toString(), "plots:1");

    const QString pdf = folder + "/plot.pdf";
    EXPECT_TRUE(call("exportPDF", {{"path", pdf}}).value.toBool());
    QProcess pdftotext;
    pdftotext.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(pdftotext.readAllStandardOutput()).contains("Peak load"));
    EXPECT_FALSE(call("exportPDF", {{"path", folder + "/missing/plot.pdf"}}).value.toBool());
}

TEST_F(PlotScriptingTest, ElementsPropertiesAndErrors)
{
    EXPECT_EQ(call("selectedPlot").value.toString(), "");
    EXPECT_EQ(call("xAxisLabel").value.toString(), "X Axis");
    EXPECT_TRUE(call("yAxisScale").value.toMap().value("automatic").toBool());
    EXPECT_TRUE(call("plotFrame").value.toMap().contains("majorGrid"));
    EXPECT_EQ(call("plotSize").value.toList().size(), 2);

    const Result bad = call("plotTable", {{"tableData", "1\n2\n"}});
    EXPECT_EQ(bad.error, "The plot table formatting is invalid: The text table needs at least two columns of data.");
    EXPECT_EQ(document->lastErrorCode(), -1708);

    const Result curve = call("plotExpression", {{"plotExpr", "x^2"}, {"xMinimum", 0}, {"xMaximum", 2}, {"numPts", 1}});
    ASSERT_TRUE(curve.ok()) << qPrintable(curve.error);
    const PlotArray *set = document->plotObjects()->dataObjectAtIndex(0);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count(), 2u);
    EXPECT_EQ(set->yData()[1], 4.0);
    EXPECT_EQ(call("selectedPlot").value.toMap().value("id").toInt(), set->objId());

    ASSERT_TRUE(call("plotTable", {{"tableData", "5 6\n7 8\n"}}).ok());
    call("removeElement", {{"element", "xyPlots"}, {"index", 5}});
    EXPECT_EQ(call("xyPlots").value.toList().size(), 2);
    call("removeElement", {{"element", "xyPlots"}, {"index", 0}});
    EXPECT_EQ(call("xyPlots").value.toList().size(), 1);

    const Result shape = call("addRectangle", {{"arrowPoints", QVariantList{0, 0, 1, 1}}});
    ASSERT_TRUE(shape.ok());
    const int id = shape.value.toMap().value("id").toInt();
    EXPECT_EQ(call("plArrows").value.toList().size(), 1);
    const Result renamed = call("setElementProperty",
                                {{"id", call("xyPlots").value.toList()[0].toMap().value("id")}, {"property", "name"}, {"value", "B"}});
    EXPECT_EQ(renamed.value.toMap().value("name").toString(), "B");
    EXPECT_FALSE(call("setElementProperty", {{"id", id}, {"property", "name"}, {"value", "x"}}).ok());

    // New data whose x and y lists differ in length is refused and leaves the set as it was.
    const QVariant setId = call("xyPlots").value.toList()[0].toMap().value("id");
    auto data = [&](const QVariantList &pair) {
        return call("setElementProperty", {{"id", setId}, {"property", "plotData"}, {"value", pair}});
    };
    const QVariantList before = document->plotObjects()->dataObjectAtIndex(0)->plotData();
    for (const QVariantList &unequal : {QVariantList{QVariantList{1, 2, 3}, QVariantList{4}}, QVariantList{QVariantList{1, 2, 3}}}) {
        const Result refused = data(unequal);
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.error, "The x and y lists of plotData must have the same length.");
        EXPECT_EQ(document->plotObjects()->dataObjectAtIndex(0)->plotData(), before);
    }
    ASSERT_TRUE(data({QVariantList{1, 2, 3}, QVariantList{4, 5, 6}}).ok());
    EXPECT_EQ(document->plotObjects()->dataObjectAtIndex(0)->count(), 3u);

    call("closeNoSave");
    EXPECT_TRUE(DocumentController::shared().documents().empty());
}

} // namespace
