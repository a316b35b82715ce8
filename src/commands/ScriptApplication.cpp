#include "commands/ScriptApplication.h"

#include <atomic>

namespace {

// Installed once on the main thread; workers only read it on their way to the main thread.
std::atomic<ScriptApplication *> g_application{nullptr};

} // namespace

void ScriptApplication::install(ScriptApplication *application)
{
    g_application.store(application);
}

ScriptApplication *ScriptApplication::shared()
{
    return g_application.load();
}
