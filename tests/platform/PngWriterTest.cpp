// PNG files read back by Qt's reader: the very pixels written, opaque pictures as RGB and
// translucent ones as RGBA, the resolution, pictures of one strip and of many, and a device
// that fails part way says so.
#include "platform/PngWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

namespace {

/// A picture with what a plot or a frame has: blank bands, lines, a gradient and noise, so
/// that every row filter is chosen somewhere and rows differ across the strips' borders.
QImage picture(const QSize &size, QImage::Format format)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, Qt::yellow);
    gradient.setColorAt(1, Qt::darkBlue);
    painter.fillRect(QRect(0, size.height() / 3, size.width(), size.height() / 4), gradient);
    painter.setPen(QPen(Qt::black, 2.5));
    for (int k = 0; k < 20; ++k)
        painter.drawLine(QPointF(0, k * size.height() / 20.0), QPointF(size.width(), size.height() - k * 7.3));
    painter.end();
    unsigned state = 7;
    for (int y = size.height() * 2 / 3; y < size.height(); y += 3) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width() / 2; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = qRgb(int(state >> 24), int(state >> 16) & 0xff, int(state >> 8) & 0xff);
        }
    }
    return image.convertToFormat(format);
}

QByteArray pngOf(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QString error = PngWriter::write(image, &buffer);
    EXPECT_TRUE(error.isNull()) << qPrintable(error);
    return buffer.data();
}

quint32 bigEndian(const QByteArray &bytes, qsizetype at)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

/// What a strict reader checks beyond Qt's, which only warns of a bad stream check sum: every
/// chunk's check sum, IEND last, and one compressed stream in the IDAT chunks that inflates,
/// its own check sum right, to `filteredBytes`. Empty when all holds, else what failed.
std::string wholeFileFault(const QByteArray &png, qsizetype filteredBytes)
{
    QByteArray stream;
    qsizetype at = 8;
    QByteArray type;
    while (at + 12 <= png.size()) {
        const qsizetype length = bigEndian(png, at);
        if (at + 12 + length > png.size())
            return "a chunk runs past the end";
        const auto *typeAndData = reinterpret_cast<const Bytef *>(png.constData() + at + 4);
        if (crc32(0, typeAndData, uInt(4 + length)) != bigEndian(png, at + 8 + length))
            return "a chunk's check sum is wrong";
        type = png.mid(at + 4, 4);
        if (type == "IDAT")
            stream += png.mid(at + 8, length);
        at += 12 + length;
    }
    if (at != png.size() || type != "IEND")
        return "the file does not end with IEND";
    std::vector<Bytef> inflated(size_t(filteredBytes) + 1);
    uLongf size = uLongf(inflated.size());
    if (uncompress(inflated.data(), &size, reinterpret_cast<const Bytef *>(stream.constData()), uLong(stream.size())) !=
        Z_OK)
        return "the compressed stream does not inflate whole";
    if (qsizetype(size) != filteredBytes)
        return "the stream holds " + std::to_string(size) + " bytes";
    return {};
}

/// The colour type of the file: 2 for RGB, 6 for RGBA.
int colourType(const QByteArray &png)
{
    return png.size() > 25 ? uchar(png[25]) : -1;
}

TEST(PngWriter, TheFileDecodesToThePixelsWrittenAndCarriesTheResolution)
{
    struct Case
    {
        const char *name;
        QSize size;
        QImage::Format format;
        int colourType;
    };
    // 1500 x 1200 RGB is several strips; 5 x 3 and one row are one.
    const Case cases[] = {
        {"small", QSize(5, 3), QImage::Format_RGB32, 2},
        {"one row", QSize(64, 1), QImage::Format_RGB32, 2},
        {"several strips", QSize(1500, 1200), QImage::Format_RGB32, 2},
        {"opaque with alpha", QSize(1500, 1200), QImage::Format_ARGB32_Premultiplied, 2},
        {"eight-bit grey", QSize(300, 200), QImage::Format_Grayscale8, 2},
    };
    ASSERT_GT(qsizetype(1500) * 1200 * 3, 4 * PngWriter::kStripBytes);
    for (const Case &c : cases) {
        QImage image = picture(c.size, c.format);
        image.setDotsPerMeterX(11811); // 300 dpi
        image.setDotsPerMeterY(3780);  // 96 dpi
        const QByteArray png = pngOf(image);
        EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n")) << c.name;
        EXPECT_EQ(colourType(png), c.colourType) << c.name;
        EXPECT_EQ(wholeFileFault(png, qsizetype(c.size.height()) * (1 + c.size.width() * 3)), "") << c.name;
        const QImage read = QImage::fromData(png, "PNG");
        ASSERT_FALSE(read.isNull()) << c.name;
        EXPECT_TRUE(read.convertToFormat(QImage::Format_ARGB32) == image.convertToFormat(QImage::Format_ARGB32))
            << c.name;
        EXPECT_EQ(read.dotsPerMeterX(), 11811) << c.name;
        EXPECT_EQ(read.dotsPerMeterY(), 3780) << c.name;
    }
}

TEST(PngWriter, TranslucentPixelsKeepTheirAlphaInEveryStrip)
{
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32}) {
        QImage image = picture(QSize(900, 1400), QImage::Format_ARGB32);
        // A see-through band across the strips' borders and one clear pixel at the very end.
        for (int y = 500; y < 900; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), (x + y) % 256);
        }
        image.setPixel(899, 1399, qRgba(10, 20, 30, 0));
        image = image.convertToFormat(format);
        const QByteArray png = pngOf(image);
        EXPECT_EQ(colourType(png), 6);
        EXPECT_EQ(wholeFileFault(png, qsizetype(1400) * (1 + 900 * 4)), "");
        const QImage read = QImage::fromData(png, "PNG");
        ASSERT_FALSE(read.isNull());
        EXPECT_TRUE(read.convertToFormat(QImage::Format_ARGB32) == image.convertToFormat(QImage::Format_ARGB32))
            << format;
    }
}

/// A device that takes `room` bytes and then fails as a full disk does.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        if (length > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= length;
        return length;
    }

private:
    qint64 m_room;
};

TEST(PngWriter, AFailingDeviceAndAMissingPictureSayWhy)
{
    const QImage image = picture(QSize(1500, 1200), QImage::Format_RGB32);
    for (const qint64 room : {qint64(0), qint64(100), qint64(5000)}) {
        FullDevice device(room);
        EXPECT_EQ(PngWriter::write(image, &device), "No space left on device") << room;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(PngWriter::write(QImage(), &buffer).isEmpty());
    EXPECT_EQ(buffer.size(), 0);
}

} // namespace
