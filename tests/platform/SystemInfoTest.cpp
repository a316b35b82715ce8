/*
 * Checks the core count worked out from processor-listing text and an explicit logical count, then
 * puts lower bounds on what the running machine reports. The table needs no particular hardware,
 * while the live calls can be held only to a minimum.
 */
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

TEST(SystemInfo, PhysicalCoresCountDistinctPackageAndCorePairs)
{
    struct Case
    {
        const char *name;
        QString cpuinfo;
        int logical;
        int expected;
    };
    // Processors 0 and 2 share the pair (0,0), 1 and 3 share (0,1), 4 and 5 share (1,0): three
    // cores. Counting core ids without their package would give two.
    const QString twoPackagesHyperthreaded = QStringLiteral(
        "processor\t: 0\nphysical id\t: 0\ncore id\t\t: 0\n\n"
        "processor\t: 1\nphysical id\t: 0\ncore id\t\t: 1\n\n"
        "processor\t: 2\nphysical id\t: 0\ncore id\t\t: 0\n\n"
        "processor\t: 3\nphysical id\t: 0\ncore id\t\t: 1\n\n"
        "processor\t: 4\nphysical id\t: 1\ncore id\t\t: 0\n\n"
        "processor\t: 5\nphysical id\t: 1\ncore id\t\t: 0\n");
    const Case cases[] = {
        {"two packages, shared core ids", twoPackagesHyperthreaded, 6, 3},
        {"no topology: half the logical count", "processor : 0\nprocessor : 1\nprocessor : 2\nprocessor : 3\n", 4, 2},
        {"one logical processor never gives zero", "processor : 0\n", 1, 1},
        {"empty file", "", 0, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SystemInfo::physicalCoreCountFromCpuInfo(c.cpuinfo, c.logical), c.expected) << c.name;
    EXPECT_GE(SystemInfo::physicalCoreCount(), 1);
}

TEST(SystemInfo, VersionIsAtLeastTwelveHundred)
{
    EXPECT_GE(SystemInfo::osVersionNumber(), 1200);
    EXPECT_FALSE(SystemInfo::osVersionText().isEmpty());
}
