/*
 * Checks that a block handed over by a worker thread runs on the main thread and has finished
 * before the worker goes on, and that the main thread runs its own block directly.
 */
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

TEST(MainThread, WorkerWaitsForTheMainThreadCall)
{
    std::atomic<bool> ranOnMain{false};
    std::atomic<int> orderAfter{0};
    int counter = 0;
    QThread *worker = QThread::create([&] {
        EXPECT_FALSE(MainThread::isMainThread());
        MainThread::performAndWait([&] {
            ranOnMain = MainThread::isMainThread();
            counter = 41;
        });
        // The call has finished before performAndWait returns.
        orderAfter = counter + 1;
    });
    // The worker stays blocked until the main thread has run its block, so the main thread must
    // process events here before it may wait().
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    worker->wait();
    delete worker;
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(orderAfter, 42);

    // On the main thread itself it runs at once.
    bool direct = false;
    MainThread::performAndWait([&] { direct = true; });
    EXPECT_TRUE(direct);
}
