// The 2D view as the model objects see it: a painter already set to model coordinates, the size
// of a screen pixel in those coordinates, and label painting at a fixed screen size. The painter
// hides whether the drawing goes to the screen, a PDF or an image.
#pragma once

#include "inputmodel/geometry/Point3.h"
#include "mesh/PlotDrawingContext.h"

#include <QFont>
#include <QPainterPath>
#include <QString>

class QPainter;

class PlotDrawingContext2D : public PlotDrawingContext
{
public:
    /// Label option bits of paintLabel.
    enum LabelOption : int {
        /// Centre the text on the point.
        LabelCentred = 1,
        /// Draw it on a background box outlined in the label colour.
        LabelFramed = 2,
        /// Draw it on a background box without outline.
        LabelBoxed = 4,
    };

    /// The painter model objects draw with, transformed so that model units are its units.
    virtual QPainter *painter() = 0;
    /// The size of one screen pixel in model units; line widths and glyph sizes are multiples.
    virtual float pixel() const = 0;
    /// Paints `text` at (x, y) in model units, turned `angle` degrees counter-clockwise, at its
    /// font size in screen points whatever the zoom, with the label attributes.
    virtual void paintLabel(const QString &text, double angle, double x, double y, int options) = 0;
    /// "Node Options" or "MeshNode Options" bits, as the window's plot type reads them.
    virtual quint32 nodeOptions() const = 0;
    /// "Element Options" or "Mesh Element Options" bits.
    virtual quint32 elementOptions() const = 0;
    /// The particle radius per axis, scaled by the grid scaling when there is one.
    virtual Point3 radii() const = 0;
    /// The font of labels; they are painted in labelColor().
    virtual QFont attributes() const = 0;
    /// The union of the loaded particles' outlines; empty until the particle loader sets it.
    virtual QPainterPath mpmClip() const = 0;
};
