/*
 * Tests a registry that resolves a text address to the application object or to an open document
 * and runs named commands on it. The documents are held by the shared DocumentController, and
 * their file type decides which registered kind they belong to. Commands are registered per kind,
 * and a call answers with a Result that carries a value or an error. A call may also come from a
 * worker thread, as long as the main thread processes events meanwhile.
 */
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/ScriptingRegistry.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Opens a note, a sheet and another note, in an order the expected positions depend on. The second
// note has no file path, so the tests address it by position.
class ScriptingRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is shared by the whole process, so what an earlier test registered has to
        // go first.
        registry().clear();
        registry().setApplicationObject(&app);
        registry().registerDocumentKind("notes", {"NoteDocument"});
        registry().registerDocumentKind("sheets", {"SheetDocument"});
        const QString folder = TestEnvironment::makeTempFolder();
        firstNote = add("NoteDocument", folder + "/first.txt");
        sheet = add("SheetDocument", folder + "/sheet.txt");
        untitledNote = add("NoteDocument", QString());
    }
    void TearDown() override
    {
        DocumentController::shared().closeAllDocuments();
        // Objects released with deleteLater() would otherwise wait for an event loop and could
        // outlive this test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        registry().clear();
    }
    static ScriptingRegistry &registry() { return ScriptingRegistry::shared(); }
    static Document *add(const QString &type, const QString &path)
    {
        // The fixture does not delete the document itself: it hands it to the controller, through
        // which TearDown closes it.
        auto *document = new Document;
        document->setFileType(type);
        if (!path.isEmpty())
            document->setFilePath(path);
        DocumentController::shared().addDocument(document);
        return document;
    }

    QObject app;
    Document *firstNote = nullptr;
    Document *sheet = nullptr;
    Document *untitledNote = nullptr;
};

TEST_F(ScriptingRegistryTest, AddressesNameTheApplicationOrADocumentByPositionOrFile)
{
    struct Case
    {
        QString address;
        QObject *expected;
    };
    // Positions start at 1, so with two notes open both notes:0 and notes:3 find nothing.
    const Case cases[] = {
        {"application", &app},
        {"notes:1", firstNote},
        // Positions count the documents of the kind only: the sheet between them is skipped.
        {"notes:2", untitledNote},
        {"sheets:1", sheet},
        {"notes:" + firstNote->filePath(), firstNote},
        // A file open as another kind of document is not a note.
        {"notes:" + sheet->filePath(), nullptr},
        {"notes:3", nullptr},
        {"notes:0", nullptr},
        {"notes:", nullptr},
        {"notes", nullptr},
        {"charts:1", nullptr},
        {"application:1", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        QString error;
        QObject *found = registry().resolve(c.address, &error);
        EXPECT_EQ(found, c.expected) << qPrintable(c.address);
        // An error must be set exactly when nothing is found: a null error with a null result
        // fails here, and so does a message beside a found object.
        EXPECT_EQ(error.isNull(), c.expected != nullptr) << qPrintable(c.address + ": " + error);
    }
}

TEST_F(ScriptingRegistryTest, CommandsGetTheirTargetAndArgumentsAndAnswerValuesOrErrors)
{
    registry().registerCommand("notes", "describe", [](QObject *target, const QVariantMap &arguments) {
        // The command is registered for notes only, so its target is one of the fixture's
        // documents.
        auto *document = qobject_cast<Document *>(target);
        const QString prefix = arguments.value("prefix").toString();
        if (prefix.isEmpty())
            return ScriptingRegistry::Result::failure("no prefix");
        return ScriptingRegistry::Result{prefix + document->displayName(), {}};
    });

    ScriptingRegistry::Result result = registry().call("notes:1", "describe", {{"prefix", "note "}});
    ASSERT_TRUE(result.ok()) << qPrintable(result.error);
    EXPECT_EQ(result.value.toString(), "note first.txt");

    result = registry().call("notes:1", "describe", {});
    EXPECT_EQ(result.error, "no prefix");

    // The same command name means nothing to another kind, nor does an unknown name.
    for (const auto &[address, command] : {std::pair{"sheets:1", "describe"}, {"notes:1", "erase"}}) {
        result = registry().call(address, command, {});
        EXPECT_FALSE(result.ok()) << address << " " << command;
        EXPECT_TRUE(result.error.contains(command)) << qPrintable(result.error);
    }
    // Here the command exists and its argument is given, but only two notes are open, so the
    // address is what fails.
    result = registry().call("notes:9", "describe", {{"prefix", "x"}});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(registry().commandNames("notes"), QStringList{"describe"});
    // The application counts as a kind although SetUp registers only the two document kinds.
    EXPECT_EQ(registry().kinds(), (QStringList{"application", "notes", "sheets"}));
}

TEST_F(ScriptingRegistryTest, ACallFromAWorkerRunsTheCommandOnTheMainThread)
{
    QThread *ranOn = nullptr;
    registry().registerCommand("application", "where", [&](QObject *target, const QVariantMap &) {
        ranOn = QThread::currentThread();
        return ScriptingRegistry::Result{target == &app, {}};
    });
    std::atomic<bool> finished{false};
    ScriptingRegistry::Result result;
    std::thread worker([&] {
        // The plain result is written before the atomic flag is set and read only after join(), so
        // the two threads do not touch it at once.
        result = registry().call("application", "where", {});
        finished = true;
    });
    // The command needs the main thread, so joining straight away would leave both threads waiting
    // for each other. The limit of 10 ms brings the loop back to look at the flag.
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(result.value.toBool());
}

} // namespace
