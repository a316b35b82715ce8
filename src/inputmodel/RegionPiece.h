// One shape piece of a region or a boundary-condition zone: a geometric shape with its box, one
// point of a polygon or polyhedron, the end marker of either, or a named command element (the
// rotation steps) placed between the shapes.
#pragma once

#include "inputmodel/geometry/Rect3.h"

#include <QString>

#include <memory>

class XMLElement;
class XMLNode;

/// The kind of a piece, by the codes the shape commands have always used.
enum class ShapeType : qint32 {
    Rect = 0,
    Oval = 1,
    PolygonPoint = 2,
    PolyhedronPoint = 3,
    PolyEnd = 4,
    Box = 5,
    Sphere = 6,
    Cylinder = 7,
    Torus = 8,
    Line = 9,
    Arc = 10,
    Command = 11,
};

/// Pieces are plain values: a region keeps them in one vector, so a polygon of a hundred
/// thousand points costs no allocation per point.
class RegionPiece
{
public:
    /// init: a rectangle with box origin (0, 0, 0) and size (1, 1, 1).
    RegionPiece();
    /// initWithType_box: a geometric piece with the start values of its options.
    RegionPiece(ShapeType type, const Rect3 &box);
    /// initWithType_command_value: a command piece (level 0, no box) written as the element
    /// `name` holding `text` (an empty element when the text is null).
    static RegionPiece command(const QString &name, const QString &text);

    ShapeType type() const { return m_type; }
    qint32 level() const { return m_level; }
    void setLevel(qint32 level) { m_level = level; }
    const Rect3 &box() const { return m_box; }

    /// Count of points, kept on the first point of a polygon or polyhedron.
    qint32 polyPts() const { return m_polyPts; }
    void incrementPolyPts() { ++m_polyPts; }
    /// Cylinder or torus axis: 1 x, 2 y, 3 z, -1 for an axis word that is none of them.
    qint32 axis() const { return m_axis; }
    void setAxis(qint32 axis) { m_axis = axis; }
    /// Cylinder or torus radius, tolerance of a 3D line or of an arc; -1 when not given.
    double radius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }
    /// Sector angles of a rectangle or oval, angles of an arc; a 2D line keeps its tolerance in
    /// the start angle.
    double arcStart() const { return m_arcStart; }
    double arcEnd() const { return m_arcEnd; }
    void setArcStart(double start, double end)
    {
        m_arcStart = start;
        m_arcEnd = end;
    }
    /// Set on pieces of the 3D reader; only then does a line write its z values.
    bool is3D() const { return m_is3D; }
    void setIs3D(bool is3D) { m_is3D = is3D; }
    /// The faces style of a polyhedron, on its first point; null until the polyhedron ends.
    const QString &polyType() const { return m_polyType; }
    void setPolyType(const QString &style) { m_polyType = style; }
    const QString &theCommand() const { return m_theCommand; }
    const QString &theChars() const { return m_theChars; }

    /// addToNodeRP. With a parent the piece writes itself into it (after the line end and indent
    /// of its kind) and returns null; without one it returns its new element, which the caller
    /// then owns (null for the kinds that write no element of their own).
    std::unique_ptr<XMLElement> addToNodeRP(XMLNode *parent) const;
    /// The same into `parent`; the analysis type plays no part. This lets a command piece stand
    /// among the entries of an image region.
    void addToNode(XMLNode *parent, int np) const;

private:
    std::unique_ptr<XMLElement> makeElement() const;

    ShapeType m_type = ShapeType::Rect;
    qint32 m_level = 0;
    Rect3 m_box = Rect3Make(0.0, 0.0, 0.0, 1.0, 1.0, 1.0);
    qint32 m_polyPts = 0;
    qint32 m_axis = 1;
    double m_radius = -1.0;
    double m_arcStart = -1.0;
    double m_arcEnd = -10.0;
    bool m_is3D = false;
    QString m_theCommand;
    QString m_theChars;
    QString m_polyType;
};
