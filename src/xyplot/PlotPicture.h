// The whole picture of a plot drawn into a painter: background, edge bands, every object's two
// passes and the selection mark. The plot view, PDF export, printing and the plot drag all draw
// through it, so the screen and the files show the same plot.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>

class PlotHeader;
class QPagedPaintDevice;
class QPainter;

class PlotPicture
{
public:
    /// How one pass is drawn.
    struct Options
    {
        /// On screen transparent backgrounds look white; printed and exported ones stay transparent.
        bool onScreen = false;
        /// A drop from elsewhere hovers over the view: a ring is drawn.
        bool highlighted = false;
        /// Whether the plot's window is the main one (selection colour).
        bool windowIsMain = true;
        /// Drawn after every object's passes and before the selection (a rubber band).
        std::function<void(QPainter &)> overlay;
    };

    /// Draws the plot laid out in `bounds` (view units, y up) onto the painter's rectangle of
    /// the same size at its origin (y down). Answers whether the objects were drawn (a plot with
    /// only its basic objects shows its background alone).
    static bool draw(PlotHeader &plot, QPainter &painter, const QRectF &bounds, const Options &options);
    /// PDF data of the whole plot at the view size `bounds`; a null array when it cannot be made.
    static QByteArray pdfData(PlotHeader &plot, const QRectF &bounds);
    /// Draws the plot scaled to fit and centred on a paged device (printer, PDF writer).
    static void drawOnPage(PlotHeader &plot, QPagedPaintDevice &device, QPainter &painter, const QRectF &bounds);
};
