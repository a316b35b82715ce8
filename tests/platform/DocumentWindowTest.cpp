/*
 * Checks how closing a window and closing a document bring each other about, when the user is
 * asked about unsaved changes, and where new windows are placed. Closing takes a document out of
 * the controller's list at once, but its windows are deleted later through posted events. The
 * tests therefore deliver those events by hand and watch the windows through QPointer. Alerts and
 * save panels are answered from the shared test responder, whose queue is filled before a window
 * is closed.
 */
#include "platform/Alerts.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/TestAlertResponder.h"
#include "platform/window/DocumentWindow.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The text is a plain member, so changing it does not mark the document as edited; a test has to
// call updateChangeCount itself. Reading accepts any data.
class NoteDocument : public Document
{
public:
    QByteArray text;

protected:
    QByteArray dataOfType(const QString &, QString *) const override { return text; }
    bool readFromData(const QByteArray &data, const QString &, QString *) override
    {
        text = data;
        return true;
    }
};

class DocumentWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DocumentController &c = DocumentController::shared();
        c.closeAllDocuments();
        c.unregisterAllTypes();
        c.registerDocumentType({"Note", {"note"}, [] { return new NoteDocument; }});
        TestEnvironment::alerts().clear();
    }
    void TearDown() override
    {
        DocumentController::shared().closeAllDocuments();
        DocumentController::shared().unregisterAllTypes();
        // No event loop runs between tests, so deletions still pending are carried out here and no
        // window lives on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The cast holds because SetUp registers a factory for "Note" that makes a NoteDocument.
    NoteDocument *newDocument()
    {
        QString error;
        return static_cast<NoteDocument *>(
            DocumentController::shared().makeUntitledDocumentOfType(QStringLiteral("Note"), false, &error));
    }
    // Compares pointers without following them, so it can be asked about a document that has
    // already been closed.
    static bool isOpen(Document *d)
    {
        const auto &docs = DocumentController::shared().documents();
        return std::find(docs.begin(), docs.end(), d) != docs.end();
    }
};

TEST_F(DocumentWindowTest, ClosingTheMainWindowClosesTheDocumentAndItsOtherWindows)
{
    NoteDocument *doc = newDocument();
    // A QPointer turns null when its object is destroyed, which is how the checks below see that a
    // window is really gone.
    QPointer<DocumentWindow> main = new DocumentWindow(doc);
    QPointer<DocumentWindow> second = new DocumentWindow(doc);
    // The first window made for a document is its main window; those made later are not.
    EXPECT_TRUE(main->isMainWindow());
    EXPECT_FALSE(second->isMainWindow());
    ASSERT_EQ(DocumentWindow::windowsOf(doc).size(), 2u);
    EXPECT_EQ(DocumentWindow::windowsOf(doc).front(), main.data());

    // A second window goes on its own; the document stays.
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(isOpen(doc));

    // Gives the document another window again, so that closing the main one has something to take
    // with it.
    QPointer<DocumentWindow> third = new DocumentWindow(doc);
    main->close();
    EXPECT_FALSE(isOpen(doc));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(third.isNull());
    EXPECT_TRUE(TestEnvironment::alerts().records().isEmpty()) << "nothing to save, nothing asked";
}

TEST_F(DocumentWindowTest, UnsavedChangesAreAskedAboutBeforeTheDocumentCloses)
{
    const QString folder = TestEnvironment::makeTempFolder();
    // For each answer to the alert: whether the document closes, and whether a file appears at the
    // queued path.
    struct Case
    {
        const char *name;
        int answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"cancel", AlertSecondButtonReturn, false, false},
        {"don't save", AlertThirdButtonReturn, true, false},
        {"save asks for a path", AlertFirstButtonReturn, true, true},
    };
    for (const Case &c : cases) {
        NoteDocument *doc = newDocument();
        doc->text = "edited";
        doc->updateChangeCount(Document::ChangeDone);
        QPointer<DocumentWindow> window = new DocumentWindow(doc);
        // The file is named by the length of the case's name: 6.note, 10.note and 20.note. The
        // lengths differ, so no case can find a file written by another.
        const QString path = folder + QStringLiteral("/%1.note").arg(QLatin1String(c.name).length());
        TestEnvironment::alerts().queueAnswer(c.answer);
        // Queued in every case, though only saving should use it; in the other two the missing
        // file shows that nothing was written.
        TestEnvironment::alerts().queueSavePath(path);
        window->close();
        EXPECT_EQ(!isOpen(doc), c.closes) << c.name;
        EXPECT_EQ(QFile::exists(path), c.written) << c.name;
        ASSERT_FALSE(TestEnvironment::alerts().records().isEmpty()) << c.name;
        EXPECT_TRUE(TestEnvironment::alerts().records().front().alert.message.contains(QLatin1String("save the changes")))
            << c.name;
        // The next round looks at the first record, which has to be its own alert.
        TestEnvironment::alerts().clear();
        // After "cancel" the document and window are still open. Closing without asking is needed
        // here, as the document is still edited and would bring up the alert again.
        if (isOpen(doc))
            window->closeWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << c.name;
    }
}

TEST_F(DocumentWindowTest, ClosingTheDocumentClosesItsWindowsWithoutAsking)
{
    NoteDocument *doc = newDocument();
    doc->updateChangeCount(Document::ChangeDone);
    QPointer<DocumentWindow> window = new DocumentWindow(doc);
    // The other direction: the document is closed first and takes its window along, with no
    // question despite the unsaved change.
    DocumentController::shared().closeDocument(doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(TestEnvironment::alerts().records().isEmpty());
    EXPECT_EQ(DocumentWindow::mainWindowOf(doc), nullptr);
}

} // namespace

TEST(WindowPlacementTest, WindowsOpenWithinTheScreensAvailableArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char *name;
        QSize size;
        std::optional<QPoint> at;
    };
    // The second case starts 50 pixels in from the bottom right corner with a window of 300 by
    // 200, so about 250 pixels of its width and 150 of its height would lie off the screen.
    const Case cases[] = {
        {"taller and wider than the screen", area.size() * 2, std::nullopt},
        {"placed below and right of the screen", QSize(300, 200), area.bottomRight() - QPoint(50, 50)},
        {"too large and placed off the screen", area.size() + QSize(100, 100), QPoint(-500, area.bottom())},
    };
    for (const Case &c : cases) {
        DocumentWindow window(nullptr);
        window.resize(c.size);
        if (c.at)
            window.move(*c.at);
        window.show();
        // Read after show(), when the window has its final place; the frame includes the title
        // bar, which has to fit as well.
        const QRect frame = window.frameGeometry();
        EXPECT_LE(window.width(), area.width()) << c.name;
        EXPECT_LE(frame.height(), area.height()) << c.name;
        // The first case asks for no position, so only its size is checked.
        if (c.at)
            EXPECT_TRUE(area.contains(frame)) << c.name;
        window.close();
    }
    // A window that fits where it was asked stays there, at its size.
    DocumentWindow fitting(nullptr);
    fitting.resize(200, 100);
    fitting.move(area.topLeft() + QPoint(40, 60));
    fitting.show();
    // The limits that shrink and move the windows above must leave this one alone.
    EXPECT_EQ(fitting.size(), QSize(200, 100));
    EXPECT_EQ(fitting.pos(), area.topLeft() + QPoint(40, 60));
}
