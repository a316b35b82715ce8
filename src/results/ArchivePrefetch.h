// The next archive step of a playing movie, read on a thread of its own while the step before
// it is shown. The thread reads into a step nobody else sees, with its own copy of the archive
// format; the results document takes the step over on the main thread once it is asked for
// that archive, or drops it.
#pragma once

#include "results/ArchiveFormat.h"
#include "results/LoadedArchiveStep.h"
#include "results/ZVUnits.h"

#include <memory>
#include <thread>

class MPMArchive;

class ArchivePrefetch
{
public:
    /// What the thread read: `step` is null when the archive could not be read.
    struct Read
    {
        std::shared_ptr<LoadedArchiveStep> step;
        /// The format as the read left it (its version and sizes from the file); its units
        /// are the prefetch's own copy and it refers to no document.
        ArchiveFormat format;
        bool cutShort = false;
        double seconds = 0.0;
    };

    /// Starts reading archive `index` (`archive`) with a copy of `format` and of its units, so
    /// that the display units may change meanwhile. Throws what starting a thread throws.
    /// The particles of `retired` go on the thread first, their memory serving the read.
    ArchivePrefetch(int index, std::shared_ptr<const MPMArchive> archive, const ArchiveFormat &format,
                    MaterialPointList retired);
    /// Waits for the thread: a dropped prefetch still ends before its step goes.
    ~ArchivePrefetch();
    ArchivePrefetch(const ArchivePrefetch &) = delete;
    ArchivePrefetch &operator=(const ArchivePrefetch &) = delete;

    int index() const { return m_index; }
    /// Waits for the thread and answers what it read; once.
    Read take();

private:
    const int m_index;
    const ZVUnits m_units;
    Read m_read;
    std::thread m_thread;
};
