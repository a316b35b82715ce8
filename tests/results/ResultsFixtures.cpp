/*
 * Builds complete results texts for the tests from a small description of a mesh. The factories
 * feaMesh and mpmMesh fill the node and element tables, a test then changes single fields, and
 * text() writes everything out in the order of the solver's sections. The analysis number np
 * steers the layout: below 9 the text is an FEA one, and 12 adds a third coordinate. Extra tables
 * are made with section() and passed in through moreSections, which text() places between the
 * materials and the completion line.
 */
#include "ResultsFixtures.h"

#include <QFile>

namespace {

// Eight significant digits without trailing zeros, so 30.0 is written as 30 and 0.25 stays 0.25.
QString number(double value)
{
    return QString::asprintf("%.8g", value);
}

} // namespace

ResultsFixture ResultsFixture::feaMesh(int np)
{
    ResultsFixture f;
    f.np = np;
    // Nodes 1 to 3 lie on y = 0 and nodes 4 to 6 on y = 1. The quadrilateral covers the left unit
    // square, and the two triangles split the right one along the diagonal from node 2 to node 6.
    f.nodes = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    f.elements = {{2, {1, 2, 5, 4}, 1, 0.0, 0.5}, {1, {2, 3, 6}, 2, 30.0, 0.5}, {1, {2, 6, 5}, 2, 30.0, 0.25}};
    return f;
}

ResultsFixture ResultsFixture::mpmMesh(int np)
{
    ResultsFixture f;
    f.np = np;
    if (np == 12) {
        // The loop order sets the node numbers, with x running fastest and z slowest. Swapping
        // loops would break the element lists below: node 11, for example, has to be the point (1,
        // 1, 1), as 1 + 1 + 3 + 6.
        for (double z : {0.0, 1.0})
            for (double y : {0.0, 1.0})
                for (double x : {0.0, 1.0, 2.0})
                    f.nodes.push_back({x, y, z});
        // Node (i, j, k) is 1 + i + 3j + 6k; bottom face counter-clockwise, top face above it.
        f.elements = {{7, {1, 2, 5, 4, 7, 8, 11, 10}}, {7, {2, 3, 6, 5, 8, 9, 12, 11}}};
    } else {
        f.nodes = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
        f.elements = {{2, {1, 2, 5, 4}}, {2, {2, 3, 6, 5}}};
    }
    return f;
}

QString ResultsFixture::analysisWords(int np)
{
    switch (np) {
    case 0: return QStringLiteral("2D Plane Strain FEA Analysis");
    case 1: return QStringLiteral("2D Plane Stress FEA Analysis");
    case 2: return QStringLiteral("Axisymmetric FEA Analysis");
    case 10: return QStringLiteral("2D Plane Strain MPM Analysis");
    case 11: return QStringLiteral("2D Plane Stress MPM Analysis");
    case 12: return QStringLiteral("3D MPM Analysis");
    case 13: return QStringLiteral("Axisymmetric MPM Analysis");
    default: return QStringLiteral("Unknown Analysis");
    }
}

QString ResultsFixture::countsTypeLine() const
{
    return QStringLiteral("DOF per node: %1  %2").arg(np == 12 ? 3 : 2).arg(analysisWords(np));
}

QString ResultsFixture::text() const
{
    const bool fea = np < 9;
    const bool threeD = np == 12;
    QString t;
    t += QStringLiteral("%1 version 3.2.1\n").arg(fea ? "TarvekFEA" : "TarvekMPM");
    t += QStringLiteral("Solver run on a test machine\n\n");
    // Only a null text drops the line. An empty but non-null one still writes "Units: " with
    // nothing after it.
    if (!units.isNull())
        t += QStringLiteral("Units: ") + units + u'\n';

    t += QStringLiteral("\n***** 1. ANALYSIS DESCRIPTION\n\n");
    t += QStringLiteral("Title: ") + title + u'\n';
    t += QStringLiteral("User: ") + user + u'\n';

    t += QStringLiteral("\n***** 2. NODES AND ELEMENTS\n\n");
    // The announced counts can be set apart from the tables, while the rows written below follow
    // the tables. This lets a test make the two disagree.
    t += QStringLiteral("Nodes: %1  Elements: %2\n")
             .arg(announcedNodes < 0 ? int(nodes.size()) : announcedNodes)
             .arg(announcedElements < 0 ? int(elements.size()) : announcedElements);
    t += countsTypeLine() + u'\n';

    t += QStringLiteral("\n***** 3. NODAL POINT COORDINATES (in mm)\n\n");
    t += threeD ? QStringLiteral(" Node               x               y               z\n")
                : QStringLiteral(" Node               x               y\n");
    t += QStringLiteral("-----------------------------------------------------\n");
    int n = 0;
    for (const Node &node : nodes) {
        t += QStringLiteral("%1 %2 %3").arg(++n, 5).arg(number(node.x), 15).arg(number(node.y), 15);
        if (threeD)
            t += QStringLiteral(" %1").arg(number(node.z), 15);
        t += u'\n';
    }

    t += QStringLiteral("\n***** 4. ELEMENT DEFINITIONS\n\n");
    // The column titles must match the fields written per element below: MPM elements have only a
    // type and nodes, and axisymmetric FEA (np 2) has no thickness.
    if (!fea)
        t += QStringLiteral("  No. Type  Nodes\n");
    else if (np == 2)
        t += QStringLiteral("  No. Type  Mat           Angle  Nodes\n");
    else
        t += QStringLiteral("  No. Type  Mat           Angle       Thickness  Nodes\n");
    t += QStringLiteral("-----------------------------------------------------\n");
    int e = 0;
    for (const Element &element : elements) {
        t += QStringLiteral("%1 %2").arg(++e, 5).arg(element.type, 4);
        if (fea) {
            t += QStringLiteral(" %1 %2").arg(element.material, 4).arg(number(element.angle), 15);
            if (np != 2)
                t += QStringLiteral(" %1").arg(number(element.thickness), 15);
        }
        for (int node : element.nodes)
            t += QStringLiteral(" %1").arg(node, 6);
        t += u'\n';
    }

    t += QStringLiteral("\n***** 5. DEFINED MATERIALS\n\n") + materials;
    t += moreSections;
    t += QStringLiteral("\n***** %1 RUN COMPLETED\n").arg(fea ? "TarvekFEA" : "TarvekMPM");
    return t;
}

QString ResultsFixture::section(const QString &name, const QString &columns, const QStringList &rows)
{
    QString t = QStringLiteral("\n***** 9. ") + name + QStringLiteral("\n\n") + columns + u'\n';
    // The underline is as long as the column titles but has at least five dashes: " Node  dx  dy"
    // gets 13, and an empty title line still gets 5.
    t += QString(qMax<qsizetype>(columns.size(), 5), u'-') + u'\n';
    for (const QString &row : rows)
        t += row + u'\n';
    return t;
}

QString ResultsFixtures::writeFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder + u'/' + name;
    QFile file(path);
    // The file is closed when the function returns, so its bytes are written out before the caller
    // uses the path. The path is returned whether or not the file could be opened.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}
