// The grid commands: the extent, cells and symmetry planes of the MPM background grid, its 2D
// thickness, and the border and areas of interest of a tartan grid.
#include "commands/RunServer.h"

#include "language/LocalizedMessage.h"
#include "language/StringHelpers.h"

#include <utility>

namespace {

// The codes go unchanged to setAxis as the style. The style there stays -1 when the command names
// none, so -1 must not be used as a code here.
constexpr RunServer::CodeWord tartanStyles[] = {
    {QLatin1StringView("geometric"), 0},
    {QLatin1StringView("linear"), 1},
};

} // namespace

void RunServer::doGridrect(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'GridRect' command"), &command))
        return;
    double bounds[6] = {0, 0, 0, 0, 0, 0};
    // A 2D analysis takes four numbers (x pair, y pair) and a 3D one takes six, with the z pair
    // last. A failed read returns before setGridArea, so the previous area is kept.
    const int count = isThreeD() ? 6 : 4;
    for (int i = 0; i < count; ++i) {
        if (!m_read.doubleValue(&bounds[i]))
            return;
    }
    // Each pair may come in either order.
    auto axis = [&](int i, double *origin, double *size) {
        *origin = qMin(bounds[i], bounds[i + 1]);
        *size = qAbs(bounds[i + 1] - bounds[i]);
    };
    // With bounds 10 and 0 on one axis, the origin becomes 0 and the size 10, so a size is never
    // negative. In 2D the z members stay as Rect3 constructs them.
    Rect3 area;
    axis(0, &area.origin.x, &area.size.x);
    axis(2, &area.origin.y, &area.size.y);
    if (count == 6)
        axis(4, &area.origin.z, &area.size.z);
    m_run.grid.setGridArea(area);
}

void RunServer::doGridhoriz(QStringList &command)
{
    doGridAxis(command, 1);
}

void RunServer::doGridvert(QStringList &command)
{
    doGridAxis(command, 2);
}

void RunServer::doGriddepth(QStringList &command)
{
    doGridAxis(command, 3);
}

// Shared by the three axis commands, which pass 1, 2 or 3 for the axis. After the cell count come
// two possible forms: a symmetry position directly, or 'R-Style' with its ratio, an optional style
// and then the position. Both forms end with the same optional direction and second position.
// Everything is collected in locals, so an error leaves the axis as it was.
void RunServer::doGridAxis(QStringList &command, int axis)
{
    if (!mustBeMPMFor(QStringLiteral("'GridHoriz', 'GridVert', or 'GridDepth' commands"), &command))
        return;
    int cells = 0;
    if (!m_read.intValue(&cells))
        return;
    // A ratio or style of -1 tells setAxis that the command gave none, and a direction of 0 that
    // no symmetry plane was given.
    double ratio = -1;
    int style = -1;
    double s0 = 0;
    double s1 = 0;
    int d0 = 0;
    int d1 = 0;

    if (m_read.more()) {
        double number = 0;
        bool valid = false;
        QString word;
        m_read.doubleValue_isValid_string(&number, &valid, &word);
        // A number here is already the first symmetry position, and its direction is -1 unless the
        // next argument replaces it.
        if (valid) {
            s0 = number;
            d0 = -1;
        } else {
            if (word.toLower() != QLatin1StringView("r-style")) {
                outputError(LocalizedMessage("The second parameter is neither a number nor 'R-Style'."), &command);
                return;
            }
            if (!m_read.more()) {
                outputError(LocalizedMessage("Entering 'R-Style' options but no R provided in next parameter."),
                            &command);
                return;
            }
            m_read.doubleValue(&ratio);
            // The ratio starts at -1, so it is also rejected here if the read leaves it untouched.
            // Exactly 1 is accepted.
            if (ratio < 1) {
                outputError(LocalizedMessage("'R-Style' R value must be >=1."), &command);
                return;
            }
            if (m_read.more()) {
                QString styleWord;
                m_read.string(&styleWord);
                style = getCodeFor(styleWord, tartanStyles, false);
                if (style == CodeNotFound) {
                    outputError(LocalizedMessage("'R-style' style must be 'geometric' (0) or 'linear' (1)."), &command);
                    return;
                }
                if (m_read.more()) {
                    m_read.doubleValue(&s0);
                    d0 = -1;
                }
            }
        }
    }
    if (m_read.more())
        m_read.intValue(&d0);
    // The second plane takes the direction opposite to the first. For the arguments 20, 0, -1, 10
    // this gives s0 = 0, d0 = -1, s1 = 10 and d1 = 1; with 1 as the third argument, d1 would be
    // -1.
    if (m_read.more()) {
        m_read.doubleValue(&s1);
        d1 = -d0;
    }

    if (cells < 1) {
        outputError(LocalizedMessage("The number of horizontal, vertical, or depth grid elements must be 1 or higher."),
                    &command);
        return;
    }
    m_run.grid.setAxis(axis, cells, s0, s1, d0, d1, ratio, style);
}

void RunServer::doGridthickness(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'GridThickness' commands"), &command))
        return;
    double thickness = 0;
    if (m_read.doubleValue(&thickness))
        m_run.grid.setThickness(thickness);
}

void RunServer::doTartanborder(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'TartonBorder' command"), &command))
        return;
    int sides[6] = {1, 1, 1, 1, 1, 1};
    // Sides that are not given keep 1, so the arguments 3, 2 give xmin 3, xmax 2 and 1 for the
    // others. The order is that of the attributes below.
    for (int &side : sides) {
        if (m_read.more())
            m_read.intValue(&side);
    }
    const QString border = isThreeD()
        ? QString::asprintf("\n      <Border xmin='%d' xmax='%d' ymin='%d' ymax='%d' zmin='%d' zmax='%d'/>", sides[0],
                            sides[1], sides[2], sides[3], sides[4], sides[5])
        : QString::asprintf("\n      <Border xmin='%d' xmax='%d' ymin='%d' ymax='%d'/>", sides[0], sides[1], sides[2],
                            sides[3]);
    m_run.grid.setBorder(border);
}

void RunServer::doTartanaoi(QStringList &command)
{
    if (!mustBeMPMFor(QStringLiteral("'TartanAOI' command"), &command))
        return;
    const bool threeD = isThreeD();
    double low[3] = {0, 0, 0};
    double high[3] = {0, 0, 0};
    int cells[3] = {0, 0, 0};
    // Each axis takes three arguments in a row: two limits in either order, then its cell count.
    for (int axis = 0; axis < (threeD ? 3 : 2); ++axis) {
        if (!m_read.doubleValue(&low[axis]) || !m_read.doubleValue(&high[axis]) || !m_read.intValue(&cells[axis]))
            return;
        if (high[axis] < low[axis])
            std::swap(low[axis], high[axis]);
    }
    auto n = [](double value) { return zvq_DbleToString(value); };
    QString aoi = QStringLiteral("\n      <AreaOfInterest x1='") + n(low[0]) + QStringLiteral("' x2='") + n(high[0])
        + QStringLiteral("' y1='") + n(low[1]) + QStringLiteral("' y2='") + n(high[1]);
    if (threeD)
        aoi += QStringLiteral("' z1='") + n(low[2]) + QStringLiteral("' z2='") + n(high[2]);
    // The text so far ends inside the quotes of y2 or z2, so this piece must start with the
    // closing quote. That is why the optional z limits can be put in between without closing it
    // themselves.
    aoi += QString::asprintf("' nx='%d' ny='%d'", cells[0], cells[1]);
    if (threeD)
        aoi += QString::asprintf(" nz='%d'", cells[2]);
    aoi += QStringLiteral("/>");
    m_run.grid.appendAOI(aoi);
}
