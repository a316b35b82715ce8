#include "commands/BinaryPathResolver.h"

#include <atomic>

namespace {

// Written once at start-up and read by every run after, possibly from a worker on its way to
// the main thread; atomic so that a late installation is never torn.
std::atomic<BinaryPathResolver::Function> g_resolve{nullptr};

} // namespace

void BinaryPathResolver::install(Function resolve)
{
    g_resolve.store(resolve);
}

QString BinaryPathResolver::pathForBinary(const QString &key)
{
    const Function resolve = g_resolve.load();
    return resolve ? resolve(key) : QString();
}
