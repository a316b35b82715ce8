// The archive step a results document shows: loading one replaces the previous one as a whole.
#include "results/ResultsDocument.h"

#include <QElapsedTimer>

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
    m_step = std::move(step);
    m_currentLoaded = index;
    m_currentStep = archive.step();
    m_readTime = double(timer.nsecsElapsed()) / 1e9;
    return true;
}
