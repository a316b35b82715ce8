// One node of a results mesh: its position, its 1-based number, the FEA nodal results when the
// results carry them, and the accumulator that turns weighted contributions into a plot value.
#pragma once

#include "inputmodel/geometry/Point3.h"

#include <QColor>
#include <QString>

#include <vector>

class PlotDrawingContext2D;
class NodalPoint;

/// The nodes of a results mesh in node-number order: node n sits at position n - 1.
using NodeList = std::vector<NodalPoint>;

/// Nodes are values, not separately allocated objects: a mesh of a million nodes is one block of
/// 64 bytes a node. The FEA displacement and stress are made on the first value stored, so that
/// a mesh without nodal results holds no room for them; until then they read as zero.
class NodalPoint
{
public:
    NodalPoint() = default;
    NodalPoint(const NodalPoint &other);
    NodalPoint(NodalPoint &&other) noexcept;
    NodalPoint &operator=(const NodalPoint &other);
    NodalPoint &operator=(NodalPoint &&other) noexcept;
    ~NodalPoint();

    /// A new node at (x, y, z) with the 1-based `number`; with `fea` it carries zeroed
    /// displacement and stress storage.
    static NodalPoint ptWithX(double x, double y, double z, int number, bool fea);
    void initWithX(double x, double y, double z, int number, bool fea);

    const Point3 &pt() const { return m_pt; }
    int index() const { return m_index; }
    /// The node number as drawn ("%d"); made when asked, so a large mesh holds no label texts.
    QString nodeLabel() const { return QString::number(m_index); }

    bool hasFEAStorage() const { return m_results != nullptr; }
    /// The nodal displacement; null for a node without FEA storage.
    const Point3 *displace() const { return m_results ? &m_results->displace : nullptr; }
    /// The averaged nodal stress xx, yy, zz, xy and two unused slots; null without FEA storage.
    const double *stress() const { return m_results ? m_results->stress : nullptr; }
    /// Fill the FEA storage; a node without it ignores them.
    void setDisplace(const Point3 &displacement);
    void setStress(const double values[6]);

    /// The position, plus the displacement when `displaced` and the node has one.
    Point3 ptDisplaced(bool displaced) const;

    double plotValue() const { return m_plotValue; }
    void setPlotValue(double value) { m_plotValue = value; }
    double weight() const { return m_weight; }
    int numpts() const { return int(m_numpts); }
    /// The weighted mean: reset, add value times weight, divide by the summed weight. Weights
    /// may be negative (a particle just outside its element); when they cancel to about 0 the
    /// node has no value (hasPlotValue false, plot value 0) instead of an unbounded one.
    void zeroPlotValue();
    void addPlotValue(double value, double weight);
    void normPlotValue();
    /// False only after normPlotValue found the weights summing to about 0.
    bool hasPlotValue() const { return !m_noPlotValue; }

    /// Sets the plot value from the FEA nodal results for a mesh PlotComponent, with tensor and
    /// vector components turned `angle` degrees counter-clockwise: 1002 to 1005 stresses, 1006
    /// and 1007 displacements, 1032 pressure; anything else (and any code on a node without FEA
    /// storage) gives 0.
    void loadForMeshPlot(int component, double angle);
    /// The value loadForMeshPlot sets, without setting it.
    double meshPlotValue(int component, double angle) const;

    /// Draws the node: a filled circle with node option bit 1, its number with bit 2.
    void stroke(PlotDrawingContext2D &context, bool displaced) const;

    /// Class-wide drawing settings, set by the 2D view on the main thread.
    static QColor color();
    static void setColor(const QColor &color);
    static float radius();
    static void setRadius(float radius);

private:
    struct Results
    {
        Point3 displace;
        double stress[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    };
    /// What a node with FEA storage answers before a value is stored: shared and never written.
    static const Results NoResults;
    /// The results to write, made when the node has none of its own yet.
    Results &resultsForWriting();
    void releaseResults() noexcept;
    bool ownsResults() const { return m_results && m_results != &NoResults; }

    Point3 m_pt;
    double m_plotValue = 0.0;
    double m_weight = 0.0;
    double m_absWeight = 0.0;
    /// Null without FEA storage, NoResults until the first value, else the node's own block.
    const Results *m_results = nullptr;
    int m_index = 0;
    quint32 m_numpts : 31 = 0;
    quint32 m_noPlotValue : 1 = 0;
};
