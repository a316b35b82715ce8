// The menu window and the menus every window carries, as a Linux desktop shows them.
#include "app/AppController.h"
#include "app/window/ApplicationWindow.h"
#include "app/window/AboutPanel.h"
#include "app/window/MainMenu.h"
#include "app/window/WindowedAppController.h"
#include "platform/TestAlertResponder.h"
#include "platform/window/DialogSpacing.h"
#include "results/window/ResultsUnitsSheet.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds a menu of the window's menu bar by its visible title. The mnemonic marks are removed
// first, so "&Window" matches "Window". Returns null when no menu has that title.
QMenu *menuNamed(QMainWindow &window, const QString &title)
{
    for (QAction *a : window.menuBar()->actions())
        if (a->menu() && a->text().remove('&') == title)
            return a->menu();
    return nullptr;
}

} // namespace

TEST(ApplicationWindow, ShowsOnlyWhileNoDocumentWindowIsOpen)
{
    AppController app;
    app.applicationDidFinishLaunching();
    ApplicationWindow menus;
    // No other window is open yet, so the menu window appears at once, without any events being
    // run.
    menus.followDocumentWindows();
    EXPECT_TRUE(menus.isVisible());

    auto *first = new QMainWindow;
    auto *second = new QMainWindow;
    // The first window deletes itself on closing and must not be touched afterwards. The second is
    // only hidden, so the test deletes it.
    first->setAttribute(Qt::WA_DeleteOnClose);
    first->show();
    second->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menus.isVisible(); }, 5000));

    // One of two closing keeps it away; the last one brings it back, and the application
    // does not end on the way.
    first->close();
    // There is no event to wait for when nothing should happen, so a fixed pause gives a late
    // reaction time to show itself.
    QTest::qWait(50);
    EXPECT_FALSE(menus.isVisible());
    second->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menus.isVisible(); }, 5000));
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    delete second;
    // This flag belongs to the whole application; true is Qt's default.
    QApplication::setQuitOnLastWindowClosed(true);
}

TEST(ApplicationWindow, WindowMenuListsTitlesWithoutTheEditedMark)
{
    AppController app;
    app.applicationDidFinishLaunching();
    QMainWindow window;
    // "[*]" is Qt's placeholder for the edited mark. It stays in the text that windowTitle
    // returns, so the menu has to take it out.
    window.setWindowTitle("beam.kvcmd[*]");
    window.setWindowModified(true);
    MainMenu::install(&window);
    window.show();
    QMenu *windows = menuNamed(window, "Window");
    ASSERT_NE(windows, nullptr);
    // The menu is not opened on screen, so the signal is sent by hand before its entries are read.
    emit windows->aboutToShow();
    QStringList titles;
    for (QAction *a : windows->actions())
        titles << a->text();
    EXPECT_TRUE(titles.contains("beam.kvcmd")) << titles.join(" | ").toStdString();
    EXPECT_FALSE(titles.join(' ').contains("[*]"));
}

TEST(ApplicationWindow, TheOpenPanelFiltersEachKindOfDocumentAndAllOfThem)
{
    AppController::registerDocumentTypes();
    WindowedAppController::registerWindowFactories();
    TestEnvironment::alerts().clear();
    // The responder records the request, so the filters can be read without a real panel.
    MainMenu::openWithPanel();
    ASSERT_EQ(TestEnvironment::alerts().records().size(), 1u);
    const TestAlertResponder::Record &panel = TestEnvironment::alerts().records().front();
    EXPECT_EQ(panel.kind, TestAlertResponder::Record::OpenPanel);
    // The first filter joins the patterns of all the document kinds that follow, and the two plot
    // extensions share one entry.
    EXPECT_EQ(panel.panel.nameFilters,
              (QStringList{"All Corvanta Documents (*.kvcmd *.mpm *.fea *.wzltj *.wzplt)", "Commands Files (*.kvcmd)",
                           "MPM Results (*.mpm)", "FEA Results (*.fea)", "Plot Documents (*.wzltj *.wzplt)",
                           "All Files (*)"}));
    TestEnvironment::alerts().clear();
}

TEST(ApplicationWindow, OpenRecentNamesTheFolderOfNamesThatRepeat)
{
    const QString home = QDir::homePath();
    // "beam.kvcmd" occurs twice, so both entries get their folder, with the home folder shortened
    // to "~". "plate.mpm" occurs once and stays bare.
    EXPECT_EQ(MainMenu::recentTitles({home + "/a/beam.kvcmd", "/srv/b/beam.kvcmd", "/srv/b/plate.mpm"}),
              QStringList({QString::fromUtf8("beam.kvcmd \u2014 ~/a"), QString::fromUtf8("beam.kvcmd \u2014 /srv/b"),
                           "plate.mpm"}));
}

TEST(ApplicationWindow, DialogsAndSheetsHaveRoomAroundTheirContents)
{
    AboutPanel about(AboutInfo{"Version 1.0", "TarvekMPM 1.0", "TarvekFEA 1.0", QString(), "Corvanta"});
    ResultsUnitsSheet units(2, 1, true, nullptr);
    const QMargins room(DialogSpacing::margin, DialogSpacing::margin, DialogSpacing::margin, DialogSpacing::margin);
    // The casts give both entries the same pointer type, which a braced list in a range-for needs.
    for (QWidget *dialog : {static_cast<QWidget *>(&about), static_cast<QWidget *>(&units)}) {
        ASSERT_NE(dialog->layout(), nullptr) << dialog->windowTitle().toStdString();
        EXPECT_EQ(dialog->layout()->contentsMargins(), room) << dialog->windowTitle().toStdString();
        EXPECT_EQ(dialog->layout()->spacing(), DialogSpacing::groupSpacing) << dialog->windowTitle().toStdString();
        // The search includes nested layouts and widgets. A dialog without any form simply passes
        // this loop.
        for (QFormLayout *form : dialog->findChildren<QFormLayout *>())
            EXPECT_EQ(form->verticalSpacing(), DialogSpacing::rowSpacing) << dialog->windowTitle().toStdString();
    }
}
