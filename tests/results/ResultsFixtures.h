// Results texts written by hand from the solvers' format: a header with its units line, numbered
// sections with their headings and column headings, and the completion line. Tests start from a
// good text and break one thing in it.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct ResultsFixture
{
    struct Node
    {
        double x;
        double y;
        double z = 0.0;
    };
    struct Element
    {
        int type;
        std::vector<int> nodes;
        int material = 1;
        double angle = 0.0;
        double thickness = 1.0;
    };

    /// The AnalysisType written on the counts line.
    int np = 0;
    /// The text after "Units: "; a null text writes no units line.
    QString units = QStringLiteral("mm-g-ms");
    QString title = QStringLiteral("Plate in tension");
    QString user = QStringLiteral("A. Tester");
    std::vector<Node> nodes;
    std::vector<Element> elements;
    /// The counts announced; -1 announces the table sizes.
    int announcedNodes = -1;
    int announcedElements = -1;
    /// The lines of the "DEFINED MATERIALS" section after its heading.
    QString materials = QStringLiteral("Material 1: steel\n     Isotropic\nE= 200000 nu= 0.3\nalpha= 12\nrho= 7.8\n");
    /// Whole sections (headings included) written after the materials.
    QString moreSections;

    /// Six nodes in two rows, a 4-node quadrilateral and two 3-node triangles (FEA).
    static ResultsFixture feaMesh(int np = 0);
    /// A 2 x 1 grid of 4-node quadrilaterals for 2D MPM; eight-node bricks on a 2 x 1 x 1 grid
    /// for 3D MPM (np 12).
    static ResultsFixture mpmMesh(int np = 11);

    /// The analysis words of the counts line for np.
    static QString analysisWords(int np);
    /// The whole results text.
    QString text() const;
    /// A section for moreSections: its heading, an empty line, the column titles and their
    /// underline (lines 2 and 3), then the rows from line 4 on.
    static QString section(const QString &name, const QString &columns, const QStringList &rows);
    /// The counts line "DOF per node: ..." as written.
    QString countsTypeLine() const;
};

namespace ResultsFixtures {

/// Writes the text as UTF-8 into `folder` under `name` and answers the path.
QString writeFile(const QString &folder, const QString &name, const QByteArray &bytes);

} // namespace ResultsFixtures
