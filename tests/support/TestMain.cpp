// The main of every test executable.
#include "support/TestEnvironment.h"

#include "platform/Alerts.h"
#include "platform/Folders.h"
#include "platform/TestAlertResponder.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    // Tests never touch the user's own settings: every run gets its own folders.
    QTemporaryDir home;
    const QByteArray root = home.path().toLocal8Bit();
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QByteArray dir = root + "/" + var;
        QDir().mkpath(QString::fromLocal8Bit(dir));
        qputenv(var, dir);
    }
    // Headless unless a test executable asks for a real display (the OpenGL tests).
    if (qEnvironmentVariableIsEmpty("CORVANTA_TEST_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    Folders::setApplicationFolder(TestEnvironment::applicationFolder());
    Alerts::setResponder(&TestEnvironment::alerts());

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Alerts::setResponder(nullptr);
    return result;
}
