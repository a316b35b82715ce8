#include "platform/ParallelParts.h"

#include "platform/ThreadHandOff.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

void ParallelParts::run(int count, int threads, const std::function<void(int)> &part)
{
    std::atomic<int> next = 0;
    const auto work = [&] {
        for (int k = next++; k < count; k = next++)
            part(k);
    };
    std::vector<std::thread> pool;
    const int helpers = std::min(count, std::max(threads, 1)) - 1;
    for (int t = 0; t < helpers; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error &) {
            // No thread to be had: the others take its parts.
            break;
        } catch (const std::bad_alloc &) {
            break;
        }
    }
    work();
    for (std::thread &thread : pool)
        thread.join();
}

void ParallelParts::runPooled(int threads, const std::vector<std::function<void()>> &tasks)
{
    if (tasks.size() == 1) {
        tasks.front()();
        return;
    }
    // The pool hands tasks over and reports their end through futexes the thread sanitizer
    // does not see: both ways are marked.
    const int token = 0;
    ThreadHandOff::release(&token);
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(threads, 1));
    for (const std::function<void()> &task : tasks) {
        pool.start([&token, &task] {
            ThreadHandOff::acquire(&token);
            task();
            ThreadHandOff::release(&token);
        });
    }
    pool.waitForDone();
    ThreadHandOff::acquire(&token);
}
