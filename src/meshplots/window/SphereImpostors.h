// Particles drawn as shaded sphere impostors: one point a particle, as wide as its sphere shows,
// whose pixels find the sphere's surface, depth and normal and light it with the context's own
// fixed-function lights and material. A million spheres then cost a million vertices instead of
// a hundred million triangles, which is what turning them under a software renderer needs. The
// particles are kept in one vertex buffer, made again only when the particles change; the same
// buffer draws them as unlit dots when they are a few pixels across.
#pragma once

#include <QOpenGLFunctions>

#include <memory>
#include <vector>

class QOpenGLShaderProgram;
class SphereOcclusion;

class SphereImpostors : protected QOpenGLFunctions
{
public:
    /// One particle: its centre, its radius on each model axis (an ellipsoid where they differ)
    /// and its colour.
    struct Vertex
    {
        float position[3];
        float radii[3];
        quint8 rgba[4];
    };

    SphereImpostors();
    ~SphereImpostors();
    SphereImpostors(const SphereImpostors &) = delete;
    SphereImpostors &operator=(const SphereImpostors &) = delete;

    /// Compiles the shaders in the current context; false when it offers no GLSL 1.20 shaders
    /// (the caller then draws the particles as it would without). Once per context.
    bool create();
    /// Frees the shaders and the buffer; the context is current or already gone (`contextLost`).
    void destroy(bool contextLost = false);
    bool isReady() const { return m_program != nullptr; }

    /// Replaces the buffer's particles (context current); a copy stays for finding which of
    /// them a drawing can leave out.
    void upload(std::vector<Vertex> vertices);
    /// The particles in the buffer and the largest radius among them.
    qsizetype count() const { return m_count; }
    float maxRadius() const { return m_maxRadius; }
    /// The widest point the context draws, in pixels.
    float maxPointSize() const { return m_maxPointSize; }

    /// Draws every `step`-th particle as a lit sphere with the current matrices, lights and
    /// material, but for those that opaque particles nearer the eye hide; `viewport` is the
    /// GL viewport (x, y, width, height) and `nearPlane` the projection's near distance, which
    /// cuts the spheres as it cuts drawn shapes.
    void draw(int step, const int viewport[4], double nearPlane);
    /// The particles the last `draw` drew.
    qsizetype drawn() const { return m_drawn; }
    /// Draws every `step`-th particle as an unlit dot of `pixels` in its colour.
    void drawDots(int step, float pixels);

private:
    void bindArrays(bool withRadii);
    void releaseArrays(bool withRadii);
    void drawPoints(int step);

    std::unique_ptr<QOpenGLShaderProgram> m_program;
    std::unique_ptr<SphereOcclusion> m_occlusion;
    std::vector<Vertex> m_vertices;
    qsizetype m_drawn = 0;
    GLuint m_buffer = 0;
    qsizetype m_count = 0;
    float m_maxRadius = 0.0f;
    float m_maxPointSize = 1.0f;
    int m_viewportLocation = -1;
    int m_nearLocation = -1;
    int m_lightsLocation = -1;
    int m_maxSizeLocation = -1;
    /// Indices of every n-th particle for a thinned drawing, kept for the last n.
    std::vector<GLuint> m_thinned;
    int m_thinnedStep = 0;
};
