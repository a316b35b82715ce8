/*
 * Loads one quantity for the particles in slices: each slice gets its own LoadParticleData task,
 * the tasks run in parallel, and the calling thread merges their ranges and extents. The merged
 * range then passes through the source's range rules and is stored there. Colouring comes last
 * because it reads the stored range.
 */
#include "meshplots/ParticleValueLoader.h"

#include "mesh/PhysicalCoreCount.h"
#include "mesh/PlotValueSource.h"
#include "meshplots/LoadParticleData.h"
#include "meshplots/ParticleSlices.h"
#include "results/ResultsDocument.h"

#include "platform/ParallelParts.h"

#include <algorithm>
#include <optional>
#include <memory>
#include <vector>

ParticleLoadResult loadMPMDataParallel(ResultsDocument &document, PlotValueSource &source,
                                       const ParticleShapeOptions &shape, int cores)
{
    if (cores <= 0)
        cores = std::max(1, PhysicalCoreCount.load());
    const int component = source.plotComp();
    ParticleLoadResult result;
    // The expression is set up once; every slice evaluates through its own copy.
    std::optional<ParticleExpressionContext> expression;
    if (component == 35)
        expression.emplace(source.expression());

    MaterialPointList &points = document.plotPoints();
    // An outline follows the particle's position and size only, unless it is deformed by the
    // strains: such outlines are built once for a step and shape, and every further load of
    // other values keeps them and their extent.
    const bool deforms = (shape.mpmOptions & ParticleShapeOptions::SquareShape) &&
                         (shape.mpmOptions & ParticleShapeOptions::DeformedShape) && shape.maxElongation > 0.0f;
    const int outlineShape = shape.mpmOptions & ParticleShapeOptions::SquareShape ? ParticleOutline::Rectangle
                                                                                   : ParticleOutline::Oval;
    const std::optional<MaterialPointList::OutlineRecord> built = points.outlineRecord();
    // Matching shape and step are not enough when outlines deform: those follow the strains, yet
    // share the Rectangle shape with undeformed squares.
    const bool keepOutlines =
        !deforms && built && built->shape == outlineShape && built->step == document.currentStep();

    const std::vector<ParticleSlice> slices = particleSlices(points.size(), cores);
    std::vector<std::unique_ptr<LoadParticleData>> tasks;
    tasks.reserve(slices.size());
    for (const ParticleSlice &s : slices) {
        tasks.push_back(std::make_unique<LoadParticleData>(s.start, s.end, &source, &document, shape));
        if (expression)
            tasks.back()->setExpr(*expression);
        if (keepOutlines)
            tasks.back()->keepOutlines();
    }
    result.tasks = int(tasks.size());

    // One slice runs where the caller is: no thread to start for a small step.
    std::vector<std::function<void()>> runs;
    // The runs only borrow the tasks; the vector owns them until the merge below has read their
    // results.
    runs.reserve(tasks.size());
    for (auto &task : tasks)
        runs.push_back([task = task.get()] { task->run(); });
    if (!runs.empty())
        ParallelParts::runPooled(cores, runs);

    QRectF extent;
    // Without particles there is nothing to merge: the default range 0 to 1 goes on to the range
    // rules, and the outline record stays as it was.
    if (!tasks.empty()) {
        result.minimum = tasks.front()->dmin();
        result.maximum = tasks.front()->dmax();
        for (const auto &task : tasks) {
            result.minimum = std::min(result.minimum, task->dmin());
            result.maximum = std::max(result.maximum, task->dmax());
            extent = extent.isNull() ? task->clipBounds() : extent.united(task->clipBounds());
        }
        // The recorded extent belongs to the outlines that were kept, so it replaces the one
        // merged from the tasks.
        if (keepOutlines)
            extent = built->extent;
        result.clip.addRect(extent);
        // Deformed outlines clear the record, so that a later load cannot take them for plain
        // rectangles of the same step.
        points.setOutlineRecord(deforms ? std::nullopt
                                        : std::optional(MaterialPointList::OutlineRecord{
                                              outlineShape, document.currentStep(), extent}));
    }
    // Component 28 starts at 0 and reaches at least 1: a loaded 2 to 5 becomes 0 to 5, and 0 to 0
    // becomes 0 to 1.
    if (component == 28) {
        result.minimum = 0.0;
        result.maximum = std::max(result.maximum, 1.0);
    }
    // Must come before setRangeComp, so that the source still compares with the component of the
    // previous load and does not widen a newly chosen one by an old range.
    source.adjustRangeFor(component, result.minimum, result.maximum);
    source.setRangeComp(component);
    source.setDataMin(result.minimum);
    source.setDataMax(result.maximum);
    source.setSpectrum(&document);
    return result;
}
