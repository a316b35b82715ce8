// The pixels of one rendered frame, as read from an OpenGL front buffer: 4 bytes a pixel in
// memory order blue, green, red and an ignored byte, rows bottom-up. It writes them as a TIFF
// file. Each step answers its failure as a message instead of going on.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <memory>

class Buffer
{
public:
    /// A buffer of the rectangle's size truncated to whole pixels; check error() before use.
    explicit Buffer(const QRectF &frame);
    Buffer() = delete;
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;

    /// "malloc failed" when the pixels could not be had; null otherwise.
    const QString &error() const { return m_error; }
    uchar *baseAddress() { return m_data.get(); }
    const uchar *baseAddress() const { return m_data.get(); }
    qint64 bytesPerRow() const { return m_byteWidth; }
    qint64 width() const { return m_width; }
    qint64 height() const { return m_height; }

    /// Swaps rows top for bottom in place; "malloc failure" when the scratch row cannot be had.
    QString flipImageData();
    /// An image of the bytes as they lie (rows in memory order), or a null image with `error`.
    QImage createRGBImageFromBufferData(QString *error = nullptr) const;
    /// Flips the rows, makes the image and writes it as TIFF; null on success, else the message.
    QString createTIFFImageFile(const QString &path);
    /// Writes one TIFF image to `path`; null on success, else the message. The file appears
    /// under its name only once it is whole.
    static QString createTIFFImageFileFromCGImage(const QImage &image, const QString &path);

private:
    std::unique_ptr<uchar[]> m_data;
    qint64 m_byteWidth = 0;
    qint64 m_width = 0;
    qint64 m_height = 0;
    QString m_error;
};
