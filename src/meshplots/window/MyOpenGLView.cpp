/*
 * Draws one step of a results document as a 3D scene in fixed-function OpenGL and turns mouse
 * drags into camera moves. A change of document, grid scaling or settings only raises
 * m_generation; the particle caches compare it in their keys, so the rebuilding waits for the next
 * paintGL. That method sets up camera and lights, then draws mesh, boundary conditions and cracks,
 * works out m_radius and draws the particles, as impostors where those serve and from display
 * lists otherwise. The measured frame time feeds the live step size, which thins the particles
 * while the view is dragged. GL names belong to one context, so they are made in initializeGL and
 * dropped before that context goes.
 */
#include "meshplots/window/MyOpenGLView.h"

#include "mesh/BoundaryCondition.h"
#include "mesh/Element.h"
#include "mesh/MaterialPoint.h"
#include "meshplots/LiveDrawStep.h"
#include "meshplots/window/GlutRuntime.h"
#include "platform/UserDefaults.h"
#include "results/CrackHeader.h"
#include "results/ResultsDocument.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTimer>

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <algorithm>
#include <cmath>

namespace {

// These bits are tested against the element options, those of the next line against the particle
// options. The two words are separate, so 8 and 32 have a different meaning in each.
constexpr quint32 MeshLines = 1, GridBCs = 8, MeshBox3D = 32;
constexpr quint32 CrackBits = 8 | 16 | 128, ParticleBCs = 32;

/// Particle lists kept at once: the full drawing and the thinned one of a drag.
constexpr size_t KeptParticleLists = 2;
/// Particles narrower than this many pixels are drawn as dots.
constexpr double DotPixels = 3.0;

} // namespace

MyOpenGLView::MyOpenGLView(QWidget *parent)
    : QOpenGLWidget(parent)
{
    // The format must be set before the widget is first shown, because the context is created from
    // it then.
    setFormat(surfaceFormat());
    setMinimumSize(100, 100);
    prepare();
}

MyOpenGLView::~MyOpenGLView()
{
    // The base class destroys the context after this class is gone: the lists go now.
    if (QOpenGLContext *gl = context()) {
        // The base destructor destroys the context, which would otherwise signal contextGoes on an
        // object whose own part no longer exists.
        disconnect(gl, nullptr, this, nullptr);
        makeCurrent();
        releaseLists();
        doneCurrent();
    }
}

QSurfaceFormat MyOpenGLView::surfaceFormat()
{
    // A compatibility profile is required: display lists, glBegin, the matrix stack and the
    // built-in lights used here do not exist in a core profile.
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(16);
    return format;
}

void MyOpenGLView::prepare()
{
    // Linux has no multithreaded engine to switch on; the note is made once per process.
    static bool noted = false;
    if (!noted) {
        qInfo("Failed to enable multithreaded OpenGL");
        noted = true;
    }
    m_settings.setPlotType(PlotMPMParticles3D);
    m_settings.setDiameter(int(UserDefaults::standard().integerForKey(QStringLiteral("Diameter"))));
    m_camera.setClip(1.0);
    m_drawTime = 0.0;
    m_liveDrawStepSize = m_currentStepSize = 1;
    m_drawActive = true;
}

void MyOpenGLView::setDocument(ResultsDocument *document)
{
    m_settings.setDocument(document);
    // Both particle caches hold the generation in their keys, so this one step makes them stale
    // without needing a current context.
    ++m_generation;
}

void MyOpenGLView::setGridScaling(const std::optional<std::array<double, 4>> &record)
{
    // A negative m_gscale[0] stands for "no scaling", and the users of m_gscale test only that
    // element. Of the record, elements 1 to 3 are the x, y and z factors.
    m_settings.setGridScaling(record);
    if (record)
        m_gscale = {(*record)[1], (*record)[2], (*record)[3]};
    else
        m_gscale[0] = -1.0;
    ++m_generation;
}

void MyOpenGLView::setDiameter(int percent)
{
    // The generation stays as it is, since the diameter is itself a field of the cache keys.
    m_settings.setDiameter(percent);
}

void MyOpenGLView::readSettings()
{
    m_settings.readSettings();
    ++m_generation;
}

void MyOpenGLView::getRangeAndScaleView()
{
    if (ResultsDocument *doc = document())
        m_camera.fit(doc->dispMeshBounds());
}

// ---- the drawing context

void MyOpenGLView::glColor(float rgba[4], const QColor &color) const
{
    rgba[0] = float(color.redF());
    rgba[1] = float(color.greenF());
    rgba[2] = float(color.blueF());
    rgba[3] = float(color.alphaF());
}

void MyOpenGLView::setMeshColor(const QColor &color)
{
    glLineWidth(2.0f * Element::lineWidth());
    glColor4f(float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF()));
}

void MyOpenGLView::getInitialRadii(double radii[3]) const
{
    // The half size along each axis, stretched by the grid scale when there is one: m_radius 0.5
    // with factors 1, 2, 1 gives 0.5, 1, 0.5.
    for (int i = 0; i < 3; ++i)
        radii[i] = m_gscale[0] > 0.0 ? double(m_radius * float(m_gscale[size_t(i)])) : double(m_radius);
}

double MyOpenGLView::glScaleGridForSize(const double sizes[3])
{
    // The smallest side becomes the unit and the matrix carries the proportions. Sizes 2, 4, 6
    // scale by 1, 2, 3 and answer 4, so a shape drawn 4 wide comes out 4 by 8 by 12, twice each
    // size. The scaling lands on the caller's matrix, so the caller must save and restore it.
    const double m = std::min({sizes[0], sizes[1], sizes[2]});
    if (m > 0.0)
        glScaled(sizes[0] / m, sizes[1] / m, sizes[2] / m);
    return 2.0 * m;
}

void MyOpenGLView::glScaleGrid(const double *sizes, double *diameter)
{
    if (sizes) {
        // Taken before the grid factors are applied: the returned diameter leaves them out and
        // only the matrix carries them.
        const double m = std::min({sizes[0], sizes[1], sizes[2]});
        // m_radius already contains the diameter percentage, so it is divided out here and the
        // sizes alone decide. With 50 percent and a smallest cell side of 2, m_radius is 0.5; for
        // m = 1 the result is 0.5 * 2 * 1 / 0.5 = 2.
        if (diameter)
            *diameter = double(m_radius) * 2.0 * m / (double(m_settings.diameter()) * 0.01);
        double s[3] = {sizes[0], sizes[1], sizes[2]};
        if (m_gscale[0] > 0.0) {
            for (int i = 0; i < 3; ++i)
                s[i] *= m_gscale[size_t(i)];
        }
        if (m > 0.0)
            glScaled(s[0] / m, s[1] / m, s[2] / m);
        return;
    }
    if (diameter)
        *diameter = 2.0 * double(m_radius);
    if (m_gscale[0] > 0.0)
        glScaled(m_gscale[0], m_gscale[1], m_gscale[2]);
}

bool MyOpenGLView::solidSphere(double radius)
{
    // List name 0 means nothing is compiled; false tells the caller that nothing was drawn.
    if (!m_unitSphere)
        return false;
    glPushMatrix();
    glScaled(radius, radius, radius);
    glCallList(m_unitSphere);
    glPopMatrix();
    return true;
}

bool MyOpenGLView::solidCube(double side, bool wire)
{
    const unsigned list = wire ? m_unitWireCube : m_unitCube;
    if (!list)
        return false;
    glPushMatrix();
    glScaled(side, side, side);
    glCallList(list);
    glPopMatrix();
    return true;
}

// ---- GL set-up

void MyOpenGLView::initializeGL()
{
    // Qt calls this again for every new context, so names kept from an earlier one must not
    // survive into it.
    releaseLists();
    m_glutReady = GlutRuntime::ready();
    // A widget moved to another window gets a new context: the lists of the old one go with it.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MyOpenGLView::contextGoes, Qt::UniqueConnection);
    if (!m_glutReady)
        return;
    // One call reserves three consecutive names, which is why releaseLists can delete all three
    // starting from the sphere's.
    m_unitSphere = glGenLists(3);
    m_unitCube = m_unitSphere + 1;
    m_unitWireCube = m_unitSphere + 2;
    // Zero matches no real slice count, so the compile below cannot take its early return.
    m_sphereSlices = 0;
    compileUnitSphere(16);
    glNewList(m_unitCube, GL_COMPILE);
    glutSolidCube(1.0);
    glEndList();
    glNewList(m_unitWireCube, GL_COMPILE);
    glutWireCube(1.0);
    glEndList();
    m_impostors.create();
}

void MyOpenGLView::compileUnitSphere(int slices)
{
    // Display lists cannot be nested in compilation, so this has to run before drawParticles opens
    // a list of its own. paintGL keeps that order.
    if (slices == m_sphereSlices || !m_unitSphere)
        return;
    // The particle lists call the unit sphere's list by its name, so redefining it changes
    // every particle without compiling the particles again.
    glNewList(m_unitSphere, GL_COMPILE);
    // Coarser spheres get two stacks fewer than slices: 12 by 10, 8 by 6, 6 by 4.
    glutSolidSphere(1.0, slices, slices == 16 ? 16 : slices - 2);
    glEndList();
    m_sphereSlices = slices;
}

double MyOpenGLView::particleExtent() const
{
    // The particles' own half sizes, as they draw themselves, from the first few of the step.
    ResultsDocument *doc = document();
    if (!doc)
        return double(m_radius);
    const MaterialPointList &points = doc->mpmPoints();
    const double f = diameter() * 0.01;
    double extent = 0.0;
    for (qsizetype i = 0; i < std::min<qsizetype>(points.size(), 64); ++i) {
        const Point3 r = points[i].particleRadius(*doc);
        extent = std::max({extent, f * r.x, f * r.y, f * r.z});
    }
    // With no points, or with radii of zero, the cell-based radius stands in, so the size on
    // screen is still defined.
    return extent > 0.0 ? extent : double(m_radius);
}

double MyOpenGLView::particlePixels(double distance) const
{
    // At a given distance the 60 degree view shows a height of 2 * distance * tan(30 degrees). A
    // half size of 0.5 at distance 10 in a view 600 device pixels high covers 600 / 11.55, about
    // 52 pixels. The angle must stay the one given to gluPerspective.
    return 2.0 * particleExtent() * double(height()) * devicePixelRatioF() / (2.0 * distance * std::tan(M_PI / 6.0));
}

double MyOpenGLView::nearestParticlePixels() const
{
    // The widest a particle can be on screen: at the box's nearest point to the eye.
    return particlePixels(std::max(m_camera.drawDist() - 0.5 * m_camera.meshDiag(), m_camera.nearPlane()));
}

int MyOpenGLView::sphereSlicesForView() const
{
    // Particles of a few pixels look the same with a coarser sphere at a fraction of the
    // triangles, which is what a million of them costs under a software renderer.
    const double pixels = nearestParticlePixels();
    if (pixels >= 20.0)
        return 16;
    if (pixels >= 12.0)
        return 12;
    if (pixels >= 6.0)
        return 8;
    return 6;
}

void MyOpenGLView::contextGoes()
{
    // glDeleteLists acts on the current context, so the departing one is made current while it
    // still exists.
    makeCurrent();
    releaseLists();
    doneCurrent();
}

void MyOpenGLView::releaseLists()
{
    // With the key gone, the next impostor drawing uploads its vertices again even if no setting
    // has changed.
    m_bufferKey.reset();
    // Without its own context current the names cannot be deleted, and deleting them in another
    // context could hit that one's lists. They are only forgotten here and go with their context.
    if (!context() || QOpenGLContext::currentContext() != context()) {
        m_unitSphere = m_unitCube = m_unitWireCube = 0;
        m_sphereSlices = 0;
        m_particleLists.clear();
        m_impostors.destroy(true);
        return;
    }
    m_impostors.destroy();
    if (m_unitSphere)
        glDeleteLists(m_unitSphere, 3);
    m_unitSphere = m_unitCube = m_unitWireCube = 0;
    m_sphereSlices = 0;
    for (const ParticleList &p : m_particleLists)
        glDeleteLists(p.list, 1);
    m_particleLists.clear();
}

void MyOpenGLView::resizeGL(int w, int h)
{
    glViewport(0, 0, w, h);
    // A height of zero gives an aspect of 1 instead of a division by zero.
    m_viewAspect = h > 0 ? double(w) / double(h) : 1.0;
}

// ---- drawing

int MyOpenGLView::adjustLiveDrawStepSize()
{
    m_liveDrawStepSize = LiveDrawStep::adjust(m_drawTime, m_liveDrawStepSize);
    return m_liveDrawStepSize;
}

void MyOpenGLView::useLiveDrawStepSize()
{
    const int before = m_currentStepSize;
    m_currentStepSize = adjustLiveDrawStepSize();
    update();
    // The thinned frame is followed by a full one once the event loop gets round to it. Only the
    // change from step 1 to a larger one queues it, and the flag keeps a burst of calls from
    // queuing several. The timer is bound to this view, so it does not fire after the view is
    // gone.
    if (before == 1 && m_currentStepSize > 1 && !m_fullResPending) {
        m_fullResPending = true;
        QTimer::singleShot(0, this, [this] {
            m_fullResPending = false;
            redrawFullRes();
        });
    }
}

void MyOpenGLView::redrawFullRes()
{
    m_currentStepSize = 1;
    update();
}

QImage MyOpenGLView::captureFrame()
{
    // m_glutReady is set only in initializeGL, so for a view that has not been set up yet the
    // runtime itself is asked.
    if (!m_glutReady && !GlutRuntime::ready())
        return QImage();
    const QImage image = grabFramebuffer();
    if (image.isNull() || !context() || !context()->isValid())
        return QImage();
    return image;
}

void MyOpenGLView::setLights()
{
    const GLfloat none[] = {0.0f, 0.0f, 0.0f, 0.0f};
    const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat diffuse[] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat specular[] = {0.7f, 0.7f, 0.7f, 0.0f};
    // Keeps the highlights apart from the diffuse colour, so they are not tinted by it.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    // The lights have no ambient part either, so a face turned away from both stays black.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(light, GL_AMBIENT, none);
        glLightfv(light, GL_DIFFUSE, diffuse);
        glLightfv(light, GL_SPECULAR, specular);
    }
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat shine[] = {0.5f, 0.5f, 0.5f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, shine);
    glMaterialfv(GL_FRONT, GL_EMISSION, none);
    glMaterialf(GL_FRONT, GL_SHININESS, 50.0f);
}

void MyOpenGLView::paintGL()
{
    // While drawing is suspended the view keeps its last frame.
    if (!m_drawActive || (m_drawGate && !m_drawGate()))
        return;
    const QColor bg = background();
    glClearColor(float(bg.redF()), float(bg.greenF()), float(bg.blueF()), float(bg.alphaF()));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without GLUT there are no unit shapes, and the view shows just its background.
    if (!m_glutReady)
        return;
    QElapsedTimer timer;
    timer.start();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Grid scaling and particle sizes scale the unit shapes: their normals must stay unit.
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    setLights();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, m_viewAspect, m_camera.nearPlane(), m_camera.farPlane());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const ViewCamera::Vector at = m_camera.lookAt();
    const ViewCamera::Vector eye = m_camera.eye();
    const ViewCamera::Vector up = m_camera.column(1);
    const ViewCamera::Vector back = m_camera.column(2);
    gluLookAt(eye[0], eye[1], eye[2], at[0], at[1], at[2], up[0], up[1], up[2]);
    const double d = m_camera.drawDist();
    // Both lights travel with the camera: 2d along its third column from the point looked at, and
    // d up or down along its second. For d = 10, a target at the origin, up = y and back = z, they
    // stand at (0, 10, 20) and (0, -10, 20).
    const GLfloat light0[] = {float(at[0] + d * (up[0] + 2.0 * back[0])), float(at[1] + d * (up[1] + 2.0 * back[1])),
                              float(at[2] + d * (up[2] + 2.0 * back[2])), 1.0f};
    const GLfloat light1[] = {float(at[0] + d * (2.0 * back[0] - up[0])), float(at[1] + d * (2.0 * back[1] - up[1])),
                              float(at[2] + d * (2.0 * back[2] - up[2])), 1.0f};
    // GL transforms a light position by the modelview matrix of the moment, so these world
    // coordinates need gluLookAt to come first.
    glLightfv(GL_LIGHT0, GL_POSITION, light0);
    glLightfv(GL_LIGHT1, GL_POSITION, light1);
    // From here on glColor sets the diffuse material, replacing the white of setLights; otherwise
    // lit shapes would ignore their colours.
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    ResultsDocument *doc = document();
    const quint32 elementOptions = m_settings.elementOptions();
    const quint32 mpm = mpmOptions();
    if (doc) {
        // The element lines take precedence over the box. A thinned frame leaves them out as too
        // slow for a drag and shows the box in their place if its bit is set.
        if ((elementOptions & MeshLines) && m_currentStepSize == 1) {
            setMeshColor(Element::color());
            for (const auto &e : doc->elements())
                e->glStroke(*this, doc->nodes());
        } else if (elementOptions & MeshBox3D) {
            drawMeshBox();
        }
        if (elementOptions & GridBCs) {
            const double time = currentTime();
            for (const auto &bc : doc->bcList())
                bc->glStroke(*this, nullptr, &doc->nodes(), time, doc->dispMeshBounds(), doc);
        }
        if (mpm & CrackBits) {
            for (const CrackHeader &crack : doc->mpmCracks())
                crack.glStroke(*this, mpm);
        }
        // Half the chosen percentage of the smallest cell side: 50 percent of a side of 2 gives a
        // radius of 0.5. It comes before the slice count and the particles, which may fall back on
        // it.
        m_radius = float(diameter()) * 0.005f * cellMinSide();
        if (mpm & ParticleShapeOptions::DrawParticles) {
            compileUnitSphere(sphereSlicesForView());
            drawParticles();
            if (m_currentStepSize == 1 && (mpm & ParticleBCs)) {
                const double time = currentTime();
                for (const auto &bc : doc->bcList())
                    bc->glStroke(*this, &doc->mpmPoints(), nullptr, time, doc->dispMeshBounds(), doc);
            }
        }
    }
    // GL calls only queue work; waiting for it makes the timer cover the drawing itself.
    glFinish();
    // Only a frame drawn at the live step may steer that step. After a drag at step 8, say, the
    // slow full frame is not counted, so the next drag does not start from its time.
    if (m_currentStepSize == m_liveDrawStepSize)
        m_drawTime = double(timer.nsecsElapsed()) / 1e9;
}

void MyOpenGLView::drawParticles()
{
    ResultsDocument *doc = document();
    const bool vectors = isVectorPlot();
    if (vectors)
        m_radius = 0.5f * cellMeanSide();
    // Particles under three pixels across are dots of their colour: one list of points draws
    // them in one go instead of a shape each.
    m_drawsDots = !vectors && nearestParticlePixels() < DotPixels;
    m_drawsImpostors = false;
    const bool spheres = !(mpmOptions() & ParticleShapeOptions::SquareShape);
    // Dots need no shape, so the buffer serves them even for square particles; squares of visible
    // size and vectors go to the display lists.
    if (!vectors && (spheres || m_drawsDots) && m_impostorsAllowed && m_impostors.isReady()) {
        updateParticleBuffer();
        const int step = std::max(1, m_currentStepSize);
        if (m_drawsDots) {
            // The choice of dots looked at the nearest particle, while their size is that at the
            // camera's draw distance, held between 1 and 3 pixels.
            m_impostors.drawDots(step, float(std::clamp(particlePixels(m_camera.drawDist()), 1.0, DotPixels)));
            return;
        }
        if (impostorsFit()) {
            GLint viewport[4] = {0, 0, 1, 1};
            glGetIntegerv(GL_VIEWPORT, viewport);
            m_impostors.draw(step, viewport, m_camera.nearPlane());
            m_drawsImpostors = true;
            return;
        }
    }
    // The camera is not part of the key, so turning or zooming reuses the list. The data maximum
    // counts only for vectors, whose drawing takes it, and is held at 0 for the rest.
    const ParticleKey key{m_generation, std::max(1, m_currentStepSize), mpmOptions(), diameter(), plotComponent(),
                          vectors ? m_dataMax : 0.0, m_drawsDots};
    auto call = [this](unsigned list) {
        if (!m_drawsDots) {
            glCallList(list);
            return;
        }
        // Dots have no normals to light. Their size is set at the call and not compiled in, so one
        // list serves every zoom.
        glDisable(GL_LIGHTING);
        glPointSize(float(std::clamp(particlePixels(m_camera.drawDist()), 1.0, DotPixels)));
        glCallList(list);
        glEnable(GL_LIGHTING);
    };
    for (const ParticleList &p : m_particleLists) {
        if (p.key == key) {
            call(p.list);
            return;
        }
    }
    // The list compiled first goes, not the one used least recently. Two places let a full and a
    // thinned list alternate without recompiling.
    if (m_particleLists.size() >= KeptParticleLists) {
        glDeleteLists(m_particleLists.front().list, 1);
        m_particleLists.erase(m_particleLists.begin());
    }
    const unsigned list = glGenLists(1);
    if (!list)
        return;
    // The shape options are read once for the whole step, not once per particle.
    const ParticleShapeOptions shape = ParticleShapeOptions::fromContext(this);
    glNewList(list, GL_COMPILE);
    const MaterialPointList &points = doc->mpmPoints();
    const qsizetype n = points.size();
    if (m_drawsDots)
        glBegin(GL_POINTS);
    // A step of 4 over 10 particles visits 0, 4 and 8. A visited particle that is hidden is
    // skipped, not replaced by its neighbour.
    for (qsizetype i = 0; i < n; i += key.step) {
        const MaterialPoint &p = points[i];
        if (p.inReservoir() || !doc->drawMaterial(p.material()))
            continue;
        if (m_drawsDots) {
            const QColor &c = p.color();
            glColor4f(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
            glVertex3d(p.pt().x, p.pt().y, p.pt().z);
        } else if (vectors)
            p.glStrokeVector(*this, key.component, m_dataMax, *doc);
        else
            p.glStroke(*this, *doc, &shape);
    }
    if (m_drawsDots)
        glEnd();
    glEndList();
    m_particleLists.push_back({key, list});
    ++m_listsCompiled;
    // GL_COMPILE only records, so the new list still has to be called to appear in this frame.
    call(list);
}

void MyOpenGLView::updateParticleBuffer()
{
    // The step is fixed at 1 and the dots flag at false because the buffer holds every visible
    // particle: thinning and the choice of dots or spheres are made when it is drawn, and neither
    // needs a new upload.
    const ParticleKey key{m_generation, 1, mpmOptions(), diameter(), plotComponent(), 0.0, false};
    if (m_bufferKey == key)
        return;
    ResultsDocument *doc = document();
    const MaterialPointList &points = doc->mpmPoints();
    const double f = diameter() * 0.01;
    std::vector<SphereImpostors::Vertex> vertices;
    vertices.reserve(size_t(points.size()));
    // Clamped first so that rounding cannot overflow the byte: 0.5 becomes 128, and 1.2 becomes
    // 255.
    auto channel = [](double c) { return quint8(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)); };
    for (const MaterialPoint &p : points) {
        if (p.inReservoir() || !doc->drawMaterial(p.material()))
            continue;
        const Point3 r = p.particleRadius(*doc);
        const QColor &c = p.color();
        vertices.push_back({{float(p.pt().x), float(p.pt().y), float(p.pt().z)},
                            {float(f * r.x), float(f * r.y), float(f * r.z)},
                            {channel(c.redF()), channel(c.greenF()), channel(c.blueF()), channel(c.alphaF())}});
    }
    m_impostors.upload(std::move(vertices));
    m_bufferKey = key;
    ++m_buffersBuilt;
}

bool MyOpenGLView::impostorsFit() const
{
    // The widest point the vertex shader asks for, at the box's nearest point to the eye and
    // the view's edges, for the largest particle of the step.
    const double R = double(m_impostors.maxRadius());
    const double D = std::max(m_camera.drawDist() - 0.5 * m_camera.meshDiag(), m_camera.nearPlane());
    // A sphere that reaches the eye has no finite size on screen. The negated test also refuses a
    // distance that is not a number.
    if (!(D > R))
        return false;
    const double t = std::tan(M_PI / 6.0);
    const double pixelsHigh = double(height()) * devicePixelRatioF();
    // For R = 1, D = 11, 600 pixels and an aspect of 1, k is 600 / (10 * 0.577), about 104, and
    // the widest point 104 * 1.577 + 2, about 166 pixels. If the largest point the impostors allow
    // is smaller, drawParticles falls back to real spheres.
    const double k = R / (D * (D - R)) * D * pixelsHigh / t;
    const double widest = k * (1.0 + std::max(m_viewAspect, 1.0) * t) + 2.0;
    return widest <= double(m_impostors.maxPointSize());
}

void MyOpenGLView::drawMeshBox()
{
    const Rect3 &box = document()->dispMeshBounds();
    const double o[3] = {box.origin.x, box.origin.y, box.origin.z};
    const double s[3] = {box.size.x, box.size.y, box.size.z};
    const QColor meshColor = Element::color();
    // Each index is 0 or 1 and picks the low or high side of the box along its axis.
    auto corner = [&](int i, int j, int k) { glVertex3d(o[0] + i * s[0], o[1] + j * s[1], o[2] + k * s[2]); };

    // Lines carry no normals here; with lighting off they show their plain colours.
    glDisable(GL_LIGHTING);
    glLineWidth(2.0f * Element::lineWidth());
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    corner(0, 0, 0);
    corner(1, 0, 0);
    glColor3f(0.0f, 1.0f, 0.0f);
    corner(0, 0, 0);
    corner(0, 1, 0);
    glColor3f(0.0f, 0.0f, 1.0f);
    corner(0, 0, 0);
    corner(0, 0, 1);
    glColor4f(float(meshColor.redF()), float(meshColor.greenF()), float(meshColor.blueF()), float(meshColor.alphaF()));
    // The other nine edges: along x from the three other corners of the x = 0 face, and so on.
    const int others[3][2] = {{1, 0}, {0, 1}, {1, 1}};
    // Each pass adds one edge along each axis. The pair {1, 0} gives the x edge from (0, 1, 0) to
    // (1, 1, 0), then the y edge and the z edge that start at (1, 0, 0).
    for (const auto &a : others) {
        corner(0, a[0], a[1]);
        corner(1, a[0], a[1]);
        corner(a[0], 0, a[1]);
        corner(a[0], 1, a[1]);
        corner(a[0], a[1], 0);
        corner(a[0], a[1], 1);
    }
    glEnd();

    glEnable(GL_LIGHTING);
    // With a smallest side of 2 the cone is 1 high on a base radius of 0.5, and the letter stands
    // 2 beyond the box, one cone height past the tip.
    const double h = 0.5 * double(cellMinSide());
    const double base = 0.25 * double(cellMinSide());
    struct Axis
    {
        double end[3];
        float color[3];
        double turn[4];
        double label[3];
        char letter;
    };
    // A GLUT cone points along +z: 90 degrees about y turns it to +x, 90 degrees about -x turns it
    // to +y, and z needs no turn.
    const Axis axes[3] = {
        {{o[0] + s[0], o[1], o[2]}, {1, 0, 0}, {90, 0, 1, 0}, {o[0] + s[0] + 2 * h, o[1], o[2]}, 'x'},
        {{o[0], o[1] + s[1], o[2]}, {0, 1, 0}, {90, -1, 0, 0}, {o[0], o[1] + s[1] + 2 * h, o[2]}, 'y'},
        {{o[0], o[1], o[2] + s[2]}, {0, 0, 1}, {0, 0, 0, 1}, {o[0], o[1], o[2] + s[2] + 2 * h}, 'z'},
    };
    for (const Axis &a : axes) {
        glColor3fv(a.color);
        glPushMatrix();
        glTranslated(a.end[0], a.end[1], a.end[2]);
        // Scaling after the move stretches the cone but not its place, and scaling outside the
        // turn keeps the factors on the scene's axes.
        glScaleGrid(nullptr, nullptr);
        if (a.turn[0] != 0.0)
            glRotated(a.turn[0], a.turn[1], a.turn[2], a.turn[3]);
        glutSolidCone(base, h, 16, 16);
        glPopMatrix();
    }
    glDisable(GL_LIGHTING);
    // glRasterPos captures the current colour, so the colour must be set before the positions
    // below. A letter whose position is clipped is not drawn at all.
    glColor4f(float(meshColor.redF()), float(meshColor.greenF()), float(meshColor.blueF()), float(meshColor.alphaF()));
    for (const Axis &a : axes) {
        glRasterPos3d(a.label[0], a.label[1], a.label[2]);
        glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, a.letter);
    }
    // What is drawn after the box counts on lighting being on.
    glEnable(GL_LIGHTING);
}

// ---- mouse

void MyOpenGLView::mousePressEvent(QMouseEvent *event)
{
    m_lastMouse = event->position().toPoint();
    m_dragging = true;
    event->accept();
}

void MyOpenGLView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint p = event->position().toPoint();
    // Movement since the previous event, not since the press; the camera adds up small turns.
    const double dx = float(p.x() - m_lastMouse.x());
    const double dy = float(p.y() - m_lastMouse.y());
    m_lastMouse = p;
    const double w = std::max(1, width());
    const double h = std::max(1, height());
    const Qt::KeyboardModifiers keys = event->modifiers();
    const bool command = keys & Qt::ControlModifier;
    const bool option = keys & Qt::AltModifier;
    const bool shift = keys & Qt::ShiftModifier;
    // Pairs of keys are tested before single keys, which would otherwise catch them: Control with
    // Alt would end in the plain Control branch.
    if (command && option) {
        m_camera.dragOmega(dx, h);
        emit anglesChanged();
    } else if (option && shift) {
        m_camera.dragLookAtZ(dy, h);
    } else if (command) {
        m_camera.dragThetaPhi(dx, dy, w, h);
        emit anglesChanged();
    } else if (option) {
        m_camera.dragDistance(dy, h);
        emit distancesChanged();
    } else if (shift) {
        m_camera.dragLookAtXY(dx, dy, w, h);
    } else {
        m_camera.freeTurn(dx, dy, h);
        emit anglesChanged();
    }
    // Only the camera has moved, so cached particles are reused unless the last frame's time leads
    // to a different step.
    m_currentStepSize = adjustLiveDrawStepSize();
    update();
}

void MyOpenGLView::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
    // The drag may have ended on a thinned frame, which is replaced by a full one. A full frame
    // that was drawn within the target time stands as it is.
    if (m_currentStepSize != 1 || m_drawTime > LiveDrawStep::TargetSeconds) {
        m_currentStepSize = 1;
        update();
    }
}
