#include "WindowedAppFixture.h"

#include "app/AppController.h"
#include "platform/DocumentController.h"
#include "platform/window/DocumentWindow.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/window/PlotDocument.h"
#include "xyplot/window/PlotView.h"

#include <QFile>
#include <QMenuBar>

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
    const std::size_t before = DocumentController::shared().documents().size();
    EXPECT_EQ(DocumentController::shared().openDocument(archived, true, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be read here"))) << qPrintable(error);
    EXPECT_EQ(DocumentController::shared().documents().size(), before);
}
