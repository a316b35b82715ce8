/*
 * Gives the scripting commands the windows' save question, then installs them, the plot scripting
 * and the session bus service, in that order.
 */
#include "app/window/WindowScripting.h"

#include "app/AppController.h"
#include "app/window/PlotScripting.h"

#include "platform/Alerts.h"
#include "platform/DBusScripting.h"
#include "platform/window/DocumentWindow.h"

ScriptingCommands::WindowHooks WindowScripting::hooks()
{
    ScriptingCommands::WindowHooks windowHooks;
    windowHooks.askToSave = [](Document *document) {
        // Save answers as the first button and discard as the third; whatever else comes back
        // counts as the second.
        switch (DocumentWindow::askToSave(document, DocumentWindow::mainWindowOf(document))) {
        case DocumentWindow::CloseSave:
            return int(AlertFirstButtonReturn);
        case DocumentWindow::CloseDiscard:
            return int(AlertThirdButtonReturn);
        default:
            return int(AlertSecondButtonReturn);
        }
    };
    return windowHooks;
}

void WindowScripting::install(AppController *application)
{
    ScriptingCommands::install(application, hooks());
    PlotScripting::install();
    DBusScripting::publishOnSessionBus(application);
}
