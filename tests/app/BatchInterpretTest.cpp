// corvanta --batch on commands files: the output the window would show on standard output, an
// error as FILE:LINE: message and the command on standard error, and the exit status.
#include "app/BatchInterpretController.h"
#include "app/BatchMode.h"
#include "language/CommandDocument.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

QString writeFile(const QString &name, const QByteArray &contents)
{
    const QString path = TestEnvironment::makeTempFolder() + u'/' + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
    return path;
}

struct BatchRun
{
    int status;
    QString out;
    QString err;
};

BatchRun runBatch(const QStringList &files)
{
    BatchRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = BatchMode::run(QStringList{"--batch"} + files, out, err);
    out.flush();
    err.flush();
    return run;
}

} // namespace

TEST(BatchInterpret, PrintsWhatTheWindowWouldShow)
{
    const QString loop = writeFile("loop.kvcmd", "Repeat \"#i\",1,3\nWriteLine #i\nEndRepeat\n");
    const BatchRun run = runBatch({loop});
    EXPECT_EQ(run.status, BatchMode::Success);
    // what the run printed, inside the comment that keeps the solver input well-formed
    EXPECT_TRUE(run.out.startsWith("<?xml")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\n<!--\n1\n2\n3\n-->\n<ZVQFEAInput")) << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(BatchInterpret, AnErrorNamesTheFileAndLine)
{
    const QString bad = writeFile("bad.KVCMD", "WriteLine 1\nFoo 1\nWriteLine 2\n");
    const QString good = writeFile("good.kvcmd", "WriteLine ok\n");
    const BatchRun run = runBatch({bad, good});
    EXPECT_EQ(run.status, BatchMode::Failed);
    EXPECT_EQ(run.err, bad + ":2: Unknown command encountered:\nFoo, 1\n");
    // the output up to the error (no solver input), then the next file
    EXPECT_TRUE(run.out.startsWith("1\n<?xml")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\n<!--\nok\n-->\n<ZVQFEAInput")) << run.out.toStdString();
}

TEST(BatchInterpret, LinesAndEncodings)
{
    struct Case
    {
        const char *text;
        qsizetype location;
        int line;
    };
    const Case cases[] = {
        {"a\nb\nc", 0, 1}, {"a\nb\nc", -1, 1}, {"a\nb\nc", 2, 1}, {"a\nb\nc", 4, 2},
        {"a\r\nb\r\nc", 6, 2}, {"a\rb\rc", 5, 3}, {"a\nb", 99, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BatchInterpretController::lineOfLocation(c.text, c.location), c.line) << c.text << " " << c.location;

    EXPECT_EQ(CommandDocument::decodeCommands("caf\xc3\xa9"), QString::fromUtf8("café"));
    EXPECT_EQ(CommandDocument::decodeCommands("caf\xe9 \x80"), QString::fromUtf8("café €"));
}
