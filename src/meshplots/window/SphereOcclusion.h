// Which of a view's sphere impostors can show at all: each opaque sphere hides, behind the disc
// it surely covers on screen, whatever lies wholly behind its deepest point there, and a sphere
// hidden over every pixel it may cover is left out of the drawing. Inside a block of a million
// particles only the few outer layers show, and their pixels are the only ones a software
// renderer then has to shade. The answer never leaves out a sphere that could show at a pixel,
// so the drawing's own depth test still decides the picture.
#pragma once

#include "meshplots/window/SphereImpostors.h"

#include <vector>

class SphereOcclusion
{
public:
    /// The camera as GL has it: column-major model view and projection, the viewport (x, y,
    /// width, height) and the near plane's distance.
    struct View
    {
        double modelView[16];
        double projection[16];
        int viewport[4];
        double nearPlane;
    };

    /// The points a sphere of `radius` at `eye` (eye coordinates) is drawn with so that the
    /// point covers all of it; 0 when it reaches the eye's plane (it is then as wide as
    /// points go).
    static double pointPixels(const double eye[3], double radius, const View &view);

    /// The indices of every `step`-th sphere that may show, in their order.
    const std::vector<GLuint> &visible(const std::vector<SphereImpostors::Vertex> &spheres, int step, const View &view,
                                       int threads);

private:
    struct OnScreen
    {
        float x, y;
        /// The nearest distance along the view of any of its points (the eye's depth of the
        /// centre less the radius) and the deepest of the disc it surely covers; negative when
        /// it hides nothing (cut by the near plane, or not opaque).
        float nearest, coverDepth;
        /// Half the point's width and the radius of the disc it surely covers, in pixels.
        float half, cover;
    };
    std::vector<OnScreen> m_onScreen;
    /// At each pixel the least, over the spheres surely covering it, of the deepest point of
    /// their covered disc.
    std::vector<float> m_depth;
    /// The spheres whose covered disc reaches each band of rows, band after band, and where
    /// each chunk of spheres files its own in each band.
    std::vector<size_t> m_bandStart, m_bandFill;
    std::vector<quint32> m_bandSpheres;
    std::vector<quint8> m_shows;
    std::vector<GLuint> m_visible;
};
