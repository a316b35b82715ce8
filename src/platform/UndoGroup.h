// Many changes as one undo step: everything registered while the group lives is undone at once.
#pragma once

#include "platform/UndoManager.h"

#include <QString>

#include <utility>

class UndoGroup
{
public:
    /// Opens a group on `manager` (none: does nothing); a non-empty `actionName` names it when it closes.
    explicit UndoGroup(UndoManager *manager, QString actionName = QString())
        : m_manager(manager)
        , m_name(std::move(actionName))
    {
        if (m_manager)
            m_manager->beginUndoGrouping();
    }
    ~UndoGroup()
    {
        if (!m_manager)
            return;
        if (!m_name.isEmpty())
            m_manager->setActionName(m_name);
        m_manager->endUndoGrouping();
    }
    UndoGroup(const UndoGroup &) = delete;
    UndoGroup &operator=(const UndoGroup &) = delete;

private:
    /// The manager the group is open on; not owned.
    UndoManager *m_manager;
    /// The name given to the group as it closes.
    QString m_name;
};
