/*
 * Turns the keypoints, paths and areas of an input into numbered nodes and elements. build reads
 * them in that order because each kind refers to the one before by name, and it settles m_fine
 * from the areas before a path gets nodes. pathNodes makes a path's nodes on first use and returns
 * the same list afterwards, which joins neighbouring areas. meshArea fills four-path areas and
 * hands two-path ones to meshInterface. Node lists hold 0-based indexes, while element rows hold
 * 1-based numbers.
 */
#include "standins/TarvekFEA/FeaMesh.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// As built below, type 3 has eight nodes, types 4 and 6 have six, and type 8 has the eight of type
// 3 plus a centre node.
bool hasMidSideNodes(int type)
{
    return type == 3 || type == 4 || type == 6 || type == 8;
}

QList<qsizetype> reversed(QList<qsizetype> list)
{
    std::reverse(list.begin(), list.end());
    return list;
}

} // namespace

// Stops at the first problem, puts its text in *error and returns nothing, so error must point to
// a string.
std::optional<FeaMesh> FeaMesh::build(const InputElement &root, QString *error)
{
    FeaMesh mesh;
    const InputElement *input = root.child(u"Mesh");
    if (!input) {
        *error = QStringLiteral("The input has no Mesh element.");
        return std::nullopt;
    }
    // Missing Keypoints are not an error in themselves; the first path that names a keypoint then
    // fails. A repeated id replaces the earlier coordinates.
    if (const InputElement *keypoints = input->child(u"Keypoints")) {
        for (const InputElement *pt : keypoints->childrenNamed(u"pt"))
            mesh.m_keypoints.insert(pt->attribute(u"id"), {pt->number(u"x"), pt->number(u"y")});
    }
    for (const InputElement *p : input->childrenNamed(u"Path")) {
        Path path;
        // The count is cut to a whole number and raised to at least 1, so 2.9 gives 2 and 0 gives
        // 1. pathNodes divides by it.
        path.intervals = std::max(1, int(p->number(u"intervals", 1)));
        path.ratio = p->number(u"ratio", 1.0);
        for (const InputElement *k : p->childrenNamed(u"keypt")) {
            // Checking the names here lets pathNodes look keypoints up without a test of its own.
            const QString key = k->attribute(u"id");
            if (!mesh.m_keypoints.contains(key)) {
                *error = QStringLiteral("Path %1 names the undefined keypoint %2.").arg(p->attribute(u"id"), key);
                return std::nullopt;
            }
            path.keys.append(key);
        }
        if (path.keys.size() < 2) {
            *error = QStringLiteral("Path %1 needs two keypoints or more.").arg(p->attribute(u"id"));
            return std::nullopt;
        }
        mesh.m_paths.insert(p->attribute(u"id"), path);
    }
    const QList<const InputElement *> areas = input->childrenNamed(u"Area");
    // This pass has to finish before the meshing loop. A path meshed while m_fine was still 1
    // would stay cached without mid-side nodes, and a later area of type 3 would find too few.
    for (const InputElement *a : areas) {
        if (hasMidSideNodes(int(a->number(u"type", 2))))
            mesh.m_fine = 2;
    }
    for (const InputElement *a : areas) {
        const QString problem = mesh.meshArea(*a);
        if (!problem.isNull()) {
            *error = problem;
            return std::nullopt;
        }
    }
    // A mesh with elements also has nodes, which FeaSolution needs because it starts its bounding
    // box from node 0.
    if (mesh.m_elements.empty()) {
        *error = QStringLiteral("The input's Mesh has no area to mesh.");
        return std::nullopt;
    }
    return mesh;
}

// Returns the 0-based index of the new node. It does not look for a node already at that place;
// sharing comes from the path and keypoint tables. Growing m_nodes can move its rows, so
// references into it do not outlive a call.
qsizetype FeaMesh::addNode(double x, double y)
{
    m_nodes.push_back({x, y, 0.0});
    return qsizetype(m_nodes.size()) - 1;
}

QList<qsizetype> FeaMesh::pathNodes(const QString &name)
{
    // Without this lookup, a second area on the same path would get duplicate nodes and the mesh
    // would come apart along it.
    if (const auto found = m_pathNodes.constFind(name); found != m_pathNodes.constEnd())
        return *found;
    const auto p = m_paths.constFind(name);
    if (p == m_paths.constEnd())
        return {};
    const Path &path = *p;

    // Interval ends along the path's parameter, graded so that the last interval is ratio
    // times the first; mid-side nodes sit half-way along the parameter of their interval.
    const int n = path.intervals;
    // For three intervals and ratio 4, q is 4^(1/2) = 2, the lengths go 1:2:4 and the ends fall at
    // 0, 1/7, 3/7 and 1. A single interval, or a ratio that is not positive, gives equal spacing.
    const double q = n > 1 && path.ratio > 0.0 ? std::pow(path.ratio, 1.0 / (n - 1)) : 1.0;
    auto end = [&](int i) {
        // With q at 1 the geometric formula would be 0/0, so equal spacing takes over close to it.
        return std::abs(q - 1.0) < 1e-12 ? double(i) / n : (std::pow(q, i) - 1.0) / (std::pow(q, n) - 1.0);
    };
    QList<double> parameters;
    // Gives n + 1 parameters, or 2n + 1 with mid-side nodes: two equal intervals become 0, 0.25,
    // 0.5, 0.75 and 1.
    for (int i = 0; i <= n; ++i) {
        if (i > 0 && m_fine == 2)
            parameters.append(0.5 * (end(i - 1) + end(i)));
        parameters.append(end(i));
    }

    auto key = [this](const QString &k) { return m_keypoints.value(k); };
    auto at = [&](double s) -> std::pair<double, double> {
        if (path.keys.size() == 3) {
            const auto k0 = key(path.keys[0]), k1 = key(path.keys[1]), k2 = key(path.keys[2]);
            // Quadratic weights that sum to 1. At s = 0.5 they are 0, 1 and 0, so the curve passes
            // through the middle keypoint; at s = 0.25 they are 0.375, 0.75 and -0.125.
            const double w0 = (1 - s) * (1 - 2 * s), w1 = 4 * s * (1 - s), w2 = s * (2 * s - 1);
            return {w0 * k0.first + w1 * k1.first + w2 * k2.first, w0 * k0.second + w1 * k1.second + w2 * k2.second};
        }
        const qsizetype segments = path.keys.size() - 1;
        // With other keypoint counts the path is a chain of straight segments with equal shares of
        // the parameter, whatever their lengths. For five keypoints and s = 0.6, s * segments is
        // 2.4, hence segment 2 at f = 0.4. The minimum keeps s = 1 in the last segment.
        const qsizetype i = std::min<qsizetype>(segments - 1, qsizetype(s * segments));
        const double f = s * segments - i;
        const auto a = key(path.keys[i]), b = key(path.keys[i + 1]);
        return {a.first + f * (b.first - a.first), a.second + f * (b.second - a.second)};
    };
    // Paths that end at the same keypoint must get the same node index, because meshArea compares
    // indexes, not coordinates, to see whether sides meet. Keypoints inside a path are not entered
    // here.
    auto keypointNode = [&](const QString &k) {
        if (!m_keypointNodes.contains(k)) {
            const auto xy = key(k);
            m_keypointNodes.insert(k, addNode(xy.first, xy.second));
        }
        return m_keypointNodes.value(k);
    };

    QList<qsizetype> nodes;
    nodes.append(keypointNode(path.keys.first()));
    for (qsizetype i = 1; i + 1 < parameters.size(); ++i) {
        const auto xy = at(parameters[i]);
        nodes.append(addNode(xy.first, xy.second));
    }
    nodes.append(keypointNode(path.keys.last()));
    m_pathNodes.insert(name, nodes);
    return nodes;
}

QString FeaMesh::meshArea(const InputElement &area)
{
    // A null return means the area was meshed; otherwise the text names the problem and build
    // gives up the mesh.
    QList<QList<qsizetype>> sides;
    for (const InputElement *p : area.childrenNamed(u"path")) {
        const QString name = p->attribute(u"id");
        QList<qsizetype> nodes = pathNodes(name);
        if (nodes.isEmpty())
            return QStringLiteral("An area names the undefined path %1.").arg(name);
        sides.append(nodes);
    }
    const int type = int(area.number(u"type", 2));
    if (sides.size() == 2)
        return meshInterface(area, sides, type);
    if (sides.size() != 4)
        return QStringLiteral("An area needs two or four paths.");
    // What passes is types 1, 2, 3, 4 and 8, the cases of the switch below.
    if (type < 1 || type > 8 || type == 5 || type == 6 || type == 7)
        return QStringLiteral("Elements of type %1 cannot mesh a four-path area.").arg(type);

    // Orient the paths into a loop whose corners are shared nodes.
    auto touches = [](const QList<qsizetype> &side, qsizetype node) { return side.first() == node || side.last() == node; };
    // Side 0 has no predecessor to line up with, so it is turned when its end is not on side 1.
    // Sides running B to A and B to C become A to B and B to C; the loop below then turns the
    // later sides to follow.
    if (!touches(sides[1], sides[0].last()))
        sides[0] = reversed(sides[0]);
    for (int i = 1; i < 4; ++i) {
        if (sides[i].first() != sides[i - 1].last())
            sides[i] = reversed(sides[i]);
        if (sides[i].first() != sides[i - 1].last())
            return QStringLiteral("The paths of an area must meet end to end.");
    }
    if (sides[3].last() != sides[0].first())
        return QStringLiteral("The paths of an area must close a loop.");
    // Elements run counterclockwise: turn a clockwise loop round.
    double twiceArea = 0.0;
    // Shoelace sum over the four corners: a counterclockwise unit square gives 2. Curved sides
    // count as straight here, since only the direction round the loop matters.
    for (int i = 0; i < 4; ++i) {
        const NodeRow &a = m_nodes[size_t(sides[i].first())], &b = m_nodes[size_t(sides[(i + 1) % 4].first())];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    if (twiceArea < 0.0)
        sides = {reversed(sides[3]), reversed(sides[2]), reversed(sides[1]), reversed(sides[0])};
    // Measured after the turn above, which swaps the two directions. These are steps between
    // nodes, not elements: three intervals with mid-side nodes make m = 6.
    const qsizetype m = sides[0].size() - 1, n = sides[1].size() - 1;
    if (sides[2].size() - 1 != m || sides[3].size() - 1 != n)
        return QStringLiteral("Opposite paths of an area need the same number of intervals.");

    // Grid (i, j) of the area: boundary nodes from the paths, inner nodes made when used.
    std::vector<qsizetype> grid(size_t((m + 1) * (n + 1)), -1);
    // The grid is stored row by row in j, and -1 marks a place without a node.
    auto slot = [&](qsizetype i, qsizetype j) -> qsizetype & { return grid[size_t(j * (m + 1) + i)]; };
    // Sides 2 and 3 run back along the loop, hence m - i and n - j. Corners are written twice with
    // the same node, because the loop is closed.
    for (qsizetype i = 0; i <= m; ++i) {
        slot(i, 0) = sides[0][i];
        slot(i, n) = sides[2][m - i];
    }
    for (qsizetype j = 0; j <= n; ++j) {
        slot(m, j) = sides[1][j];
        slot(0, j) = sides[3][n - j];
    }
    // Making inner nodes on demand keeps areas of 3- and 4-node elements from adding unused ones
    // when m_fine is 2. The result is 1-based, ready for an element row.
    auto node = [&](qsizetype i, qsizetype j) {
        qsizetype &s = slot(i, j);
        if (s < 0) {
            const double u = double(i) / m, v = double(j) / n;
            // Returns a copy, so the rows used below do not depend on m_nodes staying in place.
            auto point = [&](qsizetype a, qsizetype b) { return m_nodes[size_t(slot(a, b))]; };
            const NodeRow b = point(i, 0), t = point(i, n), l = point(0, j), r = point(m, j);
            const NodeRow c0 = point(0, 0), c1 = point(m, 0), c2 = point(m, n), c3 = point(0, n);
            // Adds the blend between bottom and top to the blend between left and right, then
            // subtracts the bilinear blend of the corners, which the sum holds twice. On the
            // boundary this gives back the path's own points.
            auto coons = [&](double NodeRow::*c) {
                return (1 - v) * b.*c + v * t.*c + (1 - u) * l.*c + u * r.*c
                     - ((1 - u) * (1 - v) * c0.*c + u * (1 - v) * c1.*c + u * v * c2.*c + (1 - u) * v * c3.*c);
            };
            s = addNode(coons(&NodeRow::x), coons(&NodeRow::y));
        }
        return qint32(s + 1);
    };

    ElementRow proto;
    proto.type = type;
    proto.material = qint32(area.number(u"mat", 1));
    proto.angle = area.number(u"angle");
    proto.thickness = area.number(u"thick", 1.0);
    const bool flip = area.number(u"flip") != 0.0;
    // The order of the pairs is the node order of the element: corners first, then mid-side nodes
    // starting between the first two corners. FeaSolution relies on the corners coming first.
    auto add = [&](std::initializer_list<std::pair<qsizetype, qsizetype>> at) {
        ElementRow e = proto;
        for (const auto &[i, j] : at)
            e.nodes[e.nodeCount++] = node(i, j);
        m_elements.push_back(e);
    };
    const qsizetype f = m_fine;
    for (qsizetype J = 0; J < n; J += f) {
        for (qsizetype I = 0; I < m; I += f) {
            // h is 0 when m_fine is 1, but the cases that use it belong to types that make build
            // set m_fine to 2. Path node counts then make m and n even, so I1 and J1 stay on the
            // grid.
            const qsizetype h = f / 2, I1 = I + f, J1 = J + f;
            switch (type) {
            case 2: add({{I, J}, {I1, J}, {I1, J1}, {I, J1}}); break;
            case 3: add({{I, J}, {I1, J}, {I1, J1}, {I, J1}, {I + h, J}, {I1, J + h}, {I + h, J1}, {I, J + h}}); break;
            case 8:
                add({{I, J}, {I1, J}, {I1, J1}, {I, J1}, {I + h, J}, {I1, J + h}, {I + h, J1}, {I, J + h}, {I + h, J + h}});
                break;
            case 1:
                // flip chooses the diagonal: from (I1, J) to (I, J1) when set, otherwise from (I,
                // J) to (I1, J1). Both triangles stay counterclockwise.
                if (flip) {
                    add({{I, J}, {I1, J}, {I, J1}});
                    add({{I1, J}, {I1, J1}, {I, J1}});
                } else {
                    add({{I, J}, {I1, J}, {I1, J1}});
                    add({{I, J}, {I1, J1}, {I, J1}});
                }
                break;
            // The two triangles share the node at (I + h, J + h), the middle of their diagonal.
            case 4:
                if (flip) {
                    add({{I, J}, {I1, J}, {I, J1}, {I + h, J}, {I + h, J + h}, {I, J + h}});
                    add({{I1, J}, {I1, J1}, {I, J1}, {I1, J + h}, {I + h, J1}, {I + h, J + h}});
                } else {
                    add({{I, J}, {I1, J}, {I1, J1}, {I + h, J}, {I1, J + h}, {I + h, J + h}});
                    add({{I, J}, {I1, J1}, {I, J1}, {I + h, J + h}, {I + h, J1}, {I, J + h}});
                }
                break;
            }
        }
    }
    return {};
}

QString FeaMesh::meshInterface(const InputElement &area, const QList<QList<qsizetype>> &sides, int type)
{
    if (type != 5 && type != 6)
        return QStringLiteral("A two-path area needs interface elements (type 5 or 6).");
    const QList<qsizetype> &a = sides[0];
    // A copy, since it may be turned round while the cached path must keep its own direction.
    QList<qsizetype> b = sides[1];
    if (a.size() != b.size())
        return QStringLiteral("The two paths of an interface area need the same number of intervals.");
    // The second face runs the same way as the first: start at the end nearer its start.
    auto distance = [this](qsizetype p, qsizetype q) {
        const NodeRow &u = m_nodes[size_t(p)], &w = m_nodes[size_t(q)];
        return std::hypot(u.x - w.x, u.y - w.y);
    };
    if (distance(a.first(), b.last()) < distance(a.first(), b.first()))
        b = reversed(b);
    ElementRow proto;
    proto.type = type;
    proto.material = qint32(area.number(u"mat", 1));
    proto.angle = area.number(u"angle");
    proto.thickness = area.number(u"thick", 1.0);
    const qsizetype f = m_fine;
    // With five nodes on a side and m_fine 2, k takes 0 and 2 and makes two elements. Type 6 makes
    // m_fine 2, so k + 2 stays in range; type 5 uses k + f and so steps over mid-side nodes.
    for (qsizetype k = 0; k + f < a.size(); k += f) {
        ElementRow e = proto;
        // First face forward, second face back, so the nodes go round the element.
        const QList<qsizetype> corners = type == 5 ? QList<qsizetype>{a[k], a[k + f], b[k + f], b[k]}
                                                   : QList<qsizetype>{a[k], a[k + 1], a[k + 2], b[k + 2], b[k + 1], b[k]};
        // For a = 0, 1, ... and b = 7, 8, ... with m_fine 1, the first type 5 element gets the
        // numbers 1, 2, 9, 8.
        for (qsizetype c : corners)
            e.nodes[e.nodeCount++] = qint32(c + 1);
        m_elements.push_back(e);
    }
    return {};
}

} // namespace standin
