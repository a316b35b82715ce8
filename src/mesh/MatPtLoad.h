// A force, traction or flux on a material point: an arrow or, for heat and concentration fluxes,
// a zigzag, built around the origin and placed at the particle when drawn.
#pragma once

#include "mesh/BoundaryCondition.h"

class MeshPlotDocument;
class MaterialPointList;
class PlotDrawingContext2D;
class PlotDrawingContextGL;
struct Rect3;

class MatPtLoad : public BoundaryCondition
{
public:
    /// Kinds of load.
    static constexpr int ForceOrTraction = 0;
    static constexpr int HeatFlux = -1;
    static constexpr int ConcentrationFlux = -2;
    /// The direction of fluxes.
    static constexpr int FluxDirection = 11;
    /// Faces: -1 none; 1 bottom, 2 right, 3 top, 4 left, 5 back, 6 front.
    static constexpr int NoFace = -1;

    /// `particle` is 1-based. No face, kind ForceOrTraction.
    MatPtLoad(int particle, int direction);

    /// 0-based particle. It is checked against the particles of the loaded step when drawn,
    /// since the results text does not say how many there are.
    int particleNum() const { return m_particleNum; }
    int dir() const { return m_dir; }
    int face() const { return m_face; }
    void setFace(int face) { m_face = face; }
    int BCType() const { return m_BCType; }
    /// Sets the kind; the fluxes also take the flux direction.
    void setBCType(int type);

    /// Builds the glyph around the origin from the value, direction and face.
    void makePath(const QRectF &bounds);

    bool bcOnPoints() const override;
    float bcLineWidth() const override;
    QColor color() const override;

    // ---- drawing
    bool movePath(QPointF &offset, const MaterialPointList *points, double time, const PlotDrawingContext2D &context,
                  const MeshPlotDocument *doc) override;
    void fillPath(PlotDrawingContext2D &context, const QPainterPath &placed) override;
    void glStroke(PlotDrawingContextGL &context, const MaterialPointList *points, const std::vector<NodalPoint> *nodes,
                  double time, const Rect3 &bounds,
                          const MeshPlotDocument *doc = nullptr) override;

private:
    int m_particleNum;
    int m_dir;
    int m_face = NoFace;
    int m_BCType = ForceOrTraction;
};
