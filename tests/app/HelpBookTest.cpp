// The help book the build writes from its table of command pages: a page for every word the
// commands editor colours as a command and for every command the interpreter knows, and no
// link that leads nowhere.
#include "app/HelpBook.h"
#include "language/CommandDocument.h"
#include "language/window/SyntaxComponent.h"
#include "language/window/TextController.h"
#include "language/window/TextViewWithHelpMenu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(HelpBook, EveryCommandWordHasAPage)
{
    ASSERT_TRUE(QFileInfo(HelpBook::indexPath()).isFile()) << HelpBook::indexPath().toStdString();
    QStringList words{QStringLiteral("expression")};
    TextViewWithHelpMenu editor;
    editor.setCommandColors(false);
    for (const SyntaxComponent &component : editor.colorComponents()) {
        if (component.type != SyntaxComponent::Command)
            continue;
        // "else if" and its kin: the help of such a line is the page of its first word.
        for (const QString &keyword : component.keywords)
            words << keyword.section(QLatin1Char(' '), 0, 0);
    }
    // Every handler the interpreter dispatches, in analyses (do...) and in scripts (script...).
    const QString handlers = readAll(QStringLiteral(CORVANTA_SOURCE_DIR "/src/commands/RunServerHandlers.h"));
    const QRegularExpression handler(QStringLiteral("RUNSERVER_HANDLER\\((?:do|script)([A-Z]\\w*)\\)"));
    ASSERT_FALSE(handlers.isEmpty());
    for (const QRegularExpressionMatch &m : handler.globalMatch(handlers))
        words << m.captured(1);

    QStringList missing;
    for (const QString &word : std::as_const(words)) {
        const QString page = HelpBook::commandPagePath(word);
        if (page.isNull() || !readAll(page).contains(QStringLiteral("name=\"%1\"").arg(HelpBook::commandAnchor(word))))
            missing << word;
    }
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(HelpBook, EveryLinkLeadsToAPageOfTheBook)
{
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    QStringList broken;
    int pages = 0;
    QDirIterator it(HelpBook::folder(), {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        ++pages;
        const QString text = readAll(path);
        for (const QRegularExpressionMatch &m : href.globalMatch(text)) {
            const QUrl link(m.captured(1));
            if (!link.scheme().isEmpty() && link.scheme() != QLatin1String("file")) {
                broken << path + QStringLiteral(": leaves the book: ") + m.captured(1);
                continue;
            }
            const QString target = link.path().isEmpty()
                ? path
                : QFileInfo(QFileInfo(path).dir(), link.path()).absoluteFilePath();
            if (!QFileInfo(target).isFile()) {
                broken << path + QStringLiteral(": ") + m.captured(1);
                continue;
            }
            if (link.hasFragment() && !readAll(target).contains(QStringLiteral("name=\"%1\"").arg(link.fragment())))
                broken << path + QStringLiteral(": no anchor ") + m.captured(1);
        }
        // Every page leads back to the index.
        if (!text.contains(QStringLiteral("index.html")))
            broken << path + QStringLiteral(": no way back to the index");
    }
    EXPECT_GT(pages, 0);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
}
