// The appearance defaults of new plot objects, the archived colours and fonts in the user
// defaults, the numbering of dragged plot files and the application's scratch folder.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class PlotDefaults
{
public:
    /// Puts every plot appearance key with its default into `registration` (colours and fonts
    /// archived), then makes the scratch folder. Called once at start-up, before the
    /// dictionary is registered.
    static void setDefaults(QVariantMap &registration);

    /// The data to store in the user defaults for a colour, a font or any other streamable
    /// value; a null array when it cannot be archived (logged with the key).
    static QByteArray archiveDefault(const QVariant &object, const QString &key);
    /// The value stored under `key`, read back as `expected`; `fallback` when the key holds
    /// nothing, nothing readable or a value of another kind (logged).
    static QVariant unarchiveDefault(const QString &key, QMetaType expected, const QVariant &fallback);
    static QColor unarchiveColor(const QString &key, const QColor &fallback);
    static QFont unarchiveFont(const QString &key, const QFont &fallback);

    /// The number of the next dragged plot file ("Drag file index"); each call counts on.
    static int plotIndex();

    /// The scratch folder, ending in "/"; empty until made.
    static QString workingDirectory();
    /// Makes a scratch folder of this process: a folder of its own inside the caches folder's
    /// folder named after the process, else a unique folder under "/tmp/".
    static void createWorkingDirectory();
    /// Removes the scratch folder this process made, with everything in it.
    static void destroyWorkingDirectory();
};
