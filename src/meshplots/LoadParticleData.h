// One slice of the parallel particle value load: it computes the plot value of each particle of
// its slice, rebuilds the particle's outline and keeps the slice's value range and outline
// extent. Each task writes only its own particles' entries of the step list's arrays.
#pragma once

#include "mesh/MaterialPoint.h"
#include "mesh/ParticleExpressionContext.h"

#include <QRectF>
#include <QRunnable>
#include <QtGlobal>

#include <atomic>
#include <optional>

class PlotValueSource;
class ResultsDocument;

class LoadParticleData : public QRunnable
{
public:
    /// Particles imin (inclusive) to imax (exclusive) of the document's loaded step, for the
    /// window `parent`, with outlines of `shape`; neither is owned.
    LoadParticleData(qsizetype imin, qsizetype imax, PlotValueSource *parent, ResultsDocument *doc,
                     const ParticleShapeOptions &shape);
    /// The task's own copy of the plot expression (component 35).
    void setExpr(const ParticleExpressionContext &expression) { m_expression = expression; }
    /// The particles keep the outlines they have: only their values are loaded, and the
    /// caller knows the extent.
    void keepOutlines() { m_buildOutlines = false; }

    qsizetype imin() const { return m_imin; }
    qsizetype imax() const { return m_imax; }
    double dmin() const { return m_dmin; }
    double dmax() const { return m_dmax; }
    /// The extent of the slice's particle outlines; empty until the task ran.
    const QRectF &clipBounds() const { return m_clipBounds; }

    bool isExecuting() const { return m_executing; }
    bool isFinished() const { return m_finished; }
    /// A task cancelled before it starts only marks itself finished.
    void cancel() { m_cancelled = true; }

    /// Runs the slice's work once.
    void run() override;

private:
    void main();
    /// The values into the list's value array, and their range.
    void loadValues();
    /// The outlines into the list's outline array, and their extent.
    void buildOutlines();

    qsizetype m_imin;
    qsizetype m_imax;
    PlotValueSource *m_parent;
    ResultsDocument *m_doc;
    ParticleShapeOptions m_shape;
    std::optional<ParticleExpressionContext> m_expression;
    bool m_buildOutlines = true;
    double m_dmin = 0.0;
    double m_dmax = 0.0;
    QRectF m_clipBounds;
    std::atomic<bool> m_executing{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_cancelled{false};
};
