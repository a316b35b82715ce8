// The user's settings: stored values over registered defaults, kept in QSettings.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QSettings;

/// Process-wide settings store. A key that has no stored value answers its registered default;
/// registering never overwrites what the user stored. Colours and fonts are stored as archived
/// data (a QDataStream blob), so they round-trip exactly.
class UserDefaults
{
public:
    /// The store of the running application.
    static UserDefaults &standard();

    /// Adds defaults; later registrations of a key replace earlier ones.
    void registerDefaults(const QVariantMap &defaults);
    QVariant registeredDefault(const QString &key) const;

    /// The stored value, else the registered default, else an invalid QVariant.
    QVariant value(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    /// Forgets the stored value, so the registered default shows again.
    void removeValue(const QString &key);
    bool hasStoredValue(const QString &key) const;

    QString stringForKey(const QString &key) const;
    int integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;

    QColor colorForKey(const QString &key) const;
    void setColor(const QString &key, const QColor &color);
    QFont fontForKey(const QString &key) const;
    void setFont(const QString &key, const QFont &font);

    static QByteArray archiveColor(const QColor &color);
    static QByteArray archiveFont(const QFont &font);

    /// Writes pending changes to disk.
    void synchronize();

private:
    UserDefaults();
    ~UserDefaults();

    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registered;
};
