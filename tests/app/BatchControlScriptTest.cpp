// corvanta --batch on a control script: the script runs with the documents it opens, on the
// offscreen platform, and they are closed when it ends.
#include "app/AppScripting.h"
#include "app/BatchMode.h"
#include "commands/ScriptApplication.h"
#include "platform/DocumentController.h"

#include "WindowedAppFixture.h"

#include <QFile>

namespace {

class BatchControlScriptTest : public WindowedAppTest
{
protected:
    void SetUp() override
    {
        // The base class prepares its fixture first; only then is the scripting object installed
        // that the script's commands work through.
        WindowedAppTest::SetUp();
        ScriptApplication::install(&AppScripting::shared());
    }
};

TEST_F(BatchControlScriptTest, AScriptRunsAnExampleAndNamesItsResults)
{
    // The script names its files without a folder, and the results are looked for beside this
    // copy.
    copyExample("FEAExample.kvcmd");
    QString out;
    QString err;
    // The run leaves its results document in the variable res, whose name the script then prints.
    // The name in the output therefore shows that the run handed a document back.
    EXPECT_EQ(runBatchScript("Open cmds, \"FEAExample.kvcmd\"\n"
                       "cmds.run res, \"FEAExample.fea\"\n"
                       "#n = @res.name\n"
                       "WriteLine #n\n",
                       &out, &err),
              BatchMode::Success)
        << qPrintable(err);
    EXPECT_EQ(out, "FEAExample.fea\n");
    QFile results(folder + "/FEAExample.fea");
    ASSERT_TRUE(results.open(QIODevice::ReadOnly));
    EXPECT_TRUE(results.readAll().contains("***** TarvekFEA RUN COMPLETED"));
    EXPECT_TRUE(DocumentController::shared().documents().empty()) << "the script's documents are closed";
}

TEST_F(BatchControlScriptTest, AScriptExportsItsOwnOutput)
{
    QString out;
    QString err;
    EXPECT_EQ(runBatchScript("WriteLine \"caf\xc3\xa9\"\nExport \"out.txt\"\n", &out, &err), BatchMode::Success)
        << qPrintable(err);
    QFile exported(folder + "/out.txt");
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The file is compared byte for byte: the accented letter must be the two UTF-8 bytes C3 A9.
    // Standard output is compared as decoded text.
    EXPECT_EQ(exported.readAll(), "caf\xc3\xa9\n");
    EXPECT_EQ(out, QString::fromUtf8("caf\xc3\xa9\n"));
}

} // namespace
