/*
 * Looks each key up in two layers: the settings file first, then the defaults registered in
 * memory, which are not written to the file. The typed getters go through value(), so they all see
 * the same layering, and convert what it returns. Colours and fonts are written as QDataStream
 * blobs, but reading also takes ready-made variants and keyed archives.
 */
#include "platform/UserDefaults.h"

#include "platform/KeyedUnarchiver.h"

#include <QDataStream>
#include <QIODevice>
#include <QSettings>

UserDefaults &UserDefaults::standard()
{
    // Built on the first call and shared from then on; the private constructor keeps other code
    // from making a second store.
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Corvanta"), QStringLiteral("Corvanta")))
{
}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
UserDefaults::~UserDefaults() = default;

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_registered.insert(it.key(), it.value());
}

QVariant UserDefaults::registeredDefault(const QString &key) const
{
    return m_registered.value(key);
}

QVariant UserDefaults::value(const QString &key) const
{
    QVariant stored = m_settings->value(key);
    // Validity decides, not the content: a stored 0 or false still hides the registered default.
    return stored.isValid() ? stored : m_registered.value(key);
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
}

void UserDefaults::removeValue(const QString &key)
{
    m_settings->remove(key);
}

bool UserDefaults::hasStoredValue(const QString &key) const
{
    return m_settings->contains(key);
}

QString UserDefaults::stringForKey(const QString &key) const
{
    return value(key).toString();
}

int UserDefaults::integerForKey(const QString &key) const
{
    return value(key).toInt();
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return value(key).toDouble();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant v = value(key);
    // QSettings hands stored booleans back as "true"/"false" texts; numbers count as in C.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("yes"))
            return true;
        // Other texts count as numbers: "1" is true, "0.0" is false, and "no" does not parse and
        // is false too.
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0.0;
    }
    return v.toBool();
}

QByteArray UserDefaults::archiveColor(const QColor &color)
{
    QByteArray data;
    // The stream keeps its default version, and so does the one in colorForKey; a version set on
    // one side must be set on the other as well.
    QDataStream out(&data, QIODevice::WriteOnly);
    out << color;
    return data;
}

QByteArray UserDefaults::archiveFont(const QFont &font)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << font;
    return data;
}

QColor UserDefaults::colorForKey(const QString &key) const
{
    const QVariant v = value(key);
    // A default may be registered as a plain QColor, which needs no decoding.
    if (v.typeId() == QMetaType::QColor)
        return v.value<QColor>();
    QByteArray data = v.toByteArray();
    // Settings carried over from older installations hold colours as keyed archives.
    if (KeyedUnarchiver::isPropertyList(data)) {
        KeyedUnarchiver archive;
        // The root is read only once the archive has opened, and failed() is asked after decoding,
        // so that an error met on the way also gives an invalid colour.
        const std::optional<QColor> color = archive.open(data, nullptr) ? archive.colorAt(archive.root()) : std::nullopt;
        return color && !archive.failed() ? *color : QColor();
    }
    QColor color;
    QDataStream in(&data, QIODevice::ReadOnly);
    in >> color;
    // A key with no value leaves the stream without data, so its status is not Ok and the answer
    // is an invalid colour.
    return in.status() == QDataStream::Ok ? color : QColor();
}

void UserDefaults::setColor(const QString &key, const QColor &color)
{
    setValue(key, archiveColor(color));
}

QFont UserDefaults::fontForKey(const QString &key) const
{
    const QVariant v = value(key);
    // The same three forms as in colorForKey: a QFont variant, a keyed archive, or a stream blob.
    if (v.typeId() == QMetaType::QFont)
        return v.value<QFont>();
    QByteArray data = v.toByteArray();
    if (KeyedUnarchiver::isPropertyList(data)) {
        KeyedUnarchiver archive;
        const std::optional<QFont> font = archive.open(data, nullptr) ? archive.fontAt(archive.root()) : std::nullopt;
        return font && !archive.failed() ? *font : QFont();
    }
    QFont font;
    QDataStream in(&data, QIODevice::ReadOnly);
    in >> font;
    return font;
}

void UserDefaults::setFont(const QString &key, const QFont &font)
{
    setValue(key, archiveFont(font));
}

// QSettings also picks up here what other processes have changed in the file.
void UserDefaults::synchronize()
{
    m_settings->sync();
}
