/*
 * Runs a callable on the thread of the application object or of a given context, either blocking
 * the caller until it has run or queueing it. The blocking form calls directly when already on the
 * target thread, where a blocking queued call would deadlock.
 */
#include "platform/MainThread.h"

#include "platform/ThreadHandOff.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool MainThread::isMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object every thread counts as the main one.
    return !app || QThread::currentThread() == app->thread();
}

void MainThread::performAndWait(const std::function<void()> &work)
{
    performAndWait(QCoreApplication::instance(), work);
}

void MainThread::performAndWait(QObject *context, const std::function<void()> &work)
{
    if (!context || context->thread() == QThread::currentThread()) {
        work();
        return;
    }
    // The call waits on a semaphore the thread sanitizer does not see: both ways are marked.
    const int token = 0;
    ThreadHandOff::release(&token);
    QMetaObject::invokeMethod(
        context,
        [&] {
            ThreadHandOff::acquire(&token);
            work();
            ThreadHandOff::release(&token);
        },
        Qt::BlockingQueuedConnection);
    ThreadHandOff::acquire(&token);
}

void MainThread::perform(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}
