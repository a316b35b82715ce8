#include "app/BatchMode.h"

#include "platform/DocumentController.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

TEST(BatchMode, StatusesAndMessages)
{
    DocumentController::shared().unregisterAllTypes();
    const QString folder = TestEnvironment::makeTempFolder();
    const QString unknown = folder + "/notes.xyz";
    QFile f(unknown);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text");
    f.close();

    struct Case
    {
        const char *name;
        QStringList arguments;
        int status;
        QString errorPart;
    };
    const Case cases[] = {
        {"missing file", {"--batch", "/nonexistent.kvcmd"}, BatchMode::Unreadable, "/nonexistent.kvcmd"},
        {"no file", {"--batch"}, BatchMode::Unreadable, "usage:"},
        {"unknown option", {"--batch", "--frobnicate", unknown}, BatchMode::Unreadable, "--frobnicate"},
        {"unknown type", {"--batch", unknown}, BatchMode::Unreadable, "notes.xyz"},
        {"folder, not a file", {"--batch", folder}, BatchMode::Unreadable, folder},
    };
    for (const Case &c : cases) {
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(BatchMode::run(c.arguments, o, e), c.status) << c.name;
        e.flush();
        EXPECT_TRUE(err.contains(c.errorPart)) << c.name << ": " << err.toStdString();
    }
    EXPECT_TRUE(BatchMode::isRequested({"a.kvcmd", "--batch"}));
    EXPECT_FALSE(BatchMode::isRequested({"a.kvcmd"}));
}
