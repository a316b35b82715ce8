// The archive step a results document shows: loading one replaces the previous one as a whole.
#include "results/ResultsDocument.h"

#include "language/LocalizedMessage.h"
#include "platform/Alerts.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <utility>

bool ResultsDocument::readArchive(int index)
{
    if (index < 0 || size_t(index) >= m_archives.size())
        return false;
    QElapsedTimer timer;
    timer.start();
    const MPMArchive &archive = *m_archives[size_t(index)];
    // A fresh step, so that a plot still reading the old one keeps it whole.
    auto step = std::make_shared<LoadedArchiveStep>();
    bool cutShort = false;
    if (!archive.readThisArchive(step->points, step->cracks, m_arch, &cutShort))
        return false;
    if (cutShort && m_cutShortNoted.insert(index).second)
        noteCutShort(index, step->points.size());
    std::shared_ptr<LoadedArchiveStep> previous = std::exchange(m_step, std::move(step));
    // Giving back millions of particles takes a while: when no plot holds the replaced step
    // any more, its particles go on a thread of their own.
    if (previous.use_count() == 1)
        MaterialPointList::releaseInBackground(std::move(previous->points));
    previous.reset();
    m_currentLoaded = index;
    m_currentStep = archive.step();
    m_readTime = double(timer.nsecsElapsed()) / 1e9;
    return true;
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
