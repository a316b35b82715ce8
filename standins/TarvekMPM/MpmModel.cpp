/*
 * Turns an MPM input into a grid, materials, an archive schedule, particles, crack points and
 * gravity, and writes the model sections of the results text. build() runs the steps in a fixed
 * order, because filling the bodies needs the grid and the material densities. Particles and
 * cracks end up in flat lists whose order matters: writeModel() numbers nodes and particles by
 * their position, starting from 1. It reads boundary conditions and tasks straight from the input
 * tree, so it should be given the same root as build().
 */
#include "standins/TarvekMPM/MpmModel.h"

#include "standins/common/RegionShapes.h"
#include "standins/common/ZoneSelection.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

constexpr double kPi = 3.14159265358979323846;

/// Material points per element side for a count per element (n*n in 2D, n*n*n in 3D).
int perSide(double perElement, int dims)
{
    // Takes the square or cube root and rounds it: 8 in 3D and 4 in 2D both give 2 per side, and 5
    // in 2D gives 2.24, so 2 again. A count of 0 still yields one point, and the sign is ignored.
    const double n = std::round(std::pow(std::abs(perElement), 1.0 / dims));
    return std::max(1, int(n));
}

// A zero vector is left as it is, so coincident points end up with a zero normal rather than NaN.
void normalise(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0) {
        for (int a = 0; a < 3; ++a)
            v[a] /= length;
    }
}

} // namespace

// Returns nothing, with *error set, when the grid is unusable or a particle refers to an unknown
// material. An input without bodies or cracks is still a valid model.
std::optional<MpmModel> MpmModel::build(const InputElement &root, const AnalysisHeader &header, QString *error)
{
    const std::optional<MpmGrid> grid = MpmGrid::fromInput(root, header.isThreeD(), error);
    if (!grid)
        return std::nullopt;
    MpmModel model(header, *grid);
    model.m_materials = InputMaterial::readAll(root, false);
    model.m_schedule = ArchiveSchedule::fromHeader(root.child(u"MPMHeader"));
    model.fillRegions(root);
    // Material numbers are 1-based. The check runs over particles, not bodies, so a body that
    // produced no points is not checked.
    for (const Particle &p : model.m_particles) {
        if (p.material < 1 || p.material > model.m_materials.size()) {
            *error = QStringLiteral("A body names material %1, which the input does not define.").arg(p.material);
            return std::nullopt;
        }
    }
    model.readCracks(root);
    model.readGravity(root);
    return model;
}

// Collects the bodies and holes in input order, then scans the grid cells under each body's
// bounding box and lays a regular pattern of points in every cell. A point is kept if the body's
// shapes contain it and no earlier region does. Without a MaterialPoints element the model has no
// particles.
void MpmModel::fillRegions(const InputElement &root)
{
    const InputElement *points = root.child(u"MaterialPoints");
    if (!points)
        return;
    const int dims = m_grid.dimensions();
    const InputElement *mpmHeader = root.child(u"MPMHeader");
    // Both defaults mean two points per cell side; a body's own MatlPtsPerElement takes
    // precedence.
    const double defaultPerElement = mpmHeader ? mpmHeader->childNumber(u"MatlPtsPerElement", dims == 3 ? 8 : 4)
                                               : (dims == 3 ? 8 : 4);
    // Legacy densities are in g/cm^3 and lengths in mm: a mm^3 is a thousandth of a cm^3.
    const double densityUnits = m_header.legacyUnits ? 0.001 : 1.0;

    // Bodies and holes share one list because their input order decides who owns a point. The
    // element pointer is borrowed, and min and max are filled by bounds().
    struct Region {
        const InputElement *element;
        bool body;
        RegionShapes shapes;
        double min[3], max[3];
    };
    std::vector<Region> regions;
    for (const InputElement &e : points->children()) {
        const bool body = e.name() == QLatin1String("Body");
        if (!body && e.name() != QLatin1String("Hole"))
            continue;
        Region r{&e, body, RegionShapes::of(e), {}, {}};
        // A region that reports no bounds is dropped, so it neither makes points nor keeps others
        // out.
        if (r.shapes.bounds(r.min, r.max))
            regions.push_back(std::move(r));
    }

    for (size_t ri = 0; ri < regions.size(); ++ri) {
        const Region &region = regions[ri];
        if (!region.body)
            continue;
        const InputElement &body = *region.element;
        const int n = perSide(body.childNumber(u"MatlPtsPerElement", defaultPerElement), dims);
        // In 2D the third axis keeps the range 0 to 0, so the k loop below runs once.
        int first[3] = {0, 0, 0}, last[3] = {0, 0, 0};
        bool outside = false;
        for (int a = 0; a < dims; ++a) {
            const double lo = std::max(region.min[a], m_grid.min()[a]);
            const double hi = std::min(region.max[a], m_grid.max()[a]);
            // cellIndex() clamps to the grid, so without this test a body beyond the edge would be
            // scanned over the border cells.
            outside = outside || lo > hi;
            first[a] = m_grid.cellIndex(a, lo);
            last[a] = m_grid.cellIndex(a, hi);
        }
        if (outside)
            continue;

        // Holds what the points of one body have in common; origin and mass are set per point
        // further down.
        Particle proto;
        proto.material = qint16(body.number(u"mat", 1));
        proto.velocity[0] = body.number(u"vx");
        proto.velocity[1] = body.number(u"vy");
        proto.velocity[2] = dims == 3 ? body.number(u"vz") : 0.0;
        proto.angle = body.number(u"angle");
        proto.thickness = dims == 3 ? 1.0 : body.number(u"thick", m_grid.thickness());
        // An unknown material number gives a null pointer and a density of 1 for now; build()
        // refuses the model afterwards if such a particle was made.
        const InputMaterial *material =
            proto.material >= 1 && proto.material <= m_materials.size() ? &m_materials[proto.material - 1] : nullptr;
        const double rho = material ? material->rho : 1.0;
        // Despite its name this becomes the volume of one point, not of the cell: a 1 by 1 cell
        // with n = 2 and thickness 5 gives 0.5 * 0.5 * 5 = 1.25.
        double cellVolume = 1.0;
        for (int a = 0; a < 3; ++a) {
            proto.size[a] = a < dims ? m_grid.cell()[a] / n : proto.thickness;
            cellVolume *= proto.size[a];
        }

        for (int k = first[2]; k <= last[2]; ++k) {
            for (int j = first[1]; j <= last[1]; ++j) {
                for (int i = first[0]; i <= last[0]; ++i) {
                    const int cell[3] = {i, j, k};
                    for (int sub = 0; sub < (dims == 3 ? n * n * n : n * n); ++sub) {
                        // Splits the running number into a position per axis, x fastest: with n =
                        // 2 in 3D, sub = 5 gives 1, 0, 1. In 2D the third value is 0.
                        const int local[3] = {sub % n, (sub / n) % n, sub / (n * n)};
                        double p[3] = {0.0, 0.0, 0.0};
                        // Points sit at the centres of the sub-cells: cell 3 with local 1 and n =
                        // 2 lies (3 + 1.5 / 2) = 3.75 cells from the grid minimum.
                        for (int a = 0; a < dims; ++a)
                            p[a] = m_grid.min()[a] + (cell[a] + (local[a] + 0.5) / n) * m_grid.cell()[a];
                        if (!region.shapes.contains(p))
                            continue;
                        // A point belongs to the first region that holds it; a hole keeps it empty.
                        bool taken = false;
                        // Looks only at regions listed before this one, so a hole has to precede a
                        // body to cut it.
                        for (size_t e = 0; e < ri && !taken; ++e)
                            taken = regions[e].shapes.contains(p);
                        if (taken)
                            continue;
                        Particle particle = proto;
                        std::copy(p, p + 3, particle.origin);
                        // Axisymmetric points carry the mass of one radian about the axis.
                        const double volume = m_header.isAxisymmetric() ? cellVolume / proto.thickness * p[0] : cellVolume;
                        // In legacy units a density of 2 and a volume of 1.25 give 2 * 1.25 *
                        // 0.001 = 0.0025 g.
                        particle.mass = rho * volume * densityUnits;
                        m_particles.push_back(particle);
                    }
                }
            }
        }
    }
}

// Each CrackList is gathered in its own vector, so that flags and 2D normals do not reach across
// to a neighbouring crack, and is then appended to m_cracks. The elements are followed like pen
// strokes: current holds the point from which the next Line starts.
void MpmModel::readCracks(const InputElement &root)
{
    for (const InputElement *list : root.childrenNamed(u"CrackList")) {
        std::vector<CrackPoint> points;
        auto add = [&points](double x, double y, double z, qint16 traction) {
            CrackPoint c;
            c.origin[0] = x;
            c.origin[1] = y;
            c.origin[2] = z;
            c.tractionMaterial = traction;
            // Separates the cracks in the flat list: lists of three and two points give -1, -2,
            // -2, -1, -2.
            c.startFlag = points.empty() ? -1 : -2;
            points.push_back(c);
        };
        double current[2] = {0.0, 0.0};
        for (const InputElement &e : list->children()) {
            // A negative material number is taken as 0.
            const qint16 traction = qint16(std::max(0.0, e.number(u"mat")));
            const QString &n = e.name();
            if (n == QLatin1String("pt")) {
                current[0] = e.number(u"x");
                current[1] = e.number(u"y");
                add(current[0], current[1], 0.0, traction);
            } else if (n == QLatin1String("Line")) {
                const int steps = std::max(1, int(e.number(u"resolution", 1)));
                const double to[2] = {e.number(u"xmax"), e.number(u"ymax")};
                // Starts at 1 because the starting point normally stands in the list already. From
                // (0, 0) to (4, 0) with resolution 4 this adds x = 1, 2, 3 and 4.
                for (int s = 1; s <= steps; ++s) {
                    const double f = double(s) / steps;
                    add(current[0] + f * (to[0] - current[0]), current[1] + f * (to[1] - current[1]), 0.0, traction);
                }
                current[0] = to[0];
                current[1] = to[1];
            } else if (n == QLatin1String("Circle")) {
                const int steps = std::max(1, int(e.number(u"resolution", 1)));
                const double x0 = e.number(u"xmin"), x1 = e.number(u"xmax");
                const double y0 = e.number(u"ymin"), y1 = e.number(u"ymax");
                const double a0 = e.number(u"start_angle") * kPi / 180.0, a1 = e.number(u"end_angle") * kPi / 180.0;
                // Walks the ellipse inscribed in the box, again without its starting point. For a
                // box from 0 to 2 on both axes, angles 0 to 180 and resolution 2, it adds (1, 2)
                // and (0, 1).
                for (int s = 1; s <= steps; ++s) {
                    const double a = a0 + (a1 - a0) * s / steps;
                    add(0.5 * (x0 + x1) + 0.5 * (x1 - x0) * std::cos(a), 0.5 * (y0 + y1) + 0.5 * (y1 - y0) * std::sin(a),
                        0.0, traction);
                }
                current[0] = x1;
                current[1] = y1;
            } else if (n == QLatin1String("Plane")) {
                double corner[3][3];
                for (int v = 0; v < 3; ++v) {
                    // The attributes are V0x, V0y and so on up to V2z, one corner per digit.
                    for (int a = 0; a < 3; ++a)
                        corner[v][a] = e.number(QStringLiteral("V%1%2").arg(v).arg(QChar(u'x' + a)));
                    add(corner[v][0], corner[v][1], corner[v][2], traction);
                }
                // The normal is the cross product of the two edges leaving the first corner, so
                // the order of the corners sets its direction: (0, 0, 0), (1, 0, 0), (0, 1, 0)
                // gives +z.
                const double u[3] = {corner[1][0] - corner[0][0], corner[1][1] - corner[0][1], corner[1][2] - corner[0][2]};
                const double w[3] = {corner[2][0] - corner[0][0], corner[2][1] - corner[0][1], corner[2][2] - corner[0][2]};
                double normal[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
                normalise(normal);
                // The three corners were added just above, so they are the last three points of
                // the list.
                for (size_t i = points.size() - 3; i < points.size(); ++i)
                    std::copy(normal, normal + 3, points[i].normal);
            } else if (n == QLatin1String("Mesh")) {
                // Only the node positions are taken, with traction material 0; no normal is
                // computed for them here.
                if (const InputElement *nodes = e.child(u"NodeList")) {
                    for (const InputElement *pt : nodes->childrenNamed(u"pt"))
                        add(pt->number(u"x"), pt->number(u"y"), pt->number(u"z"), 0);
                }
            }
        }
        // In 2D the surfaces open across the crack line: the normal of the local direction.
        if (!m_grid.threeD()) {
            // Each point uses the direction from its predecessor to its successor, and the end
            // points use their single neighbour. Turning that by 90 degrees counter-clockwise
            // gives the normal: a crack running along +x gets +y. A single point has no direction
            // and is skipped. Normals set by a Plane are replaced here in 2D.
            for (size_t i = 0; i < points.size() && points.size() > 1; ++i) {
                const CrackPoint &before = points[i == 0 ? 0 : i - 1];
                const CrackPoint &after = points[i + 1 < points.size() ? i + 1 : i];
                double normal[3] = {before.origin[1] - after.origin[1], after.origin[0] - before.origin[0], 0.0};
                normalise(normal);
                std::copy(normal, normal + 3, points[i].normal);
            }
        }
        m_cracks.insert(m_cracks.end(), points.begin(), points.end());
    }
}

void MpmModel::readGravity(const InputElement &root)
{
    if (const InputElement *g = root.child(u"Gravity")) {
        m_gravity[0] = g->childNumber(u"BodyXForce");
        m_gravity[1] = g->childNumber(u"BodyYForce");
        // A z force in a 2D input is ignored.
        m_gravity[2] = m_grid.threeD() ? g->childNumber(u"BodyZForce") : 0.0;
    }
}

void MpmModel::writeModel(ResultsTextWriter &text, const InputElement &root) const
{
    text.analysisDescription(m_header.title, m_header.user, m_header.description);
    text.nodesAndElements(m_grid.nodeCount(), m_grid.elementCount(), m_header.analysisType);
    // Kept in a variable because the zone selection below needs the same positions in the same
    // order.
    const std::vector<NodeRow> nodes = m_grid.nodes();
    text.nodeTable(nodes, m_grid.threeD(), m_header.lengthUnit);
    text.elementTable(m_grid.elements(), ResultsTextWriter::ElementForm::MPM);
    QList<MaterialEntry> entries;
    for (const InputMaterial &m : m_materials)
        entries.append(m.entry);
    text.materials(entries);

    // Grid velocities on the nodes of each zone, within half a cell of lines.
    QList<GridConditionRow> gridRows;
    if (const InputElement *bcs = root.child(u"GridBCs")) {
        for (const InputElement &zone : bcs->children()) {
            if (!ZoneSelection::isZone(zone))
                continue;
            // The selection returns 0-based positions in nodes; adding 1 gives the node numbers of
            // the node table.
            const QList<qsizetype> chosen = ZoneSelection::select(zone, nodes, 0.5 * m_grid.minCell());
            for (const InputElement *bc : zone.childrenNamed(u"DisBC")) {
                // There is one row per condition and node, so a node chosen by two zones appears
                // twice.
                for (qsizetype node : chosen) {
                    gridRows.append({qint32(node + 1), qint32(bc->number(u"dir", 1)), qint32(bc->number(u"style", 1)),
                                     bc->number(u"vel"), bc->number(u"time"), bc->number(u"angle"), bc->number(u"angle2")});
                }
            }
        }
    }
    if (!gridRows.isEmpty())
        text.gridConditions(gridRows);

    QList<ParticleLoadRow> loadRows;
    if (const InputElement *bcs = root.child(u"ParticleBCs")) {
        // Copied in the order of m_particles, so that a chosen index plus 1 is the particle
        // number.
        std::vector<NodeRow> positions;
        positions.reserve(m_particles.size());
        for (const Particle &p : m_particles)
            positions.push_back({p.origin[0], p.origin[1], p.origin[2]});
        for (const InputElement &zone : bcs->children()) {
            if (!ZoneSelection::isZone(zone))
                continue;
            const QList<qsizetype> chosen = ZoneSelection::select(zone, positions, 0.5 * m_grid.minCell());
            for (const InputElement *bc : zone.childrenNamed(u"LoadBC")) {
                for (qsizetype particle : chosen) {
                    loadRows.append({qint32(particle + 1), qint32(bc->number(u"dir", 1)), qint32(bc->number(u"style", 1)),
                                     bc->number(u"load"), bc->number(u"time")});
                }
            }
        }
    }
    if (!loadRows.isEmpty())
        text.particleLoads(loadRows);

    text.massMatrix(qsizetype(m_particles.size()), m_grid.cell(), m_grid.threeD());

    QStringList tasks;
    const InputElement *mpmHeader = root.child(u"MPMHeader");
    if (mpmHeader && mpmHeader->child(u"Poroelasticity"))
        tasks.append(QStringLiteral("Coupled pore pressure calculations"));
    if (const InputElement *custom = root.child(u"CustomTasks")) {
        for (const InputElement *task : custom->childrenNamed(u"Schedule"))
            tasks.append(QStringLiteral("Custom task: %1").arg(task->attribute(u"name")));
    }
    // Like the condition and load sections, this one is left out when it has no rows.
    if (!tasks.isEmpty())
        text.customTasks(tasks);
}

} // namespace standin
