/*
 * Opens plot documents in application windows, both new ones and ones read from files that the
 * tests write into the fixture's folder. Files go through the shared DocumentController, whose
 * document list carries over from step to step within a test. A readable file must give a document
 * with a main window, and a refused one must leave that list unchanged. A plot with a set size is
 * also taken through repeated rounds of open, save and close, where each save becomes the next
 * round's input.
 */
#include "WindowedAppFixture.h"

#include "app/AppController.h"
#include "platform/DocumentController.h"
#include "platform/window/DocumentWindow.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/window/PlotDocument.h"
#include "xyplot/window/PlotView.h"
#include "xyplot/window/PlotWindow.h"

#include <QFile>
#include <QMenuBar>
#include <QTest>

namespace {
class PlotDocumentAppTest : public WindowedAppTest
{
};
} // namespace

TEST_F(PlotDocumentAppTest, NewPlotOpensEmptyInItsWindowAndPlotFilesOpenInTheirs)
{
    auto *plot = qobject_cast<PlotDocument *>(AppController::openMyDocumentOfType(PlotDocument::TypeName, true));
    ASSERT_NE(plot, nullptr);
    DocumentWindow *window = DocumentWindow::mainWindowOf(plot);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(plot->plotView(), nullptr);
    EXPECT_EQ(plot->plotObjects()->numObjects(), PlotHeader::numBasic);
    EXPECT_NE(window->menuBar()->findChild<QMenu *>(QStringLiteral("PlotMenu")), nullptr);

    const QString path = folder + "/saved.wzltj";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Fields are separated by tabs. The rows 0 1 and 1 2 are two points of one set, hence the
    // single data object expected below.
    file.write("#BrixholtJ Document\n#version\t4\n#beginClass::ZVPlotArray\n#setName\tS\n0\t1\n1\t2\n\n");
    file.close();
    QString error;
    auto *opened = qobject_cast<PlotDocument *>(DocumentController::shared().openDocument(path, true, &error));
    ASSERT_NE(opened, nullptr) << qPrintable(error);
    EXPECT_EQ(opened->plotObjects()->numDataObjects(), 1);
    EXPECT_NE(DocumentWindow::mainWindowOf(opened), nullptr);

    // An archived plot file of the old kind is refused with the reason, and nothing opens.
    const QString archived = folder + "/old.wzplt";
    QFile old(archived);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("\x04\x0bstreamtyped");
    old.close();
    // The documents opened above are still in the list, so the refusal is checked against a count
    // and not against an empty list.
    const std::size_t before = DocumentController::shared().documents().size();
    EXPECT_EQ(DocumentController::shared().openDocument(archived, true, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be read here"))) << qPrintable(error);
    EXPECT_EQ(DocumentController::shared().documents().size(), before);
}

TEST_F(PlotDocumentAppTest, APlotKeepsItsSizeOverReopenAndSave)
{
    const QString path = folder + "/sized.wzltj";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#BrixholtJ Document\n#version\t4\n#beginClass::ZVPlotFrame\n#setPlotSize\t500.000000,480.000000\n");
    file.close();
    // Each round opens the plot in its window with the application's menus, saves it and
    // closes it: the menu bar once took its height from the plot every time.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QString error;
        auto *plot = qobject_cast<PlotDocument *>(DocumentController::shared().openDocument(path, true, &error));
        ASSERT_NE(plot, nullptr) << qPrintable(error);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot->window()));
        PlotView *view = plot->plotView();
        // Layout settles through events and may not be done at first exposure, so the size gets up
        // to five seconds.
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->size() == QSize(500, 480); }, 5000))
            << view->width() << " x " << view->height();
        ASSERT_NE(plot->window()->menuBar()->findChild<QMenu *>(QStringLiteral("PlotMenu")), nullptr);
        view->repaint();
        ASSERT_TRUE(plot->save().isNull());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A size that drifted by a few pixels would be written here and grow with each round.
        EXPECT_TRUE(file.readAll().contains("#setPlotSize\t500.000000,480.000000\n"));
        file.close();
        DocumentController::shared().closeDocument(plot);
        // A plain processEvents call from a test body does not carry out deferred deletions, so
        // they are flushed by type before the next round opens the same path.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
