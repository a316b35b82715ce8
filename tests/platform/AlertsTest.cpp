/*
 * Runs alerts, sheets and file panels with no user present and checks what the caller gets back.
 * The first three tests share one responder from TestEnvironment, so they clear it first, then
 * queue answers, then make the call that takes them. The last test calls a StandardErrorResponder
 * of its own directly.
 */
#include "platform/Alerts.h"
#include "platform/TestAlertResponder.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

TEST(Alerts, ModalAlertsAnswerTheQueuedButtonsAndAreRecorded)
{
    TestAlertResponder &r = TestEnvironment::alerts();
    r.clear();
    r.queueAnswer(AlertSecondButtonReturn);
    EXPECT_EQ(Alerts::runModal({"Save changes?", "detail", {"Save", "Cancel", "Don't Save"}, AlertStyle::Warning}),
              1001);
    // The one queued answer is used up, so this alert falls back to 1000, the code of a first
    // button, though it lists none.
    EXPECT_EQ(Alerts::runModal({"Second", {}, {}, AlertStyle::Critical}), 1000);
    ASSERT_EQ(r.records().size(), 2);
    EXPECT_EQ(r.records()[0].alert.informativeText, "detail");
    EXPECT_EQ(r.messages(), QStringList({"Save changes?", "Second"}));
}

TEST(Alerts, SheetsReturnAtOnceAndAnswerLater)
{
    TestAlertResponder &r = TestEnvironment::alerts();
    r.clear();
    QObject window;
    int answer = 0;
    r.queueAnswer(AlertThirdButtonReturn);
    // The handler writes to a local by reference, so it has to run before the test returns.
    Alerts::beginSheet({"Sheet", {}, {"A", "B", "C"}, AlertStyle::Warning}, &window, [&](int code) { answer = code; });
    EXPECT_EQ(answer, 0); // not yet: the caller goes on first
    QCoreApplication::processEvents();
    EXPECT_EQ(answer, 1002);
    EXPECT_EQ(r.records().last().kind, TestAlertResponder::Record::Sheet);
    EXPECT_EQ(r.records().last().window, &window);
}

TEST(Alerts, PanelsAreCancelledUnlessAPathWasQueued)
{
    TestAlertResponder &r = TestEnvironment::alerts();
    r.clear();
    // A cancelled panel is recorded too, which makes three records below.
    EXPECT_TRUE(Alerts::runSavePanel({"Save", "/tmp", "a.mpm", {"mpm"}}).isEmpty());
    r.queueSavePath("/tmp/b.mpm");
    r.queueOpenPaths({"/tmp/x.kvcmd", "/tmp/y.kvcmd"});
    EXPECT_EQ(Alerts::runSavePanel({"Save", "/tmp", "a.mpm", {"mpm"}}), "/tmp/b.mpm");
    EXPECT_EQ(Alerts::runOpenPanel({"Open"}).size(), 2);
    EXPECT_EQ(r.records().size(), 3);
    EXPECT_EQ(r.records()[0].panel.extensions, QStringList{"mpm"});
}

TEST(Alerts, StandardErrorResponderTakesTheFirstButton)
{
    StandardErrorResponder batch;
    EXPECT_EQ(batch.runModal({"batch message", "batch detail", {"Stop", "Go on"}, AlertStyle::Warning}), 1000);
    EXPECT_TRUE(batch.runOpenPanel({"Open"}).isEmpty());
    EXPECT_TRUE(batch.runSavePanel({"Save"}).isEmpty());
}
