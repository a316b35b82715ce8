/*
 * Builds the results text in one growing byte array. Each section method calls heading(), which
 * numbers the section, then writes plain lines or a table whose titles come from columns() and
 * whose cells come from appendInteger() and appendNumber(). Sections appear and are numbered in
 * the order of the calls, so the caller decides the sequence, with header() first. take() empties
 * the text but keeps the section count, so the numbering runs on across the pieces.
 */
#include "standins/writer/ResultsTextWriter.h"

#include <charconv>
#include <optional>

namespace standin {

namespace {
// The longest "%.8g" text has 15 characters, as in -1.2345678e-308, so a column of 16 always
// leaves a blank before the number. Table titles are spaced by hand to these widths; change both
// together.
constexpr int kNumberWidth = 16;
constexpr int kIntegerWidth = 7;

/// "%.8g" into a buffer of 32 characters, without the locale and without "-0".
qsizetype formatNumber(double value, char *buffer)
{
    // Not a no-op: -0.0 also compares equal to 0.0, and the assignment replaces it with the
    // positive zero. Without it the text would show "-0".
    if (value == 0.0)
        value = 0.0;
    // The result is not checked for an error because 32 characters are more than eight significant
    // digits with sign, point and exponent can take.
    const auto result = std::to_chars(buffer, buffer + 32, value, std::chars_format::general, 8);
    return result.ptr - buffer;
}
} // namespace

QString ResultsTextWriter::analysisWords(int analysisType)
{
    switch (analysisType) {
    case 0: return QStringLiteral("2D Plane Strain FEA Analysis");
    case 1: return QStringLiteral("2D Plane Stress FEA Analysis");
    case 2: return QStringLiteral("Axisymmetric FEA Analysis");
    case 10: return QStringLiteral("2D Plane Strain MPM Analysis");
    case 12: return QStringLiteral("3D MPM Analysis");
    case 13: return QStringLiteral("Axisymmetric MPM Analysis");
    // Every number not listed above ends here, so an unknown type is named as plane stress MPM and
    // not reported.
    default: return QStringLiteral("2D Plane Stress MPM Analysis");
    }
}

QByteArray ResultsTextWriter::number(double value)
{
    char buffer[32];
    return QByteArray(buffer, formatNumber(value, buffer));
}

// Right-aligns the number in its column: 1234.5 at width 16 gets 10 blanks before its 6
// characters. At least one blank is written even when the number fills the column, so neighbours
// stay apart.
void ResultsTextWriter::appendNumber(double value, int width)
{
    char buffer[32];
    const qsizetype length = formatNumber(value, buffer);
    m_text.append(qMax<qsizetype>(1, width - length), ' ');
    m_text.append(buffer, length);
}

void ResultsTextWriter::appendInteger(qint64 value, int width)
{
    // A qint64 takes at most 20 characters with its sign, so the conversion cannot run out of
    // room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const qsizetype length = result.ptr - buffer;
    // At width 7, 1234 gets 3 blanks, while 1000000 fills the column and takes the branch below,
    // which adds one. At the start of a line nothing stands before the number, so a wide one gets
    // no blank there.
    if (width > length)
        m_text.append(width - length, ' ');
    else if (!m_text.isEmpty() && !m_text.endsWith('\n'))
        // A number as wide as its column or wider (node 1000000 of a large grid) would run into
        // the one before it and read as one number.
        m_text.append(' ');
    m_text.append(buffer, length);
}

void ResultsTextWriter::header(const QStringList &banner, const QString &units)
{
    for (const QString &text : banner)
        line(text);
    // An empty line parts the banner from the units; it is written even when the banner is empty.
    line();
    line(QStringLiteral("Units: ") + units);
}

// The count goes up before it is written, so the first section is number 1. A third section
// "STRAIN ENERGIES" opens with an empty line and then reads "***** 3. STRAIN ENERGIES".
void ResultsTextWriter::heading(const QString &name)
{
    m_text.append("\n***** ");
    m_text.append(QByteArray::number(++m_section));
    m_text.append(". ");
    m_text.append(name.toUtf8());
    m_text.append("\n\n");
}

void ResultsTextWriter::line(const QString &text)
{
    m_text.append(text.toUtf8());
    m_text.append('\n');
}

void ResultsTextWriter::columns(const QString &titles)
{
    line(titles);
    // One dash for each character of the titles. The count is taken from the QString, since a unit
    // such as "µs" has more bytes in UTF-8 than characters.
    line(QString(titles.size(), QLatin1Char('-')));
}

void ResultsTextWriter::analysisDescription(const QString &title, const QString &user, const QStringList &more)
{
    heading(QStringLiteral("ANALYSIS DESCRIPTION"));
    line(QStringLiteral("Title: ") + title);
    line(QStringLiteral("User: ") + user);
    for (const QString &text : more)
        line(text);
}

void ResultsTextWriter::nodesAndElements(qsizetype nodes, qsizetype elements, int analysisType)
{
    heading(QStringLiteral("NODES AND ELEMENTS"));
    line(QStringLiteral("Nodes: %1  Elements: %2").arg(nodes).arg(elements));
    // Only type 12, the 3D analysis, has three degrees of freedom; every other number is written
    // with two.
    line(QStringLiteral("DOF per node: %1  %2").arg(analysisType == 12 ? 3 : 2).arg(analysisWords(analysisType)));
}

void ResultsTextWriter::nodeTable(const std::vector<NodeRow> &nodes, bool threeD, const QString &lengthUnit)
{
    heading(QStringLiteral("NODAL POINT COORDINATES (in %1)").arg(lengthUnit));
    columns(threeD ? QStringLiteral(" Node               x               y               z")
                   : QStringLiteral(" Node               x               y"));
    // A row takes 5 + 3 * 16 + 1 = 54 bytes in 3D and 38 in 2D, so the estimate leaves two spare
    // for longer node numbers. It only saves reallocations; the text still grows if a row is
    // longer.
    m_text.reserve(m_text.size() + qsizetype(nodes.size()) * (threeD ? 56 : 40));
    qint64 n = 0;
    for (const NodeRow &node : nodes) {
        // Nodes carry no number of their own: it is the position in the vector plus one, so the
        // caller's order must match the node numbers used in the other tables.
        appendInteger(++n, 5);
        appendNumber(node.x, kNumberWidth);
        appendNumber(node.y, kNumberWidth);
        if (threeD)
            appendNumber(node.z, kNumberWidth);
        m_text.append('\n');
    }
}

void ResultsTextWriter::elementTable(const std::vector<ElementRow> &elements, ElementForm form)
{
    heading(QStringLiteral("ELEMENT DEFINITIONS"));
    // The titles must name the same columns as the row code below writes for each form: MPM rows
    // have no material, angle or thickness, and axisymmetric FEA rows have no thickness.
    switch (form) {
    case ElementForm::MPM: columns(QStringLiteral("  No. Type  Nodes")); break;
    case ElementForm::FEA: columns(QStringLiteral("  No. Type  Mat           Angle       Thickness  Nodes")); break;
    case ElementForm::FEAAxisymmetric: columns(QStringLiteral("  No. Type  Mat           Angle  Nodes")); break;
    }
    qint64 n = 0;
    for (const ElementRow &e : elements) {
        appendInteger(++n, 5);
        appendInteger(e.type, 5);
        if (form != ElementForm::MPM) {
            appendInteger(e.material, 5);
            appendNumber(e.angle, kNumberWidth);
            if (form == ElementForm::FEA)
                appendNumber(e.thickness, kNumberWidth);
        }
        // The nodes come last because their number differs between element types. nodeCount may
        // not exceed 9, the size of the array.
        for (int i = 0; i < e.nodeCount; ++i)
            appendInteger(e.nodes[i], kIntegerWidth);
        m_text.append('\n');
    }
}

void ResultsTextWriter::materials(const QList<MaterialEntry> &materials)
{
    heading(QStringLiteral("DEFINED MATERIALS"));
    int n = 0;
    for (const MaterialEntry &m : materials) {
        line(QStringLiteral("Material %1: %2").arg(++n).arg(m.name));
        line(m.typeLine);
        for (const QString &p : m.properties)
            line(p);
        // An empty line closes each material, the last one included, so that its property lines,
        // whose number varies, have a visible end.
        line();
    }
}

// Shares its section name with nodalDisplacementConditions(). Only the columns tell the two apart:
// seven here, three there.
void ResultsTextWriter::gridConditions(const QList<GridConditionRow> &rows)
{
    heading(QStringLiteral("NODAL POINTS WITH FIXED DISPLACEMENTS"));
    columns(QStringLiteral(" Node  DOF Style             Vel            Time           Angle          Angle2"));
    for (const GridConditionRow &r : rows) {
        appendInteger(r.node, 5);
        appendInteger(r.direction, 5);
        appendInteger(r.style, 6);
        appendNumber(r.value, kNumberWidth);
        appendNumber(r.time, kNumberWidth);
        appendNumber(r.angle, kNumberWidth);
        appendNumber(r.angle2, kNumberWidth);
        m_text.append('\n');
    }
}

// Common table of the fixed displacements and the loads of FEA results, which differ only in the
// section name and the title of the value column.
void ResultsTextWriter::nodalConditions(const QString &name, const QString &valueTitle,
                                        const QList<NodalConditionRow> &rows)
{
    heading(name);
    // Padded to 16, the value of kNumberWidth, so that the title ends above the last digit: "Load"
    // gets 12 blanks before it.
    columns(QStringLiteral(" Node  DOF") + valueTitle.rightJustified(16));
    for (const NodalConditionRow &r : rows) {
        appendInteger(r.node, 5);
        appendInteger(r.direction, 5);
        appendNumber(r.value, kNumberWidth);
        m_text.append('\n');
    }
}

void ResultsTextWriter::nodalDisplacementConditions(const QList<NodalConditionRow> &rows)
{
    nodalConditions(QStringLiteral("NODAL POINTS WITH FIXED DISPLACEMENTS"), QStringLiteral("Displacement"), rows);
}

void ResultsTextWriter::nodalLoads(const QList<NodalConditionRow> &rows)
{
    nodalConditions(QStringLiteral("NODAL POINTS WITH APPLIED LOADS"), QStringLiteral("Load"), rows);
}

void ResultsTextWriter::particleLoads(const QList<ParticleLoadRow> &rows)
{
    heading(QStringLiteral("MATERIAL POINTS WITH EXTERNAL FORCES"));
    columns(QStringLiteral(" Point  DOF Style            Load            Time"));
    for (const ParticleLoadRow &r : rows) {
        // One wider than the node columns, to match the longer title " Point".
        appendInteger(r.particle, 6);
        appendInteger(r.direction, 5);
        appendInteger(r.style, 6);
        appendNumber(r.value, kNumberWidth);
        appendNumber(r.time, kNumberWidth);
        m_text.append('\n');
    }
}

// cellSides[2] is read only in 3D, so a 2D caller need not set it.
void ResultsTextWriter::massMatrix(qsizetype points, const double cellSides[3], bool threeD)
{
    heading(QStringLiteral("FULL MASS MATRIX"));
    line(QStringLiteral("Number of material points: %1").arg(points));
    QByteArray grid = "Orthogonal grid with cell sides x: " + number(cellSides[0]) + " y: " + number(cellSides[1]);
    if (threeD)
        grid += " z: " + number(cellSides[2]);
    line(QString::fromLatin1(grid));
}

void ResultsTextWriter::customTasks(const QStringList &lines)
{
    heading(QStringLiteral("SCHEDULED CUSTOM TASKS"));
    for (const QString &text : lines)
        line(text);
}

void ResultsTextWriter::globalResults(const QString &file)
{
    heading(QStringLiteral("ARCHIVED GLOBAL RESULTS"));
    line(QStringLiteral("Global results file: ") + file);
}

// The two flag strings are written unchanged, as they describe which quantities the records of the
// listed files hold. They have to be the strings those files were written with.
void ResultsTextWriter::archiveList(const QString &root, const QByteArray &mpmOrder, const QByteArray &crackOrder,
                                    const QList<ArchiveEntry> &archives, const QString &timeUnit)
{
    heading(QStringLiteral("ARCHIVED ANALYSIS RESULTS"));
    line(QStringLiteral("Root file name: ") + root);
    line(QStringLiteral("Archive format: ") + QString::fromLatin1(mpmOrder));
    line(QStringLiteral("Crack archive format: ") + QString::fromLatin1(crackOrder));
    line();
    // The titles line up with the numbers when the time unit has two characters: with "ms", the
    // part after "Step" is exactly 16 wide. Another length shifts the titles and the dashes but
    // not the rows.
    columns(QStringLiteral("    Step       Time (%1)  File").arg(timeUnit));
    for (const ArchiveEntry &a : archives) {
        appendInteger(a.step, 8);
        appendNumber(a.time, kNumberWidth);
        // File names vary in length, so the name stands last, unpadded, after two blanks.
        m_text.append("  ");
        m_text.append(a.file.toUtf8());
        m_text.append('\n');
    }
}

void ResultsTextWriter::nodalDisplacements(const std::vector<NodalDisplacementRow> &rows)
{
    heading(QStringLiteral("NODAL DISPLACEMENTS"));
    columns(QStringLiteral(" Node  x-displacement  y-displacement"));
    for (const NodalDisplacementRow &r : rows) {
        appendInteger(r.node, 5);
        appendNumber(r.dx, kNumberWidth);
        appendNumber(r.dy, kNumberWidth);
        m_text.append('\n');
    }
}

// Writes up to three blocks for each element, in the order Fx, in-plane stress, sigzz. Forces
// alone give one block and stresses alone give two, and whichever comes first carries the element
// number. In axisymmetric results only the in-plane titles change; the values keep their places in
// ElementResults.
void ResultsTextWriter::nodalForces(const std::vector<ElementResults> &elements, bool forces, bool stresses,
                                    bool axisymmetric)
{
    heading(QStringLiteral("NODAL FORCES"));
    line(QStringLiteral("Forces and stresses at the nodes of each element"));
    const QString inPlane = axisymmetric ? QStringLiteral("sigrr") : QStringLiteral("sigxx");
    const QString inPlaneTitles = axisymmetric ? QStringLiteral("             srr             szz             srz")
                                               : QStringLiteral("             sxx             syy             sxy");
    for (const ElementResults &e : elements) {
        // An element's first block opens with a line whose first word is "Elem" and whose third
        // word names the quantity, and its first row begins with the element number; the later
        // blocks of the element open with a line whose first word names the quantity.
        bool first = true;
        // Writes one block of the current element. value(i, k) gives the number for node i and
        // column k, or nothing when the block has no such column. The flag is captured by
        // reference, so a block changes how the next one opens.
        auto block = [&](const QString &word, const QString &titles, auto value) {
            columns(first ? QStringLiteral("Elem  Node  %1%2").arg(word, titles) : QStringLiteral("%1  Node%2").arg(word, titles));
            for (int i = 0; i < e.nodeCount; ++i) {
                if (first && i == 0)
                    appendInteger(e.element, 5);
                else
                    m_text.append("     ");
                // This is the node's place within the element, from 1, and not its number in the
                // node table.
                appendInteger(i + 1, 6);
                for (int k = 0; k < 3; ++k) {
                    const std::optional<double> v = value(i, k);
                    if (v)
                        appendNumber(*v, kNumberWidth);
                }
                m_text.append('\n');
            }
            // Cleared only after the rows, since the row loop still needs it to decide where the
            // element number goes.
            first = false;
        };
        if (forces) {
            block(QStringLiteral("Fx"), QStringLiteral("              Fy"), [&e](int i, int k) -> std::optional<double> {
                // force has two components for each node, so the third column must be left out and
                // not read.
                return k < 2 ? std::optional<double>(e.force[i][k]) : std::nullopt;
            });
        }
        if (stresses) {
            block(inPlane, inPlaneTitles, [&e](int i, int k) -> std::optional<double> { return e.stress[i][k]; });
            // Three values a row here too; the reader takes the first as the out-of-plane stress.
            block(QStringLiteral("sigzz"), QStringLiteral("             szz               -               -"),
                  [&e](int i, int k) -> std::optional<double> { return k == 0 ? e.stressZ[i] : 0.0; });
        }
    }
}

// Here zz stands third among four values, in the order of NodalStressRow::stress, while
// nodalForces() gives it a block of its own.
void ResultsTextWriter::averageNodalStresses(const std::vector<NodalStressRow> &rows)
{
    heading(QStringLiteral("AVERAGE NODAL STRESSES"));
    columns(QStringLiteral(" Node             sxx             syy             szz             sxy"));
    for (const NodalStressRow &r : rows) {
        appendInteger(r.node, 5);
        for (double s : r.stress)
            appendNumber(s, kNumberWidth);
        m_text.append('\n');
    }
}

void ResultsTextWriter::strainEnergies(const std::vector<double> &energies)
{
    heading(QStringLiteral("STRAIN ENERGIES"));
    columns(QStringLiteral(" Elem          Energy   Elem          Energy"));
    double total = 0.0;
    for (size_t k = 0; k < energies.size(); ++k) {
        appendInteger(qint64(k) + 1, 5);
        appendNumber(energies[k], kNumberWidth);
        // Summed from the full values, so the total can differ in its last digits from the sum of
        // the rounded numbers in the table.
        total += energies[k];
        // A row ends after every second pair and after the last one. With 3 energies, elements 1
        // and 2 share a row and element 3 has its own; without the second test the dashed line
        // would continue that row. With no energies there are no rows and the total is 0.
        if (k % 2 == 1 || k + 1 == energies.size())
            m_text.append('\n');
        else
            m_text.append("  ");
    }
    line(QStringLiteral("-----------------------------------------"));
    line(QStringLiteral("Total strain energy: ") + QString::fromLatin1(number(total)));
}

// Looks like a heading but has no number and leaves the section count alone. The tail follows
// directly, so it must bring its own blank or punctuation.
void ResultsTextWriter::completion(const QString &program, const QString &tail)
{
    m_text.append("\n***** ");
    m_text.append(program.toUtf8());
    m_text.append(" RUN COMPLETED");
    m_text.append(tail.toUtf8());
    m_text.append('\n');
}

QByteArray ResultsTextWriter::take()
{
    QByteArray out;
    // The swap hands over the bytes without copying and leaves the text empty. Every public method
    // that adds text ends it with a line end, so a piece never stops inside a row, and
    // appendInteger() can take an empty text for the start of a line.
    out.swap(m_text);
    return out;
}

} // namespace standin
