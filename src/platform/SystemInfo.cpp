/*
 * Answers questions about the machine from the kernel's files, sysconf and Qt's own system data,
 * and keeps no state between calls. Parsing the cpuinfo text is apart from reading it, so the
 * count can be worked out for a text from elsewhere. Where the system tells nothing, the numbers
 * fall back to an estimate or a fixed value instead of an error.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QSet>
#include <QSysInfo>
#include <QThread>
#include <QVersionNumber>

#include <algorithm>

#include <unistd.h>

int SystemInfo::physicalCoreCountFromCpuInfo(const QString &cpuInfo, int logicalCount)
{
    QSet<QPair<int, int>> cores;
    int physicalId = -1;
    int coreId = -1;
    // Ends one processor's block. Two threads of one core give the same pair and count once; core
    // 0 on sockets 0 and 1 gives (0, 0) and (1, 0) and counts twice. The reset keeps a block
    // without ids from inheriting those of the block before.
    auto flush = [&] {
        if (physicalId >= 0 && coreId >= 0)
            cores.insert({physicalId, coreId});
        physicalId = coreId = -1;
    };
    const QStringList lines = cpuInfo.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) {
            flush();
            continue;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = line.left(colon).trimmed();
        bool ok = false;
        const int value = line.mid(colon + 1).trimmed().toInt(&ok);
        if (!ok)
            continue;
        if (key == QLatin1String("physical id"))
            physicalId = value;
        else if (key == QLatin1String("core id"))
            coreId = value;
    }
    // The text may end without a blank line, so the last block is closed here.
    flush();
    // Without a complete pair, 8 logical processors count as 4 cores; 1 gives 0, which the next
    // line raises to 1.
    const int count = cores.isEmpty() ? logicalCount / 2 : int(cores.size());
    return std::max(1, count);
}

int SystemInfo::physicalCoreCount()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromLatin1(file.readAll());
    return physicalCoreCountFromCpuInfo(text, QThread::idealThreadCount());
}

int SystemInfo::osVersionNumber()
{
    const QVersionNumber v = QVersionNumber::fromString(QSysInfo::kernelVersion());
    // Kernel 6.8 gives 608 and is therefore answered as 1200.
    return std::max(1200, v.majorVersion() * 100 + v.minorVersion());
}

QString SystemInfo::osVersionText()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + QLatin1Char(' ')
           + QSysInfo::kernelVersion() + QLatin1Char(')');
}

bool SystemInfo::isDarkAppearance()
{
    // The palette needs a QGuiApplication; a console program, or no application object yet, counts
    // as light.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

qint64 SystemInfo::physicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for what it cannot tell. Both factors are widened first, so the product
    // does not overflow where long has 32 bits.
    return pages > 0 && pageSize > 0 ? qint64(pages) * qint64(pageSize) : 0;
}
