// Calls from worker threads into the main thread.
#pragma once

#include <functional>

class QObject;

namespace MainThread {

/// True on the thread of the application object.
bool isMainThread();

/// Runs `work` on the main thread and returns when it has run. On the main thread itself it
/// runs at once. This is the only way a worker reaches windows and documents.
void performAndWait(const std::function<void()> &work);
/// The same on the thread of `context` (the main thread); at once on that thread itself or
/// without a context.
void performAndWait(QObject *context, const std::function<void()> &work);

/// Queues `work` for the main thread's event loop and returns at once.
void perform(std::function<void()> work);

} // namespace MainThread
