/*
 * Writes one painted area as a picture, to a file or to memory, by running the caller's paint
 * function on a PDF page or an image. writePicture and pictureData differ only in the device they
 * open; both go through writeTo, which picks the PDF, PNG or QImageWriter path. Files are written
 * with QSaveFile, so a failure on the way leaves no half-written file under the name.
 */
#include "meshplots/GraphicsExport.h"

#include "platform/MemoryPrefault.h"
#include "platform/PngWriter.h"
#include "platform/SystemInfo.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace GraphicsExport {

namespace {

// PDF and PNG are handled by writeTo before it asks for a name here, so the default stands for
// TIFF.
const char *imageFormat(Kind kind)
{
    switch (kind) {
    case Jpeg: return "jpeg";
    case Bmp: return "bmp";
    default: return "tiff";
    }
}

/// Paints the crop into a PDF on `device`; false when the writer could not paint.
bool paintPdf(QIODevice *device, const QRectF &crop, const std::function<void(QPainter &)> &paint)
{
    QPdfWriter writer(device);
    // At 72 dots an inch one painter unit is one PDF point, which makes the page exactly as many
    // points wide as the crop is pixels.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(crop.size(), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setClipRect(QRectF(QPointF(0, 0), crop.size()));
    // Moves the crop's corner to the page's origin, so the paint function can go on using the
    // view's own coordinates.
    painter.translate(-crop.topLeft());
    paint(painter);
    return painter.end();
}

QImage paintImage(const QRectF &crop, const std::function<void(QPainter &)> &paint, double dpi)
{
    const double scale = dpi / 72.0;
    // Sizes are rounded and never fall below 1: a crop 100 wide at 300 dpi is 100 * 4.1667, so 417
    // pixels; one of no width still gives one column.
    const QSize size(qMax(1, int(std::lround(crop.width() * scale))), qMax(1, int(std::lround(crop.height() * scale))));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    // A high-resolution picture's pages are made on several threads, not one by one by the fill.
    static const int threads = SystemInfo::physicalCoreCount();
    MemoryPrefault::prefault(image.bits(), size_t(image.sizeInBytes()), threads);
    // A new QImage holds undefined pixels, so the white must be laid down before anything is
    // painted.
    image.fill(Qt::white);
    // Dots per metre: 72 dpi becomes 72 / 0.0254, rounded to 2835.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip is set before the scaling and is therefore in image pixels.
    painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(size)));
    painter.scale(scale, scale);
    // Called after scale() but applied to coordinates first: the crop's corner is subtracted in
    // view units, then the result is scaled.
    painter.translate(-crop.topLeft());
    paint(painter);
    painter.end();
    return image;
}

bool writeTo(QIODevice *device, Kind kind, const QRectF &crop, const std::function<void(QPainter &)> &paint,
             double dpi, QString &error)
{
    if (kind == Pdf) {
        // The dpi is not used for PDF.
        if (!paintPdf(device, crop, paint)) {
            error = QStringLiteral("The PDF could not be made.");
            return false;
        }
        return true;
    }
    const QImage image = paintImage(crop, paint, dpi);
    if (image.isNull()) {
        error = QStringLiteral("Not enough memory for the picture.");
        return false;
    }
    if (kind == Png) {
        // The PNG writer answers with a message, and a null one means success.
        error = PngWriter::write(image, device);
        return error.isNull();
    }
    QImageWriter writer(device, imageFormat(kind));
    if (kind == Jpeg)
        writer.setQuality(100);
    if (!writer.write(image)) {
        error = writer.errorString();
        return false;
    }
    return true;
}

} // namespace

Kind kindForExtension(const QString &extension)
{
    const QString e = extension.toLower();
    if (e == QLatin1String("pdf"))
        return Pdf;
    if (e == QLatin1String("jpg"))
        return Jpeg;
    if (e == QLatin1String("png"))
        return Png;
    if (e == QLatin1String("bmp"))
        return Bmp;
    // Only the exact spellings above are recognised, so "jpeg" also ends up here as TIFF.
    return Tiff;
}

QStringList graphicsExtensions()
{
    return {QStringLiteral("pdf"), QStringLiteral("tiff"), QStringLiteral("jpg"), QStringLiteral("png"),
            QStringLiteral("bmp")};
}

QString movieFrameName(const QString &base, int archiveNumber, const QString &extension)
{
    // Four digits are a minimum: base "run_", number 7 and "PNG" give "run_0007.png", while 12345
    // keeps its five digits.
    const QString number = QString::asprintf("%04d", archiveNumber);
    if (kindForExtension(extension) == Pdf)
        return base + number + QStringLiteral(".pdf");
    return base + number + QLatin1Char('.') + extension.toLower();
}

QRectF cropForFrame(const QRectF &cropInPixels, const QSizeF &frame)
{
    // A 100 by 50 crop at (10, 20) becomes 96 by 46 at (12, 22).
    if (cropInPixels.width() >= 1.0)
        return cropInPixels.adjusted(2.0, 2.0, -2.0, -2.0);
    return QRectF(QPointF(0, 0), frame);
}

QString writePicture(const QString &path, Kind kind, const QRectF &crop, const std::function<void(QPainter &)> &paint,
                     double dpi)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QString error;
    if (!writeTo(&file, kind, crop, paint, dpi, error)) {
        // Marks the temporary file to be thrown away, so nothing replaces the file at the path.
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

QByteArray pictureData(Kind kind, const QRectF &crop, const std::function<void(QPainter &)> &paint, double dpi,
                       QString *error)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QString message;
    if (!writeTo(&buffer, kind, crop, paint, dpi, message)) {
        if (error)
            *error = message;
        return QByteArray();
    }
    return data;
}

QString saveData(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        // The text is taken before cancelWriting(), which could change the file's error state.
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace GraphicsExport
