/*
 * Draws a plot in view units through one y-up transform, and makes whole pictures of it as a
 * raster image or a PDF file. renderImage and writePdf each lay the plot out, read its view
 * bounds, set the transform on a fresh painter and hand over to drawPlot. drawPlot sets no
 * transform itself, so a caller with its own painter calls setViewTransform first.
 */
#include "xyplot/PlotPainter.h"

#include "xyplot/PlotHeader.h"
#include "xyplot/PlotObject.h"

#include "platform/MemoryPrefault.h"
#include "platform/SystemInfo.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <memory>

// With bounds of 200 by 100 at the origin and a target of 400 by 300, sx is 2 and sy is 3: view
// (0, 0) lands on (0, 300) and view (200, 100) on (400, 0).
void PlotPainter::setViewTransform(QPainter &painter, const QRectF &viewBounds, const QRectF &target)
{
    // An empty side keeps scale 1 instead of dividing by zero.
    const double sx = viewBounds.width() > 0 ? target.width() / viewBounds.width() : 1;
    const double sy = viewBounds.height() > 0 ? target.height() / viewBounds.height() : 1;
    painter.translate(target.left(), target.bottom());
    painter.scale(sx, -sy);
    painter.translate(-viewBounds.left(), -viewBounds.top());
}

void PlotPainter::drawPlot(PlotHeader &plot, QPainter &painter, bool showSelection, bool windowIsMain)
{
    plot.setUpPlot();
    // The objects are held for the pass: a script or undo step may change the list meanwhile.
    const std::vector<std::shared_ptr<PlotObject>> objects = plot.objects();
    for (const auto &object : objects)
        object->stroke(painter);
    for (const auto &object : objects)
        object->strokeMore(painter);
    if (showSelection && plot.selectedObject())
        plot.selectedObject()->showSelected(painter, windowIsMain);
}

QImage PlotPainter::renderImage(PlotHeader &plot, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A 300-dpi picture is over a hundred megabytes: its pages are made on several threads
    // rather than one by one as the fill first writes them.
    static const int threads = SystemInfo::physicalCoreCount();
    if (!image.isNull())
        MemoryPrefault::prefault(image.bits(), size_t(image.sizeInBytes()), threads);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    plot.setUpPlot();
    setViewTransform(painter, plot.viewBounds(), QRectF(QPointF(0, 0), QSizeF(size)));
    drawPlot(plot, painter);
    return image;
}

bool PlotPainter::writePdf(PlotHeader &plot, const QString &path, QString *error)
{
    plot.setUpPlot();
    const QRectF bounds = plot.viewBounds();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("The PDF file “%1” could not be written: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    {
        // This block ends before the commit so that the painter and then the writer are destroyed,
        // and the end of the PDF is written before the file replaces the old one.
        QPdfWriter writer(&file);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(bounds.size(), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        setViewTransform(painter, bounds, QRectF(QPointF(0, 0), bounds.size()));
        drawPlot(plot, painter);
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("The PDF file “%1” could not be written: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    return true;
}
