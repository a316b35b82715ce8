// The abstract element of a results mesh. An element knows its nodes only by their positions in
// the results document's node list, so every operation that needs coordinates is handed that
// list or a coordinate array filled from it. The eight concrete classes (one per ElementType)
// override the virtual interface below; Element, Element3 and Interface are never made.
#pragma once

#include "inputmodel/geometry/Point3.h"
#include "inputmodel/geometry/Rect3.h"
#include "mesh/ElementExtras.h"
#include "mesh/ElementOutline.h"
#include "mesh/NodalPoint.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Element;
class MeshExpressionContext;
class MeshPlotDocument;
class ParticleExpressionContext;
class PlotDrawingContext2D;
class PlotDrawingContextGL;
class PlotValueSource;

/// The elements of a results mesh in element-number order.
using ElementList = std::vector<std::unique_ptr<Element>>;

/// (short side, long side), in single precision.
using SideRange = std::pair<float, float>;

class Element
{
public:
    /// The largest node count of a class (the 9-node Lagrange quadrilateral).
    static constexpr int MaxNodes = 9;

    /// What Element::shape computes: N only; N and dN/dxi, dN/deta; or N, the Cartesian
    /// derivatives dN/dx, dN/dy in place of the natural ones and N/r.
    enum ShapeType { ShapeOnly = 0, NaturalDerivatives = 1, CartesianDerivatives = 2 };

    virtual ~Element();
    Element(const Element &) = delete;
    /// Elements are placed in shared blocks (ElementStore), not one heap allocation each.
    static void *operator new(std::size_t size);
    static void operator delete(void *element) noexcept;
    Element &operator=(const Element &) = delete;

    /// The element of an ElementType (1 to 8) from its 1-based node numbers in local order and
    /// its 1-based number; null for any other type. The node numbers must lie in 1 to the node
    /// count of the mesh: the caller checks them.
    static std::unique_ptr<Element> elementOfType(int type, const int *nodeNumbers, qint64 number);
    /// The ElementType of the class.
    virtual int elementType() const = 0;

    // ---- filled by the results reader

    /// Stores the FEA material number, material angle (degrees) and thickness, and makes zeroed
    /// force and stress storage for every node; it precedes the force and stress setters.
    void setFEAMat(int material, double angle, double thickness);
    /// Force x and y of local node `local` (0-based).
    void setForceX(double fx, double fy, int local);
    /// Stress xx, yy and xy of local node `local` (slots 0, 1 and 3).
    void setSigX(double sxx, double syy, double sxy, int local);
    /// The out-of-plane stress of local node `local` (slot 2).
    void setSigZ(double szz, int local);
    void setEnergy(double energy);
    /// Builds and keeps the undeformed outline; this also sets the extent.
    void setElemPath(const NodeList &nodes);
    /// Builds and keeps the displaced outline (node positions plus displacements).
    void setDispPath(const NodeList &nodes);

    // ---- queries

    qint64 index() const { return m_index; }
    /// Renumbers the element: a reader that makes elements before it knows their places.
    void setIndex(qint64 number) { m_index = number; }
    /// The 0-based node-list position of local node `local`; node(numnds()) repeats node(0).
    int node(int local) const { return m_node[local]; }
    const NodalPoint &node_nodes(int local, const NodeList &nodes) const { return nodes[size_t(m_node[local])]; }
    /// The element number as drawn ("%d"); made when asked.
    QString elementLabel() const { return QString::number(m_index); }
    int material() const { return m_material; }
    double angle() const { return m_angle; }
    double thickness() const { return m_thickness; }
    double energy() const { return extrasOrNone().energy; }
    /// Whether setFEAMat gave the element force and stress storage (FEA results only).
    bool hasFEAStorage() const { return m_hasFEAStorage; }
    /// The stored force of a local node; zero without FEA storage.
    Point3 forceOnNode(int local) const;
    /// The six stress slots of a local node; null without FEA storage.
    const double *stressOnNode(int local) const;
    /// The bounding box of the undeformed element, set with the undeformed outline.
    virtual Rect3 extent() const;
    /// The undeformed outline; none until built (interfaces and bricks have none). Made from
    /// the element's own copy of its points, so it is handed out by value.
    std::optional<ElementOutline> elemPath() const;
    /// The displaced outline; null until built.
    const ElementOutline *dispPath() const
    {
        return m_extras && m_extras->dispPath ? &*m_extras->dispPath : nullptr;
    }
    /// The current plot value of each node in local order.
    double *plotValues() { return extras().plotValues; }
    const double *plotValues() const { return extrasOrNone().plotValues; }

    // ---- coordinates and mapping (a coordinate array holds one Point3 per node, local order)

    void getCoordinates(Point3 *coords, const NodeList &nodes) const;
    /// x and y of position plus displacement; z is not written.
    void getDisplacedCoords(Point3 *coords, const NodeList &nodes) const;
    /// The shape functions alone at (xi, eta).
    void shapeFunction(double *N, double xi, double eta) const;
    /// Whether a 2D point lies inside the undeformed outline.
    bool ptInElement(const Point3 &point) const;
    /// The 1-based number of the element's node nearest to a 2D point; the first of equally near
    /// nodes wins.
    int nearestNode(const Point3 &point, const NodeList &nodes, bool displaced) const;
    /// Start and direction of one half of face `face` (0-based): half 1 runs from the face's
    /// first corner to its middle, any other half from the middle to its second corner.
    void faceStart(Point3 &start, Point3 &slope, int face, int half, const NodeList &nodes) const;

    // ---- the virtual interface

    /// The outline of the undeformed or displaced element; answers none for classes without
    /// such an outline.
    virtual std::optional<ElementOutline> makeElemPath(const NodeList &nodes, bool displaced);
    virtual SideRange sideRange() const;
    /// The starting guess of the natural-coordinate search.
    virtual void getCentroidXi(double &xi, double &eta) const;
    /// (smallest, largest, 0) of the element's plot values.
    virtual Point3 plotLimits() const;
    /// Natural coordinates of a model point; xi and eta carry the starting guess in and the
    /// result out. False when the mapping is singular there (a degenerate element): xi and eta
    /// then hold the last finite iterate. A point outside the element is no failure; its
    /// coordinates lie outside the natural range.
    virtual bool getXi(double &xi, double &eta, const Point3 &point, const Point3 *coords) const;
    /// The plot value interpolated at a model point; `ok` (when given) is false when the point's
    /// natural coordinates could not be found, and the value is then the one at the last iterate.
    /// `values` (one per local node) replaces the element's own plot values when given: a plot
    /// worker interpolates from its copy while the windows reload the mesh.
    virtual double findValueAtPt(const Point3 &point, const Point3 *coords, bool *ok = nullptr,
                                 const double *values = nullptr) const;
    /// The plot value interpolated at natural coordinates (of `values` when given).
    virtual double findValueAtXi(double xi, double eta, const double *values = nullptr) const;
    /// Shape functions (one entry per node in each array) at (xi, eta); see ShapeType. The
    /// derivative, asbe and coordinate arguments may be null for ShapeOnly.
    virtual void shape(double *N, double *dNdxi, double *dNdeta, double *asbe, int type, double xi, double eta,
                       const Point3 *coords) const;
    /// Strokes the undeformed outline in the mesh line colour.
    virtual void stroke(PlotDrawingContext2D &context) const;
    /// Draws the element in the OpenGL view; nothing in the base.
    virtual void glStroke(PlotDrawingContextGL &context, const NodeList &nodes) const;
    /// Paints the element number at the model point of the element's centre.
    virtual void strokeNumber(PlotDrawingContext2D &context, bool displaced, const NodeList &nodes) const;
    /// Strokes the displaced outline, when there is one, in the displaced-mesh colour.
    virtual void strokeDisplaced(PlotDrawingContext2D &context) const;
    /// The model point (x and y) of natural coordinates (xi, eta).
    virtual void findCoords(Point3 &point, double xi, double eta, const Point3 *coords) const;
    virtual int numnds() const;
    virtual bool hasMidSideNodes() const;
    /// The number of sides (equal to the number of corners).
    virtual int numFaces() const;
    /// The natural coordinates of a local node (0-based); an index beyond the class's nodes
    /// leaves them unchanged. The base answers the node's own x and y.
    virtual void getNode_xi_eta_nodes(int local, double &xi, double &eta, const Point3 *coords) const;
    /// The signed area of the outline polygon (counter-clockwise positive).
    virtual double area(const NodeList &nodes) const;
    virtual bool solidElement() const;

    // ---- crack closure (the edges of the outline, 1-based; edge k runs from the outline's
    // corner k - 1 to corner k, with its midside node between when the class has one)

    /// Whether crack closure may use the element; every class can.
    virtual bool canDoCrackClosure() const { return true; }
    /// The number of edges of the outline (the number of sides for the solid classes).
    virtual int outlineEdgeCount() const;
    /// The local positions (0-based) of the start, midside (-1 without one) and end nodes of
    /// `edge` taken in outline order (`forward`) or against it.
    virtual void edgeNodes(int edge, bool forward, int &startNode, int &middleNode, int &endNode) const;
    /// For `edge` in the given direction: its length, its angle in radians from the x axis
    /// (exactly 0, pi/2, -pi/2 or pi for an axis-parallel edge), the mean x of its ends (rmid),
    /// end x minus start x (delr) and the midside type: 1 without a midside node or with it in
    /// the middle, 3 with it at the quarter point nearer the end, 2 nearer the start. False (type
    /// 1) when the midside node is in none of these places.
    bool edgeAngle(int edge, bool forward, double &length, double &angle, int &midPoint, double &rmid, double &delr,
                   const NodeList &nodes) const;
    /// Displacements of the end and midside nodes of `edge` (zero without a midside node or
    /// without displacements), rotated into (tangential, normal) = (c dx + s dy, c dy - s dx).
    void edgeDisplacements(int edge, bool forward, Point3 &endPt, Point3 &midPt, const NodeList &nodes, double cosrot,
                           double sinrot) const;
    /// The element's nodal forces at the start, midside (zero without one) and end nodes of
    /// `edge`, rotated like edgeDisplacements.
    void edgeForces(int edge, bool forward, Point3 &ftip, Point3 &fmid, Point3 &fend, double cosrot,
                    double sinrot) const;
    /// The local corner position that is the 1-based node `nodeNumber`, or -1.
    int cornerOfNode(int nodeNumber) const;
    /// (c x + s y, c y - s x, 0): a vector in the axes of a line at angle atan2(s, c).
    static Point3 rotatedPair(const Point3 &v, double cosrot, double sinrot);

    /// From the 0-based list position `startElem`, skipping position `skipElem` (-1: none), the
    /// first element with an outline edge between the 1-based nodes `tip` and `toNode`; `edge`
    /// is that edge and `start` true when the outline runs from tip to toNode. Null when none.
    static Element *findEdge(const ElementList &elements, int tip, int toNode, int startElem, int skipElem, int &edge,
                             bool &start);
    /// From the 0-based position `start`, the first element with the 1-based node `tip` as a
    /// corner: `prev` and `next` are the 1-based corner nodes before and after it in the
    /// outline and `start` moves past that element. False when there is none.
    static bool findAdj(const ElementList &elements, int tip, int &start, int &prev, int &next);
    /// Walks around the 1-based node `tipNode` from `element`, which meets it with its `edge`:
    /// each element is left through its other edge at the node (the edge after the entry edge
    /// in outline order when `lookInc` is positive, the one before when negative) into the
    /// element on the far side of that edge. The forces of the elements entered at the node,
    /// rotated by `angle`, are summed into `force`, up to and including the first element whose
    /// leaving edge runs on in a straight line from `element`'s edge, which is returned with that
    /// edge in `final` and, taken from the node outward, its length, midside type and validity
    /// (edgeAngle). Null when the walk meets a free edge first or comes back to the start.
    static Element *searchCrackElements(const ElementList &elements, const NodeList &nodes, const Element *element,
                                        int edge, double angle, int tipNode, int lookInc, double &length, bool &valid,
                                        int &midPoint, Point3 &force, int &final);

    // ---- contour values (mesh PlotComponent codes 1001 to 1032)

    /// What a mesh value load hands back: the range of the plotted values after the source's
    /// adjustRangeFor; `valid` is false when nothing was loaded (component 1001).
    struct PlotRange
    {
        double min = 0.0;
        double max = 0.0;
        bool valid = false;
    };
    /// The user defaults a contour load reads ("Subelement in Mesh Plots", at least 1 and at
    /// most 100, and "Contours in Displaced Mesh"), read on the main thread and handed to a
    /// load that runs on another.
    struct ContourOptions
    {
        int density = 2;
        bool displaced = true;
        static ContourOptions fromDefaults();
    };
    /// Loads a mesh contour plot for a mesh plot window: every element's node values, its
    /// contour sub-elements and their values; the range goes to the source (adjustRangeFor,
    /// setRangeComp, setDataMin, setDataMax, then setSpectrum) and is also answered. MPM results
    /// (plot type 1) extrapolate the particle values to the nodes; FEA results use the stored
    /// results. Reads "Subelement in Mesh Plots" and "Contours in Displaced Mesh" (main thread);
    /// a load on another thread is handed them.
    static PlotRange loadPlotDataForElements(MeshPlotDocument &doc, PlotValueSource &source);
    static PlotRange loadPlotDataForElements(MeshPlotDocument &doc, PlotValueSource &source,
                                             const ContourOptions &options);
    /// Fills the node values of every element for `component` without range or sub-elements
    /// (the mesh x-y plots): extrapolated for MPM results, else from the FEA results. The
    /// expression components (35 particles, 1022 mesh) take the source's expression.
    static void load2DPlotData(MeshPlotDocument &doc, int component, PlotValueSource &source);
    /// Particle values to nodal plot values: every particle that is neither rigid nor in the
    /// reservoir adds its value with weights N_i times its deformed volume to the nodes of its
    /// element. `expression` serves component 35 (null otherwise). A node whose weights sum to
    /// about 0 gets no value (NodalPoint::hasPlotValue).
    static void mpmExtrapolation(MeshPlotDocument &doc, int component, double angle,
                                 ParticleExpressionContext *expression = nullptr);
    /// Copies each node's plot value (and whether it has one) into the element's plot values.
    virtual void getPlotValuesFromNodes(const NodeList &nodes);
    /// Fills the element's plot values with getNode_value_angle_source for each local node.
    virtual void getPlotValues(int component, double angle, const MeshPlotDocument &doc,
                               MeshExpressionContext *expression = nullptr);
    /// The value of mesh `component` at local node `local` with tensor and vector components
    /// turned `angle` degrees counter-clockwise; 1022 evaluates `expression` (FailedValue
    /// without one); unknown codes give 0.
    double getNode_value_angle_source(int local, int component, double angle, const MeshPlotDocument &doc,
                                      MeshExpressionContext *expression = nullptr) const;
    /// Builds the contour sub-element paths (density n, on the displaced mesh when `displaced`)
    /// and resets their values and colours; kept as they are when `displaced` equals
    /// `nowDisplaced` and the density did not change.
    virtual void allocateSubElements(const NodeList &nodes, int density, bool displaced, bool nowDisplaced);
    /// Computes every sub-element's value from the element's plot values.
    virtual void setPlotValues();
    /// Colours every sub-element with SpectrumColor((value - min) * scale); a sub-element whose
    /// value rests on a node without a value stays uncoloured.
    void setColorsFrom(double min, double scale);
    /// Draws the coloured sub-elements: each stroked at the view's pixel width (4 pixels for
    /// interfaces) and filled in its colour, so neighbours leave no hairline gaps.
    void fill(PlotDrawingContext2D &context) const;
    /// The value of the first sub-element whose path contains the 2D point; false when none
    /// does, there are none, or its value rests on a node without one.
    bool getValue(double &value, const QPointF &point) const;
    /// The sub-element lists (parallel); empty until allocated.
    const std::vector<QPainterPath> &subPaths() const { return extrasOrNone().subPaths; }
    const std::vector<double> &subValues() const { return extrasOrNone().subValues; }
    const std::vector<QColor> &subColors() const { return extrasOrNone().subColors; }
    /// Whether local node `local`'s plot value is a value (extrapolation can leave a node
    /// without one).
    bool hasPlotValue(int local) const { return !(extrasOrNone().missingValues & (1u << local)); }

    // ---- class side

    /// The node count of an ElementType: 3, 4, 8, 6, 4, 6, 8, 9 for 1 to 8, else 0.
    static int numnds(int type);
    /// True for the interface types 5 and 6.
    static bool isInterfaceElement(int type);
    /// Whether the element command may use `type` in an analysis of AnalysisType `np` after
    /// elements of `oldType` (0 when none yet): FEA (np below 10) allows every type but 7; MPM
    /// allows 7 only in 3D (12) and 2 only outside 3D; the type must then be compatible.
    static bool allowedForType(int type, int np, int oldType);
    /// True when no type was used yet, the types are equal, or both belong to one family:
    /// {1, 2, 5} linear or {3, 4, 6, 8} quadratic; 7 mixes with nothing else.
    static bool element_compatibleWith(int type, int oldType);
    /// The element whose undeformed outline contains a 2D point: the hint when it does, else
    /// the first in list order; null when none does.
    static Element *findPt(const Point3 &point, Element *hint, const ElementList &elements);
    /// (smallest short side, smallest long side) over the elements; (1, 1) for none.
    static SideRange findElemSideRange(const ElementList &elements);

    /// Class-wide drawing settings, set by the plot views on the main thread: the mesh line
    /// width (0.5, times the view's pixel size), the mesh line colour (also of element numbers and
    /// boundary-condition glyphs) and the displaced-mesh colour. The colours start as none
    /// (invalid).
    static float lineWidth();
    static void setLineWidth(float width);
    static QColor color();
    static void setColor(const QColor &color);
    static QColor dispColor();
    static void setDispColor(const QColor &color);

protected:
    /// The ints a class keeps for `nodes` local nodes (and the repeat of the first) and for an
    /// outline of `outlinePoints` points without its closing one.
    static constexpr int slotCount(int nodes, int outlinePoints) { return nodes + 1 + 2 * outlinePoints; }

    /// Stores each node number minus one for the first `count` local nodes, repeats the first
    /// after the last, and keeps `number` as the element's number. `storage` is the class's own
    /// array of slotCount(count, outlinePoints) ints, where nodes and outline are kept: sized
    /// per class, so that a mesh of small elements carries no room for the largest. The class
    /// declares it without an initializer, since it is filled here, before the class's own
    /// members are made.
    Element(int *storage, int outlinePoints, const int *nodeNumbers, int count, qint64 number);

    /// Turns the natural derivatives just computed into Cartesian ones and fills N/r, as
    /// CartesianDerivatives asks (Jacobian from `coords`).
    void finishCartesian(const double *N, double *dNdxi, double *dNdeta, double *asbe, const Point3 *coords) const;
    /// The label point of strokeNumber, in natural coordinates.
    void strokeNumberAt(PlotDrawingContext2D &context, bool displaced, const NodeList &nodes, double xi,
                        double eta) const;

    /// The results and plot data, made on first use; the shared empty ones until then.
    ElementExtras &extras();
    const ElementExtras &extrasOrNone() const { return m_extras ? *m_extras : ElementExtras::none(); }
    /// Whether the sub-element values all rest on node values.
    bool allPlotValues() const { return extrasOrNone().missingValues == 0; }
    /// The sub-element paths of an n-by-n cell split of the natural square, from `coords`.
    void quadrilateralSubPaths(const Point3 *coords, int density);
    /// Drops the sub-element lists.
    void clearSubElements();
    /// Makes `count` sub-elements: no path yet, value 0, colour red.
    void resetSubElements(size_t count);
    /// The coordinates the sub-elements are built on.
    void subElementCoords(Point3 *coords, const NodeList &nodes, bool displaced) const;
    /// Sets a sub-element's value and validity, and its colour to red.
    void setSubValue(size_t i, double xi, double eta);

private:
    /// The stored outline points (x then y of each, as float bits) after the node storage.
    int *outlineSlots() const { return m_node + m_nodeCount + 1; }
    /// The storage, made zeroed when there is none yet; null without FEA storage.
    double *feaValuesForWriting();

    qint64 m_index = 0;
    /// The class's storage: node positions, then the undeformed outline.
    int *m_node = nullptr;
    std::unique_ptr<ElementExtras> m_extras;
    double m_angle = 0.0;
    double m_thickness = 0.0;
    int m_material = 0;
    quint8 m_nodeCount = 0;
    quint8 m_outlineCapacity = 0;
    /// Stored outline points; the closing point (the first again) is not stored.
    quint8 m_outlinePoints = 0;
    bool m_hasOutline : 1 = false;
    /// Whether the outline ends on its first point again (the stored points leave it out).
    bool m_outlineClosed : 1 = false;
    bool m_hasFEAStorage : 1 = false;
};
