/*
 * Supplies the starting values of the plot appearance settings, packs colours and fonts into bytes
 * for storage and unpacks them again, and manages a scratch folder. setDefaults fills the caller's
 * map and then creates the folder. Reads run through unarchiveDefault: a value already of the
 * wanted type is returned as it is, colours and fonts are tried as a keyed archive and then as a
 * bare streamed value, and a streamed QVariant is the last attempt before the fallback. The folder
 * path and its parent live in two file-level strings that createWorkingDirectory and
 * destroyWorkingDirectory change together.
 */
#include "xyplot/PlotDefaults.h"

#include "platform/Folders.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QUuid>

namespace {

QString g_workingDirectory;
/// The parent folder named after the process in the caches folder, when the scratch folder
/// lies in it; it is shared with other running instances and only removed when empty.
QString g_sharedParent;

struct Default
{
    const char *key;
    QVariant value;
};

// The fallback name matters because createWorkingDirectory joins the result to the caches path.
// With an empty name the parent would be the caches folder itself, which destroyWorkingDirectory
// would then try to remove as g_sharedParent.
QString processName()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return name.isEmpty() ? QStringLiteral("Corvanta") : name;
}

QColor standardTextColor()
{
    // The palette belongs to QGuiApplication, so a process with a plain QCoreApplication, or with
    // no application object yet, gets black instead.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Text);
    return Qt::black;
}

// The fallback reader, and the only one for other kinds: a value archived with its type.
QVariant readGeneric(const QByteArray &data, QMetaType expected)
{
    QDataStream in(data);
    QVariant v;
    in >> v;
    // The stream status alone is not enough: a well-formed QVariant of another type also reads as
    // Ok, so the type has to match exactly, without conversion. Empty data fails on the status,
    // because the read runs past its end.
    if (in.status() == QDataStream::Ok && v.metaType() == expected)
        return v;
    return {};
}

// Colours and fonts that settings carried over from older installations hold as keyed archives.
QVariant readKeyed(const QByteArray &data, QMetaType expected)
{
    KeyedUnarchiver archive;
    if (!KeyedUnarchiver::isPropertyList(data) || !archive.open(data, nullptr))
        return {};
    const int root = archive.root();
    QVariant value;
    if (root < 0)
        return {};
    // Whatever is not a colour is taken for a font, so the caller must pass one of these two
    // types; unarchiveDefault checks that before it calls readTyped.
    if (expected.id() == QMetaType::QColor) {
        if (const std::optional<QColor> color = archive.colorAt(root))
            value = *color;
    } else if (const std::optional<QFont> font = archive.fontAt(root)) {
        value = *font;
    }
    return archive.failed() ? QVariant() : value;
}

// The typed reader of colours and fonts: the form UserDefaults writes them in, or a keyed archive.
QVariant readTyped(const QByteArray &data, QMetaType expected)
{
    if (const QVariant keyed = readKeyed(data, expected); keyed.isValid())
        return keyed;
    // Both branches below want atEnd as well as a good status: bytes left over mean the data has
    // another form that merely began like a colour or font. Rejecting it lets unarchiveDefault
    // hand the same bytes to readGeneric. The font branch has no validity test because QFont
    // offers none.
    QDataStream in(data);
    if (expected.id() == QMetaType::QColor) {
        QColor color;
        in >> color;
        if (in.status() == QDataStream::Ok && in.atEnd() && color.isValid())
            return color;
        return {};
    }
    QFont font;
    in >> font;
    if (in.status() == QDataStream::Ok && in.atEnd())
        return font;
    return {};
}

} // namespace

void PlotDefaults::setDefaults(QVariantMap &registration)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QByteArray blackData = archiveDefault(black, QStringLiteral("Object color"));
    const QByteArray whiteData = archiveDefault(white, QStringLiteral("Symbol fill color"));
    const QFont helvetica18(QStringLiteral("Helvetica"), 18);
    const QByteArray helveticaData = archiveDefault(helvetica18, QStringLiteral("Label font"));

    // PlotFrame's constructor looks settings up by these exact strings, so a key renamed here has
    // to change there too. On/off settings such as "Frame the plot" are integers because it reads
    // them with integerForKey and tests for nonzero.
    const Default defaults[] = {
        {"Object color", blackData},
        {"Plot line width", 0.2},
        {"Symbol line width", 0.15},
        {"Rect/Oval line width", 0.2},
        {"Symbol size", 1.25},
        {"Symbol line color", blackData},
        {"Symbol fill color", whiteData},
        {"Error bar line color", blackData},
        {"Box fill color", whiteData},
        {"Error bar size", 1.25},
        {"Error bar line width", 0.15},
        {"Frame line width", 0.25},
        {"Frame the plot", 1},
        {"Draw major grid lines", 0},
        {"Draw minor grid lines", 0},
        {"Labels on axes", 0},
        {"Background color", whiteData},
        {"Tick mark length", 1.5},
        {"Frame color", blackData},
        {"Tick color", blackData},
        {"Pattern line spacing", 0.7},
        {"Arrow line width", 0.15},
        {"Arrowhead size", 1.25},
        {"Arrow color", blackData},
        {"Rect/Oval line color", blackData},
        {"Rect/Oval fill color", whiteData},
        {"Label color", blackData},
        {"Label font", helveticaData},
        {"Frame ticks", 1},
        {"Axes ticks", 3},
        {"Axis title color", blackData},
        {"Axis title font", helveticaData},
        {"Plot text color", blackData},
        {"Plot text font", helveticaData},
        {"Dimension units", 0},
        {"Dot aspect ratio", 1.3},
        {"Dot space aspect ratio", 1.6},
        {"Dash aspect ratio", 5.0},
        {"Dash space aspect ratio", 2.5},
        {"Selected object color", archiveDefault(QColor(Qt::blue), QStringLiteral("Selected object color"))},
        {"Background selected object color",
         archiveDefault(QColor::fromRgbF(0.5, 0.5, 0.5), QStringLiteral("Background selected object color"))},
        {"Drag file index", 1},
        {"Data editing font", archiveDefault(QFont(QStringLiteral("Courier"), 11), QStringLiteral("Data editing font"))},
        {"Data editing color", archiveDefault(standardTextColor(), QStringLiteral("Data editing color"))},
    };
    for (const Default &d : defaults)
        registration.insert(QString::fromLatin1(d.key), d.value);

    createWorkingDirectory();
}

QByteArray PlotDefaults::archiveDefault(const QVariant &object, const QString &key)
{
    if (!object.isValid())
        return {};
    switch (object.typeId()) {
    case QMetaType::QColor: return UserDefaults::archiveColor(object.value<QColor>());
    case QMetaType::QFont: return UserDefaults::archiveFont(object.value<QFont>());
    default: break;
    }
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << object;
    if (out.status() != QDataStream::Ok) {
        qWarning("Could not archive the %s data of %s", object.typeName(), qPrintable(key));
        return {};
    }
    return data;
}

QVariant PlotDefaults::unarchiveDefault(const QString &key, QMetaType expected, const QVariant &fallback)
{
    const QVariant stored = UserDefaults::standard().value(key);
    if (!stored.isValid())
        return fallback;
    if (stored.metaType() == expected)
        return stored;
    const QByteArray data = stored.toByteArray();
    const bool typed = expected.id() == QMetaType::QColor || expected.id() == QMetaType::QFont;
    // A colour or font that the typed reader rejects gets a second try below, since it may have
    // been stored as a streamed QVariant. The warnings tell which of the two attempts worked.
    if (typed) {
        const QVariant v = readTyped(data, expected);
        if (v.isValid())
            return v;
        qWarning("Could not read the archived %s of %s: '%s'", expected.name(), qPrintable(key),
                 data.isEmpty() ? "no data" : "not data of that kind");
    }
    const QVariant v = readGeneric(data, expected);
    if (v.isValid()) {
        if (typed)
            qWarning(".... but the generic reader worked");
        return v;
    }
    if (typed)
        qWarning(".... and the generic reader failed too!");
    else
        qWarning("Could not read the archived %s of %s", expected.name(), qPrintable(key));
    return fallback;
}

QColor PlotDefaults::unarchiveColor(const QString &key, const QColor &fallback)
{
    return unarchiveDefault(key, QMetaType::fromType<QColor>(), fallback).value<QColor>();
}

QFont PlotDefaults::unarchiveFont(const QString &key, const QFont &fallback)
{
    return unarchiveDefault(key, QMetaType::fromType<QFont>(), fallback).value<QFont>();
}

int PlotDefaults::plotIndex()
{
    UserDefaults &defaults = UserDefaults::standard();
    const QString key = QStringLiteral("Drag file index");
    // The number handed out is the one before counting on: from the registered start of 1, the
    // first call returns 1 and stores 2.
    const int index = defaults.integerForKey(key);
    defaults.setValue(key, index + 1);
    return index;
}

QString PlotDefaults::workingDirectory()
{
    return g_workingDirectory;
}

void PlotDefaults::createWorkingDirectory()
{
    g_workingDirectory.clear();
    g_sharedParent.clear();

    // Every running instance gets a folder of its own, so that one quitting never removes the
    // files another is still using.
    const QString caches = Folders::userCachesFolder();
    if (!caches.isEmpty() && QFileInfo(caches).isDir()) {
        const QString parent = caches + QLatin1Char('/') + processName();
        if (QDir().mkpath(parent)) {
            QTemporaryDir dir(parent + QLatin1Char('/') + QString::number(QCoreApplication::applicationPid())
                              + QStringLiteral("-XXXXXX"));
            // QTemporaryDir deletes its folder when it goes out of scope, which happens at the end
            // of this block. Turning that off lets the folder live on until
            // destroyWorkingDirectory.
            dir.setAutoRemove(false);
            if (dir.isValid()) {
                g_workingDirectory = dir.path() + QLatin1Char('/');
                g_sharedParent = parent;
                return;
            }
        }
    }
    // Reached when there is no caches folder or no folder could be made in it. g_sharedParent
    // stays empty here, so destroyWorkingDirectory does not try to remove "/tmp" itself.
    const QString path = QStringLiteral("/tmp/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (QDir().mkdir(path))
        g_workingDirectory = path + QLatin1Char('/');
}

void PlotDefaults::destroyWorkingDirectory()
{
    // An empty path must not get past this point: QDir takes it for the current directory, and
    // removeRecursively would delete what is there. The length limit also stops a path as short as
    // "/". A second call after the clean-up ends here too.
    if (g_workingDirectory.size() <= 3)
        return;
    QDir(g_workingDirectory).removeRecursively();
    if (!g_sharedParent.isEmpty())
        QDir().rmdir(g_sharedParent); // only when no other instance still has a folder in it
    g_workingDirectory.clear();
    g_sharedParent.clear();
}
