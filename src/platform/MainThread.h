// Calls from worker threads into the main thread.
#pragma once

#include <functional>

namespace MainThread {

/// True on the thread of the application object.
bool isMainThread();

/// Runs `work` on the main thread and returns when it has run. On the main thread itself it
/// runs at once. This is the only way a worker reaches windows and documents.
void performAndWait(const std::function<void()> &work);

/// Queues `work` for the main thread's event loop and returns at once.
void perform(std::function<void()> work);

} // namespace MainThread
