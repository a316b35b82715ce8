// One particle of one archived time step of an MPM results set: every quantity its archive
// record carries (already in display units), and the calculator of every particle plot
// quantity. A step holds up to millions of them, so a particle keeps its optional values in a
// block shared by the whole step (MaterialPointList) and makes no text until asked.
#pragma once

#include "inputmodel/geometry/Point3.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <span>

class Matrix3;
class MaterialPointDocument;
class MeshPlotDocument;
class ParticleExpressionContext;
class PlotDrawingContext;
class PlotDrawingContext2D;
class PlotDrawingContextGL;
class VariableTable;
struct ArchiveFormat;

/// What a particle outline is built from, read once per computation (never per particle): the
/// view's "Material Point Options" bits and the "Max Elongation" user default.
struct ParticleShapeOptions
{
    /// The MpmOptionBits the outline uses.
    enum : quint32 { DrawParticles = 1, SquareShape = 2, ParticleNumbers = 4, DeformedShape = 64 };
    quint32 mpmOptions = DrawParticles;
    float maxElongation = 0.5f;
    /// The context's options (0 without one) and the current "Max Elongation".
    static ParticleShapeOptions fromContext(const PlotDrawingContext *context);
};

/// A particle's outline at 100 % size, in single precision and without heap storage: an oval or
/// rectangle (corner 0 the lower left, corner 2 the upper right) or a quadrilateral of four
/// corners. Drawing scales it about the particle's position by the view's diameter.
struct ParticleOutline
{
    enum Shape : quint8 { None, Oval, Rectangle, Quadrilateral };
    Shape shape = None;
    /// Quadrilaterals of the deformed shape are stroked with round joins.
    bool roundJoins = false;
    float x[4] = {};
    float y[4] = {};
    /// The bounding rectangle (empty for None).
    QRectF bounds() const;
    /// The outline as a path, scaled by `factor` about (cx, cy).
    QPainterPath path(double factor = 1.0, double cx = 0.0, double cy = 0.0) const;
};

class alignas(64) MaterialPoint
{
public:
    /// The optional arrays, each present exactly when its `mpmOrder` position holds 'Y'.
    enum OptionalArray { Vel, Sigma, Eps, Eplast, Sc, Pc, Erot, Dnorm, Lp, Wp, OptionalArrays };
    /// The most history values a particle can carry.
    static constexpr int MaxHistories = 19;

    /// Where a particle's optional arrays sit in its block of doubles; the same for every
    /// particle of a step.
    struct ValueLayout
    {
        qint8 offset[OptionalArrays] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        quint8 historyOffset = 0;
        quint8 historyCapacity = 0;
        /// Doubles of the whole block.
        quint8 doubles = 0;
    };
    /// The layout for the arrays the format announces, with room for `historyCapacity` values.
    static ValueLayout valueLayout(const ArchiveFormat &format, int historyCapacity);
    /// The highest history number the format's bit-set positions select (0 for none).
    static int highestHistory(const ArchiveFormat &format);

    /// Where a particle's plot value, colour and outline live: side by side with those of the
    /// other particles of a step list, so that loading, colouring and drawing sweep compact
    /// arrays rather than whole particles.
    struct PlotSlots
    {
        double *value = nullptr;
        QColor *color = nullptr;
        ParticleOutline *outline = nullptr;
    };

    /// An empty particle, numbered 0, without optional arrays.
    MaterialPoint();
    /// A particle with 1-based number `index`, making room for the optional arrays the format
    /// announces and for every history value (initWithMPMIndex).
    MaterialPoint(qint64 index, const ArchiveFormat &format);
    /// A particle of a step list: its optional values live in `values` (layout.doubles of
    /// them, owned by the list), which it zeroes, and its plot value, colour and outline in
    /// `plot` (owned by the list, which makes them: 0, black and none).
    MaterialPoint(qint64 index, const ValueLayout &layout, double *values, const PlotSlots &plot);
    ~MaterialPoint();
    MaterialPoint(const MaterialPoint &) = delete;
    MaterialPoint &operator=(const MaterialPoint &) = delete;

    /// Starts over as a new particle of the format (see the constructor).
    void initWithMPMIndex(qint64 index, const ArchiveFormat &format);

    qint64 index() const { return m_index; }
    void setMPMIndex(qint64 index) { m_index = index; }
    /// The particle number as drawn beside it.
    QString ptLabel() const { return QString::number(m_index); }

    // ---- setters of the archive decoder (values in display units)

    /// 0-based element position. An archived element of 0 (no element) would give -1; it is
    /// kept at 0, which marks a reservoir particle, so that no list is ever indexed with it.
    void setInElem(int n) { m_inElem = n < 0 ? 0 : n; }
    void setMass(double mass) { m_mass = mass; }
    /// 0-based material number; below 0 (an archived 0) is kept at 0 for the same reason.
    void setMaterial(int m) { m_material = m < 0 ? 0 : m; }
    void setThickness(double thickness) { m_thickness = thickness; }
    void setMatAngleZ(double degrees) { m_matAngle[0] = degrees; }
    void setMatAngleY(double degrees) { m_matAngle[1] = degrees; }
    void setMatAngleX(double degrees) { m_matAngle[2] = degrees; }
    void setPt(const Point3 &pt) { m_pt = pt; }
    void setOrigpos(const Point3 &pt) { m_origpos = pt; }
    void setVelocity(const Point3 &v) { setVector(Vel, v); }
    /// xz and yz become 0, then values[0..upto] times scale fill xx, yy, zz, xy, xz, yz.
    void setStress(const double *values, int upto, double scale) { setTensor(Sigma, values, upto, scale); }
    void setStrain(const double *values, int upto, double scale) { setTensor(Eps, values, upto, scale); }
    void setPlasticStrain(const double *values, int upto, double scale) { setTensor(Eplast, values, upto, scale); }
    void setWorkEnergy(double value) { m_workEnergy = value; }
    void setDeltaTemp(double value) { m_deltaTemp = value; }
    void setPlastEnergy(double value) { m_plastEnergy = value; }
    void setStrainEnergy(double value) { m_strainEnergy = value; }
    void setHeatEnergy(double value) { m_heatEnergy = value; }
    void setDudy(double value) { setEntry(Sc, 0, value); }
    void setDvdx(double value) { setEntry(Sc, 1, value); }
    void setConcentration(double value) { setEntry(Pc, 0, value); }
    void setConcentrationGradient(const Point3 &g)
    {
        if (double *a = array(Pc)) {
            a[1] = g.x;
            a[2] = g.y;
            a[3] = g.z;
        }
    }
    void setElementCrossings(int n) { m_elementCrossings = n; }
    /// One angle (about z) in 2D, three (about z, y, x) in 3D, in degrees.
    void setRotStrain(const double *values, bool is3D)
    {
        if (double *a = array(Erot)) {
            a[0] = values[0];
            if (is3D) {
                a[1] = values[1];
                a[2] = values[2];
            }
        }
    }
    /// x, y, and z in 3D (z is 0 in 2D).
    void setDamageNormal(const double *values, bool is3D)
    {
        if (double *a = array(Dnorm)) {
            a[0] = values[0];
            a[1] = values[1];
            a[2] = is3D ? values[2] : 0.0;
        }
    }
    /// x, y, z in 3D; in 2D values[0] is z and x, y are 0.
    void setSpinMomentum(const double *values, bool is3D) { setAxial(Lp, values, is3D); }
    void setSpinVelocity(const double *values, bool is3D) { setAxial(Wp, values, is3D); }
    /// History value n (1-based), the list first growing with zeros to n entries.
    void setHistory(double value, int n);

    // ---- readers

    int inElem() const { return m_inElem; }
    /// Reservoir particles are skipped by drawing, totals, histograms and extrapolation.
    bool inReservoir() const { return m_inElem == 0; }
    double mass() const { return m_mass; }
    int material() const { return m_material; }
    double thickness() const { return m_thickness; }
    /// Initial material angles in degrees: about z, about y, about x.
    const double *matAngleVec() const { return m_matAngle; }
    const Point3 &pt() const { return m_pt; }
    const Point3 &origpos() const { return m_origpos; }
    double workEnergy() const { return m_workEnergy; }
    double deltaTemp() const { return m_deltaTemp; }
    double plastEnergy() const { return m_plastEnergy; }
    double strainEnergy() const { return m_strainEnergy; }
    double heatEnergy() const { return m_heatEnergy; }
    int elementCrossings() const { return m_elementCrossings; }
    /// History value n (1-based); 0 when not stored.
    double history(int n) const;
    /// An optional array, null when the archive does not hold it: Vel (x, y, z), Sigma, Eps and
    /// Eplast (xx, yy, zz, xy, xz, yz), Sc (du/dy, dv/dx), Pc (concentration, gradient x, y, z),
    /// Erot (degrees about z, y, x), Dnorm, Lp, Wp (x, y, z).
    const double *values(OptionalArray array) const
    {
        return m_layout.offset[array] < 0 ? nullptr : m_values + m_layout.offset[array];
    }

    double plotValue() const { return *m_plot.value; }
    void setPlotValue(double value) { *m_plot.value = value; }
    const QColor &color() const { return *m_plot.color; }
    void setColor(const QColor &color) { *m_plot.color = color; }
    /// Natural coordinates in the holding element, cached by the mesh extrapolation.
    void setXi(double xi, double eta);
    bool getXi(double *xi, double *eta) const;

    // ---- kinematics (absolute strain; the archived strains are divided by the strain scale)

    /// The material's type code is 11, 35 or 36.
    bool isRigid(const MaterialPointDocument &doc) const;
    /// Half sizes for the loaded step; (1, 1, 1) without a size list.
    Point3 particleRadius(const MaterialPointDocument &doc) const;
    /// The half sizes a size list gives at `step` (particleRadius of a particle with that list).
    static Point3 radiusFrom(std::span<const double> sizes, int step);
    double deformedVolume(const MaterialPointDocument &doc) const;
    /// The plastic strain, when the material lets it count toward the deformation gradient.
    const double *eplastForGradient(const MaterialPointDocument &doc) const;
    /// Each fills a fresh matrix (zeros, 2D).
    void deformationGradient(Matrix3 &f, const MaterialPointDocument &doc) const;
    void biotStrain(Matrix3 &strain, const MaterialPointDocument &doc) const;
    void elasticStrain(Matrix3 &strain, const MaterialPointDocument &doc) const;
    void plasticStrain(Matrix3 &strain, const MaterialPointDocument &doc) const;
    void elasticStrainFromB(Matrix3 &strain, const MaterialPointDocument &doc) const;
    /// Unit direction of the material x (84), y (85) or z (any other code) axis.
    Point3 initialAxis(int axis, const MaterialPointDocument &doc) const;

    /// The value of PlotComponent `code` (1 to 144; any other code gives 0) for this particle,
    /// with in-plane components turned counter-clockwise by `angle` degrees; stored through
    /// `value` when given, else into plotValue. Code 35, the expression plot, is evaluated with
    /// `expression`, the computation's own context (0 without one).
    void loadForPlot(int code, double angle, const ArchiveFormat &arch, int np, double time, double *value,
                     const MaterialPointDocument &doc, ParticleExpressionContext *expression = nullptr);
    /// The one optional array the value of `code` comes from alone (blockQuantity gives it);
    /// OptionalArrays when the value needs more.
    static OptionalArray blockArray(int code);
    /// The value of `code` as loadForPlot gives it, for a quantity read from the optional
    /// arrays alone: `block` is a particle's optional values laid out by `layout` (null when
    /// the layout has none). False, with `value` untouched, for any other code.
    static bool blockQuantity(int code, double angle, const double *block, const ValueLayout &layout, double &value);
    /// blockQuantity of `count` particles whose blocks follow one another from `block` (a step
    /// list's valueBlock), into values[0] to values[count - 1]; `code` must be one blockArray
    /// names.
    static void blockQuantities(int code, double angle, const double *block, const ValueLayout &layout,
                                qsizetype count, double *values);
    /// Whether the archive feeds every particle variable of `expression`
    /// (ParticleExpressionContext::checkExpression).
    static bool checkExpression(const QString &expression, const ArchiveFormat &arch);
    static bool checkVariables(const VariableTable &used, const ArchiveFormat &arch);

    /// Parts of a particle record the archive decoder can be asked for alone, so that a reader
    /// of many records decodes only what it reads. The element and the material always come.
    enum DecodedField : quint32 {
        MassField = 1u << 0,
        /// The material angles about z, y and x.
        AnglesField = 1u << 1,
        ThicknessField = 1u << 2,
        PositionField = 1u << 3,
        OrigPositionField = 1u << 4,
        VelocityField = 1u << 5,
        StressField = 1u << 6,
        StrainField = 1u << 7,
        PlasticStrainField = 1u << 8,
        /// Work, plastic, strain and heat energies and the temperature change.
        EnergyField = 1u << 9,
        ShearField = 1u << 10,
        HistoryField = 1u << 11,
        ConcentrationField = 1u << 12,
        CrossingsField = 1u << 13,
        RotStrainField = 1u << 14,
        DamageNormalField = 1u << 15,
        /// Angular momentum and angular velocity.
        SpinField = 1u << 16,
        AllFields = ~0u
    };
    /// The fields loadForPlot reads for `code` besides the element and the material;
    /// AllFields for the expression plot and for the quantities derived from most of them.
    static quint32 fieldsOfQuantity(int code);
    /// The fields deformedVolume reads besides the material and the particle number.
    static constexpr quint32 VolumeFields =
        StrainField | PlasticStrainField | RotStrainField | AnglesField | ThicknessField | PositionField;

    // ---- drawing

    /// Builds the outline at 100 % size for the loaded step and keeps it: an oval, a rectangle
    /// (square shape bit), or the rectangle deformed by the deformation gradient (square and
    /// deformed bits, with strains and "Max Elongation" above 0), whose entries are bounded by
    /// "Max Elongation" when it is at least 1. Touches only this particle, so slices of a step
    /// may be built on several threads at once.
    void setBaseParticlePath(const ParticleShapeOptions &options, const MaterialPointDocument &doc);
    /// Whether setBaseParticlePath deforms the outlines of particles of `layout` under `options`.
    static bool deformsOutline(const ParticleShapeOptions &options, const ValueLayout &layout);
    /// The outlines setBaseParticlePath builds, when it does not deform them, for `count`
    /// particles from `points` whose size lists are `sizes`, at `step`: outline i into
    /// outlines[i].
    static void undeformedOutlines(const MaterialPoint *points, const std::span<const double> *sizes, int step,
                                   qsizetype count, const ParticleShapeOptions &options, ParticleOutline *outlines);
    /// The cached outline; None until built.
    const ParticleOutline &baseParticlePath() const { return *m_plot.outline; }
    /// The outline at `diameter` percent as a path: the cached one scaled about the particle,
    /// or, without a cached outline, one built from `options` (with the position rounded to
    /// single precision, no round joins, no diameter). Makes a path, so it serves clipping and
    /// tests, not drawing.
    QPainterPath particlePath(int diameter = 100, const ParticleShapeOptions *options = nullptr,
                              const MaterialPointDocument *doc = nullptr) const;
    /// Fills the cached outline at the context's diameter in the particle colour (option bit 1)
    /// and draws the number (bit 4) through paintLabel with options 5. Nothing is allocated
    /// unless the colour changed since the last particle drawn with the same painter.
    void stroke(PlotDrawingContext2D &context) const;
    /// Whether the cached outline's bounds meet `rect` and the particle's material is drawn.
    bool isVisibleInRect(const QRectF &rect, const MeshPlotDocument &doc) const;
    /// Appends the outline at the context's diameter to `clip`: the cached one, or without one
    /// an outline built from `options` and `doc` as particlePath builds it (a mesh window
    /// clipped to the particles while no particle window built outlines for the step).
    void addToClip(QPainterPath &clip, const PlotDrawingContext2D &context,
                   const ParticleShapeOptions *options = nullptr, const MaterialPointDocument *doc = nullptr) const;
    /// The 2D vector glyph of component 83 (velocity), 84 and 85 (material axes), 108 (damage
    /// normal) or 109 (damage opening): a line through the particle with an arrowhead, scaled
    /// so that `dataMax` spans half the context's x radius. A vector of no length, or a scaled
    /// glyph with `dataMax` 0 or not finite, draws nothing.
    void strokeVector(PlotDrawingContext2D &context, int component, double dataMax,
                      const MaterialPointDocument &doc) const;
    /// The OpenGL particle: sphere, cube or deformed hexahedron. The view passes the shape
    /// options it read once for the frame; without them they are read from the context.
    void glStroke(PlotDrawingContextGL &context, const MaterialPointDocument &doc,
                  const ParticleShapeOptions *options = nullptr) const;
    /// The OpenGL vector glyph: one line through the particle.
    void glStrokeVector(PlotDrawingContextGL &context, int component, double dataMax,
                        const MaterialPointDocument &doc) const;
    /// The unit vector of a x b (zero when they are parallel).
    static void GetNormal(double *out, const double *a, const double *b);
    /// colour = SpectrumColor((plotValue - minimum) * scale).
    void setColorFrom(double minimum, double scale);
    /// The material's colour when it has one, else as setColorFrom.
    void setMaterialColorFrom(double minimum, double scale, const MaterialPointDocument &doc);

private:
    /// A list makes its particles elsewhere and moves their bytes into place.
    friend class MaterialPointList;

    /// The outline particlePath builds when none is cached.
    ParticleOutline uncachedOutline(const ParticleShapeOptions &options, const MaterialPointDocument &doc) const;
    double *array(OptionalArray array)
    {
        return m_layout.offset[array] < 0 ? nullptr : m_values + m_layout.offset[array];
    }
    void setEntry(OptionalArray which, int i, double value)
    {
        if (double *a = array(which))
            a[i] = value;
    }
    void setVector(OptionalArray which, const Point3 &v)
    {
        if (double *a = array(which)) {
            a[0] = v.x;
            a[1] = v.y;
            a[2] = v.z;
        }
    }
    void setTensor(OptionalArray which, const double *values, int upto, double scale)
    {
        if (double *a = array(which)) {
            a[4] = 0.0;
            a[5] = 0.0;
            for (int i = 0; i <= upto && i < 6; ++i)
                a[i] = values[i] * scale;
        }
    }
    void setAxial(OptionalArray which, const double *values, bool is3D)
    {
        if (double *a = array(which)) {
            a[0] = is3D ? values[0] : 0.0;
            a[1] = is3D ? values[1] : 0.0;
            a[2] = is3D ? values[2] : values[0];
        }
    }
    /// The vector glyph of `component` (83, 84 to 86, 108, 109) before scaling and whether it
    /// is drawn normalised; false when the particle has no such data.
    bool glyphVector(int component, const MaterialPointDocument &doc, double *v, bool &normalise) const;
    /// The value loadForPlot stores.
    double plotQuantity(int code, double angle, double time, const MaterialPointDocument &doc) const;
    /// Kinetic energy in display units; 0 for a rigid material or without velocities.
    double kineticEnergy(const MaterialPointDocument &doc) const;
    /// What the archived plastic-strain slots of the particle's material hold (0 without one).
    int altStrainContains(const MaterialPointDocument &doc) const;

    // The members are grouped by the cache line they sit on: a value load reads only the
    // first line, building outlines the second one too, and the rest is read by particular
    // quantities only. The plot value, colour and outline are written into the list's arrays,
    // not here. Millions of particles are streamed through this way, so the particle is
    // aligned to a line to keep the groups apart.

    // First line: the values' place, where the plot results go, what culling and sizes read.
    /// The optional arrays and history values, laid out by m_layout: the step list's block, or
    /// m_ownValues for a particle made on its own.
    double *m_values = nullptr;
    /// The list's slots, or m_ownPlot's for a particle made on its own.
    PlotSlots m_plot;
    ValueLayout m_layout;
    /// History values stored so far (the list length).
    quint8 m_historyCount = 0;
    bool m_hasXiEta = false;
    qint32 m_inElem = 0;
    qint32 m_material = 0;

    // Second line: the number and the position (what the outlines are built from).
    alignas(64) qint64 m_index = 0;
    Point3 m_pt;
    qint32 m_elementCrossings = 0;

    double m_mass = 1.0;
    double m_thickness = 0.0;
    double m_matAngle[3] = {0.0, 0.0, 0.0};
    Point3 m_origpos;
    double m_workEnergy = 0.0;
    double m_deltaTemp = 0.0;
    double m_plastEnergy = 0.0;
    double m_strainEnergy = 0.0;
    double m_heatEnergy = 0.0;
    double m_xi = 0.0;
    double m_eta = 0.0;
    std::unique_ptr<double[]> m_ownValues;
    struct OwnPlot;
    std::unique_ptr<OwnPlot> m_ownPlot;
};
