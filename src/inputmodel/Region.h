// A body of material, or a hole, of the analysis: an ordered list of shape pieces with the
// region's initial state. A boundary-condition zone keeps a hole region of its own to hold the
// shapes that select its nodes or particles.
#pragma once

#include "inputmodel/RegionPiece.h"
#include "inputmodel/geometry/Point3.h"

#include <QString>

#include <vector>

class Matrix3;
class ReadInterface;
class XMLNode;

class Region
{
public:
    /// init: a hole (material 0, velocity (0, 0), thickness 1).
    Region();
    /// initWithMat: a body, or a hole for material 0. In 3D MPM the thickness holds the initial
    /// z velocity.
    Region(qint32 matnum, double vx, double vy, double thickness);

    /// Adds one shape read from the rest of the command for the lower-cased shape word; false
    /// for a word that names no shape. The caller has checked that the shape suits the
    /// analysis's dimension.
    bool addUsing(const QString &shapeWord, ReadInterface &reader, bool threeD);
    /// A 2D rectangle, oval, line or arc: x1 x2 y1 y2 [start|tolerance [end [tolerance]]].
    void addRectOfType(ShapeType type, ReadInterface &reader);
    /// A polygon point (x y), or, without arguments, the end of the open polygon.
    void addPolyPtType(ReadInterface &reader);
    /// A polyhedron point (x y z), or the end of the open polyhedron with its faces style.
    void addPolyPtType3D(ReadInterface &reader);
    /// A box, sphere, cylinder (with axis [radius]), torus (axis [radius]) or 3D line
    /// ([tolerance]): x1 x2 y1 y2 z1 z2 first.
    void add3DShapeOfType(ShapeType type, ReadInterface &reader);
    /// Appends a piece as it is (the rotation steps).
    void addPiece(const RegionPiece &piece) { m_pieces.push_back(piece); }
    /// Nests the last piece at `level`; true when the nesting is valid. The level stays set on
    /// a shape even when the nesting is refused (the caller stops the run).
    bool setLastPieceLevel(qint32 level);

    /// Builds the Deform element from the displacement gradient `g` (deformation gradient less
    /// the identity), the translation and the origin; false when the region has one already.
    bool addTransform(const Matrix3 &g, const Point3 &translation, const Point3 &origin);
    /// The Deform element text for the gradient rows `g`; null when it would carry nothing.
    static QString deformText(const double (&g)[3][3], bool is2D, const Point3 &translation, const Point3 &origin);

    void setAngle(double angle);
    void setTemperature(double temperature);
    void setConcentration(double concentration);
    void setPorepressure(double porepressure);
    void setPtsperside(qint32 ptsPerSide);
    void setFEAAngle(const QString &text) { m_FEAAngle = text; }
    void setVelX0(const QString &text) { m_velX0 = text; }
    void setVelY0(const QString &text) { m_velY0 = text; }
    void setVelZ0(const QString &text) { m_velZ0 = text; }
    void setLp0X(const QString &text) { m_Lp0X = text; }
    void setLp0Y(const QString &text) { m_Lp0Y = text; }
    void setLp0Z(const QString &text) { m_Lp0Z = text; }
    void setDeform(const QString &text) { m_deform = text; }
    void setNumLp0X(double x, double y, double z);

    qint32 matnum() const { return m_matnum; }
    double velocityX() const { return m_velocityX; }
    double velocityY() const { return m_velocityY; }
    double thickness() const { return m_thickness; }
    const QString &deform() const { return m_deform; }
    const std::vector<RegionPiece> &pieces() const { return m_pieces; }

    /// Appends the Body or Hole element to `parent` for analysis type `np`.
    void addToNode(XMLNode *parent, int np) const;
    /// Appends the pieces, nested by their levels, to `element` (also the shapes of a zone).
    void addPieces(XMLNode *element) const;

private:
    /// Appends a geometric shape; every shape but a point closes the open polygon.
    void appendShape(const RegionPiece &piece);
    void appendPolyPoint(ShapeType type, const Point3 &point);
    void appendPolyEnd();

    qint32 m_matnum = 0;
    double m_velocityX = 0.0;
    double m_velocityY = 0.0;
    double m_thickness = 1.0;
    double m_angle = 0.0;
    double m_temperature = 0.0;
    double m_concentration = 0.0;
    double m_porepressure = 0.0;
    qint32 m_ptsPerSide = 0;
    bool m_hasAngle = false;
    bool m_hasTemperature = false;
    bool m_hasConcentration = false;
    bool m_hasPP = false;
    bool m_hasRes = false;
    QString m_FEAAngle;
    QString m_velX0;
    QString m_velY0;
    QString m_velZ0;
    double m_Lp0xVal = 0.0;
    double m_Lp0yVal = 0.0;
    double m_Lp0zVal = 0.0;
    QString m_Lp0X;
    QString m_Lp0Y;
    QString m_Lp0Z;
    QString m_deform;
    std::vector<RegionPiece> m_pieces;
    /// Index of the first point of the open polygon or polyhedron; -1 when none is open.
    qsizetype m_polyBegin = -1;
};
