// The document of one solver results text: the text as named sections, and the model a parse
// builds from them (units, analysis description and type, the mesh, the materials, the
// boundary-condition glyphs, the FEA results or the MPM run data and archive list), and the
// material points and cracks of the archive step loaded last. This is the reading and parsing
// half; the window and the run belong to the window layer.
#pragma once

#include "inputmodel/geometry/Rect3.h"
#include "inputmodel/materials/Material.h"
#include "language/ScriptObject.h"
#include "mesh/BoundaryCondition.h"
#include "mesh/Element.h"
#include "mesh/MaterialPointDocument.h"
#include "mesh/MeshPlotDocument.h"
#include "mesh/MaterialPointList.h"
#include "mesh/NodalPoint.h"
#include "platform/Alerts.h"
#include "platform/Document.h"
#include "results/ArchiveFormat.h"
#include "results/LoadedArchiveStep.h"
#include "results/MPMArchive.h"
#include "results/PointDimensions.h"
#include "results/ResultSection.h"
#include "results/ZVUnits.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <optional>
#include <vector>

/// The boundary-condition glyphs of a results set, in the order of the results text.
using BCList = std::vector<std::unique_ptr<BoundaryCondition>>;
/// The materials of a results set; 0-based material numbers index it.
using MaterialList = std::vector<std::unique_ptr<Material>>;

class ArchivePrefetch;
class InterpretController;

class ResultsDocument : public Document, public MeshPlotDocument, public ScriptObject
{
    Q_OBJECT
public:
    /// What the document asks of its results window (ResultsController); the window registers
    /// itself with setResControl and unregisters before it goes.
    class Controller
    {
    public:
        virtual ~Controller() = default;
        /// Writes the solver input beside the results file and starts the solver.
        virtual void launchAnalysis(const QString &xml, const QString &sourceFile, InterpretController *fromCtl,
                                    int bgFlag, int procs) = 0;
        /// Brings the results window to the front.
        virtual void displayWindow() = 0;
        /// Titles the results window (a background run names its results file).
        virtual void setWindowTitleText(const QString &title) = 0;
        /// The window: the object of its "ResultsClosing" notification and the parent of its
        /// sheets.
        virtual QObject *windowObject() = 0;
        /// Opens the display-unit sheet on the results window.
        virtual void scalePlots() {}
        /// Opens the crack-closure sheet on the results window.
        virtual void crackClosureCommand() {}
        /// The last line of the finished run as the window judged it (the solver's completion line
        /// in lower case, or the stop line); null before a run ends.
        virtual QString lastline() const { return QString(); }
        /// Stops the running solver (`report`: the end of the run is reported as usual).
        virtual void stopAnalysis(bool report) {}
        /// Appends a note at the end of the window's output view (the results window's
        /// appendOutput, which also receives the solver's output).
        virtual void appendOutput(const QString &text) { Q_UNUSED(text) }
    };

    /// What a window or plot starter asks of the plot layer: a mesh plot or movie window of a
    /// PlotType, or a results x-y plot document of a type with its settings.
    struct PlotRequest
    {
        enum Kind { MovieWindow, TimePlot, Mesh2DPlot };
        Kind kind = MovieWindow;
        /// MovieWindow: 0 MPM particles 2D, 1 MPM results on the background mesh 2D, 2 FEA
        /// mesh 2D, 3 MPM particles 3D.
        int plotType = -1;
        /// TimePlot and Mesh2DPlot: "VKSTimePlotDocument" or "VKSMesh2DPlotDocument".
        QString documentType;
        /// TimePlot: the property "initialpoint", when the starter sets it.
        std::optional<int> initialPoint;
        /// Mesh2DPlot: the contour and the variable, when the starter sets them.
        QString contour;
        int variable = -1;
    };
    /// Installed by the plot layer: starts what a request asks for (bringing an open movie
    /// window of the same plot type to the front instead of making another), and closes the
    /// document's mesh plot and movie windows.
    struct PlotHooks
    {
        std::function<void(ResultsDocument &, const PlotRequest &)> start;
        std::function<void(ResultsDocument &)> closePlotWindows;
    };
    static void setPlotHooks(PlotHooks hooks);

    /// Posted by the results window as it closes, with its windowObject() as object.
    static const QString ResultsClosingNotification; // "ResultsClosing"
    // The analysis status texts.
    static const QString StatusUnknown;   // "unknown"
    static const QString StatusAnalyzing; // "analyzing"
    static const QString StatusDone;      // "done"
    static const QString StatusNoResults; // "no MPM or FEA analysis results"
    static const QString StatusIncomplete; // "incomplete MPM or FEA analysis results"
    static const QString StatusError;     // "MPM or FEA analysis error occurred"

    /// The document types of results files ("mpm" and "fea") and the refused package type.
    static const QString MPMResultsType;
    static const QString FEAResultsType;
    static const QString MPMPackageType;

    explicit ResultsDocument(QObject *parent = nullptr);
    ~ResultsDocument() override;

    // ---- the document and its run

    Controller *resControl() const { return m_resControl; }
    void setResControl(Controller *controller) { m_resControl = controller; }
    const QString &analysisStatus() const { return m_analysisStatus; }
    void setAnalysisStatus(const QString &status) { m_analysisStatus = status; }
    /// Whether a script should keep waiting: the status is "analyzing".
    bool processing() const { return m_analysisStatus == StatusAnalyzing; }
    QString docType() const { return QStringLiteral("Results"); }
    /// The commands file the results come from; proposes the save location once.
    const QString &inputURL() const { return m_inputURL; }
    void setInputURL(const QString &path) { m_inputURL = path; }
    /// The save panel of the document: with a commands file location held, that file's folder,
    /// its base name with ".mpm" or ".fea" and the message of the results type; the location is
    /// forgotten, so only the first save proposes it. Without one, a plain panel.
    PanelRequest prepareSavePanel();
    /// The save panel of a results file of a run of `commandsPath` (null: a plain panel of
    /// the type): that file's folder, its base name with ".mpm" or ".fea" and the message of
    /// the results type. A background run asks with it too.
    static PanelRequest savePanelBeside(const QString &commandsPath, bool mpm);
    /// The commands window hands a run over: closes the plot windows, forgets the global
    /// results file, titles a background run's window, brings the window to the front and has
    /// it launch the solver. `type` is not used (the window set it already).
    void docLaunchAnalysis(const QString &xml, const QString &sourceFile, InterpretController *fromCtl, int type,
                           int bgFlag, int procs);
    /// Brings the results window to the front.
    void displayWindow();
    /// Closes the document's mesh plot and movie windows.
    void closePlotWindows();
    /// The types a save may write: only the document's own.
    QStringList writableTypes() const { return {fileType()}; }
    /// Opens a results file as a document of its own and shows it, closing a document of the
    /// same file first; a failure shows "The results file could not be opened.". Answers the
    /// document, or null.
    static ResultsDocument *openResultsFile(const QString &path);
    /// Parses as a window does after reading or a run: again while the display length unit
    /// switches for a tiny mesh, a bounded number of times. Null on success, else the message.
    QString decodeResultsSettled();

    // ---- plots started from the document (menu and toolbar actions)

    /// The mesh plot (a sender with the identifier "MeshPlotsItem" or the title "Mesh Plots")
    /// or else the particle plot of the results.
    void beginMovie(const QString &senderIdentifier, const QString &senderTitle);
    /// The model plot after a check run: particles for MPM results, the mesh for FEA results.
    void showProblem();
    void beginTimePlot();
    /// A time plot starting at the particle numbered by the last word of the sender's title.
    void particleTimePlot(const QString &senderTitle);
    void beginMesh2DPlot();
    // Mesh plots along the contour named by the last word of the sender's title.
    void verticalGridPlot(const QString &senderTitle);
    void horizontalGridPlot(const QString &senderTitle);
    void verticalGridParticlePlot(const QString &senderTitle);
    void horizontalGridParticlePlot(const QString &senderTitle);
    /// Hands the display-unit choice to the results window.
    void scalePlots();
    /// Hands the crack-closure command to the results window.
    void crackClosureCommand();
    /// Whether the menu item or toolbar item of this title (a toolbar item's tool tip) is
    /// enabled for these results.
    bool validateMenuString(const QString &title) const;
    /// The label of a plot component; axisymmetric results name their axes R, Z and θ.
    QString plotLabel(int component) const;

    // ---- sections

    /// Cuts the text into sections, replacing the old list; parses nothing.
    void setResults(const QString &text);
    /// The sections. Each holds its place in the text's bytes and makes its content text when
    /// first asked for it (ResultSection::content), so showing them one by one copies nothing.
    const std::vector<ResultSection> &resultParts() const { return m_resultParts; }
    /// The first section whose name begins with `key` (case counts); null when none does.
    const ResultSection *findSection(QStringView key) const;
    /// The content of the first section whose name begins with `key` (case counts); the empty
    /// text when none does.
    QString resultsSection(QStringView key) const;
    /// The whole text rebuilt from the sections: each content followed by "\n\n".
    QString results() const;
    /// results() as UTF-8, joined from the sections' bytes without making the text.
    QByteArray resultsUtf8() const;

    // ---- parsing

    /// Parses the sections into the model. Answers a null text on success; "rescale" when
    /// `checkRescale` allowed the display length unit to change for a tiny mesh and it did (the
    /// caller parses again); otherwise the message saying why parsing stopped. Nothing is thrown.
    /// The model keeps what was read before a failure, and every object in it is whole.
    QString decodeResults(bool checkRescale);
    /// Forgets the parsed model; first stops and waits for the work that reads it on other
    /// threads (addResultsReader).
    void clearResults();
    /// Work on other threads that reads the parsed model (a plot document's worker) registers
    /// how it is stopped and waited for, under its owner; clearing the results runs each first,
    /// so that nothing frees what a worker reads. Main thread.
    void addResultsReader(const QObject *owner, std::function<void()> stopAndWait);
    void removeResultsReader(const QObject *owner);
    /// The data lines of one table in `section`: after the column heading line that begins with
    /// `after` (or with `oldAfter`, when given) and the underline that follows it; or the whole
    /// text of the side file a "File:" line names; or the whole section. Throws VKSFileError
    /// when a side file cannot be read or its name leaves the results folder.
    QString extractDataFrom(const QString &section, QStringView after, QStringView oldAfter = {});
    /// Switches the display length unit to nm or μm when the mesh is tiny in display units, and
    /// answers whether the unit changed. It only ever switches to a smaller unit, so repeated
    /// parses settle instead of alternating.
    bool needsMeshRescaling();
    /// The path of `name` in the folder of the results file; null without a file.
    QString rootPath(const QString &name) const;
    QString myFileName() const { return filePath(); }
    /// Notes a file that belongs to the results set besides the results and archive files; a
    /// path already noted is not listed twice.
    void addMoreArchives(const QString &path);

    // ---- the model

    const QString &analTitle() const { return m_analTitle; }
    const QString &analUser() const { return m_analUser; }
    qint32 nnodes() const { return m_nnodes; }
    qint32 nelems() const { return m_nelems; }
    /// The AnalysisType of the results.
    qint32 np() const override { return m_np; }
    void setNp(qint32 np) { m_np = np; }
    bool isFEAAnalysis() const { return m_np < 9; }
    bool isMPMAnalysis() const { return m_np > 8; }
    bool isAxisymmetric() const override { return m_np == 2 || m_np == 13; }
    bool is3D() const override { return m_np == 12; }

    const NodeList &nodes() const override { return m_nodes; }
    const ElementList &elements() const override { return m_elements; }
    /// Whether the mesh holds interface elements (the sixth FEA result flag).
    bool hasInterfaceElements() const { return m_arch.feaResults[5] == 'Y'; }
    /// The undeformed and displaced mesh boxes, in display length units.
    const Rect3 &meshBounds() const { return m_meshBounds; }
    const Rect3 &dispMeshBounds() const { return m_dispMeshBounds; }

    ZVUnits &units() { return m_units; }
    const ZVUnits &units() const { return m_units; }
    /// The archive format of the results set; it refers to this document and its units.
    ArchiveFormat &arch() { return m_arch; }
    const ArchiveFormat &arch() const override { return m_arch; }
    /// The background-cell record of MPM results: the smallest cell side in display units (not
    /// above 0 when no cell size is known), then the sides in x, y and z divided by it.
    const std::array<double, 4> &grid() const { return m_grid; }
    /// The grid record; none when the results give no cell size.
    std::optional<std::array<double, 4>> axisRatios() const;
    /// (smallest, largest) background cell side, from the grid record or else from the elements.
    SideRange findSideRange() const;
    /// Side files of the results set; none until the first is noted.
    const std::optional<QStringList> &moreArchives() const { return m_moreArchives; }

    // ---- materials and boundary conditions

    const MaterialList &materials() const { return m_materials; }
    QStringList materialNames() const;
    /// Whether the particles of the material at a 0-based position are drawn; true for a
    /// position without a material.
    bool drawMaterial(int index) const override;
    /// Shows or hides the particles of every rigid material; the other flags stay.
    void setRigidVisible(bool visible);
    /// One 'Y' or 'N' per material; kept from parse to parse.
    const QByteArray &drawMaterials() const { return m_drawMaterials; }
    const BCList &bcList() const { return m_bcList; }

    // ---- FEA results

    /// FEA results whose nodal displacements were read.
    bool hasNodalDisplacements() const { return isFEAAnalysis() && m_arch.feaResults[0] == 'Y'; }
    /// The sum of the element energies read, in display energy units; 0 for MPM results.
    double totalEnergy() const { return m_totalEnergy; }

    // ---- MPM run data and the loaded step

    bool hasPorePressure() const { return m_hasPorePressure; }
    /// The global results file; null when there is none.
    const QString &globalPath() const { return m_globalPath; }
    void setGlobalPath(const QString &path) { m_globalPath = path; }
    /// The archive root path without its last character; the side files are named by
    /// appending to it.
    const QString &archPath() const { return m_archPath; }
    void setArchPath(const QString &path) { m_archPath = path; }
    const std::vector<std::shared_ptr<MPMArchive>> &archives() const { return m_archives; }
    const PointDimensions &pointDims() const { return m_pointDims; }

    /// Loads archive `index` (0-based, results order) as the current step; false, with the
    /// previous step still loaded, when it cannot be read. On the main thread a prefetch of
    /// the archive is waited for and taken instead of reading it again, and once it loaded,
    /// `readAhead` (when it names an archive) is prefetched in the memory of the step it
    /// replaced.
    bool readArchive(int index, int readAhead = -1);
    /// Starts reading archive `index` on a thread of its own for a readArchive of it soon after
    /// (the next frame of a playing movie), dropping a prefetch of another archive. The
    /// thread touches nothing of the document: readArchive of that archive takes its step over
    /// on the main thread, and a read of any other archive, clearing the results or the
    /// document's end drop it, waiting for the thread. Nothing starts for an archive out of
    /// range, for 3D crack surfaces (their read notes side files in the document) or while a
    /// frame export has the document. Main thread.
    void prefetchArchive(int index) { prefetchArchive(index, MaterialPointList()); }
    /// Drops the prefetch, if any, once its thread ended. Main thread.
    void dropPrefetch();
    /// The archive a prefetch reads or has read; -1 without one.
    int prefetchedArchive() const;
    /// Once for each archive found cut short by readArchive: an alert on `window` that names
    /// it and how many of the particles it holds (main thread, after the load).
    void showArchiveNote(QObject *window);
    const MaterialPointList &mpmPoints() const { return m_step->points; }
    const CrackList &mpmCracks() const { return m_step->cracks; }
    /// The loaded step as a whole: a holder keeps its particles and cracks valid after another
    /// step was loaded or the results were cleared.
    std::shared_ptr<const LoadedArchiveStep> loadedStep() const { return m_step; }
    qint32 currentLoaded() const { return m_currentLoaded; }
    int currentStep() const override { return m_currentStep; }
    /// Seconds the last successful load took.
    double readTime() const { return m_readTime; }
    /// True while a frame export steps through the archives on its own thread (main thread
    /// only). The export's worker then owns the loaded step and the plot values of the mesh
    /// and particles: it loads archives and values into them, and in its frame step on the
    /// main thread (the worker waiting) the exporting window draws them into the frame.
    /// Meanwhile the main thread:
    /// - loads no archive (stepping, play and the mesh x-y requests refuse);
    /// - loads no values into the mesh or the particles and recolours nothing: the plot
    ///   windows remember such a load and do it when the export ends, and the exporting
    ///   window's options are disabled;
    /// - walks neither (the hover read-outs read nothing) and draws them only in the frame
    ///   step (the other windows' views are suspended);
    /// - clears nothing (closing the plot windows waits for the export first).
    /// What reads only the archive files or its own copy (time plots, a mesh x-y request
    /// running with the step it holds) goes on.
    bool exportingFrames() const { return m_exportingFrames; }
    void setExportingFrames(bool exporting) { m_exportingFrames = exporting; }

    // ---- what scripts ask (the scripting handlers take their evaluated arguments by name)

    /// The first column and the column titled `name` of the global results file, or every
    /// column when `name` is null: each a list of its title and then its values (numbers, or
    /// texts when `asString`, "nan" for a field that is no number). Empty when the file cannot
    /// be read, has no "#setName" title row, has no column of that title, has a short row or,
    /// for numbers, a field that is no number.
    QVariantList readGlobalColumn(const QString &name, bool asString) const;
    /// The 1-based number of the node nearest to (x, y) in display length units (the first of
    /// equally near nodes); 0 without nodes.
    int LocateNodeNearX(double x, double y) const;
    /// "secName": the section's text.
    QString scriptFindSection(const QVariantMap &arguments) const;
    /// "colName": readGlobalColumn of it as numbers; empty without a global results file.
    QVariantList scriptReadGlobal(const QVariantMap &arguments) const;
    /// "coordinates": a list of x and y in the length unit of the results file; the nearest
    /// node, or 0 when the argument is not a list of two numbers or there are no nodes.
    int scriptFindNode(const QVariantMap &arguments) const;
    /// Closes the document without saving.
    void scriptCloseDocNoSave();
    /// Opens a shown time plot document for these results with every option of the "properties"
    /// record as its request; answers it, or null when no plot could be made.
    QObject *handlePlotVsTimeScriptCommand(const QVariantMap &arguments);
    /// The same with a mesh x-y plot document.
    QObject *handlePlotVsXYScriptCommand(const QVariantMap &arguments);
    /// "energy", "section" and its name, "name", "path", "folder", "class"; none otherwise.
    QString wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender) override;
    /// "archives": a list value over the archive list.
    ScriptValue wqis_getObjectAttribute(const QString &name, RunServerInterface &sender) override;

    // ---- crack closure of FEA results

    /// The energy release rates of the crack whose tip is the 1-based node `tip`, with the edge
    /// ahead running to node `toNode`; `traction` is (shear, normal) on the crack faces in MPa.
    /// The result keys are numbers in N, mm, MPa and J/m^2; a failure answers only "ERROR" with
    /// its message.
    QVariantMap crackClosureNode_toNode_traction(int tip, int toNode, const Point3 &traction) const;
    /// The first success over the nodes next to `tip` in the elements that have it as a corner,
    /// else an "ERROR" listing each node tried.
    QVariantMap crackClosureNode_traction(int tip, const Point3 &traction) const;
    /// "tipNode", "adjNode" (below 1 or absent: try every adjacent node), "normTract" and
    /// "shearTract" (0 when absent).
    QVariantMap scriptCrackClosure(const QVariantMap &arguments) const;
    /// The text the crack-closure sheet shows for a result: the error message, or the drawing
    /// of the elements, the lengths, forces and openings and the energy release rates.
    static QString crackClosureReport(const QVariantMap &result, double normalTraction, double shearTraction);

    // ---- what the material points ask

    std::span<const double> pointDimsOf(qint64 index) const override { return m_pointDims.entry(index); }
    void pointDimsOfMany(const qint64 *indices, qsizetype count, std::span<const double> *lists) const override
    {
        for (qsizetype i = 0; i < count; ++i)
            lists[i] = m_pointDims.entry(indices[i]);
    }
    const Material *materialAt(int material) const override;
    bool newUnitsVersion() const override { return m_units.newUnitsVersion(); }
    double strainScale() const override { return m_units.strainScale(); }
    double calcVelocityScale() const override { return m_units.calcVelocityScale(); }

    // ---- what the plot value loaders change (plot values, natural coordinates, colours and
    // outlines of the mesh and the loaded step)

    NodeList &plotNodes() override { return m_nodes; }
    MaterialPointList &plotPoints() override { return m_step->points; }
    double loadedTime() const override
    {
        return m_currentLoaded >= 0 && size_t(m_currentLoaded) < m_archives.size() ? m_archives[m_currentLoaded]->time()
                                                                                    : 0.0;
    }
    bool subDisplaced() const override { return m_subDisplaced; }
    void setSubDisplaced(bool displaced) override { m_subDisplaced = displaced; }
    ResultsDocument *resultsDocument() override { return this; }
    double lengthScale() const override { return m_units.lengthScale(); }
    double altTimeScale() const override { return m_units.altTimeScale(); }

protected:
    QByteArray dataOfType(const QString &type, QString *error) const override;
    bool readFromPath(const QString &path, const QString &type, QString *error) override;
    bool readFromData(const QByteArray &data, const QString &type, QString *error) override;

private:
    /// The message of a type that cannot be read; null for the two results types.
    static QString refusedTypeMessage(const QString &type);
    /// Hands a request to the plot layer; without one, says that these plots are not there.
    void startPlot(const PlotRequest &request);

    /// Cuts bytes [begin, end) of valid UTF-8 into sections, replacing the old list; the
    /// sections share the bytes.
    void cutSections(const QByteArray &bytes, qsizetype begin, qsizetype end);
    /// extractDataFrom without copying: a view into `section`, or into `sideFile`, which then
    /// holds the side file's text. Both must outlive the view.
    QStringView locateData(const QString &section, QStringView after, QStringView oldAfter, QString &sideFile);
    /// The same on the bytes of a section (null: a missing section, read as empty). The view is
    /// into the section's bytes or into `sideFile`, which then holds the side file's bytes and
    /// makes `utf8` false: side files are read as Latin-1.
    QByteArrayView locateTable(const ResultSection *section, QStringView after, QStringView oldAfter,
                               QByteArray &sideFile, bool &utf8);
    /// The text of the side file a "File:" line names (the line after "File:"); throws
    /// VKSFileError when the name leaves the results folder or the file cannot be read.
    QByteArray readSideFile(QStringView rest);
    void readUnitsLine();
    void readAnalysisDescription();
    QString readCountsAndType();
    QString readNodes(bool checkRescale);
    QString readElements();
    QString readMaterials();
    QString readBoundaryConditions();
    QString readNodalDisplacements();
    QString readMPMRunData();
    QString readArchiveList();
    void readPointSizes(qint64 pointCount);
    QString readElementResults();
    QString readAverageNodalStresses();
    QString readStrainEnergies();

    Controller *m_resControl = nullptr;
    QString m_analysisStatus = StatusUnknown;
    QString m_inputURL;

    std::vector<ResultSection> m_resultParts;

    QString m_analTitle;
    QString m_analUser;
    qint32 m_nnodes = 0;
    qint32 m_nelems = 0;
    qint32 m_np = 11;
    NodeList m_nodes;
    ElementList m_elements;
    Rect3 m_meshBounds;
    Rect3 m_dispMeshBounds;
    ZVUnits m_units;
    ArchiveFormat m_arch;
    std::array<double, 4> m_grid = {-1.0, 0.0, 0.0, 0.0};
    std::optional<QStringList> m_moreArchives;
    MaterialList m_materials;
    QByteArray m_drawMaterials;
    BCList m_bcList;
    double m_totalEnergy = 0.0;
    bool m_hasPorePressure = false;
    QString m_globalPath;
    QString m_archPath;
    std::vector<std::shared_ptr<MPMArchive>> m_archives;
    PointDimensions m_pointDims;
    /// Makes `step`, read from archive `index`, the loaded step. Answers the particles of the
    /// step it replaced when nothing else holds that step; the caller lets them go.
    MaterialPointList installStep(int index, std::shared_ptr<LoadedArchiveStep> step, bool cutShort);
    /// After a load on the main thread: prefetches `readAhead` (when it names an archive) in
    /// the memory of `retired`, else lets `retired` go.
    void afterLoad(MaterialPointList retired, int readAhead);
    /// prefetchArchive, the particles of `retired` going on its thread before the read.
    void prefetchArchive(int index, MaterialPointList retired);
    /// The next archive read ahead on its own thread; main thread only.
    std::unique_ptr<ArchivePrefetch> m_prefetch;
    /// Never null; replaced as a whole by each load.
    std::shared_ptr<LoadedArchiveStep> m_step = std::make_shared<LoadedArchiveStep>();
    qint32 m_currentLoaded = -1;
    qint32 m_currentStep = -1;
    double m_readTime = 0.0;
    /// The archives found cut short so far (each is reported once), and the report waiting
    /// to be shown.
    std::set<int> m_cutShortNoted;
    QString m_archiveNote;
    void noteCutShort(int index, qint64 held);
    bool m_subDisplaced = false;
    bool m_exportingFrames = false;
    std::vector<std::pair<const QObject *, std::function<void()>>> m_readers;
};
