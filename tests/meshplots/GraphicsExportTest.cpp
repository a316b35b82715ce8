// Stills and frames: the file kind by extension, the frame names, and pictures that other
// programs read; an unwritable file says why and leaves nothing under its name.
#include "meshplots/Buffer.h"
#include "meshplots/GraphicsExport.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace GraphicsExport;

// The number is padded to four digits, and the extension is lower-cased for the name and compared
// without regard to case for the kind. An extension with no kind of its own, such as gif or an
// empty one, falls back to Tiff while the name keeps it as given.
TEST(GraphicsExport, FrameNamesCarryTheArchiveNumberAndTheLowerCaseExtension)
{
    struct Case
    {
        const char *extension;
        const char *name;
        Kind kind;
    };
    const Case cases[] = {
        {"png", "/f/base0005.png", Png},  {"PNG", "/f/base0005.png", Png},   {"pdf", "/f/base0005.pdf", Pdf},
        {"PDF", "/f/base0005.pdf", Pdf},  {"jpg", "/f/base0005.jpg", Jpeg},  {"Bmp", "/f/base0005.bmp", Bmp},
        {"tiff", "/f/base0005.tiff", Tiff}, {"gif", "/f/base0005.gif", Tiff}, {"", "/f/base0005.", Tiff},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(movieFrameName("/f/base", 5, c.extension), c.name) << c.extension;
        EXPECT_EQ(kindForExtension(c.extension), c.kind) << c.extension;
    }
    // The base is used as it stands, with or without a folder, and 12 is padded to 0012.
    EXPECT_EQ(movieFrameName("b", 12, "png"), "b0012.png");
}

TEST(GraphicsExport, TheCropIsInsetByTwoPixelsAndNoCropIsTheWholeFrame)
{
    // Each side moves in by 2, so the origin goes from 10, 20 to 12, 22 and the size loses 4 each
    // way: 100 by 50 becomes 96 by 46.
    EXPECT_EQ(cropForFrame(QRectF(10, 20, 100, 50), QSizeF(400, 300)), QRectF(12, 22, 96, 46));
    EXPECT_EQ(cropForFrame(QRectF(), QSizeF(400, 300)), QRectF(0, 0, 400, 300));
}

// The colours meet at x = 50, so a shifted or mirrored crop shows up as the wrong colour near an
// edge.
void paintTwoHalves(QPainter &p)
{
    p.fillRect(QRectF(0, 0, 50, 40), Qt::red);
    p.fillRect(QRectF(50, 0, 50, 40), Qt::blue);
}

TEST(GraphicsExport, EveryKindWritesAFileItsReaderReads)
{
    const QString folder = TestEnvironment::makeTempFolder();
    const QRectF crop(10, 0, 80, 40);
    for (const char *extension : {"png", "jpg", "bmp", "tiff"}) {
        const QString path = folder + "/still." + extension;
        // The writer returns its error as a string, and a null one means success.
        ASSERT_TRUE(writePicture(path, kindForExtension(extension), crop, paintTwoHalves).isNull()) << extension;
        QImageReader reader(path);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << extension << " " << qPrintable(reader.errorString());
        // With no resolution given, one drawing unit becomes one pixel.
        EXPECT_EQ(image.size(), QSize(80, 40)) << extension;
        // The crop starts at x = 10: the left pixels are red, the right ones blue.
        EXPECT_GT(qRed(image.pixel(5, 20)), 200) << extension;
        // Pixel 75 is x = 85 in the drawing, well inside the blue half. The threshold of 200
        // instead of 255 leaves room for JPEG, which does not keep colours exactly.
        EXPECT_GT(qBlue(image.pixel(75, 20)), 200) << extension;
    }
    const QString pdf = folder + "/still.pdf";
    ASSERT_TRUE(writePicture(pdf, Pdf, crop, paintTwoHalves).isNull());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    // 300 dpi images are 300/72 as large.
    const QString big = folder + "/big.png";
    ASSERT_TRUE(writePicture(big, Png, crop, paintTwoHalves, 300.0).isNull());
    // Sizes are rounded to the nearest pixel: 80 * 300 / 72 = 333.3 gives 333, and 40 * 300 / 72 =
    // 166.7 gives 167.
    EXPECT_EQ(QImage(big).size(), QSize(333, 167));
}

void paintRings(QPainter &p)
{
    p.fillRect(QRectF(0, 0, 400, 300), QColor(240, 240, 255));
    // Shifted ellipses with fractional radii make the rows differ from one another, so a strip
    // that is lost or out of place changes the comparison.
    p.setPen(QPen(Qt::darkGreen, 1.3));
    for (int k = 1; k < 40; ++k)
        p.drawEllipse(QPointF(200 + k, 150), 4.7 * k, 3.1 * k);
}

TEST(GraphicsExport, AHighResolutionPngHasTheTiffsPixelsAndItsResolution)
{
    // 400 x 300 at 300 dpi: 1667 x 1250 pixels, several of the writer's strips.
    const QString folder = TestEnvironment::makeTempFolder();
    const QRectF crop(0, 0, 400, 300);
    ASSERT_TRUE(writePicture(folder + "/rings.png", Png, crop, paintRings, 300.0).isNull());
    ASSERT_TRUE(writePicture(folder + "/rings.tiff", Tiff, crop, paintRings, 300.0).isNull());
    const QImage png(folder + "/rings.png");
    const QImage tiff(folder + "/rings.tiff");
    ASSERT_EQ(png.size(), QSize(1667, 1250));
    // Both are brought to one format first, so only the colours are compared and not how each
    // reader stores them.
    EXPECT_TRUE(png.convertToFormat(QImage::Format_RGB32) == tiff.convertToFormat(QImage::Format_RGB32));
    // PNG stores its resolution per metre: 300 / 0.0254 = 11811.02, kept as 11811.
    EXPECT_EQ(png.dotsPerMeterX(), 11811);
    EXPECT_EQ(png.dotsPerMeterY(), 11811);
}

TEST(GraphicsExport, AnUnwritableFileSaysWhyAndLeavesNothingUnderItsName)
{
    const QString folder = TestEnvironment::makeTempFolder();
    const QString missing = folder + "/no such folder/still.png";
    // The folder does not exist, so the file cannot be created; here the returned string must hold
    // a reason.
    EXPECT_FALSE(writePicture(missing, Png, QRectF(0, 0, 10, 10), paintTwoHalves).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(saveData(missing, "bytes").isEmpty());
}

TEST(Buffer, FlippingSwapsRowsAndTwiceRestoresThem)
{
    // Fractions are cut off, so 3.7 by 2.2 gives 3 by 2 pixels, and at 4 bytes a pixel a row takes
    // 12 bytes.
    Buffer buffer(QRectF(0, 0, 3.7, 2.2));
    ASSERT_TRUE(buffer.error().isNull());
    EXPECT_EQ(buffer.width(), 3);
    EXPECT_EQ(buffer.height(), 2);
    EXPECT_EQ(buffer.bytesPerRow(), 12);
    for (int i = 0; i < 24; ++i)
        buffer.baseAddress()[i] = uchar(i);
    ASSERT_TRUE(buffer.flipImageData().isNull());
    // The 24 bytes are two rows of 12, so after the flip the second row, which began with 12,
    // comes first.
    EXPECT_EQ(buffer.baseAddress()[0], 12);
    EXPECT_EQ(buffer.baseAddress()[12], 0);
    ASSERT_TRUE(buffer.flipImageData().isNull());
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(buffer.baseAddress()[i], i);

    // A single row has no partner to swap with and must come through unchanged.
    Buffer row(QRectF(0, 0, 2, 1));
    row.baseAddress()[0] = 7;
    ASSERT_TRUE(row.flipImageData().isNull());
    EXPECT_EQ(row.baseAddress()[0], 7);
}

TEST(Buffer, TheTIFFHoldsThePixelsTopRowFirst)
{
    Buffer buffer(QRectF(0, 0, 2, 2));
    // Memory order blue, green, red, ignored; rows bottom-up: the bottom row red, the top blue.
    const uchar bottom[4] = {0, 0, 255, 0}, top[4] = {255, 0, 0, 0};
    // Two pixels of 4 bytes make a row of 8, so the offset 8 below starts the second row in
    // memory, which is the top of the picture.
    for (int x = 0; x < 2; ++x) {
        std::copy(bottom, bottom + 4, buffer.baseAddress() + 4 * x);
        std::copy(top, top + 4, buffer.baseAddress() + 8 + 4 * x);
    }
    const QString path = TestEnvironment::makeTempFolder() + "/frame.tiff";
    ASSERT_TRUE(buffer.createTIFFImageFile(path).isNull());
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(Qt::red));
    // A null image is refused with its own message, distinct from the one for a file that cannot
    // be created.
    EXPECT_EQ(Buffer::createTIFFImageFileFromCGImage(QImage(), path), "createTIFFImageFileFromCGImage invalid params");
    EXPECT_EQ(Buffer::createTIFFImageFileFromCGImage(image, TestEnvironment::makeTempFolder() + "/no/x.tiff"),
              "CGImageDestinationCreateWithURL failed");
}

} // namespace
