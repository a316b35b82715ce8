// The archive step a results document shows: loading one replaces the previous one as a whole.
#include "results/ResultsDocument.h"

#include <QElapsedTimer>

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
    if (!archive.readThisArchive(step->points, step->cracks, m_arch))
        return false;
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
