/*
 * Drives batch mode in-process: each test writes small input files to a temporary folder, calls
 * BatchMode::run with an argument list and two text streams, then checks the returned status and
 * the text that reached each stream. The first test walks a table of argument lists that end as
 * Unreadable, the second prints tables and saved plots and then two inputs that end as Failed.
 * Both depend on state shared across the process: the first empties the registry of document
 * types, the second registers the plot defaults that supply the axis titles in its expected
 * output.
 */
#include "app/BatchMode.h"

#include "platform/DocumentController.h"
#include "platform/UserDefaults.h"
#include "xyplot/PlotDefaults.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

TEST(BatchMode, StatusesAndMessages)
{
    // With no document types registered, notes.xyz cannot match one, whatever ran earlier in the
    // process.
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
        // Only a part of the message is compared, enough to show that it names the offending
        // argument or gives the usage.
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
        // QTextStream buffers its output, so err may lack the message until the flush.
        e.flush();
        EXPECT_TRUE(err.contains(c.errorPart)) << c.name << ": " << err.toStdString();
    }
    EXPECT_TRUE(BatchMode::isRequested({"a.kvcmd", "--batch"}));
    EXPECT_FALSE(BatchMode::isRequested({"a.kvcmd"}));
}

TEST(BatchMode, TablesAndPlotFilesPrintTheirData)
{
    // The plot defaults, as the application registers them at start.
    QVariantMap registration;
    PlotDefaults::setDefaults(registration);
    UserDefaults::standard().registerDefaults(registration);
    const QString folder = TestEnvironment::makeTempFolder();
    // The local QFile closes when the lambda returns, so the bytes are on disk before batch mode
    // opens the path.
    auto write = [&folder](const QString &name, const QByteArray &bytes) {
        QFile file(folder + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The second row has three cells under four columns; the expected output keeps it short
    // instead of padding it.
    const QString table = write("loads.txt", "#setName\tA\t#WzYError\tB\n1\t2\t0.1\t5\n2\t4\t0.2\n");
    const QString bars = write("bars.txt", "a 1\n\"b c\" 2\n");
    // The length is given because the bytes contain zeros, at which a plain C string would end: 8
    // + 4 + 4 = 16.
    const QString image = write("picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const QString plot = write("saved.wzltj", "#BrixholtJ Document\n#version\t4\n#beginClass::ZVPlotLabelX\n#setText\tTime\n"
                                              "#beginClass::ZVPlotArray\n#setName\tS\n0\t1\n1\t2\n\n");
    auto run = [](const QStringList &arguments, QString *out, QString *err) {
        QTextStream o(out), e(err);
        const int status = BatchMode::run(arguments, o, e);
        o.flush();
        e.flush();
        return status;
    };
    QString out, err;
    EXPECT_EQ(run({"--batch", "--table", table, bars}, &out, &err), BatchMode::Success) << err.toStdString();
    EXPECT_EQ(out.toStdString(), "#setXTitle\t\"X Axis\"\n#setYTitle\t\"Y Axis\"\n#setName\tA\t#WzYError\tB\n1\t2\t0.1\t5\n2\t4\t0.2\n"
                   "#setXTitle\t\"X Axis\"\n#setYTitle\t\"Y Axis\"\n#setLineType\tnone\n#setName\t\"id 5\"\n"
                   "#setSymbolType\t\"vertical bar\"\nWzLabel:a\t1\n\"b c\"\t2\n");

    out.clear();
    err.clear();
    // The file sets only the X label, so Time replaces that default while the Y title still comes
    // from the registered defaults.
    EXPECT_EQ(run({"--batch", plot}, &out, &err), BatchMode::Success) << err.toStdString();
    EXPECT_EQ(out.toStdString(), "#setXTitle\tTime\n#setYTitle\t\"Y Axis\"\n#setName\tS\n0\t1\n1\t2\n");

    // A plot without data sets has nothing to print, as the window's Export Data says.
    out.clear();
    // A stream on a QString appends to it, so both strings are emptied before each run.
    err.clear();
    const QString empty = write("empty.wzltj", "#BrixholtJ Document\n#version\t4\n#beginClass::ZVPlotLabelX\n#setText\tTime\n");
    EXPECT_EQ(run({"--batch", empty}, &out, &err), BatchMode::Failed);
    EXPECT_EQ(err.toStdString(), (empty + ": Data export error: No data are available for exporting.\n").toStdString());
    EXPECT_TRUE(out.isEmpty());

    out.clear();
    err.clear();
    // The image can be read but holds no table, which gives Failed and not Unreadable.
    EXPECT_EQ(run({"--batch", "--table", image}, &out, &err), BatchMode::Failed);
    EXPECT_EQ(err.toStdString(), (image + ": The selected file does not have a valid Brixholt table. No tables with data lines were found\n").toStdString());
    EXPECT_TRUE(out.isEmpty());
}
