// A boundary-condition zone: where its conditions apply (a line, an arc, a rectangle, a box, a
// point, or the nodes or particles that shapes select) and the ordered list of its conditions.
#pragma once

#include "inputmodel/BCStyle.h"
#include "inputmodel/Region.h"
#include "inputmodel/geometry/Rect3.h"

#include <QString>

#include <memory>
#include <vector>

class ReadInterface;
class XMLNode;

/// The kind of a zone, by its command's code.
enum class BCBlockType : qint32 {
    MoveLine = 0,
    LoadRect = 1,
    LoadLine = 2,
    FixLine = 3,
    FixPoint = 4,
    MoveArc = 5,
    LoadArc = 6,
    MoveBox = 7,
    LoadBox = 8,
    GridBC = 9,
    ParticleBC = 10,
};

class BCZone
{
public:
    /// initType_x1_x2_y1_y2: the four numbers in the order of the keywords x1, x2, y1, y2.
    /// A LoadRect takes its x range from (p1, p3) and its y range from (p2, p4), each sorted.
    /// GridBC and ParticleBC zones get an empty zone region for their shapes.
    BCZone(BCBlockType type, double p1, double p2, double p3, double p4);
    /// initType_x_y_keypt: a FixPoint at a keypoint (named) or at (x, y) (null name).
    static BCZone point(double x, double y, const QString &keypt);
    /// initType_path: a FixLine along the named path.
    static BCZone alongPath(const QString &path);

    BCZone(BCZone &&) = default;
    BCZone &operator=(BCZone &&) = default;

    /// Parses the rest of the command into a new condition of `type` made with the run's current
    /// boundary-condition ID. Returns the message when the arguments are wrong; null on success
    /// and also when a read failed (the reader has reported it); nothing is added then.
    QString addCondition(ReadInterface &reader, BCConditionType type, qint32 bcID);

    /// The absolute value is kept.
    void setTolerance(double tolerance);
    void setArcStart(double start, double end);
    void setAxis(qint32 axis) { m_axis = axis; }
    /// The box's minimum and maximum on each axis.
    void setBox(const Rect3 &box);
    void setSelect(bool select) { m_select = select; }
    void setKeypt(const QString &keypt) { m_keypt = keypt; }
    const QString &keypt() const { return m_keypt; }
    /// The path name of a FixLine along a path, else null.
    QString path() const;
    BCBlockType type() const { return m_type; }
    /// The shapes of a GridBC or ParticleBC zone; null for every other kind.
    Region *zoneRegion() const { return m_zoneRegion.get(); }
    /// Whether a shape command may add to the zone: never without a zone region; as the first
    /// shape (`firstShape`) only while the zone region is empty.
    bool allowsShape(bool firstShape) const;
    const std::vector<BCStyle> &conditions() const { return m_conditions; }

    double x1() const { return m_x1; }
    double x2() const { return m_x2; }
    double y1() const { return m_y1; }
    double y2() const { return m_y2; }
    double z1() const { return m_z1; }
    double z2() const { return m_z2; }
    double tolerance() const { return m_tolerance; }
    qint32 axis() const { return m_axis; }
    bool select() const { return m_select; }

    /// Appends the zone element with its conditions to the list element (GridBCs or
    /// ParticleBCs).
    void addToNode(XMLNode *parent) const;

private:
    explicit BCZone(BCBlockType type);

    BCBlockType m_type;
    double m_x1 = 0.0;
    double m_y1 = 0.0;
    double m_x2 = 0.0;
    double m_y2 = 0.0;
    double m_z1 = 0.0;
    double m_z2 = 0.0;
    double m_tolerance = -1.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    std::vector<BCStyle> m_conditions;
    QString m_keypt;
    bool m_select = false;
    qint32 m_axis = 0;
    std::unique_ptr<Region> m_zoneRegion;
};
