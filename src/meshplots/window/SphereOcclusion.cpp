#include "meshplots/window/SphereOcclusion.h"

#include "platform/ParallelParts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qsizetype ChunkSpheres = 1 << 15;
constexpr int BandRows = 16;

int chunksOf(qsizetype count)
{
    return int((count + ChunkSpheres - 1) / ChunkSpheres);
}

/// The pixels (columns or rows) whose centres lie within `half` of `at`, cut to [0, size).
std::pair<int, int> pixelSpan(double at, double half, int size)
{
    const double first = std::ceil(at - half - 0.5);
    const double last = std::floor(at + half - 0.5);
    return {int(std::max(first, 0.0)), int(std::min(last, double(size - 1)))};
}

} // namespace

double SphereOcclusion::pointPixels(const double eye[3], double radius, const View &view)
{
    // Across each screen axis the sphere's image reaches, on its side away from the screen's
    // centre, as far as the line from the eye touching the circle it makes seen along the
    // other axis; the point is centred on the centre's image, so it is twice that wide.
    const double depth = -eye[2];
    if (!(depth > radius))
        return 0.0;
    double pixels = 0.0;
    for (int a = 0; a < 2; ++a) {
        const double u = std::fabs(eye[a]) / depth;
        const double t = radius / std::sqrt(eye[a] * eye[a] + depth * depth - radius * radius);
        if (u * t >= 1.0)
            return 0.0;
        const double reach = t * (1.0 + u * u) / (1.0 - u * t);
        pixels = std::max(pixels, reach * view.projection[a * 5] * view.viewport[2 + a]);
    }
    // A point's width is rounded to whole pixels.
    return pixels + 1.0;
}

const std::vector<GLuint> &SphereOcclusion::visible(const std::vector<SphereImpostors::Vertex> &spheres, int step,
                                                    const View &view, int threads)
{
    step = std::max(step, 1);
    const qsizetype count = (qsizetype(spheres.size()) + step - 1) / step;
    const int width = view.viewport[2], height = view.viewport[3];
    m_visible.clear();
    if (count == 0 || width <= 0 || height <= 0)
        return m_visible;
    m_onScreen.resize(size_t(count));
    const double *m = view.modelView;
    const double *p = view.projection;
    // Pixels a unit away from the eye in the view's direction span this many pixels.
    const double focal = 0.5 * std::min(p[0] * width, p[5] * height);

    ParallelParts::run(chunksOf(count), threads, [&](int c) {
        const qsizetype end = std::min(count, qsizetype(c + 1) * ChunkSpheres);
        for (qsizetype k = qsizetype(c) * ChunkSpheres; k < end; ++k) {
            const SphereImpostors::Vertex &s = spheres[size_t(k * step)];
            OnScreen &o = m_onScreen[size_t(k)];
            const double x = s.position[0], y = s.position[1], z = s.position[2];
            const double eye[3] = {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                                   m[2] * x + m[6] * y + m[10] * z + m[14]};
            const double radius = std::max({s.radii[0], s.radii[1], s.radii[2]});
            const double depth = -eye[2];
            const double w = p[3] * eye[0] + p[7] * eye[1] + p[11] * eye[2] + p[15];
            o.half = -1.0f;
            o.coverDepth = -1.0f;
            o.cover = 0.0f;
            // Behind the eye the point is not drawn; wholly in front of the near plane all of it
            // is cut away.
            if (!(w > 0.0) || depth + radius <= view.nearPlane)
                continue;
            o.x = float(0.5 * width * ((p[0] * eye[0] + p[4] * eye[1] + p[8] * eye[2] + p[12]) / w + 1.0));
            o.y = float(0.5 * height * ((p[1] * eye[0] + p[5] * eye[1] + p[9] * eye[2] + p[13]) / w + 1.0));
            o.nearest = float(depth - radius);
            const double pixels = pointPixels(eye, radius, view);
            o.half = pixels > 0.0 ? float(0.5 * pixels + 0.5) : std::numeric_limits<float>::infinity();
            if (s.rgba[3] != 255 || depth - radius <= view.nearPlane)
                continue;
            // The rays from the eye within the sphere's radius over its distance of the
            // centre's ray (on the plane a unit away) all meet it, on the half that faces the
            // eye, which lies no deeper than the centre's depth plus the radius times the sine
            // of the centre's angle off the view's axis.
            const double distance = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + depth * depth);
            o.cover = float(radius / distance * focal * (1.0 - 1.0e-4));
            o.coverDepth = float(depth + radius * std::sqrt(eye[0] * eye[0] + eye[1] * eye[1]) / distance);
        }
    });

    // The covered discs go into the depth picture band by band, each band on a thread of its
    // own with the spheres that reach it.
    const int bands = (height + BandRows - 1) / BandRows;
    const int chunks = chunksOf(count);
    // The bands each covered disc reaches, counted chunk by chunk, then the spheres filed
    // band by band in their order, each chunk into its own places.
    auto eachBand = [&](const OnScreen &o, auto &&take) {
        if (o.coverDepth < 0.0f || o.cover < 0.5f)
            return;
        const auto [top, bottom] = pixelSpan(o.y, o.cover, height);
        if (top <= bottom) {
            for (int b = top / BandRows; b <= bottom / BandRows; ++b)
                take(b);
        }
    };
    m_bandFill.assign(size_t(chunks) * size_t(bands), 0);
    ParallelParts::run(chunks, threads, [&](int c) {
        size_t *counts = m_bandFill.data() + size_t(c) * size_t(bands);
        const qsizetype end = std::min(count, qsizetype(c + 1) * ChunkSpheres);
        for (qsizetype k = qsizetype(c) * ChunkSpheres; k < end; ++k)
            eachBand(m_onScreen[size_t(k)], [counts](int b) { ++counts[b]; });
    });
    m_bandStart.assign(size_t(bands) + 1, 0);
    size_t filed = 0;
    for (int b = 0; b < bands; ++b) {
        m_bandStart[size_t(b)] = filed;
        for (int c = 0; c < chunks; ++c) {
            size_t &place = m_bandFill[size_t(c) * size_t(bands) + size_t(b)];
            const size_t n = place;
            place = filed;
            filed += n;
        }
    }
    m_bandStart[size_t(bands)] = filed;
    m_bandSpheres.resize(filed);
    ParallelParts::run(chunks, threads, [&](int c) {
        size_t *places = m_bandFill.data() + size_t(c) * size_t(bands);
        const qsizetype end = std::min(count, qsizetype(c + 1) * ChunkSpheres);
        for (qsizetype k = qsizetype(c) * ChunkSpheres; k < end; ++k)
            eachBand(m_onScreen[size_t(k)], [&, k](int b) { m_bandSpheres[places[b]++] = quint32(k); });
    });
    m_depth.resize(size_t(width) * size_t(height));
    ParallelParts::run(bands, threads, [&](int b) {
        const int first = b * BandRows, last = std::min(height, first + BandRows) - 1;
        std::fill(m_depth.begin() + qsizetype(first) * width, m_depth.begin() + qsizetype(last + 1) * width,
                  std::numeric_limits<float>::infinity());
        for (size_t n = m_bandStart[size_t(b)]; n < m_bandStart[size_t(b) + 1]; ++n) {
            const OnScreen &o = m_onScreen[m_bandSpheres[n]];
            const double r = o.cover;
            auto [top, bottom] = pixelSpan(o.y, r, height);
            top = std::max(top, first);
            bottom = std::min(bottom, last);
            for (int j = top; j <= bottom; ++j) {
                const double dy = j + 0.5 - o.y;
                const auto [left, right] = pixelSpan(o.x, std::sqrt(std::max(0.0, r * r - dy * dy)), width);
                float *row = m_depth.data() + size_t(j) * size_t(width);
                for (int i = left; i <= right; ++i)
                    row[i] = std::min(row[i], o.coverDepth);
            }
        }
    });

    m_shows.resize(size_t(count));
    ParallelParts::run(chunksOf(count), threads, [&](int c) {
        const qsizetype end = std::min(count, qsizetype(c + 1) * ChunkSpheres);
        for (qsizetype k = qsizetype(c) * ChunkSpheres; k < end; ++k) {
            const OnScreen &o = m_onScreen[size_t(k)];
            bool shows = false;
            if (o.half >= 0.0f) {
                // Compared with a little room for the rounding of the depths.
                const float nearest = o.nearest * (1.0f - 1.0e-5f);
                const auto [top, bottom] = pixelSpan(o.y, o.half, height);
                const auto [left, right] = pixelSpan(o.x, o.half, width);
                for (int j = top; j <= bottom && !shows; ++j) {
                    const float *row = m_depth.data() + size_t(j) * size_t(width);
                    for (int i = left; i <= right; ++i) {
                        if (row[i] >= nearest) {
                            shows = true;
                            break;
                        }
                    }
                }
            }
            m_shows[size_t(k)] = shows;
        }
    });
    for (qsizetype k = 0; k < count; ++k) {
        if (m_shows[size_t(k)])
            m_visible.push_back(GLuint(k * step));
    }
    return m_visible;
}
