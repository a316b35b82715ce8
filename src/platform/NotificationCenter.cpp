/*
 * Keeps observers in one vector in registration order and delivers a post by walking it
 * synchronously. Removal only marks an entry, and purge erases marked ones once no post is
 * running, so indexes hold while handlers add, remove or post again. Nothing here locks, so calls
 * must stay on one thread.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const void *owner, const QString &name,
                                                          const void *object, Handler handler)
{
    const Token token = m_next++;
    m_entries.push_back({token, owner, name, object, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    for (Entry &e : m_entries)
        if (e.token == token)
            e.removed = true;
    purge();
}

void NotificationCenter::removeObserver(const void *owner, const QString &name, const void *object)
{
    for (Entry &e : m_entries) {
        if (e.owner != owner)
            continue;
        // An empty name or a null object leaves that test out, so the owner alone removes all its
        // entries.
        if (!name.isEmpty() && e.name != name)
            continue;
        if (object && e.object != object)
            continue;
        e.removed = true;
    }
    purge();
}

void NotificationCenter::post(const QString &name, const void *object, const QVariantMap &userInfo)
{
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification &notification)
{
    // Entries added during delivery wait for the next post; removed ones are skipped at once.
    ++m_posting;
    // Tokens rise with each registration, which makes this a snapshot: with m_next at 5, tokens 1
    // to 4 can be called and a 5 added by a handler is not.
    const Token last = m_next;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].token >= last || m_entries[i].removed)
            continue;
        if (!m_entries[i].name.isEmpty() && m_entries[i].name != notification.name)
            continue;
        if (m_entries[i].object && m_entries[i].object != notification.object)
            continue;
        Handler handler = m_entries[i].handler; // the entry may move while it runs
        handler(notification);
    }
    --m_posting;
    purge();
}

int NotificationCenter::observerCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.removed; }));
}

void NotificationCenter::purge()
{
    // Posts can nest; only the outermost one brings the count back to zero and erases.
    if (m_posting > 0)
        return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.removed; }),
                    m_entries.end());
}
