/*
 * Checks how the scripts menu is built from folders on disk, how its items run scripts or open the
 * scripts folder, and how windows show it. Tests write small script files into a temporary Library
 * folder, then either build a ScriptsMenu directly and compare its item tree as indented text, or
 * go through AppController and MainMenu and look at the Qt menus. The Library folder, alert
 * responder, opener and user defaults are shared by the process, so what a test sets there has to
 * be undone before the next one. A Library must exist before a menu is built, because it decides
 * where the general scripts are looked for.
 */
#include "app/AppController.h"
#include "app/ExternalOpener.h"
#include "app/ScriptsMenu.h"
#include "app/TaskWrapper.h"
#include "app/window/MainMenu.h"

#include "platform/Folders.h"
#include "platform/TestAlertResponder.h"
#include "platform/UserDefaults.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Item = ScriptsMenu::Item;

// Parent folders are made first, so a nested path such as sub/c.rb needs no setup of its own. A
// failed ASSERT leaves this helper alone: the failure is recorded, but the calling test goes on.
void writeFile(const QString &path, const QByteArray &text = "")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// The menu as one line a item, submenus indented: easy to compare and to read in a failure.
QStringList describe(const QList<Item> &items, const QString &indent = QString())
{
    // Indexed by item.kind, so the words must stand in the order of the kind values; a kind
    // inserted in the middle would shift the words after it.
    static const char *const kinds[] = {"title", "separator", "script", "submenu", "abort", "reveal", "refresh"};
    QStringList lines;
    for (const Item &item : items) {
        lines << indent + QString::fromLatin1(kinds[item.kind]) + (item.title.isEmpty() ? QString() : " " + item.title);
        // The recursion indents by two blanks a level: a submenu sub holding c gives "submenu sub"
        // and then "  script c". An item without children adds no line here.
        lines << describe(item.items, indent + "  ");
    }
    return lines;
}

// A private Library folder for one test, with or without the general scripts folder.
struct Library
{
    QString folder = TestEnvironment::makeTempFolder();
    // Built from folder, which therefore has to be declared before it.
    QString general = folder + "/Scripts/Corvanta Scripts";
    explicit Library(bool withGeneral = true)
    {
        // Set in both cases, so that without the general folder the menu meets an empty Library
        // instead of the user's own.
        Folders::setUserLibraryFolder(folder);
        if (withGeneral)
            QDir().mkpath(general);
    }
    // Takes the temporary path out again, so that a later test does not inherit it.
    ~Library() { Folders::setUserLibraryFolder(QString()); }
};

struct Output
{
    QString text;
    // The callback holds a pointer to this object, so an Output has to outlive the menu it is
    // given to. The tests declare it before the menu for that reason.
    std::function<void(const QString &)> sink() { return [this](const QString &t) { text += t; }; }
};

} // namespace

TEST(ScriptsMenu, ListsTheDocumentFolderThenTheGenericScripts)
{
    Library library;
    writeFile(library.general + "/general.py");
    const QString docs = TestEnvironment::makeTempFolder() + "/Plate Study";
    writeFile(docs + "/a.py");
    writeFile(docs + "/b.scpt");
    // Neither this file nor the empty folder below is in the expected list: a text file is no
    // script, and a folder without scripts gets no submenu.
    writeFile(docs + "/notes.txt");
    writeFile(docs + "/sub/c.rb");
    QDir().mkpath(docs + "/empty");

    Output out;
    ScriptsMenu menu(out.sink());
    EXPECT_TRUE(menu.refresh(true, docs));
    EXPECT_EQ(describe(menu.items()),
              QStringList({"title -- Plate Study Scripts --", "script a", "script b", "submenu sub", "  script c",
                           "separator", "title -- Generic Scripts --", "script general", "separator",
                           "abort Abort Script", "reveal Reveal Scripts in File Manager", "refresh Refresh Scripts"}))
        << describe(menu.items()).join('\n').toStdString();
    EXPECT_EQ(menu.basePaths(), QStringList({docs, library.general}));
    // The tag is an index into basePaths: 0 for the document folder, 1 for the general one. The
    // positions count top-level items, so the script inside sub is skipped and the general script
    // is item 6.
    EXPECT_EQ(menu.items()[3].tag, 0);
    EXPECT_EQ(menu.items()[6].tag, 1);
    // The titles are joined to the base folder of the tag. They carry no extension, so c.rb comes
    // back as sub/c.
    EXPECT_EQ(menu.scriptPathFrom(0, {"sub", "c"}), docs + "/sub/c");

    // Another window of the same folder changes nothing; a window without a document shows
    // the generic folder once, and not again while it stays so; the Refresh item always rebuilds.
    EXPECT_FALSE(menu.refresh(true, docs));
    EXPECT_TRUE(menu.refresh(true, QString()));
    // With one base folder left, the titles that told the two apart are gone.
    EXPECT_EQ(describe(menu.items()), QStringList({"script general", "separator", "reveal Reveal Scripts in File Manager",
                                                   "refresh Refresh Scripts"}));
    EXPECT_FALSE(menu.refresh(true, QString()));
    // The items come out the same after the next call, so the counter is what shows that the list
    // was built again.
    const int generation = menu.generation();
    EXPECT_TRUE(menu.refresh(false, QString()));
    EXPECT_GT(menu.generation(), generation);
}

TEST(ScriptsMenu, SaysWhenThereAreNoScripts)
{
    struct Case
    {
        const char *name;
        bool withGeneral;
        QStringList expected;
    };
    const QStringList tail{"separator", "reveal Reveal Scripts in File Manager", "refresh Refresh Scripts"};
    const Case cases[] = {
        {"no general folder", false, QStringList{"title -- No Scripts Folder --"} + tail},
        {"empty general folder", true, QStringList{"title -- No Scripts --"} + tail},
    };
    for (const Case &c : cases) {
        // Lives for one pass, so the folder of the first case is gone before the second sets its
        // own.
        Library library(c.withGeneral);
        ScriptsMenu menu({});
        menu.rebuild(QString());
        EXPECT_EQ(describe(menu.items()), c.expected) << c.name;
    }
}

TEST(ScriptsMenu, AFolderLinkedBackIntoItselfEndsTheListing)
{
    Library library;
    writeFile(library.general + "/top/x.py");
    // The link points at its own parent, so following it would lead through top/loop/loop and on
    // without end.
    ASSERT_TRUE(QFile::link(library.general + "/top", library.general + "/top/loop"));
    ScriptsMenu menu({});
    menu.rebuild(QString());
    // Two lines leave out the separator and the commands that close the menu.
    EXPECT_EQ(describe(menu.items()).mid(0, 2), QStringList({"submenu top", "  script x"}));
}

TEST(ScriptsMenu, RunsPythonWithOnlyItsModulesPathAndRefusesAppleScript)
{
    Library library;
    UserDefaults::standard().setValue("Path to python", "/usr/bin/python3");
    // Python adds LC_CTYPE itself when it starts in the C locale; everything else would come
    // from us.
    writeFile(library.general + "/env.py",
              "import os\nprint('PY', sorted(k for k in os.environ if k != 'LC_CTYPE'), os.environ['PYTHONPATH'])\n");
    writeFile(library.general + "/env.rb"); // the same name: the python script comes first
    writeFile(library.general + "/old.applescript");

    Output out;
    ScriptsMenu menu(out.sink());
    menu.rebuild(QString());
    menu.runScript(0, {"env"});
    // Output and the end of the process both arrive through the event loop, so the wait asks for
    // the two together.
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.text.contains('\n') && !menu.isScriptRunning(); }, 30000));
    // The script prints the names of its variables, so a PATH or HOME passed on from the
    // application would stand beside PYTHONPATH. The modules folder is named although this test
    // makes none.
    EXPECT_EQ(out.text.trimmed(), "PY ['PYTHONPATH'] " + library.general + "/modules");

    out.text.clear();
    menu.runScript(0, {"old"});
    // The refusal is written to the output, and at once: nothing is waited for here. A script that
    // is missing, as below, raises an alert instead.
    EXPECT_TRUE(out.text.contains("cannot run on Linux")) << out.text.toStdString();
    EXPECT_FALSE(menu.isScriptRunning());

    TestAlertResponder &alerts = TestEnvironment::alerts();
    alerts.clear();
    menu.runScript(0, {"gone"});
    ASSERT_EQ(alerts.messages(), QStringList{"The script 'gone' could not be found."});
    EXPECT_EQ(alerts.records()[0].alert.style, AlertStyle::Critical);
    alerts.clear();
    // The defaults outlive this test, so the interpreter path is taken out again.
    UserDefaults::standard().removeValue("Path to python");
}

TEST(ScriptsMenu, EveryWindowShowsItBeforeTheLastMenuWithTheNewItems)
{
    Library library;
    writeFile(library.general + "/tools/fit.py");
    AppController app;
    // Called once the script is on disk, so that the menus installed below can already hold it.
    app.applicationDidFinishLaunching();

    QMainWindow window;
    MainMenu::install(&window);
    const QList<QAction *> bar = window.menuBar()->actions();
    ASSERT_GE(bar.size(), 2);
    EXPECT_EQ(bar[bar.size() - 2]->objectName(), "_Scripts_Menu_");
    EXPECT_EQ(bar[bar.size() - 2]->text(), "Scripts");
    QMenu *scripts = bar[bar.size() - 2]->menu();
    ASSERT_NE(scripts, nullptr);
    // value(0) gives null for an empty menu, so that case fails here and the index in the next
    // statement is not reached.
    ASSERT_NE(scripts->actions().value(0), nullptr);
    QMenu *tools = scripts->actions()[0]->menu();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->title(), "tools");
    EXPECT_EQ(tools->actions().value(0)->text(), "fit");

    auto *newMenu = window.findChild<QMenu *>("New");
    ASSERT_NE(newMenu, nullptr);
    QStringList titles;
    for (QAction *a : newMenu->actions())
        if (!a->isSeparator())
            titles << a->text();
    EXPECT_EQ(titles, QStringList({"MPM Commands File", "FEA Commands File", "MPM 3D Commands File", "X-Y Plot",
                                   "MPM Example - MPMExample", "FEA Example - FEAExample"}));
}

TEST(ScriptsMenu, RevealOpensTheGeneralFolderOrSaysWhyNot)
{
    struct Case
    {
        const char *name;
        bool withGeneral;
        bool fileManager;
        QString message; ///< null: the folder opened without an alert
    };
    const Case cases[] = {
        {"opened", true, true, QString()},
        {"no file manager", true, false, "No file manager can open the Corvanta Scripts folder"},
        {"no folder", false, true, "The Corvanta Scripts folder could not be found"},
    };
    TestAlertResponder &alerts = TestEnvironment::alerts();
    AppController app;
    for (const Case &c : cases) {
        Library library(c.withGeneral);
        QList<QUrl> opened;
        // Takes the place of the desktop: it records the address and answers whether a file
        // manager took it, so nothing opens on screen.
        ExternalOpener::setOpener([&](const QUrl &url) {
            opened << url;
            return c.fileManager;
        });
        alerts.clear();
        app.revealScriptsFolder();
        // The callback refers to opened and c, which end with this pass. It is removed before the
        // ASSERT below, which can leave the test early.
        ExternalOpener::setOpener({});
        if (c.message.isNull()) {
            EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(library.general)}) << c.name;
            EXPECT_TRUE(alerts.messages().isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(alerts.messages(), QStringList{c.message}) << c.name;
        // The alert names the folder where it really is, so the user can go there.
        EXPECT_TRUE(alerts.records()[0].alert.informativeText.contains(library.general)) << c.name;
    }
    alerts.clear();
}

TEST(ScriptsMenu, AbortScriptIsEnabledWhileAScriptRuns)
{
    Library library;
    UserDefaults::standard().setValue("Path to python", "/usr/bin/python3");
    writeFile(library.general + "/slow.py", "import time\ntime.sleep(30)\n");
    writeFile(library.general + "/quick.py"); // with one script alone the menu has no Abort item
    AppController app;
    app.applicationDidFinishLaunching();
    QMainWindow window;
    MainMenu::install(&window);
    QAction *abort = nullptr;
    for (QAction *a : window.findChildren<QAction *>())
        if (a->objectName() == "Abort Script")
            abort = a;
    ASSERT_NE(abort, nullptr);
    EXPECT_FALSE(abort->isEnabled());

    // The menu is not opened again: the item follows the script by itself.
    app.ZVHandleScriptsMenuCmd(0, {"slow"});
    EXPECT_TRUE(abort->isEnabled());
    // No events are handled between this and the checks, so the script has to be stopped and the
    // item disabled by the time trigger returns.
    abort->trigger();
    EXPECT_FALSE(app.theScriptsMenu()->isScriptRunning());
    EXPECT_FALSE(abort->isEnabled());
    UserDefaults::standard().removeValue("Path to python");
}
