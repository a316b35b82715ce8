// One boundary condition or load of a results set, as the glyph the plot views draw on the mesh
// or the particles. The results reader makes one per listed condition, fills it, has it build its
// 2D path once from the mesh and keeps it in the document's list; the subclasses hold what their
// kind of condition needs.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <vector>

class MeshPlotDocument;
class MaterialPointList;
class NodalPoint;
class PlotDrawingContext2D;
class PlotDrawingContextGL;
class ResultsDocument;
struct Rect3;

class BoundaryCondition
{
public:
    virtual ~BoundaryCondition();
    BoundaryCondition(const BoundaryCondition &) = delete;
    BoundaryCondition &operator=(const BoundaryCondition &) = delete;

    /// Style, value and start time (for FEA displacements, the skew angle in degrees).
    void setStyle(int style, double value, double ftime);
    int style() const { return m_style; }
    double value() const { return m_value; }
    double ftime() const { return m_ftime; }

    /// The glyph and, for element edge stresses, the second one; null while there is none.
    const QPainterPath *BCPath() const { return m_BCPath ? &*m_BCPath : nullptr; }
    const QPainterPath *altBCPath() const { return m_altBCPath ? &*m_altBCPath : nullptr; }
    void setBCPath(const QPainterPath &path) { m_BCPath = path; }
    void setAltBCPath(const QPainterPath &path) { m_altBCPath = path; }

    /// The owning document, not retained; null for glyphs that need none.
    ResultsDocument *resDoc() const { return m_resDoc; }
    void setResDoc(ResultsDocument *document) { m_resDoc = document; }

    // ---- drawing (main thread)

    /// Draws the glyph in 2D at archive time `time`: nothing without a path, before the start
    /// time of a constant, linear or silent condition, or when `points` is given for a mesh
    /// glyph or missing for a particle glyph. The glyph is placed for the draw (movePath) and
    /// the stored path never changes. `doc` gives particle sizes (null: the unit size).
    virtual void stroke(PlotDrawingContext2D &context, const MaterialPointList *points, double time,
                        const MeshPlotDocument *doc = nullptr);
    /// Draws the glyph in the OpenGL view; nothing in the base.
    virtual void glStroke(PlotDrawingContextGL &context, const MaterialPointList *points, const std::vector<NodalPoint> *nodes,
                          double time, const Rect3 &bounds,
                          const MeshPlotDocument *doc = nullptr);
    /// The offset that places the glyph for a draw at `time`; false when it cannot be drawn
    /// (a particle that is not in `points`). None in the base.
    virtual bool movePath(QPointF &offset, const MaterialPointList *points, double time,
                          const PlotDrawingContext2D &context, const MeshPlotDocument *doc);
    /// Fills the placed glyph when the kind fills; nothing in the base.
    virtual void fillPath(PlotDrawingContext2D &context, const QPainterPath &placed);
    /// Whether the glyph sits on a particle rather than on the mesh.
    virtual bool bcOnPoints() const;
    /// Whether this condition turns `other`, so that its value adds to the other's skew angle.
    virtual bool rotates(const BoundaryCondition &other) const;
    /// Line width in units of the mesh line width.
    virtual float bcLineWidth() const;
    /// The glyph colour: the mesh line colour unless the kind has its own.
    virtual QColor color() const;

    /// Glyph size as a fraction of the larger side of the mesh (0.03 at start).
    static float bcSize();
    static void setBcSize(float size);

    /// An arrow along +x from the origin to its tip at (a, 0), a = bcSize × the larger side of
    /// `bounds` × `scale` in single precision; `scale` comes back as a.
    static QPainterPath makeArrow(const QRectF &bounds, float &scale);

protected:
    /// Style 1, value 0, start time 0, no path.
    BoundaryCondition() = default;

    /// Constant, linear and silent conditions show only from their start time on.
    bool notStarted(double time) const;
    /// Fills a placed glyph in `color`.
    static void fillGlyph(PlotDrawingContext2D &context, const QPainterPath &placed, const QColor &color);
    /// The larger side of a mesh rectangle (sides may be stored negative).
    static double largerSide(const QRectF &bounds);
    /// `path` turned `degrees` counter-clockwise about the origin (model axes, y up), then
    /// moved by (dx, dy).
    static QPainterPath turnedAndMoved(const QPainterPath &path, double degrees, double dx, double dy);

private:
    int m_style = 1;
    double m_value = 0.0;
    double m_ftime = 0.0;
    std::optional<QPainterPath> m_BCPath;
    std::optional<QPainterPath> m_altBCPath;
    ResultsDocument *m_resDoc = nullptr;
};
