// What the command line of a windowed start opens: files as themselves, and "--new TITLE" as the
// New menu's item of that title, so a shipped example is an untitled copy saved where the user
// says.
#include "app/window/WindowedAppController.h"
#include "language/CommandDocument.h"
#include "platform/DocumentController.h"
#include "platform/Folders.h"
#include "platform/TestAlertResponder.h"
#include "platform/window/DocumentWindow.h"

#include "WindowedAppFixture.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(WindowedAppTest, LaunchOpensFilesAndUntitledExamples)
{
    WindowedAppController app;
    const QString own = copyExample("FEAExample.kvcmd");
    const QString shipped = Folders::resourcesFolder() + "/examples/MPMExample.kvcmd";
    const QByteArray example = contents(shipped);
    ASSERT_FALSE(example.isEmpty());

    app.openLaunchArguments({own, "--new", "MPM Example - MPMExample"});
    const std::vector<Document *> &documents = DocumentController::shared().documents();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]->filePath(), own);
    auto *copy = qobject_cast<CommandDocument *>(documents[1]);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->filePath().isEmpty());
    EXPECT_EQ(copy->commands(), QString::fromLatin1(example));

    // Saving the copy asks for a place and leaves the shipped example as it was.
    copy->replaceCommands(copy->commands() + "\n! my change\n");
    TestEnvironment::alerts().queueSavePath(folder + "/mine.kvcmd");
    ASSERT_TRUE(DocumentWindow::saveWithPanel(copy, false));
    ASSERT_FALSE(TestEnvironment::alerts().records().isEmpty());
    EXPECT_EQ(TestEnvironment::alerts().records().back().kind, TestAlertResponder::Record::SavePanel);
    EXPECT_TRUE(contents(folder + "/mine.kvcmd").endsWith("! my change\n"));
    EXPECT_EQ(contents(shipped), example);
}
