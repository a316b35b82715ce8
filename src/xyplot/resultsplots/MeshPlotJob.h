// Everything one mesh x-y plot request computes from, fixed on the main thread when the request
// starts: the parsed request, the sheet's crack number and angle, the document's expression, and
// the archive step that was loaded for it, held so that moving the time slider meanwhile
// cannot free the particles and cracks the worker reads. The worker reads only what the job
// holds besides the results' mesh geometry, materials and units, which stay until the results
// are cleared, and clearing waits for the worker.
#pragma once

#include "results/ArchiveFormat.h"
#include "results/LoadedArchiveStep.h"
#include "xyplot/resultsplots/MeshContourSampler.h"
#include "xyplot/resultsplots/MeshPlotRequest.h"

#include <QString>

#include <memory>
#include <optional>

class ResultsDocument;

/// What the mesh sheet saved for one request.
struct MeshPlotSheetValues
{
    /// The line kind (3D results already counted from 4).
    int kind = 0;
    double halfWidth = 0.0;
    QString contour;
    int crackNumber = 1;
    double angle = 0.0;
    /// The 0-based archive to plot at (MPM results).
    int selectedTime = 0;
};

struct MeshPlotJob
{
    int code = 0;
    MeshPlotRequest request;
    int crackNumber = 1;
    double angle = 0.0;
    QString expression;
    QString expressionTitle;
    std::shared_ptr<const LoadedArchiveStep> step;
    /// The time of the loaded archive, in file units, and its step number (particle sizes).
    double time = 0.0;
    int stepNumber = -1;
    /// The results' archive format when the request started: loading another archive
    /// rewrites the document's.
    ArchiveFormat arch;
    /// A contour's per-node values, copied from the elements as they were loaded for it.
    std::vector<MeshContourSampler::NodeValues> nodeValues;

    /// The crack profile fills two data sets, its top and its bottom surface.
    bool needsSecondSet() const { return request.kind == MeshPlotRequest::Crack && code == 63; }
    /// The progress maximum: one advance per contour sample, about 100 for the particle plots.
    int progressMaximum() const;

    /// The main thread's part of a request, before the worker starts: parses the sheet's
    /// values for `code`; for MPM results loads the selected archive when another is loaded
    /// (posting "ChangePlotData" so that the document's plot windows follow) and holds the
    /// step; for a contour loads the per-node values of the code into the mesh. Answers the
    /// error that ends the request, or none with `job` filled.
    static std::optional<MeshPlotRequest::Error> prepare(ResultsDocument &doc, int code,
                                                         const MeshPlotSheetValues &values, const QString &expression,
                                                         const QString &expressionTitle, MeshPlotJob &job);
};
