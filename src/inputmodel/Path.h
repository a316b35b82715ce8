// A path of an FEA mesh description: a named run of keypoints carrying a number of element
// intervals, which bounds areas.
#pragma once

#include "inputmodel/Keypoint.h"

#include <QString>

#include <memory>
#include <vector>

class XMLNode;

class Path
{
public:
    /// initWithID: an empty path `name` with `intervals` element intervals and the interval
    /// `ratio` (1 for even intervals).
    Path(const QString &name, qint32 intervals, double ratio);

    /// Appends a keypoint; the path shares it with every other path that names it, which is how
    /// paths meet.
    void addKeypoint(std::shared_ptr<Keypoint> keypoint);
    /// True once the path holds 2 or more keypoints.
    bool acceptablePath() const { return m_keys.size() >= 2; }

    const QString &nameID() const { return m_nameID; }
    void setNameID(const QString &name) { m_nameID = name; }
    qint32 intervals() const { return m_intervals; }
    double ratio() const { return m_ratio; }
    const std::vector<std::shared_ptr<Keypoint>> &keys() const { return m_keys; }
    /// Null for an empty path.
    Keypoint *firstKeypoint() const;
    /// Null for an empty path.
    Keypoint *lastKeypoint() const;
    /// The second keypoint of a path of exactly 3 keypoints; null otherwise.
    Keypoint *middleKeypoint() const;

    /// Whether the two paths can face each other across interface elements: the same numbers
    /// of keypoints and intervals, this path's first keypoint at the other's first (equal
    /// ratios) or at its last (inverse ratios, since the other runs the opposite way).
    bool isParallel(const Path &other) const;

    /// Appends "\n    " and the Path element with one keypt child per keypoint to `parent`
    /// (Mesh).
    void addToNode(XMLNode *parent) const;

private:
    qint32 m_intervals;
    double m_ratio;
    QString m_nameID;
    std::vector<std::shared_ptr<Keypoint>> m_keys;
};
