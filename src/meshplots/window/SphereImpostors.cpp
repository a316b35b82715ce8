/*
 * Draws particles from one vertex buffer, either as points that the shaders turn into lit
 * ellipsoids or as plain unlit dots. create has to succeed in the current context before upload
 * has any effect. upload fills the buffer and keeps the same vertices in memory, because draw lets
 * the occlusion pass choose indices from that copy and then draws those indices from the buffer.
 * drawDots uses the same buffer without the shaders. destroy empties everything, after which
 * create can start again.
 */
#include "meshplots/window/SphereImpostors.h"

#include "mesh/PhysicalCoreCount.h"
#include "meshplots/window/SphereOcclusion.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

namespace {

// The point covers the image of the particle's bounding sphere, sized as
// SphereOcclusion::pointPixels sizes it. The model view of the 3D view only turns and moves
// (the camera), so its transpose turns eye directions back into model axes, in which the
// particle's radii are given.
const char *const VertexShader = R"(#version 120
uniform vec4 viewport;
uniform float maxPointSize;
varying vec3 centre;
varying vec3 inverseRadii;
float pointPixels(vec3 eye, float R)
{
    float D = -eye.z;
    if (D <= R)
        return maxPointSize;
    vec2 u = abs(eye.xy) / D;
    vec2 t = R * inversesqrt(eye.xy * eye.xy + vec2(D * D - R * R));
    vec2 ut = u * t;
    if (max(ut.x, ut.y) >= 1.0)
        return maxPointSize;
    vec2 reach = t * (1.0 + u * u) / (1.0 - ut);
    vec2 pixels = reach * vec2(gl_ProjectionMatrix[0][0], gl_ProjectionMatrix[1][1]) * viewport.zw;
    return min(max(pixels.x, pixels.y) + 1.0, maxPointSize);
}
void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vec3 r = max(gl_Normal, vec3(1.0e-30));
    gl_Position = gl_ProjectionMatrix * eye;
    gl_PointSize = pointPixels(eye.xyz, max(r.x, max(r.y, r.z)));
    centre = (eye.xyz * mat3(gl_ModelViewMatrix)) * (1.0 / r);
    inverseRadii = 1.0 / r;
    gl_FrontColor = gl_Color;
}
)";

// Each pixel casts its ray from the eye into the particle's ellipsoid, scaled to a unit sphere
// about the eye-to-centre vector `centre`. The first hit gives the depth and the normal; the
// lighting is the fixed-function pipeline's for a non-local viewer, its colour the material's
// diffuse colour and the specular part added after clamping, as the view sets them up. A hit in
// front of the near plane is cut away, as the near plane cuts a drawn sphere open.
const char *const FragmentShader = R"(#version 120
uniform vec4 viewport;
uniform float nearPlane;
uniform int lights;
varying vec3 centre;
varying vec3 inverseRadii;
void main()
{
    vec2 ndc = (gl_FragCoord.xy - viewport.xy) / viewport.zw * 2.0 - 1.0;
    vec3 ray = vec3(ndc.x / gl_ProjectionMatrix[0][0], ndc.y / gl_ProjectionMatrix[1][1], -1.0);
    mat3 turn = mat3(gl_ModelViewMatrix);
    vec3 a = (ray * turn) * inverseRadii;
    float aa = dot(a, a);
    float t = dot(a, centre) / aa;
    vec3 miss = centre - t * a;
    float h = 1.0 - dot(miss, miss);
    if (h < 0.0)
        discard;
    float s = t - sqrt(h / aa);
    vec3 p = s * ray;
    if (-p.z < nearPlane)
        discard;
    vec3 n = normalize(turn * ((s * a - centre) * inverseRadii));

    vec4 colour = gl_Color;
    vec3 lit = gl_FrontMaterial.emission.rgb + gl_FrontMaterial.ambient.rgb * gl_LightModel.ambient.rgb;
    vec3 shine = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= lights)
            break;
        vec4 at = gl_LightSource[i].position;
        vec3 l = at.xyz;
        float fade = 1.0;
        if (at.w != 0.0) {
            l = at.xyz / at.w - p;
            float d = length(l);
            fade = 1.0 / (gl_LightSource[i].constantAttenuation
                          + d * (gl_LightSource[i].linearAttenuation + d * gl_LightSource[i].quadraticAttenuation));
        }
        l = normalize(l);
        lit += fade * gl_LightSource[i].ambient.rgb * gl_FrontMaterial.ambient.rgb;
        float diffuse = dot(n, l);
        if (diffuse > 0.0) {
            lit += fade * diffuse * gl_LightSource[i].diffuse.rgb * colour.rgb;
            float highlight = max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0);
            shine += fade * pow(highlight, gl_FrontMaterial.shininess) * gl_LightSource[i].specular.rgb
                     * gl_FrontMaterial.specular.rgb;
        }
    }
    gl_FragColor = vec4(min(lit, vec3(1.0)) + min(shine, vec3(1.0)), colour.a);
    float z = (gl_ProjectionMatrix[2][2] * p.z + gl_ProjectionMatrix[3][2]) / -p.z;
    gl_FragDepth = 0.5 * (gl_DepthRange.diff * z + gl_DepthRange.near + gl_DepthRange.far);
}
)";

} // namespace

SphereImpostors::SphereImpostors()
    : m_occlusion(std::make_unique<SphereOcclusion>())
{
}

// Deletes no GL buffer itself, so destroy has to run first, while the context is still current.
SphereImpostors::~SphereImpostors() = default;

// Needs a current context. After a false return there is neither buffer nor program, so upload,
// draw and drawDots return at once and the caller has to draw the particles another way.
bool SphereImpostors::create()
{
    destroy();
    QOpenGLContext *context = QOpenGLContext::currentContext();
    // The shaders read the built-in matrices, lights and material, which OpenGL ES and the core
    // profile do not have, and their GLSL 1.20 needs OpenGL 2.1. The version compares as a pair,
    // major first, so 3.0 passes and 2.0 does not.
    if (!context || context->isOpenGLES() || context->format().profile() == QSurfaceFormat::CoreProfile
        || context->format().version() < qMakePair(2, 1) || !QOpenGLShaderProgram::hasOpenGLShaderPrograms(context))
        return false;
    // Resolves the GL entry points for this context, so it must come before glGenBuffers.
    initializeOpenGLFunctions();
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, VertexShader)
        || !program->addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentShader) || !program->link())
        return false;
    m_viewportLocation = program->uniformLocation("viewport");
    m_nearLocation = program->uniformLocation("nearPlane");
    m_lightsLocation = program->uniformLocation("lights");
    m_maxSizeLocation = program->uniformLocation("maxPointSize");
    // The starting values leave a limit of one pixel if the query writes nothing. The vertex
    // shader caps its point sizes at this limit.
    GLfloat range[2] = {1.0f, 1.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    m_maxPointSize = std::max(1.0f, range[1]);
    glGenBuffers(1, &m_buffer);
    if (!m_buffer)
        return false;
    // Stored last, so that a program is held only when a buffer exists too; draw tests the program
    // alone.
    m_program = std::move(program);
    return true;
}

// With the context lost the buffer's name is only forgotten: the same number could belong to
// another buffer in whichever context is current now. Otherwise the owning context must be
// current.
void SphereImpostors::destroy(bool contextLost)
{
    if (m_buffer && !contextLost)
        glDeleteBuffers(1, &m_buffer);
    m_buffer = 0;
    m_program.reset();
    m_count = 0;
    m_maxRadius = 0.0f;
    m_thinned.clear();
    m_thinnedStep = 0;
    m_vertices.clear();
    // Clearing alone would keep the capacity; this asks for the memory of a large particle set to
    // be given back.
    m_vertices.shrink_to_fit();
}

// Replaces the whole particle set. An empty vector is allowed and leaves a count of 0, with which
// the drawing methods do nothing.
void SphereImpostors::upload(std::vector<Vertex> vertices)
{
    if (!m_buffer)
        return;
    // The largest semi-axis of any particle, so radii of 0.2, 0.5 and 0.3 count as 0.5.
    float largest = 0.0f;
    for (const Vertex &v : vertices)
        largest = std::max({largest, v.radii[0], v.radii[1], v.radii[2]});
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_count = qsizetype(vertices.size());
    m_maxRadius = largest;
    // The thinned indices were built for the old count and could point past the end of a smaller
    // buffer. Step 0 matches no step that drawPoints looks up, so the next thinned drawing
    // rebuilds them.
    m_thinned.clear();
    m_thinnedStep = 0;
    // Moved only now, since the upload and the count above still read the vector.
    m_vertices = std::move(vertices);
}

void SphereImpostors::bindArrays(bool withRadii)
{
    // With a buffer bound, the pointer arguments below are byte offsets into it, not addresses, so
    // this binding has to come first.
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void *>(offsetof(Vertex, position)));
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), reinterpret_cast<const void *>(offsetof(Vertex, rgba)));
    // The radii travel as the normal, which the shaders read as such.
    if (withRadii) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void *>(offsetof(Vertex, radii)));
    }
}

// Takes the same withRadii as the bindArrays call it undoes. Unbinding the buffer lets later
// vertex array calls pass plain memory addresses again.
void SphereImpostors::releaseArrays(bool withRadii)
{
    if (withRadii)
        glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Expects bindArrays to have been called. A step of 1 or less draws every particle, a larger one
// every step-th.
void SphereImpostors::drawPoints(int step)
{
    if (step <= 1) {
        glDrawArrays(GL_POINTS, 0, GLsizei(m_count));
        return;
    }
    // The index list is kept until the step or the particles change. Ten particles at step 4 give
    // 0, 4 and 8, which fills the 10 / 4 + 1 = 3 places reserved.
    if (m_thinnedStep != step) {
        m_thinned.clear();
        m_thinned.reserve(size_t(m_count / step + 1));
        for (qsizetype i = 0; i < m_count; i += step)
            m_thinned.push_back(GLuint(i));
        m_thinnedStep = step;
    }
    // The indices come from ordinary memory, so no element array buffer may be bound here; the
    // same holds in draw.
    glDrawElements(GL_POINTS, GLsizei(m_thinned.size()), GL_UNSIGNED_INT, m_thinned.data());
}

// The camera matrices, lights and material must already be set in the GL state, because the
// shaders and the occlusion pass read them from there.
void SphereImpostors::draw(int step, const int viewport[4], double nearPlane)
{
    if (!m_program || m_count == 0)
        return;
    // Counts enabled lights from GL_LIGHT0 up to the first one that is off, as the shader loops
    // over 0 to lights - 1. With lights 0 and 2 on, only light 0 is counted.
    GLint lights = 0;
    while (lights < 8 && glIsEnabled(GLenum(GL_LIGHT0 + lights)))
        ++lights;
    m_program->bind();
    m_program->setUniformValue(m_viewportLocation, float(viewport[0]), float(viewport[1]), float(viewport[2]),
                               float(viewport[3]));
    m_program->setUniformValue(m_nearLocation, float(nearPlane));
    m_program->setUniformValue(m_lightsLocation, lights);
    m_program->setUniformValue(m_maxSizeLocation, m_maxPointSize);
    SphereOcclusion::View view;
    // Read back from GL so that the occlusion pass judges the particles with the very matrices the
    // shaders use.
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    std::copy(viewport, viewport + 4, view.viewport);
    view.nearPlane = nearPlane;
    // The step goes in here, so thinning happens while the visible particles are chosen and
    // drawPoints is not needed.
    const std::vector<GLuint> &shown = m_occlusion->visible(m_vertices, step, view, PhysicalCoreCount.load());
    m_drawn = qsizetype(shown.size());
    // Without this GL ignores the size the vertex shader writes and uses the glPointSize value. It
    // is switched off again below so that drawDots can set its own size.
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    bindArrays(true);
    glDrawElements(GL_POINTS, GLsizei(shown.size()), GL_UNSIGNED_INT, shown.data());
    releaseArrays(true);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    m_program->release();
}

// Gives each particle the same width in pixels, whatever its radii or distance, and does no
// occlusion pass.
void SphereImpostors::drawDots(int step, float pixels)
{
    if (!m_buffer || m_count == 0)
        return;
    // Lighting would replace the plain vertex colours, and no normals are bound for it. Its
    // earlier state is remembered so that it comes back on only if it was on.
    const GLboolean lighting = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    glPointSize(pixels);
    bindArrays(false);
    drawPoints(step);
    releaseArrays(false);
    glPointSize(1.0f);
    if (lighting)
        glEnable(GL_LIGHTING);
}
