// The corvanta program itself, started as a shell starts it, where there is no display.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

TEST(CommandLine, AnswersWithoutADisplayAndSaysWhenItNeedsOne)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        // Null removes the variable from the child's environment, while ":97" sets it to a display
        // that is expected to have no server.
        QString display; ///< null: none set
        int status;
        QString out;   ///< a part of standard output
        // A count of 0 demands silence and 1 a single line without further noise from the toolkit;
        // -1 leaves the number unchecked, as for the usage text.
        int errLines;  ///< lines on standard error
        QString err;   ///< a part of standard error
    };
    const Case cases[] = {
        {"windows", {}, QString(), 2, QString(), 1, "--batch"},
        {"windows with a file", {"beam.kvcmd"}, QString(), 2, QString(), 1, "needs a display"},
        {"a display nobody serves", {}, ":97", 2, QString(), 1, "needs a display"},
        {"help", {"--help"}, QString(), 0, "usage: corvanta", 0, QString()},
        {"version", {"--version"}, QString(), 0, "corvanta 1.", 0, QString()},
        {"batch without a file", {"--batch"}, QString(), 2, QString(), -1, "usage:"},
    };
    // The variables are removed from a copy, so the test process keeps its own display settings.
    // QT_QPA_PLATFORM goes too, because a platform such as offscreen would let the windows start
    // without a display.
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        headless.remove(name);
    for (const Case &c : cases) {
        QProcessEnvironment environment = headless;
        if (!c.display.isNull())
            environment.insert("DISPLAY", c.display);
        QProcess corvanta;
        corvanta.setProcessEnvironment(environment);
        corvanta.start(CORVANTA_BIN_DIR "/corvanta", c.arguments);
        // This fails both when the program cannot be started and when it still runs after 60
        // seconds, for instance with a window open.
        ASSERT_TRUE(corvanta.waitForFinished(60000)) << c.name;
        const QString out = QString::fromUtf8(corvanta.readAllStandardOutput());
        const QString err = QString::fromUtf8(corvanta.readAllStandardError());
        // The exit code means something only after a normal exit, so a crash is reported
        // separately.
        EXPECT_EQ(corvanta.exitStatus(), QProcess::NormalExit) << c.name << ": " << err.toStdString();
        EXPECT_EQ(corvanta.exitCode(), c.status) << c.name << ": " << err.toStdString();
        EXPECT_TRUE(out.contains(c.out)) << c.name << ": " << out.toStdString();
        EXPECT_TRUE(err.contains(c.err)) << c.name << ": " << err.toStdString();
        if (c.errLines >= 0) {
            EXPECT_EQ(err.count('\n'), c.errLines) << c.name << ": " << err.toStdString();
        }
    }
}
