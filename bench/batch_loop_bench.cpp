// The 100,000-pass loop of the commands language run by `corvanta --batch` as a whole process,
// side by side with the same loop in CPython, also a whole process. Each iteration runs both,
// one after the other, so that a busy machine slows both alike; the figure to read is the
// ratio of their mean times.
#include "QuietWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const char *const commandsLoop = "#s = 0\n"
                                 "#t = \"\"\n"
                                 "Repeat \"#i\", 1, 100000\n"
                                 "  #s += #i*2\n"
                                 "  #name = \"part\" & #i\n"
                                 "  If #s < 0\n"
                                 "    #t = \"neg\"\n"
                                 "  EndIf\n"
                                 "EndRepeat\n"
                                 "WriteLine #s\n"
                                 "WriteLine #name\n";

const char *const pythonLoop = "s = 0; t = \"\"\n"
                               "for i in range(1, 100001):\n"
                               "    s += i*2\n"
                               "    name = \"part%g\" % i\n"
                               "    if s < 0:\n"
                               "        t = \"neg\"\n"
                               "print(s)\n"
                               "print(name)\n";

bool writeFile(const QString &path, const char *text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == qint64(qstrlen(text));
}

/// Seconds one whole process takes, or a negative number when it fails.
double timeProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;
    process.readAllStandardOutput();
    return seconds;
}

/// The system's own interpreter first: a version manager's wrapper script would add its own
/// start-up to every run.
QString pythonProgram()
{
    const QString system = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

void BM_LoopSideBySideWithPython(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString commands = folder.filePath(QStringLiteral("loop.kvcmd"));
    const QString script = folder.filePath(QStringLiteral("loop.py"));
    const QString corvanta = QStringLiteral(CORVANTA_EXECUTABLE);
    const QString python = pythonProgram();
    if (!folder.isValid() || !writeFile(commands, commandsLoop) || !writeFile(script, pythonLoop)) {
        state.SkipWithError("cannot write the loop files");
        return;
    }
    if (python.isEmpty()) {
        state.SkipWithError("python3 is not installed");
        return;
    }
    double corvantaTotal = 0;
    double pythonTotal = 0;
    for (auto _ : state) {
        const double ours = timeProcess(corvanta, {QStringLiteral("--batch"), commands});
        const double theirs = timeProcess(python, {script});
        if (ours < 0 || theirs < 0) {
            state.SkipWithError(ours < 0 ? "corvanta --batch failed" : "python3 failed");
            return;
        }
        corvantaTotal += ours;
        pythonTotal += theirs;
        state.SetIterationTime(ours + theirs);
    }
    const double runs = double(state.iterations());
    state.counters["corvanta_s"] = corvantaTotal / runs;
    state.counters["python_s"] = pythonTotal / runs;
    // below 1: corvanta is the faster
    state.counters["time_vs_python"] = corvantaTotal / pythonTotal;
}
BENCHMARK(BM_LoopSideBySideWithPython)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksWithApplication(argc, argv);
}
