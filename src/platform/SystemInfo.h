// What the application reads of the machine it runs on.
#pragma once

#include <QString>
#include <QtGlobal>

namespace SystemInfo {

/// Physical cores: the distinct (physical id, core id) pairs of /proc/cpuinfo; half the logical
/// count when the system does not tell them; never below 1.
int physicalCoreCount();
/// The same count from a cpuinfo text, for a machine with `logicalCount` logical processors.
int physicalCoreCountFromCpuInfo(const QString &cpuInfo, int logicalCount);

/// The system version as major * 100 + minor. On Linux this is at least 1200, so that rules
/// made for recent systems apply.
int osVersionNumber();
/// A readable name and version of the system.
QString osVersionText();

/// The machine's physical memory in bytes; 0 when the system does not tell.
qint64 physicalMemoryBytes();

/// True when the application's palette is dark (the window colour's lightness below half).
bool isDarkAppearance();

} // namespace SystemInfo
