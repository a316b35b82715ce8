#include "platform/PngWriter.h"

#include "platform/ParallelParts.h"
#include "platform/SystemInfo.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// At level 4 plots and particle frames come out at most a quarter larger than at the default
// level, in about two thirds of its time; the fastest levels save little more and double the size.
constexpr int kLevel = 4;

void putBigEndian(unsigned char *to, quint32 value)
{
    to[0] = uchar(value >> 24);
    to[1] = uchar(value >> 16);
    to[2] = uchar(value >> 8);
    to[3] = uchar(value);
}

/// A whole chunk: length, type, data and the check sum of type and data.
QByteArray chunk(const char type[4], const QByteArray &data)
{
    QByteArray bytes(12 + data.size(), Qt::Uninitialized);
    auto *b = reinterpret_cast<unsigned char *>(bytes.data());
    putBigEndian(b, quint32(data.size()));
    std::memcpy(b + 4, type, 4);
    std::memcpy(b + 8, data.constData(), size_t(data.size()));
    putBigEndian(b + 8 + data.size(), quint32(crc32(0, b + 4, uInt(4 + data.size()))));
    return bytes;
}

/// The samples of row `y` of an RGB32 or ARGB32 image: R, G, B and, for `channels` 4, alpha.
void samplesOfRow(const QImage &image, int y, int channels, unsigned char *to)
{
    const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    const int width = image.width();
    if (channels == 3) {
        for (int x = 0; x < width; ++x, to += 3) {
            const QRgb p = pixels[x];
            to[0] = uchar(p >> 16);
            to[1] = uchar(p >> 8);
            to[2] = uchar(p);
        }
        return;
    }
    for (int x = 0; x < width; ++x, to += 4) {
        const QRgb p = pixels[x];
        to[0] = uchar(p >> 16);
        to[1] = uchar(p >> 8);
        to[2] = uchar(p);
        to[3] = uchar(p >> 24);
    }
}

int paeth(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return ((pa <= pb) & (pa <= pc)) ? a : (pb <= pc ? b : c);
}

/// A filtered byte read as a signed value, the usual measure of how well a filter will
/// compress: small differences compress best.
unsigned cost(int filtered)
{
    return unsigned(std::abs(int(static_cast<signed char>(uchar(filtered)))));
}

/// The filter type that leaves the smallest bytes for `row` under `prior`. Both point `bpp`
/// bytes into buffers whose first `bpp` bytes are zero, the bytes left of the first pixel.
int bestFilter(const uchar *row, const uchar *prior, qsizetype n, int bpp)
{
    // A row like the one above, as in every blank band, is all zeros under the Up filter.
    if (std::memcmp(row, prior, size_t(n)) == 0)
        return 2;
    unsigned sums[5] = {0, 0, 0, 0, 0};
    for (qsizetype i = 0; i < n; ++i) {
        const int x = row[i], a = row[i - bpp], b = prior[i], c = prior[i - bpp];
        sums[0] += cost(x);
        sums[1] += cost(x - a);
        sums[2] += cost(x - b);
        sums[3] += cost(x - ((a + b) >> 1));
        sums[4] += cost(x - paeth(a, b, c));
    }
    return int(std::min_element(sums, sums + 5) - sums);
}

/// `row` filtered with `type` into `to`, its type byte first (buffers as for bestFilter).
void filterRow(int type, const uchar *row, const uchar *prior, qsizetype n, int bpp, uchar *to)
{
    to[0] = uchar(type);
    uchar *out = to + 1;
    switch (type) {
    case 0: std::memcpy(out, row, size_t(n)); break;
    case 1:
        for (qsizetype i = 0; i < n; ++i)
            out[i] = uchar(row[i] - row[i - bpp]);
        break;
    case 2:
        for (qsizetype i = 0; i < n; ++i)
            out[i] = uchar(row[i] - prior[i]);
        break;
    case 3:
        for (qsizetype i = 0; i < n; ++i)
            out[i] = uchar(row[i] - ((row[i - bpp] + prior[i]) >> 1));
        break;
    default:
        for (qsizetype i = 0; i < n; ++i)
            out[i] = uchar(row[i] - paeth(row[i - bpp], prior[i], prior[i - bpp]));
        break;
    }
}

/// One strip's rows, filtered and compressed as one IDAT chunk, and the check sum of the
/// filtered bytes (for the stream's trailer).
struct Strip
{
    QByteArray idat;
    uLong adler = 1;
    qsizetype filteredBytes = 0;
};

/// Compresses rows [first, last) of `image` into `strip`: the stream's two-byte header ahead
/// of the first strip, a flush to a byte boundary after every strip but the last, which
/// ends the stream's data. False when memory ran out.
bool compressStrip(const QImage &image, int channels, int first, int last, bool isLast, Strip &strip)
{
    const qsizetype rowBytes = qsizetype(image.width()) * channels;
    z_stream zs{};
    // Raw deflate: the strips are parts of one stream whose header and trailer are written
    // apart.
    if (deflateInit2(&zs, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    bool ok = true;
    try {
        // Rows with `channels` zero bytes ahead of the first pixel, for the filters' left bytes.
        std::vector<uchar> priorBuffer(static_cast<size_t>(rowBytes + channels), 0);
        std::vector<uchar> rowBuffer(static_cast<size_t>(rowBytes + channels), 0);
        std::vector<uchar> filtered(static_cast<size_t>(rowBytes + 1));
        uchar *prior = priorBuffer.data() + channels;
        uchar *row = rowBuffer.data() + channels;
        if (first > 0)
            samplesOfRow(image, first - 1, channels, prior);
        const qsizetype input = qsizetype(last - first) * (rowBytes + 1);
        strip.idat.resize(qsizetype(deflateBound(&zs, uLong(input))) + 64);
        qsizetype used = 8;
        if (first == 0) {
            // The stream header: deflate with a 32 KB window, the flag of a fast level, and
            // the check bits that make the pair a multiple of 31.
            const unsigned method = 0x78;
            unsigned flags = 1u << 6;
            flags += 31 - (method * 256 + flags) % 31;
            strip.idat[8] = char(method);
            strip.idat[9] = char(flags);
            used = 10;
        }
        // Output space grows when a strip compresses worse than the bound foresaw.
        auto pump = [&](int flush) {
            for (;;) {
                if (strip.idat.size() - used < 64)
                    strip.idat.resize(strip.idat.size() * 2);
                zs.next_out = reinterpret_cast<Bytef *>(strip.idat.data() + used);
                zs.avail_out = uInt(strip.idat.size() - used);
                const int r = deflate(&zs, flush);
                used = strip.idat.size() - qsizetype(zs.avail_out);
                if (r == Z_STREAM_END)
                    return true;
                if (r != Z_OK && r != Z_BUF_ERROR)
                    return false;
                if (flush != Z_FINISH && zs.avail_out > 0)
                    return true;
            }
        };
        for (int y = first; y < last && ok; ++y) {
            samplesOfRow(image, y, channels, row);
            filterRow(bestFilter(row, prior, rowBytes, channels), row, prior, rowBytes, channels, filtered.data());
            strip.adler = adler32(strip.adler, filtered.data(), uInt(rowBytes + 1));
            strip.filteredBytes += rowBytes + 1;
            zs.next_in = filtered.data();
            zs.avail_in = uInt(rowBytes + 1);
            ok = pump(Z_NO_FLUSH);
            std::swap(prior, row);
        }
        if (ok)
            ok = pump(isLast ? Z_FINISH : Z_FULL_FLUSH);
        if (ok) {
            strip.idat.resize(used + 4);
            auto *b = reinterpret_cast<unsigned char *>(strip.idat.data());
            putBigEndian(b, quint32(used - 8));
            std::memcpy(b + 4, "IDAT", 4);
            putBigEndian(b + used, quint32(crc32(0, b + 4, uInt(used - 4))));
            strip.idat.squeeze();
        }
    } catch (const std::bad_alloc &) {
        ok = false;
    }
    deflateEnd(&zs);
    return ok;
}

bool hasTranslucentPixel(const QImage &image, int threads)
{
    if (!image.hasAlphaChannel())
        return false;
    const int parts = std::max(1, std::min(image.height(), threads * 4));
    const int width = image.width();
    std::atomic<bool> found = false;
    ParallelParts::run(parts, threads, [&](int k) {
        const int first = int(qint64(image.height()) * k / parts);
        const int last = int(qint64(image.height()) * (k + 1) / parts);
        for (int y = first; y < last && !found.load(std::memory_order_relaxed); ++y) {
            const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            QRgb all = 0xff000000u;
            for (int x = 0; x < width; ++x)
                all &= pixels[x];
            if (qAlpha(all) != 255)
                found = true;
        }
    });
    return found;
}

int threadCount()
{
    static const int count = SystemInfo::physicalCoreCount();
    return count;
}

} // namespace

QString PngWriter::write(const QImage &source, QIODevice *device)
{
    if (source.isNull())
        return QStringLiteral("There is no picture to write.");
    QImage image = source;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull())
            return QStringLiteral("Not enough memory for the picture.");
    }
    const int threads = threadCount();
    const int channels = hasTranslucentPixel(image, threads) ? 4 : 3;
    // The file holds straight alpha, made by Qt's own conversion so that the pixels are those
    // its writer gives; opaque pixels are the same either way.
    if (channels == 4 && image.format() == QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            return QStringLiteral("Not enough memory for the picture.");
    }
    const qsizetype rowBytes = qsizetype(image.width()) * channels + 1;
    const int rowsPerStrip = int(std::max<qsizetype>(1, kStripBytes / rowBytes));
    const int stripCount = (image.height() + rowsPerStrip - 1) / rowsPerStrip;

    std::vector<Strip> strips;
    try {
        strips.resize(size_t(stripCount));
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Not enough memory for the picture.");
    }
    std::atomic<bool> failed = false;
    ParallelParts::run(stripCount, threads, [&](int k) {
        const int first = k * rowsPerStrip;
        const int last = std::min(image.height(), first + rowsPerStrip);
        if (!compressStrip(image, channels, first, last, k == stripCount - 1, strips[size_t(k)]))
            failed = true;
    });
    if (failed)
        return QStringLiteral("Not enough memory for the picture.");

    QByteArray header("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr(13, '\0');
    auto *h = reinterpret_cast<unsigned char *>(ihdr.data());
    putBigEndian(h, quint32(image.width()));
    putBigEndian(h + 4, quint32(image.height()));
    h[8] = 8;                           // bits per sample
    h[9] = channels == 4 ? 6 : 2;       // RGBA or RGB
    header += chunk("IHDR", ihdr);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys(9, '\0');
        auto *p = reinterpret_cast<unsigned char *>(phys.data());
        putBigEndian(p, quint32(image.dotsPerMeterX()));
        putBigEndian(p + 4, quint32(image.dotsPerMeterY()));
        p[8] = 1; // per metre
        header += chunk("pHYs", phys);
    }
    uLong adler = adler32(0, nullptr, 0);
    for (const Strip &strip : strips)
        adler = adler32_combine(adler, strip.adler, z_off_t(strip.filteredBytes));
    QByteArray trailer(4, '\0');
    putBigEndian(reinterpret_cast<unsigned char *>(trailer.data()), quint32(adler));
    const QByteArray end = chunk("IDAT", trailer) + chunk("IEND", QByteArray());

    auto put = [device](const QByteArray &bytes) { return device->write(bytes) == bytes.size(); };
    bool written = put(header);
    for (const Strip &strip : strips)
        written = written && put(strip.idat);
    written = written && put(end);
    if (!written) {
        const QString error = device->errorString();
        return error.isEmpty() ? QStringLiteral("The picture could not be written.") : error;
    }
    return QString();
}
