/*
 * Paints the 2D view of a results document, layer upon layer, through a QPainter. readSettings
 * loads the options and colours, and getRangeAndScaleView fits the mesh into the frame; both
 * results are needed before paintView, which sets up the model transform and lends the painter to
 * drawLayers. Elements, nodes and particles draw themselves with the canvas as their context.
 * Large sets of tiny particles skip the painter and are written into the image's pixels, by
 * several threads where that is possible. During a live resize only every n-th element and
 * particle is drawn, with n taken from the last timed drawing.
 */
#include "meshplots/MeshPlotCanvas.h"

#include "mesh/BoundaryCondition.h"
#include "mesh/Element.h"
#include "mesh/MaterialPoint.h"
#include "mesh/NodalPoint.h"
#include "mesh/NodalVelDispBC.h"
#include "meshplots/LiveDrawStep.h"
#include "meshplots/ParticleBox.h"
#include "meshplots/MovieComponents.h"
#include "mesh/PhysicalCoreCount.h"
#include "platform/ParallelParts.h"
#include "platform/UserDefaults.h"
#include "results/ResultsDocument.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

QColor defaultColor(const QString &key, const QColor &fallback)
{
    const QColor c = UserDefaults::standard().colorForKey(key);
    return c.isValid() ? c : fallback;
}

// These bits are tested against the element options. The next line's bits belong to the material
// point options, so 8 and 16 mean different things in the two sets.
constexpr quint32 MeshLines = 1, ElementNumbers = 2, DisplacedMesh = 4, GridBCs = 8, ClipToParticles = 16;
constexpr quint32 CrackBits = 8 | 16 | 128, ParticleBCs = 32;

} // namespace

/// Squares of a few pixels written straight into the image a painter draws on, when it draws
/// on an image of 32-bit pixels without rotation: what filling them through the painter gives,
/// at a fraction of its cost. Anything else (PDF, widgets, translucent colours) is left to the
/// painter.
class MeshPlotCanvas::PixelSquares
{
public:
    // Each early return leaves m_image null, which makes active() and square() answer false and
    // sends the caller back to the painter.
    explicit PixelSquares(QPainter &painter)
    {
        QPaintDevice *device = painter.device();
        if (!device || device->devType() != QInternal::Image)
            return;
        auto *image = static_cast<QImage *>(device);
        const QImage::Format f = image->format();
        // An opaque colour is the same 32-bit word in these three formats, so a single QRgb can be
        // stored without conversion.
        if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
            return;
        // Up to TxScale a box stays an upright rectangle in device pixels, also under the view's
        // upside-down y axis. Opacity or another composition mode would need blending, which a
        // plain store cannot give.
        if (painter.deviceTransform().type() > QTransform::TxScale || painter.opacity() < 1.0
            || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return;
        QRect bounds = image->rect();
        // The painter's clip is in its logical coordinates and is mapped to device pixels first.
        // Writing to the bits goes past the painter, so the clip has to be kept by these bounds.
        if (painter.hasClipping())
            bounds &= painter.deviceTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
        m_transform = painter.deviceTransform();
        m_image = image;
        m_bounds = bounds;
        // Fetched once here because the non-const bits() may detach a shared image; the band
        // threads later work from this pointer alone.
        m_bits = image->bits();
        m_stride = image->bytesPerLine();
    }

    bool active() const { return m_image != nullptr; }
    /// The image rows squares may be written in.
    int top() const { return m_bounds.top(); }
    // One past the last row, since QRect::bottom() is itself the last row.
    int bottom() const { return m_bounds.bottom() + 1; }

    /// The device pixels of a model box (at least its centre pixel) within the bounds; false
    /// when this painter is not one to write into or the colour is translucent.
    bool square(const QRectF &box, const QColor &color, PixelSquare &out) const
    {
        if (!m_image || color.alpha() != 255)
            return false;
        const QRectF d = m_transform.mapRect(box);
        const int x0 = int(std::floor(d.left() + 0.5)), y0 = int(std::floor(d.top() + 0.5));
        // Edges are rounded to whole pixels, and the end is kept at least one past the start: a
        // box from 10.1 to 10.3 gives 10 and max(11, 10), so pixel 10 is filled rather than
        // nothing.
        const int x1 = std::max(x0 + 1, int(std::floor(d.right() + 0.5)));
        const int y1 = std::max(y0 + 1, int(std::floor(d.bottom() + 0.5)));
        // After clipping, a square outside the bounds has left >= right or top >= bottom. The
        // answer is still true: there is nothing to write, and the painter need not be asked.
        out.left = std::max(x0, m_bounds.left());
        out.right = std::min(x1, m_bounds.right() + 1);
        out.top = std::max(y0, m_bounds.top());
        out.bottom = std::min(y1, m_bounds.bottom() + 1);
        out.rgb = color.rgba();
        return true;
    }

    /// Writes the rows from `firstRow` to before `endRow` of a square.
    void fill(const PixelSquare &q, int firstRow, int endRow) const
    {
        // Limiting the rows to the caller's range lets several threads fill parts of the same
        // square without writing the same pixel.
        const int top = std::max(q.top, firstRow), bottom = std::min(q.bottom, endRow);
        for (int y = top; y < bottom; ++y) {
            auto *row = reinterpret_cast<QRgb *>(m_bits + qsizetype(y) * m_stride);
            for (int x = q.left; x < q.right; ++x)
                row[x] = q.rgb;
        }
    }

    /// Fills the device pixels of a model box; false as square() answers.
    bool fill(const QRectF &box, const QColor &color) const
    {
        PixelSquare q;
        if (!square(box, color, q))
            return false;
        fill(q, q.top, q.bottom);
        return true;
    }

private:
    QImage *m_image = nullptr;
    QTransform m_transform;
    QRect m_bounds;
    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
};

namespace {

/// Below this many particles one thread paints them sooner than several.
constexpr qsizetype kBandedParticles = 32768;
/// Particles of one slice of the first pass.
constexpr qsizetype kBandSlice = 32768;

} // namespace

MeshPlotCanvas::MeshPlotCanvas()
{
    m_font.setFamily(QStringLiteral("Helvetica"));
    m_font.setPointSizeF(10.0);
    m_diameter = UserDefaults::standard().integerForKey(QStringLiteral("Diameter"));
    // A missing or non-positive setting counts as 100 percent.
    if (m_diameter <= 0)
        m_diameter = 100;
}

MeshPlotCanvas::~MeshPlotCanvas() = default;

double MeshPlotCanvas::currentTime() const
{
    // Mesh-only FEA plots, a missing document and an archive index out of range all count as time
    // zero.
    if (m_plotType == PlotFEAMesh2D || !m_document)
        return 0.0;
    const int loaded = m_document->currentLoaded();
    const auto &archives = m_document->archives();
    if (loaded < 0 || size_t(loaded) >= archives.size())
        return 0.0;
    return archives[size_t(loaded)]->time();
}

Point3 MeshPlotCanvas::radii() const
{
    // A negative first factor is the mark setGridScaling leaves when there is no scaling record,
    // so both radii are then equal.
    if (m_gscale[0] < 0.0)
        return Point3{double(m_radius), double(m_radius), 0.0};
    return Point3{m_radius * m_gscale[0], m_radius * m_gscale[1], 0.0};
}

void MeshPlotCanvas::setDiameter(int percent)
{
    m_diameter = percent;
    // Half of one percent is 0.005: a diameter of 100 with a shortest cell side of 2 gives a
    // radius of 1, half the cell.
    m_radius = float(m_diameter) * 0.005f * m_cellMinSide;
}

void MeshPlotCanvas::setCellSideRange(float minSide, float maxSide)
{
    m_cellMinSide = minSide;
    m_cellMaxSide = maxSide;
    // The radius depends on the cell size as well as the diameter, so it is worked out again here
    // as in setDiameter.
    m_radius = float(m_diameter) * 0.005f * m_cellMinSide;
}

void MeshPlotCanvas::setGridScaling(const std::optional<std::array<double, 4>> &record)
{
    if (!record) {
        // Only the first factor is marked; radii() looks at no other before it decides.
        m_gscale[0] = -1.0;
        return;
    }
    // Entry 0 of the record is left out; the factors are entries 1 to 3.
    m_gscale = {(*record)[1], (*record)[2], (*record)[3]};
}

bool MeshPlotCanvas::isVectorPlot() const
{
    return MovieComponents::isVectorPlot(m_plotComponent);
}

void MeshPlotCanvas::readSettings()
{
    UserDefaults &d = UserDefaults::standard();
    // Mesh plots keep their node and element options under keys of their own, so changing them
    // leaves the particle plots' options alone.
    if (m_plotType == PlotMPMMesh2D || m_plotType == PlotFEAMesh2D) {
        m_nodeOptions = quint32(d.integerForKey(QStringLiteral("MeshNode Options")));
        m_elementOptions = quint32(d.integerForKey(QStringLiteral("Mesh Element Options")));
        // With no material point options drawLayers skips the particles; a contour clip that needs
        // them reads the setting again.
        m_mpmOptions = 0;
    } else {
        m_nodeOptions = quint32(d.integerForKey(QStringLiteral("Node Options")));
        m_elementOptions = quint32(d.integerForKey(QStringLiteral("Element Options")));
        m_mpmOptions = quint32(d.integerForKey(QStringLiteral("Material Point Options")));
        if (m_document)
            m_document->setRigidVisible(m_mpmOptions & ParticleBCs);
    }
    m_showInDisplaced = false;
    if (m_document && m_document->hasNodalDisplacements()) {
        // Component 1001 has no contours, so it follows the displaced mesh option; other
        // components have their own setting. Without nodal displacements the flag stays false.
        if (m_plotComponent == 1001)
            m_showInDisplaced = m_elementOptions & DisplacedMesh;
        else
            m_showInDisplaced = d.boolForKey(QStringLiteral("Contours in Displaced Mesh"));
    }
    // These colours are set on the classes and not on this canvas, so they are shared by whatever
    // draws with those classes.
    Element::setColor(defaultColor(QStringLiteral("Mesh Line Color"), Qt::gray));
    Element::setDispColor(defaultColor(QStringLiteral("Displaced Mesh Line Color"), Qt::gray));
    NodalPoint::setColor(defaultColor(QStringLiteral("Nodal Point Color"), Qt::gray));
    m_background = defaultColor(QStringLiteral("Plot Background"), Qt::white);
    m_labelColor = defaultColor(QStringLiteral("Plot Label Color"), Qt::black);
    CrackHeader::setColor(defaultColor(QStringLiteral("Crack Color"), Qt::green));
    NodalVelDispBC::setTempColor(Qt::red);
    NodalVelDispBC::setConcColor(Qt::blue);
}

// Finds the model rectangle that fills the frame with the mesh centred in it. For a grown mesh box
// of 4 by 2 in a 410 by 410 frame the width decides: scale is 400 / 4 = 100, and the bounds become
// 4.1 by 4.1, with the spare height split evenly above and below.
void MeshPlotCanvas::getRangeAndScaleView(const QSizeF &frame)
{
    m_frame = frame;
    QRectF r;
    if (m_document) {
        const Rect3 &box = m_document->dispMeshBounds();
        // Boxes of negative size are turned the right way round, as the fitting below needs
        // positive sides.
        r = QRectF(box.origin.x, box.origin.y, box.size.x, box.size.y).normalized();
    }
    float s = float(std::max(r.width(), r.height()));
    // A mesh of one point (or a box never filled) has no extent to scale by: give it a unit
    // of its own, so the scale stays finite.
    if (!(s > 0.0f) || !std::isfinite(s)) {
        s = 1.0f;
        r = QRectF(r.center().x() - 0.5, r.center().y() - 0.5, 1.0, 1.0);
    } else if (r.width() <= 0.0) {
        // A mesh with no width gets a square around it, so the ratio below does not divide by
        // zero; the next case does the same for one with no height.
        r = QRectF(r.center().x() - r.height() / 2.0, r.top(), r.height(), r.height());
    } else if (r.height() <= 0.0) {
        r = QRectF(r.left(), r.center().y() - r.width() / 2.0, r.width(), r.width());
    }
    const float grow = 1.15f * BoundaryCondition::bcSize() * s;
    // The margin follows the larger side of the mesh and the size of the boundary condition marks,
    // leaving room for marks at its edge.
    r.adjust(-grow, -grow, grow, grow);
    // At least 11 pixels a side keeps W - 10 and H - 10 at 1 or more, so the scale stays positive
    // in a collapsed window.
    const double W = std::max(frame.width(), 11.0), H = std::max(frame.height(), 11.0);
    float scale;
    if (float(H / W) > float(r.height() / r.width()))
        scale = float((W - 10.0) / r.width());
    else
        scale = float((H - 10.0) / r.height());
    const QSizeF size(W / scale, H / scale);
    m_bounds = QRectF(r.x() - (size.width() - r.width()) / 2.0, r.y() - (size.height() - r.height()) / 2.0,
                      size.width(), size.height());
}

// Maps model units to frame pixels. With bounds of 4 by 2 at the origin and a 400 by 200 frame
// both factors are 100: model y 2 lands on pixel row 0 and y 0 on row 200. Neither side of the
// bounds may be zero.
QTransform MeshPlotCanvas::modelTransform() const
{
    const double sx = m_frame.width() / m_bounds.width();
    const double sy = m_frame.height() / m_bounds.height();
    // Model y grows upward, pixels downward.
    return QTransform(sx, 0, 0, -sy, -m_bounds.x() * sx, (m_bounds.y() + m_bounds.height()) * sy);
}

QPointF MeshPlotCanvas::toPixels(const QPointF &model) const
{
    return modelTransform().map(model);
}

QPointF MeshPlotCanvas::toModel(const QPointF &pixels) const
{
    return modelTransform().inverted().map(pixels);
}

QRectF MeshPlotCanvas::convertInFrame(const QRectF &model) const
{
    // No selection stays an empty rectangle at the origin instead of becoming a point somewhere in
    // the frame.
    if (model.isNull())
        return QRectF();
    return modelTransform().mapRect(model);
}

bool MeshPlotCanvas::viewDidEndLiveResize()
{
    m_inLiveResize = false;
    // True tells the caller that the last drawing was thinned out and has to be repeated in full.
    if (m_currentStepSize > 1) {
        m_currentStepSize = 1;
        return true;
    }
    return false;
}

int MeshPlotCanvas::adjustLiveDrawStepSize()
{
    m_liveDrawStepSize = LiveDrawStep::adjust(m_drawTime, m_liveDrawStepSize);
    return m_liveDrawStepSize;
}

// Draws text at a model point, rotated but of constant size on screen. It works only while
// paintView has lent its painter; at other times it does nothing.
void MeshPlotCanvas::paintLabel(const QString &text, double angle, double x, double y, int options)
{
    if (!m_painter)
        return;
    QPainter &p = *m_painter;
    const QFontMetricsF metrics(m_font);
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    double ax = 0.0, ay = 0.0;
    // Centring goes by the capital height, not the full line height, so digits and capitals sit
    // evenly about the point. Otherwise the point is the left end of the baseline.
    if (options & LabelCentred) {
        ax = -width / 2.0;
        ay = -m_capHeight / 2.0;
    }
    p.save();
    p.translate(x, y);
    p.rotate(angle);
    // Back to screen points, y up, so the text keeps its size whatever the zoom.
    p.scale(m_pixel, m_pixel);
    if (options & (LabelFramed | LabelBoxed)) {
        // The box shares its middle with the capitals: with a cap height of 7 and a line height of
        // 12, centred text has ay = -3.5 and a box from -6 to 6, one unit wider than the text on
        // each side.
        const QRectF box(ax - 1.0, ay + (m_capHeight - height) / 2.0, width + 2.0, height);
        // A boxed label only blanks out what lies behind it; the framed one sets a pen again
        // below.
        p.setPen(Qt::NoPen);
        p.setBrush(m_background);
        if (options & LabelFramed) {
            QPen pen(m_labelColor);
            pen.setWidthF(0.75);
            p.setPen(pen);
        }
        p.drawRect(box);
    }
    // The glyphs draw with y down: flip about the baseline.
    p.scale(1.0, -1.0);
    p.setFont(m_font);
    p.setPen(m_labelColor);
    // The offset was worked out with y up and changes sign because the axis has just been flipped.
    p.drawText(QPointF(ax, -ay), text);
    p.restore();
}

// Returns false before a single pixel is written, so the caller can paint the whole layer itself.
// True means the layer is done.
bool MeshPlotCanvas::paintSquaresInBands(const PixelSquares &pixels, const QRectF &rect, int step, double factor,
                                         double tiny, int threads)
{
    // What the one-thread loop writes, pixel for pixel: a first pass over slices of the
    // particles makes each one's square and sorts it into the bands of image rows it touches,
    // in particle order; then each band is written by one thread, slice after slice, so that
    // where squares overlap the later particle still wins. A particle that needs its outline
    // drawn, or a translucent colour, leaves the whole layer to the one-thread loop.
    const ResultsDocument &doc = *m_document;
    const MaterialPointList &points = doc.mpmPoints();
    const qsizetype n = points.size();
    const int bands = threads;
    const int top = pixels.top(), rows = pixels.bottom() - top;
    // A clip without rows leaves nothing to write, and the divisions by rows below need at least
    // one.
    if (rows <= 0)
        return true;
    // Rounded up to a multiple of the step, so each slice starts on a particle the plain loop
    // would also visit: step 3 gives 32769, and slice 1 starts at particle 3 * 10923.
    const qsizetype perSlice = (kBandSlice + step - 1) / step * step;
    const int slices = int((n + perSlice - 1) / perSlice);
    // The squares' storage stays from frame to frame: a movie fills it again without allocating.
    if (m_bandSquares.size() < size_t(slices) * size_t(bands))
        m_bandSquares.resize(size_t(slices) * size_t(bands));
    std::atomic<bool> oneThread = false;
    ParallelParts::run(slices, threads, [&](int s) {
        // Each slice fills only its own row of lists, one for each band, so the threads need no
        // lock.
        std::vector<PixelSquare> *own = m_bandSquares.data() + size_t(s) * size_t(bands);
        // Lists still hold the squares of an earlier frame; clear() drops those but keeps their
        // memory.
        for (int b = 0; b < bands; ++b)
            own[b].clear();
        const qsizetype end = std::min(n, qsizetype(s + 1) * perSlice);
        // The flag only cuts short work that will be thrown away and guards no other data, so a
        // relaxed read is enough.
        for (qsizetype i = qsizetype(s) * perSlice; i < end && !oneThread.load(std::memory_order_relaxed); i += step) {
            const MaterialPoint &p = points[i];
            if (p.inReservoir() || !doc.drawMaterial(p.material()))
                continue;
            const QRectF box = particleBox(p, factor);
            if (box.right() < rect.left() || box.left() > rect.right() || box.bottom() < rect.top()
                || box.top() > rect.bottom())
                continue;
            PixelSquare q;
            if (box.width() >= tiny || box.height() >= tiny || !pixels.square(box, p.color(), q)) {
                oneThread = true;
                break;
            }
            // Squares wholly outside the clip must go here: their rows could give band numbers
            // outside the lists.
            if (q.left >= q.right || q.top >= q.bottom)
                continue;
            // A square is listed in each band it touches. With 100 rows and 8 bands, row 12 gives
            // 96 / 100 = 0 and row 13 gives 104 / 100 = 1. The 64-bit product avoids overflow.
            const int first = int(qint64(q.top - top) * bands / rows);
            const int last = int(qint64(q.bottom - 1 - top) * bands / rows);
            for (int b = first; b <= last; ++b)
                own[b].push_back(q);
        }
    });
    if (oneThread)
        return false;
    ParallelParts::run(bands, threads, [&](int b) {
        // Rounding up makes this the exact inverse of the band number above: for 100 rows and 8
        // bands, band 1 starts at 107 / 8 = 13. Neighbouring bands meet without gap or overlap, so
        // no two threads write the same row.
        const int firstRow = top + int((qint64(rows) * b + bands - 1) / bands);
        const int endRow = top + int((qint64(rows) * (b + 1) + bands - 1) / bands);
        // Slices are taken in ascending order because the order of particles decides which square
        // ends up on top.
        for (int s = 0; s < slices; ++s) {
            for (const PixelSquare &q : m_bandSquares[size_t(s) * size_t(bands) + size_t(b)])
                pixels.fill(q, firstRow, endRow);
        }
    });
    return true;
}

bool MeshPlotCanvas::elementVisible(const Element &element, const QRectF &rect) const
{
    const Rect3 &e = element.extent();
    const QRectF box = QRectF(e.origin.x, e.origin.y, e.size.x, e.size.y).normalized();
    // QRectF::intersects is false for a rectangle without area, so an element that is flat in one
    // direction is judged by its corner instead.
    return box.intersects(rect) || (box.width() == 0 || box.height() == 0 ? rect.contains(box.topLeft()) : false);
}

void MeshPlotCanvas::paintView(QPainter &painter, const QRectF &dirty)
{
    if (!m_drawActive)
        return;
    QElapsedTimer timer;
    timer.start();
    // The step is renewed before drawing, from the time measured at the last drawing with the live
    // step.
    if (m_inLiveResize)
        m_currentStepSize = adjustLiveDrawStepSize();
    m_layersDrawn.clear();
    m_paintedInBands = false;
    const QTransform toModel = modelTransform();
    // The size of one screen pixel in model units: bounds 4 wide in a 400 pixel frame give 0.01.
    // Line widths and labels use it to keep their size at any zoom.
    m_pixel = float(std::max(m_bounds.width() / m_frame.width(), m_bounds.height() / m_frame.height()));
    m_capHeight = float(QFontMetricsF(m_font).capHeight());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The dirty rectangle is in pixels, so it is filled before the model transform is applied.
    painter.fillRect(dirty, m_background);
    m_layersDrawn.push_back(BackgroundLayer);
    // Combined with the transform the painter already has, so a shift or scale set by the caller,
    // as for a cropped export, stays in force.
    painter.setTransform(toModel, true);
    QPen pen(m_labelColor);
    pen.setWidthF(m_pixel);
    painter.setPen(pen);
    m_painter = &painter;
    // The area to draw in model units, against which elements and particles are tested.
    const QRectF rect = toModel.inverted().mapRect(dirty);
    drawLayers(rect);
    m_painter = nullptr;
    painter.restore();

    // Only a drawing made at the live step is timed, because the next adjustment scales that step
    // by this time. A full drawing at step 1 would otherwise spoil the measure while the live step
    // is 5.
    if (m_currentStepSize == m_liveDrawStepSize)
        m_drawTime = double(timer.nsecsElapsed()) / 1e9;
}

// Draws from back to front and notes each layer in m_layersDrawn. With a step above 1 only mesh
// lines and particles, or their vectors, are drawn; the other layers wait for the full drawing.
void MeshPlotCanvas::drawLayers(const QRectF &rect)
{
    QPainter &painter = *m_painter;
    ResultsDocument *doc = m_document;
    if (!doc)
        return;
    const int step = std::max(1, m_currentStepSize);
    // Kept apart from m_mpmOptions, which is set to zero while clipped contours are filled; the
    // cracks at the end still need the bits.
    quint32 crackOptions = m_mpmOptions;
    const ElementList &elements = doc->elements();
    const NodeList &nodes = doc->nodes();

    // Contours.
    if (m_plotType != PlotMPMParticles2D && m_plotComponent != 1001 && step == 1) {
        bool clipped = false;
        const quint32 savedOptions = m_mpmOptions;
        if (m_plotType == PlotMPMMesh2D && (m_elementOptions & ClipToParticles)) {
            painter.save();
            clipped = true;
            // readSettings has cleared these options for a mesh plot, so they are read again
            // before fromContext takes the particle shape from this canvas.
            m_mpmOptions = quint32(UserDefaults::standard().integerForKey(QStringLiteral("Material Point Options")));
            QPainterPath clip;
            // Where two outlines overlap, odd-even filling would cut a hole in the clip; winding
            // keeps the shared area.
            clip.setFillRule(Qt::WindingFill);
            // Without a particle window no outlines were built for the step: they are made
            // here, from the same options.
            const ParticleShapeOptions shape = ParticleShapeOptions::fromContext(this);
            for (const MaterialPoint &p : doc->mpmPoints()) {
                if (p.inReservoir() || !doc->drawMaterial(p.material()))
                    continue;
                // A particle without a built outline has no bounds to test and is added whatever
                // the area drawn.
                const bool cached = p.baseParticlePath().shape != ParticleOutline::None;
                if (!cached || p.baseParticlePath().bounds().intersects(rect))
                    p.addToClip(clip, *this, &shape, doc);
            }
            // Intersecting keeps a clip the caller has set, such as the crop of an export.
            painter.setClipPath(clip, Qt::IntersectClip);
            crackOptions = m_mpmOptions;
            m_mpmOptions = 0;
        }
        for (const auto &e : elements)
            e->fill(*this);
        m_layersDrawn.push_back(ContourLayer);
        if (clipped) {
            // Drops the particle clip, so mesh lines and the later layers are drawn over the whole
            // mesh again.
            painter.restore();
            m_mpmOptions = savedOptions;
        }
    }

    // Mesh lines.
    const bool meshOnly = m_plotType == PlotFEAMesh2D && m_plotComponent == 1001 && !(m_elementOptions & DisplacedMesh);
    // A plot of the undeformed mesh alone shows its lines even with the option off.
    if ((m_elementOptions & MeshLines) || meshOnly) {
        for (size_t i = 0; i < elements.size(); i += size_t(step)) {
            if (elementVisible(*elements[i], rect))
                elements[i]->stroke(*this);
        }
        m_layersDrawn.push_back(MeshLineLayer);
    }
    if ((m_elementOptions & GridBCs) && step == 1) {
        const double time = currentTime();
        // The null in place of the particle list marks the grid pass; the same list is walked
        // again with the particles further down.
        for (const auto &bc : doc->bcList())
            bc->stroke(*this, nullptr, time, doc);
        m_layersDrawn.push_back(GridBCLayer);
    }
    if ((m_elementOptions & DisplacedMesh) && m_plotType == PlotFEAMesh2D && step == 1 && doc->hasNodalDisplacements()) {
        for (const auto &e : elements)
            e->strokeDisplaced(*this);
        m_layersDrawn.push_back(DisplacedMeshLayer);
    }
    if ((m_elementOptions & ElementNumbers) && step == 1) {
        for (const auto &e : elements)
            e->strokeNumber(*this, m_showInDisplaced, nodes);
        m_layersDrawn.push_back(ElementNumberLayer);
    }
    if (m_nodeOptions != 0 && step == 1) {
        for (const NodalPoint &n : nodes)
            n.stroke(*this, m_showInDisplaced);
        m_layersDrawn.push_back(NodeLayer);
    }

    // A vector plot leaves its own radius behind, so the particle radius is restored before each
    // drawing.
    m_radius = float(m_diameter) * 0.005f * m_cellMinSide;
    if (m_mpmOptions != 0 && m_mpmClip.boundingRect().intersects(rect)) {
        const MaterialPointList &points = doc->mpmPoints();
        const qsizetype n = points.size();
        if (isVectorPlot()) {
            // Vectors are sized by the mean cell side instead of the particle diameter: half a
            // cell.
            m_radius = cellMeanSide() * 0.5f;
            for (qsizetype i = 0; i < n; i += step) {
                const MaterialPoint &p = points[i];
                if (!p.inReservoir() && p.isVisibleInRect(rect, *doc))
                    p.strokeVector(*this, m_plotComponent, m_dataMax, *doc);
            }
        } else {
            // A particle under two pixels across looks the same as the square it fills, and a
            // square costs a fraction of an outline: frames of millions of particles stay fast.
            // Numbers need the particles' own drawing.
            const bool squares = !(m_mpmOptions & ParticleShapeOptions::ParticleNumbers)
                                 && (m_mpmOptions & ParticleShapeOptions::DrawParticles);
            // Two pixels in model units: 0.02 when a pixel is 0.01.
            const double tiny = 2.0 * double(m_pixel);
            const double factor = m_diameter * 0.01;
            PixelSquares pixels(painter);
            // A positive m_paintThreads overrides the core count; the result is at least 1.
            const int threads = m_paintThreads > 0 ? m_paintThreads : std::max(1, PhysicalCoreCount.load());
            // The call comes last because it paints: the cheaper tests must all have passed first.
            // The count is that of particles visited, so a large step can bring it below the
            // limit.
            const bool banded = squares && pixels.active() && threads > 1 && n / step >= kBandedParticles &&
                                paintSquaresInBands(pixels, rect, step, factor, tiny, threads);
            m_paintedInBands = banded;
            // After a banded painting the loop starts at its end and does nothing; otherwise it
            // paints every particle of the step.
            for (qsizetype i = banded ? n : 0; i < n; i += step) {
                const MaterialPoint &p = points[i];
                if (p.inReservoir() || !doc->drawMaterial(p.material()))
                    continue;
                const QRectF box = particleBox(p, factor);
                // Boxes that only touch the area are kept. The same test stands in the banded
                // pass, so both ways draw the same particles.
                if (box.right() < rect.left() || box.left() > rect.right() || box.bottom() < rect.top()
                    || box.top() > rect.bottom())
                    continue;
                // Large particles, and all when numbers are shown, draw their own outline. Small
                // ones are written as pixels, or filled by the painter when the device or colour
                // does not allow that.
                if (!squares || box.width() >= tiny || box.height() >= tiny)
                    p.stroke(*this);
                else if (!pixels.fill(box, p.color()))
                    painter.fillRect(box, p.color());
            }
        }
        m_layersDrawn.push_back(ParticleLayer);
        if ((m_mpmOptions & ParticleBCs) && step == 1) {
            const double time = currentTime();
            // Passing the particle list selects the particle pass over the boundary conditions.
            for (const auto &bc : doc->bcList())
                bc->stroke(*this, &points, time, doc);
            m_layersDrawn.push_back(ParticleBCLayer);
        }
    }

    // Uses the options saved above, so cracks also appear over contours clipped to the particles.
    if ((crackOptions & CrackBits) && step == 1) {
        for (const CrackHeader &crack : doc->mpmCracks())
            crack.stroke(*this, crackOptions);
        m_layersDrawn.push_back(CrackLayer);
    }
    if (step == 1) {
        // Drawn last so that no layer covers it, with a line one screen pixel wide.
        m_selectionMarker.drawCropMarker(painter, m_pixel);
        m_layersDrawn.push_back(CropMarkerLayer);
    }
}
