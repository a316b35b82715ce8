#include "mesh/MaterialPointList.h"

#include "mesh/StreamingCopy.h"
#include "platform/ParallelParts.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

/// Particles made and filled at a time: small enough to stay in the cache between the two.
constexpr qsizetype kSlice = 512;
/// Below this a second thread costs more than it saves.
constexpr qsizetype kParticlesPerThread = 65536;
/// Particles a thread takes at a time.
constexpr qsizetype kChunk = 16384;

constexpr std::align_val_t kPointAlignment{alignof(MaterialPoint)};
/// The plot arrays start on a cache line each.
constexpr size_t kLine = 64;

size_t lineRounded(size_t bytes)
{
    return (bytes + kLine - 1) / kLine * kLine;
}

/// Allocates the plot value, colour and outline arrays for `capacity` particles in one block.
void allocatePlotArrays(MaterialPointList::Storage &storage, size_t capacity)
{
    const size_t valueBytes = lineRounded(sizeof(double) * capacity);
    const size_t colorBytes = lineRounded(sizeof(QColor) * capacity);
    std::byte *block = static_cast<std::byte *>(
        ::operator new(valueBytes + colorBytes + sizeof(ParticleOutline) * capacity, std::align_val_t{kLine}));
    storage.plotValues = reinterpret_cast<double *>(block);
    storage.colors = reinterpret_cast<QColor *>(block + valueBytes);
    storage.outlines = reinterpret_cast<ParticleOutline *>(block + valueBytes + colorBytes);
}

/// Where a thread makes and fills a slice of particles, in its cache, before the slice is
/// streamed to its place in the list: the list's memory is then written once, without being
/// read first. Also holds the made plot slots of a slice (0, black, no outline).
class SliceScratch
{
public:
    SliceScratch(qsizetype count, int doubles)
    {
        const size_t pointBytes = sizeof(MaterialPoint) * size_t(count);
        const size_t valueBytes = lineRounded(sizeof(double) * size_t(count * doubles));
        const size_t plotBytes = lineRounded(sizeof(double) * size_t(count));
        const size_t colorBytes = lineRounded(sizeof(QColor) * size_t(count));
        m_block = static_cast<std::byte *>(::operator new(
            pointBytes + valueBytes + plotBytes + colorBytes + sizeof(ParticleOutline) * size_t(count),
            std::align_val_t{kLine}));
        points = reinterpret_cast<MaterialPoint *>(m_block);
        values = reinterpret_cast<double *>(m_block + pointBytes);
        plotValues = reinterpret_cast<double *>(m_block + pointBytes + valueBytes);
        colors = reinterpret_cast<QColor *>(m_block + pointBytes + valueBytes + plotBytes);
        outlines = reinterpret_cast<ParticleOutline *>(m_block + pointBytes + valueBytes + plotBytes + colorBytes);
        for (qsizetype i = 0; i < count; ++i) {
            new (plotValues + i) double(0.0);
            // Black, made at compile time: QColor(Qt::black) is a call for each of millions.
            new (colors + i) QColor(0, 0, 0);
            new (outlines + i) ParticleOutline();
        }
    }
    ~SliceScratch() { ::operator delete(m_block, std::align_val_t{kLine}); }
    SliceScratch(const SliceScratch &) = delete;
    SliceScratch &operator=(const SliceScratch &) = delete;

    MaterialPoint *points = nullptr;
    double *values = nullptr;
    double *plotValues = nullptr;
    QColor *colors = nullptr;
    ParticleOutline *outlines = nullptr;

private:
    std::byte *m_block = nullptr;
};

/// The thread that lets the last large list go, and the storage it keeps for a while.
struct Releaser
{
    /// Serialises releases: one list goes at a time.
    std::mutex starting;
    std::thread thread;
    /// Guards what follows.
    std::mutex mutex;
    std::condition_variable wake;
    MaterialPointList::Storage spare;
    /// Changes whenever the spare is taken or replaced.
    quint64 spareStamp = 0;
    /// Tells a thread waiting with its spare to return at once (it leaves the spare).
    bool stop = false;

    ~Releaser()
    {
        stopWaiting();
        spare.free();
    }
    void stopWaiting()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
        const std::lock_guard<std::mutex> lock(mutex);
        stop = false;
    }
};

Releaser &releaser()
{
    static Releaser instance;
    return instance;
}

/// Whether storage of `have` entries serves a list of `need`: large enough, and not so much
/// larger that a small list holds on to the memory of a large one.
bool fits(size_t have, size_t need)
{
    return have >= need && have - need <= need / 4;
}

/// The spare storage when it fits a list of `points` particles of `values` doubles; empty
/// storage otherwise.
MaterialPointList::Storage takeSpare(size_t points, size_t values)
{
    Releaser &r = releaser();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.spare.points || !fits(r.spare.pointCapacity, points) || !fits(r.spare.valueCapacity, values))
        return {};
    ++r.spareStamp;
    r.wake.notify_all();
    return std::exchange(r.spare, MaterialPointList::Storage());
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
    const size_t valueCount = size_t(count) * layout.doubles;
    // Left uninitialised here: each particle zeroes its own part as it is made, so the
    // storage is written once, while it is in the cache.
    if (count >= kParticlesPerThread)
        m_storage = takeSpare(size_t(count), valueCount);
    if (!m_storage.points) {
        if (valueCount > 0) {
            m_storage.values = static_cast<double *>(::operator new(sizeof(double) * valueCount));
            m_storage.valueCapacity = valueCount;
        }
        try {
            m_storage.points =
                static_cast<MaterialPoint *>(::operator new(sizeof(MaterialPoint) * size_t(count), kPointAlignment));
            allocatePlotArrays(m_storage, size_t(count));
        } catch (...) {
            m_storage.free();
            throw;
        }
        m_storage.pointCapacity = size_t(count);
    }
    m_points = m_storage.points;
    m_layout = layout;
    double *values = valueCount > 0 ? m_storage.values : nullptr;
    const Storage &storage = m_storage;

    const auto makeAndFill = [&](qsizetype begin, qsizetype end) {
        SliceScratch scratch(std::min(kSlice, end - begin), layout.doubles);
        for (qsizetype first = begin; first < end; first += kSlice) {
            const qsizetype n = std::min(end, first + kSlice) - first;
            double *made = values ? scratch.values : nullptr;
            for (qsizetype i = 0; i < n; ++i) {
                const qsizetype k = first + i;
                new (scratch.points + i) MaterialPoint(k + 1, layout, made ? made + i * layout.doubles : nullptr,
                                                       {storage.plotValues + k, storage.colors + k, storage.outlines + k});
            }
            if (fill)
                fill(scratch.points, first, n);
            // A particle of a list owns nothing (its values and plot slots are the list's), so
            // its bytes may move: each goes to its place pointing at its values there.
            for (qsizetype i = 0; i < n; ++i)
                scratch.points[i].m_values = values ? values + (first + i) * layout.doubles : nullptr;
            StreamingCopy::copy(m_points + first, scratch.points, sizeof(MaterialPoint) * size_t(n));
            if (values)
                StreamingCopy::copy(values + first * layout.doubles, made, sizeof(double) * size_t(n * layout.doubles));
            StreamingCopy::copy(storage.plotValues + first, scratch.plotValues, sizeof(double) * size_t(n));
            StreamingCopy::copy(storage.colors + first, scratch.colors, sizeof(QColor) * size_t(n));
            StreamingCopy::copy(storage.outlines + first, scratch.outlines, sizeof(ParticleOutline) * size_t(n));
        }
        // Before the join that hands the particles over.
        StreamingCopy::fence();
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
      m_storage(std::exchange(other.m_storage, Storage())),
      m_layout(std::exchange(other.m_layout, MaterialPoint::ValueLayout())),
      m_outlineRecord(std::exchange(other.m_outlineRecord, std::nullopt))
{
}

MaterialPointList &MaterialPointList::operator=(MaterialPointList &&other) noexcept
{
    if (this != &other) {
        release();
        m_points = std::exchange(other.m_points, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_storage = std::exchange(other.m_storage, Storage());
        m_layout = std::exchange(other.m_layout, MaterialPoint::ValueLayout());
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
    // A list's particles own nothing (their values and plot slots are the list's storage), so
    // ending them is only forgetting them: no call for each of millions.
    if (m_size > n)
        m_size = n;
}

namespace {

/// Makes `storage` the spare and answers the spare's stamp; `older` gets the spare it replaced.
quint64 keepAsSpare(Releaser &r, MaterialPointList::Storage storage, MaterialPointList::Storage &older)
{
    const std::lock_guard<std::mutex> lock(r.mutex);
    older = std::exchange(r.spare, storage);
    return ++r.spareStamp;
}

/// On the releaser's thread: the spare of `stamp` is kept until a list takes it, a newer one
/// replaces it, or the time is up.
void waitWithSpare(Releaser &r, quint64 stamp)
{
    std::unique_lock<std::mutex> lock(r.mutex);
    if (r.wake.wait_for(lock, std::chrono::milliseconds(MaterialPointList::kSpareMilliseconds),
                        [&] { return r.stop || r.spareStamp != stamp; }))
        return;
    MaterialPointList::Storage idle = std::exchange(r.spare, MaterialPointList::Storage());
    ++r.spareStamp;
    lock.unlock();
    idle.free();
}

} // namespace

void MaterialPointList::releaseInBackground(MaterialPointList &&list)
{
    if (list.m_size < kParticlesPerThread) {
        list.release();
        return;
    }
    Releaser &r = releaser();
    const std::lock_guard<std::mutex> serial(r.starting);
    r.stopWaiting();
    // The particles own nothing, so the list is let go at once and its memory is the spare
    // before this returns, for a list made right after; giving back an older spare nobody took
    // is what takes the system a while, and that is done on the thread.
    MaterialPointList::Storage older;
    const quint64 stamp = keepAsSpare(r, list.takeStorage(), older);
    try {
        r.thread = std::thread([&r, stamp, older]() mutable {
            older.free();
            waitWithSpare(r, stamp);
        });
    } catch (const std::system_error &) {
        // No thread to be had: the spare waits until a list takes it, another replaces it or
        // the application ends.
        older.free();
    }
}

bool MaterialPointList::hasSpareMemory()
{
    Releaser &r = releaser();
    const std::lock_guard<std::mutex> lock(r.mutex);
    return r.spare.points != nullptr;
}

void MaterialPointList::Storage::free()
{
    ::operator delete(points, kPointAlignment);
    ::operator delete(values);
    if (plotValues)
        ::operator delete(static_cast<void *>(plotValues), std::align_val_t{kLine});
    *this = Storage();
}

MaterialPointList::Storage MaterialPointList::takeStorage()
{
    truncate(0);
    m_points = nullptr;
    m_outlineRecord.reset();
    return std::exchange(m_storage, Storage());
}

void MaterialPointList::release()
{
    takeStorage().free();
}
