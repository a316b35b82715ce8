/*
 * Sends each alert and panel request to one process-wide responder, looked up at the moment of the
 * call, and falls back to a built-in one that prints to standard error. simpleOKAlert and
 * runButtonAlert only build an AlertRequest and take the same path, so changing the responder
 * changes them too.
 */
#include "platform/Alerts.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {
StandardErrorResponder g_standardError;
// Not owned: a responder must stay alive until another one, or null, takes its place here.
AlertResponder *g_responder = nullptr;
} // namespace

void Alerts::setResponder(AlertResponder *responder)
{
    g_responder = responder;
}

AlertResponder &Alerts::responder()
{
    return g_responder ? *g_responder : g_standardError;
}

int Alerts::runModal(const AlertRequest &request)
{
    return responder().runModal(request);
}

void Alerts::beginSheet(const AlertRequest &request, QObject *window, std::function<void(int)> done)
{
    responder().beginSheet(request, window, std::move(done));
}

QStringList Alerts::runOpenPanel(const PanelRequest &request)
{
    return responder().runOpenPanel(request);
}

QString Alerts::runSavePanel(const PanelRequest &request)
{
    return responder().runSavePanel(request);
}

int StandardErrorResponder::runModal(const AlertRequest &request)
{
    std::fprintf(stderr, "%s\n", request.message.toLocal8Bit().constData());
    if (!request.informativeText.isEmpty())
        std::fprintf(stderr, "%s\n", request.informativeText.toLocal8Bit().constData());
    std::fflush(stderr);
    return AlertFirstButtonReturn;
}

void StandardErrorResponder::beginSheet(const AlertRequest &request, QObject *, std::function<void(int)> done)
{
    const int code = runModal(request);
    // Posted to the event loop, so `done` runs after beginSheet has returned, as with a real
    // sheet; it needs a running event loop to arrive.
    if (done)
        QTimer::singleShot(0, [done, code] { done(code); });
}

QStringList StandardErrorResponder::runOpenPanel(const PanelRequest &)
{
    return {};
}

QString StandardErrorResponder::runSavePanel(const PanelRequest &)
{
    return {};
}

void Alerts::simpleOKAlert(const QString &message, const QString &detail, QObject *window, AlertStyle style,
                           std::function<void(int)> done)
{
    const AlertRequest request{message, detail, {QCoreApplication::translate("Alerts", "OK")}, style};
    if (window) {
        beginSheet(request, window, std::move(done));
        return;
    }
    // On this path `done` runs before simpleOKAlert returns, unlike the sheet path.
    const int code = runModal(request);
    if (done)
        done(code);
}

int Alerts::runButtonAlert(const QString &message, const QString &detail, AlertStyle style, const QString &first,
                           const QString &second, const QString &third)
{
    // The test is for null, so an empty but non-null text still makes a button. With `second` null
    // and `third` given, `third` moves up to second place.
    QStringList buttons{first.isNull() ? QCoreApplication::translate("Alerts", "OK") : first};
    if (!second.isNull())
        buttons << second;
    if (!third.isNull())
        buttons << third;
    return runModal(AlertRequest{message, detail, buttons, style});
}
