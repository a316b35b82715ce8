// A private session bus for a test, when the machine has the daemon, with the scripting
// face published on it and a client that calls it.
#pragma once

#include "platform/DBusScripting.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QVariantMap>

class PrivateBus
{
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty())
            return;
        m_daemon.start(daemon, {"--session", "--nofork", "--print-address"});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
            return;
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus("scripting-server");
        QDBusConnection::disconnectFromBus("scripting-client");
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }
    QString address;

    /// Publishes the scripting face on the bus and connects a client to it; false with the reason.
    bool serve(DBusScripting &scripting, QString *error)
    {
        if (!scripting.publish(QDBusConnection::connectToBus(address, "scripting-server"), error))
            return false;
        m_client = QDBusConnection::connectToBus(address, "scripting-client");
        return m_client.isConnected();
    }

    /// Calls a scripting command through the bus as a script does.
    QDBusMessage call(const QString &object, const QString &command, const QVariantMap &arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(DBusScripting::ServiceName, DBusScripting::ObjectPath,
                                                              DBusScripting::InterfaceName, "Call");
        message << object << command << arguments;
        // The server answers on this same thread, so the call must keep the event loop turning.
        return m_client.call(message, QDBus::BlockWithGui, 30000);
    }

private:
    QProcess m_daemon;
    QDBusConnection m_client{QString()};
};

