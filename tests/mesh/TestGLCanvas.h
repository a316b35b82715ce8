// An OpenGL drawing context over an offscreen framebuffer, for the drawing tests: a 10 by 10
// model square seen from +z on 100 by 100 pixels, lighting off. open() is false where the
// machine gives no OpenGL context (no display), and the test then skips.
#pragma once

#include "mesh/MaterialPoint.h"
#include "mesh/PlotDrawingContextGL.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>
#include <GL/glut.h>

#include <algorithm>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class GLCanvas : public PlotDrawingContextGL
{
public:
    bool open()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;

        QSurfaceFormat format;
        format.setVersion(2, 1);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        m_surface.setFormat(format);
        m_surface.create();
        m_context.setFormat(format);
        if (!m_context.create() || !m_context.makeCurrent(&m_surface))
            return false;
        static bool glutReady = false;
        if (!glutReady) {
            int argc = 1;
            char name[] = "mesh_tests";
            char *argv[] = {name, nullptr};
            glutInit(&argc, argv);
            glutReady = true;
        }
        m_fbo = std::make_unique<QOpenGLFramebufferObject>(100, 100, QOpenGLFramebufferObject::Depth);
        m_fbo->bind();
        glViewport(0, 0, 100, 100);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 10, 0, 10, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        return true;
    }
    QColor colorAt(double x, double y)
    {
        glFinish();
        return m_fbo->toImage().pixelColor(int(x * 10.0), 99 - int(y * 10.0));
    }

    ResultsDocument *document() const override { return nullptr; }
    quint32 mpmOptions() const override { return mpmBits; }
    int diameter() const override { return 100; }
    float radius() const override { return 1.0f; }
    float cellMinSide() const override { return 2.0f; }
    float cellMaxSide() const override { return 2.0f; }
    double currentTime() const override { return 0.0; }
    QColor background() const override { return Qt::white; }
    QColor labelColor() const override { return Qt::black; }
    void glColor(float rgba[4], const QColor &color) const override
    {
        rgba[0] = color.redF();
        rgba[1] = color.greenF();
        rgba[2] = color.blueF();
        rgba[3] = color.alphaF();
    }
    void setMeshColor(const QColor &color) override { glColor3f(color.redF(), color.greenF(), color.blueF()); }
    void getInitialRadii(double radii[3]) const override { radii[0] = radii[1] = radii[2] = 1.0; }
    double glScaleGridForSize(const double sizes[3]) override { return 2.0 * std::min({sizes[0], sizes[1], sizes[2]}); }
    void glScaleGrid(const double *, double *) override {}

    quint32 mpmBits = ParticleShapeOptions::DrawParticles;

private:
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver and freeglut keep some of what they set up after the context goes, in a
    // library the leak checker cannot name; the drawing code itself allocates nothing here.
    __lsan::ScopedDisabler m_driverAllocations;
#endif
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
};

