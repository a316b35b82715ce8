// What every model object's drawing needs of the view it draws into, whether that view is the 2D
// view or the OpenGL view. The two views add their own halves (PlotDrawingContext2D,
// PlotDrawingContextGL); the model keeps no reference to a context beyond one call.
#pragma once

#include <QColor>
#include <QtGlobal>

class ResultsDocument;

class PlotDrawingContext
{
public:
    virtual ~PlotDrawingContext() = default;

    /// The results document drawn.
    virtual ResultsDocument *document() const = 0;
    /// The "Material Point Options" bits of the window; 0 for the mesh plot types, which have none.
    virtual quint32 mpmOptions() const = 0;
    /// Particle size in percent of the smallest cell side.
    virtual int diameter() const = 0;
    /// The particle radius in model units.
    virtual float radius() const = 0;
    virtual float cellMinSide() const = 0;
    virtual float cellMaxSide() const = 0;
    float cellMeanSide() const { return (cellMinSide() + cellMaxSide()) / 2.0f; }
    /// The time of the loaded archive in display units; 0 for FEA results.
    virtual double currentTime() const = 0;
    virtual QColor background() const = 0;
    virtual QColor labelColor() const = 0;
};
