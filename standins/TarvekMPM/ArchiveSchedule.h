// When the stand-in archives: the archive times and step numbers of an MPM input.
#pragma once

#include "standins/common/InputElement.h"

#include <QList>

namespace standin {

/// Archive times in input time units, read from MPMHeader: the single-block form (TimeStep,
/// MaxTime, ArchiveTime, FirstArchiveTime) or the Timing element with ArchiveGroup blocks.
/// Time 0 is always archived; a block archives at its first time (or one interval after the
/// previous archive) and then every interval, until the next block's first time or the
/// maximum time. Without a maximum time ten intervals are archived; without an interval only
/// time 0. At most MaxArchives times are kept.
class ArchiveSchedule {
public:
    static constexpr int MaxArchives = 1000;

    struct Archive {
        qint64 step = 0;
        double time = 0.0;
    };

    static ArchiveSchedule fromHeader(const InputElement *mpmHeader);

    const QList<Archive> &archives() const { return m_archives; }
    /// The last archive time, or 1 when only time 0 is archived: the synthetic fields grow
    /// from 0 at the start to their full size at this time.
    double fieldTime() const;
    /// Times of the global results file: every GlobalArchiveTime interval up to the last
    /// archive time, or the archive times when no interval is given.
    QList<double> globalTimes(const InputElement *mpmHeader) const;

private:
    QList<Archive> m_archives;
};

} // namespace standin
