// Changes that must leave no undo step (reading a file, filling controls from the model): undo
// registration is off while this lives, and back to what it was afterwards.
#pragma once

#include "platform/UndoManager.h"

class UndoRegistrationOff
{
public:
    /// Switches registration off on `manager` (none: does nothing); calls nest.
    explicit UndoRegistrationOff(UndoManager *manager)
        : m_manager(manager)
    {
        if (m_manager)
            m_manager->disableUndoRegistration();
    }
    ~UndoRegistrationOff()
    {
        if (m_manager)
            m_manager->enableUndoRegistration();
    }
    UndoRegistrationOff(const UndoRegistrationOff &) = delete;
    UndoRegistrationOff &operator=(const UndoRegistrationOff &) = delete;

private:
    /// The manager switched off; not owned.
    UndoManager *m_manager;
};
