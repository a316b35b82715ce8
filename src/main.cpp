// corvanta: the workbench, in windows or, with --batch, on the command line.
#include "app/AppController.h"
#include "app/BatchMode.h"
#include "app/window/ApplicationWindow.h"
#include "app/window/MainMenu.h"
#include "app/window/WindowedAppController.h"

#include "platform/Alerts.h"
#include "platform/UserDefaults.h"
#include "platform/window/WidgetAlertResponder.h"

#include <QApplication>
#include <QTextStream>

#include <functional>

#include <cerrno>
#include <cstdio>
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

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setApplicationName(QStringLiteral("Corvanta"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!batch) {
        for (const QString &a : arguments) {
            if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
                out << BatchMode::usageText();
                return 0;
            }
            if (a.startsWith(QLatin1Char('-'))) {
                err << BatchMode::usageText();
                return BatchMode::Unreadable;
            }
        }
    }

    AppController::initializeClass();
    if (batch) {
        g_standardMessages = qInstallMessageHandler(batchMessages);
        AppController controller;
        // A control script opens and runs documents in batch mode too: their windows exist on
        // the offscreen platform, where nobody sees them.
        WindowedAppController::registerWindowFactories();
        return runSession(controller, [&] { return BatchMode::run(arguments, out, err); });
    }

    WidgetAlertResponder responder;
    Alerts::setResponder(&responder);
    WindowedAppController controller;
    const int status = runSession(controller, [&] {
        ApplicationWindow window;
        window.show();
        // No untitled document opens at launch: only the files asked for.
        for (const QString &path : arguments)
            MainMenu::openFile(path);
        return app.exec();
    });
    Alerts::setResponder(nullptr);
    return status;
}
