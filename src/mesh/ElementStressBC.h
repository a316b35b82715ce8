// A stress applied to one face of an FEA element: two arrows, one on each half of the face,
// normal to it or along it.
#pragma once

#include "mesh/BoundaryCondition.h"
#include "mesh/Element.h"
#include "mesh/NodalPoint.h"

class MeshPlotDocument;
class MaterialPointList;
class PlotDrawingContext2D;
class PlotDrawingContextGL;
struct Rect3;

class ElementStressBC : public BoundaryCondition
{
public:
    static constexpr int Normal = 1;
    static constexpr int Shear = 2;

    /// `element` and `face` are 1-based; direction Normal or Shear.
    ElementStressBC(int element, int face, int direction);

    /// 0-based element and face.
    int elemNum() const { return m_elemNum; }
    int faceNum() const { return m_faceNum; }
    int dir() const { return m_dir; }
    /// The stresses at the middle and at the end of the face (the start stress is the value).
    void setMidStress(double mid, double end);
    double midStress() const { return m_midStress; }
    double endStress() const { return m_endStress; }

    /// Builds the arrow of each half of the face. Nothing is built for an element or face that
    /// is not in the mesh, and a half of no length gets no arrow.
    void makePath(const ElementList &elements, const NodeList &nodes, const QRectF &bounds);

    // ---- drawing
    /// Both arrows, stroked and filled in the mesh line colour; no start-time test.
    void stroke(PlotDrawingContext2D &context, const MaterialPointList *points, double time,
                const MeshPlotDocument *doc = nullptr) override;

private:
    int m_elemNum;
    int m_faceNum;
    int m_dir;
    double m_midStress = 0.0;
    double m_endStress = 0.0;
};
