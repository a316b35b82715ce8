#include "xyplot/resultsplots/window/Mesh2DPlotDocument.h"

#include "results/ResultsDocument.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/resultsplots/MeshPlotCurve.h"
#include "xyplot/resultsplots/window/AddMeshPlotController.h"
#include "xyplot/window/PlotWindow.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>

#include <exception>

const QString Mesh2DPlotDocument::TypeName = QStringLiteral("VKSMesh2DPlotDocument");

Mesh2DPlotDocument::Mesh2DPlotDocument(QObject *parent)
    : TwoDPlotDocument(parent)
{
}

Mesh2DPlotDocument::~Mesh2DPlotDocument()
{
    stopWorker();
}

bool Mesh2DPlotDocument::validateMenuString(const QString &title) const
{
    if (title == QLatin1String("Add 2D Mesh Plot"))
        return resDoc() != nullptr;
    return TwoDPlotDocument::validateMenuString(title);
}

bool Mesh2DPlotDocument::setCustomItem(QToolBar *toolBar, const QString &identifier)
{
    if (identifier != QLatin1String("AddPlot"))
        return TwoDPlotDocument::setCustomItem(toolBar, identifier);
    QAction *item = toolBar->addAction(toolBar->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                       localized(QStringLiteral("Add 2D Mesh Plot")));
    item->setObjectName(identifier);
    item->setToolTip(localized(QStringLiteral("Add 2D mesh plot")));
    // Enabled once a results document is linked, which happens after the window loaded.
    item->setEnabled(validateMenuString(item->text()));
    m_addPlotItem = item;
    connect(item, &QAction::triggered, this, [this] { addMesh2DPlot(); });
    return true;
}

AddMeshPlotController *Mesh2DPlotDocument::meshSheet() const
{
    return static_cast<AddMeshPlotController *>(addPlot());
}

double Mesh2DPlotDocument::stressAngle() const
{
    return meshSheet() ? meshSheet()->angle() : 0.0;
}

void Mesh2DPlotDocument::addMesh2DPlot()
{
    if (m_addPlotItem)
        m_addPlotItem->setEnabled(validateMenuString(m_addPlotItem->text()));
    ResultsDocument *doc = resDoc();
    if (!doc) {
        setInPlotThread(false);
        return;
    }
    // One request at a time: the running one ends the request flag itself (a script's
    // request waits for it and for the user's sheet before it comes here).
    if (m_computing)
        return;
    if (sheetIsShown()) {
        setInPlotThread(false);
        return;
    }
    if (!meshSheet())
        setAddPlot(std::make_unique<AddMeshPlotController>());
    AddMeshPlotController *sheet = meshSheet();
    sheet->prepareFor(*doc);
    if (m_variable >= 0) {
        sheet->setContour(m_contour);
        sheet->setFunctionVariable(m_variable);
        m_contour = QString();
        m_variable = -1;
    }
    sheet->setInitialProperties(takeProperties());
    sheet->beginSheet(window(), this);
}

void Mesh2DPlotDocument::plotNow(int code)
{
    ResultsDocument *doc = resDoc();
    AddMeshPlotController *sheet = meshSheet();
    if (!doc || !sheet) {
        setInPlotThread(false);
        return;
    }
    // The worker reads the mesh values and the step this parse replaces: one request at a time.
    if (m_computing)
        return;
    MeshPlotJob job;
    if (const auto error = MeshPlotJob::prepare(*doc, code, sheet->sheetValues(), expression(), expressionTitle(), job)) {
        optionError(error->message, error->details);
        return;
    }
    doc->showArchiveNote(window());

    beginRequest(job.progressMaximum());
    PlotHeader &plot = *plotObjects();
    std::shared_ptr<PlotArray> set = plot.beginArray(200);
    std::shared_ptr<PlotArray> second = job.needsSecondSet() ? plot.beginArray(200) : nullptr;
    m_computing = true;
    const bool started = startWorker([this, doc, job = std::move(job), set, second]() mutable {
        MeshPlotCurve::Progress progress;
        progress.advance = [this] { onMainThread([this] { incrementProgress(); }); };
        progress.setFraction = [this](double f) { onMainThread([this, f] { setProgress(f); }); };
        progress.stopped = [this] { return stopRequested(); };
        MeshPlotCurve curve;
        try {
            curve = MeshPlotCurve::compute(*doc, job, progress);
        } catch (const std::exception &e) {
            // The request still ends here, so that the document takes the next one.
            curve = MeshPlotCurve();
            curve.message = QString::fromLocal8Bit(e.what());
        }
        // Stopped, the request ends without a curve and without an alert.
        const bool stopped = stopRequested();
        onMainThread([this, stopped, &curve, &set, &second] {
            m_computing = false;
            if (stopped) {
                MeshPlotCurve::removeSets(*plotObjects(), set, second);
                resumePlotting();
                return;
            }
            curve.apply(*plotObjects(), set, second);
            if (curve.message.isNull())
                updateChangeCount(ChangeDone);
            resumePlotting(curve.message);
        });
    });
    // Only a closing document refuses the worker: its empty data sets go again.
    if (!started) {
        m_computing = false;
        MeshPlotCurve::removeSets(plot, set, second);
        resumePlotting();
    }
}
