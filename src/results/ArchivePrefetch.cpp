#include "results/ArchivePrefetch.h"

#include "mesh/PhysicalCoreCount.h"
#include "results/MPMArchive.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

ArchivePrefetch::ArchivePrefetch(int index, std::shared_ptr<const MPMArchive> archive, const ArchiveFormat &format,
                                 MaterialPointList retired)
    : m_index(index)
    , m_units(format.units ? *format.units : ZVUnits())
{
    m_read.format = format;
    m_read.format.units = &m_units;
    m_read.format.doc = nullptr;
    // Only the thread touches m_read until it is joined.
    m_thread = std::thread([this, archive = std::move(archive), retired = std::move(retired)]() mutable {
        QElapsedTimer timer;
        timer.start();
        // A step read into the memory of the one before last: no fresh pages to clear.
        MaterialPointList::releaseInBackground(std::move(retired));
        auto step = std::make_shared<LoadedArchiveStep>();
        // Half the cores: the others draw the frame shown meanwhile.
        const int threads = std::max(1, PhysicalCoreCount.load() / 2);
        if (archive->readThisArchive(step->points, step->cracks, m_read.format, &m_read.cutShort, threads))
            m_read.step = std::move(step);
        m_read.seconds = double(timer.nsecsElapsed()) / 1e9;
    });
}

ArchivePrefetch::~ArchivePrefetch()
{
    if (m_thread.joinable())
        m_thread.join();
}

ArchivePrefetch::Read ArchivePrefetch::take()
{
    if (m_thread.joinable())
        m_thread.join();
    return std::exchange(m_read, Read());
}
