/*
 * Answers where the application's folders are, preferring a path set by the caller over the one Qt
 * reports. The resources and binaries folders are derived from the application folder, so
 * overriding that one moves both.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {
// Empty means "not overridden", so setting an empty path brings the Qt location back.
QString g_library;
QString g_caches;
QString g_application;
} // namespace

QString Folders::userLibraryFolder()
{
    if (!g_library.isEmpty())
        return g_library;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void Folders::setUserLibraryFolder(const QString &path)
{
    g_library = path;
}

QString Folders::userCachesFolder()
{
    if (!g_caches.isEmpty())
        return g_caches;
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

void Folders::setUserCachesFolder(const QString &path)
{
    g_caches = path;
}

void Folders::setApplicationFolder(const QString &path)
{
    g_application = path;
}

QString Folders::applicationFolder()
{
    if (!g_application.isEmpty())
        return g_application;
    // Qt knows this folder only once a QCoreApplication exists.
    return QCoreApplication::applicationDirPath();
}

QString Folders::resourcesFolder()
{
    return applicationFolder() + QStringLiteral("/resources");
}

QString Folders::binariesFolder()
{
    return applicationFolder() + QStringLiteral("/binaries");
}
