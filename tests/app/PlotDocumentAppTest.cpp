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

TEST_F(PlotDocumentAppTest, NewPlotOpensEmptyInItsWindowAndPlotFilesAreRefusedForNow)
{
    auto *plot = qobject_cast<PlotDocument *>(AppController::openMyDocumentOfType(PlotDocument::TypeName, true));
    ASSERT_NE(plot, nullptr);
    DocumentWindow *window = DocumentWindow::mainWindowOf(plot);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(plot->plotView(), nullptr);
    EXPECT_EQ(plot->plotObjects()->numObjects(), PlotHeader::numBasic);
    EXPECT_NE(window->menuBar()->findChild<QMenu *>(QStringLiteral("PlotMenu")), nullptr);

    const QString path = folder + "/old.wzltj";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#BrixholtJ Document\n#version\t4\n");
    file.close();
    QString error;
    EXPECT_EQ(DocumentController::shared().openDocument(path, true, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("Plot documents cannot be read in this version of Corvanta."))) << qPrintable(error);
}
