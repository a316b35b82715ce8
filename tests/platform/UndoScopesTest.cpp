/*
 * Scope objects open an undo group or switch registration off and reverse that on leaving their
 * block, so the tests need no event loop to close a step.
 */
#include "platform/UndoGroup.h"
#include "platform/UndoRegistrationOff.h"

#include <gtest/gtest.h>

TEST(UndoScopes, AGroupIsOneNamedStepAndRegistrationOffLeavesNone)
{
    UndoManager undo;
    int value = 0;
    std::function<void(int)> set = [&](int v) {
        const int old = value;
        undo.registerUndo([&, old] { set(old); });
        value = v;
    };
    {
        UndoRegistrationOff off(&undo);
        // Registration comes back only once both scopes have ended, so set(4) leaves no step and 4
        // becomes the value that undo returns to.
        UndoRegistrationOff nested(&undo);
        set(4);
    }
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    EXPECT_FALSE(undo.canUndo());
    {
        UndoGroup group(&undo, QStringLiteral("Two Changes"));
        set(1);
        set(2);
        {
            UndoGroup inner(&undo);
            set(3);
        }
    }
    EXPECT_EQ(undo.undoActionName(), "Two Changes");
    undo.undo();
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(value, 3);
    UndoGroup none(nullptr);
    UndoRegistrationOff neither(nullptr);
}
