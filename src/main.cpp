// corvanta: the workbench, in windows or, with --batch, on the command line.
#include "app/BatchMode.h"
#include "app/window/ApplicationWindow.h"
#include "app/window/MainMenu.h"

#include "platform/Alerts.h"
#include "platform/window/WidgetAlertResponder.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool batch = BatchMode::isRequested(arguments);
    if (batch)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setApplicationName(QStringLiteral("Corvanta"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (batch)
        return BatchMode::run(arguments, out, err);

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

    WidgetAlertResponder responder;
    Alerts::setResponder(&responder);

    ApplicationWindow window;
    window.show();
    for (const QString &path : arguments)
        MainMenu::openFile(path);
    const int status = app.exec();
    Alerts::setResponder(nullptr);
    return status;
}
