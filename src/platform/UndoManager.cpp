#include "platform/UndoManager.h"

#include <QTimer>

UndoManager::UndoManager(QObject *parent)
    : QObject(parent)
{
}

void UndoManager::openGroupIfNeeded()
{
    if (m_hasOpen)
        return;
    m_open = Group{};
    m_hasOpen = true;
    if (m_level == 0 && !m_undoing && !m_redoing) {
        // An edit outside an explicit group: everything until control returns to the event loop
        // is one group.
        m_autoGroup = true;
        QTimer::singleShot(0, this, [this] {
            if (m_autoGroup)
                closeOpenGroup();
        });
    }
}

void UndoManager::closeOpenGroup()
{
    if (!m_hasOpen)
        return;
    m_hasOpen = false;
    m_autoGroup = false;
    if (m_open.actions.empty())
        return;
    if (m_undoing) {
        m_redo.push_back(std::move(m_open));
    } else {
        if (!m_redoing)
            m_redo.clear();
        m_undo.push_back(std::move(m_open));
        if (m_levels > 0 && int(m_undo.size()) > m_levels)
            m_undo.erase(m_undo.begin());
    }
    m_open = Group{};
    emit changed();
}

void UndoManager::registerUndo(Action inverse)
{
    if (m_disabled > 0)
        return;
    openGroupIfNeeded();
    // A document counts one change per group, as undoing takes one back per group: so undoing
    // to the saved state makes the document clean again.
    const bool firstOfGroup = m_open.actions.empty();
    m_open.actions.push_back(std::move(inverse));
    if (firstOfGroup && !m_undoing && !m_redoing)
        emit changeDone();
}

void UndoManager::setActionName(const QString &name)
{
    if (m_disabled > 0)
        return;
    if (m_hasOpen)
        m_open.name = name;
    else if (!m_undo.empty() && !m_undoing && !m_redoing)
        m_undo.back().name = name;
}

void UndoManager::beginUndoGrouping()
{
    if (m_level == 0 && m_autoGroup)
        closeOpenGroup();
    if (m_level == 0) {
        m_open = Group{};
        m_hasOpen = true;
    }
    ++m_level;
}

void UndoManager::endUndoGrouping()
{
    if (m_level == 0)
        return;
    if (--m_level == 0)
        closeOpenGroup();
}

bool UndoManager::canUndo() const
{
    return !m_undo.empty() || (m_hasOpen && !m_open.actions.empty() && m_level == 0);
}

bool UndoManager::canRedo() const
{
    return !m_redo.empty();
}

QString UndoManager::undoActionName() const
{
    if (m_hasOpen && !m_open.actions.empty())
        return m_open.name;
    return m_undo.empty() ? QString() : m_undo.back().name;
}

QString UndoManager::redoActionName() const
{
    return m_redo.empty() ? QString() : m_redo.back().name;
}

void UndoManager::runGroup(std::vector<Group> &from, bool undoing)
{
    if (from.empty())
        return;
    Group group = std::move(from.back());
    from.pop_back();
    bool &flag = undoing ? m_undoing : m_redoing;
    flag = true;
    m_open = Group{group.name, {}};
    m_hasOpen = true;
    // The inverses run last-registered first; what they register is the opposite group.
    for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it)
        (*it)();
    if (m_open.name.isEmpty())
        m_open.name = group.name;
    // Undo's registrations become the redo group; redo's go back on the undo stack without
    // clearing the redo stack.
    closeOpenGroup();
    flag = false;
    if (undoing)
        emit changeUndone();
    else
        emit changeRedone();
    emit changed();
}

void UndoManager::undo()
{
    if (m_level == 0 && m_hasOpen)
        closeOpenGroup();
    runGroup(m_undo, true);
}

void UndoManager::redo()
{
    runGroup(m_redo, false);
}

void UndoManager::disableUndoRegistration()
{
    ++m_disabled;
}

void UndoManager::enableUndoRegistration()
{
    if (m_disabled > 0)
        --m_disabled;
}

void UndoManager::removeAllActions()
{
    m_undo.clear();
    m_redo.clear();
    m_open = Group{};
    m_hasOpen = false;
    m_autoGroup = false;
    m_level = 0;
    emit changed();
}
