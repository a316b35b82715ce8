/*
 * Finds out once per process whether GLUT can be used, and starts it if so. Later calls return the
 * stored answer, so a display that appears afterwards is not noticed.
 */
#include "meshplots/window/GlutRuntime.h"

#include <QGuiApplication>

#include <GL/glut.h>
#include <X11/Xlib.h>

#include <mutex>

namespace GlutRuntime {

bool ready()
{
    static std::once_flag once;
    static bool running = false;
    std::call_once(once, [] {
        // The offscreen platforms (batch mode) host no OpenGL widget either.
        const QString platform = QGuiApplication::platformName();
        if (qEnvironmentVariableIsEmpty("DISPLAY") || platform == QLatin1String("offscreen")
            || platform == QLatin1String("minimal"))
            return;
        // A trial connection comes first because glutInit ends the process when it cannot open the
        // display.
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return;
        XCloseDisplay(display);
        int argc = 1;
        char name[] = "corvanta";
        char *argv[] = {name, nullptr};
        glutInit(&argc, argv);
        running = true;
    });
    return running;
}

} // namespace GlutRuntime
