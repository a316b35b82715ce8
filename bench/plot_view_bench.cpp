// The plot window's view with a data set of 1,000,000 points (a solid line with circles) at
// 1600x1200: a repaint while the plot is unchanged shows the view's cached picture; a repaint
// after a change notification for the plot draws the plot again. Both run in the same process,
// so their ratio is what the cache saves. Run under xvfb-run or with QT_QPA_PLATFORM=offscreen.
#include "BenchmarkMain.h"

#include "platform/UserDefaults.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotNotifications.h"
#include "xyplot/window/PlotDocument.h"
#include "xyplot/window/PlotView.h"
#include "xyplot/window/PlotWindow.h"

#include <QApplication>

#include <cmath>
#include <memory>

namespace {

constexpr int kPoints = 1'000'000;

/// A plot window of the million points, its view 1600 by 1200.
PlotDocument *makeDocument()
{
    static PlotDocument *document = [] {
        QVariantMap registration;
        PlotDefaults::setDefaults(registration);
        UserDefaults::standard().registerDefaults(registration);
        auto *doc = new PlotDocument;
        PlotDocument::showWindowFor(doc);
        doc->plotView()->setFixedSize(1600, 1200);
        doc->window()->adjustSize();
        auto set = std::make_shared<PlotArray>(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            const double x = i * 10.0 / kPoints;
            set->addPtX(x, std::sin(x) + 0.2 * std::sin(37 * x));
        }
        set->setSymbolType(PlotArray::SymbolSquare + 1);
        set->setSymbolSize(0.5f);
        doc->plotObjects()->addPlotElement(set);
        doc->plotObjects()->setNeedsRange(true);
        QCoreApplication::processEvents();
        return doc;
    }();
    return document;
}

void BM_RepaintUnchanged(benchmark::State &state)
{
    PlotView *view = makeDocument()->plotView();
    view->repaint();
    for (auto _ : state)
        view->repaint();
}
BENCHMARK(BM_RepaintUnchanged)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterChange(benchmark::State &state)
{
    PlotDocument *doc = makeDocument();
    PlotView *view = doc->plotView();
    PlotObject *frame = doc->plotObjects()->findPlotElement(PlotObject::FrameKind);
    for (auto _ : state) {
        NotificationCenter::defaultCenter().post(Wz::FrameColorChanged, frame);
        view->repaint();
    }
}
BENCHMARK(BM_RepaintAfterChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksWith<QApplication>(argc, argv);
}
