/*
 * Turns a mesh plot job into a finished curve and then puts that curve into the plot. `compute`
 * picks one of four routines by the request's kind, and the chosen one fills a plain value with
 * points, titles and a style, or with a message when there is nothing to draw. `apply` later takes
 * that value: a message leads to the removal of the waiting data sets, otherwise the points are
 * added and the style decides on colours, symbols and axis titles. The two halves share nothing
 * but the returned curve, which lets them run on different threads.
 */
#include "xyplot/resultsplots/MeshPlotCurve.h"

#include "mesh/ArchiveStepDocument.h"
#include "platform/UndoRegistrationOff.h"
#include "results/ResultsDocument.h"
#include "xyplot/PlotArray.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/resultsplots/CrackPlotData.h"
#include "xyplot/resultsplots/MeshContourSampler.h"
#include "xyplot/resultsplots/ParticleHistogram.h"
#include "xyplot/resultsplots/ParticleLinePlot.h"
#include "xyplot/resultsplots/ResultsPlotCurve.h"

namespace {

QString distanceTitle(const ResultsDocument &doc)
{
    return QStringLiteral("Distance (%1)").arg(doc.units().lengthUnits());
}

void addPoints(PlotArray &set, const std::vector<QPointF> &points)
{
    for (const QPointF &p : points)
        set.addPtX(p.x(), p.y());
}

// A job without an archive step gets a static empty list, so the returned reference stays valid in
// that case as well.
const MaterialPointList &stepPoints(const MeshPlotJob &job)
{
    static const MaterialPointList none;
    return job.step ? job.step->points : none;
}

// The default `Progress` holds empty functions, and calling an empty `std::function` throws, hence
// the test.
void advance(const MeshPlotCurve::Progress &progress)
{
    if (progress.advance)
        progress.advance();
}

void setFraction(const MeshPlotCurve::Progress &progress, double fraction)
{
    if (progress.setFraction)
        progress.setFraction(fraction);
}

} // namespace

// The job is not const because the contour sampler evaluates the expression inside `job.request`;
// the other three routines only read it. The line kinds 0 to 3 reach the default case.
MeshPlotCurve MeshPlotCurve::compute(const ResultsDocument &doc, MeshPlotJob &job, const Progress &progress)
{
    switch (job.request.kind) {
    case MeshPlotRequest::Crack:
        return crack(doc, job, progress);
    case MeshPlotRequest::Histogram:
        return histogram(doc, job, progress);
    case MeshPlotRequest::CurrentParticles:
    case MeshPlotRequest::InitialParticles:
        return particleLine(doc, job, progress);
    default:
        return contour(doc, job, progress);
    }
}

MeshPlotCurve MeshPlotCurve::contour(const ResultsDocument &doc, MeshPlotJob &job, const Progress &progress)
{
    MeshPlotCurve curve;
    curve.points = MeshContourSampler::sample(job.request, doc.meshBounds(), doc.elements(), job.nodeValues,
                                              doc.nodes(), doc.isAxisymmetric(), [&progress] { advance(progress); },
                                              progress.stopped);
    // One point makes no line, so it is dropped as well and a curve with a message has no points.
    // A stopped sampling also returns no points and takes this path, after which `apply` removes
    // the data set.
    if (curve.points.size() < 2) {
        curve.points.clear();
        curve.message = MeshContourSampler::missedMessage();
        return curve;
    }
    curve.name = ResultsPlotCurve::quantityLabel(job.code, job.expressionTitle, doc);
    curve.xTitle = distanceTitle(doc);
    curve.yTitle = ResultsPlotCurve::quantityAxisTitle(job.code, job.expressionTitle, doc);
    return curve;
}

MeshPlotCurve MeshPlotCurve::crack(const ResultsDocument &doc, const MeshPlotJob &job, const Progress &progress)
{
    MeshPlotCurve curve;
    // Stands in for the cracks of a job without a step; being static, it can be passed on by
    // reference.
    static const CrackList noCracks;
    std::optional<CrackPlotData> data =
        CrackPlotData::compute(job.step ? job.step->cracks : noCracks, job.crackNumber, job.code);
    // With the message set, `apply` removes both data sets, including the second one made for a
    // profile.
    if (!data) {
        curve.message = CrackPlotData::missingCrackMessage();
        return curve;
    }
    setFraction(progress, 0.5);
    const QString &length = doc.units().lengthUnits();
    curve.points = std::move(data->first);
    // Set before the branch because a profile copies it as its x title.
    curve.yTitle = CrackPlotData::yAxisTitle(job.code, length, doc.units().forceUnits());
    // 63 is the "Crack Profile" quantity. It plots positions against positions, so both axes share
    // one title and the two surfaces go into separate data sets; other crack quantities are
    // plotted against distance.
    if (job.code == 63) {
        curve.style = Profile;
        curve.second = std::move(data->second);
        curve.name = CrackPlotData::profileName(job.crackNumber, true);
        curve.secondName = CrackPlotData::profileName(job.crackNumber, false);
        curve.xTitle = curve.yTitle;
        setFraction(progress, 0.75);
    } else {
        curve.name = CrackPlotData::curveName(doc.plotLabel(job.code), job.crackNumber);
        curve.xTitle = distanceTitle(doc);
    }
    return curve;
}

// Gives the curve no name, and `apply` sets none for this style. No message is set either, so the
// data set stays in the plot whatever number of points comes back.
MeshPlotCurve MeshPlotCurve::histogram(const ResultsDocument &doc, const MeshPlotJob &job, const Progress &progress)
{
    MeshPlotCurve curve;
    curve.style = Histogram;
    const ArchiveStepDocument stepDoc(doc, job.stepNumber);
    ParticlePlotValue value(job.code, job.angle, job.arch, doc.np(), job.time, stepDoc, job.expression);
    const ParticleHistogram bins = ParticleHistogram::compute(
        stepPoints(job), value, job.request.barWidth, [&progress] { advance(progress); }, progress.stopped);
    curve.points = bins.points;
    // The bars are drawn as symbols, so their size has to come from the computed bins and travel
    // with the curve to `apply`.
    curve.symbolSize = bins.symbolSize();
    curve.xTitle = ResultsPlotCurve::quantityAxisTitle(job.code, job.expressionTitle, doc);
    curve.yTitle = QStringLiteral("Probability Density");
    return curve;
}

MeshPlotCurve MeshPlotCurve::particleLine(const ResultsDocument &doc, const MeshPlotJob &job,
                                          const Progress &progress)
{
    MeshPlotCurve curve;
    curve.style = Squares;
    const MeshPlotRequest &request = job.request;
    // The same flag, line and half width go to the computation and to the curve name, so that the
    // name describes the particles that were really looked up.
    const bool initial = request.kind == MeshPlotRequest::InitialParticles;
    const ArchiveStepDocument stepDoc(doc, job.stepNumber);
    ParticlePlotValue value(job.code, job.angle, job.arch, doc.np(), job.time, stepDoc, job.expression);
    curve.points = ParticleLinePlot::compute(stepPoints(job), value, request.p0, request.direction,
                                             request.halfWidth, initial, [&progress] { advance(progress); },
                                             progress.stopped);
    curve.name = ParticleLinePlot::curveName(ResultsPlotCurve::quantityLabel(job.code, job.expressionTitle, doc),
                                             request.p0, request.direction, request.halfWidth, initial, doc.is3D());
    curve.xTitle = distanceTitle(doc);
    curve.yTitle = ResultsPlotCurve::quantityAxisTitle(job.code, job.expressionTitle, doc);
    return curve;
}

void MeshPlotCurve::removeSets(PlotHeader &plot, const std::shared_ptr<PlotArray> &set,
                               const std::shared_ptr<PlotArray> &secondSet)
{
    // The empty data sets were never the user's: their removal is no step to undo.
    UndoRegistrationOff undoOff(plot.undoManager());
    // Either pointer may be null, as a plot other than a profile has no second set, and a set may
    // have left the plot since the job began. The braces copy the shared pointers, which keeps the
    // arrays alive while they are removed.
    for (const std::shared_ptr<PlotArray> &made : {set, secondSet}) {
        if (made && plot.contains(made.get()))
            plot.removeRestorePlotElement(made);
    }
}

void MeshPlotCurve::apply(PlotHeader &plot, const std::shared_ptr<PlotArray> &set,
                          const std::shared_ptr<PlotArray> &secondSet) const
{
    // Tests for null, not for empty, so a message that is set but has no text still counts as a
    // failure. It comes before the check of `set`, so a second set is removed even when the first
    // is missing.
    if (!message.isNull()) {
        removeSets(plot, set, secondSet);
        return;
    }
    // Filling a computed curve is no step to undo either.
    UndoRegistrationOff undoOff(plot.undoManager());
    if (!set)
        return;
    addPoints(*set, points);
    // Tells whether this is the plot's first curve, which alone sets the axis titles: that is 1
    // for a single data set, but 2 for a profile, whose two sets both count.
    const int n = ResultsPlotCurve::curvesPlace(plot);
    switch (style) {
    case Line:
        ResultsPlotCurve::styleCurve(plot, *set, name, xTitle, yTitle);
        break;
    case Squares:
        ResultsPlotCurve::styleCurve(plot, *set, name, xTitle, yTitle);
        set->setSymbolTypeNum(PlotArray::SymbolSquare);
        set->setLineTypeNum(0);
        // Has to follow `styleCurve`, which gives the set the colour that the outline of the
        // squares takes over here.
        set->setSymbolLineColor(set->color());
        break;
    case Histogram:
        // This style bypasses `styleCurve`, so the axis titles are set here, and just for the
        // first curve, to leave the titles of an existing plot alone.
        if (n == 1)
            ResultsPlotCurve::setAxisTitles(plot, xTitle, yTitle);
        set->setSymbolTypeNum(PlotArray::SymbolVerticalBar);
        set->setSymbolSizeNum(symbolSize);
        set->setLineTypeNum(0);
        set->setSymbolFillColor(QColor::fromRgbF(1.0, 0.75, 0.5, 1.0));
        set->setColor(QColor(Qt::black));
        break;
    case Profile:
        set->setPlotName(name);
        // The first profile has a black top surface and the first default colour for the bottom
        // one. With n = 4 the top takes colour 1 and the bottom colour 2, so the two surfaces stay
        // next to each other in the colour order.
        if (n == 2) {
            ResultsPlotCurve::setAxisTitles(plot, xTitle, yTitle);
            set->setColor(QColor(Qt::black));
        } else {
            set->setColor(ResultsPlotCurve::defaultColorAt(n - 3));
        }
        // Without a second data set the top surface is still drawn and the bottom one is left out.
        if (secondSet) {
            addPoints(*secondSet, second);
            secondSet->setPlotName(secondName);
            secondSet->setColor(ResultsPlotCurve::defaultColorAt(n - 2));
        }
        break;
    }
}
