#include "StandinProcess.h"

#include <QFile>
#include <QProcessEnvironment>

QString StandinResult::lastLine() const
{
    // For "a\nb\n\n" the line ends are cut first, leaving "a\nb", and the result is "b". With no
    // line end left, lastIndexOf gives -1 and mid(0) returns the whole text.
    QString text = out;
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.mid(text.lastIndexOf(QLatin1Char('\n')) + 1);
}

QString standinPath(const QString &program)
{
    return QStringLiteral(CORVANTA_BINARIES_DIR "/") + program;
}

StandinResult runStandin(const QString &program, const QStringList &arguments, const QString &folder, const QString &mode)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (mode.isEmpty())
        environment.remove(QStringLiteral("CORVANTA_STANDIN_MODE"));
    else
        environment.insert(QStringLiteral("CORVANTA_STANDIN_MODE"), mode);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(standinPath(program), arguments);
    StandinResult result;
    result.started = process.waitForStarted(30000);
    // A run longer than 120 s is killed; the second wait lets QProcess collect the end before the
    // exit state is read.
    if (result.started && !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
    }
    result.exitStatus = process.exitStatus();
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

bool writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    // write() returns -1 on failure and 0 for an empty text, so writing an empty file counts as
    // success.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}
