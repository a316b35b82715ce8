/*
 * Holds one frame's pixels in a zero-filled block and turns them into a TIFF file. The caller
 * fills the block through baseAddress(), then createTIFFImageFile flips the rows in place, copies
 * them into a QImage and writes that. The flip alters the buffer itself, so the block has to be
 * filled again before another call. Failures come back as text; a null string means success.
 */
#include "meshplots/Buffer.h"

#include <QImageWriter>
#include <QSaveFile>

#include <cstring>
#include <new>

Buffer::Buffer(const QRectF &frame)
    : m_width(qMax<qint64>(0, qint64(frame.width())))
    , m_height(qMax<qint64>(0, qint64(frame.height())))
{
    // Rows are packed without padding: a frame 100 wide has 400 bytes a row.
    m_byteWidth = 4 * m_width;
    const qint64 bytes = m_byteWidth * m_height;
    // An empty frame still gets one byte, so a null m_data means only that the allocation failed.
    m_data.reset(new (std::nothrow) uchar[size_t(qMax<qint64>(bytes, 1))]);
    if (!m_data)
        m_error = QStringLiteral("malloc failed");
    else
        std::memset(m_data.get(), 0, size_t(qMax<qint64>(bytes, 1)));
}

QString Buffer::flipImageData()
{
    if (!m_data)
        return QStringLiteral("malloc failed");
    if (m_height < 2)
        return QString();
    std::unique_ptr<uchar[]> scratch(new (std::nothrow) uchar[size_t(qMax<qint64>(m_byteWidth, 1))]);
    if (!scratch)
        return QStringLiteral("malloc failure");
    // The two indices meet in the middle: with 5 rows, 0 and 4 then 1 and 3 are swapped, and row 2
    // stays where it is.
    for (qint64 top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        uchar *a = m_data.get() + top * m_byteWidth;
        uchar *b = m_data.get() + bottom * m_byteWidth;
        std::memcpy(scratch.get(), a, size_t(m_byteWidth));
        std::memcpy(a, b, size_t(m_byteWidth));
        std::memcpy(b, scratch.get(), size_t(m_byteWidth));
    }
    return QString();
}

QImage Buffer::createRGBImageFromBufferData(QString *error) const
{
    if (!m_data || m_width < 1 || m_height < 1) {
        if (error)
            *error = QStringLiteral("CGBitmapContextCreate failure");
        return QImage();
    }
    // Blue, green, red, ignored in memory is a little-endian 0xffRRGGBB word: RGB32, copied so
    // that the image owns its bytes.
    QImage image(m_data.get(), int(m_width), int(m_height), int(m_byteWidth), QImage::Format_RGB32);
    // The first image only borrows m_data; without the deep copy the result would dangle once the
    // buffer is gone.
    QImage copy = image.copy();
    if (copy.isNull() && error)
        *error = QStringLiteral("cgImageFromPixelBuffer failed");
    return copy;
}

QString Buffer::createTIFFImageFile(const QString &path)
{
    if (QString message = flipImageData(); !message.isNull())
        return message;
    QString error;
    const QImage image = createRGBImageFromBufferData(&error);
    if (image.isNull())
        return error.isNull() ? QStringLiteral("cgImageFromPixelBuffer failed") : error;
    return createTIFFImageFileFromCGImage(image, path);
}

QString Buffer::createTIFFImageFileFromCGImage(const QImage &image, const QString &path)
{
    if (image.isNull() || path.isEmpty())
        return QStringLiteral("createTIFFImageFileFromCGImage invalid params");
    // QSaveFile writes to a temporary file and renames it in commit(), so a failed write leaves an
    // existing file at the path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("CGImageDestinationCreateWithURL failed");
    QImageWriter writer(&file, "tiff");
    if (!writer.write(image) || !file.commit())
        return QStringLiteral("Image could not be written successfully");
    return QString();
}
