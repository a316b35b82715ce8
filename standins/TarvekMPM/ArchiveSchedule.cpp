/*
 * Turns the timing settings of an input header into archive times with step numbers. fromHeader()
 * reduces either input form to one list of blocks, walks the blocks with a running time to collect
 * the times, then gives each time a step. It stores time 0 even for a null header, so fieldTime()
 * and globalTimes() read the last archive without a check and need a schedule that came from
 * fromHeader().
 */
#include "standins/TarvekMPM/ArchiveSchedule.h"

#include <cmath>

namespace standin {

namespace {

struct Block {
    double interval = 0.0;
    // Negative means that no start time was given.
    double first = -1.0;
};

constexpr double kTolerance = 1e-9;

} // namespace

ArchiveSchedule ArchiveSchedule::fromHeader(const InputElement *header)
{
    ArchiveSchedule schedule;
    QList<Block> blocks;
    double maxTime = -1.0;
    double timeStep = -1.0;
    if (header) {
        if (const InputElement *timing = header->child(u"Timing")) {
            maxTime = timing->number(u"max", -1.0);
            timeStep = timing->number(u"step", -1.0);
            for (const InputElement *g : header->childrenNamed(u"ArchiveGroup"))
                blocks.append({g->number(u"time"), g->number(u"start", -1.0)});
        } else {
            maxTime = header->childNumber(u"MaxTime", -1.0);
            timeStep = header->childNumber(u"TimeStep", -1.0);
            if (header->child(u"ArchiveTime"))
                blocks.append({header->childNumber(u"ArchiveTime"), header->childNumber(u"FirstArchiveTime", -1.0)});
        }
    }

    QList<double> times{0.0};
    // With a first time of 2 and an interval of 0.5 the run ends at 2 + 10 * 0.5 = 7.
    if (!blocks.isEmpty() && maxTime <= 0.0) {
        const Block &b = blocks.first();
        maxTime = (b.first > 0.0 ? b.first : 0.0) + 10.0 * b.interval;
    }
    double t = 0.0;
    for (qsizetype i = 0; i < blocks.size() && times.size() < MaxArchives; ++i) {
        const Block &b = blocks.at(i);
        const double end = i + 1 < blocks.size() && blocks.at(i + 1).first > 0.0 ? blocks.at(i + 1).first : maxTime;
        // t carries over between blocks: if one stopped at 3 and the next starts at 3 with
        // interval 0.5, it goes on at 3.5 and time 3 is not stored twice.
        double next = b.first > t ? b.first : t + b.interval;
        if (b.interval <= 0.0 && next <= t)
            continue;
        // The tolerance keeps the final archive when sums round up: 0.1 added three times gives
        // 0.30000000000000004, which must still pass for 0.3.
        while (next <= end * (1.0 + kTolerance) && times.size() < MaxArchives) {
            times.append(next);
            t = next;
            if (b.interval <= 0.0)
                break;
            next = t + b.interval;
        }
    }

    // Step numbers follow the time step; an unset or absurd one is taken as a hundredth of
    // the first archive interval.
    const double last = times.last();
    if (!(timeStep > 0.0 && timeStep <= std::max(last, maxTime)))
        timeStep = times.size() > 1 ? times.at(1) / 100.0 : 1.0;
    for (double time : times) {
        // Steps must name distinct files even when archive times crowd the time step.
        qint64 step = qint64(std::llround(time / timeStep));
        // With a time step of 1, times 0, 0.3 and 0.6 round to 0, 0 and 1 and become steps 0, 1
        // and 2.
        if (!schedule.m_archives.isEmpty() && step <= schedule.m_archives.last().step)
            step = schedule.m_archives.last().step + 1;
        schedule.m_archives.append({step, time});
    }
    return schedule;
}

double ArchiveSchedule::fieldTime() const
{
    const double last = m_archives.last().time;
    return last > 0.0 ? last : 1.0;
}

QList<double> ArchiveSchedule::globalTimes(const InputElement *header) const
{
    QList<double> times;
    const double interval = header ? header->childNumber(u"GlobalArchiveTime", -1.0) : -1.0;
    const double last = m_archives.last().time;
    if (interval > 0.0) {
        // Multiplying instead of summing keeps rounding errors from piling up.
        for (int k = 0; k * interval <= last * (1.0 + kTolerance) && times.size() < MaxArchives; ++k)
            times.append(k * interval);
    } else {
        for (const Archive &a : m_archives)
            times.append(a.time);
    }
    return times;
}

} // namespace standin
