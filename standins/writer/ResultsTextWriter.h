// Writes the solvers' results text: the header with its units line, then numbered sections
// whose heading lines read "*****", a blank, the number, a point, a blank and the name.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace standin {

struct NodeRow {
    double x = 0.0, y = 0.0, z = 0.0;
};

/// One element: its `ElementType` number and 1-based node numbers; FEA elements also carry a
/// material number, an angle in degrees and a thickness.
struct ElementRow {
    qint32 type = 2;
    qint32 material = 1;
    double angle = 0.0;
    double thickness = 1.0;
    int nodeCount = 0;
    qint32 nodes[9] = {};
};

/// A material as the results list it: its heading name, the type line whose words name its
/// class, and the property lines ("E= 1000 nu= 0.33", "rho= 1", "color= 1,0,0,1", ...).
struct MaterialEntry {
    QString name;
    QString typeLine;
    QStringList properties;
};

/// A fixed grid velocity or displacement of MPM results.
struct GridConditionRow {
    qint32 node = 1, direction = 1, style = 1;
    double value = 0.0, time = 0.0, angle = 0.0, angle2 = 0.0;
};

/// A fixed displacement or a load on a node of FEA results.
struct NodalConditionRow {
    qint32 node = 1, direction = 1;
    double value = 0.0;
};

/// An external force on a material point of MPM results.
struct ParticleLoadRow {
    qint32 particle = 1, direction = 1, style = 1;
    double value = 0.0, time = 0.0;
};

struct ArchiveEntry {
    qint32 step = 0;
    double time = 0.0;
    /// Name of the file in the archive folder.
    QString file;
};

/// The per-element results of an FEA run, one entry per element node in local order.
struct ElementResults {
    qint32 element = 1;
    int nodeCount = 0;
    double force[9][2] = {};
    /// In-plane stresses xx, yy, xy (rr, zz, rz in axisymmetric results).
    double stress[9][3] = {};
    double stressZ[9] = {};
};

struct NodalStressRow {
    qint32 node = 1;
    /// xx, yy, zz, xy.
    double stress[4] = {};
};

struct NodalDisplacementRow {
    qint32 node = 1;
    double dx = 0.0, dy = 0.0;
};

/// Builds the text section by section. take() hands over what was written so far, so a long
/// text can go to its destination as it grows.
class ResultsTextWriter {
public:
    /// The words that name the analysis type in the "NODES AND ELEMENTS" section
    /// ("2D Plane Strain MPM Analysis", "3D MPM Analysis", "Axisymmetric FEA Analysis", ...).
    static QString analysisWords(int analysisType);
    /// "%.8g" without the locale.
    static QByteArray number(double value);

    /// Text before the first section: the banner lines and "Units: " followed by the units.
    void header(const QStringList &banner, const QString &units);
    /// Starts section name with the next number; the heading is followed by an empty line, so
    /// that the tables' column headings are line 2 of their sections.
    void heading(const QString &name);
    void line(const QString &text = {});

    void analysisDescription(const QString &title, const QString &user, const QStringList &more);
    void nodesAndElements(qsizetype nodes, qsizetype elements, int analysisType);
    void nodeTable(const std::vector<NodeRow> &nodes, bool threeD, const QString &lengthUnit);
    enum class ElementForm { MPM, FEA, FEAAxisymmetric };
    void elementTable(const std::vector<ElementRow> &elements, ElementForm form);
    void materials(const QList<MaterialEntry> &materials);
    void gridConditions(const QList<GridConditionRow> &rows);
    void nodalDisplacementConditions(const QList<NodalConditionRow> &rows);
    void nodalLoads(const QList<NodalConditionRow> &rows);
    void particleLoads(const QList<ParticleLoadRow> &rows);
    /// The material point count and the background cell sides (x, y and, in 3D, z).
    void massMatrix(qsizetype points, const double cellSides[3], bool threeD);
    void customTasks(const QStringList &lines);
    /// The global results file's name relative to the results folder.
    void globalResults(const QString &file);
    /// The archive root relative to the results folder, the two flag strings and the steps.
    void archiveList(const QString &root, const QByteArray &mpmOrder, const QByteArray &crackOrder,
                     const QList<ArchiveEntry> &archives, const QString &timeUnit);

    void nodalDisplacements(const std::vector<NodalDisplacementRow> &rows);
    /// Element blocks with nodal forces and/or stresses; empty when neither is asked for.
    void nodalForces(const std::vector<ElementResults> &elements, bool forces, bool stresses, bool axisymmetric);
    void averageNodalStresses(const std::vector<NodalStressRow> &rows);
    /// Energy of element k + 1 at k; two pairs a row, then the total after a dashed line.
    void strainEnergies(const std::vector<double> &energies);

    /// The completion line of a program ("***** TarvekMPM RUN COMPLETED"), with an optional
    /// tail after it.
    void completion(const QString &program, const QString &tail = {});

    QByteArray take();
    const QByteArray &text() const { return m_text; }

private:
    void columns(const QString &titles);
    void nodalConditions(const QString &name, const QString &valueTitle, const QList<NodalConditionRow> &rows);
    void appendNumber(double value, int width);
    void appendInteger(qint64 value, int width);

    QByteArray m_text;
    int m_section = 0;
};

} // namespace standin
