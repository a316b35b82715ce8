#include "mesh/MaterialPointList.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

/// Particles made and filled at a time: small enough to stay in the cache between the two.
constexpr qsizetype kSlice = 2048;
/// Below this a second thread costs more than it saves.
constexpr qsizetype kParticlesPerThread = 65536;

} // namespace

MaterialPointList::MaterialPointList(qsizetype count, const ArchiveFormat &format)
    : MaterialPointList(count, format, 1, {})
{
}

MaterialPointList::MaterialPointList(qsizetype count, const ArchiveFormat &format, int threads,
                                     const SliceFiller &fill)
{
    if (count <= 0)
        return;
    const MaterialPoint::ValueLayout layout = MaterialPoint::valueLayout(format, MaterialPoint::highestHistory(format));
    // Left uninitialised here: each particle zeroes its own part as it is made, so the block
    // is written once, while it is in the cache.
    if (layout.doubles > 0)
        m_values.reset(new double[size_t(count) * layout.doubles]);
    m_points = static_cast<MaterialPoint *>(::operator new(sizeof(MaterialPoint) * size_t(count)));
    double *values = m_values.get();

    const auto makeAndFill = [&](qsizetype begin, qsizetype end) {
        for (qsizetype first = begin; first < end; first += kSlice) {
            const qsizetype last = std::min(end, first + kSlice);
            for (qsizetype i = first; i < last; ++i)
                new (m_points + i) MaterialPoint(i + 1, layout, values ? values + i * layout.doubles : nullptr);
            if (fill)
                fill(m_points + first, first, last - first);
        }
    };
    const qsizetype workers = std::clamp<qsizetype>(count / kParticlesPerThread, 1, std::max(threads, 1));
    if (workers == 1) {
        makeAndFill(0, count);
    } else {
        // Each thread takes one contiguous part; joining them is the only synchronisation.
        std::vector<std::thread> pool;
        pool.reserve(size_t(workers - 1));
        const qsizetype part = (count + workers - 1) / workers;
        for (qsizetype w = 1; w < workers; ++w) {
            const qsizetype begin = w * part;
            const qsizetype end = std::min(count, (w + 1) * part);
            try {
                pool.emplace_back(makeAndFill, begin, end);
            } catch (const std::system_error &) {
                // No thread to be had: this part is done here instead.
                makeAndFill(begin, end);
            }
        }
        makeAndFill(0, std::min(count, part));
        for (std::thread &t : pool)
            t.join();
    }
    m_size = count;
}

MaterialPointList::~MaterialPointList()
{
    release();
}

MaterialPointList::MaterialPointList(MaterialPointList &&other) noexcept
    : m_points(std::exchange(other.m_points, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_values(std::move(other.m_values))
{
}

MaterialPointList &MaterialPointList::operator=(MaterialPointList &&other) noexcept
{
    if (this != &other) {
        release();
        m_points = std::exchange(other.m_points, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_values = std::move(other.m_values);
    }
    return *this;
}

void MaterialPointList::truncate(qsizetype n)
{
    if (n < 0)
        n = 0;
    while (m_size > n)
        m_points[--m_size].~MaterialPoint();
}

void MaterialPointList::release()
{
    truncate(0);
    ::operator delete(m_points);
    m_points = nullptr;
    m_values.reset();
}
