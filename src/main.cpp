// corvanta: the workbench, in windows or, with --batch, on the command line.
#include "app/AppController.h"
#include "app/AppInfo.h"
#include "app/BatchMode.h"
#include "app/window/ApplicationWindow.h"
#include "app/window/WindowedAppController.h"
#include "meshplots/window/MyOpenGLView.h"

#include "platform/Alerts.h"
#include "platform/UserDefaults.h"
#include "platform/window/WidgetAlertResponder.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <QTextStream>

#include <functional>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What runs around every session, with or without windows: the defaults before anything else,
// the launch steps, and the clean-up at the end.
int runSession(AppController &controller, const std::function<int()> &session)
{
    controller.applicationDidFinishLaunching();
    const int status = session();
    controller.applicationWillTerminate();
    UserDefaults::standard().synchronize();
    return status;
}

// Batch mode's standard error is read as messages: the offscreen platform's notes that it
// cannot raise or resize windows are not among them.
QtMessageHandler g_standardMessages = nullptr;

void batchMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_standardMessages)
        g_standardMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Without a display Qt ends the process with a core dump once no platform plugin starts. Until
// the application object is made, that end is turned into one line and status 2, and the
// platform's notes that led to it are held back; when a platform starts they are passed on.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> g_heldMessages;
QtMessageHandler g_beforeStart = nullptr;

void printNeedsDisplay()
{
    std::fprintf(stderr, "%s\n",
                 "corvanta: needs a display to open its windows (DISPLAY or WAYLAND_DISPLAY is not set or cannot be "
                 "reached); corvanta --batch FILE... works without one");
}

void startMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        printNeedsDisplay();
        std::fflush(stderr);
        _exit(BatchMode::Unreadable);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) {
        g_heldMessages.append({type, QByteArray(context.category), message});
        return;
    }
    if (g_beforeStart)
        g_beforeStart(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void passOnHeldMessages()
{
    qInstallMessageHandler(g_beforeStart);
    for (const HeldMessage &m : std::as_const(g_heldMessages)) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        if (g_beforeStart)
            g_beforeStart(m.type, context, m.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(m.type, context, m.text)));
    }
    g_heldMessages.clear();
}

bool hasDisplay()
{
    // A platform asked for by name (offscreen, vnc, eglfs) brings its own screen.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool batch = BatchMode::isRequested(arguments);
    if (batch) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Without a session (CI, ssh) Qt would warn on standard error about the missing runtime
        // folder, which batch callers read as messages: give it a private one.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            const QByteArray dir = QByteArray("/tmp/corvanta-runtime-") + QByteArray::number(getuid());
            if (mkdir(dir.constData(), 0700) == 0 || errno == EEXIST)
                qputenv("XDG_RUNTIME_DIR", dir);
        }
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!batch) {
        // These answer from the command line alone, with or without a display.
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString &a = arguments[i];
            if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
                out << BatchMode::usageText();
                return 0;
            }
            if (a == QLatin1String("--version")) {
                out << "corvanta " << AppInfo::value(QStringLiteral("CFBundleShortVersionString")).toString() << '\n';
                return 0;
            }
            if (a == QLatin1String("--new") && i + 1 < arguments.size()) {
                ++i;
                continue;
            }
            if (a.startsWith(QLatin1Char('-'))) {
                err << BatchMode::usageText();
                return BatchMode::Unreadable;
            }
        }
        if (!hasDisplay()) {
            printNeedsDisplay();
            return BatchMode::Unreadable;
        }
        g_beforeStart = qInstallMessageHandler(startMessages);
    }

    // The 3D view draws with the fixed-function pipeline: every GL context is made with the
    // compatibility profile, which must be asked for before the application object exists.
    QSurfaceFormat::setDefaultFormat(MyOpenGLView::surfaceFormat());
    QApplication app(argc, argv);
    if (!batch)
        passOnHeldMessages();
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    // The installed desktop entry's name, by which the desktop gives the windows its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.corvanta.Corvanta"));

    AppController::initializeClass();
    if (batch) {
        g_standardMessages = qInstallMessageHandler(batchMessages);
        int status = 0;
        {
            AppController controller;
            // A control script opens and runs documents in batch mode too: their windows exist
            // on the offscreen platform, where nobody sees them.
            WindowedAppController::registerWindowFactories();
            status = runSession(controller, [&] { return BatchMode::run(arguments, out, err); });
        }
        // The session's documents are closed and its output is written. Tearing the application
        // down as well would only cost time (the offscreen platform reads the whole font
        // configuration just to release it), so a batch run ends here.
        out.flush();
        err.flush();
        std::fflush(nullptr);
        std::_Exit(status);
    }

    WidgetAlertResponder responder;
    Alerts::setResponder(&responder);
    WindowedAppController controller;
    const int status = runSession(controller, [&] {
        ApplicationWindow window;
        // No untitled document opens at launch: only what the command line asks for. The menu
        // window shows only when none of them opened a window.
        controller.openLaunchArguments(arguments);
        window.followDocumentWindows();
        return app.exec();
    });
    Alerts::setResponder(nullptr);
    return status;
}
