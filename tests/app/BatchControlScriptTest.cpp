// corvanta --batch on a control script: the script runs with the documents it opens, on the
// offscreen platform, and they are closed when it ends.
#include "app/AppScripting.h"
#include "app/BatchMode.h"
#include "commands/ScriptApplication.h"
#include "platform/DocumentController.h"

#include "WindowedAppFixture.h"

#include <QFile>
#include <QTextStream>

namespace {

class BatchControlScriptTest : public WindowedAppTest
{
protected:
    void SetUp() override
    {
        WindowedAppTest::SetUp();
        ScriptApplication::install(&AppScripting::shared());
    }
};

TEST_F(BatchControlScriptTest, AScriptRunsAnExampleAndNamesItsResults)
{
    copyExample("FEAExample.kvcmd");
    const QString script = folder + "/script.kvcmd";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Script\n"
               "Open cmds, \"FEAExample.kvcmd\"\n"
               "cmds.run res, \"FEAExample.fea\"\n"
               "#n = @res.name\n"
               "WriteLine #n\n");
    file.close();

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    EXPECT_EQ(BatchMode::run({"--batch", script}, outStream, errStream), BatchMode::Success) << qPrintable(err);
    outStream.flush();
    EXPECT_EQ(out, "FEAExample.fea\n");
    QFile results(folder + "/FEAExample.fea");
    ASSERT_TRUE(results.open(QIODevice::ReadOnly));
    EXPECT_TRUE(results.readAll().contains("***** TarvekFEA RUN COMPLETED"));
    EXPECT_TRUE(DocumentController::shared().documents().empty()) << "the script's documents are closed";
}

TEST_F(BatchControlScriptTest, AScriptExportsItsOwnOutput)
{
    const QString script = folder + "/export.kvcmd";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Script\n"
               "WriteLine \"caf\xc3\xa9\"\n"
               "Export \"out.txt\"\n");
    file.close();

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    EXPECT_EQ(BatchMode::run({"--batch", script}, outStream, errStream), BatchMode::Success) << qPrintable(err);
    outStream.flush();
    QFile exported(folder + "/out.txt");
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), "caf\xc3\xa9\n");
    EXPECT_EQ(out, QString::fromUtf8("caf\xc3\xa9\n"));
}

} // namespace
