// Notifications by name, posted and delivered on the main thread.
#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

/// One posted notification: its name, the object it concerns (may be null) and extra details.
struct Notification
{
    QString name;
    const void *object = nullptr;
    QVariantMap userInfo;
};

/// Observers register for a name, optionally only for one posting object, and are called in the
/// order they registered. An observer may remove itself or others while a post is delivered.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;
    using Token = quint64;

    static NotificationCenter &defaultCenter();

    /// Observes `name` (empty name: every notification) posted by `object` (null: by anyone).
    /// `owner` identifies the observer for removeObserver(owner, ...).
    Token addObserver(const void *owner, const QString &name, const void *object, Handler handler);
    void removeObserver(Token token);
    /// Removes the observations of `owner`: all of them, or those of one name and object filter.
    void removeObserver(const void *owner, const QString &name = QString(), const void *object = nullptr);

    void post(const QString &name, const void *object = nullptr, const QVariantMap &userInfo = {});
    void post(const Notification &notification);

    int observerCount() const;

private:
    struct Entry
    {
        Token token;
        const void *owner;
        QString name;
        const void *object;
        Handler handler;
        bool removed = false;
    };
    std::vector<Entry> m_entries;
    Token m_next = 1;
    int m_posting = 0;

    void purge();
};
