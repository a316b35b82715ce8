// A large MPM run started from a results window as the commands window starts it: a 1000 by
// 1000 grid of cells with one particle each (79 MB of solver output), its output taken in live
// by the window's output view, then saved and parsed. Each iteration first runs the stand-in
// alone with its output to /dev/null, so that a busy machine slows both alike; the figures to
// read are the ratios to that run.
//
// Counters (seconds, means over the iterations): "standin_s" the stand-in alone; "output_s"
// from the launch until the whole output is in the view (the solver's last line shown);
// "total_s" until the results are saved and parsed; "output_vs_standin" and
// "total_vs_standin" the ratios; "draws" how often the output view was painted during a run. Runs offscreen; the archives (about 340 MB a run) go to the
// temporary folder (TMPDIR).
#include "BenchmarkMain.h"

#include "app/BatchInterpretController.h"
#include "platform/Alerts.h"
#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"
#include "platform/window/LargeTextView.h"
#include "results/ResultsDocument.h"
#include "results/window/ResultsController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {

const char *const kCommands = "Title \"A million cells\"\n"
                              "Analysis \"Plane Strain MPM\"\n"
                              "MPMMethod \"USAVG+\", \"uGIMP\"\n"
                              "PtsPerElement 1\n"
                              "GridRect 0, 1000, 0, 1000\n"
                              "GridHoriz 1000\n"
                              "GridVert 1000\n"
                              "Archive \"big/run\"\n"
                              "TimeStep 1e-4, 0.5, 0.6\n"
                              "ArchiveTime 0.25\n"
                              "ToArchive velocity, stress\n"
                              "Material \"polymer\", \"Polymer\", \"Isotropic\"\n"
                              "  E 2300\n"
                              "  nu 0.33\n"
                              "  a 60\n"
                              "  rho 1.2\n"
                              "Done\n"
                              "Region \"polymer\", 0, 0, 1\n"
                              "  Rect 0, 1000, 0, 1000\n"
                              "EndRegion\n";

const QString kSolver = QStringLiteral(CORVANTA_BINARIES_DIR "/TarvekMPM");

/// The command window's commands-to-input step, done once.
struct Input
{
    QTemporaryDir folder;
    QString xml;
    QString error;
};

Input &input()
{
    static Input made = [] {
        Input in;
        const QString commands = in.folder.filePath(QStringLiteral("big.kvcmd"));
        QFile file(commands);
        if (!file.open(QIODevice::WriteOnly) || file.write(kCommands) < 0) {
            in.error = QStringLiteral("cannot write the commands file");
            return in;
        }
        file.close();
        QString errors;
        QTextStream out(&in.xml);
        QTextStream err(&errors);
        if (BatchInterpretController::interpretFile(commands, out, err) != 0)
            in.error = QStringLiteral("the commands did not interpret: ") + errors;
        out.flush();
        QDir(in.folder.path()).mkpath(QStringLiteral("big"));
        QFile xml(in.folder.filePath(QStringLiteral("big-XML.kvcmd")));
        if (!xml.open(QIODevice::WriteOnly) || xml.write(in.xml.toUtf8()) < 0)
            in.error = QStringLiteral("cannot write the solver input");
        return in;
    }();
    return made;
}

/// Seconds the stand-in takes on the input with its output thrown away; negative on failure.
double standinAlone()
{
    QProcess solver;
    solver.setWorkingDirectory(input().folder.path());
    solver.setStandardOutputFile(QProcess::nullDevice());
    solver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    solver.start(kSolver, {input().folder.filePath(QStringLiteral("big-XML.kvcmd"))});
    if (!solver.waitForFinished(600'000) || solver.exitStatus() != QProcess::NormalExit || solver.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) * 1e-9;
}

struct WindowRun
{
    double output = -1; ///< until the solver's last line is in the view
    double total = -1;  ///< until the results are saved and parsed
    qsizetype characters = 0;
    int draws = 0;
};

/// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

/// A results window saved beside the input runs the stand-in as the commands window starts it.
WindowRun runInWindow()
{
    WindowRun run;
    QString error;
    QPointer<ResultsDocument> document = qobject_cast<ResultsDocument *>(
        DocumentController::shared().makeUntitledDocumentOfType(ResultsDocument::MPMResultsType, true, &error));
    if (!document)
        return run;
    auto *window = dynamic_cast<ResultsController *>(document->resControl());
    if (!window || !document->saveAs(input().folder.filePath(QStringLiteral("big.mpm"))).isNull())
        return run;
    window->setInputFileDelay(0.0);
    QApplication::processEvents();
    PaintCounter draws;
    window->outputText()->viewport()->installEventFilter(&draws);

    QElapsedTimer clock;
    clock.start();
    document->setAnalysisStatus(ResultsDocument::StatusAnalyzing);
    document->docLaunchAnalysis(input().xml, input().folder.filePath(QStringLiteral("big.kvcmd")), nullptr, 10, 0, 0);
    const QString completed = QStringLiteral("***** TarvekMPM RUN COMPLETED");
    while (window->lastline().isNull() && clock.elapsed() < 600'000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (run.output < 0 && window->outputText()->text().lastLine() == completed)
            run.output = double(clock.nsecsElapsed()) * 1e-9;
    }
    run.total = double(clock.nsecsElapsed()) * 1e-9;
    // The end of the run is handled in one pass, so the last line may first be seen after it.
    if (run.output < 0)
        run.output = run.total;
    if (window->lastline() != completed.toLower())
        run.total = -1;
    run.characters = window->outputText()->text().size();
    window->outputText()->viewport()->removeEventFilter(&draws);
    run.draws = draws.paints;
    DocumentController::shared().closeDocument(document);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return run;
}

void BM_LargeRunOutputSideBySideWithStandin(benchmark::State &state)
{
    if (!input().error.isNull()) {
        state.SkipWithError(input().error.toUtf8().constData());
        return;
    }
    double standin = 0;
    double output = 0;
    double total = 0;
    qsizetype characters = 0;
    double draws = 0;
    for (auto _ : state) {
        const double alone = standinAlone();
        const WindowRun run = runInWindow();
        if (alone < 0 || run.total < 0) {
            state.SkipWithError(alone < 0 ? "the stand-in failed" : "the run in the window failed");
            return;
        }
        standin += alone;
        output += run.output;
        total += run.total;
        characters = run.characters;
        draws += run.draws;
        state.SetIterationTime(alone + run.total);
    }
    const double runs = double(state.iterations());
    state.counters["standin_s"] = standin / runs;
    state.counters["output_s"] = output / runs;
    state.counters["total_s"] = total / runs;
    state.counters["output_vs_standin"] = output / standin;
    state.counters["total_vs_standin"] = total / standin;
    state.counters["output_MB"] = double(characters) / 1e6;
    state.counters["draws"] = draws / runs;
}
BENCHMARK(BM_LargeRunOutputSideBySideWithStandin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen, with settings of its own: the solver path set here never reaches the user's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.path().toUtf8());
    QApplication app(argc, argv);
    static TestAlertResponder alerts;
    Alerts::setResponder(&alerts);
    DocumentController &documents = DocumentController::shared();
    documents.registerDocumentType(
        {ResultsDocument::MPMResultsType, {QStringLiteral("mpm")}, [] { return new ResultsDocument; }});
    documents.setWindowFactory(ResultsDocument::MPMResultsType, [](Document *document) {
        ResultsController::showResultsDocument(document);
    });
    UserDefaults::standard().setValue(QStringLiteral("MPM Code Path"), kSolver);
    UserDefaults::standard().setValue(QStringLiteral("DTD Validation"), false);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
