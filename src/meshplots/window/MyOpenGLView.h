// The 3D view of the 3D particle window: a camera around the mesh box, two lights that move
// with it, and the mesh, its box, the glyphs, the cracks and the particles drawing themselves
// with the fixed-function pipeline. Where the context has the shaders, a loaded step's spherical
// particles are kept in one vertex buffer and drawn as lit sphere impostors (and as dots from
// afar), so turning the camera draws one point a particle; otherwise, and for cubes and vector
// glyphs, they are kept in one display list of shapes that turning replays. The unit sphere and
// cube are lists of their own.
#pragma once

#include "mesh/PlotDrawingContextGL.h"
#include "meshplots/MeshPlotCanvas.h"
#include "meshplots/ViewCamera.h"
#include "meshplots/window/SphereImpostors.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class MyOpenGLView : public QOpenGLWidget, public PlotDrawingContextGL
{
    Q_OBJECT
public:
    explicit MyOpenGLView(QWidget *parent = nullptr);
    ~MyOpenGLView() override;

    /// The context format of the 3D view: compatibility profile, double buffered, 16-bit depth.
    static QSurfaceFormat surfaceFormat();

    // ---- PlotDrawingContext
    ResultsDocument *document() const override { return m_settings.document(); }
    quint32 mpmOptions() const override { return m_settings.mpmOptions(); }
    int diameter() const override { return m_settings.diameter(); }
    float radius() const override { return m_radius; }
    float cellMinSide() const override { return m_settings.cellMinSide(); }
    float cellMaxSide() const override { return m_settings.cellMaxSide(); }
    double currentTime() const override { return m_settings.currentTime(); }
    QColor background() const override { return m_settings.background(); }
    QColor labelColor() const override { return m_settings.labelColor(); }
    // ---- PlotDrawingContextGL
    void glColor(float rgba[4], const QColor &color) const override;
    void setMeshColor(const QColor &color) override;
    void getInitialRadii(double radii[3]) const override;
    double glScaleGridForSize(const double sizes[3]) override;
    void glScaleGrid(const double *sizes, double *diameter) override;
    bool solidSphere(double radius) override;
    bool solidCube(double side, bool wire) override;

    // ---- settings
    void setDocument(ResultsDocument *document);
    void setCellSideRange(float minSide, float maxSide) { m_settings.setCellSideRange(minSide, maxSide); }
    void setGridScaling(const std::optional<std::array<double, 4>> &record);
    void setDiameter(int percent);
    int plotComponent() const { return m_settings.plotComponent(); }
    void setPlotComponent(int component) { m_settings.setPlotComponent(component); }
    bool isVectorPlot() const { return m_settings.isVectorPlot(); }
    void setDataMax(double dataMax) { m_dataMax = dataMax; }
    /// The option bits and colours from the user defaults; the particles draw afresh.
    void readSettings();
    /// The particle values changed (a new step, a new quantity): the particles draw afresh.
    void particlesChanged() { ++m_generation; }
    /// Fits the camera to the displaced mesh box.
    void getRangeAndScaleView();
    ViewCamera &camera() { return m_camera; }
    const ViewCamera &camera() const { return m_camera; }

    // ---- drawing
    void suspendDraw() { m_drawActive = false; }
    void restoreDraw() { m_drawActive = true; }
    bool drawActive() const { return m_drawActive; }
    /// A further condition for drawing: the window's export suspends its views through it.
    void setDrawGate(std::function<bool()> gate) { m_drawGate = std::move(gate); }
    double drawTime() const { return m_drawTime; }
    int liveDrawStepSize() const { return m_liveDrawStepSize; }
    int currentStepSize() const { return m_currentStepSize; }
    float fullDrawTime() const { return float(m_liveDrawStepSize) * float(m_drawTime); }
    int adjustLiveDrawStepSize();
    /// A thinned redraw (fields, drags), followed by a full one on the next turn of the loop.
    void useLiveDrawStepSize();
    void redrawFullRes();
    /// The view as drawn now, `size()` pixels; a null image when there is no GL context.
    QImage captureFrame();
    /// The particle display lists compiled so far (one per step, options and colours).
    int particleListsCompiled() const { return m_listsCompiled; }
    /// The particle vertex buffers filled so far (one per step, options and colours).
    int particleBuffersBuilt() const { return m_buffersBuilt; }
    /// Whether spheres may be drawn as impostors where the context allows (the default); off,
    /// they are always drawn as shapes, the picture the impostors are checked against.
    void setSphereImpostors(bool allowed) { m_impostorsAllowed = allowed; }
    /// Whether the last drawing drew the particles as sphere impostors, and how many of them
    /// it drew (those that could show).
    bool drawsImpostors() const { return m_drawsImpostors; }
    qsizetype impostorsDrawn() const { return m_impostors.drawn(); }
    /// The slices of the unit sphere of the last drawing.
    int sphereSlices() const { return m_sphereSlices; }
    /// Whether the last drawing showed the particles as dots (a few pixels across).
    bool drawsDots() const { return m_drawsDots; }

signals:
    /// A drag turned the camera or moved its distance: the window's fields follow.
    void anglesChanged();
    void distancesChanged();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct ParticleKey
    {
        quint64 generation;
        int step;
        quint32 mpmOptions;
        int diameter;
        int component;
        double dataMax;
        bool dots;
        bool operator==(const ParticleKey &) const = default;
    };
    struct ParticleList
    {
        ParticleKey key;
        unsigned list;
    };
    void prepare();
    void setLights();
    void drawMeshBox();
    void drawParticles();
    /// The particle buffer of the step, options and colours, filled again when they changed.
    void updateParticleBuffer();
    /// Whether the widest particle the camera can show fits in a point the context can draw.
    bool impostorsFit() const;
    void releaseLists();
    void contextGoes();
    /// The unit sphere with `slices` slices (16 slices and stacks at full detail).
    void compileUnitSphere(int slices);
    /// The detail particles need at the camera's distance.
    int sphereSlicesForView() const;
    /// How many pixels across a particle is at `distance` from the eye, and at the nearest.
    double particlePixels(double distance) const;
    double nearestParticlePixels() const;
    double particleExtent() const;

    MeshPlotCanvas m_settings;
    ViewCamera m_camera;
    double m_viewAspect = 1.0;
    float m_radius = 0.5f;
    double m_dataMax = 1.0;
    std::array<double, 3> m_gscale = {-1.0, 1.0, 1.0};
    double m_drawTime = 0.0;
    int m_liveDrawStepSize = 1;
    int m_currentStepSize = 1;
    std::atomic<bool> m_drawActive{true};
    std::function<bool()> m_drawGate;
    bool m_fullResPending = false;
    QPoint m_lastMouse;
    bool m_dragging = false;
    quint64 m_generation = 1;
    unsigned m_unitSphere = 0;
    int m_sphereSlices = 0;
    bool m_drawsDots = false;
    unsigned m_unitCube = 0;
    unsigned m_unitWireCube = 0;
    bool m_glutReady = false;
    std::vector<ParticleList> m_particleLists;
    int m_listsCompiled = 0;
    SphereImpostors m_impostors;
    /// What the particle buffer holds (its key's step is always 1 and its dots false).
    std::optional<ParticleKey> m_bufferKey;
    int m_buffersBuilt = 0;
    bool m_impostorsAllowed = true;
    bool m_drawsImpostors = false;
};
