// The python peers of the benchmarks: a script run once in Debian's python3 times each of its
// rounds itself (so that the interpreter's start-up is not counted) and prints one time in
// seconds a line; the benchmark reports those times as its iterations.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

/// Runs `script` with `arguments` and reports its printed round times as the iterations of a
/// manual-time benchmark; `needs` names what python must have ("numpy") for the error text.
inline bool runPythonRounds(benchmark::State &state, const QString &script, const QStringList &arguments,
                            const QString &needs)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    if (!python.waitForFinished(900'000) || python.exitCode() != 0) {
        state.SkipWithError(qPrintable(QStringLiteral("python3 with %1 did not run: ").arg(needs)
                                       + QString::fromLocal8Bit(python.readAllStandardError()).left(300)));
        return false;
    }
    const QList<QByteArray> times = python.readAllStandardOutput().trimmed().split('\n');
    qsizetype round = 0;
    for (auto _ : state)
        state.SetIterationTime(times.value(round++ % times.size()).toDouble());
    return true;
}
