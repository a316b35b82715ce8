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
    if (!archive.readThisArchive(m_mpmPoints, m_mpmCracks, m_arch))
        return false;
    m_currentLoaded = index;
    m_currentStep = archive.step();
    m_readTime = double(timer.nsecsElapsed()) / 1e9;
    return true;
}
