#include "MeshPlotFixtures.h"

#include "app/AppController.h"
#include "standins/StandinProcess.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

QString standinResults(const QString &program, const QString &input)
{
    const QString folder = TestEnvironment::makeTempFolder();
    EXPECT_TRUE(writeTextFile(folder + "/run-XML.kvcmd", input));
    const StandinResult run = runStandin(program, {folder + "/run-XML.kvcmd"}, folder);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // EXPECT does not leave the function, so a failed run needs its own return.
    if (run.exitCode != 0)
        return QString();
    const QString path = folder + (program == QLatin1String("TarvekMPM") ? "/run.mpm" : "/run.fea");
    EXPECT_TRUE(writeTextFile(path, run.out));
    return path;
}

std::unique_ptr<ResultsDocument> parseResults(const QString &path)
{
    auto document = std::make_unique<ResultsDocument>();
    // A path without the .mpm ending, such as run.fea, is read as FEA results.
    const QString type =
        path.endsWith(QLatin1String(".mpm")) ? ResultsDocument::MPMResultsType : ResultsDocument::FEAResultsType;
    const QString error = document->readFromFile(path, type);
    EXPECT_TRUE(error.isNull()) << qPrintable(error);
    if (!error.isNull())
        return nullptr;
    QString result = document->decodeResultsSettled();
    EXPECT_TRUE(result.isNull()) << qPrintable(result);
    // A null string means success.
    return result.isNull() ? std::move(document) : nullptr;
}

QString exampleInput(const QString &name)
{
    const QString app = TestEnvironment::applicationFolder();
    QProcess batch;
    batch.setWorkingDirectory(TestEnvironment::makeTempFolder());
    batch.start(app + "/corvanta", {"--batch", app + "/resources/examples/" + name});
    EXPECT_TRUE(batch.waitForFinished(120000));
    EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().constData();
    return QString::fromUtf8(batch.readAllStandardOutput());
}

bool waitUntil(const std::function<bool()> &done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Timers and queued events run here, so play can advance while a test waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void registerApplicationDefaults()
{
    AppController::initializeClass();
}
