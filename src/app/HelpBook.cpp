#include "app/HelpBook.h"

#include "platform/Folders.h"

#include <QFileInfo>

QString HelpBook::folder()
{
    return Folders::resourcesFolder() + QStringLiteral("/Corvanta_Help");
}

QString HelpBook::indexPath()
{
    return folder() + QStringLiteral("/index.html");
}

QString HelpBook::commandPagePath(const QString &word)
{
    // The word comes from the editor's line: it names a page, never a path elsewhere.
    if (word.isEmpty() || word.contains(QLatin1Char('/')) || word.startsWith(QLatin1Char('.')))
        return {};
    const QString path = QStringLiteral("%1/Commands/%2.html").arg(folder(), word.toLower());
    return QFileInfo(path).isFile() ? path : QString();
}

QString HelpBook::commandAnchor(const QString &word)
{
    return word.toLower() + QStringLiteral("Anchor");
}

QUrl HelpBook::fileUrl(const QString &path)
{
    // Encodes every character a file address needs encoded, the blank among them.
    return QUrl::fromLocalFile(path);
}
