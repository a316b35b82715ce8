#include "app/ExternalOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}

std::function<void()> &beeper()
{
    static std::function<void()> f;
    return f;
}

} // namespace

bool ExternalOpener::openUrl(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

bool ExternalOpener::openFolder(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    if (opener())
        return opener()(url);
    // The desktop services hand a folder to xdg-open and report success as soon as it
    // started, even when nothing on the desktop can show a folder: ask first.
    return hasFileManager() && QDesktopServices::openUrl(url);
}

bool ExternalOpener::hasFileManager()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return false;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("inode/directory")});
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

void ExternalOpener::beep()
{
    if (beeper()) {
        beeper()();
        return;
    }
    // Without a window system the bell is all there is.
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

void ExternalOpener::setOpener(std::function<bool(const QUrl &)> f)
{
    opener() = std::move(f);
}

void ExternalOpener::setBeeper(std::function<void()> f)
{
    beeper() = std::move(f);
}
