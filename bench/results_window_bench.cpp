// How a large results file opens in the results window, beside the batch parse of the same file
// in the same run: the window must appear within a small multiple of the parse, hold little
// beside the parsed mesh, and scroll and switch sections at once.
//
// The file is the 1,000,000-node, 1,000,000-element plane-strain FEA results file (122 MB) that
// tools/make_large_fea_results.py writes; CORVANTA_LARGE_RESULTS names one made already, else
// it is made in a temporary folder (CORVANTA_LARGE_RESULTS_COUNT makes a smaller one). Run it
// under xvfb-run (or with QT_QPA_PLATFORM=offscreen).
//
// Memory counters (MB of the process's resident size): "held" after the window is open and
// painted, "batch_held" after the batch parse and "text_held" after the reading alone, so
// "held - batch_held" is what the window adds to the parsed document and "batch_held -
// text_held" what the mesh needs; "file" is the file's size.
#include "BenchmarkMain.h"

#include "results/ResultsDocument.h"
#include "results/window/ResultsController.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

/// The resident size of the process in MB (VmRSS of /proc/self/status).
double residentMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0.0;
}

/// The results file, made on first use unless the environment names one.
QString largeResultsFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString given = qEnvironmentVariable("CORVANTA_LARGE_RESULTS");
        if (!given.isEmpty())
            return given;
        const QString made = folder.path() + QStringLiteral("/large.fea");
        QStringList arguments{QStringLiteral(CORVANTA_SOURCE_DIR "/tools/make_large_fea_results.py"), made};
        const QString count = qEnvironmentVariable("CORVANTA_LARGE_RESULTS_COUNT");
        if (!count.isEmpty())
            arguments << count;
        if (QProcess::execute(QStringLiteral("python3"), arguments) != 0)
            return QString();
        return made;
    }();
    return path;
}

/// Lets the window come up and paint.
void settle(QWidget *window)
{
    window->show();
    QApplication::processEvents();
    window->repaint();
    QApplication::processEvents();
}

/// Returns freed memory to the system, so that the resident size counts what is held.
void trim()
{
    malloc_trim(0);
}

/// The output pane: the second pane of the window's split view.
QScrollBar *outputScrollBar(ResultsController &window)
{
    auto *panes = qobject_cast<QSplitter *>(window.centralWidget());
    auto *area = panes ? qobject_cast<QAbstractScrollArea *>(panes->widget(1)) : nullptr;
    return area ? area->verticalScrollBar() : nullptr;
}

bool readDocument(ResultsDocument &document, const QString &path, benchmark::State &state)
{
    if (path.isEmpty() || !document.readFromFile(path, ResultsDocument::FEAResultsType).isNull()) {
        state.SkipWithError("cannot read the results file");
        return false;
    }
    return true;
}

/// The batch road: read and parse, as `corvanta --batch FILE.fea` does.
void BM_BatchParse(benchmark::State &state)
{
    const QString path = largeResultsFile();
    trim();
    const double before = residentMB();
    double held = 0.0;
    double textHeld = 0.0;
    for (auto _ : state) {
        ResultsDocument document;
        if (!readDocument(document, path, state))
            break;
        state.PauseTiming();
        trim();
        textHeld = residentMB() - before;
        state.ResumeTiming();
        if (const QString failure = document.decodeResultsSettled(); !failure.isNull()) {
            state.SkipWithError(qPrintable(failure));
            break;
        }
        trim();
        held = residentMB() - before;
    }
    state.counters["batch_held"] = held;
    state.counters["text_held"] = textHeld;
    state.counters["file"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BatchParse)->Unit(benchmark::kMillisecond)->Iterations(2);

/// The window road: read, parse, and the window up and painted with "ALL RESULTS".
void BM_WindowOpen(benchmark::State &state)
{
    const QString path = largeResultsFile();
    trim();
    const double before = residentMB();
    double held = 0.0;
    for (auto _ : state) {
        auto document = std::make_unique<ResultsDocument>();
        if (!readDocument(*document, path, state))
            break;
        auto *window = new ResultsController(document.get());
        settle(window);
        state.PauseTiming();
        trim();
        held = residentMB() - before;
        delete window;
        document.reset();
        state.ResumeTiming();
    }
    state.counters["held"] = held;
}
BENCHMARK(BM_WindowOpen)->Unit(benchmark::kMillisecond)->Iterations(2);

/// What the user does next in an open window: scrolling to the end and back, and choosing the
/// element section and "ALL RESULTS" again, each answered with a repaint.
void BM_ScrollAndSelect(benchmark::State &state)
{
    const QString path = largeResultsFile();
    auto document = std::make_unique<ResultsDocument>();
    if (!readDocument(*document, path, state))
        return;
    auto window = std::make_unique<ResultsController>(document.get());
    settle(window.get());
    QScrollBar *bar = outputScrollBar(*window);
    QListView *index = window->resultOutline();
    QElapsedTimer clock;
    double scrollMs = 0.0;
    double selectMs = 0.0;
    qint64 rounds = 0;
    for (auto _ : state) {
        clock.start();
        if (bar)
            bar->setValue(bar->maximum());
        window->repaint();
        if (bar)
            bar->setValue(0);
        window->repaint();
        scrollMs += double(clock.nsecsElapsed()) / 1e6 / 2.0;

        clock.start();
        // Row 5 is the element definitions (the header is row 1).
        index->setCurrentIndex(index->model()->index(5, 0));
        window->repaint();
        index->setCurrentIndex(index->model()->index(0, 0));
        window->repaint();
        selectMs += double(clock.nsecsElapsed()) / 1e6 / 2.0;
        ++rounds;
    }
    if (rounds > 0) {
        state.counters["scroll_ms"] = scrollMs / double(rounds);
        state.counters["select_ms"] = selectMs / double(rounds);
    }
    window.reset();
    document.reset();
}
BENCHMARK(BM_ScrollAndSelect)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksWith<QApplication>(argc, argv);
}
