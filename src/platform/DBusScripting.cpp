/*
 * Offers the scripting registry on a D-Bus connection and translates values in both directions. A
 * call arrives in Call, its arguments are unwrapped by fromDBus, the registry runs the command,
 * and toDBus turns the result into something the bus can carry. publish must succeed before calls
 * can arrive; the destructor withdraws what it registered.
 */
#include "platform/DBusScripting.h"

#include "platform/ScriptingRegistry.h"

#include <QDBusArgument>
#include <QFileInfo>

const QString DBusScripting::ServiceName = QStringLiteral("org.corvanta.Corvanta");
const QString DBusScripting::ObjectPath = QStringLiteral("/org/corvanta/Corvanta");
const QString DBusScripting::InterfaceName = QStringLiteral("org.corvanta.Corvanta.Scripting");
const QString DBusScripting::ErrorName = QStringLiteral("org.corvanta.Corvanta.Error");

namespace {

// Unpacks a value the bus library left undecoded. Reading moves a cursor inside the argument, so
// each asVariant call takes the next element, and every begin call needs its matching end call.
// Elements go back through fromDBus, which returns here for nested containers.
QVariant fromArgument(const QDBusArgument &argument)
{
    switch (argument.currentType()) {
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list << DBusScripting::fromDBus(argument.asVariant());
        argument.endArray();
        return list;
    }
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // The key must be read before the value, as that is their order in the entry. Keys
            // become text, so an integer key 7 ends up as "7".
            const QString key = DBusScripting::fromDBus(argument.asVariant()).toString();
            map.insert(key, DBusScripting::fromDBus(argument.asVariant()));
            argument.endMapEntry();
        }
        argument.endMap();
        return map;
    }
    // A structure has no field names on the bus, so it becomes a list in field order: a text and
    // an integer give a list of two items.
    case QDBusArgument::StructureType: {
        QVariantList fields;
        argument.beginStructure();
        while (!argument.atEnd())
            fields << DBusScripting::fromDBus(argument.asVariant());
        argument.endStructure();
        return fields;
    }
    default:
        return DBusScripting::fromDBus(argument.asVariant());
    }
}

} // namespace

DBusScripting::DBusScripting(QObject *parent)
    : QObject(parent)
{
}

DBusScripting::~DBusScripting()
{
    // A failed publish leaves m_published false, so an object that never got the name does not
    // unregister it here.
    if (m_published) {
        m_connection.unregisterObject(ObjectPath);
        m_connection.unregisterService(ServiceName);
    }
}

// `error` must not be null, since the failure paths write to it unchecked.
bool DBusScripting::publish(const QDBusConnection &connection, QString *error)
{
    m_connection = connection;
    if (!m_connection.isConnected()) {
        *error = m_connection.lastError().message();
        return false;
    }
    // The object goes on the bus before the name is claimed, so a client that sees the name finds
    // the object already there. Only slots marked scriptable are exported, which here means Call.
    if (!m_connection.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots)) {
        *error = QStringLiteral("The scripting object could not be registered on the bus.");
        return false;
    }
    if (!m_connection.registerService(ServiceName)) {
        *error = m_connection.lastError().message();
        // Takes the object off again, so a failed publish leaves nothing registered.
        m_connection.unregisterObject(ObjectPath);
        return false;
    }
    m_published = true;
    return true;
}

DBusScripting *DBusScripting::publishOnSessionBus(QObject *parent)
{
    // Only a bus that already runs: asking for the session bus without one lets the bus library
    // start a daemon of its own for the display, which would outlive the application.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without the address variable, a bus counts as running only when the runtime directory holds
    // an entry named "bus".
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
        && (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus"))))
        return nullptr;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    auto *scripting = new DBusScripting(parent);
    QString error;
    if (!scripting->publish(bus, &error)) {
        qInfo("System scripting over D-Bus is off: %s", qPrintable(error));
        // Deleted at once, as the parent would otherwise keep the unpublished object for its own
        // lifetime.
        delete scripting;
        return nullptr;
    }
    return scripting;
}

QVariant DBusScripting::fromDBus(const QVariant &value)
{
    const int type = value.userType();
    if (type == qMetaTypeId<QDBusArgument>())
        return fromArgument(value.value<QDBusArgument>());
    // Recursion strips any number of layers: a variant holding a variant holding 5 gives 5.
    if (type == qMetaTypeId<QDBusVariant>())
        return fromDBus(value.value<QDBusVariant>().variant());
    if (type == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = fromDBus(item);
        return list;
    }
    if (type == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (QVariant &item : map)
            item = fromDBus(item);
        return map;
    }
    return value;
}

QVariant DBusScripting::toDBus(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QString(QLatin1String(""));
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
        return value;
    // D-Bus knows only double-precision numbers, so a float is widened.
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = toDBus(item);
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (QVariant &item : map)
            item = toDBus(item);
        return map;
    }
    // Types not listed above go out as QVariant's text for them; a QDateTime, for instance, as an
    // ISO date. A type that has no conversion to text gives an empty one.
    default:
        return value.toString();
    }
}

QDBusVariant DBusScripting::Call(const QString &object, const QString &command, const QVariantMap &arguments)
{
    QVariantMap plain;
    // The bus library decodes only the outer map; nested lists and maps may still be QDBusArgument
    // values, which the registry should not have to know about.
    for (auto it = arguments.begin(); it != arguments.end(); ++it)
        plain.insert(it.key(), fromDBus(it.value()));
    const ScriptingRegistry::Result result = ScriptingRegistry::shared().call(object, command, plain);
    if (!result.ok()) {
        // Once an error reply is sent, Qt D-Bus ignores the slot's return value, so the variant
        // below only satisfies the signature.
        sendErrorReply(ErrorName, result.error);
        return QDBusVariant(QString());
    }
    return QDBusVariant(toDBus(result.value));
}
