/*
 * Fetches a property list naming the current official release, compares its number with the
 * application's own and turns the outcome into at most one message for the user. The start
 * function picks the fetcher and reads the own version on the calling thread; a pool thread then
 * fetches and decides, and a message travels through the main event loop to the report callback. A
 * replacement fetcher therefore has to be set before the start and must be able to run off the
 * main thread.
 */
#include "app/UpdateChecker.h"

#include "app/AppInfo.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <cmath>

namespace {

UpdateChecker::Fetcher &fetcher()
{
    // Empty until setFetcher fills it; start takes an empty one to mean the fetch from the server.
    static UpdateChecker::Fetcher f;
    return f;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("AppController", text);
}

} // namespace

void UpdateChecker::setFetcher(Fetcher f)
{
    fetcher() = std::move(f);
}

std::optional<QByteArray> UpdateChecker::fetchFromServer()
{
    // The manager belongs to this thread and is driven by a loop of its own, so the main
    // thread's windows are never involved.
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(AppInfo::updateAddress())};
    request.setTransferTimeout(10000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that is already finished may have emitted its signal before the connection was made,
    // and entering the loop then would wait forever.
    if (!reply->isFinished())
        loop.exec();
    std::optional<QByteArray> result;
    // An error, the ten-second transfer timeout included, leaves the result empty, which
    // feedbackFor treats like unreadable data.
    if (reply->error() == QNetworkReply::NoError)
        result = reply->readAll();
    delete reply;
    return result;
}

std::optional<UpdateFeedback> UpdateChecker::feedbackFor(const std::optional<QByteArray> &data, float ownVersion,
                                                         bool onRequest)
{
    const QVariant info = data ? PropertyList::read(*data) : QVariant();
    if (!info.isValid()) {
        if (!onRequest)
            return std::nullopt;
        return UpdateFeedback{tr("The latest version information could not be read from the web."),
                              tr("The version information file is either missing or you are not connected to the web."),
                              QString()};
    }

    float official = 0.f;
    QString date = QStringLiteral("unknown");
    const QVariantList entry = info.toMap().value(QStringLiteral("Official")).toList();
    if (!entry.isEmpty()) {
        official = entry.at(0).toFloat();
        if (entry.size() > 1)
            date = entry.at(1).toString();
    }
    // Floats are compared with a tolerance, and sameness is tested before order: an own version of
    // 2.0005 against an official 2.0 differs by 0.0005 and counts as the same release, not as a
    // newer one.
    const float d = std::fabs(official - ownVersion);
    const bool same = d < 0.001f;
    if (!onRequest && (same || ownVersion > official))
        return std::nullopt;
    if (same)
        return UpdateFeedback{tr("You are running the current official release of Corvanta"), QStringLiteral(""), QString()};
    if (ownVersion > official)
        return UpdateFeedback{tr("You are running a version that is newer than the current official release of Corvanta"),
                              QStringLiteral(""), QString()};
    const QString informative =
        onRequest ? tr("The current official release (version %1) was posted %2.")
                        .arg(QString::asprintf("%.1f", double(official)), date)
                  : tr("You can disable this automatic check for updates in the Corvanta preferences.");
    return UpdateFeedback{tr("An update to the version of Corvanta you are running is available for downloading."),
                          informative, tr("Download")};
}

void UpdateChecker::start(QObject *context, bool onRequest, std::function<void(const UpdateFeedback &)> report)
{
    const float own = AppInfo::value(QStringLiteral("VKSVersionAsNumber")).toFloat();
    // Copied into the task, so a later setFetcher does not change a check already under way.
    const Fetcher fetch = fetcher() ? fetcher() : Fetcher(&fetchFromServer);
    QPointer<QObject> target(context);
    QThreadPool::globalInstance()->start([fetch, own, onRequest, target, report = std::move(report)] {
        const std::optional<UpdateFeedback> feedback = feedbackFor(fetch(), own, onRequest);
        if (!feedback)
            return;
        // The guard is only read on the main thread, where the context would be deleted.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, report, f = *feedback] {
                if (target)
                    report(f);
            },
            Qt::QueuedConnection);
    });
}
