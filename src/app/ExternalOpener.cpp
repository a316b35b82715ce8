#include "app/ExternalOpener.h"

#include <QDesktopServices>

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
