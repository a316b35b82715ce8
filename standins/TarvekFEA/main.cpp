// TarvekFEA stand-in: reads an FEA solver input, meshes its areas and writes a results text in
// the solver's format with a synthetic solution (see standins/README.md).
#include "standins/TarvekFEA/FeaMesh.h"
#include "standins/TarvekFEA/FeaSolution.h"
#include "standins/common/InputMaterial.h"
#include "standins/common/SolverStart.h"
#include "standins/common/ZoneSelection.h"
#include "standins/writer/ResultsTextWriter.h"

#include <algorithm>

using namespace standin;

namespace {

/// The nodes of a zone: a path or keypoint it names, or the nodes its coordinates select.
QList<qsizetype> zoneNodes(const InputElement &zone, FeaMesh &mesh, double tolerance)
{
    // A path takes precedence over a keypoint, and coordinates are tried last. An unknown path
    // gives an empty list, so its conditions produce no rows.
    if (zone.hasAttribute(u"path"))
        return mesh.pathNodes(zone.attribute(u"path"));
    if (zone.hasAttribute(u"keypt")) {
        // A keypoint can exist in the input without being a node, for instance one inside a path;
        // it then selects nothing.
        const qsizetype node = mesh.keypointNode(zone.attribute(u"keypt"));
        return node < 0 ? QList<qsizetype>{} : QList<qsizetype>{node};
    }
    return ZoneSelection::select(zone, mesh.nodes(), tolerance);
}

/// Fixed displacements (rotations as direction 3) and nodal loads of the GridBCs zones.
void writeConditions(ResultsTextWriter &text, const InputElement &root, FeaMesh &mesh)
{
    const InputElement *bcs = root.child(u"GridBCs");
    if (!bcs)
        return;
    // The selection tolerance follows the largest absolute coordinate: a mesh reaching 200 gets
    // 2e-4. The floor of 1 at the call keeps it from dropping below 1e-6 for small meshes.
    double span = 0.0;
    for (const NodeRow &n : mesh.nodes())
        span = std::max({span, std::abs(n.x), std::abs(n.y)});
    QList<NodalConditionRow> fixed, loads;
    for (const InputElement &zone : bcs->children()) {
        if (!ZoneSelection::isZone(zone))
            continue;
        const QList<qsizetype> nodes = zoneNodes(zone, mesh, 1e-6 * std::max(span, 1.0));
        // Conditions are gathered node by node in input order. A node that lies in two zones gets
        // a row from both, as nothing is merged here.
        for (const InputElement &bc : zone.children()) {
            for (qsizetype node : nodes) {
                const qint32 number = qint32(node + 1);
                if (bc.name() == QLatin1String("DisBC"))
                    fixed.append({number, qint32(bc.number(u"dof", 1)), bc.number(u"disp")});
                else if (bc.name() == QLatin1String("rotate"))
                    fixed.append({number, 3, bc.number(u"angle")});
                else if (bc.name() == QLatin1String("LoadBC"))
                    loads.append({number, qint32(bc.number(u"dof", 1)), bc.number(u"load")});
            }
        }
    }
    // Rotations come first, so that the displacements listed after them are read as rotated.
    std::stable_partition(fixed.begin(), fixed.end(), [](const NodalConditionRow &r) { return r.direction == 3; });
    // A table without rows is left out altogether.
    if (!fixed.isEmpty())
        text.nodalDisplacementConditions(fixed);
    if (!loads.isEmpty())
        text.nodalLoads(loads);
}

} // namespace

int main(int argc, char **argv)
{
    const QString program = QStringLiteral("TarvekFEA");
    const QStringList details{
        QStringLiteral("Reads the solver input (-v is accepted but nothing is validated, -np is noted), meshes its"),
        QStringLiteral("areas and prints the results text on standard output with a synthetic displacement field"),
        QStringLiteral("and the strains, stresses, forces and energies that follow from it. -a stops after the mesh.")};
    // begin yields either an exit status, which ends the program here, or the parsed start data
    // used below.
    std::variant<SolverStart, int> started = SolverStart::begin(program, false, details, argc, argv);
    if (const int *status = std::get_if<int>(&started))
        return *status;
    const SolverStart &start = std::get<SolverStart>(started);

    QString problem;
    // The mesh is built before the run and its text exist, so an input that cannot be meshed
    // prints an error and no partial results.
    std::optional<FeaMesh> mesh = FeaMesh::build(start.root, &problem);
    if (!mesh) {
        StandinRun::error(QStringLiteral("%1: %2").arg(program, problem));
        return 1;
    }
    const QList<InputMaterial> materials = InputMaterial::readAll(start.root, true);

    StandinRun run(program, start.mode);
    // The sections collect in text in the order of these calls and go out in one write at the end.
    ResultsTextWriter text;
    text.header(start.banner(program), start.header.units);
    text.analysisDescription(start.header.title, start.header.user, start.header.description);
    text.nodesAndElements(qsizetype(mesh->nodes().size()), qsizetype(mesh->elements().size()), start.header.analysisType);
    text.nodeTable(mesh->nodes(), false, start.header.lengthUnit);
    text.elementTable(mesh->elements(), start.header.isAxisymmetric() ? ResultsTextWriter::ElementForm::FEAAxisymmetric
                                                                      : ResultsTextWriter::ElementForm::FEA);
    QList<MaterialEntry> entries;
    for (const InputMaterial &m : materials)
        entries.append(m.entry);
    text.materials(entries);
    writeConditions(text, start.root, *mesh);
    // A check run still gets the mesh, materials and conditions; only the solution tables are left
    // out.
    if (!start.commandLine.checkRun) {
        const InputElement *header = start.root.child(u"Header");
        const InputElement *output = header ? header->child(u"Output") : nullptr;
        // Without a Header or Output element the flags are an empty string, which write replaces
        // with its default set. The temporary object refers to the mesh, materials and header,
        // which outlive it here.
        FeaSolution(*mesh, materials, start.header).write(text, output ? output->text() : QString());
    }
    run.write(text.take());
    return run.finish();
}
