/*
 * Checks the help commands, the help viewer with its search, the About figures and the texts that
 * new documents start from. Some tests write a small book or resource folder to a temporary place
 * and point Folders at it, others read the application's own resources. That folder, the openers
 * and the user defaults are shared by the whole process, so Desktop puts back the first of them
 * and drops its recorders when a test ends. It has to be declared before makeBook or
 * makeSearchBook is called, because tests on the application's own book rely on the folder being
 * restored.
 */
#include "app/AboutInfo.h"
#include "app/AppController.h"
#include "app/AppResources.h"
#include "app/ExternalOpener.h"
#include "app/HelpBook.h"
#include "app/HelpBookSearch.h"
#include "app/window/AboutPanel.h"
#include "app/window/HelpViewer.h"
#include "app/window/WindowedAppController.h"

#include "language/CommandDocument.h"
#include "platform/DocumentController.h"
#include "platform/Folders.h"
#include "platform/UserDefaults.h"
#include "platform/window/TextEditFinder.h"
#include "platform/window/TextFindBar.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>

#include <signal.h>

#include <gtest/gtest.h>

namespace {

// The assertion is a fatal one, but it returns from this function only; the calling test goes on.
// The file is closed by the QFile destructor, so its text is complete once the call returns.
void writeFile(const QString &path, const QByteArray &text)
{
    // QFile does not create missing folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// Records what would have gone to the desktop, and restores the application folder.
struct Desktop
{
    QList<QUrl> opened;
    int beeps = 0;
    Desktop()
    {
        // Both recorders capture this, so they may stay installed only as long as the object
        // lives. Returning true reports each URL as opened.
        ExternalOpener::setOpener([this](const QUrl &url) { opened << url; return true; });
        ExternalOpener::setBeeper([this] { ++beeps; });
    }
    ~Desktop()
    {
        // Drops the lambdas that point at this object; a later call through them would write to a
        // dead one.
        ExternalOpener::setOpener({});
        ExternalOpener::setBeeper({});
        Folders::setApplicationFolder(TestEnvironment::applicationFolder());
        // Done here rather than in the test, so that the setting also goes when a failed assertion
        // leaves the test early.
        UserDefaults::standard().removeValue("Open help in browser app");
    }
};

// An application folder whose path has a blank, with a two-page help book.
QString makeBook()
{
    // The blank becomes %20 in a file URL, which the browser test compares in encoded form.
    const QString app = TestEnvironment::makeTempFolder() + "/My Apps";
    writeFile(app + "/resources/Corvanta_Help/index.html", "<p>index</p>");
    // The file name is in lower case while the tests ask for "ReGion" and "REGION", so the lookup
    // has to ignore the case of the word.
    writeFile(app + "/resources/Corvanta_Help/Commands/region.html", "<a name=\"regionAnchor\"></a><p>region</p>");
    Folders::setApplicationFolder(app);
    return app + "/resources/Corvanta_Help";
}

} // namespace

// Of four requests, the index and "ReGion" reach the opener and the other two beep, hence two URLs
// and two beeps.
TEST(Help, OpensPagesInTheBrowserWhenAskedElseBeepsForAMissingOne)
{
    Desktop desktop;
    const QString book = makeBook();
    UserDefaults::standard().setValue("Open help in browser app", 1);
    AppController app;
    app.showHelp();
    app.gotoCommandHelp("ReGion");
    app.gotoCommandHelp("NoSuchWord");
    // Joined to the Commands folder, this would lead to index.html, which exists. The beep shows
    // that a word is not taken as a path.
    app.gotoCommandHelp("../index");
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[0].toString(QUrl::FullyEncoded),
              "file://" + QString(book).replace(" ", "%20") + "/index.html");
    // toLocalFile leaves out a fragment, so this compares the file alone and not the anchor.
    EXPECT_EQ(desktop.opened[1].toLocalFile(), book + "/Commands/region.html");
    EXPECT_EQ(desktop.beeps, 2);
}

TEST(Help, ShowsPagesInTheApplicationsViewerByDefault)
{
    Desktop desktop;
    const QString book = makeBook();
    WindowedAppController app;
    // Called by name through the meta-object, so the method has to be a slot or invokable and take
    // a QString.
    QMetaObject::invokeMethod(&app, "showHelpForCommand", Q_ARG(QString, "REGION"));
    ASSERT_NE(app.helpViewer(), nullptr);
    const QUrl shown = app.helpViewer()->browser()->source();
    EXPECT_EQ(shown.toLocalFile(), book + "/Commands/region.html");
    EXPECT_EQ(shown.fragment(), "regionAnchor");
    QMetaObject::invokeMethod(&app, "showHelp");
    EXPECT_EQ(app.helpViewer()->browser()->source().toLocalFile(), book + "/index.html");
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Goes from the files to the index: each page found must carry its own anchor, link back and be
// named in the index text.
TEST(Help, TheBookHasAPageForEveryCommandWord)
{
    // The application's own book, made by tools/make_help_book.py.
    const QString commands = HelpBook::folder() + "/Commands";
    ASSERT_TRUE(QFileInfo(HelpBook::indexPath()).isFile());
    QFile index(HelpBook::indexPath());
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray indexText = index.readAll();
    for (const char *word : {"Region", "ArchiveTime", "GridHoriz", "Script", "Keypoint"})
        EXPECT_FALSE(HelpBook::commandPagePath(word).isNull()) << word;
    QDirIterator pages(commands, {"*.html"}, QDir::Files);
    // With an empty folder this loop would make no pass and report nothing; the word lookups above
    // are what fail then.
    while (pages.hasNext()) {
        QFile page(pages.next());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QByteArray text = page.readAll();
        // The page's word is its file name without path and suffix: archivetime.html must hold
        // name="archivetimeAnchor".
        const QByteArray word = QFileInfo(page.fileName()).completeBaseName().toUtf8();
        EXPECT_TRUE(text.contains("name=\"" + word + "Anchor\"")) << word.constData();
        EXPECT_TRUE(text.contains("href=\"../index.html\"")) << word.constData();
        EXPECT_TRUE(indexText.contains("Commands/" + word + ".html")) << word.constData();
    }
}

namespace {

// A small book: the index links to three pages, two of which speak of regions.
QString makeSearchBook()
{
    const QString app = TestEnvironment::makeTempFolder();
    const QString book = app + "/resources/Corvanta_Help";
    writeFile(book + "/index.html", "<h1>Corvanta Help</h1><p><a href=\"Commands/grid.html\">Grid</a></p>");
    // Holds "region" four times in its shown text, in three spellings and once inside EndRegion.
    // The title in the head differs from the heading, so a test can tell which of the two is
    // searched and listed.
    writeFile(book + "/Commands/region.html",
              "<head><title>Region - Corvanta Help</title><style>body { font-family: sans-serif; }</style></head>"
              "<h1>Region</h1><p>A REGION fills a shape.</p><p>End a region with EndRegion.</p>");
    writeFile(book + "/Commands/crack.html",
              "<h1>Crack</h1><p>A crack may start inside a region.</p><p><a href=\"grid.html\">Grid</a></p>");
    // "its" occurs twice, so that find next has somewhere to go, and the entity shows whether the
    // search sees decoded text.
    writeFile(book + "/Commands/grid.html", "<h1>Grid</h1><p>The background grid, its tip &amp; its cells.</p>");
    Folders::setApplicationFolder(app);
    return book;
}

QStringList rowTitles(const QListWidget *list)
{
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles << list->item(i)->text();
    return titles;
}

// Extra selections are drawn over the text and are separate from the user's cursor. The texts keep
// the page's own case.
QStringList highlighted(const QTextBrowser *browser)
{
    QStringList marks;
    for (const QTextEdit::ExtraSelection &mark : browser->extraSelections())
        marks << mark.cursor.selectedText();
    return marks;
}

} // namespace

// One viewer goes through all the steps, so each begins with the page and the search text that the
// step before left.
TEST(Help, TheSearchFieldListsThePagesThatHoldItsWordsAndHighlightsThem)
{
    Desktop desktop;
    const QString book = makeSearchBook();
    HelpViewer viewer;
    viewer.showPage(HelpBook::indexPath(), QString());
    EXPECT_FALSE(viewer.results()->isVisible());

    // The page that names the word in its heading comes first; a page without it is not listed.
    QTest::keyClicks(viewer.searchField(), "region");
    // A child widget counts as visible only when its window is shown too. The test never calls
    // show(), so this also relies on showPage having done it.
    ASSERT_TRUE(viewer.results()->isVisible());
    // By the alphabet Crack would come first, so this order can come only from the ranking.
    EXPECT_EQ(rowTitles(viewer.results()), QStringList({"Region", "Crack"}));
    // No row was chosen before, so Return opens the first one.
    QTest::keyClick(viewer.searchField(), Qt::Key_Return);
    EXPECT_EQ(viewer.browser()->source().toLocalFile(), book + "/Commands/region.html");
    // The hits are the heading, "REGION", "region" and the end of "EndRegion": case is ignored and
    // a part of a word counts.
    EXPECT_EQ(highlighted(viewer.browser()), QStringList({"Region", "REGION", "region", "Region"}));

    QListWidget *results = viewer.results();
    // The rectangle is in viewport coordinates, so the click below goes to the viewport and not to
    // the list itself.
    const QRect crackRow = results->visualItemRect(results->item(1));
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, crackRow.center());
    EXPECT_EQ(viewer.browser()->source().toLocalFile(), book + "/Commands/crack.html");
    EXPECT_EQ(highlighted(viewer.browser()), QStringList({"region"}));
    // The heading and its line break take 6 characters and "A crack may start inside a " 27, so
    // the cursor stands at 33.
    EXPECT_EQ(viewer.browser()->textCursor().position(), viewer.browser()->toPlainText().indexOf("region"))
        << "the page is shown at its first hit";

    // Following a link leaves the search's highlights behind.
    QMetaObject::invokeMethod(viewer.browser(), "anchorClicked", Q_ARG(QUrl, QUrl("grid.html")));
    // The link was relative; it resolves against the Commands folder of the page it was on.
    EXPECT_EQ(viewer.browser()->source().toLocalFile(), book + "/Commands/grid.html");
    EXPECT_TRUE(highlighted(viewer.browser()).isEmpty());

    // Every word must be on the page.
    viewer.searchField()->setText("region  CRACK");
    // The double blank yields no empty word and case is ignored. The region page lacks "crack", so
    // one page remains.
    EXPECT_EQ(rowTitles(viewer.results()), QStringList({"Crack"}));
    viewer.searchField()->setText("nowhere");
    // The list stays open with a single row that is a message and not a hit, so Return on it must
    // leave the shown page alone.
    ASSERT_EQ(viewer.results()->count(), 1);
    EXPECT_EQ(viewer.results()->item(0)->text(), "No pages found");
    QTest::keyClick(viewer.searchField(), Qt::Key_Return);
    EXPECT_EQ(viewer.browser()->source().toLocalFile(), book + "/Commands/grid.html");
    viewer.searchField()->clear();
    EXPECT_FALSE(viewer.results()->isVisible());
}

TEST(Help, TheSearchReadsThePagesAsTheyAreShown)
{
    Desktop desktop;
    // The search takes the book's folder directly, so it is tested here without a viewer.
    HelpBookSearch search(makeSearchBook());
    struct Case
    {
        const char *query;
        QStringList titles;
    };
    // The query itself is not decoded: "&amp;" finds nothing because the page text holds a plain
    // "&". "Corvanta" finds the index by its heading, while the region page, which has the word in
    // its head title only, is not listed.
    const Case cases[] = {
        {"region", {"Region", "Crack"}},
        {"  REGION   crack ", {"Crack"}},
        {"EndRegion", {"Region"}},
        {"tip &", {"Grid"}},      // an entity is the character it stands for
        {"&amp;", {}},
        {"sans-serif", {}},       // the page's style is no text of it
        {"Corvanta", {"Corvanta Help"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        QStringList titles;
        for (const HelpBookSearch::Hit &hit : search.find(c.query))
            titles << hit.title;
        EXPECT_EQ(titles, c.titles) << c.query;
    }
    // The index counts as a page beside the three command pages.
    EXPECT_EQ(search.pageCount(), 4);
}

TEST(Help, CtrlFFindsInTheShownPage)
{
    Desktop desktop;
    const QString book = makeSearchBook();
    HelpViewer viewer;
    viewer.showPage(book + "/Commands/grid.html", QString());
    viewer.activateWindow();
    // Keyboard focus needs an active window, and activation comes from the window system some time
    // after it is requested.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    viewer.browser()->setFocus();

    QTest::keyClick(viewer.browser(), Qt::Key_F, Qt::ControlModifier);
    TextFindBar *bar = viewer.finder()->bar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->replaceShown()) << "a help page is not edited";
    QTest::keyClicks(bar->field(), "its");
    QTest::keyClick(bar->field(), Qt::Key_Return);
    const QString page = viewer.browser()->toPlainText();
    // "Grid" and its line break take 5 characters and "The background grid, " 21, so the first hit
    // starts at 26 and the one F3 reaches at 36.
    EXPECT_EQ(viewer.browser()->textCursor().selectionStart(), page.indexOf("its"));
    QTest::keyClick(bar->field(), Qt::Key_F3);
    EXPECT_EQ(viewer.browser()->textCursor().selectionStart(), page.lastIndexOf("its"));
    bar->field()->setText("region");
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_EQ(bar->status()->text(), "Not found");
}

TEST(Help, SearchingTheApplicationsBookFindsACommandsPageFirst)
{
    HelpBookSearch search(HelpBook::folder());
    // Guards against a search that looked at an empty or wrong folder.
    EXPECT_GT(search.pageCount(), 100);
    const QList<HelpBookSearch::Hit> hits = search.find("archivetime");
    // Fatal, because first() must not be called on an empty list.
    ASSERT_FALSE(hits.isEmpty());
    EXPECT_EQ(QFileInfo(hits.first().path).fileName(), "archivetime.html");
    EXPECT_TRUE(search.find("nosuchwordanywhere").isEmpty());
}

// Parses fixed outputs first, then has read() run a shell script that plays the solver.
TEST(About, ShowsTheSolversVersionLines)
{
    struct Case
    {
        const char *output;
        QString version;
        QString library;
    };
    // Of "Xerces 3.2.4" the first word is dropped, leaving "3.2.4". Without a second line the
    // library is null, not just empty.
    const Case cases[] = {
        {"TarvekMPM 3.1\nXerces 3.2.4\n", "TarvekMPM 3.1", "3.2.4"},
        {"TarvekFEA 2.0\n", "TarvekFEA 2.0", QString()},
        {"", "", QString()},
    };
    for (const Case &c : cases) {
        QString version, library;
        AboutInfo::versionLines(c.output, &version, &library);
        EXPECT_EQ(version, c.version) << c.output;
        EXPECT_EQ(library, c.library) << c.output;
        // QString compares null and empty as equal, so the difference needs a check of its own.
        EXPECT_EQ(library.isNull(), c.library.isNull()) << c.output;
    }

    // Both the folder and the program have a blank in their names, so the path must reach the
    // system as one piece.
    const QString folder = TestEnvironment::makeTempFolder() + "/solver dir";
    const QString solver = folder + "/mpm solver";
    writeFile(solver, "#!/bin/sh\necho 'TarvekMPM 9.9'\necho 'Parser: Xerces 3.2'\n");
    // Adds the execute right to those the file has; a newly written file cannot be run.
    QFile::setPermissions(solver, QFile::permissions(solver) | QFile::ExeOwner);
    UserDefaults &d = UserDefaults::standard();
    d.setValue("MPM Code Path", solver);
    d.setValue("FEA Code Path", folder + "/missing");
    const AboutInfo info = AboutInfo::read();
    // read() has its answers by now, so the paths are removed before anything is checked.
    d.removeValue("MPM Code Path");
    d.removeValue("FEA Code Path");
    EXPECT_EQ(info.appVersion, "Version 1.0");
    EXPECT_EQ(info.mpmVersion, "TarvekMPM 9.9");
    EXPECT_EQ(info.xercesVersion, "Xerces 3.2");
    EXPECT_EQ(info.feaVersion, "TarvekFEA not found");

    AboutPanel panel(info);
    EXPECT_EQ(panel.mpmVersion()->text(), "TarvekMPM 9.9");
    EXPECT_EQ(panel.findChild<QLabel *>("copyRightFld")->text(), info.copyright);
}

TEST(About, ASolverThatNeverAnswersIsShownAsNotResponding)
{
    const QString folder = TestEnvironment::makeTempFolder();
    const QString solver = folder + "/hanging";
    const QString pidFile = folder + "/pid";
    // $$ is the process id of the script's shell. It is written before the sleep, so the test can
    // look for the process later.
    writeFile(solver, ("#!/bin/sh\necho $$ > '" + pidFile + "'\nsleep 60\necho 'TarvekFEA 1.0'\n").toUtf8());
    QFile::setPermissions(solver, QFile::permissions(solver) | QFile::ExeOwner);
    UserDefaults &d = UserDefaults::standard();
    d.setValue("MPM Code Path", folder + "/missing");
    d.setValue("FEA Code Path", solver);
    QElapsedTimer clock;
    clock.start();
    const AboutInfo info = AboutInfo::read(500);
    const qint64 took = clock.elapsed();
    d.removeValue("MPM Code Path");
    d.removeValue("FEA Code Path");
    EXPECT_EQ(info.feaVersion, "TarvekFEA not responding");
    EXPECT_EQ(info.mpmVersion, "TarvekMPM not found");
    // elapsed() counts milliseconds: 20 seconds is far below the 60 of the sleep, so passing means
    // read() did not wait for the script to end.
    EXPECT_LT(took, 20000);
    // The solver the shell started went with it.
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t started = pid_t(pid.readAll().trimmed().toLongLong());
    // An unreadable number becomes 0, and kill would take 0 as the test's own process group.
    ASSERT_GT(started, 0);
    // Signal 0 delivers nothing and only asks whether the process exists. A killed process still
    // exists until it is reaped, hence the wait of up to 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(started, 0) != 0; }, 5000));
}

TEST(NewDocument, TitlesNameTheirTemplateOrExample)
{
    Desktop desktop; // restores the application folder
    const QString app = TestEnvironment::makeTempFolder();
    writeFile(app + "/resources/MPMTemplate.txt", "! MPM\n");
    // Blanks in the title "My Disk Case" stand as underscores in the file name.
    writeFile(app + "/resources/examples/My_Disk_Case.kvcmd", "! disk\n");
    writeFile(app + "/resources/examples.txt", "MPM Example - My Disk Case\n\nFEA Example - Gone\n");
    Folders::setApplicationFolder(app);
    struct Case
    {
        const char *title;
        QString expected;
    };
    // A null result means no file to start from: the FEA template was not written, "Gone" is
    // listed but has no file, one title has an empty name, and "Other" is no known kind although
    // its example exists.
    const Case cases[] = {
        {"MPM Commands File", app + "/resources/MPMTemplate.txt"},
        {"FEA Commands File", QString()},
        {"MPM Example - My Disk Case", app + "/resources/examples/My_Disk_Case.kvcmd"},
        {"FEA Example - Gone", QString()},
        {"MPM Example - ", QString()},
        {"Other Example - My Disk Case", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppResources::resourceForNewItem(c.title), c.expected) << c.title;
    // The titles keep the order of examples.txt, the blank line is dropped, and a title is listed
    // even when its file is missing.
    EXPECT_EQ(AppResources::exampleTitles(), QStringList({"MPM Example - My Disk Case", "FEA Example - Gone"}));
}

TEST(NewDocument, MakesACommandsDocumentFromTheApplicationsResources)
{
    AppController::initializeClass();
    AppController::registerDocumentTypes();
    AppController app;
    struct Case
    {
        const char *title;
        const char *resource; ///< null: the document stays empty
    };
    const Case cases[] = {
        {"MPM 3D Commands File", "MPM3DTemplate.txt"},
        {"FEA Example - FEAExample", "examples/FEAExample.kvcmd"},
        {"Nothing Like It", nullptr},
    };
    for (const Case &c : cases) {
        auto *document = qobject_cast<CommandDocument *>(app.newDocument(c.title));
        ASSERT_NE(document, nullptr) << c.title;
        // Stays empty for a title without a resource, so an unknown title must still give a
        // document, but one without commands.
        QString expected;
        if (c.resource) {
            QFile file(Folders::resourcesFolder() + "/" + c.resource);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.resource;
            // Latin-1 maps each byte to one character, so no byte of the resource can be lost in
            // the comparison.
            expected = QString::fromLatin1(file.readAll());
        }
        EXPECT_EQ(document->commands(), expected) << c.title;
        // The shared controller outlives this test, so each document is closed before the next one
        // is made.
        DocumentController::shared().closeDocument(document);
    }
}
