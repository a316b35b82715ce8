// Undo by registering the inverse: whoever changes something registers the call that changes
// it back. Undoing a group runs its inverses, and what they register becomes the redo group.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class UndoManager : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit UndoManager(QObject *parent = nullptr);

    /// Registers the inverse of a change just made. Outside an explicit group, the changes of one
    /// event-loop pass form one group, which closes on the next pass (or at undo()).
    void registerUndo(Action inverse);
    /// Names the open group ("Move", "Color", ...); the menus show "Undo " + the name.
    void setActionName(const QString &name);

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return m_level; }

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }
    QString undoActionName() const;
    QString redoActionName() const;

    /// While disabled (calls nest), registrations are dropped: used while a file is read.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disabled == 0; }

    void removeAllActions();
    /// Keeps at most this many groups on the undo stack (0: no limit).
    void setLevelsOfUndo(int levels) { m_levels = levels; }

signals:
    /// After a group closed, an undo or a redo, or removeAllActions.
    void changed();
    /// A change was registered by an edit (not by undo or redo): the document changed.
    void changeDone();
    void changeUndone();
    void changeRedone();

private:
    struct Group
    {
        QString name;
        std::vector<Action> actions;
    };
    std::vector<Group> m_undo;
    std::vector<Group> m_redo;
    Group m_open;
    bool m_hasOpen = false;
    bool m_autoGroup = false;
    int m_level = 0;
    int m_disabled = 0;
    int m_levels = 0;
    bool m_undoing = false;
    bool m_redoing = false;

    void openGroupIfNeeded();
    void closeOpenGroup();
    void runGroup(std::vector<Group> &from, bool undoing);
};
