// The OpenGL view as the model objects see it. Its calls are made with the view's GL context
// current, on the main thread. The model draws spheres, cubes and cones with freeglut, so the
// view calls glutInit once before the first drawing.
#pragma once

#include "mesh/PlotDrawingContext.h"

class PlotDrawingContextGL : public PlotDrawingContext
{
public:
    /// Writes the colour's red, green, blue and alpha into `rgba`.
    virtual void glColor(float rgba[4], const QColor &color) const = 0;
    /// GL line width twice the element line width, current GL colour `color`.
    virtual void setMeshColor(const QColor &color) = 0;
    /// The particle radius on each axis, times the grid scaling when there is one.
    virtual void getInitialRadii(double radii[3]) const = 0;
    /// Scales the GL model view by the sizes over their smallest and answers twice the smallest.
    virtual double glScaleGridForSize(const double sizes[3]) = 0;
    /// Scales the GL model view for a particle of `sizes` (three values), or by the grid scaling
    /// alone when `sizes` is null; stores the particle diameter in `diameter` when it is given.
    virtual void glScaleGrid(const double *sizes, double *diameter) = 0;
    /// Draws a sphere of `radius` (16 slices and stacks) or a cube of `side` from the context's
    /// own unit shapes; false when it keeps none and the caller draws the shape itself.
    virtual bool solidSphere(double radius) { (void)radius; return false; }
    virtual bool solidCube(double side, bool wire) { (void)side; (void)wire; return false; }
};
