/*
 * Checks the plot's registered defaults, the archiving of colours, fonts and other values, the
 * running plot index and the life of the scratch folder. Values pass through
 * UserDefaults::standard(), which the tests share, so those that store under a key remove it
 * again. The scratch folder follows the caches folder set in Folders, which the last test
 * redirects and finally resets.
 */
#include "xyplot/PlotDefaults.h"

#include "platform/Folders.h"
#include "platform/UserDefaults.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSize>

#include <gtest/gtest.h>

namespace {

// setDefaults makes the scratch folder as a side effect; each test that calls it removes it.
QVariantMap registeredPlotDefaults()
{
    QVariantMap registration;
    PlotDefaults::setDefaults(registration);
    // The unarchive functions look values up by key alone, so the map has to be registered before
    // they can find anything.
    UserDefaults::standard().registerDefaults(registration);
    return registration;
}

} // namespace

TEST(PlotDefaults, RegistersEveryKeyWithItsDefault)
{
    const QVariantMap registration = registeredPlotDefaults();
    PlotDefaults::destroyWorkingDirectory();
    // The tables below sample only some keys; the total catches a key that is added or dropped
    // elsewhere.
    EXPECT_EQ(registration.size(), 44);

    struct NumberCase
    {
        const char *key;
        double value;
    };
    const NumberCase numbers[] = {
        {"Plot line width", 0.2}, {"Symbol size", 1.25},     {"Symbol line width", 0.15}, {"Error bar size", 1.25},
        {"Frame the plot", 1},    {"Tick mark length", 1.5}, {"Frame ticks", 1},          {"Axes ticks", 3},
        {"Dash aspect ratio", 5}, {"Drag file index", 1},    {"Labels on axes", 0},       {"Dimension units", 0},
    };
    for (const NumberCase &c : numbers)
        EXPECT_DOUBLE_EQ(registration.value(c.key).toDouble(), c.value) << c.key;

    struct ColorCase
    {
        const char *key;
        QColor color;
    };
    const ColorCase colors[] = {
        {"Object color", Qt::black},
        {"Symbol fill color", Qt::white},
        {"Selected object color", Qt::blue},
        {"Background selected object color", QColor::fromRgbF(0.5, 0.5, 0.5)},
        {"Rect/Oval line color", Qt::black},
    };
    // Red is none of the expected colours, so a missing or unreadable entry shows up as a failure
    // instead of passing through the fallback.
    for (const ColorCase &c : colors)
        EXPECT_EQ(PlotDefaults::unarchiveColor(c.key, Qt::red), c.color) << c.key;
    // The same archived black serves the arrows and the rectangles.
    EXPECT_EQ(registration.value("Rect/Oval line color"), registration.value("Arrow color"));

    const QFont title = PlotDefaults::unarchiveFont("Axis title font", QFont());
    EXPECT_EQ(title.family(), "Helvetica");
    EXPECT_EQ(title.pointSize(), 18);
    EXPECT_EQ(PlotDefaults::unarchiveFont("Data editing font", QFont()).family(), "Courier");
}

TEST(PlotDefaults, UnreadableArchivesGiveTheFallback)
{
    UserDefaults &d = UserDefaults::standard();
    const QString key = "Test archived color";
    struct Case
    {
        const char *name;
        QVariant stored;
        QColor expected;
    };
    // Only the real colour archive is read back. A missing value, plain bytes, an archived font
    // and an archived size must all end in the black fallback.
    const Case cases[] = {
        {"nothing stored", QVariant(), Qt::black},
        {"not an archive", QByteArray("no colour here"), Qt::black},
        {"a font, not a colour", UserDefaults::archiveFont(QFont("Courier", 11)), Qt::black},
        {"archived colour", UserDefaults::archiveColor(QColor(10, 20, 30)), QColor(10, 20, 30)},
        {"generic archive", PlotDefaults::archiveDefault(QVariant::fromValue(QSize(1, 2)), key), Qt::black},
    };
    for (const Case &c : cases) {
        // An invalid variant stands for "nothing stored", so the key is removed, which also clears
        // what the previous case left.
        if (c.stored.isValid())
            d.setValue(key, c.stored);
        else
            d.removeValue(key);
        EXPECT_EQ(PlotDefaults::unarchiveColor(key, Qt::black), c.expected) << c.name;
    }
    // Other kinds of value round-trip through the generic archive.
    d.setValue(key, PlotDefaults::archiveDefault(QVariant::fromValue(QSize(3, 4)), key));
    // The fallback is an invalid size, so 3 by 4 can only come from the archive.
    EXPECT_EQ(PlotDefaults::unarchiveDefault(key, QMetaType::fromType<QSize>(), QSize()).toSize(), QSize(3, 4));
    d.removeValue(key);
    // A null value stays null instead of becoming an archive of nothing.
    EXPECT_TRUE(PlotDefaults::archiveDefault(QVariant(), key).isNull());
}

TEST(PlotDefaults, PlotIndexCountsOn)
{
    UserDefaults &d = UserDefaults::standard();
    d.registerDefaults({{"Drag file index", 1}});
    // Without a stored value the count starts from the registered 1, whatever ran before.
    d.removeValue("Drag file index");
    // Each call returns the current index and stores the next one, so the registered 1 is itself
    // handed out first.
    EXPECT_EQ(PlotDefaults::plotIndex(), 1);
    EXPECT_EQ(PlotDefaults::plotIndex(), 2);
    EXPECT_EQ(PlotDefaults::plotIndex(), 3);
    d.removeValue("Drag file index");
}

TEST(PlotDefaults, ScratchFolderIsThisProcessesOwnAndGoesWithEverythingInIt)
{
    // Points the caches at a temporary folder, so the test leaves the user's own caches alone.
    const QString caches = TestEnvironment::makeTempFolder();
    Folders::setUserCachesFolder(caches);
    PlotDefaults::createWorkingDirectory();
    const QString mine = PlotDefaults::workingDirectory();
    // The closing slash matters: file names are appended to this path directly, as in mine +
    // "plot-1.pdf".
    ASSERT_TRUE(mine.endsWith('/'));
    ASSERT_TRUE(mine.startsWith(caches + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName() + "/"));
    ASSERT_TRUE(QFileInfo(mine).isDir());

    // Another running instance has its folder beside ours under the same process name.
    const QString parent = QFileInfo(mine.chopped(1)).path();
    const QString other = parent + "/other-instance";
    ASSERT_TRUE(QDir().mkpath(other));
    // A file and a subfolder make the folder non-empty, so removing it has to be recursive.
    QFile pdf(mine + "plot-1.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    ASSERT_TRUE(QDir().mkpath(mine + "sub"));

    PlotDefaults::destroyWorkingDirectory();
    EXPECT_FALSE(QFileInfo::exists(mine));
    // Removal stops at this process's own folder; going one level up would delete the files of a
    // running neighbour.
    EXPECT_TRUE(QFileInfo(other).isDir());
    // The path is forgotten along with the folder, so no caller can go on using a deleted
    // location.
    EXPECT_TRUE(PlotDefaults::workingDirectory().isEmpty());

    // Without a caches folder the scratch folder is a unique one under /tmp, removed with its
    // contents, whatever they are.
    Folders::setUserCachesFolder(caches + "/does-not-exist");
    PlotDefaults::createWorkingDirectory();
    const QString tmp = PlotDefaults::workingDirectory();
    ASSERT_TRUE(tmp.startsWith("/tmp/"));
    ASSERT_TRUE(QFileInfo(tmp).isDir());
    QFile input(tmp + "VKSXMLCommands-XML.kvcmd");
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.close();
    PlotDefaults::destroyWorkingDirectory();
    EXPECT_FALSE(QFileInfo::exists(tmp));
    // The caches setting outlives this test, so it is reset to keep later ones off the temporary
    // path.
    Folders::setUserCachesFolder(QString());
}
