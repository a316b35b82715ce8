// The most heap memory held at once while a piece of a test runs, for tests that bound what an
// operation needs (a table's memory must follow its cells). Counted through the sanitizers'
// allocation hooks, so it is there in the sanitizer build that runs the tests.
#pragma once

#include <QtGlobal>

class AllocationPeak
{
public:
    /// Whether allocations can be counted in this build.
    static bool available();
    /// Starts counting: the peak starts at the bytes held now.
    AllocationPeak();
    /// The most bytes held at once since the start, beyond those held at the start.
    qint64 peakAbove() const;

private:
    qint64 m_base;
};
