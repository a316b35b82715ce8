// PNG files of large pictures written quickly: a 300-dpi export has tens of millions of pixels,
// and one compressor on one thread spends longer on them than the drawing. The rows are
// filtered and compressed in strips on several threads, and the strips are joined into the one
// compressed stream a PNG holds, so any reader decodes the file as usual.
#pragma once

#include <QString>
#include <QtGlobal>

class QImage;
class QIODevice;

class PngWriter
{
public:
    /// The filtered bytes one strip holds at most; a picture of this size or less is one strip.
    static constexpr qsizetype kStripBytes = 1 << 20;

    /// Writes `image` to `device` as a PNG of 8-bit samples: RGB when every pixel is opaque,
    /// else RGBA; the image's dots per metre as its resolution. Null on success, else the
    /// system's text for what failed.
    static QString write(const QImage &image, QIODevice *device);
};
