/*
 * Composes the full picture of a plot: draw fixes the view bounds, lays the plot out, sets the
 * y-up transform and paints from back to front, so the order of its steps decides what covers
 * what. drawOnPage and pdfData prepare a painter for paper or for a PDF in memory and call draw
 * with default options, so no white base, ring or selection mark appears there.
 */
#include "xyplot/PlotPicture.h"

#include "xyplot/PlotHeader.h"
#include "xyplot/PlotObject.h"
#include "xyplot/PlotPainter.h"

#include <QBuffer>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

bool PlotPicture::draw(PlotHeader &plot, QPainter &painter, const QRectF &bounds, const Options &options)
{
    painter.save();
    plot.setViewBounds(bounds);
    plot.setUpPlot();
    PlotPainter::setViewTransform(painter, plot.viewBounds(), QRectF(QPointF(0, 0), bounds.size()));
    const QRectF &B = bounds;
    const QRectF R = plot.plotRect();

    QColor background = plot.background();
    background.setAlphaF(float(1 - plot.backgroundTransparency()));
    const std::optional<QColor> edge = plot.edgeBackground();

    if (options.onScreen)
        painter.fillRect(B, Qt::white);
    // The four bands frame the plot rectangle without overlapping, so a translucent edge colour is
    // not laid on twice. With B 400 by 300 at the origin and R 300 by 220 at (50, 40), the side
    // bands are 50 wide and full height, the bottom and top ones 300 by 40.
    if (edge) {
        painter.fillRect(QRectF(B.x(), B.y(), R.x() - B.x(), B.height()), *edge);
        painter.fillRect(QRectF(R.x(), B.y(), R.width(), R.y() - B.y()), *edge);
        painter.fillRect(QRectF(R.x(), R.y() + R.height(), R.width(), B.y() + B.height() - R.y() - R.height()), *edge);
        painter.fillRect(QRectF(R.x() + R.width(), B.y(), B.x() + B.width() - R.x() - R.width(), B.height()), *edge);
        painter.fillRect(R, background);
    } else {
        painter.fillRect(B, background);
    }
    if (options.onScreen && options.highlighted) {
        painter.save();
        QPen ring(plot.highlight(), 3);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        // A pen 3 wide, centred 2 inside the edge, covers 0.5 to 3.5, so the ring stays within the
        // bounds.
        painter.drawRect(B.adjusted(2, 2, -2, -2));
        painter.restore();
    }

    const bool beyond = plot.beyondBasic();
    if (beyond) {
        // The selection is withheld here because drawPlot would put it beneath the overlay.
        PlotPainter::drawPlot(plot, painter, false);
        if (options.overlay) {
            painter.save();
            options.overlay(painter);
            painter.restore();
        }
        if (options.onScreen) {
            if (PlotObject *selected = plot.selectedObject())
                selected->showSelected(painter, options.windowIsMain);
        }
    }
    painter.restore();
    return beyond;
}

void PlotPicture::drawOnPage(PlotHeader &plot, QPagedPaintDevice &device, QPainter &painter, const QRectF &bounds)
{
    // Page coordinates in points; the plot is drawn at its view size, shrunk to fit when larger.
    const QRectF page = device.pageLayout().paintRect(QPageLayout::Point);
    const double toDevice = device.logicalDpiX() / 72.0;
    double scale = 1;
    // A plot of 1080 by 400 on a page of 540 by 720 gets min(0.5, 1.8) = 0.5 and is moved down by
    // (720 - 200) / 2 = 260.
    if (bounds.width() > page.width() || bounds.height() > page.height())
        scale = std::min(page.width() / bounds.width(), page.height() / bounds.height());
    const double w = bounds.width() * scale;
    const double h = bounds.height() * scale;
    painter.save();
    painter.scale(toDevice, toDevice);
    painter.translate((page.width() - w) / 2, (page.height() - h) / 2);
    painter.scale(scale, scale);
    Options options;
    draw(plot, painter, bounds, options);
    painter.restore();
}

QByteArray PlotPicture::pdfData(PlotHeader &plot, const QRectF &bounds)
{
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(bounds.size(), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Corvanta"));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        Options options;
        draw(plot, painter, bounds, options);
        // The painter ends before the writer is destroyed at the end of the block, which completes
        // the PDF before data is returned.
        painter.end();
    }
    return data;
}
