#include "mesh/MaterialPointList.h"

#include "platform/ParallelParts.h"

#include <algorithm>
#include <mutex>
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
/// Particles a thread takes at a time.
constexpr qsizetype kChunk = 16384;

/// The thread that lets the last large list go.
struct Releaser
{
    std::mutex mutex;
    std::thread thread;
    ~Releaser()
    {
        if (thread.joinable())
            thread.join();
    }
};

Releaser &releaser()
{
    static Releaser instance;
    return instance;
}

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
    m_points = static_cast<MaterialPoint *>(
        ::operator new(sizeof(MaterialPoint) * size_t(count), std::align_val_t(alignof(MaterialPoint))));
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
        // The threads take chunks in increasing order, so that together they move through the
        // list from its start: a filler that waits for its records to arrive (an archive still
        // being read) finds them in the order they come. Joining is the only synchronisation.
        const qsizetype chunks = (count + kChunk - 1) / kChunk;
        ParallelParts::run(int(chunks), int(workers), [&](int c) {
            makeAndFill(qsizetype(c) * kChunk, std::min(count, qsizetype(c + 1) * kChunk));
        });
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
      m_values(std::move(other.m_values)),
      m_outlineRecord(std::exchange(other.m_outlineRecord, std::nullopt))
{
}

MaterialPointList &MaterialPointList::operator=(MaterialPointList &&other) noexcept
{
    if (this != &other) {
        release();
        m_points = std::exchange(other.m_points, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_values = std::move(other.m_values);
        m_outlineRecord = std::exchange(other.m_outlineRecord, std::nullopt);
    }
    return *this;
}

void MaterialPointList::truncate(qsizetype n)
{
    if (n < 0)
        n = 0;
    if (n < m_size)
        m_outlineRecord.reset();
    while (m_size > n)
        m_points[--m_size].~MaterialPoint();
}

void MaterialPointList::releaseInBackground(MaterialPointList &&list)
{
    if (list.m_size < kParticlesPerThread) {
        list.release();
        return;
    }
    Releaser &r = releaser();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (r.thread.joinable())
        r.thread.join();
    try {
        r.thread = std::thread([doomed = std::move(list)]() mutable { doomed.release(); });
    } catch (const std::system_error &) {
        // No thread to be had: the list went with the task that could not start.
    }
}

void MaterialPointList::release()
{
    truncate(0);
    ::operator delete(m_points, std::align_val_t(alignof(MaterialPoint)));
    m_points = nullptr;
    m_values.reset();
    m_outlineRecord.reset();
}
