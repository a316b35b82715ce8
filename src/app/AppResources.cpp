/*
 * Finds templates, examples and other resource files and reads their text. A title from the New
 * submenu is first turned into a file name, then searched for on disk, so a title that is
 * recognised can still give a null path. The list of example titles is found through the same
 * search, and is empty when that fails.
 */
#include "app/AppResources.h"

#include "platform/Folders.h"

#include <QFile>
#include <QFileInfo>

QString AppResources::pathFor(const QString &name, const QString &type)
{
    const QString file = name + QLatin1Char('.') + type;
    const QString resources = Folders::resourcesFolder();
    for (const QString &folder : {resources, resources + QStringLiteral("/examples")}) {
        const QString path = folder + QLatin1Char('/') + file;
        // A folder that happens to bear the resource's name does not count as found.
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QStringList AppResources::exampleTitles()
{
    const QString path = pathFor(QStringLiteral("examples"), QStringLiteral("txt"));
    if (path.isNull())
        return {};
    QStringList titles;
    for (const QString &line : readText(path).split(QLatin1Char('\n'))) {
        const QString title = line.trimmed();
        if (!title.isEmpty())
            titles << title;
    }
    return titles;
}

QString AppResources::resourceForNewItem(const QString &title)
{
    struct Template
    {
        const char *title;
        const char *resource;
    };
    static const Template templates[] = {
        {"MPM Commands File", "MPMTemplate"},
        {"FEA Commands File", "FEATemplate"},
        {"MPM 3D Commands File", "MPM3DTemplate"},
    };
    for (const Template &t : templates) {
        if (title == QLatin1String(t.title))
            return pathFor(QString::fromLatin1(t.resource), QStringLiteral("txt"));
    }
    const QString kind = title.left(11);
    // "MPM Example - Two Disks" passes, and its text from index 14, "Two Disks", leads to
    // "Two_Disks.kvcmd". The three characters after the kind are skipped unchecked.
    if (title.size() >= 16 && (kind == QLatin1String("FEA Example") || kind == QLatin1String("MPM Example"))) {
        QString name = title.mid(14);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return pathFor(name, QStringLiteral("kvcmd"));
    }
    return {};
}

QString AppResources::readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}
