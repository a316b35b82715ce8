/*
 * Exercises the shared DocumentController with small text documents: finding types, opening,
 * saving, undoing, reverting and the list of recent files. The fixture registers two types whose
 * factories make the same TextDocument, so the tests differ by type name and extension only.
 * Errors come back as strings, through a pointer when opening and as the return value when saving,
 * where a null string means success. A last test covers the redirection of the library folder.
 */
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/Folders.h"
#include "platform/UndoManager.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A text document: what it holds is what its file holds.
class TextDocument : public Document
{
public:
    QByteArray text;
    bool failWrites = false;

    void setText(const QByteArray &t)
    {
        const QByteArray old = text;
        // Undo calls setText again, which registers the text it replaces; that second registration
        // is what redo runs. The old text is captured by value because the member is overwritten
        // on the next line.
        undoManager()->registerUndo([this, old] { setText(old); });
        text = t;
    }

protected:
    QByteArray dataOfType(const QString &, QString *error) const override
    {
        // An empty text also gives an empty array, so the message is what marks a refusal.
        if (failWrites) {
            *error = QStringLiteral("refused");
            return {};
        }
        return text;
    }
    bool readFromData(const QByteArray &data, const QString &, QString *error) override
    {
        // The refusal comes before the assignment, so data that is turned down leaves the current
        // text as it was.
        if (data.startsWith("bad")) {
            *error = QStringLiteral("not a text file");
            return false;
        }
        text = data;
        return true;
    }
};

// The file is closed when f goes out of scope, so its bytes are on disk before the caller opens
// the returned path.
QString writeFile(const QString &folder, const QString &name, const QByteArray &data)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// The controller outlives each test, so documents and types are cleared on both sides: before,
// against what other tests left, and after, so that these factories do not stay registered.
class DocumentControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DocumentController &c = DocumentController::shared();
        c.closeAllDocuments();
        c.unregisterAllTypes();
        c.clearRecentDocuments();
        c.registerDocumentType({"VKSCommandsDocument", {"kvcmd"}, [] { return new TextDocument; }});
        c.registerDocumentType({"VKSMPMResultsDocument", {"mpm"}, [] { return new TextDocument; }});
        folder = TestEnvironment::makeTempFolder();
    }
    void TearDown() override
    {
        DocumentController::shared().closeAllDocuments();
        DocumentController::shared().unregisterAllTypes();
    }
    QString folder;
};

} // namespace

TEST_F(DocumentControllerTest, TypesByNameAndExtension)
{
    DocumentController &c = DocumentController::shared();
    // Stops the test before the next line would follow a null pointer. The upper-case extension
    // has to match the type registered as "kvcmd".
    ASSERT_NE(c.typeForFile("/x/Run.KVCMD"), nullptr);
    EXPECT_EQ(c.typeForFile("/x/Run.KVCMD")->name, "VKSCommandsDocument");
    EXPECT_EQ(c.typeForExtension("mpm")->name, "VKSMPMResultsDocument");
    EXPECT_EQ(c.typeForFile("/x/picture.png"), nullptr);
    EXPECT_EQ(c.typeNamed("VKSFEAResultsDocument"), nullptr);
}

TEST_F(DocumentControllerTest, OpeningAFileTwiceAnswersTheOpenDocument)
{
    DocumentController &c = DocumentController::shared();
    const QString path = writeFile(folder, "a.kvcmd", "Analysis \"Plane Strain MPM\"\n");
    QString error;
    Document *d = c.openDocument(path, false, &error);
    ASSERT_NE(d, nullptr) << error.toStdString();
    EXPECT_EQ(d->fileType(), "VKSCommandsDocument");
    EXPECT_EQ(d->displayName(), "a.kvcmd");
    // The same file spelled with "/./" has to lead to the document already open, so the pointers
    // are compared and the count stays at one.
    EXPECT_EQ(c.openDocument(folder + "/./a.kvcmd", false, &error), d);
    EXPECT_EQ(c.documents().size(), 1u);
    EXPECT_EQ(c.documentForFile(path), d);
    EXPECT_EQ(c.recentDocuments().first(), QFileInfo(path).absoluteFilePath());
}

TEST_F(DocumentControllerTest, FailedOpensNameTheProblemAndAddNothing)
{
    DocumentController &c = DocumentController::shared();
    struct Case
    {
        QString path;
        QString expectedPart;
    };
    // One case for each stage that can fail: no file, a file whose extension has no registered
    // type, and a file whose reader refuses the contents.
    const Case cases[] = {
        {folder + "/missing.kvcmd", "does not exist"},
        {writeFile(folder, "photo.png", "png"), "photo.png"},
        {writeFile(folder, "b.kvcmd", "bad contents"), "not a text file"},
    };
    for (const Case &cs : cases) {
        QString error;
        EXPECT_EQ(c.openDocument(cs.path, false, &error), nullptr) << cs.path.toStdString();
        EXPECT_TRUE(error.contains(cs.expectedPart)) << error.toStdString();
    }
    EXPECT_TRUE(c.documents().empty());
}

TEST_F(DocumentControllerTest, SaveRevertAndChangeCount)
{
    DocumentController &c = DocumentController::shared();
    QString error;
    // The cast holds because the factory registered for this name in SetUp makes a TextDocument.
    auto *d = static_cast<TextDocument *>(c.makeUntitledDocumentOfType("VKSCommandsDocument", false, &error));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->displayName().startsWith("Untitled"));
    EXPECT_FALSE(d->save().isNull()); // untitled: needs a path first

    d->setText("first");
    EXPECT_TRUE(d->isDocumentEdited());
    const QString path = folder + "/saved.kvcmd";
    EXPECT_TRUE(d->saveAs(path).isNull());
    EXPECT_FALSE(d->isDocumentEdited());
    EXPECT_EQ(d->filePath(), QFileInfo(path).absoluteFilePath());

    QCoreApplication::processEvents(); // each edit is its own event
    d->setText("second");
    // Relies on the pass of the event loop above, which keeps this edit apart from the first: one
    // undo goes back to "first" and not to the empty text.
    d->undoManager()->undo();
    EXPECT_EQ(d->text, "first");
    EXPECT_FALSE(d->isDocumentEdited()); // undone back to the saved state
    d->undoManager()->redo();
    EXPECT_TRUE(d->isDocumentEdited());

    // A refused write leaves the old file whole and the document edited.
    d->failWrites = true;
    EXPECT_EQ(d->save(), "refused");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "first");
    EXPECT_TRUE(d->isDocumentEdited());

    // Revert reads the file again, so the text is "first", and it drops the undo history, whose
    // steps belong to the discarded edits.
    EXPECT_TRUE(d->revert().isNull());
    EXPECT_EQ(d->text, "first");
    EXPECT_FALSE(d->isDocumentEdited());
    EXPECT_FALSE(d->undoManager()->canUndo());
}

TEST_F(DocumentControllerTest, RecentDocumentsAreNewestFirstAndCapped)
{
    DocumentController &c = DocumentController::shared();
    for (int i = 0; i < 12; ++i)
        c.noteNewRecentDocument(QStringLiteral("/r/%1.kvcmd").arg(i));
    // The loop noted twelve paths, 0 to 11. Noting 5 again moves it to the front without a second
    // entry, and 0, the oldest, has been pushed out by the cap.
    c.noteNewRecentDocument("/r/5.kvcmd");
    const QStringList recent = c.recentDocuments();
    EXPECT_EQ(recent.size(), DocumentController::maximumRecentDocuments);
    EXPECT_EQ(recent.first(), "/r/5.kvcmd");
    EXPECT_EQ(recent.count("/r/5.kvcmd"), 1);
    EXPECT_FALSE(recent.contains("/r/0.kvcmd"));
}

TEST(Folders, LibraryAndCachesCanBeRedirected)
{
    const QString lib = TestEnvironment::makeTempFolder();
    Folders::setUserLibraryFolder(lib);
    EXPECT_EQ(Folders::userLibraryFolder(), lib);
    // An empty path ends the redirection, so later tests do not keep using this temporary folder.
    Folders::setUserLibraryFolder({});
    EXPECT_FALSE(Folders::userLibraryFolder().isEmpty());
    EXPECT_EQ(Folders::binariesFolder(), Folders::applicationFolder() + "/binaries");
}
