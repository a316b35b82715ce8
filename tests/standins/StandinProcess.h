// Runs the stand-in programs of the build as child processes, the way the application does.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct StandinResult {
    bool started = false;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QString out;
    QString err;

    /// The last line of the output, trailing line ends skipped.
    QString lastLine() const;
};

/// The path of a program in the build's binaries folder.
QString standinPath(const QString &program);

/// Runs a program to its end in a working folder, with CORVANTA_STANDIN_MODE set to mode when
/// it is not empty (and removed otherwise).
StandinResult runStandin(const QString &program, const QStringList &arguments, const QString &folder,
                         const QString &mode = {});

/// Writes a text file; false when it cannot be written.
bool writeTextFile(const QString &path, const QString &text);
