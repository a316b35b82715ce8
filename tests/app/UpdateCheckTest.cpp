/*
 * Checks what the user is told about the official version and how that answer travels from the
 * fetcher to an alert. One test passes version lists straight to feedbackFor; the other goes
 * through AppController with a fetcher that returns prepared data and an opener that records the
 * address. Fetcher and opener are shared by the process, so the second test replaces both again at
 * its end.
 */
#include "app/AppController.h"
#include "app/AppInfo.h"
#include "app/ExternalOpener.h"
#include "app/UpdateChecker.h"

#include "platform/TestAlertResponder.h"

#include "support/TestEnvironment.h"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// The key Official holds an array of two, the version as a number and then the date. The version
// is passed as text, so a case such as 2.5004 goes in with exactly those digits.
QByteArray updateList(const char *version, const char *date)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Official</key>"
                      "<array><real>") + version + "</real><string>" + date + "</string></array></dict></plist>\n";
}

// No test of this executable reaches the update server, the windowed launch's check included.
const bool offline = [] {
    // Runs while the statics of the program are set up, so it is in place before the first test.
    // An empty optional means that nothing could be fetched.
    UpdateChecker::setFetcher([] { return std::optional<QByteArray>(); });
    return true;
}();

} // namespace

TEST(UpdateCheck, TellsWhatTheOfficialVersionMeans)
{
    const QString current = "You are running the current official release of Corvanta";
    const QString newer = "You are running a version that is newer than the current official release of Corvanta";
    const QString update = "An update to the version of Corvanta you are running is available for downloading.";
    struct Case
    {
        const char *name;
        std::optional<QByteArray> data;
        float own;
        bool onRequest;
        std::optional<QString> message; ///< none: nothing is shown
        QString informative;
        QString second;
    };
    // 2.5004 is 0.0004 from 2.5, within the tolerance, and counts as the same version. 2.64 is
    // shown as 2.6, with one decimal. The launch cases stay silent unless there is an update.
    const Case cases[] = {
        {"same, launch", updateList("2.5", "May 1, 2024"), 2.5f, false, std::nullopt, {}, {}},
        {"within 0.001, request", updateList("2.5004", "May 1, 2024"), 2.5f, true, current, "", {}},
        {"newer, launch", updateList("2.4", "May 1, 2024"), 2.5f, false, std::nullopt, {}, {}},
        {"newer, request", updateList("2.4", "May 1, 2024"), 2.5f, true, newer, "", {}},
        {"older, launch", updateList("2.6", "May 1, 2024"), 2.5f, false, update,
         "You can disable this automatic check for updates in the Corvanta preferences.", "Download"},
        {"older, request", updateList("2.64", "May 1, 2024"), 2.5f, true, update,
         "The current official release (version 2.6) was posted May 1, 2024.", "Download"},
        {"no Official key, request", QByteArray("<plist version=\"1.0\"><dict/></plist>"), 2.5f, true, newer, "", {}},
        {"unreadable, launch", std::nullopt, 2.5f, false, std::nullopt, {}, {}},
        {"garbage, request", QByteArray("<html>not found</html>"), 2.5f, true,
         "The latest version information could not be read from the web.",
         "The version information file is either missing or you are not connected to the web.", {}},
    };
    for (const Case &c : cases) {
        const std::optional<UpdateFeedback> f = UpdateChecker::feedbackFor(c.data, c.own, c.onRequest);
        ASSERT_EQ(f.has_value(), c.message.has_value()) << c.name;
        if (!f)
            continue;
        EXPECT_EQ(f->message, *c.message) << c.name;
        EXPECT_EQ(f->informative, c.informative) << c.name;
        EXPECT_EQ(f->secondButton, c.second) << c.name;
        // QString compares null and empty as equal, so the line above cannot tell a missing button
        // from one with an empty title.
        EXPECT_EQ(f->secondButton.isNull(), c.second.isNull()) << c.name;
    }
}

TEST(UpdateCheck, AnswersOnTheMainThreadAndDownloadOpensTheWebSite)
{
    QList<QUrl> opened;
    ExternalOpener::setOpener([&](const QUrl &url) { opened << url; return true; });
    UpdateChecker::setFetcher([] { return std::optional<QByteArray>(updateList("99.0", "today")); });
    TestAlertResponder &alerts = TestEnvironment::alerts();
    alerts.clear();
    // Queued beforehand, so that the alert finds its answer, the Download button, when it comes
    // up.
    alerts.queueAnswer(AlertSecondButtonReturn);
    {
        AppController app;
        app.checkForUpdate(&app);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.records().isEmpty(); }, 30000));
    }
    const AlertRequest &shown = alerts.records()[0].alert;
    EXPECT_EQ(shown.buttons, QStringList({"OK", "Download"}));
    EXPECT_EQ(shown.informativeText, "The current official release (version 99.0) was posted today.");
    EXPECT_EQ(opened, QList<QUrl>{QUrl(AppInfo::corvantaWebSite())});

    // A controller gone before the answer arrives hears nothing of it.
    alerts.clear();
    {
        AppController app;
        app.checkForUpdate(&app);
    }
    // The fetch has to end in the pool first, and then anything it posted to this thread has to be
    // handled. Without both steps an empty record would prove nothing.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.records().isEmpty());

    // Later tests would otherwise be told of version 99.0.
    UpdateChecker::setFetcher([] { return std::optional<QByteArray>(); });
    ExternalOpener::setOpener({});
    alerts.clear();
}
