// A named point of an FEA mesh description: paths run through keypoints, and boundary conditions,
// the polar origin and "@key" words name them.
#pragma once

#include <QString>

class XMLNode;

class Keypoint
{
public:
    /// initWithID: the keypoint `name` at (x, y).
    Keypoint(const QString &name, double x, double y);

    const QString &nameID() const { return m_nameID; }
    void setNameID(const QString &name) { m_nameID = name; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    /// Both coordinates at once.
    void getX(double &x, double &y) const
    {
        x = m_x;
        y = m_y;
    }
    /// Whether the two keypoints lie at the same place (each coordinate NearlyEqual). Paths meet
    /// only at the same keypoint object; this serves the facing test of interface paths.
    bool samePtAs(const Keypoint &other) const;

    /// Appends "\n      " and the empty element pt with x, y and id to `parent` (Keypoints).
    void addToNode(XMLNode *parent) const;

private:
    double m_x;
    double m_y;
    QString m_nameID;
};
