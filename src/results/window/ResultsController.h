// The results window: the results text beside an index of its sections, the display-unit sheet,
// and the solver run that fills it (the input file beside the results file, the solver's command
// line, its live output, and saving and parsing its results when it ends).
#pragma once

#include "app/TaskWrapperController.h"
#include "platform/window/DocumentWindow.h"
#include "results/ResultsDocument.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class ArchiveController;
class CrackClosureSheet;
class ExtractController;
class LargeTextView;
class QAction;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QListView;
class ResOutlineSource;
class ResultsArchiveSheet;
class ResultsExtractSheet;
class ResultsUnitsSheet;
class TaskWrapper;

class ResultsController : public DocumentWindow, public ResultsDocument::Controller, public TaskWrapperController
{
    Q_OBJECT
public:
    /// The run's last line when it did not end with a solver's completion line.
    static const QString RunStoppedLine;  // "***** Corvanta RUN STOPPED"
    static const QString JobSubmittedLine; // "***** CORVANTA JOB SUBMITTED"

    explicit ResultsController(ResultsDocument *document, QWidget *parent = nullptr);
    ~ResultsController() override;

    /// The window factory of both results types: makes the window of a document once and
    /// brings it to the front afterwards.
    static void showResultsDocument(Document *document);

    ResultsDocument *resultsDocument() const { return m_doc; }

    // ---- ResultsDocument::Controller

    void launchAnalysis(const QString &xml, const QString &sourceFile, InterpretController *fromCtl, int bgFlag,
                        int procs) override;
    void displayWindow() override;
    void setWindowTitleText(const QString &title) override;
    QObject *windowObject() override { return this; }
    void scalePlots() override;

    // ---- the run

    /// The solver's command line: [solver, "-v" when validating, "-np" N when procs is above
    /// 0, "-a" for a check run, the input file].
    static QStringList solverArguments(const QString &solver, bool validate, int procs, bool checkRun,
                                       const QString &inputFile);
    /// The input file of a run from the results path without its extension: base + "-XML.kvcmd",
    /// or base + "-XML-N.kvcmd" with the first N from 1 that names no file.
    static QString inputFileFor(const QString &base);
    /// Whether a lower-cased last line is one of the solvers' completion lines.
    static bool isCompletionLine(const QString &lowerLine);

    /// Stops the running solver. A user's stop (`report`) ends the run as if the solver had
    /// stopped by itself; without it the stop only deletes the input file.
    void stopAnalysis(bool report);
    /// How the last run ended: its lower-cased completion line, else the run-stopped line; null
    /// before a run has ended.
    QString lastline() const { return m_lastline; }
    /// The end of a run: saves, cuts and parses the output (or closes the window when there is
    /// none, or after a background run).
    void didFinishProcess();
    /// Seconds waited after the input file is written, before the solver starts (tests use 0).
    void setInputFileDelay(double seconds) { m_inputFileDelay = seconds; }

    // ---- TaskWrapperController

    void appendOutput(const QString &text) override;
    void appendError(const QString &text) override;
    void processStarted() override;
    void processFinished(int status) override;

    // ---- the index, the output and the unit sheet

    /// Shows the sections selected in the index (nothing changes during a run).
    void outlineViewSelectionDidChange();
    /// Opens or closes the index pane.
    void toggleDrawer();
    /// Ends the unit sheet as its button with `tag` does: 0 (OK) applies the chosen units and
    /// re-parses when one changed.
    void scalingDone(int tag);
    /// Opens the current output as a results document of its own ("_tmp.mpm" beside the run's
    /// input file).
    void copyCurrentResults();
    /// Prints the output pane.
    void myCustomPrint();
    /// Whether a menu item of the window with this title is enabled.
    bool validateMenuItem(const QString &title) const;
    /// The Results menu: the display units, the index, the copy of the results and printing.
    void addDocumentMenus(QMenuBar *bar) override;

    // ---- crack closure (FEA results)

    /// Opens the crack-closure sheet with the remembered tip node and zero tractions.
    void crackClosureCommand() override;
    /// Computes for the sheet's tip node and tractions and shows the report.
    void crackClosureNow();
    void crackClosureDone();
    CrackClosureSheet *ccPanel() const { return m_ccPanel; }

    // ---- packing the results set into a compressed tar file

    /// Asks for the output file and starts the packing.
    void gzipMPMResults();
    /// Opens the packing sheet and starts tar on it shortly after.
    void beginArchive(const QString &path);
    void beginArchiveTask(const QString &path);
    /// The sheet's button: stops tar while it runs, else closes the sheet.
    void stopArchive();
    /// The end of the tar run.
    void closeArchive();
    ResultsArchiveSheet *archivePanel() const { return m_archivePanel; }
    ArchiveController *archiveCtrl() const { return m_archiveCtrl.get(); }

    // ---- extracting particle data with the extraction tool

    void runPelliscanPanel();
    /// Adds the quantity named `title` to the request.
    void pickQuantity(const QString &title);
    void useDefaultSet();
    /// Puts the request of the last extraction back.
    void resetQuantities();
    void extractSave();
    /// Stops the tool while it runs, else closes the sheet.
    void extractCancel();
    void appendExtractText(const QString &text);
    void extractRunMode();
    void extractSetupMode();
    ResultsExtractSheet *pelliscanPanel() const { return m_pelliscanPanel; }
    ExtractController *extractCtrl() const { return m_extractCtrl.get(); }
    /// The request view of the extraction sheet; null while it is closed.
    QPlainTextEdit *extractInput() const;
    const QString &lastCommands() const { return m_lastCommands; }
    void setLastCommands(const QString &commands) { m_lastCommands = commands; }
    const QString &extractRoot() const { return m_extractRoot; }

    LargeTextView *outputText() const { return m_outputText; }
    QListView *resultOutline() const { return m_resultOutline; }
    ResOutlineSource *resultSource() const { return m_resultSource; }
    ResultsUnitsSheet *scalingPanel() const { return m_scalingPanel; }
    QToolBar *toolBar() const { return m_toolBar; }
    /// The toolbar item with an identifier ("ResultsIndex", "StopAnalysis", ...); null if none.
    QAction *toolbarItem(const QString &identifier) const;
    /// Enables the toolbar items for the run state and the results.
    void validateToolbarItems();

    const QString &tempFile() const { return m_tempFile; }
    void setTempFile(const QString &path) { m_tempFile = path; }
    int submit() const { return m_submit; }
    void setSubmit(int submit) { m_submit = submit; }
    const QFont &resFont() const { return m_resFont; }
    void setResFont(const QFont &font);

private:
    void setupToolBar();
    void cantStartAnalysis();
    /// Shows the parse's message, when there is one.
    void decodeError(const QString &message);
    /// Parses the document's sections as after a run; a message is shown after a zero delay.
    void parseResults();
    void saveResults();
    void scrollToVisible();
    void scrollToTop();
    /// The last line of the output pane, trailing line ends skipped.
    QString lastOutputLine() const;
    void windowClosing();
    /// An informational sheet on the window.
    void showInformation(const QString &message, const QString &detail);

    QPointer<ResultsDocument> m_doc;
    QSplitter *m_resultsPanels = nullptr;
    LargeTextView *m_outputText = nullptr;
    QListView *m_resultOutline = nullptr;
    ResOutlineSource *m_resultSource = nullptr;
    ResultsUnitsSheet *m_scalingPanel = nullptr;
    QToolBar *m_toolBar = nullptr;

    bool m_beingReleased = false;
    TaskWrapper *m_myTask = nullptr; ///< a child of the window, so it never outlives it
    QString m_stdError;
    QString m_tempFile;
    bool m_finishedOption = false;
    int m_submit = 0;
    QFont m_resFont;
    QString m_lastline;
    /// The solver's own last line, taken before the error details are appended.
    QString m_solverLastLine;
    bool m_launchFromScript = false;
    /// Set while a run wrote to standard error, so the end does not report it as done.
    bool m_errorReported = false;
    bool m_scrollPending = false;
    double m_inputFileDelay = 1.0;

    CrackClosureSheet *m_ccPanel = nullptr;
    ResultsArchiveSheet *m_archivePanel = nullptr;
    std::unique_ptr<ArchiveController> m_archiveCtrl;
    ResultsExtractSheet *m_pelliscanPanel = nullptr;
    QString m_lastCommands = QStringLiteral("");
    QString m_extractRoot = QStringLiteral("ParticleData");
    std::unique_ptr<ExtractController> m_extractCtrl;
};
