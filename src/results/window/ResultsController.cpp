/*
 * Shows a results document as a section index beside a text pane, and runs the solver that fills
 * it. launchAnalysis writes an input file and starts the task, whose output grows in the pane.
 * processFinished sorts the ending into error, submitted job or plain finish, and didFinishProcess
 * hands the text to the document, saves it and has it parsed. Outside a run the pane is rebuilt
 * from the sections picked in the index. The sheets for units, crack closure, packing and
 * extraction are each held by a pointer that doubles as the "already open" test.
 */
#include "results/window/ResultsController.h"

#include "app/AppController.h"
#include "app/PreferencesController.h"
#include "app/TaskWrapper.h"
#include "commands/InterpretController.h"
#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"
#include "language/NumericStart.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/window/LargeTextView.h"
#include "platform/window/ToolbarCustomizeDialog.h"
#include "results/ResultsExport.h"
#include "results/window/ArchiveController.h"
#include "results/window/CrackClosureSheet.h"
#include "results/window/ExtractController.h"
#include "results/window/ResOutlineSource.h"
#include "results/window/ResultsArchiveSheet.h"
#include "results/window/ResultsExtractSheet.h"
#include "results/window/ResultsUnitsSheet.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <memory>

#include <unistd.h>

// Run diagnostics are for whoever looks for them (QT_LOGGING_RULES="corvanta.run.info=true"),
// not for every batch run's standard error.
Q_LOGGING_CATEGORY(lcRun, "corvanta.run", QtWarningMsg)

const QString ResultsController::RunStoppedLine = QStringLiteral("***** Corvanta RUN STOPPED");
// Both lines are written by the window, not by the solver: this one after a background launch, the
// one above when a run ends without a known completion line.
const QString ResultsController::JobSubmittedLine = QStringLiteral("***** CORVANTA JOB SUBMITTED");

namespace {

/// The width of the index pane, shared by every results window while the application runs.
int g_indexWidth = 200;

/// At most this many selected sections are shown at once.
constexpr int MaxShownSections = 100;

/// One item of the results toolbar.
struct ToolbarItem
{
    // Becomes the action's object name, by which toolbarItem finds it, so it has to be unique
    // among the window's actions.
    const char *identifier;
    const char *label;
    // For the plot items this is more than a hint: validateToolbarItems passes the action's tool
    // tip to the document, which answers whether the item is enabled.
    const char *toolTip;
    int icon; ///< a QStyle::StandardPixmap, or -1 for none
};

const ToolbarItem kToolbarItems[] = {
    {"ResultsIndex", "Index", "Toggle display of results index", QStyle::SP_FileDialogListView},
    {"StopAnalysis", "Stop", "Stop FEA or MPM analysis", QStyle::SP_BrowserStop},
    {"ToolBarHelpItem", "Help", "Help", QStyle::SP_DialogHelpButton},
    {"ParticlePlotsItem", "Particle Plots", "Particle Plots", -1},
    {"MeshPlotsItem", "Mesh Plots", "Mesh Plots", -1},
    {"TimePlotsItem", "Time Plots", "New Time Plot Window", -1},
    {"Mesh2DPlotsItem", "Mesh 2D Plots", "New Mesh Contour Plot Window", -1},
    {"ShowProcessInfo", "Process Info", "Show process info window", QStyle::SP_MessageBoxInformation},
};

/// The items whose action belongs to the document, and so does their enabling.
bool isDocumentItem(const QString &identifier)
{
    // Matches the four plot entries of the table. A new identifier with this ending would have its
    // enabling decided by the document too.
    return identifier.endsWith(QLatin1String("PlotsItem"));
}

/// Calls an action of the application delegate, when it has one of that name.
void askApplication(const char *action)
{
    QObject *app = SharedAppController();
    // The lookup uses the full signature, such as "showHelp()", so the method must take no
    // arguments and be known to the meta-object system as a slot or invokable.
    if (app && app->metaObject()->indexOfMethod(QByteArray(action) + "()") >= 0)
        QMetaObject::invokeMethod(app, action);
}

/// The answer of a question to the application delegate; false when it has none of that name.
bool applicationAnswers(const char *question)
{
    QObject *app = SharedAppController();
    bool answer = false;
    if (app && app->metaObject()->indexOfMethod(QByteArray(question) + "()") >= 0)
        QMetaObject::invokeMethod(app, question, Q_RETURN_ARG(bool, answer));
    // Stays false as well when the call itself fails, which leaves the menu item that depends on
    // it disabled.
    return answer;
}

/// Writes the solver input as UTF-8 into a new file and forces it to disk; false when the file
/// cannot be made or written (a half-written file is removed).
bool writeInputFile(const QString &path, const QString &xml)
{
    QFile file(path);
    // A new file only: the name was chosen as free, and an existing file is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray data = xml.toUtf8();
    // The order matters: flush hands Qt's own buffer to the system, and fsync then forces the
    // system's copy to disk. A short write or a failed flush ends the chain early and counts as
    // failure.
    const bool written = file.write(data) == data.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!written)
        file.remove();
    return written;
}

} // namespace

ResultsController::ResultsController(ResultsDocument *document, QWidget *parent)
    : DocumentWindow(document, parent)
    , m_doc(document)
{
    // The document holds a pointer back to its window; the destructor takes it away again.
    m_doc->setResControl(this);
    m_doc->setAnalysisStatus(ResultsDocument::StatusUnknown);

    m_resFont = QFont(QStringLiteral("Courier"), 12);
    m_resFont.setStyleHint(QFont::TypeWriter);

    m_resultsPanels = new QSplitter(Qt::Horizontal, this);
    m_resultOutline = new QListView(m_resultsPanels);
    m_resultOutline->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_resultOutline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model borrows the document's own section list, so it has to be handed the list again
    // after a run replaces the results.
    m_resultSource = new ResOutlineSource(&m_doc->resultParts(), this);
    m_resultOutline->setModel(m_resultSource);
    // Results texts run to hundreds of megabytes: the view shows the sections' own text and
    // lays out only the lines in sight.
    m_outputText = new LargeTextView(m_resultsPanels);
    m_outputText->setFont(m_resFont);
    m_resultsPanels->addWidget(m_resultOutline);
    m_resultsPanels->addWidget(m_outputText);
    m_resultsPanels->setStretchFactor(1, 1);
    setCentralWidget(m_resultsPanels);
    resize(900, 600);
    setFrameAutosaveName(QStringLiteral("ResultsWindow"));

    // Selecting "ALL RESULTS" fills the output pane.
    connect(m_resultOutline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultsController::outlineViewSelectionDidChange);
    // This has to follow the connection above, since the selection signal is what fills the pane.
    m_resultOutline->setCurrentIndex(m_resultSource->index(0));

    setupToolBar();
    connect(this, &DocumentWindow::windowWillClose, this, &ResultsController::windowClosing);

    // An opened results file is parsed as it shows; one that held no sections at all (no
    // results text) says so rather than showing an empty window.
    if (!m_doc->resultParts().empty() || !m_doc->filePath().isEmpty())
        parseResults();
    validateToolbarItems();
    // A window 900 wide gives 200 to the index and 700 to the text. The lower bound of 1 keeps the
    // text pane's size positive in a window narrower than the index.
    m_resultsPanels->setSizes({g_indexWidth, std::max(width() - g_indexWidth, 1)});
}

ResultsController::~ResultsController()
{
    // The sheets go first, while the runners their closing releases still exist.
    delete m_ccPanel;
    // Left to the base class, this sheet would be destroyed after the members that its destroyed
    // handler resets.
    delete m_archivePanel;
    delete m_pelliscanPanel;
    // A child still running is ended without a report: nothing is left to show it in.
    if (m_myTask && m_myTask->findRunning())
        stopAnalysis(false);
    // If another controller has registered with the document since, its registration stays.
    if (m_doc && m_doc->resControl() == this)
        m_doc->setResControl(nullptr);
}

void ResultsController::showResultsDocument(Document *document)
{
    auto *results = qobject_cast<ResultsDocument *>(document);
    if (!results)
        return;
    // A document gets one results window: an existing one is brought forward, and a new one is
    // made if the search finds none.
    for (DocumentWindow *window : windowsOf(document)) {
        if (auto *controller = qobject_cast<ResultsController *>(window)) {
            controller->displayWindow();
            return;
        }
    }
    (new ResultsController(results))->displayWindow();
}

void ResultsController::displayWindow()
{
    show();
    // Showing a window that is already visible would leave it behind others, so it is also raised
    // and given the focus.
    raise();
    activateWindow();
}

void ResultsController::setWindowTitleText(const QString &title)
{
    // Qt replaces "[*]" with the modified mark, or with nothing while the window is unmodified.
    setWindowTitle(title + QStringLiteral("[*]"));
}

void ResultsController::setResFont(const QFont &font)
{
    // Kept besides being applied, because the crack-closure report takes the same font.
    m_resFont = font;
    m_outputText->setFont(font);
}

// ---- toolbar

void ResultsController::setupToolBar()
{
    m_toolBar = new QToolBar(tr("Results"), this);
    m_toolBar->setObjectName(QStringLiteral("resultsToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QStringList allowed = ToolbarItemSet::spacerIds();
    allowed << ToolbarItemSet::customizeId << ToolbarItemSet::printId;
    for (const ToolbarItem &item : kToolbarItems)
        allowed << QString::fromLatin1(item.identifier);
    const QString space = ToolbarItemSet::flexibleSpaceId;
    const QStringList defaults{QStringLiteral("ResultsIndex"),      QStringLiteral("StopAnalysis"),  space,
                               QStringLiteral("ParticlePlotsItem"), QStringLiteral("TimePlotsItem"),
                               QStringLiteral("MeshPlotsItem"),     QStringLiteral("Mesh2DPlotsItem"), space,
                               QStringLiteral("ToolBarHelpItem")};
    // Allowed items may be chosen in the customize dialog; the default list gives the first
    // layout, with a flexible space on either side of the plot group.
    auto *items = new ToolbarItemSet(m_toolBar, {allowed, defaults, {}, {}});
    for (const ToolbarItem &item : kToolbarItems) {
        auto *action = new QAction(tr(item.label), this);
        action->setObjectName(QString::fromLatin1(item.identifier));
        action->setToolTip(tr(item.toolTip));
        if (item.icon >= 0)
            action->setIcon(style()->standardIcon(QStyle::StandardPixmap(item.icon)));
        // The window's action list serves as the registry: toolbarItem and validateToolbarItems
        // both search it, and the connections below need the actions to be there already.
        addAction(action);
    }
    auto on = [this](const char *identifier, auto handler) {
        // The identifier must name an action added above, because the lookup answers null for an
        // unknown one and nothing would be connected.
        connect(toolbarItem(QString::fromLatin1(identifier)), &QAction::triggered, this, handler);
    };
    on("ResultsIndex", [this] { toggleDrawer(); });
    on("StopAnalysis", [this] { stopAnalysis(true); });
    on("ToolBarHelpItem", [] { askApplication("showHelp"); });
    on("ShowProcessInfo", [] { askApplication("showProcessInfo"); });
    on("ParticlePlotsItem", [this] {
        if (m_doc)
            m_doc->beginMovie(QStringLiteral("ParticlePlotsItem"), QString());
    });
    on("MeshPlotsItem", [this] {
        if (m_doc)
            m_doc->beginMovie(QStringLiteral("MeshPlotsItem"), QString());
    });
    on("TimePlotsItem", [this] {
        if (m_doc)
            m_doc->beginTimePlot();
    });
    on("Mesh2DPlotsItem", [this] {
        if (m_doc)
            m_doc->beginMesh2DPlot();
    });

    // The print item prints the results text, as the File menu's item does.
    auto *print = new QAction(style()->standardIcon(QStyle::SP_FileIcon), tr("Print"), this);
    // The print action takes the item set's own identifier, so the loop below finds it like the
    // table's items.
    print->setObjectName(ToolbarItemSet::printId);
    print->setToolTip(tr("Print results"));
    connect(print, &QAction::triggered, this, &ResultsController::myCustomPrint);
    addAction(print);
    // No action has been made here for the spacers and the customize item, so the lookup yields
    // null for those.
    for (const QString &id : allowed)
        items->add(id, toolbarItem(id));
    addAction(items->addCustomizeItem());
    items->showSavedAndInstall();
    addToolBar(m_toolBar);
}

QAction *ResultsController::toolbarItem(const QString &identifier) const
{
    for (QAction *action : actions())
        if (action->objectName() == identifier)
            return action;
    // Callers with a fixed identifier rely on the action existing; the toolbar setup is the one
    // that has to allow for null.
    return nullptr;
}

void ResultsController::validateToolbarItems()
{
    // Stop and the index item are opposites: a run enables the first and disables the second.
    // Actions not named below, such as Print, keep their state.
    const bool running = m_myTask && m_myTask->findRunning();
    for (QAction *action : actions()) {
        const QString identifier = action->objectName();
        if (identifier == QLatin1String("StopAnalysis"))
            action->setEnabled(running);
        else if (identifier == QLatin1String("ResultsIndex"))
            action->setEnabled(!running);
        else if (isDocumentItem(identifier))
            action->setEnabled(m_doc && m_doc->validateMenuString(action->toolTip()));
    }
}

// ---- the run

QStringList ResultsController::solverArguments(const QString &solver, bool validate, int procs, bool checkRun,
                                               const QString &inputFile)
{
    // The program comes first and the input file last, with the switches between. With validation
    // on, 4 processes and no check run, the list is solver, -v, -np, 4, input file. A count of 0
    // or less leaves out -np.
    QStringList arguments{solver};
    if (validate)
        arguments << QStringLiteral("-v");
    if (procs > 0)
        arguments << QStringLiteral("-np") << QString::asprintf("%d", procs);
    if (checkRun)
        arguments << QStringLiteral("-a");
    arguments << inputFile;
    return arguments;
}

QString ResultsController::inputFileFor(const QString &base)
{
    QString path = base + QStringLiteral("-XML.kvcmd");
    // For the base "beam" the names tried are beam-XML.kvcmd, beam-XML-1.kvcmd, beam-XML-2.kvcmd
    // and so on. The test reserves nothing; if the name is taken meanwhile, writeInputFile refuses
    // to open it.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = base + QString::asprintf("-XML-%d.kvcmd", n);
    return path;
}

bool ResultsController::isCompletionLine(const QString &lowerLine)
{
    // The caller must pass the line in lower case. The comparison is exact, so an extra word or a
    // trailing blank makes the run count as stopped.
    return lowerLine == QLatin1String("***** tarvekfea run completed") ||
           lowerLine == QLatin1String("***** tarvekmpm run completed") ||
           lowerLine == QLatin1String("***** dunmorel run completed");
}

// Starts the solver on `xml`. A `bgFlag` of 0 runs it as a child whose output fills this window
// and uses the document's path. Any other value sends it to the background with its output in
// `sourceFile`, and the value then selects how processFinished reports the submission. Failures
// before the start end in cantStartAnalysis, once the alert has been answered.
void ResultsController::launchAnalysis(const QString &xml, const QString &sourceFile, InterpretController *fromCtl,
                                       int bgFlag, int procs)
{
    // An earlier run ends quietly first, so its finish is not taken for that of the new one.
    stopAnalysis(false);
    if (!m_doc)
        return;
    m_errorReported = false;
    // A null string means that no last line has been recorded yet; didFinishProcess tests for
    // that.
    m_solverLastLine = QString();

    // The input file goes beside the results file; without a results path there is no place
    // for it (never the current folder).
    const QString results = bgFlag == 0 ? m_doc->filePath() : sourceFile;
    // Left empty when there is no results path, which sends the launch into the same failure
    // branch as a failed write.
    QString inputFile;
    if (!results.isEmpty()) {
        inputFile = inputFileFor(zvq_pathWithoutExtension(results));
    }
    if (inputFile.isEmpty() || !writeInputFile(inputFile, xml)) {
        // The alert is answered later, when the window may be gone, so the callback holds a
        // guarded pointer.
        QPointer<ResultsController> self(this);
        AppController::simpleOKAlert(tr("The FEA or MPM analysis could not be started."),
                                     tr("A temporary file for input data failed to get written."), this,
                                     AppController::InformationalStyle, [self](int) {
                                         if (self)
                                             self->cantStartAnalysis();
                                     });
        return;
    }
    // The delay is in seconds and blocks this thread: 0.5 sleeps for 500 milliseconds.
    if (m_inputFileDelay > 0.0)
        QThread::msleep(static_cast<unsigned long>(m_inputFileDelay * 1000.0));
    // Remembered for a child run alone, because processFinished deletes the file. A background
    // solver may still have to read its input after the shell has ended.
    if (bgFlag == 0)
        m_tempFile = inputFile;

    const QString solver = PreferencesController::pathForBinary(m_doc->isMPMAnalysis() ? QStringLiteral("MPM Code Path")
                                                                                       : QStringLiteral("FEA Code Path"));
    // Testing for a file also rejects a path that names a folder.
    if (solver.isEmpty() || !QFileInfo(solver).isFile()) {
        // No solver will read the input now, so it does not stay beside the results.
        QFile::remove(inputFile);
        m_tempFile.clear();
        QPointer<ResultsController> self(this);
        AppController::simpleOKAlert(tr("The FEA or MPM analysis code engine could not be found."),
                                     LocalizedMessage("The path '%@' in the preferences is not valid.", {solver}), this,
                                     AppController::InformationalStyle, [self](int) {
                                         if (self)
                                             self->cantStartAnalysis();
                                     });
        return;
    }

    // Option 1 adds -a to the command and, after a run whose results are taken in, makes
    // didFinishProcess call the document's showProblem.
    m_finishedOption = fromCtl && fromCtl->postInterpretOption() == 1;
    QStringList arguments = solverArguments(solver, UserDefaults::standard().boolForKey(QStringLiteral("DTD Validation")),
                                            procs, m_finishedOption, inputFile);
    m_myTask = new TaskWrapper(this, this);
    // Read when the task ends, so it has to be set before the start.
    m_submit = bgFlag;
    if (bgFlag == 0) {
        m_myTask->setArguments(arguments);
    } else {
        // The C shell puts the solver in the background with both its outputs in the results
        // file; the words are quoted, so a path is never read as shell text.
        arguments << QStringLiteral(">&") << sourceFile;
        // These words go through a shell, since the redirection added above is shell syntax; a
        // child run passes its arguments without one.
        m_myTask->setShellArguments(arguments, true, true);
    }
    qCInfo(lcRun, "Launching command line: %s", qUtf8Printable(arguments.join(QLatin1Char(' '))));

    m_doc->clearResults();
    m_lastline = QString();
    // A run launched from a script skips the error alert in processFinished, which would otherwise
    // wait for an answer.
    m_launchFromScript = fromCtl && fromCtl->runningScript();
    m_myTask->startProcess();
    // The task exists now, so Stop can become available and the index item unavailable.
    validateToolbarItems();
}

void ResultsController::cantStartAnalysis()
{
    // The results file was saved empty for the run to fill; a run that never started leaves
    // none behind.
    if (m_doc && !m_doc->filePath().isEmpty()) {
        const QFileInfo results(m_doc->filePath());
        // The size test protects results that were there before: a file with content stays.
        if (results.isFile() && results.size() == 0)
            QFile::remove(results.filePath());
    }
    closeWithoutAsking();
}

// Ends the current task and lets go of it. Without `report`, processFinished removes the input
// file and leaves at once, so no alert appears and nothing is saved.
void ResultsController::stopAnalysis(bool report)
{
    if (!m_myTask)
        return;
    TaskWrapper *task = m_myTask;
    m_beingReleased = !report;
    // The argument is true either way; whether the ending is quiet depends on the flag set just
    // before.
    task->stopProcess(true);
    // Cleared at once, so that the end of a later run is handled in full.
    m_beingReleased = false;
    // The end of the run may have closed the window, which released the runner already. The
    // runner may still be on the stack (a stop from one of its own reports), so it goes later.
    if (m_myTask == task) {
        // Forgotten before the deferred deletion, so the validation below and a new launch see no
        // task.
        m_myTask = nullptr;
        task->deleteLater();
    }
    validateToolbarItems();
}

void ResultsController::processStarted()
{
    // didFinishProcess takes an empty pane to mean that the solver printed nothing, so text from
    // before must not remain.
    m_outputText->clear();
    m_stdError.clear();
    if (m_doc)
        m_doc->updateChangeCount(Document::ChangeDone);
}

void ResultsController::appendOutput(const QString &text)
{
    m_outputText->appendText(text);
    // Pieces come in bursts; one scroll after them is enough.
    if (!m_scrollPending) {
        // While the flag is set, further pieces just add their text, so a hundred in one burst
        // cause a single scroll.
        m_scrollPending = true;
        QTimer::singleShot(0, this, [this] {
            m_scrollPending = false;
            scrollToVisible();
        });
    }
}

void ResultsController::appendError(const QString &text)
{
    // Standard error is collected rather than shown, so it can follow the output as one block. Any
    // text here also marks the run as failed in processFinished.
    m_stdError += text;
}

// Handles the end of a task. After clearing up it takes one of three ways: errors are appended and
// announced, a background submission is reported, or didFinishProcess is called directly. In the
// error branch that call waits for the alert's answer.
void ResultsController::processFinished(int status)
{
    Q_UNUSED(status)
    if (!m_tempFile.isEmpty()) {
        // Comes before the test for a quiet stop, so a dropped run leaves no input file behind
        // either.
        QFile::remove(m_tempFile);
        m_tempFile.clear();
    }
    if (m_beingReleased)
        return;
    validateToolbarItems();
    // Whether the run completed is the solver's own last line, not the error details below it.
    m_solverLastLine = lastOutputLine();
    // Both alerts below get this callback, so the closing work follows the user's answer and is
    // skipped if the window has gone by then.
    QPointer<ResultsController> self(this);
    auto finish = [self](int) {
        if (self)
            self->didFinishProcess();
    };

    // A script's run passes over this branch, and its error text is discarded later.
    if (!m_stdError.isEmpty() && !m_launchFromScript) {
        appendOutput(QStringLiteral("\n----- ERROR DETAILS -----\n"));
        appendOutput(m_stdError);
        // Keeps didFinishProcess from replacing the error status with a normal one.
        m_errorReported = true;
        if (m_doc)
            m_doc->setAnalysisStatus(ResultsDocument::StatusError);
        AppController::simpleOKAlert(tr("MPM or FEA analysis error occurred."), tr("See results window for details"),
                                     this, AppController::InformationalStyle, finish);
        return;
    }

    if (m_submit != 0) {
        // The shell's job report, "[1] 12345": the process number follows the job number.
        const QString report = m_outputText->toPlainText().trimmed();
        // In "[1] 12345" the first blank is at position 3; the rest, trimmed, is "12345". A report
        // without a blank gives an empty process number.
        const qsizetype blank = report.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString processID = blank < 0 ? QString() : report.mid(blank).trimmed();
        const QString message = LocalizedMessage("Submitted process ID: %@", {processID});
        if (m_doc)
            m_doc->setAnalysisStatus(ResultsDocument::StatusDone);
        appendOutput(QLatin1Char('\n') + JobSubmittedLine + QLatin1Char('\n'));
        if (m_submit == 1) {
            // The alert has no parent window, and its answer leads to didFinishProcess, which
            // closes this window because a job was submitted.
            AppController::simpleOKAlert(tr("MPM or FEA job submitted."), message, nullptr,
                                         AppController::InformationalStyle, finish);
        } else {
            // Without an alert didFinishProcess is not called, so the error text is discarded
            // here.
            m_stdError.clear();
        }
        return;
    }
    didFinishProcess();
}

QString ResultsController::lastOutputLine() const
{
    return m_outputText->text().lastLine();
}

// Takes the finished run into the document. The pane's text is completed first, then handed over,
// saved and parsed, so the saved file holds the same text, stop mark included.
void ResultsController::didFinishProcess()
{
    m_stdError.clear();
    if (!m_doc)
        return;
    // A run without output and a background job have nothing to keep in this window.
    if (m_outputText->isEmpty() || m_submit != 0) {
        closeWithoutAsking();
        return;
    }
    // The recorded line was read before any error details were appended; reading the pane now
    // could return a line of those instead.
    const QString last = m_solverLastLine.isNull() ? lastOutputLine() : m_solverLastLine;
    m_solverLastLine = QString();
    // isCompletionLine compares lower-case text.
    m_lastline = last.toLower();
    if (!isCompletionLine(m_lastline)) {
        m_lastline = RunStoppedLine;
        // Added before the text is handed to the document, so the mark is saved with the results.
        appendOutput(QStringLiteral("\n\n") + RunStoppedLine + QLatin1Char('\n'));
    }

    m_doc->setResults(m_outputText->toPlainText());
    // Saving comes before parsing, so an incomplete run still has its output on disk when the
    // parser complains.
    saveResults();
    // The hand-over resets the model and with it the selection, which is why the first row is
    // selected again below.
    m_resultSource->setTheParts(&m_doc->resultParts());
    {
        // The pane keeps the run's output, error details and all, until the user picks sections.
        const QSignalBlocker quiet(m_resultOutline->selectionModel());
        m_resultOutline->setCurrentIndex(m_resultSource->index(0));
    }

    // Two sections or fewer count as no results: the text is kept and saved, but it is not parsed,
    // and showProblem is not called.
    if (m_doc->resultParts().size() < 3) {
        m_doc->setAnalysisStatus(ResultsDocument::StatusNoResults);
        return;
    }
    // A run that wrote to standard error stays reported as such.
    if (!m_errorReported)
        m_doc->setAnalysisStatus(ResultsDocument::StatusDone);
    parseResults();
    validateToolbarItems();
    // Reached after the parsing, so the document has taken in the sections by the time it is
    // asked.
    if (m_finishedOption)
        m_doc->showProblem();
}

void ResultsController::saveResults()
{
    QString error;
    if (m_doc->filePath().isEmpty()) {
        const QString path = Alerts::runSavePanel(m_doc->prepareSavePanel());
        // Cancelling the panel is not an error: the results stay in the window unsaved.
        if (path.isEmpty())
            return;
        error = m_doc->saveAs(path);
    } else {
        error = m_doc->save();
    }
    // A null string means success, for save and saveAs alike.
    if (!error.isNull())
        AppController::criticalAlert(tr("The results file could not be saved."), error, this);
}

// Has the document decode its sections and reports a failure. A null message means that all went
// well.
void ResultsController::parseResults()
{
    const QString message = m_doc->decodeResultsSettled();
    if (message.isNull())
        return;
    // The constructor calls this too, so the alert waits for the event loop rather than opening
    // while the window is being built.
    QTimer::singleShot(0, this, [this, message] { decodeError(message); });
}

void ResultsController::decodeError(const QString &message)
{
    // This replaces the status set before the parsing, since the alert comes later than that.
    if (m_doc)
        m_doc->setAnalysisStatus(ResultsDocument::StatusIncomplete);
    AppController::infoAlert(tr("The Results file is incomplete."), message, this);
}

void ResultsController::scrollToVisible()
{
    m_outputText->scrollToEnd();
}

void ResultsController::scrollToTop()
{
    // The selection is emptied first, so that none is left over from the previous text.
    m_outputText->setSelection(0, 0);
    m_outputText->scrollToTop();
}

// ---- the index and the output

void ResultsController::outlineViewSelectionDidChange()
{
    // During a run the pane shows the live output.
    if (!m_doc || m_doc->processing())
        return;
    // The selection model gives the rows in no promised order, so they are sorted to show the
    // sections in document order.
    QModelIndexList selected = m_resultOutline->selectionModel()->selectedIndexes();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    // Applied after sorting, so of 150 selected rows the topmost 100 remain, and row 0 is among
    // them if it was selected. "ALL RESULTS" reads the document's list directly and has no such
    // limit.
    if (selected.size() > MaxShownSections)
        selected.resize(MaxShownSections);
    // "ALL RESULTS" is the whole text rebuilt from the sections: each section followed by two
    // line ends, never joined into one string.
    // The view reads the sections' shared UTF-8 bytes in place, so showing the whole text
    // makes no second copy of it as UTF-16.
    const auto &parts = m_doc->resultParts();
    // One separator is made once and shared by all the pieces.
    const PieceText::Source sectionEnd = PieceText::Source::ofText(QStringLiteral("\n\n"));
    QList<PieceText::Source> pieces;
    auto add = [&](const ResultSection &section) {
        pieces.append(PieceText::Source::ofUtf8(section.sharedUtf8(), section.utf8From(), section.utf8Length()));
        pieces.append(sectionEnd);
    };
    // The first row wins over any others selected with it, so no section appears twice.
    if (!selected.isEmpty() && selected.first().row() == 0) {
        for (const ResultSection &section : parts)
            add(section);
    } else {
        for (const QModelIndex &index : selected) {
            // Row 3 is section 2, because row 0 is the fixed entry. The bound check drops rows
            // beyond the current list.
            const size_t part = size_t(index.row() - 1);
            if (part < parts.size())
                add(parts[part]);
        }
    }
    // An empty selection passes no pieces, which empties the pane.
    m_outputText->setSources(pieces);
    scrollToTop();
}

void ResultsController::toggleDrawer()
{
    const QList<int> sizes = m_resultsPanels->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int index = sizes.value(0);
    // Less than 5 counts as closed, so a pane dragged almost shut opens on the next call instead
    // of closing fully.
    if (index < 5) {
        // With a total of 900 and a stored width of 200 the panes get 200 and 700.
        m_resultsPanels->setSizes({g_indexWidth, std::max(total - g_indexWidth, 1)});
    } else {
        // The width is stored before the pane closes, for the next opening in this or another
        // results window.
        g_indexWidth = index - 1;
        m_resultsPanels->setSizes({0, total});
    }
}

// ---- the unit sheet

void ResultsController::scalePlots()
{
    // One unit sheet at a time: the pointer stays set until scalingDone clears it.
    if (!m_doc || m_scalingPanel)
        return;
    const ZVUnits &units = m_doc->units();
    m_scalingPanel = new ResultsUnitsSheet(units.lengthScaleIndex(), units.timeScaleIndex(), m_doc->isMPMAnalysis(), this);
    connect(m_scalingPanel, &ResultsUnitsSheet::buttonPressed, this, &ResultsController::scalingDone);
    m_scalingPanel->open();
}

// Ends the unit sheet. Tag 0 applies the chosen units; the code becomes 1, which leaves plots and
// data alone, when neither choice changed anything. A tag of 1 takes the same way out without
// touching the units.
void ResultsController::scalingDone(int tag)
{
    if (!m_scalingPanel || !m_doc)
        return;
    int code = tag;
    if (tag == 0) {
        ZVUnits &units = m_doc->units();
        const bool lengthChanged = units.setLengthScaleIndex(m_scalingPanel->lengthPopup()->currentIndex());
        // Both results are stored before they are combined. Calling the setters inside the ||
        // would skip the time unit whenever the length unit had changed.
        const bool timeChanged = units.setTimeScaleIndex(m_scalingPanel->timePopup()->currentIndex());
        code = lengthChanged || timeChanged ? 0 : 1;
    }
    ResultsUnitsSheet *sheet = m_scalingPanel;
    // Cleared before the sheet closes, so a further button signal meanwhile finds no sheet and is
    // ignored.
    m_scalingPanel = nullptr;
    sheet->done(code);
    // The sheet is the sender of the signal being handled, so its deletion has to wait.
    sheet->deleteLater();
    if (code == 1)
        return;
    // Open plots were drawn in the old units, so they close before the results are decoded again.
    m_doc->closePlotWindows();
    const QString message = m_doc->decodeResults(false);
    if (!message.isNull())
        decodeError(message);
}

// ---- copy, print, menus, closing

void ResultsController::copyCurrentResults()
{
    const QString failed = tr("The current results could not be copied.");
    // The path is set from the launch of a child run until its end; outside that time the call
    // ends in this alert.
    if (m_tempFile.isEmpty()) {
        AppController::infoAlert(failed, tr("The folder to save the temporary file could not be found."), this);
        return;
    }
    // An input file beam-XML.kvcmd gives the copy beam-XML_tmp.mpm in the same folder.
    const QString path = zvq_pathWithoutExtension(m_tempFile) + QStringLiteral("_tmp.mpm");
    // UTF-8, so output in any language is copied whole.
    const QByteArray data = m_outputText->toPlainText().toUtf8();
    // QSaveFile puts the new file in place at commit, so a failed write leaves an earlier copy as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        AppController::infoAlert(failed, file.errorString(), this);
        return;
    }
    ResultsDocument::openResultsFile(path);
}

void ResultsController::myCustomPrint()
{
    // open() returns at once, so the printer has to outlive this function. The accept handler
    // shares its ownership, while the dialog holds a plain pointer.
    auto printer = std::make_shared<QPrinter>();
    auto *dialog = new QPrintDialog(printer.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<LargeTextView> output(m_outputText);
    connect(dialog, &QDialog::accepted, this, [printer, output] {
        if (output)
            output->print(printer.get());
    });
    dialog->open();
}

// Answers whether a menu command applies to the current results. Titles are compared as literal,
// untranslated text, and one that is not listed is allowed. Without a document everything is
// allowed, and the commands themselves test for it.
bool ResultsController::validateMenuItem(const QString &title) const
{
    if (!m_doc)
        return true;
    // Copying is for results without archive files; packing and particle extraction need at least
    // one.
    if (title == QLatin1String("Copy of Results..."))
        return m_doc->archives().empty();
    if (title == QLatin1String("MPM Files Archived...") || title == QLatin1String("Particle VTKs..."))
        return !m_doc->archives().empty();
    if (title == QLatin1String("Crack Closure..."))
        return m_doc->isFEAAnalysis();
    return true;
}

void ResultsController::addDocumentMenus(QMenuBar *bar)
{
    QMenu *menu = bar->addMenu(tr("&Results"));
    menu->setObjectName(QStringLiteral("Results"));
    menu->addAction(tr("Display Units..."), this, &ResultsController::scalePlots);
    // The menu reuses the toolbar's actions, so validateToolbarItems sets the state in both
    // places.
    menu->addAction(toolbarItem(QStringLiteral("ResultsIndex")));
    menu->addAction(toolbarItem(QStringLiteral("StopAnalysis")));
    menu->addSeparator();
    // The titles are the ones the validation knows.
    menu->addAction(QStringLiteral("Copy of Results..."), this, &ResultsController::copyCurrentResults);
    menu->addAction(QStringLiteral("Crack Closure..."), this, &ResultsController::crackClosureCommand);
    menu->addAction(QStringLiteral("MPM Files Archived..."), this, &ResultsController::gzipMPMResults);
    menu->addAction(QStringLiteral("Particle VTKs..."), this, &ResultsController::runPelliscanPanel);
    menu->addAction(tr("Print..."), this, &ResultsController::myCustomPrint);
    menu->addSeparator();
    // The go-to-line panel acts on the focused text view, the output pane among them.
    QAction *goToLine = menu->addAction(tr("Go to Line…"), this, [] { askApplication("orderFrontLinePanel"); });
    goToLine->setObjectName(QStringLiteral("Go to Line"));
    // Asked each time the menu opens, because the answer depends on what has the focus then.
    connect(menu, &QMenu::aboutToShow, goToLine, [goToLine] { goToLine->setEnabled(applicationAnswers("canGoToLine")); });
    // The commands are checked again at each opening, since a finished run can change the
    // document's kind of results and its archives. Other actions in the menu are left as they are.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        static const QStringList validated{QStringLiteral("Copy of Results..."), QStringLiteral("Crack Closure..."),
                                           QStringLiteral("MPM Files Archived..."), QStringLiteral("Particle VTKs...")};
        for (QAction *action : menu->actions()) {
            if (validated.contains(action->text()))
                action->setEnabled(validateMenuItem(action->text()));
        }
    });
}

void ResultsController::windowClosing()
{
    if (m_doc)
        m_doc->closePlotWindows();
    // Posted while the window still exists, so observers can use the object passed along.
    NotificationCenter::defaultCenter().post(ResultsDocument::ResultsClosingNotification, windowObject());
    // The stop is quiet, so no alert or save panel comes up for a window that is closing.
    if (m_myTask && m_myTask->findRunning())
        stopAnalysis(false);
}

// ---- crack closure

namespace {

/// The tip node of the last calculation, kept for the next sheet of any results window.
int rememberedTipNode = 1;

} // namespace

void ResultsController::crackClosureCommand()
{
    if (!m_doc || m_ccPanel)
        return;
    m_ccPanel = new CrackClosureSheet(this);
    // Closing deletes the sheet, and the destroyed handler below then clears the pointer, which
    // allows the command to open a new one.
    m_ccPanel->setAttribute(Qt::WA_DeleteOnClose);
    m_ccPanel->tipNode()->setText(QString::asprintf("%ld", long(rememberedTipNode)));
    // Both tractions start from zero in each new sheet; the tip node alone is carried over.
    m_ccPanel->normalTraction()->setText(QStringLiteral("0.00"));
    m_ccPanel->shearTraction()->setText(QStringLiteral("0.00"));
    m_ccPanel->results()->clear();
    m_ccPanel->results()->setFont(m_resFont);
    connect(m_ccPanel->calculateButton(), &QPushButton::clicked, this, &ResultsController::crackClosureNow);
    connect(m_ccPanel->doneButton(), &QPushButton::clicked, this, &ResultsController::crackClosureDone);
    connect(m_ccPanel, &QObject::destroyed, this, [this] { m_ccPanel = nullptr; });
    m_ccPanel->open();
}

void ResultsController::crackClosureNow()
{
    if (!m_doc || !m_ccPanel)
        return;
    // A field that does not start with a number reads as 0, as everywhere numbers are typed.
    const auto leadingNumber = [](const QString &text) { return zvq_numericStartOrZero(text); };
    const int tip = zvq_integerStart(m_ccPanel->tipNode()->text());
    // Stored before the calculation, so the number is kept whatever the result is.
    rememberedTipNode = tip;
    const double normal = leadingNumber(m_ccPanel->normalTraction()->text());
    const double shear = leadingNumber(m_ccPanel->shearTraction()->text());
    // The shear traction is the x component and the normal traction the y component, the reverse
    // of the order in which the fields are read.
    const QVariantMap result = m_doc->crackClosureNode_traction(tip, Point3FromXY(shear, normal));
    m_ccPanel->results()->setFont(m_resFont);
    m_ccPanel->results()->setPlainText(ResultsDocument::crackClosureReport(result, normal, shear));
}

void ResultsController::crackClosureDone()
{
    if (m_ccPanel)
        m_ccPanel->close();
}

// ---- packing

void ResultsController::showInformation(const QString &message, const QString &detail)
{
    AlertRequest request;
    request.message = message;
    request.informativeText = detail;
    request.style = AlertStyle::Informational;
    Alerts::beginSheet(request, this);
}

void ResultsController::gzipMPMResults()
{
    if (!m_doc)
        return;
    // The archive is built around the results file, so that file has to exist under a path first.
    if (m_doc->filePath().isEmpty()) {
        showInformation(LocalizedMessage("These results cannot be archived yet"),
                        LocalizedMessage("You have to save the results file before archiving."));
        return;
    }
    PanelRequest panel;
    panel.directory = QFileInfo(m_doc->filePath()).path();
    panel.extensions = {QStringLiteral("tgz")};
    const QString path = Alerts::runSavePanel(panel);
    if (path.isEmpty())
        return;
    QPointer<ResultsController> self(this);
    // The sheet opens from the event loop, after the save panel and this menu command have
    // finished.
    QTimer::singleShot(0, this, [self, path] {
        if (self)
            self->beginArchive(path);
    });
}

void ResultsController::beginArchive(const QString &path)
{
    if (m_archivePanel)
        return;
    m_archivePanel = new ResultsArchiveSheet(this);
    m_archivePanel->setAttribute(Qt::WA_DeleteOnClose);
    m_archivePanel->archiveOutput()->clear();
    // The label is also the state: stopArchive stops tar while it reads "Cancel" and closes the
    // sheet otherwise.
    m_archivePanel->archiveDone()->setText(tr("Cancel"));
    // Return gets no function until closeArchive assigns it, so it cannot cancel a packing by
    // accident.
    m_archivePanel->archiveDone()->setShortcut(QKeySequence());
    m_archivePanel->archiveText()->setText(tr("Archiving MPM Results..."));
    connect(m_archivePanel->archiveDone(), &QPushButton::clicked, this, &ResultsController::stopArchive);
    // A request to dismiss the sheet takes the same way as its button, so during a run it stops
    // tar first.
    connect(m_archivePanel, &ResultsToolSheet::dismissRequested, this, &ResultsController::stopArchive);
    // Releasing the runner with the sheet also ends a tar still at work, through the runner's
    // destructor.
    connect(m_archivePanel, &QObject::destroyed, this, [this] {
        m_archivePanel = nullptr;
        m_archiveCtrl.reset();
    });
    m_archivePanel->open();
    QPointer<ResultsController> self(this);
    // A tenth of a second gives the sheet time to appear before tar starts.
    QTimer::singleShot(100, this, [self, path] {
        if (self)
            self->beginArchiveTask(path);
    });
}

void ResultsController::beginArchiveTask(const QString &path)
{
    // The sheet may have been closed during that delay, in which case no tar is started.
    if (!m_doc || !m_archivePanel)
        return;
    m_archiveCtrl = std::make_unique<ArchiveController>(this);
    // The view must be set before the start, because output arriving without one is dropped.
    m_archiveCtrl->setArchiveOutput(m_archivePanel->archiveOutput());
    QStringList archives;
    for (const auto &archive : m_doc->archives())
        archives.append(archive->filename());
    m_archiveCtrl->startArchiving(path, m_doc->myFileName(), archives, m_doc->moreArchives().value_or(QStringList()));
}

void ResultsController::stopArchive()
{
    if (!m_archivePanel)
        return;
    // Before the runner exists a click on "Cancel" simply closes the sheet, and the delayed start
    // then finds none.
    if (m_archivePanel->archiveDone()->text() == tr("Cancel") && m_archiveCtrl)
        m_archiveCtrl->stopArchiveTask();
    else
        m_archivePanel->closeSheet();
}

// Called at the end of each tar run. After a cancelled one the transcript shows "Canceled" first
// and then this closing text.
void ResultsController::closeArchive()
{
    if (!m_archivePanel)
        return;
    ArchiveController::appendTranscript(m_archivePanel->archiveOutput(), tr("Archiving Done"));
    m_archivePanel->archiveText()->setText(tr("Click 'Done' to exit\n"));
    QPushButton *button = m_archivePanel->archiveDone();
    // From here on stopArchive closes the sheet instead of stopping a run.
    button->setText(tr("Done"));
    button->setShortcut(QKeySequence(Qt::Key_Return));
    button->setFocus();
}

// ---- extraction

QPlainTextEdit *ResultsController::extractInput() const
{
    // Null while no sheet is open; appendTranscript ignores a null view, so late output from the
    // tool does no harm.
    return m_pelliscanPanel ? m_pelliscanPanel->extractInput() : nullptr;
}

void ResultsController::runPelliscanPanel()
{
    if (!m_doc || m_pelliscanPanel)
        return;
    if (m_doc->filePath().isEmpty()) {
        showInformation(LocalizedMessage("The particle data cannot be extracted yet"),
                        LocalizedMessage("You have to save the results file before extracting."));
        return;
    }
    m_pelliscanPanel = new ResultsExtractSheet(this);
    m_pelliscanPanel->setAttribute(Qt::WA_DeleteOnClose);
    m_pelliscanPanel->fileRoot()->setText(m_extractRoot);
    m_pelliscanPanel->quantityPopup()->addItems(ResultsExport::quantityNames(m_doc->arch()));
    // activated also fires when the item already shown is chosen again, unlike a signal for a
    // changed index.
    connect(m_pelliscanPanel->quantityPopup(), &QComboBox::activated, this,
            [this](int index) { pickQuantity(m_pelliscanPanel->quantityPopup()->itemText(index)); });
    connect(m_pelliscanPanel->okButton(), &QPushButton::clicked, this, &ResultsController::extractSave);
    connect(m_pelliscanPanel->cancelButton(), &QPushButton::clicked, this, &ResultsController::extractCancel);
    connect(m_pelliscanPanel, &ResultsToolSheet::dismissRequested, this, &ResultsController::extractCancel);
    connect(m_pelliscanPanel->defaultButton(), &QPushButton::clicked, this, &ResultsController::useDefaultSet);
    connect(m_pelliscanPanel->resetButton(), &QPushButton::clicked, this, &ResultsController::resetQuantities);
    // Closing the sheet also releases the runner, as with the packing sheet.
    connect(m_pelliscanPanel, &QObject::destroyed, this, [this] {
        m_pelliscanPanel = nullptr;
        m_extractCtrl.reset();
    });
    m_pelliscanPanel->open();
}

void ResultsController::pickQuantity(const QString &title)
{
    // The whole text is read, extended and written back, so quantities typed by hand are part of
    // what addQuantity receives.
    if (QPlainTextEdit *input = extractInput())
        input->setPlainText(ResultsExport::addQuantity(input->toPlainText(), title));
}

void ResultsController::useDefaultSet()
{
    // Replaces whatever the view holds, a transcript of an earlier extraction included.
    if (QPlainTextEdit *input = extractInput(); input && m_doc)
        input->setPlainText(ResultsExport::defaultQuantitySet(m_doc->arch()));
}

// Puts back the commands of the last extraction that was started, since the run's transcript has
// taken their place in the view.
void ResultsController::resetQuantities()
{
    QPlainTextEdit *input = extractInput();
    if (!input)
        return;
    qCInfo(lcRun, "last=%s", qUtf8Printable(m_lastCommands));
    input->clear();
    QPointer<QPlainTextEdit> guarded(input);
    // Copied for the delayed call, which uses the commands as they were at the click.
    const QString last = m_lastCommands;
    QTimer::singleShot(0, this, [guarded, last] {
        if (guarded)
            guarded->setPlainText(last);
    });
}

void ResultsController::extractSave()
{
    // A runner exists from an accepted request until extractSetupMode releases it, so a second
    // click cannot start another.
    if (!m_pelliscanPanel || m_extractCtrl)
        return;
    m_extractCtrl = std::make_unique<ExtractController>(this);
    // A refused request drops the runner at once; otherwise the test above would block the next
    // try.
    if (!m_extractCtrl->startExtract(m_pelliscanPanel->fileRoot()->text(), extractInput()->toPlainText()))
        m_extractCtrl.reset();
}

void ResultsController::extractCancel()
{
    if (!m_pelliscanPanel)
        return;
    // The label tells the two uses of the button apart: extractRunMode sets "Stop" and
    // extractSetupMode sets "Cancel".
    if (m_pelliscanPanel->cancelButton()->text() == tr("Stop") && m_extractCtrl) {
        m_extractCtrl->stopExtracting();
        QPointer<ResultsController> self(this);
        // The word is added from the event loop, after the stop has returned. The runner may be
        // released by then, so the callback goes through the window.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->appendExtractText(tr("Canceled"));
        });
    } else {
        m_pelliscanPanel->closeSheet();
    }
}

void ResultsController::appendExtractText(const QString &text)
{
    ArchiveController::appendTranscript(extractInput(), text);
}

void ResultsController::extractRunMode()
{
    if (!m_pelliscanPanel)
        return;
    m_pelliscanPanel->okButton()->setText(tr("Running"));
    // The controls that would rewrite the view are disabled along with Save, since it now collects
    // the tool's output.
    m_pelliscanPanel->okButton()->setEnabled(false);
    m_pelliscanPanel->defaultButton()->setEnabled(false);
    m_pelliscanPanel->resetButton()->setEnabled(false);
    m_pelliscanPanel->quantityPopup()->setEnabled(false);
    m_pelliscanPanel->cancelButton()->setText(tr("Stop"));
}

void ResultsController::extractSetupMode()
{
    // The sheet may be gone already, while the runner below still has to be let go.
    if (m_pelliscanPanel) {
        m_pelliscanPanel->okButton()->setText(tr("Save"));
        m_pelliscanPanel->okButton()->setEnabled(true);
        m_pelliscanPanel->defaultButton()->setEnabled(true);
        m_pelliscanPanel->resetButton()->setEnabled(true);
        m_pelliscanPanel->quantityPopup()->setEnabled(true);
        m_pelliscanPanel->cancelButton()->setText(tr("Cancel"));
    }
    // This is heard from inside the runner's own report, so the runner goes after it returns.
    if (m_extractCtrl) {
        // The pointer is emptied at once, so a new extraction can start. The callback holds the
        // sole remaining ownership, and the runner is deleted when that callback is discarded,
        // which is why its body is empty.
        std::shared_ptr<ExtractController> finished(m_extractCtrl.release());
        QTimer::singleShot(0, this, [finished] {});
    }
}
