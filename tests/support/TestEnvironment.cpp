/*
 * Holds the state the tests of one executable share, namely the alert responder and the temporary
 * folders, and measures processor use of the event loop.
 */
#include "support/TestEnvironment.h"

#include "platform/TestAlertResponder.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <ctime>

#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<QTemporaryDir>> &tempFolders()
{
    // Owns the folders until static destruction at exit, when each QTemporaryDir deletes its
    // folder.
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    return folders;
}
} // namespace

TestAlertResponder &TestEnvironment::alerts()
{
    static TestAlertResponder responder;
    return responder;
}

QString TestEnvironment::makeTempFolder()
{
    auto dir = std::make_unique<QTemporaryDir>();
    const QString path = dir->path();
    tempFolders().push_back(std::move(dir));
    return path;
}

QString TestEnvironment::applicationFolder()
{
#ifdef CORVANTA_BIN_DIR
    return QStringLiteral(CORVANTA_BIN_DIR);
#else
    return {};
#endif
}

double TestEnvironment::cpuShareOfEventLoop(int milliseconds)
{
    auto cpuSeconds = [] {
        timespec t{};
        // This clock adds up the time of all threads, so the share can exceed 1.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(milliseconds);
    // 50 ms of processor time over 200 ms gives 0.25. The minimum of 1 ms prevents a division by
    // zero.
    return (cpuSeconds() - before) / (double(std::max<qint64>(1, wall.elapsed())) / 1000);
}
