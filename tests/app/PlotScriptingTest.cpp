// Plot documents scripted through the registry, as D-Bus and batch callers reach them: a table
// plotted, a label added and the PDF exported, the element lists and the documents' properties.
#include "app/window/PlotScripting.h"
#include "platform/DocumentController.h"
#include "platform/ScriptingRegistry.h"
#include "platform/UndoManager.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/window/PlotDocument.h"

#include <QCoreApplication>
#include <QProcess>

#include "PrivateBus.h"
#include "WindowedAppFixture.h"

#include <gtest/gtest.h>

namespace {

using Result = ScriptingRegistry::Result;

// Gives each test a registry with the plot commands installed and one untitled plot document. The
// tests reach that document in two ways, by commands sent to its address and directly through the
// pointer, so they can compare what a script is told with what the document holds.
class PlotScriptingTest : public WindowedAppTest
{
protected:
    void SetUp() override
    {
        WindowedAppTest::SetUp();
        // The registry is shared by the whole process, so it is emptied before the plot commands
        // are installed and the application object is set.
        ScriptingRegistry::shared().clear();
        PlotScripting::install();
        ScriptingRegistry::shared().setApplicationObject(&application);
        QString error;
        document = qobject_cast<PlotDocument *>(
            DocumentController::shared().makeUntitledDocumentOfType(PlotDocument::TypeName, true, &error));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(document, nullptr) << qPrintable(error);
        // A few turns of the event loop let work queued by opening the window finish before a test
        // sends commands.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        WindowedAppTest::TearDown();
        // The registry outlives the fixture, while the application object handed to it is a member
        // that dies with the fixture. It is therefore cleared here, before that member is
        // destroyed.
        ScriptingRegistry::shared().clear();
    }
    static Result call(const QString &command, const QVariantMap &arguments = {})
    {
        // The address is fixed because the fixture opens a single document, which the registry
        // lists as plots:1. A test that opens a second plot needs to address it on its own.
        return ScriptingRegistry::shared().call("plots:1", command, arguments);
    }
    PlotDocument *document = nullptr;
    QObject application;
};

TEST_F(PlotScriptingTest, AScriptPlotsATableLabelsItAndExportsThePdf)
{
    // The table gives the points (0,1), (1,3) and (2,2), so the label added below at 1, 3 sits on
    // the highest one. The name in the reply comes from the #setName line.
    const Result set = call("plotTable", {{"tableData", "#setName\tLoad\n0\t1\n1\t3\n2\t2\n"}});
    ASSERT_TRUE(set.ok()) << qPrintable(set.error);
    EXPECT_EQ(set.value.toMap().value("element").toString(), "xyPlots");
    EXPECT_EQ(set.value.toMap().value("name").toString(), "Load");
    EXPECT_FALSE(call("refreshed").value.toBool());

    const Result label = call("addLabel", {{"labelText", "Peak load"}, {"location", QVariantList{1, 3}}});
    ASSERT_TRUE(label.ok());
    EXPECT_EQ(label.value.toMap().value("text").toString(), "Peak load");
    ASSERT_EQ(call("txLabels").value.toList().size(), 1);

    // The same document seen from the application: the address listed here is the one that call()
    // uses, so a script can go from this list to the plot.
    const QVariantList plots = ScriptingRegistry::shared().call("application", "orderedPlots", {}).value.toList();
    ASSERT_EQ(plots.size(), 1);
    EXPECT_EQ(plots[0].toMap().value("address").toString(), "plots:1");

    const QString pdf = folder + "/plot.pdf";
    EXPECT_TRUE(call("exportPDF", {{"path", pdf}}).value.toBool());
    QProcess pdftotext;
    // The dash sends the extracted text to standard output. The tool has to be installed: if it
    // cannot be started, waitForFinished returns false and the test fails there.
    pdftotext.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(pdftotext.readAllStandardOutput()).contains("Peak load"));
    // The export does not create missing folders; it answers false.
    EXPECT_FALSE(call("exportPDF", {{"path", folder + "/missing/plot.pdf"}}).value.toBool());
}

TEST_F(PlotScriptingTest, ElementsPropertiesAndErrors)
{
    // With no data set in the plot the answer converts to an empty string, whereas line by line
    // below a selected set comes back as a map.
    EXPECT_EQ(call("selectedPlot").value.toString(), "");
    EXPECT_EQ(call("xAxisLabel").value.toString(), "X Axis");
    EXPECT_TRUE(call("yAxisScale").value.toMap().value("automatic").toBool());
    EXPECT_TRUE(call("plotFrame").value.toMap().contains("majorGrid"));
    EXPECT_EQ(call("plotSize").value.toList().size(), 2);

    // One column cannot make points. The reason goes back to the caller, and the document also
    // keeps an error code for the failed command.
    const Result bad = call("plotTable", {{"tableData", "1\n2\n"}});
    EXPECT_EQ(bad.error, "The plot table formatting is invalid: The text table needs at least two columns of data.");
    EXPECT_EQ(document->lastErrorCode(), -1708);

    // One point is asked for but two are made, at the ends of the range: x = 0 and x = 2, which
    // gives y = 4 for the second. The new curve also becomes the selected plot.
    const Result curve = call("plotExpression", {{"plotExpr", "x^2"}, {"xMinimum", 0}, {"xMaximum", 2}, {"numPts", 1}});
    ASSERT_TRUE(curve.ok()) << qPrintable(curve.error);
    const PlotArray *set = document->plotObjects()->dataObjectAtIndex(0);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->count(), 2u);
    EXPECT_EQ(set->yData()[1], 4.0);
    EXPECT_EQ(call("selectedPlot").value.toMap().value("id").toInt(), set->objId());

    ASSERT_TRUE(call("plotTable", {{"tableData", "5 6\n7 8\n"}}).ok());
    // Index 5 is past the end of a list of two and removes nothing. Index 0 is valid and leaves
    // one set.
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
    // The id belongs to the rectangle, which has no name to set, so a property is checked against
    // the kind of element the id finds.
    EXPECT_FALSE(call("setElementProperty", {{"id", id}, {"property", "name"}, {"value", "x"}}).ok());

    // New data whose x and y lists differ in length is refused and leaves the set as it was.
    const QVariant setId = call("xyPlots").value.toList()[0].toMap().value("id");
    // The id was read once above and stays valid, since changing the points keeps the same set in
    // place.
    auto data = [&](const QVariantList &pair) {
        return call("setElementProperty", {{"id", setId}, {"property", "plotData"}, {"value", pair}});
    };
    const QVariantList before = document->plotObjects()->dataObjectAtIndex(0)->plotData();
    for (const QVariantList &unequal : {QVariantList{QVariantList{1, 2, 3}, QVariantList{4}}, QVariantList{QVariantList{1, 2, 3}}}) {
        const Result refused = data(unequal);
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(refused.error, "The x and y lists of plotData must have the same length.");
        // The whole point list is compared, not just its length, so a set whose x values were
        // replaced before the refusal would be noticed.
        EXPECT_EQ(document->plotObjects()->dataObjectAtIndex(0)->plotData(), before);
    }
    // Lists of equal length may differ in length from the old data: the set goes from two points
    // to three.
    ASSERT_TRUE(data({QVariantList{1, 2, 3}, QVariantList{4, 5, 6}}).ok());
    EXPECT_EQ(document->plotObjects()->dataObjectAtIndex(0)->count(), 3u);

    // The plot has been changed by now, yet the command closes it without saving. The fixture's
    // document pointer must not be used after this.
    call("closeNoSave");
    EXPECT_TRUE(DocumentController::shared().documents().empty());
}

TEST_F(PlotScriptingTest, ElementsAreInsertedWithUndoAndDataSetsAnswerEveryStyleProperty)
{
    // A data set inserted with its points and opacity, then read back through the bus.
    PrivateBus bus;
    // The address stays empty when the daemon is not found or does not start in time, and the test
    // is then skipped, not failed.
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon on this machine";
    DBusScripting scripting;
    QString error;
    ASSERT_TRUE(bus.serve(scripting, &error)) << qPrintable(error);
    // EXPECT is used because ASSERT cannot return from a lambda that yields a value. If a reply
    // has no arguments, value(0) gives an invalid variant, so a failed call shows up in the later
    // checks.
    auto send = [&](const QString &command, const QVariantMap &arguments) {
        const QDBusMessage reply = bus.call("plots:1", command, arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(command) << qPrintable(reply.errorMessage());
        return DBusScripting::fromDBus(reply.arguments().value(0));
    };
    const QVariantMap inserted =
        send("insertElement", {{"element", "xyPlots"},
                               {"properties", QVariantMap{{"name", "Load"}, {"plotData", QVariantList{QVariantList{1, 2, 3}, QVariantList{4, 5, 6}}},
                                                          {"opacity", 0.25}, {"lineType", "Dash"}}}})
            .toMap();
    EXPECT_EQ(inserted.value("name").toString(), "Load");
    PlotHeader &plot = *document->plotObjects();
    // A new element goes to the end of the list, so the last object must be the inserted one; the
    // id comparison confirms it.
    auto *set = dynamic_cast<PlotArray *>(plot.lastObject());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->objId(), inserted.value("id").toInt());
    // The script speaks of opacity and the set stores transparency, its complement: 1 - 0.25 =
    // 0.75.
    EXPECT_DOUBLE_EQ(set->transparency(), 0.75);
    // The script's code for dashed lines is the dashed line type, not a number stored as it came.
    EXPECT_EQ(set->lineType(), 3);
    const int id = set->objId();
    send("setElementProperty", {{"id", id}, {"property", "opacity"}, {"value", 0.5}});
    const QVariantMap readBack = send("xyPlots", {}).toList().value(0).toMap();
    EXPECT_DOUBLE_EQ(readBack.value("opacity").toDouble(), 0.5);
    // Reading turns the stored line type 3 back into the script's code, so a script gets the same
    // kind of value it may send.
    EXPECT_EQ(readBack.value("lineType").toInt(), FourCharCode("Dash"));
    EXPECT_EQ(readBack.value("plotData").toList().value(1).toList(), (QVariantList{4.0, 5.0, 6.0}));

    // Insertion is one undo step; a wrong property name inserts nothing.
    UndoManager *undo = document->undoManager();
    // The first undo takes back the opacity change, which leaves the insertion next in line. The
    // second removes the set, so the pointer to it must not be used from here on.
    undo->undo();
    EXPECT_EQ(undo->undoActionName(), "Add Plot");
    undo->undo();
    EXPECT_EQ(call("xyPlots").value.toList().size(), 0);
    // These go straight to the registry because send() expects a successful reply and would report
    // the refusal as a failure.
    EXPECT_FALSE(call("insertElement", {{"element", "xyPlots"}, {"properties", QVariantMap{{"colour", "red"}}}}).ok());
    EXPECT_EQ(call("xyPlots").value.toList().size(), 0);
    EXPECT_TRUE(call("insertElement", {{"element", "txLabels"}, {"properties", QVariantMap{{"text", "Peak"}}}}).ok());
    EXPECT_TRUE(call("insertElement", {{"element", "plArrows"}, {"properties", QVariantMap{{"shapeType", 3}}}}).ok());
    EXPECT_EQ(call("txLabels").value.toList().value(0).toMap().value("text").toString(), "Peak");
    EXPECT_EQ(call("plArrows").value.toList().value(0).toMap().value("shapeType").toInt(), 3);
}

TEST_F(PlotScriptingTest, StylePropertiesAndTheLimitsCommand)
{
    const Result made = call("plotTable", {{"tableData", "1\t1\n2\t2\n3\t3\n4\t4\n5\t5\n"}});
    ASSERT_TRUE(made.ok());
    const int id = made.value.toMap().value("id").toInt();
    struct Case
    {
        const char *property;
        QVariant value;
        QVariant readBack;
    };
    // Each value is sent and compared with what is read back, which is not always the same: an
    // unknown line code becomes Sold, a size of -2 loses its sign, a tolerance of -1 is raised to
    // 0, and colour names come back as hex. The symbol code is sent as text and returned as a
    // number.
    const Case cases[] = {{"sLineType", FourCharCode("Dotd"), FourCharCode("Dotd")},
                          {"lineType", FourCharCode("Nope"), FourCharCode("Sold")},
                          {"symbolType", "symD", FourCharCode("symD")},
                          {"symbolSize", -2.0, 2.0},
                          {"statsTolerance", -1.0, 0.0},
                          {"boxOpacity", 0.3, 0.3},
                          {"hideErrorBars", true, true},
                          {"errorBarType", 3, 3},
                          {"patternType", 2, 2},
                          {"symbolFillColor", "red", "#ff0000"},
                          {"errorBarLineColor", "blue", "#0000ff"}};
    for (const Case &c : cases) {
        const Result set = call("setElementProperty", {{"id", id}, {"property", c.property}, {"value", c.value}});
        ASSERT_TRUE(set.ok()) << c.property << qPrintable(set.error);
        const QVariant value = set.value.toMap().value(c.property);
        // Doubles get a small tolerance, since a value such as 0.3 need not come back bit for bit.
        // The rest are compared as text, which lets integer, boolean and string variants share one
        // check.
        if (c.readBack.typeId() == QMetaType::Double)
            EXPECT_NEAR(value.toDouble(), c.readBack.toDouble(), 1e-6) << c.property;
        else
            EXPECT_EQ(value.toString(), c.readBack.toString()) << c.property;
    }
    // The points from x = 2 to x = 4 are (2,2), (3,3) and (4,4), with least value 2 and greatest
    // 4. As x equals y throughout this table, both groups of three numbers are alike.
    const QVariantList limits = call("getLimits", {{"id", id}, {"after", 2}, {"before", 4}}).value.toList();
    ASSERT_EQ(limits.size(), 6);
    EXPECT_EQ(limits, (QVariantList{3.0, 2.0, 4.0, 3.0, 2.0, 4.0}));
    // An id that matches no set is an error and not an empty list.
    EXPECT_FALSE(call("getLimits", {{"id", 999}}).ok());
}

} // namespace
