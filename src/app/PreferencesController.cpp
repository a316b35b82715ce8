/*
 * Turns each preference change into a stored default and, where open plots depend on it, a
 * notification. The methods are static and keep nothing themselves: state lives in UserDefaults
 * and, for the colour spectrum, also in the shared SpectrumSettings, which is updated before the
 * post so that observers find the new values. The path methods form a pair: chooseBinaryPath and
 * storePath write the text that pathForBinary later resolves to a usable path.
 */
#include "app/PreferencesController.h"

#include "mesh/SpectrumSettings.h"
#include "platform/Alerts.h"
#include "platform/Folders.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "xyplot/PlotDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <climits>
#include <cmath>
#include <cstdlib>

const QString PreferencesController::ChangeMovie = QStringLiteral("ChangeMovie");
const QString PreferencesController::ChangeParticleShape = QStringLiteral("ChangeParticleShape");
const QString PreferencesController::ChangeSpectrum = QStringLiteral("ChangeSpectrum");
const QString PreferencesController::ChangeDensity = QStringLiteral("ChangeDensity");
const QString PreferencesController::ChangeContoursMesh = QStringLiteral("ChangeContoursMesh");

namespace {

// Stored in place of a path to mean the application's own copy. pathForBinary compares the whole
// value, so a longer text that merely starts with it is treated as an ordinary path.
const QString kBundle = QStringLiteral("$(bundle)");

void post(const QString &name)
{
    NotificationCenter::defaultCenter().post(name);
}

} // namespace

void PreferencesController::changeBit(const QString &key, int bit, bool on)
{
    UserDefaults &d = UserDefaults::standard();
    // The argument is a mask, not a bit position. Clearing first makes both cases work on the same
    // base: 70 with bit 2 becomes 68, and switching the bit on again gives 70. The other bits of
    // the key are kept.
    int value = d.integerForKey(key) & ~bit;
    if (on)
        value |= bit;
    d.setValue(key, value);
    // Key and bit must both match: bit 2 of another key, such as "Element Options", posts
    // ChangeMovie.
    const bool shape = key == QLatin1String("Material Point Options") && (bit == 2 || bit == 64);
    post(shape ? ChangeParticleShape : ChangeMovie);
}

void PreferencesController::changeBooleanSetting(const QString &key, bool on)
{
    UserDefaults::standard().setValue(key, on ? 1 : 0);
}

void PreferencesController::changeColor(const QString &key, const QColor &color)
{
    if (!key.isEmpty()) {
        const QByteArray data = PlotDefaults::archiveDefault(color, key);
        // A colour that could not be archived leaves the stored one as it was; the notification
        // still goes out.
        if (!data.isNull())
            UserDefaults::standard().setValue(key, data);
    }
    post(ChangeMovie);
}

void PreferencesController::changeSpectrumScheme(int tag)
{
    SpectrumSettings &s = SpectrumSettings::shared();
    // The sign of the shared scheme carries the inversion: with -3 in force, tag 5 gives -5. The
    // default stores the plain 5, since the inversion has a key of its own.
    s.setScheme(s.scheme() < 0 ? -tag : tag);
    UserDefaults &d = UserDefaults::standard();
    // Tested only after the shared settings were set, so those follow the choice even when the
    // default already holds this tag. Only the store and the post are skipped.
    if (d.integerForKey(QStringLiteral("Color Spectrum")) == tag)
        return;
    d.setValue(QStringLiteral("Color Spectrum"), tag);
    post(ChangeSpectrum);
}

void PreferencesController::changeSpectrumInvert(bool on)
{
    SpectrumSettings &s = SpectrumSettings::shared();
    // Taking the magnitude first makes repeated calls harmless: switching on twice leaves -3 at -3
    // instead of flipping it back.
    const int magnitude = std::abs(s.scheme());
    s.setScheme(on ? -magnitude : magnitude);
    UserDefaults::standard().setValue(QStringLiteral("Invert Color Spectrum"), on ? 1 : 0);
    post(ChangeSpectrum);
}

// 12.9 gives 12 and -2.5 gives -2. The limit of 1e9 keeps the value within the range of int,
// outside which the conversion is undefined. As with the scheme, the shared settings are set in
// any case, but an unchanged default is neither stored again nor posted.
void PreferencesController::changeNumberOfContours(double value)
{
    // Truncated as a C cast would; a field holding no number, or something absurd, gives 0.
    const int contours = std::isfinite(value) && std::fabs(value) < 1e9 ? int(value) : 0;
    SpectrumSettings::shared().setContours(contours);
    UserDefaults &d = UserDefaults::standard();
    if (d.integerForKey(QStringLiteral("Number of Contours")) == contours)
        return;
    d.setValue(QStringLiteral("Number of Contours"), contours);
    post(ChangeSpectrum);
}

void PreferencesController::changeBrightness(float brightness)
{
    SpectrumSettings::shared().setBrightness(brightness);
    UserDefaults::standard().setValue(QStringLiteral("Spectrum Brightness"), double(brightness));
    post(ChangeSpectrum);
}

int PreferencesController::changeDensity(int value)
{
    int density = value == 0 ? 1 : value;
    // INT_MIN has no positive counterpart and negating it would overflow, so it becomes INT_MAX;
    // -4 simply becomes 4.
    if (density < 0)
        density = density == INT_MIN ? INT_MAX : -density;
    UserDefaults::standard().setValue(QStringLiteral("Subelement in Mesh Plots"), density);
    post(ChangeDensity);
    return density;
}

void PreferencesController::changeDimension(bool width, double value)
{
    UserDefaults::standard().setValue(width ? QStringLiteral("Movie Width") : QStringLiteral("Movie Height"), value);
}

void PreferencesController::changeShowContours(int row)
{
    UserDefaults::standard().setValue(QStringLiteral("Contours in Displaced Mesh"), row == 1 ? 1 : 0);
    post(ChangeContoursMesh);
}

QString PreferencesController::keyForBinaryTag(int tag)
{
    switch (tag) {
    case 0: return QStringLiteral("FEA Code Path");
    case 1: return QStringLiteral("MPM Code Path");
    case 2: return QStringLiteral("FEA DTD File Path or URL");
    case 3: return QStringLiteral("DTD File Path or URL");
    default: return {};
    }
}

QString PreferencesController::chooseBinaryPath(int tag)
{
    const QString key = keyForBinaryTag(tag);
    // This check also guards the array below: only tags 0 to 3 have a key, and those are the valid
    // indexes of titles. A new tag needs an entry in both places.
    if (key.isEmpty())
        return {};
    static const char *const titles[] = {"Locate FEA Code Path", "Locate MPM Code Path", "Locate FEA DTD File Path",
                                         "Locate MPM DTD File Path"};
    PanelRequest request;
    request.title = QCoreApplication::translate("PreferencesController", titles[tag]);
    if (tag >= 2)
        request.extensions = {QStringLiteral("dtd")};
    const QStringList chosen = Alerts::runOpenPanel(request);
    if (chosen.isEmpty())
        return {};
    QString path = chosen.first();
    const QString home = QDir::homePath();
    // The slash in the test keeps a sibling folder out: with the home "/home/u", "/home/u/x"
    // becomes "~/x" while "/home/u2/x" stays as it is.
    if (path == home || path.startsWith(home + QLatin1Char('/')))
        path = QLatin1Char('~') + path.mid(home.size());
    storePath(key, path);
    return path;
}

// Nothing is expanded or checked here; pathForBinary does that on reading, where an empty text
// comes back as null.
void PreferencesController::storePath(const QString &key, const QString &text)
{
    UserDefaults::standard().setValue(key, text);
}

QString PreferencesController::pathForBinary(const QString &key)
{
    const QString value = UserDefaults::standard().stringForKey(key);
    if (value != kBundle) {
        if (value.isEmpty())
            return {};
        // The DTD settings may hold a URL, which path clean-up would spoil ("//" becomes "/").
        if (value.contains(QLatin1String("://")))
            return value;
        QString path = value;
        // Only the user's own "~" is expanded; "~other/x" is left alone. mid(1) keeps the slash,
        // so "~/a/../b" ends up as "b" in the home folder after the clean-up.
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path = QDir::homePath() + path.mid(1);
        return QDir::cleanPath(path);
    }
    const QString binaries = Folders::binariesFolder();
    // Only the folder is checked. The file named below may still be absent, so a non-null answer
    // does not prove that it exists.
    if (!QFileInfo(binaries).isDir())
        return {};
    if (key == QLatin1String("MPM Code Path"))
        return binaries + QStringLiteral("/TarvekMPM");
    if (key == QLatin1String("FEA Code Path"))
        return binaries + QStringLiteral("/TarvekFEA");
    if (key == QLatin1String("DTD File Path or URL"))
        return binaries + QStringLiteral("/TarvekMPM.dtd");
    if (key == QLatin1String("FEA DTD File Path or URL"))
        return binaries + QStringLiteral("/TarvekFEA.dtd");
    // Any other key that holds the marker gets the folder itself.
    return binaries;
}

// The inverse of schemeForCell: scheme 5 is row 4 of column 0, scheme 6 is row 0 of column 1, and
// 0 + 6 leads back to 6. A negative number, the form an inverted scheme has in SpectrumSettings,
// has no cell, so pass the magnitude. On false, row and column are left untouched.
bool PreferencesController::schemeCell(int scheme, int *row, int *column)
{
    if (scheme < 1)
        return false;
    *column = scheme <= 5 ? 0 : 1;
    *row = scheme <= 5 ? scheme - 1 : scheme - 6;
    return true;
}
