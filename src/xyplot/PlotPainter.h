// Draws a whole plot into any painter (window, image, PDF, printer): the view bounds mapped onto
// a target rectangle with y up by one transform, the layout, every object's first pass, then
// every object's second pass, then the selection mark.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

class PlotHeader;
class QPainter;

class PlotPainter
{
public:
    /// Maps the plot's view bounds onto `target` (device units of the painter) with y up.
    static void setViewTransform(QPainter &painter, const QRectF &viewBounds, const QRectF &target);
    /// Lays out and draws both passes in view units; the painter's transform must be set.
    /// The selection mark is drawn when `showSelection` is set.
    static void drawPlot(PlotHeader &plot, QPainter &painter, bool showSelection = false, bool windowIsMain = true);
    /// The plot drawn onto a white image of `size` pixels, its view bounds scaled to fill it.
    static QImage renderImage(PlotHeader &plot, const QSize &size);
    /// The plot as a one-page PDF file the size of the view bounds; false with `error` set when
    /// the file cannot be written (the old file then stays as it was).
    static bool writePdf(PlotHeader &plot, const QString &path, QString *error = nullptr);
};
