/*
 * Holds the background grid as the grid commands give it and writes it as a Mesh element. The
 * extent and the axes are set independently, and the Grid part is written only once an extent has
 * been given, whatever the axes hold. Each axis goes through one shared routine for storing and
 * one for writing, so the three axes follow the same rules. The tartan mark is shared by all axes:
 * one axis can raise it, and no later call lowers it.
 */
#include "inputmodel/MPMGridInfo.h"

#include "inputmodel/RawXMLData.h"
#include "inputmodel/xml/XMLElement.h"
#include "inputmodel/xml/XMLText.h"

#include <memory>

namespace {

/// One axis as the writer sees it: the element and attribute names and the values.
struct AxisOut
{
    const char16_t *element;
    const char16_t *countName;
    const char16_t *ratioName;
    qint32 cells;
    bool hasSymMin;
    double symMin;
    bool hasSymMax;
    double symMax;
    double ratio;
    qint32 style;
};

// Builds the axis element completely before handing its ownership to the grid. The plane flags
// decide on symmin and symmax, since a plane at coordinate 0 is a valid one.
void addAxis(XMLNode *grid, const AxisOut &axis)
{
    grid->addWhitespace(QStringLiteral("\n      "));
    auto element = std::make_unique<XMLElement>(QString::fromUtf16(axis.element));
    element->addAttribute(QString::fromUtf16(axis.countName), QString::number(axis.cells));
    if (axis.hasSymMin)
        element->addAttribute(QStringLiteral("symmin"), xmlNumberText(axis.symMin));
    if (axis.hasSymMax)
        element->addAttribute(QStringLiteral("symmax"), xmlNumberText(axis.symMax));
    // A ratio of 0 or below means none, whereas style 0 is a real style, hence the different tests
    // here and below.
    if (axis.ratio > 0.0)
        element->addAttribute(QString::fromUtf16(axis.ratioName), xmlNumberText(axis.ratio));
    if (axis.style >= 0)
        element->addAttribute(QStringLiteral("style"), QString::number(axis.style));
    grid->addNode(std::move(element));
}

} // namespace

void MPMGridInfo::setGridArea(const Rect3 &area)
{
    m_gridArea = area;
    m_hasGrid = true;
}

void MPMGridInfo::setAxis(int axis, qint32 cells, double s0, double s1, int d0, int d1, double ratio, qint32 style)
{
    // Works on references to one axis's members, so a single body serves x, y and z.
    auto store = [&](qint32 &n, double &symMin, double &symMax, bool &hasSymMin, bool &hasSymMax, double &r,
                     qint32 &st) {
        // Clears both flags first so that a plane from an earlier call cannot survive; the old
        // coordinates may stay, but they are not written without their flag.
        hasSymMin = hasSymMax = false;
        // The sides must be opposite for the second plane to count. Codes -1 and 1 with 0 and 10
        // give symmin 0 and symmax 10; codes 1 and -1 with 10 and 0 give the same; codes -1 and -1
        // keep only the first.
        if (d0 < 0) {
            symMin = s0;
            hasSymMin = true;
            if (d1 > 0) {
                symMax = s1;
                hasSymMax = true;
            }
        } else if (d0 > 0) {
            symMax = s0;
            hasSymMax = true;
            if (d1 < 0) {
                symMin = s1;
                hasSymMin = true;
            }
        }
        if (ratio > 0.0 || style >= 0)
            m_isTartan = true;
        n = cells;
        r = ratio;
        st = style;
    };
    switch (axis) {
    case 1:
        store(m_nx, m_xsym, m_xsymmax, m_hasXsym, m_hasXsymmax, m_rx, m_xstyle);
        break;
    case 2:
        store(m_ny, m_ysym, m_ysymmax, m_hasYsym, m_hasYsymmax, m_ry, m_ystyle);
        break;
    case 3:
        store(m_nz, m_zsym, m_zsymmax, m_hasZsym, m_hasZsymmax, m_rz, m_zstyle);
        break;
    default:
        break;
    }
}

void MPMGridInfo::addNode(XMLNode *root, int np, const RawXMLData &meshXML, const RawXMLData &gridXML) const
{
    // Decides on the z extent and the Depth axis; in other analyses a positive thickness takes
    // their place.
    const bool threeD = np == 12;
    root->addWhitespace(QStringLiteral("\n\n  "));
    auto mesh = std::make_unique<XMLElement>(QStringLiteral("Mesh"));
    if (m_mpmMeshToFile && np > 8)
        mesh->addAttribute(QStringLiteral("output"), QStringLiteral("file"));

    if (m_hasGrid) {
        mesh->addWhitespace(QStringLiteral("\n    "));
        auto grid = std::make_unique<XMLElement>(QStringLiteral("Grid"));
        grid->addAttribute(QStringLiteral("xmin"), xmlNumberText(Rect3MinX(m_gridArea)));
        grid->addAttribute(QStringLiteral("xmax"), xmlNumberText(Rect3MaxX(m_gridArea)));
        grid->addAttribute(QStringLiteral("ymin"), xmlNumberText(Rect3MinY(m_gridArea)));
        grid->addAttribute(QStringLiteral("ymax"), xmlNumberText(Rect3MaxY(m_gridArea)));
        if (threeD) {
            grid->addAttribute(QStringLiteral("zmin"), xmlNumberText(Rect3MinZ(m_gridArea)));
            grid->addAttribute(QStringLiteral("zmax"), xmlNumberText(Rect3MaxZ(m_gridArea)));
        } else if (m_thickness > 0.0) {
            grid->addAttribute(QStringLiteral("thickness"), xmlNumberText(m_thickness));
        }

        addAxis(grid.get(), {u"Horiz", u"nx", u"rx", m_nx, m_hasXsym, m_xsym, m_hasXsymmax, m_xsymmax, m_rx, m_xstyle});
        addAxis(grid.get(), {u"Vert", u"ny", u"ry", m_ny, m_hasYsym, m_ysym, m_hasYsymmax, m_ysymmax, m_ry, m_ystyle});
        if (threeD)
            addAxis(grid.get(),
                {u"Depth", u"nz", u"rz", m_nz, m_hasZsym, m_zsym, m_hasZsymmax, m_zsymmax, m_rz, m_zstyle});

        // Border and areas of interest mean something only to a tartan grid; without a ratio or
        // style on some axis they are kept but not written.
        if (m_isTartan) {
            if (!m_tartanBorder.isNull())
                grid->addCharacters(m_tartanBorder);
            grid->addCharacters(m_tartanAOIs);
        }

        // The verbatim text comes after the generated children, as the last content of Grid.
        gridXML.addToNode(grid.get());
        grid->addWhitespace(QStringLiteral("\n    "));
        mesh->addNode(std::move(grid));
    }

    // Written even without a Grid, so a mesh given purely as XML still gets its enclosing Mesh
    // element.
    meshXML.addToNode(mesh.get());
    mesh->addWhitespace(QStringLiteral("\n  "));
    root->addNode(std::move(mesh));
}
