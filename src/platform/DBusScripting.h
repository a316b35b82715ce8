// The scripting registry seen from other processes: one object on the D-Bus session bus with one
// method, Call(object, command, arguments as a{sv}), which runs the command through the
// ScriptingRegistry and answers its value as a variant (an empty text for none) or a D-Bus error
// with the command's message. Nothing else is exposed, and every argument arrives as a value.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class DBusScripting : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.corvanta.Corvanta.Scripting")
public:
    static const QString ServiceName;   // "org.corvanta.Corvanta"
    static const QString ObjectPath;    // "/org/corvanta/Corvanta"
    static const QString InterfaceName; // "org.corvanta.Corvanta.Scripting"
    static const QString ErrorName;     // "org.corvanta.Corvanta.Error"

    explicit DBusScripting(QObject *parent = nullptr);
    ~DBusScripting() override;

    /// Offers the registry on a bus under ServiceName; false, with `error` set, when the bus is
    /// not connected or another process holds the name.
    bool publish(const QDBusConnection &connection, QString *error);
    /// Offers the registry on the session bus where one runs; null when there is none (or the
    /// name is taken), which is not an error: the application then runs without it.
    static DBusScripting *publishOnSessionBus(QObject *parent);

    /// A value that came over the bus as plain Qt values: variants unwrapped, arrays as lists,
    /// dictionaries as maps.
    static QVariant fromDBus(const QVariant &value);
    /// A value the bus can carry: none becomes an empty text, lists and maps are converted item
    /// by item, and anything without a bus type becomes its text.
    static QVariant toDBus(const QVariant &value);

public slots:
    Q_SCRIPTABLE QDBusVariant Call(const QString &object, const QString &command, const QVariantMap &arguments);

private:
    QDBusConnection m_connection{QString()};
    bool m_published = false;
};
