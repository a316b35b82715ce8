// The material points of one archive step. Their optional values live in one block for the
// whole step, so that making millions of particles costs two allocations, not millions.
#pragma once

#include "mesh/MaterialPoint.h"

#include <QRectF>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

struct ArchiveFormat;

/// Made once per loaded step and replaced as a whole by the next one; it cannot be copied
/// (the particles point into its block) but can be moved.
class MaterialPointList
{
public:
    MaterialPointList() = default;
    /// Particles numbered 1 to count for the format, each with the optional arrays the format
    /// announces and room for the histories it selects.
    MaterialPointList(qsizetype count, const ArchiveFormat &format);
    /// Fills particles of consecutive slices: `fill`(points, first, n) gets the n particles
    /// starting at index `first`, just made. Up to `threads` threads fill slices at once, each
    /// particle being made and filled while it is in the cache; the slices are taken in
    /// increasing order (each thread a chunk of them at a time). `fill` must not throw.
    using SliceFiller = std::function<void(MaterialPoint *points, qsizetype first, qsizetype n)>;
    MaterialPointList(qsizetype count, const ArchiveFormat &format, int threads, const SliceFiller &fill);
    ~MaterialPointList();
    MaterialPointList(MaterialPointList &&other) noexcept;
    MaterialPointList &operator=(MaterialPointList &&other) noexcept;
    MaterialPointList(const MaterialPointList &) = delete;
    MaterialPointList &operator=(const MaterialPointList &) = delete;

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    MaterialPoint &operator[](qsizetype i) { return m_points[i]; }
    const MaterialPoint &operator[](qsizetype i) const { return m_points[i]; }
    MaterialPoint *begin() { return m_points; }
    MaterialPoint *end() { return m_points + m_size; }
    const MaterialPoint *begin() const { return m_points; }
    const MaterialPoint *end() const { return m_points + m_size; }

    /// The particles' plot values, colours and outlines, side by side: entry i is particle i's
    /// (what its plotValue(), color() and baseParticlePath() give), so a pass over millions
    /// reads and writes only these.
    double *plotValues() { return m_storage.plotValues; }
    const double *plotValues() const { return m_storage.plotValues; }
    QColor *colors() { return m_storage.colors; }
    const QColor *colors() const { return m_storage.colors; }
    ParticleOutline *outlines() { return m_storage.outlines; }
    const ParticleOutline *outlines() const { return m_storage.outlines; }
    /// The optional values of all particles: particle i's block of valueLayout().doubles starts
    /// at i times that (null when the format has none).
    const double *valueBlock() const { return m_layout.doubles > 0 ? m_storage.values : nullptr; }
    const MaterialPoint::ValueLayout &valueLayout() const { return m_layout; }

    /// Keeps the first n particles (n at most size()).
    void truncate(qsizetype n);

    /// What the particles' outlines were last built from (the outline shape and the step whose
    /// sizes they have) and the extent they cover. Positions and sizes stay as they are while
    /// a list lives, so outlines of that shape need not be built again; dropping particles
    /// forgets the record.
    struct OutlineRecord
    {
        int shape = 0;
        int step = 0;
        QRectF extent;
    };
    const std::optional<OutlineRecord> &outlineRecord() const { return m_outlineRecord; }
    void setOutlineRecord(const std::optional<OutlineRecord> &record) { m_outlineRecord = record; }
    /// Lets a large list go: its memory is kept for a few seconds, for a next list of about its
    /// size to be made in (from the moment this returns), so that a movie stepping through
    /// millions of particles reuses the memory of the step before last instead of the system
    /// handing out and clearing new pages for every step. Memory no list took is given back on
    /// a thread of its own, which takes the system a while; one list goes at a time, and the
    /// last is waited for when the application ends.
    static void releaseInBackground(MaterialPointList &&list);
    /// How long the memory of a released list waits for a next list.
    static constexpr int kSpareMilliseconds = 5000;
    /// Whether memory of a released list is waiting now (for tests).
    static bool hasSpareMemory();

    /// The particles' and the values' storage, as allocated.
    struct Storage
    {
        MaterialPoint *points = nullptr;
        size_t pointCapacity = 0;
        double *values = nullptr;
        size_t valueCapacity = 0;
        /// pointCapacity entries each, in one allocation starting at plotValues.
        double *plotValues = nullptr;
        QColor *colors = nullptr;
        ParticleOutline *outlines = nullptr;
        void free();
    };

private:
    void release();
    /// Destroys the particles and hands over the storage, leaving the list empty.
    Storage takeStorage();

    /// Raw storage: the particles are constructed in place, each once.
    MaterialPoint *m_points = nullptr;
    qsizetype m_size = 0;
    Storage m_storage;
    MaterialPoint::ValueLayout m_layout;
    std::optional<OutlineRecord> m_outlineRecord;
};
