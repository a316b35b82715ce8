// The results document's own side of files and plots: what it writes, the save location it
// proposes after a run, the plots its menus start, their enabling and the component labels.
#include "ResultsWindowFixture.h"

#include "standins/SolverFixtures.h"
#include "standins/StandinProcess.h"
#include "support/TestEnvironment.h"

#include "platform/TestAlertResponder.h"

#include <QFile>

#include <memory>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a comparison with text that should be there
    // fails without a separate check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A stand-in run read and parsed into a document of its own.
std::unique_ptr<ResultsDocument> parsedRun(const QString &program, const QString &input, const QString &extension)
{
    // Each run gets a temporary folder of its own, so two runs of the same program do not
    // overwrite each other's run file.
    const QString path =
        writeStandinResults(program, input, TestEnvironment::makeTempFolder(), "run." + extension);
    auto document = std::make_unique<ResultsDocument>();
    // The extension decides the type, and everything but "mpm" is read as FEA results.
    const QString type = extension == "mpm" ? ResultsDocument::MPMResultsType : ResultsDocument::FEAResultsType;
    // The function returns a value, so it cannot use ASSERT. A failed read is recorded, but the
    // caller still gets a document and has to check what it relies on.
    EXPECT_TRUE(document->readFromFile(path, type).isNull());
    EXPECT_TRUE(document->decodeResultsSettled().isNull());
    return document;
}

} // namespace

TEST(ResultsDocumentFile, WritesTheRebuiltTextAsUTF8AndRefusesOtherTypes)
{
    const QString folder = TestEnvironment::makeTempFolder();
    const QString source = folder + "/read.mpm";
    // Trailing blanks are not part of a section; "μm" must survive as UTF-8.
    ASSERT_TRUE(writeTextFile(source, "Units: μm-g-s   \n***** 1. ANALYSIS DESCRIPTION\n\nTitle\t\n"));
    ResultsDocument document;
    ASSERT_TRUE(document.readFromFile(source, ResultsDocument::MPMResultsType).isNull());
    // The list offers just the type that was read. Saving is less strict, as the cases below also
    // write the same text under the FEA type.
    EXPECT_EQ(document.writableTypes(), QStringList{ResultsDocument::MPMResultsType});

    struct Case
    {
        const char *name;
        QString type;
        QString error; ///< null: written
    };
    const Case cases[] = {
        {"MPM results", ResultsDocument::MPMResultsType, QString()},
        {"FEA results", ResultsDocument::FEAResultsType, QString()},
        {"package", ResultsDocument::MPMPackageType, "Corvanta does not yet support MPM packages."},
        {"other type", "VKSTimePlotDocument", "The file to be saved has unrecognized file type."},
    };
    for (const Case &c : cases) {
        // Every case has its own target. With a shared one, the file of an earlier success would
        // still be there when a refused type is checked.
        const QString target = folder + "/" + c.name + ".out";
        EXPECT_EQ(document.saveTo(target, c.type), c.error) << c.name;
        if (c.error.isNull()) {
            // Comparing bytes instead of decoded text catches a wrong encoding and changed line
            // ends. Both sides come from the document, so this alone does not show that the text
            // is right; the literal at the end of the test does.
            EXPECT_EQ(readBytes(target), document.results().toUtf8()) << c.name;
        } else {
            // A refusal must come before the target is opened, or it would leave an empty file
            // behind.
            EXPECT_FALSE(QFile::exists(target)) << c.name;
        }
    }
    // The text is rebuilt from its sections and not copied. Blanks at the end of each section are
    // cut and a blank line is put after it: the three spaces behind the units and the tab behind
    // Title are gone.
    EXPECT_EQ(document.results(), "Units: μm-g-s\n\n***** 1. ANALYSIS DESCRIPTION\n\nTitle\n\n");
}

TEST(ResultsDocumentFile, OnlyTheFirstSaveProposesTheCommandsFile)
{
    struct Case
    {
        QString type;
        QString name;
        QString title;
    };
    const Case cases[] = {
        {ResultsDocument::MPMResultsType, "beam.mpm", "Select save location for MPM results file"},
        {ResultsDocument::FEAResultsType, "beam.fea", "Select save location for FEA results file"},
    };
    for (const Case &c : cases) {
        ResultsDocument document;
        document.setFileType(c.type);
        // The commands file gives both parts of the proposal: its folder, and its base name with
        // the extension of the results type, so beam.kvcmd becomes beam.mpm or beam.fea.
        document.setInputURL("/work/analyses/beam.kvcmd");
        const PanelRequest first = document.prepareSavePanel();
        EXPECT_EQ(first.directory, "/work/analyses") << qPrintable(c.name);
        EXPECT_EQ(first.fileName, c.name);
        EXPECT_EQ(first.title, c.title);
        // Asking for the panel uses up the proposal, so the order of the two calls matters. The
        // second request leaves folder and name empty, while the title still depends on the type
        // alone.
        const PanelRequest second = document.prepareSavePanel();
        EXPECT_TRUE(second.directory.isEmpty()) << qPrintable(c.name);
        EXPECT_TRUE(second.fileName.isEmpty()) << qPrintable(c.name);
        EXPECT_EQ(second.title, c.title) << qPrintable(c.name);
    }
}

TEST(ResultsDocumentFile, AxisymmetricLabelsNameTheirAxes)
{
    struct Case
    {
        // The analysis type decides the axis names. With 13 and 2 the labels speak of R, Z and θ,
        // while 10 keeps x and y: component 3 is "Stress RZ" for 13 and "Stress xy" for 10.
        int np;
        int component;
        QString label;
    };
    // Energies and temperature are in the table because their labels name no axis and must come
    // through unchanged. The velocity components 19, 20 and 21 are R, Z and θ in that order.
    const Case cases[] = {
        {13, 3, "Stress RZ"},
        {13, 4, "Stress θθ"},
        {13, 19, "Velocity R"},
        {13, 21, "Velocity θ"},
        {13, 20, "Velocity Z"},
        {13, 55, "Conc Grad ∂c/∂Z"},
        {13, 98, "Gradient FRZ"},
        {13, 27, "Total Energy"},
        {13, 22, "Strain Energy Density"},
        {13, 38, "Temperature"},
        {2, 9, "Strain RZ"},
        {10, 3, "Stress xy"},
    };
    for (const Case &c : cases) {
        ResultsDocument document;
        // The label needs only the analysis type, so no results have to be read.
        document.setNp(c.np);
        EXPECT_EQ(document.plotLabel(c.component), c.label) << "np " << c.np << ", component " << c.component;
    }
}

TEST(ResultsDocumentFile, PlotItemsFollowTheResults)
{
    const std::unique_ptr<ResultsDocument> fea = parsedRun("TarvekFEA", feaInput(1, 2), "fea");
    const std::unique_ptr<ResultsDocument> mpm2D = parsedRun("TarvekMPM", mpm2DInput(), "mpm");
    const std::unique_ptr<ResultsDocument> mpm3D = parsedRun("TarvekMPM", mpm3DInput(), "mpm");
    // These have an analysis type but no text, hence neither mesh nor archives. They separate what
    // the type allows from what the results at hand can show.
    ResultsDocument emptyFEA, empty2D, empty3D;
    emptyFEA.setNp(1);
    empty2D.setNp(10);
    empty3D.setNp(12);
    // The table is only meaningful if the runs have the kinds it names, so the test stops here
    // when one of them was not parsed as expected.
    ASSERT_TRUE(fea->isFEAAnalysis() && mpm3D->is3D() && !mpm2D->is3D());

    struct Case
    {
        const char *name;
        // Borrowed from the documents above, which live until the end of the test.
        const ResultsDocument *document;
        const char *title;
        bool enabled;
    };
    // Both the type and the content count. Mesh Plots is on for FEA and 2D MPM but off for 3D MPM
    // even with archives, and the contour plot of 3D MPM goes off once the archives are missing.
    // Crack Closure is the one title here that stays on without them.
    const Case cases[] = {
        {"FEA", fea.get(), "Particle Plots", false},
        {"FEA", fea.get(), "New Time Plot Window", false},
        {"FEA", fea.get(), "Mesh Plots", true},
        {"FEA", fea.get(), "New Mesh Contour Plot Window", true},
        {"FEA without a mesh", &emptyFEA, "Mesh Plots", false},
        {"3D MPM", mpm3D.get(), "Particle Plots", true},
        {"3D MPM", mpm3D.get(), "New Mesh Contour Plot Window", true},
        {"3D MPM", mpm3D.get(), "Mesh Plots", false},
        {"3D MPM without archives", &empty3D, "New Mesh Contour Plot Window", false},
        {"3D MPM without archives", &empty3D, "New Time Plot Window", false},
        {"2D MPM", mpm2D.get(), "Mesh Plots", true},
        {"2D MPM", mpm2D.get(), "New 2D Mesh Plot Window", true},
        {"2D MPM without archives", &empty2D, "Particle Plots", false},
        {"2D MPM without archives", &empty2D, "New Mesh Contour Plot Window", false},
        {"2D MPM without archives", &empty2D, "Crack Closure...", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.document->validateMenuString(c.title), c.enabled) << c.name << ": " << c.title;
}

TEST_F(ResultsWindowTest, StartersAskThePlotLayer)
{
    ResultsDocument *document = makeDocument(ResultsDocument::MPMResultsType);
    // The document is used through this pointer in every case below, so a failed creation has to
    // end the test.
    ASSERT_TRUE(document);
    using Kind = ResultsDocument::PlotRequest::Kind;
    struct Case
    {
        const char *name;
        int np;
        // A function, because the starters differ in their arguments: some take a toolbar name and
        // a menu title, others read a number out of the title, and one takes nothing.
        std::function<void(ResultsDocument &)> start;
        Kind kind;
        // For movie windows this follows from the item and the analysis type: mesh plots give 2
        // for FEA and 1 for MPM, particle plots 3 in 3D and 0 in 2D. The other kinds leave it at
        // -1.
        int plotType;
        // The position of a grid line, cut from the menu title. "Along x = 2.5" gives "2.5", while
        // a y position goes into second place, so "Along y = 3" gives "0,3".
        QString contour;
        int variable;
        // Optional, so that having no starting point differs from any point number. Only "Plot
        // Particle 42" sets it, to 42.
        std::optional<int> initialPoint;
    };
    // Either argument of beginMovie is enough to pick the plot: a toolbar item comes with its name
    // and an empty title, a menu item the other way round.
    const Case cases[] = {
        {"mesh plot toolbar item, FEA", 1, [](ResultsDocument &d) { d.beginMovie("MeshPlotsItem", ""); },
         Kind::MovieWindow, 2, {}, -1, {}},
        {"Mesh Plots menu item, MPM", 10, [](ResultsDocument &d) { d.beginMovie("", "Mesh Plots"); },
         Kind::MovieWindow, 1, {}, -1, {}},
        {"particle plots, 3D", 12, [](ResultsDocument &d) { d.beginMovie("ParticlePlotsItem", ""); },
         Kind::MovieWindow, 3, {}, -1, {}},
        {"particle plots, 2D", 10, [](ResultsDocument &d) { d.beginMovie("", "Particle Plots"); },
         Kind::MovieWindow, 0, {}, -1, {}},
        {"check run, FEA", 1, [](ResultsDocument &d) { d.showProblem(); }, Kind::MovieWindow, 2, {}, -1, {}},
        {"particle time plot", 10, [](ResultsDocument &d) { d.particleTimePlot("Plot Particle 42"); }, Kind::TimePlot,
         -1, {}, -1, 42},
        {"vertical grid plot", 10, [](ResultsDocument &d) { d.verticalGridPlot("Along x = 2.5"); }, Kind::Mesh2DPlot,
         -1, "2.5", 0, {}},
        {"horizontal grid particle plot", 10,
         [](ResultsDocument &d) { d.horizontalGridParticlePlot("Along y = 3"); }, Kind::Mesh2DPlot, -1, "0,3", 4, {}},
    };
    for (const Case &c : cases) {
        // The requests collect in the fixture, so without clearing them the count and the first
        // entry would belong to earlier cases.
        plotRequests.clear();
        // All cases share one document; changing its analysis type is enough to change which plot
        // the same item asks for.
        document->setNp(c.np);
        c.start(*document);
        ASSERT_EQ(plotRequests.size(), 1u) << c.name;
        const ResultsDocument::PlotRequest &request = plotRequests[0];
        EXPECT_EQ(request.kind, c.kind) << c.name;
        EXPECT_EQ(request.plotType, c.plotType) << c.name;
        EXPECT_EQ(request.contour, c.contour) << c.name;
        EXPECT_EQ(request.variable, c.variable) << c.name;
        EXPECT_EQ(request.initialPoint, c.initialPoint) << c.name;
    }

    // Without a plot layer the user is told, on the results window.
    ResultsDocument::setPlotHooks({});
    document->beginTimePlot();
    // Checked before the first record is read. The cases above must not have raised an alert
    // either, or the count would be higher.
    ASSERT_EQ(TestEnvironment::alerts().records().size(), 1);
    EXPECT_EQ(TestEnvironment::alerts().records()[0].alert.message, "These plots are not available yet.");
    EXPECT_EQ(TestEnvironment::alerts().records()[0].window, windowOf(document)->windowObject());
}
