// What the x-y plot targets share: the fuzz set-up with the plot defaults registered, and a plot
// drawn into an image as the plot view draws it on screen.
#pragma once

#include "FuzzSupport.h"

#include "platform/UserDefaults.h"
#include "xyplot/PlotDefaults.h"
#include "xyplot/PlotHeader.h"
#include "xyplot/PlotPicture.h"

#include <QImage>
#include <QPainter>
#include <QVariantMap>

namespace FuzzPlotSupport {

/// FuzzSupport::initialize, then the plot defaults registered as the application does at start-up.
inline void initialize()
{
    FuzzSupport::initialize();
    QVariantMap registration;
    PlotDefaults::setDefaults(registration);
    UserDefaults::standard().registerDefaults(registration);
}

/// Draws the plot, with its selection, into a small image.
inline void draw(PlotHeader &plot)
{
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PlotPicture::Options options;
    options.onScreen = true;
    PlotPicture::draw(plot, painter, QRectF(0, 0, image.width(), image.height()), options);
}

} // namespace FuzzPlotSupport
