// System scripting in the windowed application: the scripting commands with what only the
// windows know, offered on the D-Bus session bus where one runs.
#pragma once

#include "app/ScriptingCommands.h"

class AppController;

namespace WindowScripting {

/// The window layer's answer to the scripting commands: the unsaved-changes question of closing.
ScriptingCommands::WindowHooks hooks();
/// Installs the scripting commands for `application` and publishes them on the session bus.
void install(AppController *application);

} // namespace WindowScripting
