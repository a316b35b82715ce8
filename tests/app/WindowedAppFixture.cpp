/*
 * Gives each windowed test the same process-wide starting state and removes it again afterwards.
 * SetUp registers document types and window factories, fills the solver settings, makes a
 * temporary folder and resets the remembered plot choices; TearDown closes the documents and lets
 * their deletions run before it unregisters the types. The two helpers that write files,
 * copyExample and runBatchScript, put them in the folder SetUp made, so they can be used only
 * after it.
 */
#include "WindowedAppFixture.h"

#include "app/AppController.h"
#include "app/BatchMode.h"
#include "app/window/WindowedAppController.h"
#include "meshplots/window/MovieController.h"
#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"

#include "support/TestEnvironment.h"
#include "xyplot/resultsplots/MeshPlotChoices.h"
#include "xyplot/resultsplots/TimePlotChoices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <QTextStream>

namespace {
// TearDown removes exactly these keys, so a setting added to SetUp must be listed here too or it
// outlasts the test.
const char *const kSolverKeys[] = {"MPM Code Path", "FEA Code Path", "DTD Validation"};
}

void WindowedAppTest::SetUp()
{
    AppController::registerDocumentTypes();
    WindowedAppController::registerWindowFactories();
    UserDefaults &d = UserDefaults::standard();
    const QString binaries = TestEnvironment::applicationFolder() + "/binaries/";
    d.setValue("MPM Code Path", binaries + "TarvekMPM");
    d.setValue("FEA Code Path", binaries + "TarvekFEA");
    d.setValue("DTD Validation", false);
    folder = TestEnvironment::makeTempFolder();
    TestEnvironment::alerts().clear();
    // The plot sheets and windows start from process-wide last values: each test from the
    // start-up ones, whatever ran before it in the process.
    TimePlotChoices::resetLastValues();
    MeshPlotChoices::resetLastValues();
    MovieController::LastMpmPlotComponent = 1;
    MovieController::LastFeaPlotComponent = 1001;
    MovieController::LastStressAngle = 0.0;
}

void WindowedAppTest::TearDown()
{
    DocumentController &documents = DocumentController::shared();
    documents.closeAllDocuments();
    // The windows and documents go on the next passes of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Handling events can lead to further deleteLater calls, so deferred deletes are sent again
    // before the types go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    documents.unregisterAllTypes();
    for (const char *key : kSolverKeys)
        UserDefaults::standard().removeValue(key);
    TestEnvironment::alerts().clear();
}

QString WindowedAppTest::copyExample(const QString &name) const
{
    const QString path = folder + "/" + name;
    // QFile::copy refuses to overwrite, so copying the same example twice in one test fails this
    // check; the path is returned either way.
    EXPECT_TRUE(QFile::copy(QStringLiteral(CORVANTA_SOURCE_DIR "/resources/examples/") + name, path)) << qPrintable(name);
    return path;
}

bool WindowedAppTest::waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 60000);
}

int WindowedAppTest::runBatchScript(const QByteArray &text, QString *out, QString *err) const
{
    const QString script = folder + "/script.kvcmd";
    QFile file(script);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Script\n" + text);
    // Closing flushes the buffered text, which must be on disk before the batch run opens the
    // script by its path.
    file.close();
    QTextStream outStream(out);
    QTextStream errStream(err);
    const int status = BatchMode::run({"--batch", script}, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return status;
}
