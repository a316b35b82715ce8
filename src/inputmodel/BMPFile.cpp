/*
 * Collects the description of one image region through setters and writes it as a BMP element.
 * Gray-level ranges and rotation steps share one list, so addToNode writes them in the order they
 * were added. The analysis type given to addToNode chooses 2D or 3D output and is passed on to
 * each entry.
 */
#include "inputmodel/BMPFile.h"

#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"

#include <cstdlib>

namespace {

// anglesFile returns a reference, so a position out of range needs a null string that outlives the
// call.
const QString noFile;

} // namespace

BMPFile::BMPFile()
    : m_name(QStringLiteral("unnamed"))
{
}

BMPFile::BMPFile(const QString &name, double width, double height)
    : m_name(name)
    , m_width(width)
    , m_height(height)
{
}

const QString &BMPFile::anglesFile(int position) const
{
    return position >= 0 && position < 3 ? m_anglesFile[position] : noFile;
}

void BMPFile::setAnglesFile(const QString &file, int position)
{
    if (position >= 0 && position < 3)
        m_anglesFile[position] = file;
}

void BMPFile::setMapOrigin(bool flipped, const Point3 &origin)
{
    m_isFlipped = flipped;
    m_mapOrigin = origin;
}

void BMPFile::setPtsperside(qint32 ptsPerSide)
{
    m_ptsPerSide = ptsPerSide;
    m_hasRes = true;
}

void BMPFile::addToNode(XMLNode *parent, int np) const
{
    const bool threeD = np == 12;
    parent->addWhitespace(QStringLiteral("\n    "));
    auto element = std::make_unique<XMLElement>(QStringLiteral("BMP"));
    XMLElement *bmp = element.get();
    bmp->addAttribute(QStringLiteral("name"), xmlEscapedText(m_name));
    // The default height of -1 is above this limit, so it is written like a given one.
    if (m_width > -1e8)
        bmp->addAttribute(QStringLiteral("width"), xmlNumberText(m_width));
    if (m_height > -1e8)
        bmp->addAttribute(QStringLiteral("height"), xmlNumberText(m_height));
    // Pairs each scheme letter with the image at the same position: scheme ZX writes anglesZ from
    // image 0 and anglesX from image 1. A null scheme writes none.
    for (qsizetype i = 0; i < m_scheme.size() && i < 3; ++i)
        bmp->addAttribute(QStringLiteral("angles") + m_scheme.at(i), xmlEscapedText(m_anglesFile[i]));

    const QString ws = QStringLiteral("\n      ");
    if (m_hasRes) {
        // Unlike a region's, the count of an image region is always positive.
        const qint32 side = std::abs(m_ptsPerSide);
        bmp->addWhitespace(ws);
        // A side of 3 gives 9 points in 2D and 27 in 3D.
        bmp->addElement_intValue(QStringLiteral("MatlPtsPerElement"), threeD ? side * side * side : side * side);
    }
    bmp->addWhitespace(ws);
    XMLElement *origin = bmp->addNode(std::make_unique<XMLElement>(QStringLiteral("Origin")));
    origin->addAttribute(QStringLiteral("x"), xmlNumberText(m_mapOrigin.x));
    origin->addAttribute(QStringLiteral("y"), xmlNumberText(m_mapOrigin.y));
    if (threeD)
        origin->addAttribute(QStringLiteral("z"), xmlNumberText(m_mapOrigin.z));
    if (m_isFlipped)
        origin->addAttribute(QStringLiteral("flipped"), QStringLiteral("yes"));

    for (const Entry &entry : m_intensities)
        std::visit([&](const auto &item) { item.addToNode(bmp, np); }, entry);

    bmp->addWhitespace(QStringLiteral("\n    "));
    parent->addNode(std::move(element));
}
