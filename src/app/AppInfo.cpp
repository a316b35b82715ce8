#include "app/AppInfo.h"

#ifndef CORVANTA_VERSION
#define CORVANTA_VERSION "1.0"
#endif

QVariant AppInfo::value(const QString &key)
{
    if (key == QLatin1String("VKSVersionAsNumber"))
        return QString::fromLatin1(CORVANTA_VERSION).toDouble();
    if (key == QLatin1String("CFBundleShortVersionString"))
        return QString::fromLatin1(CORVANTA_VERSION);
    if (key == QLatin1String("NSHumanReadableCopyright"))
        return QStringLiteral("Corvanta, a workbench for the TarvekMPM and TarvekFEA solvers.");
    return {};
}

// The project has no public server yet: these reserved addresses stand in until it has. The
// update check then finds nothing, which it reports only when asked.
QString AppInfo::updateAddress()
{
    return QStringLiteral("https://corvanta.example.org/updates/CorvantaVersion.plist");
}

QString AppInfo::corvantaWebSite()
{
    return QStringLiteral("https://corvanta.example.org/");
}

QString AppInfo::tarvekWebSite()
{
    return QStringLiteral("https://tarvek.example.org/");
}

QString AppInfo::tarvekEmail()
{
    return QStringLiteral("support@tarvek.example.org");
}
