// A fixed velocity, displacement, rotation, temperature or concentration at a node: a roller, a
// diamond or a circle at the node, turned to point out of the mesh.
#pragma once

#include "inputmodel/geometry/Point3.h"
#include "language/Expression.h"
#include "mesh/BoundaryCondition.h"
#include "mesh/NodalPoint.h"

#include <QColor>
#include <QString>

#include <optional>

class MeshPlotDocument;
class MaterialPointList;
class PlotDrawingContext2D;
class PlotDrawingContextGL;
struct Rect3;

class NodalVelDispBC : public BoundaryCondition
{
public:
    /// Direction codes beside 1 x, 2 y and 3 z.
    static constexpr int Skewed = 12;
    static constexpr int Temperature = -1;
    static constexpr int Concentration = -2;

    /// `node` is 1-based; direction 0 means skewed (12). Angles and side 0, no function.
    NodalVelDispBC(int node, int direction);

    /// 0-based node.
    int nodeNum() const { return m_nodeNum; }
    int dir() const { return m_dir; }
    double angle() const { return m_angle; }
    void setAngle(double degrees) { m_angle = degrees; }
    /// Kept only; nothing draws with it.
    double angle2() const { return m_angle2; }
    void setAngle2(double degrees) { m_angle2 = degrees; }
    /// -1 or 1 for a rigid surface on that side of the node, 0 to choose from the mesh.
    int side() const { return m_side; }
    void setSide(int side) { m_side = side; }
    double depth() const { return m_depth; }
    void setDepth(double depth) { m_depth = depth; }
    /// Parses a function of "#t", "#x", "#y" and "#z" into the expression that moves the glyph;
    /// a null text clears it.
    void setDispFxn(const QString &function);
    const Expression *dispFxn() const { return m_dispFxn ? &*m_dispFxn : nullptr; }
    /// The node's position when the path was built.
    const Point3 &nodePos() const { return m_nodePos; }

    /// Builds the glyph at its node. Nothing is built for a rotation (style 7) or for a node
    /// that is not in `nodes`.
    void makePath(const NodeList &nodes, const QRectF &bounds);

    /// True when this is a rotation (style 7) and `other` is a plain nodal displacement or load
    /// on the same node.
    bool rotates(const BoundaryCondition &other) const override;
    float bcLineWidth() const override;
    QColor color() const override;

    /// Colours of temperature and concentration marks; set by the 2D view.
    static QColor tempColor();
    static void setTempColor(const QColor &color);
    static QColor concColor();
    static void setConcColor(const QColor &color);

    // ---- drawing
    bool movePath(QPointF &offset, const MaterialPointList *points, double time, const PlotDrawingContext2D &context,
                  const MeshPlotDocument *doc) override;
    void fillPath(PlotDrawingContext2D &context, const QPainterPath &placed) override;
    void glStroke(PlotDrawingContextGL &context, const MaterialPointList *points, const std::vector<NodalPoint> *nodes,
                  double time, const Rect3 &bounds,
                          const MeshPlotDocument *doc = nullptr) override;
    /// The function's displacement at `time` for the node position (x, y, z), in display units;
    /// false, with the reason logged, when it fails or is not a number.
    bool functionDisplacement(double time, const Point3 &at, const MeshPlotDocument *doc, double &displacement);

private:
    /// The turn in degrees that points the glyph out of the mesh at `p`, for skew `alpha`.
    double outwardTurn(const Point3 &p, const QRectF &bounds, double alpha) const;

    int m_nodeNum;
    int m_dir;
    double m_angle = 0.0;
    double m_angle2 = 0.0;
    int m_side = 0;
    double m_depth = 0.0;
    std::optional<Expression> m_dispFxn;
    Point3 m_nodePos;
};
