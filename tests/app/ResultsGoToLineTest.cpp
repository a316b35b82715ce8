// The go-to-line panel reached from the results window's menu acts on its output pane.
#include "WindowedAppFixture.h"

#include "app/window/WindowedAppController.h"
#include "language/window/LineFinder.h"
#include "platform/window/LargeTextView.h"
#include "results/ResultsDocument.h"
#include "results/window/ResultsController.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using ResultsGoToLineTest = WindowedAppTest;

TEST_F(ResultsGoToLineTest, TheResultsMenuGoesToALineOfTheOutput)
{
    WindowedAppController app;
    app.applicationDidFinishLaunching();
    const QString path = folder + "/lines.fea";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TarvekFEA\n\n***** 1. ANALYSIS DESCRIPTION\n\nTitle: lines\nthird line\n");
    file.close();
    ResultsDocument *document = ResultsDocument::openResultsFile(path);
    ASSERT_TRUE(document);
    auto *window = qobject_cast<ResultsController *>(DocumentWindow::mainWindowOf(document));
    ASSERT_TRUE(window);
    window->activateWindow();
    // Keyboard focus decides whether the menu item is enabled, and a widget gets it only in an
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    auto *menu = window->menuBar()->findChild<QMenu *>("Results");
    ASSERT_TRUE(menu);
    QAction *goToLine = menu->findChild<QAction *>("Go to Line");
    ASSERT_TRUE(goToLine) << "the menu has the item";

    window->resultOutline()->setFocus();
    // Stands for opening the menu, the moment at which the item's state is brought up to date. It
    // is emitted again after the focus moves to the output.
    emit menu->aboutToShow();
    EXPECT_FALSE(goToLine->isEnabled()) << "the index is no text view";

    window->outputText()->setFocus();
    emit menu->aboutToShow();
    ASSERT_TRUE(goToLine->isEnabled());
    goToLine->trigger();
    LineFinder *finder = LineFinder::sharedInstance();
    EXPECT_TRUE(finder->linePanel()->isVisible());
    finder->findLineField()->setText("3");
    finder->findLine();
    const QString output = window->outputText()->toPlainText();
    const qsizetype start = output.indexOf("***** 1.");
    EXPECT_EQ(window->outputText()->selectionStart(), start);
    EXPECT_EQ(window->outputText()->selectedText(), "***** 1. ANALYSIS DESCRIPTION");
    // The finder is a shared instance, so its panel would otherwise stay open after this test.
    finder->linePanel()->hide();
}
