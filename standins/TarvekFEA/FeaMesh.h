// The structured mesh the FEA stand-in makes from the input's keypoints, paths and areas.
#pragma once

#include "standins/common/InputElement.h"
#include "standins/writer/ResultsTextWriter.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace standin {

/// A four-path area is meshed by transfinite interpolation between its paths: opposite paths
/// need the same number of intervals. A two-path area makes interface elements between its
/// paths. Paths through three keypoints are quadratic curves; a path ratio grades its intervals
/// geometrically. Areas that share a path share its nodes. When any area has elements with
/// mid-side nodes (types 3, 4, 6 and 8), every path gets nodes at the middle of its intervals,
/// which the areas of 3- and 4-node elements then leave unused.
class FeaMesh {
public:
    static std::optional<FeaMesh> build(const InputElement &root, QString *error);

    const std::vector<NodeRow> &nodes() const { return m_nodes; }
    const std::vector<ElementRow> &elements() const { return m_elements; }
    /// 0-based nodes along a path in the path's own direction; empty for an unknown path.
    QList<qsizetype> pathNodes(const QString &path);
    /// The 0-based node of a keypoint used by the mesh, or -1.
    qsizetype keypointNode(const QString &keypoint) const { return m_keypointNodes.value(keypoint, -1); }

private:
    struct Path {
        QStringList keys;
        int intervals = 1;
        double ratio = 1.0;
    };

    qsizetype addNode(double x, double y);
    QString meshArea(const InputElement &area);
    QString meshInterface(const InputElement &area, const QList<QList<qsizetype>> &sides, int type);

    QHash<QString, std::pair<double, double>> m_keypoints;
    QHash<QString, Path> m_paths;
    QHash<QString, qsizetype> m_keypointNodes;
    QHash<QString, QList<qsizetype>> m_pathNodes;
    /// Nodes per element interval along the paths: 1, or 2 when mid-side nodes are needed.
    int m_fine = 1;
    std::vector<NodeRow> m_nodes;
    std::vector<ElementRow> m_elements;
};

} // namespace standin
