/*
 * Prepares a mesh plot request on the document side and gathers what its worker needs into one
 * job. The sheet's values are parsed, the selected archive is made the loaded one, and the step,
 * time, format and contour values are then taken from the document. That order matters, because
 * each later stage reads the state the earlier one left. An error returned midway leaves the job
 * partly filled, so it is usable only when no error comes back.
 */
#include "xyplot/resultsplots/MeshPlotJob.h"

#include "language/LocalizedMessage.h"
#include "mesh/Element.h"
#include "mesh/FixedPlotValueSource.h"
#include "platform/NotificationCenter.h"
#include "results/ResultsDocument.h"
#include "xyplot/resultsplots/MeshContourSampler.h"

int MeshPlotJob::progressMaximum() const
{
    // Crack plots share the default with the four contour kinds and so also get the sample count
    // as their maximum.
    switch (request.kind) {
    case MeshPlotRequest::CurrentParticles:
    case MeshPlotRequest::InitialParticles:
    case MeshPlotRequest::Histogram:
        return 100;
    default:
        return MeshContourSampler::Samples;
    }
}

std::optional<MeshPlotRequest::Error> MeshPlotJob::prepare(ResultsDocument &doc, int code,
                                                           const MeshPlotSheetValues &values,
                                                           const QString &expression, const QString &expressionTitle,
                                                           MeshPlotJob &job)
{
    job = MeshPlotJob();
    job.code = code;
    job.crackNumber = values.crackNumber;
    job.angle = values.angle;
    job.expression = expression;
    job.expressionTitle = expressionTitle;
    if (doc.exportingFrames()) {
        // The export's thread loads archives and mesh values into this document until it ends.
        return MeshPlotRequest::Error{
            LocalizedMessage("These results are busy exporting movie frames."),
            LocalizedMessage("Plot again when the frame export has finished or has been stopped.")};
    }
    // Parsing precedes the archive load, so rejected input neither changes the loaded step nor
    // posts a notification.
    if (auto error = MeshPlotRequest::parse(job.request, values.kind, values.halfWidth, values.contour, code,
                                            doc.is3D(), doc.meshBounds()))
        return error;

    if (doc.isMPMAnalysis()) {
        if (doc.currentLoaded() != values.selectedTime) {
            if (!doc.readArchive(values.selectedTime)) {
                return MeshPlotRequest::Error{
                    LocalizedMessage("MPM archive file error."),
                    LocalizedMessage("The selected archive file could not be read or it has an incompatible version")};
            }
            NotificationCenter::defaultCenter().post(QString::fromLatin1(ChangePlotDataNotification), &doc);
        }
        // Read after any load, so all three belong to the selected archive. For other results the
        // step stays null and the step number stays -1.
        job.step = doc.loadedStep();
        job.time = doc.loadedTime();
        job.stepNumber = doc.currentStep();
    }
    job.arch = doc.arch();

    // Covers kinds 0 to 3; a crack code has been turned into kind 11 by the parse and skips this.
    // It runs after the archive load so that the elements receive values of the selected step.
    if (job.request.kind <= MeshPlotRequest::AngleOfDistance) {
        FixedPlotValueSource source(code, doc.isMPMAnalysis() ? PlotMPMMesh2D : PlotFEAMesh2D, values.angle,
                                    expression);
        Element::load2DPlotData(doc, code, source);
        job.nodeValues = MeshContourSampler::copyValues(doc.elements());
    }
    return std::nullopt;
}
