/*
 * Builds and removes the state the results window tests run on, and gives them the helpers to make
 * a results file, open a document and wait for an outcome. Much of that state is process-wide:
 * document types, plot hooks, user defaults, recorded alerts and an environment variable. SetUp
 * puts its own values there, and TearDown clears or restores them after the windows and documents
 * have gone. Tests change a default through setDefault, which notes the old value for TearDown.
 */
#include "ResultsWindowFixture.h"

#include "standins/StandinProcess.h"
#include "support/TestEnvironment.h"

#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTest>

QString writeStandinResults(const QString &program, const QString &input, const QString &folder, const QString &name)
{
    // The input stays in the folder, and as its name holds "-XML", inputFiles() lists it.
    EXPECT_TRUE(writeTextFile(folder + "/in-XML.kvcmd", input));
    const StandinResult run = runStandin(program, {folder + "/in-XML.kvcmd"}, folder);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QString path = folder + "/" + name;
    EXPECT_TRUE(writeTextFile(path, run.out));
    return path;
}

void ResultsWindowTest::SetUp()
{
    DocumentController &documents = DocumentController::shared();
    documents.unregisterAllTypes();
    for (const auto &[type, extension] : {std::pair{ResultsDocument::MPMResultsType, QStringLiteral("mpm")},
                                          std::pair{ResultsDocument::FEAResultsType, QStringLiteral("fea")}}) {
        documents.registerDocumentType({type, {extension}, [] { return new ResultsDocument; }});
        documents.setWindowFactory(type, [](Document *document) {
            ResultsController::showResultsDocument(document);
            // The window exists only once showResultsDocument has run, so the delay is set after
            // it.
            if (ResultsController *window = windowOf(qobject_cast<ResultsDocument *>(document)))
                window->setInputFileDelay(0.0);
        });
    }
    // The hooks capture this fixture, so TearDown has to take them out before the fixture is
    // destroyed.
    ResultsDocument::setPlotHooks({[this](ResultsDocument &, const ResultsDocument::PlotRequest &request) {
                                       plotRequests.push_back(request);
                                   },
                                   [this](ResultsDocument &) { ++plotWindowCloses; }});
    setDefault("MPM Code Path", standinPath("TarvekMPM"));
    setDefault("FEA Code Path", standinPath("TarvekFEA"));
    setDefault("DTD Validation", false);
    TestEnvironment::alerts().clear();
    folder = TestEnvironment::makeTempFolder();
}

void ResultsWindowTest::TearDown()
{
    DocumentController &documents = DocumentController::shared();
    documents.closeAllDocuments();
    // The windows and documents go on the next passes of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    documents.unregisterAllTypes();
    ResultsDocument::setPlotHooks({});
    qunsetenv("CORVANTA_STANDIN_MODE");
    UserDefaults &defaults = UserDefaults::standard();
    // Going backwards matters when a key was set twice: its oldest saved value is written last and
    // stays.
    for (auto it = m_savedDefaults.rbegin(); it != m_savedDefaults.rend(); ++it) {
        if (it->second.isValid())
            defaults.setValue(it->first, it->second);
        else
            defaults.removeValue(it->first);
    }
    TestEnvironment::alerts().clear();
}

ResultsDocument *ResultsWindowTest::makeDocument(const QString &type)
{
    QString error;
    auto *document =
        qobject_cast<ResultsDocument *>(DocumentController::shared().makeUntitledDocumentOfType(type, true, &error));
    EXPECT_NE(document, nullptr) << qPrintable(error);
    return document;
}

ResultsController *ResultsWindowTest::windowOf(ResultsDocument *document)
{
    return document ? dynamic_cast<ResultsController *>(document->resControl()) : nullptr;
}

void ResultsWindowTest::setDefault(const QString &key, const QVariant &value)
{
    UserDefaults &defaults = UserDefaults::standard();
    // An invalid QVariant marks a key that had no stored value, and TearDown then removes the key.
    m_savedDefaults.emplace_back(key, defaults.hasStoredValue(key) ? defaults.value(key) : QVariant());
    defaults.setValue(key, value);
}

bool ResultsWindowTest::waitFor(const std::function<bool()> &done, int milliseconds)
{
    return QTest::qWaitFor(done, milliseconds);
}

QStringList ResultsWindowTest::inputFiles() const
{
    return QDir(folder).entryList({QStringLiteral("*-XML*")}, QDir::Files, QDir::Name);
}
