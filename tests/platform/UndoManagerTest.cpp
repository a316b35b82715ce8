/*
 * Drives an undo manager through a small property whose setter registers its own inverse, so
 * replaying an undo records the redo by the same path. Changes gather in an automatic group until
 * the event loop runs or an undo closes it; explicit groups set the bounds by hand. The tests
 * follow the value back and forth to show where each group ends.
 */
#include "platform/UndoManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// A value whose setter registers its inverse, as every undoable property does.
struct Property
{
    UndoManager &undo;
    int value = 0;
    void set(int v)
    {
        // Copied before the assignment, because the closure runs later and must restore the value
        // from before this change.
        const int old = value;
        undo.registerUndo([this, old] { set(old); });
        undo.setActionName(QStringLiteral("Set Value"));
        value = v;
    }
};

} // namespace

TEST(UndoManager, ChangesOfOneEventFormOneGroupAndUndoRecordsRedo)
{
    UndoManager undo;
    Property p{undo};
    p.set(1);
    QCoreApplication::processEvents(); // the event ends: group closed
    p.set(2);
    p.set(3); // same event as the previous change
    QCoreApplication::processEvents();

    EXPECT_EQ(undo.undoActionName(), "Set Value");
    // The inverses run last first: set(2), then set(1). In the other order the value would end at
    // 2.
    undo.undo();
    EXPECT_EQ(p.value, 1);
    EXPECT_TRUE(undo.canRedo());
    EXPECT_EQ(undo.redoActionName(), "Set Value");
    undo.redo();
    EXPECT_EQ(p.value, 3);
    undo.undo();
    undo.undo();
    EXPECT_EQ(p.value, 0);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    undo.redo();
    EXPECT_EQ(p.value, 3);
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, ExplicitGroupsNestAndANewEditClearsRedo)
{
    UndoManager undo;
    Property p{undo};
    undo.beginUndoGrouping();
    p.set(5);
    undo.beginUndoGrouping();
    p.set(6);
    undo.endUndoGrouping();
    undo.setActionName(QStringLiteral("Move"));
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoActionName(), "Move");
    undo.undo();
    EXPECT_EQ(p.value, 0);
    p.set(9); // undone the move, then edited: the move cannot come back
    undo.undo(); // an open automatic group closes at undo
    EXPECT_EQ(p.value, 0);
    undo.redo();
    EXPECT_EQ(p.value, 9);
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, DisabledRegistrationIsDroppedAndLevelsAreKept)
{
    UndoManager undo;
    Property p{undo};
    undo.disableUndoRegistration();
    // Disabling nests: after two calls, one enable still leaves registration off, so set(2) is not
    // recorded either.
    undo.disableUndoRegistration();
    p.set(1);
    undo.enableUndoRegistration();
    p.set(2);
    undo.enableUndoRegistration();
    EXPECT_FALSE(undo.canUndo());

    undo.setLevelsOfUndo(2);
    for (int v = 10; v < 14; ++v) {
        p.set(v);
        // Gives each change its own group. With two levels kept, only 11 to 12 and 12 to 13
        // remain, so two undos stop at 11.
        QCoreApplication::processEvents();
    }
    undo.undo();
    undo.undo();
    EXPECT_EQ(p.value, 11);
    EXPECT_FALSE(undo.canUndo());
    undo.removeAllActions();
    EXPECT_FALSE(undo.canRedo());
}
