// The archive step a results document shows: loading one replaces the previous one as a whole.
// While a movie plays, the next archive is read ahead on a thread of its own.
#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "platform/Alerts.h"
#include "platform/MainThread.h"
#include "results/ArchivePrefetch.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <system_error>
#include <utility>

bool ResultsDocument::readArchive(int index, int readAhead)
{
    if (index < 0 || size_t(index) >= m_archives.size())
        return false;
    if (MainThread::isMainThread() && m_prefetch) {
        if (m_prefetch->index() == index) {
            QElapsedTimer waited;
            waited.start();
            ArchivePrefetch::Read read = m_prefetch->take();
            m_prefetch.reset();
            if (read.step) {
                // The version and sizes of the file; the units and document stay the document's.
                const ArchiveFormat own = m_arch;
                m_arch = read.format;
                m_arch.units = own.units;
                m_arch.doc = own.doc;
                MaterialPointList retired = installStep(index, std::move(read.step), read.cutShort);
                // What the load would have cost: the read ahead, or the wait where it was longer.
                m_readTime = std::max(read.seconds, double(waited.nsecsElapsed()) / 1e9);
                afterLoad(std::move(retired), readAhead);
                return true;
            }
            // It could not be read ahead: read now, for the same outcome as without a prefetch.
        } else {
            dropPrefetch();
        }
    }
    QElapsedTimer timer;
    timer.start();
    const MPMArchive &archive = *m_archives[size_t(index)];
    // A fresh step, so that a plot still reading the old one keeps it whole.
    auto step = std::make_shared<LoadedArchiveStep>();
    bool cutShort = false;
    if (!archive.readThisArchive(step->points, step->cracks, m_arch, &cutShort))
        return false;
    MaterialPointList retired = installStep(index, std::move(step), cutShort);
    m_readTime = double(timer.nsecsElapsed()) / 1e9;
    if (MainThread::isMainThread())
        afterLoad(std::move(retired), readAhead);
    else
        MaterialPointList::releaseInBackground(std::move(retired));
    return true;
}

void ResultsDocument::afterLoad(MaterialPointList retired, int readAhead)
{
    if (readAhead >= 0 && size_t(readAhead) < m_archives.size())
        prefetchArchive(readAhead, std::move(retired));
    // Giving back millions of particles takes a while: they go on a thread of their own.
    MaterialPointList::releaseInBackground(std::move(retired));
}

MaterialPointList ResultsDocument::installStep(int index, std::shared_ptr<LoadedArchiveStep> step, bool cutShort)
{
    if (cutShort && m_cutShortNoted.insert(index).second)
        noteCutShort(index, step->points.size());
    std::shared_ptr<LoadedArchiveStep> previous = std::exchange(m_step, std::move(step));
    m_currentLoaded = index;
    m_currentStep = m_archives[size_t(index)]->step();
    // A plot that still holds the replaced step lets it go when it is done with it.
    return previous.use_count() == 1 ? std::move(previous->points) : MaterialPointList();
}

void ResultsDocument::prefetchArchive(int index, MaterialPointList retired)
{
    if (m_prefetch && m_prefetch->index() == index) {
        MaterialPointList::releaseInBackground(std::move(retired));
        return;
    }
    dropPrefetch();
    if (index < 0 || size_t(index) >= m_archives.size() || m_exportingFrames || (m_arch.is3D && m_arch.has3DSurfaces)) {
        MaterialPointList::releaseInBackground(std::move(retired));
        return;
    }
    try {
        m_prefetch = std::make_unique<ArchivePrefetch>(index, m_archives[size_t(index)], m_arch, std::move(retired));
    } catch (const std::system_error &) {
        // No thread to be had: the archive is read when it is asked for.
    }
}

void ResultsDocument::dropPrefetch()
{
    if (!m_prefetch)
        return;
    ArchivePrefetch::Read read = m_prefetch->take();
    m_prefetch.reset();
    if (read.step)
        MaterialPointList::releaseInBackground(std::move(read.step->points));
}

int ResultsDocument::prefetchedArchive() const
{
    return m_prefetch ? m_prefetch->index() : -1;
}

void ResultsDocument::noteCutShort(int index, qint64 held)
{
    // Every archive of a run holds the same particles: another one tells how many there are.
    qint64 all = 0;
    for (size_t k = 0; k < m_archives.size() && all == 0; ++k) {
        if (int(k) != index)
            all = m_archives[k]->particleCount(m_arch);
    }
    const QString name = QFileInfo(m_archives[size_t(index)]->filename()).fileName();
    m_archiveNote = all > held
                        ? LocalizedMessage("The archive file \"%@\" ends part way and holds %d of the %d particles; "
                                           "its plots and exports show only those.",
                                           {name, held, all})
                        : LocalizedMessage("The archive file \"%@\" ends part way and holds %d particles; its plots and "
                                           "exports show only those.",
                                           {name, held});
}

void ResultsDocument::showArchiveNote(QObject *window)
{
    if (m_archiveNote.isNull())
        return;
    const QString note = std::exchange(m_archiveNote, QString());
    Alerts::beginSheet({LocalizedMessage("An archive file is cut short."), note, {}, AlertStyle::Informational},
                       window);
}
