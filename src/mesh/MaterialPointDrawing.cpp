// How a material point draws itself: its outline, cached once per step at 100 % size, filled in
// its colour; its number; its vector glyphs; and its OpenGL shapes.
#include "mesh/MaterialPoint.h"

#include "inputmodel/geometry/Tolerance.h"
#include "inputmodel/materials/Material.h"
#include "mesh/Matrix3.h"
#include "mesh/MeshPlotDocument.h"
#include "mesh/PlotDrawingContext2D.h"
#include "mesh/PlotDrawingContextGL.h"
#include "mesh/SpectrumColor.h"
#include "platform/UserDefaults.h"

#include <QPainter>
#include <QtDebug>

#include <GL/gl.h>
#include <GL/glut.h>

#include <algorithm>
#include <cmath>

namespace {

/// The in-plane block of a deformation gradient bounded by "Max Elongation" e: with e of at
/// least 1 every entry is clamped to [-e, e], and when clamping made the area grow the block
/// is scaled back to the unclamped area.
void boundedBlock(double &a, double &b, double &c, double &d, double e)
{
    // Below 1 the limit would also cut the unit diagonal of an undeformed particle, so such an e,
    // the fallback 0.5 included, bounds nothing.
    if (e < 1.0 || std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)}) <= e)
        return;
    // The absolute determinant is the factor by which the block changes an area, so it has to be
    // taken before the entries are clamped.
    const double unclamped = std::fabs(a * d - b * c);
    a = std::clamp(a, -e, e);
    b = std::clamp(b, -e, e);
    c = std::clamp(c, -e, e);
    d = std::clamp(d, -e, e);
    const double clamped = std::fabs(a * d - b * c);
    if (clamped > unclamped) {
        // Scaling all four entries by k scales the determinant by k squared, hence the root. With
        // e = 2, the block (2, 3; 1, 2) has determinant 1; clamped to (2, 2; 1, 2) it has 2, so k
        // is about 0.707 and the area factor is 1 again. The divisor is above 0, because it
        // exceeds an absolute value.
        const double k = std::sqrt(unclamped / clamped);
        a *= k;
        b *= k;
        c *= k;
        d *= k;
    }
}

// Moves one coordinate toward or away from the centre: factor 1 keeps it, 0.5 halves its distance.
// The stored float is widened first, so the arithmetic runs in double precision.
double scaled(float v, double centre, double factor)
{
    return centre + (double(v) - centre) * factor;
}

/// The outline's drawing rectangle (ovals and rectangles) scaled about the centre.
QRectF scaledBox(const ParticleOutline &o, double factor, double cx, double cy)
{
    // Two opposite corners describe the whole box only while its sides are parallel to the axes,
    // so a quadrilateral must not come here.
    const double x0 = scaled(o.x[0], cx, factor), y0 = scaled(o.y[0], cy, factor);
    const double x2 = scaled(o.x[2], cx, factor), y2 = scaled(o.y[2], cy, factor);
    return QRectF(x0, y0, x2 - x0, y2 - y0);
}

// Appends to whatever the path already holds. An outline of shape None adds nothing, so callers
// may pass one without testing it.
void addOutline(QPainterPath &path, const ParticleOutline &o, double factor, double cx, double cy)
{
    switch (o.shape) {
    case ParticleOutline::Oval: path.addEllipse(scaledBox(o, factor, cx, cy)); break;
    case ParticleOutline::Rectangle: path.addRect(scaledBox(o, factor, cx, cy)); break;
    case ParticleOutline::Quadrilateral:
        // The corners are stored in order around the shape, so joining them in sequence gives its
        // edges and not its diagonals.
        path.moveTo(scaled(o.x[0], cx, factor), scaled(o.y[0], cy, factor));
        for (int i = 1; i < 4; ++i)
            path.lineTo(scaled(o.x[i], cx, factor), scaled(o.y[i], cy, factor));
        path.closeSubpath();
        break;
    case ParticleOutline::None: break;
    }
}

// Shared by the cached, batch and uncached outlines. The matrix counts only together with the
// square bit; with a null `f` the result is an oval or rectangle parallel to the axes.
ParticleOutline makeOutline(const Point3 &pt, const Point3 &r, const ParticleShapeOptions &options, const Matrix3 *f)
{
    ParticleOutline o;
    const double x = pt.x, y = pt.y;
    if (!(options.mpmOptions & ParticleShapeOptions::SquareShape) || !f) {
        o.shape = options.mpmOptions & ParticleShapeOptions::SquareShape ? ParticleOutline::Rectangle
                                                                          : ParticleOutline::Oval;
        // The corners run lower left, lower right, upper right, upper left. A particle at (10, 5)
        // with half sizes (2, 1) gets (8, 4), (12, 4), (12, 6) and (8, 6).
        o.x[0] = o.x[3] = float(x - r.x);
        o.x[1] = o.x[2] = float(x + r.x);
        o.y[0] = o.y[1] = float(y - r.y);
        o.y[2] = o.y[3] = float(y + r.y);
        return o;
    }
    double a = f->row(0, 0), b = f->row(0, 1), c = f->row(1, 0), d = f->row(1, 1);
    boundedBlock(a, b, c, d, double(options.maxElongation));
    // Each column of the block times its half size is where that half edge ends up: (exx, exy) is
    // the deformed x half edge, (eyx, eyy) the deformed y one.
    const double exx = a * r.x, exy = c * r.x, eyx = b * r.y, eyy = d * r.y;
    o.shape = ParticleOutline::Quadrilateral;
    o.roundJoins = true;
    // The signs walk around the particle from the corner at +x, +y. With unit half sizes at the
    // origin and a shear of b = 0.5 on the identity, the corners are (1.5, 1), (0.5, -1), (-1.5,
    // -1) and (-0.5, 1).
    const double sx[4] = {1, 1, -1, -1}, sy[4] = {1, -1, -1, 1};
    for (int i = 0; i < 4; ++i) {
        o.x[i] = float(x + sx[i] * exx + sy[i] * eyx);
        o.y[i] = float(y + sx[i] * exy + sy[i] * eyy);
    }
    return o;
}

// The one test of whether a shape is deformed, used for 2D outlines and OpenGL shapes alike so
// that they agree. A "Max Elongation" of 0 turns deformation off, one between 0 and 1 deforms
// without a bound, and from 1 on it is the bound.
bool deformedShape(const ParticleShapeOptions &options, bool hasStrain)
{
    return (options.mpmOptions & ParticleShapeOptions::SquareShape) &&
           (options.mpmOptions & ParticleShapeOptions::DeformedShape) && hasStrain && options.maxElongation > 0.0f;
}

float maxElongationDefault()
{
    const QVariant v = UserDefaults::standard().value(QStringLiteral("Max Elongation"));
    // A stored value that does not convert to a number reads as 0, which turns the deformed shape
    // off; only a missing one falls back to 0.5.
    return v.isValid() ? v.toFloat() : 0.5f;
}

/// The scale of a vector glyph whose largest datum is `dataMax`; 0 when there is none to scale
/// by, so that the glyph is left out rather than drawn with an infinite size.
double glyphScale(double radius, double dataMax)
{
    // This also keeps the division below from a zero divisor. Callers test for exactly 0 to leave
    // the glyph out.
    if (!std::isfinite(dataMax) || NearlyEqual(dataMax, 0.0))
        return 0.0;
    // The glyph extends by the scaled vector to both sides of the particle, so the half radius
    // here is half its length. With radius 20 and dataMax 5 the scale is 2, and a datum of 5
    // reaches 10 each way.
    return 0.5 * radius / dataMax;
}

/// A brush is made only when the colour changes, so equal neighbours share one.
void setFill(QPainter &painter, const QColor &color)
{
    const QBrush &brush = painter.brush();
    // The style is tested as well as the colour, because a default brush is black but fills
    // nothing: a black particle would pass a test of the colour alone.
    if (brush.style() != Qt::SolidPattern || brush.color() != color)
        painter.setBrush(color);
    // Drawing a particle number sets a pen, so the next filled particle has to clear it or it
    // would get an outline.
    if (painter.pen().style() != Qt::NoPen)
        painter.setPen(Qt::NoPen);
}

} // namespace

ParticleShapeOptions ParticleShapeOptions::fromContext(const PlotDrawingContext *context)
{
    ParticleShapeOptions options;
    // Without a context the options are 0, so the square and deformed bits are clear and the shape
    // is the round, undeformed one.
    options.mpmOptions = context ? context->mpmOptions() : 0;
    options.maxElongation = maxElongationDefault();
    return options;
}

QRectF ParticleOutline::bounds() const
{
    if (shape == None)
        return QRectF();
    // All four corners are compared, because a deformed particle may have any of them outermost.
    // Given a braced list, minmax returns the values themselves, so the bindings do not refer to
    // expired temporaries.
    const auto [xl, xh] = std::minmax({x[0], x[1], x[2], x[3]});
    const auto [yl, yh] = std::minmax({y[0], y[1], y[2], y[3]});
    return QRectF(double(xl), double(yl), double(xh - xl), double(yh - yl));
}

QPainterPath ParticleOutline::path(double factor, double cx, double cy) const
{
    QPainterPath p;
    addOutline(p, *this, factor, cx, cy);
    return p;
}

bool MaterialPoint::deformsOutline(const ParticleShapeOptions &options, const ValueLayout &layout)
{
    // The layout is the same for a whole step, so one call decides for all its particles. It
    // matches the test in setBaseParticlePath, where values(Eps) is null exactly when this offset
    // is negative.
    return deformedShape(options, layout.offset[Eps] >= 0);
}

void MaterialPoint::undeformedOutlines(const MaterialPoint *points, const std::span<const double> *sizes, int step,
                                       qsizetype count, const ParticleShapeOptions &options, ParticleOutline *outlines)
{
    // Valid only when deformsOutline is false for these options: the null matrix would turn a
    // deformed particle into a plain rectangle. Entry i of `sizes` must belong to particle i.
    for (qsizetype i = 0; i < count; ++i)
        outlines[i] = makeOutline(points[i].m_pt, radiusFrom(sizes[i], step), options, nullptr);
}

void MaterialPoint::setBaseParticlePath(const ParticleShapeOptions &options, const MaterialPointDocument &doc)
{
    const Point3 r = particleRadius(doc);
    // The deformation gradient is worked out only for particles that use it; the others need just
    // position and half sizes.
    if (deformedShape(options, values(Eps) != nullptr)) {
        Matrix3 f;
        deformationGradient(f, doc);
        *m_plot.outline = makeOutline(m_pt, r, options, &f);
    } else {
        *m_plot.outline = makeOutline(m_pt, r, options, nullptr);
    }
}

ParticleOutline MaterialPoint::uncachedOutline(const ParticleShapeOptions &options, const MaterialPointDocument &doc) const
{
    // Only x and y are rounded, before the half sizes are added, so the corners can differ
    // slightly from those of a cached outline.
    const Point3 at = Point3FromXYZ(double(float(m_pt.x)), double(float(m_pt.y)), m_pt.z);
    ParticleOutline o;
    if (deformedShape(options, values(Eps) != nullptr)) {
        Matrix3 f;
        deformationGradient(f, doc);
        o = makeOutline(at, particleRadius(doc), options, &f);
    } else {
        o = makeOutline(at, particleRadius(doc), options, nullptr);
    }
    // makeOutline asks for round joins on every quadrilateral, so the flag is cleared afterwards.
    o.roundJoins = false;
    return o;
}

QPainterPath MaterialPoint::particlePath(int diameter, const ParticleShapeOptions *options,
                                         const MaterialPointDocument *doc) const
{
    // A cached outline wins even when options are passed, so a change of shape options shows here
    // only after setBaseParticlePath has run again. A diameter of 50 gives the factor 0.5.
    if (m_plot.outline->shape != ParticleOutline::None)
        return m_plot.outline->path(diameter * 0.01, m_pt.x, m_pt.y);
    // With nothing cached and nothing to build from, the caller gets an empty path.
    if (!options || !doc)
        return QPainterPath();
    return uncachedOutline(*options, *doc).path();
}

void MaterialPoint::stroke(PlotDrawingContext2D &context) const
{
    const quint32 options = context.mpmOptions();
    // This return also skips the number, so numbers appear only while particles are drawn and
    // their outlines have been built.
    if (!(options & ParticleShapeOptions::DrawParticles) || m_plot.outline->shape == ParticleOutline::None)
        return;
    QPainter *painter = context.painter();
    const double factor = context.diameter() * 0.01;
    const double cx = m_pt.x, cy = m_pt.y;
    if (m_plot.outline->shape != ParticleOutline::Quadrilateral) {
        const QRectF box = scaledBox(*m_plot.outline, factor, cx, cy);
        // A rectangle, or an oval under about two pixels across, where an ellipse could not be
        // told from its box, is filled straight in its colour: no brush is made for it.
        const QTransform &t = painter->deviceTransform();
        // The hypotenuses are the device lengths of one unit along x and y, so rotation and a
        // flipped y axis do not matter. The narrower side decides: at 4 pixels a unit, an oval 0.4
        // wide measures 1.6 and is filled as a box, one 0.5 wide measures 2.0 and stays an
        // ellipse.
        const double across = std::min(box.width() * std::hypot(t.m11(), t.m12()), box.height() * std::hypot(t.m21(), t.m22()));
        if (m_plot.outline->shape == ParticleOutline::Rectangle || across < 2.0) {
            painter->fillRect(box, *m_plot.color);
        } else {
            setFill(*painter, *m_plot.color);
            painter->drawEllipse(box);
        }
    } else {
        setFill(*painter, *m_plot.color);
        // The corners stay on the stack. A rectangle under a linear map becomes a parallelogram,
        // which is convex, as drawConvexPolygon requires.
        QPointF corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = QPointF(scaled(m_plot.outline->x[i], cx, factor), scaled(m_plot.outline->y[i], cy, factor));
        painter->drawConvexPolygon(corners, 4);
    }
    if (options & ParticleShapeOptions::ParticleNumbers) {
        painter->setPen(context.labelColor());
        context.paintLabel(ptLabel(), 0.0, m_pt.x, m_pt.y,
                           PlotDrawingContext2D::LabelCentred | PlotDrawingContext2D::LabelBoxed);
    }
}

bool MaterialPoint::isVisibleInRect(const QRectF &rect, const MeshPlotDocument &doc) const
{
    if (m_plot.outline->shape == ParticleOutline::None)
        return false;
    const QRectF b = m_plot.outline->bounds();
    // A rectangle dragged or flipped to a negative width or height would have its sides in the
    // wrong order for the comparisons below.
    const QRectF r = rect.normalized();
    // The comparisons include equality, so an outline that only touches the rectangle, or has no
    // width or height, still counts; QRectF::intersects would reject it.
    const bool meets = b.left() <= r.right() && b.right() >= r.left() && b.top() <= r.bottom() && b.bottom() >= r.top();
    return meets && doc.drawMaterial(m_material);
}

void MaterialPoint::addToClip(QPainterPath &clip, const PlotDrawingContext2D &context,
                              const ParticleShapeOptions *options, const MaterialPointDocument *doc) const
{
    const double factor = context.diameter() * 0.01;
    // Unlike particlePath, this scales an outline built on the spot by the diameter too. If
    // options or document are missing, the other branch appends the None outline, which adds
    // nothing.
    if (m_plot.outline->shape == ParticleOutline::None && options && doc)
        addOutline(clip, uncachedOutline(*options, *doc), factor, m_pt.x, m_pt.y);
    else
        addOutline(clip, *m_plot.outline, factor, m_pt.x, m_pt.y);
}

bool MaterialPoint::glyphVector(int component, const MaterialPointDocument &doc, double *v, bool &normalise) const
{
    // Directions are the usual case; the components whose magnitude matters, 83 and 109, clear
    // this. `v` is filled only when the result is true.
    normalise = true;
    switch (component) {
    case 83: {
        const double *vel = values(Vel);
        if (!vel)
            return false;
        std::copy(vel, vel + 3, v);
        normalise = false;
        return true;
    }
    case 84:
    case 85:
    case 86: {
        // The initial axis is multiplied by the deformation gradient, so the glyph follows the
        // material as it stretches and turns. The stretch changes the length too, which is why the
        // result is normalised.
        const Point3 a = initialAxis(component, doc);
        Matrix3 f;
        deformationGradient(f, doc);
        for (int i = 0; i < 3; ++i)
            v[i] = f.row(i, 0) * a.x + f.row(i, 1) * a.y + f.row(i, 2) * a.z;
        return true;
    }
    case 108:
    case 109: {
        const double *n = values(Dnorm);
        if (!n)
            return false;
        if (component == 108) {
            std::copy(n, n + 3, v);
            return true;
        }
        // The plastic strain tensor times the damage normal gives the opening vector; its length
        // is the information, so it is not normalised.
        Matrix3 p;
        plasticStrain(p, doc);
        for (int i = 0; i < 3; ++i)
            v[i] = p.row(i, 0) * n[0] + p.row(i, 1) * n[1] + p.row(i, 2) * n[2];
        normalise = false;
        return true;
    }
    default: return false;
    }
}

void MaterialPoint::strokeVector(PlotDrawingContext2D &context, int component, double dataMax,
                                 const MaterialPointDocument &doc) const
{
    const double R = context.radii().x;
    double v[3] = {0.0, 0.0, 0.0};
    bool normalise = true;
    // The 2D view has no material z axis.
    if (component == 86 || !glyphVector(component, doc, v, normalise))
        return;
    // The opening is half the plastic strain along the normal, drawn at its own size.
    const double k = component == 109 ? 1.0 : glyphScale(R, dataMax);
    // The line runs from minus to plus this vector, so halving it makes the whole line as long as
    // the opening vector.
    double vx = component == 109 ? 0.5 * v[0] : v[0];
    double vy = component == 109 ? 0.5 * v[1] : v[1];
    const double length = std::hypot(vx, vy);
    // Only the in-plane length counts: a vector pointing straight along z has nothing to show in
    // 2D and would divide by zero below.
    if (NearlyEqual(length, 0.0) || k == 0.0 || !std::isfinite(length))
        return;
    if (normalise) {
        vx /= length;
        vy /= length;
    }
    vx *= k;
    vy *= k;
    const double L = std::hypot(vx, vy);
    // Scaling can still underflow to 0 or overflow, and the arrowhead divides by L. The negated
    // comparison catches NaN as well.
    if (!(L > 0.0) || !std::isfinite(L))
        return;
    QPainter *painter = context.painter();
    const double x = m_pt.x, y = m_pt.y;
    painter->setPen(QPen(*m_plot.color, double(context.pixel())));
    painter->drawLine(QPointF(x - vx, y - vy), QPointF(x + vx, y + vy));
    // The head is at most 0.4 of the half line, so short glyphs keep a visible shaft. With R = 10,
    // L = 5 gives a head of 2 and L = 2 one of 0.8.
    const double h = std::min(0.2 * R, 0.4 * L);
    const QPointF tip(x + vx, y + vy);
    const QPointF base(tip.x() - h * vx / L, tip.y() - h * vy / L);
    // This is the glyph's direction turned by 90 degrees. The half width depends on R alone, so
    // heads are equally wide whatever the vector's length.
    const QPointF w(0.15 * R * -vy / L, 0.15 * R * vx / L);
    const QPointF head[3] = {tip, base + w, base - w};
    painter->setPen(Qt::NoPen);
    painter->setBrush(*m_plot.color);
    painter->drawConvexPolygon(head, 3);
    painter->setBrush(Qt::NoBrush);
}

void MaterialPoint::GetNormal(double *out, const double *a, const double *b)
{
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    const double length = std::sqrt(x * x + y * y + z * z);
    // The components are complete before `out` is written, so `out` may be the same array as `a`
    // or `b`.
    const double k = length > 0.0 ? 1.0 / length : 0.0;
    out[0] = x * k;
    out[1] = y * k;
    out[2] = z * k;
}

void MaterialPoint::glStroke(PlotDrawingContextGL &context, const MaterialPointDocument &doc,
                             const ParticleShapeOptions *shapeOptions) const
{
    const ParticleShapeOptions options = shapeOptions ? *shapeOptions : ParticleShapeOptions::fromContext(&context);
    float rgba[4];
    context.glColor(rgba, *m_plot.color);
    glColor4fv(rgba);
    const double f = context.diameter() * 0.01;
    const Point3 radius = particleRadius(doc);
    const double r[3] = {f * radius.x, f * radius.y, f * radius.z};
    // The shapes are built about the origin and moved into place by this matrix. It must be popped
    // on every way out, or the next particle would inherit the translation.
    glPushMatrix();
    glTranslated(m_pt.x, m_pt.y, m_pt.z);
    if (!(options.mpmOptions & ParticleShapeOptions::SquareShape)) {
        // GLUT takes a radius for a sphere but a side for a cube, hence the half here and not
        // below.
        const double sphere = 0.5 * context.glScaleGridForSize(r);
        if (!context.solidSphere(sphere))
            glutSolidSphere(sphere, 16, 16);
    } else if (!deformedShape(options, values(Eps) != nullptr)) {
        const double side = context.glScaleGridForSize(r);
        // A colour less than half opaque is shown as a wire cube; this applies to the cube shape
        // only.
        const bool wire = rgba[3] < 0.5f;
        if (!context.solidCube(side, wire)) {
            if (wire)
                glutWireCube(side);
            else
                glutSolidCube(side);
        }
    } else {
        Matrix3 F;
        deformationGradient(F, doc);
        const double e = options.maxElongation;
        double g[3][3];
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                g[i][j] = e >= 1.0 ? std::clamp(F.row(i, j), -e, e) : F.row(i, j);
        }
        // The columns of the bounded gradient times the half sizes are the deformed half edges
        // from the centre. The diameter is already in `r`.
        const double ex[3] = {g[0][0] * r[0], g[1][0] * r[0], g[2][0] * r[0]};
        const double ey[3] = {g[0][1] * r[1], g[1][1] * r[1], g[2][1] * r[1]};
        const double ez[3] = {g[0][2] * r[2], g[1][2] * r[2], g[2][2] * r[2]};
        double nx[3], ny[3], nz[3];
        // Each normal is the cross product of the two edges spanning its face, taken in cyclic
        // order so that it points outward for an undeformed particle: y cross z is +x.
        GetNormal(nx, ey, ez);
        GetNormal(ny, ez, ex);
        GetNormal(nz, ex, ey);
        auto corner = [&](int sx, int sy, int sz) {
            glVertex3d(sx * ex[0] + sy * ey[0] + sz * ez[0], sx * ex[1] + sy * ey[1] + sz * ez[1],
                       sx * ex[2] + sy * ey[2] + sz * ez[2]);
        };
        struct Face
        {
            const double *normal;
            double sign;
            int c[4][3];
        };
        // Opposite faces share a normal with opposite signs. The corners of each run
        // counter-clockwise seen from outside an undeformed particle; keep that order when
        // editing, since it decides which side is the front.
        const Face faces[6] = {
            {nx, 1, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}},
            {nx, -1, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
            {nz, 1, {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}}},
            {nz, -1, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
            {ny, 1, {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},
            {ny, -1, {{1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}}},
        };
        glBegin(GL_QUADS);
        for (const Face &face : faces) {
            glNormal3d(face.sign * face.normal[0], face.sign * face.normal[1], face.sign * face.normal[2]);
            for (const auto &c : face.c)
                corner(c[0], c[1], c[2]);
        }
        glEnd();
    }
    glPopMatrix();
}

void MaterialPoint::glStrokeVector(PlotDrawingContextGL &context, int component, double dataMax,
                                   const MaterialPointDocument &doc) const
{
    double v[3] = {0.0, 0.0, 0.0};
    bool normalise = true;
    // Component 86, the material z axis, is accepted here, unlike in the 2D view.
    if (!glyphVector(component, doc, v, normalise))
        return;
    double k = glyphScale(context.radius(), dataMax);
    double tested = 0.0;
    if (component == 109) {
        // The array cannot be null here, because glyphVector has already returned false for 109
        // without a damage normal.
        const double *n = values(Dnorm);
        k = 1.0;
        tested = 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (component != 109)
        tested = length;
    // For every normalised component `tested` is the vector's length, so this return also protects
    // the division below.
    if (NearlyEqual(tested, 0.0)) {
        qWarning("zero mag %lf %lf %lf", v[0], v[1], v[2]);
        return;
    }
    if (k == 0.0)
        return;
    if (normalise) {
        for (double &c : v)
            c /= length;
    }
    float rgba[4];
    context.glColor(rgba, *m_plot.color);
    // A line has no surface normal to light, so it is drawn in its plain colour.
    glDisable(GL_LIGHTING);
    glColor4fv(rgba);
    glBegin(GL_LINES);
    glVertex3d(m_pt.x - k * v[0], m_pt.y - k * v[1], m_pt.z - k * v[2]);
    glVertex3d(m_pt.x + k * v[0], m_pt.y + k * v[1], m_pt.z + k * v[2]);
    glEnd();
    // Lighting is switched on whatever its state was before, so a caller that draws unlit has to
    // turn it off again.
    glEnable(GL_LIGHTING);
}

void MaterialPoint::setColorFrom(double minimum, double scale)
{
    *m_plot.color = SpectrumColor((*m_plot.value - minimum) * scale);
}

void MaterialPoint::setMaterialColorFrom(double minimum, double scale, const MaterialPointDocument &doc)
{
    const Material *material = doc.materialAt(m_material);
    // Both a missing material and a material without a colour of its own fall through to the
    // spectrum, which needs the plot value to be loaded already. There, a value of 15 with minimum
    // 10 and scale 0.05 looks up 0.25.
    if (material && material->color()) {
        const MaterialColor &c = *material->color();
        *m_plot.color = QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
        return;
    }
    setColorFrom(minimum, scale);
}
