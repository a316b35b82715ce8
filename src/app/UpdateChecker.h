// The check for a newer official release: fetches the update property list on a thread of its
// own and decides what, if anything, the user is told.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QObject;

/// What the check tells the user: a message, its informative text and an optional second
/// button (null: only "OK").
struct UpdateFeedback
{
    QString message;
    QString informative;
    QString secondButton;
};

namespace UpdateChecker {

/// Reads the update information; none when it cannot be read. Runs on the check's own thread.
using Fetcher = std::function<std::optional<QByteArray>()>;

/// Replaces the fetch from the update server (tests feed a property-list text); an empty
/// function restores it.
void setFetcher(Fetcher fetcher);
/// The fetch from AppInfo::updateAddress(), waiting at most a few seconds.
std::optional<QByteArray> fetchFromServer();

/// The feedback for the fetched information (none: unreadable) and the application's own
/// version. A check the user asked for (`onRequest`) always answers; the automatic one at
/// launch answers only when a newer official version exists.
std::optional<UpdateFeedback> feedbackFor(const std::optional<QByteArray> &data, float ownVersion, bool onRequest);

/// Runs the fetch on a pool thread and hands any feedback to `report` on the thread of
/// `context`, without waiting; nothing arrives once `context` is gone.
void start(QObject *context, bool onRequest, std::function<void(const UpdateFeedback &)> report);

} // namespace UpdateChecker
