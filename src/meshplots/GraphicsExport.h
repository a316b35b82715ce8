// Still pictures and movie frames of the 2D view: the file kind chosen by the extension, the
// numbered frame names, and writing one picture of a painted area as PDF or as an image. The
// same painting goes to the screen, to PDF and to images, so they show the same picture.
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

namespace GraphicsExport {

enum Kind { Pdf, Tiff, Jpeg, Png, Bmp };

/// The kind an extension asks for, compared in lower case: "pdf", "jpg", "png", "bmp"; any
/// other extension gives TIFF.
Kind kindForExtension(const QString &extension);
/// The extensions the save panels of the 2D windows offer.
QStringList graphicsExtensions();
/// The frame of the 1-based archive `archiveNumber`: the base, the number in four digits and
/// the extension in lower case ("pdf" for PDF).
QString movieFrameName(const QString &base, int archiveNumber, const QString &extension);
/// The crop of a picture of a view `frame` pixels large: a crop rectangle at least 1 pixel wide
/// inset by 2 on every side, else the whole frame.
QRectF cropForFrame(const QRectF &cropInPixels, const QSizeF &frame);

/// Paints the area `crop` (in the painter's pixel units) of what `paint` draws, and writes it to
/// `path` as `kind`: PDF one point per pixel, images at `dpi` (72 is one pixel per pixel), JPEG
/// at quality 100. The file appears under its name only once it is whole. Null on success,
/// else the system's text for what failed.
QString writePicture(const QString &path, Kind kind, const QRectF &crop,
                     const std::function<void(QPainter &)> &paint, double dpi = 72.0);
/// The picture as bytes of `kind` instead of a file (used where the data is handed on).
QByteArray pictureData(Kind kind, const QRectF &crop, const std::function<void(QPainter &)> &paint,
                       double dpi = 72.0, QString *error = nullptr);
/// Writes `data` to `path`, appearing under its name only once whole; null or the system's text.
QString saveData(const QString &path, const QByteArray &data);

} // namespace GraphicsExport
